#pragma once
// The core UI driver as it drives a UI plug-in: it loads the plug-in module
// by its full path (a bare or relative name loads nothing), gets the class
// factory through DllGetClassObject, creates the plug-in object, publishes
// its helper interfaces through a helper object, and makes the plug-in's
// GetInfo, DevMode and CommonUIProp calls with the blocks it fills as the
// core driver does. The destructor releases what it holds, then frees the
// module; Unload frees the module while the plug-in object is still held by
// nobody but the module (its janitor's business).
#include <memory>
#include <string>
#include <vector>

#include "ClassFactory.h"
#include "CoreDriverModules.h"
#include "PlatcoredrvExport.h"
#include "PrintOemUI.h"

class CoreDriverHelper;

// The helper interfaces the object given to PublishDriverInterface offers.
enum CoreDriverUiOffer : DWORD {
  kCoreDriverOffersNothing = 0,
  kCoreDriverOffersCoreHelper = 1,
  kCoreDriverOffersDriverUI = 2,
  kCoreDriverOffersBoth = 3,
};

// The object the core driver publishes: it answers IUnknown and the offered
// helper interfaces (each a separate object with a count of its own).
class PLATCOREDRV_API CoreDriverUiHelperObject : public IUnknown {
 public:
  // One reference; Release frees it.
  CoreDriverUiHelperObject(const std::u16string& krstrPrinterName, DWORD dwOffers);
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // The references held on each helper by others than this object.
  ULONG CoreHelperReferencesHeldByOthers();
  ULONG DriverUIReferencesHeldByOthers();
  CoreDriverHelper* CoreHelper() { return m_pCoreHelper; }
  // Queries answered with success, per helper.
  DWORD CoreHelperQueries() const { return m_cCoreHelperQueries; }
  DWORD DriverUIQueries() const { return m_cDriverUIQueries; }

 protected:
  ~CoreDriverUiHelperObject() override;

 private:
  ULONG m_cRef = 1;
  CoreDriverHelper* m_pCoreHelper;
  IPrintOemDriverUI* m_pDriverUI;
  DWORD m_cCoreHelperQueries = 0;
  DWORD m_cDriverUIQueries = 0;
};

// The error of a plug-in's call (its object's making included) that failed
// with hr: memory the plug-in found none of is memory to the caller,
// anything else dwOther.
PLATCOREDRV_API DWORD CoreDriverPluginFailure(HRESULT hr, DWORD dwOther);

class PLATCOREDRV_API CoreDriverUi {
 public:
  CoreDriverUi();
  ~CoreDriverUi();
  CoreDriverUi(const CoreDriverUi&) = delete;
  CoreDriverUi& operator=(const CoreDriverUi&) = delete;

  // False when the module cannot be loaded by that path or exports no
  // DllGetClassObject (the module is not kept then). A printer's installed
  // plug-in is loaded Kept (CoreDriverModules.h).
  bool LoadPlugin(LPCWSTR pszFullPath, CoreDriverPluginLoad eLoad = CoreDriverPluginLoad::Own);
  HMODULE Module() const { return m_hModule; }
  HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
  // S_FALSE when the module exports no DllCanUnloadNow.
  HRESULT CanUnloadNow();
  // The factory of CLSID_OEMUI makes the plug-in for IID_IPrintOemUI2; the
  // factory is released again.
  HRESULT CreatePlugin();
  IPrintOemUI2* Plugin() const { return m_pPlugin; }

  // A new helper object with these offers is published (and kept).
  HRESULT Publish(DWORD dwOffers, const std::u16string& krstrPrinterName = u"Printer");
  CoreDriverUiHelperObject* LastHelperObject() const {
    return m_vecHelperObjects.empty() ? nullptr : m_vecHelperObjects.back();
  }

  HRESULT GetInfo(DWORD dwMode, void* pvBuffer, DWORD cbSize, DWORD* pcbNeeded);
  // The block's cbSize is set; the rest is the caller's.
  HRESULT DevMode(DWORD dwMode, OEMDMPARAM& roParam);
  // The core driver's pair of CommonUIProp calls over its items: the first
  // without plug-in items, the second with room for the count the first
  // answered. Both results are returned; the block of the second stays
  // available.
  struct CommonUIPropResult {
    HRESULT hrFirst;
    HRESULT hrSecond;
    DWORD cPluginItems;
  };
  CommonUIPropResult CommonUIPropPair(DWORD dwMode, HANDLE hPrinter, std::vector<OPTITEM>& rvecDriverItems,
                                      DEVMODEW* pPublicDM);

  // Releases the plug-in object (once) and forgets it.
  ULONG ReleasePlugin();
  // Forgets the plug-in object without releasing it and frees the module.
  void Unload();

 private:
  HMODULE m_hModule = nullptr;
  DllGetClassObjectFunction m_pfnGetClassObject = nullptr;
  DllCanUnloadNowFunction m_pfnCanUnloadNow = nullptr;
  IPrintOemUI2* m_pPlugin = nullptr;
  std::vector<CoreDriverUiHelperObject*> m_vecHelperObjects;
  std::unique_ptr<OEMCUIPPARAM> m_apCommonUIParam;
  std::vector<OPTITEM> m_vecPluginItems;
};
