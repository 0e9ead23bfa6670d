// Number and Dimension over arbitrary text. The first two bytes choose
// decimals, threshold, flags and units (also units outside the table); the
// rest is UTF-16 text. Parsing, hex conversion, rounding, formatting and
// conversion must never misbehave; the formatted text of a parsed value must
// parse back to the value it shows; the six comparisons of two dimensions
// must agree with each other.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "Dimension.h"
#include "Number.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckOrder(const Dimension& a, const Dimension& b) {
  const int iRelations = (a < b ? 1 : 0) + (a == b ? 1 : 0) + (a > b ? 1 : 0);
  Check(iRelations == 1);
  Check((a != b) == !(a == b));
  Check((a <= b) == (a < b || a == b));
  Check((a >= b) == (a > b || a == b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GetDebugMessageManager().ClearRecordedLines();
  if (size < 2 || size > 4096) return 0;
  const DWORD dwDecimals = data[0] % 10;
  const double dThreshold = ((data[0] >> 4) % 4 == 0) ? 0.499999 : ((data[0] >> 4) % 4) * 0.33;
  const bool fGroup = data[1] & 1, fStrip = data[1] & 2, fLocalize = data[1] & 4;
  const auto eUnits = static_cast<Dimension::UnitsEnum>((data[1] >> 3) % 16);
  std::vector<char16_t> vText((size - 2) / 2);
  for (size_t i = 0; i < vText.size(); ++i)
    vText[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
  const CXString csText(vText.data(), static_cast<int>(vText.size()));

  const Number oNumber(csText, fLocalize);
  const double dValue = oNumber.GetDoubleValue();
  Check(std::isfinite(dValue));
  Number::ConvertHexStringToDecimalInt64(csText);
  const double dRounded = Number::Round(dValue, dwDecimals, dThreshold);
  Check(std::isfinite(dRounded));
  Check(std::fabs(dRounded - dValue) <= std::pow(10.0, -static_cast<double>(dwDecimals)) + 1e-6);

  // The shown text parses back to the shown value, where its digits fit the
  // 32 bits of the parser and the rounding's small addition stays below the
  // last decimal.
  const CXString csShown = oNumber.GetStringValue(dwDecimals, dThreshold, false, fStrip, false);
  if (dwDecimals <= 6 && std::fabs(dRounded) * std::pow(10.0, dwDecimals) < 2147483647.0) {
    const Number oBack(csShown, false);
    Check(Number::IsEquivalent(oBack, Number(dRounded), dwDecimals, 0.499999));
  }
  oNumber.GetStringValue(dwDecimals, dThreshold, fGroup, fStrip, fLocalize);
  oNumber.GetLongValue(dThreshold);

  const Dimension oDimension(csText, eUnits);
  const Dimension oOther(Number(dRounded), static_cast<Dimension::UnitsEnum>(data[1] % 14));
  CheckOrder(oDimension, oOther);
  CheckOrder(oOther, oDimension);
  CheckOrder(oDimension, oDimension);
  for (int u = 0; u < 14; ++u) {
    const auto eTo = static_cast<Dimension::UnitsEnum>(u);
    Check(std::isfinite(oOther.GetDoubleValue(eTo)));
    Dimension oConverted(oOther);
    oConverted.SetUnits(eTo);
    Check(oConverted == oOther);
  }
  oDimension.GetStringValue(eUnits, dwDecimals, dThreshold, fStrip, fLocalize);
  oDimension.GetDumpDisplayString(true);
  Dimension::IsEquivalent(oDimension, oOther, eUnits, dwDecimals, dThreshold);
  return 0;
}
