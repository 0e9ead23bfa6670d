/*
 * Checks a printf engine that writes 16-bit text from typed arguments. Most tests pass a format
 * and a FormatArgList to FormatWide and compare the text, or, for a refused format, the
 * FormatProblem and the text made before it. Others go through the bounded forms, which differ in
 * how they end a full buffer and what they return. One test compares thousands of random
 * conversions with the C library. Narrow strings depend on the process-wide ANSI code page, so the
 * last test, which changes it, sets it to 1252 before it ends.
 */
#include "WideFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CodePages.h"
#include "NarrowText.h"
#include "StringCch.h"

namespace {

using plat::FormatArg;
using plat::FormatArgList;
using plat::FormatProblem;

using ordantest::Narrow;

// Copies each char into one 16-bit unit, which is right for ASCII only; it is used for conversion
// specs, which contain nothing else.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A format, its arguments and the whole text they must give; for formats that succeed.
struct Case {
  const char16_t* format;
  std::vector<FormatArg> args;
  const char16_t* expected;
};

void ExpectFormats(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::u16string out;
    FormatProblem problem;
    // The list only points at the vector's elements and carries their count, so the vector has to
    // live through the call.
    const bool ok = plat::FormatWide(out, c.format, FormatArgList{c.args.data(), c.args.size()}, &problem);
    EXPECT_TRUE(ok) << "format " << Narrow(c.format) << " problem " << static_cast<int>(problem.kind);
    // The narrow comparison comes first for a readable message; the one after it compares the
    // units themselves.
    EXPECT_EQ(Narrow(out), Narrow(c.expected)) << "format " << Narrow(c.format);
    EXPECT_EQ(out, std::u16string(c.expected)) << "format " << Narrow(c.format);
  }
}

const char16_t kWide[] = u"wide";
const char kNarrow[] = "narrow";

// The size prefix decides how much of a value is read: 70000 is 65536 + 4464, so %hd prints 4464,
// and 300 is 256 + 44, so %hhd prints 44. Arguments carry their own type, so the tables can mix
// 32-bit and 64-bit values freely.
TEST(WideFormat, IntegersFlagsWidthsPrecisionsAndSizes) {
  // A precision switches the zero flag off, so %08.3d pads with blanks. Precision 0 prints nothing
  // for the value 0. A star takes its number from the arguments: -4 as a width means left-aligned
  // in 4, and -1 as a precision means none was given. %#.3o of 8 stays 010, as the precision
  // already supplied the leading zero.
  ExpectFormats({
      {u"%d-%s", {7, u"x"}, u"7-x"},
      {u"%d", {-42}, u"-42"},
      {u"%i", {INT32_MIN}, u"-2147483648"},
      {u"%5d|%-5d|%05d", {42, 42, 42}, u"   42|42   |00042"},
      {u"%+d %+d % d % d", {5, -5, 5, -5}, u"+5 -5  5 -5"},
      {u"%.3d|%8.3d|%-8.3d|%08.3d", {7, 7, 7, 7}, u"007|     007|007     |     007"},
      {u"%.0d|%.0x|%5.0d|", {0, 0, 0}, u"||     |"},
      {u"%u", {-1}, u"4294967295"},
      {u"%x %X %#x %#X %#x", {255, 255, 255, 255, 0}, u"ff FF 0xff 0XFF 0"},
      {u"%o %#o %#o %#.3o", {8, 8, 0, 8}, u"10 010 0 010"},
      {u"%#010x", {255}, u"0x000000ff"},
      {u"%-#8x|", {255}, u"0xff    |"},
      {u"%hd %hu %hhd %hhu", {70000, 70000, 300, 300}, u"4464 4464 44 44"},
      {u"%ld %lu", {-3, 3000000000u}, u"-3 3000000000"},
      {u"%lld %llu %llx", {INT64_MIN, UINT64_MAX, 0x123456789abcdefULL},
       u"-9223372036854775808 18446744073709551615 123456789abcdef"},
      {u"%I64d %I64u %I64X", {-1234567890123LL, 18000000000000000000ULL, 0xDEADBEEFCAFEULL},
       u"-1234567890123 18000000000000000000 DEADBEEFCAFE"},
      {u"%Id %Iu %I32d %I32x", {-5000000000LL, size_t{5000000000ULL}, 7, -1}, u"-5000000000 5000000000 7 ffffffff"},
      {u"%zu %jd %td", {size_t{12}, -13LL, 14LL}, u"12 -13 14"},
      // A 64-bit value under a 32-bit conversion reads the low half, as the
      // platform's 64-bit argument slots do.
      {u"%d %x", {0x100000002LL, 0x1FFFFFFFFULL}, u"2 ffffffff"},
      {u"%*d|%-*d|%*d", {4, 1, 4, 2, -4, 3}, u"   1|2   |3   "},
      {u"%.*d|%.*d", {3, 9, -1, 9}, u"009|9"},
      {u"%d %d", {true, false}, u"1 0"},
      {u"%%|100%%", {}, u"%|100%"},
  });
}

TEST(WideFormat, StringsAndCharacters) {
  // Typed null pointers, so that the wide and the narrow kind of argument are both tried with
  // null; the bare nullptr in the table is a third kind.
  const char16_t* nullWide = nullptr;
  const char* nullNarrow = nullptr;
  ExpectFormats({
      {u"%s|%ls|%ws", {kWide, kWide, kWide}, u"wide|wide|wide"},
      {u"%S|%hs|%hS", {kNarrow, kNarrow, kNarrow}, u"narrow|narrow|narrow"},
      {u"%lS", {kWide}, u"wide"},
      {u"%S", {"caf\xe9 \x80"}, u"caf\u00e9 \u20ac"},
      {u"%s|%S|%s", {nullWide, nullNarrow, nullptr}, u"(null)|(null)|(null)"},
      {u"%.3s|%5.2s|%-6s|%06s", {kWide, u"abcdef", u"ab", u"ab"}, u"wid|   ab|ab    |0000ab"},
      {u"%.2S|%6S", {kNarrow, "ab"}, u"na|    ab"},
      {u"%.3s", {nullWide}, u"(nu"},
      {u"%c%c%lc%wc", {u'a', 0x20AC, u'b', u'c'}, u"a\u20acbc"},
      {u"%C|%hc|%c", {'x', static_cast<char>(0x80), static_cast<char>(0xE9)}, u"x|\u20ac|\u00e9"},
      {u"%3c|%-3c|%03c", {u'z', u'z', u'z'}, u"  z|z  |00z"},
      {u"%s", {u"\U0001F600"}, u"\U0001F600"},
  });
}

TEST(WideFormat, PointersAreSixteenUpperCaseHexDigits) {
  // A value of eight hex digits, so that the eight leading zeros are visible.
  const void* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x12ab34cdULL));
  // No 0x prefix is written. Width counts the sixteen digits, so %20p adds four blanks. A 64-bit
  // integer is accepted in place of a pointer.
  ExpectFormats({
      {u"%p", {p}, u"0000000012AB34CD"},
      {u"%p", {nullptr}, u"0000000000000000"},
      {u"[%20p]", {p}, u"[    0000000012AB34CD]"},
      {u"[%-18p]", {p}, u"[0000000012AB34CD  ]"},
      {u"%p", {0xFEDCBA9876543210ULL}, u"FEDCBA9876543210"},
  });
}

TEST(WideFormat, FloatingPoint) {
  const double inf = std::numeric_limits<double>::infinity();
  // A quiet NaN with its sign bit set, which is printed as -nan(ind), while the positive one is
  // plain nan.
  const double indefinite = -std::numeric_limits<double>::quiet_NaN();
  // 2.5 with no decimals gives 2, a tie going to the even digit. %g changes to an exponent once
  // that reaches the precision of 6: 100000 stays fixed, 1000000 becomes 1e+06. The zero flag puts
  // zeros between sign and digits, but infinity is padded with blanks. %a without a precision
  // writes all thirteen hex digits.
  ExpectFormats({
      {u"%f|%.2f|%.0f|%#.0f", {3.14159, 3.14159, 2.5, 2.0}, u"3.141590|3.14|2|2."},
      {u"%e|%E|%.0e|%#.0e", {12345.678, 0.00012, 5.0, 5.0},
       u"1.234568e+04|1.200000E-04|5e+00|5.e+00"},
      {u"%g|%g|%g|%G|%g", {0.0001, 100000.0, 1000000.0, 1e-5, 1.5}, u"0.0001|100000|1e+06|1E-05|1.5"},
      {u"%#g|%#.3g|%#g", {1.5, 100.0, 1e-5}, u"1.50000|100.|1.00000e-05"},
      {u"%10.3f|%-10.3f|%010.3f|%+.1f|% .1f", {-1.5, 1.5, -1.5, 1.0, 1.0},
       u"    -1.500|1.500     |-00001.500|+1.0| 1.0"},
      {u"%a|%A|%.1a", {1.0, -0.5, 1.0}, u"0x1.0000000000000p+0|-0X1.0000000000000P-1|0x1.0p+0"},
      {u"%f|%E|%8f|%-8f|%08f", {inf, -inf, inf, inf, inf}, u"inf|-INF|     inf|inf     |     inf"},
      {u"%f|%f", {std::numeric_limits<double>::quiet_NaN(), indefinite}, u"nan|-nan(ind)"},
      {u"%Lf|%lf|%F", {1.25, 1.25, 1.25}, u"1.250000|1.250000|1.250000"},
      {u"%f", {1.5f}, u"1.500000"},
  });
}

TEST(WideFormat, HugeFixedValueKeepsEveryDigit) {
  // 1e300 has 301 digits before the point; the point and six decimals add the 7 checked below. An
  // engine with a small fixed work buffer would cut it.
  const std::u16string out = plat::FormatWideString(u"%f", 1e300);
  char expected[400];
  std::snprintf(expected, sizeof(expected), "%f", 1e300);
  EXPECT_EQ(Narrow(out), expected);
  EXPECT_EQ(out.size(), 301u + 7u);
}

// The integer and floating conversions the two dialects share must match the
// C library's printf exactly.
TEST(WideFormat, MatchesTheCLibraryOnSharedConversions) {
  // The fixed seed makes each run draw the same specs and values, so a failure can be repeated.
  // Adding or removing a draw anywhere in the loop changes all cases after it.
  std::mt19937_64 random(12345);
  const char* flagSets[] = {"", "-", "+", " ", "#", "0", "-+", "+0", " 0", "#0", "-#", "+ #0"};
  const char intConversions[] = {'d', 'i', 'u', 'x', 'X', 'o'};
  const char floatConversions[] = {'e', 'E', 'f', 'g', 'G', 'a', 'A'};
  for (int i = 0; i < 20000; ++i) {
    const char* flags = flagSets[random() % (sizeof(flagSets) / sizeof(flagSets[0]))];
    std::string spec = std::string("%") + flags;
    // A width from 0 to 29. A drawn 0 reads as one more zero flag, which does no harm, as both
    // sides get the same spec.
    if (random() % 2) spec += std::to_string(random() % 30);
    const bool isFloat = random() % 2 == 0;
    const char conversion = isFloat ? floatConversions[random() % 7] : intConversions[random() % 6];
    // The platform's %a without a precision prints all digits; glibc trims.
    if (random() % 2 || conversion == 'a' || conversion == 'A') spec += "." + std::to_string(random() % 20);
    // Large enough for the longest result: a sign, 309 digits, the point and 19 decimals come to
    // 330 characters.
    char expected[512];
    std::u16string actual;
    if (isFloat) {
      double value = 0;
      // Four kinds of value: thousandths between -1000 and 1000, numbers scaled by powers of two
      // from -100 to 99, whole numbers below 10 with their many ties and zeros, and any bit
      // pattern at all.
      switch (random() % 4) {
        case 0: value = static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) / 1000.0; break;
        case 1: value = std::ldexp(static_cast<double>(random() % 1000000), static_cast<int>(random() % 200) - 100); break;
        case 2: value = static_cast<double>(random() % 10); break;
        default: {
          uint64_t bits = random();
          std::memcpy(&value, &bits, sizeof(value));
          // Infinity and NaN give way to 1.0, because the two dialects do not spell all of them
          // alike.
          if (!std::isfinite(value)) value = 1.0;
          break;
        }
      }
      if (random() % 3 == 0) value = -value;
      std::snprintf(expected, sizeof(expected), (spec + conversion).c_str(), value);
      actual = plat::FormatWideString(Widen(spec + conversion).c_str(), value);
    } else {
      // Both sides then read a full 64-bit integer.
      spec += "ll";
      // The shift by 0 to 63 spreads the values over all magnitudes and keeps the sign; unshifted,
      // nearly all would be close to the full 64 bits long.
      const long long value = static_cast<long long>(random()) >> (random() % 64);
      std::snprintf(expected, sizeof(expected), (spec + conversion).c_str(), value);
      actual = plat::FormatWideString(Widen(spec + conversion).c_str(), value);
    }
    // Stops at the first difference, so one wrong rule does not print thousands of failures.
    ASSERT_EQ(Narrow(actual), expected) << "spec " << spec << conversion;
  }
}

// A format that must be refused, with the report and the text left behind.
struct ProblemCase {
  const char16_t* format;
  std::vector<FormatArg> args;
  FormatProblem::Kind kind;
  // The argument the engine had reached, with those taken by stars counted: in "<%*d>" the star
  // has used argument 0, so the fault is reported at 1.
  size_t argIndex;
  // Where the failing conversion's percent sign stands in the format, from 0; in "x=%d y=%d" the
  // second one is at 7.
  size_t position;
  // The output of everything before the failing conversion, with nothing of that conversion
  // itself.
  const char16_t* partial;
};

TEST(WideFormat, RefusedConversionsAreReportedNotGuessed) {
  // An argument of the wrong kind is not converted: %f refuses the integer 1 and %d refuses 1.0.
  // Stars obey the same limit as written widths; 1000001 is refused, while 1000000 passes in the
  // next test. INT32_MIN is refused as a width, having no positive counterpart in 32 bits.
  const std::vector<ProblemCase> cases = {
      {u"a%sb", {42}, FormatProblem::Kind::Mismatch, 0, 1, u"a"},
      {u"%d %d", {1, u"text"}, FormatProblem::Kind::Mismatch, 1, 3, u"1 "},
      {u"%s", {"narrow"}, FormatProblem::Kind::Mismatch, 0, 0, u""},
      {u"%S", {u"wide"}, FormatProblem::Kind::Mismatch, 0, 0, u""},
      {u"%f", {1}, FormatProblem::Kind::Mismatch, 0, 0, u""},
      {u"%d", {1.0}, FormatProblem::Kind::Mismatch, 0, 0, u""},
      {u"%c", {u"x"}, FormatProblem::Kind::Mismatch, 0, 0, u""},
      {u"%*d", {u"x", 1}, FormatProblem::Kind::Mismatch, 0, 0, u""},
      {u"%s", {reinterpret_cast<const void*>(0x1000)}, FormatProblem::Kind::Mismatch, 0, 0, u""},
      {u"x=%d y=%d", {1}, FormatProblem::Kind::MissingArgument, 1, 7, u"x=1 y="},
      {u"%n", {nullptr}, FormatProblem::Kind::PercentN, 0, 0, u""},
      {u"ok%hn", {}, FormatProblem::Kind::PercentN, 0, 2, u"ok"},
      {u"%y", {1}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"ab%", {}, FormatProblem::Kind::BadSpec, 0, 2, u"ab"},
      {u"%-", {}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"%Is", {u"x"}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"%I64c", {1}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"%hf", {1.0}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"%1$d", {1}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"%5%", {}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"%99999999d", {1}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"%.99999999f", {1.0}, FormatProblem::Kind::BadSpec, 0, 0, u""},
      {u"<%*d>", {INT32_MIN, 1}, FormatProblem::Kind::BadSpec, 1, 1, u"<"},
      {u"%*d", {1000001, 1}, FormatProblem::Kind::BadSpec, 1, 0, u""},
  };
  for (const ProblemCase& c : cases) {
    std::u16string out;
    FormatProblem problem;
    EXPECT_FALSE(plat::FormatWide(out, c.format, FormatArgList{c.args.data(), c.args.size()}, &problem))
        << Narrow(c.format);
    EXPECT_EQ(problem.kind, c.kind) << Narrow(c.format);
    EXPECT_EQ(problem.argIndex, c.argIndex) << Narrow(c.format);
    EXPECT_EQ(problem.position, c.position) << Narrow(c.format);
    EXPECT_EQ(out, std::u16string(c.partial)) << Narrow(c.format);

    // Longer than any partial text in the table, so the error below can come only from the format
    // and not from lack of room.
    WCHAR buffer[32];
    EXPECT_EQ(plat::StringCchVPrintfW(buffer, 32, c.format, FormatArgList{c.args.data(), c.args.size()}),
              STRSAFE_E_INVALID_PARAMETER)
        << Narrow(c.format);
    EXPECT_EQ(std::u16string(buffer), std::u16string(c.partial)) << Narrow(c.format);
  }
}

// Every field within bounds, and still more text than any message: the
// engine stops at its cap instead of growing without end.
TEST(WideFormat, TotalOutputIsCapped) {
  std::u16string format;
  // The division rounds down, so the 2 guarantees more than the cap: with a cap of 2500000, four
  // fields would ask for 4000000 units.
  const size_t fields = plat::kMaxFormattedUnits / 1000000 + 2;
  for (size_t i = 0; i < fields; ++i) format += u"%1000000d";
  std::vector<FormatArg> args(fields, FormatArg(7));
  std::u16string out;
  FormatProblem problem;
  EXPECT_FALSE(plat::FormatWide(out, format.c_str(), FormatArgList{args.data(), args.size()}, &problem));
  EXPECT_EQ(problem.kind, FormatProblem::Kind::TooLong);
  // The output is filled exactly to the cap, not dropped and not ended at the last whole field.
  EXPECT_EQ(out.size(), plat::kMaxFormattedUnits);
  EXPECT_LT(problem.argIndex, fields);

  WCHAR buffer[16];
  // The buffer of 16 is full long before the cap is met, yet the problem reported is TooLong and
  // not Truncated: the engine goes on counting past the buffer's end.
  EXPECT_EQ(plat::FormatWideBounded(buffer, 16, format.c_str(), FormatArgList{args.data(), args.size()}, nullptr,
                                    &problem),
            STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(problem.kind, FormatProblem::Kind::TooLong);
  EXPECT_EQ(-1, plat::_vsnwprintf(buffer, 16, format.c_str(), FormatArgList{args.data(), args.size()}, &problem));
  EXPECT_EQ(problem.kind, FormatProblem::Kind::TooLong);

  // Up to the cap, text is whole.
  const FormatArg one[] = {FormatArg(7)};
  // Writes into the string that still holds the capped text. The size of 1000000 shows that the
  // old content is replaced, not added to.
  ASSERT_TRUE(plat::FormatWide(out, u"%1000000d", FormatArgList{one, 1}, &problem));
  EXPECT_EQ(out.size(), 1000000u);
  EXPECT_EQ(out.back(), u'7');
}

TEST(WideFormat, NullFormatIsRefused) {
  // Old content in both outputs, so the test sees that a null format clears them instead of
  // leaving text that looks like a result.
  std::u16string out = u"old";
  FormatProblem problem;
  EXPECT_FALSE(plat::FormatWide(out, nullptr, FormatArgList{}, &problem));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(problem.kind, FormatProblem::Kind::BadSpec);
  WCHAR buffer[4] = u"abc";
  EXPECT_EQ(plat::StringCchVPrintfW(buffer, 4, nullptr, FormatArgList{}), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(buffer[0], 0);
}

TEST(WideFormat, StringCchPrintfTruncatesAndTerminates) {
  // Room for seven characters and the terminator: "abc-123" just fits, and "abc-1234" loses its
  // last digit and returns an error with the cut text in place.
  WCHAR buffer[8];
  EXPECT_EQ(StringCchPrintfW(buffer, 8, u"%s-%d", u"abc", 123), S_OK);
  EXPECT_EQ(std::u16string(buffer), u"abc-123");

  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(StringCchPrintfW(buffer, 8, u"%s-%d", u"abc", 1234), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"abc-123");

  std::fill(std::begin(buffer), std::end(buffer), u'#');
  // The ten-wide field has nine blanks before its digit, so the four characters that fit are all
  // blanks and the fifth unit is the terminator.
  EXPECT_EQ(StringCchPrintfW(buffer, 5, u"%10d", 1), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"    ");
  EXPECT_EQ(buffer[5], u'#');  // nothing past the given size

  // One unit holds the terminator alone: any text is cut to nothing, and only the empty text
  // succeeds.
  EXPECT_EQ(StringCchPrintfW(buffer, 1, u"x"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(StringCchPrintfW(buffer, 1, u""), S_OK);

  // With no room even for a terminator, with no buffer, or with a size above the library's limit,
  // the call is refused as a bad parameter rather than reported as a cut.
  EXPECT_EQ(StringCchPrintfW(buffer, 0, u"x"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchPrintfW(nullptr, 8, u"x"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchPrintfW(buffer, size_t{STRSAFE_MAX_CCH} + 1, u"x"), STRSAFE_E_INVALID_PARAMETER);

  size_t written = 0;
  FormatProblem problem;
  const FormatArg args[] = {FormatArg(u"abcdef")};
  EXPECT_EQ(plat::FormatWideBounded(buffer, 4, u"%s", FormatArgList{args, 1}, &written, &problem),
            STRSAFE_E_INSUFFICIENT_BUFFER);
  // Counts the characters stored, without the terminator.
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(problem.kind, FormatProblem::Kind::Truncated);
}

TEST(WideFormat, LegacyBoundedFormLeavesNoTerminatorWhenFull) {
  WCHAR buffer[6];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  const FormatArg args[] = {FormatArg(12345)};
  // The five digits fill the given size exactly. That is a success with no terminator, which the
  // mark left in the sixth unit shows; a caller must not read such a buffer as a terminated
  // string.
  EXPECT_EQ(plat::_vsnwprintf(buffer, 5, u"%d", FormatArgList{args, 1}), 5);
  EXPECT_EQ(std::u16string(buffer, 6), u"12345#");

  EXPECT_EQ(plat::_vsnwprintf(buffer, 6, u"%d", FormatArgList{args, 1}), 5);
  EXPECT_EQ(std::u16string(buffer), u"12345");

  std::fill(std::begin(buffer), std::end(buffer), u'#');
  // One unit short: the result is -1, but the first four digits are still written, and nothing
  // ends them.
  EXPECT_EQ(plat::_vsnwprintf(buffer, 4, u"%d", FormatArgList{args, 1}), -1);
  EXPECT_EQ(std::u16string(buffer, 6), u"1234##");

  FormatProblem problem;
  EXPECT_EQ(plat::_vsnwprintf(buffer, 6, u"%n", FormatArgList{}, &problem), -1);
  EXPECT_EQ(problem.kind, FormatProblem::Kind::PercentN);
}

TEST(WideFormat, NarrowFormatsAreWidenedAndStillTakeWideStrings) {
  std::u16string out;
  const FormatArg args[] = {FormatArg(u"name"), FormatArg(5), FormatArg("n\xe9")};
  // Only the format is narrow: %s still expects a wide string and %S a narrow one. The byte 0xA7
  // in the format goes through the code page just as the argument's 0xE9 does.
  ASSERT_TRUE(plat::FormatNarrowToWide(out, "%s=%d %S \xa7", FormatArgList{args, 3}));
  EXPECT_EQ(out, u"name=5 n\u00e9 \u00a7");
  EXPECT_FALSE(plat::FormatNarrowToWide(out, nullptr, FormatArgList{}));
}

TEST(WideFormat, NarrowArgumentsFollowTheAnsiCodePage) {
  // The page is shared by the whole process, so each text is formatted while its own page is set
  // and kept in a string.
  ASSERT_TRUE(plat::SetAnsiCodePage(1251));
  const std::u16string cyrillic = plat::FormatWideString(u"%S", "\xcf\xf0\xe8");
  ASSERT_TRUE(plat::SetAnsiCodePage(932));
  // Page 932 uses two bytes for each of these characters. The precision of %S counts bytes, so
  // %.2S keeps one character, not two.
  const std::u16string japanese = plat::FormatWideString(u"%S|%.2S", "\x93\xfa\x96\x7b", "\x93\xfa\x96\x7b");
  // Set back before the comparisons, because other tests here expect bytes to be read as in page
  // 1252.
  ASSERT_TRUE(plat::SetAnsiCodePage(1252));
  EXPECT_EQ(cyrillic, u"\u041f\u0440\u0438");
  EXPECT_EQ(japanese, u"\u65e5\u672c|\u65e5");
}

}  // namespace
