#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesNewCapabilityId.h"

#include "ByteBuffer.h"
#include "OrdanUtilities.h"

AttributeBytesNewCapabilityId::AttributeBytesNewCapabilityId() : m_sCapabilityType(0) {}

AttributeBytesNewCapabilityId::AttributeBytesNewCapabilityId(const CXString& kcsFeatureKeyword,
                                                             SHORT sCapabilityType)
    : m_csFeatureKeyword(kcsFeatureKeyword), m_sCapabilityType(sCapabilityType) {}

AttributeBytesNewCapabilityId::AttributeBytesNewCapabilityId(const AttributeBytesNewCapabilityId& kroOther)
    : AttributeBytesId(kroOther),
      m_csFeatureKeyword(kroOther.m_csFeatureKeyword),
      m_sCapabilityType(kroOther.m_sCapabilityType) {}

AttributeBytesNewCapabilityId& AttributeBytesNewCapabilityId::operator=(
    const AttributeBytesNewCapabilityId& kroOther) {
  AttributeBytesId::operator=(kroOther);
  m_csFeatureKeyword = kroOther.m_csFeatureKeyword;
  m_sCapabilityType = kroOther.m_sCapabilityType;
  return *this;
}

AttributeBytesNewCapabilityId::~AttributeBytesNewCapabilityId() = default;

CXString AttributeBytesNewCapabilityId::GetNewFeatureId() const { return m_csFeatureKeyword; }

void AttributeBytesNewCapabilityId::SetNewFeatureId(const CXString& kcsFeatureKeyword) {
  m_csFeatureKeyword = kcsFeatureKeyword;
}

SHORT AttributeBytesNewCapabilityId::GetCapabilityTypeEnum() const { return m_sCapabilityType; }

void AttributeBytesNewCapabilityId::SetCapabilityTypeEnum(SHORT sCapabilityType) {
  m_sCapabilityType = sCapabilityType;
}

bool AttributeBytesNewCapabilityId::operator==(const AttributeBytesNewCapabilityId& kroOther) const {
  return AttributeBytesId::operator==(kroOther) &&
         CompareKeywords(m_csFeatureKeyword, kroOther.m_csFeatureKeyword) == 0 &&
         m_sCapabilityType == kroOther.m_sCapabilityType;
}

bool AttributeBytesNewCapabilityId::operator<(const AttributeBytesNewCapabilityId& kroOther) const {
  const int iCompare = CompareKeywords(m_csFeatureKeyword, kroOther.m_csFeatureKeyword);
  if (iCompare != 0) return iCompare < 0;
  return m_sCapabilityType < kroOther.m_sCapabilityType;
}

AttributeBytesId::AttributeBytesIdEnum AttributeBytesNewCapabilityId::GetAttributeBytesIdType() const {
  return ABIDE_NEWCAPABILITY;
}

std::unique_ptr<AttributeBytesId> AttributeBytesNewCapabilityId::Clone() const {
  return std::make_unique<AttributeBytesNewCapabilityId>(*this);
}

bool AttributeBytesNewCapabilityId::IsEqual(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_NEWCAPABILITY) return false;
  return *this == static_cast<const AttributeBytesNewCapabilityId&>(kroOther);
}

bool AttributeBytesNewCapabilityId::LessThan(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_NEWCAPABILITY) return AttributeBytesId::operator<(kroOther);
  return *this < static_cast<const AttributeBytesNewCapabilityId&>(kroOther);
}

CXString AttributeBytesNewCapabilityId::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: feature %s, type %d (0x%x)",
                                      AttributeBytesId::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_csFeatureKeyword.GetLpcwstr(), m_sCapabilityType, m_sCapabilityType);
}

void AttributeBytesNewCapabilityId::Dump(bool) const {}

ByteBuffer AttributeBytesNewCapabilityId::GetIdentifierState() const {
  // The type goes first, unlike the fields.
  ByteBuffer bufState = ByteBuffer::createFromShortValue(m_sCapabilityType);
  bufState.append(ByteBuffer::createCountedStringFormatFromString(m_csFeatureKeyword));
  return bufState;
}

void AttributeBytesNewCapabilityId::WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const SHORT sCapabilityType = ByteBuffer::WalkBufferToGetShort(rpCursor, rdwRemaining);
  CXString csFeatureKeyword = ByteBuffer::WalkBufferToGetCountedString(rpCursor, rdwRemaining);
  m_sCapabilityType = sCapabilityType;
  m_csFeatureKeyword = csFeatureKeyword;
}

#undef ORDAN_FILE_CATEGORIES
