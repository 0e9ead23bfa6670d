// The colour-authorization record reader over any stored text: a record
// that does not pass its check is never taken and is deleted; one that
// passes (the reader's own, rewritten with the input's fields) reads back.
#include <cstdint>
#include <string>
#include <vector>

#include "CActiveDirectoryGroup.h"
#include "CXString.h"
#include "FuzzSupport.h"
#include "Registry.h"

namespace {

constexpr char16_t kszKey[] = u"Software\\Ordan\\Qmd\\AdsColorAuthorization";
constexpr char16_t kszValue[] = u"{A-1-5-1234}";

bool ValueExists() {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  const bool f = RegQueryValueExW(hKey, kszValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(hKey);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("colorauth", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string strRecord;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (c != 0) strRecord.push_back(c);
  }
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kszKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS)
    return 0;
  RegSetValueExW(hKey, kszValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(strRecord.c_str()),
                 static_cast<DWORD>((strRecord.size() + 1) * 2));
  RegCloseKey(hKey);

  CActiveDirectoryGroup::CActiveDirectoryCache oCache;
  const bool fRead = oCache.ReadRecord(kszValue, u"fuzz");
  // A value of only white space reads as no record and stays.
  CXString csTrimmed(strRecord.c_str(), static_cast<int>(strRecord.size()));
  csTrimmed.TrimLeft();
  csTrimmed.TrimRight();
  if (!fRead) CHECK(!ValueExists() || csTrimmed.IsEmpty());
  // The reader's own record of these fields passes.
  CActiveDirectoryGroup::CActiveDirectoryCache oWriter;
  if (oWriter.WriteRecord(kszValue, u"fuzz", oCache.GetGroup(), oCache.GetHr(), fRead ? 1 : 0)) {
    CActiveDirectoryGroup::CActiveDirectoryCache oReader;
    CHECK(oReader.ReadRecord(kszValue, u"fuzz"));
  }
  return 0;
}
