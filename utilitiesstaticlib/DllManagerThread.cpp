/*
 * Keeps the module loaded while sessions are open and for a short time after the last one, so that
 * sessions in quick succession find it still in memory. SessionStarted and SessionEnded count the
 * sessions and signal a worker thread, which holds an extra reference to the module. The worker
 * waits for the sessions to end, then for a new one within a time budget, and when none comes it
 * releases the reference and ends. Two events carry the wake-ups, and m_oLock guards the thread
 * handle, the self reference, the running flag and the recorded gaps. The destructor stops the
 * worker before it takes any of these apart.
 */
#include "DllManagerThread.h"

#include <cxxabi.h>

#include <new>

#include "CXString.h"
#include "CodeModules.h"
#include "CodePages.h"
#include "DebugMessageManager.h"
#include "DllDelayLoader.h"
#include "LastError.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformThreadCreation.h"
#include "PlatformTime.h"
#include "Registry.h"

namespace {

// Path buffers of the module and the libraries it loads, terminator included.
constexpr size_t kcchManagerPath = 261;

// All four are in milliseconds. A budget is the whole time to wait for a new session; an interval
// divides it into slices, with a look at the base driver libraries before each slice.
constexpr DWORD kdwDefaultTimeBudget = 250;
constexpr DWORD kdwDefaultTimeBudgetWhilePrinting = 850;
constexpr DWORD kdwDefaultCheckInterval = 180;
constexpr DWORD kdwDefaultCheckIntervalWhilePrinting = 450;

constexpr WCHAR kszTuningKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0";

// Asked before the worker's messages, so that a message never causes the utilities library to be
// loaded.
bool AreUtilitiesAvailable() { return DllDelayLoader::GetModuleDelayLoader().AreUtilitiesAvailable(); }

// A REG_DWORD value of the open key; false when absent or of another type.
bool ReadDwordValue(HKEY hKey, LPCWSTR pszName, DWORD& rdwValue) {
  DWORD dwType = 0;
  DWORD dwData = 0;
  DWORD cbData = sizeof(dwData);
  if (RegQueryValueExW(hKey, pszName, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwData), &cbData) !=
          ERROR_SUCCESS ||
      dwType != REG_DWORD || cbData != sizeof(dwData))
    return false;
  // Written only after the checks have passed, so a failed read leaves the caller's value as it
  // was.
  rdwValue = dwData;
  return true;
}

// The address of a static object in this code lies in the module that contains it, whichever
// program loaded that module.
HMODULE ModuleOfThisManagerCode() {
  static const int kiAnchor = 0;
  return plat::GetModuleOfAddress(&kiAnchor);
}

// Raises the debug indentation for the lifetime of the holder.
class RaisedDebugIndent {
 public:
  // Remembers whether it raised the level, so the destructor lowers exactly what was raised, also
  // when an exception leaves the scope.
  explicit RaisedDebugIndent(bool fRaise) : m_fRaised(fRaise) {
    if (m_fRaised) GetDebugMessageManager().IncrementIndentLevel();
  }
  ~RaisedDebugIndent() {
    if (m_fRaised) GetDebugMessageManager().DecrementIndentLevel();
  }
  RaisedDebugIndent(const RaisedDebugIndent&) = delete;
  RaisedDebugIndent& operator=(const RaisedDebugIndent&) = delete;

 private:
  bool m_fRaised;
};

// kpoException is null when what was caught does not derive from std::exception.
void ShowManagerException(const std::exception* kpoException, const char16_t* pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                          __LINE__, CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}

}  // namespace

// While either of these is in the process, the worker goes on waiting until its time budget is
// spent.
DllManagerThread::DllManagerThread()
    : DllManagerThread(ModuleOfThisManagerCode(), {u"unidrvui.dll", u"ps5ui.dll"}) {}

// No thread is started here; the first SessionStarted does that. Both events reset themselves when
// a wait is satisfied and start unsignalled.
DllManagerThread::DllManagerThread(HMODULE hModule, const std::vector<std::u16string>& krvBaseDriverLibraries)
    : m_fDisabled(false),
      m_dwTimeBudget(kdwDefaultTimeBudget),
      m_dwTimeBudgetWhilePrinting(kdwDefaultTimeBudgetWhilePrinting),
      m_fPrinting(false),
      m_dwCheckInterval(kdwDefaultCheckInterval),
      m_dwCheckIntervalWhilePrinting(kdwDefaultCheckIntervalWhilePrinting),
      m_lOpenSessions(0),
      m_dwLastSessionEnd(0),
      m_fRunning(false),
      m_fDestroying(false),
      m_hSelfReference(nullptr),
      m_hThread(nullptr),
      m_hSessionsEndedEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_hNewSessionEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_oLock{},
      m_hModule(hModule) {
  InitializeCriticalSection(&m_oLock);
  // Names are cut to 260 characters, to leave room for a terminator in a buffer of
  // kcchManagerPath.
  for (const std::u16string& krstrName : krvBaseDriverLibraries)
    m_vBaseDriverLibraries.push_back(krstrName.substr(0, kcchManagerPath - 1));
  // A module must load even when its tuning cannot be read.
  try {
    ReadTuningValues();
  } catch (...) {
  }
}

DllManagerThread::~DllManagerThread() {
  // Must come first: the worker uses the events, the library names and the lock, which are all
  // taken down below. The lock goes last because the gap report still enters it.
  StopWorkerThreadForDestruction();
  m_vBaseDriverLibraries.clear();
  if (m_hSessionsEndedEvent != nullptr) CloseHandle(m_hSessionsEndedEvent);
  if (m_hNewSessionEvent != nullptr) CloseHandle(m_hNewSessionEvent);
  m_hSessionsEndedEvent = m_hNewSessionEvent = nullptr;
  m_fPrinting = false;
  if (m_hThread != nullptr) CloseHandle(m_hThread);
  m_hThread = nullptr;
  try {
    RaisedDebugIndent oIndent(AreUtilitiesAvailable());
    ReportTimeGapsBetweenSessions();
  } catch (...) {
  }
  DeleteCriticalSection(&m_oLock);
}

void DllManagerThread::StopWorkerThreadForDestruction() {
  EnterCriticalSection(&m_oLock);
  // The state is copied under the lock and the wait happens outside it. The worker needs the same
  // lock in EndWorkerThread, so waiting while holding it would block both threads for good.
  const bool kfRunning = m_fRunning;
  const HANDLE khThread = m_hThread;
  m_fDestroying = true;
  LeaveCriticalSection(&m_oLock);
  // There is nothing to wait for without a thread, and a destructor running on the worker itself
  // would wait for its own end.
  if (khThread == nullptr || GetThreadId(khThread) == GetCurrentThreadId()) return;
  if (kfRunning) {
    // Both events are signalled because the worker can be waiting on either. m_fDestroying is
    // already set by then, and the worker looks at it after each wait.
    SetEvent(m_hNewSessionEvent);
    SetEvent(m_hSessionsEndedEvent);
  }
  // Waited for also when it has left its loop (or ended long ago): what it
  // read of the loaded modules is then ordered before the unloads that
  // follow, which the system's loader lock alone orders out of sight.
  WaitForSingleObject(khThread, INFINITE);
}

void DllManagerThread::ReadTuningValues() {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszTuningKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return;
  DWORD dwDisable = 0;
  // The other values are read only when this one is present and 0. If it is absent, the defaults
  // stay.
  if (ReadDwordValue(hKey, u"DisableUiPluginOwnerThread", dwDisable)) {
    m_fDisabled = dwDisable != 0;
    if (!m_fDisabled) {
      DWORD dwValue = 0;
      // A budget of 0 is ignored and the default stays. An interval of 0, in contrast, is accepted
      // below and turns the check of the base driver libraries off.
      if (ReadDwordValue(hKey, u"UiMaxMillisecondsForPluginOwnerThread", dwValue) && dwValue != 0)
        m_dwTimeBudget = dwValue;
      if (ReadDwordValue(hKey, u"UiMaxMillisecondsForPluginOwnerThreadDuringPrinting", dwValue) && dwValue != 0)
        m_dwTimeBudgetWhilePrinting = dwValue;
      if (ReadDwordValue(hKey, u"UiCheckBaseDriverIntervalForPluginOwnerThread", dwValue))
        m_dwCheckInterval = dwValue;
      if (ReadDwordValue(hKey, u"UiCheckBaseDriverIntervalForPluginOwnerThreadDuringPrinting", dwValue))
        m_dwCheckIntervalWhilePrinting = dwValue;
    }
  }
  RegCloseKey(hKey);
}

void DllManagerThread::SessionStarted() {
  // fetch_add returns the count before the call, so just one of several sessions starting together
  // sees 0 and records the gap.
  const LONG lPrevious = m_lOpenSessions.fetch_add(1);
  const DWORD dwLastEnd = m_dwLastSessionEnd.load();
  // An end time of 0 stands for no session having ended yet. With an end at 5000 and a start at
  // 5300, the gap recorded is 300.
  if (lPrevious == 0 && dwLastEnd != 0) {
    const DWORD dwNow = GetTickCount();
    // A tick count that wrapped (or did not move) counts as no gap.
    const DWORD dwGap = dwNow > dwLastEnd ? dwNow - dwLastEnd : 0;
    EnterCriticalSection(&m_oLock);
    try {
      // If memory runs out the gap is dropped and the session goes on; the lock is released either
      // way.
      m_msTimeGaps.insert(dwGap);
    } catch (const std::bad_alloc&) {
    }
    LeaveCriticalSection(&m_oLock);
  }
  // Tested after the counting, so sessions and gaps are tracked even when the worker is disabled.
  if (m_fDisabled) return;
  // A thread that has just been started sees the session without a signal.
  if (IsRunning() || !StartWorkerThread()) SetEvent(m_hNewSessionEvent);
}

void DllManagerThread::SessionEnded() {
  // The previous count is 1 only for the last open session. When two are open, the first to end
  // sees 2 and returns without a signal.
  const LONG lPrevious = m_lOpenSessions.fetch_sub(1);
  if (lPrevious != 1) return;
  // The end is taken before the worker wakes, so that its waits never count
  // into the gap.
  m_dwLastSessionEnd = GetTickCount();
  if (!m_fDisabled) SetEvent(m_hSessionsEndedEvent);
}

void DllManagerThread::SetPrinting() {
  // The worker picks its budget and interval at the start of an idle wait, so a wait already under
  // way keeps the values it began with.
  if (!m_fDisabled) m_fPrinting = true;
}

// The answer can be out of date on return, which is why StartWorkerThread tests the flag again
// under the lock.
bool DllManagerThread::IsRunning() const {
  EnterCriticalSection(&m_oLock);
  const bool fRunning = m_fRunning;
  LeaveCriticalSection(&m_oLock);
  return fRunning;
}

std::vector<DWORD> DllManagerThread::GetTimeGaps() const {
  EnterCriticalSection(&m_oLock);
  std::vector<DWORD> vGaps(m_msTimeGaps.begin(), m_msTimeGaps.end());
  LeaveCriticalSection(&m_oLock);
  return vGaps;
}

// Waits without the lock, since the worker has to take it in order to end. The result is false
// without a thread or when the time runs out.
bool DllManagerThread::WaitForWorkerThreadEnd(DWORD dwMilliseconds) const {
  EnterCriticalSection(&m_oLock);
  const HANDLE hThread = m_hThread;
  LeaveCriticalSection(&m_oLock);
  return hThread != nullptr && WaitForSingleObject(hThread, dwMilliseconds) == WAIT_OBJECT_0;
}

// Any failure, including a path too long for the buffer, gives an empty string, and both callers
// then skip their load.
std::string DllManagerThread::GetModulePathA() const {
  if (m_hModule == nullptr) return std::string();
  WCHAR szPath[kcchManagerPath] = {};
  const DWORD cch = GetModuleFileNameW(m_hModule, szPath, static_cast<DWORD>(kcchManagerPath));
  if (cch == 0 || cch >= kcchManagerPath) return std::string();
  char szAnsi[kcchManagerPath] = {};
  const int cb = WideCharToMultiByte(CP_ACP, 0, szPath, -1, szAnsi, static_cast<int>(sizeof(szAnsi)), nullptr, nullptr);
  // The count includes the terminator, so more than 1 means that at least one character was
  // converted.
  return cb > 1 ? std::string(szAnsi) : std::string();
}

// GetModuleHandleW adds no reference, so asking does not itself keep a base driver library loaded.
bool DllManagerThread::IsAnyBaseDriverLibraryLoaded() const {
  for (const std::u16string& krstrName : m_vBaseDriverLibraries)
    if (GetModuleHandleW(krstrName.c_str()) != nullptr) return true;
  return false;
}

bool DllManagerThread::StartWorkerThread() {
  // Held to the end of the method, so two sessions starting together cannot create two workers. A
  // new worker that finishes at once has to wait for this lock in EndWorkerThread, and so finds
  // the self reference and the running flag already set.
  EnterCriticalSection(&m_oLock);
  bool fStarted = false;
  if (!m_fRunning) {
    // The self reference: the module again by its own full path. (The
    // platform's side-by-side activation context has no counterpart here.)
    const std::string strPath = GetModulePathA();
    // Loading the module again raises its reference count, so its code stays mapped under the
    // worker even if the host releases it.
    HMODULE hSelf = strPath.empty() ? nullptr : LoadLibraryExA(strPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (hSelf != nullptr) {
      // The handle left from an earlier worker is closed before its place is taken.
      if (m_hThread != nullptr) CloseHandle(m_hThread);
      m_hThread = CreateThread(nullptr, 0, &DllManagerThread::ThreadFunctionForDllManagerThread, this, 0, nullptr);
      if (m_hThread != nullptr) {
        m_hSelfReference = hSelf;
        m_fRunning = true;
        fStarted = true;
      } else {
        // Without a thread nobody would release the reference later, so it is returned here.
        FreeLibrary(hSelf);
      }
    }
  }
  LeaveCriticalSection(&m_oLock);
  return fStarted;
}

DWORD DllManagerThread::ThreadFunctionForDllManagerThread(LPVOID pvManager) {
  if (pvManager == nullptr) return 0;
  try {
    static_cast<DllManagerThread*>(pvManager)->WorkerThread();
    // Reached only when EndWorkerThread finds the running flag already cleared. Otherwise that
    // method ends the thread and does not return.
    return 1;
  } catch (abi::__forced_unwind&) {
    // The thread is ending (FreeLibraryAndExitThread): let it.
    throw;
  } catch (const std::bad_alloc& kroException) {
    ShowManagerException(&kroException, u"DllManagerThread::ThreadFunctionForDllManagerThread");
  } catch (const std::exception& kroException) {
    ShowManagerException(&kroException, u"DllManagerThread::ThreadFunctionForDllManagerThread");
  } catch (...) {
    ShowManagerException(nullptr, u"DllManagerThread::ThreadFunctionForDllManagerThread");
  }
  return 0;
}

// Each outer pass has two parts. With no session open, the worker waits in slices for a new one
// and gives up when the budget is spent or the base driver libraries are gone. With a session
// open, it waits without limit for the last one to end and then begins the next pass.
void DllManagerThread::WorkerThread() {
  // The module's utilities library, by full path from the module's folder.
  HMODULE hUtilities = nullptr;
  {
    const std::string strModule = GetModulePathA();
    const size_t iSlash = strModule.rfind('\\');
    const std::string strPath =
        (iSlash != std::string::npos ? strModule.substr(0, iSlash + 1) : std::string()) + "toolbase.dll";
    // Tried only when the module's folder is known, so a bare file name is never handed to the
    // system's search. The reference keeps the utilities library loaded while the loop runs.
    if (iSlash != std::string::npos && strPath.size() < kcchManagerPath)
      hUtilities = LoadLibraryExA(strPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  LONG lPass = 0;
  try {
    bool fStop = false;
    bool fTimedOut = false;
    while (!fStop && !fTimedOut) {
      ++lPass;
      // Reset first, then read the count. A session that starts before the reset shows in the
      // count, and one that starts after it signals the event again, so neither is missed.
      ResetEvent(m_hNewSessionEvent);
      // Tested after the reset, which may just have cleared the destructor's signal.
      if (m_fDestroying.load()) break;
      if (m_lOpenSessions.load() == 0) {
        // A local copy that the waits below count down, so each idle period starts with the full
        // budget.
        DWORD dwBudget = m_fPrinting ? m_dwTimeBudgetWhilePrinting : m_dwTimeBudget;
        const DWORD dwInterval = m_fPrinting ? m_dwCheckIntervalWhilePrinting : m_dwCheckInterval;
        bool fNewSession = false;
        while (!fNewSession && !fStop && !fTimedOut) {
          if (dwInterval != 0 && !IsAnyBaseDriverLibraryLoaded()) {
            if (AreUtilitiesAvailable())
              X_DEBUG_MSG(DebugMessageCategories::thread,
                          u"Pass %ld: Base driver DLL(s) are NOT loaded. Let's exit, too.", lPass);
            fStop = true;
            break;
          }
          // Waits one interval, or whatever is left of the budget if that is less. With 250 and
          // 180 the waits are 180 and then 70; with the printing defaults of 850 and 450 they are
          // 450 and then 400. With an interval of 0 the whole budget is one wait.
          const DWORD dwWait = dwInterval != 0 && dwBudget >= dwInterval ? dwInterval : dwBudget;
          const DWORD dwResult = WaitForSingleObject(m_hNewSessionEvent, dwWait);
          if (m_fDestroying.load()) {
            fStop = true;
          } else if (dwResult == WAIT_OBJECT_0) {
            fNewSession = true;
          } else if (dwResult == WAIT_TIMEOUT) {
            if (dwWait < dwBudget) {
              // Cannot fall below zero, since the slice was shorter than the budget.
              dwBudget -= dwWait;
            } else {
              if (AreUtilitiesAvailable())
                X_DEBUG_MSG(DebugMessageCategories::thread,
                            u"Pass %ld: Timed out. Waited long enough (%ldms) without detecting the base driver DLL "
                            u"unload or encountering a new session.",
                            lPass, static_cast<LONG>(dwWait));
              fTimedOut = true;
            }
          } else {
            // Any other result means that the wait itself failed; stopping keeps the loop from
            // spinning.
            fStop = true;
          }
        }
        if (fStop || fTimedOut) break;
      }
      // The same order as for the other event: reset, then read the count. If the last session
      // ended before the reset, the count is 0 and the next pass goes to the idle wait.
      ResetEvent(m_hSessionsEndedEvent);
      if (m_lOpenSessions.load() == 0) continue;
      if (WaitForSingleObject(m_hSessionsEndedEvent, INFINITE) != WAIT_OBJECT_0 || m_fDestroying.load()) {
        fStop = true;
      } else if (AreUtilitiesAvailable()) {
        X_DEBUG_MSG(DebugMessageCategories::thread,
                    u"Pass %ld: There aren't any more open sessions. Need to wait for a timeout or new session.",
                    lPass);
      }
    }
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (const std::exception& kroException) {
    ShowManagerException(&kroException, u"DllManagerThread::WorkerThread");
  } catch (...) {
    ShowManagerException(nullptr, u"DllManagerThread::WorkerThread");
  }
  // Released here because EndWorkerThread normally ends the thread, and nothing after that call
  // would run. It is null when the load failed or was skipped.
  if (hUtilities != nullptr) FreeLibrary(hUtilities);
  if (AreUtilitiesAvailable())
    X_DEBUG_MSG(DebugMessageCategories::thread,
                u"Dropped out of the loop after %ld passes. Self-terminate and exit the worker thread.", lPass);
  EndWorkerThread();
}

void DllManagerThread::EndWorkerThread() {
  EnterCriticalSection(&m_oLock);
  if (!m_fRunning) {
    LeaveCriticalSection(&m_oLock);
    return;
  }
  if (m_lOpenSessions.load() > 0) {
    try {
      RaisedDebugIndent oIndent(true);
      ReportTimeGapsBetweenSessions();
    } catch (...) {
    }
  }
  // The reference is moved out and the flag cleared in one locked step, so it is released once and
  // a later session can start a new worker.
  const HMODULE hSelf = m_hSelfReference;
  m_hSelfReference = nullptr;
  m_fRunning = false;
  const bool kfDestroying = m_fDestroying.load();
  // Must be left before the thread ends; a critical section held by an ended thread stays locked.
  LeaveCriticalSection(&m_oLock);
  // The manager being destroyed is the process ending: the module is the
  // process's to take down, and a release from here would unload it under
  // the destructors running in it.
  if (kfDestroying) ExitThread(1);
  // The last reference may unload the module: it is released by the
  // platform after this thread's frames are gone.
  FreeLibraryAndExitThread(hSelf, 1);
}

void DllManagerThread::ReportTimeGapsBetweenSessions() {
  // EndWorkerThread calls this with the lock already held. A critical section lets its owner enter
  // again, but each entry needs its own leave.
  EnterCriticalSection(&m_oLock);
  try {
    if (!m_msTimeGaps.empty() && AreUtilitiesAvailable()) {
      const LONG lCount = static_cast<LONG>(m_msTimeGaps.size());
      X_DEBUG_MSG(DebugMessageCategories::thread, u"The %ld time gaps (in milliseconds) between sessions:", lCount);
      LONG lIndex = 0;
      DWORD dwSum = 0;
      // Walks the gaps from the end of the collection to its start, so gap 0 is the last element.
      for (auto it = m_msTimeGaps.rbegin(); it != m_msTimeGaps.rend(); ++it, ++lIndex) {
        X_DEBUG_MSG(DebugMessageCategories::thread, u"\tGap %ld: %ld", lIndex, static_cast<LONG>(*it));
        dwSum += *it;
      }
      // The count is at least 1 here, because an empty collection was ruled out above. The
      // division drops the fraction: 100, 200 and 250 sum to 550 and give 183.
      X_DEBUG_MSG(DebugMessageCategories::thread, u"Average gap (%ld instances): %ldms", lCount,
                  static_cast<LONG>(dwSum / static_cast<DWORD>(lCount)));
    }
  } catch (...) {
    // Undoes this method's own entry before passing the exception on; both callers catch it.
    LeaveCriticalSection(&m_oLock);
    throw;
  }
  LeaveCriticalSection(&m_oLock);
}
