#pragma once
// What the unique and the duplicate index share: the two operations a
// concrete index supplies (an entry's keys, a key's text), the walk over an
// entry's keys, and the miss.
#include <vector>

#include "DictionaryIndex.h"
#include "DictionaryKeyTraits.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"

template <class TKey, class TEntry>
class DictionaryKeyedIndex : public DictionaryIndex<TEntry> {
 public:
  using Traits = DictionaryKeyTraits<TKey>;

  // Key number k of the entry; sets the flag when key k+1 exists.
  virtual TKey GetKeyFromEntry(const TEntry& kroEntry, unsigned uKeyNumber, bool& rfMoreKeys) const = 0;
  virtual CXString GetKeyAsString(const TKey& kroKey) const = 0;

  bool HaveEqualKeys(const TEntry& kroFirst, const TEntry& kroSecond) override {
    const std::vector<TKey> vFirst = GetAllKeys(kroFirst);
    const std::vector<TKey> vSecond = GetAllKeys(kroSecond);
    if (vFirst.size() != vSecond.size()) return false;
    typename Traits::Equal equal;
    for (size_t i = 0; i < vFirst.size(); ++i)
      if (!equal(vFirst[i], vSecond[i])) return false;
    return true;
  }

 protected:
  std::vector<TKey> GetAllKeys(const TEntry& kroEntry) const {
    std::vector<TKey> vKeys;
    bool fMore = false;
    unsigned uKey = 0;
    do {
      fMore = false;
      vKeys.push_back(GetKeyFromEntry(kroEntry, uKey++, fMore));
    } while (fMore);
    return vKeys;
  }
  [[noreturn]] void ThrowUnknownKey(const TKey& kroKey) const {
    X_THROW(ExceptionUnknownKeyRequest, u"Could not find the requested entry with key=%s\r\n",
            GetKeyAsString(kroKey).GetLpcwstr());
  }
};
