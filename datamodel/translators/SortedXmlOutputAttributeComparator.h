#pragma once
// The order in which the XML export writes the attributes of one list:
// "kvnd-job" first, then by feature name, a capability just before its
// feature (supported, required and user-definable features first, then the
// other types by number); list items by value (integer and enum keywords as
// numbers, the wildcard first), strings, ranges and nested lists in the
// list's own order. Attributes that compare equal are written once. A value
// identifier as an attribute's identifier, or an option holding neither a
// feature, a capability nor a value, throws ExceptionInappropriateAttributeId.
#include "HubmodelExport.h"

class Attribute;

class HUBMODEL_API SortedXmlOutputAttributeComparator {
 public:
  static bool LessThan(const Attribute& kroA, const Attribute& kroB);
  bool operator()(const Attribute* kpoA, const Attribute* kpoB) const { return LessThan(*kpoA, *kpoB); }
};
