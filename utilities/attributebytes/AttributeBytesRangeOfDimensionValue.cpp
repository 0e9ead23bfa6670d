#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesRangeOfDimensionValue.h"

#include "AttributeBytesDimensionValue.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesRangeOfDimensionValue::AttributeBytesRangeOfDimensionValue()
    : AttributeBytesValue(true),
      m_oMinimum(0.0, Dimension::UNITS_HUNDREDTHS_OF_MMS),
      m_oMaximum(0.0, Dimension::UNITS_HUNDREDTHS_OF_MMS) {}

AttributeBytesRangeOfDimensionValue::AttributeBytesRangeOfDimensionValue(const Dimension& kroMinimum,
                                                                         const Dimension& kroMaximum,
                                                                         bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_oMinimum(kroMinimum), m_oMaximum(kroMaximum) {}

AttributeBytesRangeOfDimensionValue::AttributeBytesRangeOfDimensionValue(
    const AttributeBytesRangeOfDimensionValue& kroOther)
    : AttributeBytesValue(kroOther), m_oMinimum(kroOther.m_oMinimum), m_oMaximum(kroOther.m_oMaximum) {}

AttributeBytesRangeOfDimensionValue& AttributeBytesRangeOfDimensionValue::operator=(
    const AttributeBytesRangeOfDimensionValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_oMinimum = kroOther.m_oMinimum;
  m_oMaximum = kroOther.m_oMaximum;
  return *this;
}

AttributeBytesRangeOfDimensionValue::~AttributeBytesRangeOfDimensionValue() = default;

void AttributeBytesRangeOfDimensionValue::GetValue(Dimension& roMinimum, Dimension& roMaximum) const {
  roMinimum = m_oMinimum;
  roMaximum = m_oMaximum;
}

void AttributeBytesRangeOfDimensionValue::SetValue(const Dimension& kroMinimum, const Dimension& kroMaximum) {
  m_oMinimum = kroMinimum;
  m_oMaximum = kroMaximum;
}

bool AttributeBytesRangeOfDimensionValue::operator==(
    const AttributeBytesRangeOfDimensionValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) &&
         AttributeBytesDimensionValue::CompareLengths(m_oMinimum, kroOther.m_oMinimum) == 0 &&
         AttributeBytesDimensionValue::CompareLengths(m_oMaximum, kroOther.m_oMaximum) == 0;
}

bool AttributeBytesRangeOfDimensionValue::operator<(
    const AttributeBytesRangeOfDimensionValue& kroOther) const {
  const int iMinimum = AttributeBytesDimensionValue::CompareLengths(m_oMinimum, kroOther.m_oMinimum);
  if (iMinimum != 0) return iMinimum < 0;
  return AttributeBytesDimensionValue::CompareLengths(m_oMaximum, kroOther.m_oMaximum) < 0;
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesRangeOfDimensionValue::GetAttributeBytesValueType()
    const {
  return ABVTE_RANGEOFDIMENSION;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesRangeOfDimensionValue::Clone() const {
  return std::make_unique<AttributeBytesRangeOfDimensionValue>(*this);
}

bool AttributeBytesRangeOfDimensionValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_RANGEOFDIMENSION) return false;
  return *this == static_cast<const AttributeBytesRangeOfDimensionValue&>(kroOther);
}

bool AttributeBytesRangeOfDimensionValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_RANGEOFDIMENSION)
    return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesRangeOfDimensionValue&>(kroOther);
}

CXString AttributeBytesRangeOfDimensionValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: [%s, %s]",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_oMinimum.GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_oMaximum.GetDumpDisplayString(fDetailed).GetLpcwstr());
}

void AttributeBytesRangeOfDimensionValue::Dump(bool) const {}

ByteBuffer AttributeBytesRangeOfDimensionValue::GetValueState() const {
  ByteBuffer bufState =
      ByteBuffer::createFromLongValue(AttributeBytesDimensionValue::GetLengthState(m_oMinimum));
  bufState.append(ByteBuffer::createFromLongValue(AttributeBytesDimensionValue::GetLengthState(m_oMaximum)));
  return bufState;
}

void AttributeBytesRangeOfDimensionValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const LONG lMinimum = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
  const LONG lMaximum = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
  m_oMinimum = Dimension(static_cast<double>(lMinimum), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  m_oMaximum = Dimension(static_cast<double>(lMaximum), Dimension::UNITS_THOUSANDTHS_OF_MMS);
}

#undef ORDAN_FILE_CATEGORIES
