/*
 * Holds a length as an attribute value and draws its heap blocks from a pool. Comparison and
 * assignment check the other value's type tag before the cast; a different type makes them
 * unequal, orders them by type number, or refuses the assignment.
 */
#include "DimensionValue.h"

#include "CoreDllPerThreadStorage.h"

DimensionValue::DimensionValue() : AttributeValue(AVTE_DIMENSION, false), m_oValue() {}
DimensionValue::DimensionValue(const Dimension& kroValue) : AttributeValue(AVTE_DIMENSION, true), m_oValue(kroValue) {}
DimensionValue::DimensionValue(const DimensionValue& kroOther) : AttributeValue(kroOther), m_oValue(kroOther.m_oValue) {}
DimensionValue::~DimensionValue() = default;

CXString DimensionValue::GetAsQtsyString() const {
  return m_oValue.GetStringValue(Dimension::UNITS_HUNDREDTHS_OF_MMS, 0, 0.499999, false, true);
}

OdqUniquePtr<AttributeValue> DimensionValue::Clone() const { return OdqUniquePtr<AttributeValue>(new DimensionValue(*this)); }

bool DimensionValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_DIMENSION) return false;
  const DimensionValue& ko = static_cast<const DimensionValue&>(kroOther);
  return IsSpecified() == ko.IsSpecified() && m_oValue == ko.m_oValue;
}

bool DimensionValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_DIMENSION) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const DimensionValue& ko = static_cast<const DimensionValue&>(kroOther);
  return m_oValue < ko.m_oValue;
}

bool DimensionValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_DIMENSION) return false;
  // Assigning a value to itself succeeds without opening a change bracket.
  if (&kroOther == this) return true;
  const DimensionValue& ko = static_cast<const DimensionValue&>(kroOther);
  // Must come before both writes: the bracket covers the flag and the length together and closes
  // when the function returns.
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_oValue = ko.m_oValue;
  return true;
}

CXString DimensionValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  return CXString::FormatString(u"%s: %s", csBase.GetLpcwstr(), m_oValue.GetDumpDisplayString(fVerbose).GetLpcwstr());
}

void* DimensionValue::operator new(size_t size) {
  // Both operators must name the same pool. The sized form of delete hands back the size that was
  // asked for here, which the pool receives with the block.
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_DIMENSIONVALUE, size);
}

void DimensionValue::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_DIMENSIONVALUE, pBlock, size);
}
