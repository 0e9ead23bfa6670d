#pragma once
// A position in a ListOfValues (tag AVTE_LISTOFVALUES).
#include <cstddef>

#include "ListValueIterator.h"

class HUBMODEL_API ListOfValuesIterator : public ListValueIterator {
 public:
  explicit ListOfValuesIterator(size_t uiPosition)
      : ListValueIterator(AttributeValue::AVTE_LISTOFVALUES), m_uiPosition(uiPosition) {}
  size_t m_uiPosition;
};
