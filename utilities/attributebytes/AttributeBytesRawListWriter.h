#pragma once
// Writes the records of one raw list, nested lists in place, and hands the
// list over whole at the end (TakeList). The bytes go into room taken ahead
// of need, so that a record does not grow the buffer by itself; a record of a
// one-number identifier with an integer, Boolean or option value is put
// together from the numbers, with no identifier or value object. The bytes
// and the refusals are those of AttributeBytesRawList's own writers.
#include "AttributeBytesId.h"
#include "AttributeBytesLittleEndian.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValue.h"

class TOOLBASE_API AttributeBytesRawListWriter {
 public:
  // A built-in feature, a built-in value or an item of a list of values: the
  // identifiers written as their kind and one 32-bit number.
  struct NumberedId {
    static NumberedId Feature(LONG lFeature) { return {AttributeBytesId::ABIDE_FEATURE, lFeature}; }
    static NumberedId Value(LONG lValue) { return {AttributeBytesId::ABIDE_VALUE, lValue}; }
    static NumberedId ListItem(LONG lIndex) { return {AttributeBytesId::ABIDE_LISTOFVALUESITEM, lIndex}; }
    AttributeBytesId::AttributeBytesIdEnum eKind;
    LONG lNumber;
  };
  typedef AttributeBytesRawList::OpenRecord OpenRecord;

  AttributeBytesRawListWriter();
  AttributeBytesRawListWriter(const AttributeBytesRawListWriter&) = delete;
  AttributeBytesRawListWriter& operator=(const AttributeBytesRawListWriter&) = delete;
  ~AttributeBytesRawListWriter();

  // A record that cannot be written, or that would take the records past
  // what a raw list holds (ExceptionInvalidArgument), leaves no byte behind.
  void AddAttributeBytes(const AttributeBytesId& kroId, const AttributeBytesValue& kroValue);
  void AddIntegerRecord(NumberedId oId, LONG lValue, bool fSpecified) {
    BYTE* pb = Room(kuiNumberSize + 2 + 4);
    PutNumberedId(pb, oId);
    PutValueHead(pb + kuiNumberSize, AttributeBytesValue::ABVTE_INTEGER, fSpecified);
    attributebytes::PutLittleEndian(pb + kuiNumberSize + 2, lValue);
  }
  void AddBooleanRecord(NumberedId oId, bool fValue, bool fSpecified) {
    BYTE* pb = Room(kuiNumberSize + 2 + 1);
    PutNumberedId(pb, oId);
    PutValueHead(pb + kuiNumberSize, AttributeBytesValue::ABVTE_BOOLEAN, fSpecified);
    pb[kuiNumberSize + 2] = fValue ? 1 : 0;
  }
  void AddOptionRecord(NumberedId oId, NumberedId oOption, bool fSpecified) {
    BYTE* pb = Room(kuiNumberSize + 2 + kuiNumberSize);
    PutNumberedId(pb, oId);
    PutValueHead(pb + kuiNumberSize, AttributeBytesValue::ABVTE_OPTION, fSpecified);
    PutNumberedId(pb + kuiNumberSize + 2, oOption);
  }

  // As AttributeBytesRawList's list records written in place: the records
  // added after OpenListRecord are the nested list's until the record is
  // closed (counted in) or dropped (taken back whole), newest first. A
  // nested list too long for its count is dropped on closing
  // (ExceptionInvalidArgument).
  OpenRecord OpenListRecord(const AttributeBytesId& kroId, BYTE bKindOfList, bool fSpecified);
  OpenRecord OpenListRecord(NumberedId oId, BYTE bKindOfList, bool fSpecified);
  bool HasNestedRecords(const OpenRecord& kroRecord) const { return m_uiLength > kroRecord.uiNestedStart; }
  void CloseListRecord(const OpenRecord& kroRecord);
  void DropListRecord(const OpenRecord& kroRecord) { m_uiLength = kroRecord.uiRecordStart; }

  // The records written, as a list; the writer starts again empty. Open
  // records must have been closed or dropped.
  AttributeBytesRawList TakeList();

 private:
  static constexpr size_t kuiNumberSize = 5;  // kind, 32-bit number

  static void PutNumberedId(BYTE* pb, NumberedId oId) {
    pb[0] = static_cast<BYTE>(oId.eKind);
    attributebytes::PutLittleEndian(pb + 1, oId.lNumber);
  }
  static void PutValueHead(BYTE* pb, AttributeBytesValue::AttributeBytesValueEnum eKind, bool fSpecified) {
    pb[0] = static_cast<BYTE>(eKind);
    pb[1] = fSpecified ? 0 : 1;
  }
  // uiSize bytes at the end of the records, for the caller to fill.
  BYTE* Room(size_t uiSize) {
    if (m_bufRoom.size() - m_uiLength < uiSize) return Grow(uiSize);
    BYTE* pb = m_bufRoom.data() + m_uiLength;
    m_uiLength += uiSize;
    return pb;
  }
  BYTE* Grow(size_t uiSize);
  // The bytes of the scratch buffer appended as one record.
  void AppendScratch();

  // The records are the first m_uiLength bytes; the rest is room.
  ByteBuffer m_bufRoom;
  size_t m_uiLength;
  // The bytes of a record written by its identifier's and value's writers.
  ByteBuffer m_bufScratch;
};
