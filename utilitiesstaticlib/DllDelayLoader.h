#pragma once
// The module's delay-load hook. Every module carries one loader; its hook
// XDliNotifyHook2 serves the module's delay-loaded bindings only between
// process attach (SafeToDelayLoadNow) and the start of the module's static
// destruction, loads a library that is not yet in the process from the
// module's own folder and then from the version-3 folder of the printer
// drivers, by full path, and records each library it bound (once, by the
// name the import gives). The destructor unloads the recorded libraries in
// the order they were recorded.
//
// Reports: plain mode (message boxes) while the module's utilities library
// is delay-loaded and not yet bound, or when the library concerned is the
// utilities library itself; the diagnostics of the utilities library
// otherwise.
#include <atomic>
#include <string>
#include <vector>

#include "PlatformDelayLoad.h"
#include "PlatformTypes.h"

class DllDelayLoader {
 public:
  // fUtilitiesLibraryDelayLoaded: the module delay-loads the utilities
  // library (constant per module).
  explicit DllDelayLoader(bool fUtilitiesLibraryDelayLoaded = false);
  virtual ~DllDelayLoader();
  // Nothing to show: the loaded libraries are reported as they load.
  virtual void Dump() const {}
  DllDelayLoader(const DllDelayLoader&) = delete;
  DllDelayLoader& operator=(const DllDelayLoader&) = delete;

  // The module's loader.
  static DllDelayLoader& GetModuleDelayLoader();

  // Called by the entry point once process attach is complete.
  void SafeToDelayLoadNow();
  // Whether a delay load would be served now: after process attach and
  // before destruction.
  bool IsSafeToDelayLoad() const;
  bool HasDestructorBeenCalled() const { return m_fDestructorCalled; }
  bool IsUtilitiesLibraryLoaded() const;
  bool HasUtilitiesDllHasBeenDelayLoaded() const { return IsUtilitiesLibraryLoaded(); }
  // The utilities library may be called without binding it: the module does
  // not delay-load it, or it is bound already. Diagnostics that need it ask
  // this first, so that they never cause it to be loaded.
  bool AreUtilitiesAvailable() const { return !m_fUtilitiesLibraryDelayLoaded || IsUtilitiesLibraryLoaded(); }
  // The names of the libraries the hook bound, in recording order.
  std::vector<std::string> GetLoadedLibraries() const;

  // The hook's work for this loader (XDliNotifyHook2 calls it on the
  // module's loader): a module handle or null.
  HMODULE NotifyHook(unsigned dliNotify, PDelayLoadInfo pdli);
  // The module's failure hook: declines every failure, so that the helper
  // raises its own delay-load exception.
  static FARPROC DelayLoadFailureHook(unsigned dliNotify, PDelayLoadInfo pdli);

 private:
  // Plain mode for a load of that library (null: none concerned).
  bool IsPlainMode(LPCSTR pszDll) const;
  void ReportFatalError(LPCSTR pszDll, LPCWSTR pszText, LPCWSTR pszDiagnosticAdvice) const;
  HMODULE LoadByFullPath(const std::string& krstrPath) const;

  volatile bool m_fSafeToLoad;
  volatile bool m_fDestructorCalled;
  const bool m_fUtilitiesLibraryDelayLoaded;
  std::atomic<bool> m_fUtilitiesLibraryLoaded;  // changed under the module's delay-load lock
  std::vector<std::string> m_vLoadedLibraries;  // guarded by that lock
  HMODULE m_hModule;                    // the module that carries this loader's code
};

// The module's notification hook, registered with the platform for the
// module together with DllDelayLoader::DelayLoadFailureHook.
FARPROC XDliNotifyHook2(unsigned dliNotify, PDelayLoadInfo pdli);

// Raises ExceptionDelayLoadDllLoadFailure for a library that could not be
// loaded, with the thread's last-error text.
[[noreturn]] void ThrowDelayLoadDllLoadFailureException(LPCSTR pszDll);
