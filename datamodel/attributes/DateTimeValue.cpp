/*
 * Holds a UTC time as an attribute value, with the value type and the specified flag kept by the
 * base class. Comparison and assignment accept any attribute value: each reads the type tag first
 * and casts after a match. Another type compares unequal, is ordered by type number, and is
 * refused by Assign.
 */
#include "DateTimeValue.h"


DateTimeValue::DateTimeValue() : AttributeValue(AVTE_DATETIME, false), m_oValue() {}
DateTimeValue::DateTimeValue(const UtcTime& kroValue) : AttributeValue(AVTE_DATETIME, true), m_oValue(kroValue) {}
DateTimeValue::DateTimeValue(const DateTimeValue& kroOther) : AttributeValue(kroOther), m_oValue(kroOther.m_oValue) {}
DateTimeValue::~DateTimeValue() = default;

CXString DateTimeValue::GetAsQtsyString() const {
  return m_oValue.GetAsIso8601String();
}

OdqUniquePtr<AttributeValue> DateTimeValue::Clone() const { return OdqUniquePtr<AttributeValue>(new DateTimeValue(*this)); }

bool DateTimeValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_DATETIME) return false;
  const DateTimeValue& ko = static_cast<const DateTimeValue&>(kroOther);
  // A specified and an unspecified value differ even when their times are the same.
  return IsSpecified() == ko.IsSpecified() && m_oValue == ko.m_oValue;
}

bool DateTimeValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_DATETIME) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const DateTimeValue& ko = static_cast<const DateTimeValue&>(kroOther);
  return m_oValue < ko.m_oValue;
}

bool DateTimeValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_DATETIME) return false;
  if (&kroOther == this) return true;
  const DateTimeValue& ko = static_cast<const DateTimeValue&>(kroOther);
  // oChange lives until the return, so the flag and the time are both written inside one bracket.
  // The self-assignment test above returns before it is opened.
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_oValue = ko.m_oValue;
  return true;
}

CXString DateTimeValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  return CXString::FormatString(u"%s: '%s'", csBase.GetLpcwstr(), m_oValue.GetDumpDisplayString(fVerbose).GetLpcwstr());
}
