/*
 * Hosts a printer driver plug-in DLL and plays the core driver's part towards it. The calls run in
 * order: load the module, create the plug-in through its class factory, publish a helper object to
 * it, then pass it the information, DEVMODE and property requests. Calls made before a plug-in
 * exists return E_FAIL. The published helper object answers QueryInterface with the parts it was
 * built to offer, and counts both those queries and the references others still hold on the parts.
 */
#include "CoreDriverUi.h"

#include "CodeModules.h"
#include "ComObject.h"
#include "CoreDriverHelper.h"
#include "LastError.h"
#include "PlatformVersion.h"

namespace {

// The core driver's settings helper; the plug-ins of this stand-in ask it
// for nothing yet.
class CoreDriverOemDriverUI : public ComObject<IPrintOemDriverUI> {
 public:
  CoreDriverOemDriverUI() : ComObject<IPrintOemDriverUI>(IID_IPrintOemDriverUI) {}
  HRESULT DrvGetDriverSetting(void*, PCSTR, void*, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  HRESULT DrvUpdateUISetting(void*, void*, DWORD, DWORD) override { return E_NOTIMPL; }
};

// Another's references on a counted object: one AddRef tells the count.
ULONG ReferencesBesides(IUnknown* pObject, ULONG cOwn) {
  // A part that was not offered has no references. Otherwise the count includes this AddRef and
  // the cOwn references: with one own and two held by others, AddRef returns 4, and 4 - 1 - 1
  // gives 2.
  if (pObject == nullptr) return 0;
  const ULONG c = pObject->AddRef();
  pObject->Release();
  return c - 1 - cOwn;
}

template <class F>
F ExportOf(HMODULE hModule, const char* pszName) {
  // A missing export stays null through both casts; GetClassObject and CanUnloadNow test for that
  // before calling.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
}

}  // namespace

// An offer bit that is not set leaves its part null, and QueryInterface then answers E_NOINTERFACE
// for that interface.
CoreDriverUiHelperObject::CoreDriverUiHelperObject(const std::u16string& krstrPrinterName, DWORD dwOffers)
    : m_pCoreHelper((dwOffers & kCoreDriverOffersCoreHelper) != 0 ? new CoreDriverHelper(krstrPrinterName) : nullptr),
      m_pDriverUI((dwOffers & kCoreDriverOffersDriverUI) != 0 ? new CoreDriverOemDriverUI() : nullptr) {}

// Gives up only this object's own reference on each part, so a part that a plug-in still holds
// outlives it.
CoreDriverUiHelperObject::~CoreDriverUiHelperObject() {
  if (m_pCoreHelper != nullptr) m_pCoreHelper->Release();
  if (m_pDriverUI != nullptr) m_pDriverUI->Release();
}

HRESULT CoreDriverUiHelperObject::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (IsEqualGUID(riid, IID_IUnknown)) {
    AddRef();
    *ppv = static_cast<IUnknown*>(this);
    return S_OK;
  }
  if (IsEqualGUID(riid, IID_IPrintCoreHelper) && m_pCoreHelper != nullptr) {
    m_pCoreHelper->AddRef();
    *ppv = static_cast<IPrintCoreHelper*>(m_pCoreHelper);
    // Only queries that hand out the part are counted; a refused one leaves the counter alone.
    ++m_cCoreHelperQueries;
    return S_OK;
  }
  if (IsEqualGUID(riid, IID_IPrintOemDriverUI) && m_pDriverUI != nullptr) {
    m_pDriverUI->AddRef();
    *ppv = m_pDriverUI;
    ++m_cDriverUIQueries;
    return S_OK;
  }
  return E_NOINTERFACE;
}

ULONG CoreDriverUiHelperObject::AddRef() { return ++m_cRef; }

ULONG CoreDriverUiHelperObject::Release() {
  // The count is copied first because m_cRef is gone once the object deletes itself.
  const ULONG c = --m_cRef;
  if (c == 0) delete this;
  return c;
}

ULONG CoreDriverUiHelperObject::CoreHelperReferencesHeldByOthers() { return ReferencesBesides(m_pCoreHelper, 1); }
ULONG CoreDriverUiHelperObject::DriverUIReferencesHeldByOthers() { return ReferencesBesides(m_pDriverUI, 1); }

// Meant for a call that has already failed: any code but E_OUTOFMEMORY, even a success, yields
// dwOther.
DWORD CoreDriverPluginFailure(HRESULT hr, DWORD dwOther) {
  return hr == E_OUTOFMEMORY ? DWORD(ERROR_NOT_ENOUGH_MEMORY) : dwOther;
}

CoreDriverUi::CoreDriverUi() = default;

CoreDriverUi::~CoreDriverUi() {
  // The plug-in's Release runs code in the module, so it must come before FreeLibrary. It also
  // comes before the helper objects are let go.
  ReleasePlugin();
  for (CoreDriverUiHelperObject* poHelper : m_vecHelperObjects) poHelper->Release();
  m_vecHelperObjects.clear();
  if (m_hModule != nullptr) FreeLibrary(m_hModule);
}

bool CoreDriverUi::LoadPlugin(LPCWSTR pszFullPath, CoreDriverPluginLoad eLoad) {
  HMODULE hModule = CoreDriverLoadPlugin(pszFullPath, eLoad);
  // A failed load returns before anything changes, so the earlier module and its entry points stay
  // in use.
  if (hModule == nullptr) return false;
  if (m_hModule != nullptr) FreeLibrary(m_hModule);
  m_hModule = hModule;
  m_pfnGetClassObject = ExportOf<DllGetClassObjectFunction>(hModule, "DllGetClassObject");
  m_pfnCanUnloadNow = ExportOf<DllCanUnloadNowFunction>(hModule, "DllCanUnloadNow");
  return true;
}

HRESULT CoreDriverUi::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (m_pfnGetClassObject == nullptr) return E_FAIL;
  return m_pfnGetClassObject(rclsid, riid, ppv);
}

// Without a module or the export the answer is S_FALSE, COM's "not yet".
HRESULT CoreDriverUi::CanUnloadNow() { return m_pfnCanUnloadNow != nullptr ? m_pfnCanUnloadNow() : S_FALSE; }

HRESULT CoreDriverUi::CreatePlugin() {
  IClassFactory* poFactory = nullptr;
  HRESULT hr = GetClassObject(CLSID_OEMUI, IID_IClassFactory, reinterpret_cast<void**>(&poFactory));
  if (FAILED(hr)) return hr;
  // The earlier plug-in goes only once the new factory is in hand. If CreateInstance then fails,
  // no plug-in is left.
  ReleasePlugin();
  hr = poFactory->CreateInstance(nullptr, IID_IPrintOemUI2, reinterpret_cast<void**>(&m_pPlugin));
  poFactory->Release();
  if (FAILED(hr)) m_pPlugin = nullptr;
  return hr;
}

HRESULT CoreDriverUi::Publish(DWORD dwOffers, const std::u16string& krstrPrinterName) {
  if (m_pPlugin == nullptr) return E_FAIL;
  auto* poHelper = new CoreDriverUiHelperObject(krstrPrinterName, dwOffers);
  // The list keeps every published helper object until the destructor, even when the plug-in
  // refuses it, so its counters can still be read.
  m_vecHelperObjects.push_back(poHelper);
  return m_pPlugin->PublishDriverInterface(poHelper);
}

HRESULT CoreDriverUi::GetInfo(DWORD dwMode, void* pvBuffer, DWORD cbSize, DWORD* pcbNeeded) {
  if (m_pPlugin == nullptr) return E_FAIL;
  return m_pPlugin->GetInfo(dwMode, pvBuffer, cbSize, pcbNeeded);
}

HRESULT CoreDriverUi::DevMode(DWORD dwMode, OEMDMPARAM& roParam) {
  if (m_pPlugin == nullptr) return E_FAIL;
  // The size and module are always filled in here; the rest of the block is the caller's.
  roParam.cbSize = sizeof(OEMDMPARAM);
  roParam.hModule = m_hModule;
  return m_pPlugin->DevMode(dwMode, &roParam);
}

CoreDriverUi::CommonUIPropResult CoreDriverUi::CommonUIPropPair(DWORD dwMode, HANDLE hPrinter,
                                                                std::vector<OPTITEM>& rvecDriverItems,
                                                                DEVMODEW* pPublicDM) {
  CommonUIPropResult oResult{E_FAIL, E_FAIL, 0};
  if (m_pPlugin == nullptr) return oResult;
  // The block and the item list are members, so pointers the plug-in keeps stay valid until the
  // next call replaces them. The driver items remain the caller's storage.
  m_apCommonUIParam = std::make_unique<OEMCUIPPARAM>();
  OEMCUIPPARAM& roParam = *m_apCommonUIParam;
  roParam.cbSize = sizeof(OEMCUIPPARAM);
  roParam.hPrinter = hPrinter;
  roParam.hModule = m_hModule;
  roParam.pPublicDM = pPublicDM;
  roParam.pDrvOptItems = rvecDriverItems.empty() ? nullptr : rvecDriverItems.data();
  roParam.cDrvOptItems = static_cast<DWORD>(rvecDriverItems.size());
  // The block starts zeroed, so this call has no plug-in item list and serves to learn the count.
  // A count of 3 gives the second call three items; a count of 0 gives one blank item while
  // cOEMOptItems stays 0. The second call is made even if this one fails.
  oResult.hrFirst = m_pPlugin->CommonUIProp(dwMode, &roParam);
  oResult.cPluginItems = roParam.cOEMOptItems;
  // The second call always carries a list, even for no items.
  m_vecPluginItems.assign(oResult.cPluginItems == 0 ? 1 : oResult.cPluginItems, OPTITEM{});
  for (OPTITEM& roItem : m_vecPluginItems) roItem.cbSize = sizeof(OPTITEM);
  roParam.pOEMOptItems = m_vecPluginItems.data();
  oResult.hrSecond = m_pPlugin->CommonUIProp(dwMode, &roParam);
  return oResult;
}

ULONG CoreDriverUi::ReleasePlugin() {
  if (m_pPlugin == nullptr) return 0;
  // Returns the references left after this one; 0 also stands for no plug-in.
  const ULONG c = m_pPlugin->Release();
  m_pPlugin = nullptr;
  return c;
}

void CoreDriverUi::Unload() {
  m_pPlugin = nullptr;
  if (m_hModule != nullptr) FreeLibrary(m_hModule);
  m_hModule = nullptr;
  // With both entry points cleared, GetClassObject returns E_FAIL until another module is loaded.
  m_pfnGetClassObject = nullptr;
  m_pfnCanUnloadNow = nullptr;
}
