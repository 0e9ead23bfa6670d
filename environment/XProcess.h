#pragma once
// Starting and waiting for processes, and the questions about processes and
// tokens: executable names, parents, owners, the process's own token and the
// token of the user logged on to the calling client's session.
//
// An object owns every handle it holds (the two tokens and the process and
// thread handles of the last launch) and closes them when destroyed. It is
// used by one thread at a time; its waits pump that thread's messages.
#include "CXString.h"
#include "PlatformProcessLaunch.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

typedef struct _TOKEN_PRIVILEGES TOKEN_PRIVILEGES;

class TOOLBASE_API XProcess {
 public:
  XProcess();
  virtual ~XProcess();
  XProcess(const XProcess&) = delete;
  XProcess& operator=(const XProcess&) = delete;

  // The program is the command line's first token (quoted, or up to its
  // ".exe"), started directly with the rest as its arguments: no shell and
  // no search path. Nonzero when it started; the handles stay in m_pi.
  int SpawnProcess(const CXString& krcsCommandLine, DWORD dwCreationFlags, const CXString* pcsWorkingFolder);
  int SpawnProcessAsUser(HANDLE hToken, const CXString& krcsCommandLine, DWORD dwCreationFlags,
                         const CXString* pcsWorkingFolder);
  // 1 when the process started and reached input idle.
  int SpawnProcessSynchronized(const CXString& krcsCommandLine, DWORD dwCreationFlags);
  // The exit code, 0 when none was had; the handles are closed afterwards.
  DWORD SpawnProcessAndWait(const CXString& krcsCommandLine, DWORD dwCreationFlags);
  // Waits in intervals, pumping the thread's messages between them; true
  // when the process has ended, false when the wait failed. A quit message
  // is posted again for the caller's loop.
  bool WaitForProcess(HANDLE hProcess, DWORD dwInterval);
  bool WaitForProcess(HANDLE hProcess);
  bool WaitForInputIdleProcess(HANDLE hProcess, DWORD dwInterval);
  bool WaitForInputIdleProcess(HANDLE hProcess);
  void CloseProcessAndThreadHandles();

  // Full path of a process's executable; empty for 0 or one that cannot be read.
  static CXString GetProcessExecutableName(DWORD dwProcessId);
  // The process (0: the calling one) with its parent in th32ParentProcessID.
  bool GetParentPID(PROCESSENTRY32W& rEntry, DWORD dwProcessId);
  // The account name (no domain) of the process's user; throws ExceptionProcessFailure.
  CXString GetProcessOwner(HANDLE hProcess);
  CXString GetProcessOwner();
  // Throws ExceptionUserFailure.
  HANDLE CreateProcessToken(DWORD dwDesiredAccess);
  HANDLE GetProcessToken() const { return m_hProcessToken; }
  void CloseProcessToken();
  // The token of the user of the calling client's session: the session of
  // the calling application's process when the spooler names one, else the
  // session of the identity the thread acts as. INVALID_HANDLE_VALUE when
  // it cannot be had; never the token of another session. The duplicate is
  // not inheritable.
  HANDLE GetTokenForLoggedInUser();
  void FreeUserToken();

  PROCESS_INFORMATION m_pi;

 private:
  bool EnableTokenPrivilege(HANDLE hToken, const CXString& krcsPrivilege, TOKEN_PRIVILEGES& rPrevious);
  // Pumps the calling thread's waiting messages; a quit message is posted
  // again and ends the pumping.
  static void PumpMessages();

  HANDLE m_hProcessToken;
  HANDLE m_hUserToken;
  STARTUPINFOW m_si;
};
