#include "TelemetryMaster.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformProcessLaunch.h"
#include "PrintingDevice.h"
#include "RelayDebug.h"
#include "XSharedMemory.h"

ThreadSafeWStringQueue g_TelemetryQueue;
std::mutex g_QueueSignalMutex;
std::condition_variable g_QueueSignal;
std::mutex g_MasterRunningLock;
HANDLE g_hInstanceMutex = nullptr;

namespace {

std::map<CXString, CXString, CXStringCodeUnitLess> g_SerialNumberCache;
std::map<CXString, CXString, CXStringCodeUnitLess> g_DnsNameCache;
Master::SinkFactory g_fnRelaySinkFactory;
Master::DeviceLookup g_fnRelayDeviceLookup;
std::atomic<int> g_iRelayWorkerWaitMs{6000};
std::function<void()> g_fnRelayReadTimedOut;

class TelemetryUtilSink : public RelayTelemetrySink {
 public:
  bool TrackPrintEvent(TelemetryUtil::Properties& rmap, TelemetryUtil::Measurements& rmapMeasurements) override {
    return m_oUtil.TrackPrintEvent(rmap, rmapMeasurements);
  }
  bool TrackPageviewEvent(TelemetryUtil::Properties& rmap, RunEventType eRunType) override {
    return m_oUtil.TrackPageviewEvent(rmap, eRunType);
  }
  bool TrackRunEvent(TelemetryUtil::Properties& rmap, RunEventType eRunType) override {
    return m_oUtil.TrackRunEvent(rmap, eRunType);
  }
  void GetPrinterId(const CXString& a, const CXString& s, const CXString& d, CXString& rId, CXString& rName) override {
    m_oUtil.GetPrinterId(a, s, d, rId, rName);
  }

 private:
  TelemetryUtil m_oUtil;
};

// Pieces split at every separator; the piece after the last one is dropped.
std::vector<std::u16string> RelaySplitItems(const std::u16string& krstr, char16_t chSeparator) {
  std::vector<std::u16string> v;
  size_t iStart = 0;
  for (size_t i = 0; i < krstr.size(); ++i)
    if (krstr[i] == chSeparator) {
      v.push_back(krstr.substr(iStart, i - iStart));
      iStart = i + 1;
    }
  return v;
}

std::vector<std::u16string> RelaySplitParts(const std::u16string& krstr) {
  std::vector<std::u16string> v;
  size_t iStart = 0;
  for (size_t i = 0; i <= krstr.size(); ++i)
    if (i == krstr.size() || krstr[i] == u'|') {
      v.push_back(krstr.substr(iStart, i - iStart));
      iStart = i + 1;
    }
  return v;
}

template <typename Fn>
void RelayForEachPair(const std::u16string& krstrText, Fn fnPair) {
  for (const std::u16string& krstrItem : RelaySplitItems(krstrText, u';')) {
    const std::vector<std::u16string> kvParts = RelaySplitParts(krstrItem);
    for (size_t i = 0; i + 1 < kvParts.size(); i += 2) fnPair(kvParts[i], kvParts[i + 1]);
  }
}

// The leading decimal number of a text, as the standard conversion reads it.
double RelayParseMeasurement(const std::u16string& krstr) {
  std::string str;
  for (char16_t c : krstr) str.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return std::stod(str);
}

void RelayLookUpDevice(const CXString& krcsAddress, CXString& rcsSerial, CXString& rcsDns) {
  if (g_fnRelayDeviceLookup) {
    g_fnRelayDeviceLookup(krcsAddress, rcsSerial, rcsDns);
    return;
  }
  PrintingDevice oDevice;
  std::u16string strSerial, strDns;
  const std::u16string kstrAddress(krcsAddress.GetLpcwstr());
  oDevice.GetDeviceSerialNumber(kstrAddress, strSerial);
  oDevice.ConvertIPAddressToDNS(kstrAddress, strDns);
  rcsSerial = strSerial.c_str();
  rcsDns = strDns.c_str();
}

// One event sent on the calling thread; a parsing error drops it with a
// message.
void SendOneEvent(const std::u16string& krstr) {
  try {
    Master::SendTelemetryImpl(krstr);
  } catch (const std::exception&) {
    RELAY_DEBUG_MSG(u"SendTelemetryThread",
                    u"SendTelemetryThread Exception thrown while processing telemetry data : %s",
                    CXString(krstr.c_str()));
  }
}

}  // namespace

ThreadSafeWStringQueue::~ThreadSafeWStringQueue() = default;

void ThreadSafeWStringQueue::Push(std::u16string str) {
  std::lock_guard<std::mutex> oLock(m_oMutex);
  m_dq.push_back(std::move(str));
}

size_t ThreadSafeWStringQueue::GetSize() const {
  std::lock_guard<std::mutex> oLock(m_oMutex);
  return m_dq.size();
}

void ThreadSafeWStringQueue::PopFront(std::u16string& rstr) {
  std::lock_guard<std::mutex> oLock(m_oMutex);
  if (m_dq.empty()) return;
  rstr = m_dq.front();
  m_dq.pop_front();
}

RelayTelemetrySink::~RelayTelemetrySink() = default;

Master::Master() : m_csMutexName(u"OdqOrgV3DrvTelemHlprLock") {}

Master::~Master() = default;

void Master::SetSinkFactoryForTesting(SinkFactory fn) { g_fnRelaySinkFactory = std::move(fn); }
void Master::SetDeviceLookupForTesting(DeviceLookup fn) { g_fnRelayDeviceLookup = std::move(fn); }
void Master::ClearDeviceCachesForTesting() {
  g_SerialNumberCache.clear();
  g_DnsNameCache.clear();
}
void Master::SetWorkerWaitForTesting(int iMilliseconds) { g_iRelayWorkerWaitMs = iMilliseconds; }
void Master::SetReadTimedOutForTesting(std::function<void()> fn) { g_fnRelayReadTimedOut = std::move(fn); }

bool Master::IsProcessStateRunning() {
  g_hInstanceMutex = CreateMutexW(XSharedMemory::OwnAccountOnly(), FALSE,
                                 m_csMutexName.GetLpcwstr());
  const DWORD kdwError = GetLastError();
  if (g_hInstanceMutex == nullptr) {
    RELAY_DEBUG_MSG(u"Master::IsProcessStateRunning", u"Mutex Not Created.  Error: %d", static_cast<int>(kdwError));
    return true;
  }
  return kdwError == ERROR_ALREADY_EXISTS;
}

// A slave that cannot hand over sends its own event and stays out of the
// hand-over: as a second reader it would free the slot while the serving
// master's slot still holds another slave's text, and the next writer would
// overwrite that text.
bool Master::SendMessageToExistingInstance(const std::u16string& krstrCommandLine) {
  m_SharedMemPtr = XSharedMemory::Initialize(true);
  if (!m_SharedMemPtr) {
    RELAY_DEBUG_MSG(u"Master::SendMessageToExistingInstance",
                    u"This process started as Slave but ended up as Master since  m_SharedMemPtr is NULL");
    SendOneEvent(krstrCommandLine);
    return true;
  }
  const bool kfWritten = m_SharedMemPtr->Write(krstrCommandLine);
  m_SharedMemPtr.reset();
  if (kfWritten) return true;
  RELAY_DEBUG_MSG(u"Master::SendMessageToExistingInstance",
                  u"This process started as Slave but ended up as Master since  Write() return value is false");
  SendOneEvent(krstrCommandLine);
  return true;
}

bool Master::ProcessMessageFromNewInstance(const std::u16string& krstrCommandLine) {
  m_SharedMemPtr = XSharedMemory::Initialize(false);
  if (!m_SharedMemPtr) {
    RELAY_DEBUG_MSG(u"Master::ProcessMessageFromNewInstance",
                    u"Error in initializing XSharedMemory::Initialize() m_SharedMemPtr");
    // Without a slot of its own (another account made the objects first)
    // the master still sends its own event, as a slave without one does.
    SendOneEvent(krstrCommandLine);
    return false;
  }
  g_MasterRunningLock.lock();
  std::thread oWorker;
  try {
    oWorker = std::thread([] { SendTelemetryThread(); });
  } catch (const std::exception&) {
    return true;  // the own event is dropped; the lock stays until the end
  }
  {
    std::lock_guard<std::mutex> oLock(g_QueueSignalMutex);
    g_TelemetryQueue.Push(krstrCommandLine);
  }
  g_QueueSignal.notify_one();
  XSharedMemory::SetReadEvent();
  bool fWaitedForWriter = false;
  for (;;) {
    std::u16string strText;
    if (m_SharedMemPtr->Read(strText)) {
      fWaitedForWriter = false;
      if (!strText.empty()) {
        {
          std::lock_guard<std::mutex> oLock(g_QueueSignalMutex);
          g_TelemetryQueue.Push(strText);
        }
        g_QueueSignal.notify_one();
      }
      continue;
    }
    const size_t kcQueued = g_TelemetryQueue.GetSize();
    if (kcQueued == 0) {
      if (g_fnRelayReadTimedOut) g_fnRelayReadTimedOut();
      // A slave that took the slot just as the read timed out is still
      // writing: read what it delivers (one more wait; a writer gone since
      // keeps the slot and is given up on).
      if (XSharedMemory::TakeSlotBack() || fWaitedForWriter) break;
      fWaitedForWriter = true;
      continue;
    }
    RELAY_DEBUG_MSG(u"Master::ProcessMessageFromNewInstance",
                    u"Though nothing to read from slave on the shared memory after read timeout, we have something in "
                    u"queue, hence loop until the queue is empty. queue size: %d",
                    static_cast<int>(kcQueued));
  }
  if (g_hInstanceMutex != nullptr) CloseHandle(g_hInstanceMutex);
  g_hInstanceMutex = nullptr;
  g_MasterRunningLock.unlock();
  g_QueueSignal.notify_all();
  RELAY_DEBUG_MSG(u"Master::ProcessMessageFromNewInstance",
                  u"Nothing to read from slave on the Shared memory after timeout, hence exiting "
                  u"ProcessMessageFromNewInstance");
  m_SharedMemPtr.reset();
  // The worker notices the end within its wait; the join is bounded by it
  // and by the send in progress (10 s per phase).
  if (oWorker.joinable()) oWorker.join();
  return true;
}

unsigned SendTelemetryThread() {
  for (;;) {
    {
      std::unique_lock<std::mutex> oLock(g_QueueSignalMutex);
      const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_iRelayWorkerWaitMs.load());
      g_QueueSignal.wait_until(oLock, kDeadline, [] { return g_TelemetryQueue.GetSize() != 0; });
    }
    if (g_MasterRunningLock.try_lock()) {
      g_MasterRunningLock.unlock();
      return 0;
    }
    while (g_TelemetryQueue.GetSize() != 0) {
      std::u16string str;
      g_TelemetryQueue.PopFront(str);
      if (!str.empty()) SendOneEvent(str);
    }
  }
}

bool Master::EventWords(const std::u16string& krstrCommandLine, std::vector<std::u16string>& rvArguments,
                        std::vector<std::u16string>& rvTokens) {
  // The line as the relay's entry gets it, behind a program name.
  std::u16string strProgram;
  rvArguments.clear();
  rvTokens.clear();
  if (!plat::SplitCommandLine((u"pulsesvc " + krstrCommandLine).c_str(), strProgram, rvArguments)) return false;
  rvArguments.resize(std::max<size_t>(rvArguments.size(), 4));
  std::u16string strToken;
  for (char16_t c : rvArguments[0] + u"|") {
    if (c == u'|' || c == u':' || c == u';') {
      if (!strToken.empty()) rvTokens.push_back(strToken);
      strToken.clear();
    } else {
      strToken.push_back(c);
    }
  }
  return rvTokens.size() == 3;
}

bool Master::IsEvent(const std::u16string& krstrCommandLine) {
  std::vector<std::u16string> vArguments, vTokens;
  return EventWords(krstrCommandLine, vArguments, vTokens);
}

bool Master::SendTelemetryImpl(const std::u16string& krstrCommandLine) {
  if (krstrCommandLine.empty()) {
    RELAY_DEBUG_MSG(u"SendTelemetryImpl",
                    u"Master::SendTelemetry(): Telemetry Exe started from user commandline without proper parameters "
                    u"retuning False");
    return false;
  }
  std::vector<std::u16string> vArguments, vTokens;
  if (!EventWords(krstrCommandLine, vArguments, vTokens)) {
    RELAY_DEBUG_MSG(u"SendTelemetryImpl",
                    u"Master::SendTelemetry(): Something wrong in the 1st parameter of "
                    u"TelemetryUtil4Driver::LaunchTelemetryHelperExe, returning False");
    return false;
  }
  TelemetryUtil::Properties mapProperties;
  std::u16string strProperties;
  for (char16_t c : vArguments[2]) {
    if (c == u'"') strProperties.push_back(u'\\');
    strProperties.push_back(c);
  }
  RelayForEachPair(strProperties, [&](const std::u16string& krstrKey, const std::u16string& krstrValue) {
    mapProperties.emplace(CXString(krstrKey.c_str(), static_cast<int>(krstrKey.size())),
                          CXString(krstrValue.c_str(), static_cast<int>(krstrValue.size())));
  });
  TelemetryUtil::Measurements mapMeasurements;
  RelayForEachPair(vArguments[3], [&](const std::u16string& krstrKey, const std::u16string& krstrValue) {
    const double kd = RelayParseMeasurement(krstrValue);
    mapMeasurements.emplace(CXString(krstrKey.c_str(), static_cast<int>(krstrKey.size())), kd);
  });

  std::unique_ptr<RelayTelemetrySink> upoSink =
      g_fnRelaySinkFactory ? g_fnRelaySinkFactory() : std::make_unique<TelemetryUtilSink>();
  auto itPrinter = mapProperties.find(CXString(u"printer_Id"));
  const CXString kcsAddress = itPrinter != mapProperties.end() ? itPrinter->second : CXString();
  if (kcsAddress.IsBlank()) {
    if (itPrinter != mapProperties.end()) mapProperties.erase(itPrinter);
  } else {
    // The address itself never leaves the machine.
    itPrinter->second.Empty();
    auto itSerial = g_SerialNumberCache.find(kcsAddress);
    auto itDns = g_DnsNameCache.find(kcsAddress);
    if (itSerial == g_SerialNumberCache.end() || itDns == g_DnsNameCache.end()) {
      CXString csSerial, csDns;
      RelayLookUpDevice(kcsAddress, csSerial, csDns);
      if (!csDns.IsBlank() && csDns[csDns.GetLength() - 1] != u'.') csDns += u'.';
      if (itSerial == g_SerialNumberCache.end()) itSerial = g_SerialNumberCache.emplace(kcsAddress, csSerial).first;
      if (itDns == g_DnsNameCache.end()) itDns = g_DnsNameCache.emplace(kcsAddress, csDns).first;
    }
    CXString csId, csReadable;
    upoSink->GetPrinterId(kcsAddress, itSerial->second, itDns->second, csId, csReadable);
    if (!csId.IsBlank()) itPrinter->second = csId;
    if (!csReadable.IsBlank()) mapProperties.emplace(CXString(u"printer_Id_Name"), csReadable);
  }

  const std::u16string& krstrKind = vTokens[0];
  const std::u16string& krstrSubKind = vTokens[2];
  if (krstrKind == u"Print") {
    upoSink->TrackPrintEvent(mapProperties, mapMeasurements);
    RELAY_DEBUG_MSG(u"SendTelemetryImpl", u"Telemetry Print event Processed");
    return true;
  }
  if (krstrKind == u"PageView") {
    upoSink->TrackPageviewEvent(mapProperties, V3);
    RELAY_DEBUG_MSG(u"SendTelemetryImpl", u"Telemetry PageView event Processed");
    return true;
  }
  if (krstrKind == u"Run") {
    if (krstrSubKind == u"V3") upoSink->TrackRunEvent(mapProperties, V3);
    else if (krstrSubKind == u"DefaultEvent") upoSink->TrackRunEvent(mapProperties, DefaultEvent);
    else if (krstrSubKind == u"AutoRun") upoSink->TrackRunEvent(mapProperties, AutoRun);
    else if (krstrSubKind == u"Trackwell") upoSink->TrackRunEvent(mapProperties, Trackwell);
    RELAY_DEBUG_MSG(u"SendTelemetryImpl", u"Telemetry Run event Processed");
    return true;
  }
  RELAY_DEBUG_MSG(u"SendTelemetryImpl", u"Telemetry event is not triggered, returning false");
  return false;
}
