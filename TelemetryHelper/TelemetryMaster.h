#pragma once
// The relay's single instance: the first process is the master, which sends
// its own event and every event later processes hand over through the
// shared memory, one by one on a worker thread; every later process is a
// slave that hands its command line over and ends.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CXString.h"
#include "TelemetryUtil.h"

class XSharedMemory;

class ThreadSafeWStringQueue {
 public:
  virtual ~ThreadSafeWStringQueue();
  void Push(std::u16string str);
  size_t GetSize() const;
  // Nothing happens on an empty queue.
  void PopFront(std::u16string& rstr);

 private:
  std::deque<std::u16string> m_dq;
  mutable std::mutex m_oMutex;
};

extern ThreadSafeWStringQueue g_TelemetryQueue;
extern std::mutex g_QueueSignalMutex;
extern std::condition_variable g_QueueSignal;
extern std::mutex g_MasterRunningLock;
extern HANDLE g_hInstanceMutex;

// Where the dispatch of one command line ends: the telemetry client, or a
// recording one in the tests.
class RelayTelemetrySink {
 public:
  virtual ~RelayTelemetrySink();
  virtual bool TrackPrintEvent(TelemetryUtil::Properties& rmap, TelemetryUtil::Measurements& rmapMeasurements) = 0;
  virtual bool TrackPageviewEvent(TelemetryUtil::Properties& rmap, RunEventType eRunType) = 0;
  virtual bool TrackRunEvent(TelemetryUtil::Properties& rmap, RunEventType eRunType) = 0;
  virtual void GetPrinterId(const CXString& krcsAddress, const CXString& krcsSerialNumber, const CXString& krcsDnsName,
                            CXString& rcsId, CXString& rcsReadable) = 0;
};

class Master {
 public:
  Master();
  virtual ~Master();
  Master(const Master&) = delete;
  Master& operator=(const Master&) = delete;

  // Creates or opens the instance mutex: true when this process must act as
  // a slave.
  bool IsProcessStateRunning();
  bool SendMessageToExistingInstance(const std::u16string& krstrCommandLine);
  bool ProcessMessageFromNewInstance(const std::u16string& krstrCommandLine);
  // One command line into one event: true when an event of a known kind was
  // handed to the telemetry client. Parsing errors of a measurement throw.
  static bool SendTelemetryImpl(const std::u16string& krstrCommandLine);
  // Whether the command line reads as an event: its first word
  // "KIND|NAME:TYPE", three words between '|', ':' and ';'.
  static bool IsEvent(const std::u16string& krstrCommandLine);

  // Test seams: the client of each dispatch (null: a TelemetryUtil), the
  // device look-ups (null: devlink's PrintingDevice), and the caches.
  using SinkFactory = std::function<std::unique_ptr<RelayTelemetrySink>()>;
  using DeviceLookup = std::function<void(const CXString& krcsAddress, CXString& rcsSerial, CXString& rcsDns)>;
  static void SetSinkFactoryForTesting(SinkFactory fn);
  static void SetDeviceLookupForTesting(DeviceLookup fn);
  static void ClearDeviceCachesForTesting();
  // The worker's wait between looks at the master's end (6 s).
  static void SetWorkerWaitForTesting(int iMilliseconds);
  // Called on the master's thread when a read timed out with nothing
  // queued, before the master decides whether a writer still holds the slot
  // (null: nothing).
  static void SetReadTimedOutForTesting(std::function<void()> fn);

  std::unique_ptr<XSharedMemory> m_SharedMemPtr;

 private:
  // The line's arguments (at least four) and its first word's words.
  static bool EventWords(const std::u16string& krstrCommandLine, std::vector<std::u16string>& rvArguments,
                         std::vector<std::u16string>& rvTokens);
  CXString m_csMutexName;
};

// The worker's thread function.
unsigned SendTelemetryThread();
