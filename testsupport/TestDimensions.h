#pragma once
// Lengths in the units the tests write them in. One definition, so that test
// files compiled together in one batch do not each bring their own.
#include "Dimension.h"

namespace ordantest {

inline Dimension Mm(double d) { return Dimension(d, Dimension::UNITS_MMS); }
inline Dimension Hmm(double d) { return Dimension(d, Dimension::UNITS_HUNDREDTHS_OF_MMS); }
inline Dimension Um(double d) { return Dimension(d, Dimension::UNITS_THOUSANDTHS_OF_MMS); }
inline Dimension In(double d) { return Dimension(d, Dimension::UNITS_INCHES); }

}  // namespace ordantest
