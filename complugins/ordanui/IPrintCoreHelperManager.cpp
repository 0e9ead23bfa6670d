/*
 * Obtains the helper through a chain in which any link can be missing: configuration file, module,
 * class factory, ticket provider, and the job-data items read after binding.
 * GetIPrintCoreHelperPtr walks the chain and keeps the pointer once it has one;
 * ReadHelperFromJobData is the last link. The kept pointer depends on the provider and the module,
 * so these are released only on destruction or before a new attempt, when no helper is kept.
 */
#include "IPrintCoreHelperManager.h"

#include <cstring>

#include "Bstr.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "ClassFactory.h"
#include "CodeModules.h"
#include "DriverLoadedContext.h"
#include "OrdanAssert.h"
#include "PlatformHandles.h"
#include "PlatformResources.h"
#include "PlatformThreads.h"
#include "PlatformVersion.h"
#include "PrintDriver.h"
#include "PrintTicketProvider.h"
#include "VirtualizedPDevJobDataMgr.h"

namespace {

const CLSID kclsidCorePrintTicketProvider = {
    0x46AC151B, 0x8490, 0x4531, {0x96, 0xCC, 0x55, 0xBF, 0x2B, 0xF1, 0x9E, 0x11}};
const IID kiidCorePrintTicketProvider = {0xBB5116DB, 0x0A23, 0x4C3A, {0xA6, 0xB6, 0x89, 0xE5, 0x55, 0x8D, 0xFB, 0x5D}};
constexpr INT kiCoreBindVersion = 1;
constexpr LONG klHelperAddressItem = 40;
constexpr LONG klHelperProcessItem = 41;
constexpr ULONGLONG kullHelperJobDataSize = 1024;

}  // namespace

IPrintCoreHelperManager::~IPrintCoreHelperManager() { ReleaseProviderAndModule(); }

// The provider goes first, because the code of its Release lives in the module that FreeLibrary
// may unload. Both members are set to null, so a second call does nothing.
void IPrintCoreHelperManager::ReleaseProviderAndModule() {
  if (m_pCorePrintTicketProvider != nullptr) {
    m_pCorePrintTicketProvider->Release();
    m_pCorePrintTicketProvider = nullptr;
  }
  if (m_hCoreUiModule != nullptr) {
    FreeLibrary(m_hCoreUiModule);
    m_hCoreUiModule = nullptr;
  }
}

IPrintCoreHelper* IPrintCoreHelperManager::ReadHelperFromJobData(HANDLE hPrinter) {
  VirtualizedPDevJobDataMgr oJobData(hPrinter, hPrinter, 0, hPrinter != nullptr ? kullHelperJobDataSize : 0);
  const VirtualPDevPropertyBagEntry* kpAddress = oJobData.GetVirtualPDevPropertyBagEntry(klHelperAddressItem);
  const VirtualPDevPropertyBagEntry* kpProcess = oJobData.GetVirtualPDevPropertyBagEntry(klHelperProcessItem);
  if (kpAddress == nullptr || kpProcess == nullptr) return nullptr;
  // An address another process stored means nothing here.
  if (kpProcess->vbValue.size() != sizeof(DWORD) || kpAddress->vbValue.size() != sizeof(ULONGLONG)) return nullptr;
  DWORD dwProcess = 0;
  // Copied instead of read through a cast pointer, since the stored bytes need not be aligned for
  // the type.
  std::memcpy(&dwProcess, kpProcess->vbValue.data(), sizeof(dwProcess));
  if (dwProcess != GetCurrentProcessId()) return nullptr;
  ULONGLONG ullAddress = 0;
  std::memcpy(&ullAddress, kpAddress->vbValue.data(), sizeof(ullAddress));
  // The item holds 8 bytes in a 32-bit process too, where the cast through ULONG_PTR narrows it to
  // the size of a pointer.
  return reinterpret_cast<IPrintCoreHelper*>(static_cast<ULONG_PTR>(ullAddress));
}

// A kept helper is answered whatever hPrinter is, so a manager serves the printer of its first
// successful call.
IPrintCoreHelper* IPrintCoreHelperManager::GetIPrintCoreHelperPtr(HANDLE hPrinter) {
  if (!DriverLoadedContext().IsApplicationOrSplWow64Context()) return nullptr;
  if (m_pPrintCoreHelper != nullptr) return m_pPrintCoreHelper;
  // A failed attempt can leave a module or a provider behind; without this the new attempt would
  // overwrite the members and leak them.
  ReleaseProviderAndModule();

  const CXString kcsConfigFile = PrintDriver().GetDriverFiles(hPrinter, PrintDriver::FT_CONFIG_FILE, CXString());
  // A code module by its absolute path (LoadLibraryW serves the system
  // folder's built-in libraries only).
  if (!kcsConfigFile.IsEmpty()) m_hCoreUiModule = LoadLibraryExW(kcsConfigFile.GetLpcwstr(), nullptr, 0);
  if (m_hCoreUiModule != nullptr) {
    // Through the generic function type, as every export is resolved.
    const auto pfnGetClassObject = reinterpret_cast<DllGetClassObjectFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hCoreUiModule, "DllGetClassObject")));
    IClassFactory* pFactory = nullptr;
    if (pfnGetClassObject != nullptr &&
        SUCCEEDED(pfnGetClassObject(kclsidCorePrintTicketProvider, IID_IClassFactory,
                                    reinterpret_cast<void**>(&pFactory))) &&
        pFactory != nullptr) {
      // The result is not checked; the pointer, null until now, tells whether a provider was made.
      pFactory->CreateInstance(nullptr, kiidCorePrintTicketProvider,
                               reinterpret_cast<void**>(&m_pCorePrintTicketProvider));
      pFactory->Release();
    }
    if (m_pCorePrintTicketProvider != nullptr) {
      INT cNamespaces = 0;
      BSTR* pNamespaces = nullptr;
      // The result is not looked at: the items tell.
      m_pCorePrintTicketProvider->BindPrinter(hPrinter, kiCoreBindVersion, nullptr, &cNamespaces, &pNamespaces);
      // The strings and their array belong to the caller: the strings are freed first, then the
      // array that holds their pointers.
      for (INT i = 0; pNamespaces != nullptr && i < cNamespaces; ++i) SysFreeString(pNamespaces[i]);
      if (pNamespaces != nullptr) CoTaskMemFree(pNamespaces);
      m_pPrintCoreHelper = ReadHelperFromJobData(hPrinter);
    }
  }
  X_ASSERT(m_pPrintCoreHelper, u"Failed getting IPrintCoreHelper from the PrintTicket Provider.");
  return m_pPrintCoreHelper;
}
