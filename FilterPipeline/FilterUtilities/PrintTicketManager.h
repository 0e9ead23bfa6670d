#pragma once
// The print tickets that apply while one job streams through one XPS filter:
// the user's default ticket from the pipeline and, per scope (job, document,
// page), a private copy of the current part's ticket and the merged ticket.
// Every slot holds one reference or is null; a copy is a fresh parse of the
// serialised source. Used from the filter's thread only.
//
// It also remembers the part tickets filters rewrote, keyed by part URI
// (ordinal, case-sensitive; the first stored under a key stays), so that
// parts sharing a ticket share the rewritten one.
#include <map>
#include <memory>

#include "CXString.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"
#include "PrintTicketProvider.h"
#include "XpsPipelineInterfaces.h"

class ByteBuffer;
class IStream;
class IXMLDOMDocument2;
class XpsFilterPrintTicket;

class FILTKIT_API PrintTicketManager {
 public:
  PrintTicketManager();
  virtual ~PrintTicketManager();
  PrintTicketManager(const PrintTicketManager&) = delete;
  PrintTicketManager& operator=(const PrintTicketManager&) = delete;

  // Merging each part ticket into the next wider scope's merged ticket with
  // the Print Schema provider; off unless the owner sets it before Initialise.
  bool m_bMergeWithProvider = false;

  // Stores name and token, closes an open provider, empties every slot and
  // loads the default ticket from the stream as the user (the token
  // impersonated for the call); with merging on, opens the provider first.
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

  // The scope's filter ticket, initialised with the current tickets (the
  // default, the three part tickets and, merging on, the scope's merged
  // ticket). The manager keeps it: the caller neither releases nor deletes
  // it, and the next call for the scope initialises the same object again.
  // E_FAIL, and null, before Initialise, for another scope, or with merging
  // on and no merged ticket; E_POINTER for a null out-pointer; the failure
  // of a ticket that is no print ticket (its root another element).
  HRESULT GetTicket(EPrintTicketScope eScope, XpsFilterPrintTicket** ppTicket);

  // The default ticket, no reference added (null before Initialise).
  IXMLDOMDocument2* GetPtrToDefaultPrintTicket();
  void* GetUserToken();
  CXString GetPrinterName();

  // The scope's part ticket, or its merged ticket, no reference added (null
  // when none is held).
  IXMLDOMDocument2* GetPtrToPartPrintTicket(EPrintTicketScope eScope);
  IXMLDOMDocument2* GetPtrToMergedPrintTicket(EPrintTicketScope eScope);

  // Remembers a rewritten part ticket under its URI (one reference held); a
  // URI that cannot be read is reported and the empty key used.
  HRESULT AddUpdatedPrintTicketToMap(IPartPrintTicket* pNewPartPrintTicket);
  // S_OK and the ticket (no reference added), or S_FALSE and null.
  HRESULT GetUpdatedPrintTicketFromMap(const CXString& krcsUri, IPartPrintTicket** ppNewPartPrintTicket);

  // A new document loaded from the stream's start, handed out with one
  // reference; E_FAIL when the text does not parse.
  static HRESULT SetPTFromStream(IStream* pStream, IXMLDOMDocument2** ppDocument);
  // The DEVMODE snapshot a ticket text holds (buffer emptied first): S_OK
  // only with a whole DEVMODE of this driver; S_FALSE, buffer empty, for a
  // text that is not well-formed XML; otherwise as the ticket's own read.
  static HRESULT GetDevmodeFromPrintTicketString(const WCHAR* pszPrintTicket, ByteBuffer& rbufDevmode);

 private:
  HRESULT InitialisePrintTickets(IStream* pStream);
  static HRESULT SetPTFromDOMDoc(IXMLDOMDocument2* pSource, IXMLDOMDocument2** ppCopy);
  HRESULT MergeTicket(EPrintTicketScope eScope, const IPartPrintTicket* pTicket);
  HRESULT MergeTicket(EPrintTicketScope eScope, const IXMLDOMDocument2* pDocument);
  HRESULT GetMergedTicket(EPrintTicketScope eScope, const IXMLDOMDocument2* pDelta, IXMLDOMDocument2* pBase,
                          IXMLDOMDocument2** ppResult);
  HRESULT CloseProvider();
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
  // Made with the manager, kept for its life.
  std::unique_ptr<XpsFilterPrintTicket> m_apJobFilterTicket;
  std::unique_ptr<XpsFilterPrintTicket> m_apDocumentFilterTicket;
  std::unique_ptr<XpsFilterPrintTicket> m_apPageFilterTicket;
  HPTPROVIDER m_hProvider = nullptr;
  HANDLE m_hUserToken;
  CXString m_strPrinterName;

  struct OrdinalLess {
    bool operator()(const CXString& krcsLeft, const CXString& krcsRight) const;
  };
  std::map<CXString, IPartPrintTicket*, OrdinalLess> m_mapUpdatedPrintTickets;
};
