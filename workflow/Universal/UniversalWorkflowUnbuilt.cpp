// The members of the universal workflow that another change is building
// (DEVMODE and registry write-back, administrator defaults, common feature
// configuration, the readers of the cached info nuggets, the export without
// secrets). Until it lands each one reports that it is missing and answers
// its failure value; this file goes when their definitions arrive.
#include "ByteBuffer.h"
#include "OrdanAssert.h"
#include "UniversalWorkflow.h"

namespace {
void ReportUnbuilt(const char16_t* kpszMember) {
  ORDAN_CHECK_FAIL_(Assert, "UniversalWorkflow member built", false, u"%s is not built yet.", kpszMember);
}
}  // namespace

bool UniversalWorkflow::UpdatePublicAndPrivateDevmodeWithDataModelData() {
  ReportUnbuilt(u"UpdatePublicAndPrivateDevmodeWithDataModelData");
  return false;
}

bool UniversalWorkflow::UpdateRegistryWithDataModelData(bool /*fFirstFlag*/, bool /*fSecondFlag*/) {
  ReportUnbuilt(u"UpdateRegistryWithDataModelData");
  return false;
}

bool UniversalWorkflow::LoadSettingsInitializeDataModelAndWriteDevmode(MsFeatureManager* /*pMsFeatureManager*/,
                                                                       WorkflowDatamodelType /*eType*/,
                                                                       DataModelIds::DataModelModeEnum /*eMode*/,
                                                                       bool /*fApplyAdminDocDefaults*/,
                                                                       bool /*fWriteDevmode*/) {
  ReportUnbuilt(u"LoadSettingsInitializeDataModelAndWriteDevmode");
  return false;
}

bool UniversalWorkflow::LoadCommonlyUsedFeaturesFromXmlConfigFile(LONG /*lFeature*/) {
  ReportUnbuilt(u"LoadCommonlyUsedFeaturesFromXmlConfigFile");
  return false;
}

bool UniversalWorkflow::ApplyCommonFeatureConfiguration(LONG /*lFeature*/) {
  ReportUnbuilt(u"ApplyCommonFeatureConfiguration");
  return false;
}

void UniversalWorkflow::GetOptionFromCachedDataModelInfoNuggets(HANDLE /*hPrinter*/, LONG /*lItem*/,
                                                                CXString& /*rcsOption*/, bool& rfFound) {
  ReportUnbuilt(u"GetOptionFromCachedDataModelInfoNuggets");
  rfFound = false;
}

bool UniversalWorkflow::GetBooleanFromCachedDataModelInfoNuggets(HANDLE /*hPrinter*/, LONG /*lItem*/,
                                                                 bool& rfFound) {
  ReportUnbuilt(u"GetBooleanFromCachedDataModelInfoNuggets");
  rfFound = false;
  return false;
}

LONG UniversalWorkflow::GetIntegerFromCachedDataModelInfoNuggets(HANDLE /*hPrinter*/, LONG /*lItem*/,
                                                                 bool& rfFound) {
  ReportUnbuilt(u"GetIntegerFromCachedDataModelInfoNuggets");
  rfFound = false;
  return 0;
}

// Stores nothing rather than a state that could carry secrets.
void UniversalWorkflow::ExportDataModelStateWithoutSecrets(ByteBuffer& rbufState) {
  ReportUnbuilt(u"ExportDataModelStateWithoutSecrets");
  rbufState = ByteBuffer();
}
