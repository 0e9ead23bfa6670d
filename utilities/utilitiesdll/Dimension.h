#pragma once
// A length with a unit. Lengths compare in whole thousandths of a
// millimetre, so the same size entered in inches and in millimetres is
// equal.
#include "Number.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;

class TOOLBASE_API Dimension {
 public:
  // The numbers cross the boundaries between deliverables; never renumber.
  enum UnitsEnum : int {
    UNITS_INCHES = 0,
    UNITS_TENTHS_OF_INCHES = 1,
    UNITS_HUNDREDTHS_OF_INCHES = 2,
    UNITS_THOUSANDTHS_OF_INCHES = 3,
    UNITS_TEN_THOUSANDTHS_OF_INCHES = 4,
    UNITS_MMS = 5,
    UNITS_TENTHS_OF_MMS = 6,
    UNITS_HUNDREDTHS_OF_MMS = 7,
    UNITS_THOUSANDTHS_OF_MMS = 8,
    UNITS_POINTS = 9,
    UNITS_TENTHS_OF_POINTS = 10,
    UNITS_HUNDREDTHS_OF_POINTS = 11,
    UNITS_DIUS = 12,
    UNITS_TENTHS_OF_DIUS = 13
  };

  // 0 in hundredths of millimetres.
  Dimension();
  Dimension(const Number& kroValue, UnitsEnum eUnits);
  Dimension(double dValue, UnitsEnum eUnits);
  // The value parsed by Number::SetStringValue with '.' (or ',') as decimal point.
  Dimension(const CXString& krcsValue, UnitsEnum eUnits);
  Dimension(const Dimension& kroOther);
  Dimension& operator=(const Dimension& kroOther);
  ~Dimension();

  Dimension& SetValue(const Number& kroValue);
  Dimension& SetValue(const Number& kroValue, UnitsEnum eUnits);
  Dimension& SetDoubleValue(double dValue);
  Dimension& SetDoubleValue(double dValue, UnitsEnum eUnits);
  Dimension& SetStringValue(const CXString& krcsValue);
  Dimension& SetStringValue(const CXString& krcsValue, UnitsEnum eUnits);
  // Converts: the length stays, the units change.
  Dimension& SetUnits(UnitsEnum eUnits);
  Dimension& ReverseSign();

  UnitsEnum GetUnits() const;
  Number GetValue() const;
  double GetDoubleValue(UnitsEnum eUnits) const;
  Number GetValue(UnitsEnum eUnits) const;
  double GetDoubleValue(UnitsEnum eUnits, DWORD dwDecimals, double dThreshold) const;
  Number GetValue(UnitsEnum eUnits, DWORD dwDecimals, double dThreshold) const;
  // The converted length as text, without digit groups.
  CXString GetStringValue(UnitsEnum eUnits, DWORD dwDecimals, double dThreshold, bool fStripTrailingZeros,
                          bool fLocalize) const;

  // On whole thousandths of a millimetre, halves away from zero.
  bool operator==(const Dimension& kroOther) const;
  bool operator!=(const Dimension& kroOther) const;
  bool operator<(const Dimension& kroOther) const;
  bool operator>(const Dimension& kroOther) const;
  bool operator<=(const Dimension& kroOther) const;
  bool operator>=(const Dimension& kroOther) const;
  static bool IsEquivalent(const Dimension& kroA, const Dimension& kroB, UnitsEnum eUnits, DWORD dwDecimals,
                           double dThreshold);

  static CXString GetDebugDisplayString(UnitsEnum eUnits);
  CXString GetUnitsDebugDisplayString() const;
  // The stored value with 2 decimals and the units' text, e.g. "1.00 [Inches]".
  CXString GetDumpDisplayString(bool fDetailed) const;
  void Dump(bool fDetailed) const;

 private:
  double GetDimensionInThousandthsOfMM() const;
  LONG GetRoundedThousandthsOfMM() const;

  Number m_oValue;
  UnitsEnum m_eUnits;
};
