#pragma once
// The base COM interface and the shell item with its property store, as far
// as callers read file properties. The stand-in's shell knows one property:
// the product name of a file's version information (PKEY_FileVersionInfo
// product name), read from the file's version resource under its first
// translation.
#include "ComBase.h"
#include "PlatcomExport.h"
#include "PlatformGuid.h"
#include "PlatformTypes.h"

typedef struct _tagpropertykey {
  GUID fmtid;
  DWORD pid;
} PROPERTYKEY;
typedef const PROPERTYKEY& REFPROPERTYKEY;

// {0CEF7D53-FA64-11D1-A203-0000F81FEDEE}, 7
PLATCOM_API extern const PROPERTYKEY PKEY_Software_ProductName;
PLATCOM_API extern const IID IID_IShellItem2;

class PLATCOM_API IShellItem2 : public IUnknown {
 public:
  // The property's text in memory the caller frees with CoTaskMemFree;
  // HRESULT_FROM_WIN32(ERROR_NOT_FOUND) when the item has no such text.
  virtual HRESULT GetString(REFPROPERTYKEY key, LPWSTR* ppsz) = 0;
};

// A shell item for a file path (no bind context); riid must be
// IID_IShellItem2 (E_NOINTERFACE otherwise). A missing file gives
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
PLATCOM_API HRESULT SHCreateItemFromParsingName(LPCWSTR pszPath, void* pbc, REFIID riid, void** ppv);
