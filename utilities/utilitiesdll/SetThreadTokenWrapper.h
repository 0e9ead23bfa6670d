#pragma once
// A scope in which a thread that impersonates nobody acts as a user token
// the caller holds (and keeps open for the scope); the thread reverts to the
// process identity when the scope ends. A thread that already impersonates
// keeps its identity.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API SetThreadTokenWrapper {
 public:
  SetThreadTokenWrapper();
  explicit SetThreadTokenWrapper(HANDLE hUserToken);
  // Reverts the thread when a token was applied.
  virtual ~SetThreadTokenWrapper();
  SetThreadTokenWrapper(const SetThreadTokenWrapper&) = delete;
  SetThreadTokenWrapper& operator=(const SetThreadTokenWrapper&) = delete;
  virtual void Dump() const {}

  // A null or all-ones handle is reported; false also when the thread
  // already impersonates (no report) or the token cannot be set.
  bool ApplyImpersonationToken(HANDLE hUserToken);
  // Reverts the thread now; the destructor reverts once more.
  bool RemoveImpersonationToken();
  bool HaveAppliedImpersonationToken() const { return m_fHaveAppliedImpersonationToken; }
  static bool IsThisThreadImpersonating();

 private:
  bool m_fHaveAppliedImpersonationToken;
};
