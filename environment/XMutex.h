#pragma once
// One named kernel mutex, shared by every process of the suite that agrees on
// its name. Made on the stack: construct, WaitWithRetry, work, destroy (which
// releases the mutex and closes the handle).
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API XMutex {
 public:
  // Creates or opens the mutex. A backslash is kept only after a "Global\"
  // or "Local\" prefix; every other one becomes "_". The thread's last error
  // is left as creation left it (ERROR_ALREADY_EXISTS when it existed).
  // fKeptOpen: the process opens the name once and keeps it open for every
  // later XMutex of the name (a lock taken again and again opens nothing).
  explicit XMutex(const CXString& krcsName, bool fKeptOpen = false);
  virtual ~XMutex();
  XMutex(const XMutex&) = delete;
  XMutex& operator=(const XMutex&) = delete;

  // One wait; 6 (invalid handle) when there is no mutex.
  DWORD Wait(DWORD dwMilliseconds);
  // Waits in steps of dwMilliseconds, at most dwRetries + 1 steps (all bits
  // set: no limit). True when the thread owns the mutex; a failure (also an
  // abandoned mutex, which the thread then owns) is reported and false.
  bool WaitWithRetry(DWORD dwMilliseconds, DWORD dwRetries);
  // Waits up to about ten seconds for the mutex and reports when it cannot be had.
  static void breakIfContention(const CXString& krcsName);

  const CXString& GetName() const { return m_csName; }

 private:
  HANDLE m_hMutex;
  CXString m_csName;
  bool m_fKeptOpen;
};
