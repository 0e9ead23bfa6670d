// The library manager thread of the UI plug-in: its tuning from the machine
// key, the gaps between sessions, the waits of the worker thread between the
// last session and its end, and the reference it keeps on the plug-in until
// it has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CodeModules.h"
#include "DllManagerThread.h"
#include "FreshPlatformRoot.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformTime.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "TestProcess.h"
#include "WaitForWork.h"

using namespace recordedreports;

namespace {

constexpr char16_t kszManagerKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0";
constexpr char16_t kszInstalledDlgplug[] = u"C:\\Program Files\\Ordan\\UI\\dlgplug.dll";

struct TuningValue {
  const char16_t* pszName;
  DWORD dwType;
  DWORD dwValue;
};

void WriteTuning(const std::vector<TuningValue>& krvValues) {
  HKEY hKey = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kszManagerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  for (const TuningValue& krValue : krvValues) {
    if (krValue.dwType == REG_DWORD) {
      RegSetValueExW(hKey, krValue.pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&krValue.dwValue),
                     sizeof(DWORD));
    } else {
      const char16_t szText[] = u"7";
      RegSetValueExW(hKey, krValue.pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(szText), sizeof(szText));
    }
  }
  RegCloseKey(hKey);
}

bool IsDlgplugLoaded() { return GetModuleHandleA("dlgplug.dll") != nullptr; }

// A test clock whose timed waits on other threads pass at once, except those
// the test holds: a held wait waits for real and tells the test it began.
// The test's own thread waits for real.
class WaitWatchingClock : public plat::FakeClock {
 public:
  WaitWatchingClock() : m_hWaitBegan(CreateEventW(nullptr, FALSE, FALSE, nullptr)) { SetWaitsPassAtOnce(true); }
  ~WaitWatchingClock() override { CloseHandle(m_hWaitBegan); }
  bool PassTimeOfWait(DWORD dwMilliseconds) override {
    if (GetCurrentThreadId() == m_dwTestThread) return false;
    if (m_lHeldWaits.load() > 0) {
      --m_lHeldWaits;
      SetEvent(m_hWaitBegan);
      return false;
    }
    return FakeClock::PassTimeOfWait(dwMilliseconds);
  }
  void HoldNextWait() { ++m_lHeldWaits; }
  HANDLE WaitBegan() const { return m_hWaitBegan; }

 private:
  std::atomic<LONG> m_lHeldWaits{0};
  HANDLE m_hWaitBegan;
  const DWORD m_dwTestThread = GetCurrentThreadId();
};

class OrdanUiLifetimeManagerThreadTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("uimanager", u"tester", true));
    const std::string strFolder = plat::ToHostPath(u"C:\\Program Files\\Ordan\\UI");
    std::filesystem::create_directories(strFolder);
    std::filesystem::copy_file(ordantest::TestProgramFolder() + "/dlgplug.dll", strFolder + "/dlgplug.dll");
  }
  void TearDown() override {
    if (m_hDlgplug != nullptr) FreeLibrary(m_hDlgplug);
    m_oRoot.Leave();
  }
  HMODULE LoadDlgplug() {
    m_hDlgplug = LoadLibraryExW(kszInstalledDlgplug, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return m_hDlgplug;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HMODULE m_hDlgplug = nullptr;
};

}  // namespace

TEST_F(OrdanUiLifetimeManagerThreadTest, TuningIsReadOnlyWhenTheThreadIsExplicitlyEnabled) {
  constexpr DWORD kdwSz = REG_SZ;
  struct Case {
    const char* pszWhat;
    std::vector<TuningValue> vValues;
    bool fDisabled;
    DWORD dwBudget, dwBudgetPrinting, dwInterval, dwIntervalPrinting;
  };
  const std::vector<TuningValue> kvTuning = {
      {u"UiMaxMillisecondsForPluginOwnerThread", REG_DWORD, 300},
      {u"UiMaxMillisecondsForPluginOwnerThreadDuringPrinting", REG_DWORD, 900},
      {u"UiCheckBaseDriverIntervalForPluginOwnerThread", REG_DWORD, 0},
      {u"UiCheckBaseDriverIntervalForPluginOwnerThreadDuringPrinting", REG_DWORD, 0}};
  auto With = [&](std::vector<TuningValue> vFirst) {
    vFirst.insert(vFirst.end(), kvTuning.begin(), kvTuning.end());
    return vFirst;
  };
  const Case kCases[] = {
      {"no key", {}, false, 250, 850, 180, 450},
      {"tuning without the switch is not read", kvTuning, false, 250, 850, 180, 450},
      {"disabled: nothing else read", With({{u"DisableUiPluginOwnerThread", REG_DWORD, 1}}), true, 250, 850, 180, 450},
      {"enabled: read; intervals of 0 taken", With({{u"DisableUiPluginOwnerThread", REG_DWORD, 0}}), false, 300, 900,
       0, 0},
      {"budgets of 0 keep the defaults",
       {{u"DisableUiPluginOwnerThread", REG_DWORD, 0},
        {u"UiMaxMillisecondsForPluginOwnerThread", REG_DWORD, 0},
        {u"UiMaxMillisecondsForPluginOwnerThreadDuringPrinting", REG_DWORD, 0},
        {u"UiCheckBaseDriverIntervalForPluginOwnerThread", REG_DWORD, 20}},
       false, 250, 850, 20, 450},
      {"a switch of another type counts as absent", With({{u"DisableUiPluginOwnerThread", kdwSz, 0}}), false, 250,
       850, 180, 450},
      {"values of another type keep the defaults",
       {{u"DisableUiPluginOwnerThread", REG_DWORD, 0}, {u"UiMaxMillisecondsForPluginOwnerThread", kdwSz, 0}}, false,
       250, 850, 180, 450},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kszManagerKey);
    if (!krCase.vValues.empty()) WriteTuning(krCase.vValues);
    DllManagerThread oManager(nullptr, {});
    EXPECT_EQ(oManager.IsDisabled(), krCase.fDisabled);
    EXPECT_EQ(oManager.GetTimeBudget(), krCase.dwBudget);
    EXPECT_EQ(oManager.GetTimeBudgetWhilePrinting(), krCase.dwBudgetPrinting);
    EXPECT_EQ(oManager.GetCheckInterval(), krCase.dwInterval);
    EXPECT_EQ(oManager.GetCheckIntervalWhilePrinting(), krCase.dwIntervalPrinting);
  }
}

TEST_F(OrdanUiLifetimeManagerThreadTest, DisabledManagerCountsSessionsAndGapsButStartsNoThread) {
  WriteTuning({{u"DisableUiPluginOwnerThread", REG_DWORD, 1}});
  ASSERT_NE(LoadDlgplug(), nullptr);
  plat::FakeClock oClock;
  plat::ScopedClockForTesting oUseClock(oClock);
  DllManagerThread oManager(m_hDlgplug, {u"dlgplug.dll"});
  struct Case {
    DWORD dwEndTick, dwStartTick, dwGap;
  } const kCases[] = {
      {1000, 1500, 500},
      {2000, 2000, 0},
      {0xFFFFFF00u, 0x100u, 0},  // the tick count wrapped
  };
  oManager.SessionStarted();  // the first session has no gap
  for (const Case& krCase : kCases) {
    oClock.SetTickCount64(krCase.dwEndTick);
    oManager.SessionEnded();
    oClock.SetTickCount64(krCase.dwStartTick);
    oManager.SessionStarted();
    oManager.SessionStarted();  // a second open session adds no gap
    oManager.SessionEnded();
  }
  EXPECT_FALSE(oManager.IsRunning());
  EXPECT_FALSE(oManager.WaitForWorkerThreadEnd(0)) << "no thread was ever started";
  EXPECT_EQ(oManager.GetTimeGaps(), (std::vector<DWORD>{0, 0, 500}));
  EXPECT_EQ(oManager.GetOpenSessions(), 1);
  oManager.SetPrinting();
  EXPECT_FALSE(oManager.IsPrinting()) << "a disabled manager never switches to printing";
  EXPECT_TRUE(oClock.GetPassedWaits().empty());
}

TEST_F(OrdanUiLifetimeManagerThreadTest, WorkerWaitsTheBudgetInStepsOfTheIntervalAndEndsReleasingThePlugIn) {
  struct Case {
    const char* pszWhat;
    std::vector<TuningValue> vValues;
    bool fPrinting;
    std::u16string strBaseDriver;
    std::vector<DWORD> vWaits;
    const char16_t* pszEndReport;
  };
  const Case kCases[] = {
      {"defaults: 180 then the rest 70", {}, false, u"dlgplug.dll", {180, 70}, u": Timed out. Waited long enough"},
      {"interval 0: the whole budget at once",
       {{u"DisableUiPluginOwnerThread", REG_DWORD, 0}, {u"UiCheckBaseDriverIntervalForPluginOwnerThread", REG_DWORD, 0}},
       false, u"nosuchdriverui.dll", {250}, u": Timed out. Waited long enough"},
      {"printing: 450 then 400", {}, true, u"DLGPLUG.DLL", {450, 400}, u": Timed out. Waited long enough"},
      {"a budget that is a multiple of the interval",
       {{u"DisableUiPluginOwnerThread", REG_DWORD, 0}, {u"UiMaxMillisecondsForPluginOwnerThread", REG_DWORD, 360}},
       false, u"dlgplug.dll", {180, 180}, u": Timed out. Waited long enough"},
      {"base driver gone: ends without waiting", {}, false, u"nosuchdriverui.dll", {},
       u": Base driver DLL(s) are NOT loaded. Let's exit, too."},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    ClearReports();
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kszManagerKey);
    if (!krCase.vValues.empty()) WriteTuning(krCase.vValues);
    ASSERT_NE(LoadDlgplug(), nullptr);
    WaitWatchingClock oClock;
    oClock.SetTickCount64(10000);
    plat::ScopedClockForTesting oUseClock(oClock);
    DllManagerThread oManager(m_hDlgplug, {u"ps5ui.dll", krCase.strBaseDriver});
    if (krCase.fPrinting) oManager.SetPrinting();
    oManager.SessionStarted();
    EXPECT_TRUE(oManager.IsRunning());
    // The thread's own reference keeps the plug-in after the test's is gone.
    FreeLibrary(m_hDlgplug);
    m_hDlgplug = nullptr;
    EXPECT_TRUE(IsDlgplugLoaded());
    oManager.SessionEnded();
    ASSERT_TRUE(oManager.WaitForWorkerThreadEnd(10000));
    EXPECT_EQ(oClock.GetPassedWaits(), krCase.vWaits);
    EXPECT_FALSE(oManager.IsRunning());
    EXPECT_FALSE(IsDlgplugLoaded()) << "the thread's release was the last";
    EXPECT_EQ(CountReports(krCase.pszEndReport), 1u);
    // (The thread may see the session end before its first pass.)
    EXPECT_EQ(CountReports(u"Dropped out of the loop after "), 1u);
  }
}

TEST_F(OrdanUiLifetimeManagerThreadTest, SessionOpeningDuringTheWaitKeepsTheThreadAndRecordsTheGap) {
  // One long wait, so that the held one cannot end before the new session.
  WriteTuning({{u"DisableUiPluginOwnerThread", REG_DWORD, 0},
               {u"UiMaxMillisecondsForPluginOwnerThread", REG_DWORD, 60000},
               {u"UiCheckBaseDriverIntervalForPluginOwnerThread", REG_DWORD, 0}});
  ASSERT_NE(LoadDlgplug(), nullptr);
  WaitWatchingClock oClock;
  oClock.SetTickCount64(5000);
  plat::ScopedClockForTesting oUseClock(oClock);
  DllManagerThread oManager(m_hDlgplug, {u"dlgplug.dll"});
  oManager.SessionStarted();
  oClock.HoldNextWait();
  oManager.SessionEnded();
  // The thread waits for a new session now; one comes before the budget ends.
  ASSERT_EQ(WaitForSingleObject(oClock.WaitBegan(), ordantest::kuWorkBoundMs), WAIT_OBJECT_0);
  oClock.SetTickCount64(5120);
  oManager.SessionStarted();
  EXPECT_TRUE(oManager.IsRunning());
  EXPECT_EQ(oManager.GetTimeGaps(), (std::vector<DWORD>{120}));
  oManager.SessionEnded();
  ASSERT_TRUE(oManager.WaitForWorkerThreadEnd(10000));
  EXPECT_EQ(oClock.GetPassedWaits(), (std::vector<DWORD>{60000})) << "the next wait has the whole budget again";
  EXPECT_EQ(CountReports(u"Timed out. Waited long enough (60000ms)"), 1u);

  // The next session starts a new thread.
  oManager.SessionStarted();
  EXPECT_TRUE(oManager.IsRunning());
  oManager.SessionEnded();
  ASSERT_TRUE(oManager.WaitForWorkerThreadEnd(10000));
  EXPECT_EQ(oManager.GetTimeGaps(), (std::vector<DWORD>{120, 60000}));
}

TEST_F(OrdanUiLifetimeManagerThreadTest, ThreadRoutineWithoutManagerAndManagerWithoutModule) {
  EXPECT_EQ(DllManagerThread::ThreadFunctionForDllManagerThread(nullptr), 0u);
  // No module to hold: no thread; the session still counts.
  DllManagerThread oManager(nullptr, {});
  EXPECT_FALSE(oManager.StartWorkerThread());
  oManager.SessionStarted();
  EXPECT_FALSE(oManager.IsRunning());
  EXPECT_EQ(oManager.GetOpenSessions(), 1);
  oManager.SessionEnded();
}

// A manager destroyed while its worker waits (the process ends: the worker's
// reference still holds the plug-in) stops the worker and waits for it, and
// the worker keeps its reference: a release there would unload the plug-in
// under the destructors running in it.
TEST_F(OrdanUiLifetimeManagerThreadTest, DestroyedWhileItsWorkerWaitsTheWorkerEndsKeepingThePlugIn) {
  WriteTuning({{u"DisableUiPluginOwnerThread", REG_DWORD, 0},
               {u"UiMaxMillisecondsForPluginOwnerThread", REG_DWORD, 60000},
               {u"UiCheckBaseDriverIntervalForPluginOwnerThread", REG_DWORD, 0}});
  ASSERT_NE(LoadDlgplug(), nullptr);
  WaitWatchingClock oClock;
  plat::ScopedClockForTesting oUseClock(oClock);
  {
    DllManagerThread oManager(m_hDlgplug, {u"dlgplug.dll"});
    oManager.SessionStarted();
    oClock.HoldNextWait();
    oManager.SessionEnded();
    ASSERT_EQ(WaitForSingleObject(oClock.WaitBegan(), ordantest::kuWorkBoundMs), WAIT_OBJECT_0);
    EXPECT_TRUE(oManager.IsRunning());
  }
  EXPECT_EQ(CountReports(u"Timed out. Waited long enough"), 0u);
  EXPECT_EQ(CountReports(u"Dropped out of the loop after "), 1u);
  FreeLibrary(m_hDlgplug);
  EXPECT_TRUE(IsDlgplugLoaded()) << "the worker's reference is kept";
  // The kept reference is the process's to drop; the test gives it back.
  m_hDlgplug = GetModuleHandleA("dlgplug.dll");
}
