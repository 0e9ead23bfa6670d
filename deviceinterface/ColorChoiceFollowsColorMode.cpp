#include "ColorChoiceFollowsColorMode.h"

#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

SettingIdentifier CfSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }
ValueId CfValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(FeatureId(CXString(pszFeature)), CXString(pszValue));
}

}  // namespace

void ColorChoiceFollowsColorMode::Apply(DataModelFeatureServices& roServices) {
  auto fnIs = [&](const char16_t* pszFeature, const char16_t* pszValue) {
    ValueId o(DM::VAL_UNSPECIFIED);
    roServices.GetOptionFeature(CfSetting(pszFeature)).GetValue(o, DM::E_UNSUPPORTED_OK);
    return o == CfValue(pszFeature, pszValue);
  };
  auto fnSet = [&](const char16_t* pszFeature, const char16_t* pszValue) {
    roServices.GetOptionFeature(CfSetting(pszFeature)).SetValue(CfValue(pszFeature, pszValue), true, false);
  };
  const bool kfMono = fnIs(u"kvnd-ms-color-mode", u"monochrome-grayscale");
  if (roServices.IsFeatureSupported(CfSetting(u"color-adjustment-set"), true)) {
    const bool kfSetMono = fnIs(u"color-adjustment-set", u"monochrome-grayscale");
    if (kfMono && !kfSetMono) {
      fnSet(u"color-adjustment-set", u"monochrome-grayscale");
      fnSet(u"kvnd-color-output-correction", u"automatic");
    } else if (!kfMono && kfSetMono) {
      fnSet(u"color-adjustment-set", u"automatic");
    }
    return;
  }
  const bool kfEffectsMono = fnIs(u"color-effects-type", u"monochrome-grayscale");
  if (kfMono && !kfEffectsMono)
    fnSet(u"color-effects-type", u"monochrome-grayscale");
  else if (!kfMono && kfEffectsMono)
    fnSet(u"color-effects-type", u"color");
}
