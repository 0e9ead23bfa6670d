// The workflow's help location, read from the model it is given.
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "WorkflowBase.h"

// Reads the help location through the data-model form of the feature services; null or any other
// implementation fails the dynamic_cast, so the caller gets an empty string, as when no help
// exists.
CXString WorkflowBase::GetHelpFilePath(FeatureServices* poFeatureServices) {
  CXString csHelpPath;
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(poFeatureServices);
  if (poServices == nullptr) return csHelpPath;
  poServices->GetStringFeature(SettingIdentifier(DataModelIds::FEAT_HELP_PATH))
      .GetValue(csHelpPath, DataModelIds::E_UNSUPPORTED_OK);
  return csHelpPath;
}
