/*
 * Wraps the tickets handed in for one scope and answers feature lookups and settings requests from
 * them. Initialize fills four slots, ordered from the user default to the page, and advances a
 * change counter. A feature lookup starts at the slot its name implies and walks toward the
 * default until a ticket answers. The settings list starts instead from the slot of the current
 * scope and takes the first DEVMODE it finds, and is renewed when its own counter differs from the
 * ticket counter.
 */
#include "XpsFilterPrintTicketBase.h"

#include "AttributeBytesNameSpacesId.h"
#include "ByteBuffer.h"
#include "ComBstr.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "PersistentAttributes.h"
#include "PrintTicketXmlDocument.h"

namespace {

constexpr HRESULT kHrFilterNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// A null document gives a null wrapper, which the searches pass over as an empty slot.
std::unique_ptr<PrintTicketXmlDocument> Wrap(IXMLDOMDocument2* pDocument) {
  return pDocument != nullptr ? std::make_unique<PrintTicketXmlDocument>(pDocument) : nullptr;
}

}  // namespace

XpsFilterPrintTicketBase::XpsFilterPrintTicketBase() : m_hUserToken(INVALID_HANDLE_VALUE) {}

// Defined here because deleting through unique_ptr needs the complete PrintTicketXmlDocument,
// which the header only forward-declares. The user token is not closed.
XpsFilterPrintTicketBase::~XpsFilterPrintTicketBase() {
  m_strPrinterName = CXString();
  for (std::unique_ptr<PrintTicketXmlDocument>& rap : m_apTickets) rap.reset();
  m_pMergedTicket.reset();
}

void XpsFilterPrintTicketBase::Initialize(EPrintTicketScope eScope, IXMLDOMDocument2* pDefaultPT,
                                          IXMLDOMDocument2* pJobPT, IXMLDOMDocument2* pDocumentPT,
                                          IXMLDOMDocument2* pPagePT, IXMLDOMDocument2* pMergedPT,
                                          const CXString& krcsPrinterName, void* hUserToken) {
  if (pDefaultPT == nullptr)
    ORDAN_CHECK_FAIL_(Assert, "pDefaultPT!=0", true, u"User's default PrintTicket is NULL. This should never occur.");
  // All wrapped before any is taken: a document that is no print ticket
  // throws and leaves the object as it was.
  std::unique_ptr<PrintTicketXmlDocument> apMerged = Wrap(pMergedPT);
  std::unique_ptr<PrintTicketXmlDocument> apTickets[kcFilterPtScopes] = {Wrap(pDefaultPT), Wrap(pJobPT),
                                                                         Wrap(pDocumentPT), Wrap(pPagePT)};
  // Caches compare their own counter with this one, so advancing it is what makes them stale. The
  // first call takes it from -1 to 0, which is also what makes IsInitialized true.
  m_PtChangeCounter.Increment();
  SetScope(eScope);
  m_strPrinterName = krcsPrinterName;
  m_hUserToken = hUserToken;
  m_pMergedTicket = std::move(apMerged);
  for (int i = 0; i < kcFilterPtScopes; ++i) m_apTickets[i] = std::move(apTickets[i]);
}

void XpsFilterPrintTicketBase::SetScope(EPrintTicketScope eScope) {
  m_eScope = eScope;
  m_eFilterScope = MsEPrintTicketScopeToEFilterPtScope(eScope);
}

XpsFilterPrintTicketBase::EFilterPtScope XpsFilterPrintTicketBase::MsEPrintTicketScopeToEFilterPtScope(
    EPrintTicketScope eScope) {
  switch (eScope) {
    case kPTPageScope: return eFilterPtPage;
    case kPTDocumentScope: return eFilterPtDocument;
    case kPTJobScope: return eFilterPtJob;
  }
  return eFilterPtUserDefault;
}

XpsFilterPrintTicketBase::EFilterPtScope XpsFilterPrintTicketBase::GetFeatureScopeFromName(
    const CXString& krcsFeatureName) {
  // A prefix test, not a search: "PageOrientation" is found at 0 and belongs to the page, while
  // "JobPageOrder" has "Page" at 3 and falls through to the job.
  if (krcsFeatureName.Find(u"Page") == 0) return eFilterPtPage;
  if (krcsFeatureName.Find(u"Document") == 0) return eFilterPtDocument;
  return eFilterPtJob;
}

PrintTicketXmlDocument* XpsFilterPrintTicketBase::GetCopyOfOriginalPrintTicketXmlDocumentPtr(EFilterPtScope eScope) {
  // Unsigned, so that one comparison also catches negative values: -1 becomes 4294967295 and fails
  // the bound.
  const DWORD kdwScope = static_cast<DWORD>(eScope);
  if (kdwScope >= kcFilterPtScopes) {
    ORDAN_CHECK_FAIL_(Assert, "eScope<4", true, u"Array bounds overrun - bad value, %u, for EFilterPtScope", kdwScope);
    return nullptr;
  }
  return m_apTickets[kdwScope].get();
}

template <class Query>
HRESULT XpsFilterPrintTicketBase::SearchTickets(LPCWSTR pszFeatureName, const Query& krQuery) {
  const CComBSTR kbstrFeature(pszFeatureName);
  HRESULT hrLast = kHrFilterNotFound;
  // "PageOrientation" tries slots 3, 2, 1, 0, while "JobDuplexAllDocumentsContiguously" tries 1
  // and 0. The start depends on the name, not on the scope given to Initialize.
  for (int i = GetFeatureScopeFromName(CXString(pszFeatureName)); i >= 0; --i) {
    PrintTicketXmlDocument* poTicket = m_apTickets[i].get();
    if (poTicket == nullptr) continue;
    HRESULT hr;
    try {
      hr = krQuery(*poTicket, kbstrFeature);
    } catch (const OrdanComException& e) {
      // Turned into a result so that a ticket that throws does not keep a more general one from
      // answering.
      hr = e.GetHresult();
    }
    if (SUCCEEDED(hr)) return hr;
    hrLast = hr;
  }
  return hrLast;
}

HRESULT XpsFilterPrintTicketBase::XpsFilterGetFeatureOption(LPCWSTR pszFeatureName, WCHAR** ppszOptionName,
                                                            WCHAR** ppszOptionPrefix) {
  return SearchTickets(pszFeatureName, [&](PrintTicketXmlDocument& roTicket, BSTR bstrFeature) {
    return roTicket.GetFeatureOption(bstrFeature, ppszOptionName, ppszOptionPrefix);
  });
}

HRESULT XpsFilterPrintTicketBase::XpsFilterGetScoredPropertyValue(LPCWSTR pszFeatureName,
                                                                  LPCWSTR pszScoredPropertyName, INT* piValue) {
  const CComBSTR kbstrScoredProperty(pszScoredPropertyName);
  return SearchTickets(pszFeatureName, [&](PrintTicketXmlDocument& roTicket, BSTR bstrFeature) {
    return roTicket.GetScoredPropertyValue(bstrFeature, kbstrScoredProperty, piValue);
  });
}

AttributeBytesIndexedList& XpsFilterPrintTicketBase::GetAttributeBytesIndexedListRef() {
  // Before the first Initialize both counters are -1 and equal, so the tickets are not searched.
  if (m_AttributeListCounter != m_PtChangeCounter) {
    ClearCachedIndexedList();
    for (int i = m_eFilterScope; i >= 0; --i) {
      PrintTicketXmlDocument* poTicket = m_apTickets[i].get();
      if (poTicket == nullptr) continue;
      ByteBuffer bufDevmode;
      // The nearest snapshot is taken whole; snapshots of different scopes are not merged.
      if (poTicket->GetDevmodeFromPrintTicket(bufDevmode) == S_OK) {
        SetDevmode(bufDevmode);
        break;
      }
    }
  }
  AttributeBytesIndexedList& roList =
      PrintTicketAttributeBytesReaderWriter::GetAttributeBytesIndexedListRef(
          PersistentAttributes::GetDataModelDocPropNameSpaceId());
  // Recorded after the list was obtained: if a step above throws, the counter stays behind and the
  // next call starts again.
  m_AttributeListCounter = m_PtChangeCounter;
  return roList;
}

void XpsFilterPrintTicketBase::Dump() const {}

CXString XpsFilterPrintTicketBase::GetPrinterName() { return m_strPrinterName; }

void* XpsFilterPrintTicketBase::GetUserToken() { return m_hUserToken; }

HRESULT XpsFilterPrintTicketBase::DebugDumpToBstr(WCHAR** /*ppszDump*/) { return S_OK; }

HRESULT XpsFilterPrintTicketBase::DoStandardStatusReturnProcessing(HRESULT hr, bool* pfFound, HRESULT* phrStatus) {
  if (phrStatus != nullptr) {
    if (pfFound != nullptr) {
      if (hr == kHrFilterNotFound) {
        *pfFound = false;
        hr = S_FALSE;
      } else {
        *pfFound = SUCCEEDED(hr);
      }
    }
    *phrStatus = hr;
    return S_OK;
  }
  // Without a status pointer the caller gets the failure itself, except that a missing feature is
  // no failure when the found flag can tell it. S_FALSE counts as found.
  if (pfFound != nullptr) {
    if (hr == kHrFilterNotFound) {
      *pfFound = false;
      return S_OK;
    }
    *pfFound = SUCCEEDED(hr);
  }
  return hr;
}
