#pragma once
// The numeric value type of the data model and the user interface: one
// double, with the system's rules for parsing text (decimal point or comma;
// "0x", "0X" and "#" for hexadecimal), rounding with a chosen threshold,
// tolerant comparison and fixed-decimal text.
//
// The threshold of a rounding is the fraction above which a value is rounded
// up: 0.499999 rounds halves away from zero, 0 rounds every non-zero
// fraction up, 0.99999 truncates.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;

// A colour of the platform: red in the lowest byte, then green, then blue.
typedef DWORD COLORREF;

class TOOLBASE_API Number {
 public:
  Number();
  // LONG is int: one constructor serves both integer forms.
  Number(int iValue);
  Number(double dValue);
  // Parsed by SetStringValue.
  Number(const CXString& krcsValue, bool fUseLocalizedDecimalPoint);
  Number(const Number& kroOther);
  Number& operator=(const Number& kroOther);
  ~Number();

  Number& SetValue(int iValue);
  Number& SetValue(double dValue);
  // Malformed text is reported and gives 0; it never throws. A ',' is the
  // decimal point whenever the text holds no '.'.
  Number& SetStringValue(const CXString& krcsValue, bool fUseLocalizedDecimalPoint);
  void ReverseSign();

  double GetDoubleValue() const;
  double GetDoubleValue(DWORD dwDecimals, double dThreshold) const;
  Number GetValue(DWORD dwDecimals, double dThreshold) const;
  // Rounded with no decimals and truncated to 32 bits.
  LONG GetLongValue(double dThreshold) const;
  int GetIntValue(double dThreshold) const;
  // The rounded value with that many decimals; optionally with digit groups,
  // without trailing zeros and in the user's language.
  CXString GetStringValue(DWORD dwDecimals, double dThreshold, bool fGroupDigits, bool fStripTrailingZeros,
                          bool fLocalize) const;
  // The rounded value with exactly that many decimals, '.' as decimal point.
  CXString GetDumpDisplayString(DWORD dwDecimals, double dThreshold) const;

  static double Round(double dValue, DWORD dwDecimals, double dThreshold);
  static bool IsEquivalent(const Number& kroA, const Number& kroB, DWORD dwDecimals, double dThreshold);

  // An optional leading "-", then "0x", "0X" or "#" (or no prefix), then hex
  // digits; more than 16 digits wrap. Anything else is reported and gives 0.
  static LONG64 ConvertHexStringToDecimalInt64(const CXString& krcsValue);
  // The low 32 bits of the 64-bit conversion.
  static LONG ConvertHexStringToDecimalLong(const CXString& krcsValue);
  static int ConvertHexStringToDecimalInt(const CXString& krcsValue);
  // "#RRGGBB".
  static CXString ConvertColorRefToHexString(const COLORREF& krColor);

  // Equal within 0.000001; a difference of exactly 0.000001 is neither
  // equal nor unequal.
  bool operator==(const Number& kroOther) const;
  bool operator!=(const Number& kroOther) const;
  bool operator<(const Number& kroOther) const;
  bool operator>(const Number& kroOther) const;
  bool operator<=(const Number& kroOther) const;
  bool operator>=(const Number& kroOther) const;

 private:
  CXString GetStringValueHelper(DWORD dwDecimals, double dThreshold, bool fGroupDigits, bool fStripTrailingZeros,
                                bool fLocalize) const;
  // The localised decimal point, loaded into the cache on first need; empty
  // while the text resource is missing.
  static CXString GetCachedDecimalPoint();

  // The localised decimal point, shared by all threads under its own lock.
  static CXString m_scsDecimalPoint;

  double m_dValue;
};
