// The shared static library's statics: the delay-load hook's states, the
// timer, and the debug-configuration record that reads its two values from
// the debug-configuration key.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "DllDelayLoader.h"
#include "FreshPlatformRoot.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "StaticLibDebugConfiguration.h"
#include "StaticLibTimer.h"

using namespace recordedreports;

namespace {

// Follows one loader through its three states: not yet armed, armed, and destroyed, when it
// refuses again.
TEST(StaticLibraryTest, DelayLoaderServesOnlyBetweenProcessAttachAndDestruction) {
  // This program's own loader: no entry point has armed it.
  EXPECT_FALSE(DllDelayLoader::GetModuleDelayLoader().IsSafeToDelayLoad());
  // The destructor is called by hand below, so the object lives in raw storage, where no second
  // destructor call follows at the end of the scope. A plain byte array promises no suitable
  // alignment, hence the alignas.
  alignas(DllDelayLoader) unsigned char storage[sizeof(DllDelayLoader)];
  DllDelayLoader* poLoader = new (storage) DllDelayLoader();
  EXPECT_FALSE(poLoader->IsSafeToDelayLoad());
  poLoader->SafeToDelayLoadNow();
  EXPECT_TRUE(poLoader->IsSafeToDelayLoad());
  poLoader->~DllDelayLoader();
  EXPECT_TRUE(poLoader->HasDestructorBeenCalled());
  EXPECT_FALSE(poLoader->IsSafeToDelayLoad());
}

TEST(StaticLibraryTest, TimerStartedBeforeTheRecordWasReadAndKeepsCounting) {
  // The module's record is a static, so its start count was taken before the test program reached
  // main.
  const ULONGLONG ullStart = StaticLibDebugConfiguration::GetModuleDebugConfiguration().GetStartCount();
  const ULONGLONG ullNow = StaticLibTimer::GetCurrentCount();
  EXPECT_GT(ullStart, 0u);
  // Equal counts are allowed, since a coarse source may not have moved between the two calls.
  EXPECT_LE(ullStart, ullNow);
  // Holds both ways: 1000 counts per second are expected with the tick count and only with it, so
  // a counter of exactly that rate would fail here.
  EXPECT_EQ(StaticLibTimer::GetCountsPerSecond() == 1000, !StaticLibTimer::IsHighResolution());
}

TEST(StaticLibraryTest, RecordReadsLogFileNameAndCategoriesFromTheDebugKey) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("staticlib", u"tester", true));
  StaticLibDebugConfiguration oRecord;
  // The fresh root has no such key yet, so both texts are empty. This first question also marks
  // the record as read, which is why the values written below need an explicit read to show.
  EXPECT_EQ(Str(oRecord.GetLogFileName()), u"");
  EXPECT_EQ(Str(oRecord.GetIncludedMsgCategories()), u"");

  HKEY hKey = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\MarrowDebugConfig", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  const std::u16string log = u"C:\\Logs\\model.log", categories = u"errors datamodel";
  // The size is in bytes and includes the terminator: the 17 characters of the log name make 36
  // bytes.
  RegSetValueExW(hKey, u"LogFileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(log.c_str()),
                 static_cast<DWORD>((log.size() + 1) * 2));
  RegSetValueExW(hKey, u"IncludedMsgCategories", 0, REG_SZ, reinterpret_cast<const BYTE*>(categories.c_str()),
                 static_cast<DWORD>((categories.size() + 1) * 2));
  RegCloseKey(hKey);
  oRecord.ReadDebugConfiguration();
  EXPECT_EQ(Str(oRecord.GetLogFileName()), log);
  EXPECT_EQ(Str(oRecord.GetIncludedMsgCategories()), categories);
  // A second record has its own read flag, so its first getter goes to the registry without being
  // told to.
  StaticLibDebugConfiguration oNew;
  EXPECT_EQ(Str(oNew.GetLogFileName()), log);
  oRoot.Leave();
}

TEST(StaticLibraryTest, RecordReadsTheKeyWhenFirstAskedNotWhenMade) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("staticlib", u"tester", true));
  StaticLibDebugConfiguration oRecord;  // made before the key has values
  HKEY hKey = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\MarrowDebugConfig", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  const std::u16string categories = u"perf";
  RegSetValueExW(hKey, u"IncludedMsgCategories", 0, REG_SZ, reinterpret_cast<const BYTE*>(categories.c_str()),
                 static_cast<DWORD>((categories.size() + 1) * 2));
  // The first question comes after the value was written, so finding it shows that construction
  // read nothing.
  EXPECT_EQ(Str(oRecord.GetIncludedMsgCategories()), categories);
  // Answered from the same read as the line above: the key exists, but a value missing from it
  // gives an empty text.
  EXPECT_EQ(Str(oRecord.GetLogFileName()), u"");
  // Once read, the record keeps what it read until asked to read again.
  RegDeleteValueW(hKey, u"IncludedMsgCategories");
  RegCloseKey(hKey);
  EXPECT_EQ(Str(oRecord.GetIncludedMsgCategories()), categories);
  // The deleted value now replaces the kept text with an empty one; a new read does not fall back
  // on what was there.
  oRecord.ReadDebugConfiguration();
  EXPECT_EQ(Str(oRecord.GetIncludedMsgCategories()), u"");
  oRoot.Leave();
}

}  // namespace
