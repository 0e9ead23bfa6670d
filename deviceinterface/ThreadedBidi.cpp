/*
 * Runs a derived class's device download on a worker thread and brings the result into the data
 * model and the registry cache. Initialize turns the termination mode into policies, reads the
 * cache and either waits for one download or leaves the work to LoopAndUpdate. The loop thread
 * does not touch the model: it posts a message to the object's window, and the model's event comes
 * back through ProcessNotification. The events for stop, ready, updated and update-now keep the
 * threads in step, and m_oThreadHandleLock guards the download handle. ShutDownThreads must run
 * before a derived object is destroyed.
 */
#include "ThreadedBidi.h"

#include <new>
#include <vector>

#include "DataCache.h"
#include "DataModelObserverInterfaces.h"
#include "DeviceSilence.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "INotification.h"
#include "MouseCursor.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformHandles.h"
#include "Printer.h"
#include "PlatformThreadCreation.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "ProcmonDiagnosticCounter.h"
#include "UiCursors.h"
#include "UiWindows.h"

namespace {

constexpr UINT kuiWmApp = 0x8000;
constexpr DWORD kdwPostInterval = 500;
constexpr _HKEYREGISTRY_ keCacheHive = static_cast<_HKEYREGISTRY_>(20);

// A wait of zero only polls; a null handle counts as not signalled.
bool IsSignalled(HANDLE h) { return h != nullptr && WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

ULONGLONG FileTimeValue(const FILETIME& kroTime) {
  return (static_cast<ULONGLONG>(kroTime.dwHighDateTime) << 32) | kroTime.dwLowDateTime;
}

// The arcs of a dotted identifier; false for anything else.
bool OidArcs(const CXString& krcsOid, std::vector<unsigned long long>& rvArcs) {
  rvArcs.clear();
  const WCHAR* p = krcsOid.GetLpcwstr();
  // One leading dot is allowed, so ".1.3" and "1.3" give the same arcs; "1..3", "1." and an empty
  // text are refused.
  if (*p == u'.') ++p;
  if (*p == 0) return false;
  while (*p != 0) {
    if (*p < u'0' || *p > u'9') return false;
    unsigned long long ull = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
      ull = ull * 10 + static_cast<unsigned>(*p - u'0');
      // Arcs are limited to 32 bits. Testing after each digit also keeps the 64-bit sum from
      // overflowing on a long row of digits.
      if (ull > 0xFFFFFFFFull) return false;
    }
    rvArcs.push_back(ull);
    if (*p == u'.' && p[1] != 0) ++p;
    else if (*p != 0) return false;
  }
  return true;
}

}  // namespace

ThreadedBidi::ThreadedBidi(DataModelIds::EventEnum eUpdateEvent, _DataModelMode eDataModelMode,
                           CXString sCacheValueName, DWORD dwCrcSeed, int iCacheLifetime)
    : m_hDownloadThread(nullptr),
      m_hLoopThread(nullptr),
      m_sCacheValueName(sCacheValueName),
      m_dwCrcSeed(dwCrcSeed),
      m_pCapabilitiesIntegrator(nullptr),
      m_pFeatureServices(nullptr),
      m_pDataModelObserverInterfaces(nullptr),
      m_hStopEvent(nullptr),
      m_hDataModelUpdatedEvent(nullptr),
      m_hDataModelReadyEvent(nullptr),
      m_hUpdateNowEvent(nullptr),
      m_eTerminationMode(UPDATE_ONCE),
      m_eDataModelMode(eDataModelMode),
      m_eUpdateMode(UPDATE_DATAMODEL_ONCE),
      m_eDownloadPolicy(DOWNLOAD_WHEN_STALE),
      m_eWaitPolicy(WAIT_FOR_DOWNLOAD),
      m_eUpdateEvent(eUpdateEvent),
      m_iRefreshRate(0),
      m_hPrinter(nullptr),
      m_ftCacheTime{0, 0},
      m_bCacheIsStale(true),
      m_iCacheLifetime(iCacheLifetime),
      m_bProceedWithBidi(true),
      m_bBidiSuccessStatus(false),
      m_bUpdatingDataModel(false),
      m_bInstallationInProgress(false),
      m_bStopLooping(false),
      m_bCachedDataUnpacked(false) {
  // The window carries the loop thread's request to the thread that creates this object, so that
  // thread has to dispatch messages.
  CreateMessageWindow(CXString(u"bidiMOW"));
  // The four events are manual-reset: a signal stays up for all waiting threads until ResetEvent
  // takes it down.
  m_hStopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_hDataModelUpdatedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_hDataModelReadyEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_hUpdateNowEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

// Closes the events without waiting for a thread. A derived destructor has to call ShutDownThreads
// before, as the threads use these handles and the derived class's methods.
ThreadedBidi::~ThreadedBidi() {
  ReleaseLearningLock();
  for (HANDLE* ph : {&m_hStopEvent, &m_hDataModelUpdatedEvent, &m_hDataModelReadyEvent, &m_hUpdateNowEvent}) {
    if (*ph != nullptr) CloseHandle(*ph);
    *ph = nullptr;
  }
  DestroyMessageWindow();
  m_hPrinter = nullptr;  // the product data own it
}

void ThreadedBidi::Dump() const {}

void ThreadedBidi::SetRefreshRate(int iMilliseconds) { m_iRefreshRate = iMilliseconds; }

bool ThreadedBidi::IsStopRequested() const { return IsSignalled(m_hStopEvent); }

CXString ThreadedBidi::GetProductUniqueId() {
  if (m_hPrinter == nullptr || m_hPrinter == INVALID_HANDLE_VALUE) return m_oProductData.GetPrinterProductUniqueId();
  return Printer(m_hPrinter).GetPrinterProductUniqueIdFromIniFile();
}

namespace {

// Lives on the heap because StartThread can return before the new thread has read it; the thread
// frees it.
struct BidiThreadStart {
  ThreadedBidi* poObject;
  LPTHREAD_START_ROUTINE pfnRoutine;
  std::atomic<bool>* pfRanOutOfMemory;
};

// A download that runs out of memory ends as a failed one, noted on its
// object: the program says memory, not that the device did not answer.
DWORD RunBidiThread(LPVOID pv) {
  // Copied and freed before the routine runs, so nothing is left behind however the routine ends.
  const BidiThreadStart koStart = *static_cast<BidiThreadStart*>(pv);
  delete static_cast<BidiThreadStart*>(pv);
  try {
    return koStart.pfnRoutine(koStart.poObject);
  } catch (const std::bad_alloc&) {
    *koStart.pfRanOutOfMemory = true;
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

}  // namespace

// The caller owns the returned handle and closes it; null means that no thread runs.
HANDLE ThreadedBidi::StartThread(LPTHREAD_START_ROUTINE pfnRoutine) {
  BidiThreadStart* poStart = new (std::nothrow) BidiThreadStart{this, pfnRoutine, &m_fRanOutOfMemory};
  const HANDLE khThread = poStart != nullptr ? CreateThread(nullptr, 0, &RunBidiThread, poStart, 0, nullptr) : nullptr;
  if (khThread != nullptr) return khThread;
  // No thread took the record over, so it is still owned here; deleting null is harmless.
  delete poStart;
  // No thread for want of memory (CreateThread says so for every cause the
  // system gives) is a download that ran out.
  m_fRanOutOfMemory = true;
  return nullptr;
}

bool ThreadedBidi::RanOutOfMemory() const { return m_fRanOutOfMemory.load(); }

// Writes out the "::" of an IPv6 address and puts the address in brackets, so that short and long
// spellings lead to one port name and one cache. Other names pass unchanged.
CXString ThreadedBidi::NormalizePort(const CXString& krcsPort) {
  CXString cs = krcsPort;
  if (cs.Find(u"::") >= 0) {
    int n = 0;
    // The colons present tell how many groups are missing. "fe80::1" has two, so five zeros join
    // the one already in the replacement: fe80:0:0:0:0:0:0:1, eight groups.
    for (int i = 0; i < cs.GetLength(); ++i) n += cs[i] == u':' ? 1 : 0;
    CXString csReplacement;
    if (cs[cs.GetLength() - 1] == u':') {
      csReplacement = u":0:0";
      for (int i = n; i < 7; ++i) csReplacement += u":0";
    } else if (cs[0] == u':') {
      csReplacement = u"0:0:";
      for (int i = n; i < 7; ++i) csReplacement += u"0:";
    } else {
      csReplacement = u":0:";
      for (int i = n; i < 7; ++i) csReplacement += u"0:";
    }
    cs.Replace(u"::", csReplacement.GetLpcwstr());
  }
  // A dot marks an IPv4 address or a host name, which stays without brackets even when a port
  // number follows a colon.
  if (cs.Find(u'.') < 0 && cs.Find(u':') >= 0) {
    if (cs[0] != u'[') cs.Insert(0, u"[");
    if (cs[cs.GetLength() - 1] != u']') cs += u"]";
  }
  return cs;
}

// Compares numbers and not text: 1.3.10 comes after 1.3.9, though as text it would come before. An
// equal or unreadable identifier gives false, which ends the walk.
bool ThreadedBidi::IsWalkAdvancing(const CXString& krcsAsked, const CXString& krcsAnswer) {
  std::vector<unsigned long long> vAsked, vAnswer;
  if (!OidArcs(krcsAsked, vAsked) || !OidArcs(krcsAnswer, vAnswer)) return false;
  return vAnswer > vAsked;  // arc by arc; a longer identifier after its prefix
}

// Sets up one asking of the device: policies first, then the cache, then the download if one is
// due. While an earlier download handle is still held, the call changes nothing but the
// installation flag.
void ThreadedBidi::Initialize(_TerminationMode eTerminationMode, CXString sPort, ProductData* pProductData,
                              bool fInstallationInProgress) {
  m_bInstallationInProgress = fInstallationInProgress;
  if (m_hDownloadThread.load() != nullptr) return;
  // A loop still running keeps its cycle; an ended one is let go.
  if (HANDLE hLoop = m_hLoopThread.load(); hLoop != nullptr) {
    if (!IsSignalled(hLoop)) return;
    CloseHandle(hLoop);
    m_hLoopThread = nullptr;
  }
  if (eTerminationMode == UPDATE_ALWAYS)
    X_ASSERT(m_eDataModelMode == NO_DATA_MODEL_REQUIRED, u"May not use UPDATE_ALWAYS with a thread requiring a datamodel");
  if (pProductData != nullptr)
    m_oProductData.CopyFromAnother(*pProductData, false, CreateGreatestAccessHandleIfPossible(*pProductData));
  m_sPort = sPort.IsBlank() ? CXString() : NormalizePort(sPort);
  m_eTerminationMode = eTerminationMode;
  m_hPrinter = m_oProductData.GetAssociatedPrinterHandle();
  // Each mode becomes three answers: where the result goes, when the device is asked, and whether
  // UpdateDataModel waits for it. The code below looks mostly at these and not at the mode.
  switch (eTerminationMode) {
    case UPDATE_ALWAYS:
      m_eUpdateMode = UPDATE_CACHE_ONLY, m_eDownloadPolicy = DOWNLOAD_ALWAYS, m_eWaitPolicy = WAIT_FOR_DOWNLOAD;
      break;
    case UPDATE_NEVER:
      m_eUpdateMode = UPDATE_CACHE_ONLY, m_eDownloadPolicy = DOWNLOAD_NEVER, m_eWaitPolicy = NEVER_WAIT;
      break;
    case UPDATE_ONCE:
      m_eUpdateMode = UPDATE_DATAMODEL_ONCE, m_eDownloadPolicy = DOWNLOAD_WHEN_STALE, m_eWaitPolicy = WAIT_FOR_DOWNLOAD;
      break;
    case UPDATE_ONCE_IN_BACKGROUND:
      m_eUpdateMode = UPDATE_DATAMODEL_ONCE, m_eDownloadPolicy = DOWNLOAD_ALWAYS, m_eWaitPolicy = WAIT_WHEN_STALE;
      break;
    case UPDATE_CACHE_IN_BACKGROUND:
      m_eUpdateMode = UPDATE_DATAMODEL_ON_DEMAND, m_eDownloadPolicy = DOWNLOAD_ALWAYS, m_eWaitPolicy = WAIT_WHEN_STALE;
      break;
    case UPDATE_REPEATEDLY:
      m_eUpdateMode = UPDATE_DATAMODEL_REPEATEDLY, m_eDownloadPolicy = DOWNLOAD_ALWAYS, m_eWaitPolicy = NEVER_WAIT;
      break;
  }
  // Must follow the switch: without a data model nobody would take the result, and a loop waiting
  // for that would not end.
  if (m_eDataModelMode == NO_DATA_MODEL_REQUIRED) m_eUpdateMode = UPDATE_CACHE_ONLY;

  // Asked after product data and port are set, because overrides may decide by them, as TarvosVCDs
  // does by the controller family.
  m_bProceedWithBidi = ProceedWithBidi();
  if (!m_bProceedWithBidi) return;
  if (m_sPort.IsEmpty()) {
    if (!AllowEmptyPortCaseToExecute()) return;
    // Gives an object that runs without an address a cache name of its own; an empty name would
    // make UpdateDataModel skip it.
    m_sCachePortName = u"NO_PORT";
  } else {
    m_sCachePortName = OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(m_sPort, false);
  }

  // Also unpacks the cache, so an object that is not to download leaves on the next line with its
  // cached data ready for UpdateDataModel.
  m_bCacheIsStale = CacheIsStaleNow();
  if (m_eDownloadPolicy == DOWNLOAD_NEVER) return;

  // Whether this call waits for the download itself. Both conditions are functions because
  // staleness is read again after the wait for the learning lock.
  const auto fSynchronous = [this] {
    return (m_bCacheIsStale && m_eDataModelMode == NO_DATA_MODEL_REQUIRED) ||
           (m_eWaitPolicy == WAIT_FOR_DOWNLOAD && m_eDataModelMode != DATA_MODEL_REQUIRED_WITHOUT_WAITING);
  };
  const auto fBackground = [this] {
    return (m_bCacheIsStale && m_eDownloadPolicy == DOWNLOAD_WHEN_STALE) || m_eDownloadPolicy == DOWNLOAD_ALWAYS;
  };
  if (!fSynchronous() && !fBackground()) return;
  // A stale cache is learned by one process of the account at a time; one
  // that waited may find it written by the one before, whose answer is as
  // fresh as its own would be: it asks the device nothing (a repeating or
  // always-asking object keeps to its policy).
  if (m_bCacheIsStale && TakeLearningLock()) {
    m_bCacheIsStale = CacheIsStaleNow();
    if (!m_bCacheIsStale) {
      ReleaseLearningLock();
      if (eTerminationMode != UPDATE_REPEATEDLY && eTerminationMode != UPDATE_ALWAYS) return;
    }
    // Asked again as the cache may now be fresh: a repeating object goes on, since its download
    // policy does not depend on staleness.
    if (!fSynchronous() && !fBackground()) return;
  }
  if (pProductData != nullptr) {
    // The downloads use a printer handle of the object's own.
    m_oProductData.CopyFromAnother(*pProductData, true, CreateGreatestAccessHandleIfPossible(*pProductData));
    m_hPrinter = m_oProductData.GetAssociatedPrinterHandle();
  }
  if (fSynchronous()) {
    HANDLE hDownload = RunDownloadThread();
    // The handle stays open after the wait, so that UpdateDataModel finds an ended download and
    // takes its result; ShutDownThreads closes it.
    m_hDownloadThread = hDownload;
    if (hDownload != nullptr) WaitForSingleObject(hDownload, INFINITE);
    // Called even if no thread could be started, because it also releases the learning lock.
    CacheBidiData();
    return;
  }
  // The loop's first download starts here, so that an UpdateDataModel right
  // after Initialize finds it running and waits for it as the policy says.
  {
    OwnedCriticalResource oLock(m_oThreadHandleLock);
    m_hDownloadThread = RunDownloadThread();
    if (m_hDownloadThread.load() == nullptr) return;
  }
  m_hLoopThread = StartThread(&ThreadedBidi::LoopAndUpdate);
}

void ThreadedBidi::InitializeWithDataModel(_TerminationMode eTerminationMode, CXString sPort, ProductData* pProductData,
                                           DataModelObserverInterfaces* pDataModelObserverInterfaces,
                                           FeatureServices* pFeatureServices,
                                           ICapabilitiesIntegrator* pCapabilitiesIntegrator) {
  // Comes first, since UpdateDataModel reads the policies, the cache and the download handle that
  // it sets.
  Initialize(eTerminationMode, sPort, pProductData, false);
  UpdateDataModel(pDataModelObserverInterfaces, pFeatureServices, pCapabilitiesIntegrator);
}

void ThreadedBidi::InitializeWithCapabilities(_TerminationMode eTerminationMode, CXString sPort,
                                              ProductData* pProductData,
                                              ICapabilitiesIntegrator* pCapabilitiesIntegrator) {
  X_ASSERT(pCapabilitiesIntegrator, u"Invalid ICapabilitiesIntegrator Object");
  // Stored before Initialize, whose call of ProceedWithBidi may already need the integrator.
  m_pCapabilitiesIntegrator = pCapabilitiesIntegrator;
  Initialize(eTerminationMode, sPort, pProductData, false);
}

// Each round waits for the download, has the model thread take the result, writes the cache and
// then pauses for the refresh time. Every wait that can last also listens to the stop event, so
// ShutDownThreads can join this thread even from the model's own thread.
DWORD ThreadedBidi::LoopAndUpdate(LPVOID pvThreadedBidi) {
  ThreadedBidi* pThreadedBidiObj = static_cast<ThreadedBidi*>(pvThreadedBidi);
  X_ASSERT(pThreadedBidiObj, u"Invalid ThreadedBidi object");
  if (pThreadedBidiObj == nullptr) return 0;
  ThreadedBidi& ro = *pThreadedBidiObj;
  for (bool fFirst = true;; fFirst = false) {
    HANDLE hDownload = nullptr;
    {
      OwnedCriticalResource oLock(ro.m_oThreadHandleLock);
      // The first round takes over the download Initialize started; later rounds start their own.
      hDownload = fFirst ? ro.m_hDownloadThread.load() : nullptr;
      if (hDownload == nullptr) {
        hDownload = ro.RunDownloadThread();
        ro.m_hDownloadThread = hDownload;
      }
    }
    if (hDownload == nullptr) return 0;
    if (ro.m_eDataModelMode != NO_DATA_MODEL_REQUIRED) {
      const HANDLE ahReady[] = {ro.m_hDataModelReadyEvent, ro.m_hStopEvent};
      // UpdateDataModel sets the ready event at its end, so no update is posted before the model
      // has registered this object.
      if (WaitForMultipleObjects(2, ahReady, FALSE, INFINITE) != WAIT_OBJECT_0) return 0;
    }
    const HANDLE ahDownload[] = {hDownload, ro.m_hStopEvent};
    // A stop leaves the handle in place; ShutDownThreads then waits for the download and closes
    // it.
    if (WaitForMultipleObjects(2, ahDownload, FALSE, INFINITE) != WAIT_OBJECT_0) return 0;
    {
      OwnedCriticalResource oLock(ro.m_oThreadHandleLock);
      // Closed and cleared under the lock, so that another thread cannot wait on a handle that is
      // already gone.
      CloseHandle(hDownload);
      ro.m_hDownloadThread = nullptr;
    }
    if (ro.m_bStopLooping) {
      ro.ReleaseLearningLock();
      return 0;
    }
    // These modes do not push anything to the model: the result is cached, and a later
    // UpdateDataModel can fetch it.
    if (ro.m_eUpdateMode == UPDATE_CACHE_ONLY || ro.m_eUpdateMode == UPDATE_DATAMODEL_ON_DEMAND) {
      ro.CacheBidiData();
      return 0;
    }
    // Already signalled when UpdateDataModel waited for this download and took the result itself;
    // posting would apply it twice.
    if (!IsSignalled(ro.m_hDataModelUpdatedEvent)) {
      const HANDLE ahUpdated[] = {ro.m_hDataModelUpdatedEvent, ro.m_hStopEvent};
      // UpdateImmediately is at work and will apply the result, so the loop waits for it and posts
      // nothing.
      if (IsSignalled(ro.m_hUpdateNowEvent)) {
        WaitForMultipleObjects(2, ahUpdated, FALSE, INFINITE);
      } else {
        // Asked again every half second until the model thread takes it.
        while (ro.m_pDataModelObserverInterfaces.load() != nullptr) {
          PostMessageW(ro.GetMessageWindowHandle(), kuiWmApp, 0, static_cast<LPARAM>(ro.m_eUpdateEvent));
          if (WaitForMultipleObjects(2, ahUpdated, FALSE, kdwPostInterval) != WAIT_TIMEOUT) break;
        }
      }
    }
    // If an event and the stop are both signalled, the waits above report the event, so the stop
    // is checked once more before the cache is written.
    if (!ro.IsStopRequested()) {
      ro.CacheBidiData();
      // Taken down for the next round, which would otherwise believe its result already applied.
      ResetEvent(ro.m_hDataModelUpdatedEvent);
    }
    const HANDLE ahRefresh[] = {ro.m_hUpdateNowEvent, ro.m_hStopEvent};
    const int iRefresh = ro.m_iRefreshRate.load();
    // The refresh time is the time-out, and the update-now event cuts it short. A negative rate
    // becomes 0, as -1 cast to DWORD would mean waiting without end.
    if (WaitForMultipleObjects(2, ahRefresh, FALSE, static_cast<DWORD>(iRefresh < 0 ? 0 : iRefresh)) ==
        WAIT_OBJECT_0 + 1)
      return 0;
    if (ro.m_eUpdateMode != UPDATE_DATAMODEL_REPEATEDLY) return 0;
  }
}

// Runs on the window's thread. ProcessEvent notifies the registered observers, this object among
// them, so the update arrives in ProcessNotification; with the model forgotten the message is
// dropped.
LRESULT ThreadedBidi::MessageOnlyWinProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != kuiWmApp) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  DataModelObserverInterfaces* pModel = m_pDataModelObserverInterfaces.load();
  if (pModel != nullptr) {
    const EventNotification oEvent{EventId(static_cast<DataModelIds::EventEnum>(lParam))};
    pModel->ProcessEvent(oEvent);
  }
  return 1;
}

void ThreadedBidi::IncrementBidiReceivedCounter() {
  OrdanUtilities::IncrementProcmonDiagnosticCounter(m_hPrinter, ProcmonDiagnosticCounterIds::PDC_BIDIRcvd, 1000);
}

// Changing the model can lead back into UpdateDataModel. The flag makes the inner call answer
// false instead of applying the data again, and it is cleared on an exception too, or later
// updates would be refused.
bool ThreadedBidi::GuardedUpdateDataModelWithBidiInfo() {
  if (m_bUpdatingDataModel) return false;
  m_bUpdatingDataModel = true;
  bool fUpdated = false;
  try {
    fUpdated = UpdateDataModelWithBidiInfo();
  } catch (...) {
    m_bUpdatingDataModel = false;
    throw;
  }
  m_bUpdatingDataModel = false;
  return fUpdated;
}

void ThreadedBidi::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr) return;
  const DataModelIds::EventEnum eEvent = kpoEvent->GetEventId().GetEventEnum();
  if (eEvent == m_eUpdateEvent) {
    GuardedUpdateDataModelWithBidiInfo();
    // Set even if the update was refused as nested or brought nothing, because the loop posts
    // again until it sees this.
    SetEvent(m_hDataModelUpdatedEvent);
    IncrementBidiReceivedCounter();
  } else if (eEvent == DataModelIds::EVENT_SHUT_DOWN_THREADS) {
    ShutDownThreads();
    // The model's owner is about to destroy it: a WM_APP still queued, and
    // the next call from the owner of this object, must not reach it.
    ForgetDataModel();
  }
}

// Waits while holding the lock, so the loop cannot close the handle meanwhile. False means that no
// download was under way.
bool ThreadedBidi::WaitForDownloadThread() {
  OwnedCriticalResource oLock(m_oThreadHandleLock);
  const HANDLE h = m_hDownloadThread.load();
  if (h == nullptr) return false;
  WaitForSingleObject(h, INFINITE);
  return true;
}

// Serves the calling model with the best data at hand: a finished download, one worth waiting for,
// or the cache while a download goes on.
void ThreadedBidi::UpdateDataModel(DataModelObserverInterfaces* pDataModelObserverInterfaces,
                                   FeatureServices* pFeatureServices, ICapabilitiesIntegrator* pCapabilitiesIntegrator) {
  X_ASSERT(pDataModelObserverInterfaces, u"Invalid DataModelObserverInterfaces Object");
  X_ASSERT(pCapabilitiesIntegrator, u"Invalid ICapabilitiesIntegrator Object");
  // The model that asks is the one served from now on: the object outlives
  // the models built over it, and an earlier one may be gone.
  if (pDataModelObserverInterfaces != nullptr &&
      m_pDataModelObserverInterfaces.load() != pDataModelObserverInterfaces) {
    m_pCapabilitiesIntegrator = pCapabilitiesIntegrator;
    pDataModelObserverInterfaces->RegisterObserver(*this, EventId(DataModelIds::EVENT_SHUT_DOWN_THREADS),
                                                   DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
    pDataModelObserverInterfaces->RegisterObserver(*this, EventId(m_eUpdateEvent),
                                                   DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
    // Set after both registrations, since the loop starts posting as soon as it sees a model here.
    // A repeated call with the same model does not register again.
    m_pDataModelObserverInterfaces = pDataModelObserverInterfaces;
  }
  if (pFeatureServices != nullptr) m_pFeatureServices = pFeatureServices;

  HANDLE hDownload = nullptr;
  {
    OwnedCriticalResource oLock(m_oThreadHandleLock);
    hDownload = m_hDownloadThread.load();
  }
  // No handle means that no download was started or that the loop has finished with it. The
  // derived class is asked for its data first, and the cache serves if it has none.
  if (hDownload == nullptr) {
    if (!m_sCachePortName.IsEmpty() && m_bProceedWithBidi) {
      if (m_bUpdatingDataModel) {
        IncrementBidiReceivedCounter();
      } else if (GuardedUpdateDataModelWithBidiInfo()) {
        IncrementBidiReceivedCounter();
      } else if (m_bCachedDataUnpacked) {
        UpdateDataModelWithCachedBidiInfo();
      }
    }
  } else {
    OwnedCriticalResource oLock(m_oThreadHandleLock);
    // Read again under the lock, since the loop may have closed the handle since the first look;
    // null now counts as ended.
    hDownload = m_hDownloadThread.load();
    const bool fEnded = hDownload == nullptr || IsSignalled(hDownload);
    const bool fWait = m_eWaitPolicy == WAIT_FOR_DOWNLOAD || (m_eWaitPolicy == WAIT_WHEN_STALE && m_bCacheIsStale);
    if (!fEnded && fWait && m_eDataModelMode == DATA_MODEL_REQUIRED_WITHOUT_WAITING) {
      // neither waits nor takes anything
    } else if (fEnded || fWait) {
      if (!fEnded) WaitForSingleObject(hDownload, INFINITE);
      GuardedUpdateDataModelWithBidiInfo();
      // Tells the loop that the result is taken, so it goes on to caching without posting.
      SetEvent(m_hDataModelUpdatedEvent);
      IncrementBidiReceivedCounter();
    } else {
      // The download is still running and is not waited for: the model shows cached values until a
      // later update brings the new ones.
      if (m_bCachedDataUnpacked) UpdateDataModelWithCachedBidiInfo();
      if (m_eUpdateMode == UPDATE_CACHE_ONLY) SetEvent(m_hDataModelUpdatedEvent);
    }
  }
  // Reached on each path, as a loop with a data model does not go past its first wait without it.
  SetEvent(m_hDataModelReadyEvent);
}

// With the model pointer cleared, the loop's posting ends and a message still queued does nothing.
void ThreadedBidi::ForgetDataModel() {
  m_pDataModelObserverInterfaces = nullptr;
  m_pFeatureServices = nullptr;
  m_pCapabilitiesIntegrator = nullptr;
}

void ThreadedBidi::UpdateImmediately() {
  X_ASSERT(m_eUpdateMode == UPDATE_DATAMODEL_REPEATEDLY,
           u"Calling UpdateImmediately on a non-looping bidi object seems odd.  Please double-check your code.");
  const HANDLE hLoop = m_hLoopThread.load();
  if (hLoop == nullptr || IsSignalled(hLoop)) return;
  MouseCursor oWait(IDC_WAIT, nullptr);
  SetEvent(m_hUpdateNowEvent);
  Sleep(100);  // the loop starts the next download
  WaitForDownloadThread();
  if (!IsStopRequested()) {
    GuardedUpdateDataModelWithBidiInfo();
    // Taken down before the loop is released: its next step waits on this event, and a signal
    // still up would start another download at once.
    ResetEvent(m_hUpdateNowEvent);
    SetEvent(m_hDataModelUpdatedEvent);
    IncrementBidiReceivedCounter();
  }
}

void ThreadedBidi::CacheBidiData() {
  // Whatever is written, the account's other processes may look now, also
  // when another object of this process took the lock for this asking.
  struct Release {
    ThreadedBidi& ro;
    ~Release() {
      ro.ReleaseLearningLock();
      if (ro.m_hPrinter != nullptr && ro.m_hPrinter != INVALID_HANDLE_VALUE)
        LearningLock::LetGo({ro.m_oProductData.GetPrinterName(), ro.m_sCachePortName, ro.m_sCacheValueName});
    }
  } oRelease{*this};
  // A failed download does not overwrite the cache, so the last good data stay available.
  if (m_hPrinter == nullptr || m_hPrinter == INVALID_HANDLE_VALUE || !m_bBidiSuccessStatus) return;
  try {
    ByteBuffer bufBytes;
    if (ProvideCacheDataBytes(bufBytes)) {
      DataCache oCache(m_hPrinter, keCacheHive, m_sCachePortName, true, m_dwCrcSeed, true);
      oCache.SetCachedValue(m_sCacheValueName.GetLpcwstr(), bufBytes, false);
    }
  } catch (const OrdanException& kroException) {
    X_ASSERT(false, u"Unable to cache the bidi data because the following exception was thrown: %s",
             kroException.GetExceptionMesage().GetLpcwstr());
  }
}

bool ThreadedBidi::HoldsCacheWithinLifetime() const {
  if (!m_bCachedDataUnpacked) return false;
  FILETIME ftNow;
  GetSystemTimeAsFileTime(&ftNow);
  const ULONGLONG ullNow = FileTimeValue(ftNow), ullCache = FileTimeValue(m_ftCacheTime);
  // A cache from the future (a clock set back) is stale.
  if (ullCache > ullNow) return false;
  // FILETIME counts 100-nanosecond steps, 10,000,000 to the second. With a lifetime of 3600, an
  // age of 3599 seconds is fresh and 3600 is stale; a lifetime of 0 makes any cache stale.
  const ULONGLONG ullAge = (ullNow - ullCache) / 10000000ull;
  return m_iCacheLifetime == -1 || (m_iCacheLifetime > 0 && ullAge < static_cast<ULONGLONG>(m_iCacheLifetime));
}

bool ThreadedBidi::CacheIsStaleNow() {
  // Reading the cache comes first for its side effect: an object that does not wait counts as
  // stale here but still has its cached data unpacked.
  if (!RetrieveCachedBidiData() || (m_eUpdateMode != UPDATE_DATAMODEL_REPEATEDLY && m_eWaitPolicy == NEVER_WAIT))
    return true;
  return !HoldsCacheWithinLifetime();
}

// A new account's burst of jobs found every cache of a printer missing at
// once, and each job asked the one device and wrote the caches itself.
bool ThreadedBidi::TakeLearningLock() { return TakeLearningLock(m_oLearningLock); }

bool ThreadedBidi::TakeLearningLock(LearningLock& roLock) {
  if (m_hPrinter == nullptr || m_hPrinter == INVALID_HANDLE_VALUE) return false;
  // The lock is named by printer, port and cache value, so objects learning different things do
  // not hold each other up. The wait ends at the time limit or on a stop.
  return roLock.Take({m_oProductData.GetPrinterName(), m_sCachePortName, m_sCacheValueName}, LearningLock::kiWaitMs,
                     [this] { return IsStopRequested(); });
}

void ThreadedBidi::ReleaseLearningLock() { m_oLearningLock.Release(); }

bool ThreadedBidi::RetrieveCachedBidiData() {
  // Cleared first, so that each early return below leaves the object without cached data instead
  // of with an old claim to them.
  m_bCachedDataUnpacked = false;
  if (m_hPrinter == nullptr || m_hPrinter == INVALID_HANDLE_VALUE) return false;
  ByteBuffer bufBytes;
  try {
    DataCache oCache(m_hPrinter, keCacheHive, m_sCachePortName, true, m_dwCrcSeed, true);
    if (!oCache.DoesCacheExist(m_sCacheValueName.GetLpcwstr(), false)) return false;
    oCache.GetCachedBytesValue(m_sCacheValueName.GetLpcwstr(), bufBytes, &m_ftCacheTime, false);
  } catch (const ExceptionRegistryRequest&) {
    return false;
  }
  if (bufBytes.empty()) return false;
  m_bCachedDataUnpacked = UnpackCachedDataBytes(bufBytes);
  return m_bCachedDataUnpacked;
}

// Whether a device answers is the device's: the record is kept for the
// machine, so that another account's job does not wait for it either.
bool ThreadedBidi::WasUnansweredWithin(int iSeconds) {
  return DeviceSilence::WasUnansweredWithin(m_sPort, m_sCacheValueName, iSeconds);
}

void ThreadedBidi::RecordAsking(DWORD dwWaitResult, bool fAnswered) {
  DeviceSilence::RecordAsking(m_sPort, m_sCacheValueName, dwWaitResult, fAnswered);
}

// Stops and joins the threads and makes the object ready for another Initialize. The loop goes
// first because it can start downloads; once it has ended, the remaining download handle is the
// last one.
void ThreadedBidi::ShutDownThreads() {
  if (m_hStopEvent != nullptr) SetEvent(m_hStopEvent);
  if (HANDLE hLoop = m_hLoopThread.load(); hLoop != nullptr) {
    WaitForSingleObject(hLoop, INFINITE);
    CloseHandle(hLoop);
    m_hLoopThread = nullptr;
  }
  {
    OwnedCriticalResource oLock(m_oThreadHandleLock);
    if (HANDLE hDownload = m_hDownloadThread.load(); hDownload != nullptr) {
      WaitForSingleObject(hDownload, INFINITE);
      CloseHandle(hDownload);
      m_hDownloadThread = nullptr;
    }
  }
  ReleaseLearningLock();
  // A stop signal left up would also stop the downloads and the loop of the next Initialize.
  for (HANDLE h : {m_hStopEvent, m_hDataModelUpdatedEvent, m_hDataModelReadyEvent, m_hUpdateNowEvent})
    if (h != nullptr) ResetEvent(h);
}

void ThreadedBidi::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

// A derived class answering true here runs without an address, cached under the name "NO_PORT".
bool ThreadedBidi::AllowEmptyPortCaseToExecute() { return false; }

bool ThreadedBidi::ProceedWithBidi() { return true; }

bool ThreadedBidi::CreateGreatestAccessHandleIfPossible(ProductData&) { return false; }

bool ThreadedBidi::GetBidiSuccessStatus() { return m_bBidiSuccessStatus; }

// Asks the threads to stop without waiting for them; ShutDownThreads is still needed to join them
// and close their handles.
void ThreadedBidi::SignalStopEvent() {
  if (m_hStopEvent != nullptr) SetEvent(m_hStopEvent);
}
