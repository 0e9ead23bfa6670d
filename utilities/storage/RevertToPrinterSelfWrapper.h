#pragma once
// A scope in which a spooler thread that serves a print client may drop the
// client's identity, so that the spooler's own account does the work; the
// identity is given back when asked or when the scope ends. When the scope
// ends and the identity cannot be given back, the thread acts as the
// anonymous logon (never as the spooler) and the token is closed.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API RevertToPrinterSelfWrapper {
 public:
  RevertToPrinterSelfWrapper();
  virtual ~RevertToPrinterSelfWrapper();
  RevertToPrinterSelfWrapper(const RevertToPrinterSelfWrapper&) = delete;
  RevertToPrinterSelfWrapper& operator=(const RevertToPrinterSelfWrapper&) = delete;
  virtual void Dump() const {}

  // True when a client token was taken and saved (false when one is already
  // saved or the thread impersonated nobody).
  bool RemoveImpersonationToken();
  // The same, only when the driver runs in the spooler; elsewhere false.
  bool RemoveImpersonationTokenOnlyIfInSpooler();
  // True when the saved token was given back. A failure is reported and
  // keeps the token; the caller's operation should fail with it.
  bool RestoreImpersonationToken();
  // The client token that the calling thread's innermost wrapper saved and
  // has not given back: the print client this spooler thread serves. Null
  // when none. The wrapper keeps the token; a caller impersonates it
  // without closing it, and only while the wrapper lives.
  static HANDLE GetSavedPrinterClientToken();

 private:
  void Unlink();

  HANDLE m_hPrinterClientToken;
  RevertToPrinterSelfWrapper* m_pOuterHolder;  // the thread's previous holder of a token
};
