#pragma once
// The base COM interface: reference counting and interface queries.
#include "PlatcomExport.h"
#include "PlatformGuid.h"
#include "PlatformTypes.h"

class PLATCOM_API IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

PLATCOM_API extern const IID IID_IUnknown;

typedef unsigned short VARTYPE;
