#pragma once
// A scope in which the calling thread acts as the identity of a token (for
// instance the logged-in user's, for a spooler call that needs the user);
// the impersonation it applied ends with the scope. A thread that already
// impersonates keeps its identity.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API SetThreadTokenWrapper {
 public:
  SetThreadTokenWrapper();
  virtual ~SetThreadTokenWrapper();
  SetThreadTokenWrapper(const SetThreadTokenWrapper&) = delete;
  SetThreadTokenWrapper& operator=(const SetThreadTokenWrapper&) = delete;

  // True when the token was applied; false for an invalid token (reported),
  // a thread that already impersonates, or a failed SetThreadToken (reported).
  bool ApplyImpersonationToken(HANDLE hUserToken);
  // Ends the impersonation; a failure is reported.
  bool RemoveImpersonationToken();
  static bool IsThisThreadImpersonating();

 private:
  bool m_fApplied;
};
