#include "ShellItem.h"

#include "ComObject.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformVersionInfo.h"

const PROPERTYKEY PKEY_Software_ProductName = {
    {0x0CEF7D53, 0xFA64, 0x11D1, {0xA2, 0x03, 0x00, 0x00, 0xF8, 0x1F, 0xED, 0xEE}}, 7};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellItem2 = {0x7E9FB0D3, 0x919F, 0x4307, {0xAB, 0x2E, 0x9B, 0x18, 0x60, 0x31, 0x0C, 0x93}};

#ifndef ERROR_NOT_FOUND
#define ERROR_NOT_FOUND 1168L
#endif

namespace {

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

class FileShellItem : public ComObject<IShellItem2> {
 public:
  explicit FileShellItem(std::u16string strPath) : ComObject(IID_IShellItem2), m_strPath(std::move(strPath)) {}
  HRESULT GetString(REFPROPERTYKEY key, LPWSTR* ppsz) override {
    if (ppsz == nullptr) return E_POINTER;
    *ppsz = nullptr;
    if (!SameGuid(key.fmtid, PKEY_Software_ProductName.fmtid) || key.pid != PKEY_Software_ProductName.pid)
      return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    DWORD dwHandle = 0;
    const DWORD cb = GetFileVersionInfoSizeW(m_strPath.c_str(), &dwHandle);
    std::vector<BYTE> v(cb);
    if (cb == 0 || !GetFileVersionInfoW(m_strPath.c_str(), 0, cb, v.data())) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    DWORD* pdwTranslation = nullptr;
    UINT cbTranslation = 0;
    if (!VerQueryValueW(v.data(), u"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pdwTranslation),
                        &cbTranslation) ||
        cbTranslation < 4)
      return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    char ach[64];
    std::snprintf(ach, sizeof ach, "\\StringFileInfo\\%04X%04X\\ProductName", *pdwTranslation & 0xFFFF,
                  *pdwTranslation >> 16);
    const std::u16string strQuery(ach, ach + std::strlen(ach));
    LPWSTR pszText = nullptr;
    UINT cchText = 0;
    if (!VerQueryValueW(v.data(), strQuery.c_str(), reinterpret_cast<void**>(&pszText), &cchText) || pszText == nullptr)
      return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    const std::u16string strText(pszText);
    auto* psz = static_cast<LPWSTR>(CoTaskMemAlloc((strText.size() + 1) * sizeof(WCHAR)));
    if (psz == nullptr) return E_OUTOFMEMORY;
    std::memcpy(psz, strText.c_str(), (strText.size() + 1) * sizeof(WCHAR));
    *ppsz = psz;
    return S_OK;
  }

 private:
  std::u16string m_strPath;
};

}  // namespace

HRESULT SHCreateItemFromParsingName(LPCWSTR pszPath, void*, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (pszPath == nullptr) return E_INVALIDARG;
  if (!SameGuid(riid, IID_IShellItem2) && !SameGuid(riid, IID_IUnknown)) return E_NOINTERFACE;
  const DWORD dwAttributes = GetFileAttributesW(pszPath);
  if (dwAttributes == INVALID_FILE_ATTRIBUTES) return HRESULT_FROM_WIN32(GetLastError());
  *ppv = static_cast<IShellItem2*>(new FileShellItem(pszPath));
  return S_OK;
}
