#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "UIServices.h"

CXString UIServices::GetHelpFile(DataModelFeatureServices& roFeatureServices, ProductData&) {
  const SettingIdentifier kHelpPath(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(696)));
  CXString cs;
  if (roFeatureServices.IsFeatureSupported(kHelpPath, true))
    roFeatureServices.GetStringFeature(kHelpPath).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  cs.TrimLeft();
  cs.TrimRight();
  return cs;
}
