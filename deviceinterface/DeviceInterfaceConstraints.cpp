// The constraints the device interface adds in code while a model is built:
// the set for every device, the universal driver's and the families' sets.
#include "ComplexConditionOptions.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConfiguredProductCodes.h"
#include "ConstrainableFeature.h"
#include "ContextSet.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DeviceInterface.h"
#include "DisableCondition.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "IConstraintsIntegratorMkII.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

FeatureId DiFeature(const char16_t* psz) { return FeatureId(CXString(psz)); }
ConstrainableFeature DiPath(const char16_t* psz) { return ConstrainableFeature(DiFeature(psz)); }
ConstrainableFeature DiPath(const char16_t* psz1, const char16_t* psz2) {
  return ConstrainableFeature(SettingIdentifier(DiFeature(psz1), DiFeature(psz2)));
}
ConstrainableFeature DiPath(const char16_t* psz1, const char16_t* psz2, const char16_t* psz3) {
  return ConstrainableFeature(SettingIdentifier(DiFeature(psz1), DiFeature(psz2), DiFeature(psz3)));
}
ValueId DiValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(DiFeature(pszFeature), CXString(pszValue));
}
ValSet DiValues(const char16_t* pszFeature, std::initializer_list<const char16_t*> ilValues) {
  ValSet o;
  for (const char16_t* psz : ilValues) o.Add(DiValue(pszFeature, psz));
  return o;
}
void DiAdd(IConstraintsIntegratorMkII& ro, const Condition& kroTrigger, const Condition& kroTarget,
           const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

constexpr ULONGLONG kullPrintProcessorYes = 0x10000;
const char16_t kszMakersPrintProcessor[] = u"OrdanV5Print";
constexpr unsigned int kuiA6OneSidedMessage = 2901;
constexpr ULONGLONG kullSavedSettingsNameText = 4022;

}  // namespace

void DeviceInterface::AddCommonConstraints(IConstraintsIntegratorMkII& roIntegrator) {
  const ConditionOptions koUnsupportedTrue(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
  const Condition koAnyPdl(DiPath(u"kvnd-driver-pdl"), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED, koUnsupportedTrue);
  DiAdd(roIntegrator, koAnyPdl,
        Condition(DiPath(u"kvnd-printpreview"), DM::EQUAL_TO, DiValue(u"kvnd-printpreview", u"kvnd-printpreview-off")),
        DM::DBE_DISABLE_CONTROLS_AND_HIDE);
  const Condition koDynamicLayout(DiPath(u"kvnd-page-layout"), DM::EQUAL_TO, DM::VAL_FIRST_DYNAMIC_ENUM_VALUE,
                                  koUnsupportedTrue);
  const Condition koNoScale(DiPath(u"kvnd-fit-force-to-page"), DM::EQUAL_TO, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE);
  const Condition koScale100(DiPath(u"kvnd-scaling-fit-to"), DM::EQUAL_TO, 100);
  const Condition koCentered(DiPath(u"kvnd-anchor-point"), DM::EQUAL_TO,
                             DiValue(u"kvnd-anchor-point", u"drv-anchor-point-center"));
  const Condition koSameSize(DiPath(u"kvnd-effective-col", u"media-col", u"kvnd-media-size-option"), DM::EQUAL_TO,
                             DiPath(u"kvnd-application-col", u"media-col", u"kvnd-media-size-option"));
  DiAdd(roIntegrator, koDynamicLayout, koNoScale);
  DiAdd(roIntegrator, koDynamicLayout, koScale100);
  DiAdd(roIntegrator, koDynamicLayout, koCentered);
  DiAdd(roIntegrator, koDynamicLayout, koSameSize, DM::DBE_DISABLE_NOTHING);
  DiAdd(roIntegrator,
        Condition(DiPath(u"kvnd-driver-pdl"), DM::NOT_EQUAL_TO, DiValues(u"kvnd-driver-pdl", {u"pdl-pclxl", u"pdl-ps"})),
        Condition(DiPath(u"kvnd-image-compression"), DM::EQUAL_TO, DM::VAL_UNSPECIFIED));

  // The maker's print processor, when this printer uses it, does the
  // scaling itself.
  if ((PrintDriver().GetPrintProcessorInstalledFromHandle(m_hPrinter) & kullPrintProcessorYes) != 0) {
    Printer oPrinter;
    const bool fInstalled = oPrinter.IsRemotePrinterConnection(m_hPrinter)
                                ? oPrinter.IsPrintProcessorInstalled(kszMakersPrintProcessor, m_hPrinter)
                                : oPrinter.IsPrintProcessorInstalled(kszMakersPrintProcessor);
    if (fInstalled && oPrinter.IsUsingOrdanMarrowPrintProcessor(m_hPrinter)) return;
  }
  const Condition koNotScalingPdl(DiPath(u"kvnd-driver-pdl"), DM::NOT_EQUAL_TO,
                                  DiValues(u"kvnd-driver-pdl", {u"pdl-ps", u"pdl-xps", u"pdl-pdf"}));
  const ConstraintMkIIOptions koControls(DM::DBE_DISABLE_CONTROLS);
  const ConstraintMkIIOptions koPrevent(DM::CRE_PREVENT_CAPABILITY_REMOVAL);
  DiAdd(roIntegrator, koNotScalingPdl, koSameSize,
        ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING) | koPrevent);
  DiAdd(roIntegrator, koNotScalingPdl, koNoScale, koControls);
  DiAdd(roIntegrator, koNotScalingPdl, koScale100, koControls | koPrevent);
  DiAdd(roIntegrator, koNotScalingPdl, koCentered, koControls);
  DiAdd(roIntegrator, koNotScalingPdl,
        Condition(DiPath(u"kvnd-fit-to-new-size"), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), koControls | koPrevent);
}

void DeviceInterface::AddUniversalConstraints(IConstraintsIntegratorMkII& roIntegrator) {
  if (m_pProductData == nullptr ||
      !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_DRIVER,
                                        m_pProductData->GetPrinterProductUniqueId()))
    return;
  const Condition koDarknessFree(DiPath(u"adjust-bw-darkness-value"), DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
  DiAdd(roIntegrator,
        Condition(DiPath(u"kvnd-driver-pdl"), DM::EQUAL_TO, DiValue(u"kvnd-driver-pdl", u"pdl-ps")), koDarknessFree);
  DiAdd(roIntegrator,
        Condition(Condition(DiPath(u"kvnd-driver-pdl"), DM::EQUAL_TO,
                            DiValues(u"kvnd-driver-pdl", {u"pdl-pcl5", u"pdl-pclxl"})),
                  Condition(DiPath(u"kvnd-colorcapability"), DM::NOT_EQUAL_TO,
                            DiValue(u"kvnd-colorcapability", u"drv-colorcap-mono")),
                  ComplexConditionOptions()),
        koDarknessFree);
  const FeatureId koModelId = DiFeature(u"kvnd-printer-model-id");
  ValSet oS1;
  for (const char16_t* psz : {u"kvnd-hyl-family_e_mono", u"kvnd-hyl-family_e"})
    oS1.Add(ValueId::GetValueIdForStringValue(koModelId, CXString(psz)));
  DiAdd(roIntegrator,
        Condition(Condition(ConstrainableFeature(koModelId), DM::EQUAL_TO, oS1),
                  Condition(DiPath(u"installable-options-actual-col", u"installable-output-delivery-unit-actual"),
                            DM::EQUAL_TO,
                            DiValues(u"installable-output-delivery-unit-actual",
                                     {u"offset-catch-tray", u"basic-office-finisher", u"office-finisher"})),
                  ComplexConditionOptions()),
        Condition(DiPath(u"installable-options-actual-col", u"installable-hole-punch-unit-actual"), DM::EQUAL_TO,
                  DiValue(u"installable-hole-punch-unit-actual", u"not-installed")),
        DM::DBE_DISABLE_CONTROLS);
  ValSet oS2;
  oS2.Add(ValueId::GetValueIdForStringValue(koModelId, CXString(u"kvnd-hyl-family_m")));
  DiAdd(roIntegrator, Condition(ConstrainableFeature(koModelId), DM::EQUAL_TO, oS2),
        Condition(DisableCondition(DiPath(u"kvnd-ms-resolution"), DM::IN_SET, ValSet())),
        DM::DBE_DISABLE_CONTROLS_AND_HIDE);
}

void DeviceInterface::AddCommonPellorConstraints(IConstraintsIntegratorMkII& roIntegrator) {
  // Read from the product data as the universal and Glinter sets do, so the
  // tray rules act for the universal driver.
  if (m_pProductData == nullptr ||
      !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_DRIVER,
                                        m_pProductData->GetPrinterProductUniqueId()))
    return;
  const ConstrainableFeature koTrays(DiFeature(u"input-tray"), ContextSet::AnyJobOrSpecialPageMediaCol(), DM::IN_SET);
  const ConstrainableFeature koTrayOption =
      DiPath(u"installable-options-actual-col", u"installable-input-paper-trays-actual");
  DiAdd(roIntegrator,
        Condition(koTrayOption, DM::EQUAL_TO, DiValue(u"installable-input-paper-trays-actual", u"2-trays")),
        Condition(koTrays, DM::NOT_EQUAL_TO, DiValues(u"input-tray", {u"tray-5"})));
  DiAdd(roIntegrator,
        Condition(koTrayOption, DM::EQUAL_TO, DiValue(u"installable-input-paper-trays-actual", u"3-trays")),
        Condition(koTrays, DM::NOT_EQUAL_TO, DiValues(u"input-tray", {u"tray-4", u"tray-5"})));
}

void DeviceInterface::AddPellorConstraints(SourceDataIntegratorInterfaces&, IConstraintsIntegratorMkII& roIntegrator) {
  AddCommonPellorConstraints(roIntegrator);
}

void DeviceInterface::AddGlinterConstraints1(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  AddGlinterConstraints(roIntegratorInterfaces.GetConstraintsIntegrator());
}

void DeviceInterface::AddGlinterConstraints(IConstraintsIntegratorMkII& roIntegrator) {
  if (m_pProductData != nullptr &&
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_DRIVER,
                                       m_pProductData->GetPrinterProductUniqueId())) {
    const Condition koOneSided(DiPath(u"sides"), DM::EQUAL_TO, DiValue(u"sides", u"one-sided"));
    DiAdd(roIntegrator,
          Condition(DiPath(u"installable-options-actual-col", u"installable-duplex-unit-actual"), DM::EQUAL_TO,
                    DiValue(u"installable-duplex-unit-actual", u"not-installed")),
          koOneSided);
    DiAdd(roIntegrator, Condition(DiPath(u"color-supported"), DM::EQUAL_TO, false),
          Condition(DiPath(u"color-effects-type"), DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE));
    DiAdd(roIntegrator,
          Condition(ConstrainableFeature(DiFeature(u"kvnd-media-size-option"),
                                         ContextSet::AnyJobOrCoverEffectiveMediaCol(), DM::IN_SET),
                    DM::EQUAL_TO, DiValue(u"kvnd-media-size-option", u"iso-a6")),
          koOneSided, ConstraintMkIIOptions(kuiA6OneSidedMessage));
  }
  // The saved-settings name of this text exists as a value from now on.
  ValueId::GetValueIdForStringValue(DiFeature(u"kvnd-saved-settings"),
                                    TextResourceLoader::LoadStringW(kullSavedSettingsNameText));
}
