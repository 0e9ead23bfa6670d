#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesResolutionValue.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesResolutionValue::AttributeBytesResolutionValue()
    : AttributeBytesValue(true), m_lCrossFeedValue(0), m_lFeedValue(0), m_sUnitsValue(0) {}

AttributeBytesResolutionValue::AttributeBytesResolutionValue(LONG lCrossFeedValue, LONG lFeedValue,
                                                             SHORT sUnitsValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified),
      m_lCrossFeedValue(lCrossFeedValue),
      m_lFeedValue(lFeedValue),
      m_sUnitsValue(sUnitsValue) {}

AttributeBytesResolutionValue::AttributeBytesResolutionValue(const AttributeBytesResolutionValue& kroOther)
    : AttributeBytesValue(kroOther),
      m_lCrossFeedValue(kroOther.m_lCrossFeedValue),
      m_lFeedValue(kroOther.m_lFeedValue),
      m_sUnitsValue(kroOther.m_sUnitsValue) {}

AttributeBytesResolutionValue& AttributeBytesResolutionValue::operator=(
    const AttributeBytesResolutionValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_lCrossFeedValue = kroOther.m_lCrossFeedValue;
  m_lFeedValue = kroOther.m_lFeedValue;
  m_sUnitsValue = kroOther.m_sUnitsValue;
  return *this;
}

AttributeBytesResolutionValue::~AttributeBytesResolutionValue() = default;

void AttributeBytesResolutionValue::GetValue(LONG& rlCrossFeedValue, LONG& rlFeedValue,
                                             SHORT& rsUnitsValue) const {
  rlCrossFeedValue = m_lCrossFeedValue;
  rlFeedValue = m_lFeedValue;
  rsUnitsValue = m_sUnitsValue;
}

void AttributeBytesResolutionValue::SetValue(LONG lCrossFeedValue, LONG lFeedValue, SHORT sUnitsValue) {
  m_lCrossFeedValue = lCrossFeedValue;
  m_lFeedValue = lFeedValue;
  m_sUnitsValue = sUnitsValue;
}

bool AttributeBytesResolutionValue::operator==(const AttributeBytesResolutionValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && m_lCrossFeedValue == kroOther.m_lCrossFeedValue &&
         m_lFeedValue == kroOther.m_lFeedValue && m_sUnitsValue == kroOther.m_sUnitsValue;
}

bool AttributeBytesResolutionValue::operator<(const AttributeBytesResolutionValue& kroOther) const {
  // Feed first; the units take no part.
  if (m_lFeedValue != kroOther.m_lFeedValue) return m_lFeedValue < kroOther.m_lFeedValue;
  return m_lCrossFeedValue < kroOther.m_lCrossFeedValue;
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesResolutionValue::GetAttributeBytesValueType()
    const {
  return ABVTE_RESOLUTION;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesResolutionValue::Clone() const {
  return std::make_unique<AttributeBytesResolutionValue>(*this);
}

bool AttributeBytesResolutionValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_RESOLUTION) return false;
  return *this == static_cast<const AttributeBytesResolutionValue&>(kroOther);
}

bool AttributeBytesResolutionValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_RESOLUTION)
    return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesResolutionValue&>(kroOther);
}

CXString AttributeBytesResolutionValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: Cross-Feed Value=%ld, Feed Value=%ld, Units Value=%ld",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_lCrossFeedValue, m_lFeedValue, m_sUnitsValue);
}

void AttributeBytesResolutionValue::Dump(bool) const {}

ByteBuffer AttributeBytesResolutionValue::GetValueState() const {
  // Feed goes first, unlike the fields.
  ByteBuffer bufState = ByteBuffer::createFromLongValue(m_lFeedValue);
  bufState.append(ByteBuffer::createFromLongValue(m_lCrossFeedValue));
  bufState.append(ByteBuffer::createFromShortValue(m_sUnitsValue));
  return bufState;
}

void AttributeBytesResolutionValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const LONG lFeedValue = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
  const LONG lCrossFeedValue = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
  const SHORT sUnitsValue = ByteBuffer::WalkBufferToGetShort(rpCursor, rdwRemaining);
  m_lFeedValue = lFeedValue;
  m_lCrossFeedValue = lCrossFeedValue;
  m_sUnitsValue = sUnitsValue;
}

#undef ORDAN_FILE_CATEGORIES
