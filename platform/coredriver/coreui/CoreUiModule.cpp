// The core driver's UI module, as a driver installs it under its
// configuration-file name: its own print ticket provider, whose bind loads
// the driver's UI plug-in by absolute path, publishes a core helper of the
// printer to the plug-in's print ticket provider and binds that provider
// too. An application reaches the core helper this way.
#include <string>

#include "Bstr.h"
#include "CodeModules.h"
#include "ClassFactory.h"
#include "ComObject.h"
#include "CoreDriverDocumentProperties.h"
#include "CoreDriverHelper.h"
#include "PlatformHandles.h"
#include "PlatformVersion.h"
#include "PrintOemUI.h"
#include "PrintTicketProvider.h"
#include "Spooler.h"

namespace {

const CLSID kclsidCoreUiPrintTicketProvider = {
    0x46AC151B, 0x8490, 0x4531, {0x96, 0xCC, 0x55, 0xBF, 0x2B, 0xF1, 0x9E, 0x11}};
const IID kiidCoreUiPrintTicketProvider = {
    0xBB5116DB, 0x0A23, 0x4C3A, {0xA6, 0xB6, 0x89, 0xE5, 0x55, 0x8D, 0xFB, 0x5D}};

std::u16string CoreUiPrinterName(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 4, nullptr, 0, &cbNeeded);
  if (cbNeeded == 0) return std::u16string();
  std::u16string strBuffer((cbNeeded + 1) / 2 + 8, u'\0');
  if (!GetPrinterW(hPrinter, 4, reinterpret_cast<LPBYTE>(strBuffer.data()), cbNeeded, &cbNeeded))
    return std::u16string();
  const auto* kpInfo = reinterpret_cast<const PRINTER_INFO_4W*>(strBuffer.data());
  return kpInfo->pPrinterName != nullptr ? std::u16string(kpInfo->pPrinterName) : std::u16string();
}

// Holds the plug-in's provider, its module and the helper it was given for
// its own life: the helper's address is what the plug-in hands on.
class CoreUiPrintTicketProvider : public ComObject<IPrintTicketProvider> {
 public:
  CoreUiPrintTicketProvider() : ComObject<IPrintTicketProvider>(kiidCoreUiPrintTicketProvider) {}

  HRESULT GetSupportedVersions(HANDLE, INT** ppVersions, INT* pcVersions) override {
    if (ppVersions == nullptr || pcVersions == nullptr) return E_POINTER;
    *ppVersions = static_cast<INT*>(CoTaskMemAlloc(sizeof(INT)));
    if (*ppVersions == nullptr) return E_OUTOFMEMORY;
    (*ppVersions)[0] = 1;
    *pcVersions = 1;
    return S_OK;
  }

  HRESULT BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* pcNamespaces,
                      BSTR** ppNamespaces) override {
    if (pcNamespaces == nullptr || ppNamespaces == nullptr) return E_POINTER;
    *pcNamespaces = 0;
    *ppNamespaces = nullptr;
    if (version != 1) return E_INVALIDARG;
    if (m_pPlugin != nullptr) return S_OK;
    const std::u16string kstrPlugin = CoreDriverUiPluginPath(hPrinter);
    if (kstrPlugin.empty()) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    HMODULE hModule = LoadLibraryExW(kstrPlugin.c_str(), nullptr, 0);
    if (hModule == nullptr) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    const auto pfnGetClassObject = reinterpret_cast<DllGetClassObjectFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(hModule, "DllGetClassObject")));
    IClassFactory* poFactory = nullptr;
    IPrintOemPrintTicketProvider* poPlugin = nullptr;
    if (pfnGetClassObject != nullptr &&
        SUCCEEDED(pfnGetClassObject(CLSID_OEMPTPROVIDER, IID_IClassFactory, reinterpret_cast<void**>(&poFactory))) &&
        poFactory != nullptr) {
      poFactory->CreateInstance(nullptr, IID_IPrintOemPrintTicketProvider, reinterpret_cast<void**>(&poPlugin));
      poFactory->Release();
    }
    if (poPlugin == nullptr) {
      FreeLibrary(hModule);
      return E_FAIL;
    }
    m_hPlugin = hModule;
    m_pPlugin = poPlugin;
    m_poHelper = new CoreDriverHelper(CoreUiPrinterName(hPrinter));
    // The helper of the printer's core driver offers that driver's features.
    CoreDriverKind eKind = CoreDriverKind::Gpd;
    if (CoreDriverKindOfPrinter(hPrinter, eKind)) m_poHelper->AddCoreDriverFeatures(eKind);
    m_pPlugin->PublishPrintTicketHelperInterface(m_poHelper);
    OEMPTOPTS eOptions = OEMPT_DEFAULT;
    return m_pPlugin->BindPrinter(hPrinter, version, pOptions != nullptr ? pOptions : &eOptions, pcNamespaces,
                                  ppNamespaces);
  }

 protected:
  ~CoreUiPrintTicketProvider() override {
    // The plug-in's provider goes before its module and the helper it holds.
    if (m_pPlugin != nullptr) m_pPlugin->Release();
    if (m_poHelper != nullptr) m_poHelper->Release();
    if (m_hPlugin != nullptr) FreeLibrary(m_hPlugin);
  }

 private:
  HMODULE m_hPlugin = nullptr;
  IPrintOemPrintTicketProvider* m_pPlugin = nullptr;
  CoreDriverHelper* m_poHelper = nullptr;
};

class CoreUiClassFactory : public ComObject<IClassFactory> {
 public:
  CoreUiClassFactory() : ComObject<IClassFactory>(IID_IClassFactory) {}
  HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
    auto* poProvider = new CoreUiPrintTicketProvider();
    const HRESULT khr = poProvider->QueryInterface(riid, ppv);
    poProvider->Release();
    return khr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid,
                                                                           void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(rclsid, kclsidCoreUiPrintTicketProvider)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* poFactory = new CoreUiClassFactory();
  const HRESULT khr = poFactory->QueryInterface(riid, ppv);
  poFactory->Release();
  return khr;
}
