#include "PlatformArithmetic.h"

#include <cstdint>
#include <limits>

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  // |product| <= 2^62 and |divisor| <= 2^31: neither the product nor twice
  // the remainder overflows 64 bits.
  const int64_t llProduct = static_cast<int64_t>(nNumber) * nNumerator;
  const int64_t llDivisor = nDenominator;
  int64_t llQuotient = llProduct / llDivisor;
  const int64_t llRemainder = llProduct % llDivisor;
  const int64_t llTwiceRemainder = 2 * (llRemainder < 0 ? -llRemainder : llRemainder);
  if (llTwiceRemainder >= (llDivisor < 0 ? -llDivisor : llDivisor))
    llQuotient += ((llProduct < 0) != (llDivisor < 0)) ? -1 : 1;
  if (llQuotient < std::numeric_limits<int32_t>::min() || llQuotient > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int>(llQuotient);
}
