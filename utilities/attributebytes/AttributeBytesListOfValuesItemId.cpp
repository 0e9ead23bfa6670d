#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesListOfValuesItemId.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesListOfValuesItemId::AttributeBytesListOfValuesItemId() : m_lIndexValue(0) {}

AttributeBytesListOfValuesItemId::AttributeBytesListOfValuesItemId(LONG lIndexValue)
    : m_lIndexValue(lIndexValue) {}

AttributeBytesListOfValuesItemId::AttributeBytesListOfValuesItemId(
    const AttributeBytesListOfValuesItemId& kroOther)
    : AttributeBytesId(kroOther), m_lIndexValue(kroOther.m_lIndexValue) {}

AttributeBytesListOfValuesItemId& AttributeBytesListOfValuesItemId::operator=(
    const AttributeBytesListOfValuesItemId& kroOther) {
  AttributeBytesId::operator=(kroOther);
  m_lIndexValue = kroOther.m_lIndexValue;
  return *this;
}

AttributeBytesListOfValuesItemId::~AttributeBytesListOfValuesItemId() = default;

LONG AttributeBytesListOfValuesItemId::GetIndexValue() const { return m_lIndexValue; }

void AttributeBytesListOfValuesItemId::SetIndexValue(LONG lIndexValue) { m_lIndexValue = lIndexValue; }

bool AttributeBytesListOfValuesItemId::operator==(const AttributeBytesListOfValuesItemId& kroOther) const {
  return AttributeBytesId::operator==(kroOther) && m_lIndexValue == kroOther.m_lIndexValue;
}

bool AttributeBytesListOfValuesItemId::operator<(const AttributeBytesListOfValuesItemId& kroOther) const {
  return m_lIndexValue < kroOther.m_lIndexValue;
}

AttributeBytesId::AttributeBytesIdEnum AttributeBytesListOfValuesItemId::GetAttributeBytesIdType() const {
  return ABIDE_LISTOFVALUESITEM;
}

std::unique_ptr<AttributeBytesId> AttributeBytesListOfValuesItemId::Clone() const {
  return std::make_unique<AttributeBytesListOfValuesItemId>(*this);
}

bool AttributeBytesListOfValuesItemId::IsEqual(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_LISTOFVALUESITEM) return false;
  return *this == static_cast<const AttributeBytesListOfValuesItemId&>(kroOther);
}

bool AttributeBytesListOfValuesItemId::LessThan(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_LISTOFVALUESITEM)
    return AttributeBytesId::operator<(kroOther);
  return *this < static_cast<const AttributeBytesListOfValuesItemId&>(kroOther);
}

CXString AttributeBytesListOfValuesItemId::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(
      u"%s: index %ld", AttributeBytesId::GetDumpDisplayString(fDetailed).GetLpcwstr(), m_lIndexValue);
}

void AttributeBytesListOfValuesItemId::Dump(bool) const {}

ByteBuffer AttributeBytesListOfValuesItemId::GetIdentifierState() const {
  return ByteBuffer::createFromLongValue(m_lIndexValue);
}

void AttributeBytesListOfValuesItemId::WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_lIndexValue = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
}

void AttributeBytesListOfValuesItemId::AppendIdentifierState(ByteBuffer& rbufState) const { rbufState.appendLongValue(m_lIndexValue); }

#undef ORDAN_FILE_CATEGORIES
