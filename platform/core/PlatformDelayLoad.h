#pragma once
// Delay loading: imports of a module that are bound on their first call, by
// the platform's helper, through the module's notification hook.
//
// Modules here are shared objects that bind all their imports when they are
// loaded, so nothing is delay-loaded by itself. A module registers its hooks
// as it would set them in its data; DelayLoadBinding is the first call of a
// delay-loaded import of that module and runs the helper's steps:
//   1. dliStartProcessing: a non-null answer of the hook is the function.
//   2. When the library is not yet bound for the module: dliNotePreLoadLibrary;
//      the hook's module handle is taken, else the default loading, which
//      finds nothing (names are bare and nothing is searched for); failing
//      that, the failure hook with dliFailLoadLib. The handle is kept as the
//      module's binding of that library.
//   3. dliNotePreGetProcAddress; the hook's answer, else GetProcAddress;
//      failing that, the failure hook with dliFailGetProc.
//   4. dliNoteEndProcessing.
// A failure that the hooks do not mend raises DelayLoadFailure, the
// platform's delay-load exception. No lock is held while a hook runs.
#include <exception>
#include <string>

#include "PlatformTypes.h"
#include "PlatformVersion.h"

enum {
  dliStartProcessing = 0,
  dliNoteStartProcessing = dliStartProcessing,
  dliNotePreLoadLibrary = 1,
  dliNotePreGetProcAddress = 2,
  dliFailLoadLib = 3,
  dliFailGetProc = 4,
  dliNoteEndProcessing = 5,
};

typedef struct DelayLoadProc {
  BOOL fImportByName;
  union {
    LPCSTR szProcName;
    DWORD dwOrdinal;
  };
} DelayLoadProc;

typedef struct DelayLoadInfo {
  DWORD cb;          // size of this structure
  const void* pidd;  // the import's descriptor: none here, null
  FARPROC* ppfn;     // where the bound function is stored
  LPCSTR szDll;      // the library's name as the import names it
  DelayLoadProc dlp;
  HMODULE hmodCur;   // the library's handle once loaded
  FARPROC pfnCur;    // the function once found
  DWORD dwLastError;
} DelayLoadInfo, *PDelayLoadInfo;
typedef const DelayLoadInfo* PCDelayLoadInfo;

typedef FARPROC (*PfnDliHook)(unsigned dliNotify, PDelayLoadInfo pdli);

// The code of the exception that fails a binding: ERROR_MOD_NOT_FOUND or
// ERROR_PROC_NOT_FOUND under the helper's facility.
#define VcppException(sev, err) ((sev) | (0x6d << 16) | (err))
#define ERROR_SEVERITY_ERROR 0xC0000000u

namespace plat {

class PLATCORE_API DelayLoadFailure : public std::exception {
 public:
  DelayLoadFailure(DWORD dwCode, const DelayLoadInfo& krInfo);
  const char* what() const noexcept override;
  DWORD GetCode() const { return m_dwCode; }
  const std::string& GetDllName() const { return m_strDll; }
  DWORD GetLastErrorValue() const { return m_dwLastError; }

 private:
  DWORD m_dwCode;
  std::string m_strDll;
  DWORD m_dwLastError;
  std::string m_strWhat;
};

// Registers the module's notification and failure hooks (either may be
// null). Both null: the module goes; its hooks and bindings are forgotten
// (the bound libraries keep their references).
PLATCORE_API void SetDelayLoadHooks(HMODULE hModule, PfnDliHook pfnNotifyHook, PfnDliHook pfnFailureHook);

// The first call of a delay-loaded import of the module: the function, or
// DelayLoadFailure. The library name is kept as given.
PLATCORE_API FARPROC DelayLoadBinding(HMODULE hModule, LPCSTR pszDll, LPCSTR pszProcName);

// Unloads a library the module bound (the name compared exactly, case
// included): frees the bound handle once and forgets the binding, so that a
// later call binds it again. FALSE when the module has no such binding.
PLATCORE_API BOOL UnloadDelayLoadedDll(HMODULE hModule, LPCSTR pszDll);

// Whether the module has a binding of that library (exact name).
PLATCORE_API bool IsDelayLoadedDllBound(HMODULE hModule, LPCSTR pszDll);

}  // namespace plat
