#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesStringValue.h"

#include "AttributeBytesId.h"
#include "ByteBuffer.h"
#include "OrdanUtilities.h"

AttributeBytesStringValue::AttributeBytesStringValue() : AttributeBytesValue(true) {}

AttributeBytesStringValue::AttributeBytesStringValue(const CXString& kcsValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_csValue(kcsValue) {}

AttributeBytesStringValue::AttributeBytesStringValue(const AttributeBytesStringValue& kroOther)
    : AttributeBytesValue(kroOther), m_csValue(kroOther.m_csValue) {}

AttributeBytesStringValue& AttributeBytesStringValue::operator=(const AttributeBytesStringValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_csValue = kroOther.m_csValue;
  return *this;
}

AttributeBytesStringValue::~AttributeBytesStringValue() = default;

CXString AttributeBytesStringValue::GetValue() const { return m_csValue; }

void AttributeBytesStringValue::SetValue(const CXString& kcsValue) { m_csValue = kcsValue; }

bool AttributeBytesStringValue::operator==(const AttributeBytesStringValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) &&
         AttributeBytesId::CompareKeywords(m_csValue, kroOther.m_csValue) == 0;
}

bool AttributeBytesStringValue::operator<(const AttributeBytesStringValue& kroOther) const {
  return AttributeBytesId::CompareKeywords(m_csValue, kroOther.m_csValue) < 0;
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesStringValue::GetAttributeBytesValueType() const {
  return ABVTE_STRING;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesStringValue::Clone() const {
  return std::make_unique<AttributeBytesStringValue>(*this);
}

bool AttributeBytesStringValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_STRING) return false;
  return *this == static_cast<const AttributeBytesStringValue&>(kroOther);
}

bool AttributeBytesStringValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_STRING) return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesStringValue&>(kroOther);
}

CXString AttributeBytesStringValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: Value='%s'",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_csValue.GetLpcwstr());
}

void AttributeBytesStringValue::Dump(bool) const {}

ByteBuffer AttributeBytesStringValue::GetValueState() const {
  // Refuses a string over 32767 units, which no reader could read back.
  return ByteBuffer::createCountedStringFormatFromString(m_csValue);
}

void AttributeBytesStringValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_csValue = ByteBuffer::WalkBufferToGetCountedString(rpCursor, rdwRemaining);
}

#undef ORDAN_FILE_CATEGORIES
