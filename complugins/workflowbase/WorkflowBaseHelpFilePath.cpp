// The workflow's help location, read from the model it is given.
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "WorkflowBase.h"

namespace {
constexpr int32_t kiFeatureHelpPath = 696;
}

CXString WorkflowBase::GetHelpFilePath(FeatureServices* poFeatureServices) {
  CXString csHelpPath;
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(poFeatureServices);
  if (poServices == nullptr) return csHelpPath;
  poServices->GetStringFeature(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(kiFeatureHelpPath)))
      .GetValue(csHelpPath, DataModelIds::E_UNSUPPORTED_OK);
  return csHelpPath;
}
