#include "OptionValue.h"

#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "ValueId.h"

OptionValue::OptionValue()
    : AttributeValue(AVTE_OPTION, false), m_shpaidTheValue(new ValueId(DataModelIds::VAL_UNSPECIFIED)) {}

OptionValue::OptionValue(OdqUniquePtr<AttributeId>&& rrapaidValue)
    : AttributeValue(AVTE_OPTION, false), m_shpaidTheValue(rrapaidValue.release()) {
  StoreSpecified(!IsValUnspecified(*m_shpaidTheValue));
}

OptionValue::OptionValue(const OdqSharedPtr<AttributeId>& krshpaidValue)
    : AttributeValue(AVTE_OPTION, false), m_shpaidTheValue(krshpaidValue) {
  StoreSpecified(!IsValUnspecified(*m_shpaidTheValue));
}

OptionValue::OptionValue(const AttributeId& kraidValue)
    : AttributeValue(AVTE_OPTION, false), m_shpaidTheValue(kraidValue.Clone().release()) {
  StoreSpecified(!IsValUnspecified(*m_shpaidTheValue));
}

OptionValue::OptionValue(const OptionValue& kroOther)
    : AttributeValue(kroOther), m_shpaidTheValue(kroOther.m_shpaidTheValue->Clone().release()) {}

OptionValue::~OptionValue() = default;

bool OptionValue::IsValUnspecified(const AttributeId& kraid) {
  return kraid.GetAttributeIdType() == AttributeId::AIDTE_VALUE &&
         static_cast<const ValueId&>(kraid).GetValueEnum() == DataModelIds::VAL_UNSPECIFIED;
}

void OptionValue::ThrowKindMismatch() const {
  X_THROW(ExceptionAttributeValueTypeMismatch,
          u"The AttributeId value is of a different type (%s) than expected by this method.",
          m_shpaidTheValue->GetTypeDebugDisplayString().GetLpcwstr());
}

const ValueId& OptionValue::GetValueIdValue() const {
  if (m_shpaidTheValue->GetAttributeIdType() != AttributeId::AIDTE_VALUE) ThrowKindMismatch();
  return GetValueIdValueStaticCast();
}

const FeatureId& OptionValue::GetFeatureIdValue() const {
  if (m_shpaidTheValue->GetAttributeIdType() != AttributeId::AIDTE_FEATURE) ThrowKindMismatch();
  return GetFeatureIdValueStaticCast();
}

const ValueId& OptionValue::GetValueIdValueStaticCast() const { return static_cast<const ValueId&>(*m_shpaidTheValue); }

const FeatureId& OptionValue::GetFeatureIdValueStaticCast() const {
  return static_cast<const FeatureId&>(*m_shpaidTheValue);
}

OdqSharedPtr<ValueId> OptionValue::GetValueIdValueAsSharedPtr() const {
  GetValueIdValue();
  return GetValueIdValueAsSharedPtr(SHARED_PTR_STATIC_CAST);
}

OdqSharedPtr<FeatureId> OptionValue::GetFeatureIdValueAsSharedPtr() const {
  GetFeatureIdValue();
  return GetFeatureIdValueAsSharedPtr(SHARED_PTR_STATIC_CAST);
}

OdqSharedPtr<ValueId> OptionValue::GetValueIdValueAsSharedPtr(SharedPtrStaticCastEnum) const {
  return OdqSharedPtr<ValueId>::StaticCastFrom(m_shpaidTheValue);
}

OdqSharedPtr<FeatureId> OptionValue::GetFeatureIdValueAsSharedPtr(SharedPtrStaticCastEnum) const {
  return OdqSharedPtr<FeatureId>::StaticCastFrom(m_shpaidTheValue);
}

ValueId OptionValue::GetValueIdValueIncludeUnspecified() const {
  const ValueId& kroValue = GetValueIdValue();
  return IsSpecified() ? kroValue : ValueId(DataModelIds::VAL_UNSPECIFIED);
}

void OptionValue::SetValue(OdqUniquePtr<AttributeId>&& rrapaidValue) {
  ChangeBracket oChange(*this);
  m_shpaidTheValue = OdqSharedPtr<AttributeId>(rrapaidValue.release());
  SetIsSpecified(!IsValUnspecified(*m_shpaidTheValue));
}

OptionValue& OptionValue::operator=(const OptionValue& kroOther) {
  if (this == &kroOther) return *this;
  ChangeBracket oChange(*this);
  StoreSpecified(kroOther.IsSpecified());
  m_shpaidTheValue = OdqSharedPtr<AttributeId>(kroOther.m_shpaidTheValue->Clone().release());
  return *this;
}

bool OptionValue::operator==(const OptionValue& kroOther) const {
  return IsSpecified() == kroOther.IsSpecified() && m_shpaidTheValue->IsEqual(*kroOther.m_shpaidTheValue);
}

bool OptionValue::operator<(const OptionValue& kroOther) const {
  return m_shpaidTheValue->LessThan(*kroOther.m_shpaidTheValue);
}

bool OptionValue::OkToSetToSpecified() const {
  const bool fWildcard = IsValUnspecified(*m_shpaidTheValue);
  X_VERIFY_AS(
      (!IsValUnspecified(*m_shpaidTheValue)), "(!IsValUnspecified( *m_shpaidTheValue ))",
      u"It doesn't make sense to set an OptionValue to 'specified' when the current value is a ValueId "
      u"set to "
      u"VAL_UNSPECIFIED. If you continue, the call will be ignored.");
  return !fWildcard;
}

CXString OptionValue::GetAsQtsyString() const { return m_shpaidTheValue->GetAsQtsyString(); }

OdqUniquePtr<AttributeValue> OptionValue::Clone() const { return OdqUniquePtr<AttributeValue>(new OptionValue(*this)); }

bool OptionValue::IsEqual(const AttributeValue& kroOther) const {
  return kroOther.GetAttributeValueType() == AVTE_OPTION && *this == static_cast<const OptionValue&>(kroOther);
}

bool OptionValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_OPTION) return false;
  *this = static_cast<const OptionValue&>(kroOther);
  return true;
}

bool OptionValue::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_OPTION) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  return *this < static_cast<const OptionValue&>(kroOther);
}

CXString OptionValue::GetDumpDisplayString(bool fVerbose) const {
  return CXString::FormatString(u"%s: %s", GetBaseDumpDisplayString().GetLpcwstr(),
                                m_shpaidTheValue->GetDumpDisplayString(fVerbose).GetLpcwstr());
}

void* OptionValue::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_OPTIONVALUE, size);
}

void OptionValue::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_OPTIONVALUE, pBlock, size);
}
