#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytes.h"

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesLittleEndian.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

AttributeBytes::AttributeBytes(const ByteBuffer& kbufState) {
  const BYTE* kpbCursor = kbufState.getLpbyte();
  DWORD dwRemaining = kbufState.getDword();
  m_poAttributeBytesId = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(kpbCursor, dwRemaining);
  m_poAttributeBytesValue = AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(kpbCursor, dwRemaining);
}

AttributeBytes::AttributeBytes(std::unique_ptr<AttributeBytesId> poId,
                               std::unique_ptr<AttributeBytesValue> poValue)
    : m_poAttributeBytesId(std::move(poId)), m_poAttributeBytesValue(std::move(poValue)) {
  if (!m_poAttributeBytesId || !m_poAttributeBytesValue)
    X_THROW(ExceptionInvalidArgumentNullPointer, u"A record needs both an identifier and a value.");
}

AttributeBytes::AttributeBytes(std::unique_ptr<AttributeBytesId> poId, const AttributeBytesValue& kroValue)
    : m_poAttributeBytesId(std::move(poId)), m_poAttributeBytesValue(kroValue.Clone()) {
  if (!m_poAttributeBytesId)
    X_THROW(ExceptionInvalidArgumentNullPointer, u"A record needs both an identifier and a value.");
}

AttributeBytes::AttributeBytes(const AttributeBytesId& kroId, const AttributeBytesValue& kroValue)
    : m_poAttributeBytesId(kroId.Clone()), m_poAttributeBytesValue(kroValue.Clone()) {}

AttributeBytes::AttributeBytes(const AttributeBytes& kroOther)
    : m_poAttributeBytesId(kroOther.m_poAttributeBytesId->Clone()),
      m_poAttributeBytesValue(kroOther.m_poAttributeBytesValue->Clone()) {}

AttributeBytes& AttributeBytes::operator=(const AttributeBytes& kroOther) {
  if (this == &kroOther) return *this;
  std::unique_ptr<AttributeBytesId> poId = kroOther.m_poAttributeBytesId->Clone();
  std::unique_ptr<AttributeBytesValue> poValue = kroOther.m_poAttributeBytesValue->Clone();
  m_poAttributeBytesValue = std::move(poValue);
  m_poAttributeBytesId = std::move(poId);
  return *this;
}

AttributeBytes::AttributeBytes(AttributeBytes&& rroOther) noexcept = default;

AttributeBytes& AttributeBytes::operator=(AttributeBytes&& rroOther) noexcept = default;

AttributeBytes::~AttributeBytes() = default;

const AttributeBytesId& AttributeBytes::GetAttributeBytesId() const { return *m_poAttributeBytesId; }

AttributeBytesId& AttributeBytes::GetAttributeBytesId() { return *m_poAttributeBytesId; }

const AttributeBytesValue& AttributeBytes::GetAttributeBytesValue() const { return *m_poAttributeBytesValue; }

AttributeBytesValue& AttributeBytes::GetAttributeBytesValue() { return *m_poAttributeBytesValue; }

void AttributeBytes::SetAttributeBytesId(std::unique_ptr<AttributeBytesId> poId) {
  if (poId && poId.get() != m_poAttributeBytesId.get()) m_poAttributeBytesId = std::move(poId);
}

void AttributeBytes::SetAttributeBytesId(const AttributeBytesId& kroId) {
  if (&kroId != m_poAttributeBytesId.get()) m_poAttributeBytesId = kroId.Clone();
}

void AttributeBytes::SetAttributeBytesValue(std::unique_ptr<AttributeBytesValue> poValue) {
  if (poValue && poValue.get() != m_poAttributeBytesValue.get()) m_poAttributeBytesValue = std::move(poValue);
}

void AttributeBytes::SetAttributeBytesValue(const AttributeBytesValue& kroValue) {
  if (&kroValue != m_poAttributeBytesValue.get()) m_poAttributeBytesValue = kroValue.Clone();
}

ByteBuffer AttributeBytes::GetAttributeBytesState() const {
  ByteBuffer bufState;
  GetAttributeBytesState(bufState);
  return bufState;
}

void AttributeBytes::GetAttributeBytesState(ByteBuffer& rbufState) const {
  ByteBuffer bufState;
  AppendAttributeBytesState(bufState);
  rbufState = std::move(bufState);
}

void AttributeBytes::AppendAttributeBytesState(ByteBuffer& rbufState) const {
  rbufState.appendAllOrNothing([this](ByteBuffer& rbuf) {
    m_poAttributeBytesId->AppendTypeAndIdentifierState(rbuf);
    m_poAttributeBytesValue->AppendTypeAndValueState(rbuf);
  });
}

void AttributeBytes::ImportAttributeBytesState(const ByteBuffer& kbufState) {
  const BYTE* kpbCursor = kbufState.getLpbyte();
  DWORD dwRemaining = kbufState.getDword();
  // Both halves are read before either is replaced, so a short or damaged
  // record leaves this one whole.
  std::unique_ptr<AttributeBytesId> poId =
      AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(kpbCursor, dwRemaining);
  std::unique_ptr<AttributeBytesValue> poValue =
      AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(kpbCursor, dwRemaining);
  m_poAttributeBytesId = std::move(poId);
  m_poAttributeBytesValue = std::move(poValue);
}

OdqSharedPtr<AttributeBytes> AttributeBytes::WalkBufferToCreateAttributeBytes(const BYTE*& rpCursor,
                                                                              DWORD& rdwRemaining) {
  std::unique_ptr<AttributeBytes> poRecord =
      std::make_unique<AttributeBytes>(WalkBufferToReadAttributeBytes(rpCursor, rdwRemaining));
  OdqSharedPtr<AttributeBytes> spRecord(poRecord.get());
  poRecord.release();
  return spRecord;
}

AttributeBytes AttributeBytes::WalkBufferToReadAttributeBytes(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  std::unique_ptr<AttributeBytesId> poId =
      AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(rpCursor, rdwRemaining);
  std::unique_ptr<AttributeBytesValue> poValue =
      AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(rpCursor, rdwRemaining);
  return AttributeBytes(std::move(poId), std::move(poValue));
}

namespace {

// Sets the number of a one-number identifier (a built-in feature, value or
// list item) as its walking reader would; false for any other kind.
bool SetNumberedId(AttributeBytesId* poId, LONG lId) {
  switch (poId->GetAttributeBytesIdType()) {
    case AttributeBytesId::ABIDE_FEATURE:
      static_cast<AttributeBytesFeatureId*>(poId)->SetFeatureId(lId);
      return true;
    case AttributeBytesId::ABIDE_VALUE:
      static_cast<AttributeBytesValueId*>(poId)->SetValueId(lId);
      return true;
    case AttributeBytesId::ABIDE_LISTOFVALUESITEM:
      static_cast<AttributeBytesListOfValuesItemId*>(poId)->SetIndexValue(lId);
      return true;
    default:
      return false;
  }
}

bool IsNumberedIdKind(AttributeBytesId::AttributeBytesIdEnum eId) {
  return eId == AttributeBytesId::ABIDE_FEATURE || eId == AttributeBytesId::ABIDE_VALUE ||
         eId == AttributeBytesId::ABIDE_LISTOFVALUESITEM;
}

// Reads a record of a one-number identifier with an integer or boolean
// value, or with a choice of a one-number identifier, into an identifier and
// a value of those kinds, when the whole record lies in the buffer; false,
// with nothing read, otherwise. The walking readers read the same fields.
bool ReadSmallRecordInto(AttributeBytesId* poId, AttributeBytesValue* poValue, const BYTE*& rpCursor,
                         DWORD& rdwRemaining) {
  if (poId == nullptr || poValue == nullptr || rdwRemaining < 8) return false;
  const BYTE* kpb = rpCursor;
  const AttributeBytesId::AttributeBytesIdEnum eId = poId->GetAttributeBytesIdType();
  const AttributeBytesValue::AttributeBytesValueEnum eValue = poValue->GetAttributeBytesValueType();
  if (kpb[0] != static_cast<BYTE>(eId) || kpb[5] != static_cast<BYTE>(eValue) || !IsNumberedIdKind(eId))
    return false;
  AttributeBytesId* poHeld = nullptr;
  DWORD dwSize = 0;
  if (eValue == AttributeBytesValue::ABVTE_INTEGER) {
    dwSize = 11;
  } else if (eValue == AttributeBytesValue::ABVTE_BOOLEAN) {
    dwSize = 8;
  } else if (eValue == AttributeBytesValue::ABVTE_OPTION) {
    // Type and number of the held identifier, when it is of the kind read.
    poHeld = &static_cast<AttributeBytesOptionValue*>(poValue)->GetValue();
    const AttributeBytesId::AttributeBytesIdEnum eHeld = poHeld->GetAttributeBytesIdType();
    if (kpb[7] != static_cast<BYTE>(eHeld) || !IsNumberedIdKind(eHeld)) return false;
    dwSize = 12;
  }
  if (dwSize == 0 || rdwRemaining < dwSize) return false;
  SetNumberedId(poId, static_cast<LONG>(attributebytes::LittleEndianAt(kpb + 1)));
  poValue->SetIsSpecified(kpb[6] == 0);
  if (eValue == AttributeBytesValue::ABVTE_INTEGER)
    static_cast<AttributeBytesIntegerValue*>(poValue)->SetValue(
        static_cast<LONG>(attributebytes::LittleEndianAt(kpb + 7)));
  else if (eValue == AttributeBytesValue::ABVTE_BOOLEAN)
    static_cast<AttributeBytesBooleanValue*>(poValue)->SetValue(kpb[7] != 0);
  else
    SetNumberedId(poHeld, static_cast<LONG>(attributebytes::LittleEndianAt(kpb + 8)));
  rpCursor += dwSize;
  rdwRemaining -= dwSize;
  return true;
}

}  // namespace

void AttributeBytes::WalkBufferToReadInto(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  if (ReadSmallRecordInto(m_poAttributeBytesId.get(), m_poAttributeBytesValue.get(), rpCursor, rdwRemaining)) return;
  AttributeBytesId::WalkBufferToReadIdentifierInto(m_poAttributeBytesId, rpCursor, rdwRemaining);
  AttributeBytesValue::WalkBufferToReadValueInto(m_poAttributeBytesValue, rpCursor, rdwRemaining);
}

bool AttributeBytes::operator==(const AttributeBytes& kroOther) const {
  return m_poAttributeBytesId->IsEqual(*kroOther.m_poAttributeBytesId) &&
         m_poAttributeBytesValue->IsEqual(*kroOther.m_poAttributeBytesValue);
}

bool AttributeBytes::operator<(const AttributeBytes& kroOther) const {
  return m_poAttributeBytesId->LessThan(*kroOther.m_poAttributeBytesId);
}

CXString AttributeBytes::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"ID=%s value=%s",
                                      m_poAttributeBytesId->GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_poAttributeBytesValue->GetDumpDisplayString(fDetailed).GetLpcwstr());
}

void AttributeBytes::Dump(bool) const {}

#undef ORDAN_FILE_CATEGORIES
