// The common part of a model build: the administrator's default overrides,
// the universal driver's fallback model, the pre-launch device generation
// and the colour rules that depend on what the device can print.
#include "BasicConstraintExecutionContext.h"
#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConfiguredProductCodes.h"
#include "ConstrainableFeature.h"
#include "ConstraintExecutionContextLifetime.h"
#include "ConstraintExecutionContextStack.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "DeviceInterface.h"
#include "DisableCondition.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureInfo.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

FeatureId ComFeature(const char16_t* psz) { return FeatureId(CXString(psz)); }
ConstrainableFeature ComPath(const char16_t* psz) { return ConstrainableFeature(ComFeature(psz)); }
ConstrainableFeature ComPath(const char16_t* psz1, const char16_t* psz2) {
  return ConstrainableFeature(SettingIdentifier(ComFeature(psz1), ComFeature(psz2)));
}
ValueId ComValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(ComFeature(pszFeature), CXString(pszValue));
}
void ComAdd(IConstraintsIntegratorMkII& ro, const Condition& kroTrigger, const Condition& kroTarget,
            const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

const char16_t* const kapszPreLaunchSysObjectIds[] = {u"1.3.6.1.4.1.253.8.62.1.30.2.7.1.1",
                                                      u"1.3.6.1.4.1.253.8.62.1.30.2.8.1.1",
                                                      u"1.3.6.1.4.1.253.8.62.1.30.2.9.1.1"};
const char16_t kszPreLaunchReason[] =
    u"If the driver is connected to the Lindquay pre-launch version of the device (whose SysObjID's last arc value is "
    u"'1'), the post launch driver's feature capabilities should be made unsupported as per the requirement. Otherwise "
    u"we always load the post-launch version of the driver.";

}  // namespace

bool DeviceInterface::IsColorDevice(SourceDataIntegratorInterfaces& roInterfaces) {
  bool fColor = false;
  roInterfaces.GetDefaultSettings()
      .GetBooleanFeatureFromContext(SettingIdentifier(ComFeature(u"color-supported")))
      .GetDefaultValue(fColor, DM::E_ASSERT_IF_UNSUPPORTED);
  return fColor;
}

void DeviceInterface::IntegrateSourceDataCommon(SourceDataIntegratorInterfaces& roInterfaces) {
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  const SettingIdentifier koRoot;
  // C1. The administrator's default overrides.
  {
    FeatureIdList oList;
    for (const char16_t* psz :
         {u"kvnd-device-admin-ovr-def", u"kvnd-device-admin-ovr-def-cfg-location", u"kvnd-unidrv-changecolormodeondoc"})
      oList.AddFeature(ComFeature(psz));
    roCaps.AddListOfFeaturesSupportedCapability(koRoot, oList, true);
    const SettingIdentifier koOverride(ComFeature(u"kvnd-device-admin-ovr-def"));
    roCaps.AddOptionsCapability(koOverride,
                                {ComValue(u"kvnd-device-admin-ovr-def", u"admin-ovr-defaults-disabled"),
                                 ComValue(u"kvnd-device-admin-ovr-def", u"admin-ovr-defaults-enabled")},
                                true);
    ListOfFeaturesRef oDefaults = roInterfaces.GetDefaultSettings();
    oDefaults.GetOptionFeatureFromContext(koOverride)
        .SetValue(ComValue(u"kvnd-device-admin-ovr-def", u"admin-ovr-defaults-disabled"), true, false);
    oDefaults.GetStringFeatureFromContext(SettingIdentifier(ComFeature(u"kvnd-device-admin-ovr-def-cfg-location")))
        .SetValue(CXString());
    oDefaults.GetBooleanFeatureFromContext(SettingIdentifier(ComFeature(u"kvnd-unidrv-changecolormodeondoc")))
        .SetValue(true);
  }
  // C2. The probes of the colour rules.
  const bool fEffects = roCaps.IsSupported(SettingIdentifier(ComFeature(u"color-effects-type")), true, true);
  const SettingIdentifier koForceColour(
      SettingIdentifier(SettingIdentifier(ComFeature(u"job-save-disposition")), ComFeature(u"save-info").GetFeatureEnum(),
                        0u),
      ComFeature(u"force-color-pdl"));
  const bool fForceColour = roCaps.IsSupported(koForceColour, true, true);
  const bool fColour = IsColorDevice(roInterfaces);
  IConstraintsIntegratorMkII& roConstraints = roInterfaces.GetConstraintsIntegrator();
  const bool fProduct = m_pProductData != nullptr;
  const CXString kcsProduct = fProduct ? m_pProductData->GetPrinterProductUniqueId() : CXString();
  const ConstraintMkIIOptions koHide(DM::DBE_DISABLE_CONTROLS_AND_HIDE);
  const Condition koAlways(ComPath(u"kvnd-driver-pdl"), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                           ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED));

  // C3. The universal driver's fallback model.
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_FALLBACK_MODEL, kcsProduct)) {
    ValSet oFallback;
    oFallback.Add(ValueId::GetValueIdForStringValue(ComFeature(u"kvnd-printer-model-id"),
                                                    CXString(u"kvnd-hyl-fallback-vtkq")));
    const Condition koIf(ComPath(u"kvnd-printer-model-id"), DM::EQUAL_TO, oFallback);
    ComAdd(roConstraints, koIf, Condition(ComPath(u"kvnd-ms-true-type-opt"), DM::EQUAL_TO,
                                          ComValue(u"kvnd-ms-true-type-opt", u"ms-download")));
    ComAdd(roConstraints, koIf, Condition(ComPath(u"kvnd-ms-ps-true-type-dl-option"), DM::EQUAL_TO,
                                          ComValue(u"kvnd-ms-ps-true-type-dl-option", u"ms-native")));
    ComAdd(roConstraints, koIf, Condition(ComPath(u"kvnd-ms-uni-true-type-dl-option"), DM::EQUAL_TO,
                                          ComValue(u"kvnd-ms-uni-true-type-dl-option", u"ms-true-type")));
    ComAdd(roConstraints, koIf,
           Condition(ComPath(u"color-effects-type"), DM::EQUAL_TO, ComValue(u"color-effects-type", u"color")), koHide);
    ComAdd(roConstraints, koIf, Condition(ComPath(u"sides"), DM::EQUAL_TO, ComValue(u"sides", u"one-sided")), koHide);
    ComAdd(roConstraints, koIf,
           Condition(ComPath(u"media-col", u"input-tray"), DM::EQUAL_TO, ComValue(u"input-tray", u"automatic")));
    ComAdd(roConstraints, koIf, Condition(ComPath(u"kvnd-booklet"), DM::EQUAL_TO, false));
    ComAdd(roConstraints, koIf, Condition(ComPath(u"copies"), DM::EQUAL_TO, 1), koHide);
    ComAdd(roConstraints, koIf, Condition(ComPath(u"kvnd-ms-copies"), DM::EQUAL_TO, 1), koHide);
    ComAdd(roConstraints, koIf,
           Condition(ComPath(u"sheet-collate"), DM::EQUAL_TO, ComValue(u"sheet-collate", u"uncollated")), koHide);
    ComAdd(roConstraints, koIf,
           Condition(ComPath(u"kvnd-ms-collation"), DM::EQUAL_TO, ComValue(u"kvnd-ms-collation", u"uncollated")),
           koHide);
  }

  // C4. The pre-launch device generation keeps the later firmware's features hidden.
  bool fPreLaunch = false;
  for (const char16_t* psz : kapszPreLaunchSysObjectIds)
    fPreLaunch = fPreLaunch || m_oBasicDeviceDetection.m_sSysObjectId.Compare(psz) == 0;
  if (fPreLaunch) {
    ConstraintExecutionContextLifetime oReason(std::make_unique<BasicConstraintExecutionContext>(
        UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack().GetMostRecentContext(),
        CXString(kszPreLaunchReason)));
    ComAdd(roConstraints, koAlways, Condition(ComPath(u"skip-blank-page"), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), koHide);
    ComAdd(roConstraints, koAlways, Condition(ComPath(u"wrap-cover-col"), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), koHide);
    ComAdd(roConstraints, koAlways,
           Condition(ComPath(u"finishings-col", u"perfect-binding"), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), koHide);
    ComAdd(roConstraints, koAlways, Condition(ComPath(u"separator-sheets"), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), koHide);
    ComAdd(roConstraints, koAlways,
           Condition(ComPath(u"installable-options-actual-col", u"installable-perfect-binder-actual"), DM::EQUAL_TO,
                     ComValue(u"installable-perfect-binder-actual", u"not-installed")),
           koHide);
  }

  // C5. Colour device or not.
  const ValueId koGrey(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  const ConstrainableFeature koMsColorMode = ComPath(u"kvnd-ms-color-mode");
  if (fColour) {
    if (!fProduct || m_pProductData->GetModelName().Compare(u"kvnd-hyl-family_d") != 0)
      ComAdd(roConstraints, Condition(ComPath(u"color-supported"), DM::EQUAL_TO, true),
             Condition(ComPath(u"kvnd-ms-uni-halftone"), DM::EQUAL_TO, ComValue(u"kvnd-ms-uni-halftone", u"ms-normal")),
             koHide);
    if (fEffects && fForceColour) {
      const ConstrainableFeature koStored(SettingIdentifier(
          SettingIdentifier(ComFeature(u"job-save-disposition"), ComFeature(u"save-info")), ComFeature(u"force-color-pdl")));
      const ConstrainableFeature koEffectsAny(ComFeature(u"color-effects-type"), ContextSet::AnyJobOrException(),
                                              DM::IN_SET);
      const Condition koSaved(ComPath(u"kvnd-job-type"), DM::EQUAL_TO, ComValue(u"kvnd-job-type", u"saved-print"));
      const ValueId koColourPdl = ComValue(u"force-color-pdl", u"color");
      ComAdd(roConstraints, koSaved | Condition(koEffectsAny, DM::EQUAL_TO, koGrey),
             Condition(koStored, DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED));
      ComAdd(roConstraints,
             (koSaved | Condition(koEffectsAny, DM::EQUAL_TO, koGrey)) | Condition(koStored, DM::EQUAL_TO, koColourPdl),
             Condition(koMsColorMode, DM::NOT_EQUAL_TO, koGrey));
      ComAdd(roConstraints, koSaved | Condition(koEffectsAny, DM::NOT_EQUAL_TO, koGrey),
             Condition(koStored, DM::EQUAL_TO, koColourPdl));
    }
  } else if (fEffects) {
    const Condition koNotPs(ComPath(u"kvnd-driver-pdl"), DM::NOT_EQUAL_TO, ComValue(u"kvnd-driver-pdl", u"pdl-ps"));
    ComAdd(roConstraints, koNotPs, Condition(ComPath(u"color-effects-type"), DM::EQUAL_TO, koGrey));
    ComAdd(roConstraints, koNotPs, Condition(koMsColorMode, DM::EQUAL_TO, koGrey));
    ComAdd(roConstraints, koAlways, Condition(DisableCondition(ComPath(u"color-effects-type"), DM::IN_SET, ValSet())),
           koHide);
  }

  // C6. Products that do not allow a colour change inside a document.
  if (fProduct && !m_pProductData->AllowColorChangeOnDoc())
    ComAdd(roConstraints, koAlways, Condition(ComPath(u"kvnd-unidrv-changecolormodeondoc"), DM::EQUAL_TO, false));

  // C7. The DEVMODE colour mode follows the colour choice, both ways, on
  // every product but the Quillon family's: the PostScript set-up, the job
  // ticket and the saved DEVMODE then carry one colour. (The ticket-level
  // products took the choice over only with the black-and-white switch on,
  // so a grey choice printed a colour set-up and saved dmColor 2.)
  const DM::tagValueEnum keQuillon = ComValue(u"kvnd-printer-controller-family", u"kvnd-quillon").GetValueEnum();
  if (fProduct && m_pProductData->GetControllerFamily(true) == keQuillon) return;
  ComAdd(roConstraints, Condition(ComPath(u"color-effects-type"), DM::EQUAL_TO, koGrey),
         Condition(koMsColorMode, DM::EQUAL_TO, koGrey));
  ComAdd(roConstraints,
         Condition(ComPath(u"color-effects-type"), DM::EQUAL_TO, ComValue(u"color-effects-type", u"color")),
         Condition(koMsColorMode, DM::EQUAL_TO, ComValue(u"kvnd-ms-color-mode", u"color")));
}
