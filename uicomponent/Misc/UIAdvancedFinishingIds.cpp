#include "UIAdvancedFinishingIds.h"

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "ValueId.h"

DataModelIds::tagValueEnum UIAdvancedFinishingIds::Value(DataModelIds::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  ValueId oValue;
  const bool kfFound = ValueId::FindValueId(FeatureId(eFeature), CXString(pszKeyword), oValue);
  X_ASSERT((kfFound), u"No value %s for feature %d", pszKeyword, static_cast<int>(eFeature));
  return kfFound ? oValue.GetValueEnum() : DataModelIds::VAL_UNSPECIFIED;
}

DataModelFeatureServices* UIAdvancedFinishingIds::Services(FeatureServices* pServices) {
  return dynamic_cast<DataModelFeatureServices*>(pServices);
}
