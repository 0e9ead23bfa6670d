#include "PrintTicketManager.h"

#include "Automation.h"
#include "Bstr.h"
#include "CPrintReadStreamToIStream.h"
#include "ComPtr.h"
#include "FilterHResult.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"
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
