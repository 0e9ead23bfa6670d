/*
 * Serves the module's delay-loaded libraries and unloads them again when the module goes. A static
 * registration object hands the two hooks to the platform, and XDliNotifyHook2 passes each
 * notification to the module's one loader. That loader refuses to serve until SafeToDelayLoadNow
 * has been called and again once its destructor has begun. In between it finds or loads the
 * library and records its name, and the destructor works through that record. The record is
 * guarded by goDelayLoaderLock, and reports go to message boxes or to the utilities library's
 * diagnostics depending on IsPlainMode.
 */
#include "DllDelayLoader.h"

#include <cstring>
#include <new>

#include "CXString.h"
#include "CodeModules.h"
#include "CodePages.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformProcess.h"
#include "Spooler.h"
#include "StaticLibCriticalResource.h"
#include "StaticLibStaticOrder.h"
#include "UiWindows.h"
#include "WideString.h"

namespace {

// The buffer of a path the hook tries, terminator included.
constexpr size_t kcchDelayLoadPath = 261;

constexpr WCHAR kszUtilitiesLibrary[] = u"toolbase.dll";

// The hook's lock: built first of the loader's statics, destroyed last.
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DELAY_LOADER) StaticLibCriticalResource goDelayLoaderLock;

constexpr WCHAR kszNotSafeText[] =
    u"XDliNotifyHook2: DllDelayLoader Fatal Error: A delay loaded dll has been accessed before "
    u"DllMain(DLL_PROCESS_ATTACH) has completed or SafeToDelayLoadNow() was not called at that point. This could "
    u"occur if an object at global scope accessed a delay loaded dll in its constructor. You shouldn't delay load this "
    u"DLL if this has to be the case. Microsoft says this is unsafe and deadlocks could occur during printer install.";
constexpr WCHAR kszDestroyedText[] =
    u"XDliNotifyHook2: DllDelayLoader Fatal Error: A delay loaded dll has been accessed after the DllDelayLoader's "
    u"destructor had been callled.  This could occur if an object at global scope accessed a delay loaded dll in its "
    u"destructor.";
constexpr WCHAR kszDestroyedAdvice[] =
    u"\n\nMove the source file that declares that object to the front of the module's build order, so that the "
    u"object is destroyed after the delay-load hook.";

// The module's boxes: no owner, on top, shown even from a service.
void ShowDelayLoadBox(LPCWSTR pszText, LPCWSTR pszCaption) {
  // MB_SERVICE_NOTIFICATION demands a null owner window, so an owner cannot be added here without
  // dropping that flag.
  MessageBoxW(nullptr, pszText, pszCaption, MB_SERVICE_NOTIFICATION | MB_SETFOREGROUND);
}

// With a length of -1 the count includes the terminator: "ab" gives 3, and the string is cut back
// to 2 at the end. A count of 0 (failure) or 1 (empty text) both give an empty string.
std::u16string WideOfAnsi(LPCSTR psz) {
  if (psz == nullptr) return std::u16string();
  const int cch = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
  if (cch <= 1) return std::u16string();
  std::u16string str(static_cast<size_t>(cch), u'\0');
  MultiByteToWideChar(CP_ACP, 0, psz, -1, str.data(), cch);
  str.resize(static_cast<size_t>(cch - 1));
  return str;
}

// The reverse of WideOfAnsi, with the same handling of the terminator. The count is in bytes,
// which can exceed the number of characters in a multi-byte code page.
std::string AnsiOfWide(LPCWSTR psz) {
  if (psz == nullptr) return std::string();
  const int cb = WideCharToMultiByte(CP_ACP, 0, psz, -1, nullptr, 0, nullptr, nullptr);
  if (cb <= 1) return std::string();
  std::string str(static_cast<size_t>(cb), '\0');
  WideCharToMultiByte(CP_ACP, 0, psz, -1, str.data(), cb, nullptr, nullptr);
  str.resize(static_cast<size_t>(cb - 1));
  return str;
}

// Compares the whole name without regard to case: TOOLBASE.DLL matches, a path that ends in it
// does not.
bool IsUtilitiesLibraryName(LPCSTR pszDll) {
  return pszDll != nullptr && lstrcmpiW(WideOfAnsi(pszDll).c_str(), kszUtilitiesLibrary) == 0;
}

// The file name of the module, empty when it has none.
std::u16string ModuleFileName(HMODULE hModule) {
  if (hModule == nullptr) return std::u16string();
  WCHAR szPath[kcchDelayLoadPath] = {};
  const DWORD cch = GetModuleFileNameW(hModule, szPath, static_cast<DWORD>(kcchDelayLoadPath));
  // A result equal to the buffer size means the path was cut off, and a cut path is treated as
  // none. The longest path that passes has 260 characters, with the terminator in the last place.
  return cch != 0 && cch < kcchDelayLoadPath ? std::u16string(szPath, cch) : std::u16string();
}

// The lock serves only as an address inside this module's image. Its value is not read, so this
// works before the lock is constructed and after it is destroyed.
HMODULE ModuleOfThisCode() { return plat::GetModuleOfAddress(&goDelayLoaderLock); }

// The module's hooks are the platform's from the module's first static to
// its last, so that a call before process attach or after the loader's
// destruction meets the hook and is refused.
struct DelayLoadHookRegistration {
  DelayLoadHookRegistration() {
    plat::SetDelayLoadHooks(ModuleOfThisCode(), &XDliNotifyHook2, &DllDelayLoader::DelayLoadFailureHook);
  }
  ~DelayLoadHookRegistration() { plat::SetDelayLoadHooks(ModuleOfThisCode(), nullptr, nullptr); }
};
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DELAY_LOAD_HOOKS) DelayLoadHookRegistration goDelayLoadHookRegistration;

// After the lock, in the same ordered step.
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DELAY_LOADER) DllDelayLoader gTheDllDelayLoader;

}  // namespace

// Starts closed: a delay load that arrives before SafeToDelayLoadNow is reported as a fatal error.
DllDelayLoader::DllDelayLoader(bool fUtilitiesLibraryDelayLoaded)
    : m_fSafeToLoad(false),
      m_fDestructorCalled(false),
      m_fUtilitiesLibraryDelayLoaded(fUtilitiesLibraryDelayLoaded),
      m_fUtilitiesLibraryLoaded(false),
      m_hModule(ModuleOfThisCode()) {}

DllDelayLoader::~DllDelayLoader() {
  std::vector<std::string> vLibraries;
  bool fReentered = false;
  {
    // The flag is raised and the list taken in one locked step. The unloads run after the lock is
    // released, and since the list has been swapped out, no later reader finds a name whose
    // library is being unloaded.
    OwnedCriticalResource oLock(goDelayLoaderLock);
    fReentered = m_fDestructorCalled;
    m_fDestructorCalled = true;
    m_fUtilitiesLibraryLoaded = false;
    vLibraries.swap(m_vLoadedLibraries);
  }
  if (fReentered) {
    constexpr WCHAR kszReentered[] =
        u"~DllDelayLoader has been reentered. This should not be possible. Skipping processing and returning.";
    if (IsPlainMode(nullptr))
      ShowDelayLoadBox(kszReentered, u"DllDelayLoader::~DllDelayLoader()");
    else
      X_UNREACHABLE(u"%s", kszReentered);
    return;
  }
  // The utilities library is no longer counted as bound: a module that
  // delay-loads it reports nothing from here on.
  const bool fCanReport = !m_fUtilitiesLibraryDelayLoaded;
  const std::u16string strModule = fCanReport ? ModuleFileName(m_hModule) : std::u16string();
  for (const std::string& krstrDll : vLibraries) {
    if (plat::UnloadDelayLoadedDll(m_hModule, krstrDll.c_str()) && fCanReport)
      X_DEBUG_MSG(DebugMessageCategories::entry, u"<<@@@ %s: Released Delay Loaded dll, %S", strModule.c_str(),
                  krstrDll.c_str());
  }
}

DllDelayLoader& DllDelayLoader::GetModuleDelayLoader() { return gTheDllDelayLoader; }

void DllDelayLoader::SafeToDelayLoadNow() {
  OwnedCriticalResource oLock(goDelayLoaderLock);
  m_fSafeToLoad = true;
}

// Both flags are read under one lock, so the answer fits a single moment. It can be out of date as
// soon as the lock is released.
bool DllDelayLoader::IsSafeToDelayLoad() const {
  OwnedCriticalResource oLock(goDelayLoaderLock);
  return m_fSafeToLoad && !m_fDestructorCalled;
}

bool DllDelayLoader::IsUtilitiesLibraryLoaded() const { return m_fUtilitiesLibraryLoaded.load(); }

// Returns a copy, which the caller can walk without the lock while the hook goes on recording.
std::vector<std::string> DllDelayLoader::GetLoadedLibraries() const {
  OwnedCriticalResource oLock(goDelayLoaderLock);
  return m_vLoadedLibraries;
}

bool DllDelayLoader::IsPlainMode(LPCSTR pszDll) const {
  // No lock: the hook asks after the loader's destruction too.
  return IsUtilitiesLibraryName(pszDll) || (m_fUtilitiesLibraryDelayLoaded && !m_fUtilitiesLibraryLoaded.load());
}

// In plain mode the library's name becomes the caption of the box (empty for a null name) and the
// advice is left out. Going through the diagnostics there would call into the very library that is
// not yet bound.
void DllDelayLoader::ReportFatalError(LPCSTR pszDll, LPCWSTR pszText, LPCWSTR pszDiagnosticAdvice) const {
  if (IsPlainMode(pszDll)) {
    ShowDelayLoadBox(pszText, WideOfAnsi(pszDll).c_str());
    return;
  }
  X_UNREACHABLE(u"%s%s", pszText, pszDiagnosticAdvice != nullptr ? pszDiagnosticAdvice : u"");
}

// Given a full path, LOAD_WITH_ALTERED_SEARCH_PATH makes the system look for the library's own
// dependencies in that library's folder rather than in the program's.
HMODULE DllDelayLoader::LoadByFullPath(const std::string& krstrPath) const {
  // The platform's side-by-side isolation has no counterpart here: the
  // module's activation context would change nothing about this load.
  return LoadLibraryExA(krstrPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE DllDelayLoader::NotifyHook(unsigned dliNotify, PDelayLoadInfo pdli) {
  DelayLoadInfo oNoInfo{};
  if (pdli == nullptr) pdli = &oNoInfo;
  const LPCSTR pszDll = pdli->szDll;
  // Both refusals come before the test of the notification kind, so every kind of notification
  // outside the permitted time is reported. The flags are read without the lock, because the hook
  // can be called when the lock is not yet built or already gone.
  if (!m_fSafeToLoad) {
    ReportFatalError(pszDll, kszNotSafeText, nullptr);
    return nullptr;
  }
  if (m_fDestructorCalled) {
    ReportFatalError(pszDll, kszDestroyedText, kszDestroyedAdvice);
    return nullptr;
  }
  // Only the step before the library load is served. For the other notifications null tells the
  // helper to carry on in its usual way.
  if (dliNotify != dliNotePreLoadLibrary) return nullptr;

  constexpr WCHAR kszNullName[] = u"Null pointer received for dll name!  This should never occur.";
  if (pszDll == nullptr) {
    if (IsPlainMode(nullptr))
      ShowDelayLoadBox(kszNullName, nullptr);
    else
      X_ASSERT((0 != pdli->szDll), u"%s", kszNullName);
    return nullptr;
  }
  const bool fPlainMode = IsPlainMode(pszDll);

  HMODULE hLib = nullptr;
  // A library already in the process: found and referenced in one step.
  if (!GetModuleHandleExA(0, pszDll, &hLib)) hLib = nullptr;

  // Holds the last path tried, which is the one the failure reports name. It stays empty when the
  // library was already in the process.
  std::string strPath;
  const size_t cchDll = std::strlen(pszDll);
  if (hLib == nullptr) {
    // First the module's own folder.
    const std::u16string strModule = ModuleFileName(m_hModule);
    // The cut keeps the backslash: from C:\drv\x.dll it leaves C:\drv\, to which the library name
    // is appended directly.
    const size_t iSlash = strModule.rfind(u'\\');
    const std::string strFolder = iSlash != std::u16string::npos ? AnsiOfWide(strModule.substr(0, iSlash + 1).c_str())
                                                                 : std::string();
    if (strFolder.size() + cchDll < kcchDelayLoadPath) {
      strPath = strFolder + pszDll;
      if (!fPlainMode)
        X_DEBUG_MSG(DebugMessageCategories::entry, u"@@@>> %s: Delay loading DLL: %S (%S)", strModule.c_str(),
                    pszDll, strPath.c_str());
      hLib = LoadByFullPath(strPath);
    }
  }
  if (hLib == nullptr) {
    // Then the version-3 folder of the machine's printer drivers.
    char szDriverDirectory[kcchDelayLoadPath] = {};
    DWORD cbNeeded = 0;
    // Null for server and environment asks for the local machine and the caller's own environment.
    if (GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szDriverDirectory),
                                   sizeof(szDriverDirectory), &cbNeeded)) {
      const std::string strCandidate = std::string(szDriverDirectory) + "\\3\\" + pszDll;
      if (strCandidate.size() < kcchDelayLoadPath) {
        strPath = strCandidate;
        if (!fPlainMode) X_DEBUG_MSG(DebugMessageCategories::entry, u"Delay loading DLL: %S", strPath.c_str());
        hLib = LoadByFullPath(strPath);
      }
    }
  }
  if (hLib == nullptr) {
    if (fPlainMode) {
      ShowDelayLoadBox(u"Delay load of DLL failed during LoadLibrary", WideOfAnsi(strPath.c_str()).c_str());
      return nullptr;
    }
    // Read before the assertion, whose formatting and display can change the thread's last error.
    const DWORD dwError = GetLastError();
    X_ASSERT((0 != hLib), u"Delay load of DLL failed during LoadLibrary for: %S.\n\n%s", strPath.c_str(),
             OrdanUtilities::FormatLastErrorDisplayString(dwError, true).GetLpcwstr());
    // Put back because ThrowDelayLoadDllLoadFailureException reads the last error itself. That
    // function does not return, so hLib is not null from here on.
    SetLastError(dwError);
    ThrowDelayLoadDllLoadFailureException(pszDll);
  }

  try {
    OwnedCriticalResource oLock(goDelayLoaderLock);
    bool fRecorded = false;
    // The comparison respects case, so one library imported under two spellings is recorded twice.
    for (const std::string& krstrDll : m_vLoadedLibraries) fRecorded = fRecorded || krstrDll == pszDll;
    // Set before the append, so that running out of memory there does not leave the library marked
    // as unbound.
    if (IsUtilitiesLibraryName(pszDll)) m_fUtilitiesLibraryLoaded = true;
    if (!fRecorded) m_vLoadedLibraries.emplace_back(pszDll);
  } catch (const std::bad_alloc&) {
    // Not recorded: the library stays loaded when the module goes.
  }
  return hLib;
}

FARPROC XDliNotifyHook2(unsigned dliNotify, PDelayLoadInfo pdli) {
  // The hook type has one return type for all notifications. For the step before a load the helper
  // takes the value as a module handle, hence the cast.
  return reinterpret_cast<FARPROC>(gTheDllDelayLoader.NotifyHook(dliNotify, pdli));
}

FARPROC DllDelayLoader::DelayLoadFailureHook(unsigned, PDelayLoadInfo) { return nullptr; }

void ThrowDelayLoadDllLoadFailureException(LPCSTR pszDll) {
  // The failed load's error must still be the thread's last error on entry, so it is read before
  // anything else.
  const DWORD dwError = GetLastError();
  X_THROW(ExceptionDelayLoadDllLoadFailure,
          u"Failed to load %S. Make sure the DLL exists, is valid, and that you have included the following on the "
          u"linker command line: /DELAYLOAD:%S /DELAY:UNLOAD\r\n\r\n%s",
          pszDll, pszDll, OrdanUtilities::FormatLastErrorDisplayString(dwError, true).GetLpcwstr());
}
