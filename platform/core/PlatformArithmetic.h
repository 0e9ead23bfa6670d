#pragma once
// The platform's integer scaling.
#include "PlatformTypes.h"

// nNumber * nNumerator / nDenominator with a 64-bit product, the quotient
// rounded to the nearest whole number, halves away from zero; -1 for a zero
// divisor or a quotient outside the 32-bit signed range.
PLATCORE_API int MulDiv(int nNumber, int nNumerator, int nDenominator);
