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
class CXString;

class HUBMODEL_API SortedXmlOutputAttributeComparator {
 public:
  // An attribute as one sort compares it: the name of its feature is read
  // from the dictionary at its first comparison that needs it, not at each.
  // Good while the dictionary keeps its entries (through one sort).
  class Keyed {
   public:
    explicit Keyed(const Attribute& kroAttribute) : m_kroAttribute(kroAttribute) {}
    const Attribute& GetAttribute() const { return m_kroAttribute; }

   private:
    friend class SortedXmlOutputAttributeComparator;
    const Attribute& m_kroAttribute;
    mutable const CXString* m_kpcsFeatureName = nullptr;
  };

  static bool LessThan(const Attribute& kroA, const Attribute& kroB);
  static bool LessThan(const Keyed& kroA, const Keyed& kroB);
  bool operator()(const Attribute* kpoA, const Attribute* kpoB) const { return LessThan(*kpoA, *kpoB); }
  bool operator()(const Keyed& kroA, const Keyed& kroB) const { return LessThan(kroA, kroB); }
};
