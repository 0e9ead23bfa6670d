// The UI plug-in's entry point and its lifetime bookkeeping: the lifetime
// record it opens at process attach and completes at detach, the timer, and
// the debug-configuration values of a session that began before the
// utilities library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DlgplugLifetime.h"
#include "DllDelayLoader.h"
#include "FreshPlatformRoot.h"
#include "ModuleEntry.h"
#include "OwnedCriticalResource.h"
#include "PerformanceEvents.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformTime.h"
#include "Registry.h"
#include "StaticLibCriticalResource.h"

namespace {

constexpr char16_t kszDebugKey[] = u"Software\\Ordan\\MarrowDebugConfig";
constexpr char16_t kszEarlyStart[] = u"PerfSessionStartTimeBeforeUtilitiesDll64";
constexpr char16_t kszEarlyStartTime[] = u"PerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64";

constexpr char16_t kszLifetimeRecord[] = u"UI Plug-in DLL Lifetime (DllMain)";

// The lifetime records of the scopes (timing scopes may sit beside them).
std::vector<PerformanceScopeDataType*> LifetimeRecords(PerformanceScopes& roScopes) {
  OwnedCriticalResource oLock(*roScopes.GetLock());
  std::vector<PerformanceScopeDataType*> vRecords;
  for (PerformanceScopeDataType* poRecord : roScopes.m_vpScopeEntries)
    if (poRecord->m_strName == kszLifetimeRecord) vRecords.push_back(poRecord);
  return vRecords;
}

class OrdanUiLifetimeEntryTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_oRoot.Enter("uientry", u"tester", true)); }
  void TearDown() override { m_oRoot.Leave(); }

  static void CreateDebugKey() {
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kszDebugKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
  }
  static void SetValue(const char16_t* pszName, DWORD dwType, const void* pvData, DWORD cbData) {
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszDebugKey, 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
    RegSetValueExW(hKey, pszName, 0, dwType, static_cast<const BYTE*>(pvData), cbData);
    RegCloseKey(hKey);
  }
  static void SetQword(const char16_t* pszName, ULONGLONG ullValue) {
    SetValue(pszName, REG_QWORD, &ullValue, sizeof(ullValue));
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

}  // namespace

TEST_F(OrdanUiLifetimeEntryTest, DebugConfigQwordIsReadOnlyAsAnEightByteQword) {
  ULONGLONG ullValue = 77;
  EXPECT_FALSE(ReadDebugConfigQword(kszEarlyStart, ullValue)) << "no key";
  EXPECT_EQ(ullValue, 77u);
  CreateDebugKey();
  const ULONGLONG kullStored = 0x1122334455667788ULL;
  const DWORD kdwStored = 5;
  struct Case {
    const char* pszWhat;
    DWORD dwType;
    const void* pvData;
    DWORD cbData;
    bool fRead;
  } const kCases[] = {
      {"a qword", REG_QWORD, &kullStored, 8, true},
      {"a dword", REG_DWORD, &kdwStored, 4, false},
      {"eight binary bytes", REG_BINARY, &kullStored, 8, false},
      {"a short qword", REG_QWORD, &kullStored, 4, false},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    SetValue(u"Probe", krCase.dwType, krCase.pvData, krCase.cbData);
    ullValue = 77;
    EXPECT_EQ(ReadDebugConfigQword(u"Probe", ullValue), krCase.fRead);
    EXPECT_EQ(ullValue, krCase.fRead ? kullStored : 77u);
  }
  EXPECT_FALSE(ReadDebugConfigQword(u"Absent", ullValue));
}

TEST_F(OrdanUiLifetimeEntryTest, SessionStartBeforeUtilitiesKeepsTheEarliestAndTakesZeroAsAbsent) {
  // No key: nothing is created.
  RecordSessionStartBeforeUtilities(500, 9000);
  HKEY hKey = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszDebugKey, 0, KEY_READ, &hKey), ERROR_SUCCESS);
  CreateDebugKey();
  struct Case {
    const char* pszWhat;
    bool fStored;
    ULONGLONG ullStored;
    ULONGLONG ullNew;
    ULONGLONG ullAfter;
  } const kCases[] = {
      {"absent: written", false, 0, 500, 500},
      {"0 counts as absent", true, 0, 500, 500},
      {"a later start replaces nothing", true, 300, 500, 300},
      {"an earlier start replaces", true, 800, 500, 500},
      {"an equal start stays", true, 500, 500, 500},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    HKEY hDebug = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszDebugKey, 0, KEY_ALL_ACCESS, &hDebug), ERROR_SUCCESS);
    RegDeleteValueW(hDebug, kszEarlyStart);
    RegDeleteValueW(hDebug, kszEarlyStartTime);
    RegCloseKey(hDebug);
    if (krCase.fStored) {
      SetQword(kszEarlyStart, krCase.ullStored);
      SetQword(kszEarlyStartTime, krCase.ullStored * 10);
    }
    RecordSessionStartBeforeUtilities(krCase.ullNew, krCase.ullNew * 10);
    ULONGLONG ullTimer = 0, ullTime = 0;
    EXPECT_TRUE(ReadDebugConfigQword(kszEarlyStart, ullTimer));
    EXPECT_TRUE(ReadDebugConfigQword(kszEarlyStartTime, ullTime));
    EXPECT_EQ(ullTimer, krCase.ullAfter);
    EXPECT_EQ(ullTime, krCase.ullAfter * 10);
  }
}

TEST_F(OrdanUiLifetimeEntryTest, ElapsedMicrosecondsNeverOverflow) {
  struct Case {
    LONGLONG llTicks, llFrequency;
    double dMicroseconds;
  } const kCases[] = {
      {10000000, 10000000, 1000000.0},
      {20000, 10000000, 2000.0},
      {1500, 1000, 1500000.0},
      {9223372036853LL, 1000, 9223372036853000.0},
      {9223372036854LL * 1000, 1000000, 9223372036854000.0},  // the product would overflow
      {5, 0, 0.0},
  };
  for (const Case& krCase : kCases)
    EXPECT_DOUBLE_EQ(ElapsedMicrosecondsOfTicks(krCase.llTicks, krCase.llFrequency), krCase.dMicroseconds)
        << krCase.llTicks;
  EXPECT_GT(ReadPerformanceFrequency(), 0);
}

TEST_F(OrdanUiLifetimeEntryTest, EntryPointRecordsTheLibraryLifetimeAndAllowsDelayLoadsLast) {
  PerformanceScopes& roScopes = GetPerformanceScopes();
  const bool fWasRequested = roScopes.m_fPerformanceLoggingRequested;
  roScopes.m_fPerformanceLoggingRequested = true;
  const size_t cEarlier = LifetimeRecords(roScopes).size();
  plat::FakeClock oClock;
  plat::ScopedClockForTesting oUseClock(oClock);
  const HMODULE hModule = reinterpret_cast<HMODULE>(0x10000);
  oClock.SetPerformanceCounter(1000);
  EXPECT_TRUE(DllMain(hModule, DLL_PROCESS_ATTACH, nullptr));
  EXPECT_EQ(GetDlgplugModuleHandle(), hModule);
  EXPECT_TRUE(DllDelayLoader::GetModuleDelayLoader().IsSafeToDelayLoad());
  const size_t cBefore = cEarlier;
  const std::vector<PerformanceScopeDataType*> vRecords = LifetimeRecords(roScopes);
  ASSERT_GT(vRecords.size(), cBefore);
  PerformanceScopeDataType* poRecord = vRecords.back();
  EXPECT_EQ(poRecord->m_strFunctionName, u"DllMain");
  EXPECT_EQ(poRecord->m_lPerformanceEvent, 50019);
  EXPECT_EQ(poRecord->m_dwThreadId, GetCurrentThreadId());
  EXPECT_FALSE(poRecord->m_fScopeEnded);

  oClock.SetPerformanceCounter(21000);
  EXPECT_TRUE(DllMain(hModule, DLL_THREAD_ATTACH, nullptr));
  EXPECT_TRUE(DllMain(hModule, DLL_PROCESS_DETACH, nullptr));
  EXPECT_TRUE(poRecord->m_fScopeEnded);
  EXPECT_EQ(poRecord->m_llStartCount, 1000);
  EXPECT_EQ(poRecord->m_llEndCount, 21000);
  EXPECT_EQ(poRecord->m_llElapsedTicks, 20000);
  EXPECT_DOUBLE_EQ(poRecord->m_dElapsedMicroseconds,
                   20000.0 * 1000000.0 / static_cast<double>(ReadPerformanceFrequency()));
  {
    OwnedCriticalResource oLock(*roScopes.GetLock());
    EXPECT_EQ(poRecord->m_lEndPosition, roScopes.GetScopeCount());
    EXPECT_LE(roScopes.m_llEarliestCount, 1000);
    EXPECT_GE(roScopes.m_llLatestCount, 21000);
  }
  roScopes.m_fPerformanceLoggingRequested = fWasRequested;
}

TEST_F(OrdanUiLifetimeEntryTest, EntryPointWithoutPerformanceRecordingOpensNoRecord) {
  PerformanceScopes& roScopes = GetPerformanceScopes();
  const bool fWasRequested = roScopes.m_fPerformanceLoggingRequested;
  roScopes.m_fPerformanceLoggingRequested = false;
  const size_t cBefore = LifetimeRecords(roScopes).size();
  EXPECT_TRUE(DllMain(reinterpret_cast<HMODULE>(0x20000), DLL_PROCESS_ATTACH, nullptr));
  EXPECT_TRUE(DllMain(reinterpret_cast<HMODULE>(0x20000), DLL_PROCESS_DETACH, nullptr));
  EXPECT_EQ(LifetimeRecords(roScopes).size(), cBefore);
  roScopes.m_fPerformanceLoggingRequested = fWasRequested;
}
