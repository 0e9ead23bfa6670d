#pragma once
// An index with any number of entries per key. It is never a dictionary's
// primary index: it can neither offer its entries to another index nor
// destroy them. A look-up of an absent key throws ExceptionUnknownKeyRequest.
#include <unordered_map>
#include <utility>
#include <vector>

#include "DictionaryKeyedIndex.h"

template <class TKey, class TEntry>
class DictionaryIndexWithDuplicate : public DictionaryKeyedIndex<TKey, TEntry> {
 public:
  using Traits = DictionaryKeyTraits<TKey>;
  using DictionaryKeyedIndex<TKey, TEntry>::GetKeyFromEntry;
  using DictionaryKeyedIndex<TKey, TEntry>::GetKeyAsString;
  using Map = std::unordered_multimap<TKey, TEntry*, typename Traits::Hash, typename Traits::Equal>;

  TEntry* GetNonConstEntryRefForEntry(const TEntry& kroEntry) override {
    bool fMore = false;
    return GetNonConstEntryRefs(GetKeyFromEntry(kroEntry, 0, fMore)).front();
  }

  TEntry* AddIndexEntry(TEntry* pNewEntry, unsigned uKeyNumber, bool& rfMoreKeys) override {
    if (pNewEntry == nullptr) {
      X_ASSERT((0 != pNewEntry), u"This method must not be called with a NULL entry pointer!");
      return nullptr;
    }
    return AddIndexEntry(pNewEntry, GetKeyFromEntry(*pNewEntry, uKeyNumber, rfMoreKeys));
  }

  TEntry* AddIndexEntry(TEntry* pNewEntry, const TKey& kroKey) {
    if (pNewEntry == nullptr) {
      X_ASSERT((0 != pNewEntry), u"This method must not be called with a NULL entry pointer!");
      return nullptr;
    }
    m_mapEntries.emplace(kroKey, pNewEntry);
    return pNewEntry;
  }

  void AddIndexEntriesTo(DictionaryIndex<TEntry>&) override {
    X_UNREACHABLE(
        u"This index object must have been the first one added to a Dictionary<> object. It can't easily ensure "
        u"that it doesn't add a TEntry object to the other index object more than once, so it's currently just "
        u"forbidden. Make sure that a DictionaryIndexWithUnique<>-derived index object is the first one added "
        u"to Dictionary<>.");
  }

  void RemoveIndexEntries(const TEntry* kpEntry) override {
    bool fMore = false;
    unsigned uKey = 0;
    do {
      fMore = false;
      const TKey key = GetKeyFromEntry(*kpEntry, uKey++, fMore);
      auto range = m_mapEntries.equal_range(key);
      auto it = range.first;
      while (it != range.second && !(*it->second == *kpEntry)) ++it;
      if (it == range.second) this->ThrowUnknownKey(key);
      m_mapEntries.erase(it);
    } while (fMore);
  }

  void WithdrawIndexEntryKeys(const TEntry* kpEntry, unsigned uKeysFiled) override {
    bool fMore = true;
    for (unsigned uKey = 0; fMore && uKey < uKeysFiled; ++uKey) {
      fMore = false;
      auto range = m_mapEntries.equal_range(GetKeyFromEntry(*kpEntry, uKey, fMore));
      for (auto it = range.first; it != range.second; ++it) {
        if (it->second == kpEntry) {
          m_mapEntries.erase(it);
          break;
        }
      }
    }
  }

  void DestroyIndexedEntries() override {
    X_UNREACHABLE(
        u"This index object must have been the first one added to a Dictionary<> object. It can't easily ensure "
        u"that it doesn't delete a TEntry object more than once, so it's currently just forbidden. Make sure "
        u"that a DictionaryIndexWithUnique<>-derived index object is the first one added to Dictionary<>.");
  }

  std::vector<const TEntry*> GetEntryRefsForEntryKey(const TEntry& kroEntry, unsigned uKeyNumber,
                                                     bool& rfMoreKeys) override {
    return GetEntryRefs(GetKeyFromEntry(kroEntry, uKeyNumber, rfMoreKeys));
  }
  std::vector<TEntry*> GetNonConstEntryRefsForEntryKey(const TEntry& kroEntry, unsigned uKeyNumber,
                                                       bool& rfMoreKeys) override {
    return GetNonConstEntryRefs(GetKeyFromEntry(kroEntry, uKeyNumber, rfMoreKeys));
  }

  size_t GetNumberOfKeys() const override { return m_mapEntries.size(); }

  std::vector<const TEntry*> GetEntryRefs(const TKey& kroKey) const {
    auto range = m_mapEntries.equal_range(kroKey);
    if (range.first == range.second) this->ThrowUnknownKey(kroKey);
    std::vector<const TEntry*> v;
    for (auto it = range.first; it != range.second; ++it) v.push_back(it->second);
    return v;
  }
  std::vector<TEntry*> GetNonConstEntryRefs(const TKey& kroKey) {
    auto range = m_mapEntries.equal_range(kroKey);
    if (range.first == range.second) this->ThrowUnknownKey(kroKey);
    std::vector<TEntry*> v;
    for (auto it = range.first; it != range.second; ++it) v.push_back(it->second);
    return v;
  }
  // The number of entries under the key; never throws.
  size_t CountEntries(const TKey& kroKey) const { return m_mapEntries.count(kroKey); }
  // Whether any entry is under the key: stops at the first; never throws.
  bool HasEntries(const TKey& kroKey) const { return m_mapEntries.find(kroKey) != m_mapEntries.end(); }
  // The entries under the key (each element's second) in the order of
  // GetEntryRefs, empty for an absent key: one search, nothing built, never
  // throws. Valid until the index changes.
  using ConstRange = std::pair<typename Map::const_iterator, typename Map::const_iterator>;
  ConstRange GetEntryRange(const TKey& kroKey) const { return m_mapEntries.equal_range(kroKey); }

 private:
  Map m_mapEntries;
};
