#pragma once
// The interface common to raw and indexed attribute-bytes lists, so that a
// list of either kind can be filled from the other.
#include <memory>
#include <vector>

#include "OdqSharedPtr.h"
#include "ToolbaseExport.h"

class AttributeBytes;
class AttributeBytesListIterator;

class TOOLBASE_API AttributeBytesList {
 public:
  virtual ~AttributeBytesList();

  virtual bool IsEmpty() const = 0;
  virtual bool LengthIsExactlyOne() const = 0;
  // A new iterator on the first record; the caller owns it.
  virtual std::unique_ptr<AttributeBytesListIterator> GetIterator() const = 0;
  virtual bool IsValid(const AttributeBytesListIterator& kroIterator) const = 0;
  // A copy of the record under the iterator; the iterator moves on.
  virtual AttributeBytes GetNextAttributeBytes(AttributeBytesListIterator& roIterator) const = 0;
  // The same into a record the caller keeps, which a list may fill without
  // making new objects; after a failure the record is only fit to be read
  // into again, assigned to or destroyed.
  virtual void ReadNextAttributeBytes(AttributeBytesListIterator& roIterator, AttributeBytes& roRecord) const;
  virtual void AddAttributeBytes(const OdqSharedPtr<AttributeBytes>& krspAttributeBytes) = 0;
  virtual void AddAttributeBytes(const AttributeBytes& kroAttributeBytes) = 0;
  virtual void DeleteAllAttributeBytes() = 0;
  virtual void Dump(bool fDetailed) const = 0;

  // Replaces this list's records with the other list's. Every record is
  // read before anything changes, and the list changes only when all of
  // them could be taken: a failure leaves this list as it was.
  void ImportFromOtherList(const AttributeBytesList& kroOther);

 protected:
  AttributeBytesList();
  AttributeBytesList(const AttributeBytesList& kroOther);
  AttributeBytesList& operator=(const AttributeBytesList& kroOther);

  // The record under the iterator behind a shared pointer; the iterator
  // moves on.
  virtual OdqSharedPtr<AttributeBytes> GetNextAttributeBytesSharedPtr(
      AttributeBytesListIterator& roIterator) const = 0;
  // Replaces every record with these, in their order, all or nothing.
  virtual void ReplaceAllAttributeBytes(const std::vector<OdqSharedPtr<AttributeBytes>>& kvRecords) = 0;
};
