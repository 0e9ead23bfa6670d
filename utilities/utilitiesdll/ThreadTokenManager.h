#pragma once
// The calling thread's impersonation state.
#include "ToolbaseExport.h"

class TOOLBASE_API ThreadTokenManager {
 public:
  // True when the calling thread acts as an identity of its own (it holds an
  // impersonation token).
  static bool IsThisThreadImpersonating();
};
