#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesDataBlobValue.h"

#include <algorithm>

#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesDataBlobValue::AttributeBytesDataBlobValue() : AttributeBytesValue(true) {}

AttributeBytesDataBlobValue::AttributeBytesDataBlobValue(const ByteBuffer& kbufValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_bufValue(kbufValue) {}

AttributeBytesDataBlobValue::AttributeBytesDataBlobValue(const AttributeBytesDataBlobValue& kroOther)
    : AttributeBytesValue(kroOther), m_bufValue(kroOther.m_bufValue) {}

AttributeBytesDataBlobValue& AttributeBytesDataBlobValue::operator=(
    const AttributeBytesDataBlobValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_bufValue = kroOther.m_bufValue;
  return *this;
}

AttributeBytesDataBlobValue::~AttributeBytesDataBlobValue() = default;

void AttributeBytesDataBlobValue::GetValue(ByteBuffer& rbufValue) const { rbufValue = m_bufValue; }

void AttributeBytesDataBlobValue::SetValue(const ByteBuffer& kbufValue) { m_bufValue = kbufValue; }

bool AttributeBytesDataBlobValue::operator==(const AttributeBytesDataBlobValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && m_bufValue.size() == kroOther.m_bufValue.size() &&
         std::equal(m_bufValue.begin(), m_bufValue.end(), kroOther.m_bufValue.begin());
}

bool AttributeBytesDataBlobValue::operator<(const AttributeBytesDataBlobValue& kroOther) const {
  // Unsigned bytes; a prefix comes first.
  return std::lexicographical_compare(m_bufValue.begin(), m_bufValue.end(), kroOther.m_bufValue.begin(),
                                      kroOther.m_bufValue.end());
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesDataBlobValue::GetAttributeBytesValueType() const {
  return ABVTE_DATABLOB;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesDataBlobValue::Clone() const {
  return std::make_unique<AttributeBytesDataBlobValue>(*this);
}

bool AttributeBytesDataBlobValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_DATABLOB) return false;
  return *this == static_cast<const AttributeBytesDataBlobValue&>(kroOther);
}

bool AttributeBytesDataBlobValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_DATABLOB)
    return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesDataBlobValue&>(kroOther);
}

CXString AttributeBytesDataBlobValue::GetDumpDisplayString(bool fDetailed) const {
  const LONG lSize = static_cast<LONG>(m_bufValue.getDword());
  if (m_bufValue.size() < 80)
    return OrdanUtilities::formatString(u"%s: Value=%ld bytes, '%s'",
                                        AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                        lSize, m_bufValue.getAsStringValue().GetLpcwstr());
  return OrdanUtilities::formatString(
      u"%s: Value=%ld bytes", AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(), lSize);
}

void AttributeBytesDataBlobValue::Dump(bool) const {}

ByteBuffer AttributeBytesDataBlobValue::GetValueState() const {
  // Refuses a blob whose size does not fit its 32-bit count.
  return ByteBuffer::createCountedBytesFormat(m_bufValue);
}

void AttributeBytesDataBlobValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  ByteBuffer bufValue;
  ByteBuffer::WalkBufferToGetCountedBytes(rpCursor, rdwRemaining, bufValue);
  m_bufValue = std::move(bufValue);
}

#undef ORDAN_FILE_CATEGORIES
