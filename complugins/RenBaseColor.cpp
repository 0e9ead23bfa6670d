// The colour rules of the generation pass: monochrome where colour is not
// allowed, the colour adjustment set reconciled with the output correction
// and the colour effects by job-ticket level, black-and-white sync, product
// and controller family, then the colour-management settings cleared or set
// to automatic.
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesReader.h"
#include "DataModelManager.h"
#include "ICapabilitiesIntegrator.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "RenBase.h"
#include "RenProductGroups.h"
#include "RenderingHelper.h"
#include "SettingIdentifier.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"

namespace rencolor {

namespace DM = DataModelIds;


constexpr DM::tagFeatureEnum kColorEffectsType = DM::FEAT_COLOR_EFFECTS_TYPE;
constexpr DM::tagFeatureEnum kColorOutputCorrection = DM::FEAT_KVND_COLOR_OUTPUT_CORRECTION;
constexpr DM::tagFeatureEnum kEmbeddedProfiles = DM::FEAT_EMBEDDED_PROFILES;
constexpr DM::tagFeatureEnum kColorAdjustmentSet = DM::FEAT_COLOR_ADJUSTMENT_SET;
constexpr DM::tagFeatureEnum kSyncBlackAndWhite = DM::FEAT_KVND_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE;

// In the order they are processed.
constexpr DM::tagFeatureEnum kaColorManagement[] = {
    DM::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES, DM::FEAT_UNDEFINED_SOURCE_CMYK_TEXT, DM::FEAT_UNDEFINED_SOURCE_CMYK_GRAPHICS,  // undefined-source-cmyk images, text, graphics
    DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DM::FEAT_UNDEFINED_SOURCE_RGB_GRAPHICS,  // undefined-source-rgb
    DM::FEAT_UNDEFINED_SPOT_COLOR_IMAGES, DM::FEAT_UNDEFINED_SPOT_COLOR_TEXT, DM::FEAT_UNDEFINED_SPOT_COLOR_GRAPHICS,  // undefined-spot-color
    DM::FEAT_UNDEFINED_SOURCE_GRAY_IMAGES, DM::FEAT_UNDEFINED_SOURCE_GRAY_TEXT, DM::FEAT_UNDEFINED_SOURCE_GRAY_GRAPHICS,  // undefined-source-gray
    DM::FEAT_RENDERING_INTENT_IMAGES, DM::FEAT_RENDERING_INTENT_TEXT, DM::FEAT_RENDERING_INTENT_GRAPHICS,  // rendering-intent
};

constexpr DM::tagValueEnum kEffectsMonochrome = DM::VAL_MONOCHROME_GRAYSCALE_5971;
constexpr DM::tagValueEnum kMonochrome = DM::VAL_MONOCHROME_GRAYSCALE_6018;
constexpr DM::tagValueEnum kAutomatic = DM::VAL_AUTOMATIC_6019;
constexpr DM::tagValueEnum kControlPanelSetting = DM::VAL_KVND_USE_PRINTER_CONTROL_PANEL_SETTING;
constexpr DM::tagValueEnum kCustomCorrection = DM::VAL_KVND_CUSTOM_COLOR_CORRECTION;
constexpr DM::tagValueEnum kEmbeddedAutomatic = DM::VAL_AUTOMATIC_9517;
constexpr DM::tagValueEnum kSyncOn = DM::VAL_SYNC_BW_ON;

DM::tagValueEnum OptionOf(DataModelFeatureServices& roServices, DM::tagFeatureEnum eFeature) {
  return roServices.GetOptionFeature(SettingIdentifier(eFeature)).GetValue().GetValueEnum();
}

void SetOption(DataModelFeatureServices& roServices, DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue,
               bool fFirmly) {
  roServices.GetOptionFeature(SettingIdentifier(eFeature)).SetValue(ValueId(eValue), true, fFirmly);
}

void Clear(DataModelFeatureServices& roServices, DM::tagFeatureEnum eFeature) {
  roServices.GetFeature(SettingIdentifier(eFeature))->SetIsSpecified(false, true);
}

// A custom correction takes the output correction's value, unless that is the
// custom correction or the control panel's setting itself.
void ApplyCustomCorrection(DataModelFeatureServices& roServices, DM::tagValueEnum eOutputCorrection) {
  const DM::tagValueEnum keValue =
      eOutputCorrection == kCustomCorrection || eOutputCorrection == kControlPanelSetting ? DM::VAL_UNSPECIFIED
                                                                                          : eOutputCorrection;
  SetOption(roServices, kColorAdjustmentSet, keValue, true);
}

}  // namespace rencolor

bool RenBase::IsAutomaticAmongSupportedValues(const SettingIdentifier& kroSetting) {
  using namespace rencolor;
  DataModelManager* poModel =
      m_apWorkflowWrapperWithRenderingDataModel ? m_apWorkflowWrapperWithRenderingDataModel->GetDataModelManager() : nullptr;
  if (poModel == nullptr) return false;
  std::vector<ValueId> vValues;
  poModel->GetCapabilitiesIntegrator().GetSupportedValues(kroSetting, vValues);
  for (const ValueId& kroValue : vValues)
    if (kroValue.GetValueEnum() == kAutomatic || kroValue.GetValueEnum() == kEmbeddedAutomatic) return true;
  return false;
}

void RenBase::ApplyJobColorRules(HANDLE hPrinter, DEVMODEW* pPublicDevmode, AttributeBytesReader& rPrivateDevmode,
                                 ProductData* pProductData, const CXString& krcsDocumentName) {
  using namespace rencolor;
  DataModelManager* poModel =
      m_apWorkflowWrapperWithRenderingDataModel ? m_apWorkflowWrapperWithRenderingDataModel->GetDataModelManager() : nullptr;
  if (poModel == nullptr || pProductData == nullptr) return;
  DataModelFeatureServices& roServices = *poModel;
  if (!roServices.IsFeatureSupported(SettingIdentifier(kColorAdjustmentSet), true)) return;

  // The colour mode the model holds; the DEVMODE's dmColor only where it holds none.
  const SettingIdentifier koColorMode(DM::FEAT_KVND_MS_COLOR_MODE);
  const DM::tagValueEnum keColorMode =
      roServices.IsFeatureSupported(koColorMode, true) ? OptionOf(roServices, DM::FEAT_KVND_MS_COLOR_MODE) : DM::VAL_UNSPECIFIED;
  if (!RenderingHelper::IsOkToPrintInColor(hPrinter, keColorMode, pPublicDevmode, krcsDocumentName))
    SetOption(roServices, kColorAdjustmentSet, kMonochrome, false);
  const bool kfSync =
      rPrivateDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kSyncBlackAndWhite)) == kSyncOn;
  const DM::tagValueEnum keAdjustment = OptionOf(roServices, kColorAdjustmentSet);
  DM::tagValueEnum eOutputCorrection = OptionOf(roServices, kColorOutputCorrection);
  const DM::tagValueEnum keFamily = pProductData->GetControllerFamily(true);

  if (pProductData->IsAcceptableMinimumVTKQLevel(1.0) && !kfSync) {
    // The monochrome request travels in the colour effects from here on.
    if (keAdjustment == kMonochrome || eOutputCorrection == kMonochrome)
      SetOption(roServices, kColorEffectsType, kEffectsMonochrome, false);
    if (keAdjustment == kCustomCorrection) {
      ApplyCustomCorrection(roServices, eOutputCorrection);
    } else if (keAdjustment == kMonochrome) {
      const bool kfKeep = RenProductGroups::IsInGroup(RenProductGroups::PG_KEEP_MONOCHROME_ADJUSTMENT,
                                                             pProductData->GetPrinterProductUniqueId());
      SetOption(roServices, kColorAdjustmentSet, kfKeep ? kMonochrome : kAutomatic, false);
    }
  } else if (keAdjustment == kCustomCorrection) {
    ApplyCustomCorrection(roServices, eOutputCorrection);
  } else if (keAdjustment == kMonochrome && keFamily != DM::VAL_KVND_TARVOS) {
    SetOption(roServices, kColorAdjustmentSet, kAutomatic, true);
  }

  const DM::tagValueEnum keEffects = OptionOf(roServices, kColorEffectsType);
  eOutputCorrection = OptionOf(roServices, kColorOutputCorrection);
  if (keEffects == kEffectsMonochrome) {
    for (DM::tagFeatureEnum eFeature : kaColorManagement)
      if (roServices.IsFeatureSupported(SettingIdentifier(eFeature), true)) Clear(roServices, eFeature);
    if (roServices.IsFeatureSupported(SettingIdentifier(kEmbeddedProfiles), true)) Clear(roServices, kEmbeddedProfiles);
    return;
  }
  if (keFamily == DM::VAL_KVND_FENNICK || eOutputCorrection == kCustomCorrection) return;
  for (DM::tagFeatureEnum eFeature : kaColorManagement) {
    const SettingIdentifier koSetting(eFeature);
    if (roServices.IsFeatureSupported(koSetting, true) && IsAutomaticAmongSupportedValues(koSetting))
      SetOption(roServices, eFeature, kAutomatic, false);
    else
      Clear(roServices, eFeature);
  }
  const SettingIdentifier koEmbedded(kEmbeddedProfiles);
  if (roServices.IsFeatureSupported(koEmbedded, true) && IsAutomaticAmongSupportedValues(koEmbedded))
    SetOption(roServices, kEmbeddedProfiles, kEmbeddedAutomatic, false);
  else
    Clear(roServices, kEmbeddedProfiles);
}
