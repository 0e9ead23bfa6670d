#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesNewValueId.h"

#include "ByteBuffer.h"
#include "OrdanUtilities.h"

AttributeBytesNewValueId::AttributeBytesNewValueId() = default;

AttributeBytesNewValueId::AttributeBytesNewValueId(const CXString& kcsKeyword) : m_csKeyword(kcsKeyword) {}

AttributeBytesNewValueId::AttributeBytesNewValueId(const AttributeBytesNewValueId& kroOther)
    : AttributeBytesId(kroOther), m_csKeyword(kroOther.m_csKeyword) {}

AttributeBytesNewValueId& AttributeBytesNewValueId::operator=(const AttributeBytesNewValueId& kroOther) {
  AttributeBytesId::operator=(kroOther);
  m_csKeyword = kroOther.m_csKeyword;
  return *this;
}

AttributeBytesNewValueId::~AttributeBytesNewValueId() = default;

CXString AttributeBytesNewValueId::GetNewValueId() const { return m_csKeyword; }

void AttributeBytesNewValueId::SetNewValueId(const CXString& kcsKeyword) { m_csKeyword = kcsKeyword; }

bool AttributeBytesNewValueId::operator==(const AttributeBytesNewValueId& kroOther) const {
  return AttributeBytesId::operator==(kroOther) && CompareKeywords(m_csKeyword, kroOther.m_csKeyword) == 0;
}

bool AttributeBytesNewValueId::operator<(const AttributeBytesNewValueId& kroOther) const {
  return CompareKeywords(m_csKeyword, kroOther.m_csKeyword) < 0;
}

AttributeBytesId::AttributeBytesIdEnum AttributeBytesNewValueId::GetAttributeBytesIdType() const {
  return ABIDE_NEWVALUE;
}

std::unique_ptr<AttributeBytesId> AttributeBytesNewValueId::Clone() const {
  return std::make_unique<AttributeBytesNewValueId>(*this);
}

bool AttributeBytesNewValueId::IsEqual(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_NEWVALUE) return false;
  return *this == static_cast<const AttributeBytesNewValueId&>(kroOther);
}

bool AttributeBytesNewValueId::LessThan(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_NEWVALUE) return AttributeBytesId::operator<(kroOther);
  return *this < static_cast<const AttributeBytesNewValueId&>(kroOther);
}

CXString AttributeBytesNewValueId::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(
      u"%s: %s", AttributeBytesId::GetDumpDisplayString(fDetailed).GetLpcwstr(), m_csKeyword.GetLpcwstr());
}

void AttributeBytesNewValueId::Dump(bool) const {}

ByteBuffer AttributeBytesNewValueId::GetIdentifierState() const {
  return ByteBuffer::createCountedStringFormatFromString(m_csKeyword);
}

void AttributeBytesNewValueId::WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_csKeyword = ByteBuffer::WalkBufferToGetCountedString(rpCursor, rdwRemaining);
}

#undef ORDAN_FILE_CATEGORIES
