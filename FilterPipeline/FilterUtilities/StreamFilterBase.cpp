/*
 * Runs a byte-stream filter operation from set-up to finish. StartOperation enters an apartment,
 * gets both streams through InitialiseXStreamIO, prepares the ticket manager and then copies; each
 * step runs only if the one before it succeeded, and the HRESULT is carried through to the end.
 * The raw stream pointers in the members own the references they hold, and ReleaseStream is how
 * these are given up.
 */
#include "StreamFilterBase.h"

#include <memory>
#include <new>

#include "BasicExecutionContext.h"
#include "ComInit.h"
#include "ExecutionContextLifetime.h"
#include "FilterHResult.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"

namespace {

constexpr ULONG kcbCopyChunk = 4096;

template <class I>
void ReleaseStream(I*& rp) {
  // The pointer is cleared before Release, so a second call on the same member finds null and does
  // nothing.
  I* pOld = rp;
  rp = nullptr;
  if (pOld != nullptr) pOld->Release();
}

void ShowStartOperationException(const std::exception* kpoException, int iLine) {
  ReportFilterException(kpoException, __FILE__, iLine, u"XStreamFilterBase::StartOperation");
}

}  // namespace

XStreamFilterBase::XStreamFilterBase() = default;

XStreamFilterBase::~XStreamFilterBase() {
  ReleaseStream(m_pExtraInterface3);
  ReleaseStream(m_pExtraInterface2);
  ReleaseStream(m_pExtraInterface1);
  ReleaseStream(m_pStreamWriter);
  ReleaseStream(m_pStreamReader);
}

HRESULT XStreamFilterBase::StartOperation() {
  try {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"^^^XStreamFilterBase::StartOperation() called.");
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_XPS_FILTER_START_OPERATION, CXString(__FILE__), CXString(u"XStreamFilterBase::StartOperation"),
        DWORD(__LINE__), false, CXString(u"XStreamFilterBase::StartOperation")));
    HRESULT hr = S_OK;
    {
      ApartmentScope oApartment;
      hr = oApartment.Result();
      if (SUCCEEDED(hr)) hr = InitialiseXStreamIO();
      if (SUCCEEDED(hr)) hr = InitializePrintTicketManager();
      if (SUCCEEDED(hr)) {
        // CloseWriter follows the copy whether it succeeded or not. It is reached only after the
        // streams were opened, so it finds a writer.
        hr = CopyInputToOutput();
        CloseWriter();
      }
      // Settled before FilterFinished is called, because a failure in a filter that is already
      // finished counts as success.
      hr = SettleOperationResult(hr);
    }
    FilterFinished();
    return FILTKIT_REPORT_HR(hr);
  } catch (const std::bad_alloc& e) {
    ShowStartOperationException(&e, __LINE__);
  } catch (const std::exception& e) {
    ShowStartOperationException(&e, __LINE__);
  } catch (...) {
    ShowStartOperationException(nullptr, __LINE__);
  }
  return E_FAIL;
}

HRESULT XStreamFilterBase::CopyInputToOutput() {
  if (m_pStreamReader == nullptr || m_pStreamWriter == nullptr) return E_POINTER;
  // Allocated without throwing, so a lack of memory comes back as an HRESULT and StartOperation
  // still closes the writer.
  std::unique_ptr<BYTE[]> pBuffer(new (std::nothrow) BYTE[kcbCopyChunk]);
  if (pBuffer == nullptr) return E_OUTOFMEMORY;
  HRESULT hr = S_OK;
  while (true) {
    ULONG cbRead = 0;
    BOOL bEndOfFile = FALSE;
    hr = m_pStreamReader->ReadBytes(pBuffer.get(), kcbCopyChunk, &cbRead, &bEndOfFile);
    if (FAILED(hr)) break;
    ULONG cbWritten = 0;
    // Written before the end test, since the last bytes may come together with the end flag. With
    // full reads, 10000 bytes go out as 4096, 4096 and 1808.
    hr = m_pStreamWriter->WriteBytes(pBuffer.get(), cbRead, &cbWritten);
    if (FAILED(hr)) break;
    if (bEndOfFile || cbRead == 0) break;
  }
  return hr;
}

void XStreamFilterBase::CloseWriter() {
  if (m_pStreamWriter == nullptr) {
    X_ASSERT(m_pStreamWriter, u"m_pStreamWriter unexpectedly NULL in CloseWriter()");
    return;
  }
  m_pStreamWriter->Close();
  ReleaseStream(m_pStreamWriter);
}

HRESULT XStreamFilterBase::InitialiseXStreamIO() {
  // Streams of an earlier call go first, or their references would be lost when the members are
  // overwritten.
  ReleaseStream(m_pStreamReader);
  ReleaseStream(m_pStreamWriter);
  if (m_pFilterCommunicator == nullptr) return FILTKIT_REPORT_HR(E_PENDING);
  void* pvReader = nullptr;
  void* pvWriter = nullptr;
  HRESULT hr = m_pFilterCommunicator->RequestReader(&pvReader);
  if (SUCCEEDED(hr)) {
    m_pStreamReader = static_cast<IPrintReadStream*>(pvReader);
    hr = m_pFilterCommunicator->RequestWriter(&pvWriter);
    if (SUCCEEDED(hr)) m_pStreamWriter = static_cast<IPrintWriteStream*>(pvWriter);
  }
  if (FAILED(hr)) {
    ReleaseStream(m_pStreamReader);
    ReleaseStream(m_pStreamWriter);
    return FILTKIT_REPORT_HR(hr);
  }
  // Only tested: the pipeline hands out the stream interfaces themselves.
  IUnknown* pAnswer = nullptr;
  const bool fReader =
      m_pStreamReader != nullptr && SUCCEEDED(m_pStreamReader->QueryInterface(IID_IPrintReadStream, reinterpret_cast<void**>(&pAnswer)));
  // Gives back the reference the query added and resets pAnswer to null for the writer's test.
  ReleaseStream(pAnswer);
  const bool fWriter =
      m_pStreamWriter != nullptr && SUCCEEDED(m_pStreamWriter->QueryInterface(IID_IPrintWriteStream, reinterpret_cast<void**>(&pAnswer)));
  ReleaseStream(pAnswer);
  if (!fReader || !fWriter) {
    RequestShutdown(E_FAIL);
    return FILTKIT_REPORT_HR(E_FAIL);
  }
  return S_OK;
}
