#pragma once
// The base of every object that fetches data from a printer in the
// background. Each download runs on a thread of its own under the identity
// of the thread that made the object; a loop thread waits for it, has the
// model take the result on the model's thread (by posting WM_APP to the
// object's message-only window "bidiMOW"), caches the bytes per printer and
// port, and for repeating objects downloads again after the refresh rate.
// The termination mode of Initialize decides whether to download, whether
// callers wait and how often the model is updated.
//
// Threads: the constructing thread owns the window and the model and runs
// Initialize, UpdateDataModel, ProcessNotification and UpdateImmediately;
// the loop and download threads reach the model only through the window.
// The handles and flags written by one thread and read by another are
// atomic. A failed download caches nothing and keeps the old bytes; a cache
// written later than now counts as stale. Subclasses call ShutDownThreads
// first in their destructors. A model's owner raises EVENT_SHUT_DOWN_THREADS
// through the model before destroying it: the objects registered there stop
// their threads and forget the model.
#include <atomic>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CriticalResource.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "LearningLock.h"
#include "MessageOnlyWindow.h"
#include "PlatformThreadCreation.h"
#include "PlatformTypes.h"
#include "ProductData.h"
#include "ThreadTokenManager.h"

class DataModelObserverInterfaces;
class FeatureServices;
class ICapabilitiesIntegrator;
class INotification;

class HUBMODEL_API ThreadedBidi : public IObserver, public MessageOnlyWindow {
 public:
  enum _DataModelMode : int {
    NO_DATA_MODEL_REQUIRED = 0,
    DATA_MODEL_REQUIRED = 1,
    DATA_MODEL_REQUIRED_WITHOUT_WAITING = 2,
  };
  enum _TerminationMode : int {
    UPDATE_ALWAYS = 0,
    UPDATE_NEVER = 1,
    UPDATE_ONCE = 2,
    UPDATE_ONCE_IN_BACKGROUND = 3,
    UPDATE_CACHE_IN_BACKGROUND = 4,
    UPDATE_REPEATEDLY = 5,
  };
  enum _UpdateMode : int {
    UPDATE_DATAMODEL_ONCE = 0,
    UPDATE_CACHE_ONLY = 1,
    UPDATE_DATAMODEL_REPEATEDLY = 2,
    UPDATE_DATAMODEL_ON_DEMAND = 3,
  };
  enum _DownloadPolicy : int { DOWNLOAD_NEVER = 0, DOWNLOAD_WHEN_STALE = 1, DOWNLOAD_ALWAYS = 2 };
  enum _WaitPolicy : int { WAIT_FOR_DOWNLOAD = 0, NEVER_WAIT = 1, WAIT_WHEN_STALE = 2 };

  // On the thread that owns the model (it must run a message loop).
  ThreadedBidi(DataModelIds::EventEnum eUpdateEvent, _DataModelMode eDataModelMode, CXString sCacheValueName,
               DWORD dwCrcSeed, int iCacheLifetime);
  // Closes the events and destroys the window; stops no thread.
  ~ThreadedBidi() override;
  ThreadedBidi(const ThreadedBidi&) = delete;
  ThreadedBidi& operator=(const ThreadedBidi&) = delete;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  virtual void Initialize(_TerminationMode eTerminationMode, CXString sPort, ProductData* pProductData,
                          bool fInstallationInProgress);
  virtual void InitializeWithDataModel(_TerminationMode eTerminationMode, CXString sPort, ProductData* pProductData,
                                       DataModelObserverInterfaces* pDataModelObserverInterfaces,
                                       FeatureServices* pFeatureServices,
                                       ICapabilitiesIntegrator* pCapabilitiesIntegrator);
  virtual void InitializeWithCapabilities(_TerminationMode eTerminationMode, CXString sPort,
                                          ProductData* pProductData, ICapabilitiesIntegrator* pCapabilitiesIntegrator);
  virtual void UpdateImmediately();
  virtual void UpdateDataModel(DataModelObserverInterfaces* pDataModelObserverInterfaces,
                               FeatureServices* pFeatureServices, ICapabilitiesIntegrator* pCapabilitiesIntegrator);
  // The model the object was given is not the one it serves next (one
  // device interface serves models in turn; the last one may be gone): the
  // next UpdateDataModel keeps its model and registers there. Nothing is
  // unregistered from the old one.
  void ForgetDataModel();
  virtual void CacheBidiData();
  virtual bool RetrieveCachedBidiData();
  virtual void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roDataModelObserverInterfaces);
  virtual bool AllowEmptyPortCaseToExecute();
  virtual bool ProceedWithBidi();
  virtual bool CreateGreatestAccessHandleIfPossible(ProductData& roProductData);
  virtual bool GetBidiSuccessStatus();
  virtual void SignalStopEvent();
  virtual HANDLE RunDownloadThread() = 0;
  virtual bool UpdateDataModelWithBidiInfo() = 0;
  virtual bool UpdateDataModelWithCachedBidiInfo() = 0;
  virtual bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) = 0;
  virtual bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) = 0;

  LRESULT MessageOnlyWinProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  using IObserver::Dump;
  void Dump() const override;

  // Takes effect at the loop's next wait.
  void SetRefreshRate(int iMilliseconds);

  // Whether the last Initialize read cached bytes that are still within
  // their lifetime (a cache written later than now is not).
  bool HoldsCacheWithinLifetime() const;

  // The device address as the framework normalises it: a compressed IPv6
  // address expanded to eight groups, an IPv6 literal in brackets.
  static CXString NormalizePort(const CXString& krcsPort);

  // The most rows a get-next walk reads, and the most bytes of identifiers
  // and values (a device that answers long rows runs out of bytes first).
  static constexpr int kiMaxWalkRows = 10000;
  static constexpr size_t kcbMaxWalkBytes = 4u << 20;
  // True while a walk that asked for krcsAsked and was answered krcsAnswer
  // may go on: the answer is greater, arc by arc (a device answering in a
  // circle ends the walk).
  static bool IsWalkAdvancing(const CXString& krcsAsked, const CXString& krcsAnswer);

  // Whether a thread of this object ran out of memory (the download then
  // failed) or could not be started: what the object did not learn is for
  // want of memory, not the device's.
  bool RanOutOfMemory() const;

 protected:
  // Stops and joins both threads, then resets the events.
  void ShutDownThreads();
  // The thread procedure of the loop.
  static DWORD LoopAndUpdate(LPVOID pvThreadedBidi);

  // Runs UpdateDataModelWithBidiInfo unless one is under way.
  bool GuardedUpdateDataModelWithBidiInfo();
  void IncrementBidiReceivedCounter();
  bool IsStopRequested() const;
  // Waits for the running download thread, if any; false when there is none.
  bool WaitForDownloadThread();
  // The printer's product code (kvnd-printer-product-uid); without a
  // printer, the product data's.
  CXString GetProductUniqueId();
  // A new thread running the routine with this object; a routine that runs
  // out of memory (std::bad_alloc) ends with ERROR_NOT_ENOUGH_MEMORY and
  // RanOutOfMemory says so.
  HANDLE StartThread(LPTHREAD_START_ROUTINE pfnRoutine);
  // Whether the device behind the port was found silent by this kind of
  // object less than iSeconds ago (by any process of any account: the
  // machine's record of the device, DeviceSilence), and the record of the
  // last asking by the result of its wait.
  // A caller that must not wait for a silent device asks it again only
  // when the time has passed.
  bool WasUnansweredWithin(int iSeconds);
  void RecordAsking(DWORD dwWaitResult, bool fAnswered);
  // The account's lock on learning this value, taken for roLock as
  // TakeLearningLock takes it for the object (after Initialize); the
  // object that caches the value lets go of it.
  bool TakeLearningLock(LearningLock& roLock);

  std::atomic<HANDLE> m_hDownloadThread;
  std::atomic<HANDLE> m_hLoopThread;
  CXString m_sPort;
  CXString m_sCacheValueName;
  CXString m_sCachePortName;
  DWORD m_dwCrcSeed;
  ProductData m_oProductData;
  std::atomic<ICapabilitiesIntegrator*> m_pCapabilitiesIntegrator;
  std::atomic<FeatureServices*> m_pFeatureServices;
  std::atomic<DataModelObserverInterfaces*> m_pDataModelObserverInterfaces;
  HANDLE m_hStopEvent;
  HANDLE m_hDataModelUpdatedEvent;
  HANDLE m_hDataModelReadyEvent;
  HANDLE m_hUpdateNowEvent;
  _TerminationMode m_eTerminationMode;
  _DataModelMode m_eDataModelMode;
  _UpdateMode m_eUpdateMode;
  _DownloadPolicy m_eDownloadPolicy;
  _WaitPolicy m_eWaitPolicy;
  DataModelIds::EventEnum m_eUpdateEvent;
  std::atomic<int> m_iRefreshRate;
  HANDLE m_hPrinter;
  FILETIME m_ftCacheTime;
  bool m_bCacheIsStale;
  int m_iCacheLifetime;
  bool m_bProceedWithBidi;
  std::atomic<bool> m_bBidiSuccessStatus;
  bool m_bUpdatingDataModel;
  std::atomic<bool> m_bInstallationInProgress;
  std::atomic<bool> m_bStopLooping;
  ThreadTokenManager m_oThreadTokenManager;
  CriticalResource m_oCriticalResource;
  bool m_bCachedDataUnpacked;

 private:
  std::atomic<bool> m_fRanOutOfMemory{false};
  // Held by whoever reads or closes the download thread's handle, so that
  // the model thread never waits on a handle the loop thread closes.
  CriticalResource m_oThreadHandleLock;

  // Whether the cache is missing, too old or from the future (it is read
  // again, and unpacked when there).
  bool CacheIsStaleNow();
  // The account's lock on learning this value of this printer and port:
  // true once held (the caller reads the cache again, as another process
  // may have just written it), false when it is held by another object of
  // this process or could not be had within a bounded wait. Let go once
  // the cache is written, or when the object stops.
  bool TakeLearningLock();
  void ReleaseLearningLock();
  LearningLock m_oLearningLock;
};
