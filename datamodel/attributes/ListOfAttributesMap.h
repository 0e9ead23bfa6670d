#pragma once
// The member map of a ListOfAttributes: each member's own id object to the
// member, hashed by the id's checksum value and matched with IsEqual (exact,
// no wildcards). Look-ups take a plain AttributeId without wrapping it.
#include <cstddef>
#include <unordered_map>

#include "AttributeId.h"
#include "OdqSharedPtr.h"

class Attribute;

struct ListOfAttributesKeyHash {
  using is_transparent = void;
  size_t operator()(const AttributeId& kraid) const { return kraid.GetValueForChecksum(); }
  size_t operator()(const OdqSharedPtr<AttributeId>& krshp) const { return krshp->GetValueForChecksum(); }
};

struct ListOfAttributesKeyEqual {
  using is_transparent = void;
  static const AttributeId& Id(const AttributeId& kraid) { return kraid; }
  static const AttributeId& Id(const OdqSharedPtr<AttributeId>& krshp) { return *krshp; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return Id(a).IsEqual(Id(b));
  }
};

typedef std::unordered_map<OdqSharedPtr<AttributeId>, OdqSharedPtr<Attribute>, ListOfAttributesKeyHash,
                           ListOfAttributesKeyEqual>
    ListOfAttributesMap;
