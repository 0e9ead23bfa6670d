#include "UIDataDrivenStringGenerator.h"

#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "DataModelIds.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "TextResourceLoader.h"
#include "UIDescriptors.h"
#include "UIPickOneControlData.h"
#include "UITrayHandler.h"
#include "ValueId.h"

namespace {

constexpr int32_t kStringsCustomUnitsFeature = 436;  // kvnd-media-size-custom-units
constexpr int32_t kStringsMillimetres = 7491;        // drv-units-millimeters
constexpr UINT kStringsUnspecifiedText = 2685;

// Whether the units feature of the context (or the feature asked, when it
// is an option feature itself) holds millimetres.
bool StringsContextIsMetric(DataModelFeatureServices* pServices, const ListOfFeaturesRef& kroContext, int32_t iFeature) {
  if (pServices == nullptr) return false;
  for (int32_t i : {iFeature, kStringsCustomUnitsFeature}) {
    if (i <= 1) continue;
    const SettingIdentifier koSetting = makeSettingIdentifier(kroContext, i);
    if (!pServices->IsFeatureSupported(koSetting, true)) continue;
    OdqUniquePtr<FeatureRef> apo = pServices->GetFeature(koSetting);
    if (!apo || apo->GetFeatureRefType() != FEATURE_REF_OPTION_FEATURE) continue;
    ValueId oValue;
    if (pServices->GetOptionFeature(koSetting).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK))
      return oValue.GetValueEnum() == kStringsMillimetres;
  }
  return false;
}

}  // namespace

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef& kroContext, const CXString& krcsText,
                                                     int32_t iRequest, int32_t iFeature) const {
  if (iRequest == STRING_REQUEST_MODEL_NAME && m_pProductData != nullptr) {
    const CXString csModel = m_pProductData->GetModelName();
    if (!csModel.IsEmpty()) return csModel;
  }
  if (iRequest == STRING_REQUEST_UNITS_LABEL || iRequest == STRING_REQUEST_UNITS_IN_TEXT) {
    const CXString csUnit(StringsContextIsMetric(m_pFeatureServices, kroContext, iFeature) ? u"mm" : u"in");
    if (iRequest == STRING_REQUEST_UNITS_LABEL) return csUnit;
    CXString cs = krcsText;
    const int kiAt = cs.Find(u"%s");
    if (kiAt < 0) return cs;
    return cs.Left(kiAt) + csUnit + cs.Mid(kiAt + 2);
  }
  return krcsText;
}

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef&, const UIOptionData& kroOption) const {
  if (kroOption.getText() != 0) {
    const CXString csText = UIDecodeTextField(kroOption.getText());
    if (!csText.IsEmpty()) return csText;
  }
  const auto keValue = static_cast<DataModelIds::tagValueEnum>(kroOption.getValueEnum());
  if (m_pStringLoader != nullptr) {
    const CXString cs = m_pStringLoader->GetStringForValue(keValue);
    if (!cs.IsEmpty()) return cs;
  }
  return ValueId(keValue).GetDisplayString();
}

CXString UIDataDrivenStringGenerator::generateUnspecifiedString(const ListOfFeaturesRef&, bool, void*) const {
  return TextResourceLoader::LoadStringW(kStringsUnspecifiedText);
}

CXString UIDataDrivenStringGenerator::GetInputTrayDisplayString(int32_t iUITray, bool) const {
  const DataModelIds::tagValueEnum keInput =
      UITrayHandler::getInputTrayForUITray(static_cast<DataModelIds::tagValueEnum>(iUITray));
  if (keInput == DataModelIds::VAL_UNSPECIFIED) return CXString();
  return ValueId(keInput).GetDisplayString();
}
