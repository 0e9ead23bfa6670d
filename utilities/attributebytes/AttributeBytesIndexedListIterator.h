#pragma once
// A position in an indexed list: an entry, or the end. Usable while its
// entry stays in the list.
#include <set>

#include "AttributeBytes.h"
#include "AttributeBytesIdCompare.h"
#include "AttributeBytesListIterator.h"
#include "OdqSharedPtr.h"

// The index: shared records, unique and ordered by identifier.
typedef std::set<OdqSharedPtr<AttributeBytes>, AttributeBytesIdCompare> AttributeBytesIndexedListMap;

class TOOLBASE_API AttributeBytesIndexedListIterator : public AttributeBytesListIterator {
 public:
  AttributeBytesIndexedListIterator(const AttributeBytesIndexedListIterator& kroOther);
  AttributeBytesIndexedListIterator& operator=(const AttributeBytesIndexedListIterator& kroOther);
  ~AttributeBytesIndexedListIterator() override;

 protected:
  explicit AttributeBytesIndexedListIterator(AttributeBytesIndexedListMap::const_iterator itPosition);

 private:
  friend class AttributeBytesIndexedList;
  AttributeBytesIndexedListMap::const_iterator m_itPosition;
};
