#pragma once
// The member map of a ListOfAttributes: each member's own id object to the
// member, hashed by the id's checksum value and matched with IsEqual (exact,
// no wildcards). Look-ups take a plain AttributeId without wrapping it. Key
// and member keep a direct pointer beside their shared holder, so a look-up
// reaches both without going through the holders' count blocks. The entries
// are also chained in the order they were added, which the list walks.
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "AttributeId.h"
#include "FeatureId.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class Attribute;

struct ListOfAttributesKey {
  explicit ListOfAttributesKey(const OdqSharedPtr<AttributeId>& krshpId) : m_shpId(krshpId), m_kpoId(krshpId.get()) {}
  const AttributeId& operator*() const { return *m_kpoId; }
  OdqSharedPtr<AttributeId> m_shpId;
  const AttributeId* m_kpoId;
};

struct ListOfAttributesMember;
typedef std::pair<const ListOfAttributesKey, ListOfAttributesMember> ListOfAttributesEntry;

// A copy is not chained: the list that takes it links it.
struct HUBMODEL_API ListOfAttributesMember {
  explicit ListOfAttributesMember(const OdqSharedPtr<Attribute>& krshpMember);
  ListOfAttributesMember(const ListOfAttributesMember& kroOther);
  ListOfAttributesMember& operator=(const ListOfAttributesMember& kroOther);
  ~ListOfAttributesMember();
  Attribute* get() const { return m_poMember; }
  Attribute* operator->() const { return m_poMember; }
  Attribute& operator*() const { return *m_poMember; }
  OdqSharedPtr<Attribute> m_shpMember;
  Attribute* m_poMember;
  ListOfAttributesEntry* m_poPrevious = nullptr;
  ListOfAttributesEntry* m_poNext = nullptr;
};

// Most members are features: their checksum and equality are read
// directly; other kinds go through the identifiers' own operations.
struct ListOfAttributesKeyHash {
  using is_transparent = void;
  static size_t Of(const AttributeId& kraid) {
    if (kraid.GetAttributeIdType() == AttributeId::AIDTE_FEATURE)
      return static_cast<const FeatureId&>(kraid).FeatureId::GetValueForChecksum();
    return kraid.GetValueForChecksum();
  }
  size_t operator()(const AttributeId& kraid) const { return Of(kraid); }
  size_t operator()(const ListOfAttributesKey& kroKey) const { return Of(*kroKey.m_kpoId); }
};

struct ListOfAttributesKeyEqual {
  using is_transparent = void;
  static const AttributeId& Id(const AttributeId& kraid) { return kraid; }
  static const AttributeId& Id(const ListOfAttributesKey& kroKey) { return *kroKey.m_kpoId; }
  static bool Same(const AttributeId& kra, const AttributeId& krb) {
    if (kra.GetAttributeIdType() == AttributeId::AIDTE_FEATURE && krb.GetAttributeIdType() == AttributeId::AIDTE_FEATURE)
      return static_cast<const FeatureId&>(kra).FeatureId::GetFeatureEnum() ==
             static_cast<const FeatureId&>(krb).FeatureId::GetFeatureEnum();
    return kra.IsEqual(krb);
  }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return Same(Id(a), Id(b));
  }
};

typedef std::unordered_map<ListOfAttributesKey, ListOfAttributesMember, ListOfAttributesKeyHash, ListOfAttributesKeyEqual>
    ListOfAttributesMap;
