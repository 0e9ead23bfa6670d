#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesOptionValue.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

AttributeBytesOptionValue::AttributeBytesOptionValue()
    : AttributeBytesValue(true), m_poValue(std::make_unique<AttributeBytesListOfValuesItemId>(0)) {}

AttributeBytesOptionValue::AttributeBytesOptionValue(std::unique_ptr<AttributeBytesId> poValue,
                                                     bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_poValue(std::move(poValue)) {
  if (!m_poValue) m_poValue = std::make_unique<AttributeBytesListOfValuesItemId>(0);
}

AttributeBytesOptionValue::AttributeBytesOptionValue(const AttributeBytesId& kroValue, bool fIsSpecified)
    : AttributeBytesValue(fIsSpecified), m_poValue(kroValue.Clone()) {}

AttributeBytesOptionValue::AttributeBytesOptionValue(const AttributeBytesOptionValue& kroOther)
    : AttributeBytesValue(kroOther), m_poValue(kroOther.m_poValue->Clone()) {}

AttributeBytesOptionValue& AttributeBytesOptionValue::operator=(const AttributeBytesOptionValue& kroOther) {
  if (this == &kroOther) return *this;
  std::unique_ptr<AttributeBytesId> poValue = kroOther.m_poValue->Clone();
  AttributeBytesValue::operator=(kroOther);
  m_poValue = std::move(poValue);
  return *this;
}

AttributeBytesOptionValue::~AttributeBytesOptionValue() = default;

const AttributeBytesId& AttributeBytesOptionValue::GetValue() const { return *m_poValue; }

AttributeBytesId& AttributeBytesOptionValue::GetValue() { return *m_poValue; }

void AttributeBytesOptionValue::SetValue(std::unique_ptr<AttributeBytesId> poValue) {
  if (poValue) m_poValue = std::move(poValue);
}

void AttributeBytesOptionValue::SetValue(const AttributeBytesId& kroValue) {
  if (&kroValue != m_poValue.get()) m_poValue = kroValue.Clone();
}

const AttributeBytesValueId& AttributeBytesOptionValue::GetValueIdValue() const {
  const AttributeBytesValueId* kpoValueId = dynamic_cast<const AttributeBytesValueId*>(m_poValue.get());
  if (kpoValueId == nullptr)
    X_THROW(ExceptionAttributeValueTypeMismatch,
            u"The AttributeBytesId value is of a different type (%s) than expected by this method.",
            m_poValue->GetTypeDebugDisplayString().GetLpcwstr());
  return *kpoValueId;
}

const AttributeBytesFeatureId& AttributeBytesOptionValue::GetFeatureIdValue() const {
  const AttributeBytesFeatureId* kpoFeatureId = dynamic_cast<const AttributeBytesFeatureId*>(m_poValue.get());
  if (kpoFeatureId == nullptr)
    X_THROW(ExceptionAttributeValueTypeMismatch,
            u"The AttributeBytesId value is of a different type (%s) than expected by this method.",
            m_poValue->GetTypeDebugDisplayString().GetLpcwstr());
  return *kpoFeatureId;
}

bool AttributeBytesOptionValue::operator==(const AttributeBytesOptionValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && m_poValue->IsEqual(*kroOther.m_poValue);
}

bool AttributeBytesOptionValue::operator<(const AttributeBytesOptionValue& kroOther) const {
  return m_poValue->LessThan(*kroOther.m_poValue);
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesOptionValue::GetAttributeBytesValueType() const {
  return ABVTE_OPTION;
}

std::unique_ptr<AttributeBytesValue> AttributeBytesOptionValue::Clone() const {
  return std::make_unique<AttributeBytesOptionValue>(*this);
}

bool AttributeBytesOptionValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_OPTION) return false;
  return *this == static_cast<const AttributeBytesOptionValue&>(kroOther);
}

bool AttributeBytesOptionValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_OPTION) return AttributeBytesValue::operator<(kroOther);
  return *this < static_cast<const AttributeBytesOptionValue&>(kroOther);
}

CXString AttributeBytesOptionValue::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: Value=%s",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_poValue->GetDumpDisplayString(fDetailed).GetLpcwstr());
}

void AttributeBytesOptionValue::Dump(bool) const {}

ByteBuffer AttributeBytesOptionValue::GetValueState() const { return m_poValue->GetTypeAndIdentifierState(); }

void AttributeBytesOptionValue::AppendValueState(ByteBuffer& rbufState) const {
  m_poValue->AppendTypeAndIdentifierState(rbufState);
}

std::unique_ptr<AttributeBytesValue> AttributeBytesOptionValue::WalkBufferToCreateValue(bool fIsSpecified,
                                                                                   const BYTE*& rpCursor,
                                                                                   DWORD& rdwRemaining) {
  return std::make_unique<AttributeBytesOptionValue>(
      AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(rpCursor, rdwRemaining), fIsSpecified);
}

void AttributeBytesOptionValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  // The held identifier is replaced only once the new one is whole.
  m_poValue = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(rpCursor, rdwRemaining);
}

void AttributeBytesOptionValue::WalkBufferToReadValueInPlace(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  // The held identifier is read into when it is of the kind read: a list of
  // choices read record by record makes no identifier per record.
  AttributeBytesId::WalkBufferToReadIdentifierInto(m_poValue, rpCursor, rdwRemaining);
}

#undef ORDAN_FILE_CATEGORIES
