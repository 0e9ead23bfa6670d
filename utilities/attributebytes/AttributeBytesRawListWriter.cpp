#include "AttributeBytesRawListWriter.h"

#include <algorithm>
#include <cstring>

namespace {
// The first room taken: a few dozen records.
constexpr size_t kuiFirstRoom = 256;
}  // namespace

AttributeBytesRawListWriter::AttributeBytesRawListWriter() : m_uiLength(0) {}

AttributeBytesRawListWriter::~AttributeBytesRawListWriter() = default;

BYTE* AttributeBytesRawListWriter::Grow(size_t uiSize) {
  // The room stops where a raw list does, so that the records never pass it.
  constexpr size_t kuiMaximum = AttributeBytesRawList::kdwMaximumLength;
  if (uiSize > kuiMaximum - m_uiLength) AttributeBytesRawList::ThrowRecordTooLong(uiSize, m_uiLength);
  // Doubling: the zeros resize writes are paid once per byte of room.
  m_bufRoom.resize(std::min(std::max({m_uiLength + uiSize, 2 * m_bufRoom.size(), kuiFirstRoom}), kuiMaximum));
  BYTE* pb = m_bufRoom.data() + m_uiLength;
  m_uiLength += uiSize;
  return pb;
}

void AttributeBytesRawListWriter::AppendScratch() {
  const size_t uiSize = m_bufScratch.size();
  std::memcpy(Room(uiSize), m_bufScratch.data(), uiSize);
}

void AttributeBytesRawListWriter::AddAttributeBytes(const AttributeBytesId& kroId,
                                                    const AttributeBytesValue& kroValue) {
  m_bufScratch.clear();
  AttributeBytesRawList::AppendRecordState(m_bufScratch, kroId, kroValue);
  AppendScratch();
}

AttributeBytesRawListWriter::OpenRecord AttributeBytesRawListWriter::OpenListRecord(const AttributeBytesId& kroId,
                                                                                  BYTE bKindOfList,
                                                                                  bool fSpecified) {
  const size_t uiRecordStart = m_uiLength;
  m_bufScratch.clear();
  kroId.AppendTypeAndIdentifierState(m_bufScratch);
  const size_t uiIdSize = m_bufScratch.size();
  m_bufScratch.resize(uiIdSize + AttributeBytesRawList::kuiListHeadSize);
  AttributeBytesRawList::PutListHead(m_bufScratch.data() + uiIdSize, bKindOfList, fSpecified);
  AppendScratch();
  return OpenRecord{uiRecordStart, m_uiLength};
}

AttributeBytesRawListWriter::OpenRecord AttributeBytesRawListWriter::OpenListRecord(NumberedId oId,
                                                                                  BYTE bKindOfList,
                                                                                  bool fSpecified) {
  const size_t uiRecordStart = m_uiLength;
  BYTE* pb = Room(kuiNumberSize + AttributeBytesRawList::kuiListHeadSize);
  PutNumberedId(pb, oId);
  AttributeBytesRawList::PutListHead(pb + kuiNumberSize, bKindOfList, fSpecified);
  return OpenRecord{uiRecordStart, m_uiLength};
}

void AttributeBytesRawListWriter::CloseListRecord(const OpenRecord& kroRecord) {
  const size_t uiNestedSize = m_uiLength - kroRecord.uiNestedStart + 4;
  if (uiNestedSize > AttributeBytesRawList::kuiMaximumNestedSize) {
    DropListRecord(kroRecord);
    AttributeBytesRawList::ThrowNestedListTooLong(uiNestedSize);
  }
  AttributeBytesRawList::PutListCount(m_bufRoom.data() + kroRecord.uiNestedStart, uiNestedSize);
}

AttributeBytesRawList AttributeBytesRawListWriter::TakeList() {
  m_bufRoom.resize(m_uiLength);
  AttributeBytesRawList oList;
  oList.m_dwLength = static_cast<DWORD>(m_uiLength);
  oList.m_bufAttributeBytes.swap(m_bufRoom);
  m_bufRoom.clear();
  m_uiLength = 0;
  return oList;
}
