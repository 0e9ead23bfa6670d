#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "Number.h"
#include "TestText.h"

namespace {

using ordantest::Str;

using ordantest::Narrow;

class NumberReports {
 public:
  NumberReports() {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  std::u16string Text() const {
    std::u16string text;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines()) text += Str(line.csLine);
    return text;
  }
  bool Has(const std::u16string& condition) const {
    return Text().find(u"Failed Condition:\t" + condition + u"\r\n") != std::u16string::npos;
  }
  bool None() const { return Text().find(u"Failed Condition:") == std::u16string::npos; }
};

constexpr double kNumberHalf = 0.499999;

}  // namespace

TEST(NumberTest, ParsesDecimalText) {
  struct Case {
    const char16_t* pszText;
    bool fLocalized;
    double dExpected;
  };
  const Case cases[] = {
      {u"42", false, 42},        {u" 42 ", false, 42},     {u"", false, 0},
      {u"3.25", false, 3.25},    {u"3,25", false, 3.25},   {u"3,25", true, 3.25},
      {u"-1.5", false, -1.5},    {u"+2.5", false, 2.5},    {u"1.2.3", false, 0.012},
      {u"1.5abc", false, 0.0015}, {u"abc", false, 0},      {u"\t7\r\n", false, 7},
      {u"99999999999", false, 2147483647}, {u"-99999999999", false, -2147483648.0},
      {u"1,234.5", false, 0.1},  // the '.' wins; the digits stop at ','
      {u"0012", false, 12},
  };
  for (const auto& c : cases) {
    NumberReports reports;
    Number oNumber;
    oNumber.SetStringValue(CXString(c.pszText), c.fLocalized);
    EXPECT_NEAR(oNumber.GetDoubleValue(), c.dExpected, 1e-12) << Narrow(c.pszText);
    EXPECT_NEAR(Number(CXString(c.pszText), c.fLocalized).GetDoubleValue(), c.dExpected, 1e-12);
    if (!c.fLocalized) {
      EXPECT_TRUE(reports.None()) << Narrow(c.pszText);
    }
  }
}

TEST(NumberTest, ParsesHexadecimalText) {
  struct Case {
    const char16_t* pszText;
    LONG64 i64Expected;
    const char16_t* pszReport;  // null: none
  };
  const Case cases[] = {
      {u"0x1A", 26, nullptr},
      {u"0X1a", 26, nullptr},
      {u"#1a", 26, nullptr},
      {u"1A", 26, nullptr},
      {u"-0x10", -16, nullptr},
      {u" -#ff ", -255, nullptr},
      {u"", 0, nullptr},
      {u"0x", 0, u"((!fHadPrefix && !fIsNegative) || !csWorkingString.IsEmpty())"},
      {u"-", 0, u"((!fHadPrefix && !fIsNegative) || !csWorkingString.IsEmpty())"},
      {u"0x0x1", 0, u"(1 == iNumReplaced)"},
      {u"##1", 0, u"(1 == iNumReplaced)"},
      {u"1-2", 0, u"(0 == iMinusSignLocation)"},
      {u"--1", 0, u"(1 == csWorkingString.Replace( kcsMinusSign, kcsEmptyString ))"},
      {u"10x1", 0,
       u"(((iLowerHexPrefixLocation == -1) || (iLowerHexPrefixLocation == 0)) && ((iUpperHexPrefixLocation == -1) "
       u"|| (iUpperHexPrefixLocation == 0)))"},
      {u"1#", 0, u"(((iNumberSignPrefixLocation == -1) || (iNumberSignPrefixLocation == 0)))"},
      {u"1G", 0, u"((iNextDigit >= 0) && (iNextDigit <= 15))"},
      {u"1:", 0, u"((iNextDigit >= 0) && (iNextDigit <= 15))"},
      {u"10000000000000000", 0, nullptr},  // wraps modulo 2^64
      {u"FFFFFFFFFFFFFFFF", -1, nullptr},
      {u"7FFFFFFFFFFFFFFF", 0x7FFFFFFFFFFFFFFFLL, nullptr},
  };
  for (const auto& c : cases) {
    NumberReports reports;
    EXPECT_EQ(Number::ConvertHexStringToDecimalInt64(CXString(c.pszText)), c.i64Expected) << Narrow(c.pszText);
    if (c.pszReport == nullptr)
      EXPECT_TRUE(reports.None()) << Narrow(c.pszText);
    else
      EXPECT_TRUE(reports.Has(c.pszReport)) << Narrow(c.pszText) << "\n" << Narrow(reports.Text());
  }
  EXPECT_EQ(Number::ConvertHexStringToDecimalLong(CXString(u"0x1FFFFFFFF")), -1);
  EXPECT_EQ(Number::ConvertHexStringToDecimalInt(CXString(u"0x100000010")), 16);
  {
    NumberReports reports;
    EXPECT_EQ(Number(CXString(u"0xFFFFFFFF"), false).GetDoubleValue(), -1.0);
    EXPECT_EQ(Number(CXString(u"#10"), false).GetDoubleValue(), 0.0);  // "#" alone does not make a text hex
    EXPECT_TRUE(reports.None());
  }
  {
    NumberReports reports;
    EXPECT_EQ(Number(CXString(u"0x1.5"), false).GetDoubleValue(), 0.0);
    EXPECT_TRUE(reports.Has(u"(!fIsHexFormat)"));
  }
}

TEST(NumberTest, RoundsWithThresholds) {
  struct Case {
    double dValue;
    DWORD dwDecimals;
    double dThreshold;
    double dExpected;
  };
  const Case cases[] = {
      {2.5, 0, kNumberHalf, 3.0000001},      {-2.5, 0, kNumberHalf, -3.0000001},   {2.4, 0, kNumberHalf, 2.0000001},
      {2.00001, 0, 0, 3.0000001},      {2.000001, 0, 0, 2.0000001},    {2.99, 0, 0.99999, 2.0000001},
      {1.006, 2, kNumberHalf, 1.0100001},    {-0.001, 2, kNumberHalf, -0.0000001}, {0, 3, kNumberHalf, 0.0000001},
      {1e30, 0, kNumberHalf, 2147483646.0000001},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Number::Round(c.dValue, c.dwDecimals, c.dThreshold), c.dExpected, 1e-12)
        << c.dValue << " " << c.dwDecimals << " " << c.dThreshold;
  EXPECT_TRUE(std::isinf(Number::Round(HUGE_VAL, 0, 0.5)));
  EXPECT_TRUE(std::isnan(Number::Round(NAN, 0, 0.5)));
  EXPECT_EQ(Number(2.5).GetLongValue(kNumberHalf), 3);
  EXPECT_EQ(Number(-2.5).GetIntValue(kNumberHalf), -3);
  EXPECT_EQ(Number(2.7).GetIntValue(0.99999), 2);
  EXPECT_NEAR(Number(1.23456).GetDoubleValue(2, kNumberHalf), 1.23, 1e-6);
  EXPECT_TRUE(Number(1.23456).GetValue(3, kNumberHalf) == Number(1.235));
}

TEST(NumberTest, ComparesWithinTolerance) {
  struct Case {
    double a, b;
    bool eq, ne, lt, gt, le, ge;
  };
  const Case cases[] = {
      {1.0, 1.0000005, true, false, false, false, true, true},
      {1.0, 1.000002, false, true, true, false, true, false},
      {1.000002, 1.0, false, true, false, true, false, true},
      {-5.0, -5.0, true, false, false, false, true, true},
  };
  for (const auto& c : cases) {
    const Number a(c.a), b(c.b);
    EXPECT_EQ(a == b, c.eq) << c.a << " " << c.b;
    EXPECT_EQ(a != b, c.ne) << c.a << " " << c.b;
    EXPECT_EQ(a < b, c.lt) << c.a << " " << c.b;
    EXPECT_EQ(a > b, c.gt) << c.a << " " << c.b;
    EXPECT_EQ(a <= b, c.le) << c.a << " " << c.b;
    EXPECT_EQ(a >= b, c.ge) << c.a << " " << c.b;
  }
  EXPECT_TRUE(Number::IsEquivalent(Number(1.004), Number(1.0049), 2, kNumberHalf));
  EXPECT_FALSE(Number::IsEquivalent(Number(1.004), Number(1.006), 2, kNumberHalf));
  EXPECT_TRUE(Number::IsEquivalent(Number(7.4), Number(6.6), 0, kNumberHalf));
}

TEST(NumberTest, FormatsFixedDecimals) {
  struct Case {
    double dValue;
    DWORD dwDecimals;
    bool fGroup, fStrip;
    const char16_t* pszExpected;
  };
  const Case cases[] = {
      {1234567.891, 2, true, false, u"1,234,567.89"},
      {-1234.5, 1, true, false, u"-1,234.5"},
      {-1234567, 0, true, false, u"-1,234,567"},
      {-0.5, 1, false, false, u"-0.5"},
      {2.5, 3, false, false, u"2.500"},
      {2.5, 3, false, true, u"2.5"},
      {3.0, 2, false, true, u"3"},
      {1000, 2, true, true, u"1,000"},
      {-0.001, 2, false, false, u"-0.00"},
      {0.05, 2, false, false, u"0.05"},
      {123, 0, true, false, u"123"},
      {-123, 0, true, false, u"-123"},
      {1234, 0, true, false, u"1,234"},
      {21590.0, 2, false, false, u"21590.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Str(Number(c.dValue).GetStringValue(c.dwDecimals, kNumberHalf, c.fGroup, c.fStrip, false)),
              c.pszExpected)
        << c.dValue;
  EXPECT_EQ(Str(Number(-1234.5).GetDumpDisplayString(1, kNumberHalf)), u"-1234.5");
  EXPECT_EQ(Str(Number(7.0).GetDumpDisplayString(0, kNumberHalf)), u"7");
}

TEST(NumberTest, ColourAsHexText) {
  EXPECT_EQ(Str(Number::ConvertColorRefToHexString(0x000000FF)), u"#FF0000");
  EXPECT_EQ(Str(Number::ConvertColorRefToHexString(0x00FF8000)), u"#0080FF");
  EXPECT_EQ(Str(Number::ConvertColorRefToHexString(0xAB000000)), u"#000000");
}

TEST(NumberTest, ConstructionAndSetting) {
  Number oNumber;
  EXPECT_EQ(oNumber.GetDoubleValue(), 0.0);
  EXPECT_EQ(oNumber.SetValue(5).GetDoubleValue(), 5.0);
  oNumber.ReverseSign();
  EXPECT_EQ(oNumber.GetDoubleValue(), -5.0);
  EXPECT_EQ(oNumber.SetValue(0.25).GetDoubleValue(), 0.25);
  Number oCopy(oNumber);
  EXPECT_TRUE(oCopy == oNumber);
}
