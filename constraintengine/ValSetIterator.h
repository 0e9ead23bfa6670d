#pragma once
// Walks a value set in ascending order; the set must outlive it. Reading
// past the end throws ExceptionIteratorOutOfBounds and changes nothing.
#include <set>

#include "HubmodelExport.h"
#include "ValueId.h"

class ValSet;

class HUBMODEL_API ValSetIterator {
 public:
  explicit ValSetIterator(const ValSet& kroSet);
  bool IsBeyondEnd() const;
  const ValueId& GetItemThenIncrement();

 private:
  const ValSet* m_poSet;
  std::set<ValueId>::const_iterator m_itPosition;
};
