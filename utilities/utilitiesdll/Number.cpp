#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "Number.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "CXString.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"
#include "UtilitiesStaticOrder.h"
#include "WideString.h"

// A failed verification that ends the conversion with 0.
#define NUMBER_VERIFY_OR_RETURN_ZERO_(cond, ...)                      \
  do {                                                                \
    if (!(cond)) [[unlikely]] {                                       \
      ORDAN_CHECK_FAIL_(Verify, #cond, true __VA_OPT__(, ) __VA_ARGS__); \
      return 0;                                                       \
    }                                                                 \
  } while (0)

namespace {

constexpr double kdTolerance = 0.000001;
// Doubles below this convert to a signed 64-bit integer without overflow.
constexpr double kdInt64Limit = 9223372036854774784.0;

constexpr ULONGLONG kullDecimalPointId = 3792;
constexpr ULONGLONG kullIntegerFormatId = 3188;
constexpr ULONGLONG kullNegativeZeroIntegerFormatId = 2549;
constexpr ULONGLONG kullDigitGroupSeparatorId = 3425;

const WCHAR kszHexPrefixLower[] = u"0x";
const WCHAR kszHexPrefixUpper[] = u"0X";
const WCHAR kszNumberSignPrefix[] = u"#";
const WCHAR kszMinusSign[] = u"-";
const WCHAR kszEmpty[] = u"";

std::mutex& DecimalPointLock() {
  static std::mutex s_oLock;
  return s_oLock;
}

// Every rounding asks this, nearly always for 0 to 3 digits. Powers up to
// 10^22 are exact doubles, which is what pow answers for them.
double PowerOfTen(DWORD dwDecimals) {
  static constexpr double kadExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (dwDecimals < sizeof(kadExact) / sizeof(kadExact[0])) return kadExact[dwDecimals];
  return std::pow(10.0, static_cast<double>(dwDecimals));
}

LONG TruncateToLong(double dValue) {
  if (!(dValue > -2147483649.0)) return std::isnan(dValue) ? 0 : static_cast<LONG>(-2147483647 - 1);
  if (!(dValue < 2147483648.0)) return 2147483647;
  return static_cast<LONG>(dValue);
}

// The platform's wide-string-to-integer conversion: blanks, a sign, digits up
// to the first other character; beyond 32 bits the nearest limit.
LONG DecimalTextToLong(const CXString& krcsText) {
  LPCWSTR psz = krcsText.GetLpcwstr();
  while (*psz != 0 && plat::iswspace(*psz)) ++psz;
  bool fNegative = false;
  if (*psz == u'+' || *psz == u'-') fNegative = *psz++ == u'-';
  LONG64 i64Value = 0;
  for (; *psz >= u'0' && *psz <= u'9'; ++psz) {
    if (i64Value <= 2147483648LL) i64Value = i64Value * 10 + (*psz - u'0');
  }
  if (fNegative) i64Value = -i64Value;
  if (i64Value > 2147483647LL) return 2147483647;
  if (i64Value < -2147483648LL) return -2147483647 - 1;
  return static_cast<LONG>(i64Value);
}

bool IsOnlySpaces(const CXString& krcsText) {
  for (int i = 0; i < krcsText.GetLength(); ++i)
    if (krcsText[i] != u' ') return false;
  return true;
}

// The character for %C of a report: the narrow character, '?' beyond ASCII.
char ReportCharacter(WCHAR wc) { return wc < 0x80 ? static_cast<char>(wc) : '?'; }

}  // namespace

ORDAN_STATIC_ORDER(ORDAN_ORDER_NUMBER_CONSTANTS) CXString Number::m_scsDecimalPoint;

Number::Number() : m_dValue(0.0) {}

Number::Number(int iValue) : m_dValue(static_cast<double>(iValue)) {}

Number::Number(double dValue) : m_dValue(dValue) {}

Number::Number(const CXString& krcsValue, bool fUseLocalizedDecimalPoint) : m_dValue(0.0) {
  SetStringValue(krcsValue, fUseLocalizedDecimalPoint);
}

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

Number& Number::SetStringValue(const CXString& krcsValue, bool fUseLocalizedDecimalPoint) {
  CXString csWorking(krcsValue);
  csWorking.TrimLeft();
  csWorking.TrimRight();
  const bool fIsHexFormat = csWorking.Find(kszHexPrefixLower) >= 0 || csWorking.Find(kszHexPrefixUpper) >= 0;

  // Plain digits are the common case.
  if (krcsValue.IsContainNumericCharsOnly()) {
    m_dValue = static_cast<double>(DecimalTextToLong(krcsValue));
    return *this;
  }

  CXString csDecimalPoint(u".");
  if (fUseLocalizedDecimalPoint) {
    std::lock_guard<std::mutex> lock(DecimalPointLock());
    if (m_scsDecimalPoint.IsEmpty() || IsOnlySpaces(m_scsDecimalPoint))
      m_scsDecimalPoint = TextResourceLoader::LoadStringW(kullDecimalPointId);
    X_VERIFY(!(m_scsDecimalPoint.IsEmpty()),
             u"Attempted to load the decimal character from the text resource loader, but it wasn't found.");
    if (m_scsDecimalPoint.IsEmpty()) m_scsDecimalPoint = u".";
    csDecimalPoint = m_scsDecimalPoint;
  }

  int iDecimalPoint = csDecimalPoint.IsEmpty() ? -1 : csWorking.Find(csDecimalPoint.GetLpcwstr());
  if (iDecimalPoint < 0) iDecimalPoint = csWorking.Find(u'.');
  if (iDecimalPoint < 0) iDecimalPoint = csWorking.Find(u',');

  DWORD dwDecimals = 0;
  if (iDecimalPoint >= 0) {
    if (fIsHexFormat) {
      X_VERIFY((!fIsHexFormat),
               u"The incoming string, %s, is in an invalid format. It contains both the hex format prefix, %s (or "
               u"%s), and a decimal point. Evaluating the overall number as zero.",
               krcsValue, kszHexPrefixLower, kszHexPrefixUpper);
      m_dValue = 0.0;
      return *this;
    }
    dwDecimals = static_cast<DWORD>(csWorking.GetLength() - iDecimalPoint - 1);
    csWorking.Delete(iDecimalPoint, 1);
  }

  const LONG lInteger = fIsHexFormat ? static_cast<LONG>(static_cast<DWORD>(
                                           static_cast<ULONGLONG>(ConvertHexStringToDecimalInt64(csWorking))))
                                     : DecimalTextToLong(csWorking);
  m_dValue = static_cast<double>(lInteger);
  if (dwDecimals > 0) m_dValue /= PowerOfTen(dwDecimals);
  if (fIsHexFormat)
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Converted hex string %s to Number, %s", krcsValue,
                GetStringValueHelper(0, 0.499999, false, false, false));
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

int Number::GetIntValue(double dThreshold) const { return GetLongValue(dThreshold); }

CXString Number::GetStringValue(DWORD dwDecimals, double dThreshold, bool fGroupDigits, bool fStripTrailingZeros,
                                bool fLocalize) const {
  return GetStringValueHelper(dwDecimals, dThreshold, fGroupDigits, fStripTrailingZeros, fLocalize);
}

CXString Number::GetDumpDisplayString(DWORD dwDecimals, double dThreshold) const {
  return GetStringValueHelper(dwDecimals, dThreshold, false, false, false);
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
  const double dThresholdSteps = 100000.0 * dThreshold;
  const LONG64 i64Threshold = std::isfinite(dThresholdSteps) && std::fabs(dThresholdSteps) < kdInt64Limit
                                  ? static_cast<LONG64>(dThresholdSteps)
                                  : (dThresholdSteps > 0 ? LONG64(INT64_MAX) : LONG64(INT64_MIN));
  if (i64Fraction > i64Threshold) ++i64Whole;
  double dResult = static_cast<double>(i64Whole);
  if (dwDecimals != 0) dResult /= PowerOfTen(dwDecimals);
  return (dResult + 0.0000001) * dSign;
}

bool Number::IsEquivalent(const Number& kroA, const Number& kroB, DWORD dwDecimals, double dThreshold) {
  const double dFactor =
      dwDecimals == 0 ? 1.0 : static_cast<double>(TruncateToLong(PowerOfTen(dwDecimals)));
  const double dA = std::trunc(Round(kroA.m_dValue, dwDecimals, dThreshold) * dFactor);
  const double dB = std::trunc(Round(kroB.m_dValue, dwDecimals, dThreshold) * dFactor);
  return dA == dB;
}

LONG64 Number::ConvertHexStringToDecimalInt64(const CXString& krcsValue) {
  CXString csWorkingString(krcsValue);
  csWorkingString.TrimLeft();
  csWorkingString.TrimRight();
  const CXString kcsMinusSign(kszMinusSign);
  const CXString kcsEmptyString(kszEmpty);

  bool fIsNegative = false;
  const int iMinusSignLocation = csWorkingString.Find(kszMinusSign);
  if (iMinusSignLocation >= 0) {
    NUMBER_VERIFY_OR_RETURN_ZERO_((0 == iMinusSignLocation),
                                  u"The incoming string, %s, is in an invalid format. It contains a minus sign, but "
                                  u"it isn't at the beginning of the string. Evaluating the overall number as zero.",
                                  krcsValue);
    NUMBER_VERIFY_OR_RETURN_ZERO_((1 == csWorkingString.Replace( kcsMinusSign, kcsEmptyString )),
                                  u"The incoming string, %s, is in an invalid format. It contains more than one "
                                  u"minus sign. Evaluating the overall number as zero.",
                                  krcsValue);
    fIsNegative = true;
  }

  bool fHadPrefix = false;
  const int iLowerHexPrefixLocation = csWorkingString.Find(kszHexPrefixLower);
  const int iUpperHexPrefixLocation = csWorkingString.Find(kszHexPrefixUpper);
  if (iLowerHexPrefixLocation >= 0 || iUpperHexPrefixLocation >= 0) {
    NUMBER_VERIFY_OR_RETURN_ZERO_(
        (((iLowerHexPrefixLocation == -1) || (iLowerHexPrefixLocation == 0)) &&
         ((iUpperHexPrefixLocation == -1) || (iUpperHexPrefixLocation == 0))),
        u"The incoming string, %s, is in an invalid format. It contains a hex prefix, %s (or %s), but it's not in "
        u"the right place. It needs to be the first thing (or right after the minus sign). Evaluating the overall "
        u"number as zero.",
        krcsValue, kszHexPrefixLower, kszHexPrefixUpper);
    int iNumReplaced = csWorkingString.Replace(kszHexPrefixLower, kszEmpty);
    iNumReplaced += csWorkingString.Replace(kszHexPrefixUpper, kszEmpty);
    NUMBER_VERIFY_OR_RETURN_ZERO_((1 == iNumReplaced),
                                  u"The incoming string, %s, is in an invalid format. It contains more than one hex "
                                  u"prefix, %s (or %s). Evaluating the overall number as zero.",
                                  krcsValue, kszHexPrefixLower, kszHexPrefixUpper);
    fHadPrefix = true;
  }

  const int iNumberSignPrefixLocation = csWorkingString.Find(kszNumberSignPrefix);
  if (iNumberSignPrefixLocation >= 0) {
    NUMBER_VERIFY_OR_RETURN_ZERO_((((iNumberSignPrefixLocation == -1) || (iNumberSignPrefixLocation == 0))),
                                  u"The incoming string, %s, is in an invalid format. It contains a number sign "
                                  u"prefix, %s, but it's not in the right place. It needs to be the first thing (or "
                                  u"right after the minus sign). Evaluating the overall number as zero.",
                                  krcsValue, kszNumberSignPrefix);
    const int iNumReplaced = csWorkingString.Replace(kszNumberSignPrefix, kszEmpty);
    NUMBER_VERIFY_OR_RETURN_ZERO_((1 == iNumReplaced),
                                  u"The incoming string, %s, is in an invalid format. It contains more than one "
                                  u"number sign prefix, %s. Evaluating the overall number as zero.",
                                  krcsValue, kszNumberSignPrefix);
    fHadPrefix = true;
  }

  NUMBER_VERIFY_OR_RETURN_ZERO_(((!fHadPrefix && !fIsNegative) || !csWorkingString.IsEmpty()),
                                u"The incoming string, %s, is in an invalid format. It contains only the prefix, %s "
                                u"(or %s), or %s, and/or minus sign. Evaluating the overall number as zero.",
                                krcsValue, kszHexPrefixLower, kszHexPrefixUpper, kszNumberSignPrefix);

  ULONGLONG ullValue = 0;
  for (int i = 0; i < csWorkingString.GetLength(); ++i) {
    const WCHAR wc = csWorkingString[i];
    int iNextDigit = -1;
    if (wc >= u'0' && wc <= u'9') iNextDigit = wc - u'0';
    else if (wc >= u'a' && wc <= u'f') iNextDigit = wc - u'a' + 10;
    else if (wc >= u'A' && wc <= u'F') iNextDigit = wc - u'A' + 10;
    NUMBER_VERIFY_OR_RETURN_ZERO_(((iNextDigit >= 0) && (iNextDigit <= 15)),
                                  u"The incoming string, %s, is in an invalid format. Only expecting a minus sign or "
                                  u"digits in the ranges 0-9, a-f, and A-F, but encountered '%C'. Evaluating the "
                                  u"overall number as zero.",
                                  krcsValue, ReportCharacter(wc));
    ullValue = ullValue * 16 + static_cast<ULONGLONG>(iNextDigit);  // wraps modulo 2^64
  }
  const LONG64 i64Value = static_cast<LONG64>(ullValue);
  return fIsNegative ? static_cast<LONG64>(0ULL - ullValue) : i64Value;
}

LONG Number::ConvertHexStringToDecimalLong(const CXString& krcsValue) {
  return static_cast<LONG>(static_cast<DWORD>(static_cast<ULONGLONG>(ConvertHexStringToDecimalInt64(krcsValue))));
}

int Number::ConvertHexStringToDecimalInt(const CXString& krcsValue) { return ConvertHexStringToDecimalLong(krcsValue); }

CXString Number::ConvertColorRefToHexString(const COLORREF& krColor) {
  static const WCHAR kszDigits[] = u"0123456789ABCDEF";
  const BYTE abColor[3] = {static_cast<BYTE>(krColor & 0xFF), static_cast<BYTE>((krColor >> 8) & 0xFF),
                           static_cast<BYTE>((krColor >> 16) & 0xFF)};
  WCHAR aszDigits[6][2] = {};
  for (int i = 0; i < 3; ++i) {
    aszDigits[2 * i][0] = kszDigits[abColor[i] >> 4];
    aszDigits[2 * i + 1][0] = kszDigits[abColor[i] & 0x0F];
  }
  return OrdanUtilities::formatString(u"#%s%s%s%s%s%s", aszDigits[0], aszDigits[1], aszDigits[2], aszDigits[3],
                                      aszDigits[4], aszDigits[5]);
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

CXString Number::GetCachedDecimalPoint() {
  std::lock_guard<std::mutex> lock(DecimalPointLock());
  if (m_scsDecimalPoint.IsEmpty()) m_scsDecimalPoint = TextResourceLoader::LoadStringW(kullDecimalPointId);
  return m_scsDecimalPoint;
}

CXString Number::GetStringValueHelper(DWORD dwDecimals, double dThreshold, bool fGroupDigits,
                                      bool fStripTrailingZeros, bool fLocalize) const {
  const double dRounded = Round(m_dValue, dwDecimals, dThreshold);
  const LONG lInteger = TruncateToLong(dRounded);
  // -0.5 keeps its sign although its integer part is 0.
  const bool fNegativeZero = dRounded < 0 && lInteger == 0;
  CXString csFormat;
  // A missing text resource falls back to the plain format, so no number
  // ever loses its digits.
  if (fLocalize)
    csFormat = TextResourceLoader::LoadStringW(fNegativeZero ? kullNegativeZeroIntegerFormatId : kullIntegerFormatId);
  if (csFormat.IsEmpty()) csFormat = fNegativeZero ? u"-%d" : u"%d";
  CXString csText = OrdanUtilities::SafeFormatString(csFormat.GetLpcwstr(), lInteger);

  if (fGroupDigits) {
    CXString csSeparator;
    if (fLocalize) csSeparator = TextResourceLoader::LoadStringW(kullDigitGroupSeparatorId);
    if (csSeparator.IsEmpty()) csSeparator = u",";
    const int iStart = (csText.GetLength() > 0 && csText[0] == u'-') ? 1 : 0;
    for (int iPosition = csText.GetLength() - 3; iPosition > iStart; iPosition -= 3)
      csText.Insert(iPosition, csSeparator.GetLpcwstr());
  }

  if (dwDecimals != 0) {
    CXString csDecimalPoint(u".");
    if (fLocalize) {
      const CXString csCached = GetCachedDecimalPoint();
      if (!csCached.IsEmpty()) csDecimalPoint = csCached;
    }
    const double dFactor = PowerOfTen(dwDecimals);
    const double dFraction =
        std::trunc(std::trunc(dFactor * dRounded) - static_cast<double>(lInteger) * dFactor);
    LONG64 i64DecimalPortion = std::fabs(dFraction) < kdInt64Limit
                                   ? static_cast<LONG64>(dFraction)
                                   : (std::isnan(dFraction) ? 0 : (dFraction > 0 ? INT64_MAX : -INT64_MAX));
    X_VERIFY((i64DecimalPortion <= 2147483647),
             u"Not expecting to run into a calculated value that would overflow a 32-bit integer, but we "
             u"have. Talk to Selvo or Dorrin if you see this message. Perhaps the algorithm in the method needs to "
             u"be adjusted for this value: %I64d",
             i64DecimalPortion);
    if (i64DecimalPortion > 2147483647) i64DecimalPortion = 2147483647;
    CXString csDigits = OrdanUtilities::formatString(u"%I64d", std::llabs(i64DecimalPortion));
    // Padded with leading zeros to the number of decimals (a fraction never
    // has more digits than that within the formatter's contract).
    if (static_cast<DWORD>(csDigits.GetLength()) < dwDecimals && dwDecimals < 0x10000)
      csDigits = CXString(u'0', static_cast<int>(dwDecimals) - csDigits.GetLength()) + csDigits;
    if (fStripTrailingZeros) {
      int iLength = csDigits.GetLength();
      while (iLength > 0 && csDigits[iLength - 1] == u'0') --iLength;
      csDigits = csDigits.Left(iLength);
    }
    if (!csDigits.IsEmpty()) csText = csText + csDecimalPoint + csDigits;
  }
  return csText;
}

#undef ORDAN_FILE_CATEGORIES
