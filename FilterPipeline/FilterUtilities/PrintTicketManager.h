#pragma once
// The print tickets that apply while one job streams through one XPS filter:
// the user's default ticket from the pipeline and, per scope (job, document,
// page), a private copy of the current part's ticket and the merged ticket.
// Every slot holds one reference or is null; a copy is a fresh parse of the
// serialised source. Used from the filter's thread only.
//
// So far the manager loads the default ticket (Initialise) and answers for
// the printer name and the user token; the per-part scopes, merging and the
// filter print tickets join it later.
#include "CXString.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"

class IPrintReadStream;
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

  // The default ticket, no reference added (null before Initialise).
  IXMLDOMDocument2* GetPtrToDefaultPrintTicket();
  void* GetUserToken();
  CXString GetPrinterName();

  // A new document loaded from the stream's start, handed out with one
  // reference; E_FAIL when the text does not parse.
  static HRESULT SetPTFromStream(IStream* pStream, IXMLDOMDocument2** ppDocument);

 private:
  HRESULT InitialisePrintTickets(IStream* pStream);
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
