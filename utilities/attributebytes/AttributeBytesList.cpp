#include "AttributeBytesList.h"

#include "AttributeBytes.h"
#include "AttributeBytesListIterator.h"

AttributeBytesList::AttributeBytesList() = default;

AttributeBytesList::AttributeBytesList(const AttributeBytesList&) {}

AttributeBytesList& AttributeBytesList::operator=(const AttributeBytesList&) { return *this; }

AttributeBytesList::~AttributeBytesList() = default;

void AttributeBytesList::ReadNextAttributeBytes(AttributeBytesListIterator& roIterator,
                                                AttributeBytes& roRecord) const {
  roRecord = GetNextAttributeBytes(roIterator);
}

void AttributeBytesList::ImportFromOtherList(const AttributeBytesList& kroOther) {
  // A list imported into itself would be emptied first and lose everything.
  if (&kroOther == this) return;
  std::vector<OdqSharedPtr<AttributeBytes>> vRecords;
  std::unique_ptr<AttributeBytesListIterator> poIterator = kroOther.GetIterator();
  while (kroOther.IsValid(*poIterator))
    vRecords.push_back(kroOther.GetNextAttributeBytesSharedPtr(*poIterator));
  ReplaceAllAttributeBytes(vRecords);
}
