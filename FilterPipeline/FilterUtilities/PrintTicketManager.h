#pragma once
// The print tickets that apply while one job streams through one XPS filter:
// the user's default ticket from the pipeline and, per scope (job, document,
// page), a private copy of the current part's ticket and the merged ticket.
// Every slot holds one reference or is null; a copy is a fresh parse of the
// serialised source. Used from the filter's thread only.
//
// So far the manager loads the default ticket, keeps each scope's part
// ticket (merging with the provider off) and answers for the printer name
// and the user token; merging and the filter print tickets join it later.
#include "CXString.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"

#include "XpsPipelineInterfaces.h"

class IStream;
class IXMLDOMDocument2;

class FILTKIT_API PrintTicketManager {
 public:
  PrintTicketManager();
  virtual ~PrintTicketManager();
  PrintTicketManager(const PrintTicketManager&) = delete;
  PrintTicketManager& operator=(const PrintTicketManager&) = delete;

  // Stores name and token, empties every slot and loads the default ticket
  // from the stream as the user (the token impersonated for the call).
  // E_POINTER for a null stream, E_INVALIDARG for an empty printer name (a
  // BSTR), E_FAIL for a ticket that does not parse.
  HRESULT Initialise(IPrintReadStream* pStream, const WCHAR* bstrPrinterName, void* hUserToken);

  // A scope from its part's ticket; a part without one (ERROR_NOT_FOUND)
  // falls back to copies of the wider scope's tickets.
  HRESULT InitializeWithPrintTicket(const IFixedDocumentSequence* pFDS);
  HRESULT InitializeWithPrintTicket(const IFixedDocument* pFD);
  HRESULT InitializeWithPrintTicket(const IFixedPage* pFP);
  // A scope from a given ticket document (null: copies of the wider scope).
  HRESULT InitializeWithPrintTicket(EPrintTicketScope eScope, const IXMLDOMDocument2* pDocument);

  // The default ticket, no reference added (null before Initialise).
  IXMLDOMDocument2* GetPtrToDefaultPrintTicket();
  void* GetUserToken();
  CXString GetPrinterName();

  // The scope's part ticket, no reference added (null when none is held).
  IXMLDOMDocument2* GetPtrToPartPrintTicket(EPrintTicketScope eScope);

  // A new document loaded from the stream's start, handed out with one
  // reference; E_FAIL when the text does not parse.
  static HRESULT SetPTFromStream(IStream* pStream, IXMLDOMDocument2** ppDocument);

 private:
  HRESULT InitialisePrintTickets(IStream* pStream);
  static HRESULT SetPTFromDOMDoc(IXMLDOMDocument2* pSource, IXMLDOMDocument2** ppCopy);
  HRESULT MergeTicket(EPrintTicketScope eScope, const IPartPrintTicket* pTicket);
  HRESULT MergeTicket(EPrintTicketScope eScope, const IXMLDOMDocument2* pDocument);
  HRESULT UpdateDefaultPTs(EPrintTicketScope eScope);
  void FreePrintTickets(EPrintTicketScope eScope);
  template <class Part>
  HRESULT InitializeWithPartTicket(EPrintTicketScope eScope, const Part* pPart);
  void ReleaseAllTickets();

  IXMLDOMDocument2* m_pDefaultTicket = nullptr;
  IXMLDOMDocument2* m_pJobPartTicket = nullptr;
  IXMLDOMDocument2* m_pJobMergedTicket = nullptr;
  IXMLDOMDocument2* m_pDocumentPartTicket = nullptr;
  IXMLDOMDocument2* m_pDocumentMergedTicket = nullptr;
  IXMLDOMDocument2* m_pPagePartTicket = nullptr;
  IXMLDOMDocument2* m_pPageMergedTicket = nullptr;
  HANDLE m_hUserToken;
  CXString m_strPrinterName;
};
