#include "PageSizeValue.h"


PageSizeValue::PageSizeValue() : AttributeValue(AVTE_PAGESIZE, false), m_oWidth(0.0, Dimension::UNITS_INCHES), m_oHeight(0.0, Dimension::UNITS_INCHES) {}
PageSizeValue::PageSizeValue(const Dimension& kroWidth, const Dimension& kroHeight) : AttributeValue(AVTE_PAGESIZE, true), m_oWidth(kroWidth), m_oHeight(kroHeight) {}
PageSizeValue::PageSizeValue(const PageSizeValue& kroOther) : AttributeValue(kroOther), m_oWidth(kroOther.m_oWidth), m_oHeight(kroOther.m_oHeight) {}
PageSizeValue::~PageSizeValue() = default;

CXString PageSizeValue::GetAsQtsyString() const {
  return CXString::FormatString(u"%sx%s", m_oWidth.GetStringValue(Dimension::UNITS_HUNDREDTHS_OF_MMS, 0, 0.499999, false, true).GetLpcwstr(), m_oHeight.GetStringValue(Dimension::UNITS_HUNDREDTHS_OF_MMS, 0, 0.499999, false, true).GetLpcwstr());
}

OdqUniquePtr<AttributeValue> PageSizeValue::Clone() const { return OdqUniquePtr<AttributeValue>(new PageSizeValue(*this)); }

bool PageSizeValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_PAGESIZE) return false;
  const PageSizeValue& ko = static_cast<const PageSizeValue&>(kroOther);
  return IsSpecified() == ko.IsSpecified() && m_oWidth == ko.m_oWidth && m_oHeight == ko.m_oHeight;
}

bool PageSizeValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_PAGESIZE) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const PageSizeValue& ko = static_cast<const PageSizeValue&>(kroOther);
  return m_oWidth < ko.m_oWidth || (m_oWidth == ko.m_oWidth && m_oHeight < ko.m_oHeight);
}

bool PageSizeValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_PAGESIZE) return false;
  if (&kroOther == this) return true;
  const PageSizeValue& ko = static_cast<const PageSizeValue&>(kroOther);
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_oWidth = ko.m_oWidth;
  m_oHeight = ko.m_oHeight;
  return true;
}

CXString PageSizeValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  return CXString::FormatString(u"%s: (%s,%s) in millimeters", csBase.GetLpcwstr(), m_oWidth.GetStringValue(Dimension::UNITS_MMS, 2, 0.499999, false, true).GetLpcwstr(), m_oHeight.GetStringValue(Dimension::UNITS_MMS, 2, 0.499999, false, true).GetLpcwstr());
}
