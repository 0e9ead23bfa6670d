#pragma once
// The calling thread's vocabulary of features, built from the generated rows
// (1457 entries, feature numbers 2 to 2475) when the thread first asks for
// it, and grown by features made at run time on that thread. The number index
// is primary and makes a row's entry at the first use of its number; the name
// index is made on the first look-up by name and files a row's names when a
// key first meets them.
#include <cstdint>
#include <set>

#include "DataModelIds.h"
#include "Dictionary.h"
#include "FeatureDictionaryEntry.h"
#include "HubmodelExport.h"

class FeatureEnumIndex;
class FeatureNameIndex;

class HUBMODEL_API FeatureDictionary {
 public:
  FeatureDictionary();
  virtual ~FeatureDictionary();
  FeatureDictionary(const FeatureDictionary&) = delete;
  FeatureDictionary& operator=(const FeatureDictionary&) = delete;
  virtual void Dump() const {}

  Dictionary<FeatureDictionaryEntry>& GetDictionary() { return m_oDictionary; }
  FeatureEnumIndex* GetFeatureEnumIndex() const { return m_poFeatureEnumIndex; }
  // Built on the first call; a name two entries share makes it throw
  // ExceptionDuplicateDictionaryIndexEntry and leaves no name index.
  FeatureNameIndex* GetFeatureNameIndex();
  // The retired feature numbers: fixed with the build.
  bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum eFeature) const;
  size_t GetNumberOfDeprecatedFeatures() const;
  const UtcTime& GetCreationTime() const { return m_oDictionary.GetCreationTime(); }
  DWORD GetCreationThreadId() const { return m_oDictionary.GetCreationThreadId(); }
  // Unique in the process: tells feature identifiers whose cached entries
  // belong to this dictionary.
  uint64_t GetSerialNumber() const { return m_ullSerialNumber; }

  // Gives a list-item identifier under construction its parent feature.
  static void SetListOfValuesParentFromEnum(NestedAttributeId& roId, DataModelIds::tagFeatureEnum eParent,
                                            const CXString& krcsParentName);

 private:
  Dictionary<FeatureDictionaryEntry> m_oDictionary;
  FeatureEnumIndex* m_poFeatureEnumIndex;
  FeatureNameIndex* m_poFeatureNameIndex;
  uint64_t m_ullSerialNumber;
};
