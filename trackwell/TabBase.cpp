#include "TabBase.h"

#include <cstdint>

#include "CodePages.h"
#include "PlatformHandles.h"

namespace {
constexpr const char16_t* kpszFallbackWorkingFolder = u"C:\\Program Files\\Ordan\\Queuelook\\temp\\";
}

TabBase::TabBase(HWND hTabCtrl, ProductData* pProductData, const CXString& krcsPrinterName)
    : m_hTabCtrl(hTabCtrl), m_pProductData(pProductData), m_strPrinterName(krcsPrinterName) {
  WCHAR szTemp[260] = {};
  const DWORD kcch = GetTempPathW(260, szTemp);
  m_strWorkingFolder =
      MakeWorkingFolder(kcch > 0 && kcch < 260 ? CXString(szTemp, static_cast<int>(kcch)) : CXString(), krcsPrinterName);
}

TabBase::~TabBase() = default;

CXString TabBase::MakeWorkingFolder(const CXString& krcsTempFolder, const CXString& krcsPrinterName) {
  std::u16string str = static_cast<LPCWSTR>(krcsPrinterName);
  for (char16_t c : std::u16string(u" :*?<>\"|\\/")) {
    for (size_t i = str.find(c); i != std::u16string::npos; i = str.find(c, i)) str.erase(i, 1);
  }
  for (size_t i = str.find(u"http:"); i != std::u16string::npos; i = str.find(u"http:", i)) str.erase(i, 5);
  // The pages' file names begin with the printer's: a name too long for a
  // file's (255 bytes with the page's own part) is cut, and marked by the
  // whole name so that two printers' pages stay apart.
  constexpr size_t kcbMostPrinterPart = 255 - 16;
  if (plat::Utf8Of(str).size() > kcbMostPrinterPart) {
    uint32_t uMark = 2166136261u;
    for (char16_t c : str) uMark = (uMark ^ c) * 16777619u;
    char16_t szMark[10] = {u'~'};
    for (int i = 0; i < 8; ++i) szMark[1 + i] = u"0123456789abcdef"[(uMark >> (28 - 4 * i)) & 15];
    while (!str.empty() && plat::Utf8Of(str).size() > kcbMostPrinterPart - 9) {
      str.pop_back();
      // Never half of a surrogate pair.
      if (!str.empty() && str.back() >= 0xD800 && str.back() < 0xDC00) str.pop_back();
    }
    str.append(szMark, 9);
  }
  CXString cs = krcsTempFolder.IsEmpty() ? CXString(kpszFallbackWorkingFolder) : krcsTempFolder;
  cs += CXString(str.c_str());
  return cs;
}
