#include "UIAdvancedFinishingIds.h"

#include <string>
#include <unordered_map>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "ValueId.h"

DataModelIds::tagValueEnum UIAdvancedFinishingIds::Value(DataModelIds::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  // The rules and the updates ask for the same few values again and again;
  // a dictionary look-up formats its key each time. Per thread, as the
  // dictionaries are.
  thread_local std::unordered_map<std::u16string, DataModelIds::tagValueEnum> t_mapFound;
  std::u16string sKey(1, static_cast<char16_t>(eFeature));
  sKey += pszKeyword;
  if (const auto kit = t_mapFound.find(sKey); kit != t_mapFound.end()) return kit->second;
  ValueId oValue;
  const bool kfFound = ValueId::FindValueId(FeatureId(eFeature), CXString(pszKeyword), oValue);
  X_ASSERT((kfFound), u"No value %s for feature %d", pszKeyword, static_cast<int>(eFeature));
  if (!kfFound) return DataModelIds::VAL_UNSPECIFIED;
  t_mapFound.emplace(std::move(sKey), oValue.GetValueEnum());
  return oValue.GetValueEnum();
}

DataModelFeatureServices* UIAdvancedFinishingIds::Services(FeatureServices* pServices) {
  return dynamic_cast<DataModelFeatureServices*>(pServices);
}
