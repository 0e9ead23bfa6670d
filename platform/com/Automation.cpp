/*
 * Implements variant clearing, string comparison, class lookup by program identifier and a
 * process-wide table of running objects. Registering takes a reference on the object and hands
 * back a cookie; revoking needs that cookie to remove the entry and drop the reference. Lookups by
 * class in between give the caller a reference of its own. One mutex guards both the table and the
 * cookie counter.
 */
#include "Automation.h"

#include <mutex>
#include <string>
#include <vector>

#include "Registry.h"

const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace {

struct Running {
  DWORD dwCookie;
  CLSID clsid;
  IUnknown* pUnknown;
};

std::mutex g_tableLock;
std::vector<Running> g_vRunning;
DWORD g_dwNextCookie = 1;

int Hex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
bool ParseGuid(const std::u16string& krstr, GUID& rGuid) {
  // 38 counts two braces, 32 digits and 4 dashes. rGuid is written only after the whole text has
  // passed, so a failed parse leaves it unchanged.
  if (krstr.size() != 38 || krstr[0] != u'{' || krstr[37] != u'}') return false;
  std::vector<int> v;
  for (size_t i = 1; i < 37; ++i) {
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (krstr[i] != u'-') return false;
      continue;
    }
    const int h = Hex(krstr[i]);
    if (h < 0) return false;
    v.push_back(h);
  }
  // Joins n digits, the high one first: 4 and 6 give 4 << 4 | 6 = 0x46.
  auto take = [&v](size_t at, size_t n) {
    ULONGLONG u = 0;
    for (size_t i = 0; i < n; ++i) u = u << 4 | static_cast<ULONGLONG>(v[at + i]);
    return u;
  };
  rGuid.Data1 = static_cast<DWORD>(take(0, 8));
  rGuid.Data2 = static_cast<WORD>(take(8, 4));
  rGuid.Data3 = static_cast<WORD>(take(12, 4));
  for (size_t i = 0; i < 8; ++i) rGuid.Data4[i] = static_cast<BYTE>(take(16 + 2 * i, 2));
  return true;
}

}  // namespace

void VariantInit(VARIANT* pvarg) {
  if (pvarg != nullptr) *pvarg = VARIANT{};
}

HRESULT VariantClear(VARIANT* pvarg) {
  if (pvarg == nullptr) return E_INVALIDARG;
  if (pvarg->vt == VT_DISPATCH && pvarg->pdispVal != nullptr) pvarg->pdispVal->Release();
  if (pvarg->vt == VT_UNKNOWN && pvarg->punkVal != nullptr) pvarg->punkVal->Release();
  if (pvarg->vt == VT_BSTR) SysFreeString(pvarg->bstrVal);
  *pvarg = VARIANT{};
  return S_OK;
}

HRESULT VarBstrCmp(BSTR bstrLeft, BSTR bstrRight, LCID lcid, ULONG dwFlags) {
  if (dwFlags != 0 || (lcid != LOCALE_USER_DEFAULT && lcid != 0)) return E_INVALIDARG;
  // A null string has length 0 here, so the loop never reads through it.
  const UINT cchLeft = SysStringLen(bstrLeft);
  const UINT cchRight = SysStringLen(bstrRight);
  const UINT cch = cchLeft < cchRight ? cchLeft : cchRight;
  for (UINT i = 0; i < cch; ++i) {
    if (bstrLeft[i] != bstrRight[i]) return bstrLeft[i] < bstrRight[i] ? VARCMP_LT : VARCMP_GT;
  }
  // No difference within the shared length: "ab" against "abc" compares 2 < 3 and gives VARCMP_LT.
  if (cchLeft == cchRight) return VARCMP_EQ;
  return cchLeft < cchRight ? VARCMP_LT : VARCMP_GT;
}

HRESULT CLSIDFromProgID(LPCWSTR lpszProgID, CLSID* lpclsid) {
  if (lpszProgID == nullptr || lpclsid == nullptr) return E_INVALIDARG;
  const std::u16string strKey = std::u16string(lpszProgID) + u"\\CLSID";
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return CO_E_CLASSSTRING;
  WCHAR awc[64] = {};
  // Holding back one character keeps the last element zero, so the text ends even if the stored
  // value has no terminator.
  DWORD cb = sizeof awc - sizeof(WCHAR), dwType = 0;
  const LONG l = RegQueryValueExW(hKey, nullptr, nullptr, &dwType, reinterpret_cast<BYTE*>(awc), &cb);
  RegCloseKey(hKey);
  if (l != ERROR_SUCCESS || dwType != REG_SZ || !ParseGuid(std::u16string(awc), *lpclsid)) return CO_E_CLASSSTRING;
  return S_OK;
}

HRESULT GetActiveObject(REFCLSID rclsid, void*, IUnknown** ppunk) {
  if (ppunk == nullptr) return E_POINTER;
  *ppunk = nullptr;
  std::lock_guard<std::mutex> lock(g_tableLock);
  // Several objects may register under one class; the earliest entry still in the table wins.
  for (const Running& r : g_vRunning) {
    if (IsEqualGUID(r.clsid, rclsid)) {
      // Taken under the lock: a revoke on another thread could otherwise drop the table's
      // reference before the caller has one.
      r.pUnknown->AddRef();
      *ppunk = r.pUnknown;
      return S_OK;
    }
  }
  return MK_E_UNAVAILABLE;
}

HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD, DWORD* pdwRegister) {
  if (punk == nullptr || pdwRegister == nullptr) return E_INVALIDARG;
  punk->AddRef();
  std::lock_guard<std::mutex> lock(g_tableLock);
  *pdwRegister = g_dwNextCookie++;
  g_vRunning.push_back(Running{*pdwRegister, rclsid, punk});
  return S_OK;
}

HRESULT RevokeActiveObject(DWORD dwRegister, void*) {
  IUnknown* pUnknown = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_tableLock);
    for (auto it = g_vRunning.begin(); it != g_vRunning.end(); ++it) {
      if (it->dwCookie == dwRegister) {
        pUnknown = it->pUnknown;
        g_vRunning.erase(it);
        break;
      }
    }
  }
  if (pUnknown == nullptr) return E_INVALIDARG;
  // Released outside the lock: this may destroy the object, and a destructor that calls back into
  // the table would need the non-recursive mutex.
  pUnknown->Release();
  return S_OK;
}
