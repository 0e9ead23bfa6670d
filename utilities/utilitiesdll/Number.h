#pragma once
// The numeric value type of the data model and the user interface: one
// double, with the system's rules for rounding with a chosen threshold,
// tolerant comparison and fixed-decimal text.
//
// The threshold of a rounding is the fraction above which a value is rounded
// up: 0.499999 rounds halves away from zero, 0 rounds every non-zero
// fraction up, 0.99999 truncates.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;

class TOOLBASE_API Number {
 public:
  Number();
  Number(int iValue);
  Number(double dValue);
  Number(const Number& kroOther);
  Number& operator=(const Number& kroOther);
  ~Number();

  Number& SetValue(int iValue);
  Number& SetValue(double dValue);
  void ReverseSign();

  double GetDoubleValue() const;
  double GetDoubleValue(DWORD dwDecimals, double dThreshold) const;
  Number GetValue(DWORD dwDecimals, double dThreshold) const;
  // Rounded with no decimals and truncated to 32 bits.
  LONG GetLongValue(double dThreshold) const;
  // The rounded value with exactly that many decimals, '.' as decimal point.
  CXString GetDumpDisplayString(DWORD dwDecimals, double dThreshold) const;

  static double Round(double dValue, DWORD dwDecimals, double dThreshold);
  static bool IsEquivalent(const Number& kroA, const Number& kroB, DWORD dwDecimals, double dThreshold);

  // Equal within 0.000001.
  bool operator==(const Number& kroOther) const;
  bool operator!=(const Number& kroOther) const;
  bool operator<(const Number& kroOther) const;
  bool operator>(const Number& kroOther) const;
  bool operator<=(const Number& kroOther) const;
  bool operator>=(const Number& kroOther) const;

 private:
  // The fixed-decimal text without localisation.
  CXString GetStringValueHelper(DWORD dwDecimals, double dThreshold, bool fGroupDigits,
                                bool fStripTrailingZeros) const;

  double m_dValue;
};
