#pragma once
// An ordered set of setting identifiers (capability type first, then the
// components), with walks that apply a SettingIdWithContextOperator to each
// member. Objects made with new come from the calling thread's pool
// "SetOfSettingIds"; the members' nodes come from a free list of the calling
// thread (an import fills and drops sets of a thousand members each time).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <iterator>
#include <utility>
#include <vector>

#include "HubmodelExport.h"
#include "SettingIdentifier.h"

class SettingIdWithContextOperator;

// Blocks of the set's node size are kept on the calling thread's free list
// (up to a bound) when freed and handed out again; other sizes, and every
// block in the sanitizer builds, are plain operator new and delete.
class HUBMODEL_API SettingIdNodeStore {
 public:
  static void* Allocate(size_t size);
  static void Free(void* pBlock, size_t size) noexcept;
};

template <class T>
struct SettingIdNodeAllocator {
  using value_type = T;
  SettingIdNodeAllocator() noexcept = default;
  template <class U>
  SettingIdNodeAllocator(const SettingIdNodeAllocator<U>&) noexcept {}
  T* allocate(size_t c) { return static_cast<T*>(SettingIdNodeStore::Allocate(c * sizeof(T))); }
  void deallocate(T* p, size_t c) noexcept { SettingIdNodeStore::Free(p, c * sizeof(T)); }
  friend bool operator==(const SettingIdNodeAllocator&, const SettingIdNodeAllocator&) noexcept { return true; }
};

// SettingIdentifier::operator<, in line: a set compares a dozen times per
// insertion away from its end.
struct SettingIdentifierLess {
  bool operator()(const SettingIdentifier& kroA, const SettingIdentifier& kroB) const noexcept {
    if (kroA.GetCapabilityTypeEnum() != kroB.GetCapabilityTypeEnum())
      return kroA.GetCapabilityTypeEnum() < kroB.GetCapabilityTypeEnum();
    return SettingIdComponentsLessThan{}(kroA.GetFeatIndexPairs(), kroB.GetFeatIndexPairs());
  }
};

class HUBMODEL_API SetOfSettingIds {
 public:
  using SettingIdSet = std::set<SettingIdentifier, SettingIdentifierLess, SettingIdNodeAllocator<SettingIdentifier>>;

  // Walks the members in order, whichever of the two stores holds them.
  class const_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = SettingIdentifier;
    using difference_type = std::ptrdiff_t;
    using pointer = const SettingIdentifier*;
    using reference = const SettingIdentifier&;

    const_iterator() = default;
    reference operator*() const { return m_kpInRun != nullptr ? *m_kpInRun : *m_itInTree; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      if (m_kpInRun != nullptr) ++m_kpInRun; else ++m_itInTree;
      return *this;
    }
    const_iterator operator++(int) { const_iterator o(*this); ++*this; return o; }
    const_iterator& operator--() {
      if (m_kpInRun != nullptr) --m_kpInRun; else --m_itInTree;
      return *this;
    }
    const_iterator operator--(int) { const_iterator o(*this); --*this; return o; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.m_kpInRun == b.m_kpInRun && a.m_itInTree == b.m_itInTree;
    }

   private:
    friend class SetOfSettingIds;
    explicit const_iterator(const SettingIdentifier* kp) : m_kpInRun(kp) {}
    explicit const_iterator(SettingIdSet::const_iterator it) : m_itInTree(it) {}
    const SettingIdentifier* m_kpInRun = nullptr;
    SettingIdSet::const_iterator m_itInTree;
  };

  SetOfSettingIds() = default;
  SetOfSettingIds(const SetOfSettingIds& kroOther)
      : m_oSetOfSettingIds(kroOther.m_oSetOfSettingIds), m_vRun(kroOther.m_vRun), m_oNotes(kroOther.m_oNotes) {}
  SetOfSettingIds(SetOfSettingIds&& rroOther) noexcept;
  SetOfSettingIds& operator=(const SetOfSettingIds& kroOther);
  SetOfSettingIds& operator=(SetOfSettingIds&& rroOther) noexcept;
  ~SetOfSettingIds();

  bool IsEmpty() const { return m_oSetOfSettingIds.empty() && m_vRun.empty(); }
  uint32_t GetSize() const { return static_cast<uint32_t>(m_oSetOfSettingIds.size() + m_vRun.size()); }
  bool Contains(const SettingIdentifier& kroSettingId) const {
    if (!m_vRun.empty()) return FindInRun(kroSettingId) != nullptr;
    return m_oSetOfSettingIds.count(kroSettingId) != 0;
  }
  const_iterator Find(const SettingIdentifier& kroSettingId) const {
    if (m_vRun.empty()) return const_iterator(m_oSetOfSettingIds.find(kroSettingId));
    const SettingIdentifier* kp = FindInRun(kroSettingId);
    return kp != nullptr ? const_iterator(kp) : end();
  }
  // At once for a set no member with a wildcard ever entered.
  bool ContainsWildcards() const { return m_oNotes.fMayHoldWildcards && AnyMemberHoldsWildcards(); }
  // Members arriving in ascending order into an empty set are appended to
  // a vector, and go into the tree only when one arrives out of order or
  // one is taken out: an import records a thousand members, nearly all in
  // order. Then against the member last found already there: a parent is
  // often added again after each of its children.
  void InsertSetting(SettingIdentifier&& rroSettingId) { InsertOne(std::move(rroSettingId)); }
  void InsertSetting(const SettingIdentifier& kroSettingId) { InsertOne(kroSettingId); }
  // Union; each member is tried at the end first, so sorted merges are cheap.
  void InsertSettings(const SetOfSettingIds& kroOther);
  // The same; the other set is copied from and left as it was.
  void InsertSettings(SetOfSettingIds&& rroOther);
  bool RemoveSetting(const SettingIdentifier& kroSettingId) {
    if (!m_vRun.empty()) {
      if (FindInRun(kroSettingId) == nullptr) return false;
      MoveRunToTree();
    }
    m_kpFound = nullptr;
    return m_oSetOfSettingIds.erase(kroSettingId) != 0;
  }
  void RemoveEachThatContainsWildcards();
  void RemoveSettingsIfInThisSet(const SetOfSettingIds& kroOther);

  // The function is copied once and the copy called for each member in order.
  void ForEachCallWithConstIdentifier(const std::function<void(const SettingIdentifier&)>& krfn) const;
  void ForEach(const SettingIdWithContextOperator& kroOperator) const;
  // Members the operator replaces go, their replacements into the other set;
  // this set itself as the other set is reported and nothing is done.
  void ForEach(const SettingIdWithContextOperator& kroOperator, SetOfSettingIds& roModifiedSettingIds);
  void ForEachConditionallyRemove(const SettingIdWithContextOperator& kroOperator);
  // Gives item 0 to parent lists without an index; true when none needed it.
  bool EnsureParentListOfValuesHaveItemIds();

  const_iterator begin() const {
    return m_vRun.empty() ? const_iterator(m_oSetOfSettingIds.begin()) : const_iterator(m_vRun.data());
  }
  const_iterator end() const {
    return m_vRun.empty() ? const_iterator(m_oSetOfSettingIds.end()) : const_iterator(m_vRun.data() + m_vRun.size());
  }
  void Dump(bool) const {}

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  // AppendsToRun may find the member in the run, hence the second look.
  template <class Id>
  void InsertOne(Id&& rroSettingId) {
    if (IsTheOneFound(rroSettingId)) return;
    if (m_oSetOfSettingIds.empty() && AppendsToRun(rroSettingId)) {
      m_oNotes.Note(rroSettingId);
      m_vRun.push_back(std::forward<Id>(rroSettingId));
      return;
    }
    if (IsTheOneFound(rroSettingId)) return;
    m_oNotes.Note(rroSettingId);
    const size_t cBefore = m_oSetOfSettingIds.size();
    Remember(m_oSetOfSettingIds.insert(m_oSetOfSettingIds.end(), std::forward<Id>(rroSettingId)), cBefore);
  }
  // The lengths first, in line: most insertions are of another length.
  bool IsTheOneFound(const SettingIdentifier& kroSettingId) const {
    return m_kpFound != nullptr && m_kpFound->GetNumberOfComponents() == kroSettingId.GetNumberOfComponents() &&
           *m_kpFound == kroSettingId;
  }
  void Remember(SettingIdSet::const_iterator itMember, size_t cBefore) {
    if (m_oSetOfSettingIds.size() == cBefore) m_kpFound = &*itMember;
  }
  // True when the member belongs at the run's end. Otherwise a member
  // already in the run is remembered as found, and one that is not moves
  // the run into the tree.
  bool AppendsToRun(const SettingIdentifier& kroSettingId) {
    if (m_vRun.empty() || SettingIdentifierLess()(m_vRun.back(), kroSettingId)) {
      if (m_vRun.size() == m_vRun.capacity()) GrowRun();
      return true;
    }
    if (const SettingIdentifier* kp = FindInRun(kroSettingId)) {
      m_kpFound = kp;
    } else {
      MoveRunToTree();
    }
    return false;
  }
  const SettingIdentifier* FindInRun(const SettingIdentifier& kroSettingId) const;
  void MoveRunToTree();
  void GrowRun();
  // What the members that entered since the set was last emptied hold
  // (members taken out leave their marks): every report asks whether a
  // member holds a wildcard and has the parent lists given item ids, and
  // looking at each member as it enters costs less than walking a thousand
  // of them to answer.
  struct MemberNotes {
    static constexpr uint8_t kKeptBareParents = 4;
    bool fMayHoldWildcards = false;
    // The features met above a member's leaf without an item index (the
    // ones a completion may give item 0); kKeptBareParents + 1 stands for
    // more than are kept.
    uint8_t cBareParents = 0;
    DataModelIds::tagFeatureEnum aeBareParents[kKeptBareParents] = {};

    void Note(const SettingIdentifier& kroSettingId) {
      if (kroSettingId.GetCapabilityTypeEnum() == DataModelIds::CAPTYPE_ANY) fMayHoldWildcards = true;
      const SettingIdentifier::FeatIndexPairVector& krv = kroSettingId.GetFeatIndexPairs();
      for (size_t i = 0, c = krv.size(); i < c; ++i) {
        if (krv[i].first == DataModelIds::FEAT_ANY)
          fMayHoldWildcards = true;
        else if (krv[i].second == SettingIdentifier::kNoItemIndex && i + 1 < c)
          NoteBareParent(krv[i].first);
      }
    }
    void NoteBareParent(DataModelIds::tagFeatureEnum eFeature) {
      if (cBareParents > kKeptBareParents) return;
      for (uint8_t i = 0; i < cBareParents; ++i)
        if (aeBareParents[i] == eFeature) return;
      if (cBareParents < kKeptBareParents) aeBareParents[cBareParents] = eFeature;
      ++cBareParents;
    }
    void Merge(const MemberNotes& kroOther);
  };
  bool AnyMemberHoldsWildcards() const;
  // No member can need a completion: none of the features noted above a
  // leaf without an item index is a list of values.
  bool NoBareParentIsAList() const;

  // The members: in the tree, or, while the tree is empty, in the ascending
  // run (never both).
  SettingIdSet m_oSetOfSettingIds;
  std::vector<SettingIdentifier> m_vRun;
  // A member an insertion found already there; null after anything that
  // may take members out or move them.
  const SettingIdentifier* m_kpFound = nullptr;
  MemberNotes m_oNotes;
};
