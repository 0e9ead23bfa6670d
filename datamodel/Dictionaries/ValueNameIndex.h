#pragma once
// The value dictionary's name index: one key per feature of an entry, the
// feature number in at least five digits followed by the keyword ("%.5d%s"),
// so one keyword names different values of different features. The key keeps
// the number and the keyword apart and hashes and compares the text they make
// without writing it: the index is filled with every value of the tables.
#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "ValueDictionaryEntry.h"

struct ValueNameKey {
  DataModelIds::tagFeatureEnum eFeature;
  CXString csKeyword;
};

template <>
struct DictionaryKeyTraits<ValueNameKey> {
  // The same hash as that of the key's text (h = h * 31 + c). Not noexcept:
  // the map then keeps each key's hash, and neither a rehash nor a walk along
  // a bucket works the text out again.
  struct Hash {
    HUBMODEL_API size_t operator()(const ValueNameKey& kroKey) const;
  };
  // Equal when the texts are: "%.5d%s" of 123456 and "x" is that of 12345 and "6x".
  struct Equal {
    HUBMODEL_API bool operator()(const ValueNameKey& a, const ValueNameKey& b) const noexcept;
  };
  HUBMODEL_API static CXString ToString(const ValueNameKey& kroKey);
};

class HUBMODEL_API ValueNameIndex : public DictionaryIndexWithUnique<ValueNameKey, ValueDictionaryEntry> {
 public:
  ValueNameKey GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned uKeyNumber, bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const ValueNameKey& kroKey) const override { return MakeNameKey(kroKey.eFeature, kroKey.csKeyword); }
  // The name key of a feature and a keyword, as text.
  static CXString MakeNameKey(DataModelIds::tagFeatureEnum eFeature, const CXString& krcsKeyword);
};
