#pragma once
// The working form of an attribute-bytes list: records held as objects in
// an index sorted by identifier, no identifier twice, with typed reads that
// answer a value and a found flag. Records are parsed once and shared
// between copies of a list; nothing here changes a record in place.
//
// State: "ABIL" (one little-endian 32-bit number), then a raw-list state of
// the records in index order.
//
// Value and feature numbers are the data model's (value 5001 = unspecified,
// 11342 = first value created at run time).
#include <utility>
#include <vector>

#include "AttributeBytesIndexedListIterator.h"
#include "AttributeBytesList.h"
#include "AttributeBytesValue.h"
#include "DataModelVocabulary.h"

class AttributeBytesFeatureId;
class AttributeBytesRawList;
class ByteBuffer;
class CXString;
class Dimension;
class UtcTime;

class TOOLBASE_API AttributeBytesIndexedList : public AttributeBytesList {
 public:
  AttributeBytesIndexedList();
  explicit AttributeBytesIndexedList(const ByteBuffer& kbufIndexedListState);
  // Shares the records.
  AttributeBytesIndexedList(const AttributeBytesIndexedList& kroOther);
  AttributeBytesIndexedList& operator=(const AttributeBytesIndexedList& kroOther);
  ~AttributeBytesIndexedList() override;

  void GetAttributeBytesIndexedListState(ByteBuffer& rbufState) const;
  // Replaces the content with the records of a state; any failure (wrong
  // signature, short or damaged records, an identifier twice) leaves the
  // list as it was.
  void ImportAttributeBytesIndexedListState(const ByteBuffer& kbufIndexedListState);
  // The same for the records of a raw list.
  void ImportFromRawList(const AttributeBytesRawList& kroRawList);
  DWORD GetNumberOfAttributeBytes() const;

  // Records by identifier (any kind).
  void SetAttributeBytes(const AttributeBytesId& kroId, const AttributeBytesValue& kroValue);
  void DeleteAttributesBytes(const AttributeBytesId& kroId);
  const AttributeBytes* GetAttributeBytesPtr(const AttributeBytesId& kroId) const;
  // ExceptionFeatureNotFound when there is none.
  const AttributeBytes& GetAttributeBytesRef(const AttributeBytesId& kroId) const;

  // Generic iteration helpers.
  void Increment(AttributeBytesListIterator& roIterator) const;
  const AttributeBytes& GetAttributeBytesRef(const AttributeBytesListIterator& kroIterator) const;

  // Typed iteration: get the iterator, and while it is valid take the
  // record by reference and increment.
  AttributeBytesIndexedListIterator GetIndexedListIterator() const;
  bool IsValidIndexedListIterator(const AttributeBytesIndexedListIterator& kroIterator) const;
  AttributeBytes GetNextAttributeBytesFromIndexedListIterator(
      AttributeBytesIndexedListIterator& roIterator) const;
  void IncrementIndexedListIterator(AttributeBytesIndexedListIterator& roIterator) const;
  const AttributeBytes& GetAttributeBytesRefFromIndexedListIterator(
      const AttributeBytesIndexedListIterator& kroIterator) const;

  // Typed reads. A miss, an unspecified record or a record of another value
  // type (reported as a failed check) answers the default and found false.
  LONG GetOptionValue(const AttributeBytesId& kroId, bool* pfFound = nullptr) const;
  LONG GetOptionValueByIndex(DWORD dwIndex, bool* pfFound = nullptr) const;
  // A value created at run time answers DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE and its keyword.
  LONG GetOptionValueOrNewId(const AttributeBytesFeatureId& kroId, CXString& rcsNewValueId,
                             bool* pfFound = nullptr) const;
  LONG GetOptionValueOrNewIdByAnyId(const AttributeBytesId& kroId, CXString& rcsNewValueId,
                                    bool* pfFound = nullptr) const;
  CXString GetNewOptionValueId(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  CXString GetStringValue(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  LONG GetIntegerValue(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  bool GetBooleanValue(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  void GetRangeOfIntegerValue(const AttributeBytesFeatureId& kroId, LONG& rlLowValue, LONG& rlHighValue,
                              bool* pfFound = nullptr) const;
  void GetRangeOfIntegerValueByIndex(DWORD dwIndex, LONG& rlLowValue, LONG& rlHighValue,
                                     bool* pfFound = nullptr) const;
  Dimension GetDimensionValue(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  void GetDataBlobValue(const AttributeBytesFeatureId& kroId, ByteBuffer& rbufValue,
                        bool* pfFound = nullptr) const;
  UtcTime GetDateTimeValue(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  // Width from feature 172 and height from feature 173 of the collection;
  // found is the height's.
  void GetPaperSizeValues(const AttributeBytesFeatureId& kroId, Dimension& roWidth, Dimension& roHeight,
                          bool* pfFound = nullptr) const;
  // True when a specified list value is held; the output then holds its
  // records (newly parsed, replacing the output's content).
  bool GetCollection(const AttributeBytesId& kroId, AttributeBytesIndexedList& roCollection) const;
  bool GetCollectionByIndex(DWORD dwIndex, AttributeBytesIndexedList& roCollection) const;

  // One pair per entry, list item i at position i.
  std::vector<std::pair<LONG, CXString>> GetListOfValues() const;
  std::vector<LONG> GetListOfFeatures() const;

  // AttributeBytesList.
  bool IsEmpty() const override;
  bool LengthIsExactlyOne() const override;
  std::unique_ptr<AttributeBytesListIterator> GetIterator() const override;
  bool IsValid(const AttributeBytesListIterator& kroIterator) const override;
  AttributeBytes GetNextAttributeBytes(AttributeBytesListIterator& roIterator) const override;
  // Shares the caller's record; ExceptionDuplicateAttributeId when its
  // identifier is already held (the list is unchanged then).
  void AddAttributeBytes(const OdqSharedPtr<AttributeBytes>& krspAttributeBytes) override;
  void AddAttributeBytes(const AttributeBytes& kroAttributeBytes) override;
  void DeleteAllAttributeBytes() override;
  void Dump(bool fDetailed) const override;

 protected:
  // The stored shared pointer itself.
  OdqSharedPtr<AttributeBytes> GetNextAttributeBytesSharedPtr(
      AttributeBytesListIterator& roIterator) const override;
  void ReplaceAllAttributeBytes(const std::vector<OdqSharedPtr<AttributeBytes>>& kvRecords) override;

 private:
  const AttributeBytesIndexedListIterator& GetIndexedListIteratorFromGenericIterator(
      const AttributeBytesListIterator& kroIterator) const;
  AttributeBytesIndexedListIterator& GetIndexedListIteratorFromGenericIterator(
      AttributeBytesListIterator& roIterator) const;
  AttributeBytesIndexedListMap::const_iterator FindAttributeBytes(const AttributeBytesId& kroId) const;
  const AttributeBytesValue* GetAttributeBytesValue(const AttributeBytesId& kroId,
                                                    AttributeBytesValue::AttributeBytesValueEnum eExpected,
                                                    bool& rfFound) const;

  AttributeBytesIndexedListMap m_mapAttributeBytes;
};
