/*
 * Pumps document parts from an XPS provider to a consumer. StartOperation opens both ends, then
 * loops: it fetches a part, DispatchPart finds its kind by QueryInterface and calls the matching
 * handler, and the handler sends it through m_pXDWriter. m_bBufferingDocumentParts starts as true
 * and the first page clears it, so the three buffered pointers serve just the start of a job. The
 * handlers need m_pXDWriter, so they may run only between a successful InitialiseXDIO and
 * CloseWriter.
 */
#include "XpsFilterBase.h"

#include <memory>
#include <new>

#include "BasicExecutionContext.h"
#include "ComInit.h"
#include "ExecutionContextLifetime.h"
#include "FilterHResult.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"

namespace {

CXString SystemText(HRESULT hr) {
  CXString cs = GetSystemTextForCode(hr, u"Unknown error");
  // System messages usually end in a line break; trimmed, the text fits in front of the full stop
  // in the report.
  cs.TrimRight();
  return cs;
}

// A buffered document-level handler that failed during the flush: reported, then ignored.
void ReportFlushFailure(const char* pszCondition, HRESULT hr, LPCWSTR pszMessage) {
  ORDAN_CHECK_FAIL_(Assert, pszCondition, true, u"%S: Failed with HRESULT = 0x%x\n\nMessage: %s.\n\n\t%S",
                    "XpsFilterBase::StartOperation", static_cast<DWORD>(hr), SystemText(hr).GetLpcwstr(),
                    pszMessage);
}

}  // namespace

// The parts still held go with the job that ends.
HRESULT XpsFilterBase::FlushFailed(HRESULT hr) {
  // Releasing an empty pointer does nothing, so this serves a failure at any of the three parts,
  // whichever were already handed on.
  m_pXD_buffered.Release();
  m_pFDS_buffered.Release();
  m_pFD_buffered.Release();
  return hr;
}

namespace {

void ShowException(const std::exception* kpoException, int iLine) {
  ReportFilterException(kpoException, __FILE__, iLine, u"XpsFilterBase::StartOperation");
}

}  // namespace

XpsFilterBase::XpsFilterBase() = default;

XpsFilterBase::~XpsFilterBase() {
  m_pFD_buffered.Release();
  m_pFDS_buffered.Release();
  m_pXD_buffered.Release();
  m_pXDWriter.Release();
  m_pXDReader.Release();
}

void XpsFilterBase::CloseWriter() {
  if (m_pXDWriter == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "m_pXDWriter", true, u"m_pXDWriter unexpectedly NULL in CloseWriter()");
    return;
  }
  // Released right after closing, so a second call ends in the check above instead of closing
  // twice.
  m_pXDWriter->CloseSender();
  m_pXDWriter.Release();
}

HRESULT XpsFilterBase::OnXpsDocument(IXpsDocument* pIXpsDocument) {
  // Null can happen here: the flush in DispatchPart passes a part that never came as null, and
  // E_POINTER is the answer to that.
  if (pIXpsDocument == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  return FILTKIT_REPORT_HR(m_pXDWriter->SendXpsDocument(pIXpsDocument));
}

HRESULT XpsFilterBase::OnFixedDocumentSequence(IFixedDocumentSequence* pIFixedDocumentSequence) {
  if (pIFixedDocumentSequence == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  // The ticket is loaded before the part is sent, so a sequence with an unreadable ticket does not
  // reach the consumer.
  HRESULT hr = m_printTicketManager.InitializeWithPrintTicket(pIFixedDocumentSequence);
  if (SUCCEEDED(hr)) hr = m_pXDWriter->SendFixedDocumentSequence(pIFixedDocumentSequence);
  return FILTKIT_REPORT_HR(hr);
}

HRESULT XpsFilterBase::OnFixedDocument(IFixedDocument* pIFixedDocument) {
  if (pIFixedDocument == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  HRESULT hr = m_printTicketManager.InitializeWithPrintTicket(pIFixedDocument);
  if (SUCCEEDED(hr)) hr = m_pXDWriter->SendFixedDocument(pIFixedDocument);
  return FILTKIT_REPORT_HR(hr);
}

HRESULT XpsFilterBase::OnFixedPage(IFixedPage* pIFixedPage) {
  if (pIFixedPage == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  return FILTKIT_REPORT_HR(m_pXDWriter->SendFixedPage(pIFixedPage));
}

HRESULT XpsFilterBase::OnFinalize() { return S_OK; }

HRESULT XpsFilterBase::InitialiseXDIO() {
  // CComPtr's address operator expects an empty pointer, so both members are emptied before the
  // requests fill them.
  m_pXDReader.Release();
  m_pXDWriter.Release();
  if (m_pFilterCommunicator == nullptr) return FILTKIT_REPORT_HR(E_PENDING);
  HRESULT hr = m_pFilterCommunicator->RequestReader(reinterpret_cast<void**>(&m_pXDReader));
  if (SUCCEEDED(hr)) hr = m_pFilterCommunicator->RequestWriter(reinterpret_cast<void**>(&m_pXDWriter));
  if (FAILED(hr)) {
    m_pXDReader.Release();
    m_pXDWriter.Release();
    return FILTKIT_REPORT_HR(hr);
  }
  // The members keep what the communicator gave; the answers only test it.
  CComPtr<IXpsDocumentProvider> pProvider;
  CComPtr<IXpsDocumentConsumer> pConsumer;
  // The communicator hands out an untyped pointer, so until the query has answered it is used only
  // as an IUnknown.
  const bool fReader = m_pXDReader != nullptr &&
                       SUCCEEDED(reinterpret_cast<IUnknown*>(m_pXDReader.p)
                                     ->QueryInterface(IID_IXpsDocumentProvider, reinterpret_cast<void**>(&pProvider)));
  const bool fWriter = m_pXDWriter != nullptr &&
                       SUCCEEDED(reinterpret_cast<IUnknown*>(m_pXDWriter.p)
                                     ->QueryInterface(IID_IXpsDocumentConsumer, reinterpret_cast<void**>(&pConsumer)));
  if (!fReader || !fWriter) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Invalid reader and writer defined - check GUIDs in the filter configuration file");
    RequestShutdown(E_FAIL);
    return FILTKIT_REPORT_HR(E_FAIL);
  }
  return S_OK;
}

HRESULT XpsFilterBase::DispatchPart(IUnknown* pPart) {
  CComPtr<IXpsDocument> pXD;
  CComPtr<IFixedDocumentSequence> pFDS;
  CComPtr<IFixedDocument> pFD;
  CComPtr<IFixedPage> pFP;
  if (SUCCEEDED(pPart->QueryInterface(IID_IXpsDocument, reinterpret_cast<void**>(&pXD))) && pXD != nullptr) {
    if (!m_bBufferingDocumentParts) return OnXpsDocument(pXD);
    X_ASSERT(m_pXD_buffered == 0);
    m_pXD_buffered = pXD;
    return S_OK;
  }
  if (SUCCEEDED(pPart->QueryInterface(IID_IFixedDocumentSequence, reinterpret_cast<void**>(&pFDS))) && pFDS != nullptr) {
    if (!m_bBufferingDocumentParts) return OnFixedDocumentSequence(pFDS);
    X_ASSERT(m_pFDS_buffered == 0);
    m_pFDS_buffered = pFDS;
    return S_OK;
  }
  if (SUCCEEDED(pPart->QueryInterface(IID_IFixedDocument, reinterpret_cast<void**>(&pFD))) && pFD != nullptr) {
    // Counted on arrival, even if the part is held, so OnFixedDocument finds its own document
    // already included: 1 for the first.
    ++m_cFixedDocuments;
    if (!m_bBufferingDocumentParts) return OnFixedDocument(pFD);
    X_ASSERT(m_pFD_buffered == 0);
    m_pFD_buffered = pFD;
    return S_OK;
  }
  if (SUCCEEDED(pPart->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pFP))) && pFP != nullptr) {
    if (m_bBufferingDocumentParts) {
      // A held part that its handler could not hand on is missing from the
      // job (a ticket that cannot be read, a consumer that refuses it): the
      // job ends there. Without a part there is nothing to lose.
      m_bBufferingDocumentParts = false;
      // Remembered before the Release below, because a failure is judged by whether there was a
      // part. If a job brings only a fixed document before its first page, the base OnXpsDocument
      // gets null and gives E_POINTER, which is reported and passed over; a failure with a real
      // part ends the job.
      const bool kfXD = m_pXD_buffered != nullptr;
      HRESULT hr = OnXpsDocument(m_pXD_buffered);
      m_pXD_buffered.Release();
      if (FAILED(hr)) {
        if (kfXD) return FlushFailed(hr);
        ReportFlushFailure("SUCCEEDED(hr)", hr, u"OnXpsDocument() failed unexpectedly. Continuing anyway. Job may be corrupt.");
      }
      const bool kfFDS = m_pFDS_buffered != nullptr;
      hr = OnFixedDocumentSequence(m_pFDS_buffered);
      m_pFDS_buffered.Release();
      if (FAILED(hr)) {
        if (kfFDS) return FlushFailed(hr);
        ReportFlushFailure("SUCCEEDED(hr)", hr,
                           u"OnFixedDocumentSequence() failed unexpectedly. Continuing anyway. Job may be corrupt.");
      }
      const bool kfFD = m_pFD_buffered != nullptr;
      hr = OnFixedDocument(m_pFD_buffered);
      m_pFD_buffered.Release();
      if (FAILED(hr)) {
        if (kfFD) return FlushFailed(hr);
        ReportFlushFailure("SUCCEEDED(hr)", hr, u"OnFixedDocument() failed unexpectedly. Continuing anyway. Job may be corrupt.");
      }
    }
    // Reached only when the flush let the job go on, so a page stopped by a failed flush is not
    // counted. OnFixedPage sees the count with its own page included.
    ++m_cFixedPages;
    return OnFixedPage(pFP);
  }
  // A part of another kind is not held: it goes out at once, even ahead of parts still buffered.
  // Without a writer it is dropped and counts as success.
  return m_pXDWriter != nullptr ? m_pXDWriter->SendXpsUnknown(pPart) : S_OK;
}

HRESULT XpsFilterBase::StartOperation() {
  try {
    X_DEBUG_MSG(DebugMessageCategories(), u"^^^XpsFilterBase::StartOperation() called.");
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_XPS_FILTER_START_OPERATION, CXString(__FILE__), CXString(u"XpsFilterBase::StartOperation"),
        DWORD(__LINE__), false, CXString(u"XpsFilterBase::StartOperation")));
    HRESULT hr = S_OK;
    {
      ApartmentScope oApartment;
      hr = oApartment.Result();
      if (SUCCEEDED(hr)) hr = InitialiseXDIO();
      if (SUCCEEDED(hr)) hr = InitializePrintTicketManager();
      if (SUCCEEDED(hr)) {
        while (SUCCEEDED(hr)) {
          // Declared inside the loop, so each part is released before the next is fetched.
          CComPtr<IUnknown> pPart;
          hr = m_pXDReader->GetXpsPart(&pPart);
          if (FAILED(hr)) break;
          // A null part with a success code is the end of the input. The finished state is read
          // after the fetch, so a part that arrives during a shutdown is released without reaching
          // a handler.
          if (pPart == nullptr || IsFilterFinished()) {
            hr = OnFinalize();
            break;
          }
          try {
            hr = DispatchPart(pPart);
          } catch (const OrdanException& e) {
            // Turned into a result here so that the loop ends in the normal way, with CloseWriter
            // and SettleOperationResult still run.
            ShowException(&e, __LINE__);
            hr = E_FAIL;
          }
        }
        CloseWriter();
      }
      hr = SettleOperationResult(hr);
    }
    FilterFinished();
    return FILTKIT_REPORT_HR(hr);
  } catch (const std::bad_alloc& e) {
    ShowException(&e, __LINE__);
  } catch (const std::exception& e) {
    ShowException(&e, __LINE__);
  } catch (...) {
    ShowException(nullptr, __LINE__);
  }
  return E_FAIL;
}
