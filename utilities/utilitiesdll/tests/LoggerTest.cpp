#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CXString.h"
#include "Identity.h"
#include "Logger.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PlatformTime.h"
#include "RegistryKey.h"
#include "ScratchFolder.h"
#include "TestText.h"

namespace {

namespace fs = std::filesystem;

using ordantest::Str;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kSeparator = std::string(63, '-') + "\r\n";

// The block one opening writes, at the fixed clock's time.
std::string Block(const std::string& title, const std::string& lines, const std::string& when) {
  return kSeparator + title + " logged at " + when + "\r\n" + kSeparator + lines + kSeparator +
         "Closing file... logged at " + when + "\r\n" + kSeparator + "\r\n";
}

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strOldRoot = plat::PlatformRoot::Get();
    std::string strTemplateTemplate = ordantest::TempTemplate("ordan-logger-XXXXXX");
    char* achTemplate = strTemplateTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(achTemplate));
    m_root = achTemplate;
    plat::PlatformRoot::Set(m_root.string());
    m_oOldProcess = plat::Identity::Process();
    plat::Identity::SetProcess(plat::Identity::Account(u"logger-user", false));
    for (const char* name : {"TMP", "TEMP"}) {
      if (const char* v = std::getenv(name)) m_saved.emplace_back(name, v);
      unsetenv(name);
    }
    WCHAR awc[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, awc);
    ASSERT_GT(n, 0u);
    m_temp = plat::ResolveHostPath(awc);
    SetTime(2024, 7, 3, 12, 5, 9);
    m_pOldClock = plat::SetClockForTesting(&m_clock);
  }
  void TearDown() override {
    plat::SetClockForTesting(m_pOldClock);
    for (const auto& [name, value] : m_saved) setenv(name.c_str(), value.c_str(), 1);
    plat::Identity::SetProcess(m_oOldProcess);
    plat::PlatformRoot::Set(m_strOldRoot);
    fs::remove_all(m_root);
  }

  void SetTime(WORD wYear, WORD wMonth, WORD wDay, WORD wHour, WORD wMinute, WORD wSecond) {
    SYSTEMTIME st = {wYear, wMonth, 0, wDay, wHour, wMinute, wSecond, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    m_clock.SetSystemFileTime(plat::FileTimeToInt64(ft));
  }

  fs::path m_root, m_temp;
  std::string m_strOldRoot;
  plat::Identity m_oOldProcess;
  std::vector<std::pair<std::string, std::string>> m_saved;
  plat::FakeClock m_clock;
  plat::Clock* m_pOldClock = nullptr;
};

TEST_F(LoggerTest, LogMessageCollectsNonBlankLines) {
  Logger oLogger;
  const struct {
    const char16_t* in;
    const char16_t* stored;  // null: ignored
  } kCases[] = {
      {u"abc", u"abc\r\n"},
      {u"abc\n", u"abc\n"},
      {u"abc\r\n", u"abc\r\n"},
      {u"   ", nullptr},
      {u"", nullptr},
      {u" x ", u" x \r\n"},
  };
  size_t nExpected = 0;
  for (const auto& c : kCases) {
    CXString cs(c.in);
    oLogger.LogMessage(cs);
    if (c.stored == nullptr) {
      EXPECT_EQ(std::u16string(c.in), Str(cs));
      continue;
    }
    ++nExpected;
    EXPECT_EQ(std::u16string(c.stored), Str(cs));
    ASSERT_EQ(nExpected, oLogger.GetLoggedEvents().size());
    EXPECT_EQ(std::u16string(c.stored), Str(oLogger.GetLoggedEvents().back()));
  }
  // Lines are collected without a file; events are not.
  oLogger.LogNewEvent(CXString(u"Event"), true);
  EXPECT_EQ(nExpected, oLogger.GetLoggedEvents().size());
}

TEST_F(LoggerTest, EventLinesShowTheLocalTimeOnATwelveHourDial) {
  const struct {
    WORD wHour;
    const char16_t* line;
  } kCases[] = {
      {12, u"Title logged at  7/03/2024  00:05:09 PM\r\n"},
      {0, u"Title logged at  7/03/2024  00:05:09 AM\r\n"},
      {23, u"Title logged at  7/03/2024  11:05:09 PM\r\n"},
      {9, u"Title logged at  7/03/2024  09:05:09 AM\r\n"},
  };
  for (const auto& c : kCases) {
    SetTime(2024, 7, 3, c.wHour, 5, 9);
    Logger oLogger(CXString(u"Clock.txt"), CXString(u"Title"), true);
    ASSERT_TRUE(oLogger.IsFileOpen());
    ASSERT_EQ(3u, oLogger.GetLoggedEvents().size());
    EXPECT_EQ(std::u16string(63, u'-') + u"\r\n", Str(oLogger.GetLoggedEvents()[0]));
    EXPECT_EQ(std::u16string(c.line), Str(oLogger.GetLoggedEvents()[1]));
    // A blank event text logs nothing.
    oLogger.LogNewEvent(CXString(u"  "), false);
    EXPECT_EQ(3u, oLogger.GetLoggedEvents().size());
  }
}

TEST_F(LoggerTest, FileLayoutAppendAndOverwrite) {
  const std::string kWhen = " 7/03/2024  00:05:09 PM";
  {
    Logger oLogger(CXString(u"LDAPTraceLog.txt"), CXString(u"LDAP lookup"), true);
    CXString cs(u"first");
    oLogger.LogMessage(cs);
    cs = u"second\n";
    oLogger.LogMessage(cs);
  }
  const std::string kFirst = Block("LDAP lookup", "first\r\nsecond\n", kWhen);
  EXPECT_EQ(kFirst, ReadAll(m_temp / "LDAPTraceLog.txt"));
  {
    Logger oLogger(CXString(u"LDAPTraceLog.txt"), CXString(u"Again"), false);
    oLogger.NewLine();
  }
  EXPECT_EQ(kFirst + Block("Again", "\r\n", kWhen), ReadAll(m_temp / "LDAPTraceLog.txt"));
  {
    Logger oLogger(CXString(u"LDAPTraceLog.txt"), CXString(u"Fresh"), true);
  }
  EXPECT_EQ(Block("Fresh", "", kWhen), ReadAll(m_temp / "LDAPTraceLog.txt"));
}

TEST_F(LoggerTest, SecondOpenClosesTheFirstFile) {
  const std::string kWhen = " 7/03/2024  00:05:09 PM";
  Logger oLogger(CXString(u"One.txt"), CXString(u"One"), true);
  CXString cs(u"a");
  oLogger.LogMessage(cs);
  oLogger.OpenFile(CXString(u"Two.txt"), CXString(u"Two"), true);
  const std::string kOne = Block("One", "a\r\n", kWhen);
  EXPECT_EQ(kOne, ReadAll(m_temp / "One.txt"));
  cs = u"b";
  oLogger.LogMessage(cs);
  oLogger.CloseLogFile();
  // Every line since construction, the first file's included.
  EXPECT_EQ(kOne + Block("Two", "b\r\n", kWhen), ReadAll(m_temp / "Two.txt"));
  EXPECT_FALSE(oLogger.IsFileOpen());
}

TEST_F(LoggerTest, UnusableNamesLeaveTheLoggerClosed) {
  // A link in the file's place is not followed; its target stays untouched.
  std::ofstream(m_root / "target.txt") << "keep";
  fs::create_symlink(m_root / "target.txt", m_temp / "Linked.txt");
  {
    Logger oLogger(CXString(u"Linked.txt"), CXString(u"Title"), true);
    EXPECT_FALSE(oLogger.IsFileOpen());
  }
  EXPECT_EQ("keep", ReadAll(m_root / "target.txt"));

  // A path beyond MAX_PATH is not cut to another name.
  const CXString csLong(u'x', MAX_PATH);
  {
    Logger oLogger(csLong, CXString(u"Title"), true);
    EXPECT_FALSE(oLogger.IsFileOpen());
    EXPECT_TRUE(oLogger.GetLoggedEvents().empty());
  }
  for (const char16_t* name : {u"", u"   "}) {
    Logger oLogger(CXString(name), CXString(u"Title"), true);
    EXPECT_FALSE(oLogger.IsFileOpen());
  }
  size_t nFiles = 0;
  for (const auto& entry : fs::directory_iterator(m_temp)) nFiles += entry.path().filename() != "Linked.txt";
  EXPECT_EQ(0u, nFiles);
}

TEST_F(LoggerTest, LoggingSwitchComesFromTheUsersLoggingKey) {
  EXPECT_FALSE(Logger::IsLoggingEnabledW(CXString(u"LDAP")));  // no key at all
  {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, CXString(u"Logging"), 0xF003F, false);
    oKey.SetBooleanValue(CXString(u"LDAP"), true);
    oKey.SetBooleanValue(CXString(u"Other"), false);
  }
  EXPECT_TRUE(Logger::IsLoggingEnabledW(CXString(u"LDAP")));
  EXPECT_FALSE(Logger::IsLoggingEnabledW(CXString(u"Other")));
  EXPECT_FALSE(Logger::IsLoggingEnabledW(CXString(u"Missing")));
  EXPECT_FALSE(Logger::IsLoggingEnabledW(CXString(u"")));
  EXPECT_FALSE(Logger::IsLoggingEnabledW(CXString(u"  ")));
}

TEST_F(LoggerTest, ProcessesWriteWholeBlocksIntoOneFile) {
  const std::string kWhen = " 7/03/2024  00:05:09 PM";
  auto run = [](const char16_t* title, const char16_t* line) {
    Logger oLogger(CXString(u"Shared.txt"), CXString(title), false);
    for (int i = 0; i < 300; ++i) {
      CXString cs(line);
      oLogger.LogMessage(cs);
    }
  };
  const pid_t pid = fork();
  if (pid == 0) {
    run(u"Child", u"child line");
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  run(u"Parent", u"parent line");
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  std::string childLines, parentLines;
  for (int i = 0; i < 300; ++i) {
    childLines += "child line\r\n";
    parentLines += "parent line\r\n";
  }
  const std::string kChild = Block("Child", childLines, kWhen);
  const std::string kParent = Block("Parent", parentLines, kWhen);
  const std::string content = ReadAll(m_temp / "Shared.txt");
  EXPECT_TRUE(content == kChild + kParent || content == kParent + kChild) << content.size();
}

}  // namespace
