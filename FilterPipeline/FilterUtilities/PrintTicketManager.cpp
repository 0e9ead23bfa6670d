#include "PrintTicketManager.h"

#include "Automation.h"
#include "Bstr.h"
#include "CPrintReadStreamToIStream.h"
#include "ComPtr.h"
#include "FilterHResult.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"
#include "LastError.h"
#include "PrintReadStreamToSeqStream.h"
#include "SetThreadTokenWrapper.h"

namespace {

void ReleaseSlot(IXMLDOMDocument2*& rpSlot) {
  IXMLDOMDocument2* pOld = rpSlot;
  rpSlot = nullptr;
  if (pOld != nullptr) pOld->Release();
}

}  // namespace

PrintTicketManager::PrintTicketManager() : m_hUserToken(INVALID_HANDLE_VALUE) {}

PrintTicketManager::~PrintTicketManager() { ReleaseAllTickets(); }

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
  m_hUserToken = hUserToken;
  m_strPrinterName = CXString(bstrPrinterName != nullptr ? bstrPrinterName : u"");
  if (pStream == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  if (SysStringLen(const_cast<BSTR>(bstrPrinterName)) == 0) return FILTKIT_REPORT_HR(E_INVALIDARG);
  SetThreadTokenWrapper oImpersonation(m_hUserToken);
  CComPtr<CPrintReadStreamToIStream> pWrapper;
  pWrapper.Attach(new CPrintReadStreamToIStream(pStream));
  return FILTKIT_REPORT_HR(InitialisePrintTickets(pWrapper));
}

HRESULT PrintTicketManager::InitialisePrintTickets(IStream* pStream) {
  ReleaseAllTickets();
  return SetPTFromStream(pStream, &m_pDefaultTicket);
}

HRESULT PrintTicketManager::SetPTFromStream(IStream* pStream, IXMLDOMDocument2** ppDocument) {
  if (pStream == nullptr || ppDocument == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  *ppDocument = nullptr;
  XmlRef<IXMLDOMDocument2> document;
  HRESULT hr = CreateDOMDocument(document);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  LARGE_INTEGER start;
  start.QuadPart = 0;
  hr = pStream->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = static_cast<IUnknown*>(pStream);  // borrowed: not cleared
  VARIANT_BOOL fLoaded = VARIANT_FALSE;
  hr = document->load(source, fLoaded);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  if (fLoaded != VARIANT_TRUE) return FILTKIT_REPORT_HR(E_FAIL);
  *ppDocument = document.Detach();
  return S_OK;
}

IXMLDOMDocument2* PrintTicketManager::GetPtrToDefaultPrintTicket() { return m_pDefaultTicket; }

void* PrintTicketManager::GetUserToken() { return m_hUserToken; }

CXString PrintTicketManager::GetPrinterName() { return m_strPrinterName; }

HRESULT PrintTicketManager::SetPTFromDOMDoc(IXMLDOMDocument2* pSource, IXMLDOMDocument2** ppCopy) {
  if (pSource == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  IStream* pStream = nullptr;
  HRESULT hr = pSource->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pStream));
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  hr = SetPTFromStream(pStream, ppCopy);
  pStream->Release();
  return FILTKIT_REPORT_HR(hr);
}

IXMLDOMDocument2* PrintTicketManager::GetPtrToPartPrintTicket(EPrintTicketScope eScope) {
  switch (eScope) {
    case kPTJobScope: return m_pJobPartTicket;
    case kPTDocumentScope: return m_pDocumentPartTicket;
    case kPTPageScope: return m_pPagePartTicket;
  }
  return nullptr;
}

HRESULT PrintTicketManager::UpdateDefaultPTs(EPrintTicketScope eScope) {
  if (m_pDefaultTicket == nullptr) return FILTKIT_REPORT_HR(E_PENDING);
  HRESULT hr = S_OK;
  const bool fJob = eScope == kPTJobScope || eScope == kPTDocumentScope || eScope == kPTPageScope;
  if (fJob && m_pJobPartTicket == nullptr) hr = SetPTFromDOMDoc(m_pDefaultTicket, &m_pJobPartTicket);
  if (SUCCEEDED(hr) && (eScope == kPTDocumentScope || eScope == kPTPageScope) && m_pDocumentPartTicket == nullptr)
    hr = SetPTFromDOMDoc(m_pJobPartTicket, &m_pDocumentPartTicket);
  if (SUCCEEDED(hr) && eScope == kPTPageScope && m_pPagePartTicket == nullptr)
    hr = SetPTFromDOMDoc(m_pDocumentPartTicket, &m_pPagePartTicket);
  return FILTKIT_REPORT_HR(hr);
}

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
  if (hr == HRESULT_FROM_WIN32(ERROR_NOT_FOUND)) {
    FreePrintTickets(eScope);
    return FILTKIT_REPORT_HR(UpdateDefaultPTs(eScope));
  }
  return FILTKIT_REPORT_HR(hr);
}

HRESULT PrintTicketManager::InitializeWithPrintTicket(const IFixedDocumentSequence* pFDS) {
  return InitializeWithPartTicket(kPTJobScope, pFDS);
}

HRESULT PrintTicketManager::InitializeWithPrintTicket(const IFixedDocument* pFD) {
  return InitializeWithPartTicket(kPTDocumentScope, pFD);
}

HRESULT PrintTicketManager::InitializeWithPrintTicket(const IFixedPage* pFP) {
  return InitializeWithPartTicket(kPTPageScope, pFP);
}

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
  switch (eScope) {
    case kPTJobScope: ppSlot = &m_pJobPartTicket; break;
    case kPTDocumentScope: ppSlot = &m_pDocumentPartTicket; break;
    case kPTPageScope: ppSlot = &m_pPagePartTicket; break;
  }
  IXMLDOMDocument2* pCopy = nullptr;
  const HRESULT hr = SetPTFromDOMDoc(const_cast<IXMLDOMDocument2*>(pDocument), &pCopy);
  if (ppSlot == nullptr) {
    if (pCopy != nullptr) pCopy->Release();
    return FILTKIT_REPORT_HR(hr);
  }
  // The slot takes whatever the copy produced: a failed copy leaves it empty.
  ReleaseSlot(*ppSlot);
  *ppSlot = pCopy;
  return FILTKIT_REPORT_HR(hr);
}
