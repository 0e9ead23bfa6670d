#include "RangeOfIntegerValue.h"

#include <utility>
#include "CoreDllPerThreadStorage.h"

RangeOfIntegerValue::RangeOfIntegerValue() : AttributeValue(AVTE_RANGEOFINTEGER, false), m_iLowerBound(0), m_iUpperBound(0) {}
RangeOfIntegerValue::RangeOfIntegerValue(int iLowerBound, int iUpperBound) : AttributeValue(AVTE_RANGEOFINTEGER, true), m_iLowerBound(iLowerBound), m_iUpperBound(iUpperBound) {
  if (m_iUpperBound < m_iLowerBound) std::swap(m_iLowerBound, m_iUpperBound);
}
RangeOfIntegerValue::RangeOfIntegerValue(const RangeOfIntegerValue& kroOther) : AttributeValue(kroOther), m_iLowerBound(kroOther.m_iLowerBound), m_iUpperBound(kroOther.m_iUpperBound) {}
RangeOfIntegerValue::~RangeOfIntegerValue() = default;

CXString RangeOfIntegerValue::GetAsQtsyString() const {
  return CXString::FormatString(u"%ldx%ld", static_cast<LONG>(m_iLowerBound), static_cast<LONG>(m_iUpperBound));
}

OdqUniquePtr<AttributeValue> RangeOfIntegerValue::Clone() const { return OdqUniquePtr<AttributeValue>(new RangeOfIntegerValue(*this)); }

bool RangeOfIntegerValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_RANGEOFINTEGER) return false;
  const RangeOfIntegerValue& ko = static_cast<const RangeOfIntegerValue&>(kroOther);
  return IsSpecified() == ko.IsSpecified() && m_iLowerBound == ko.m_iLowerBound && m_iUpperBound == ko.m_iUpperBound;
}

bool RangeOfIntegerValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_RANGEOFINTEGER) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const RangeOfIntegerValue& ko = static_cast<const RangeOfIntegerValue&>(kroOther);
  return m_iLowerBound < ko.m_iLowerBound || (m_iLowerBound == ko.m_iLowerBound && m_iUpperBound < ko.m_iUpperBound);
}

bool RangeOfIntegerValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_RANGEOFINTEGER) return false;
  if (&kroOther == this) return true;
  const RangeOfIntegerValue& ko = static_cast<const RangeOfIntegerValue&>(kroOther);
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_iLowerBound = ko.m_iLowerBound;
  m_iUpperBound = ko.m_iUpperBound;
  return true;
}

CXString RangeOfIntegerValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  return CXString::FormatString(u"%s: (%ld, %ld)", csBase.GetLpcwstr(), static_cast<LONG>(m_iLowerBound), static_cast<LONG>(m_iUpperBound));
}

void RangeOfIntegerValue::SetValue(int iLowerBound, int iUpperBound) {
  ChangeBracket oChange(*this);
  m_iLowerBound = iLowerBound;
  m_iUpperBound = iUpperBound;
  SetIsSpecified(true);
  if (m_iUpperBound < m_iLowerBound) std::swap(m_iLowerBound, m_iUpperBound);
}

void* RangeOfIntegerValue::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_RANGEOFINTEGERVALUE, size);
}

void RangeOfIntegerValue::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_RANGEOFINTEGERVALUE, pBlock, size);
}
