#include "OrdanUIPrinterInitIniDefs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "OrdanAssert.h"
#include "PlatformProfile.h"
#include "Printer.h"
#include "Registry.h"

namespace {

constexpr DWORD kcchDefsSection = 1024;

size_t TextLength(const WCHAR* psz, size_t cchMax) {
  size_t n = 0;
  while (n < cchMax && psz[n] != 0) ++n;
  return n;
}

}  // namespace

bool xffProcessINISectionFilenames(HANDLE hPrinter, LPCWSTR, LPCWSTR pszIniFile) {
  Printer oPrinter(hPrinter);
  std::vector<WCHAR> vSection(kcchDefsSection + 1, 0);
  if (pszIniFile == nullptr) return true;
  const DWORD cchRead = GetPrivateProfileSectionW(u"Defs", vSection.data(), kcchDefsSection, pszIniFile);
  if (cchRead == 0 || vSection[0] == 0) return true;
  std::vector<WCHAR> vKeys(kcchDefsSection, 0);
  size_t cchKeys = 0;
  bool fResult = true;
  size_t ofs = 0;
  size_t uLine = 1;  // entries of the section, counted from 1
  while (ofs < cchRead && vSection[ofs] != 0) {
    const WCHAR* pszEntry = vSection.data() + ofs;
    const size_t cchEntry = TextLength(pszEntry, cchRead - ofs);
    // Split as a tokenizer does: runs of characters other than '='.
    size_t i = 0;
    while (i < cchEntry && pszEntry[i] == u'=') ++i;
    const size_t kBegin = i;
    while (i < cchEntry && pszEntry[i] != u'=') ++i;
    std::u16string strKey(pszEntry + kBegin, pszEntry + i);
    while (i < cchEntry && pszEntry[i] == u'=') ++i;
    const size_t vBegin = i;
    while (i < cchEntry && pszEntry[i] != u'=') ++i;
    std::u16string strValue(pszEntry + vBegin, pszEntry + i);
    if (!strKey.empty() && !strValue.empty()) {
      // A bounded copy into the room left; the list keeps its final zero.
      const size_t kcchRoom = kcchDefsSection - 1 - std::min(cchKeys, size_t(kcchDefsSection - 1));
      const size_t cchCopy = std::min(strKey.size() + 1, kcchRoom);
      std::copy_n(strKey.c_str(), cchCopy, vKeys.begin() + std::ptrdiff_t(cchKeys));
      cchKeys += cchCopy;
      fResult = oPrinter.SetPrinterData(strKey.c_str(), REG_SZ, strValue.data(),
                                        DWORD((strValue.size() + 1) * 2)) &&
                fResult;
    } else {
      // The line itself is named, so that whoever fixes the file finds it.
      const std::u16string kstrLine(pszEntry, cchEntry);
      X_ASSERT(0,
               u"xffProcessINISectionFilenames Error: Bad .INI! Line %u of section [Defs] in %s is not of the "
               u"form key=value and was not copied: \"%s\"",
               DWORD(uLine), pszIniFile, kstrLine.c_str());
      fResult = false;
    }
    ++uLine;
    ofs += cchEntry + 1;
  }
  fResult = oPrinter.SetPrinterData(u"Defs", REG_MULTI_SZ, vKeys.data(), DWORD(2 * cchKeys + 2)) && fResult;
  return fResult;
}
