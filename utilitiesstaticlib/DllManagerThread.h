#pragma once
// Keeps a plug-in module and its utilities library loaded for a short while
// after its last session (UI object) went, so that the churn of sessions of
// a host does not unload and reload them each time.
//
// While sessions are open nothing happens. When the last one closes, a
// worker thread that holds a reference of its own on the module (and one on
// the module's "toolbase.dll") waits up to the time budget for a new
// session, in steps of the check interval, after each of which it ends at
// once when none of the core drivers' UI libraries is loaded any more. A new
// session in time keeps everything loaded; otherwise the thread releases its
// references and ends with FreeLibraryAndExitThread. Libraries are loaded by
// full path only, from the module's own folder. A worker still running when
// the manager is destroyed (the process is ending: the worker's reference
// keeps the module until then) is stopped and waited for first, and leaves
// the module to the process; one that ended itself is waited for too, so
// its end comes before the unloads of the module's last destructors.
//
// Tuning: "Software\Ordan\PrinterDriver\V5.0" of the machine, read once at
// construction (REG_DWORD values only; anything else keeps the defaults):
// DisableUiPluginOwnerThread non-zero disables the thread; only when it
// exists and is 0 are the four budgets and intervals read.
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "PlatformThreads.h"
#include "PlatformTypes.h"

class DllManagerThread {
 public:
  // The module that carries this code, watching the two core drivers' UI
  // libraries ("unidrvui.dll", "ps5ui.dll").
  DllManagerThread();
  // The module the thread keeps loaded and the libraries whose unload lets
  // it end early.
  DllManagerThread(HMODULE hModule, const std::vector<std::u16string>& krvBaseDriverLibraries);
  ~DllManagerThread();
  DllManagerThread(const DllManagerThread&) = delete;
  DllManagerThread& operator=(const DllManagerThread&) = delete;

  void SessionStarted();
  void SessionEnded();
  // Set by the start of a document unless disabled: the budgets for
  // printing apply from then on.
  void SetPrinting();

  // True when it started the thread (false when it runs already, or the
  // module reference or the thread could not be had).
  bool StartWorkerThread();
  // The thread routine: 1 after a normal run, 0 for a missing manager or
  // after an exception.
  static DWORD ThreadFunctionForDllManagerThread(LPVOID pvManager);
  // The loop; ends the thread while it is marked running.
  void WorkerThread();
  // Ends the worker thread (called on it): releases the module reference,
  // unless the manager is being destroyed.
  void EndWorkerThread();
  // Debug report of the gaps, largest first, and their average.
  void ReportTimeGapsBetweenSessions();

  bool IsDisabled() const { return m_fDisabled; }
  DWORD GetTimeBudget() const { return m_dwTimeBudget; }
  DWORD GetTimeBudgetWhilePrinting() const { return m_dwTimeBudgetWhilePrinting; }
  DWORD GetCheckInterval() const { return m_dwCheckInterval; }
  DWORD GetCheckIntervalWhilePrinting() const { return m_dwCheckIntervalWhilePrinting; }
  bool IsPrinting() const { return m_fPrinting; }
  LONG GetOpenSessions() const { return m_lOpenSessions.load(); }
  bool IsRunning() const;
  // The recorded gaps, smallest first.
  std::vector<DWORD> GetTimeGaps() const;
  // Waits until the worker thread started last has ended; false on timeout
  // or when none was ever started.
  bool WaitForWorkerThreadEnd(DWORD dwMilliseconds) const;

 private:
  void ReadTuningValues();
  // Stops a running worker and waits for the end of the one started last,
  // running or not (never on the worker).
  void StopWorkerThreadForDestruction();
  bool IsAnyBaseDriverLibraryLoaded() const;
  // The module's full path in the ANSI code page; empty when it has none.
  std::string GetModulePathA() const;

  bool m_fDisabled;
  DWORD m_dwTimeBudget;
  DWORD m_dwTimeBudgetWhilePrinting;
  bool m_fPrinting;
  DWORD m_dwCheckInterval;
  DWORD m_dwCheckIntervalWhilePrinting;
  std::vector<std::u16string> m_vBaseDriverLibraries;
  std::atomic<LONG> m_lOpenSessions;
  std::atomic<DWORD> m_dwLastSessionEnd;  // 0: never
  std::multiset<DWORD> m_msTimeGaps;
  bool m_fRunning;
  std::atomic<bool> m_fDestroying;
  HMODULE m_hSelfReference;
  HANDLE m_hThread;
  HANDLE m_hSessionsEndedEvent;
  HANDLE m_hNewSessionEvent;
  mutable CRITICAL_SECTION m_oLock;
  HMODULE m_hModule;  // the module kept loaded
};
