#pragma once
// How the account ID and custom media type sources read a number from their
// text: the nearest whole number, a fraction from 0.499999 rounding up.
#include "CXString.h"
#include "PlatformTypes.h"

namespace sourcetext {

LONG ReadRounded(const CXString& krcsText);

}  // namespace sourcetext
