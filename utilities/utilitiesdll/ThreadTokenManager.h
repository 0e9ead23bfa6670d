#pragma once
// A duplicate of the impersonation token of the thread that made the
// object, so that worker threads started later can act as the same
// identity. The handle is fixed at construction and closed at destruction;
// SetThreadToken may be called from any thread in between.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API ThreadTokenManager {
 public:
  ThreadTokenManager();
  virtual ~ThreadTokenManager();
  ThreadTokenManager(const ThreadTokenManager&) = delete;
  ThreadTokenManager& operator=(const ThreadTokenManager&) = delete;
  virtual void Dump() const {}

  // Sets the captured token on the calling thread; nothing when the creating
  // thread had none. No caller reads the result.
  bool SetThreadToken();
  // True when the calling thread acts as an identity of its own (it holds an
  // impersonation token); false without a report when it has none or its
  // token cannot be opened (error 5).
  static bool IsThisThreadImpersonating();

 private:
  HANDLE m_hThreadToken;
};
