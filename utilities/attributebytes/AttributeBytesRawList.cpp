#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesRawList.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <utility>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesLittleEndian.h"
#include "AttributeBytesValue.h"
#include "AttributeBytesValueId.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"

namespace {

using attributebytes::kdwRawListSignature;
using attributebytes::PutLittleEndian;

// Most records are an identifier of one number and a small value. Their
// bytes are put together on the stack and appended in one step, instead of
// field by field through the identifier's and the value's writers; they are
// the bytes those writers append.
constexpr size_t kuiNumberedIdSize = 5;    // kind, 32-bit number
constexpr size_t kuiSmallValueSize = 6;    // kind, unspecified flag, at most 32 bits

// A built-in feature, value or list item; 0 for an identifier of another kind.
size_t PutNumberedId(const AttributeBytesId& kroId, BYTE* pb) {
  LONG lNumber = 0;
  const AttributeBytesId::AttributeBytesIdEnum eType = kroId.GetAttributeBytesIdType();
  switch (eType) {
    case AttributeBytesId::ABIDE_FEATURE:
      lNumber = static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId();
      break;
    case AttributeBytesId::ABIDE_VALUE:
      lNumber = static_cast<const AttributeBytesValueId&>(kroId).GetValueId();
      break;
    case AttributeBytesId::ABIDE_LISTOFVALUESITEM:
      lNumber = static_cast<const AttributeBytesListOfValuesItemId&>(kroId).GetIndexValue();
      break;
    default:
      return 0;
  }
  pb[0] = static_cast<BYTE>(eType);
  PutLittleEndian(pb + 1, lNumber);
  return kuiNumberedIdSize;
}

// An integer or a boolean; 0 for a value of another kind.
size_t PutSmallValue(const AttributeBytesValue& kroValue, BYTE* pb) {
  const AttributeBytesValue::AttributeBytesValueEnum eType = kroValue.GetAttributeBytesValueType();
  pb[0] = static_cast<BYTE>(eType);
  pb[1] = kroValue.IsSpecified() ? 0 : 1;
  switch (eType) {
    case AttributeBytesValue::ABVTE_INTEGER:
      PutLittleEndian(pb + 2, static_cast<const AttributeBytesIntegerValue&>(kroValue).GetValue());
      return 6;
    case AttributeBytesValue::ABVTE_BOOLEAN:
      pb[2] = static_cast<const AttributeBytesBooleanValue&>(kroValue).GetValue() ? 1 : 0;
      return 3;
    default:
      return 0;
  }
}

// A range insert of a few bytes costs more than the record: the buffer
// grows by the record and the record is copied into it.
void AppendFew(ByteBuffer& rbuf, const BYTE* kpb, size_t uiSize) {
  const size_t uiOldSize = rbuf.size();
  if (rbuf.capacity() - uiOldSize < uiSize) rbuf.reserve(std::max(2 * rbuf.capacity(), uiOldSize + uiSize));
  rbuf.resize(uiOldSize + uiSize);
  std::memcpy(rbuf.data() + uiOldSize, kpb, uiSize);
}

}  // namespace

void AttributeBytesRawList::ThrowRecordTooLong(size_t uiRecordSize, size_t uiOldSize) {
  X_THROW(ExceptionInvalidArgument,
          u"Adding a record of %lu bytes to %lu bytes of records would exceed what a raw list can hold.",
          static_cast<DWORD>(uiRecordSize), static_cast<DWORD>(uiOldSize));
}

void AttributeBytesRawList::PutListHead(BYTE* pb, BYTE bKindOfList, bool fSpecified) {
  pb[0] = static_cast<BYTE>(AttributeBytesValue::ABVTE_LIST);
  pb[1] = fSpecified ? 0 : 1;
  pb[2] = bKindOfList;
  PutLittleEndian(pb + 3, 0);
  PutLittleEndian(pb + 7, static_cast<LONG>(kdwRawListSignature));
}

void AttributeBytesRawList::ThrowNestedListTooLong(size_t uiNestedSize) {
  X_THROW(ExceptionInvalidArgument, u"The buffer holds %lu bytes, but counted bytes hold at most %ld.",
          static_cast<DWORD>(uiNestedSize), static_cast<LONG>(kuiMaximumNestedSize));
}

void AttributeBytesRawList::PutListCount(BYTE* pbNestedRecords, size_t uiNestedSize) {
  PutLittleEndian(pbNestedRecords - 8, static_cast<LONG>(uiNestedSize));
}

AttributeBytesRawList::AttributeBytesRawList() : m_dwLength(0) {}

AttributeBytesRawList::AttributeBytesRawList(const ByteBuffer& kbufRawListState) : m_dwLength(0) {
  ImportAttributeBytesRawListState(kbufRawListState);
}

AttributeBytesRawList::AttributeBytesRawList(ByteBuffer&& rbufRawListState)
    : m_dwLength(CheckedRecordsLength(rbufRawListState.getLpbyte(), rbufRawListState.getDword())) {
  // The records move to the front of the buffer they came in.
  rbufRawListState.erase(rbufRawListState.begin(), rbufRawListState.begin() + 4);
  rbufRawListState.resize(m_dwLength);
  m_bufAttributeBytes.swap(rbufRawListState);
}

AttributeBytesRawList::AttributeBytesRawList(const AttributeBytesRawList& kroOther)
    : AttributeBytesList(kroOther),
      m_bufAttributeBytes(kroOther.m_bufAttributeBytes),
      m_dwLength(kroOther.m_dwLength) {}

AttributeBytesRawList& AttributeBytesRawList::operator=(const AttributeBytesRawList& kroOther) {
  if (this != &kroOther) {
    m_bufAttributeBytes = kroOther.m_bufAttributeBytes;
    m_dwLength = kroOther.m_dwLength;
  }
  return *this;
}

AttributeBytesRawList::AttributeBytesRawList(AttributeBytesRawList&& rroOther) noexcept
    : AttributeBytesList(rroOther),
      m_bufAttributeBytes(std::move(rroOther.m_bufAttributeBytes)),
      m_dwLength(rroOther.m_dwLength) {
  rroOther.m_bufAttributeBytes.clear();
  rroOther.m_dwLength = 0;
}

AttributeBytesRawList& AttributeBytesRawList::operator=(AttributeBytesRawList&& rroOther) noexcept {
  if (this != &rroOther) {
    m_bufAttributeBytes = std::move(rroOther.m_bufAttributeBytes);
    m_dwLength = rroOther.m_dwLength;
    rroOther.m_bufAttributeBytes.clear();
    rroOther.m_dwLength = 0;
  }
  return *this;
}

AttributeBytesRawList::~AttributeBytesRawList() = default;

ByteBuffer AttributeBytesRawList::GetAttributeBytesRawListState() const& {
  X_DEBUG_MSG(DebugMessageCategories(), u"Getting AttributeBytesRawList state (size=%ld bytes)",
              static_cast<LONG>(m_dwLength + 4));
  ByteBuffer bufState;
  bufState.reserve(GetAttributeBytesRawListStateSize());
  AppendAttributeBytesRawListState(bufState);
  return bufState;
}

ByteBuffer AttributeBytesRawList::GetAttributeBytesRawListState() && {
  X_DEBUG_MSG(DebugMessageCategories(), u"Getting AttributeBytesRawList state (size=%ld bytes)",
              static_cast<LONG>(m_dwLength + 4));
  ByteBuffer bufState(std::move(m_bufAttributeBytes));
  m_bufAttributeBytes.clear();
  m_dwLength = 0;
  BYTE abSignature[4];
  PutLittleEndian(abSignature, static_cast<LONG>(kdwRawListSignature));
  bufState.insert(bufState.begin(), abSignature, abSignature + 4);
  return bufState;
}

void AttributeBytesRawList::AppendAttributeBytesRawListState(ByteBuffer& rbufState) const {
  rbufState.appendLongValue(static_cast<LONG>(kdwRawListSignature));
  rbufState.insert(rbufState.end(), m_bufAttributeBytes.begin(), m_bufAttributeBytes.end());
}

void AttributeBytesRawList::ImportAttributeBytesRawListState(const ByteBuffer& kbufRawListState) {
  ImportAttributeBytesRawListState(kbufRawListState.getLpbyte(), kbufRawListState.getDword());
}

DWORD AttributeBytesRawList::CheckedRecordsLength(const BYTE* kpbRawListState, DWORD dwLength) {
  const BYTE* kpbCursor = kpbRawListState;
  DWORD dwRemaining = dwLength;
  const LONG lSignature = ByteBuffer::WalkBufferToGetLong(kpbCursor, dwRemaining);
  if (static_cast<DWORD>(lSignature) != kdwRawListSignature)
    X_THROW(ExceptionMissingOrBadAttributeBytesFormat,
            u"Import request ignored. This expected signature is missing or doesn't match.");
  if (dwRemaining > kdwMaximumLength)
    X_THROW(ExceptionInvalidArgument, u"A raw list of %lu bytes is larger than a raw list can hold.",
            dwRemaining);
  return dwRemaining;
}

void AttributeBytesRawList::ImportAttributeBytesRawListState(const BYTE* kpbRawListState, DWORD dwLength) {
  const DWORD dwRemaining = CheckedRecordsLength(kpbRawListState, dwLength);
  m_bufAttributeBytes.assign(kpbRawListState + 4, kpbRawListState + 4 + dwRemaining);
  m_dwLength = dwRemaining;
}

void AttributeBytesRawList::ImportFromIndexedList(const AttributeBytesIndexedList& kroIndexedList) {
  // Built aside, so a refused record leaves the list as it was.
  ByteBuffer bufAttributeBytes;
  for (AttributeBytesIndexedListIterator oIterator = kroIndexedList.GetIndexedListIterator();
       kroIndexedList.IsValidIndexedListIterator(oIterator);
       kroIndexedList.IncrementIndexedListIterator(oIterator))
    AppendRecordState(bufAttributeBytes,
                      kroIndexedList.GetAttributeBytesRefFromIndexedListIterator(oIterator));
  m_bufAttributeBytes.swap(bufAttributeBytes);
  m_dwLength = m_bufAttributeBytes.getDword();
}

bool AttributeBytesRawList::operator==(const AttributeBytesRawList& kroOther) const {
  return m_dwLength == kroOther.m_dwLength &&
         std::equal(m_bufAttributeBytes.begin(), m_bufAttributeBytes.end(),
                    kroOther.m_bufAttributeBytes.begin());
}

AttributeBytesRawListIterator AttributeBytesRawList::GetRawListIterator() const {
  return AttributeBytesRawListIterator(0);
}

bool AttributeBytesRawList::IsValidRawListIterator(const AttributeBytesRawListIterator& kroIterator) const {
  return kroIterator.m_dwPosition < m_dwLength;
}

OdqSharedPtr<AttributeBytes> AttributeBytesRawList::GetNextAttributeBytesFromRawListIterator(
    AttributeBytesRawListIterator& roIterator) const {
  if (!IsValidRawListIterator(roIterator)) X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  return ParseAt(roIterator);
}

bool AttributeBytesRawList::IsEmpty() const { return m_dwLength == 0; }

bool AttributeBytesRawList::LengthIsExactlyOne() const {
  if (m_dwLength == 0) return false;
  AttributeBytesRawListIterator oIterator(0);
  ParseAt(oIterator);
  return oIterator.m_dwPosition == m_dwLength;
}

std::unique_ptr<AttributeBytesListIterator> AttributeBytesRawList::GetIterator() const {
  return std::unique_ptr<AttributeBytesListIterator>(new AttributeBytesRawListIterator(0));
}

bool AttributeBytesRawList::IsValid(const AttributeBytesListIterator& kroIterator) const {
  return IsValidRawListIterator(GetRawListIteratorFromGenericIterator(kroIterator));
}

AttributeBytes AttributeBytesRawList::GetNextAttributeBytes(AttributeBytesListIterator& roIterator) const {
  AttributeBytesRawListIterator& roRawIterator = GetRawListIteratorFromGenericIterator(roIterator);
  if (!IsValidRawListIterator(roRawIterator))
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  const BYTE* kpbCursor = m_bufAttributeBytes.data() + roRawIterator.m_dwPosition;
  DWORD dwRemaining = m_dwLength - roRawIterator.m_dwPosition;
  AttributeBytes oRecord = AttributeBytes::WalkBufferToReadAttributeBytes(kpbCursor, dwRemaining);
  roRawIterator.m_dwPosition = m_dwLength - dwRemaining;
  return oRecord;
}

void AttributeBytesRawList::ReadNextAttributeBytes(AttributeBytesListIterator& roIterator,
                                                   AttributeBytes& roRecord) const {
  AttributeBytesRawListIterator& roRawIterator = GetRawListIteratorFromGenericIterator(roIterator);
  if (!IsValidRawListIterator(roRawIterator))
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  const BYTE* kpbCursor = m_bufAttributeBytes.data() + roRawIterator.m_dwPosition;
  DWORD dwRemaining = m_dwLength - roRawIterator.m_dwPosition;
  roRecord.WalkBufferToReadInto(kpbCursor, dwRemaining);
  roRawIterator.m_dwPosition = m_dwLength - dwRemaining;
}

OdqSharedPtr<AttributeBytes> AttributeBytesRawList::GetNextAttributeBytesSharedPtr(
    AttributeBytesListIterator& roIterator) const {
  AttributeBytesRawListIterator& roRawIterator = GetRawListIteratorFromGenericIterator(roIterator);
  if (!IsValidRawListIterator(roRawIterator))
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  return ParseAt(roRawIterator);
}

void AttributeBytesRawList::AddAttributeBytes(const OdqSharedPtr<AttributeBytes>& krspAttributeBytes) {
  if (!krspAttributeBytes) X_THROW(ExceptionInvalidArgumentNullPointer, u"No record supplied!");
  AppendRecordState(m_bufAttributeBytes, *krspAttributeBytes);
  m_dwLength = m_bufAttributeBytes.getDword();
}

void AttributeBytesRawList::AddAttributeBytes(const AttributeBytes& kroAttributeBytes) {
  AppendRecordState(m_bufAttributeBytes, kroAttributeBytes);
  m_dwLength = m_bufAttributeBytes.getDword();
}

void AttributeBytesRawList::AddAttributeBytes(const AttributeBytesId& kroId, const AttributeBytesValue& kroValue) {
  AppendRecordState(m_bufAttributeBytes, kroId, kroValue);
  m_dwLength = static_cast<DWORD>(m_bufAttributeBytes.size());
}

AttributeBytesRawList::OpenRecord AttributeBytesRawList::OpenListRecord(const AttributeBytesId& kroId,
                                                                      BYTE bKindOfList, bool fSpecified) {
  // The head AttributeBytesListValue writes: type, specified flag, kind,
  // the nested state's count (set on closing) and its signature.
  const size_t uiOldSize = m_bufAttributeBytes.size();
  BYTE abHead[kuiNumberedIdSize + kuiListHeadSize];
  const size_t uiIdSize = PutNumberedId(kroId, abHead);
  BYTE* pbList = abHead + uiIdSize;
  PutListHead(pbList, bKindOfList, fSpecified);
  m_bufAttributeBytes.appendAllOrNothing([&](ByteBuffer& rbuf) {
    if (uiIdSize == 0) kroId.AppendTypeAndIdentifierState(rbuf);
    AppendFew(rbuf, abHead, static_cast<size_t>(pbList + kuiListHeadSize - abHead));
  });
  TakeBackIfTooLong(uiOldSize);
  return OpenRecord{uiOldSize, m_bufAttributeBytes.size()};
}

bool AttributeBytesRawList::HasNestedRecords(const OpenRecord& kroRecord) const {
  return m_bufAttributeBytes.size() > kroRecord.uiNestedStart;
}

void AttributeBytesRawList::CloseListRecord(const OpenRecord& kroRecord) {
  // The count covers the signature and the nested records.
  const size_t uiNestedSize = m_bufAttributeBytes.size() - kroRecord.uiNestedStart + 4;
  if (uiNestedSize > kuiMaximumNestedSize) {
    DropListRecord(kroRecord);
    ThrowNestedListTooLong(uiNestedSize);
  }
  PutListCount(m_bufAttributeBytes.data() + kroRecord.uiNestedStart, uiNestedSize);
}

void AttributeBytesRawList::DropListRecord(const OpenRecord& kroRecord) {
  m_bufAttributeBytes.resize(kroRecord.uiRecordStart);
  m_dwLength = m_bufAttributeBytes.getDword();
}

void AttributeBytesRawList::TakeBackIfTooLong(size_t uiOldSize) {
  if (m_bufAttributeBytes.size() > kdwMaximumLength) {
    const size_t uiRecordSize = m_bufAttributeBytes.size() - uiOldSize;
    m_bufAttributeBytes.resize(uiOldSize);
    ThrowRecordTooLong(uiRecordSize, uiOldSize);
  }
  m_dwLength = static_cast<DWORD>(m_bufAttributeBytes.size());
}

void AttributeBytesRawList::DeleteAllAttributeBytes() {
  m_bufAttributeBytes.clear();
  m_dwLength = 0;
}

void AttributeBytesRawList::Dump(bool) const {}

void AttributeBytesRawList::ReplaceAllAttributeBytes(
    const std::vector<OdqSharedPtr<AttributeBytes>>& kvRecords) {
  ByteBuffer bufAttributeBytes;
  for (const OdqSharedPtr<AttributeBytes>& krspRecord : kvRecords) {
    if (!krspRecord) X_THROW(ExceptionInvalidArgumentNullPointer, u"No record supplied!");
    AppendRecordState(bufAttributeBytes, *krspRecord);
  }
  m_bufAttributeBytes.swap(bufAttributeBytes);
  m_dwLength = m_bufAttributeBytes.getDword();
}

const AttributeBytesRawListIterator& AttributeBytesRawList::GetRawListIteratorFromGenericIterator(
    const AttributeBytesListIterator& kroIterator) const {
  // Checked once per record read: the class itself, without a cast's search.
  if (typeid(kroIterator) != typeid(AttributeBytesRawListIterator))
    X_THROW(ExceptionAttributeValueTypeMismatch,
            u"Incoming AttributeBytesListIterator is the wrong type for this class!");
  return static_cast<const AttributeBytesRawListIterator&>(kroIterator);
}

AttributeBytesRawListIterator& AttributeBytesRawList::GetRawListIteratorFromGenericIterator(
    AttributeBytesListIterator& roIterator) const {
  return const_cast<AttributeBytesRawListIterator&>(
      GetRawListIteratorFromGenericIterator(static_cast<const AttributeBytesListIterator&>(roIterator)));
}

OdqSharedPtr<AttributeBytes> AttributeBytesRawList::ParseAt(AttributeBytesRawListIterator& roIterator) const {
  const BYTE* kpbCursor = m_bufAttributeBytes.data() + roIterator.m_dwPosition;
  DWORD dwRemaining = m_dwLength - roIterator.m_dwPosition;
  OdqSharedPtr<AttributeBytes> spRecord =
      AttributeBytes::WalkBufferToCreateAttributeBytes(kpbCursor, dwRemaining);
  roIterator.m_dwPosition = m_dwLength - dwRemaining;
  return spRecord;
}

void AttributeBytesRawList::AppendRecordState(ByteBuffer& rbufBytes,
                                              const AttributeBytes& kroAttributeBytes) {
  AppendRecordState(rbufBytes, kroAttributeBytes.GetAttributeBytesId(), kroAttributeBytes.GetAttributeBytesValue());
}

void AttributeBytesRawList::AppendRecordState(ByteBuffer& rbufBytes, const AttributeBytesId& kroId,
                                              const AttributeBytesValue& kroValue) {
  const size_t uiOldSize = rbufBytes.size();
  BYTE abRecord[kuiNumberedIdSize + kuiSmallValueSize];
  const size_t uiIdSize = PutNumberedId(kroId, abRecord);
  const size_t uiValueSize = uiIdSize == 0 ? 0 : PutSmallValue(kroValue, abRecord + uiIdSize);
  if (uiValueSize != 0) {
    const size_t uiRecordSize = uiIdSize + uiValueSize;
    if (uiOldSize + uiRecordSize > kdwMaximumLength) ThrowRecordTooLong(uiRecordSize, uiOldSize);
    AppendFew(rbufBytes, abRecord, uiRecordSize);
    return;
  }
  // Written in place, and taken back when the list would outgrow its count.
  rbufBytes.appendAllOrNothing([&](ByteBuffer& rbuf) {
    kroId.AppendTypeAndIdentifierState(rbuf);
    kroValue.AppendTypeAndValueState(rbuf);
  });
  if (rbufBytes.size() > kdwMaximumLength) {
    const size_t uiRecordSize = rbufBytes.size() - uiOldSize;
    rbufBytes.resize(uiOldSize);
    ThrowRecordTooLong(uiRecordSize, uiOldSize);
  }
}

#undef ORDAN_FILE_CATEGORIES
