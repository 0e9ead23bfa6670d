#pragma once
// Lets a process pick up changes of the debug configuration while it runs,
// and lets another party empty the debug log without stopping the process.
// One worker thread waits for a configuration change, a request to clear the
// log, or the stop signal: a change re-reads the configuration (and closes
// the log file when its name changed, so that the next line opens the new
// one); a clear request empties the log file.
//
// No component of the system starts one; a host that wants live
// reconfiguration asks the debug message manager
// (DebugMessageManager::StartConfigurationUpdater). The owner sets the stop
// signal before it destroys the updater; the destructor then waits for the
// worker, and it stops the worker itself should the owner not have done so,
// so the worker never outlives what it uses.
#include <thread>

#include "CXString.h"
#include "DebugConfigSignal.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class DebugMessageConfiguration;
class DebugMessageHelperInterface;

class TOOLBASE_API DebugConfigUpdater {
 public:
  DebugConfigUpdater(DebugMessageConfiguration& roConfiguration, DebugMessageHelperInterface& roHelper,
                     DebugConfigSignal& roStopSignal, LPCWSTR pszChangeEventName, LPCWSTR pszClearLogEventName);
  ~DebugConfigUpdater();
  DebugConfigUpdater(const DebugConfigUpdater&) = delete;
  DebugConfigUpdater& operator=(const DebugConfigUpdater&) = delete;

  // Set to ask for a re-read of the configuration / an empty log.
  DebugConfigSignal& GetDebugConfigChangeHandle() { return m_oDebugConfigChange; }
  DebugConfigSignal& GetDebugConfigClearLogHandle() { return m_oClearLogEvent; }
  // Set by the worker when it leaves.
  DebugConfigSignal& GetUpdateThreadExitEvent() { return m_oThreadExitEvent; }
  std::thread& GetUpdateThreadHandle() { return m_oUpdateThread; }

  // The worker's procedure; returns 0.
  static DWORD UpdaterThread(DebugConfigUpdater* poUpdater);

 private:
  void ReReadConfiguration(CXString& rcsLogFileName);

  DebugConfigSignal m_oThreadExitEvent;
  DebugConfigSignal& m_roStopSignal;
  DebugConfigSignal m_oDebugConfigChange;
  DebugConfigSignal m_oClearLogEvent;
  DebugConfigSignal m_oQuitEvent;  // set by the destructor
  DebugMessageConfiguration& m_roConfiguration;
  DebugMessageHelperInterface& m_roHelper;
  std::thread m_oUpdateThread;
};
