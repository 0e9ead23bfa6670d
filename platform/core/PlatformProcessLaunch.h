#pragma once
// Starting, waiting for and looking at processes.
//
// A program is started from an explicit executable and an argument vector,
// never through a shell and never by a search path. The executable is the
// first token of the command line: the quoted text when it starts with a
// quote; otherwise the text up to and including the first ".exe" that ends
// a token, else up to the first blank. So an unquoted
// "C:\Program Files\x\y.exe /p" runs "C:\Program Files\x\y.exe" and never
// "C:\Program.exe". A path that is not absolute is taken against the
// current directory. The arguments follow the platform's command-line
// rules (quotes and the backslashes before them).
//
// Process handles are waitable kernel objects, signalled when the process
// has ended. There are no input queues of other processes: WaitForInputIdle
// answers at once for any live or ended process.
#include <string>
#include <vector>

#include "PlatformHandles.h"
#include "PlatformTypes.h"

#define CREATE_NEW_CONSOLE 0x00000010u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define STARTF_FORCEOFFFEEDBACK 0x00000080u
#define STILL_ACTIVE 259u
#define PROCESS_TERMINATE 0x0001u
#define PROCESS_VM_READ 0x0010u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u
#define TH32CS_SNAPPROCESS 0x00000002u
// There are no consoles: the flag changes nothing.
#define CREATE_NO_WINDOW 0x08000000u

typedef struct _STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;
static_assert(sizeof(STARTUPINFOW) == 104, "STARTUPINFOW layout");

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

typedef struct tagPROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
} PROCESSENTRY32W, *LPPROCESSENTRY32W;
static_assert(sizeof(PROCESSENTRY32W) == 568, "PROCESSENTRY32W layout");

// lpCommandLine is not changed. An environment block is narrow unless
// CREATE_UNICODE_ENVIRONMENT is given. Errors: ERROR_FILE_NOT_FOUND /
// ERROR_PATH_NOT_FOUND for a missing program, ERROR_ACCESS_DENIED for one
// that may not run, ERROR_INVALID_PARAMETER for an empty command line.
PLATCORE_API BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                                 LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes,
                                 BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment,
                                 LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                                 LPPROCESS_INFORMATION lpProcessInformation);
// As CreateProcessW; the new process runs as the token's identity (there is
// no real switch of the Linux account: the identity is recorded for the
// token queries of that process).
PLATCORE_API BOOL CreateProcessAsUserW(HANDLE hToken, LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                                       LPSECURITY_ATTRIBUTES lpProcessAttributes,
                                       LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                                       DWORD dwCreationFlags, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory,
                                       LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);
// STILL_ACTIVE while it runs.
PLATCORE_API BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// 0 for a process handle, WAIT_FAILED (ERROR_INVALID_HANDLE) otherwise.
PLATCORE_API DWORD WaitForInputIdle(HANDLE hProcess, DWORD dwMilliseconds);
// A handle of any live process; ERROR_INVALID_PARAMETER when there is none.
PLATCORE_API HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
PLATCORE_API DWORD GetProcessId(HANDLE Process);
PLATCORE_API BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
// The process's executable in Windows form (the calling process's as
// GetModuleFileNameW gives it); results as GetModuleFileNameW.
PLATCORE_API DWORD GetModuleFileNameExW(HANDLE hProcess, HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
PLATCORE_API BOOL QueryFullProcessImageNameW(HANDLE hProcess, DWORD dwFlags, LPWSTR lpExeName, PDWORD lpdwSize);
// The processes of the machine, from /proc.
PLATCORE_API HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID);
PLATCORE_API BOOL Process32FirstW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe);
PLATCORE_API BOOL Process32NextW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe);
// The calling process's command line: its arguments, quoted where needed.
PLATCORE_API LPWSTR GetCommandLineW();

namespace plat {

// The executable and the argument vector (arguments only) of a command line
// by the rules above; false for an empty one.
PLATCORE_API bool SplitCommandLine(const char16_t* pszCommandLine, std::u16string& rstrProgram,
                                   std::vector<std::u16string>& rvArguments);
// Tests give the process another command line (null: its own again).
PLATCORE_API void SetCommandLineForTesting(const char16_t* pszCommandLine);

}  // namespace plat
