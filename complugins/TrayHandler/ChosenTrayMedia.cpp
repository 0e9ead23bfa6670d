#include "ChosenTrayMedia.h"

#include <exception>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "FeatureId.h"
#include "MsDevmodeValueMapper.h"
#include "ValueId.h"
#include "WorkflowBase.h"

namespace DM = DataModelIds;

namespace chosentray {

namespace {
constexpr LONG klDefaultInputTrayItem = 10;  // DMIN_DEFAULT_INPUT_TRAY
}  // namespace

LONG CachedDeviceValue(WorkflowBase* poWorkflow, HANDLE hPrinter, LONG lItem, LONG lFeature) {
  if (poWorkflow == nullptr) return DM::VAL_UNSPECIFIED;
  CXString csOption;
  bool fFound = false;
  poWorkflow->GetOptionFromCachedDataModelInfoNuggets(hPrinter, lItem, csOption, fFound);
  if (!fFound || csOption.IsEmpty()) return DM::VAL_UNSPECIFIED;
  return ValueId(FeatureId(static_cast<DM::tagFeatureEnum>(lFeature)), csOption).GetValueEnum();
}

DM::tagValueEnum TrayOfBin(MsDevmodeValueMapper& roMapper, const _devicemodeW* kpPublic) {
  if (kpPublic == nullptr) return DM::VAL_UNSPECIFIED;
  try {
    return roMapper.GetValuEnumFromMsInputBinId(static_cast<unsigned>(kpPublic->dmDefaultSource));
  } catch (const std::exception&) {
    return DM::VAL_UNSPECIFIED;
  }
}

void ApplyChosenTray(ApplicationFeatureServicesBase& roServices, WorkflowBase* poWorkflow, HANDLE hPrinter,
                     TrayMedia& roMedia) {
  roMedia.fFromTrayTable = false;
  if (roMedia.eTray == DM::VAL_UNSPECIFIED || roMedia.eTray == DM::VAL_MEDIA_AUTOMATIC) return;
  const DM::tagValueEnum keLoaded = roServices.GetTrayMediaType(ValueId(roMedia.eTray));
  if (keLoaded == DM::VAL_UNSPECIFIED) {
    roMedia.eMediaColor = DM::VAL_MEDIA_COLOR_USE_READY;
    roMedia.eMediaType = DM::VAL_MEDIA_TYPE_USE_READY;
    return;
  }
  roMedia.fFromTrayTable = true;
  roMedia.eMediaType = keLoaded;
  LONG lTray = CachedDeviceValue(poWorkflow, hPrinter, klDefaultInputTrayItem, DM::FEAT_INPUT_TRAY);
  if (lTray >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE || lTray == DM::VAL_UNSPECIFIED) lTray = DM::VAL_MEDIA_AUTOMATIC;
  roMedia.eTray = static_cast<DM::tagValueEnum>(lTray);
}

}  // namespace chosentray
