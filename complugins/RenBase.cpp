#include "RenBase.h"

#include <cstring>

#include "CodeModules.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformThreads.h"
#include "PlatformVersion.h"
#include "PluginModuleInstance.h"
#include "Printer.h"
#include "RevertToPrinterSelfWrapper.h"
#include "WorkflowObjectWithReusableDataModel.h"

const WCHAR RenBase::kszOrdanUiModuleName[] = u"dlgplug.dll";
const char RenBase::kszOrdanUiInstantiateExportName[] = "OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode";

namespace {

typedef WorkflowObjectWithReusableDataModel* (*OrdanUiInstantiateExport)(HANDLE hPrinter, DEVMODEW* pPublicDevmode,
                                                                         IPrintCoreHelper* pCoreHelper);

CXString& OrdanUiFolderForTesting() {
  static CXString s_csFolder;
  return s_csFolder;
}

// The folder of the module carrying this code, ending in a backslash.
CXString OrdanUiFolder() {
  if (!OrdanUiFolderForTesting().IsEmpty()) return OrdanUiFolderForTesting();
  return OrdanUtilities::getPathFromFileName(OrdanUtilities::getModulePath(ghInstance));
}

}  // namespace

void RenBase::SetOrdanUiFolderForTesting(const CXString& krcsFolder) { OrdanUiFolderForTesting() = krcsFolder; }

RenBase::RenBase(IPrintCoreHelper* pCoreHelper)
    : m_pProductData(nullptr),
      m_ullPdlType(0),
      m_hPostScriptHandle(nullptr),
      m_fPostScriptFlag(false),
      m_pCoreHelper(pCoreHelper),
      m_dwCreatorThreadId(GetCurrentThreadId()),
      m_hOrdanUI(nullptr) {}

RenBase::~RenBase() {
  if (m_hPostScriptHandle != nullptr && m_hPostScriptHandle != INVALID_HANDLE_VALUE) CloseHandle(m_hPostScriptHandle);
  m_hPostScriptHandle = nullptr;
  if (m_hOrdanUI != nullptr) {
    // The model's code is dlgplug's: it goes before the library does.
    m_apWorkflowWrapperWithRenderingDataModel.reset();
    FreeLibrary(m_hOrdanUI);
    m_hOrdanUI = nullptr;
  }
}

ApplicationFeatureServices* RenBase::GetApplicationFeatureServices(HANDLE /*hPrinter*/, DEVMODEW* /*pPublicDevmode*/) {
  return nullptr;
}

bool RenBase::InstantiateDataModelAndValidatePrintTimeDevmode(HANDLE hPrinter, DEVMODEW* pPublicDevmode,
                                                               IPrintCoreHelper* pCoreHelper) {
  if (m_hOrdanUI == nullptr) {
    // Never through a search path: only the plug-in installed beside this module.
    const CXString kcsPath = OrdanUiFolder() + CXString(kszOrdanUiModuleName);
    m_hOrdanUI = LoadLibraryExW(kcsPath.GetLpcwstr(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_hOrdanUI == nullptr) {
      const DWORD kdwError = GetLastError();
      X_ASSERT(m_hOrdanUI != 0, u"LoadLibraryEx() failed for '%s':%s", kcsPath,
               OrdanUtilities::FormatLastErrorDisplayString(kdwError, true));
    }
  }
  if (m_hOrdanUI == nullptr) return m_apWorkflowWrapperWithRenderingDataModel != nullptr;

  const OrdanUiInstantiateExport pOrdanUiInstantiateDataModelAndValidatePrintTimeDevmode =
      reinterpret_cast<OrdanUiInstantiateExport>(
          reinterpret_cast<void (*)()>(GetProcAddress(m_hOrdanUI, kszOrdanUiInstantiateExportName)));
  if (pOrdanUiInstantiateDataModelAndValidatePrintTimeDevmode == nullptr) {
    const DWORD kdwError = GetLastError();
    X_ASSERT(pOrdanUiInstantiateDataModelAndValidatePrintTimeDevmode != 0,
             u"GetProcAddress() failed for OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode: %s",
             OrdanUtilities::FormatLastErrorDisplayString(kdwError, true));
    return m_apWorkflowWrapperWithRenderingDataModel != nullptr;
  }

  WorkflowObjectWithReusableDataModel* poNew =
      pOrdanUiInstantiateDataModelAndValidatePrintTimeDevmode(hPrinter, pPublicDevmode, pCoreHelper);
  if (poNew != m_apWorkflowWrapperWithRenderingDataModel.get()) m_apWorkflowWrapperWithRenderingDataModel.reset(poNew);
  return m_apWorkflowWrapperWithRenderingDataModel != nullptr;
}

void RenBase::ForceRenderPrintJobsOnClientComputersOn(HANDLE hPrinter) {
  if (!Printer::IsValidHandle(hPrinter)) return;
  constexpr LPCWSTR kpszValue = u"EmfDespoolingSetting";
  Printer oReader(hPrinter);
  ByteBuffer buf;
  if (!oReader.GetPrinterData(kpszValue, buf) || buf.size() != sizeof(DWORD)) return;
  DWORD dwSetting = 0;
  std::memcpy(&dwSetting, buf.data(), sizeof(dwSetting));
  if (dwSetting != 1) return;
  RevertToPrinterSelfWrapper oSelf;
  oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
  Printer oOpener(hPrinter);
  const HANDLE khAll = oOpener.CreateAllAccessHandle(hPrinter);
  const HANDLE khWrite = khAll != nullptr && khAll != INVALID_HANDLE_VALUE ? khAll : hPrinter;
  Printer oWriter(khWrite);
  DWORD dwOff = 0;
  if (!oWriter.SetPrinterData(khWrite, kpszValue, REG_DWORD, &dwOff, sizeof(dwOff))) {
    const DWORD kdwError = GetLastError();
    if (kdwError != ERROR_ACCESS_DENIED) {
      const CXString kcsError = OrdanUtilities::FormatLastErrorDisplayString(kdwError, true);
      X_ASSERT(0, u"Failed trying to set 'EmfDespoolingSetting' to 0 in PrinterDriverData: %s", kcsError.GetLpcwstr());
    }
  }
  oSelf.RestoreImpersonationToken();
}
