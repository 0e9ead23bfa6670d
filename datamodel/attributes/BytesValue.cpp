#include "BytesValue.h"

#include <algorithm>

BytesValue::BytesValue() : AttributeValue(AVTE_BYTES, false), m_bufValue() {}
BytesValue::BytesValue(const ByteBuffer& krbufValue) : AttributeValue(AVTE_BYTES, true), m_bufValue(krbufValue) {}
BytesValue::BytesValue(const BytesValue& kroOther) : AttributeValue(kroOther), m_bufValue(kroOther.m_bufValue) {}
BytesValue::~BytesValue() = default;

CXString BytesValue::GetAsQtsyString() const {
  return ByteBuffer::ConvertByteBufferToHexBinaryString(m_bufValue);
}

OdqUniquePtr<AttributeValue> BytesValue::Clone() const { return OdqUniquePtr<AttributeValue>(new BytesValue(*this)); }

bool BytesValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_BYTES) return false;
  const BytesValue& ko = static_cast<const BytesValue&>(kroOther);
  return IsSpecified() == ko.IsSpecified() && m_bufValue == ko.m_bufValue;
}

bool BytesValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_BYTES) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const BytesValue& ko = static_cast<const BytesValue&>(kroOther);
  return std::lexicographical_compare(m_bufValue.begin(), m_bufValue.end(), ko.m_bufValue.begin(), ko.m_bufValue.end());
}

bool BytesValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_BYTES) return false;
  if (&kroOther == this) return true;
  const BytesValue& ko = static_cast<const BytesValue&>(kroOther);
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_bufValue = ko.m_bufValue;
  return true;
}

CXString BytesValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  return CXString::FormatString(u"%s: '%s'", csBase.GetLpcwstr(), GetAsQtsyString().GetLpcwstr());
}
