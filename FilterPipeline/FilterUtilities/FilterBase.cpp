#include "FilterBase.h"

#include <new>

#include "ComInit.h"
#include "FilterHResult.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanThrowSite.h"
#include "Printer.h"
#include "Spooler.h"

namespace {

void ShowException(const std::exception* kpoException, const char16_t* pszMethod, int iLine) {
  ReportFilterException(kpoException, __FILE__, iLine, pszMethod);
}

bool IsBlank(const CXString& krcs) {
  const LPCWSTR psz = krcs.GetLpcwstr();
  for (int i = 0; i < krcs.GetLength(); ++i) {
    if (psz[i] != u' ') return false;
  }
  return true;
}

}  // namespace

FilterBase::FilterBase() : CUnknown<IPrintPipelineFilter>(IID_IPrintPipelineFilter), m_hPrinter(INVALID_HANDLE_VALUE) {}

FilterBase::~FilterBase() { FilterFinished(); }

HRESULT FilterBase::InitializeFilter(IInterFilterCommunicator* pINegotiation, IPrintPipelinePropertyBag* pIPropertyBag,
                                     IPrintPipelineManagerControl* pIPipelineControl) {
  try {
    if (pINegotiation == nullptr || pIPropertyBag == nullptr || pIPipelineControl == nullptr) {
      if (m_pPipelineControl != nullptr) m_pPipelineControl->RequestShutdown(E_POINTER, nullptr);
      return FILTKIT_REPORT_HR(E_POINTER);
    }
    // Each new pointer gets its reference before the old one is let go.
    m_pPipelineControl = pIPipelineControl;
    m_pFilterCommunicator = pINegotiation;
    m_pPropertyBag = pIPropertyBag;
    return S_OK;
  } catch (const std::bad_alloc& e) {
    ShowException(&e, u"FilterBase::InitializeFilter", __LINE__);
  } catch (const std::exception& e) {
    ShowException(&e, u"FilterBase::InitializeFilter", __LINE__);
  } catch (...) {
    ShowException(nullptr, u"FilterBase::InitializeFilter", __LINE__);
  }
  return FILTKIT_REPORT_HR(E_FAIL);
}

HRESULT FilterBase::ShutdownOperation() {
  try {
    FilterFinished();
    return S_OK;
  } catch (const std::bad_alloc& e) {
    ShowException(&e, u"FilterBase::ShutdownOperation", __LINE__);
  } catch (const std::exception& e) {
    ShowException(&e, u"FilterBase::ShutdownOperation", __LINE__);
  } catch (...) {
    ShowException(nullptr, u"FilterBase::ShutdownOperation", __LINE__);
  }
  return FILTKIT_REPORT_HR(E_FAIL);
}

void FilterBase::CloseWriter() { X_THROW_COM(E_NOTIMPL, u"OrdanComException: "); }

void FilterBase::FilterFinished() {
  // Test and set in one step: a shutdown on another thread and the end of
  // StartOperation may race here, and only one of them may tell the pipeline.
  if (m_pPipelineControl != nullptr && m_bFilterFinished.exchange(1) == 0) m_pPipelineControl->FilterFinished();
}

void FilterBase::RequestShutdown(HRESULT hr) {
  if (m_pPipelineControl != nullptr) m_pPipelineControl->RequestShutdown(hr, nullptr);
}

FilterBase::ApartmentScope::ApartmentScope() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}

FilterBase::ApartmentScope::~ApartmentScope() {
  if (SUCCEEDED(m_hr)) CoUninitialize();
}

HRESULT FilterBase::SettleOperationResult(HRESULT hr) {
  if (SUCCEEDED(hr)) return hr;
  if (IsFilterFinished()) return S_OK;
  RequestShutdown(hr);
  return hr;
}

HRESULT FilterBase::GetPrinterHandleFromPropertyBag(HANDLE* phPrinter) {
  if (m_hPrinter != INVALID_HANDLE_VALUE) {
    *phPrinter = m_hPrinter;
    return S_OK;
  }
  if (m_pPropertyBag == nullptr) {
    *phPrinter = INVALID_HANDLE_VALUE;
    return FILTKIT_REPORT_HR(E_POINTER);
  }
  VARIANT var;
  VariantInit(&var);
  const HRESULT hr = m_pPropertyBag->GetProperty(u"PrinterHandle", &var);
  if (hr < 0) {
    *phPrinter = INVALID_HANDLE_VALUE;
    return FILTKIT_REPORT_HR(hr);
  }
  m_hPrinter = reinterpret_cast<HANDLE>(var.ullVal);
  if (m_hPrinter == INVALID_HANDLE_VALUE || m_hPrinter == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "(m_hPrinter != ((HANDLE)(LONG_PTR)-1)) && (m_hPrinter != 0)", true);
  }
  *phPrinter = m_hPrinter;
  return hr;
}

HRESULT FilterBase::GetJobIdFromPropertyBag(DWORD* pdwJobId) {
  HRESULT hr = S_OK;
  if (m_dwJobId == 0xFFFFFFFFu) {
    if (m_pPropertyBag == nullptr) {
      hr = E_POINTER;
    } else {
      VARIANT var;
      VariantInit(&var);
      hr = m_pPropertyBag->GetProperty(u"PrintJobId", &var);
      if (hr >= 0) m_dwJobId = var.ulVal;
      VariantClear(&var);
    }
  }
  *pdwJobId = m_dwJobId;
  return FILTKIT_REPORT_HR(hr);
}

bool FilterBase::IsJobDefinitelyBeingPrintedToFile() {
  if (m_eOutputDestination != OUTPUT_DEST_NOT_DETERMINED) return m_eOutputDestination >= OUTPUT_DEST_FILE_PORT;
  m_eOutputDestination = OUTPUT_DEST_UNKNOWN;
  const bool fWin7OrLater = OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 1);
  // Before InitializeFilter there is no bag to ask; the port still decides.
  if (fWin7OrLater && m_pPropertyBag != nullptr) {
    VARIANT var;
    VariantInit(&var);
    m_pPropertyBag->GetProperty(u"PrintOutputFileName", &var);
    if (var.vt == VT_BSTR) m_strOutputFileName = CXString(var.bstrVal);
    VariantClear(&var);
  }
  if (!IsBlank(m_strOutputFileName)) {
    m_eOutputDestination = OUTPUT_DEST_OUTPUT_FILE;
    return true;
  }
  if (m_hPrinter == nullptr || m_hPrinter == INVALID_HANDLE_VALUE) {
    HANDLE hIgnored = nullptr;
    GetPrinterHandleFromPropertyBag(&hIgnored);
  }
  Printer oPrinter(m_hPrinter);
  const auto* kpInfo = static_cast<const PRINTER_INFO_2W*>(oPrinter.GetPrinterInfo(2));
  if (kpInfo != nullptr && kpInfo->pPortName != nullptr) {
    const CXString csPort(kpInfo->pPortName);
    if (csPort.CompareNoCase(u"FILE:") == 0) {
      m_eOutputDestination = OUTPUT_DEST_FILE_PORT;
    } else if (csPort.CompareNoCase(u"nul:") == 0) {
      m_eOutputDestination = OUTPUT_DEST_NUL_PORT;
    } else if (csPort.GetLength() > 1 && csPort.GetLpcwstr()[1] == u':') {
      m_eOutputDestination = OUTPUT_DEST_PATH_PORT;
      if (fWin7OrLater) m_strOutputFileName = csPort;
    } else {
      m_eOutputDestination = OUTPUT_DEST_DEVICE_PORT;
    }
  }
  return m_eOutputDestination >= OUTPUT_DEST_FILE_PORT;
}

HRESULT FilterBase::InitializePrintTicketManager() {
  if (m_pPropertyBag == nullptr) return FILTKIT_REPORT_HR(E_PENDING);
  // Cleared however the call ends (a ticket stream that cannot be wrapped throws).
  struct Value : VARIANT {
    Value() { VariantInit(this); }
    ~Value() { VariantClear(this); }
  } varTicket, varName, varToken;
  HRESULT hr = m_pPropertyBag->GetProperty(u"PerUserPrintTicket", &varTicket);
  if (SUCCEEDED(hr)) hr = m_pPropertyBag->GetProperty(u"PrinterName", &varName);
  if (SUCCEEDED(hr)) hr = m_pPropertyBag->GetProperty(u"UserSecurityToken", &varToken);
  if (SUCCEEDED(hr)) {
    m_strPrinterName = CXString(varName.vt == VT_BSTR && varName.bstrVal != nullptr ? varName.bstrVal : u"");
    m_hUserToken = reinterpret_cast<HANDLE>(varToken.ullVal);
    // The pipeline always puts an object here; without one there is no ticket to read.
    CComPtr<IPrintReadStreamFactory> pFactory;
    CComPtr<IPrintReadStream> pStream;
    if (varTicket.vt != VT_UNKNOWN || varTicket.punkVal == nullptr) {
      hr = E_POINTER;
    } else {
      hr = varTicket.punkVal->QueryInterface(IID_IPrintReadStreamFactory, reinterpret_cast<void**>(&pFactory));
    }
    if (SUCCEEDED(hr)) hr = pFactory->GetStream(&pStream);
    if (SUCCEEDED(hr)) {
      hr = m_printTicketManager.Initialise(pStream, varName.vt == VT_BSTR ? varName.bstrVal : nullptr, m_hUserToken);
    }
  }
  return FILTKIT_REPORT_HR(hr);
}
