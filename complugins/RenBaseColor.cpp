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

// In the order they are processed.
constexpr DM::tagFeatureEnum kaColorManagement[] = {
    DM::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES, DM::FEAT_UNDEFINED_SOURCE_CMYK_TEXT, DM::FEAT_UNDEFINED_SOURCE_CMYK_GRAPHICS,  // undefined-source-cmyk images, text, graphics
    DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DM::FEAT_UNDEFINED_SOURCE_RGB_GRAPHICS,  // undefined-source-rgb
    DM::FEAT_UNDEFINED_SPOT_COLOR_IMAGES, DM::FEAT_UNDEFINED_SPOT_COLOR_TEXT, DM::FEAT_UNDEFINED_SPOT_COLOR_GRAPHICS,  // undefined-spot-color
    DM::FEAT_UNDEFINED_SOURCE_GRAY_IMAGES, DM::FEAT_UNDEFINED_SOURCE_GRAY_TEXT, DM::FEAT_UNDEFINED_SOURCE_GRAY_GRAPHICS,  // undefined-source-gray
    DM::FEAT_RENDERING_INTENT_IMAGES, DM::FEAT_RENDERING_INTENT_TEXT, DM::FEAT_RENDERING_INTENT_GRAPHICS,  // rendering-intent
};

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
  const DM::tagValueEnum keValue = eOutputCorrection == DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION ||
                                           eOutputCorrection == DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_USE_PRINTER_CONTROL_PANEL_SETTING
                                       ? DM::VAL_UNSPECIFIED
                                       : eOutputCorrection;
  SetOption(roServices, DM::FEAT_DISPLAY_COLOR_CORRECTION, keValue, true);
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
    if (kroValue.GetValueEnum() == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC ||
        kroValue.GetValueEnum() == DataModelIds::VAL_EMBEDDED_PROFILES_AUTOMATIC)
      return true;
  return false;
}

void RenBase::ApplyJobColorRules(HANDLE hPrinter, DEVMODEW* pPublicDevmode, AttributeBytesReader& rPrivateDevmode,
                                 ProductData* pProductData, const CXString& krcsDocumentName) {
  using namespace rencolor;
  DataModelManager* poModel =
      m_apWorkflowWrapperWithRenderingDataModel ? m_apWorkflowWrapperWithRenderingDataModel->GetDataModelManager() : nullptr;
  if (poModel == nullptr || pProductData == nullptr) return;
  DataModelFeatureServices& roServices = *poModel;
  if (!roServices.IsFeatureSupported(SettingIdentifier(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION), true))
    return;

  // The colour mode the model holds; the DEVMODE's dmColor only where it holds none.
  const SettingIdentifier koColorMode(DM::FEAT_MS_COLOR_MODE);
  const DM::tagValueEnum keColorMode =
      roServices.IsFeatureSupported(koColorMode, true) ? OptionOf(roServices, DM::FEAT_MS_COLOR_MODE) : DM::VAL_UNSPECIFIED;
  if (!RenderingHelper::IsOkToPrintInColor(hPrinter, keColorMode, pPublicDevmode, krcsDocumentName))
    SetOption(roServices, DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION,
              DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, false);
  const bool kfSync =
      rPrivateDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE)) == DataModelIds::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON;
  const DM::tagValueEnum keAdjustment = OptionOf(roServices, DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION);
  DM::tagValueEnum eOutputCorrection = OptionOf(roServices, DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION);
  const DM::tagValueEnum keFamily = pProductData->GetControllerFamily(true);

  if (pProductData->IsAcceptableMinimumVTKQLevel(1.0) && !kfSync) {
    // The monochrome request travels in the colour effects from here on.
    if (keAdjustment == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE ||
        eOutputCorrection == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE)
      SetOption(roServices, DataModelIds::FEAT_COLOR_EFFECTS_TYPE,
                DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, false);
    if (keAdjustment == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) {
      ApplyCustomCorrection(roServices, eOutputCorrection);
    } else if (keAdjustment == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE) {
      const bool kfKeep = RenProductGroups::IsInGroup(RenProductGroups::PG_KEEP_MONOCHROME_ADJUSTMENT,
                                                             pProductData->GetPrinterProductUniqueId());
      SetOption(roServices, DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION,
                kfKeep ? DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE : DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC,
                false);
    }
  } else if (keAdjustment == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) {
    ApplyCustomCorrection(roServices, eOutputCorrection);
  } else if (keAdjustment == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE && keFamily != DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) {
    SetOption(roServices, DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, true);
  }

  const DM::tagValueEnum keEffects = OptionOf(roServices, DataModelIds::FEAT_COLOR_EFFECTS_TYPE);
  eOutputCorrection = OptionOf(roServices, DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION);
  if (keEffects == DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE) {
    for (DM::tagFeatureEnum eFeature : kaColorManagement)
      if (roServices.IsFeatureSupported(SettingIdentifier(eFeature), true)) Clear(roServices, eFeature);
    if (roServices.IsFeatureSupported(SettingIdentifier(DataModelIds::FEAT_EMBEDDED_PROFILES), true))
      Clear(roServices, DataModelIds::FEAT_EMBEDDED_PROFILES);
    return;
  }
  if (keFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK || eOutputCorrection == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION)
    return;
  for (DM::tagFeatureEnum eFeature : kaColorManagement) {
    const SettingIdentifier koSetting(eFeature);
    if (roServices.IsFeatureSupported(koSetting, true) && IsAutomaticAmongSupportedValues(koSetting))
      SetOption(roServices, eFeature, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, false);
    else
      Clear(roServices, eFeature);
  }
  const SettingIdentifier koEmbedded(DataModelIds::FEAT_EMBEDDED_PROFILES);
  if (roServices.IsFeatureSupported(koEmbedded, true) && IsAutomaticAmongSupportedValues(koEmbedded))
    SetOption(roServices, DataModelIds::FEAT_EMBEDDED_PROFILES, DataModelIds::VAL_EMBEDDED_PROFILES_AUTOMATIC, false);
  else
    Clear(roServices, DataModelIds::FEAT_EMBEDDED_PROFILES);
}
