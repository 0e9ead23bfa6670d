#pragma once
// A printer resolution across and along the paper path with IPP units (3 dots
// per inch "UNITS_DPI", 4 dots per centimetre "UNITS_DPCM"). Units take no
// part in the order. Made from text, it holds units 3 or 4.
#include "AttributeValue.h"

class Resolution;

class HUBMODEL_API ResolutionValue : public AttributeValue {
 public:
  enum UnitsEnum : int32_t { UNITS_DPI = 3, UNITS_DPCM = 4 };

  ResolutionValue();
  ResolutionValue(int iCrossFeed, int iFeed, int iUnits);
  explicit ResolutionValue(const Resolution& kroResolution);
  // Each text read as a decimal integer (blanks and a sign first, stopping at
  // the first non-digit, 0 without digits). Units other than 3 or 4 are
  // reported and become 3; a number that does not fit 32 bits is reported
  // the same way and becomes 0 (units 3).
  ResolutionValue(const CXString& krcsCrossFeed, const CXString& krcsFeed, const CXString& krcsUnits);
  ResolutionValue(const ResolutionValue& kroOther);
  ~ResolutionValue() override;

  int GetCrossFeedValue() const { return m_iCrossFeed; }
  int GetFeedValue() const { return m_iFeed; }
  int GetUnits() const { return m_iUnits; }

  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeValue> Clone() const override;
  OdqUniquePtr<AttributeValue> ShallowClone() const override { return Clone(); }
  bool IsEqual(const AttributeValue& kroOther) const override;
  bool Assign(const AttributeValue& kroOther) override;
  bool LessThan(const AttributeValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;

 private:
  ResolutionValue& operator=(const ResolutionValue&) = delete;

  int32_t m_iCrossFeed;
  int32_t m_iFeed;
  int32_t m_iUnits;
};
