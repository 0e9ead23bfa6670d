#include "UIMultiFinishingCapabilityManager.h"

#include "BooleanFeatureRef.h"
#include "FeatureId.h"
#include "DataModelFeatureServices.h"
#include "FinisherDBEntry.h"
#include "FinisherDBPunchEntry.h"
#include "FinisherDatabase.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdvancedFinishingIds.h"
#include "UIFinishingFeatureIds.h"
#include "UIMultiFinishingHelper.h"

namespace DM = DataModelIds;
namespace FID = UIFinishingFeatureIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

DM::tagValueEnum MfmFin(const char16_t* psz) { return AID::Value(FID::kFinishings, psz); }
DM::tagValueEnum MfmStaple(const char16_t* psz) { return AID::Value(FID::kMultiStaple, psz); }
DM::tagValueEnum MfmPunch(const char16_t* psz) { return AID::Value(FID::kMultiPunch, psz); }

bool MfmIsOneOf(DM::tagValueEnum e, std::initializer_list<const char16_t*> il) {
  for (const char16_t* p : il)
    if (e == MfmFin(p)) return true;
  return false;
}

}  // namespace

UIMultiFinishingCapabilityManager::UIMultiFinishingCapabilityManager(ProductData* pProductData)
    : UIAdvancedFinishingCapabilityManager(pProductData) {}

UIMultiFinishingCapabilityManager::~UIMultiFinishingCapabilityManager() = default;

UIFinishingHelper* UIMultiFinishingCapabilityManager::createFinishingHelper() {
  return new UIMultiFinishingHelper(m_pSourceDataIntegratorInterfaces, this);
}

void UIMultiFinishingCapabilityManager::addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  UIAdvancedFinishingCapabilityManager::addSupportedFinishingUIFeatures(roInterfaces);
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  const SettingIdentifier koJob(DM::FEAT_KVND_JOB);
  // One store and one notification round for the multi features.
  FeatureIdList oDeclared(FID::kMultiFlag);
  if ((m_bOneStapleOffered || m_bTwoStaplesOffered || m_bCenterStapleOffered) &&
      (m_bTwoHolePunchOffered || m_bThreeHolePunchOffered || m_bFourHolePunchOffered)) {
    m_bMultiStapleSupported = true;
    oDeclared.AddFeature(FID::kMultiStaple);
    m_bMultiPunchSupported = true;
    oDeclared.AddFeature(FID::kMultiPunch);
    std::vector<ValueId> vStaples;
    if (m_bOneStapleOffered) vStaples.emplace_back(MfmStaple(u"kvnd-multi-staple-1"));
    if (m_bTwoStaplesOffered) vStaples.emplace_back(MfmStaple(u"kvnd-multi-staple-2"));
    if (m_bFourStaplesOffered) vStaples.emplace_back(MfmStaple(u"kvnd-multi-staple-4"));
    if (m_bCenterStapleOffered) vStaples.emplace_back(MfmStaple(u"kvnd-multi-staple-center"));
    roCaps.AddOptionsCapability(SettingIdentifier(FID::kMultiStaple), vStaples, true);
    std::vector<ValueId> vPunches;
    if (m_bTwoHolePunchOffered) vPunches.emplace_back(MfmPunch(u"kvnd-multi-punch-2"));
    if (m_bThreeHolePunchOffered) vPunches.emplace_back(MfmPunch(u"kvnd-multi-punch-3"));
    if (m_bFourHolePunchOffered) vPunches.emplace_back(MfmPunch(u"kvnd-multi-punch-4"));
    roCaps.AddOptionsCapability(SettingIdentifier(FID::kMultiPunch), vPunches, true);
  }
  if (m_bZFoldOffered) {
    oDeclared.AddFeature(FID::kMultiZFold);
    roCaps.AddOptionsCapability(SettingIdentifier(FID::kMultiZFold),
                                {ValueId(AID::Value(FID::kMultiZFold, u"kvnd-multi-z-fold-off")),
                                 ValueId(AID::Value(FID::kMultiZFold, u"kvnd-1008")),
                                 ValueId(AID::Value(FID::kMultiZFold, u"kvnd-1011"))},
                                true);
  }
  roCaps.AddListOfFeaturesSupportedCapability(koJob, oDeclared, true);
}

void UIMultiFinishingCapabilityManager::removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  UIAdvancedFinishingCapabilityManager::removeSupportedFinishingUIFeatures(roInterfaces);
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  for (DM::tagFeatureEnum e : {FID::kMultiFlag, FID::kMultiStaple, FID::kMultiPunch, FID::kMultiZFold})
    roCaps.RemoveFeatureCapability(SettingIdentifier(e));
}

void UIMultiFinishingCapabilityManager::initializeCurrentSettings(FeatureServices& roFeatureServices) {
  UIAdvancedFinishingCapabilityManager::initializeCurrentSettings(roFeatureServices);
}

void UIMultiFinishingCapabilityManager::updateFinishingUIFeatures(bool fClearFirst) {
  UIAdvancedFinishingCapabilityManager::updateFinishingUIFeatures(fClearFirst);
  if (AID::Services(m_pFeatureServices) == nullptr) return;
  if (!AID::Services(m_pFeatureServices)->IsFeatureSupported(SettingIdentifier(FID::kMultiFlag), true)) return;
  AID::Services(m_pFeatureServices)->GetBooleanFeature(SettingIdentifier(FID::kMultiFlag)).SetValue(false);
  setMultiFinishingFromFinishings();
}

void UIMultiFinishingCapabilityManager::setMultiFinishingFromFinishings() {
  if (AID::Services(m_pFeatureServices) == nullptr || m_pFinishingHelper == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const ListOfValuesRef koList = ro.GetListOfValues(SettingIdentifier(FID::kFinishings));
  int iCount = 0;
  const char16_t* pszStaple = nullptr;
  const char16_t* pszPunch = nullptr;
  DM::tagValueEnum eZFold = DM::VAL_UNSPECIFIED;
  const unsigned int kuiItems = koList.GetNumItems();
  for (unsigned int ui = 0; ui < kuiItems; ++ui) {
    const DM::tagValueEnum ke = koList.GetOptionFeature(ui).GetValue().GetValueEnum();
    if (MfmIsOneOf(ke, {u"20", u"21", u"22", u"23"})) pszStaple = u"kvnd-multi-staple-1";
    else if (MfmIsOneOf(ke, {u"28", u"29", u"30", u"31"})) pszStaple = u"kvnd-multi-staple-2";
    else if (MfmIsOneOf(ke, {u"32", u"33", u"34", u"35"})) pszStaple = u"kvnd-multi-staple-center";
    else if (MfmIsOneOf(ke, {u"40", u"41", u"42", u"43"})) pszStaple = u"kvnd-multi-staple-4";
    else if (MfmIsOneOf(ke, {u"259", u"260", u"261", u"262"})) pszStaple = u"kvnd-multi-staple-free-staple-1";
    else if (MfmIsOneOf(ke, {u"263", u"264", u"265", u"266"})) pszStaple = u"kvnd-multi-staple-free-staple-2";
    else if (ke == MfmFin(u"90")) pszPunch = u"kvnd-multi-punch-2";
    else if (ke == MfmFin(u"91")) pszPunch = u"kvnd-multi-punch-3";
    else if (ke == MfmFin(u"92")) pszPunch = u"kvnd-multi-punch-4";
    else if (ke == MfmFin(u"1011")) eZFold = AID::Value(FID::kMultiZFold, u"kvnd-1008");
    else if (ke == MfmFin(u"1008")) eZFold = AID::Value(FID::kMultiZFold, u"kvnd-1011");
    else continue;
    ++iCount;
  }
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  if (iCount > 1) {
    if (pszStaple != nullptr) roHelper.setOptionValueIfSupported(FID::kMultiStaple, MfmStaple(pszStaple));
    if (pszPunch != nullptr) roHelper.setOptionValueIfSupported(FID::kMultiPunch, MfmPunch(pszPunch));
    if (eZFold != DM::VAL_UNSPECIFIED) roHelper.setOptionValueIfSupported(FID::kMultiZFold, eZFold);
    ro.GetBooleanFeature(SettingIdentifier(AID::kIsMultipleFinishing)).SetValue(true);
    ro.GetBooleanFeature(SettingIdentifier(FID::kMultiFlag)).SetValue(true);
  } else if (ro.IsFeatureSupported(SettingIdentifier(FID::kMultiZFold), true)) {
    roHelper.setOptionValueIfSupported(FID::kMultiZFold, DM::VAL_UNSPECIFIED);
  }
}

void UIMultiFinishingCapabilityManager::updateSupportedFinishingUIFeatures(ICapabilitiesIntegrator& roCapabilities) {
  const auto kfnSupported = [&roCapabilities](DM::tagFeatureEnum e) {
    return roCapabilities.IsSupported(SettingIdentifier(e), true, true);
  };
  if (!kfnSupported(FID::kMultiFlag) || m_bZFoldOffered) return;
  for (DM::tagFeatureEnum e : {FID::k2HolePunch, FID::k3HolePunch, FID::k4HolePunch})
    if (kfnSupported(e)) return;
  roCapabilities.RemoveFeatureCapability(SettingIdentifier(FID::kMultiFlag));
}

bool UIMultiFinishingCapabilityManager::isFeatureSupported(DM::tagFeatureEnum eFeature) {
  if (eFeature == FID::kMultiStaple) return m_bMultiStapleSupported;
  if (eFeature == FID::kMultiPunch) return m_bMultiPunchSupported;
  if (eFeature == FID::kMultiFlag) return m_bMultiStapleSupported && m_bMultiPunchSupported;
  if (eFeature == FID::kMultiZFold) return m_bZFoldOffered;
  return UIAdvancedFinishingCapabilityManager::isFeatureSupported(eFeature);
}

void UIMultiFinishingCapabilityManager::addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) {
  UIAdvancedFinishingCapabilityManager::addCapabilityConstraints(roCapabilities);
  const SettingIdentifier koFinisher(FID::kInstalledOptions, FID::kOutputDeliveryUnit);
  const SettingIdentifier koPuncher(FID::kInstalledOptions, FID::kHolePunchUnit);
  std::vector<ValueId> vFinishers;
  roCapabilities.GetSupportedValues(koFinisher, vFinishers);
  for (const ValueId& kroF : vFinishers) {
    const FinisherDBEntry* kpo = m_pFinisherDatabase->getFinisher(kroF.GetValueEnum());
    if (kpo == nullptr) continue;
    const DM::tagValueEnum keF = kroF.GetValueEnum();
    if (kpo->doesSupportStaple()) {
      const struct {
        bool fLacks;
        const char16_t* psz;
      } kaStaples[] = {{m_bOneStapleOffered && !kpo->doesSupport1Staple(), u"kvnd-multi-staple-1"},
                       {m_bTwoStaplesOffered && !kpo->doesSupport2Staple(), u"kvnd-multi-staple-2"},
                       {m_bFourStaplesOffered && !kpo->doesSupport4Staple(), u"kvnd-multi-staple-4"},
                       {m_bCenterStapleOffered && !kpo->doesSupportCenterStaple(), u"kvnd-multi-staple-center"}};
      for (const auto& kro : kaStaples)
        if (kro.fLacks) addUnsupportedValueConstraint(koFinisher, keF, FID::kMultiStaple, MfmStaple(kro.psz));
    } else {
      for (DM::tagFeatureEnum e : {FID::kMultiStaple, FID::kMultiPunch, FID::kMultiZFold, FID::kMultiFlag})
        addUnsupportedFeatureConstraint(koFinisher, keF, e);
    }
    if (m_bZFoldOffered && !kpo->doesSupportZFold()) addUnsupportedFeatureConstraint(koFinisher, keF, FID::kMultiZFold);
  }
  std::vector<ValueId> vPunchers;
  roCapabilities.GetSupportedValues(koPuncher, vPunchers);
  for (const ValueId& kroP : vPunchers) {
    const FinisherDBPunchEntry* kpo = m_pFinisherDatabase->getPuncher(kroP.GetValueEnum());
    if (kpo == nullptr) continue;
    const DM::tagValueEnum keP = kroP.GetValueEnum();
    if (kpo->doesSupportPunch()) {
      const struct {
        bool fOffered;
        const char16_t* pszKind;
        const char16_t* psz;
      } kaPunches[] = {{m_bTwoHolePunchOffered, u"90", u"kvnd-multi-punch-2"},
                       {m_bThreeHolePunchOffered, u"91", u"kvnd-multi-punch-3"},
                       {m_bFourHolePunchOffered, u"92", u"kvnd-multi-punch-4"}};
      for (const auto& kro : kaPunches)
        if (kro.fOffered && !kpo->doesSupportValue(MfmFin(kro.pszKind)))
          addUnsupportedValueConstraint(koPuncher, keP, FID::kMultiPunch, MfmPunch(kro.psz));
    } else {
      addUnsupportedFeatureConstraint(koPuncher, keP, FID::kMultiPunch);
    }
  }
}

void UIMultiFinishingCapabilityManager::clearFinishingUIFeatures() {
  UIAdvancedFinishingCapabilityManager::clearFinishingUIFeatures();
  if (AID::Services(m_pFeatureServices) == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  if (ro.IsFeatureSupported(SettingIdentifier(FID::kMultiFlag), true)) {
    ro.GetBooleanFeature(SettingIdentifier(FID::kMultiFlag)).SetValue(false);
    ro.GetBooleanFeature(SettingIdentifier(AID::kIsMultipleFinishing)).SetIsSpecified(false, false);
  }
  for (DM::tagFeatureEnum e : {FID::kMultiStaple, FID::kMultiPunch, FID::kMultiZFold})
    if (ro.IsFeatureSupported(SettingIdentifier(e), true))
      ro.GetOptionFeature(SettingIdentifier(e)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
}
