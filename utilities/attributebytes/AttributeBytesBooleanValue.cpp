#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesBooleanValue.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesBooleanValue::AttributeBytesBooleanValue() : AttributeBytesValue(true), m_fValue(false) {}

AttributeBytesBooleanValue::AttributeBytesBooleanValue(bool fValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_fValue(fValue) {}

AttributeBytesBooleanValue::AttributeBytesBooleanValue(const AttributeBytesBooleanValue& kroOther)
    : AttributeBytesValue(kroOther), m_fValue(kroOther.m_fValue) {}

AttributeBytesBooleanValue& AttributeBytesBooleanValue::operator=(
    const AttributeBytesBooleanValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_fValue = kroOther.m_fValue;
  return *this;
}

AttributeBytesBooleanValue::~AttributeBytesBooleanValue() = default;

bool AttributeBytesBooleanValue::GetValue() const { return m_fValue; }

void AttributeBytesBooleanValue::SetValue(bool fValue) { m_fValue = fValue; }

bool AttributeBytesBooleanValue::operator==(const AttributeBytesBooleanValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && m_fValue == kroOther.m_fValue;
}

bool AttributeBytesBooleanValue::operator<(const AttributeBytesBooleanValue& kroOther) const {
  return !m_fValue && kroOther.m_fValue;
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesBooleanValue::GetAttributeBytesValueType() const {
  return ABVTE_BOOLEAN;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesBooleanValue::Clone() const {
  return std::make_unique<AttributeBytesBooleanValue>(*this);
}

bool AttributeBytesBooleanValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_BOOLEAN) return false;
  return *this == static_cast<const AttributeBytesBooleanValue&>(kroOther);
}

bool AttributeBytesBooleanValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_BOOLEAN) return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesBooleanValue&>(kroOther);
}

CXString AttributeBytesBooleanValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: Value=%s",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_fValue ? u"TRUE" : u"FALSE");
}

void AttributeBytesBooleanValue::Dump(bool) const {}

ByteBuffer AttributeBytesBooleanValue::GetValueState() const {
  return ByteBuffer::createFromByteValue(m_fValue ? 1 : 0);
}

void AttributeBytesBooleanValue::AppendValueState(ByteBuffer& rbufState) const { rbufState.appendByte(m_fValue ? 1 : 0); }

void AttributeBytesBooleanValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_fValue = ByteBuffer::WalkBufferToGetByte(rpCursor, rdwRemaining) != 0;
}

#undef ORDAN_FILE_CATEGORIES
