#include "TextResourceLoader.h"

#include "CriticalResource.h"
#include "DataModelVocabulary.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformFiles.h"
#include "PlatformResources.h"
#include "PlatformThreads.h"
#include "ResourceLoader.h"
#include "SimpleFile.h"

namespace {

// Language codes of the printer's language values 9861 to 9886, in order.
const WCHAR* const kapszLanguageSettingCodes[] = {
    u"bg",    u"ca-es", u"cs", u"da", u"de", u"el", u"en-us",  u"es",    u"fi",
    u"fr",    u"he",    u"hu", u"it", u"ja", u"ko", u"nl",     u"no",    u"pl",
    u"pt-br", u"ro",    u"ru", u"sv", u"tr", u"uk", u"zh-chs", u"zh-cht"};

CXString JoinPath3(const CXString& a, const CXString& b, const CXString& c) {
  CXString cs;
  cs.Format(u"%s\\%s\\%s", a.GetLpcwstr(), b.GetLpcwstr(), c.GetLpcwstr());
  return cs;
}

// Sub-folders of the root in enumeration order, "en-us" moved to the front.
void ListLanguageFolders(const CXString& krcsRoot, std::vector<CXString>& rvecFolders) {
  CXString csPattern;
  csPattern.Format(u"%s\\*.*", krcsRoot.GetLpcwstr());
  WIN32_FIND_DATAW oData;
  HANDLE hFind = FindFirstFileW(csPattern, &oData);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    if ((oData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
    const CXString csName(oData.cFileName);
    if (csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
    if (csName.Compare(u"en-us") == 0) {
      rvecFolders.insert(rvecFolders.begin(), csName);
    } else {
      rvecFolders.push_back(csName);
    }
  } while (FindNextFileW(hFind, &oData));
  FindClose(hFind);
}

}  // namespace

bool CXStringCodeUnitLess::operator()(const CXString& krcsA, const CXString& krcsB) const {
  const int iLengthA = krcsA.GetLength();
  const int iLengthB = krcsB.GetLength();
  const LPCWSTR pszA = krcsA.GetLpcwstr();
  const LPCWSTR pszB = krcsB.GetLpcwstr();
  for (int i = 0; i < iLengthA && i < iLengthB; ++i) {
    if (pszA[i] != pszB[i]) return pszA[i] < pszB[i];
  }
  return iLengthA < iLengthB;
}

// ---------------------------------------------------------------------------
// State: one lock over all maps, process-wide. Made on first use and never
// destroyed, so no library is freed while another static still uses it.
// ---------------------------------------------------------------------------

CriticalResource& TextResourceLoader::Lock() {
  static CriticalResource* m_soResourceLoaderResource = new CriticalResource();
  return *m_soResourceLoaderResource;
}

std::map<DWORD, TextResourceLoader::LoaderPtr>& TextResourceLoader::LoadedDlls() {
  static auto* m_oLoadedDlls = new std::map<DWORD, LoaderPtr>();
  return *m_oLoadedDlls;
}

std::map<DWORD, CXString>& TextResourceLoader::LoadedLanguages() {
  static auto* m_oLoadedLanguages = new std::map<DWORD, CXString>();
  return *m_oLoadedLanguages;
}

std::map<CXString, TextResourceLoader::LoaderPtr, CXStringCodeUnitLess>&
TextResourceLoader::LoadedDllsByPath() {
  static auto* m_oLoadedDllsByPath = new std::map<CXString, LoaderPtr, CXStringCodeUnitLess>();
  return *m_oLoadedDllsByPath;
}

std::map<CXString, CXString, CXStringCodeUnitLess>& TextResourceLoader::LoadedLanguagesByPath() {
  static auto* m_oLoadedLanguagesByPath = new std::map<CXString, CXString, CXStringCodeUnitLess>();
  return *m_oLoadedLanguagesByPath;
}

bool TextResourceLoader::ThreadHasLibrary() {
  OwnedCriticalResource oLock(Lock());
  return LoadedDlls().count(GetCurrentThreadId()) != 0;
}

void TextResourceLoader::ForgetThreadsForTesting() {
  OwnedCriticalResource oLock(Lock());
  LoadedDlls().clear();
  LoadedLanguages().clear();
}

// ---------------------------------------------------------------------------
// Languages
// ---------------------------------------------------------------------------

CXString TextResourceLoader::GetLanguageFromID(WORD wLanguageId) {
  const WORD wPrimary = wLanguageId & 0xFF;
  switch (wPrimary) {
    case 0x01:
      return u"ar";
    case 0x02:
      return u"bg";
    case 0x03:
      return u"ca-es";
    case 0x04:
      switch (wLanguageId) {
        case 0x0404:
        case 0x0C04:
        case 0x1404:
          return u"zh-cht";
        case 0x0804:
        case 0x1004:
          return u"zh-chs";
        default:
          X_ASSERT(false,
                   u"Unhandled Chinese Locale in Driver (Locale = %#x).  Defaulting to Traditional Chinese",
                   static_cast<DWORD>(wLanguageId));
          return u"zh-cht";
      }
    case 0x05:
      return u"cs";
    case 0x06:
      return u"da";
    case 0x07:
      return u"de";
    case 0x08:
      return u"el";
    case 0x09:
      return u"en-us";
    case 0x0A:
      return u"es";
    case 0x0B:
      return u"fi";
    case 0x0C:
      return u"fr";
    case 0x0D:
      return u"he";
    case 0x0E:
      return u"hu";
    case 0x10:
      return u"it";
    case 0x11:
      return u"ja";
    case 0x12:
      return u"ko";
    case 0x13:
      return u"nl";
    case 0x14:
      return u"no";
    case 0x15:
      return u"pl";
    case 0x16:
      return u"pt-br";
    case 0x18:
      return u"ro";
    case 0x19:
      return u"ru";
    case 0x1A:
      return u"hr";
    case 0x1D:
      return u"sv";
    case 0x1F:
      return u"tr";
    case 0x22:
      return u"uk";
    default:
      X_ASSERT(false, u"Unhandled Locale in Driver (Locale = %#x, Primary = %#x).  Defaulting to English",
               static_cast<DWORD>(wLanguageId), static_cast<DWORD>(wPrimary));
      return u"en-us";
  }
}

CXString TextResourceLoader::GetCurrentUserUILanguage() {
  return GetLanguageFromID(GetUserDefaultUILanguage());
}

CXString TextResourceLoader::GetSystemLanguage() { return GetLanguageFromID(GetSystemDefaultUILanguage()); }

CXString TextResourceLoader::GetLanguageCodeForLanguageSetting(DWORD dwLanguageValue) {
  if (dwLanguageValue == DataModelIds::VAL_UNSPECIFIED ||
      dwLanguageValue == DataModelIds::VAL_LANGUAGE_USE_SYSTEM) {
    return GetCurrentUserUILanguage();
  }
  if (dwLanguageValue == DataModelIds::VAL_LANGUAGE_AR) return u"ar";
  if (dwLanguageValue == DataModelIds::VAL_LANGUAGE_HR) return u"hr";
  if (dwLanguageValue == DataModelIds::VAL_LANGUAGE_RESOURCE_IDS) return u"kvnd-language-resource-ids";
  if (dwLanguageValue >= DataModelIds::VAL_LANGUAGE_BG &&
      dwLanguageValue <
          DataModelIds::VAL_LANGUAGE_BG + sizeof(kapszLanguageSettingCodes) / sizeof(kapszLanguageSettingCodes[0])) {
    return kapszLanguageSettingCodes[dwLanguageValue - DataModelIds::VAL_LANGUAGE_BG];
  }
  X_ASSERT(false, u"Unsupported Language found in GenerateTextDllFilepath()!");
  return CXString();
}

CXString TextResourceLoader::GetCompanySpecificLanguageDllFileNameForCode(const CXString& krcsResDll) {
  if (krcsResDll.Compare(u"O") == 0) return u"textpack.dll";
  if (krcsResDll.Compare(u"VL") == 0) return u"ftextpack.dll";
  if (krcsResDll.Compare(u"K") == 0) return u"dtextpack.dll";
  if (krcsResDll.Compare(u"R") == 0) return u"stextpack.dll";
  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"TextResourceLoader::GetCompanySpecificLanguageDllFileName(): xResDll in PrinterDriver Data "
              u"was '%s'.  "
              u"Must be either 'O', 'VL', 'K' or 'R'.  Note:  This is expected *once* at the beginning of "
              u"PRINTER_EVENT_INITIALIZE and the driver will recover automatically.",
              krcsResDll.GetLpcwstr());
  return CXString();
}

CXString TextResourceLoader::GenerateTextDllFilePath(const CXString& krcsRoot,
                                                     const CXString& krcsLanguageCode,
                                                     const CXString& krcsFileName,
                                                     const CXString& krcsPackagePath,
                                                     const CXString& krcsPackageDestination) {
  CXString csPath = JoinPath3(krcsRoot, krcsLanguageCode, krcsFileName);
  if (SimpleFile::DoesFileExist(csPath)) return csPath;

  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"%s file cannot be found, unpacking the cab file and trying again", csPath.GetLpcwstr());
  // An empty package path names nothing to unpack.
  if (!krcsPackagePath.IsEmpty()) UnpackLanguagePackage(krcsPackagePath, krcsPackageDestination, true);
  if (SimpleFile::DoesFileExist(csPath)) return csPath;

  std::vector<CXString> vecFolders;
  ListLanguageFolders(krcsRoot, vecFolders);
  if (!vecFolders.empty()) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"%s file STILL cannot be found, attempting to load %s",
                csPath.GetLpcwstr(), vecFolders.front().GetLpcwstr());
    csPath = JoinPath3(krcsRoot, vecFolders.front(), krcsFileName);
  }
  X_ASSERT(vecFolders.size() > 0 && SimpleFile::DoesFileExist(csPath),
           u"Unable to load ANY text Resource DLLs");
  return csPath;
}

void TextResourceLoader::DetermineInstalledLanguageList(const CXString& krcsRoot,
                                                        const CXString& krcsFileName,
                                                        std::vector<CXString>& rvecLanguages) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Begin Searching for Installed Languages");
  CXString csPattern;
  csPattern.Format(u"%s\\*.*", krcsRoot.GetLpcwstr());
  WIN32_FIND_DATAW oData;
  HANDLE hFind = FindFirstFileW(csPattern, &oData);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      if ((oData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
      const CXString csName(oData.cFileName);
      if (csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
      if (SimpleFile::DoesFileExist(JoinPath3(krcsRoot, csName, krcsFileName)))
        rvecLanguages.push_back(csName);
    } while (FindNextFileW(hFind, &oData));
    FindClose(hFind);
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"End Searching for Installed Languages");
}

// ---------------------------------------------------------------------------
// Giving a thread its library
// ---------------------------------------------------------------------------

bool TextResourceLoader::Initialize(const CXString& krcsPath, bool fForce) {
  OwnedCriticalResource oLock(Lock());
  const DWORD dwThread = GetCurrentThreadId();
  auto& rDlls = LoadedDlls();
  auto itThread = rDlls.find(dwThread);
  if (itThread != rDlls.end()) {
    if (!fForce) return true;
    rDlls.erase(itThread);
  }

  auto itPath = LoadedDllsByPath().find(krcsPath);
  if (itPath != LoadedDllsByPath().end()) {
    rDlls[dwThread] = itPath->second;
    auto itLanguage = LoadedLanguagesByPath().find(krcsPath);
    LoadedLanguages()[dwThread] =
        itLanguage != LoadedLanguagesByPath().end() ? itLanguage->second : CXString();
    return true;
  }

  LoaderPtr pLoader(new ResourceLoader());
  if (!pLoader->LoadDll(krcsPath)) return false;

  rDlls[dwThread] = pLoader;
  // The folder that holds the library names the language.
  const std::vector<CXString> vecParts = krcsPath.Tokenize(u'\\');
  if (vecParts.size() >= 3) LoadedLanguages()[dwThread] = vecParts[vecParts.size() - 2];
  LoadedLanguagesByPath()[krcsPath] = LoadedLanguages()[dwThread];
  LoadedDllsByPath()[krcsPath] = pLoader;
  return true;
}

bool TextResourceLoader::InitializeFromDesignatedStartingPath(const CXString& krcsRoot,
                                                              const CXString& krcsFileName, bool fForce) {
  if (!fForce && ThreadHasLibrary()) return true;
  CXString csPath = JoinPath3(krcsRoot, GetCurrentUserUILanguage(), krcsFileName);
  if (!SimpleFile::DoesFileExist(csPath)) {
    std::vector<CXString> vecFolders;
    ListLanguageFolders(krcsRoot, vecFolders);
    if (!vecFolders.empty()) csPath = JoinPath3(krcsRoot, vecFolders.front(), krcsFileName);
    X_ASSERT(SimpleFile::DoesFileExist(csPath), u"Unable to load ANY text Resource DLLs");
  }
  return Initialize(csPath, fForce);
}

bool TextResourceLoader::InitializeEnglishFromCurrentModulePath() {
  CXString csPath;
  csPath.Format(u"%sOrdan\\%s\\%s\\en-us\\%s", OrdanUtilities::getModulePath().GetLpcwstr(), u"Language Data",
                u"V5.0", u"textpack.dll");
  return Initialize(csPath, false);
}

bool TextResourceLoader::InitializeByUsingFirstAvailableThreadData() {
  OwnedCriticalResource oLock(Lock());
  auto& m_oLoadedDlls = LoadedDlls();
  auto& rDlls = m_oLoadedDlls;
  X_ASSERT(m_oLoadedDlls.size(),
           u"InitializeByUsingFirstAvailableThreadData called before any threads had loaded the text DLL!");
  // Nothing to take from an empty map: the thread stays as it is.
  if (rDlls.empty()) return false;
  const DWORD dwThread = GetCurrentThreadId();
  const LoaderPtr pFirst = rDlls.begin()->second;
  rDlls[dwThread] = pFirst;
  auto& rLanguages = LoadedLanguages();
  if (!rLanguages.empty()) {
    const CXString csFirst = rLanguages.begin()->second;
    rLanguages[dwThread] = csFirst;
  }
  return true;
}

bool TextResourceLoader::InitializeFromThread(DWORD dwThreadId) {
  OwnedCriticalResource oLock(Lock());
  auto& rDlls = LoadedDlls();
  const DWORD dwThread = GetCurrentThreadId();
  const auto itSource = rDlls.find(dwThreadId);
  if (itSource == rDlls.end() || rDlls.count(dwThread) != 0) return false;
  const LoaderPtr pLoader = itSource->second;
  rDlls[dwThread] = pLoader;
  auto& rLanguages = LoadedLanguages();
  const auto itLanguage = rLanguages.find(dwThreadId);
  if (itLanguage != rLanguages.end()) {
    const CXString csLanguage = itLanguage->second;
    rLanguages[dwThread] = csLanguage;
  }
  return true;
}

CXString TextResourceLoader::GetCurrentLanguage() {
  OwnedCriticalResource oLock(Lock());
  auto& m_oLoadedLanguages = LoadedLanguages();
  auto pIterator = m_oLoadedLanguages.find(GetCurrentThreadId());
  X_ASSERT(pIterator != m_oLoadedLanguages.end(),
           u"TextResourceLoader::GetCurrentLanguage was called prior to TextResourceLoader::Initialize for "
           u"this thread");
  return pIterator != m_oLoadedLanguages.end() ? pIterator->second : CXString();
}
