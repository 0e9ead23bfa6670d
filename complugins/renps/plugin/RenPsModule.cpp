#include "RenPsModule.h"

#include <exception>
#include <new>

#include "ComPluginsStaticOrder.h"
#include "DebugOutput.h"
#include "DebugOutputFormatted.h"
#include "DllDelayLoader.h"
#include "LastError.h"
#include "ModuleEntry.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PluginModuleInstance.h"
#include "PrintOemPS.h"
#include "RenPs.h"

namespace {

// Built after the library manager thread, so that the objects the janitors
// dispose of still find the shared code's statics.
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER + 30)
ObjectTrackerAndJanitor<RenPs> goRenPsTracker(u"RenPS Plug-in");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER + 31)
ObjectTrackerAndJanitor<XOemPdevPs> goRenPsPdevTracker(u"RenPS Plug-in");

std::atomic<HMODULE> ghInkpathModule{nullptr};

void ShowRenPsFactoryException(const std::exception* kpoException, int iLine) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(u"IOemCF::CreateInstance"), nullptr, nullptr, CXString(),
                                          CXString());
}

}  // namespace

ObjectTrackerAndJanitor<RenPs>& GetRenPsTracker() { return goRenPsTracker; }
ObjectTrackerAndJanitor<XOemPdevPs>& GetRenPsPdevTracker() { return goRenPsPdevTracker; }

namespace inkpath {

IOemCF::IOemCF() : PluginClassFactory(glRenPsServerLocks) {}

HRESULT IOemCF::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (pUnkOuter != nullptr) {
    OutputDebugStringW(u"Warning: Class factory:  non-Null pUnknownOuter.");
    return CLASS_E_NOAGGREGATION;
  }
  if (ppv == nullptr) return E_POINTER;
  try {
    auto* poRenPs = new (std::nothrow) RenPs();
    if (poRenPs == nullptr) {
      OutputDebugStringW(u"Class factory:  failed to allocate RenPs.");
      return E_OUTOFMEMORY;
    }
    GetRenPsTracker().StartTrackingThisObject(poRenPs);
    // The object's own reference goes with this Release: it lives on only
    // when the query succeeded.
    const HRESULT hr = poRenPs->QueryInterface(riid, ppv);
    poRenPs->Release();
    return hr;
  } catch (...) {
    return CreationFailure(&ShowRenPsFactoryException, __LINE__);
  }
}

}  // namespace inkpath

HRESULT RenPsGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (!IsEqualGUID(rclsid, CLSID_OEMRENDER)) {
    OutputDebugFormatted(u"DllGetClassObject:  doesn't support clsid %#x!",
                         static_cast<unsigned>(rclsid.Data1));
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  auto* poFactory = new (std::nothrow) inkpath::IOemCF();
  if (poFactory == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = poFactory->QueryInterface(riid, ppv);
  poFactory->Release();
  return hr;
}

HRESULT RenPsCanUnloadNow() {
  return glRenPsObjectCount.load() == 0 && glRenPsServerLocks.load() == 0 ? S_OK : S_FALSE;
}

BOOL InkpathDllMain(HMODULE hModule, DWORD dwReason, LPVOID /*pvReserved*/) {
  // Nothing may leave the entry point.
  try {
    if (dwReason == DLL_PROCESS_ATTACH) {
      ghInkpathModule.store(hModule);
      DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
    }
  } catch (...) {
    if (dwReason == DLL_PROCESS_ATTACH) DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
  }
  return TRUE;
}

HMODULE GetInkpathModuleHandle() { return ghInkpathModule.load(); }
