#pragma once
// The class factory of an in-process server: what DllGetClassObject hands
// out, and the two entry points a plug-in module exports.
#include "ComBase.h"


class IClassFactory : public IUnknown {
 public:
  // pUnkOuter is the aggregating object, null when there is none.
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) = 0;
  virtual HRESULT LockServer(BOOL fLock) = 0;
};

PLATCOM_API extern const IID IID_IClassFactory;

// The exports of an in-process server, as a loader finds them by name.
typedef HRESULT (*DllGetClassObjectFunction)(REFCLSID rclsid, REFIID riid, void** ppv);
typedef HRESULT (*DllCanUnloadNowFunction)();
