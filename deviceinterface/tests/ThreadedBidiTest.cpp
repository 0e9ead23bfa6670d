// The download framework with a download object of the tests: its download
// thread waits for a gate the test opens, then hands over the next bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BidiTestSupport.h"
#include "EventId.h"
#include "EventNotification.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformHandles.h"
#include "PlatformTime.h"
#include "ProcmonDiagnosticCounter.h"
#include "ThreadedBidi.h"
#include "ThreadWaits.h"
#include "WaitForWork.h"

namespace {

using biditest::Text;
using recordedreports::CountReports;
namespace DM = DataModelIds;

// The event the test objects are built with. The counter test passes the same one to
// ProcessNotification by hand.
constexpr DM::EventEnum kUpdateEvent = static_cast<DM::EventEnum>(21049);
const char16_t kszCacheName[] = u"XTestBidi";
// Printer, port, cache name and this seed together address a cache. The object and the fixture's
// helpers have to use the same ones, or the tests would look at other bytes than the object wrote.
constexpr DWORD kdwSeed = 77;

// The smallest download object that shows what the base does: each hook that updates the model
// only adds a line to m_vUpdates, "bidi:" for downloaded and "cached:" for cached data. The tests
// then compare these lines and their order.
class TestBidi : public ThreadedBidi {
 public:
  // The gate is a manual-reset event that starts out signalled. Downloads therefore run through
  // unless a test closes it, and one OpenGate lets any number of later downloads pass.
  TestBidi(_DataModelMode eMode, int iLifetime)
      : ThreadedBidi(kUpdateEvent, eMode, CXString(kszCacheName), kdwSeed, iLifetime),
        m_hGate(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}
  // The threads have to end here, before the gate is closed and the members go. Download uses
  // both, and by the time the base's destructor runs they no longer exist.
  ~TestBidi() override {
    ShutDownThreads();
    CloseHandle(m_hGate);
  }

  // Downloads wait for the gate while it is closed.
  void CloseGate() { ResetEvent(m_hGate); }
  void OpenGate() { SetEvent(m_hGate); }

  HANDLE RunDownloadThread() override { return StartThread(&TestBidi::Download); }
  // Notes the update even when nothing was downloaded, which would show as a bare "bidi:", but
  // reports success only when there is data.
  bool UpdateDataModelWithBidiInfo() override {
    // The download thread writes m_strDownloaded under the same lock.
    OwnedCriticalResource oLock(m_oCriticalResource);
    m_vUpdates.push_back("bidi:" + m_strDownloaded);
    return !m_strDownloaded.empty();
  }
  bool UpdateDataModelWithCachedBidiInfo() override {
    OwnedCriticalResource oLock(m_oCriticalResource);
    m_vUpdates.push_back("cached:" + m_strCached);
    return true;
  }
  // False while no download has succeeded, so there is nothing to store.
  bool ProvideCacheDataBytes(ByteBuffer& rbuf) override {
    OwnedCriticalResource oLock(m_oCriticalResource);
    rbuf.assign(m_strDownloaded.begin(), m_strDownloaded.end());
    return !rbuf.empty();
  }
  bool UnpackCachedDataBytes(ByteBuffer& rbuf) override {
    OwnedCriticalResource oLock(m_oCriticalResource);
    m_strCached = Text(rbuf);
    return true;
  }
  bool AllowEmptyPortCaseToExecute() override { return m_fAllowEmptyPort; }
  bool ProceedWithBidi() override { return m_fProceed; }

  // Returns a copy made under the lock, because the loop's thread may add an update while the test
  // compares.
  std::vector<std::string> Updates() {
    OwnedCriticalResource oLock(m_oCriticalResource);
    return m_vUpdates;
  }

  // What the tests read of the base.
  bool StartedADownload() const { return m_hDownloadThread.load() != nullptr || m_hLoopThread.load() != nullptr; }
  _UpdateMode UpdateMode() const { return m_eUpdateMode; }
  _DownloadPolicy DownloadPolicy() const { return m_eDownloadPolicy; }
  _WaitPolicy WaitPolicy() const { return m_eWaitPolicy; }
  bool LoopStarted() const { return m_hLoopThread.load() != nullptr; }
  bool CacheIsStale() const { return m_bCacheIsStale; }
  const CXString& CachePortName() const { return m_sCachePortName; }
  const CXString& Port() const { return m_sPort; }

  // Atomic because the test reads and sets these while the download thread runs. The two plain
  // flags below are set before Initialize starts anything.
  std::atomic<int> m_iDownloads{0};
  std::atomic<bool> m_fAsking{false};
  std::atomic<bool> m_fSucceed{true};
  bool m_fAllowEmptyPort = false;
  bool m_fProceed = true;

 private:
  // The body of the download thread; pv is the object itself, which is why the destructor has to
  // stop this thread first.
  static DWORD Download(LPVOID pv) {
    TestBidi& ro = *static_cast<TestBidi*>(pv);
    ro.m_oThreadTokenManager.SetThreadToken();
    ro.m_fAsking = true;
    // When both events are signalled the wait reports the lower index, so an open gate goes before
    // a stop.
    const HANDLE ah[] = {ro.m_hGate, ro.m_hStopEvent};
    // A stop ends the thread before the count goes up. The shutdown test relies on it when it
    // expects 0 downloads.
    if (WaitForMultipleObjects(2, ah, FALSE, INFINITE) != WAIT_OBJECT_0) return 0;
    // The number becomes part of the data, so "download 1" in a cache also proves which download
    // wrote it.
    const int i = ++ro.m_iDownloads;
    // A failing download is counted, but leaves the data and the success status untouched.
    if (!ro.m_fSucceed) return 0;
    {
      OwnedCriticalResource oLock(ro.m_oCriticalResource);
      ro.m_strDownloaded = "download " + std::to_string(i);
    }
    // Set after the data is in place, so whoever sees the success also finds the text.
    ro.m_bBidiSuccessStatus = true;
    return 0;
  }

  HANDLE m_hGate;
  // This text and the two members below are shared between threads and are used under
  // m_oCriticalResource.
  std::string m_strDownloaded;
  std::string m_strCached;
  std::vector<std::string> m_vUpdates;
};

class ThreadedBidiTest : public biditest::BidiTest {
 protected:
  ByteBuffer Cached(const char16_t* pszPort = u"192.0.2.7") {
    return biditest::CachedBytes(m_hPrinter, pszPort, kszCacheName, kdwSeed);
  }
  void StoreCache(const std::string& krstr, const char16_t* pszPort = u"192.0.2.7") {
    biditest::StoreCachedBytes(m_hPrinter, pszPort, kszCacheName, kdwSeed, krstr);
  }
  // The only way used here to read the counter is to add to it, so every call counts itself: after
  // 5 receipts it returns 6. The count starts again at 0 when it reaches 1000.
  DWORD BidiReceived() {
    return OrdanUtilities::IncrementProcmonDiagnosticCounter(CXString(u"Bidi Printer"),
                                                             ProcmonDiagnosticCounterIds::PDC_BIDIRcvd, 1000);
  }
};

TEST_F(ThreadedBidiTest, TheTerminationModesGiveTheTablesPolicies) {
  using TB = ThreadedBidi;
  const struct {
    TB::_TerminationMode eMode;
    TB::_UpdateMode eUpdate;
    TB::_DownloadPolicy eDownload;
    TB::_WaitPolicy eWait;
  } kaCases[] = {
      {TB::UPDATE_ALWAYS, TB::UPDATE_CACHE_ONLY, TB::DOWNLOAD_ALWAYS, TB::WAIT_FOR_DOWNLOAD},
      {TB::UPDATE_NEVER, TB::UPDATE_CACHE_ONLY, TB::DOWNLOAD_NEVER, TB::NEVER_WAIT},
      {TB::UPDATE_ONCE, TB::UPDATE_DATAMODEL_ONCE, TB::DOWNLOAD_WHEN_STALE, TB::WAIT_FOR_DOWNLOAD},
      {TB::UPDATE_ONCE_IN_BACKGROUND, TB::UPDATE_DATAMODEL_ONCE, TB::DOWNLOAD_ALWAYS, TB::WAIT_WHEN_STALE},
      {TB::UPDATE_CACHE_IN_BACKGROUND, TB::UPDATE_DATAMODEL_ON_DEMAND, TB::DOWNLOAD_ALWAYS, TB::WAIT_WHEN_STALE},
      {TB::UPDATE_REPEATEDLY, TB::UPDATE_DATAMODEL_REPEATEDLY, TB::DOWNLOAD_ALWAYS, TB::NEVER_WAIT},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(static_cast<int>(c.eMode));
    // Every termination mode is tried without and with a model. Without one, the update mode falls
    // back to UPDATE_CACHE_ONLY, while the download and wait policies stay those of the table.
    for (TB::_DataModelMode eModel : {TB::NO_DATA_MODEL_REQUIRED, TB::DATA_MODEL_REQUIRED}) {
      TestBidi o(eModel, -1);
      o.m_fProceed = false;  // policies only: nothing starts
      o.Initialize(c.eMode, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
      EXPECT_EQ(eModel == TB::NO_DATA_MODEL_REQUIRED ? TB::UPDATE_CACHE_ONLY : c.eUpdate, o.UpdateMode());
      EXPECT_EQ(c.eDownload, o.DownloadPolicy());
      EXPECT_EQ(c.eWait, o.WaitPolicy());
      EXPECT_EQ(0, o.m_iDownloads);
      EXPECT_FALSE(o.LoopStarted());
    }
  }
}

TEST_F(ThreadedBidiTest, WithoutAModelAMissingCacheIsDownloadedInsideInitialize) {
  using TB = ThreadedBidi;
  for (TB::_TerminationMode eMode : {TB::UPDATE_ALWAYS, TB::UPDATE_NEVER, TB::UPDATE_ONCE,
                                     TB::UPDATE_ONCE_IN_BACKGROUND, TB::UPDATE_CACHE_IN_BACKGROUND,
                                     TB::UPDATE_REPEATEDLY}) {
    SCOPED_TRACE(static_cast<int>(eMode));
    // Each mode gets a port of its own, since the cache left by one round would otherwise be found
    // by the next.
    const std::u16string strPort = u"192.0.2." + std::u16string(1, char16_t(u'1' + eMode));
    TestBidi o(TB::NO_DATA_MODEL_REQUIRED, -1);
    o.Initialize(eMode, CXString(strPort.c_str()), m_apoProduct.get(), false);
    const bool fDownloads = eMode != TB::UPDATE_NEVER;
    // UPDATE_NEVER is the one mode that stays without data, and its cache remains empty.
    EXPECT_EQ(fDownloads ? 1 : 0, o.m_iDownloads);  // done when Initialize returns
    EXPECT_FALSE(o.LoopStarted());
    EXPECT_EQ(fDownloads ? "download 1" : "", Text(Cached(strPort.c_str())));
  }
}

TEST_F(ThreadedBidiTest, AFreshCacheStartsTheLoopAndTheModelTakesTheCachedData) {
  StoreCache("old bytes");
  TestBidi o(ThreadedBidi::DATA_MODEL_REQUIRED, -1);
  // With the gate closed no download can finish, so the update below has nothing but the cache to
  // take.
  o.CloseGate();
  o.Initialize(ThreadedBidi::UPDATE_CACHE_IN_BACKGROUND, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
  EXPECT_TRUE(o.LoopStarted());
  EXPECT_FALSE(o.CacheIsStale());
  o.UpdateDataModel(&Model(), &Model().GetFeatureServices(), &Model().GetCapabilitiesIntegrator());
  // Reaching this line is part of the proof: had the update waited for the download, it would
  // still be standing at the closed gate.
  EXPECT_EQ(std::vector<std::string>{"cached:old bytes"}, o.Updates());  // did not wait for the download
  o.OpenGate();
  ASSERT_TRUE(biditest::PumpUntil([&] { return Text(Cached()) == "download 1"; }));
  // On demand: the new bytes reach the model at the next UpdateDataModel.
  ASSERT_TRUE(biditest::PumpUntil([&] { return !o.LoopStarted() || o.m_iDownloads == 1; }));
}

TEST_F(ThreadedBidiTest, AStaleOrFutureCacheMakesTheModelWaitForTheDownload) {
  const struct {
    int iLifetime;
    // In these units 600000000 is 60 seconds, so the second case is 120 seconds old against a
    // lifetime of 60. The third lies 3600 seconds ahead and is stale although a lifetime of -1
    // sets no age limit.
    int64_t llCacheOffset;  // the cache's time against now, in 100 ns
  } kaCases[] = {
      {0, 0},                          // no lifetime
      {60, -600000000ll * 2},          // two minutes old
      {-1, 3600ll * 10000000ll},       // written an hour from now: a clock set back
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iLifetime);
    plat::FakeClock oClock;
    FILETIME ftNow;
    GetSystemTimeAsFileTime(&ftNow);
    // FILETIME comes in two 32-bit halves; the high one is shifted up to make a single number the
    // offset can be added to.
    const int64_t llNow = static_cast<int64_t>((static_cast<uint64_t>(ftNow.dwHighDateTime) << 32) | ftNow.dwLowDateTime);
    oClock.SetSystemFileTime(llNow + c.llCacheOffset);
    {
      // The shifted clock applies only while the cache is stored. Initialize then runs on the real
      // time, and the difference between the two is the age it sees.
      plat::ScopedClockForTesting oScoped(oClock);
      StoreCache("old bytes");
    }
    TestBidi o(ThreadedBidi::DATA_MODEL_REQUIRED, c.iLifetime);
    o.CloseGate();
    o.Initialize(ThreadedBidi::UPDATE_ONCE_IN_BACKGROUND, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
    EXPECT_TRUE(o.CacheIsStale());
    // The download comes once the model waits for it.
    const pid_t ktidModel = ordantest::ThisThreadId();
    // The gate opens only once the model's thread is seen waiting. This shows that the update
    // really waits, without depending on a fixed delay.
    std::thread oOpener([&o, ktidModel] {
      ordantest::WaitForWork([ktidModel] { return ordantest::ThreadWaits(ktidModel); });
      o.OpenGate();
    });
    o.UpdateDataModel(&Model(), &Model().GetFeatureServices(), &Model().GetCapabilitiesIntegrator());
    oOpener.join();
    // A single entry: the stale bytes were not handed to the model first.
    EXPECT_EQ(std::vector<std::string>{"bidi:download 1"}, o.Updates());
  }
}

// Another process of the account that finds the same value missing while
// the first asks for it waits for the first's cache and takes it as its
// own answer: it asks the device nothing, even where it would ask again
// in the background (a new account's burst of jobs each learned the one
// device's answers and wrote them itself).
TEST_F(ThreadedBidiTest, AProcessFindingTheValueBeingLearnedWaitsForTheFirstsCache) {
  for (ThreadedBidi::_TerminationMode eMode : {ThreadedBidi::UPDATE_ONCE, ThreadedBidi::UPDATE_CACHE_IN_BACKGROUND,
                                               ThreadedBidi::UPDATE_ONCE_IN_BACKGROUND}) {
    SCOPED_TRACE(static_cast<int>(eMode));
    const std::u16string kstrPort = u"192.0.2." + std::u16string(1, char16_t(u'1' + eMode));
    TestBidi oFirst(ThreadedBidi::NO_DATA_MODEL_REQUIRED, -1);
    oFirst.CloseGate();
    // Without a model Initialize returns only when the download is done, and the gate is closed,
    // so it needs a thread of its own.
    std::thread oAsking([&] { oFirst.Initialize(eMode, CXString(kstrPort.c_str()), m_apoProduct.get(), false); });
    // The second process may start only when the first is already asking; otherwise it could
    // become the one that asks.
    ASSERT_TRUE(biditest::PumpUntil([&] { return oFirst.m_fAsking.load(); }));
    int afd[2];
    ASSERT_EQ(0, pipe(afd));
    const pid_t kPid = fork();
    if (kPid == 0) {
      close(afd[0]);
      // The child has its own copy of memory and none of the parent's other threads, so it builds
      // a fresh object and shares only the stored cache and the system's locks with the first.
      TestBidi oSecond(ThreadedBidi::NO_DATA_MODEL_REQUIRED, -1);
      [[maybe_unused]] const ssize_t kcb = write(afd[1], "s", 1);
      oSecond.Initialize(eMode, CXString(kstrPort.c_str()), m_apoProduct.get(), false);
      const bool fTookTheFirsts = !oSecond.CacheIsStale() && Text(Cached(kstrPort.c_str())) == "download 1" &&
                                  !oSecond.StartedADownload();
      // _exit leaves without running destructors or the rest of the test program, which belong to
      // the parent. The result travels in the exit status.
      _exit(fTookTheFirsts ? 0 : 1);
    }
    ASSERT_GT(kPid, 0);
    // The parent gives up its writing end, so the read below returns 0 instead of blocking if the
    // child dies before it writes.
    close(afd[1]);
    char ch = 0;
    EXPECT_EQ(1, read(afd[0], &ch, 1));
    close(afd[0]);
    // The second is (most likely) waiting by now; it finds the cache either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    oFirst.OpenGate();
    oAsking.join();
    if (eMode != ThreadedBidi::UPDATE_ONCE) {
      ASSERT_TRUE(biditest::PumpUntil([&] { return Text(Cached(kstrPort.c_str())) == "download 1"; }));
    }
    int iStatus = -1;
    ASSERT_EQ(kPid, waitpid(kPid, &iStatus, 0));
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << iStatus;
    // This counts the parent's downloads only. The child's count lives in its own memory, which is
    // why the child checks StartedADownload itself.
    EXPECT_EQ(1, oFirst.m_iDownloads);
  }
}

TEST_F(ThreadedBidiTest, AFailedDownloadCachesNothingAndKeepsTheOldBytes) {
  StoreCache("old bytes");
  // A lifetime of 0 makes the stored bytes stale.
  TestBidi o(ThreadedBidi::NO_DATA_MODEL_REQUIRED, 0);
  o.m_fSucceed = false;
  o.Initialize(ThreadedBidi::UPDATE_ALWAYS, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
  // The failed attempt is counted, so the old bytes below survived a real download and not the
  // lack of one.
  EXPECT_EQ(1, o.m_iDownloads);
  EXPECT_FALSE(o.GetBidiSuccessStatus());
  EXPECT_EQ("old bytes", Text(Cached()));
}

TEST_F(ThreadedBidiTest, PostedRequestsRepeatUntilTheModelTakesTheData) {
  // The counter is stored and wraps at 1000: start it from nothing so the
  // comparison below cannot straddle a wrap left by earlier runs.
  ProcmonDiagnosticCounter::GetGlobal().ClearProcmonCounters(CXString(u"Bidi Printer"));
  plat::FakeClock oClock;
  TestBidi o(ThreadedBidi::DATA_MODEL_REQUIRED, -1);
  StoreCache("old bytes");
  o.CloseGate();
  o.Initialize(ThreadedBidi::UPDATE_ONCE_IN_BACKGROUND, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
  o.UpdateDataModel(&Model(), &Model().GetFeatureServices(), &Model().GetCapabilitiesIntegrator());
  // The gate is still closed, so the first update is made from the cache. The downloaded data has
  // to arrive as a second one.
  EXPECT_EQ(std::vector<std::string>{"cached:old bytes"}, o.Updates());
  // This read adds one to the counter itself; the comparison at the end allows for it.
  const DWORD dwReceivedBefore = BidiReceived();
  {
    // Timed waits pass at once and are recorded: the loop asks again after
    // each 500 ms wait while nobody dispatches the window's messages.
    oClock.SetWaitsPassAtOnce(true);
    // The clock is replaced before the gate opens, so that the loop's waits after the download are
    // among those recorded.
    plat::ScopedClockForTesting oScoped(oClock);
    o.OpenGate();
    ordantest::WaitForWork([&] {
      const std::vector<DWORD> kv = oClock.GetPassedWaits();
      return std::count(kv.begin(), kv.end(), 500u) >= 3;
    });
    const std::vector<DWORD> kv = oClock.GetPassedWaits();
    EXPECT_GE(std::count(kv.begin(), kv.end(), 500u), 3);
    // From here on messages are dispatched again, the posted request is taken, and the loop can
    // store the download.
    ASSERT_TRUE(biditest::PumpUntil([&] { return Text(Cached()) == "download 1"; }));
  }
  const std::vector<std::string> kvUpdates = o.Updates();
  ASSERT_GE(kvUpdates.size(), 2u);
  EXPECT_EQ("bidi:download 1", kvUpdates[1]);
  // The receipt is counted just after the update is recorded, possibly on the
  // loop's thread: wait for it. Each read counts one more, so a receipt shows
  // as a count above the reads.
  DWORD dwReads = 0;
  // If the first read gave 1, the next one gives 2 without a receipt, and 2 > 1 + 1 is false. With
  // a receipt it gives 3, and the wait ends.
  EXPECT_TRUE(biditest::PumpUntil([&] { return BidiReceived() > dwReceivedBefore + ++dwReads; }));
}

TEST_F(ThreadedBidiTest, TheReceivedCounterWrapsAtOneThousand) {
  const struct {
    int iNotifications;
    DWORD dwRead;  // reading counts one more
  } kaCases[] = {{5, 6}, {999, 0}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iNotifications);
    ProcmonDiagnosticCounter::GetGlobal().ClearProcmonCounters(CXString(u"Bidi Printer"));
    TestBidi o(ThreadedBidi::DATA_MODEL_REQUIRED, -1);
    // Nothing is started, so the only counts are those of the loop below and of the read.
    o.m_fProceed = false;
    o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
    const EventNotification oEvent{EventId(kUpdateEvent)};
    for (int i = 0; i < c.iNotifications; ++i) o.ProcessNotification(oEvent, 0);
    EXPECT_EQ(c.dwRead, BidiReceived());
  }
}

TEST_F(ThreadedBidiTest, TheShutDownEventStopsBothThreadsAndALaterInitializeStartsAgain) {
  TestBidi o(ThreadedBidi::DATA_MODEL_REQUIRED, -1);
  o.CloseGate();
  o.Initialize(ThreadedBidi::UPDATE_REPEATEDLY, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
  o.UpdateDataModel(&Model(), &Model().GetFeatureServices(), &Model().GetCapabilitiesIntegrator());
  ASSERT_TRUE(o.LoopStarted());
  // The event is given to the model, not to the object. It arrives because UpdateDataModel made
  // the two known to each other.
  static_cast<DataModelObserverInterfaces&>(Model()).ProcessEvent(EventNotification(EventId(DM::EVENT_SHUT_DOWN_THREADS)));
  EXPECT_FALSE(o.LoopStarted());
  // The download thread was standing at the closed gate and left through the stop event.
  EXPECT_EQ(0, o.m_iDownloads);
  o.OpenGate();
  o.SetRefreshRate(60000);
  o.Initialize(ThreadedBidi::UPDATE_REPEATEDLY, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
  EXPECT_TRUE(o.LoopStarted());
  // The events were reset: the new loop waits for the model again.
  o.UpdateDataModel(&Model(), &Model().GetFeatureServices(), &Model().GetCapabilitiesIntegrator());
  // Still number 1, because the thread that was stopped never counted a download.
  ASSERT_TRUE(biditest::PumpUntil([&] { return Text(Cached()) == "download 1"; }));
}

TEST_F(ThreadedBidiTest, UpdateAlwaysWithAModelIsReported) {
  const struct {
    ThreadedBidi::_DataModelMode eMode;
    size_t cReports;
  } kaCases[] = {{ThreadedBidi::NO_DATA_MODEL_REQUIRED, 0}, {ThreadedBidi::DATA_MODEL_REQUIRED, 1},
                 {ThreadedBidi::DATA_MODEL_REQUIRED_WITHOUT_WAITING, 1}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(static_cast<int>(c.eMode));
    // Reports from the previous case would otherwise be counted again.
    recordedreports::ClearReports();
    TestBidi o(c.eMode, -1);
    o.m_fProceed = false;
    o.Initialize(ThreadedBidi::UPDATE_ALWAYS, CXString(u"192.0.2.7"), m_apoProduct.get(), false);
    EXPECT_EQ(c.cReports, CountReports(u"May not use UPDATE_ALWAYS with a thread requiring a datamodel"));
  }
}

TEST_F(ThreadedBidiTest, PortsAreNormalisedAndAnAllowedEmptyPortCachesUnderNoPort) {
  // The double colon is filled up to eight groups: "fe80::1" names two, so six zeros go between
  // them. Such addresses come back in one pair of brackets whether or not they had them. IPv4
  // addresses and host names are unchanged, and the address ending in dotted form is expanded
  // without brackets.
  const struct {
    const char16_t* pszIn;
    const char16_t* pszOut;
  } kaCases[] = {
      {u"fe80::1", u"[fe80:0:0:0:0:0:0:1]"}, {u"::1", u"[0:0:0:0:0:0:0:1]"},
      {u"fe80::", u"[fe80:0:0:0:0:0:0:0]"},  {u"2001:db8::8:9", u"[2001:db8:0:0:0:0:8:9]"},
      {u"[fe80::2]", u"[fe80:0:0:0:0:0:0:2]"}, {u"192.0.2.7", u"192.0.2.7"},
      {u"printer.example", u"printer.example"}, {u"::ffff:192.0.2.1", u"0:0:0:0:0:0:ffff:192.0.2.1"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszIn, c.pszIn + std::char_traits<char16_t>::length(c.pszIn)));
    EXPECT_EQ(std::u16string(c.pszOut), std::u16string(ThreadedBidi::NormalizePort(CXString(c.pszIn)).GetLpcwstr()));
  }
  // The refused case has to run first: the allowed one leaves bytes under NO_PORT, where the other
  // expects none.
  for (bool fAllow : {false, true}) {
    SCOPED_TRACE(fAllow);
    TestBidi o(ThreadedBidi::NO_DATA_MODEL_REQUIRED, -1);
    o.m_fAllowEmptyPort = fAllow;
    o.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(u""), m_apoProduct.get(), false);
    EXPECT_EQ(fAllow ? 1 : 0, o.m_iDownloads);
    EXPECT_EQ(std::u16string(fAllow ? u"NO_PORT" : u""), std::u16string(o.CachePortName().GetLpcwstr()));
    EXPECT_EQ(fAllow ? "download 1" : "", Text(Cached(u"NO_PORT")));
  }
}

// A plain TEST, since the function is static and needs no printer, product or cache.
TEST(ThreadedBidiWalkTest, AWalkGoesOnOnlyWhileAnswersGrowArcByArc) {
  const struct {
    const char16_t* pszAsked;
    const char16_t* pszAnswer;
    bool fAdvancing;
  } kaCases[] = {
      {u"1.3.6.1.2.1.43.9", u"1.3.6.1.2.1.43.9.2.1.4.1.1", true},
      {u"1.3.6.1.2.1.43.9.2", u"1.3.6.1.2.1.43.10", true},     // 10 > 9 by number, not text
      {u"1.3.6.1.2.1.43.10", u"1.3.6.1.2.1.43.9.5", false},
      {u"1.3.6.1.2.1.43.9.2.1", u"1.3.6.1.2.1.43.9.2.1", false},  // the same row again
      {u"1.3.6.1.2.1.43.9.2.1", u"1.3.6.1.2.1.43.9.2", false},
      {u".1.3.6.1", u"1.3.6.1.0", true},
      {u"1.3.6.1", u"", false},
      {u"1.3.x", u"1.3.6", false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszAnswer, c.pszAnswer + std::char_traits<char16_t>::length(c.pszAnswer)));
    EXPECT_EQ(c.fAdvancing, ThreadedBidi::IsWalkAdvancing(CXString(c.pszAsked), CXString(c.pszAnswer)));
  }
}

}  // namespace
