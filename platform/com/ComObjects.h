#pragma once
// Creating COM objects by class: the platform libraries register the
// classes they implement; CoCreateInstance makes one. Plug-ins are loaded
// elsewhere (DllGetClassObject), not through this table.
#include "ComBase.h"

#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_ALL 0x17u
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154)
#define CLASS_E_NOAGGREGATION static_cast<HRESULT>(0x80040110)

typedef GUID CLSID;
typedef const CLSID& REFCLSID;
typedef HRESULT (*ComClassCreator)(REFIID riid, void** ppv);

// REGDB_E_CLASSNOTREG for a class nobody registered.
PLATCOM_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                                     void** ppv);

namespace plat {

// A null creator removes the class.
PLATCOM_API void RegisterComClass(REFCLSID rclsid, ComClassCreator pfnCreate);

}  // namespace plat
