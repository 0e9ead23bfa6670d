#pragma once
// The feature dictionary's name index: an entry's unique name and, for an
// entry with a name for defaults, that name too.
#include "DictionaryIndexWithUnique.h"
#include "FeatureDictionaryEntry.h"

class HUBMODEL_API FeatureNameIndex : public DictionaryIndexWithUnique<CXString, FeatureDictionaryEntry> {
 public:
  CXString GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned uKeyNumber, bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const CXString& krcsKey) const override { return krcsKey; }
};
