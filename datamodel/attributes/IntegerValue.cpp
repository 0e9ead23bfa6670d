/*
 * Holds a 32-bit number beside the specified flag kept by the base class, and compares, copies,
 * prints and changes the pair. Comparison and assignment check the type tag first, and only then
 * downcast the other value. Each change after construction opens a ChangeBracket before its first
 * write, so number and flag change inside one bracket.
 */
#include "IntegerValue.h"

#include "Number.h"
#include "CoreDllPerThreadStorage.h"

IntegerValue::IntegerValue() : AttributeValue(AVTE_INTEGER, false), m_iValue(0) {}
IntegerValue::IntegerValue(int iValue) : AttributeValue(AVTE_INTEGER, true), m_iValue(iValue) {}
IntegerValue::IntegerValue(const IntegerValue& kroOther) : AttributeValue(kroOther), m_iValue(kroOther.m_iValue) {}
IntegerValue::~IntegerValue() = default;

CXString IntegerValue::GetAsQtsyString() const {
  return Number(static_cast<int>(m_iValue)).GetStringValue(0, 0.499999, false, false, true);
}

// The copy is allocated through this class's operator new, so it comes from the pool; the caller
// owns it.
OdqUniquePtr<AttributeValue> IntegerValue::Clone() const { return OdqUniquePtr<AttributeValue>(new IntegerValue(*this)); }

// An unspecified 0 and a specified 0 are unequal, because the flag counts as well as the number.
bool IntegerValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_INTEGER) return false;
  const IntegerValue& ko = static_cast<const IntegerValue&>(kroOther);
  return IsSpecified() == ko.IsSpecified() && m_iValue == ko.m_iValue;
}

// Values of different types are ordered by type tag; two integers by signed number alone, so -3
// comes before 5.
bool IntegerValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_INTEGER) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const IntegerValue& ko = static_cast<const IntegerValue&>(kroOther);
  return m_iValue < ko.m_iValue;
}

bool IntegerValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_INTEGER) return false;
  // Self-assignment succeeds without opening a change.
  if (&kroOther == this) return true;
  const IntegerValue& ko = static_cast<const IntegerValue&>(kroOther);
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_iValue = ko.m_iValue;
  return true;
}

CXString IntegerValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  // The cast to LONG matches %ld, since variadic arguments are not converted to fit the format.
  return CXString::FormatString(u"%s: %ld", csBase.GetLpcwstr(), static_cast<LONG>(m_iValue));
}

void IntegerValue::SetValue(int iValue) {
  ChangeBracket oChange(*this);
  m_iValue = iValue;
  SetIsSpecified(true);
}

void IntegerValue::SetValue(int iValue, bool fSpecified) {
  ChangeBracket oChange(*this);
  m_iValue = iValue;
  StoreSpecified(fSpecified);
}

void* IntegerValue::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_INTEGERVALUE, size);
}

// Must name the same pool as operator new.
void IntegerValue::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_INTEGERVALUE, pBlock, size);
}
