#include "AttributeBytesRawListReader.h"

#include <typeinfo>

#include "AttributeBytes.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesListValue.h"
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

void AttributeBytesRawListReader::ReadWhole(const BYTE* kpbRecords, DWORD dwLength) {
  AttributeBytesRawListReader oReader(kpbRecords, dwLength);
  NumberedRecord oNumbers{};
  std::unique_ptr<AttributeBytes> apoRecord;
  while (!oReader.IsAtEnd()) {
    if (oReader.ReadNext(oNumbers, apoRecord)) {
      if (oNumbers.bValueType == AttributeBytesValue::ABVTE_LIST) ReadWhole(oNumbers.kpbNested, oNumbers.dwNestedLength);
    } else if (apoRecord->GetAttributeBytesValue().GetAttributeBytesValueType() == AttributeBytesValue::ABVTE_LIST) {
      ReadWhole(static_cast<const AttributeBytesListValue&>(apoRecord->GetAttributeBytesValue()).GetRawList());
    }
  }
}

void AttributeBytesRawListReader::ReadWhole(const AttributeBytesList& kroList) {
  if (typeid(kroList) == typeid(AttributeBytesRawList)) {
    const auto& kroRaw = static_cast<const AttributeBytesRawList&>(kroList);
    ReadWhole(kroRaw.m_bufAttributeBytes.data(), kroRaw.m_dwLength);
    return;
  }
  const std::unique_ptr<AttributeBytesListIterator> kapoIterator = kroList.GetIterator();
  while (kroList.IsValid(*kapoIterator)) {
    const AttributeBytes koRecord = kroList.GetNextAttributeBytes(*kapoIterator);
    if (koRecord.GetAttributeBytesValue().GetAttributeBytesValueType() == AttributeBytesValue::ABVTE_LIST)
      ReadWhole(static_cast<const AttributeBytesListValue&>(koRecord.GetAttributeBytesValue()).GetRawList());
  }
}
