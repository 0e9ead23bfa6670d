#include "SetOfSettingIds.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "CoreDllPerThreadStorage.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "SettingIdWithContextOperator.h"
#include "ThreadOwned.h"

namespace {

// Trivially destructible, so that a set dropped after the thread's clean-up
// (a static one at exit) still finds it, marked closed.
struct NodeFreeList {
  void* pHead;
  size_t cBlocks;
  size_t cSize;
  bool fClosed;
};
// Initial-exec, as the per-thread storage's copy: every node allocated or
// freed reads it, and 32 bytes fit the static block a library loaded later
// draws from.
thread_local NodeFreeList t_oNodes __attribute__((tls_model("initial-exec")));
// About one import's worth of nodes per thread.
constexpr size_t kMaxKeptNodes = 4096;

// Gives the thread's kept blocks back when the thread ends.
struct NodeFreeListCloser {
  bool fArmed = false;
  ~NodeFreeListCloser() {
    NodeFreeList& r = t_oNodes;
    r.fClosed = true;
    while (r.pHead != nullptr) {
      void* p = r.pHead;
      r.pHead = *static_cast<void**>(p);
      ::operator delete(p);
    }
    r.cBlocks = 0;
  }
};
thread_local plat::ThreadOwned<NodeFreeListCloser> t_oNodesCloser;

}  // namespace

void* SettingIdNodeStore::Allocate(size_t size) {
#if !defined(ORDAN_PLAIN_POOLS)
  NodeFreeList& r = t_oNodes;
  if (r.pHead != nullptr && size == r.cSize) {
    void* p = r.pHead;
    r.pHead = *static_cast<void**>(p);
    --r.cBlocks;
    return p;
  }
#endif
  return ::operator new(size);
}

namespace {

#if !defined(ORDAN_PLAIN_POOLS)
void Keep(NodeFreeList& r, void* pBlock) {
  *static_cast<void**>(pBlock) = r.pHead;
  r.pHead = pBlock;
  ++r.cBlocks;
}
#endif

// Apart from the usual case, which then finds the thread's list once.
[[gnu::noinline]] void FreeUnusually(NodeFreeList& r, void* pBlock, size_t size) noexcept {
#if !defined(ORDAN_PLAIN_POOLS)
  if (!r.fClosed && size >= sizeof(void*)) {
    if (r.cSize == 0) {
      // The first block freed names the node size and arms the clean-up.
      t_oNodesCloser->fArmed = true;
      r.cSize = size;
    }
    if (size == r.cSize && r.cBlocks < kMaxKeptNodes) {
      Keep(r, pBlock);
      return;
    }
  }
#else
  (void)r;
  (void)size;
#endif
  ::operator delete(pBlock);
}

}  // namespace

void SettingIdNodeStore::Free(void* pBlock, size_t size) noexcept {
  NodeFreeList& r = t_oNodes;
#if !defined(ORDAN_PLAIN_POOLS)
  // A size once named is never 0 nor below a pointer's.
  if (size == r.cSize && !r.fClosed && r.cBlocks < kMaxKeptNodes) {
    Keep(r, pBlock);
    return;
  }
#endif
  FreeUnusually(r, pBlock, size);
}

namespace {

// The length of the longest run a set of the calling thread ended with, up
// to a bound: an import fills sets of about the same size each time, and a
// run that outgrows a few members is given that room at once instead of
// being moved at every doubling.
thread_local size_t t_cRunHint __attribute__((tls_model("initial-exec")));
constexpr size_t kMaxRunHint = 4096;
constexpr size_t kSmallRun = 16;

}  // namespace

SetOfSettingIds::~SetOfSettingIds() {
  const size_t c = m_vRun.size();
  if (c > kSmallRun && c > t_cRunHint) t_cRunHint = c < kMaxRunHint ? c : kMaxRunHint;
}

void SetOfSettingIds::GrowRun() {
  // Growing moves the members.
  m_kpFound = nullptr;
  const size_t c = m_vRun.size();
  if (c < kSmallRun) return;
  const size_t cHint = t_cRunHint;
  m_vRun.reserve(cHint > 2 * c ? cHint : 2 * c);
}

SetOfSettingIds::SetOfSettingIds(SetOfSettingIds&& rroOther) noexcept
    : m_oSetOfSettingIds(std::move(rroOther.m_oSetOfSettingIds)),
      m_vRun(std::move(rroOther.m_vRun)),
      m_oNotes(rroOther.m_oNotes) {
  rroOther.m_oSetOfSettingIds.clear();
  rroOther.m_vRun.clear();
  rroOther.m_kpFound = nullptr;
  rroOther.m_oNotes = MemberNotes();
}

SetOfSettingIds& SetOfSettingIds::operator=(const SetOfSettingIds& kroOther) {
  if (this != &kroOther) {
    m_kpFound = nullptr;
    m_oSetOfSettingIds.clear();
    m_oSetOfSettingIds = kroOther.m_oSetOfSettingIds;
    m_vRun = kroOther.m_vRun;
    m_oNotes = kroOther.m_oNotes;
  }
  return *this;
}

SetOfSettingIds& SetOfSettingIds::operator=(SetOfSettingIds&& rroOther) noexcept {
  if (this != &rroOther) {
    m_kpFound = nullptr;
    rroOther.m_kpFound = nullptr;
    m_oSetOfSettingIds.clear();
    m_oSetOfSettingIds.swap(rroOther.m_oSetOfSettingIds);
    m_vRun.clear();
    m_vRun.swap(rroOther.m_vRun);
    m_oNotes = rroOther.m_oNotes;
    rroOther.m_oNotes = MemberNotes();
  }
  return *this;
}

void SetOfSettingIds::MemberNotes::Merge(const MemberNotes& kroOther) {
  fMayHoldWildcards = fMayHoldWildcards || kroOther.fMayHoldWildcards;
  if (kroOther.cBareParents > kKeptBareParents) cBareParents = kKeptBareParents + 1;
  for (uint8_t i = 0; i < kroOther.cBareParents && i < kKeptBareParents; ++i) NoteBareParent(kroOther.aeBareParents[i]);
}

const SettingIdentifier* SetOfSettingIds::FindInRun(const SettingIdentifier& kroSettingId) const {
  const auto it = std::lower_bound(m_vRun.begin(), m_vRun.end(), kroSettingId, SettingIdentifierLess());
  return it != m_vRun.end() && !SettingIdentifierLess()(kroSettingId, *it) ? &*it : nullptr;
}

void SetOfSettingIds::MoveRunToTree() {
  m_kpFound = nullptr;
  if (m_vRun.empty()) return;
  // Ascending and unique: each one goes in at the end.
  for (SettingIdentifier& ro : m_vRun) m_oSetOfSettingIds.insert(m_oSetOfSettingIds.end(), std::move(ro));
  // The room goes too: a run given the thread's longest is large.
  std::vector<SettingIdentifier>().swap(m_vRun);
}

bool SetOfSettingIds::AnyMemberHoldsWildcards() const {
  return std::any_of(begin(), end(), [](const SettingIdentifier& kro) { return kro.ContainsWildcards(); });
}

void SetOfSettingIds::InsertSettings(const SetOfSettingIds& kroOther) {
  if (this == &kroOther) return;
  m_oNotes.Merge(kroOther.m_oNotes);
  if (kroOther.IsEmpty()) return;
  MoveRunToTree();
  for (const SettingIdentifier& kro : kroOther) m_oSetOfSettingIds.insert(m_oSetOfSettingIds.end(), kro);
}

void SetOfSettingIds::InsertSettings(SetOfSettingIds&& rroOther) {
  InsertSettings(static_cast<const SetOfSettingIds&>(rroOther));
}

void SetOfSettingIds::RemoveEachThatContainsWildcards() {
  MoveRunToTree();
  std::erase_if(m_oSetOfSettingIds, [](const SettingIdentifier& kro) { return kro.ContainsWildcards(); });
  m_oNotes.fMayHoldWildcards = false;
}

void SetOfSettingIds::RemoveSettingsIfInThisSet(const SetOfSettingIds& kroOther) {
  MoveRunToTree();
  if (this == &kroOther) {
    m_oSetOfSettingIds.clear();
    m_oNotes = MemberNotes();
    return;
  }
  for (const SettingIdentifier& kro : kroOther) m_oSetOfSettingIds.erase(kro);
}

void SetOfSettingIds::ForEachCallWithConstIdentifier(
    const std::function<void(const SettingIdentifier&)>& krfn) const {
  if (IsEmpty()) return;
  const std::function<void(const SettingIdentifier&)> fnCopy(krfn);
  for (const SettingIdentifier& kro : *this) fnCopy(kro);
}

void SetOfSettingIds::ForEach(const SettingIdWithContextOperator& kroOperator) const {
  for (const SettingIdentifier& kro : *this) kroOperator(kro);
}

void SetOfSettingIds::ForEach(const SettingIdWithContextOperator& kroOperator,
                              SetOfSettingIds& roModifiedSettingIds) {
  if (this == &roModifiedSettingIds) {
    X_VERIFY((this != &roModifiedSettingIds),
             u"The caller should NOT pass in the SetOfSettingIds on which this method is being called! "
             u"Method exiting "
             u"without doing anything.");
    return;
  }
  MoveRunToTree();
  for (auto it = m_oSetOfSettingIds.begin(); it != m_oSetOfSettingIds.end();) {
    OdqUniquePtr<SettingIdentifier> apReplacement;
    if (kroOperator(*it, apReplacement) && apReplacement) {
      roModifiedSettingIds.InsertSetting(std::move(*apReplacement));
      m_kpFound = nullptr;
      it = m_oSetOfSettingIds.erase(it);
    } else {
      ++it;
    }
  }
}

void SetOfSettingIds::ForEachConditionallyRemove(const SettingIdWithContextOperator& kroOperator) {
  MoveRunToTree();
  for (auto it = m_oSetOfSettingIds.begin(); it != m_oSetOfSettingIds.end();) {
    bool fRemove = false;
    kroOperator(*it, fRemove);
    if (fRemove) m_kpFound = nullptr;
    it = fRemove ? m_oSetOfSettingIds.erase(it) : std::next(it);
  }
}

namespace {

// SettingIdentifier::DoAllParentListOfValuesHaveItemIds for the members of
// one set, which mostly share their parents: the dictionary is asked once
// per run of the same feature.
class ParentListsWithItems {
 public:
  bool AllHaveItems(const SettingIdentifier& kroId) {
    const SettingIdentifier::FeatIndexPairVector& krv = kroId.GetFeatIndexPairs();
    for (size_t i = 0; i + 1 < krv.size(); ++i) {
      const SettingIdentifier::FeatIndexPair& kr = krv[i];
      if (kr.first != DataModelIds::FEAT_ANY && kr.second == SettingIdentifier::kNoItemIndex && IsList(kr.first))
        return false;
    }
    return true;
  }

 private:
  bool IsList(DataModelIds::tagFeatureEnum eFeature) {
    if (eFeature != m_eAsked) {
      m_fList = FeatureId::IsListOfValuesParentFeature(eFeature);
      m_eAsked = eFeature;
    }
    return m_fList;
  }
  // FEAT_ANY is never asked.
  DataModelIds::tagFeatureEnum m_eAsked = DataModelIds::FEAT_ANY;
  bool m_fList = false;
};

}  // namespace

bool SetOfSettingIds::NoBareParentIsAList() const {
  if (m_oNotes.cBareParents > MemberNotes::kKeptBareParents) return false;
  // A feature the dictionary does not know is left to the walk, which
  // reports it as before.
  for (uint8_t i = 0; i < m_oNotes.cBareParents; ++i) {
    const DataModelIds::tagFeatureEnum e = m_oNotes.aeBareParents[i];
    if (!FeatureId::DoesFeatureIdExist(e) || FeatureId::IsListOfValuesParentFeature(e)) return false;
  }
  return true;
}

bool SetOfSettingIds::EnsureParentListOfValuesHaveItemIds() {
  if (IsEmpty() || NoBareParentIsAList()) return true;
  MoveRunToTree();
  // Every completion first, the set changed only after: a feature the
  // dictionary does not know throws midway and leaves the set as it was.
  std::vector<SettingIdSet::iterator> vitIncomplete;
  std::vector<SettingIdentifier> vCompleted;
  ParentListsWithItems oParents;
  for (auto it = m_oSetOfSettingIds.begin(); it != m_oSetOfSettingIds.end(); ++it) {
    if (oParents.AllHaveItems(*it)) continue;
    SettingIdentifier oCopy(*it);
    oCopy.EnsureParentListOfValuesHaveItemIds();
    vitIncomplete.push_back(it);
    vCompleted.push_back(std::move(oCopy));
  }
  m_kpFound = nullptr;
  for (const auto& it : vitIncomplete) m_oSetOfSettingIds.erase(it);
  for (SettingIdentifier& ro : vCompleted) m_oSetOfSettingIds.insert(std::move(ro));
  return vCompleted.empty();
}

void* SetOfSettingIds::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_SETOFSETTINGIDS, size);
}

void SetOfSettingIds::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_SETOFSETTINGIDS, pBlock, size);
}
