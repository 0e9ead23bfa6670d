/*
 * Checks how CXString turns a wide format and its arguments into text: the room reserved
 * beforehand, the text and length that result, and the reports recorded when a format or argument
 * is refused. Tests that look for reports create a FormatReports first, which empties the recorded
 * lines of the shared message manager, then make the call and search what was recorded since.
 * Message formatting is different in that failures arrive as thrown char* texts. The last test
 * reads source files under SourceDir instead of calling CXString.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "SourceTree.h"
#include "TestText.h"

namespace {

using ordantest::Str;

// For failure messages: the text with every non-ASCII unit as '?'.
using ordantest::Narrow;

// Gives a test the reports written since its construction. The recorded lines belong to the shared
// manager, so the object must exist before the call under test, and creating a second one wipes
// what the first would have shown.
class FormatReports {
 public:
  FormatReports() { GetDebugMessageManager().ClearRecordedLines(); }

  // The lines are joined with nothing between them, so a search may match text that spans several
  // recorded lines.
  std::u16string Text() const {
    std::u16string text;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines()) text += Str(line.csLine);
    return text;
  }
  // The label in front and the line end behind pin the whole condition: Has(u"0") does not match a
  // longer condition that merely contains a 0.
  bool Has(const std::u16string& condition) const {
    return Text().find(u"Failed Condition:\t" + condition + u"\r\n") != std::u16string::npos;
  }
  bool Contains(const std::u16string& text) const { return Text().find(text) != std::u16string::npos; }
  // Only failed conditions count here; other recorded lines do not make this false.
  bool None() const { return Text().find(u"Failed Condition:") == std::u16string::npos; }
};

// These are condition texts as the reports spell them. They are matched unit by unit, so a change
// of brackets or spacing in the checked expression breaks the tests.
const char16_t kUnreachable[] = u"unreachable code";
const char16_t kNotNegative[] = u"(((HRESULT)(hPrintfResult)) >= 0)";
const char16_t kNotSuccess[] = u"(((HRESULT)0L) == hPrintfResult)";

}  // namespace

TEST(CXStringFormatTest, SizingReservesTheMeasuredMaximum) {
  {
    FormatReports reports;
    CXString s;
    s.Format(u"%d-%s", 7, u"x");
    EXPECT_EQ(Str(s), u"7-x");
    // The 34 units measured do not fit the class of 32, so the string gets 64 although the text is
    // only three long.
    EXPECT_EQ(s.GetAllocLength(), 64);  // 32 + 1 + 1
    EXPECT_TRUE(reports.None());
  }
  // The capacity follows from the measured maximum, not from the finished text. For "%-20s|" that
  // is 20 + 1 = 21 units, which takes the class of 24; "%.40d" of -1 needs 41 and takes 64.
  const struct {
    const char16_t* format;
    plat::FormatArg arg;
    const char16_t* expected;
    int capacity;  // of a string that had no buffer
  } cases[] = {
      {u"%s", plat::FormatArg(nullptr), nullptr, 6},
      {u"%5.2s", plat::FormatArg(u"abcdef"), u"   ab", 6},
      {u"%S", plat::FormatArg("narrow"), u"narrow", 6},
      {u"%-20s|", plat::FormatArg(u"left"), u"left                |", 24},
      {u"%c", plat::FormatArg(u'z'), u"z", 6},
      {u"%Id", plat::FormatArg(-9000000000LL), u"-9000000000", 32},
      {u"%#x", plat::FormatArg(255), u"0xff", 64},
      {u"%.40d", plat::FormatArg(-1), nullptr, 64},
      {u"%%", plat::FormatArg(), u"%", 6},
  };
  for (const auto& c : cases) {
    FormatReports reports;
    CXString s;
    s.Format(c.format, c.arg);
    // A null expectation leaves the text unchecked; the capacity and the absence of reports are
    // still tested.
    if (c.expected != nullptr) {
      EXPECT_EQ(Str(s), c.expected) << Narrow(CXString(c.format));
    }
    EXPECT_EQ(s.GetAllocLength(), c.capacity) << Narrow(CXString(c.format));
    EXPECT_TRUE(reports.None()) << Narrow(CXString(c.format)) << "\n" << Narrow(reports.Text());
  }
  // A precision longer than the default room still fits whole, sign included.
  CXString longNumber;
  longNumber.Format(u"%.40d", -1);
  // Forty digits, zeros before the 1, and the minus sign.
  EXPECT_EQ(longNumber.GetLength(), 41);
  CXString longExp;
  longExp.Format(u"%.200e", -1.5e300);
  // The exponent is written last and is five units long, so finding it at length - 5 shows that
  // nothing was cut off.
  EXPECT_EQ(longExp.Find(u"e+300"), longExp.GetLength() - 5);
}

TEST(CXStringFormatTest, FloatingPointIsMeasuredExactly) {
  FormatReports reports;
  CXString s;
  s.Format(u"%f", 1e300);
  // 1e300 has 301 digits before the point; the point and six decimals add 7.
  EXPECT_EQ(s.GetLength(), 301 + 7);
  EXPECT_EQ(s.Left(4).Compare(u"1000"), 0);
  CXString wide;
  wide.Format(u"%400f", 1.0);  // the padded width alone needs more than the default room
  EXPECT_EQ(wide.GetLength(), 400);
  CXString negative;
  negative.Format(u"%.2f", -1.7976931348623157e308);
  // The sign, 309 digits before the point, then the point and two decimals. No finite double has a
  // longer integer part.
  EXPECT_EQ(negative.GetLength(), 1 + 309 + 3);
  EXPECT_TRUE(reports.None());
}

TEST(CXStringFormatTest, UnsupportedConversionsAreReported) {
  {
    FormatReports reports;
    CXString s;
    s.Format(u"%I64d", 5LL);
    EXPECT_EQ(Str(s), u"5");
    // The value is formatted and a report is recorded all the same, so the test needs both checks.
    EXPECT_TRUE(reports.Has(u"0"));
  }
  // Four of these end before a conversion letter, and "%Is" puts the size prefix on a text
  // conversion. The argument is valid, so the report can only be about the format.
  for (const char16_t* format : {u"abc%", u"abc%-", u"%Is", u"%.", u"%I64"}) {
    FormatReports reports;
    CXString s;
    s.Format(format, u"x");
    EXPECT_TRUE(reports.Has(kUnreachable)) << Narrow(CXString(format));
    EXPECT_TRUE(reports.Contains(u"Unknown formatting option")) << Narrow(CXString(format));
  }
  {
    // 'E' reserves nothing: a string with spare room still gets the value...
    FormatReports reports;
    CXString roomy;
    roomy.GetBuffer(100);
    roomy.Format(u"%E", 1.5);
    // Ten units reach just past the sign of the exponent, which keeps the test independent of how
    // many exponent digits follow.
    EXPECT_EQ(Str(roomy.Left(10)), u"1.500000E+");
    EXPECT_TRUE(reports.Has(kUnreachable));
  }
  {
    // ...while a string without a buffer runs out of room and stays empty.
    FormatReports reports;
    CXString bare;
    bare.Format(u"%E", 1.5);
    EXPECT_EQ(Str(bare), u"");
    // One failed call is reported by two separate conditions, and the error text names the lack of
    // room.
    EXPECT_TRUE(reports.Has(kNotNegative));
    EXPECT_TRUE(reports.Has(kNotSuccess));
    EXPECT_TRUE(reports.Contains(u"Insufficient Buffer (True)"));
    // Empty strings share one static block, so a new one must still start with 0 after the failed
    // write.
    EXPECT_EQ(CXString().GetLpcwstr()[0], 0);
  }
}

TEST(CXStringFormatTest, MismatchesAreReportedAndNeverReadPastTheArguments) {
  const struct { const char16_t* format; } cases[] = {{u"%d"}, {u"%s %s"}, {u"%n"}, {u"%s"}};
  for (const auto& c : cases) {
    FormatReports reports;
    CXString s(u"previous text");
    // Each format needs its own kind of wrong argument, hence the choice by format text. "%s %s"
    // gets one argument for two conversions.
    if (Str(CXString(c.format)) == u"%s") {
      s.Format(c.format, 42);  // integer for a text conversion
    } else if (Str(CXString(c.format)) == u"%d") {
      s.Format(c.format, u"text");  // text for an integer conversion
    } else {
      s.Format(c.format, u"one");  // too few arguments, or %n
    }
    EXPECT_TRUE(reports.Has(kNotNegative)) << Narrow(CXString(c.format));
    EXPECT_TRUE(reports.Contains(u"Invalid Parameter (True)")) << Narrow(CXString(c.format));
    // What a failed call leaves behind is not fixed, except that the old text is gone and the
    // terminator stands at the stated length.
    EXPECT_EQ(s.Find(u"previous"), -1);
    EXPECT_EQ(s.GetLpcwstr()[s.GetLength()], 0);
  }
}

// Fields the engine refuses (a '*' width of INT_MIN, digits past its
// limit) or text past its cap are reported as its refusals are, never sized
// into a failed allocation.
TEST(CXStringFormatTest, FieldsAndTextTheEngineRefusesAreReportedNotAllocated) {
  std::u16string many;
  // The division drops less than one million, so two extra fields of a million units each take the
  // total past the cap.
  for (size_t i = 0; i < plat::kMaxFormattedUnits / 1000000 + 2; ++i) many += u"%1000000d";
  const struct {
    const char16_t* format;
    int star;
  } cases[] = {
      {u"<%*d>", INT_MIN},
      {u"<%*s>", INT_MIN},
      {u"<%.*d>", INT_MAX},
      {u"<%99999999999d>", 0},
      {many.c_str(), 0},
  };
  for (const auto& c : cases) {
    // The format built above is very long, so the trace shows its first 20 units only.
    SCOPED_TRACE(Narrow(std::u16string(c.format).substr(0, 20)));
    FormatReports reports;
    CXString s(u"previous text");
    // A star of 0 marks a format without '*'. The long list of fives feeds the repeated fields; it
    // has to hold at least one per field, or the refusal could come from a missing argument
    // instead of the length.
    if (c.star != 0)
      EXPECT_NO_THROW(s.Format(c.format, c.star, 5));
    else
      EXPECT_NO_THROW(s.Format(c.format, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                               5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                               5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5));
    EXPECT_TRUE(reports.Has(kNotNegative));
    EXPECT_TRUE(reports.Contains(u"Invalid Parameter (True)"));
    EXPECT_EQ(s.Find(u"previous"), -1);
    EXPECT_LE(static_cast<size_t>(s.GetLength()), plat::kMaxFormattedUnits);
  }
}

TEST(CXStringFormatTest, OwnTextAsFormatOrArgument) {
  CXString s(u"abc");
  // The argument points into the buffer of the string being formatted, so the result has to be
  // complete before that buffer is overwritten or released.
  s.Format(u"%s!", s.GetLpcwstr());
  EXPECT_EQ(Str(s), u"abc!");
  s.Format(u"%s%s", s, s);
  EXPECT_EQ(Str(s), u"abc!abc!");

  CXString f(u"<%d>");
  // Here the format itself is the string's own text and must stay readable until the last
  // conversion is done.
  f.Format(f, 5);
  EXPECT_EQ(Str(f), u"<5>");

  CXString copy(u"x%dx");
  // The copy shares the block, so formatting into it directly would change this string too.
  const CXString keep(copy);
  copy.Format(copy, 1);
  EXPECT_EQ(Str(copy), u"x1x");
  EXPECT_EQ(Str(keep), u"x%dx");

  CXString locked(u"locked text that is long");
  locked.LockBuffer();
  // The 24 units fill their block exactly and the result needs 26, so the string moves to a new
  // block while the argument still points into the old one.
  locked.Format(u"[%s]", locked.GetLpcwstr());
  EXPECT_EQ(Str(locked), u"[locked text that is long]");
}

// A formatted text's length is its units up to the first 0, whatever made
// them: a one-unit conversion of 0, a narrow text, long and non-ASCII texts.
TEST(CXStringFormatTest, TheLengthEndsAtTheFirstZero) {
  // Longer than 512, the largest capacity class.
  const std::u16string kLong(700, u'\u00e9');
  // For "a%cb" with a 0 the engine makes three units, a, 0 and b, and the string's length is 1. In
  // "[%s]%d" the second conversion has no argument, so the text before it remains.
  const struct {
    const char16_t* format;
    plat::FormatArg arg;
    std::u16string expected;
  } cases[] = {
      {u"a%cb", plat::FormatArg(u'\0'), u"a"},
      {u"a%Cb", plat::FormatArg('\0'), u"a"},
      {u"<%c>", plat::FormatArg(u'\u00e9'), u"<\u00e9>"},
      {u"%s|", plat::FormatArg(u"\u00e9t\u00e9 \U0001F600"), u"\u00e9t\u00e9 \U0001F600|"},
      {u"%S|", plat::FormatArg("caf\xe9"), u"caf\u00e9|"},
      {u"%S|", plat::FormatArg("bad \x81\x8d"), std::u16string(u"bad \u0081\u008d|")},
      {u"%s", plat::FormatArg(u""), u""},
      {u"", plat::FormatArg(), u""},
      {u"%s", plat::FormatArg(kLong.c_str()), kLong},
      {u"[%s]%d", plat::FormatArg(kLong.c_str()), u"[" + kLong + u"]"},
      {u"%5d|%-4x|", plat::FormatArg(42), u"   42|"},  // the second conversion refused: the text before it
  };
  for (const auto& c : cases) {
    CXString s(u"previous text");
    s.Format(c.format, c.arg);
    // The text as the engine itself makes it, then cut at its first 0.
    std::u16string engine;
    plat::FormatWide(engine, c.format, plat::FormatArgList{&c.arg, 1});
    // Without a 0, find gives npos and substr keeps the whole text.
    engine = engine.substr(0, engine.find(u'\0'));
    EXPECT_EQ(Str(s), engine) << Narrow(CXString(c.format));
    EXPECT_EQ(s.GetLength(), static_cast<int>(engine.size())) << Narrow(CXString(c.format));
    EXPECT_EQ(s.GetLpcwstr()[s.GetLength()], 0);
    // The engine's text alone would not show a mistake that both sides share, so the literal
    // result is compared as well.
    EXPECT_EQ(Str(s), c.expected) << Narrow(CXString(c.format));
  }
}

TEST(CXStringFormatTest, NullFormatsAndFormatString) {
  {
    FormatReports reports;
    CXString s(u"old");
    // The cast picks the overload with a wide format. A null format is reported and empties the
    // string instead of leaving the old text.
    s.Format(static_cast<LPCWSTR>(nullptr));
    EXPECT_EQ(Str(s), u"");
    EXPECT_TRUE(reports.Has(u"XfcIsValidString(lpszFormat)"));
    EXPECT_TRUE(reports.Contains(u"CXString::Format"));
  }
  EXPECT_EQ(Str(CXString::FormatString(u"%u+%s=%S", 1u, CXString(u"w"), "n")), u"1+w=n");
  CXString empty;
  empty.Format(u"");
  EXPECT_EQ(Str(empty), u"");
}

TEST(CXStringFormatTest, ResourceTextIsMissingForNow) {
  CXString s(u"before");
  EXPECT_EQ(s.LoadStringW(nullptr, 17), 0);
  EXPECT_EQ(Str(s), u"");
  {
    FormatReports reports;
    CXString f(u"before");
    // The failed load is reported and the string ends up empty, unlike FormatMessageW below, which
    // throws and leaves the text as it was.
    f.Format(static_cast<HINSTANCE>(nullptr), 17u, 1);
    EXPECT_EQ(Str(f), u"");
    EXPECT_TRUE(reports.Has(u"strFormat.LoadStringW(hInstRes, nFormatID) != 0"));
  }
  CXString m(u"keep");
  try {
    m.FormatMessageW(static_cast<HINSTANCE>(nullptr), 17u, u"a");
    // Without this line a call that returns normally would pass unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (char* pszText) {
    EXPECT_STREQ(pszText,
                 "CXString::FormatMessage(HINSTANCE,UINT,...): Failed call to FormatMessage() API!\r\n");
  }
  EXPECT_EQ(Str(m), u"keep");
}

TEST(CXStringFormatTest, PlatformMessageFormatting) {
  CXString s;
  s.FormatMessageW(u"%1 and %2", u"a", u"b");
  EXPECT_EQ(Str(s), u"a and b");
  CXString failed(u"keep");
  try {
    // The insert %1 has no argument to take, which makes the call fail. The handler below catches
    // char* only; a thrown const char* would escape it.
    failed.FormatMessageW(u"%1");
    ADD_FAILURE() << "no exception";
  } catch (char* pszText) {
    EXPECT_STREQ(pszText, "CXString::FormatMessage(LPCTSTR...): Failed call to FormatMessage() API!\r\n");
  }
  EXPECT_EQ(Str(failed), u"keep");
}

// ---------------------------------------------------------------------------
// Narrow text
// ---------------------------------------------------------------------------

TEST(CXStringNarrowTest, ConstructionAndAssignment) {
  EXPECT_EQ(Str(CXString("abc")), u"abc");
  EXPECT_EQ(Str(CXString("\x80 \xE9")), u"\x20AC \x00E9");  // windows-1252
  EXPECT_EQ(CXString("").GetLength(), 0);
  EXPECT_EQ(CXString(static_cast<const char*>(nullptr)).GetLength(), 0);
  EXPECT_EQ(CXString("abc", 0).GetLength(), 0);
  EXPECT_EQ(CXString("abc", -1).GetLength(), 0);
  const CXString embedded("a\0b", 3);
  EXPECT_EQ(Str(embedded), std::u16string(u"a\0b", 3));
  // The count is in bytes of the narrow text: two bytes give the euro sign and x, and the rest is
  // ignored.
  EXPECT_EQ(Str(CXString("\x80xyz", 2)), u"\x20ACx");

  CXString unshared(u"abc");
  unshared = static_cast<const char*>(nullptr);
  EXPECT_EQ(unshared.GetLength(), 0);
  // The same assignment on a shared block must let go of it without emptying the other owner.
  CXString shared(u"abc");
  const CXString other(shared);
  shared = static_cast<const char*>(nullptr);
  EXPECT_EQ(shared.GetLength(), 0);
  EXPECT_EQ(Str(other), u"abc");

  CXString assigned;
  assigned = "na\x80ve";
  EXPECT_EQ(Str(assigned), u"na\x20ACve");
  assigned = "";
  EXPECT_EQ(assigned.GetLength(), 0);
}

// Every wide format literal of the driver's code is one the sizing pass
// takes: the C99 length prefixes ("ll", "hh", 'z', 'j', 't') are not the
// platform's printf language ('I' and "I64" are) and end in "Unknown
// formatting option" with the text left unformatted.
TEST(CXStringFormatTest, NoFormatLiteralOfTheCodeUsesAPrefixTheFormatterRefuses) {
  namespace fs = std::filesystem;
  // Flags, width and precision may stand before the refused prefix: "%lld" and "%-8zu" match,
  // "%ld" and "%I64d" do not.
  const std::regex kFormat(R"(%[-+ #0]*(\*|[0-9]+)?(\.(\*|[0-9]+))?(ll|hh|z|j|t)[a-zA-Z])");
  // Group 1 is the text between the quotes, escaped quotes included. The backslash before the last
  // quote keeps the raw string from ending there.
  const std::regex kLiteral(R"(u"((?:[^"\\]|\\.)*)\")");
  std::string strFound;
  size_t cFiles = 0;
  const fs::path kRoot = ordantest::SourceDir();
  for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& krPath = it->path();
    const std::string kstrName = krPath.filename().string();
    // The platform's stand-ins have their own printf engine; tests and
    // build folders are not the driver's code.
    if (it->is_directory() && (kstrName == "platform" || kstrName == "tests" || kstrName == "fuzz" ||
                               kstrName == "bench" || kstrName.rfind("build", 0) == 0 || kstrName[0] == '.')) {
      // This has to come before the iterator advances, since the advance is what enters the
      // directory.
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || (krPath.extension() != ".cpp" && krPath.extension() != ".h")) continue;
    ++cFiles;
    std::ifstream in(krPath);
    std::string strLine;
    // Each line is searched by itself, and the count from 1 gives the place shown in the failure
    // text.
    for (int iLine = 1; std::getline(in, strLine); ++iLine)
      for (std::sregex_iterator itLiteral(strLine.begin(), strLine.end(), kLiteral), itEnd; itLiteral != itEnd;
           ++itLiteral) {
        const std::string kstrText = (*itLiteral)[1].str();
        if (std::regex_search(kstrText, kFormat))
          strFound += fs::relative(krPath, kRoot).string() + ":" + std::to_string(iLine) + ": " + kstrText + "\n";
      }
  }
  // A wrong root would find no files and let the last check pass, so a minimum number of files is
  // required.
  EXPECT_GT(cFiles, 1000u) << "the source tree is " << kRoot;
  EXPECT_EQ(strFound, "");
}
