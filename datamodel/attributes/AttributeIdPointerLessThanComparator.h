#pragma once
// Orders pointers to identifiers by the identifiers' LessThan (across kinds:
// features, capabilities, list items, values), for ordered containers.
#include "AttributeId.h"

class AttributeIdPointerLessThanComparator {
 public:
  bool operator()(const AttributeId* kpoFirst, const AttributeId* kpoSecond) const {
    return kpoFirst->LessThan(*kpoSecond);
  }
};
