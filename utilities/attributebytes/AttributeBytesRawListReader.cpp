#include "AttributeBytesRawListReader.h"

#include "AttributeBytes.h"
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
