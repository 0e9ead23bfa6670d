#pragma once
// Reads a raw list's records one after the other where their bytes lie, for
// a reader that walks a whole list once. The records most lists hold are
// read as plain numbers, with no object made: an identifier of one number
// (a built-in feature, a value, a list item) with an integer or boolean
// value, or with a nested list, whose records a reader made on its bytes
// reads in turn. Any other record is read into a record object by the
// walking readers of AttributeBytes, and a record that cannot be read
// throws there: the same exceptions at the same records as reading the list
// through its iterator. The bytes must outlive the reader.
#include <memory>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytes;
class AttributeBytesRawList;

class TOOLBASE_API AttributeBytesRawListReader {
 public:
  // A record read as numbers. The kinds are those of AttributeBytesId and
  // AttributeBytesValue: a feature, value or list item; an integer, a
  // boolean (lValue 0 or 1) or a list, whose records (after the nested
  // state's signature) are kpbNested.
  struct NumberedRecord {
    BYTE bIdType;
    LONG lId;
    BYTE bValueType;
    bool fSpecified;
    LONG lValue;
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

  bool IsAtEnd() const { return m_dwRemaining == 0; }
  // Reads the next record: true with the numbers filled in, or false with
  // the record read into the object held (made when there is none, reused
  // where its identifier and value are of the kinds read). After a failure
  // the object is only fit to be read into again or destroyed.
  bool ReadNext(NumberedRecord& roNumbers, std::unique_ptr<AttributeBytes>& rapoRecord);

 private:
  const BYTE* m_kpbCursor;
  DWORD m_dwRemaining;
};
