#pragma once
// The store of one dictionary: it owns its entries and its indexes. The first
// index added is the primary one (a unique index): it decides whether an
// entry is in the dictionary and destroys the entries with the dictionary.
// Further indexes are other ways to the same entries; one added late is
// filled from the primary index.
//
// AddEntry is all or nothing: when an index refuses a key, the entry is
// taken back from every index that filed it, destroyed, and the exception
// passes on. Only ChangeNonKeyValuesInEntry and ReplaceEntryAndReIndex take
// the store's lock.
#include <memory>
#include <utility>
#include <vector>

#include "CriticalResource.h"
#include "DictionaryIndex.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreads.h"
#include "UtcTime.h"

template <class TEntry>
class Dictionary {
 public:
  using Index = DictionaryIndex<TEntry>;

  Dictionary() : m_dwCreationThreadId(GetCurrentThreadId()) {}
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;
  virtual ~Dictionary() {
    if (!m_vpoDictionaryIndexObjects.empty()) m_vpoDictionaryIndexObjects.front()->DestroyIndexedEntries();
    for (Index* poIndex : m_vpoDictionaryIndexObjects) delete poIndex;
  }
  virtual void Dump() const {
    if (!m_vpoDictionaryIndexObjects.empty()) m_vpoDictionaryIndexObjects.front()->Dump();
  }

  // Takes the index; an index added to a filled dictionary receives every
  // entry first (a duplicate key there destroys the index and passes on).
  template <class TIndex>
  TIndex* AddIndex(std::unique_ptr<TIndex> apoIndex) {
    if (!m_vpoDictionaryIndexObjects.empty()) m_vpoDictionaryIndexObjects.front()->AddIndexEntriesTo(*apoIndex);
    return AddIndexFiledLater(std::move(apoIndex));
  }

  // Takes an index that files the present entries itself when it needs
  // them; every later entry is filed in it as in any other.
  template <class TIndex>
  TIndex* AddIndexFiledLater(std::unique_ptr<TIndex> apoIndex) {
    m_vpoDictionaryIndexObjects.reserve(m_vpoDictionaryIndexObjects.size() + 1);
    TIndex* poIndex = apoIndex.release();
    m_vpoDictionaryIndexObjects.push_back(poIndex);
    return poIndex;
  }

  // Takes the entry and files it in every index; returns the stored entry,
  // or null (after a report) when there is no index or no entry.
  TEntry* AddEntry(std::unique_ptr<TEntry> apoNewEntry) {
    if (m_vpoDictionaryIndexObjects.empty()) {
      X_VERIFY((!m_vpoDictionaryIndexObjects.empty()),
               u"It doesn't make sense to try to add an entry to a Dictionary that doesn't contain any index "
               u"objects. You probably should have called AddIndex() first.");
      return nullptr;
    }
    bool fMorePrimaryEntries = false;
    TEntry* pLocalNewEntry = m_vpoDictionaryIndexObjects.front()->AddIndexEntry(apoNewEntry.get(), 0,
                                                                                  fMorePrimaryEntries);
    if (pLocalNewEntry == nullptr) {
      X_VERIFY((0 != pLocalNewEntry),
               u"The AddIndexEntry() method on the the primary dictionary index object returned a NULL pointer!");
      return nullptr;
    }
    X_VERIFY((!fMorePrimaryEntries),
             u"The current implementation does not support adding more than one index entry per object for the "
             u"Primary index! The AddIndexEntry() method should have set fMoreEntries to false.");
    size_t iIndex = 1;
    unsigned uKey = 0;
    try {
      for (; iIndex < m_vpoDictionaryIndexObjects.size(); ++iIndex) {
        bool fMore = false;
        uKey = 0;
        do {
          fMore = false;
          m_vpoDictionaryIndexObjects[iIndex]->AddIndexEntry(pLocalNewEntry, uKey, fMore);
          ++uKey;
        } while (fMore);
      }
    } catch (...) {
      // Withdraw the keys filed so far, the refused index's own first.
      m_vpoDictionaryIndexObjects[iIndex]->WithdrawIndexEntryKeys(pLocalNewEntry, uKey);
      for (size_t i = iIndex; i-- > 0;)
        m_vpoDictionaryIndexObjects[i]->WithdrawIndexEntryKeys(pLocalNewEntry, Index::kAllKeys);
      throw;  // the unique_ptr still owns the entry and frees it
    }
    return apoNewEntry.release();
  }

  // Copies the values of `kroNewValues` into the stored entry that has the
  // key of `kroExisting`; no key may change. Under the store's lock.
  TEntry* ChangeNonKeyValuesInEntry(const TEntry& kroExisting, const TEntry& kroNewValues) {
    OwnedCriticalResource oLock(m_oResource);
    if (m_vpoDictionaryIndexObjects.empty()) {
      X_VERIFY((!m_vpoDictionaryIndexObjects.empty()),
               u"It doesn't make sense to try to change the values of an entry in a Dictionary that doesn't "
               u"contain any index objects. You probably should have called AddIndex() first.");
      return const_cast<TEntry*>(&kroExisting);
    }
    TEntry* poActualEntry = m_vpoDictionaryIndexObjects.front()->GetNonConstEntryRefForEntry(kroExisting);
    if (poActualEntry == nullptr) {
      X_VERIFY((0 != poActualEntry),
               u"The primary index should contain at exactly one instance of the entry to be changed");
      return const_cast<TEntry*>(&kroExisting);
    }
    if (poActualEntry != &kroNewValues) *poActualEntry = kroNewValues;
    return poActualEntry;
  }

  // Takes the stored entry out of every index, gives it the new entry's
  // values (keys included) and files it again. Under the store's lock.
  TEntry* ReplaceEntryAndReIndex(const TEntry& kroOld, const TEntry& kroNew) {
    OwnedCriticalResource oLock(m_oResource);
    if (m_vpoDictionaryIndexObjects.empty()) {
      X_VERIFY((!m_vpoDictionaryIndexObjects.empty()),
               u"It doesn't make sense to try to replace an entry in a Dictionary that doesn't contain any index "
               u"objects. You probably should have called AddIndex() first.");
      return const_cast<TEntry*>(&kroOld);
    }
    TEntry* poActualEntry = m_vpoDictionaryIndexObjects.front()->GetNonConstEntryRefForEntry(kroOld);
    if (poActualEntry == nullptr) {
      X_VERIFY((0 != poActualEntry),
               u"The primary index should contain at exactly one instance of the old entry to be replaced");
      return const_cast<TEntry*>(&kroOld);
    }
    for (Index* poIndex : m_vpoDictionaryIndexObjects) poIndex->RemoveIndexEntries(poActualEntry);
    if (poActualEntry != &kroNew) *poActualEntry = kroNew;
    for (Index* poIndex : m_vpoDictionaryIndexObjects) {
      bool fMore = false;
      unsigned uKey = 0;
      do {
        fMore = false;
        poIndex->AddIndexEntry(poActualEntry, uKey++, fMore);
      } while (fMore);
    }
    return poActualEntry;
  }

  // The number of entries (the primary index's keys).
  size_t GetNumberOfEntries() const {
    return m_vpoDictionaryIndexObjects.empty() ? 0 : m_vpoDictionaryIndexObjects.front()->GetNumberOfKeys();
  }
  // The primary index (null before the first AddIndex) and the number of indexes.
  Index* GetPrimaryIndex() const {
    return m_vpoDictionaryIndexObjects.empty() ? nullptr : m_vpoDictionaryIndexObjects.front();
  }
  size_t GetNumberOfIndexes() const { return m_vpoDictionaryIndexObjects.size(); }
  const UtcTime& GetCreationTime() const { return m_oCreationTime; }
  DWORD GetCreationThreadId() const { return m_dwCreationThreadId; }
  // The lock, for an owner that takes it around AddIndex and AddEntry too.
  CriticalResource& GetLock() { return m_oResource; }

 private:
  std::vector<Index*> m_vpoDictionaryIndexObjects;
  CriticalResource m_oResource;
  UtcTime m_oCreationTime;
  DWORD m_dwCreationThreadId;
};
