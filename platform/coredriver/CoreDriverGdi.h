#pragma once
// The core drivers behind a printer device context. Once installed, a
// printer context of a printer the spooler knows prints through both halves
// of the core-driver stand-in, in the platform's order:
//   CreateDCW/CreateICW  CREATEDCPRE, EnablePDEV, CREATEDCPOST
//   StartDocW            STARTDOC, StartDocPrinterW, OEMStartDoc, STARTDOCPOST (the job id)
//   StartPage/EndPage    STARTPAGE then OEMStartPage; ENDPAGE then OEMSendPage
//   EndDoc               ENDDOC, OEMEndDoc, EndDocPrinter, ENDDOCPOST
//   AbortDoc             ABORTDOC, OEMEndDoc (ED_ABORTDOC), AbortPrinter
//   ResetDCW             RESETDCPRE, ResetPDEV, RESETDCPOST
//   ExtEscape            ESCAPE, OEMEscape (PASSTHROUGH joins the stream)
//   DeleteDC             DELETEDC, DisablePDEV
// Document events go to the UI plug-in (raised only when it has one), the
// rest to the rendering plug-in's hooks or, for what it does not hook or
// without it, to the core driver's own functions ("Drv..." then). The
// plug-ins are the driver's: its plug-in file beside its data file (the
// data file's name with ".ini") names them in "[OEMFiles]", the UI plug-in
// as "OEMConfigFile1" and the rendering plug-in as "OEMDriverFile1" (a
// name without a folder lies beside the file). A driver without that file
// prints with the core driver alone, unless its set-up lists the file among
// its dependent files: then no context is made, and the missing file is
// kept for CoreDriverMissingPluginFile. The context's DEVMODE is the
// application's, else the printer's default, unless CREATEDCPRE or
// RESETDCPRE hands out another.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GdiPrinting.h"
#include "PlatcoredrvExport.h"
#include "PrintOemPS.h"
#include "PrintOemUI.h"

class CoreDriverDocumentEvents;
class CoreDriverPs;
class CoreDriverUi;

class PLATCOREDRV_API CoreDriverGdi : public plat::GdiPrinterDriver {
 public:
  // Printer contexts made after Install (until Uninstall) print through
  // the core driver; a device the spooler does not know stays a plain
  // context.
  static void Install();
  static void Uninstall();
  // The order seam: every step of every context, by name, in order.
  static void SetStepRecorderForTesting(std::function<void(const std::string&)> fnRecord);
  // Plug-in objects used instead of the driver's modules for the contexts
  // made while they are set (held by each context); nulls: the modules.
  static void SetPluginObjectsForTesting(IPrintOemUI2* pUi, IPrintOemPS2* pRender);

  ~CoreDriverGdi() override;
  CoreDriverGdi(const CoreDriverGdi&) = delete;
  CoreDriverGdi& operator=(const CoreDriverGdi&) = delete;

  int StartDoc(HDC hdc, const DOCINFOW& kroInfo) override;
  int StartPage(HDC hdc) override;
  int EndPage(HDC hdc) override;
  int EndDoc(HDC hdc) override;
  int AbortDoc(HDC hdc) override;
  bool ResetDC(HDC hdc, const void* pdm) override;
  int Escape(HDC hdc, int iEscape, int cjIn, const char* pIn, int cjOut, char* pOut) override;
  bool TextOut(HDC hdc, const plat::GdiPrinterText& kroText) override;
  bool GlyphIndices(HDC hdc, const plat::GdiPrinterText& kroText, WORD* pwIndices, bool fMarkMissing) override;
  bool PaintPath(HDC hdc, const GdiPathRecord& kroPath) override;
  void DeleteDC(HDC hdc) override;
  std::vector<BYTE> Devmode() const override { return m_vDevmode; }

 private:
  CoreDriverGdi(HANDLE hPrinter, std::u16string strPrinter);
  static bool Open(HDC hdc, LPCWSTR pszDriver, LPCWSTR pszDevice, const void* pdm, bool fInformationContext,
                   std::shared_ptr<plat::GdiPrinterDriver>& rspDriver);
  bool Start(HDC hdc, const void* pdm, bool fInformationContext);
  // False when a plug-in does not load or start; rdwError is then the
  // loader's reason when the plug-in's file is damaged, else 0.
  bool LoadPlugins(std::u16string& rstrDriver, DWORD& rdwError);
  void Record(const char* pszStep) const;
  // A document event when there is a UI plug-in; its result.
  INT Event(HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  void TakeDevmode(const BYTE* kpb, size_t cb);
  DEVMODEW* DevmodePtr() { return reinterpret_cast<DEVMODEW*>(m_vDevmode.data()); }
  void Release();

  HANDLE m_hPrinter;
  std::u16string m_strPrinter;
  std::vector<BYTE> m_vDevmode;
  std::unique_ptr<CoreDriverUi> m_apUi;
  IPrintOemUI2* m_pUiPlugin = nullptr;  // held
  std::unique_ptr<CoreDriverDocumentEvents> m_apEvents;
  std::unique_ptr<CoreDriverPs> m_apPs;
  bool m_fDeleted = false;
};
