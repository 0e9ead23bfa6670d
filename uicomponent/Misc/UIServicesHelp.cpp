#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "UIServices.h"

CXString UIServices::GetHelpFile(DataModelFeatureServices& roFeatureServices, ProductData&) {
  const SettingIdentifier kHelpPath{FeatureId(DataModelIds::FEAT_HELP_PATH)};
  CXString cs;
  // A model without a help location is reported: every sheet's model has one.
  roFeatureServices.GetStringFeature(kHelpPath).GetValue(cs, DataModelIds::E_ASSERT_IF_UNSUPPORTED);
  cs.TrimLeft();
  cs.TrimRight();
  return cs;
}
