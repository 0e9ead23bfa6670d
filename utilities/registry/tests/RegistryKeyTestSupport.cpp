#include "RegistryKeyTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "DebugMessageManager.h"
#include "Identity.h"
#include "PlatformRoot.h"

namespace regkeytest {

void RegistryKeyTest::SetUp() {
  ASSERT_TRUE(m_oRoot.Enter("ordan-regkey", u"regkey-admin", true));
  GetDebugMessageManager().StartRecordingForTesting();
  GetDebugMessageManager().ClearRecordedLines();
}

void RegistryKeyTest::TearDown() { m_oRoot.Leave(); }

bool ReadRaw(HKEY hRoot, const char16_t* pszPath, const char16_t* pszValue, DWORD* pdwType,
             std::vector<BYTE>* pvData) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(hRoot, pszPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  DWORD cb = 0;
  LONG l = RegQueryValueExW(hKey, pszValue, nullptr, pdwType, nullptr, &cb);
  if (l == ERROR_SUCCESS) {
    pvData->assign(cb, 0);
    l = RegQueryValueExW(hKey, pszValue, nullptr, pdwType, pvData->data(), &cb);
    pvData->resize(cb);
  }
  RegCloseKey(hKey);
  return l == ERROR_SUCCESS;
}

bool KeyExists(HKEY hRoot, const char16_t* pszPath) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(hRoot, pszPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  RegCloseKey(hKey);
  return true;
}

void WriteRaw(HKEY hRoot, const char16_t* pszPath, const char16_t* pszValue, DWORD dwType,
              const std::vector<BYTE>& vData) {
  HKEY hKey = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyExW(hRoot, pszPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, pszValue, 0, dwType, vData.empty() ? nullptr : vData.data(),
                                          static_cast<DWORD>(vData.size())));
  RegCloseKey(hKey);
}

std::vector<BYTE> Utf16Bytes(const std::u16string& text, bool fTerminator) {
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  if (fTerminator) out.insert(out.end(), {0, 0});
  return out;
}

int CountOutputLinesContaining(const std::u16string& text) {
  int n = 0;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    if (Str(line.csLine).find(text) != std::u16string::npos) ++n;
  return n;
}

}  // namespace regkeytest
