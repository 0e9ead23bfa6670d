// The debug configuration read from, and written to, the machine hive.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "DebugConfigTestSupport.h"
#include "DebugMessageCategories.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "PerformanceScopes.h"
#include "PlatformProcess.h"
#include "StaticLibCriticalResource.h"

using dbgtest::FreshRootTest;
using dbgtest::Str;

namespace {

// Each test starts with an empty machine hive under an administrator identity, so the
// configuration key exists only once a test or a configuration creates it.
class DebugMessageConfigurationTest : public FreshRootTest {};

CXString ConfigurationKeyText() { return CXString(u"MarrowDebugConfig"); }

// The value names of the configuration key.
std::vector<std::u16string> ValueNames() {
  // A missing key gives the same empty list as a key without values, so an empty result means that
  // nothing was written.
  std::vector<std::u16string> names;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, dbgtest::kConfigKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    WCHAR szName[256];
    // The count goes in as the buffer's size and comes back as the name's length without its
    // terminator. It is set again on each pass, or a short name would leave too little room for
    // the next.
    DWORD cchName = 256;
    // Running past the last value also returns an error, which is how the loop normally ends.
    if (RegEnumValueW(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(szName, cchName);
  }
  RegCloseKey(hKey);
  return names;
}

}  // namespace

TEST_F(DebugMessageConfigurationTest, EmptyHiveReceivesEveryValueWithItsTypeAndDefault) {
  { DebugMessageConfiguration oConfig(ConfigurationKeyText()); }
  // Constructing a configuration is enough to fill the hive; no explicit save was made.
  const std::vector<std::u16string> names = ValueNames();
  // The literal pins the number of values, and the next check ties the class's own constant to it.
  // A new setting has to update both, along with the counts per type at the end of this test.
  EXPECT_EQ(names.size(), 68u);
  EXPECT_EQ(names.size(), DebugMessageConfiguration::kValueCount);

  struct Expected {
    const char16_t* name;
    DWORD type;
    // The bytes exactly as stored, low byte first: D0 07 00 00 is 0x7D0, or 2000. An empty text
    // still holds its two-byte terminator.
    std::vector<BYTE> data;
  };
  const Expected kCases[] = {
      {u"PerfSessionStartTime64", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}},
      {u"PerfAccountedForTime64", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}},
      {u"MessagesEnabled", REG_BINARY, {0}},
      {u"PerfShowXTimingOutput", REG_BINARY, {1}},
      {u"PerfReportFileName", REG_SZ, {0, 0}},
      {u"PerfMaxLevelInOutput", REG_DWORD, {255, 0, 0, 0}},
      {u"PerfMaxMicroSecondsToOmitFromOutput", REG_DWORD, {0x50, 0xC3, 0, 0}},  // 50000
      {u"PerfSessionTimeOut", REG_DWORD, {0xD0, 0x07, 0, 0}},                   // 2000
      {u"PerfUnaccountedForTimeInSubLevelWithoutWarning", REG_DWORD, {200, 0, 0, 0}},
      {u"TracingEnabled", REG_BINARY, {1}},
      {u"SeverityLevelFilter", REG_DWORD, {4, 0, 0, 0}},
      {u"MinMethodWidth", REG_DWORD, {40, 0, 0, 0}},
      {u"MaxFilenameWidth", REG_DWORD, {24, 0, 0, 0}},
      {u"LogFileName", REG_SZ, {0, 0}},
      {u"IncludedMsgCategories", REG_SZ, {0, 0}},
      {u"ShowComputerName", REG_BINARY, {0}},
      {u"CapValEnableValidation", REG_BINARY, {1}},
      {u"CapValAllowLogFileOverwrite", REG_BINARY, {1}},
      {u"CapValDefReportLogFileName", REG_SZ, {0, 0}},
      {u"ReportPossibleConstraintProblems", REG_BINARY, {0}},
  };
  for (const Expected& c : kCases) {
    // Names the value in any failure below, as the loop shares its checks among all the cases.
    SCOPED_TRACE(dbgtest::Narrow(Str(c.name)));
    DWORD dwType = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(dbgtest::ReadRaw(c.name, dwType, data));
    EXPECT_EQ(dwType, c.type);
    EXPECT_EQ(data, c.data);
  }
  // Every boolean is one byte of REG_BINARY, every number its own width.
  std::map<DWORD, int> counts;
  for (const std::u16string& name : names) {
    DWORD dwType = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(dbgtest::ReadRaw(name.c_str(), dwType, data));
    ++counts[dwType];
    // Texts have no fixed width, so for them the size is compared with itself and the check
    // passes.
    const size_t cbExpected = dwType == REG_BINARY ? 1u : dwType == REG_DWORD ? 4u : dwType == REG_QWORD ? 8u : data.size();
    EXPECT_EQ(data.size(), cbExpected);
  }
  // The four counts add up to the 68 values: 5 + 6 + 16 + 41.
  EXPECT_EQ(counts[REG_QWORD], 5);
  EXPECT_EQ(counts[REG_SZ], 6);
  EXPECT_EQ(counts[REG_DWORD], 16);
  EXPECT_EQ(counts[REG_BINARY], 41);
}

TEST_F(DebugMessageConfigurationTest, FreshConfigurationAnswersTheDefaults) {
  // The hive is empty here, so the answers below come from the built-in defaults.
  DebugMessageConfiguration oConfig(ConfigurationKeyText());
  EXPECT_EQ(oConfig.GetMaxLevelInPerformanceOutput(), 255u);
  EXPECT_EQ(oConfig.GetMinimumTimeToDisplayInPerformanceOutput(), 5000u);
  EXPECT_EQ(oConfig.GetPerfDriverSessionTimeoutMilliseconds(), 2000u);
  EXPECT_TRUE(oConfig.IsTracingEnabled());
  EXPECT_FALSE(oConfig.AreMessagesEnabled());
  EXPECT_EQ(oConfig.GetSeverityLevelFilter(), 4);
  EXPECT_EQ(oConfig.GetMinFilenameWidth(), 24);
  EXPECT_TRUE(oConfig.GetLogFileName().IsEmpty());
  EXPECT_EQ(oConfig.GetAllowedMessageCategories().GetMask(), 0u);  // nothing included
  EXPECT_TRUE(oConfig.IsMainThread());
  // The error text is empty as long as the key could be opened; the test without write access
  // shows the other case.
  EXPECT_EQ(Str(oConfig.GetKeyErrorText()), u"");

  // A setter takes effect at once in this object, without a save.
  oConfig.SetShowTimeWithHuundredthsOfSecond(true);
  EXPECT_TRUE(oConfig.IsShowTimeWithHundredthsOfSecond());
  oConfig.SetConstraintProblemSummaryLogging(true);
  EXPECT_TRUE(oConfig.IsConstraintProblemAlertOn());
}

TEST_F(DebugMessageConfigurationTest, SeededValuesAreReadAndWrongTypesKeepTheirDefaults) {
  // All seeding comes before the constructor, which is where the configuration reads the registry.
  dbgtest::SeedBool(u"MessagesEnabled", true);
  dbgtest::SeedDword(u"SeverityLevelFilter", 7);
  // Above the largest signed 32-bit number, so the check below fails if the value passes through a
  // signed type and is widened on the way.
  dbgtest::SeedDword(u"PerfMaxLevelInReport", 0xFFFFFFF0u);
  dbgtest::SeedText(u"LogFileName", u"C:\\logs\\driver.log");
  dbgtest::SeedDword(u"ShowDate", 1);                        // a boolean stored as a number
  dbgtest::SeedRaw(u"ShowTime", REG_BINARY, {0, 1});         // first byte decides
  dbgtest::SeedRaw(u"ShowMethod", REG_BINARY, {0x80});       // any non-zero byte is true
  DebugMessageConfiguration oConfig(ConfigurationKeyText());
  EXPECT_TRUE(oConfig.AreMessagesEnabled());
  EXPECT_EQ(oConfig.GetSeverityLevelFilter(), 7);
  EXPECT_EQ(oConfig.GetMaxLevelInPerformanceReport(), 0xFFFFFFF0u);
  EXPECT_EQ(Str(oConfig.GetLogFileName()), u"C:\\logs\\driver.log");
  // The stored number 1 would read as true; false shows that a value of the wrong type is ignored.
  EXPECT_FALSE(oConfig.IsShowDate());
  // The data is 00 01. Only the first byte counts, so the 1 after it does not make the setting
  // true.
  EXPECT_FALSE(oConfig.IsShowTime());
  EXPECT_TRUE(oConfig.IsShowMethod());
}

TEST_F(DebugMessageConfigurationTest, IncludedAndExcludedListsGiveTheAllowedMask) {
  // The expected masks are built from the category constants, so this test checks how the lists
  // combine and not which bit each category has.
  const ULONGLONG kErrors = DebugMessageCategories::errors.GetMask();
  const ULONGLONG kPerf = DebugMessageCategories::perf.GetMask();
  const ULONGLONG kRegistry = DebugMessageCategories::registry.GetMask();
  struct Case {
    const char16_t* included;
    const char16_t* excluded;
    ULONGLONG mask;
  };
  const Case kCases[] = {
      {u"perf,errors", u"errors", kPerf},
      {u"all", u"", DebugMessageCategories::kAllMask},
      {u"errors, perf", u"", kErrors | kPerf},
      {u" registry ,, errors ", u"", kRegistry | kErrors},
      {u"perf,nosuchcategory", u"", kPerf},
      {u"", u"errors", 0},
      {u"all", u"errors,perf", DebugMessageCategories::kAllMask & ~(kErrors | kPerf)},
      {u"Errors", u"", 0},  // names are case-sensitive
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(dbgtest::Narrow(Str(c.included)));
    dbgtest::SeedText(u"IncludedMsgCategories", c.included);
    // Both lists are written for each case, an empty one too; otherwise the exclusions of the case
    // before would still apply.
    dbgtest::SeedText(u"ExcludedMsgCategories", c.excluded);
    // A new object for each case, because the lists are read and turned into a mask during
    // construction.
    DebugMessageConfiguration oConfig(ConfigurationKeyText());
    EXPECT_EQ(oConfig.GetAllowedMessageCategories().GetMask(), c.mask);
  }
}

TEST_F(DebugMessageConfigurationTest, SavedSettingsAreReadByTheNextConfiguration) {
  {
    DebugMessageConfiguration oConfig(ConfigurationKeyText());
    oConfig.SetShowFileName(true);
    // A negative width checks that the sign survives storage as an unsigned registry number: -12
    // goes in as 0xFFFFFFF4 and has to come back as -12.
    oConfig.SetMaxMethodWidth(-12);
    oConfig.SetLogFileName(CXString(u"C:\\temp\\x.log"));
    oConfig.SetIncludedMsgCategories(CXString(u"registry"));
    // The setters change only the object; this call is what carries the values to the registry for
    // the next configuration.
    oConfig.SaveConfigurationInformation();
  }
  DebugMessageConfiguration oConfig(ConfigurationKeyText());
  EXPECT_TRUE(oConfig.IsShowFileName());
  EXPECT_EQ(oConfig.GetMaxMethodWidth(), -12);
  EXPECT_EQ(Str(oConfig.GetLogFileName()), u"C:\\temp\\x.log");
  // Only the list's text was saved, so the second object has worked out the mask from "registry"
  // again.
  EXPECT_EQ(oConfig.GetAllowedMessageCategories(), DebugMessageCategories::registry);
}

TEST_F(DebugMessageConfigurationTest, WithoutWriteAccessDefaultsStayAndSavingIsRefused) {
  // The switch has to come before the constructor, which tries to create the key at once. TearDown
  // restores the identity that was there before the test.
  plat::Identity::SetProcess(plat::Identity::Account(u"dbgcfg-user", false));
  DebugMessageConfiguration oConfig(ConfigurationKeyText());
  EXPECT_TRUE(ValueNames().empty());
  // A failed read is reported by the result and leaves the defaults usable, as the next check
  // shows.
  EXPECT_FALSE(oConfig.GetLatestConfigurationInformation(false));
  EXPECT_EQ(oConfig.GetMaxLevelInPerformanceOutput(), 255u);
  // Comparing with 0 asks that the text begin with this message, not merely contain it.
  EXPECT_TRUE(Str(oConfig.GetKeyErrorText()).find(u"RegCreateKeyEx(MarrowDebugConfig) failed!") == 0)
      << dbgtest::Narrow(Str(oConfig.GetKeyErrorText()));

  // The constructor may have reported its own failure already, so the record is emptied to leave
  // only what the save reports.
  GetDebugMessageManager().ClearRecordedLines();
  oConfig.SetShowDate(true);
  oConfig.SaveConfigurationInformation();
  bool fReported = false;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
    const std::u16string text = Str(line.oMessage.GetMessageText());
    // Both parts must appear in the same message: the condition that failed, and the reason with
    // the error kept from the attempt to create the key.
    if (text.find(u"(0 != m_apoConfigurationKeyForWriting.get())") != std::u16string::npos &&
        text.find(u"Can't write to the registry. The key doesn't exist. Error: RegCreateKeyEx(") != std::u16string::npos)
      fReported = true;
  }
  EXPECT_TRUE(fReported);
  EXPECT_TRUE(ValueNames().empty());
}

TEST_F(DebugMessageConfigurationTest, WmiProviderHostGetsNoOutputWhateverTheRegistrySays) {
  dbgtest::SeedBool(u"MessagesEnabled", true);
  dbgtest::SeedBool(u"XMsgMessagesEnabled", true);
  dbgtest::SeedBool(u"PerfMeasureEnabled", true);
  dbgtest::SeedBool(u"PerfShowReport", true);
  StaticLibCriticalResource oLock;
  struct Case {
    const char16_t* commandLine;
    // The decision rests on the executable's name without path, quotes, extension or arguments,
    // and it is case-sensitive: "wmiprvse" silences the process, "WMIPRVSE" does not.
    bool silenced;
  };
  const Case kCases[] = {
      {u"C:\\Windows\\System32\\wbem\\wmiprvse.exe -secured -Embedding", true},
      {u"\"C:\\Windows\\System32\\wbem\\wmiprvse.exe\"", true},
      {u"wmiprvse", true},
      {u"C:\\Windows\\System32\\wbem\\WMIPRVSE.EXE", false},
      {u"C:\\Windows\\System32\\spoolsv.exe", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(dbgtest::Narrow(Str(c.commandLine)));
    // A case that is not silenced begins a session, and its start time could remain in the
    // registry. Zeroing it makes each case begin anew.
    dbgtest::SeedQword(u"PerfSessionStartTime64", 0);  // no session to continue
    // Fresh scopes for each case, so the number of session entries checked below comes from this
    // configuration alone.
    PerformanceScopes oScopes(&oLock);
    DebugMessageConfiguration oConfig(ConfigurationKeyText(), CXString(c.commandLine), &oScopes);
    EXPECT_EQ(oConfig.AreMessagesEnabled(), !c.silenced);
    EXPECT_EQ(oConfig.AreXMsgMessagesEnabled(), !c.silenced);
    EXPECT_EQ(oConfig.IsPerformanceMeasurementEnabled(), !c.silenced);
    // This setting was not seeded; it is on by default, so here too false can only come from the
    // silencing.
    EXPECT_EQ(oConfig.IsShowPerformanceXTimingOutput(), !c.silenced);
    EXPECT_EQ(oConfig.IsShowPerformanceReport(), !c.silenced);
    // No session begins in a silenced process.
    EXPECT_EQ(oScopes.m_vpPerformanceSessionEntries.size(), c.silenced ? 0u : 1u);
  }
  // The registry keeps its values.
  DWORD dwType = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(dbgtest::ReadRaw(u"MessagesEnabled", dwType, data));
  // Silencing changes only the answers of the object. The stored byte is still 1, so other
  // processes that read the same key are unaffected.
  EXPECT_EQ(data, std::vector<BYTE>{1});
}

TEST(DebugMessageConfigurationNames, ExecutableNameOfACommandLine) {
  struct Case {
    const char16_t* commandLine;
    // The longest name returned, in characters. With 8, "printfilterpipelinesvc" is cut to
    // "printfil".
    int max;
    const char16_t* name;
  };
  // Without quotes the command ends at the first space, so "my tool.exe" gives "my", while a
  // quoted path may contain spaces. A path that ends in a backslash has no name and gives an empty
  // text.
  const Case kCases[] = {
      {u"C:\\Windows\\System32\\spoolsv.exe", 47, u"spoolsv"},
      {u"\"C:\\Program Files\\App\\winword.exe\" /n", 47, u"winword"},
      {u"notepad.exe", 47, u"notepad"},
      {u"C:\\tools\\my tool.exe", 47, u"my"},
      {u"C:\\Windows\\printfilterpipelinesvc.exe", 8, u"printfil"},
      {u"C:\\dir\\", 47, u""},
      {u"", 47, u""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Str(DebugMessageConfiguration::GetExecutableNameFromCommandLine(c.commandLine, c.max)), Str(c.name));
  }
  // Null is accepted and treated like an empty command line.
  EXPECT_EQ(Str(DebugMessageConfiguration::GetExecutableNameFromCommandLine(nullptr, 47)), u"");
}

// The process's line is its executable's whole path, as the platform names
// it, exactly as long as that.
TEST_F(DebugMessageConfigurationTest, ProcessCommandLineIsTheExecutablesPath) {
  // Large enough for the longest extended Windows path with its terminator, so the name is not cut
  // short.
  std::vector<WCHAR> vecPath(32768, 0);
  // The returned length leaves out the terminator, so it can be compared directly with the
  // string's length below.
  const DWORD kcch = GetModuleFileNameW(nullptr, vecPath.data(), DWORD(vecPath.size()));
  ASSERT_GT(kcch, 0u);
  const CXString csLine = DebugMessageConfiguration::GetProcessCommandLine();
  EXPECT_EQ(csLine.GetLength(), int(kcch));
  EXPECT_EQ(Str(csLine), std::u16string(vecPath.data(), kcch));
  // Ties the test to the name of its own executable, which must begin with "toolbase"; renaming
  // the test program breaks this check. The limit of 8 cuts off whatever follows.
  EXPECT_EQ(Str(DebugMessageConfiguration::GetExecutableNameFromCommandLine(csLine.GetLpcwstr(), 8)), u"toolbase");
}
