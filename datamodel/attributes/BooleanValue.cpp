#include "BooleanValue.h"

#include "CoreDllPerThreadStorage.h"

BooleanValue::BooleanValue() : AttributeValue(AVTE_BOOLEAN, false), m_fValue(false) {}
BooleanValue::BooleanValue(bool fValue) : AttributeValue(AVTE_BOOLEAN, true), m_fValue(fValue) {}
BooleanValue::BooleanValue(const BooleanValue& kroOther) : AttributeValue(kroOther), m_fValue(kroOther.m_fValue) {}
BooleanValue::~BooleanValue() = default;

CXString BooleanValue::GetAsQtsyString() const {
  return CXString(m_fValue ? u"true" : u"false");
}

OdqUniquePtr<AttributeValue> BooleanValue::Clone() const { return OdqUniquePtr<AttributeValue>(new BooleanValue(*this)); }

bool BooleanValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_BOOLEAN) return false;
  const BooleanValue& ko = static_cast<const BooleanValue&>(kroOther);
  return IsSpecified() == ko.IsSpecified() && m_fValue == ko.m_fValue;
}

bool BooleanValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_BOOLEAN) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const BooleanValue& ko = static_cast<const BooleanValue&>(kroOther);
  return !m_fValue && ko.m_fValue;
}

bool BooleanValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_BOOLEAN) return false;
  if (&kroOther == this) return true;
  const BooleanValue& ko = static_cast<const BooleanValue&>(kroOther);
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_fValue = ko.m_fValue;
  return true;
}

CXString BooleanValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  return CXString::FormatString(u"%s: %s", csBase.GetLpcwstr(), m_fValue ? u"true" : u"false");
}

void BooleanValue::SetValue(bool fValue, bool fSpecified) {
  ChangeBracket oChange(*this);
  m_fValue = fValue;
  StoreSpecified(fSpecified);
}

void* BooleanValue::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_BOOLEANVALUE, size);
}

void BooleanValue::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_BOOLEANVALUE, pBlock, size);
}
