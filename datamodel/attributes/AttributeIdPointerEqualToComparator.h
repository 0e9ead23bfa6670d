#pragma once
// Compares pointers to identifiers by the identifiers' IsEqual: same kind
// and same numbers, no wildcards.
#include "AttributeId.h"

class AttributeIdPointerEqualToComparator {
 public:
  bool operator()(const AttributeId* kpoFirst, const AttributeId* kpoSecond) const {
    return kpoFirst->IsEqual(*kpoSecond);
  }
};
