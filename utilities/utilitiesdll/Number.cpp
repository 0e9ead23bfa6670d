#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "Number.h"

#include <cmath>
#include <cstdlib>

#include "CXString.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace {

constexpr double kdTolerance = 0.000001;
// Doubles below this convert to a signed 64-bit integer without overflow.
constexpr double kdInt64Limit = 9223372036854774784.0;

double PowerOfTen(DWORD dwDecimals) { return std::pow(10.0, static_cast<double>(dwDecimals)); }

LONG TruncateToLong(double dValue) {
  if (!(dValue > -2147483649.0)) return std::isnan(dValue) ? 0 : static_cast<LONG>(-2147483647 - 1);
  if (!(dValue < 2147483648.0)) return 2147483647;
  return static_cast<LONG>(dValue);
}

}  // namespace

Number::Number() : m_dValue(0.0) {}

Number::Number(int iValue) : m_dValue(static_cast<double>(iValue)) {}

Number::Number(double dValue) : m_dValue(dValue) {}

Number::Number(const Number& kroOther) = default;

Number& Number::operator=(const Number& kroOther) = default;

Number::~Number() = default;

Number& Number::SetValue(int iValue) {
  m_dValue = static_cast<double>(iValue);
  return *this;
}

Number& Number::SetValue(double dValue) {
  m_dValue = dValue;
  return *this;
}

void Number::ReverseSign() { m_dValue *= -1.0; }

double Number::GetDoubleValue() const { return m_dValue; }

double Number::GetDoubleValue(DWORD dwDecimals, double dThreshold) const {
  return Round(m_dValue, dwDecimals, dThreshold);
}

Number Number::GetValue(DWORD dwDecimals, double dThreshold) const {
  return Number(Round(m_dValue, dwDecimals, dThreshold));
}

LONG Number::GetLongValue(double dThreshold) const { return TruncateToLong(Round(m_dValue, 0, dThreshold)); }

CXString Number::GetDumpDisplayString(DWORD dwDecimals, double dThreshold) const {
  return GetStringValueHelper(dwDecimals, dThreshold, false, false);
}

double Number::Round(double dValue, DWORD dwDecimals, double dThreshold) {
  // Infinities and not-a-number have no digits to round.
  if (!std::isfinite(dValue)) return dValue;
  const double dSign = dValue < 0 ? -1.0 : 1.0;
  const double dScaled = std::fabs(dValue) * PowerOfTen(dwDecimals);
  if (!std::isfinite(dScaled)) return dValue;
  LONG64 i64Whole = dScaled < kdInt64Limit ? static_cast<LONG64>(dScaled) : 2147483646;
  // The fraction in whole steps of 0.00001, truncated.
  LONG64 i64Fraction;
  if (dScaled * 100000.0 < kdInt64Limit && static_cast<double>(i64Whole) * 100000.0 < kdInt64Limit)
    i64Fraction = static_cast<LONG64>(dScaled * 100000.0) -
                  static_cast<LONG64>(static_cast<double>(i64Whole) * 100000.0);
  else
    i64Fraction = static_cast<LONG64>((dScaled - std::trunc(dScaled)) * 100000.0);
  const LONG64 i64Threshold = static_cast<LONG64>(100000.0 * dThreshold);
  if (i64Fraction > i64Threshold) ++i64Whole;
  double dResult = static_cast<double>(i64Whole);
  if (dwDecimals != 0) dResult /= PowerOfTen(dwDecimals);
  return (dResult + 0.0000001) * dSign;
}

bool Number::IsEquivalent(const Number& kroA, const Number& kroB, DWORD dwDecimals, double dThreshold) {
  const double dFactor =
      dwDecimals == 0 ? 1.0 : static_cast<double>(static_cast<LONG>(PowerOfTen(dwDecimals)));
  const double dA = std::trunc(Round(kroA.m_dValue, dwDecimals, dThreshold) * dFactor);
  const double dB = std::trunc(Round(kroB.m_dValue, dwDecimals, dThreshold) * dFactor);
  return dA == dB;
}

bool Number::operator==(const Number& kroOther) const {
  const double d = m_dValue - kroOther.m_dValue;
  return d < kdTolerance && d > -kdTolerance;
}

bool Number::operator!=(const Number& kroOther) const {
  const double d = m_dValue - kroOther.m_dValue;
  return d > kdTolerance || d < -kdTolerance;
}

bool Number::operator<(const Number& kroOther) const { return m_dValue - kroOther.m_dValue < -kdTolerance; }

bool Number::operator>(const Number& kroOther) const { return m_dValue - kroOther.m_dValue > kdTolerance; }

bool Number::operator<=(const Number& kroOther) const { return m_dValue - kroOther.m_dValue < kdTolerance; }

bool Number::operator>=(const Number& kroOther) const { return m_dValue - kroOther.m_dValue > -kdTolerance; }

CXString Number::GetStringValueHelper(DWORD dwDecimals, double dThreshold, bool fGroupDigits,
                                      bool fStripTrailingZeros) const {
  const double dRounded = Round(m_dValue, dwDecimals, dThreshold);
  const LONG lInteger = TruncateToLong(dRounded);
  // -0.5 keeps its sign although its integer part is 0.
  CXString csText = OrdanUtilities::formatString(dRounded < 0 && lInteger == 0 ? u"-%d" : u"%d", lInteger);
  if (dwDecimals != 0) {
    const double dFactor = PowerOfTen(dwDecimals);
    const double dFraction =
        std::trunc(std::trunc(dFactor * dRounded) - static_cast<double>(lInteger) * dFactor);
    LONG64 i64DecimalPortion = std::fabs(dFraction) < kdInt64Limit ? static_cast<LONG64>(dFraction) : 0;
    X_VERIFY((i64DecimalPortion <= 2147483647),
             u"Not expecting to run into a calculated value that would overflow a 32-bit integer, but we "
             u"have. Talk "
             u"to Selvo or Dorrin if you see this message. Perhaps the algorithm in the method needs to be "
             u"adjusted "
             u"for this value: %I64d",
             i64DecimalPortion);
    if (i64DecimalPortion > 2147483647) i64DecimalPortion = 2147483647;
    CXString csDigits = OrdanUtilities::formatString(u"%I64d", std::llabs(i64DecimalPortion));
    while (static_cast<DWORD>(csDigits.GetLength()) < dwDecimals) csDigits = CXString(u"0") + csDigits;
    if (fStripTrailingZeros) {
      int iLength = csDigits.GetLength();
      while (iLength > 0 && csDigits[iLength - 1] == u'0') --iLength;
      csDigits = csDigits.Left(iLength);
    }
    if (!csDigits.IsEmpty()) csText = csText + u"." + csDigits;
  }
  if (fGroupDigits) {
    int iEnd = csText.Find(u".");
    if (iEnd < 0) iEnd = csText.GetLength();
    const int iStart = (csText.GetLength() > 0 && csText[0] == u'-') ? 1 : 0;
    for (int iPosition = iEnd - 3; iPosition > iStart; iPosition -= 3) csText.Insert(iPosition, u",");
  }
  return csText;
}
