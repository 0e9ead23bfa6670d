#pragma once
// A waitable signal of the debug configuration updater: set by one thread,
// waited for by another, reset by the wait (auto-reset) or by hand
// (manual reset). Stands where the platform's events serve on Windows; the
// platform layer has no events yet, so a signal is reached only inside the
// process.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API DebugConfigSignal {
 public:
  // The name is kept for the tool that would signal the event by name.
  DebugConfigSignal(bool fManualReset, const CXString& krcsName);
  ~DebugConfigSignal();
  DebugConfigSignal(const DebugConfigSignal&) = delete;
  DebugConfigSignal& operator=(const DebugConfigSignal&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  const CXString& GetName() const { return m_csName; }

  // Waits without a time limit until one of the signals is set and returns
  // the index of the first set one in array order, resetting it when it is
  // auto-reset. A null entry makes the wait fail at once: -1.
  static int WaitForAny(DebugConfigSignal* const* ppoSignals, int cSignals);

 private:
  bool m_fManualReset;
  bool m_fSet;
  CXString m_csName;
};
