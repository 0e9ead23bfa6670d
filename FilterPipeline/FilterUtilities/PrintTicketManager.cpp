/*
 * Holds a job's print tickets: the user's default and, for job, document and page, the part's own
 * ticket and a merged one. Initialise loads the default; InitializeWithPrintTicket then feeds in
 * part tickets, which MergeTicket copies into their slot and, when merging is on, has the provider
 * merge onto the next wider merged ticket. GetTicket fills empty slots from wider scopes and
 * returns a filter ticket built from them. Call order runs from wide to narrow, because each scope
 * builds on the one above. A separate map links URIs to tickets rewritten by editors.
 */
#include "PrintTicketManager.h"

#include "Automation.h"
#include "Bstr.h"
#include "ByteBuffer.h"
#include "CPrintReadStreamToIStream.h"
#include "ComPtr.h"
#include "FilterHResult.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanException.h"
#include "PrintReadStreamToSeqStream.h"
#include "PrintTicketXmlDocument.h"
#include "SetThreadTokenWrapper.h"
#include "XpsFilterPrintTicket.h"

namespace {

// The slot is cleared before the release, so it does not hold a dangling pointer while the
// document is going away. An empty slot is accepted, so slots can be released repeatedly.
void ReleaseSlot(IXMLDOMDocument2*& rpSlot) {
  IXMLDOMDocument2* pOld = rpSlot;
  rpSlot = nullptr;
  if (pOld != nullptr) pOld->Release();
}

}  // namespace

// The three filter tickets are made once and live as long as the manager; GetTicket only
// initialises them again.
PrintTicketManager::PrintTicketManager()
    : m_apJobFilterTicket(std::make_unique<XpsFilterPrintTicket>()),
      m_apDocumentFilterTicket(std::make_unique<XpsFilterPrintTicket>()),
      m_apPageFilterTicket(std::make_unique<XpsFilterPrintTicket>()),
      m_hUserToken(INVALID_HANDLE_VALUE) {}

PrintTicketManager::~PrintTicketManager() {
  CloseProvider();
  // The map stores raw pointers with one reference for each entry, so these have to be given back
  // by hand before the map is cleared.
  for (auto& rEntry : m_mapUpdatedPrintTickets) rEntry.second->Release();
  m_mapUpdatedPrintTickets.clear();
  ReleaseAllTickets();
}

// Orders keys by their raw UTF-16 code units, without locale or case folding: "P.xml" sorts before
// "p.xml" and is a different key. An empty string may come with a null pointer, which is replaced
// by an empty literal.
bool PrintTicketManager::OrdinalLess::operator()(const CXString& krcsLeft, const CXString& krcsRight) const {
  const std::u16string_view kLeft(krcsLeft.GetLpcwstr() != nullptr ? krcsLeft.GetLpcwstr() : u"",
                                  static_cast<size_t>(krcsLeft.GetLength()));
  const std::u16string_view kRight(krcsRight.GetLpcwstr() != nullptr ? krcsRight.GetLpcwstr() : u"",
                                   static_cast<size_t>(krcsRight.GetLength()));
  return kLeft < kRight;
}

HRESULT PrintTicketManager::CloseProvider() {
  if (m_hProvider == nullptr) return S_OK;
  const HRESULT hr = PTCloseProvider(m_hProvider);
  // The handle is given up even when closing fails, so a later call does not close it a second
  // time.
  m_hProvider = nullptr;
  return FILTKIT_REPORT_HR(hr);
}

void PrintTicketManager::ReleaseAllTickets() {
  ReleaseSlot(m_pDefaultTicket);
  ReleaseSlot(m_pJobPartTicket);
  ReleaseSlot(m_pJobMergedTicket);
  ReleaseSlot(m_pDocumentPartTicket);
  ReleaseSlot(m_pDocumentMergedTicket);
  ReleaseSlot(m_pPagePartTicket);
  ReleaseSlot(m_pPageMergedTicket);
}

HRESULT PrintTicketManager::Initialise(IPrintReadStream* pStream, const WCHAR* bstrPrinterName, void* hUserToken) {
  // Token, name and provider change before the arguments are checked, so a rejected call leaves
  // the manager with no open provider.
  m_hUserToken = hUserToken;
  m_strPrinterName = CXString(bstrPrinterName != nullptr ? bstrPrinterName : u"");
  CloseProvider();
  if (pStream == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  // SysStringLen reads the length stored in front of the text, so the name must be a real BSTR
  // even though its type is a plain pointer. Null and empty names both give 0 and are refused.
  if (SysStringLen(const_cast<BSTR>(bstrPrinterName)) == 0) return FILTKIT_REPORT_HR(E_INVALIDARG);
  // The wrapper lives to the end of the method, so opening the provider and reading the ticket
  // stream both run inside its scope.
  SetThreadTokenWrapper oImpersonation(m_hUserToken);
  if (m_bMergeWithProvider) {
    const HRESULT hr = PTOpenProvider(bstrPrinterName, 1, &m_hProvider);
    if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  }
  CComPtr<CPrintReadStreamToIStream> pWrapper;
  pWrapper.Attach(new CPrintReadStreamToIStream(pStream));
  return FILTKIT_REPORT_HR(InitialisePrintTickets(pWrapper));
}

HRESULT PrintTicketManager::InitialisePrintTickets(IStream* pStream) {
  // Tickets of the other scopes were derived from the old default, so they go together with it.
  ReleaseAllTickets();
  return SetPTFromStream(pStream, &m_pDefaultTicket);
}

// Parses a stream into a new DOM whose reference belongs to the caller. The out pointer is
// overwritten without a release, so a slot passed in must be empty, or its document would leak.
// After a failed load it is null.
HRESULT PrintTicketManager::SetPTFromStream(IStream* pStream, IXMLDOMDocument2** ppDocument) {
  if (pStream == nullptr || ppDocument == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  *ppDocument = nullptr;
  XmlRef<IXMLDOMDocument2> document;
  HRESULT hr = CreateDOMDocument(document);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  LARGE_INTEGER start;
  start.QuadPart = 0;
  // Rewinds first, because a stream may arrive at its end: GetMergedTicket passes one that the
  // provider has just written.
  hr = pStream->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = static_cast<IUnknown*>(pStream);  // borrowed: not cleared
  VARIANT_BOOL fLoaded = VARIANT_FALSE;
  hr = document->load(source, fLoaded);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  // XML that is not well-formed comes back from load as a success code with the flag false, so
  // both have to be tested.
  if (fLoaded != VARIANT_TRUE) return FILTKIT_REPORT_HR(E_FAIL);
  *ppDocument = document.Detach();
  return S_OK;
}

// No reference is added: the pointer is good until tickets are loaded again by Initialise or the
// manager ends.
IXMLDOMDocument2* PrintTicketManager::GetPtrToDefaultPrintTicket() { return m_pDefaultTicket; }

void* PrintTicketManager::GetUserToken() { return m_hUserToken; }

CXString PrintTicketManager::GetPrinterName() { return m_strPrinterName; }

// Copies a DOM by reading it as a stream and parsing it again, so changes to the copy do not reach
// the source. With a null source the out pointer is not touched, so callers set it to null
// beforehand.
HRESULT PrintTicketManager::SetPTFromDOMDoc(IXMLDOMDocument2* pSource, IXMLDOMDocument2** ppCopy) {
  if (pSource == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  IStream* pStream = nullptr;
  HRESULT hr = pSource->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pStream));
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  hr = SetPTFromStream(pStream, ppCopy);
  pStream->Release();
  return FILTKIT_REPORT_HR(hr);
}

// Returns a borrowed pointer, or null while the scope's slot is empty. FreePrintTickets or a new
// ticket for the scope ends its life.
IXMLDOMDocument2* PrintTicketManager::GetPtrToPartPrintTicket(EPrintTicketScope eScope) {
  switch (eScope) {
    case kPTJobScope: return m_pJobPartTicket;
    case kPTDocumentScope: return m_pDocumentPartTicket;
    case kPTPageScope: return m_pPagePartTicket;
  }
  return nullptr;
}

// Merged tickets are produced only with m_bMergeWithProvider set; without it nothing fills these
// slots.
IXMLDOMDocument2* PrintTicketManager::GetPtrToMergedPrintTicket(EPrintTicketScope eScope) {
  switch (eScope) {
    case kPTJobScope: return m_pJobMergedTicket;
    case kPTDocumentScope: return m_pDocumentMergedTicket;
    case kPTPageScope: return m_pPageMergedTicket;
  }
  return nullptr;
}

// Fills empty slots from wide to narrow down to the given scope and leaves filled ones alone. With
// only the job ticket present, a call for the page copies job to document and then document to
// page. The order matters, as each step reads the slot filled before it, and the first failure
// stops the chain.
HRESULT PrintTicketManager::UpdateDefaultPTs(EPrintTicketScope eScope) {
  if (m_pDefaultTicket == nullptr) return FILTKIT_REPORT_HR(E_PENDING);
  HRESULT hr = S_OK;
  const bool fJob = eScope == kPTJobScope || eScope == kPTDocumentScope || eScope == kPTPageScope;
  if (fJob && m_pJobPartTicket == nullptr) hr = SetPTFromDOMDoc(m_pDefaultTicket, &m_pJobPartTicket);
  if (SUCCEEDED(hr) && (eScope == kPTDocumentScope || eScope == kPTPageScope) && m_pDocumentPartTicket == nullptr)
    hr = SetPTFromDOMDoc(m_pJobPartTicket, &m_pDocumentPartTicket);
  if (SUCCEEDED(hr) && eScope == kPTPageScope && m_pPagePartTicket == nullptr)
    hr = SetPTFromDOMDoc(m_pDocumentPartTicket, &m_pPagePartTicket);
  // A scope without a ticket of its own adds no settings, so a copy of the wider merged ticket
  // stands in for a merge and the provider is not called. This chain starts from the default
  // ticket, not from the job's part ticket.
  if (m_bMergeWithProvider) {
    if (SUCCEEDED(hr) && fJob && m_pJobMergedTicket == nullptr)
      hr = SetPTFromDOMDoc(m_pDefaultTicket, &m_pJobMergedTicket);
    if (SUCCEEDED(hr) && (eScope == kPTDocumentScope || eScope == kPTPageScope) && m_pDocumentMergedTicket == nullptr)
      hr = SetPTFromDOMDoc(m_pJobMergedTicket, &m_pDocumentMergedTicket);
    if (SUCCEEDED(hr) && eScope == kPTPageScope && m_pPageMergedTicket == nullptr)
      hr = SetPTFromDOMDoc(m_pDocumentMergedTicket, &m_pPageMergedTicket);
  }
  return FILTKIT_REPORT_HR(hr);
}

// Drops the given scope and the narrower ones, since those may be copies of it. The document scope
// frees document and page but keeps the job; the page slots go in each case.
void PrintTicketManager::FreePrintTickets(EPrintTicketScope eScope) {
  ReleaseSlot(m_pPageMergedTicket);
  ReleaseSlot(m_pPagePartTicket);
  if (eScope == kPTDocumentScope || eScope == kPTJobScope) {
    ReleaseSlot(m_pDocumentMergedTicket);
    ReleaseSlot(m_pDocumentPartTicket);
  }
  if (eScope == kPTJobScope) {
    ReleaseSlot(m_pJobMergedTicket);
    ReleaseSlot(m_pJobPartTicket);
  }
}

template <class Part>
HRESULT PrintTicketManager::InitializeWithPartTicket(EPrintTicketScope eScope, const Part* pPart) {
  if (pPart == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  CComPtr<IPartPrintTicket> pTicket;
  // The part's calls are not const; asking for its ticket changes nothing.
  HRESULT hr = const_cast<Part*>(pPart)->GetPrintTicket(&pTicket);
  if (SUCCEEDED(hr)) return FILTKIT_REPORT_HR(MergeTicket(eScope, pTicket));
  // A part without a ticket inherits. If page 1 had its own ticket and page 2 has none, page 1's
  // is dropped here and page 2 gets a copy of the document's. Without the release,
  // UpdateDefaultPTs would find the slot filled and page 2 would keep the settings of page 1.
  if (hr == HRESULT_FROM_WIN32(ERROR_NOT_FOUND)) {
    FreePrintTickets(eScope);
    return FILTKIT_REPORT_HR(UpdateDefaultPTs(eScope));
  }
  return FILTKIT_REPORT_HR(hr);
}

// The type of the part fixes the scope: a sequence stands for the job, and the two overloads below
// for document and page.
HRESULT PrintTicketManager::InitializeWithPrintTicket(const IFixedDocumentSequence* pFDS) {
  return InitializeWithPartTicket(kPTJobScope, pFDS);
}

HRESULT PrintTicketManager::InitializeWithPrintTicket(const IFixedDocument* pFD) {
  return InitializeWithPartTicket(kPTDocumentScope, pFD);
}

HRESULT PrintTicketManager::InitializeWithPrintTicket(const IFixedPage* pFP) {
  return InitializeWithPartTicket(kPTPageScope, pFP);
}

// Resets the scope to inherited settings first, so a null document is no error and simply means
// that the scope has no ticket of its own. The overloads for parts go straight to the merge when a
// ticket exists.
HRESULT PrintTicketManager::InitializeWithPrintTicket(EPrintTicketScope eScope, const IXMLDOMDocument2* pDocument) {
  FreePrintTickets(eScope);
  const HRESULT hr = UpdateDefaultPTs(eScope);
  if (FAILED(hr) || pDocument == nullptr) return FILTKIT_REPORT_HR(hr);
  return FILTKIT_REPORT_HR(MergeTicket(eScope, pDocument));
}

HRESULT PrintTicketManager::MergeTicket(EPrintTicketScope eScope, const IPartPrintTicket* pTicket) {
  if (pTicket == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  XmlRef<IXMLDOMDocument2> document;
  HRESULT hr = CreateDOMDocument(document);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  CComPtr<IPrintReadStream> pStream;
  hr = const_cast<IPartPrintTicket*>(pTicket)->GetStream(&pStream);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  CComPtr<pfp::PrintReadStreamToSeqStream> pAdapter;
  // The stream goes to the parser through this adapter without the rewind of SetPTFromStream, so
  // loading begins wherever GetStream left it. A failure up to the load returns before a slot is
  // changed.
  pAdapter.Attach(new pfp::PrintReadStreamToSeqStream(pStream));
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = pAdapter;  // borrowed: not cleared
  VARIANT_BOOL fLoaded = VARIANT_FALSE;
  hr = document->load(source, fLoaded);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  if (fLoaded != VARIANT_TRUE) return FILTKIT_REPORT_HR(E_FAIL);
  return FILTKIT_REPORT_HR(MergeTicket(eScope, document.get()));
}

HRESULT PrintTicketManager::MergeTicket(EPrintTicketScope eScope, const IXMLDOMDocument2* pDocument) {
  IXMLDOMDocument2** ppSlot = nullptr;
  IXMLDOMDocument2** ppMergedSlot = nullptr;
  IXMLDOMDocument2* pBase = nullptr;
  // The base is the merged ticket of the next wider scope: default for the job, merged job for a
  // document, merged document for a page. An unknown scope leaves all three pointers null.
  switch (eScope) {
    case kPTJobScope:
      ppSlot = &m_pJobPartTicket;
      ppMergedSlot = &m_pJobMergedTicket;
      pBase = m_pDefaultTicket;
      break;
    case kPTDocumentScope:
      ppSlot = &m_pDocumentPartTicket;
      ppMergedSlot = &m_pDocumentMergedTicket;
      pBase = m_pJobMergedTicket;
      break;
    case kPTPageScope:
      ppSlot = &m_pPagePartTicket;
      ppMergedSlot = &m_pPageMergedTicket;
      pBase = m_pDocumentMergedTicket;
      break;
  }
  IXMLDOMDocument2* pCopy = nullptr;
  HRESULT hr = SetPTFromDOMDoc(const_cast<IXMLDOMDocument2*>(pDocument), &pCopy);
  if (ppSlot == nullptr) {
    if (pCopy != nullptr) pCopy->Release();
  } else {
    // The slot takes whatever the copy produced: a failed copy leaves it empty.
    ReleaseSlot(*ppSlot);
    *ppSlot = pCopy;
  }
  // Without merging the work ends with the copy, and its result is the method's result.
  if (!m_bMergeWithProvider) return FILTKIT_REPORT_HR(hr);
  if (pDocument == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  if (ppMergedSlot == nullptr) return FILTKIT_REPORT_HR(E_INVALIDARG);
  // The wider scope has to be merged first, either from its own ticket or by UpdateDefaultPTs; a
  // page ticket that arrives before a merged document ticket exists gets E_PENDING.
  if (pBase == nullptr) return FILTKIT_REPORT_HR(E_PENDING);
  // The provider merges the caller's document, not the copy.
  IXMLDOMDocument2* pMerged = nullptr;
  hr = GetMergedTicket(eScope, pDocument, pBase, &pMerged);
  // The old merged ticket is given up only once a new one exists.
  if (SUCCEEDED(hr)) {
    ReleaseSlot(*ppMergedSlot);
    *ppMergedSlot = pMerged;
  }
  return FILTKIT_REPORT_HR(hr);
}

// Has the provider merge the delta onto the base; where both set a feature, the delta wins. The
// result is written to a memory stream and parsed into a DOM that the caller owns. A null provider
// handle, as before Initialise or with merging off, gives E_PENDING.
HRESULT PrintTicketManager::GetMergedTicket(EPrintTicketScope eScope, const IXMLDOMDocument2* pDelta,
                                            IXMLDOMDocument2* pBase, IXMLDOMDocument2** ppResult) {
  if (m_hProvider == nullptr) return FILTKIT_REPORT_HR(E_PENDING);
  if (ppResult == nullptr || pDelta == nullptr || pBase == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  *ppResult = nullptr;
  HRESULT hr = S_OK;
  BSTR bstrErrorMessage = nullptr;
  try {
    IStream* pRaw = nullptr;
    // TRUE makes the stream free its memory with the last release, so no separate handle has to be
    // kept.
    hr = CreateStreamOnHGlobal(nullptr, TRUE, &pRaw);
    if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
    XmlRef<IStream> pResultStream = XmlRef<IStream>::Attach(pRaw);
    CComPtr<IStream> pBaseStream, pDeltaStream;
    hr = pBase->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pBaseStream));
    if (SUCCEEDED(hr))
      hr = const_cast<IXMLDOMDocument2*>(pDelta)->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pDeltaStream));
    // The returns inside this block happen before the provider is called, while bstrErrorMessage
    // is still null, so they leave no string behind.
    if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
    {
      // The inner block limits the user token to the provider call; the result is parsed after the
      // wrapper has gone.
      SetThreadTokenWrapper oImpersonation(m_hUserToken);
      hr = PTMergeAndValidatePrintTicket(m_hProvider, pBaseStream, pDeltaStream, eScope, pResultStream.get(),
                                         &bstrErrorMessage);
    }
    // The provider has success codes besides S_OK, such as S_PT_CONFLICT_RESOLVED, so only FAILED
    // may decide here.
    if (FAILED(hr)) {
      ORDAN_CHECK_FAIL_(Assert, "0", true, u"PTMergeAndValidatePrintTicket failed: %s",
                        bstrErrorMessage != nullptr ? static_cast<LPCWSTR>(bstrErrorMessage) : u"");
    } else {
      IXMLDOMDocument2* pNew = nullptr;
      hr = SetPTFromStream(pResultStream.get(), &pNew);
      if (SUCCEEDED(hr)) *ppResult = pNew;
    }
  } catch (const OrdanComException& e) {
    hr = e.GetHresult();
  }
  SysFreeString(bstrErrorMessage);
  return FILTKIT_REPORT_HR(hr);
}

// The returned object belongs to the manager and is shared by all callers of the same scope: the
// next call for that scope initialises it again, so nobody may delete it or rely on its old
// content.
HRESULT PrintTicketManager::GetTicket(EPrintTicketScope eScope, XpsFilterPrintTicket** ppTicket) {
  if (ppTicket == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  *ppTicket = nullptr;
  // Runs first so that the slots down to this scope are filled even if no ticket was given for
  // them. The particular failure is reduced to E_FAIL.
  if (FAILED(UpdateDefaultPTs(eScope))) return FILTKIT_REPORT_HR(E_FAIL);
  XpsFilterPrintTicket* pTicket = nullptr;
  IXMLDOMDocument2* pMerged = nullptr;
  switch (eScope) {
    case kPTJobScope:
      pTicket = m_apJobFilterTicket.get();
      pMerged = m_pJobMergedTicket;
      break;
    case kPTDocumentScope:
      pTicket = m_apDocumentFilterTicket.get();
      pMerged = m_pDocumentMergedTicket;
      break;
    case kPTPageScope:
      pTicket = m_apPageFilterTicket.get();
      pMerged = m_pPageMergedTicket;
      break;
  }
  if (pTicket == nullptr || (m_bMergeWithProvider && pMerged == nullptr)) return FILTKIT_REPORT_HR(E_FAIL);
  try {
    // The part tickets of all scopes are passed, including narrower ones: for the job scope the
    // document and page pointers may be null.
    pTicket->Initialize(eScope, m_pDefaultTicket, m_pJobPartTicket, m_pDocumentPartTicket, m_pPagePartTicket,
                        m_bMergeWithProvider ? pMerged : nullptr, m_strPrinterName, m_hUserToken);
  } catch (const OrdanComException& e) {
    // A part ticket that is no print ticket.
    return FILTKIT_REPORT_HR(FAILED(e.GetHresult()) ? e.GetHresult() : E_FAIL);
  }
  *ppTicket = pTicket;
  return S_OK;
}

HRESULT PrintTicketManager::AddUpdatedPrintTicketToMap(IPartPrintTicket* pNewPartPrintTicket) {
  if (pNewPartPrintTicket == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "pNewPartPrintTicket", true);
    return FILTKIT_REPORT_HR(E_POINTER);
  }
  BSTR bstrUri = nullptr;
  const HRESULT hr = pNewPartPrintTicket->GetUri(&bstrUri);
  // Stays empty when the URI cannot be read. The ticket is then entered under the empty key, and
  // the failure is still returned.
  CXString csKey;
  if (FAILED(hr)) {
    ORDAN_CHECK_FAIL_(Assert, "(!(((HRESULT)(hr_Private_27uwk37u)) < 0))", true,
                      u"%S: Failed with HRESULT = 0x%x\n\nMessage: %s.\n\n\t%S",
                      "PrintTicketManager::AddUpdatedPrintTicketToMap", hr, GetSystemTextForCode(hr, u""),
                      "Unexpectedly failed to get PrintTicket's URI.");
  } else if (bstrUri != nullptr) {
    csKey = CXString(std::u16string(bstrUri, SysStringLen(bstrUri)).c_str());
  }
  SysFreeString(bstrUri);
  // The first ticket under a URI wins, as emplace does not replace an entry. The reference is
  // added only after an insertion, which matches the single release for each entry in the
  // destructor.
  if (m_mapUpdatedPrintTickets.emplace(csKey, pNewPartPrintTicket).second) pNewPartPrintTicket->AddRef();
  return FILTKIT_REPORT_HR(hr);
}

// The pointer handed out is borrowed from the map. A hit needs the exact URI of the rewritten
// part, suffix included: a page ticket stored as "Page1_PT_p.xml" is not found under
// "Page1_PT.xml".
HRESULT PrintTicketManager::GetUpdatedPrintTicketFromMap(const CXString& krcsUri,
                                                         IPartPrintTicket** ppNewPartPrintTicket) {
  if (ppNewPartPrintTicket == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "ppNewPartPrintTicket", true);
    return FILTKIT_REPORT_HR(E_POINTER);
  }
  const auto kit = m_mapUpdatedPrintTickets.find(krcsUri);
  if (kit == m_mapUpdatedPrintTickets.end()) {
    *ppNewPartPrintTicket = nullptr;
    return S_FALSE;
  }
  *ppNewPartPrintTicket = kit->second;
  return S_OK;
}

HRESULT PrintTicketManager::GetDevmodeFromPrintTicketString(const WCHAR* pszPrintTicket, ByteBuffer& rbufDevmode) {
  // The buffer is emptied at the start and again after a result other than S_OK, so callers may
  // use its content only with S_OK.
  rbufDevmode.clear();
  if (pszPrintTicket == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  XmlRef<IXMLDOMDocument2> document;
  HRESULT hr = CreateDOMDocument(document);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  VARIANT_BOOL fLoaded = VARIANT_FALSE;
  hr = document->loadXML(std::u16string(pszPrintTicket), fLoaded);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  // Not well-formed: a success code, never S_OK, so that no caller takes the
  // empty buffer for a DEVMODE.
  if (fLoaded != VARIANT_TRUE) return hr == S_OK ? S_FALSE : hr;
  // Building the wrapper can throw when the XML is well-formed but no print ticket; the exception
  // ends here as a returned code.
  try {
    PrintTicketXmlDocument oTicket(document.get());
    hr = oTicket.GetDevmodeFromPrintTicket(rbufDevmode);
  } catch (const OrdanComException& e) {
    hr = e.GetHresult();
    if (FAILED(hr))
      ORDAN_CHECK_FAIL_(Assert, "(((HRESULT)(e.GetHresult())) >= 0)", true, u"%s",
                        OrdanException::GetExceptionDescription(e));
  }
  if (hr != S_OK) rbufDevmode.clear();
  return FILTKIT_REPORT_HR(hr);
}
