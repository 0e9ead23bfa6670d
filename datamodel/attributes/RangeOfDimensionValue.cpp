#include "RangeOfDimensionValue.h"

#include <utility>
#include "CoreDllPerThreadStorage.h"

RangeOfDimensionValue::RangeOfDimensionValue() : AttributeValue(AVTE_RANGEOFDIMENSION, false), m_oLowerBound(), m_oUpperBound() {}
RangeOfDimensionValue::RangeOfDimensionValue(const Dimension& kroLowerBound, const Dimension& kroUpperBound) : AttributeValue(AVTE_RANGEOFDIMENSION, true), m_oLowerBound(kroLowerBound), m_oUpperBound(kroUpperBound) {
  Normalize();
}
RangeOfDimensionValue::RangeOfDimensionValue(const RangeOfDimensionValue& kroOther) : AttributeValue(kroOther), m_oLowerBound(kroOther.m_oLowerBound), m_oUpperBound(kroOther.m_oUpperBound) {}
RangeOfDimensionValue::~RangeOfDimensionValue() = default;

CXString RangeOfDimensionValue::GetAsQtsyString() const {
  return CXString::FormatString(u"%sx%s", m_oLowerBound.GetStringValue(Dimension::UNITS_HUNDREDTHS_OF_MMS, 0, 0.499999, false, true).GetLpcwstr(), m_oUpperBound.GetStringValue(Dimension::UNITS_HUNDREDTHS_OF_MMS, 0, 0.499999, false, true).GetLpcwstr());
}

OdqUniquePtr<AttributeValue> RangeOfDimensionValue::Clone() const { return OdqUniquePtr<AttributeValue>(new RangeOfDimensionValue(*this)); }

bool RangeOfDimensionValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_RANGEOFDIMENSION) return false;
  const RangeOfDimensionValue& ko = static_cast<const RangeOfDimensionValue&>(kroOther);
  return IsSpecified() == ko.IsSpecified() && m_oLowerBound == ko.m_oLowerBound && m_oUpperBound == ko.m_oUpperBound;
}

bool RangeOfDimensionValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_RANGEOFDIMENSION) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const RangeOfDimensionValue& ko = static_cast<const RangeOfDimensionValue&>(kroOther);
  return m_oLowerBound < ko.m_oLowerBound || (m_oLowerBound == ko.m_oLowerBound && m_oUpperBound < ko.m_oUpperBound);
}

bool RangeOfDimensionValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_RANGEOFDIMENSION) return false;
  if (&kroOther == this) return true;
  const RangeOfDimensionValue& ko = static_cast<const RangeOfDimensionValue&>(kroOther);
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_oLowerBound = ko.m_oLowerBound;
  m_oUpperBound = ko.m_oUpperBound;
  return true;
}

CXString RangeOfDimensionValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  return CXString::FormatString(u"%s: (%s, %s)", csBase.GetLpcwstr(), m_oLowerBound.GetDumpDisplayString(fVerbose).GetLpcwstr(), m_oUpperBound.GetDumpDisplayString(fVerbose).GetLpcwstr());
}

void RangeOfDimensionValue::Normalize() {
  if (m_oUpperBound < m_oLowerBound) std::swap(m_oLowerBound, m_oUpperBound);
}

void* RangeOfDimensionValue::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_RANGEOFDIMENSIONVALUE, size);
}

void RangeOfDimensionValue::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_RANGEOFDIMENSIONVALUE, pBlock, size);
}
