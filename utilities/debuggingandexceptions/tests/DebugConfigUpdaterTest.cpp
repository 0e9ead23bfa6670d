// The configuration updater thread: re-reads on a change, closes the log when
// its name changed, empties it on request, and stops when told.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "DebugConfigTestSupport.h"
#include "DebugConfigUpdater.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "TestDebugMessageHelper.h"

using dbgtest::FreshRootTest;
using dbgtest::Str;

namespace {

// Takes the fresh platform root from the base fixture, so values seeded by one test are not seen
// by the next.
class DebugConfigUpdaterTest : public FreshRootTest {};

// Counts the calls and lets the test wait for them.
class CountingHelper : public DebugMessageHelperInterface {
 public:
  void ClearTheLog() override {
    // The updater's worker makes these calls while the test thread reads the counters, so both
    // sides take the mutex.
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_cClears;
    m_changed.notify_all();
  }
  void CloseLogFile() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_cCloses;
    m_changed.notify_all();
  }
  // Waits until CloseLogFile was called n times in all.
  bool WaitForCloses(int n) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is checked before sleeping, so a close that came before the wait still counts.
    // After 60 seconds the result is false, which turns a lost signal into a failed test and not a
    // hang.
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_cCloses >= n; });
  }
  int Closes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cCloses;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_cClears = 0;
  int m_cCloses = 0;
};

CXString Key() { return CXString(u"MarrowDebugConfig"); }

}  // namespace

TEST_F(DebugConfigUpdaterTest, ChangeOfOtherValuesReReadsWithoutClosingTheLog) {
  dbgtest::SeedText(u"LogFileName", u"C:\\a.log");
  // Built before the value is changed below, so the new setting can only arrive through the
  // worker's re-read.
  DebugMessageConfiguration oConfig(Key());
  TestDebugMessageHelper oHelper;
  DebugConfigSignal oStop(true, CXString());
  {
    DebugConfigUpdater oUpdater(oConfig, oHelper, oStop, u"Change", u"Clear");
    EXPECT_EQ(Str(oUpdater.GetDebugConfigChangeHandle().GetName()), u"Change");
    dbgtest::SeedBool(u"UseLogFile", true);
    oUpdater.GetDebugConfigChangeHandle().Set();
    oStop.Set();  // served after the change
    // Once the worker is joined, the configuration and the helper's flags can no longer change
    // under the checks that follow.
    oUpdater.GetUpdateThreadHandle().join();
    EXPECT_TRUE(oUpdater.GetUpdateThreadExitEvent().IsSet());
  }
  EXPECT_TRUE(oConfig.IsUseLogFile());
  // The re-read found the same log file name, and that alone decides whether the log is closed.
  EXPECT_FALSE(oHelper.HasCloseLogBeenCalled());
  EXPECT_FALSE(oHelper.HasClearLogBeenCalled());
}

TEST_F(DebugConfigUpdaterTest, NewLogFileNameClosesTheLogOnce) {
  dbgtest::SeedText(u"LogFileName", u"C:\\a.log");
  DebugMessageConfiguration oConfig(Key());
  CountingHelper oHelper;
  DebugConfigSignal oStop(true, CXString());
  DebugConfigUpdater oUpdater(oConfig, oHelper, oStop, u"Change", u"Clear");
  dbgtest::SeedText(u"LogFileName", u"C:\\b.log");
  oUpdater.GetDebugConfigChangeHandle().Set();
  // Waiting here keeps the two change signals apart. Set back to back, they could be served as
  // one, and the second re-read would go untested. The close also follows the re-read, so the new
  // name can be checked right after it.
  ASSERT_TRUE(oHelper.WaitForCloses(1));
  EXPECT_EQ(Str(oConfig.GetLogFileName()), u"C:\\b.log");
  oUpdater.GetDebugConfigChangeHandle().Set();  // same name again
  oStop.Set();
  oUpdater.GetUpdateThreadHandle().join();
  // Two changes were served but only the first brought a new name, from a.log to b.log, so the
  // count stays at one.
  EXPECT_EQ(oHelper.Closes(), 1);
}

// A configuration tool knows only the names the host chose.
TEST_F(DebugConfigUpdaterTest, ToolSignalsTheEventsByName) {
  dbgtest::SeedText(u"LogFileName", u"C:\\a.log");
  DebugMessageConfiguration oConfig(Key());
  CountingHelper oHelper;
  DebugConfigSignal oStop(true, CXString());
  DebugConfigUpdater oUpdater(oConfig, oHelper, oStop, u"Local\\OrdanDbgChange", u"Local\\OrdanDbgClear");
  dbgtest::SeedText(u"LogFileName", u"C:\\b.log");
  // Opens an existing event without creating one, so a handle comes back only if the updater made
  // its event under exactly this name.
  HANDLE hChange = OpenEventW(EVENT_MODIFY_STATE, FALSE, u"Local\\OrdanDbgChange");
  ASSERT_NE(hChange, nullptr);
  EXPECT_TRUE(SetEvent(hChange));
  CloseHandle(hChange);
  EXPECT_TRUE(oHelper.WaitForCloses(1));
  // The counterpart to the open above: a name that nobody created gives null.
  EXPECT_EQ(OpenEventW(EVENT_MODIFY_STATE, FALSE, u"Local\\NoSuchOrdanEvent"), nullptr);
  oStop.Set();
  oUpdater.GetUpdateThreadHandle().join();
}

TEST_F(DebugConfigUpdaterTest, ClearRequestEmptiesTheLog) {
  DebugMessageConfiguration oConfig(Key());
  TestDebugMessageHelper oHelper;
  DebugConfigSignal oStop(true, CXString());
  {
    DebugConfigUpdater oUpdater(oConfig, oHelper, oStop, u"Change", u"Clear");
    // Set before the stop signal, so the request is already pending when the worker is told to end
    // and must still be served.
    oUpdater.GetDebugConfigClearLogHandle().Set();
    oStop.Set();
  }  // the destructor waits for the worker
  EXPECT_TRUE(oHelper.HasClearLogBeenCalled());
  EXPECT_FALSE(oHelper.HasCloseLogBeenCalled());
  // The flag stays set until it is reset, so a test that expects a second clear has to reset it
  // first.
  oHelper.ResetClearLogFlag();
  EXPECT_FALSE(oHelper.HasClearLogBeenCalled());
}

TEST_F(DebugConfigUpdaterTest, DestroyingARunningUpdaterStopsItsWorker) {
  DebugMessageConfiguration oConfig(Key());
  TestDebugMessageHelper oHelper;
  DebugConfigSignal oStop(true, CXString());
  { DebugConfigUpdater oUpdater(oConfig, oHelper, oStop, u"Change", u"Clear"); }
  // The destructor ends the worker without setting the stop signal, which belongs to the host and
  // may be shared with others.
  EXPECT_FALSE(oStop.IsSet());
}

TEST_F(DebugConfigUpdaterTest, ManagerStopsAndJoinsItsUpdaterAndTheHelperActsOnTheLog) {
  // Seeded before the manager exists, so that logging to a file is on when the first message is
  // added.
  dbgtest::SeedBool(u"UseLogFile", true);
  dbgtest::SeedText(u"LogFileName", u"C:\\logs\\u.log");
  ASSERT_FALSE(plat::PlatformRoot::Folder("drive_c/logs").empty());
  const std::string strPath = Root() + "/drive_c/logs/u.log";
  {
    DebugMessageManager oManager;
    DebugConfigUpdater* poUpdater = oManager.StartConfigurationUpdater(u"Change", u"Clear");
    ASSERT_NE(poUpdater, nullptr);
    // A manager has one updater: a second start returns the running one, even though other event
    // names are passed.
    EXPECT_EQ(oManager.StartConfigurationUpdater(u"Other", u"Other"), poUpdater);
    const DebugMessageCategories kUtil = DebugMessageCategories::utildll;
    oManager.AddMessage(false, kUtil, kUtil, true, OrdanDebugMessage(CXString(u"one"), CXString(), 0, CXString()));
    oManager.GetDebugMessageHelper().ClearTheLog();
    oManager.AddMessage(false, kUtil, kUtil, true, OrdanDebugMessage(CXString(u"two"), CXString(), 0, CXString()));
    // Closing does not end logging. The next message opens the file again and appends to it, which
    // is why "three" follows "two" below.
    oManager.GetDebugMessageHelper().CloseLogFile();
    oManager.AddMessage(false, kUtil, kUtil, true, OrdanDebugMessage(CXString(u"three"), CXString(), 0, CXString()));
  }
  // Read after the manager is gone. "one" is missing because the log was cleared after it was
  // written.
  EXPECT_EQ(dbgtest::ReadHostFile(strPath), "two\r\nthree\r\n");
}
