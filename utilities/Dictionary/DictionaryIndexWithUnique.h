#pragma once
// An index with one entry per key. A key that is already present is refused
// with ExceptionDuplicateDictionaryIndexEntry and the index stays as it was;
// a look-up of an absent key throws ExceptionUnknownKeyRequest. A concrete
// index supplies GetKeyFromEntry and GetKeyAsString; one that files the
// present entries late does so in BeforeKey, which sees every key before
// the map is asked about it or changed under it. A key may also be offered
// for a row of a table: it is filed at once, in its place among the keys,
// and the index makes the row's entry (MakeOfferedEntry) when the key is
// first used, so entries nobody asks for are never made.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "DictionaryKeyedIndex.h"
#include "DictionaryNodeAllocator.h"

template <class TKey, class TEntry>
class DictionaryIndexWithUnique : public DictionaryKeyedIndex<TKey, TEntry> {
 public:
  using Traits = DictionaryKeyTraits<TKey>;
  using DictionaryKeyedIndex<TKey, TEntry>::GetKeyFromEntry;
  using DictionaryKeyedIndex<TKey, TEntry>::GetKeyAsString;
  using Map = std::unordered_map<TKey, TEntry*, typename Traits::Hash, typename Traits::Equal,
                                 DictionaryNodeAllocator<std::pair<const TKey, TEntry*>>>;

  TEntry* GetNonConstEntryRefForEntry(const TEntry& kroEntry) override {
    bool fMore = false;
    return &GetNonConstEntryRef(GetKeyFromEntry(kroEntry, 0, fMore));
  }

  TEntry* AddIndexEntry(TEntry* pNewEntry, unsigned uKeyNumber, bool& rfMoreKeys) override {
    if (pNewEntry == nullptr) {
      X_ASSERT((0 != pNewEntry), u"This method must not be called with a NULL entry pointer!");
      return nullptr;
    }
    return AddIndexEntry(pNewEntry, GetKeyFromEntry(*pNewEntry, uKeyNumber, rfMoreKeys));
  }

  // Files the entry under a key the caller made.
  TEntry* AddIndexEntry(TEntry* pNewEntry, const TKey& kroKey) {
    if (pNewEntry == nullptr) {
      X_ASSERT((0 != pNewEntry), u"This method must not be called with a NULL entry pointer!");
      return nullptr;
    }
    BeforeKey(kroKey);
    FileKey(kroKey, pNewEntry);
    return pNewEntry;
  }

  void AddIndexEntriesTo(DictionaryIndex<TEntry>& roOther) override {
    for (auto it = m_mapEntries.begin(); it != m_mapEntries.end(); ++it) {
      TEntry* const pEntry = Resolve(it);
      bool fMore = false;
      unsigned uKey = 0;
      do {
        fMore = false;
        roOther.AddIndexEntry(pEntry, uKey++, fMore);
      } while (fMore);
    }
  }

  void RemoveIndexEntries(const TEntry* kpEntry) override {
    bool fMore = false;
    unsigned uKey = 0;
    do {
      fMore = false;
      const TKey key = GetKeyFromEntry(*kpEntry, uKey++, fMore);
      BeforeKey(key);
      auto it = m_mapEntries.find(key);
      if (it == m_mapEntries.end()) this->ThrowUnknownKey(key);
      if (IsOffered(it->second)) --m_cOffered;
      m_mapEntries.erase(it);
    } while (fMore);
  }

  void WithdrawIndexEntryKeys(const TEntry* kpEntry, unsigned uKeysFiled) override {
    bool fMore = true;
    for (unsigned uKey = 0; fMore && uKey < uKeysFiled; ++uKey) {
      fMore = false;
      const TKey key = GetKeyFromEntry(*kpEntry, uKey, fMore);
      BeforeKey(key);
      UnfileKey(key, kpEntry);
    }
  }

  void DestroyIndexedEntries() override {
    Map mapEntries;
    mapEntries.swap(m_mapEntries);
    m_cOffered = 0;
    for (auto& rPair : mapEntries)
      if (!IsOffered(rPair.second)) delete rPair.second;
  }

  std::vector<const TEntry*> GetEntryRefsForEntryKey(const TEntry& kroEntry, unsigned uKeyNumber,
                                                     bool& rfMoreKeys) override {
    return {&GetEntryRef(GetKeyFromEntry(kroEntry, uKeyNumber, rfMoreKeys))};
  }
  std::vector<TEntry*> GetNonConstEntryRefsForEntryKey(const TEntry& kroEntry, unsigned uKeyNumber,
                                                       bool& rfMoreKeys) override {
    return {&GetNonConstEntryRef(GetKeyFromEntry(kroEntry, uKeyNumber, rfMoreKeys))};
  }

  // The keys filed so far.
  size_t GetNumberOfKeys() const override { return m_mapEntries.size(); }
  // Room for that many keys, so that a known fill does not rehash.
  void Reserve(size_t cKeys) { m_mapEntries.reserve(cKeys); }

  const TEntry& GetEntryRef(const TKey& kroKey) const {
    BeforeKey(kroKey);
    auto it = m_mapEntries.find(kroKey);
    if (it == m_mapEntries.end()) this->ThrowUnknownKey(kroKey);
    return *Resolve(it);
  }
  TEntry& GetNonConstEntryRef(const TKey& kroKey) {
    BeforeKey(kroKey);
    auto it = m_mapEntries.find(kroKey);
    if (it == m_mapEntries.end()) this->ThrowUnknownKey(kroKey);
    return *Resolve(it);
  }
  // Calls f(pEntry, iRow) for each key: its entry, or null and the row of an
  // offered key whose entry is not made yet. Makes nothing.
  template <class F>
  void VisitKeys(F&& f) const {
    for (const auto& krPair : m_mapEntries) {
      if (IsOffered(krPair.second))
        f(static_cast<TEntry*>(nullptr), static_cast<size_t>(reinterpret_cast<uintptr_t>(krPair.second) >> 1));
      else
        f(krPair.second, size_t{0});
    }
  }
  // The keys offered whose entries are not made yet.
  size_t GetNumberOfOfferedKeys() const { return m_cOffered; }
  // Whether the key is filed, its entry made or only offered; makes no
  // offered entry (an index that files late may still file in BeforeKey).
  bool HasKey(const TKey& kroKey) const {
    BeforeKey(kroKey);
    return m_mapEntries.find(kroKey) != m_mapEntries.end();
  }
  // The plain find of code that must not throw: null when the key is absent.
  const TEntry* FindEntry(const TKey& kroKey) const {
    BeforeKey(kroKey);
    auto it = m_mapEntries.find(kroKey);
    return it == m_mapEntries.end() ? nullptr : Resolve(it);
  }

 protected:
  virtual void BeforeKey(const TKey&) const {}
  // Files a key without BeforeKey (a late filing), refusing a present one.
  void FileKey(const TKey& kroKey, TEntry* pEntry) const {
    if (!m_mapEntries.emplace(kroKey, pEntry).second) ThrowDuplicateKey(kroKey);
  }
  // Files the key of row iRow of a table, refusing a present one; the
  // row's entry is made at the key's first use.
  void OfferKey(const TKey& kroKey, size_t iRow) {
    BeforeKey(kroKey);
    if (!m_mapEntries.emplace(kroKey, reinterpret_cast<TEntry*>((static_cast<uintptr_t>(iRow) << 1) | 1u)).second)
      ThrowDuplicateKey(kroKey);
    ++m_cOffered;
  }
  // The entry of an offered row, which the index then owns; and what the
  // index does once it is filed.
  virtual TEntry* MakeOfferedEntry(size_t) const { return nullptr; }
  virtual void AfterOfferedEntryMade(TEntry&) const {}
  [[noreturn]] void ThrowDuplicateKey(const TKey& kroKey) const {
    X_THROW(ExceptionDuplicateDictionaryIndexEntry,
            u"An entry already exists in this index with the key=%s! Insertion failed!\r\n",
            GetKeyAsString(kroKey).GetLpcwstr());
  }
  // Empties the map of keys without destroying any entry, for an index that
  // files a whole fill and takes it back when the filing fails.
  void ForgetAllKeys() const noexcept {
    m_mapEntries.clear();
    m_cOffered = 0;
  }
  // Takes the key back when it is filed for this very entry.
  void UnfileKey(const TKey& kroKey, const TEntry* kpEntry) const {
    auto it = m_mapEntries.find(kroKey);
    if (it != m_mapEntries.end() && it->second == kpEntry) m_mapEntries.erase(it);
  }

 private:
  // An offered key holds its row number, tagged in the low bit (entries are
  // never at odd addresses), until its entry is made.
  static bool IsOffered(const TEntry* kpEntry) { return (reinterpret_cast<uintptr_t>(kpEntry) & 1u) != 0; }
  TEntry* Resolve(typename Map::iterator it) const {
    if (IsOffered(it->second)) {
      TEntry* const pEntry = MakeOfferedEntry(reinterpret_cast<uintptr_t>(it->second) >> 1);
      it->second = pEntry;
      --m_cOffered;
      AfterOfferedEntryMade(*pEntry);
    }
    return it->second;
  }

  // Mutable: a const look-up may file the entries late.
  mutable Map m_mapEntries;
  mutable size_t m_cOffered = 0;
};
