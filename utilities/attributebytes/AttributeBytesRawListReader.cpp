#include "AttributeBytesRawListReader.h"

#include <typeinfo>

#include "AttributeBytes.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "AttributeBytesRawList.h"

AttributeBytesRawListReader::AttributeBytesRawListReader(const AttributeBytesRawList& kroList)
    : m_kpbCursor(kroList.m_bufAttributeBytes.data()), m_dwRemaining(kroList.m_dwLength) {}

void AttributeBytesRawListReader::ReadRecord(std::unique_ptr<AttributeBytes>& rapoRecord) {
  // The cursor moves only past a record read whole.
  const BYTE* kpbCursor = m_kpbCursor;
  DWORD dwRemaining = m_dwRemaining;
  if (rapoRecord)
    rapoRecord->WalkBufferToReadInto(kpbCursor, dwRemaining);
  else
    rapoRecord = std::make_unique<AttributeBytes>(
        AttributeBytes::WalkBufferToReadAttributeBytes(kpbCursor, dwRemaining));
  m_kpbCursor = kpbCursor;
  m_dwRemaining = dwRemaining;
}

namespace {

void CheckItemIndex(BYTE bIdType, LONG lIndex, DWORD dwLargestItemIndex) {
  if (bIdType != AttributeBytesId::ABIDE_LISTOFVALUESITEM || static_cast<DWORD>(lIndex) <= dwLargestItemIndex) return;
  X_THROW(ExceptionIndexOutOfBounds, u"The list item index %lu is larger than the largest item index a list holds (%lu).",
          static_cast<DWORD>(lIndex), dwLargestItemIndex);
}

}  // namespace

void AttributeBytesRawListReader::ReadWhole(const BYTE* kpbRecords, DWORD dwLength, DWORD dwLargestItemIndex) {
  std::unique_ptr<AttributeBytes> apoRecord;
  ReadWhole(kpbRecords, dwLength, dwLargestItemIndex, apoRecord);
}

void AttributeBytesRawListReader::ReadWhole(const BYTE* kpbRecords, DWORD dwLength, DWORD dwLargestItemIndex,
                                            std::unique_ptr<AttributeBytes>& rapoRecord) {
  AttributeBytesRawListReader oReader(kpbRecords, dwLength);
  NumberedRecord oNumbers{};
  while (!oReader.IsAtEnd()) {
    if (oReader.ReadNext(oNumbers, rapoRecord)) {
      CheckItemIndex(oNumbers.bIdType, oNumbers.lId, dwLargestItemIndex);
      if (oNumbers.bValueType == AttributeBytesValue::ABVTE_LIST)
        ReadWhole(oNumbers.kpbNested, oNumbers.dwNestedLength, dwLargestItemIndex, rapoRecord);
    } else {
      // A list held by the record is walked with a record of its own: its
      // bytes are the record's.
      CheckRecord(*rapoRecord, dwLargestItemIndex);
    }
  }
}

void AttributeBytesRawListReader::CheckRecord(const AttributeBytes& kroRecord, DWORD dwLargestItemIndex) {
  const AttributeBytesId& kroId = kroRecord.GetAttributeBytesId();
  if (kroId.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_LISTOFVALUESITEM)
    CheckItemIndex(AttributeBytesId::ABIDE_LISTOFVALUESITEM,
                   static_cast<const AttributeBytesListOfValuesItemId&>(kroId).GetIndexValue(), dwLargestItemIndex);
  if (kroRecord.GetAttributeBytesValue().GetAttributeBytesValueType() == AttributeBytesValue::ABVTE_LIST)
    ReadWhole(static_cast<const AttributeBytesListValue&>(kroRecord.GetAttributeBytesValue()).GetRawList(),
              dwLargestItemIndex);
}

void AttributeBytesRawListReader::ReadWhole(const AttributeBytesList& kroList, DWORD dwLargestItemIndex) {
  if (typeid(kroList) == typeid(AttributeBytesRawList)) {
    const auto& kroRaw = static_cast<const AttributeBytesRawList&>(kroList);
    ReadWhole(kroRaw.m_bufAttributeBytes.data(), kroRaw.m_dwLength, dwLargestItemIndex);
    return;
  }
  const std::unique_ptr<AttributeBytesListIterator> kapoIterator = kroList.GetIterator();
  while (kroList.IsValid(*kapoIterator)) CheckRecord(kroList.GetNextAttributeBytes(*kapoIterator), dwLargestItemIndex);
}
