#pragma once
// The value dictionary's name index: one key per feature of an entry, the
// feature number in at least five digits followed by the keyword ("%.5d%s"),
// so one keyword names different values of different features.
#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "ValueDictionaryEntry.h"

class HUBMODEL_API ValueNameIndex : public DictionaryIndexWithUnique<CXString, ValueDictionaryEntry> {
 public:
  CXString GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned uKeyNumber, bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const CXString& krcsKey) const override { return krcsKey; }
  // The name key of a feature and a keyword.
  static CXString MakeNameKey(DataModelIds::tagFeatureEnum eFeature, const CXString& krcsKeyword);
};
