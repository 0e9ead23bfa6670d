#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesCapabilityId.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesCapabilityId::AttributeBytesCapabilityId() : m_lFeatureId(0), m_sCapabilityType(0) {}

AttributeBytesCapabilityId::AttributeBytesCapabilityId(LONG lFeatureId, SHORT sCapabilityType)
    : m_lFeatureId(lFeatureId), m_sCapabilityType(sCapabilityType) {}

AttributeBytesCapabilityId::AttributeBytesCapabilityId(const AttributeBytesCapabilityId& kroOther)
    : AttributeBytesId(kroOther),
      m_lFeatureId(kroOther.m_lFeatureId),
      m_sCapabilityType(kroOther.m_sCapabilityType) {}

AttributeBytesCapabilityId& AttributeBytesCapabilityId::operator=(
    const AttributeBytesCapabilityId& kroOther) {
  AttributeBytesId::operator=(kroOther);
  m_lFeatureId = kroOther.m_lFeatureId;
  m_sCapabilityType = kroOther.m_sCapabilityType;
  return *this;
}

AttributeBytesCapabilityId::~AttributeBytesCapabilityId() = default;

LONG AttributeBytesCapabilityId::GetFeatureId() const { return m_lFeatureId; }

void AttributeBytesCapabilityId::SetFeatureId(LONG lFeatureId) { m_lFeatureId = lFeatureId; }

SHORT AttributeBytesCapabilityId::GetCapabilityTypeEnum() const { return m_sCapabilityType; }

void AttributeBytesCapabilityId::SetCapabilityTypeEnum(SHORT sCapabilityType) {
  m_sCapabilityType = sCapabilityType;
}

bool AttributeBytesCapabilityId::operator==(const AttributeBytesCapabilityId& kroOther) const {
  return AttributeBytesId::operator==(kroOther) && m_lFeatureId == kroOther.m_lFeatureId &&
         m_sCapabilityType == kroOther.m_sCapabilityType;
}

bool AttributeBytesCapabilityId::operator<(const AttributeBytesCapabilityId& kroOther) const {
  if (m_lFeatureId != kroOther.m_lFeatureId) return m_lFeatureId < kroOther.m_lFeatureId;
  return m_sCapabilityType < kroOther.m_sCapabilityType;
}

AttributeBytesId::AttributeBytesIdEnum AttributeBytesCapabilityId::GetAttributeBytesIdType() const {
  return ABIDE_CAPABILITY;
}

std::unique_ptr<AttributeBytesId> AttributeBytesCapabilityId::Clone() const {
  return std::make_unique<AttributeBytesCapabilityId>(*this);
}

bool AttributeBytesCapabilityId::IsEqual(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_CAPABILITY) return false;
  return *this == static_cast<const AttributeBytesCapabilityId&>(kroOther);
}

bool AttributeBytesCapabilityId::LessThan(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_CAPABILITY) return AttributeBytesId::operator<(kroOther);
  return *this < static_cast<const AttributeBytesCapabilityId&>(kroOther);
}

CXString AttributeBytesCapabilityId::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: feature %ld (0x%x), type %d (0x%x)",
                                      AttributeBytesId::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_lFeatureId, m_lFeatureId, m_sCapabilityType, m_sCapabilityType);
}

void AttributeBytesCapabilityId::Dump(bool) const {}

ByteBuffer AttributeBytesCapabilityId::GetIdentifierState() const {
  // The type goes first, unlike the fields.
  ByteBuffer bufState = ByteBuffer::createFromShortValue(m_sCapabilityType);
  bufState.append(ByteBuffer::createFromLongValue(m_lFeatureId));
  return bufState;
}

void AttributeBytesCapabilityId::WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const SHORT sCapabilityType = ByteBuffer::WalkBufferToGetShort(rpCursor, rdwRemaining);
  const LONG lFeatureId = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
  m_sCapabilityType = sCapabilityType;
  m_lFeatureId = lFeatureId;
}

#undef ORDAN_FILE_CATEGORIES
