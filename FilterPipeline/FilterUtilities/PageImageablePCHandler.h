#pragma once
// The Print Schema imageable area of a page for an XPS filter: the page
// size seen in the job's orientation, and the origin and extent of the
// printable region. The unprintable margins are the driver's answer to its
// private imageable-area capability, asked with the job's DEVMODE (or a
// user-defined paper of the page's size) as the user; with no margins
// chosen the whole page is printable. Sizes in microns.
//
// The ticket is read, not owned, and must outlive the handler. The ticket's
// own DEVMODE is never changed: the driver is asked with a marked copy.
#include "FiltkitExport.h"
#include "PlatformTypes.h"
#include "PrintSchemaSettings.h"

class XpsFilterPrintTicket;

class FILTKIT_API CPageImageablePCHandler {
 public:
  explicit CPageImageablePCHandler(XpsFilterPrintTicket* pPrintTicket);
  CPageImageablePCHandler(const CPageImageablePCHandler& kroOther);
  CPageImageablePCHandler& operator=(const CPageImageablePCHandler& kroOther);
  virtual ~CPageImageablePCHandler();

  // S_OK, or E_FAIL when the driver's answer is not one RECTL (the output
  // filled all the same, with the margins as the call left them); E_POINTER
  // for a null size or output.
  HRESULT GetData(LPCWSTR pszPrinterName, HANDLE hUserToken,
                  const PrintSchema::PageMediaSize::PageMediaSizeData* pPageMediaSize,
                  PrintSchema::PageImageableSize::PageImageableData* pPageImageableData);
  // Only the output size's width and length are used.
  HRESULT GetData(LPCWSTR pszPrinterName, HANDLE hUserToken,
                  const PrintSchema::OutputPaperSize::OutputPaperSizeData* pOutputPaperSize,
                  PrintSchema::PageImageableSize::PageImageableData* pPageImageableData);

 private:
  HRESULT GetDataForSize(LPCWSTR pszPrinterName, HANDLE hUserToken, int32_t iWidth, int32_t iLength,
                         PrintSchema::PageImageableSize::PageImageableData* pPageImageableData);

  XpsFilterPrintTicket* m_pPrintTicket;
};
