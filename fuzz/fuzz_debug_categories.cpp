// The debug-message category lists as the diagnostics read them from the
// registry: after a choice byte, the input gives the type and bytes of
// "IncludedMsgCategories" and "ExcludedMsgCategories", stored under a
// configuration key; a long-lived configuration reads the key again (as the
// updater does) and at times a fresh one reads it. Beyond "no crash": a
// string value gives the text up to its first NUL (another type leaves what
// the object had, a fresh object's default), the allowed set
// is the included list less the excluded one, a list means the union of its
// items, and the names of a set parse back to that set.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageCategories.h"
#include "DebugMessageCategoryHelper.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "Registry.h"

namespace {

using fuzzsupport::Input;

const char16_t kKeyName[] = u"FuzzDebugConfig";
HKEY g_key = nullptr;

// The texts the long-lived configuration holds, and whether the last value
// stored of each was a string.
CXString g_csIncluded, g_csExcluded;
bool g_fIncludedIsString = false, g_fExcludedIsString = false;
DebugMessageConfiguration* g_poConfiguration = nullptr;

// One stored value: a type byte (most of them REG_SZ), a length byte, then
// that many bytes. Answers the text a fresh configuration must read from it
// (for another type: its default, the empty text).
CXString StoreValue(Input& in, const char16_t* pszName, bool fLast) {
  const uint8_t t = in.Byte();
  const DWORD dwType = t < 192 ? REG_SZ : t < 224 ? REG_EXPAND_SZ : DWORD(t % 12);
  size_t length = fLast ? in.n : in.Byte();
  if (length > in.n) length = in.n;
  std::vector<BYTE> bytes(in.p, in.p + length);
  in.p += length;
  in.n -= length;
  CHECK(RegSetValueExW(g_key, pszName, 0, dwType, bytes.empty() ? nullptr : bytes.data(),
                       DWORD(bytes.size())) == ERROR_SUCCESS);
  (fLast ? g_fExcludedIsString : g_fIncludedIsString) = dwType == REG_SZ;
  if (dwType != REG_SZ) return CXString();
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return CXString(text.data(), static_cast<int>(text.size()));
}

// The list's items split at commas, parsed one by one.
ULONGLONG UnionOfItems(const CXString& krcsList) {
  ULONGLONG mask = 0;
  for (const CXString& item : krcsList.Tokenize(u','))
    mask |= DebugMessageCategoryHelper::ParseCategoryList(item).GetMask();
  return mask;
}

void CheckNamesRoundTrip(ULONGLONG mask) {
  if (mask == DebugMessageCategories::kAllMask) return;
  CXString csNames;
  for (int iBit = 0; iBit < DebugMessageCategories::kCategoryCount; ++iBit) {
    if ((mask & (1ULL << iBit)) == 0) continue;
    csNames += u" ";
    csNames += DebugMessageCategoryHelper::GetCategoryString(1ULL << iBit);
    csNames += u" ,";
  }
  CHECK(DebugMessageCategoryHelper::ParseCategoryList(csNames).GetMask() == mask);
  // The bracketed list in buffers of every size stays inside them, terminated.
  for (size_t cch : {size_t(1), size_t(7), size_t(64), size_t(1200)}) {
    std::vector<char16_t> buffer(cch + 8, 0xCDCD);
    buffer[0] = 0;
    DebugMessageCategoryHelper::AddCategoryStringsToBuffer(DebugMessageCategories(mask), buffer.data(), cch);
    size_t length = 0;
    while (length < cch && buffer[length] != 0) ++length;
    CHECK(length < cch);
    for (size_t i = cch; i < buffer.size(); ++i) CHECK(buffer[i] == 0xCDCD);
  }
}

void CheckConfiguration(const DebugMessageConfiguration& krConfiguration, const CXString& krcsIncluded,
                        const CXString& krcsExcluded) {
  CHECK(krConfiguration.GetIncludedMsgCategories().Compare(krcsIncluded) == 0);
  const ULONGLONG included = DebugMessageCategoryHelper::ParseCategoryList(krcsIncluded).GetMask();
  const ULONGLONG excluded = DebugMessageCategoryHelper::ParseCategoryList(krcsExcluded).GetMask();
  CHECK(krConfiguration.GetAllowedMessageCategories().GetMask() == (included & ~excluded));
  CHECK(DebugMessageCategoryHelper::GetAllowedCategories(krcsIncluded, krcsExcluded).GetMask() ==
        (included & ~excluded));
  CHECK(UnionOfItems(krcsIncluded) == included);
  CHECK(UnionOfItems(krcsExcluded) == excluded);
  CheckNamesRoundTrip(included);
  CheckNamesRoundTrip(included & ~excluded);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("debugcategories", true);
  const std::u16string path = std::u16string(u"Software\\Ordan\\") + kKeyName;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &g_key,
                      nullptr) != ERROR_SUCCESS)
    std::abort();
  g_poConfiguration = new DebugMessageConfiguration(CXString(kKeyName));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  GetDebugMessageManager().ClearRecordedLines();
  // The first byte: the long-lived configuration reads the key again (as
  // the updater does), and at times a fresh one reads it as well.
  const bool fFresh = data[0] % 16 == 0;
  Input in{data + 1, size - 1};
  const CXString csIncluded = StoreValue(in, u"IncludedMsgCategories", false);
  const CXString csExcluded = StoreValue(in, u"ExcludedMsgCategories", true);
  // A value that is not a string leaves what the object had.
  if (g_fIncludedIsString) g_csIncluded = csIncluded;
  if (g_fExcludedIsString) g_csExcluded = csExcluded;

  g_poConfiguration->GetLatestConfigurationInformation(false);
  CheckConfiguration(*g_poConfiguration, g_csIncluded, g_csExcluded);
  if (fFresh) {
    const DebugMessageConfiguration oFresh{CXString(kKeyName)};
    CheckConfiguration(oFresh, csIncluded, csExcluded);  // a default where not a string
  }
  return 0;
}
