#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesIntegerValue.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesIntegerValue::AttributeBytesIntegerValue() : AttributeBytesValue(true), m_lValue(0) {}

AttributeBytesIntegerValue::AttributeBytesIntegerValue(LONG lValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_lValue(lValue) {}

AttributeBytesIntegerValue::AttributeBytesIntegerValue(const AttributeBytesIntegerValue& kroOther)
    : AttributeBytesValue(kroOther), m_lValue(kroOther.m_lValue) {}

AttributeBytesIntegerValue& AttributeBytesIntegerValue::operator=(
    const AttributeBytesIntegerValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_lValue = kroOther.m_lValue;
  return *this;
}

AttributeBytesIntegerValue::~AttributeBytesIntegerValue() = default;

LONG AttributeBytesIntegerValue::GetValue() const { return m_lValue; }

void AttributeBytesIntegerValue::SetValue(LONG lValue) { m_lValue = lValue; }

bool AttributeBytesIntegerValue::operator==(const AttributeBytesIntegerValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && m_lValue == kroOther.m_lValue;
}

bool AttributeBytesIntegerValue::operator<(const AttributeBytesIntegerValue& kroOther) const {
  return m_lValue < kroOther.m_lValue;
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesIntegerValue::GetAttributeBytesValueType() const {
  return ABVTE_INTEGER;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesIntegerValue::Clone() const {
  return std::make_unique<AttributeBytesIntegerValue>(*this);
}

bool AttributeBytesIntegerValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_INTEGER) return false;
  return *this == static_cast<const AttributeBytesIntegerValue&>(kroOther);
}

bool AttributeBytesIntegerValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_INTEGER) return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesIntegerValue&>(kroOther);
}

CXString AttributeBytesIntegerValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: Value=%ld (0x%lx)",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_lValue, m_lValue);
}

void AttributeBytesIntegerValue::Dump(bool) const {}

ByteBuffer AttributeBytesIntegerValue::GetValueState() const {
  return ByteBuffer::createFromLongValue(m_lValue);
}

void AttributeBytesIntegerValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_lValue = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
}

void AttributeBytesIntegerValue::AppendValueState(ByteBuffer& rbufState) const { rbufState.appendLongValue(m_lValue); }

#undef ORDAN_FILE_CATEGORIES
