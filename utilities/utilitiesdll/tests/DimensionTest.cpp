/*
 * Checks lengths that carry a value and a unit: conversion, comparison, text output and the
 * setters. Thousandths of a millimetre serve as the common measure, in which the table gives the
 * size of each unit and in which two lengths are compared. Results of floating-point conversions
 * are checked with small tolerances, while the comparison operators are expected to absorb such
 * differences by rounding. The setter test changes one object step by step, so each of its
 * expectations depends on the unit left by the step before.
 */
#include <gtest/gtest.h>

#include <string>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "Dimension.h"
#include "Number.h"
#include "TestText.h"

namespace {

using ordantest::Str;

// The rounding argument for the calls that also take a number of decimals; it lies slightly below
// one half.
constexpr double kHalf = 0.499999;

}  // namespace

// The numeric value of each unit is pinned along with its size and text, so reordering the
// enumeration fails here. The sizes follow from the inch of 25400 thousandths of a millimetre: a
// point is 25400 / 72 = 352.78 and a DIU 25400 / 96 = 264.58.
TEST(DimensionTest, UnitTable) {
  struct Case {
    Dimension::UnitsEnum eUnits;
    int iValue;
    double dThousandthsOfMM;
    const char16_t* pszText;
  };
  const Case cases[] = {
      {Dimension::UNITS_INCHES, 0, 25400, u"[Inches]"},
      {Dimension::UNITS_TENTHS_OF_INCHES, 1, 2540, u"[10ths of Inches]"},
      {Dimension::UNITS_HUNDREDTHS_OF_INCHES, 2, 254, u"[100ths of Inches]"},
      {Dimension::UNITS_THOUSANDTHS_OF_INCHES, 3, 25.4, u"[1,000ths of Inches]"},
      {Dimension::UNITS_TEN_THOUSANDTHS_OF_INCHES, 4, 2.54, u"[10,000ths of Inches]"},
      {Dimension::UNITS_MMS, 5, 1000, u"[MMs]"},
      {Dimension::UNITS_TENTHS_OF_MMS, 6, 100, u"[10ths of MMs]"},
      {Dimension::UNITS_HUNDREDTHS_OF_MMS, 7, 10, u"[100ths of MMs]"},
      {Dimension::UNITS_THOUSANDTHS_OF_MMS, 8, 1, u"[1,000ths of MMs]"},
      {Dimension::UNITS_POINTS, 9, 352.77777777777777, u"[Pts]"},
      {Dimension::UNITS_TENTHS_OF_POINTS, 10, 35.27777777777778, u"[10ths of Pts]"},
      {Dimension::UNITS_HUNDREDTHS_OF_POINTS, 11, 3.5277777777777777, u"[100ths of Pts]"},
      {Dimension::UNITS_DIUS, 12, 264.5833333333333, u"[DIUs]"},
      {Dimension::UNITS_TENTHS_OF_DIUS, 13, 26.458333333333332, u"[10ths of DIUs]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.eUnits), c.iValue);
    const Dimension oOne(1.0, c.eUnits);
    EXPECT_DOUBLE_EQ(oOne.GetDoubleValue(Dimension::UNITS_THOUSANDTHS_OF_MMS), c.dThousandthsOfMM) << c.iValue;
    // The way back: the size of the unit in thousandths of a millimetre must convert to one unit.
    EXPECT_NEAR(Dimension(c.dThousandthsOfMM, Dimension::UNITS_THOUSANDTHS_OF_MMS).GetDoubleValue(c.eUnits), 1.0,
                1e-12)
        << c.iValue;
    EXPECT_EQ(Str(Dimension::GetDebugDisplayString(c.eUnits)), c.pszText);
    EXPECT_EQ(Str(oOne.GetUnitsDebugDisplayString()), c.pszText);
  }
}

TEST(DimensionTest, UnitsOutsideTheTableAreReported) {
  // The table ends at 13, so this is the first value without an entry.
  const auto eBad = static_cast<Dimension::UnitsEnum>(14);
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(Str(Dimension::GetDebugDisplayString(eBad)), u"UNKNOWN!");
  // An unknown unit gives 0 whether it is the source or the target of the conversion.
  EXPECT_EQ(Dimension(1.0, eBad).GetDoubleValue(Dimension::UNITS_MMS), 0.0);
  EXPECT_EQ(Dimension(1.0, Dimension::UNITS_MMS).GetDoubleValue(eBad), 0.0);
}

TEST(DimensionTest, ComparesInWholeThousandthsOfAMillimetre) {
  struct Case {
    Dimension a, b;
    bool eq, lt;
  };
  // Both sides are rounded to whole thousandths of a millimetre first. 215.9004 mm is 215900.4 and
  // rounds to 215900, equal to 215.9 mm, while 215.901 mm is 215901 and therefore greater. 72
  // points and 96 DIUs are both one inch, 25400.
  const Case cases[] = {
      {Dimension(8.5, Dimension::UNITS_INCHES), Dimension(215.9, Dimension::UNITS_MMS), true, false},
      {Dimension(215.9, Dimension::UNITS_MMS), Dimension(215.9004, Dimension::UNITS_MMS), true, false},
      {Dimension(215.9, Dimension::UNITS_MMS), Dimension(215.901, Dimension::UNITS_MMS), false, true},
      {Dimension(215.901, Dimension::UNITS_MMS), Dimension(215.9, Dimension::UNITS_MMS), false, false},
      {Dimension(72.0, Dimension::UNITS_POINTS), Dimension(96.0, Dimension::UNITS_DIUS), true, false},
      {Dimension(0.5, Dimension::UNITS_THOUSANDTHS_OF_MMS), Dimension(0.0, Dimension::UNITS_MMS), false, false},  // half rounds up
      {Dimension(-1.0, Dimension::UNITS_INCHES), Dimension(0.0, Dimension::UNITS_MMS), false, true},
  };
  for (const auto& c : cases) {
    // All six operators are derived from the two flags of the case, so an operator that disagrees
    // with the others fails even if == and < are right.
    EXPECT_EQ(c.a == c.b, c.eq);
    EXPECT_EQ(c.a != c.b, !c.eq);
    EXPECT_EQ(c.a < c.b, c.lt);
    EXPECT_EQ(c.a > c.b, !c.eq && !c.lt);
    EXPECT_EQ(c.a <= c.b, c.eq || c.lt);
    EXPECT_EQ(c.a >= c.b, !c.lt);
  }
  // Compares after rounding in a chosen unit: both are 8.50 inches at two decimals. At one decimal
  // in millimetres, 215.9 and 216.0 below stay different.
  EXPECT_TRUE(Dimension::IsEquivalent(Dimension(8.5, Dimension::UNITS_INCHES), Dimension(215.9, Dimension::UNITS_MMS),
                                      Dimension::UNITS_INCHES, 2, kHalf));
  EXPECT_FALSE(Dimension::IsEquivalent(Dimension(8.5, Dimension::UNITS_INCHES), Dimension(216.0, Dimension::UNITS_MMS),
                                       Dimension::UNITS_MMS, 1, kHalf));
}

TEST(DimensionTest, ConversionsAndText) {
  const Dimension oInch(1.0, Dimension::UNITS_INCHES);
  EXPECT_NEAR(oInch.GetDoubleValue(Dimension::UNITS_POINTS), 72.0, 1e-9);
  EXPECT_NEAR(oInch.GetDoubleValue(Dimension::UNITS_DIUS), 96.0, 1e-9);
  EXPECT_NEAR(oInch.GetDoubleValue(Dimension::UNITS_HUNDREDTHS_OF_MMS), 2540.0, 1e-9);
  // The form with a number of decimals returns 72 plus 0.0000001, and the tolerance of 1e-9 is
  // tight enough to pin that small addition.
  EXPECT_NEAR(oInch.GetDoubleValue(Dimension::UNITS_POINTS, 0, kHalf), 72.0000001, 1e-9);
  EXPECT_TRUE(oInch.GetValue(Dimension::UNITS_TENTHS_OF_MMS, 1, kHalf) == Number(254.0));
  Dimension oConverted(oInch);
  // Changing the unit converts the number too: 1 inch becomes 25.4 mm, and the length still equals
  // the original.
  oConverted.SetUnits(Dimension::UNITS_MMS);
  EXPECT_EQ(oConverted.GetUnits(), Dimension::UNITS_MMS);
  EXPECT_NEAR(oConverted.GetValue().GetDoubleValue(), 25.4, 1e-9);
  EXPECT_TRUE(oConverted == oInch);
  const Dimension oDefault;
  EXPECT_EQ(oDefault.GetDoubleValue(Dimension::UNITS_INCHES), 0.0);
  // A length made without arguments is 0 in hundredths of a millimetre.
  EXPECT_EQ(oDefault.GetUnits(), Dimension::UNITS_HUNDREDTHS_OF_MMS);
  EXPECT_EQ(Str(oDefault.GetUnitsDebugDisplayString()), u"[100ths of MMs]");
  EXPECT_EQ(Str(oInch.GetDumpDisplayString(false)), u"1.00 [Inches]");
  EXPECT_EQ(Str(Dimension(21590.0, Dimension::UNITS_HUNDREDTHS_OF_MMS).GetDumpDisplayString(true)),
            u"21590.00 [100ths of MMs]");
  EXPECT_EQ(Str(Dimension(8.5, Dimension::UNITS_INCHES).GetStringValue(Dimension::UNITS_MMS, 2, kHalf, false, false)),
            u"215.90");
  // The first flag drops trailing zeros: 215.90 becomes 215.9.
  EXPECT_EQ(Str(Dimension(8.5, Dimension::UNITS_INCHES).GetStringValue(Dimension::UNITS_MMS, 2, kHalf, true, false)),
            u"215.9");
  // No digit groups in a length.
  EXPECT_EQ(Str(Dimension(2.0, Dimension::UNITS_MMS).GetStringValue(Dimension::UNITS_THOUSANDTHS_OF_MMS, 0, kHalf,
                                                                      false, false)),
            u"2000");
}

TEST(DimensionTest, SettingFromTextAndValues) {
  // A comma is accepted as the decimal separator, as the point is further down.
  const Dimension oText(CXString(u"12,5"), Dimension::UNITS_MMS);
  EXPECT_NEAR(oText.GetValue().GetDoubleValue(), 12.5, 1e-12);
  EXPECT_EQ(oText.GetUnits(), Dimension::UNITS_MMS);
  Dimension oDimension;
  oDimension.SetStringValue(CXString(u"8.5"), Dimension::UNITS_INCHES);
  EXPECT_TRUE(oDimension == Dimension(215.9, Dimension::UNITS_MMS));
  // Without a unit the text is read in the current one, inches since the call above, so 2 means
  // 50.8 mm.
  oDimension.SetStringValue(CXString(u"2"));
  EXPECT_EQ(oDimension.GetUnits(), Dimension::UNITS_INCHES);
  EXPECT_NEAR(oDimension.GetDoubleValue(Dimension::UNITS_MMS), 50.8, 1e-9);
  // The setter returns the object, so the sign change applies to the value just set, still in
  // inches.
  oDimension.SetDoubleValue(3.0).ReverseSign();
  EXPECT_NEAR(oDimension.GetDoubleValue(Dimension::UNITS_INCHES), -3.0, 1e-12);
  oDimension.SetDoubleValue(10.0, Dimension::UNITS_POINTS);
  EXPECT_EQ(oDimension.GetUnits(), Dimension::UNITS_POINTS);
  // Only the number changes; the unit stays points from the step before.
  oDimension.SetValue(Number(4.0));
  EXPECT_NEAR(oDimension.GetDoubleValue(Dimension::UNITS_POINTS), 4.0, 1e-12);
  oDimension.SetValue(Number(1.0), Dimension::UNITS_DIUS);
  EXPECT_NEAR(oDimension.GetDoubleValue(Dimension::UNITS_INCHES), 1.0 / 96.0, 1e-12);
}
