#pragma once
// A position in a ListOfAttributes (tag AVTE_LISTOFATTRIBUTES): an entry of
// its chain, null beyond the end.
#include "ListValueIterator.h"
#include "ListOfAttributesMap.h"

class HUBMODEL_API ListOfAttributesIterator : public ListValueIterator {
 public:
  explicit ListOfAttributesIterator(ListOfAttributesEntry* poEntry)
      : ListValueIterator(AttributeValue::AVTE_LISTOFATTRIBUTES), m_poEntry(poEntry) {}
  ListOfAttributesEntry* m_poEntry;
};
