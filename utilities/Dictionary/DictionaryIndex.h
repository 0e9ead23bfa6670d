#pragma once
// The abstract index of a Dictionary: one way of finding the dictionary's
// entries. An index never owns its entries, except that the primary index
// destroys them all when the dictionary goes (DestroyIndexedEntries).
#include <cstddef>
#include <vector>

template <class TEntry>
class DictionaryIndex {
 public:
  DictionaryIndex() = default;
  DictionaryIndex(const DictionaryIndex&) = delete;
  DictionaryIndex& operator=(const DictionaryIndex&) = delete;
  virtual ~DictionaryIndex() = default;

  // The stored entry under the given entry's key number 0.
  virtual TEntry* GetNonConstEntryRefForEntry(const TEntry& kroEntry) = 0;
  // Files the entry under its key number `uKeyNumber`; `rfMoreKeys` tells
  // whether the entry has a key with the next number.
  virtual TEntry* AddIndexEntry(TEntry* pNewEntry, unsigned uKeyNumber, bool& rfMoreKeys) = 0;
  // Offers every entry of this index to the other one.
  virtual void AddIndexEntriesTo(DictionaryIndex& roOther) = 0;
  // Removes every key of the entry.
  virtual void RemoveIndexEntries(const TEntry* kpEntry) = 0;
  virtual void DestroyIndexedEntries() = 0;
  virtual bool HaveEqualKeys(const TEntry& kroFirst, const TEntry& kroSecond) = 0;
  virtual void Dump() const {}
  virtual std::vector<const TEntry*> GetEntryRefsForEntryKey(const TEntry& kroEntry, unsigned uKeyNumber,
                                                             bool& rfMoreKeys) = 0;
  virtual std::vector<TEntry*> GetNonConstEntryRefsForEntryKey(const TEntry& kroEntry, unsigned uKeyNumber,
                                                               bool& rfMoreKeys) = 0;

  // Takes back the first `uKeysFiled` keys (all with kAllKeys) that
  // AddIndexEntry filed for this very entry, when the entry is withdrawn
  // because a later key or index refused it.
  static constexpr unsigned kAllKeys = ~0u;
  virtual void WithdrawIndexEntryKeys(const TEntry* kpEntry, unsigned uKeysFiled) = 0;
  // The number of keys filed.
  virtual size_t GetNumberOfKeys() const = 0;
};
