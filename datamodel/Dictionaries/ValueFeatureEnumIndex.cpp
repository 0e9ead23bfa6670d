#include "ValueFeatureEnumIndex.h"

#include "OrdanAssert.h"

DataModelIds::tagFeatureEnum ValueFeatureEnumIndex::GetKeyFromEntry(const ValueDictionaryEntry& kroEntry,
                                                                    unsigned uKeyNumber, bool& rfMoreKeys) const {
  const FeatureIdList& kroFeatures = kroEntry.GetFeatures();
  rfMoreKeys = uKeyNumber + 1 < kroFeatures.GetNumberOfFeatures();
  return kroFeatures.GetFeature(uKeyNumber).GetFeatureEnum();
}

CXString ValueFeatureEnumIndex::GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}

DataModelIds::tagFeatureEnum ValueFeatureEnumIndex::GetKeyFromEntryForFeature(const ValueDictionaryEntry& kroKeySource,
                                                                              const FeatureId& kroFeature) {
  X_ASSERT_AS((kroKeySource.GetFeatures().IsFeatureInList(kroFeature)),
              "(kroKeySource.GetFeatures().IsFeatureInList( kroFeature ))",
              u"Attempting to generate a key for a ValueDictionaryEntry (%s) that does not contain the "
              u"specified feature, "
              u"%s.",
              kroKeySource.GetDisplayString().GetLpcwstr(),
              kroFeature.GetDumpDisplayString(true).GetLpcwstr());
  return kroFeature.GetFeatureEnum();
}
