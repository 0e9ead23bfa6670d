// Keeps a length as a number with its own unit and converts only when asked. A conversion goes
// from the stored unit to thousandths of a millimetre and from there to the wanted unit, both
// through one table of factors. The comparison operators round that common measure to a whole
// number first. A new unit therefore needs an entry in the table and one in GetDebugDisplayString.
// Setters return the object, so calls can be chained.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "Dimension.h"

#include <cmath>

#include "CXString.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace {

// One unit in thousandths of a millimetre; 0 for units outside the table.
double ThousandthsOfMMPerUnit(Dimension::UnitsEnum eUnits) {
  switch (eUnits) {
    case Dimension::UNITS_INCHES:
      // An inch is 25.4 mm, hence 25400 thousandths; the other inch, point and DIU factors derive
      // from this number.
      return 25400.0;
    case Dimension::UNITS_TENTHS_OF_INCHES:
      return 2540.0;
    case Dimension::UNITS_HUNDREDTHS_OF_INCHES:
      return 254.0;
    case Dimension::UNITS_THOUSANDTHS_OF_INCHES:
      return 25.4;
    case Dimension::UNITS_TEN_THOUSANDTHS_OF_INCHES:
      return 2.54;
    case Dimension::UNITS_MMS:
      return 1000.0;
    case Dimension::UNITS_TENTHS_OF_MMS:
      return 100.0;
    case Dimension::UNITS_HUNDREDTHS_OF_MMS:
      return 10.0;
    case Dimension::UNITS_THOUSANDTHS_OF_MMS:
      return 1.0;
    case Dimension::UNITS_POINTS:
      // 72 points make an inch, so one is about 352.78 thousandths of a millimetre.
      return 25400.0 / 72.0;
    case Dimension::UNITS_TENTHS_OF_POINTS:
      return 2540.0 / 72.0;
    case Dimension::UNITS_HUNDREDTHS_OF_POINTS:
      return 254.0 / 72.0;
    case Dimension::UNITS_DIUS:
      // 96 DIUs make an inch, so one is about 264.58 thousandths of a millimetre.
      return 25400.0 / 96.0;
    case Dimension::UNITS_TENTHS_OF_DIUS:
      return 2540.0 / 96.0;
  }
  // No unit has a factor of 0, so callers can take it as the mark of an unknown unit and must test
  // it before dividing.
  return 0.0;
}

}  // namespace

Dimension::Dimension() : m_oValue(0.0), m_eUnits(UNITS_HUNDREDTHS_OF_MMS) {}

Dimension::Dimension(const Number& kroValue, UnitsEnum eUnits) : m_oValue(kroValue), m_eUnits(eUnits) {}

Dimension::Dimension(double dValue, UnitsEnum eUnits) : m_oValue(dValue), m_eUnits(eUnits) {}

Dimension::Dimension(const CXString& krcsValue, UnitsEnum eUnits)
    : m_oValue(krcsValue, false), m_eUnits(eUnits) {}

Dimension::Dimension(const Dimension& kroOther) = default;

Dimension& Dimension::operator=(const Dimension& kroOther) = default;

Dimension::~Dimension() = default;

// Keeps the unit and gives the number a new meaning in it: after 1 inch, a value of 2 means 2
// inches. SetDoubleValue and SetStringValue without a unit do the same.
Dimension& Dimension::SetValue(const Number& kroValue) {
  m_oValue = kroValue;
  return *this;
}

Dimension& Dimension::SetValue(const Number& kroValue, UnitsEnum eUnits) {
  m_oValue = kroValue;
  m_eUnits = eUnits;
  return *this;
}

Dimension& Dimension::SetDoubleValue(double dValue) {
  m_oValue.SetValue(dValue);
  return *this;
}

Dimension& Dimension::SetDoubleValue(double dValue, UnitsEnum eUnits) {
  m_oValue.SetValue(dValue);
  m_eUnits = eUnits;
  return *this;
}

Dimension& Dimension::SetStringValue(const CXString& krcsValue) {
  m_oValue.SetStringValue(krcsValue, false);
  return *this;
}

Dimension& Dimension::SetStringValue(const CXString& krcsValue, UnitsEnum eUnits) {
  m_oValue.SetStringValue(krcsValue, false);
  m_eUnits = eUnits;
  return *this;
}

Dimension& Dimension::SetUnits(UnitsEnum eUnits) {
  // Must run before m_eUnits changes, because the conversion reads the old unit. 1 inch set to
  // millimetres becomes 25400 / 1000 = 25.4; in the opposite order the 1 would be taken as 1 mm.
  m_oValue.SetValue(GetDoubleValue(eUnits));
  m_eUnits = eUnits;
  return *this;
}

Dimension& Dimension::ReverseSign() {
  m_oValue.ReverseSign();
  return *this;
}

Dimension::UnitsEnum Dimension::GetUnits() const { return m_eUnits; }

Number Dimension::GetValue() const { return m_oValue; }

// Converts without rounding: 1 inch in points is 25400 / (25400 / 72) = 72. An unknown target unit
// is asserted and gives 0.
double Dimension::GetDoubleValue(UnitsEnum eUnits) const {
  // This factor is 1, so the common measure is already the answer.
  if (eUnits == UNITS_THOUSANDTHS_OF_MMS) return GetDimensionInThousandthsOfMM();
  const double dFactor = ThousandthsOfMMPerUnit(eUnits);
  if (dFactor == 0.0) {
    X_ASSERT((false),
             u"A UnitsEnum value was added to Dimension.h, but an associated case statement was not added "
             u"in Dimension::GetDoubleValue()!");
    return 0.0;
  }
  return GetDimensionInThousandthsOfMM() / dFactor;
}

Number Dimension::GetValue(UnitsEnum eUnits) const { return Number(GetDoubleValue(eUnits)); }

// Rounds after the conversion, so dwDecimals counts decimals of the requested unit and not of the
// stored one.
double Dimension::GetDoubleValue(UnitsEnum eUnits, DWORD dwDecimals, double dThreshold) const {
  return Number::Round(GetDoubleValue(eUnits), dwDecimals, dThreshold);
}

Number Dimension::GetValue(UnitsEnum eUnits, DWORD dwDecimals, double dThreshold) const {
  return Number(GetDoubleValue(eUnits, dwDecimals, dThreshold));
}

CXString Dimension::GetStringValue(UnitsEnum eUnits, DWORD dwDecimals, double dThreshold, bool fStripTrailingZeros,
                                   bool fLocalize) const {
  // Passes on the unrounded value, so that rounding happens once, when the text is made.
  return GetValue(eUnits).GetStringValue(dwDecimals, dThreshold, false, fStripTrailingZeros, fLocalize);
}

// Both sides are whole numbers, so the six operators agree with one another. Lengths closer than
// the rounding step can be equal: 0.0101 mm and 0.0103 mm are 10.1 and 10.3 thousandths, and both
// become 10.
bool Dimension::operator==(const Dimension& kroOther) const {
  return GetRoundedThousandthsOfMM() == kroOther.GetRoundedThousandthsOfMM();
}

bool Dimension::operator!=(const Dimension& kroOther) const {
  return GetRoundedThousandthsOfMM() != kroOther.GetRoundedThousandthsOfMM();
}

bool Dimension::operator<(const Dimension& kroOther) const {
  return GetRoundedThousandthsOfMM() < kroOther.GetRoundedThousandthsOfMM();
}

bool Dimension::operator>(const Dimension& kroOther) const {
  return GetRoundedThousandthsOfMM() > kroOther.GetRoundedThousandthsOfMM();
}

bool Dimension::operator<=(const Dimension& kroOther) const {
  return GetRoundedThousandthsOfMM() <= kroOther.GetRoundedThousandthsOfMM();
}

bool Dimension::operator>=(const Dimension& kroOther) const {
  return GetRoundedThousandthsOfMM() >= kroOther.GetRoundedThousandthsOfMM();
}

// Unlike operator==, the caller chooses the unit and the decimals, so the same pair can match in
// coarse units and differ in fine ones.
bool Dimension::IsEquivalent(const Dimension& kroA, const Dimension& kroB, UnitsEnum eUnits, DWORD dwDecimals,
                             double dThreshold) {
  return Number::IsEquivalent(kroA.GetValue(eUnits), kroB.GetValue(eUnits), dwDecimals, dThreshold);
}

CXString Dimension::GetDebugDisplayString(UnitsEnum eUnits) {
  switch (eUnits) {
    case UNITS_INCHES:
      return CXString(u"[Inches]");
    case UNITS_TENTHS_OF_INCHES:
      return CXString(u"[10ths of Inches]");
    case UNITS_HUNDREDTHS_OF_INCHES:
      return CXString(u"[100ths of Inches]");
    case UNITS_THOUSANDTHS_OF_INCHES:
      return CXString(u"[1,000ths of Inches]");
    case UNITS_TEN_THOUSANDTHS_OF_INCHES:
      return CXString(u"[10,000ths of Inches]");
    case UNITS_MMS:
      return CXString(u"[MMs]");
    case UNITS_TENTHS_OF_MMS:
      return CXString(u"[10ths of MMs]");
    case UNITS_HUNDREDTHS_OF_MMS:
      return CXString(u"[100ths of MMs]");
    case UNITS_THOUSANDTHS_OF_MMS:
      return CXString(u"[1,000ths of MMs]");
    case UNITS_POINTS:
      return CXString(u"[Pts]");
    case UNITS_TENTHS_OF_POINTS:
      return CXString(u"[10ths of Pts]");
    case UNITS_HUNDREDTHS_OF_POINTS:
      return CXString(u"[100ths of Pts]");
    case UNITS_DIUS:
      return CXString(u"[DIUs]");
    case UNITS_TENTHS_OF_DIUS:
      return CXString(u"[10ths of DIUs]");
  }
  // The format's %ld and %lx expect a long, which the enum's int is not.
  const LONG lUnits = static_cast<LONG>(eUnits);
  X_UNREACHABLE(
      u"Unrecognized UnitsEnum of %ld (0x%lx). You may need to update GetDebugDisplayString() with a "
      u"recently added units enum type.",
      lUnits, lUnits);
  return CXString(u"UNKNOWN!");
}

CXString Dimension::GetUnitsDebugDisplayString() const { return GetDebugDisplayString(m_eUnits); }

CXString Dimension::GetDumpDisplayString(bool) const {
  // Shows the stored number in its stored unit, with no conversion. The temporary strings live
  // until the full expression ends, so their pointers hold during the call.
  return OrdanUtilities::formatString(u"%s %s", m_oValue.GetDumpDisplayString(2, 0.499999).GetLpcwstr(),
                                      GetUnitsDebugDisplayString().GetLpcwstr());
}

void Dimension::Dump(bool) const {}

// First half of every conversion. An unknown stored unit is asserted and gives 0, so such a length
// compares equal to zero.
double Dimension::GetDimensionInThousandthsOfMM() const {
  const double dFactor = ThousandthsOfMMPerUnit(m_eUnits);
  if (dFactor == 0.0) {
    X_ASSERT((false),
             u"A UnitsEnum value was added to Dimension.h, but an associated case statement was not added "
             u"in Dimension::GetDimensionInThousandthsOfMM()!");
    return 0.0;
  }
  return m_oValue.GetDoubleValue() * dFactor;
}

LONG Dimension::GetRoundedThousandthsOfMM() const {
  // The range is checked while the number is still a double, because casting one that doesn't fit
  // into a LONG is undefined.
  const double dRounded = std::trunc(Number::Round(GetDimensionInThousandthsOfMM(), 0, 0.499999));
  // Lengths beyond the 32-bit range compare as its ends.
  if (!(dRounded > -2147483648.0)) return std::isnan(dRounded) ? 0 : static_cast<LONG>(-2147483647 - 1);
  // Reached only by real numbers: NaN fails every comparison, so the negated test above has caught
  // it already and turned it into 0. The upper end, 2147483647 thousandths, is about 2147 metres;
  // all longer lengths compare as equal.
  if (!(dRounded < 2147483647.0)) return 2147483647;
  return static_cast<LONG>(dRounded);
}

#undef ORDAN_FILE_CATEGORIES
