#pragma once
// An index with any number of entries per key. It is never a dictionary's
// primary index: it can neither offer its entries to another index nor
// destroy them. A look-up of an absent key throws ExceptionUnknownKeyRequest.
#include <unordered_map>
#include <vector>

#include "DictionaryKeyedIndex.h"

template <class TKey, class TEntry>
class DictionaryIndexWithDuplicate : public DictionaryKeyedIndex<TKey, TEntry> {
 public:
  using Traits = DictionaryKeyTraits<TKey>;
  using DictionaryKeyedIndex<TKey, TEntry>::GetKeyFromEntry;
  using DictionaryKeyedIndex<TKey, TEntry>::GetKeyAsString;
  // One node per key holding its entries, newest first: a look-up walks
  // keys, never the other entries of a crowded key.
  using Map = std::unordered_map<TKey, std::vector<TEntry*>, typename Traits::Hash, typename Traits::Equal>;

  TEntry* GetNonConstEntryRefForEntry(const TEntry& kroEntry) override {
    bool fMore = false;
    return EntriesOrThrow(GetKeyFromEntry(kroEntry, 0, fMore)).front();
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
    const auto [it, fNewKey] = m_mapEntries.try_emplace(kroKey);
    try {
      it->second.insert(it->second.begin(), pNewEntry);
    } catch (...) {
      if (fNewKey) m_mapEntries.erase(it);
      throw;
    }
    ++m_cEntries;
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
      const auto itKey = m_mapEntries.find(key);
      if (itKey == m_mapEntries.end()) this->ThrowUnknownKey(key);
      std::vector<TEntry*>& rv = itKey->second;
      auto it = rv.begin();
      while (it != rv.end() && !(**it == *kpEntry)) ++it;
      if (it == rv.end()) this->ThrowUnknownKey(key);
      Erase(itKey, it);
    } while (fMore);
  }

  void WithdrawIndexEntryKeys(const TEntry* kpEntry, unsigned uKeysFiled) override {
    bool fMore = true;
    for (unsigned uKey = 0; fMore && uKey < uKeysFiled; ++uKey) {
      fMore = false;
      const auto itKey = m_mapEntries.find(GetKeyFromEntry(*kpEntry, uKey, fMore));
      if (itKey == m_mapEntries.end()) continue;
      for (auto it = itKey->second.begin(); it != itKey->second.end(); ++it) {
        if (*it == kpEntry) {
          Erase(itKey, it);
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

  // Every (key, entry) pair filed.
  size_t GetNumberOfKeys() const override { return m_cEntries; }

  std::vector<const TEntry*> GetEntryRefs(const TKey& kroKey) const {
    const std::vector<TEntry*>& krv = EntriesOrThrow(kroKey);
    return std::vector<const TEntry*>(krv.begin(), krv.end());
  }
  std::vector<TEntry*> GetNonConstEntryRefs(const TKey& kroKey) { return EntriesOrThrow(kroKey); }
  // The number of entries under the key; never throws.
  size_t CountEntries(const TKey& kroKey) const { return GetEntriesUnder(kroKey).size(); }
  // Whether any entry is under the key; never throws.
  bool HasEntries(const TKey& kroKey) const { return m_mapEntries.find(kroKey) != m_mapEntries.end(); }
  // The entries under the key in the order of GetEntryRefs, empty for an
  // absent key: one search, nothing built, never throws. Valid until the
  // index changes.
  const std::vector<TEntry*>& GetEntriesUnder(const TKey& kroKey) const {
    static const std::vector<TEntry*> kvNone;
    const auto it = m_mapEntries.find(kroKey);
    return it == m_mapEntries.end() ? kvNone : it->second;
  }

 private:
  const std::vector<TEntry*>& EntriesOrThrow(const TKey& kroKey) const {
    const auto it = m_mapEntries.find(kroKey);
    if (it == m_mapEntries.end()) this->ThrowUnknownKey(kroKey);
    return it->second;
  }
  // A key keeps its node only while it has entries.
  void Erase(typename Map::iterator itKey, typename std::vector<TEntry*>::iterator itEntry) {
    itKey->second.erase(itEntry);
    if (itKey->second.empty()) m_mapEntries.erase(itKey);
    --m_cEntries;
  }

  Map m_mapEntries;
  size_t m_cEntries = 0;
};
