#pragma once
// The class factory of the UI plug-in module: the only way to the module's
// objects. DllGetClassObject gives the same factory for the core driver's
// UI plug-in class, the print ticket provider class and the XPS
// imageable-area class; the factory decides by interface what it makes: the
// driver settings interface object, else the UI plug-in object OrdanUI, else
// ticketsvc's print ticket provider, else the imageable-area adjustment
// object. The module's counts (server locks, OrdanUI references) are
// interlocked; the live OrdanUI objects are tracked, and the janitor
// releases those a host left when the module unloads.
#include <atomic>

#include "PluginClassFactory.h"
#include "IOrdanDriverSettingsHelper.h"
#include "ObjectTrackerAndJanitor.h"
#include "PlatformTypes.h"

class OrdanUI;


// The module's counts, changed only by the factory and OrdanUI.
extern std::atomic<LONG> glOrdanUiServerLocks;
extern std::atomic<LONG> glOrdanUiObjectReferences;

ObjectTrackerAndJanitor<OrdanUI>& GetOrdanUiTracker();

class IOemCF : public PluginClassFactory {
 public:
  // One reference; server locks counted in glOrdanUiServerLocks.
  IOemCF();
  // CLASS_E_NOAGGREGATION with an outer object; E_NOINTERFACE with a null
  // pointer when no object answers riid; E_FAIL when creating one throws.
  HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;

  // The print ticket provider comes from ticketsvc, beside this module; a
  // test may hand the factory another creator (null: ticketsvc again).
  typedef HRESULT (*PtProviderCreator)(REFIID riid, void** ppv);
  static void SetPtProviderCreatorForTesting(PtProviderCreator pfnCreate);

 protected:
  ~IOemCF() override = default;
};

// What the module's DllGetClassObject and DllCanUnloadNow answer.
// CLASS_E_CLASSNOTAVAILABLE (out pointer untouched) for another class.
HRESULT OrdanUiGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
// S_FALSE while a server lock or an OrdanUI reference is held.
HRESULT OrdanUiCanUnloadNow();
