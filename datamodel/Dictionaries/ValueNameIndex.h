#pragma once
// The value dictionary's name index: one key per feature of an entry, the
// feature number in at least five digits followed by the keyword ("%.5d%s"),
// so one keyword names different values of different features. The key keeps
// the number and the keyword apart and hashes and compares the text they make
// without writing it: the index is filled with every value of the tables.
#include <cstdint>
#include <vector>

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

class ValueEnumIndex;

// Made over the value numbers of a dictionary that holds just the generated
// rows, the index files a row of a feature when a key first names it (the
// feature of the key's text, or of a text it begins with, and the keyword
// after it), and then only that row: a job looks up a few dozen keys of
// 13,712, and the entry of a row no key names is not made for it. Every later
// change of the dictionary's keys passes through the index, so the rows not
// yet filed still have just their keys.
class HUBMODEL_API ValueNameIndex : public DictionaryIndexWithUnique<ValueNameKey, ValueDictionaryEntry> {
 public:
  ValueNameIndex() = default;
  explicit ValueNameIndex(ValueEnumIndex& roRows);
  ValueNameKey GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned uKeyNumber, bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const ValueNameKey& kroKey) const override { return MakeNameKey(kroKey.eFeature, kroKey.csKeyword); }
  // The name key of a feature and a keyword, as text.
  static CXString MakeNameKey(DataModelIds::tagFeatureEnum eFeature, const CXString& krcsKeyword);

 protected:
  void BeforeKey(const ValueNameKey& kroKey) const override;

 private:
  // Files the row of the feature whose keyword is the key's text from
  // iKeyword on, if one is still to be filed.
  void FileRowNamed(int32_t nFeature, const ValueNameKey& kroKey, int iKeyword) const;

  ValueEnumIndex* m_poRows = nullptr;
  // By place among the features' rows (GetValueTableFirstFeatureRowOf): the
  // row's key under the feature is still to be filed.
  mutable std::vector<uint8_t> m_vbRowsToFile;
  mutable size_t m_cRowsToFile = 0;
};
