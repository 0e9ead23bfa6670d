#pragma once
// Late binding (IDispatch with VARIANT values) and the running object table
// through which a client finds an application that already runs. A program
// identifier names its class below HKEY_CLASSES_ROOT ("<ProgID>\CLSID").
// Simulated: the applications that register in the table are objects of
// this process (the office programs have no Linux counterpart).
#include "Bstr.h"
#include "ComObjects.h"

#define VT_EMPTY 0
#define VT_I4 3
#define VT_R4 4
#define VT_R8 5
#define VT_BSTR 8
#define VT_DISPATCH 9
#define VT_UNKNOWN 13
#define VT_UI4 19
#define VT_I8 20
#define VT_UI8 21

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPID_PROPERTYPUT (-3)
#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define DISP_E_UNKNOWNNAME static_cast<HRESULT>(0x80020006)
#define DISP_E_MEMBERNOTFOUND static_cast<HRESULT>(0x80020003)
#define MK_E_UNAVAILABLE static_cast<HRESULT>(0x800401E3)
#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3)
#define ACTIVEOBJECT_STRONG 0x0u

typedef LONG DISPID;
typedef DWORD LCID;
class IDispatch;

typedef struct tagVARIANT {
  VARTYPE vt;
  union {
    LONG lVal;
    ULONG ulVal;
    LONGLONG llVal;
    ULONGLONG ullVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    IDispatch* pdispVal;
    BSTR bstrVal;       // owned: freed by VariantClear
    IUnknown* punkVal;  // one reference: released by VariantClear
  };
} VARIANT, VARIANTARG;

typedef struct tagDISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
} DISPPARAMS;

PLATCOM_API extern const IID IID_IDispatch;
PLATCOM_API extern const IID IID_NULL;

class ITypeInfo;

class PLATCOM_API IDispatch : public IUnknown {
 public:
  // No type information is served here; objects that describe themselves override.
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo != nullptr) *pctinfo = 0;
    return E_NOTIMPL;
  }
  virtual HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
  }
  virtual HRESULT GetIDsOfNames(REFIID riid, const WCHAR* const* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
  // pExcepInfo and puArgErr are not used here (pass null).
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, void* pExcepInfo, UINT* puArgErr) = 0;
};

PLATCOM_API void VariantInit(VARIANT* pvarg);
// Releases an object the variant holds, frees its string and empties it.
PLATCOM_API HRESULT VariantClear(VARIANT* pvarg);

#define VARCMP_LT 0
#define VARCMP_EQ 1
#define VARCMP_GT 2
#define VARCMP_NULL 3

// Compares two counted strings: VARCMP_LT, VARCMP_EQ or VARCMP_GT. Only the
// user's default locale with no flags is served: an exact, case-sensitive
// comparison of UTF-16 code units in which a prefix sorts first and a null
// string equals the empty one. Other flags answer E_INVALIDARG.
PLATCOM_API HRESULT VarBstrCmp(BSTR bstrLeft, BSTR bstrRight, LCID lcid, ULONG dwFlags);

// CO_E_CLASSSTRING for a program identifier the registry does not know.
PLATCOM_API HRESULT CLSIDFromProgID(LPCWSTR lpszProgID, CLSID* lpclsid);
// MK_E_UNAVAILABLE when no object of the class is running; never starts one.
PLATCOM_API HRESULT GetActiveObject(REFCLSID rclsid, void* pvReserved, IUnknown** ppunk);
PLATCOM_API HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister);
PLATCOM_API HRESULT RevokeActiveObject(DWORD dwRegister, void* pvReserved);
