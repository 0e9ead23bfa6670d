#include "PageSizeDimensionIndex.h"

#include <cstdint>

namespace {

// Whole millimetres, cut towards zero; lengths beyond 32 bits are held at its ends.
int32_t WholeMillimetres(const Dimension& kroSide) {
  const double d = kroSide.GetDoubleValue(Dimension::UNITS_MMS, 0, 0.499999);
  if (!(d > -2147483648.0)) return INT32_MIN;
  if (!(d < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(d);
}

}  // namespace

int PageSizeDimensionIndex::GetDimensionKey(const Dimension& kroFirst, const Dimension& kroSecond) {
  const bool fSwap = kroSecond < kroFirst;
  const uint32_t uShort = static_cast<uint32_t>(WholeMillimetres(fSwap ? kroSecond : kroFirst));
  const uint32_t uLong = static_cast<uint32_t>(WholeMillimetres(fSwap ? kroFirst : kroSecond));
  return static_cast<int>((((uLong + 1u) & 0xFFFFu) << 16) | (uShort & 0xFFFFu));
}
