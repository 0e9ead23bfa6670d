/*
 * Hands out the plug-in's COM objects. OrdanUiGetClassObject accepts three class ids and answers
 * them with the same kind of factory, whose CreateInstance chooses the object by the interface
 * asked for. OrdanUI comes before the print ticket provider and the MXDC object, which are tried
 * only when it doesn't have the interface. Each object made here is created, queried and released,
 * so after a successful query the caller's reference keeps it alive. OrdanUiCanUnloadNow allows
 * unloading only when both global counters are zero.
 */
#include "OrdanUiClassFactory.h"

#include <exception>
#include <new>

#include "BasicExecutionContext.h"
#include "CodeModules.h"
#include "ComPluginsStaticOrder.h"
#include "ExecutionContextLifetime.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanPrintDriverApiHandler.h"
#include "OrdanThrowSite.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "PlatformVersion.h"
#include "PluginModuleInstance.h"
#include "PrintOemUI.h"
#include "PrintTicketProvider.h"
#include "UtilDllEntryPointFlag.h"
#include "XpsPdevAdjustmentInterface.h"

std::atomic<LONG> glOrdanUiServerLocks{0};
std::atomic<LONG> glOrdanUiObjectReferences{0};

namespace {

// A narrow string, because GetProcAddress takes export names in that form only.
constexpr const char* kszPtProviderCreator = "OrdanPtProviderCreateInstance";
constexpr const char16_t* kszTicketsvcModule = u"ticketsvc.dll";

// Built after the library manager thread, so that the objects the janitor
// releases still end their sessions with it.
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER + 20)
ObjectTrackerAndJanitor<OrdanUI> goOrdanUiTracker(u"OrdanUI Plug-in");

// While this is set, CreatePtProvider calls it and never loads ticketsvc; null restores the normal
// path.
IOemCF::PtProviderCreator gpfnPtProviderCreatorForTesting = nullptr;

// ticketsvc, loaded by full path from this module's folder on the first
// provider asked for and held until this module unloads, as a bound import.
class TicketsvcModuleHolder {
 public:
  ~TicketsvcModuleHolder() {
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
  }
  // Only success is remembered: after a failed load or lookup, the next call tries again. A module
  // already loaded isn't loaded twice, so the single FreeLibrary in the destructor balances it.
  IOemCF::PtProviderCreator Creator() {
    if (m_pfnCreate != nullptr) return m_pfnCreate;
    const CXString kcsPath =
        OrdanUtilities::getPathFromFileName(OrdanUtilities::getModulePath(ghInstance)) + CXString(kszTicketsvcModule);
    if (m_hModule == nullptr) m_hModule = LoadLibraryExW(kcsPath.GetLpcwstr(), nullptr, 0);
    if (m_hModule == nullptr) return nullptr;
    m_pfnCreate = reinterpret_cast<IOemCF::PtProviderCreator>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, kszPtProviderCreator)));
    return m_pfnCreate;
  }

 private:
  HMODULE m_hModule = nullptr;
  IOemCF::PtProviderCreator m_pfnCreate = nullptr;
};

HRESULT CreatePtProvider(REFIID riid, void** ppv) {
  if (gpfnPtProviderCreatorForTesting != nullptr) return gpfnPtProviderCreatorForTesting(riid, ppv);
  // Built on the first call that gets this far, so a process that asks for no provider doesn't
  // load the module.
  static TicketsvcModuleHolder s_oTicketsvc;
  IOemCF::PtProviderCreator pfnCreate = s_oTicketsvc.Creator();
  X_ASSERT(pfnCreate != nullptr, u"The print ticket provider of %s cannot be had.", CXString(kszTicketsvcModule));
  if (pfnCreate == nullptr) return E_NOINTERFACE;
  return pfnCreate(riid, ppv);
}

void ShowFactoryException(const std::exception* kpoException, int iLine) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(u"IOemCF::CreateInstance"), nullptr, nullptr, CXString(),
                                          CXString());
}

}  // namespace

ObjectTrackerAndJanitor<OrdanUI>& GetOrdanUiTracker() { return goOrdanUiTracker; }

void IOemCF::SetPtProviderCreatorForTesting(PtProviderCreator pfnCreate) {
  gpfnPtProviderCreatorForTesting = pfnCreate;
}

IOemCF::IOemCF() : PluginClassFactory(glOrdanUiServerLocks) {}

HRESULT IOemCF::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  if (ppv == nullptr) return E_POINTER;
  try {
    // Tested first, so that no OrdanUI object is created and tracked for the settings helper.
    if (IsEqualGUID(riid, IID_IOrdanDriverSettingsHelper)) {
      gfUtilDllEntryPointCalled = true;
      auto* poHandler = new OrdanPrintDriverApiHandler();
      const HRESULT hr = poHandler->QueryInterface(riid, ppv);
      poHandler->Release();
      return hr;
    }
    // The object's own reference goes with the Release below: it lives on
    // only when the query succeeded.
    auto* poOrdanUI = new OrdanUI();
    // Tracking starts while the creation reference still holds the object; after the Release
    // below, a failed query may have ended it.
    GetOrdanUiTracker().StartTrackingThisObject(poOrdanUI);
    HRESULT hr = poOrdanUI->QueryInterface(riid, ppv);
    poOrdanUI->Release();
    if (SUCCEEDED(hr)) return hr;

    if (IsEqualGUID(riid, IID_IPrintOemPrintTicketProvider)) {
      gfUtilDllEntryPointCalled = true;
      // The context lasts to the end of this block and so covers the provider's creation. If that
      // fails, its error replaces the one from OrdanUI and is what the caller gets.
      ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
          ECIE_CREATE_PTPROVIDER, CXString(__FILE__), CXString(u"IOemCF::CreateInstance"), DWORD(__LINE__),
          false, CXString(u"IOemCF::CreateInstance")));
      hr = CreatePtProvider(riid, ppv);
      if (SUCCEEDED(hr)) return hr;
    }
    if (FAILED(hr) && IsEqualGUID(riid, IID_IPrintOemUIMXDC)) {
      auto* poAdjustment = new XpsPdevAdjustmentInterface();
      hr = poAdjustment->QueryInterface(riid, ppv);
      poAdjustment->Release();
      return hr;
    }
    *ppv = nullptr;
    return hr;
  } catch (...) {
    // Exceptions must not cross a COM boundary, so everything thrown above, including a failed
    // new, ends here as an HRESULT.
    return CreationFailure(&ShowFactoryException, __LINE__);
  }
}

HRESULT OrdanUiGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  // The class id is only checked, not passed on to the factory.
  if (!IsEqualGUID(rclsid, CLSID_OEMUI) && !IsEqualGUID(rclsid, CLSID_OEMPTPROVIDER) &&
      !IsEqualGUID(rclsid, CLSID_OEMUIMXDC))
    return CLASS_E_CLASSNOTAVAILABLE;
  // There is no try block here, so the nothrow form turns a lack of memory into a return code.
  auto* poFactory = new (std::nothrow) IOemCF();
  if (poFactory == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = poFactory->QueryInterface(riid, ppv);
  poFactory->Release();
  return hr;
}

HRESULT OrdanUiCanUnloadNow() {
  // One lock or one live object is enough to keep the module loaded.
  return glOrdanUiServerLocks.load() == 0 && glOrdanUiObjectReferences.load() == 0 ? S_OK : S_FALSE;
}
