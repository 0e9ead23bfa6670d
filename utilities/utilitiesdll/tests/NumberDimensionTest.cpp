#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CXString.h"
#include "Dimension.h"
#include "Number.h"

namespace {

std::u16string Str(const CXString& s) { return std::u16string(s.GetLpcwstr(), s.GetLength()); }

}  // namespace

TEST(NumberTest, RoundWithThresholds) {
  EXPECT_DOUBLE_EQ(Number::Round(2.5, 0, 0.499999), 3.0000001);
  EXPECT_DOUBLE_EQ(Number::Round(-2.5, 0, 0.499999), -3.0000001);
  EXPECT_DOUBLE_EQ(Number::Round(2.4, 0, 0.499999), 2.0000001);
  EXPECT_DOUBLE_EQ(Number::Round(2.00001, 0, 0), 3.0000001);
  EXPECT_DOUBLE_EQ(Number::Round(2.99, 0, 0.99999), 2.0000001);
  EXPECT_TRUE(Number::IsEquivalent(Number(1.004), Number(1.0049), 2, 0.499999));
  EXPECT_FALSE(Number::IsEquivalent(Number(1.004), Number(1.006), 2, 0.499999));
  // Values without digits pass through.
  EXPECT_TRUE(std::isinf(Number::Round(HUGE_VAL, 0, 0.5)));
}

TEST(NumberTest, TolerantComparison) {
  EXPECT_TRUE(Number(1.0) == Number(1.0000005));
  EXPECT_TRUE(Number(1.0) != Number(1.000002));
  EXPECT_TRUE(Number(1.0) < Number(1.000002));
  EXPECT_FALSE(Number(1.0) < Number(1.0000005));
}

TEST(NumberTest, FixedDecimalText) {
  EXPECT_EQ(Str(Number(2.5).GetDumpDisplayString(3, 0.499999)), u"2.500");
  EXPECT_EQ(Str(Number(-0.5).GetDumpDisplayString(1, 0.499999)), u"-0.5");
  EXPECT_EQ(Str(Number(-0.001).GetDumpDisplayString(2, 0.499999)), u"-0.00");
  EXPECT_EQ(Str(Number(21590.0).GetDumpDisplayString(2, 0.499999)), u"21590.00");
  EXPECT_EQ(Str(Number(-1234.5).GetDumpDisplayString(1, 0.499999)), u"-1234.5");
  EXPECT_EQ(Str(Number(7.0).GetDumpDisplayString(0, 0.499999)), u"7");
}

TEST(DimensionTest, ComparesInWholeThousandthsOfAMillimetre) {
  const Dimension oLetterWidth(8.5, Dimension::UNITS_INCHES);
  EXPECT_TRUE(oLetterWidth == Dimension(215.9, Dimension::UNITS_MMS));
  EXPECT_TRUE(Dimension(215.9, Dimension::UNITS_MMS) == Dimension(215.9004, Dimension::UNITS_MMS));
  EXPECT_TRUE(Dimension(215.9, Dimension::UNITS_MMS) != Dimension(215.901, Dimension::UNITS_MMS));
  EXPECT_TRUE(Dimension(215.9, Dimension::UNITS_MMS) < Dimension(215.901, Dimension::UNITS_MMS));
  EXPECT_TRUE(Dimension::IsEquivalent(oLetterWidth, Dimension(215.9, Dimension::UNITS_MMS),
                                      Dimension::UNITS_INCHES, 2, 0.499999));
}

TEST(DimensionTest, ConversionsAndText) {
  const Dimension oInch(1.0, Dimension::UNITS_INCHES);
  EXPECT_NEAR(oInch.GetDoubleValue(Dimension::UNITS_POINTS), 72.0, 1e-9);
  EXPECT_NEAR(oInch.GetDoubleValue(Dimension::UNITS_DIUS), 96.0, 1e-9);
  EXPECT_NEAR(oInch.GetDoubleValue(Dimension::UNITS_HUNDREDTHS_OF_MMS), 2540.0, 1e-9);
  Dimension oConverted(oInch);
  oConverted.SetUnits(Dimension::UNITS_MMS);
  EXPECT_NEAR(oConverted.GetValue().GetDoubleValue(), 25.4, 1e-9);
  EXPECT_TRUE(oConverted == oInch);
  const Dimension oDefault;
  EXPECT_EQ(oDefault.GetDoubleValue(Dimension::UNITS_INCHES), 0.0);
  EXPECT_EQ(Str(oDefault.GetUnitsDebugDisplayString()), u"[100ths of MMs]");
  EXPECT_EQ(Str(oInch.GetDumpDisplayString(false)), u"1.00 [Inches]");
  EXPECT_EQ(Str(Dimension(21590.0, Dimension::UNITS_HUNDREDTHS_OF_MMS).GetDumpDisplayString(true)),
            u"21590.00 [100ths of MMs]");
}
