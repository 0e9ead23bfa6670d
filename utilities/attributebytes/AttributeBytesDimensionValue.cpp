#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesDimensionValue.h"

#include <cmath>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

AttributeBytesDimensionValue::AttributeBytesDimensionValue()
    : AttributeBytesValue(true), m_oValue(0.0, Dimension::UNITS_HUNDREDTHS_OF_MMS) {}

AttributeBytesDimensionValue::AttributeBytesDimensionValue(const Dimension& kroValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_oValue(kroValue) {}

AttributeBytesDimensionValue::AttributeBytesDimensionValue(const AttributeBytesDimensionValue& kroOther)
    : AttributeBytesValue(kroOther), m_oValue(kroOther.m_oValue) {}

AttributeBytesDimensionValue& AttributeBytesDimensionValue::operator=(
    const AttributeBytesDimensionValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_oValue = kroOther.m_oValue;
  return *this;
}

AttributeBytesDimensionValue::~AttributeBytesDimensionValue() = default;

Dimension AttributeBytesDimensionValue::GetValue() const { return m_oValue; }

void AttributeBytesDimensionValue::SetValue(const Dimension& kroValue) { m_oValue = kroValue; }

bool AttributeBytesDimensionValue::operator==(const AttributeBytesDimensionValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && CompareLengths(m_oValue, kroOther.m_oValue) == 0;
}

bool AttributeBytesDimensionValue::operator<(const AttributeBytesDimensionValue& kroOther) const {
  return CompareLengths(m_oValue, kroOther.m_oValue) < 0;
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesDimensionValue::GetAttributeBytesValueType()
    const {
  return ABVTE_DIMENSION;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesDimensionValue::Clone() const {
  return std::make_unique<AttributeBytesDimensionValue>(*this);
}

bool AttributeBytesDimensionValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_DIMENSION) return false;
  return *this == static_cast<const AttributeBytesDimensionValue&>(kroOther);
}

bool AttributeBytesDimensionValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_DIMENSION)
    return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesDimensionValue&>(kroOther);
}

CXString AttributeBytesDimensionValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: Value=%s",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_oValue.GetDumpDisplayString(fDetailed).GetLpcwstr());
}

void AttributeBytesDimensionValue::Dump(bool) const {}

ByteBuffer AttributeBytesDimensionValue::GetValueState() const {
  return ByteBuffer::createFromLongValue(GetLengthState(m_oValue));
}

void AttributeBytesDimensionValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const LONG lThousandths = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
  m_oValue = Dimension(static_cast<double>(lThousandths), Dimension::UNITS_THOUSANDTHS_OF_MMS);
}

namespace {

// Whole thousandths of a millimetre, halves away from zero. Lengths outside
// what the rounding handles keep their raw value (compared, never written).
double RoundedThousandths(const Dimension& kroLength) {
  const double dRaw = kroLength.GetDoubleValue(Dimension::UNITS_THOUSANDTHS_OF_MMS);
  if (!(dRaw > -2147483648.5 && dRaw < 2147483647.5)) return dRaw;
  return std::trunc(Number::Round(dRaw, 0, 0.499999));
}

}  // namespace

LONG AttributeBytesDimensionValue::GetLengthState(const Dimension& kroLength) {
  const double dRaw = kroLength.GetDoubleValue(Dimension::UNITS_THOUSANDTHS_OF_MMS);
  // A length the field cannot hold would read back as another length.
  if (!(dRaw > -2147483648.5 && dRaw < 2147483647.5))
    X_THROW(ExceptionInvalidArgument,
            u"The length %s does not fit the 32-bit field of thousandths of a millimetre it is stored in.",
            kroLength.GetDumpDisplayString(false).GetLpcwstr());
  return static_cast<LONG>(RoundedThousandths(kroLength));
}

int AttributeBytesDimensionValue::CompareLengths(const Dimension& kroA, const Dimension& kroB) {
  const double dA = RoundedThousandths(kroA);
  const double dB = RoundedThousandths(kroB);
  // Not-a-number sorts first and equals itself, so the order stays strict.
  const bool fNanA = std::isnan(dA);
  const bool fNanB = std::isnan(dB);
  if (fNanA || fNanB) return fNanA == fNanB ? 0 : (fNanA ? -1 : 1);
  return dA < dB ? -1 : (dB < dA ? 1 : 0);
}

#undef ORDAN_FILE_CATEGORIES
