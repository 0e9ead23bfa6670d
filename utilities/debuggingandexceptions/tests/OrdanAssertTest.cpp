/*
 * Checks what the check macros write when they fail, and how compiler-supplied file and function
 * strings are shortened for those reports. A failed check records three lines in the shared debug
 * message manager: an opening banner, the report and a closing banner. Most tests trigger one
 * failure and read the middle line, so the recorded lines must be cleared before each new failure
 * in the same test. The last two tests need no recording and compare the shortening functions with
 * tables of examples.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "TestText.h"

namespace {

using ordantest::Str;

using ordantest::Contains;

class OrdanAssertTest : public ::testing::Test {
 protected:
  void SetUp() override { GetDebugMessageManager().ClearRecordedLines(); }

  static std::vector<DebugMessageManager::RecordedLine> Lines() { return GetDebugMessageManager().GetRecordedLines(); }

  // The report line of the one failed check recorded (the line between the banners).
  static std::u16string Report() {
    // Any count other than 3 fails the test and gives an empty string, so the caller does not
    // index past the end.
    const auto lines = Lines();
    EXPECT_EQ(lines.size(), 3u);
    return lines.size() == 3 ? Str(lines[1].oMessage.GetMessageText()) : std::u16string();
  }

  // The null argument matches the %s on purpose: while the condition holds, the message must not
  // be formatted at all.
  void CheckHolds(int iValue) { X_ASSERT(iValue > 0, u"never formatted %s", static_cast<const char16_t*>(nullptr)); }
  // The return value proves that a failed assertion does not leave the function: -3 fails the
  // check and still comes back as -2.
  int FailThenContinue(int iValue) {
    X_ASSERT(iValue > 0, u"value was %d", iValue);
    return iValue + 1;
  }
};

// Raises while a message argument is being evaluated. The return type is there so the call can
// stand where a %s argument is expected.
const char16_t* Throwing() { throw std::runtime_error("argument failed"); }

}  // namespace

TEST_F(OrdanAssertTest, HoldingCheckWritesNothing) {
  CheckHolds(5);
  X_VERIFY(true);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(OrdanAssertTest, FailedAssertIsFramedReportAndExecutionGoesOn) {
  const int iLine = __LINE__ + 1;
  EXPECT_EQ(FailThenContinue(-3), -2);

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Str(lines[0].oMessage.GetMessageText()),
            u"\n\n\n>========================= Failed Assertion ============================<");
  EXPECT_EQ(Str(lines[2].oMessage.GetMessageText()),
            u"\n>========================= End, Failed Assertion =======================<\n\n\n");
  // The banners name the reporting function as their origin, while the report between them names
  // the code that failed.
  EXPECT_EQ(Str(lines[0].oMessage.GetMethodName()), u"OrdanException::ProcessFailedAssertion");

  const std::u16string report = Str(lines[1].oMessage.GetMessageText());
  // The report opens with the macro's name and the condition exactly as written in the source.
  EXPECT_EQ(report.rfind(u"\r\nX_ASSERT...() Failure!\r\n\r\nFailed Condition:\tiValue > 0\r\n\r\n", 0), 0u);
  EXPECT_TRUE(Contains(report, u"Path:\tutilities/debuggingandexceptions/tests/\r\n"));
  EXPECT_TRUE(Contains(report, u"File:\tOrdanAssertTest\r\n"));
  EXPECT_TRUE(Contains(report, u"Method:\tOrdanAssertTest::FailThenContinue()\r\n"));
  EXPECT_TRUE(Contains(report, u"Execution context (Process="));
  EXPECT_TRUE(Contains(report, u"\r\nDetails:\r\n\tvalue was -3\r\n"));
  (void)iLine;

  // The report carries the check site; the banners this function's own.
  EXPECT_EQ(Str(lines[1].oMessage.GetPathAndFileName()), u"utilities/debuggingandexceptions/tests/OrdanAssertTest");
  EXPECT_EQ(Str(lines[1].oMessage.GetMethodName()), u"OrdanAssertTest::FailThenContinue");
  // Indented one level while the report is written, on this (main) thread.
  EXPECT_EQ(Str(lines[1].csLine).rfind(u"    \r\nX_ASSERT", 0), 0u);
  EXPECT_EQ(Str(lines[2].csLine).rfind(u"\n>=====", 0), 0u);
  // errors and nothing of a library: the tests are no library.
  EXPECT_TRUE(lines[1].oCategories.Contains(DebugMessageCategories::errors));
  EXPECT_TRUE(lines[0].oCategories.Contains(DebugMessageCategories::utildll | DebugMessageCategories::errinfra));
}

TEST_F(OrdanAssertTest, ReportLineIsTheLineOfTheCheck) {
  // Holds the number of the line directly below, so the check must stay there; anything put
  // between the two breaks the comparison.
  const unsigned uLine = __LINE__ + 1;
  X_VERIFY(1 + 1 == 3);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].oMessage.GetLineNumber(), uLine);
  const std::u16string report = Str(lines[1].oMessage.GetMessageText());
  EXPECT_TRUE(Contains(report, u"X_VERIFY...() Failure!"));
  EXPECT_TRUE(Contains(report, u"Line:\t" + std::u16string(Str(CXString(std::to_string(uLine).c_str())))));
}

TEST_F(OrdanAssertTest, CheckWithoutMessageHasNoDetails) {
  X_ASSERT(false);
  EXPECT_FALSE(Contains(Report(), u"Details:"));
}

TEST_F(OrdanAssertTest, MessageAndConditionWithPercentPassUnchanged) {
  const int iValue = 7;
  // The text with percent signs is an argument, not the format, and has to arrive untouched. The
  // condition has a percent sign too, so it must not be used as a format either; 7 % 2 is 1, so
  // the check fails.
  X_ASSERT(iValue % 2 == 0, u"%s", u"50% of %d and %s");
  const std::u16string report = Report();
  EXPECT_TRUE(Contains(report, u"Failed Condition:\tiValue % 2 == 0\r\n"));
  EXPECT_TRUE(Contains(report, u"\r\nDetails:\r\n\t50% of %d and %s\r\n"));
}

TEST_F(OrdanAssertTest, MessageThatComesOutEmptyOrRaisesIsReplaced) {
  // The lengths guard the two replacement texts against accidental changes, since the cases below
  // compare against the same constants.
  EXPECT_EQ(std::u16string(OrdanException::kszEmptyMessageText).size(), 300u);
  EXPECT_EQ(std::u16string(OrdanException::kszCrashedArgumentsText).size(), 329u);
  struct Case {
    const char* name;
    // Lambdas without captures convert to a plain function pointer, so each case can carry its own
    // failing check.
    void (*check)();
    const char16_t* expected;
  };
  const Case cases[] = {
      {"empty format", [] { X_ASSERT(false, u""); }, OrdanException::kszEmptyMessageText},
      {"argument raises", [] { X_ASSERT(false, u"%s", Throwing()); }, OrdanException::kszCrashedArgumentsText},
  };
  for (const Case& c : cases) {
    GetDebugMessageManager().ClearRecordedLines();
    c.check();
    // In the raising case this also shows that the exception does not escape from the check: the
    // report is still written, with the replacement text as its details.
    EXPECT_TRUE(Contains(Report(), u"\r\nDetails:\r\n\t" + std::u16string(c.expected) + u"\r\n")) << c.name;
  }
}

TEST_F(OrdanAssertTest, MessageArgumentsOfTheSystemTypes) {
  const CXString csName(u"queue 1");
  const DWORD dwError = 5;
  // The string object is passed directly for %s, %S takes narrow text, and a null pointer prints
  // as sixteen zeros.
  X_ASSERT(false, u"%s %S %lu %d %p", csName, "narrow", dwError, -7, static_cast<const void*>(nullptr));
  EXPECT_TRUE(Contains(Report(), u"Details:\r\n\tqueue 1 narrow 5 -7 0000000000000000\r\n"));
}

TEST_F(OrdanAssertTest, UnreachableReportsWheneverItRuns) {
  X_UNREACHABLE();
  std::u16string report = Report();
  EXPECT_TRUE(Contains(report, u"\r\nX_UNREACHABLE...() Failure!\r\n\r\nFailed Condition:\tunreachable code\r\n"));
  EXPECT_FALSE(Contains(report, u"Details:"));

  // Report expects exactly three lines, so the first failure's lines have to go before the second.
  GetDebugMessageManager().ClearRecordedLines();
  X_UNREACHABLE(u"case %d", 4);
  EXPECT_TRUE(Contains(Report(), u"Details:\r\n\tcase 4\r\n"));
}

TEST_F(OrdanAssertTest, NoStackFormLeavesTheContextsOut) {
  X_ASSERT_NOSTACK(false);
  EXPECT_FALSE(Contains(Report(), u"Execution context"));
}

TEST_F(OrdanAssertTest, ProcessFailedAssertionAnswersFalseAndIsSilentWhenRefused) {
  // Called directly to see the return value and the layout with an empty condition and an empty
  // path.
  EXPECT_FALSE(OrdanException::ProcessFailedAssertion(u"X_ASSERT...() Failure!", u"", u"", true, u"", u"f", 1,
                                                      u"A::B", false, nullptr, DebugMessageCategories::errors));
  // Without a condition, the report starts with the location.
  const std::u16string report = Report();
  EXPECT_EQ(report.rfind(u"\r\nX_ASSERT...() Failure!\r\n\r\nPath:\t\r\nFile:\tf\r\nMethod:\tA::B()\r\nLine:\t1\r\n", 0),
            0u);

  GetDebugMessageManager().IncrementDisableCount();
  GetDebugMessageManager().ClearRecordedLines();
  X_ASSERT(false, u"suppressed");
  // The count belongs to the shared manager, so it must be lowered again here or later tests would
  // record nothing.
  GetDebugMessageManager().DecrementDisableCount();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(OrdanAssertTest, ChecksOnOtherThreadsLeaveTheIndentAlone) {
  std::thread worker([] { X_ASSERT(false, u"worker"); });
  worker.join();
  // The worker's storage also announces its creation and release; only the
  // lines of the failed check count here.
  std::vector<DebugMessageManager::RecordedLine> lines;
  // Keeps the lines in the errors category, which covers both banners and the report.
  for (const auto& line : Lines())
    if (line.oCategories.Intersects(DebugMessageCategories::errors)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  // A line from another thread starts with a thread label where the main thread's report has its
  // indent.
  EXPECT_EQ(Str(lines[1].csLine).rfind(u"[2nd Thrd] \r\nX_ASSERT", 0), 0u);
  EXPECT_EQ(GetDebugMessageManager().GetIndentLevel(), 0);
}

TEST_F(OrdanAssertTest, RuntimeReportHookNamesTheTypeAndReportsMissingCase) {
  WCHAR szMessage[] = u"heap check 50%";
  int iReturn = 42;
  // Type 2 appears in the report as _CRT_ASSERT. The hook returns 1 and leaves the caller's return
  // value at 42, and the percent sign at the end of the message survives.
  EXPECT_EQ(OrdanException::OrdanCrtDbgReportHook(2, szMessage, &iReturn), 1);
  EXPECT_EQ(iReturn, 42);
  std::u16string report = Report();
  EXPECT_TRUE(Contains(report, u"Failed Condition:\t_CrtDbgReport_Called"));
  EXPECT_TRUE(Contains(report, u"_CrtDbgReport _CRT_ASSERT:\n\nheap check 50%"));
  EXPECT_TRUE(Contains(report, u"Method:\tOrdanException::OrdanCrtDbgReportHook()"));

  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(OrdanException::OrdanCrtDbgReportHook(7, szMessage, &iReturn), 1);
  const auto lines = Lines();
  // An unknown type fails twice: first the check for the missing case, then the runtime report
  // itself. That makes 2 x 3 lines, with the reports at positions 1 and 4.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(Contains(Str(lines[1].oMessage.GetMessageText()), u"Missing case in reportType switch statement for 7"));
  EXPECT_TRUE(Contains(Str(lines[4].oMessage.GetMessageText()), u"_CrtDbgReport <Unknown!>:"));
}

TEST(OrdanThrowSiteTest, SiteFileNameIsBelowTheRootWithoutExtension) {
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName(__FILE__)), u"utilities/debuggingandexceptions/tests/OrdanAssertTest");
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName("./lib/x.cpp")), u"lib/x");
  // The dot belongs to the folder, so nothing is cut off. A file name that begins with its dot, as
  // in the next case, also stays whole.
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName("dir.d/noext")), u"dir.d/noext");
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName("/elsewhere/.hidden")), u"/elsewhere/.hidden");
  // Compiled through an #include of a relative path (a batch of sources).
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName("/elsewhere/unity/../../lib/x.cpp")), u"/lib/x");
  // Relative to a build folder in the tree, as a compiler cache spells it,
  // whatever spelling this program's own build used.
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName("../utilities/registry/DataCache.h")), u"utilities/registry/DataCache");
  // The three parent steps cancel b, utilities and unity, leaving lib/x.cpp. Parent steps with
  // nothing left to cancel, as in the next case, are dropped.
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName("b/utilities/unity/../../../lib/x.cpp")), u"lib/x");
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName("../../lib/x.cpp")), u"lib/x");
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteFileName(nullptr)), u"");
}

// The result keeps the method and the class directly around it: return type, outer namespaces,
// template arguments, parameters and trailing qualifiers go. So virtual void ns::inner::Foo::Bar()
// const becomes Foo::Bar.
TEST(OrdanThrowSiteTest, SiteMethodNameIsClassAndMethod) {
  const struct {
    // The operator rows are the delicate ones: parentheses, angle brackets and spaces can be part
    // of the name there, so cutting at the first of them would lose it.
    const char* pretty;
    const char16_t* expected;
  } cases[] = {
      {"void CXString::Format(LPCWSTR, ...)", u"CXString::Format"},
      {"int main()", u"main"},
      {"CXString::CXString(const char*)", u"CXString::CXString"},
      {"CXString::~CXString()", u"CXString::~CXString"},
      {"virtual void ns::inner::Foo::Bar() const", u"Foo::Bar"},
      {"static CXString OrdanUtilities::SafeFormatString(LPCWSTR, plat::FormatArgList&)",
       u"OrdanUtilities::SafeFormatString"},
      {"std::map<int, std::vector<int> > Foo<T>::Get(int) [with T = double]", u"Foo::Get"},
      {"const char* Foo::Name() const", u"Foo::Name"},
      // Clang writes a returned reference or pointer against the name.
      {"const ValueId &PageSize::GetValueId() const", u"PageSize::GetValueId"},
      {"char **Foo::Names()", u"Foo::Names"},
      {"const Foo *&Foo::Last()", u"Foo::Last"},
      {"Foo::Bar(int)::<lambda(int)>", u"Foo::Bar"},
      {"bool operator==(const A&, const A&)", u"operator=="},
      {"void Foo::operator()(int)", u"Foo::operator()"},
      {"bool Foo::operator<(const Foo&) const", u"Foo::operator<"},
      {"Foo::operator const char*() const", u"Foo::operator const char*"},
      {"void {anonymous}::Helper()", u"{anonymous}::Helper"},
      {"void (anonymous namespace)::Helper()", u"anonymous::Helper"},
      {"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(OrdanThrowSite::GetSiteMethodName(c.pretty)), c.expected) << c.pretty;
  EXPECT_EQ(Str(OrdanThrowSite::GetSiteMethodName(nullptr)), u"");
}
