/*
 * Holds one text with a specified flag and gives it the common value operations. Comparing and
 * assigning check the type tag before casting: a value of another type is unequal, is ordered by
 * tag and is refused by Assign. Heap objects come from a per-thread pool through the class's own
 * new and delete.
 */
#include "StringValue.h"

#include "CoreDllPerThreadStorage.h"

StringValue::StringValue() : AttributeValue(AVTE_STRING, false), m_csValue() {}
StringValue::StringValue(const CXString& krcsValue) : AttributeValue(AVTE_STRING, true), m_csValue(krcsValue) {}
StringValue::StringValue(const StringValue& kroOther) : AttributeValue(kroOther), m_csValue(kroOther.m_csValue) {}
StringValue::~StringValue() = default;

CXString StringValue::GetAsQtsyString() const {
  return m_csValue;
}

OdqUniquePtr<AttributeValue> StringValue::Clone() const { return OdqUniquePtr<AttributeValue>(new StringValue(*this)); }

bool StringValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_STRING) return false;
  const StringValue& ko = static_cast<const StringValue&>(kroOther);
  // The flag counts here but not in LessThan, so a specified and an unspecified "a" are unequal
  // with neither less.
  return IsSpecified() == ko.IsSpecified() && m_csValue.Compare(ko.m_csValue.GetLpcwstr()) == 0;
}

bool StringValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_STRING) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const StringValue& ko = static_cast<const StringValue&>(kroOther);
  return m_csValue.Compare(ko.m_csValue.GetLpcwstr()) < 0;
}

bool StringValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_STRING) return false;
  if (&kroOther == this) return true;
  const StringValue& ko = static_cast<const StringValue&>(kroOther);
  // Opened after both early returns, so a refused or self-assignment starts no change.
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_csValue = ko.m_csValue;
  return true;
}

CXString StringValue::GetDumpDisplayString(bool fVerbose) const {
  (void)fVerbose;
  const CXString csBase = GetBaseDumpDisplayString();
  return CXString::FormatString(u"%s: '%s'", csBase.GetLpcwstr(), m_csValue.GetLpcwstr());
}

void* StringValue::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_STRINGVALUE, size);
}

// The virtual destructor brings deletes through a base pointer here too, with the size of the
// actual object.
void StringValue::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_STRINGVALUE, pBlock, size);
}
