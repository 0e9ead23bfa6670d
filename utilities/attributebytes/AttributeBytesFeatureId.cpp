#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesFeatureId.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesFeatureId::AttributeBytesFeatureId() : m_lFeatureId(0) {}

AttributeBytesFeatureId::AttributeBytesFeatureId(LONG lFeatureId) : m_lFeatureId(lFeatureId) {}

AttributeBytesFeatureId::AttributeBytesFeatureId(const AttributeBytesFeatureId& kroOther)
    : AttributeBytesId(kroOther), m_lFeatureId(kroOther.m_lFeatureId) {}

AttributeBytesFeatureId& AttributeBytesFeatureId::operator=(const AttributeBytesFeatureId& kroOther) {
  AttributeBytesId::operator=(kroOther);
  m_lFeatureId = kroOther.m_lFeatureId;
  return *this;
}

AttributeBytesFeatureId::~AttributeBytesFeatureId() = default;

LONG AttributeBytesFeatureId::GetFeatureId() const { return m_lFeatureId; }

void AttributeBytesFeatureId::SetFeatureId(LONG lFeatureId) { m_lFeatureId = lFeatureId; }

bool AttributeBytesFeatureId::operator==(const AttributeBytesFeatureId& kroOther) const {
  return AttributeBytesId::operator==(kroOther) && m_lFeatureId == kroOther.m_lFeatureId;
}

bool AttributeBytesFeatureId::operator<(const AttributeBytesFeatureId& kroOther) const {
  return m_lFeatureId < kroOther.m_lFeatureId;
}

AttributeBytesId::AttributeBytesIdEnum AttributeBytesFeatureId::GetAttributeBytesIdType() const {
  return ABIDE_FEATURE;
}

std::unique_ptr<AttributeBytesId> AttributeBytesFeatureId::Clone() const {
  return std::make_unique<AttributeBytesFeatureId>(*this);
}

bool AttributeBytesFeatureId::IsEqual(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_FEATURE) return false;
  return *this == static_cast<const AttributeBytesFeatureId&>(kroOther);
}

bool AttributeBytesFeatureId::LessThan(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_FEATURE) return AttributeBytesId::operator<(kroOther);
  return *this < static_cast<const AttributeBytesFeatureId&>(kroOther);
}

CXString AttributeBytesFeatureId::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: %ld (0x%lx)",
                                      AttributeBytesId::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_lFeatureId, m_lFeatureId);
}

void AttributeBytesFeatureId::Dump(bool) const {}

ByteBuffer AttributeBytesFeatureId::GetIdentifierState() const {
  return ByteBuffer::createFromLongValue(m_lFeatureId);
}

void AttributeBytesFeatureId::WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_lFeatureId = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
}

void AttributeBytesFeatureId::AppendIdentifierState(ByteBuffer& rbufState) const { rbufState.appendLongValue(m_lFeatureId); }

#undef ORDAN_FILE_CATEGORIES
