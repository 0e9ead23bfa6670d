// Texts by id from the calling thread's library, and the language code tables.
#include "CriticalResource.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreads.h"
#include "ResourceLoader.h"
#include "TextResourceLoader.h"
#include "WideString.h"

namespace {

constexpr HRESULT khrStringsFail = static_cast<HRESULT>(0x80004005);

struct LanguageRow {
  const WCHAR* pszCode;
  UINT uOwnNameId;
  const WCHAR* pszTelemetry;
  const WCHAR* pszRegistration;
  const WCHAR* pszHyperlink;
  const WCHAR* pszLanguage128;
};

const LanguageRow kaoLanguages[] = {
    {u"en-us", 1523, u"English (United States)", u"EN", u"english", u"English"},
    {u"ar", 4607, u"Arabic", u"AR", u"arabic", u"arabic"},
    {u"bg", 2471, u"Bulgarian", u"BG", u"bulgarian", u"Bulgarian"},
    {u"ca-es", 2179, u"Catalan", u"CA", u"catalan", u"Catalan"},
    {u"hr", 4791, u"Croatian", u"HR", u"croatian", u"Croatian"},
    {u"cs", 38, u"Czech", u"CS", u"czech", u"Czech"},
    {u"da", 574, u"Danish", u"DA", u"dansk", u"Dansk"},
    {u"de", 1197, u"German", u"DE", u"german", u"Deutsch"},
    {u"el", 999, u"Greek", u"EL", u"greek", u"Greek"},
    {u"es", 3546, u"Spanish (Castilian)", u"ES", u"spanish", u"Espanol"},
    {u"fi", 2076, u"Finnish", u"FI", u"finnish", u"Finnish"},
    {u"fr", 2939, u"French (Parisian)", u"FR", u"french", u"Francais"},
    {u"he", 705, u"Hebrew", u"HE", u"hebrew", u"Hebrew"},
    {u"hu", 2671, u"Hungarian", u"HU", u"hungarian", u"Hungarian"},
    {u"it", 4134, u"Italian", u"IT", u"italian", u"Italiano"},
    {u"ja", 2880, u"Japanese", u"JP", u"japanese", u"Japanese"},
    {u"ko", 3125, u"Korean", u"KO", u"korean", u"Korean"},
    {u"nl", 3523, u"Netherlands", u"NL", u"dutch", u"Nederlands"},
    {u"no", 4145, u"Norwegian", u"NO", u"norwegian", u"Norsk"},
    {u"pl", 726, u"Polish", u"PL", u"polish", u"Polish"},
    {u"pt-br", 1723, u"Portuguese (Brazilian)", u"PT", u"portuguese", u"Portugues"},
    {u"ro", 3321, u"Romanian", u"RO", u"romanian", u"Romanian"},
    {u"ru", 683, u"Russian", u"RU", u"russian", u"Russian"},
    {u"sv", 1888, u"Swedish", u"SV", u"swedish", u"Svenska"},
    {u"tr", 110, u"Turkish", u"TR", u"turkish", u"Turkish"},
    {u"uk", 259, u"Ukrainian", u"UK", u"ukrainian", u"Ukrainian"},
    {u"zh-chs", 1579, u"Simplified Chinese", u"ZH", u"simple-chinese", u"ChineseS"},
    {u"zh-cht", 1783, u"Traditional Chinese", u"CH", u"traditional-chinese", u"ChineseT"},
};

enum { kiRegistrationColumn = 0, kiHyperlinkColumn = 1, kiLanguage128Column = 2 };

const LanguageRow* FindLanguageRow(const CXString& krcsCode) {
  for (const LanguageRow& row : kaoLanguages) {
    if (krcsCode.Compare(row.pszCode) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

CXString TextResourceLoader::LoadStringW(ULONGLONG ullStringId) {
  OwnedCriticalResource oLock(Lock());
  auto& m_oLoadedDlls = LoadedDlls();
  auto pIterator = m_oLoadedDlls.find(GetCurrentThreadId());
  X_ASSERT(pIterator != m_oLoadedDlls.end(),
           u"TextResourceLoader::LoadString was called prior to TextResourceLoader::Initialize for this "
           u"thread. Is "
           u"PrinterDriverData corrupt or missing?");
  if (pIterator == m_oLoadedDlls.end()) return CXString();
  CXString csText;
  csText.LoadStringW(pIterator->second->GetModule(), static_cast<UINT>(ullStringId));
  return csText;
}

HRESULT TextResourceLoader::LoadStringW(ULONGLONG ullStringId, LPWSTR pszBuffer, UINT cbBuffer) {
  OwnedCriticalResource oLock(Lock());
  auto& m_oLoadedDlls = LoadedDlls();
  auto pIterator = m_oLoadedDlls.find(GetCurrentThreadId());
  X_ASSERT(pIterator != m_oLoadedDlls.end(),
           u"TextResourceLoader::LoadString was called prior to TextResourceLoader::Initialize for this "
           u"thread. Is "
           u"PrinterDriverData corrupt or missing?");
  if (pIterator == m_oLoadedDlls.end()) {
    // Only a buffer that holds at least one character gets the terminator.
    if (pszBuffer != nullptr && cbBuffer >= sizeof(WCHAR)) pszBuffer[0] = 0;
    return khrStringsFail;
  }
  return pIterator->second->LoadStringW(static_cast<UINT>(ullStringId), pszBuffer, cbBuffer);
}

CXString TextResourceLoader::LoadStringFromResourceIdString(const CXString& krcsId) {
  // LoadStringW reports a thread that has no library.
  return LoadStringW(static_cast<ULONGLONG>(static_cast<UINT>(plat::_wtoi(krcsId))));
}

HINSTANCE TextResourceLoader::GetInstance() {
  OwnedCriticalResource oLock(Lock());
  auto& m_oLoadedDlls = LoadedDlls();
  auto pIterator = m_oLoadedDlls.find(GetCurrentThreadId());
  X_ASSERT(pIterator != m_oLoadedDlls.end(),
           u"TextResourceLoader::GetInstance was called prior to TextResourceLoader::Initialize for this "
           u"thread. Is "
           u"PrinterDriverData corrupt or missing?");
  return pIterator != m_oLoadedDlls.end() ? pIterator->second->GetModule() : nullptr;
}

bool TextResourceLoader::IsRightToLeftLanguage() {
  const CXString csLanguage = GetCurrentLanguage();
  return csLanguage.CompareNoCase(u"he") == 0 || csLanguage.CompareNoCase(u"ar") == 0;
}

CXString TextResourceLoader::GetTranslatedStringForLanguage(const CXString& krcsLanguage) {
  const CXString& rLanguage = krcsLanguage;
  if (const LanguageRow* pRow = FindLanguageRow(rLanguage)) return LoadStringW(pRow->uOwnNameId);
  X_ASSERT(rLanguage.CompareNoCase(u"kvnd-language-resource-ids") == 0,
           u"Unhandled Language %s in GetTranslatedStringForLanguage()", rLanguage.GetLpcwstr());
  return CXString();
}

CXString TextResourceLoader::GetTelemetryStringForLanguage(const CXString& krcsLanguage) {
  const CXString& rLanguage = krcsLanguage;
  if (rLanguage.Compare(u"kvnd-language-use-system") == 0) return u"Use System Language";
  if (const LanguageRow* pRow = FindLanguageRow(rLanguage)) return pRow->pszTelemetry;
  X_ASSERT(rLanguage.CompareNoCase(u"kvnd-language-resource-ids") == 0,
           u"Unhandled Language %s in GetTelemetryStringForLanguage()", rLanguage.GetLpcwstr());
  return CXString();
}

CXString TextResourceLoader::GetHyperlinkLanguageCodes() {
  OwnedCriticalResource oLock(Lock());
  const LanguageCodeMap& rMap = GetHyperlinkLangCodes();
  auto it = rMap.find(GetCurrentLanguage());
  return it != rMap.end() ? it->second : CXString();
}

const TextResourceLoader::LanguageCodeMap& TextResourceLoader::GetFilledMap(LanguageCodeMap& rMap,
                                                                            int iColumn) {
  OwnedCriticalResource oLock(Lock());
  if (rMap.empty()) {
    for (const LanguageRow& row : kaoLanguages) {
      const WCHAR* pszText = iColumn == kiRegistrationColumn ? row.pszRegistration
                             : iColumn == kiHyperlinkColumn  ? row.pszHyperlink
                                                             : row.pszLanguage128;
      rMap.emplace(CXString(row.pszCode), CXString(pszText));
    }
  }
  return rMap;
}

const TextResourceLoader::LanguageCodeMap& TextResourceLoader::GetRegistrationLanguageAbbreviations() {
  static auto* m_omappingOfRegistrationLanguageAbbreviations = new LanguageCodeMap();
  return GetFilledMap(*m_omappingOfRegistrationLanguageAbbreviations, kiRegistrationColumn);
}

const TextResourceLoader::LanguageCodeMap& TextResourceLoader::GetHyperlinkLangCodes() {
  static auto* m_omappingOfHyperlinkLanguageCodes = new LanguageCodeMap();
  return GetFilledMap(*m_omappingOfHyperlinkLanguageCodes, kiHyperlinkColumn);
}

const TextResourceLoader::LanguageCodeMap& TextResourceLoader::GetLanguage128Codes() {
  static auto* m_omappingOfLanguage128Codes = new LanguageCodeMap();
  return GetFilledMap(*m_omappingOfLanguage128Codes, kiLanguage128Column);
}
