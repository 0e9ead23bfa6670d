#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesRangeValue.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesRangeValue::AttributeBytesRangeValue()
    : AttributeBytesValue(true), m_lLowValue(0), m_lHighValue(0) {}

AttributeBytesRangeValue::AttributeBytesRangeValue(LONG lLowValue, LONG lHighValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_lLowValue(lLowValue), m_lHighValue(lHighValue) {}

AttributeBytesRangeValue::AttributeBytesRangeValue(const AttributeBytesRangeValue& kroOther)
    : AttributeBytesValue(kroOther), m_lLowValue(kroOther.m_lLowValue), m_lHighValue(kroOther.m_lHighValue) {}

AttributeBytesRangeValue& AttributeBytesRangeValue::operator=(const AttributeBytesRangeValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_lLowValue = kroOther.m_lLowValue;
  m_lHighValue = kroOther.m_lHighValue;
  return *this;
}

AttributeBytesRangeValue::~AttributeBytesRangeValue() = default;

void AttributeBytesRangeValue::GetValue(LONG& rlLowValue, LONG& rlHighValue) const {
  rlLowValue = m_lLowValue;
  rlHighValue = m_lHighValue;
}

void AttributeBytesRangeValue::SetValue(LONG lLowValue, LONG lHighValue) {
  m_lLowValue = lLowValue;
  m_lHighValue = lHighValue;
}

bool AttributeBytesRangeValue::operator==(const AttributeBytesRangeValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && m_lLowValue == kroOther.m_lLowValue &&
         m_lHighValue == kroOther.m_lHighValue;
}

bool AttributeBytesRangeValue::operator<(const AttributeBytesRangeValue& kroOther) const {
  if (m_lLowValue != kroOther.m_lLowValue) return m_lLowValue < kroOther.m_lLowValue;
  return m_lHighValue < kroOther.m_lHighValue;
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesRangeValue::GetAttributeBytesValueType() const {
  return ABVTE_RANGE;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesRangeValue::Clone() const {
  return std::make_unique<AttributeBytesRangeValue>(*this);
}

bool AttributeBytesRangeValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_RANGE) return false;
  return *this == static_cast<const AttributeBytesRangeValue&>(kroOther);
}

bool AttributeBytesRangeValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_RANGE) return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesRangeValue&>(kroOther);
}

CXString AttributeBytesRangeValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: Low Value=%ld High Value=%ld",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_lLowValue, m_lHighValue);
}

void AttributeBytesRangeValue::Dump(bool) const {}

ByteBuffer AttributeBytesRangeValue::GetValueState() const {
  ByteBuffer bufState = ByteBuffer::createFromLongValue(m_lLowValue);
  bufState.append(ByteBuffer::createFromLongValue(m_lHighValue));
  return bufState;
}

void AttributeBytesRangeValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const LONG lLowValue = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
  const LONG lHighValue = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
  m_lLowValue = lLowValue;
  m_lHighValue = lHighValue;
}

#undef ORDAN_FILE_CATEGORIES
