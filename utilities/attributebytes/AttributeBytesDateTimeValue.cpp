#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesDateTimeValue.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesDateTimeValue::AttributeBytesDateTimeValue() : AttributeBytesValue(true) {}

AttributeBytesDateTimeValue::AttributeBytesDateTimeValue(const UtcTime& kroValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_oValue(kroValue) {}

AttributeBytesDateTimeValue::AttributeBytesDateTimeValue(const AttributeBytesDateTimeValue& kroOther)
    : AttributeBytesValue(kroOther), m_oValue(kroOther.m_oValue) {}

AttributeBytesDateTimeValue& AttributeBytesDateTimeValue::operator=(
    const AttributeBytesDateTimeValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_oValue = kroOther.m_oValue;
  return *this;
}

AttributeBytesDateTimeValue::~AttributeBytesDateTimeValue() = default;

UtcTime AttributeBytesDateTimeValue::GetValue() const { return m_oValue; }

void AttributeBytesDateTimeValue::SetValue(const UtcTime& kroValue) { m_oValue = kroValue; }

bool AttributeBytesDateTimeValue::operator==(const AttributeBytesDateTimeValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && m_oValue == kroOther.m_oValue;
}

bool AttributeBytesDateTimeValue::operator<(const AttributeBytesDateTimeValue& kroOther) const {
  return m_oValue < kroOther.m_oValue;
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesDateTimeValue::GetAttributeBytesValueType() const {
  return ABVTE_DATETIME;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesDateTimeValue::Clone() const {
  return std::make_unique<AttributeBytesDateTimeValue>(*this);
}

bool AttributeBytesDateTimeValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_DATETIME) return false;
  return *this == static_cast<const AttributeBytesDateTimeValue&>(kroOther);
}

bool AttributeBytesDateTimeValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_DATETIME)
    return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesDateTimeValue&>(kroOther);
}

CXString AttributeBytesDateTimeValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: Value='%s'",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_oValue.GetDumpDisplayString(fDetailed).GetLpcwstr());
}

void AttributeBytesDateTimeValue::Dump(bool) const {}

ByteBuffer AttributeBytesDateTimeValue::GetValueState() const {
  return ByteBuffer::createFromTime64Value(m_oValue.GetAsTime64());
}

void AttributeBytesDateTimeValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  // Seconds the runtime cannot break down leave the time as it was.
  m_oValue.SetWithTime64(ByteBuffer::WalkBufferToGetTime64(rpCursor, rdwRemaining));
}

#undef ORDAN_FILE_CATEGORIES
