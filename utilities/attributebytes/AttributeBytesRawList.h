#pragma once
// Records kept as their byte forms back to back, in the order of adding,
// duplicates included. Records are parsed only when an iterator steps over
// them, so a damaged record shows only then.
//
// State: "ABRL" (one little-endian 32-bit number), then the records.
#include "AttributeBytesList.h"
#include "AttributeBytesRawListIterator.h"
#include "ByteBuffer.h"

class AttributeBytesId;
class AttributeBytesIndexedList;
class AttributeBytesValue;

class TOOLBASE_API AttributeBytesRawList : public AttributeBytesList {
 public:
  AttributeBytesRawList();
  explicit AttributeBytesRawList(const ByteBuffer& kbufRawListState);
  // The same taking the state's buffer over instead of copying it; a
  // refused state (as ImportAttributeBytesRawListState refuses it) is left
  // to the caller untouched.
  explicit AttributeBytesRawList(ByteBuffer&& rbufRawListState);
  AttributeBytesRawList(const AttributeBytesRawList& kroOther);
  AttributeBytesRawList& operator=(const AttributeBytesRawList& kroOther);
  // The moved-from list is left empty.
  AttributeBytesRawList(AttributeBytesRawList&& rroOther) noexcept;
  AttributeBytesRawList& operator=(AttributeBytesRawList&& rroOther) noexcept;
  ~AttributeBytesRawList() override;

  ByteBuffer GetAttributeBytesRawListState() const&;
  // The same from a list about to go: its buffer becomes the state, with the
  // signature put in front of the records, and the list is left empty.
  ByteBuffer GetAttributeBytesRawListState() &&;
  // The same state appended to the buffer, and its size in bytes.
  void AppendAttributeBytesRawListState(ByteBuffer& rbufState) const;
  size_t GetAttributeBytesRawListStateSize() const { return static_cast<size_t>(m_dwLength) + 4; }
  // A wrong signature (ExceptionMissingOrBadAttributeBytesFormat) or a state
  // under 4 bytes leaves the list as it was.
  void ImportAttributeBytesRawListState(const ByteBuffer& kbufRawListState);
  void ImportAttributeBytesRawListState(const BYTE* kpbRawListState, DWORD dwLength);
  void ImportFromIndexedList(const AttributeBytesIndexedList& kroIndexedList);

  // Byte for byte.
  bool operator==(const AttributeBytesRawList& kroOther) const;

  AttributeBytesRawListIterator GetRawListIterator() const;
  bool IsValidRawListIterator(const AttributeBytesRawListIterator& kroIterator) const;
  // Parses the record at the iterator into a new shared record and moves
  // the iterator past it; a record that cannot be read throws and the
  // iterator stays.
  OdqSharedPtr<AttributeBytes> GetNextAttributeBytesFromRawListIterator(
      AttributeBytesRawListIterator& roIterator) const;

  bool IsEmpty() const override;
  bool LengthIsExactlyOne() const override;
  std::unique_ptr<AttributeBytesListIterator> GetIterator() const override;
  bool IsValid(const AttributeBytesListIterator& kroIterator) const override;
  AttributeBytes GetNextAttributeBytes(AttributeBytesListIterator& roIterator) const override;
  void ReadNextAttributeBytes(AttributeBytesListIterator& roIterator, AttributeBytes& roRecord) const override;
  // Appends the record's bytes. The records together stay under 4 GiB so
  // that the state fits the counts that hold it (ExceptionInvalidArgument).
  void AddAttributeBytes(const OdqSharedPtr<AttributeBytes>& krspAttributeBytes) override;
  void AddAttributeBytes(const AttributeBytes& kroAttributeBytes) override;
  // The record of this identifier and value, with no record object made.
  void AddAttributeBytes(const AttributeBytesId& kroId, const AttributeBytesValue& kroValue);

  // A list record written in place, so that a writer of nested lists copies
  // no nested bytes: OpenListRecord appends the record up to its nested
  // records, the records added next are the nested list's, and
  // CloseListRecord counts them in or DropListRecord takes the record back
  // whole. Records nest: the newest open record is closed or dropped first.
  // While one is open the list is not whole; a failure to close (a nested
  // list too long for its count, ExceptionInvalidArgument) drops it.
  struct OpenRecord {
    size_t uiRecordStart;
    size_t uiNestedStart;
  };
  OpenRecord OpenListRecord(const AttributeBytesId& kroId, BYTE bKindOfList, bool fSpecified);
  bool HasNestedRecords(const OpenRecord& kroRecord) const;
  void CloseListRecord(const OpenRecord& kroRecord);
  void DropListRecord(const OpenRecord& kroRecord);
  void DeleteAllAttributeBytes() override;
  void Dump(bool fDetailed) const override;

 protected:
  OdqSharedPtr<AttributeBytes> GetNextAttributeBytesSharedPtr(
      AttributeBytesListIterator& roIterator) const override;
  void ReplaceAllAttributeBytes(const std::vector<OdqSharedPtr<AttributeBytes>>& kvRecords) override;

 private:
  const AttributeBytesRawListIterator& GetRawListIteratorFromGenericIterator(
      const AttributeBytesListIterator& kroIterator) const;
  AttributeBytesRawListIterator& GetRawListIteratorFromGenericIterator(
      AttributeBytesListIterator& roIterator) const;
  OdqSharedPtr<AttributeBytes> ParseAt(AttributeBytesRawListIterator& roIterator) const;
  // The length of the records of a state, or the import's refusal.
  static DWORD CheckedRecordsLength(const BYTE* kpbRawListState, DWORD dwLength);
  // Appends the record's bytes, or nothing and ExceptionInvalidArgument when
  // the records would outgrow their count.
  static void AppendRecordState(ByteBuffer& rbufBytes, const AttributeBytes& kroAttributeBytes);
  static void AppendRecordState(ByteBuffer& rbufBytes, const AttributeBytesId& kroId,
                                const AttributeBytesValue& kroValue);
  // Takes the bytes after the old size back, with ExceptionInvalidArgument,
  // when the records outgrow the count; keeps the length up to date.
  void TakeBackIfTooLong(size_t uiOldSize);

  friend class AttributeBytesRawListReader;
  // Writes records ahead into its own buffer and hands it over.
  friend class AttributeBytesRawListWriter;
  // The records' bytes plus the signature must fit a 32-bit count.
  static constexpr DWORD kdwMaximumLength = 0xFFFFFFFF - 4;
  [[noreturn]] static void ThrowRecordTooLong(size_t uiRecordSize, size_t uiOldSize);
  // The list value's head behind a list record's identifier: kind, flag,
  // kind of list, the nested state's count (0 until closed), signature.
  static constexpr size_t kuiListHeadSize = 11;
  static void PutListHead(BYTE* pb, BYTE bKindOfList, bool fSpecified);
  // A closed list's count covers the signature and the nested records; it
  // stands 8 bytes before them.
  static constexpr size_t kuiMaximumNestedSize = 0x7FFFFFFF;
  [[noreturn]] static void ThrowNestedListTooLong(size_t uiNestedSize);
  static void PutListCount(BYTE* pbNestedRecords, size_t uiNestedSize);

  ByteBuffer m_bufAttributeBytes;
  DWORD m_dwLength;
};
