#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesNewFeatureId.h"

#include "ByteBuffer.h"
#include "OrdanUtilities.h"

AttributeBytesNewFeatureId::AttributeBytesNewFeatureId() = default;

AttributeBytesNewFeatureId::AttributeBytesNewFeatureId(const CXString& kcsKeyword)
    : m_csKeyword(kcsKeyword) {}

AttributeBytesNewFeatureId::AttributeBytesNewFeatureId(const AttributeBytesNewFeatureId& kroOther)
    : AttributeBytesId(kroOther), m_csKeyword(kroOther.m_csKeyword) {}

AttributeBytesNewFeatureId& AttributeBytesNewFeatureId::operator=(
    const AttributeBytesNewFeatureId& kroOther) {
  AttributeBytesId::operator=(kroOther);
  m_csKeyword = kroOther.m_csKeyword;
  return *this;
}

AttributeBytesNewFeatureId::~AttributeBytesNewFeatureId() = default;

CXString AttributeBytesNewFeatureId::GetNewFeatureId() const { return m_csKeyword; }

void AttributeBytesNewFeatureId::SetNewFeatureId(const CXString& kcsKeyword) { m_csKeyword = kcsKeyword; }

bool AttributeBytesNewFeatureId::operator==(const AttributeBytesNewFeatureId& kroOther) const {
  return AttributeBytesId::operator==(kroOther) && CompareKeywords(m_csKeyword, kroOther.m_csKeyword) == 0;
}

bool AttributeBytesNewFeatureId::operator<(const AttributeBytesNewFeatureId& kroOther) const {
  return CompareKeywords(m_csKeyword, kroOther.m_csKeyword) < 0;
}

AttributeBytesId::AttributeBytesIdEnum AttributeBytesNewFeatureId::GetAttributeBytesIdType() const {
  return ABIDE_NEWFEATURE;
}

std::unique_ptr<AttributeBytesId> AttributeBytesNewFeatureId::Clone() const {
  return std::make_unique<AttributeBytesNewFeatureId>(*this);
}

bool AttributeBytesNewFeatureId::IsEqual(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_NEWFEATURE) return false;
  return *this == static_cast<const AttributeBytesNewFeatureId&>(kroOther);
}

bool AttributeBytesNewFeatureId::LessThan(const AttributeBytesId& kroOther) const {
  if (kroOther.GetAttributeBytesIdType() != ABIDE_NEWFEATURE) return AttributeBytesId::operator<(kroOther);
  return *this < static_cast<const AttributeBytesNewFeatureId&>(kroOther);
}

CXString AttributeBytesNewFeatureId::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(
      u"%s: %s", AttributeBytesId::GetDumpDisplayString(fDetailed).GetLpcwstr(), m_csKeyword.GetLpcwstr());
}

void AttributeBytesNewFeatureId::Dump(bool) const {}

ByteBuffer AttributeBytesNewFeatureId::GetIdentifierState() const {
  return ByteBuffer::createCountedStringFormatFromString(m_csKeyword);
}

void AttributeBytesNewFeatureId::WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_csKeyword = ByteBuffer::WalkBufferToGetCountedString(rpCursor, rdwRemaining);
}

#undef ORDAN_FILE_CATEGORIES
