#pragma once
// The process's transceive channel to the port monitor (a printer handle of
// the spooler) and the lock under which it is read and replaced.
//
// The channel is shared-owned: an exchange holds a lease on it, replacing or
// clearing it drops the holder's reference, and the handle closes when the
// last lease ends, never under an exchange that is still running.
#include <memory>

#include "CriticalResource.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API OrdanPortMonitorHandler {
 public:
  OrdanPortMonitorHandler();
  // Drops the held channel.
  ~OrdanPortMonitorHandler();
  OrdanPortMonitorHandler(const OrdanPortMonitorHandler&) = delete;
  OrdanPortMonitorHandler& operator=(const OrdanPortMonitorHandler&) = delete;

  // Drops the channel held so far (when it is not hNew) and keeps hNew.
  void Set(HANDLE hNew);
  HANDLE Get() const;
  // A lease on the held channel for one exchange; its get() is the handle.
  std::shared_ptr<void> Acquire() const;
  // A channel is open when its handle is neither null nor all ones.
  static bool IsValidHandle(HANDLE h);

 private:
  std::shared_ptr<void> m_spXCV;
  mutable CriticalResource m_oLock;
};
