#pragma once
// The text library of each thread and the texts read from it. Every thread
// that shows text first gives itself a library (one of the Initialize
// operations); strings are then loaded by id from that library. Each
// distinct path is loaded once per process and shared by the threads that
// ask for it; libraries stay loaded until the process ends.
//
// The text libraries live below the language root, one folder per language
// code ("en-us", "de", ...), and reach the machine in a language package
// that is unpacked into the parent of the root.
#include <map>
#include <vector>

#include "CXString.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CriticalResource;
class ResourceLoader;

// Orders texts code unit by code unit, with case.
struct TOOLBASE_API CXStringCodeUnitLess {
  bool operator()(const CXString& krcsA, const CXString& krcsB) const;
};

class TOOLBASE_API TextResourceLoader {
 public:
  typedef std::map<CXString, CXString, CXStringCodeUnitLess> LanguageCodeMap;

  // --- language and library selection ---
  static CXString GetLanguageFromID(WORD wLanguageId);
  static CXString GetCurrentUserUILanguage();
  static CXString GetSystemLanguage();

  // The language code of a printer's language setting (the value of its
  // language feature; 5001 when it has none); empty after a failed check
  // for a value that names no language.
  static CXString GetLanguageCodeForLanguageSetting(DWORD dwLanguageValue);
  // The file name of the text library for a printer's xResDll value, which
  // must equal one of the codes exactly; empty otherwise.
  static CXString GetCompanySpecificLanguageDllFileNameForCode(const CXString& krcsResDll);
  // The library path a printer's threads load, once its language code,
  // library file name and language package are known: the language's
  // library, else (after unpacking the package) again, else the first
  // installed language's. Always a path.
  static CXString GenerateTextDllFilePath(const CXString& krcsRoot, const CXString& krcsLanguageCode,
                                          const CXString& krcsFileName, const CXString& krcsPackagePath,
                                          const CXString& krcsPackageDestination);

  static void DetermineInstalledLanguageList(const CXString& krcsRoot, const CXString& krcsFileName,
                                             std::vector<CXString>& rvecLanguages);

  // --- the same for a printer (the spooler's handle, never closed here) ---
  // The language root below the maker's folder of the driver directory.
  static CXString GetLanguageDataFolderPath();
  // The library file name for the printer's "xResDll".
  static CXString GetCompanySpecificLanguageDllFileName(void* hPrinter);
  // Appends the languages that hold the printer's library.
  static void DetermineInstalledLanguageList(void* hPrinter, std::vector<CXString>& rvecLanguages);
  // Unpacks the printer's language package into the parent of the language
  // root. Always true: callers test for the libraries.
  static bool UnpackLanguagesCabFile(void* hPrinter);
  // The library path for the printer's language setting (its device
  // settings; the user's UI language when it has none). Always a path.
  static CXString GenerateTextDllFilePath(void* hPrinter);
  // The calling thread's library for the printer; without force a thread
  // that has a library keeps it and nothing is read.
  static bool Initialize(void* hPrinter, bool fForce);

  static bool Initialize(const CXString& krcsPath, bool fForce);
  static bool InitializeFromDesignatedStartingPath(const CXString& krcsRoot, const CXString& krcsFileName,
                                                   bool fForce);
  static bool InitializeEnglishFromCurrentModulePath();
  // The library of the system's UI language (not the user's) below the
  // local driver directory; without force.
  static bool InitializeSystemLanguageFromGetPrinterDriverDirectoryRoot();
  static bool InitializeByUsingFirstAvailableThreadData();
  // The calling thread takes the library and language of that thread (a
  // worker of the thread that made it); false, and nothing changed, when
  // that thread has none or the calling thread already has one.
  static bool InitializeFromThread(DWORD dwThreadId);
  static CXString GetCurrentLanguage();

  // --- the language package ---
  // Unpacks the package into the destination under the per-user mutex.
  // Always true: callers test for the libraries.
  static bool UnpackLanguagesCabFile(const CXString& krcsPackagePath, const CXString& krcsDestination);

  // --- texts ---
  static CXString LoadStringW(ULONGLONG ullStringId);
  static HRESULT LoadStringW(ULONGLONG ullStringId, LPWSTR pszBuffer, UINT cbBuffer);
  static CXString LoadStringFromResourceIdString(const CXString& krcsId);
  static HINSTANCE GetInstance();
  static bool IsRightToLeftLanguage();
  static CXString GetTranslatedStringForLanguage(const CXString& krcsLanguage);
  static CXString GetTelemetryStringForLanguage(const CXString& krcsLanguage);
  static CXString GetHyperlinkLanguageCodes();
  static const LanguageCodeMap& GetRegistrationLanguageAbbreviations();
  static const LanguageCodeMap& GetHyperlinkLangCodes();
  static const LanguageCodeMap& GetLanguage128Codes();

  // Tests only: forget every thread's library and language (the libraries
  // loaded by path stay loaded, as they do for the life of the process).
  static void ForgetThreadsForTesting();

 private:
  typedef OdqSharedPtr<ResourceLoader> LoaderPtr;

  static CriticalResource& Lock();
  static std::map<DWORD, LoaderPtr>& LoadedDlls();
  static std::map<DWORD, CXString>& LoadedLanguages();
  static std::map<CXString, LoaderPtr, CXStringCodeUnitLess>& LoadedDllsByPath();
  static std::map<CXString, CXString, CXStringCodeUnitLess>& LoadedLanguagesByPath();
  static const LanguageCodeMap& GetFilledMap(LanguageCodeMap& rMap, int iColumn);
  static bool ThreadHasLibrary();
  // The package into the destination under the per-user mutex; a failure is
  // a failed check, except a sharing violation when that is accepted.
  static void UnpackLanguagePackage(const CXString& krcsPackagePath, const CXString& krcsDestination,
                                    bool fSharingViolationAccepted);
};
