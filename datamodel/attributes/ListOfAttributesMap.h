#pragma once
// The member map of a ListOfAttributes: each member's own id object to the
// member, matched with IsEqual (exact, no wildcards). Look-ups take a plain
// AttributeId without wrapping it. Key and member keep a direct pointer beside
// their shared holder, so a look-up reaches both without going through the
// holders' count blocks. The entries are chained in the order they were
// added, which the list walks.
//
// Entries live in chunks the map owns and never move while they live, so an
// iterator's entry stays valid through additions and other removals; a
// removed entry's slot is taken by a later addition. Entries can be set aside
// on a second chain, which look-ups and walks do not see, and put back last
// without being made again. Most collections hold a
// handful of members: up to kIndexFrom of them a look-up walks the chain,
// comparing feature numbers; a larger map also keeps an open-addressing hash
// index whose slots hold each key's hash, which for a feature is its number.
#include <cstddef>
#include <cstdint>
#include <memory>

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

struct ListOfAttributesEntry;

struct HUBMODEL_API ListOfAttributesMember {
  explicit ListOfAttributesMember(const OdqSharedPtr<Attribute>& krshpMember);
  ListOfAttributesMember(const ListOfAttributesMember&) = delete;
  ListOfAttributesMember& operator=(const ListOfAttributesMember&) = delete;
  ~ListOfAttributesMember();
  Attribute* get() const { return m_poMember; }
  Attribute* operator->() const { return m_poMember; }
  Attribute& operator*() const { return *m_poMember; }
  OdqSharedPtr<Attribute> m_shpMember;
  Attribute* m_poMember;
  ListOfAttributesEntry* m_poPrevious = nullptr;
  ListOfAttributesEntry* m_poNext = nullptr;
};

// Named like the pair of a standard map's node, which it replaced.
struct ListOfAttributesEntry {
  explicit ListOfAttributesEntry(const OdqSharedPtr<Attribute>& krshpMember);
  const ListOfAttributesKey first;
  ListOfAttributesMember second;
};

// Most members are features: their checksum and equality are read
// directly; other kinds go through the identifiers' own operations.
struct ListOfAttributesKeyHash {
  static size_t Of(const AttributeId& kraid) {
    if (kraid.GetAttributeIdType() == AttributeId::AIDTE_FEATURE)
      return static_cast<const FeatureId&>(kraid).FeatureId::GetValueForChecksum();
    return kraid.GetValueForChecksum();
  }
};

struct ListOfAttributesKeyEqual {
  static bool Same(const AttributeId& kra, const AttributeId& krb) {
    if (kra.GetAttributeIdType() == AttributeId::AIDTE_FEATURE && krb.GetAttributeIdType() == AttributeId::AIDTE_FEATURE)
      return static_cast<const FeatureId&>(kra).FeatureId::GetFeatureEnum() ==
             static_cast<const FeatureId&>(krb).FeatureId::GetFeatureEnum();
    return kra.IsEqual(krb);
  }
};

class HUBMODEL_API ListOfAttributesMap {
 public:
  // From this many members on, look-ups go through the hash index.
  static constexpr size_t kIndexFrom = 16;

  ListOfAttributesMap() = default;
  ~ListOfAttributesMap() { clear(); }
  ListOfAttributesMap(const ListOfAttributesMap&) = delete;
  ListOfAttributesMap& operator=(const ListOfAttributesMap&) = delete;

  size_t size() const { return m_uiSize; }
  bool empty() const { return m_uiSize == 0; }
  ListOfAttributesEntry* first() const { return m_poFirst; }
  // Null when no member has an equal id.
  ListOfAttributesEntry* find(const AttributeId& kraid) const {
    if (m_aoIndex == nullptr) {
      for (ListOfAttributesEntry* po = m_poFirst; po != nullptr; po = po->second.m_poNext)
        if (ListOfAttributesKeyEqual::Same(kraid, *po->first.m_kpoId)) return po;
      return nullptr;
    }
    const bool fFeature = kraid.GetAttributeIdType() == AttributeId::AIDTE_FEATURE;
    const uint32_t uiHash = static_cast<uint32_t>(ListOfAttributesKeyHash::Of(kraid));
    for (uint32_t ui = Home(uiHash);; ui = (ui + 1) & m_uiIndexMask) {
      const IndexSlot& kro = m_aoIndex[ui];
      if (kro.m_poEntry == nullptr) return nullptr;
      // Two features with one number are the same key.
      if (kro.m_uiHash == uiHash &&
          ((fFeature && kro.m_fFeature) || ListOfAttributesKeyEqual::Same(kraid, *kro.m_poEntry->first.m_kpoId)))
        return kro.m_poEntry;
    }
  }
  // Chains a new entry last; the caller has checked that the id is new.
  ListOfAttributesEntry& append(const OdqSharedPtr<Attribute>& krshpMember);
  // Unchains the entry, then destroys it.
  void erase(ListOfAttributesEntry* poEntry);
  // Empties the map first, then destroys the entries in chain order, those
  // set aside last.
  void clear();
  // Moves every entry, in order, to the set-aside chain, after destroying
  // what was set aside before; the map reads empty.
  void set_aside();
  bool has_aside() const { return m_poAsideFirst != nullptr; }
  ListOfAttributesEntry* first_aside() const { return m_poAsideFirst; }
  // The set-aside entry with an equal id, or null.
  ListOfAttributesEntry* find_aside(const AttributeId& kraid) const {
    for (ListOfAttributesEntry* po = m_poAsideFirst; po != nullptr; po = po->second.m_poNext)
      if (ListOfAttributesKeyEqual::Same(kraid, *po->first.m_kpoId)) return po;
    return nullptr;
  }
  // Chains a set-aside entry last again; the caller has checked that the id
  // is new, which it must only when an entry was appended since the entries
  // were set aside (those put back held other ids than each other).
  void put_back(ListOfAttributesEntry* poEntry);
  bool appended_since_set_aside() const { return m_fAppendedSinceSetAside; }
  // Unchains a set-aside entry, then destroys it.
  void drop_aside(ListOfAttributesEntry* poEntry);
  // Destroys every set-aside entry, in order.
  void drop_aside();

 private:
  struct Chunk;
  struct FreeSlot {
    FreeSlot* m_poNext;
  };
  // Null when the index slot is free.
  struct IndexSlot {
    ListOfAttributesEntry* m_poEntry;
    uint32_t m_uiHash;
    bool m_fFeature;
  };

  uint32_t Home(uint32_t uiHash) const { return (uiHash * 2654435769u) >> m_uiIndexShift; }
  void* TakeSlot();
  // Chains the entry last and indexes it.
  void Chain(ListOfAttributesEntry* poEntry);
  void Unchain(ListOfAttributesEntry* poEntry);
  void UnchainAside(ListOfAttributesEntry* poEntry);
  void FreeEntry(ListOfAttributesEntry* poEntry);
  // Sized for twice the members and more; without memory there is no index.
  void BuildIndex();
  void IndexPlace(ListOfAttributesEntry* poEntry);
  void IndexErase(const ListOfAttributesEntry* kpoEntry);

  ListOfAttributesEntry* m_poFirst = nullptr;
  ListOfAttributesEntry* m_poLast = nullptr;
  size_t m_uiSize = 0;
  ListOfAttributesEntry* m_poAsideFirst = nullptr;
  // The newest chunk heads the list; only it has unused slots at its end.
  Chunk* m_poChunks = nullptr;
  uint32_t m_uiChunkUsed = 0;
  uint32_t m_uiCapacity = 0;
  FreeSlot* m_poFree = nullptr;
  // Linear probing over a power-of-two table, at most half full.
  std::unique_ptr<IndexSlot[]> m_aoIndex;
  uint32_t m_uiIndexMask = 0;
  uint8_t m_uiIndexShift = 32;
  bool m_fAppendedSinceSetAside = false;
};
