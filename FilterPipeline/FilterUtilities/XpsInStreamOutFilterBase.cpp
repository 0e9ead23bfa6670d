#include "XpsInStreamOutFilterBase.h"

#include "FilterHResult.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"

XpsInStreamOutFilterBase::XpsInStreamOutFilterBase() = default;

XpsInStreamOutFilterBase::~XpsInStreamOutFilterBase() { m_pStreamWriter.Release(); }

void XpsInStreamOutFilterBase::CloseWriter() {
  if (m_pStreamWriter == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "m_pStreamWriter", true, u"m_pStreamWriter unexpectedly NULL in CloseWriter()");
    return;
  }
  m_pStreamWriter->Close();
  m_pStreamWriter.Release();
}

HRESULT XpsInStreamOutFilterBase::OnXpsDocument(IXpsDocument*) { return S_OK; }
HRESULT XpsInStreamOutFilterBase::OnFixedDocumentSequence(IFixedDocumentSequence*) { return S_OK; }
HRESULT XpsInStreamOutFilterBase::OnFixedDocument(IFixedDocument*) { return S_OK; }
HRESULT XpsInStreamOutFilterBase::OnFixedPage(IFixedPage*) { return S_OK; }
HRESULT XpsInStreamOutFilterBase::OnFinalize() { return S_OK; }

HRESULT XpsInStreamOutFilterBase::InitialiseXDIO() {
  m_pXDReader.Release();
  m_pStreamWriter.Release();
  m_pXDWriter.Release();
  if (m_pFilterCommunicator == nullptr) return FILTKIT_REPORT_HR(E_PENDING);
  HRESULT hr = m_pFilterCommunicator->RequestReader(reinterpret_cast<void**>(&m_pXDReader));
  if (SUCCEEDED(hr)) hr = m_pFilterCommunicator->RequestWriter(reinterpret_cast<void**>(&m_pStreamWriter));
  if (FAILED(hr)) {
    m_pXDReader.Release();
    m_pStreamWriter.Release();
    return FILTKIT_REPORT_HR(hr);
  }
  CComPtr<IXpsDocumentProvider> pProvider;
  CComPtr<IPrintWriteStream> pStream;
  const bool fReader = m_pXDReader != nullptr &&
                       SUCCEEDED(reinterpret_cast<IUnknown*>(m_pXDReader.p)
                                     ->QueryInterface(IID_IXpsDocumentProvider, reinterpret_cast<void**>(&pProvider)));
  const bool fWriter = m_pStreamWriter != nullptr &&
                       SUCCEEDED(reinterpret_cast<IUnknown*>(m_pStreamWriter.p)
                                     ->QueryInterface(IID_IPrintWriteStream, reinterpret_cast<void**>(&pStream)));
  if (!fReader || !fWriter) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Invalid reader and writer defined - check GUIDs in the filter configuration file");
    RequestShutdown(E_FAIL);
    return FILTKIT_REPORT_HR(E_FAIL);
  }
  return S_OK;
}
