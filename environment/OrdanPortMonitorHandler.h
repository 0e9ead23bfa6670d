#pragma once
// The process's transceive channel to the port monitor (a printer handle of
// the spooler) and the lock under which it is read, replaced and closed.
#include "CriticalResource.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API OrdanPortMonitorHandler {
 public:
  OrdanPortMonitorHandler();
  // Closes a held channel.
  ~OrdanPortMonitorHandler();
  OrdanPortMonitorHandler(const OrdanPortMonitorHandler&) = delete;
  OrdanPortMonitorHandler& operator=(const OrdanPortMonitorHandler&) = delete;

  // Closes the channel held so far (when it is not hNew) and keeps hNew.
  void Set(HANDLE hNew);
  HANDLE Get() const;
  // A channel is open when its handle is neither null nor all ones.
  static bool IsValidHandle(HANDLE h);

 private:
  HANDLE m_hXCV;
  mutable CriticalResource m_oLock;
};
