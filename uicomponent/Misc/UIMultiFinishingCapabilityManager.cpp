/*
 * Offers multiple finishing on top of the base manager's features and keeps it within what the
 * finishers and punch units can do. addSupportedFinishingUIFeatures turns the inherited offer
 * flags into option lists and sets the two support members that isFeatureSupported answers from,
 * so it has to run before those answers count. addCapabilityConstraints ties the values to the
 * finisher and punch unit. At run time updateFinishingUIFeatures resets the multi flag and
 * rebuilds the choice from the finishings list, and clearFinishingUIFeatures empties it.
 */
#include "UIMultiFinishingCapabilityManager.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FinisherDBEntry.h"
#include "FinisherDBPunchEntry.h"
#include "FinisherDatabase.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdvancedFinishingIds.h"
#include "UIMultiFinishingHelper.h"

namespace DM = DataModelIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

// Names are resolved per feature, so a name goes through the lookup of the feature that will hold
// the value.
DM::tagValueEnum MfmFin(const char16_t* psz) { return AID::Value(DM::FEAT_FINISHINGS, psz); }
DM::tagValueEnum MfmStaple(const char16_t* psz) {
  return AID::Value(DM::FEAT_UI_FINSHING_MULTI_STAPLE, psz);
}
DM::tagValueEnum MfmPunch(const char16_t* psz) {
  return AID::Value(DM::FEAT_UI_FINSHING_MULTI_PUNCH, psz);
}

// Compares against finishings values, so the names are the plain numbers of that list, such as 20,
// and not the kvnd names of the multi features.
bool MfmIsOneOf(DM::tagValueEnum e, std::initializer_list<const char16_t*> il) {
  for (const char16_t* p : il)
    if (e == MfmFin(p)) return true;
  return false;
}

}  // namespace

UIMultiFinishingCapabilityManager::UIMultiFinishingCapabilityManager(ProductData* pProductData)
    : UIAdvancedFinishingCapabilityManager(pProductData) {}

UIMultiFinishingCapabilityManager::~UIMultiFinishingCapabilityManager() = default;

// Passes itself along because the helper asks isFeatureSupported before it adds rules for a
// staple, punch or z-fold feature.
UIFinishingHelper* UIMultiFinishingCapabilityManager::createFinishingHelper() {
  return new UIMultiFinishingHelper(m_pSourceDataIntegratorInterfaces, this);
}

// The multi flag is declared whatever is offered; updateSupportedFinishingUIFeatures can take it
// back. Staple and punch are declared as a pair or not at all, whereas the z-fold depends on
// m_bZFoldOffered alone.
void UIMultiFinishingCapabilityManager::addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  UIAdvancedFinishingCapabilityManager::addSupportedFinishingUIFeatures(roInterfaces);
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  const SettingIdentifier koJob(DM::FEAT_JOB);
  // One store and one notification round for the multi features.
  FeatureIdList oDeclared(DM::FEAT_UI_FINSHING_MULTI_FLAG);
  // The pair needs something to combine: a one, two or centre staple together with a two, three or
  // four hole punch. With just two staples and a three hole punch offered, the lists become
  // kvnd-multi-staple-2 and kvnd-multi-punch-3, one value each.
  if ((m_bOneStapleOffered || m_bTwoStaplesOffered || m_bCenterStapleOffered) &&
      (m_bTwoHolePunchOffered || m_bThreeHolePunchOffered || m_bFourHolePunchOffered)) {
    m_bMultiStapleSupported = true;
    oDeclared.AddFeature(DM::FEAT_UI_FINSHING_MULTI_STAPLE);
    m_bMultiPunchSupported = true;
    oDeclared.AddFeature(DM::FEAT_UI_FINSHING_MULTI_PUNCH);
    std::vector<ValueId> vStaples;
    if (m_bOneStapleOffered) vStaples.emplace_back(MfmStaple(u"kvnd-multi-staple-1"));
    if (m_bTwoStaplesOffered) vStaples.emplace_back(MfmStaple(u"kvnd-multi-staple-2"));
    if (m_bFourStaplesOffered) vStaples.emplace_back(MfmStaple(u"kvnd-multi-staple-4"));
    if (m_bCenterStapleOffered) vStaples.emplace_back(MfmStaple(u"kvnd-multi-staple-center"));
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_STAPLE), vStaples, true);
    std::vector<ValueId> vPunches;
    if (m_bTwoHolePunchOffered) vPunches.emplace_back(MfmPunch(u"kvnd-multi-punch-2"));
    if (m_bThreeHolePunchOffered) vPunches.emplace_back(MfmPunch(u"kvnd-multi-punch-3"));
    if (m_bFourHolePunchOffered) vPunches.emplace_back(MfmPunch(u"kvnd-multi-punch-4"));
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_PUNCH), vPunches, true);
  }
  // Off is a value of its own here, apart from unspecified; the helper treats both as no z-fold
  // when it counts the chosen kinds.
  if (m_bZFoldOffered) {
    oDeclared.AddFeature(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD);
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD),
        {ValueId(AID::Value(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-multi-z-fold-off")),
         ValueId(AID::Value(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1008")),
         ValueId(AID::Value(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1011"))},
        true);
  }
  roCaps.AddListOfFeaturesSupportedCapability(koJob, oDeclared, true);
}

void UIMultiFinishingCapabilityManager::removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  UIAdvancedFinishingCapabilityManager::removeSupportedFinishingUIFeatures(roInterfaces);
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_MULTI_FLAG, DM::FEAT_UI_FINSHING_MULTI_STAPLE,
                               DM::FEAT_UI_FINSHING_MULTI_PUNCH, DM::FEAT_UI_FINSHING_MULTI_Z_FOLD})
    roCaps.RemoveFeatureCapability(SettingIdentifier(e));
}

void UIMultiFinishingCapabilityManager::initializeCurrentSettings(FeatureServices& roFeatureServices) {
  UIAdvancedFinishingCapabilityManager::initializeCurrentSettings(roFeatureServices);
}

// Rebuilds the multi state from the finishings list after the base has updated its own features.
// Nothing more happens without feature services or when the multi flag is unsupported.
void UIMultiFinishingCapabilityManager::updateFinishingUIFeatures(bool fClearFirst) {
  UIAdvancedFinishingCapabilityManager::updateFinishingUIFeatures(fClearFirst);
  if (AID::Services(m_pFeatureServices) == nullptr) return;
  if (!AID::Services(m_pFeatureServices)
           ->IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG), true))
    return;
  // setMultiFinishingFromFinishings can raise the flag but does not lower it, so a flag left from
  // an earlier list would stay on without this reset.
  AID::Services(m_pFeatureServices)
      ->GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG))
      .SetValue(false);
  setMultiFinishingFromFinishings();
}

// Walks the finishings list, remembers the last staple, punch and z-fold value found and counts
// the entries recognised. With 20 and 90 in the list it counts 2, asks for kvnd-multi-staple-1 and
// kvnd-multi-punch-2 and sets the marker and the flag; with 20 alone it counts 1 and the flag
// stays as the caller left it. It needs the helper as well as the feature services.
void UIMultiFinishingCapabilityManager::setMultiFinishingFromFinishings() {
  if (AID::Services(m_pFeatureServices) == nullptr || m_pFinishingHelper == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const ListOfValuesRef koList = ro.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS));
  int iCount = 0;
  const char16_t* pszStaple = nullptr;
  const char16_t* pszPunch = nullptr;
  DM::tagValueEnum eZFold = DM::VAL_UNSPECIFIED;
  const unsigned int kuiItems = koList.GetNumItems();
  for (unsigned int ui = 0; ui < kuiItems; ++ui) {
    const DM::tagValueEnum ke = koList.GetOptionFeature(ui).GetValue().GetValueEnum();
    // Four finishings values share one multi staple value: the multi feature records the kind of
    // staple, while the position stays with the single staple features.
    if (MfmIsOneOf(ke, {u"20", u"21", u"22", u"23"})) pszStaple = u"kvnd-multi-staple-1";
    else if (MfmIsOneOf(ke, {u"28", u"29", u"30", u"31"})) pszStaple = u"kvnd-multi-staple-2";
    else if (MfmIsOneOf(ke, {u"32", u"33", u"34", u"35"})) pszStaple = u"kvnd-multi-staple-center";
    else if (MfmIsOneOf(ke, {u"40", u"41", u"42", u"43"})) pszStaple = u"kvnd-multi-staple-4";
    else if (MfmIsOneOf(ke, {u"259", u"260", u"261", u"262"})) pszStaple = u"kvnd-multi-staple-free-staple-1";
    else if (MfmIsOneOf(ke, {u"263", u"264", u"265", u"266"})) pszStaple = u"kvnd-multi-staple-free-staple-2";
    else if (ke == MfmFin(u"90")) pszPunch = u"kvnd-multi-punch-2";
    else if (ke == MfmFin(u"91")) pszPunch = u"kvnd-multi-punch-3";
    else if (ke == MfmFin(u"92")) pszPunch = u"kvnd-multi-punch-4";
    else if (ke == MfmFin(u"1011"))
      eZFold = AID::Value(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1008");
    else if (ke == MfmFin(u"1008"))
      eZFold = AID::Value(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1011");
    else continue;
    ++iCount;
  }
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  if (iCount > 1) {
    // The options go in before the marker. Once the marker is true, the helper counts the chosen
    // kinds when one of these options changes and clears multiple finishing below two, so a
    // half-filled choice could be taken back.
    if (pszStaple != nullptr)
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_MULTI_STAPLE, MfmStaple(pszStaple));
    if (pszPunch != nullptr)
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_MULTI_PUNCH, MfmPunch(pszPunch));
    if (eZFold != DM::VAL_UNSPECIFIED)
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, eZFold);
    ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_IS_MULTIPLE_FINISHING)).SetValue(true);
    ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG)).SetValue(true);
  } else if (ro.IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD), true)) {
    // Fewer than two entries are not multiple finishing, so a z-fold from an earlier list must not
    // linger.
    roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, DM::VAL_UNSPECIFIED);
  }
}

// Withdraws the multi flag when there is nothing left to combine: no z-fold offered and none of
// the three hole punch features supported. One remaining punch feature is enough to keep it.
void UIMultiFinishingCapabilityManager::updateSupportedFinishingUIFeatures(ICapabilitiesIntegrator& roCapabilities) {
  const auto kfnSupported = [&roCapabilities](DM::tagFeatureEnum e) {
    return roCapabilities.IsSupported(SettingIdentifier(e), true, true);
  };
  if (!kfnSupported(DM::FEAT_UI_FINSHING_MULTI_FLAG) || m_bZFoldOffered) return;
  for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::FEAT_UI_FINSHING_3_HOLE_PUNCH,
                               DM::FEAT_UI_FINSHING_4_HOLE_PUNCH})
    if (kfnSupported(e)) return;
  roCapabilities.RemoveFeatureCapability(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG));
}

// Answers for the multi features from members and not from the capabilities; the flag counts as
// supported when staple and punch both are. The helper relies on the z-fold answer to choose which
// set of media rules it adds.
bool UIMultiFinishingCapabilityManager::isFeatureSupported(DM::tagFeatureEnum eFeature) {
  if (eFeature == DM::FEAT_UI_FINSHING_MULTI_STAPLE) return m_bMultiStapleSupported;
  if (eFeature == DM::FEAT_UI_FINSHING_MULTI_PUNCH) return m_bMultiPunchSupported;
  if (eFeature == DM::FEAT_UI_FINSHING_MULTI_FLAG)
    return m_bMultiStapleSupported && m_bMultiPunchSupported;
  if (eFeature == DM::FEAT_UI_FINSHING_MULTI_Z_FOLD) return m_bZFoldOffered;
  return UIAdvancedFinishingCapabilityManager::isFeatureSupported(eFeature);
}

// Restricts the multi features per finisher and punch unit among the supported values. A device
// without a database entry gets no rule here.
void UIMultiFinishingCapabilityManager::addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) {
  UIAdvancedFinishingCapabilityManager::addCapabilityConstraints(roCapabilities);
  const SettingIdentifier koFinisher(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                     DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL);
  const SettingIdentifier koPuncher(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                    DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL);
  std::vector<ValueId> vFinishers;
  roCapabilities.GetSupportedValues(koFinisher, vFinishers);
  for (const ValueId& kroF : vFinishers) {
    const FinisherDBEntry* kpo = m_pFinisherDatabase->getFinisher(kroF.GetValueEnum());
    if (kpo == nullptr) continue;
    const DM::tagValueEnum keF = kroF.GetValueEnum();
    // A finisher that staples loses just the values it lacks; one that does not staple loses the
    // multi features altogether, flag included.
    if (kpo->doesSupportStaple()) {
      const struct {
        // Being offered is part of the test because a value that was not put in the capability
        // needs no constraint.
        bool fLacks;
        const char16_t* psz;
      } kaStaples[] = {{m_bOneStapleOffered && !kpo->doesSupport1Staple(), u"kvnd-multi-staple-1"},
                       {m_bTwoStaplesOffered && !kpo->doesSupport2Staple(), u"kvnd-multi-staple-2"},
                       {m_bFourStaplesOffered && !kpo->doesSupport4Staple(), u"kvnd-multi-staple-4"},
                       {m_bCenterStapleOffered && !kpo->doesSupportCenterStaple(), u"kvnd-multi-staple-center"}};
      for (const auto& kro : kaStaples)
        if (kro.fLacks)
          addUnsupportedValueConstraint(koFinisher, keF, DM::FEAT_UI_FINSHING_MULTI_STAPLE,
                                        MfmStaple(kro.psz));
    } else {
      for (DM::tagFeatureEnum e :
           {DM::FEAT_UI_FINSHING_MULTI_STAPLE, DM::FEAT_UI_FINSHING_MULTI_PUNCH,
            DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, DM::FEAT_UI_FINSHING_MULTI_FLAG})
        addUnsupportedFeatureConstraint(koFinisher, keF, e);
    }
    if (m_bZFoldOffered && !kpo->doesSupportZFold())
      addUnsupportedFeatureConstraint(koFinisher, keF, DM::FEAT_UI_FINSHING_MULTI_Z_FOLD);
  }
  std::vector<ValueId> vPunchers;
  roCapabilities.GetSupportedValues(koPuncher, vPunchers);
  for (const ValueId& kroP : vPunchers) {
    const FinisherDBPunchEntry* kpo = m_pFinisherDatabase->getPuncher(kroP.GetValueEnum());
    if (kpo == nullptr) continue;
    const DM::tagValueEnum keP = kroP.GetValueEnum();
    // Punch units are asked by finishings value and constrained by multi value: if three holes are
    // offered and the unit does not support 91, kvnd-multi-punch-3 is barred for it.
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
          addUnsupportedValueConstraint(koPuncher, keP, DM::FEAT_UI_FINSHING_MULTI_PUNCH,
                                        MfmPunch(kro.psz));
    } else {
      addUnsupportedFeatureConstraint(koPuncher, keP, DM::FEAT_UI_FINSHING_MULTI_PUNCH);
    }
  }
}

// Undoes a multi choice after the base has cleared its own features: the flag goes to false, the
// marker becomes unspecified rather than false, and the options are unspecified last.
void UIMultiFinishingCapabilityManager::clearFinishingUIFeatures() {
  UIAdvancedFinishingCapabilityManager::clearFinishingUIFeatures();
  if (AID::Services(m_pFeatureServices) == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  if (ro.IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG), true)) {
    ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG)).SetValue(false);
    ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_IS_MULTIPLE_FINISHING))
        .SetIsSpecified(false, false);
  }
  // Support is asked per option because the z-fold can be declared without staple and punch, or
  // the other way round.
  for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_MULTI_STAPLE, DM::FEAT_UI_FINSHING_MULTI_PUNCH,
                               DM::FEAT_UI_FINSHING_MULTI_Z_FOLD})
    if (ro.IsFeatureSupported(SettingIdentifier(e), true))
      ro.GetOptionFeature(SettingIdentifier(e)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
}
