// The platform's integer scaling: 64-bit product, nearest quotient with halves
// away from zero, -1 for a zero divisor or a quotient beyond 32 bits.
#include <gtest/gtest.h>

#include <climits>

#include "PlatformArithmetic.h"

namespace {

TEST(PlatformArithmeticTest, MulDivRoundsHalvesAwayFromZeroAndAnswersMinusOneWhenItCannot) {
  const struct {
    int iNumber, iNumerator, iDenominator, iExpected;
  } kaCases[] = {
      {210000, 100, 215900, 97},        // 97.27
      {297000, 100, 279400, 106},       // 106.3
      {215900, 100, 210000, 103},       // 102.8
      {279400, 100, 297000, 94},        // 94.07
      {101, 100, 200, 51},              // exactly one half: away from zero
      {-101, 100, 200, -51},            // the same below zero
      {101, -100, 200, -51},
      {101, 100, -200, -51},
      {-101, -100, -200, -51},
      {-101, 100, -200, 51},
      {3, 1, 2, 2},                     // 1.5
      {5, 1, 4, 1},                     // 1.25 rounds down
      {7, 1, 4, 2},                     // 1.75 rounds up
      {-7, 1, 4, -2},
      {0, 12345, 7, 0},
      {100, 100, 100, 100},
      {1, 1, 0, -1},                    // zero divisor
      {0, 0, 0, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 62 bits
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {INT_MAX, 2, 2, INT_MAX},
      {INT_MAX, 2, 1, -1},              // beyond 32 bits
      {INT_MIN, 2, 1, -1},
      {INT_MIN, -1, 1, -1},             // 2^31 does not fit
      {INT_MIN, 1, -1, -1},
      {INT_MIN, 1, 1, INT_MIN},         // -2^31 does
      {INT_MAX, 1, -1, -INT_MAX},
      {INT_MAX, INT_MAX, INT_MIN, -INT_MAX + 1},  // -2147483646.0000000005
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.iNumber << " * " << c.iNumerator << " / " << c.iDenominator);
    EXPECT_EQ(MulDiv(c.iNumber, c.iNumerator, c.iDenominator), c.iExpected);
  }
}

}  // namespace
