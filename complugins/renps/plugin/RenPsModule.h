#pragma once
// The module side of the PostScript rendering plug-in: its class factory (one
// class, one kind of object), the two trackers of the live plug-in objects
// and PDEVs, and what its exports and entry point answer. The PDEV tracker's
// janitor deletes the PDEVs a core driver never disabled; the object
// tracker's releases the objects a host never released.
#include <atomic>

#include "PluginClassFactory.h"
#include "ObjectTrackerAndJanitor.h"
#include "PlatformTypes.h"
#include "XOemPdevPs.h"

class RenPs;

template <>
struct ObjectJanitorDisposal<XOemPdevPs> {
  static void Dispose(XOemPdevPs* pPdev) { delete pPdev; }
};

ObjectTrackerAndJanitor<RenPs>& GetRenPsTracker();
ObjectTrackerAndJanitor<XOemPdevPs>& GetRenPsPdevTracker();

// Both plug-in modules carry a factory of this name; each in its own module,
// so this one sits in a namespace of its own.
namespace inkpath {

class IOemCF : public PluginClassFactory {
 public:
  // Server locks counted in glRenPsServerLocks.
  IOemCF();
  // CLASS_E_NOAGGREGATION with an outer object; the object lives on only
  // when it answers riid; E_FAIL when creating it throws.
  HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;

 protected:
  ~IOemCF() override = default;
};

}  // namespace inkpath

// CLASS_E_CLASSNOTAVAILABLE (out pointer untouched) for a class other than
// CLSID_OEMRENDER.
HRESULT RenPsGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
// S_OK only with no live RenPs and no server lock.
HRESULT RenPsCanUnloadNow();
// TRUE for every reason; attach stores the module and allows delay loads.
BOOL InkpathDllMain(HMODULE hModule, DWORD dwReason, LPVOID pvReserved);
HMODULE GetInkpathModuleHandle();
