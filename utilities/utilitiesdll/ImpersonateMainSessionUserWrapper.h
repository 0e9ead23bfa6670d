#pragma once
// A scope in which a spooler thread acts as the user of the first active
// terminal session (for work that needs that user's network credentials).
// The thread's previous impersonation, if any, is put back at the end.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API ImpersonateMainSessionUserWrapper {
 public:
  // With fOnlyInSpooler, nothing happens outside the spooler. Without an
  // active session the failure is reported and nobody is impersonated.
  explicit ImpersonateMainSessionUserWrapper(bool fOnlyInSpooler = true);
  virtual ~ImpersonateMainSessionUserWrapper();
  ImpersonateMainSessionUserWrapper(const ImpersonateMainSessionUserWrapper&) = delete;
  ImpersonateMainSessionUserWrapper& operator=(const ImpersonateMainSessionUserWrapper&) = delete;

 private:
  HANDLE m_hUserToken;
  HANDLE m_hPreviousToken;  // the thread's impersonation before the scope, or null
};
