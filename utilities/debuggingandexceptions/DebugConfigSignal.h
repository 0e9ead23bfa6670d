#pragma once
// A waitable signal of the debug configuration updater: set by one thread,
// waited for by another, reset by the wait (auto-reset) or by hand
// (manual reset). A platform event underneath; a named one can be signalled
// by a separate configuration tool (OpenEventW + SetEvent).
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API DebugConfigSignal {
 public:
  // An empty name makes an unnamed event. When the event cannot be created
  // the signal stays without one and every wait on it fails.
  DebugConfigSignal(bool fManualReset, const CXString& krcsName);
  ~DebugConfigSignal();
  DebugConfigSignal(const DebugConfigSignal&) = delete;
  DebugConfigSignal& operator=(const DebugConfigSignal&) = delete;

  // Whether the event was signalled.
  bool Set();
  void Reset();
  bool IsSet() const;
  const CXString& GetName() const { return m_csName; }
  HANDLE GetHandle() const { return m_hEvent; }

  // Waits without a time limit until one of the signals is set and returns
  // the index of the first set one in array order, resetting it when it is
  // auto-reset. A null entry or a signal without an event makes the wait fail
  // at once: -1.
  static int WaitForAny(DebugConfigSignal* const* ppoSignals, int cSignals);

 private:
  bool m_fManualReset;
  HANDLE m_hEvent;
  CXString m_csName;
};
