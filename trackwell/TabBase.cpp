#include "TabBase.h"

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
  CXString cs = krcsTempFolder.IsEmpty() ? CXString(kpszFallbackWorkingFolder) : krcsTempFolder;
  cs += CXString(str.c_str());
  return cs;
}
