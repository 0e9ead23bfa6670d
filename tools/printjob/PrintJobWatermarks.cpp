/*
 * Turns the watermark a user names into the number the driver's setting takes. The path from
 * UserWatermarkFile goes to ReadUserWatermarks, whose list of number and name pairs
 * WatermarkValueFor then searches. Nothing is kept between calls: the caller holds the list and
 * passes it on. A file that cannot be read gives an empty list, and numbers and "none" still
 * resolve without one.
 */
#include "PrintJobWatermarks.h"

#include "CodePages.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"

namespace {

// A watermark file holds a few dozen short sections.
constexpr DWORD kcbMaxWatermarkFile = 1u << 20;

std::u16string Trimmed(std::u16string str) {
  while (!str.empty() && (str.back() == u' ' || str.back() == u'\t' || str.back() == u'\r')) str.pop_back();
  size_t i = 0;
  while (i < str.size() && (str[i] == u' ' || str[i] == u'\t')) ++i;
  return str.substr(i);
}

// Folds A to Z only; any other letter, such as "Ü", matches just itself.
char16_t Lower(char16_t ch) { return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch; }

bool SameNoCase(const std::u16string& kra, const std::u16string& krb) {
  if (kra.size() != krb.size()) return false;
  for (size_t i = 0; i < kra.size(); ++i)
    if (Lower(kra[i]) != Lower(krb[i])) return false;
  return true;
}

// A section number of 1 to 9 digits, else -1.
int SectionNumber(const std::u16string& krName) {
  // Nine digits reach at most 999999999, which a 32-bit int holds, so the sum below cannot
  // overflow.
  if (krName.empty() || krName.size() > 9) return -1;
  int i = 0;
  for (char16_t ch : krName) {
    if (ch < u'0' || ch > u'9') return -1;
    i = i * 10 + (ch - u'0');
  }
  return i;
}

}  // namespace

std::vector<std::pair<int, std::u16string>> ReadUserWatermarks(const std::u16string& krIniPath) {
  std::vector<std::pair<int, std::u16string>> v;
  HANDLE h = CreateFileW(krIniPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return v;
  // Read as it comes: a buffer of the bound would cost every job its
  // megabyte for a file of a few hundred bytes.
  std::string strBytes;
  char achChunk[16384];
  bool fRead = true;
  for (;;) {
    DWORD cbRead = 0;
    if (!ReadFile(h, achChunk, DWORD(sizeof achChunk), &cbRead, nullptr)) fRead = false;
    if (!fRead || cbRead == 0) break;
    strBytes.append(achChunk, cbRead);
    // Checked after the append, so the text passes the bound by at most one chunk before reading
    // stops.
    if (strBytes.size() > kcbMaxWatermarkFile) break;
  }
  CloseHandle(h);
  if (!fRead || strBytes.size() > kcbMaxWatermarkFile) return v;
  // Left in place, the mark would stand before the first "[" and that section would be missed.
  if (strBytes.compare(0, 3, "\xEF\xBB\xBF") == 0) strBytes.erase(0, 3);
  const std::u16string strText = plat::Utf16Of(strBytes);
  int iSection = -1;
  size_t iLine = 0;
  while (iLine < strText.size()) {
    size_t iEnd = strText.find(u'\n', iLine);
    if (iEnd == std::u16string::npos) iEnd = strText.size();
    const std::u16string kstrLine = Trimmed(strText.substr(iLine, iEnd - iLine));
    iLine = iEnd + 1;
    if (kstrLine.size() >= 2 && kstrLine.front() == u'[' && kstrLine.back() == u']') {
      // A header that is no number gives -1, so the names under it are skipped until the next
      // header; "[ 3 ]" gives 3.
      iSection = SectionNumber(Trimmed(kstrLine.substr(1, kstrLine.size() - 2)));
      continue;
    }
    const size_t kiEquals = kstrLine.find(u'=');
    if (iSection < 1 || kiEquals == std::u16string::npos || !SameNoCase(Trimmed(kstrLine.substr(0, kiEquals)), u"Name"))
      continue;
    // Split at the first equals sign: "Name=A=B" gives "A=B".
    const std::u16string kstrName = Trimmed(kstrLine.substr(kiEquals + 1));
    // An empty name adds nothing, yet still uses up its section.
    if (!kstrName.empty()) v.emplace_back(iSection, kstrName);
    iSection = -1;  // one name a watermark
  }
  return v;
}

std::u16string UserWatermarkFile() {
  PWSTR pszFolder = nullptr;
  std::u16string str;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &pszFolder)) && pszFolder != nullptr)
    str = std::u16string(pszFolder) + u"\\Ordan\\OdqWmV5.ini";
  if (pszFolder != nullptr) CoTaskMemFree(pszFolder);
  return str;
}

bool WatermarkValueFor(const std::vector<std::pair<int, std::u16string>>& krvWatermarks, const std::u16string& krValue,
                       std::u16string& rValue) {
  // Digits win over names and are not looked up in the list: "12" stays "12" even where a
  // watermark is called "12".
  if (SectionNumber(krValue) >= 0) {
    rValue = krValue;
    return true;
  }
  // Of two watermarks with the same name, the one earlier in the list is taken.
  for (const auto& [kiNumber, krstrName] : krvWatermarks)
    if (SameNoCase(krstrName, krValue)) {
      const std::string kstr = std::to_string(kiNumber);
      rValue.assign(kstr.begin(), kstr.end());
      return true;
    }
  // The settings list shows 0 as "none": the word is taken for it.
  if (SameNoCase(krValue, u"none")) {
    rValue = u"0";
    return true;
  }
  return false;
}
