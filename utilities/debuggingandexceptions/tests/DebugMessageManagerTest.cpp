// Lines, outputs and the category test of the debug message manager, with a
// seeded configuration in a fresh platform root.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DebugConfigTestSupport.h"
#include "DebugMessageManager.h"
#include "DebugOutput.h"
#include "MessageBoxPresenter.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "WideFormat.h"

// The process's own environment block. The test that starts child processes copies it, filters it
// and hands the result to each child.
extern char** environ;

using dbgtest::FreshRootTest;
using dbgtest::Str;

namespace {

// The category of an ordinary message in these tests. It is not an error category, so highlighting
// and beeping on errors leave it alone.
constexpr DebugMessageCategories kUtil = DebugMessageCategories::utildll;

// Gives each test a fixed time and a registry to seed. Values seeded through dbgtest have to be in
// place before the test builds its DebugMessageManager. Changes after that go through the
// manager's configuration object.
class DebugMessageManagerTest : public FreshRootTest {
 protected:
  // The base class runs first so that the root is ready, then the fake clock takes the place of
  // the current one. With the clock standing still, the date and time columns can be compared as
  // fixed text.
  void SetUp() override {
    FreshRootTest::SetUp();
    SYSTEMTIME st = {2024, 1, 2, 2, 13, 4, 5, 678};  // Tuesday 2 January 2024, 13:04:05.678
    ASSERT_TRUE(m_oClock.SetSystemTime(st));
    m_poPreviousClock = plat::SetClockForTesting(&m_oClock);
  }
  // Undoes SetUp in reverse order. The fake clock is a member of this fixture, so leaving it
  // installed would leave a dangling pointer once the test object is gone.
  void TearDown() override {
    plat::SetClockForTesting(m_poPreviousClock);
    FreshRootTest::TearDown();
  }

  // The line of a message as the manager builds it.
  static std::u16string Line(DebugMessageManager& roManager, const OrdanDebugMessage& kroMessage,
                             DebugMessageCategories oCategories = kUtil, bool fPerformance = false,
                             bool fColumns = true) {
    // The buffer has the manager's own maximum size, so a test sees the cut that the limit causes
    // and not one of its own making.
    WCHAR szLine[DebugMessageManager::kcchMaxLine];
    roManager.BuildDebugMessageOutputString(fPerformance, oCategories, fColumns, kroMessage, szLine,
                                            DebugMessageManager::kcchMaxLine);
    return Str(szLine);
  }

  static OrdanDebugMessage Message(const char16_t* pszText, const char16_t* pszFile = u"", unsigned uLine = 0,
                                   const char16_t* pszMethod = u"") {
    return OrdanDebugMessage(CXString(pszText), CXString(pszFile), uLine, CXString(pszMethod));
  }

  // Starts at 13:04:05.678 and moves only when a test advances it.
  plat::FakeClock m_oClock;
  // The clock that SetUp replaced, kept so that TearDown can put it back.
  plat::Clock* m_poPreviousClock = nullptr;
};

std::u16string Spaces(size_t n) { return std::u16string(n, u' '); }

// Collects the debugger output.
struct DebugOutputRecorder {
  // The hook receives this object as its context pointer, so the recorder must stay at one address
  // for as long as it is installed.
  DebugOutputRecorder() { plat::SetDebugOutputHook(&Hook, this); }
  // Clears the hook instead of restoring an earlier one, so two recorders must not overlap: the
  // end of the inner one would also silence the outer one.
  ~DebugOutputRecorder() { plat::SetDebugOutputHook(nullptr, nullptr); }
  // The hook is a plain function pointer, hence a static function that finds its recorder through
  // pv.
  static void Hook(const char16_t* psz, void* pv) {
    auto* p = static_cast<DebugOutputRecorder*>(pv);
    // Output may come from more than one thread, and the vector must not grow under two writers at
    // once.
    std::lock_guard<std::mutex> lock(p->mutex);
    p->texts.emplace_back(psz);
  }
  std::mutex mutex;
  std::vector<std::u16string> texts;
};

// Collects the message boxes.
struct MessageBoxRecorder {
  // Installs a presenter that notes each request and returns the default answer for its box type,
  // so the code under test goes on without waiting for a user. The lambda captures this, so the
  // recorder must outlive its installation.
  MessageBoxRecorder() {
    m_previous = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& r) {
      std::lock_guard<std::mutex> lock(mutex);
      boxes.push_back(r);
      return plat::DefaultMessageBoxAnswer(r.uType);
    });
  }
  // Puts the earlier presenter back, so this recorder can be nested, unlike the debugger output
  // recorder.
  ~MessageBoxRecorder() { plat::SetMessageBoxPresenter(m_previous); }
  std::mutex mutex;
  std::vector<plat::MessageBoxRequest> boxes;
  plat::MessageBoxPresenter m_previous;
};

}  // namespace

// ---------------------------------------------------------------------------
// Line layout

TEST_F(DebugMessageManagerTest, ColumnsFollowTheConfigurationByteForByte) {
  // One configuration with one message and the exact line expected from them. The seed is a
  // function because it must run after the previous case's settings have been removed.
  struct Case {
    const char* name;
    std::function<void()> seed;
    OrdanDebugMessage message;
    DebugMessageCategories categories;
    std::u16string expected;
  };
  // Carries a file and a method even where those columns are off, so the time cases also show that
  // unselected columns leave nothing behind. When the file column is on, only the last part of the
  // path, CXString, appears.
  const OrdanDebugMessage kPlain = Message(u"hello", u"utilities/utilitiesdll/CXString", 0, u"CXString::Find");
  const Case kCases[] = {
      {"date and time",
       [] {
         dbgtest::SeedBool(u"ShowDate", true);
         dbgtest::SeedBool(u"ShowTime", true);
       },
       kPlain, kUtil, u"01/02/24 13:04:05 hello\r\n"},
      {"hundredths",
       [] {
         // Hundredths are cut, not rounded: 678 milliseconds show as 67.
         dbgtest::SeedBool(u"ShowTime", true);
         dbgtest::SeedBool(u"TimeWithHundredthsOfSecond", true);
       },
       kPlain, kUtil, u"13:04:05:67 hello\r\n"},
      {"milliseconds while measuring",
       [] {
         // Performance measuring takes precedence over the hundredths setting, so the same time
         // now shows all three digits, 678.
         dbgtest::SeedBool(u"ShowTime", true);
         dbgtest::SeedBool(u"TimeWithHundredthsOfSecond", true);
         dbgtest::SeedBool(u"PerfMeasureEnabled", true);
       },
       kPlain, kUtil, u"13:04:05:678 hello\r\n"},
      {"file without method, line 0",
       [] {
         dbgtest::SeedBool(u"ShowFileName", true);
         dbgtest::SeedBool(u"ShowLineNumber", true);
       },
       kPlain, kUtil, Spaces(16) + u"CXString" + u" " + u"    " + u"> hello\r\n"},
      {"method and line 12",
       [] {
         // The default method column is 40 wide and aligned right: 26 blanks and the 14 characters
         // of CXString::Find. The parentheses come on top of that width, and the line number is
         // padded to four places.
         dbgtest::SeedBool(u"ShowMethod", true);
         dbgtest::SeedBool(u"ShowLineNumber", true);
       },
       Message(u"hello", u"", 12, u"CXString::Find"), kUtil,
       Spaces(26) + u"CXString::Find" + u"()" + u"." + u"  12" + u"> hello\r\n"},
      {"file and method, line 1037, narrow columns",
       [] {
         // A negative minimum width aligns left, and the maximum cuts the name first. CXString is
         // cut to the six letters CXStri and then filled to ten. The method is cut to eight
         // characters and its minimum of 1 adds no padding, which gives CXString followed by the
         // parentheses.
         dbgtest::SeedBool(u"ShowFileName", true);
         dbgtest::SeedBool(u"ShowMethod", true);
         dbgtest::SeedBool(u"ShowLineNumber", true);
         dbgtest::SeedDword(u"MinFilenameWidth", static_cast<DWORD>(-10));
         dbgtest::SeedDword(u"MaxFilenameWidth", 6);
         dbgtest::SeedDword(u"MinMethodWidth", 1);
         dbgtest::SeedDword(u"MaxMethodWidth", 8);
       },
       Message(u"hello", u"C:\\src\\CXString.cpp", 1037, u"CXString::Find"), kUtil,
       u"CXStri    " u" " u"CXString()" u"." u"1037" u"> hello\r\n"},
      {"highlighted error after a 40-character prefix",
       [] {
         // The file column takes 38 characters and the closing mark with its blank two more, so
         // the prefix is 40 long. The error text moves to a line of its own, indented by those
         // same 40 blanks, and an empty line follows it.
         dbgtest::SeedBool(u"ShowFileName", true);
         dbgtest::SeedBool(u"HighLightErrors", true);
         dbgtest::SeedDword(u"MinFilenameWidth", static_cast<DWORD>(-38));
         dbgtest::SeedDword(u"MaxFilenameWidth", 38);
       },
       Message(u"boom", u"utilities/utilitiesdll/CXString"), DebugMessageCategories::errors | kUtil,
       u"CXString" + Spaces(30) + u"> " + u"*ERROR*\r\n\r\n" + Spaces(40) + u"boom\r\n" + u"\r\n"},
      {"highlighting leaves other categories alone",
       [] { dbgtest::SeedBool(u"HighLightErrors", true); }, Message(u"calm"), kUtil, u"calm\r\n"},
      {"categories",
       [] { dbgtest::SeedBool(u"ShowCategories", true); }, Message(u"x"),
       DebugMessageCategories::errors | kUtil, u"[ errors utildll ] x\r\n"},
      {"context", [] { dbgtest::SeedBool(u"ShowContext", true); }, Message(u"x"), kUtil, u"APPLICATION x\r\n"},
  };
  // Each case starts from an empty configuration and builds its own manager, so the order of the
  // cases doesn't matter.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HKEY hKey = nullptr;
    // A failed open is no error here: without the key there are no earlier values to remove.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
      // Removes the configuration key with everything below it. Otherwise a column switched on by
      // one case would also show up in the next.
      RegDeleteTreeW(hKey, u"MarrowDebugConfig");
      RegCloseKey(hKey);
    }
    // Must come before the manager is built, since the manager takes its settings from the seeded
    // values.
    c.seed();
    DebugMessageManager oManager;
    EXPECT_EQ(Line(oManager, c.message, c.categories), c.expected);
  }
}

// The indent level and the timing level are separate counters: ordinary lines follow the first,
// performance lines the second. With both at two, an ordinary line is indented by eight blanks and
// a performance line by six.
TEST_F(DebugMessageManagerTest, IndentationAndTheSecondThreadMark) {
  DebugMessageManager oManager;
  oManager.IncrementIndentLevel();
  oManager.IncrementIndentLevel();
  oManager.IncrementTimingLevel();
  oManager.IncrementTimingLevel();
  EXPECT_EQ(Line(oManager, Message(u"x")), u"        x\r\n");
  EXPECT_EQ(Line(oManager, Message(u"x"), kUtil, true), u"      x\r\n");
  // Switches off the indentation of performance lines only; the timing level itself stays at two.
  oManager.GetDebugMessageConfiguration().SetIndentPerfMsgsByLevel(false);
  EXPECT_EQ(Line(oManager, Message(u"x"), kUtil, true), u"x\r\n");

  std::u16string strOther;
  // A line built on another thread carries the mark and no indentation, although the level is two.
  // The join comes before strOther is read, so the two threads never touch it at the same time.
  std::thread([&] {
    oManager.IncrementIndentLevel();  // not the main thread: no effect
    strOther = Line(oManager, Message(u"x"));
  }).join();
  EXPECT_EQ(strOther, u"[2nd Thrd] x\r\n");
  EXPECT_EQ(oManager.GetIndentLevel(), 2);

  // Three decrements against two increments: the level stops at 0 and doesn't go negative.
  oManager.DecrementIndentLevel();
  oManager.DecrementIndentLevel();
  oManager.DecrementIndentLevel();
  EXPECT_EQ(oManager.GetIndentLevel(), 0);
}

// With columns off, the date, file name, indentation and error highlighting all disappear, even
// though each is switched on or set here. Only the text and its line end remain.
TEST_F(DebugMessageManagerTest, ColumnsOffGiveTheTextAlone) {
  dbgtest::SeedBool(u"ShowDate", true);
  dbgtest::SeedBool(u"ShowFileName", true);
  dbgtest::SeedBool(u"HighLightErrors", true);
  DebugMessageManager oManager;
  oManager.IncrementIndentLevel();
  EXPECT_EQ(Line(oManager, Message(u"plain", u"a/b"), DebugMessageCategories::errors, false, false), u"plain\r\n");
}

// The process kind changes while the manager already exists, and the column follows the kind at
// the time the line is built. The name column is eight wide: spoolsv gets one leading blank, while
// the filter pipeline shows as printfil.
TEST_F(DebugMessageManagerTest, ProcessColumns) {
  dbgtest::SeedBool(u"ShowProcessName", true);
  DebugMessageManager oManager;
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const std::u16string strSpooler = Line(oManager, Message(u"x"));
  plat::SetProcessKind(plat::ProcessKind::FilterPipeline);
  const std::u16string strFilter = Line(oManager, Message(u"x"));
  // The process kind is shared by the whole test program, so it goes back to Application before
  // the results are checked.
  plat::SetProcessKind(plat::ProcessKind::Application);
  EXPECT_EQ(strSpooler, u"( spoolsv) x\r\n");
  EXPECT_EQ(strFilter, u"(printfil) x\r\n");

  WCHAR szInfo[64];
  // With these flags the function gives the process and thread numbers in hexadecimal, at least
  // four digits each, with a blank at the end.
  DebugMessageManager::GetProcessInfoString(szInfo, 64, true, false);
  EXPECT_EQ(Str(szInfo), plat::FormatWideString(u"%04lx:%04lx ", GetCurrentProcessId(), GetCurrentThreadId()));
}

// 5000 characters don't fit the line buffer. The result fills it up to the last place, which holds
// the terminating null, and the line end is lost along with the rest of the text.
TEST_F(DebugMessageManagerTest, LongLinesAreCutAtTheBuffer) {
  DebugMessageManager oManager;
  const std::u16string strLong(5000, u'a');
  const std::u16string strLine = Line(oManager, OrdanDebugMessage(CXString(strLong.c_str()), CXString(), 0, CXString()));
  EXPECT_EQ(strLine, std::u16string(DebugMessageManager::kcchMaxLine - 1, u'a'));
}

// ---------------------------------------------------------------------------
// The category test

TEST_F(DebugMessageManagerTest, CategoryTest) {
  const DebugMessageCategories kErrors = DebugMessageCategories::errors;
  const DebugMessageCategories kTrace = DebugMessageCategories::tracemsg;
  const DebugMessageCategories kReg = DebugMessageCategories::registry;
  // The field handedBack is what the manager returns through its second parameter. It equals the
  // message's categories in most cases, gains msgbeep for an error when beeping is on, and is
  // empty when tracing is off and the message is a trace.
  struct Case {
    const char* name;
    const char16_t* included;
    bool allRequired;
    bool tracing;
    bool beep;
    DebugMessageCategories message;
    bool accepted;
    DebugMessageCategories handedBack;
  };
  // The first case sets allRequired but includes only errors, and the message is still accepted:
  // an error overrides the rule that refuses the registry message in the second case.
  const Case kCases[] = {
      {"error passes though its other categories are not allowed", u"errors", true, true, false,
       kErrors | kReg | kUtil, true, kErrors | kReg | kUtil},
      {"all required refuses a partly allowed message", u"registry", true, true, false, kReg | kUtil, false,
       kReg | kUtil},
      {"one allowed category is enough", u"registry", false, true, false, kReg | kUtil, true, kReg | kUtil},
      {"nothing allowed", u"perf", false, true, false, kReg | kUtil, false, kReg | kUtil},
      {"tracing off refuses tracemsg", u"all", false, false, false, kTrace | kUtil, false, DebugMessageCategories()},
      {"tracing on admits tracemsg", u"all", false, true, false, kTrace | kUtil, true, kTrace | kUtil},
      {"beep on error adds msgbeep", u"errors", false, true, true, kErrors, true,
       kErrors | DebugMessageCategories::msgbeep},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DebugMessageManager oManager;
    DebugMessageConfiguration& roConfig = oManager.GetDebugMessageConfiguration();
    roConfig.SetIncludedMsgCategories(CXString(c.included));
    // The allowed set is derived from the text of included categories, so it has to be computed
    // again after that text changes.
    roConfig.RecomputeAllowedMessageCategories();
    roConfig.SetAllCategoriesRequired(c.allRequired);
    roConfig.SetTracingEnabled(c.tracing);
    roConfig.SetBeepOnError(c.beep);
    DebugMessageCategories oHandedBack;
    EXPECT_EQ(oManager.AllowsMessageWithTheseCategories(c.message, oHandedBack), c.accepted);
    EXPECT_EQ(oHandedBack, c.handedBack);
  }
}

// Follows the beep request through both steps: the category test adds msgbeep to oMatched, and
// AddMessage receives that set beside the message's own categories. A new manager for each round
// starts the beep count at zero.
TEST_F(DebugMessageManagerTest, AnAdmittedErrorBeepsOnceWhenAsked) {
  for (const bool fBeep : {true, false}) {
    DebugMessageManager oManager;
    DebugMessageConfiguration& roConfig = oManager.GetDebugMessageConfiguration();
    roConfig.SetIncludedMsgCategories(CXString(u"errors"));
    roConfig.RecomputeAllowedMessageCategories();
    roConfig.SetBeepOnError(fBeep);
    DebugMessageCategories oMatched;
    ASSERT_TRUE(oManager.AllowsMessageWithTheseCategories(DebugMessageCategories::errors, oMatched));
    oManager.AddMessage(false, DebugMessageCategories::errors, oMatched, true, Message(u"bad"));
    EXPECT_EQ(oManager.GetBeepCount(), fBeep ? 1u : 0u);
  }
}

// ---------------------------------------------------------------------------
// Outputs

TEST_F(DebugMessageManagerTest, LogFileGetsTheLinesByteForByte) {
  dbgtest::SeedBool(u"UseLogFile", true);
  dbgtest::SeedText(u"LogFileName", u"C:\\logs\\dbg.log");
  dbgtest::SeedBool(u"ShowTime", true);
  dbgtest::SeedBool(u"ShowMethod", true);
  dbgtest::SeedBool(u"ShowLineNumber", true);
  // Twelve characters, aligned left: Foo::Bar is filled with four blanks, and Foo::BazQuuxCorge is
  // cut to Foo::BazQuux.
  dbgtest::SeedDword(u"MinMethodWidth", static_cast<DWORD>(-12));
  dbgtest::SeedDword(u"MaxMethodWidth", 12);
  // An empty name would mean there is no folder for the log, so the test stops here instead of
  // failing later on a missing file.
  ASSERT_FALSE(plat::PlatformRoot::Folder("drive_c/logs").empty());
  const std::string strPath = Root() + "/drive_c/logs/dbg.log";
  {
    // The manager lives in its own block, so it is destroyed before the file is read.
    DebugMessageManager oManager;
    oManager.AddMessage(false, kUtil, kUtil, true, Message(u"first", u"", 7, u"Foo::Bar"));
    // 61 seconds take the time from 13:04:05 to 13:05:06, which shows that each line reads the
    // clock anew.
    m_oClock.AdvanceMilliseconds(61000);
    // Both special characters end up as single bytes in the file, \xe9 and \x80, so the log is
    // written in the Windows code page and not in UTF-8.
    oManager.AddMessage(false, kUtil, kUtil, true, Message(u"caf\u00e9 \u20ac", u"", 1037, u"Foo::BazQuuxCorge"));
    // The next message opens the file again and appends to it; if it truncated the file, the first
    // two lines would be missing below.
    oManager.CloseDebugMessageOutput();
    oManager.AddMessage(false, kUtil, kUtil, true, Message(u"reopened", u"", 0, u""));
  }
  EXPECT_EQ(dbgtest::ReadHostFile(strPath),
            "13:04:05 Foo::Bar    ().   7> first\r\n"
            "13:05:06 Foo::BazQuux().1037> caf\xe9 \x80\r\n"
            "13:05:06 " + std::string(12, ' ') + "()" + " " + "    " + "> reopened\r\n");
  struct stat st;
  ASSERT_EQ(stat(strPath.c_str(), &st), 0);
  // Only the owner may read or write the log.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DebugMessageManagerTest, ALogFileThatCannotBeOpenedIsReportedForEveryLine) {
  dbgtest::SeedBool(u"UseLogFile", true);
  dbgtest::SeedText(u"LogFileName", u"C:\\logs\\dbg.log");
  const std::string strFolder = plat::PlatformRoot::Folder("drive_c/logs");
  const std::string strTarget = Root() + "/elsewhere.txt";
  // The log's name is now a link to a file that doesn't exist. If the manager followed it, the
  // open would create elsewhere.txt.
  ASSERT_EQ(symlink(strTarget.c_str(), (strFolder + "/dbg.log").c_str()), 0);
  // Both recorders are in place before the first message, so that they catch every report.
  DebugOutputRecorder oDebugOutput;
  MessageBoxRecorder oBoxes;
  {
    DebugMessageManager oManager;
    oManager.AddMessage(false, kUtil, kUtil, true, Message(u"one"));
    oManager.AddMessage(false, kUtil, kUtil, true, Message(u"two"));
  }
  struct stat st;
  // lstat must fail, as the link's target must not have come into being.
  EXPECT_NE(lstat(strTarget.c_str(), &st), 0) << "the link was followed";
  int cReports = 0;
  for (const std::u16string& text : oDebugOutput.texts) {
    // Searching from position 0 for a match at 0 tests for a prefix, so whatever follows the error
    // number doesn't matter.
    if (text.rfind(u"CreateFile(C:\\logs\\dbg.log) failed in DebugMessageManager::OutputDebugMessageString(). "
                   u"GetLastError() = 5/0x5",
                   0) == 0)
      ++cReports;
  }
  // Two messages, two reports: a failed open isn't remembered, and the next line tries again.
  EXPECT_EQ(cReports, 2);
  int cBoxes = 0;
  for (const plat::MessageBoxRequest& box : oBoxes.boxes) {
    if (box.strCaption.rfind(u"Debug Message Manager Error", 0) == 0 && (box.uType & 0xF0) == 0x10) ++cBoxes;
  }
  EXPECT_EQ(cBoxes, 2);
}

// The manager is declared last and so is destroyed first, while both recorders are still
// installed.
TEST_F(DebugMessageManagerTest, MessageBoxAndDebugPadOutputs) {
  dbgtest::SeedBool(u"UseMessageBox", true);
  dbgtest::SeedBool(u"UseXDebugPad", true);
  DebugOutputRecorder oDebugOutput;
  MessageBoxRecorder oBoxes;
  DebugMessageManager oManager;
  oManager.AddMessage(false, kUtil, kUtil, true, Message(u"shown"));
  // Stops the test if there is no box, since the lines below read the first element.
  ASSERT_EQ(oBoxes.boxes.size(), 1u);
  EXPECT_EQ(oBoxes.boxes[0].strText, u"shown\r\n");
  EXPECT_EQ(oBoxes.boxes[0].strCaption.rfind(u"Ordan Debug Message", 0), 0u);
  EXPECT_EQ(oBoxes.boxes[0].uType & 0xF0, 0x10u);  // the stop icon
  // The pad's lines go to the pad viewer (none runs here), never to the
  // debugger output.
  EXPECT_TRUE(oDebugOutput.texts.empty());
}

// The debug pad's own tests are in XDebugPadManagerTest.cpp.

// ---------------------------------------------------------------------------
// Lines of concurrent processes and threads

namespace {
// 8 processes with 4 threads of 300 lines each make 9600 lines in one file.
constexpr int kProcesses = 8;
constexpr int kThreadsPerProcess = 4;
constexpr int kLinesPerThread = 300;
// Its presence tells the program that it runs as a child; its value is the number of the child.
constexpr const char* kChildVariable = "ORDAN_DBGCFG_LOG_CHILD";

// Used both by the writers and by the check, so the two texts can't drift apart. The three numbers
// make each line unique, so a line that is lost, doubled or mixed with another can be told from
// the rest.
std::string LineText(int iProcess, int iThread, int iLine) {
  char sz[256];
  snprintf(sz, sizeof(sz), "process %d thread %d line %04d %s", iProcess, iThread, iLine,
           "....................................................................................................");
  return sz;
}
}  // namespace

// Runs only as a child of the test below.
TEST(DebugMessageLogAcrossProcesses, ChildWriter) {
  // This is a plain test without the fixture, because a fresh root would cut the child off from
  // the log it shares with its siblings.
  const char* pszChild = std::getenv(kChildVariable);
  if (pszChild == nullptr) GTEST_SKIP() << "runs as a child process only";
  const int iProcess = std::atoi(pszChild);
  DebugMessageManager oManager;  // the parent's configuration, from the platform root it passed on
  // Without the log file setting the child would write nothing to the shared file, so it fails
  // here with a clear cause.
  ASSERT_TRUE(oManager.GetDebugMessageConfiguration().IsUseLogFile());
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreadsPerProcess; ++t) {
    // The thread number is captured by value because the loop goes on changing t. The manager is
    // captured by reference, which holds because the threads are joined before it goes out of
    // scope.
    threads.emplace_back([&oManager, iProcess, t] {
      for (int i = 0; i < kLinesPerThread; ++i) {
        const std::string strText = LineText(iProcess, t, i);
        oManager.AddMessage(false, kUtil, kUtil, true, OrdanDebugMessage(CXString(strText.c_str()), CXString(), 0, CXString()));
      }
    });
  }
  for (std::thread& t : threads) t.join();
}

TEST_F(DebugMessageManagerTest, EightProcessesOfFourThreadsLoseNoLine) {
  dbgtest::SeedBool(u"UseLogFile", true);
  dbgtest::SeedText(u"LogFileName", u"C:\\logs\\shared.log");
  ASSERT_FALSE(plat::PlatformRoot::Folder("drive_c/logs").empty());

  char szExe[4096];
  // readlink adds no terminating null, so one byte is kept free for the one set below.
  const ssize_t cchExe = readlink("/proc/self/exe", szExe, sizeof(szExe) - 1);
  ASSERT_GT(cchExe, 0);
  szExe[cchExe] = 0;
  std::vector<std::string> environment;
  // Leaves out the variables set anew for each child, and the test framework's own settings:
  // inherited sharding, for instance, could keep the child from running its one test.
  for (char** pp = environ; *pp != nullptr; ++pp) {
    if (std::strncmp(*pp, kChildVariable, std::strlen(kChildVariable)) != 0 &&
        std::strncmp(*pp, "ORDAN_ADMINISTRATOR=", 20) != 0 && std::strncmp(*pp, "GTEST_", 6) != 0)
      environment.emplace_back(*pp);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Sends the child's standard output to /dev/null; its error output stays visible.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    std::vector<std::string> env = environment;
    env.push_back(std::string(kChildVariable) + "=" + std::to_string(p));
    env.push_back("ORDAN_ADMINISTRATOR=1");
    std::vector<char*> envp;
    // envp points into the strings of env, so env must not change from here until the child has
    // been started.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string strFilter = "--gtest_filter=DebugMessageLogAcrossProcesses.ChildWriter";
    char* argv[] = {szExe, strFilter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, szExe, &actions, nullptr, argv, envp.data()), 0);
    children.push_back(pid);
  }
  // All the children share these actions, so they are released only after the last start.
  posix_spawn_file_actions_destroy(&actions);
  // Every child has to end before the log is read, or lines still being written would count as
  // missing.
  for (pid_t pid : children) {
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    // A child ended by a signal fails too. A child that skipped its test would also exit with 0,
    // and the count of lines below would show that.
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << "child status " << iStatus;
  }

  const std::string strLog = dbgtest::ReadHostFile(Root() + "/drive_c/logs/shared.log");
  std::map<std::string, int> seen;
  size_t cLines = 0;
  size_t iStart = 0;
  while (iStart < strLog.size()) {
    const size_t iEnd = strLog.find("\r\n", iStart);
    // Each line must end in a carriage return and line feed; a remainder without them means a
    // write was cut short.
    ASSERT_NE(iEnd, std::string::npos) << "a line without its end";
    ++seen[strLog.substr(iStart, iEnd - iStart)];
    ++cLines;
    iStart = iEnd + 2;
  }
  // Catches extra pieces as well as losses: a line split in two would raise the count.
  EXPECT_EQ(cLines, static_cast<size_t>(kProcesses * kThreadsPerProcess * kLinesPerThread));
  int cMissing = 0;
  for (int p = 0; p < kProcesses; ++p)
    for (int t = 0; t < kThreadsPerProcess; ++t)
      for (int i = 0; i < kLinesPerThread; ++i) {
        // All the writers are worker threads, never a child's main thread, so each line carries
        // the thread mark.
        auto it = seen.find("[2nd Thrd] " + LineText(p, t, i));
        // A line written twice is as wrong as a line that is absent.
        if (it == seen.end() || it->second != 1) ++cMissing;
      }
  EXPECT_EQ(cMissing, 0);
}
