#pragma once
// A position in a ListOfAttributes (tag AVTE_LISTOFATTRIBUTES).
#include <unordered_map>

#include "ListValueIterator.h"
#include "ListOfAttributesMap.h"

class HUBMODEL_API ListOfAttributesIterator : public ListValueIterator {
 public:
  explicit ListOfAttributesIterator(ListOfAttributesMap::const_iterator it)
      : ListValueIterator(AttributeValue::AVTE_LISTOFATTRIBUTES), m_iterListIterator(it) {}
  ListOfAttributesMap::const_iterator m_iterListIterator;
};
