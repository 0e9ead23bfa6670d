#pragma once
// Reads a raw list's records one after the other where their bytes lie, for
// a reader that walks a whole list once. The records most lists hold are
// read as plain numbers, with no object made: an identifier of one number
// (a built-in feature, a value, a list item) or a built-in capability, with
// an integer or boolean value, with a choice of an identifier of one number,
// or with a nested list, whose records a reader made on its bytes reads in
// turn. Any other record is read into a record object by the walking
// readers of AttributeBytes, and a record that cannot be read
// throws there: the same exceptions at the same records as reading the list
// through its iterator. The bytes must outlive the reader.
#include <memory>

#include "AttributeBytesId.h"
#include "AttributeBytesLittleEndian.h"
#include "AttributeBytesValue.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytes;
class AttributeBytesList;
class AttributeBytesRawList;

class TOOLBASE_API AttributeBytesRawListReader {
 public:
  // A record read as numbers. The kinds are those of AttributeBytesId and
  // AttributeBytesValue: a feature, value or list item, or a capability
  // (of feature lId and type sCapabilityType); an integer, a
  // boolean (lValue 0 or 1), a choice (the chosen identifier's kind
  // bChosenType, one of the three, and its number lValue) or a list, whose
  // records (after the nested state's signature) are kpbNested.
  struct NumberedRecord {
    BYTE bIdType;
    LONG lId;
    SHORT sCapabilityType;
    BYTE bValueType;
    bool fSpecified;
    LONG lValue;
    BYTE bChosenType;
    BYTE bKindOfList;
    const BYTE* kpbNested;
    DWORD dwNestedLength;
  };

  explicit AttributeBytesRawListReader(const AttributeBytesRawList& kroList);
  AttributeBytesRawListReader(const BYTE* kpbRecords, DWORD dwLength)
      : m_kpbCursor(kpbRecords), m_dwRemaining(dwLength) {}
  // The records nested in a list record read as numbers.
  static AttributeBytesRawListReader Nested(const NumberedRecord& kroList) {
    return AttributeBytesRawListReader(kroList.kpbNested, kroList.dwNestedLength);
  }

  // Reads every record of the list and of the lists nested in it, as an
  // import walks them: a record that cannot be read anywhere throws here,
  // before a reader of the list has changed anything. A list item whose
  // index (read unsigned) is over dwLargestItemIndex throws
  // ExceptionIndexOutOfBounds the same way.
  static void ReadWhole(const AttributeBytesList& kroList, DWORD dwLargestItemIndex = 0xFFFFFFFFu);
  static void ReadWhole(const BYTE* kpbRecords, DWORD dwLength, DWORD dwLargestItemIndex = 0xFFFFFFFFu);

  bool IsAtEnd() const { return m_dwRemaining == 0; }
  // Reads the next record: true with the numbers filled in, or false with
  // the record read into the object held (made when there is none, reused
  // where its identifier and value are of the kinds read). After a failure
  // the object is only fit to be read into again or destroyed.
  bool ReadNext(NumberedRecord& roNumbers, std::unique_ptr<AttributeBytes>& rapoRecord) {
    if (ReadNumbers(roNumbers)) return true;
    ReadRecord(rapoRecord);
    return false;
  }
  // Reads the next record into the object held, whatever its shape.
  void ReadNextIntoRecord(std::unique_ptr<AttributeBytes>& rapoRecord) { ReadRecord(rapoRecord); }

 private:
  // A record read as an object judged as ReadWhole judges one.
  static void CheckRecord(const AttributeBytes& kroRecord, DWORD dwLargestItemIndex);
  // ReadWhole reading its objects into rapoRecord, which the lists nested
  // as numbers share (their bytes are the list's, never the record's).
  static void ReadWhole(const BYTE* kpbRecords, DWORD dwLength, DWORD dwLargestItemIndex,
                        std::unique_ptr<AttributeBytes>& rapoRecord);
  // Kind byte and number of the identifier (a capability's: type, then
  // feature number), then the value's kind and unspecified-flag bytes; a
  // list's payload up to its nested records: kind of list, count, signature
  // ("ABRL" read as one little-endian number).
  static constexpr DWORD kdwNumberedHeadSize = 7;
  static constexpr DWORD kdwCapabilityHeadSize = 9;
  static constexpr DWORD kdwListPayloadHeadSize = 9;
  static bool IsNumberedIdKind(BYTE bKind) {
    return bKind == AttributeBytesId::ABIDE_FEATURE || bKind == AttributeBytesId::ABIDE_VALUE ||
           bKind == AttributeBytesId::ABIDE_LISTOFVALUESITEM;
  }
  // The record at the cursor as numbers, when it has one of those shapes,
  // lies whole in the bytes and reads as the walking readers read it;
  // false, with nothing read, otherwise.
  bool ReadNumbers(NumberedRecord& roNumbers) {
    const BYTE* kpb = m_kpbCursor;
    if (m_dwRemaining < kdwNumberedHeadSize + 1) return false;
    DWORD dwHead = kdwNumberedHeadSize;
    if (kpb[0] == AttributeBytesId::ABIDE_CAPABILITY)
      dwHead = kdwCapabilityHeadSize;
    else if (!IsNumberedIdKind(kpb[0]))
      return false;
    if (m_dwRemaining < dwHead + 1) return false;
    // The value's kind and flag bytes, then its payload.
    const BYTE* kpbValue = kpb + dwHead - 2;
    const BYTE* kpbPayload = kpb + dwHead;
    DWORD dwSize = 0;
    switch (kpbValue[0]) {
      case AttributeBytesValue::ABVTE_INTEGER:
        if (m_dwRemaining < dwHead + 4) return false;
        roNumbers.lValue = static_cast<LONG>(attributebytes::LittleEndianAt(kpbPayload));
        dwSize = dwHead + 4;
        break;
      case AttributeBytesValue::ABVTE_BOOLEAN:
        roNumbers.lValue = kpbPayload[0] != 0 ? 1 : 0;
        dwSize = dwHead + 1;
        break;
      case AttributeBytesValue::ABVTE_OPTION:
        // The chosen identifier's kind byte and number.
        if (m_dwRemaining < dwHead + 5 || !IsNumberedIdKind(kpbPayload[0])) return false;
        roNumbers.bChosenType = kpbPayload[0];
        roNumbers.lValue = static_cast<LONG>(attributebytes::LittleEndianAt(kpbPayload + 1));
        dwSize = dwHead + 5;
        break;
      case AttributeBytesValue::ABVTE_LIST: {
        if (m_dwRemaining < dwHead + kdwListPayloadHeadSize) return false;
        // The count covers the signature and the nested records.
        const DWORD dwCount = attributebytes::LittleEndianAt(kpbPayload + 1);
        if (dwCount < 4 || dwCount > m_dwRemaining - (dwHead + 5) ||
            attributebytes::LittleEndianAt(kpbPayload + 5) != attributebytes::kdwRawListSignature)
          return false;
        roNumbers.bKindOfList = kpbPayload[0];
        roNumbers.kpbNested = kpbPayload + kdwListPayloadHeadSize;
        roNumbers.dwNestedLength = dwCount - 4;
        dwSize = dwHead + 5 + dwCount;
        break;
      }
      default:
        return false;
    }
    roNumbers.bIdType = kpb[0];
    if (dwHead == kdwCapabilityHeadSize) {
      roNumbers.sCapabilityType = static_cast<SHORT>(static_cast<WORD>(kpb[1] | kpb[2] << 8));
      roNumbers.lId = static_cast<LONG>(attributebytes::LittleEndianAt(kpb + 3));
    } else {
      roNumbers.sCapabilityType = 0;
      roNumbers.lId = static_cast<LONG>(attributebytes::LittleEndianAt(kpb + 1));
    }
    roNumbers.bValueType = kpbValue[0];
    roNumbers.fSpecified = kpbValue[1] == 0;
    m_kpbCursor += dwSize;
    m_dwRemaining -= dwSize;
    return true;
  }
  // Any other record, by the walking readers.
  void ReadRecord(std::unique_ptr<AttributeBytes>& rapoRecord);

  const BYTE* m_kpbCursor;
  DWORD m_dwRemaining;
};
