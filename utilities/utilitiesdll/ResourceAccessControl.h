#pragma once
// Names of the per-user registry areas, taken from the owner of the calling
// thread.
#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API ResourceAccessControl {
 public:
  // The SID text of the thread's user (the process's user when the thread
  // acts as nobody else); when neither token opens, "S-LOW" for access
  // denied, "S-ANONYMOUS" for an anonymous session, else "S-UNKNOWN". The local system
  // account is ".DEFAULT" inside the print connector service.
  static CXString GetNameBasedOnThreadOwner();
  // The thread owner's name for registry keys: the service accounts
  // (S-1-5-NN) share "S-1-5-XX", except that with
  // fSystemAccountAsDefaultProfile the local system account is ".DEFAULT".
  static CXString CreateRegKeyNameBasedOnThreadOwner(bool fSystemAccountAsDefaultProfile);
  // ".DEFAULT" when true, "S-1-5-XX" when false.
  static CXString GetRegKeyNameForSystemAccounts(bool fSystemAccountAsDefaultProfile);

 private:
  static void GetSIDForUPCQueue(CXString& rcsName);
};
