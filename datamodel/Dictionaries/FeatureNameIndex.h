#pragma once
// The feature dictionary's name index: an entry's unique name and, for an
// entry with a name for defaults, that name too. Made over a number index
// that holds offered rows, it files the entries made so far at once, and an
// offered row's names when a key first meets one of them (by the keyword
// slots of the generated table): a job looks up a few dozen names of 1593.
#include <cstddef>
#include <vector>

#include "DictionaryIndexWithUnique.h"
#include "FeatureDictionaryEntry.h"

class FeatureEnumIndex;

class HUBMODEL_API FeatureNameIndex : public DictionaryIndexWithUnique<CXString, FeatureDictionaryEntry> {
  using Base = DictionaryIndexWithUnique<CXString, FeatureDictionaryEntry>;

 public:
  FeatureNameIndex() = default;
  // Refuses a name two entries share, as AddIndex does.
  explicit FeatureNameIndex(FeatureEnumIndex& roNumbers);
  CXString GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned uKeyNumber, bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const CXString& krcsKey) const override { return krcsKey; }
  size_t GetNumberOfKeys() const override { return Base::GetNumberOfKeys() + m_cNamesToFile; }
  // The number of the feature FindEntry finds by the name, without making
  // its entry where the name is a row's keyword still to be filed; false
  // for a name no entry has.
  bool FindFeatureNumber(const CXString& krcsName, DataModelIds::tagFeatureEnum& reFeature) const;

 protected:
  void BeforeKey(const CXString& krcsKey) const override;

 private:
  void FileRow(size_t iRow) const;

  FeatureEnumIndex* m_poNumbers = nullptr;
  // By row: the row's names are still to be filed.
  mutable std::vector<bool> m_vfRowsToFile;
  mutable size_t m_cNamesToFile = 0;
};
