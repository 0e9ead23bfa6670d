#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesNameSpacesId.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesNameSpacesId::AttributeBytesNameSpacesId() : m_lNameSpaceId(0) {}

AttributeBytesNameSpacesId::AttributeBytesNameSpacesId(LONG lNameSpaceId) : m_lNameSpaceId(lNameSpaceId) {}

AttributeBytesNameSpacesId::AttributeBytesNameSpacesId(const AttributeBytesNameSpacesId& kroOther)
    : AttributeBytesId(kroOther), m_lNameSpaceId(kroOther.m_lNameSpaceId) {}

AttributeBytesNameSpacesId& AttributeBytesNameSpacesId::operator=(
    const AttributeBytesNameSpacesId& kroOther) {
  AttributeBytesId::operator=(kroOther);
  m_lNameSpaceId = kroOther.m_lNameSpaceId;
  return *this;
}

AttributeBytesNameSpacesId::~AttributeBytesNameSpacesId() = default;

LONG AttributeBytesNameSpacesId::GetNameSpaceId() const { return m_lNameSpaceId; }

void AttributeBytesNameSpacesId::SetNameSpaceId(LONG lNameSpaceId) { m_lNameSpaceId = lNameSpaceId; }

bool AttributeBytesNameSpacesId::operator==(const AttributeBytesNameSpacesId& kroOther) const {
  return AttributeBytesId::operator==(kroOther) && m_lNameSpaceId == kroOther.m_lNameSpaceId;
}

bool AttributeBytesNameSpacesId::operator<(const AttributeBytesNameSpacesId& kroOther) const {
  return m_lNameSpaceId < kroOther.m_lNameSpaceId;
}

AttributeBytesId::AttributeBytesIdEnum AttributeBytesNameSpacesId::GetAttributeBytesIdType() const {
  return ABIDE_NAMESPACE;
}

std::unique_ptr<AttributeBytesId> AttributeBytesNameSpacesId::Clone() const {
  return std::make_unique<AttributeBytesNameSpacesId>(*this);
}

bool AttributeBytesNameSpacesId::IsEqual(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_NAMESPACE) return false;
  return *this == static_cast<const AttributeBytesNameSpacesId&>(kroOther);
}

bool AttributeBytesNameSpacesId::LessThan(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_NAMESPACE) return AttributeBytesId::operator<(kroOther);
  return *this < static_cast<const AttributeBytesNameSpacesId&>(kroOther);
}

CXString AttributeBytesNameSpacesId::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(
      u"%s: %ld", AttributeBytesId::GetDumpDisplayString(fDetailed).GetLpcwstr(), m_lNameSpaceId);
}

void AttributeBytesNameSpacesId::Dump(bool) const {}

ByteBuffer AttributeBytesNameSpacesId::GetIdentifierState() const {
  return ByteBuffer::createFromLongValue(m_lNameSpaceId);
}

void AttributeBytesNameSpacesId::WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_lNameSpaceId = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
}

#undef ORDAN_FILE_CATEGORIES
