/*
 * Turns the finishings a product offers into the choices of a simple finishing menu and keeps the
 * two in step. addSupportedFinishingUIFeatures comes first: it sorts the offered values into
 * member lists and flags, declares the interface features and creates the helpers.
 * addCapabilityConstraints reads those lists and the finisher database to add rules that exclude
 * what the installed units cannot do. initializeCurrentSettings then narrows the finishings to the
 * installed hardware and fills the interface fields through updateFinishingUIFeatures, which ends
 * by deriving the one menu value from the separate staple, punch and fold fields.
 */
#include "UISimpleFinishingCapabilityManager.h"

#include <algorithm>
#include <initializer_list>

#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConfiguredProductCodes.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "FinisherDatabase.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdvancedFinishingIds.h"
#include "UISimpleFinishingHelper.h"
#include "UIStaplePositionHandler.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// An id belongs to a feature and a keyword together, so the same keyword has to be looked up again
// for each feature that uses it.
DM::tagValueEnum SfmV(DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  return UIAdvancedFinishingIds::KeywordValue(eFeature, pszKeyword);
}
DM::tagValueEnum SfmFin(const char16_t* pszKeyword) { return SfmV(DM::FEAT_FINISHINGS, pszKeyword); }

bool SfmHas(const std::vector<ValueId>& krv, DM::tagValueEnum e) {
  return std::any_of(krv.begin(), krv.end(), [e](const ValueId& kro) { return kro.GetValueEnum() == e; });
}

// The identifier is built on the first call and then shared, so it does not depend on the order in
// which static objects of other files are constructed.
const SettingIdentifier& SfmJob() {
  static const SettingIdentifier ko(DM::FEAT_JOB);
  return ko;
}

// The eleven private flags that switch single choices of the menu off.
constexpr DM::tagFeatureEnum kaSfmEnablingFlags[] = {DM::FEAT_PRIV_UI_1_STAPLE_FREE_STAPLE_ENABLED,
                                                     DM::FEAT_PRIV_UI_2_STAPLE_FREE_STAPLE_ENABLED,
                                                     DM::FEAT_PRIV_UI_1_STAPLE_ENABLED,
                                                     DM::FEAT_PRIV_UI_2_STAPLE_ENABLED,
                                                     DM::FEAT_PRIV_UI_4_STAPLE_ENABLED,
                                                     DM::FEAT_PRIV_UI_MULTIPLE_STAPLE_ENABLED,
                                                     DM::FEAT_PRIV_UI_2_HOLEPUNCH_ENABLED,
                                                     DM::FEAT_PRIV_UI_3_HOLEPUNCH_ENABLED,
                                                     DM::FEAT_PRIV_UI_4_HOLEPUNCH_ENABLED,
                                                     DM::FEAT_PRIV_UI_HOLEPUNCH_ON_ENABLED,
                                                     DM::FEAT_PRIV_UI_ZFOLD_HALFSHEET_ON_ENABLED};

// The options are stored at once, whereas a feature declared through the batch in
// addSupportedFinishingUIFeatures waits for the next flush.
void SfmOptions(ICapabilitiesIntegrator& ro, DM::tagFeatureEnum eFeature, const std::vector<ValueId>& krv) {
  ro.AddOptionsCapability(SettingIdentifier(eFeature), krv, true);
}
void SfmAppend(std::vector<ValueId>& rv, DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  rv.emplace_back(SfmV(eFeature, pszKeyword));
}
std::vector<ValueId> SfmUnits(DM::tagFeatureEnum eFeature) {
  return {ValueId(SfmV(eFeature, u"drv-units-inches")), ValueId(SfmV(eFeature, u"drv-units-millimeters"))};
}

// Gives null for a null pointer and for services of another type; the methods that use it return
// early in both cases.
DataModelFeatureServices* SfmServices(FeatureServices* p) { return dynamic_cast<DataModelFeatureServices*>(p); }

// The current value of an option, unspecified when the current settings do
// not support it.
DM::tagValueEnum SfmCurrent(DataModelFeatureServices& ro, const SettingIdentifier& kroSetting) {
  // An unsupported setting and an unset one give the same answer, so callers need only compare
  // with VAL_UNSPECIFIED.
  if (!ro.IsFeatureSupported(kroSetting, true)) return DM::VAL_UNSPECIFIED;
  return ro.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
}

}  // namespace

UISimpleFinishingCapabilityManager::UISimpleFinishingCapabilityManager(ProductData* pProductData)
    : UIFinishingCapabilityManager(pProductData) {}

// The staple position handler exists only when one-staple finishing and a staple position are both
// supported; otherwise the pointer is null and the delete does nothing.
UISimpleFinishingCapabilityManager::~UISimpleFinishingCapabilityManager() { delete m_pStaplePositionHandler; }

void UISimpleFinishingCapabilityManager::addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  // The pointer is kept and used again by initializeCurrentSettings, updateFinishingUIFeatures and
  // addCapabilityConstraints, so the interfaces must outlive those calls.
  m_pSourceDataIntegratorInterfaces = &roInterfaces;
  if (m_pFinishingHelper == nullptr) m_pFinishingHelper = new UISimpleFinishingHelper(&roInterfaces, this);
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  // Declared in batches (one store and one notification round each); a
  // batch is flushed before a default is written or a support is asked.
  FeatureIdList oDeclared;
  const auto kfnDeclare = [&oDeclared](DM::tagFeatureEnum e) { oDeclared.AddFeature(e); };
  // Sends the collected features in one call and starts a new list, so a later flush carries only
  // what was declared since. An empty batch is skipped and costs no notification round.
  const auto kfnFlush = [&]() {
    if (oDeclared.GetNumberOfFeatures() == 0) return;
    roCaps.AddListOfFeaturesSupportedCapability(SfmJob(), oDeclared, true);
    oDeclared = FeatureIdList();
  };
  kfnDeclare(DM::FEAT_UI_FINSHING_MULTI_FLAG);

  std::vector<ValueId> vOffered;
  roCaps.GetSupportedValues(SettingIdentifier(DM::FEAT_FINISHINGS), vOffered);
  const DM::tagValueEnum ke259 = SfmFin(u"259");
  const DM::tagValueEnum ke263 = SfmFin(u"263");
  const DM::tagValueEnum ke113 = SfmFin(u"113");
  int cPunchValues = 0;
  int cZFoldValues = 0;
  // Sorts each offered value into one group. The flags decide which features are declared, and the
  // lists are read again by addCapabilityConstraints. The lists are appended to and not emptied
  // first, so one call per object keeps each value in them once.
  for (const ValueId& kro : vOffered) {
    const DM::tagValueEnum ke = kro.GetValueEnum();
    if (ke == DM::VAL_FIN_1_STAPLE_TL || ke == DM::VAL_FIN_2_STAPLE_L || ke == DM::VAL_FIN_4_STAPLE ||
        ke == DM::VAL_FIN_MULTIPLE_STAPLE || ke == ke259 || ke == ke263) {
      m_bStapleSupported = true;
      m_vStapleValues.push_back(kro);
    } else if (ke == DM::VAL_FIN_HOLEPUNCH_2HOLE || ke == DM::VAL_FIN_HOLEPUNCH_3HOLE || ke == DM::VAL_FIN_HOLEPUNCH_4HOLE ||
               ke == DM::VAL_FIN_HOLEPUNCH_ON) {
      if (ke == DM::VAL_FIN_HOLEPUNCH_ON) m_bGenericPunchOffered = true;
      m_bHolePunchSupported = true;
      m_vHolePunchValues.push_back(kro);
      // This holds the last punch value seen, which means something only when there is exactly
      // one. With 2-hole and 3-hole offered it ends as whichever came last and the count is 2, so
      // the punch block below resets it to unspecified.
      m_eHolePunchValue = ke;
      ++cPunchValues;
    } else if (ke == DM::VAL_FIN_ZFOLD_HALFSHEET_LB || ke == DM::VAL_FIN_ZFOLD_HALFSHEET_RB) {
      m_bFoldSupported = true;
      m_vFoldValues.push_back(kro);
      // Works like the punch value: it stays set only when a single half-sheet Z-fold is offered,
      // and is reset below when there are two. Later code takes a set value to mean that one "on"
      // choice stands for the fold.
      m_eZFoldValue = ke;
      ++cZFoldValues;
    } else if (ke == DM::VAL_FIN_CFOLD || ke == DM::VAL_FIN_ZFOLD || ke == DM::VAL_FIN_BIFOLD_PI ||
               ke == DM::VAL_FIN_BIFOLD_PO || ke == DM::VAL_FIN_CFOLD_PO || ke == DM::VAL_FIN_ZFOLD_PO ||
               ke == ke113) {
      m_bFoldSupported = true;
      m_vFoldValues.push_back(kro);
    } else if (ke == DM::VAL_FIN_BOOKLET_FOLD_STAPLE || ke == DM::VAL_FIN_BOOKLET_FOLD) {
      // Booklet folds are kept out of m_vFoldValues and do not set the fold flag. The fold menu
      // below still offers VAL_FIN_BOOKLET_FOLD as "kvnd-bifold-multi-staple" when some other fold
      // has made folding supported.
      m_vBookletValues.push_back(kro);
      m_bBookletSupported = true;
    } else if (ke == DM::VAL_FIN_COIL_PUNCH_PLLT) {
      m_bFinishing254Offered = true;
    }
  }
  const auto kOffered = [&vOffered](DM::tagValueEnum e) { return SfmHas(vOffered, e); };

  for (DM::tagFeatureEnum e : kaSfmEnablingFlags) kfnDeclare(e);

  std::vector<ValueId> vSimple;
  if (m_bStapleSupported) {
    kfnDeclare(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE);
    std::vector<ValueId> vStaple;
    // Adds one keyword to the menu and to the staple list, as a separate id for each feature.
    // getSimpleFinishingValue relies on the keywords being equal to get from the staple field back
    // to the menu.
    const auto kBoth = [&](const char16_t* psz) {
      SfmAppend(vSimple, DM::FEAT_UI_FINSHING_SIMPLE, psz);
      SfmAppend(vStaple, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, psz);
    };
    if (kOffered(ke259)) kBoth(u"kvnd-259");
    if (kOffered(ke263)) kBoth(u"kvnd-263");
    if (kOffered(DM::VAL_FIN_1_STAPLE_TL)) {
      kBoth(u"kvnd-20");
      // The position choice has different keywords in the two lists, "kvnd-advanced-stapling" in
      // the menu and "kvnd-2002" in the staple list, so kBoth cannot add it.
      // getSimpleFinishingValue has a case of its own to join them. The handler created here
      // supplies the initial staple value later.
      if (roCaps.IsSupported(SettingIdentifier(DM::FEAT_STAPLE_POSITION), true, true)) {
        SfmAppend(vSimple, DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-advanced-stapling");
        SfmAppend(vStaple, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2002");
        if (m_pStaplePositionHandler == nullptr) m_pStaplePositionHandler = new UIStaplePositionHandler();
      }
    }
    if (kOffered(DM::VAL_FIN_2_STAPLE_L)) kBoth(u"kvnd-28");
    if (kOffered(DM::VAL_FIN_4_STAPLE)) kBoth(u"kvnd-2000");
    if (kOffered(DM::VAL_FIN_MULTIPLE_STAPLE)) kBoth(u"kvnd-2001");
    SfmOptions(roCaps, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, vStaple);
  }
  if (m_bHolePunchSupported) {
    kfnDeclare(DM::FEAT_UI_FINSHING_HOLE_PUNCH);
    std::vector<ValueId> vPunch;
    // With a single punch value there is nothing to choose between, so only the "on" choice is
    // offered and m_eHolePunchValue remembers what it stands for. With 2-hole and 4-hole offered,
    // the lists get "kvnd-90" and "kvnd-92" and then the "on" choice as well.
    if (cPunchValues != 1) {
      m_eHolePunchValue = DM::VAL_UNSPECIFIED;
      const std::pair<DM::tagValueEnum, const char16_t*> kaHoles[] = {{DM::VAL_FIN_HOLEPUNCH_2HOLE, u"kvnd-90"},
                                                                      {DM::VAL_FIN_HOLEPUNCH_3HOLE, u"kvnd-91"},
                                                                      {DM::VAL_FIN_HOLEPUNCH_4HOLE, u"kvnd-92"}};
      for (const auto& kro : kaHoles) {
        if (!kOffered(kro.first)) continue;
        SfmAppend(vSimple, DM::FEAT_UI_FINSHING_SIMPLE, kro.second);
        SfmAppend(vPunch, DM::FEAT_UI_FINSHING_HOLE_PUNCH, kro.second);
      }
    }
    SfmAppend(vSimple, DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-holepunch-on");
    SfmAppend(vPunch, DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on");
    SfmOptions(roCaps, DM::FEAT_UI_FINSHING_HOLE_PUNCH, vPunch);
  }
  if (m_bFoldSupported) {
    kfnDeclare(DM::FEAT_UI_FINSHING_FOLD);
    std::vector<ValueId> vFold;
    // The order of this table is the order in which the fold choices are listed. The half-sheet
    // Z-folds follow it.
    const std::pair<DM::tagValueEnum, const char16_t*> kaFolds[] = {
        {DM::VAL_FIN_CFOLD, u"1000"}, {DM::VAL_FIN_ZFOLD, u"1001"},
        {DM::VAL_FIN_BOOKLET_FOLD, u"kvnd-bifold-multi-staple"}, {ke113, u"kvnd-113"},
        {DM::VAL_FIN_BIFOLD_PI, u"1003"}, {DM::VAL_FIN_BIFOLD_PO, u"1004"},
        {DM::VAL_FIN_CFOLD_PO, u"1005"}, {DM::VAL_FIN_ZFOLD_PO, u"1012"}};
    for (const auto& kro : kaFolds)
      if (kOffered(kro.first)) SfmAppend(vFold, DM::FEAT_UI_FINSHING_FOLD, kro.second);
    std::vector<ValueId> vZFold;
    // One half-sheet Z-fold becomes a plain "on" choice; two become "kvnd-1008" and "kvnd-1011".
    // In both cases the choice goes into the general fold list and into the Z-fold list.
    if (cZFoldValues == 1) {
      SfmAppend(vFold, DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on");
      SfmAppend(vZFold, DM::FEAT_UI_FINSHING_Z_FOLD, u"kvnd-z-fold-on");
    } else if (cZFoldValues == 2) {
      SfmAppend(vFold, DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008");
      SfmAppend(vFold, DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011");
      SfmAppend(vZFold, DM::FEAT_UI_FINSHING_Z_FOLD, u"kvnd-1008");
      SfmAppend(vZFold, DM::FEAT_UI_FINSHING_Z_FOLD, u"kvnd-1011");
      m_eZFoldValue = DM::VAL_UNSPECIFIED;
    }
    if (cZFoldValues > 0) {
      kfnDeclare(DM::FEAT_UI_FINSHING_Z_FOLD);
      SfmOptions(roCaps, DM::FEAT_UI_FINSHING_Z_FOLD, vZFold);
    }
    SfmOptions(roCaps, DM::FEAT_UI_FINSHING_FOLD, vFold);
  }
  if (m_bFinishing254Offered && kOffered(DM::VAL_FIN_COIL_PUNCH_PLLT))
    SfmAppend(vSimple, DM::FEAT_UI_FINSHING_SIMPLE, u"254");
  // The three general entries are added only to a menu that has something to lead to. If the coil
  // punch is the only finishing offered, the list already holds "254", so the menu is declared
  // with four entries. If no value fell into the staple, punch, fold or coil punch groups, the
  // menu is not declared at all.
  if (m_bStapleSupported || m_bHolePunchSupported || m_bFoldSupported ||
      (kOffered(DM::VAL_FIN_COIL_PUNCH_PLLT) && !vSimple.empty())) {
    SfmAppend(vSimple, DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-folding");
    SfmAppend(vSimple, DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-multiple-finishing");
    SfmAppend(vSimple, DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-fin-other");
    kfnDeclare(DM::FEAT_UI_FINSHING_SIMPLE);
    SfmOptions(roCaps, DM::FEAT_UI_FINSHING_SIMPLE, vSimple);
  }

  // The menu features have to be stored before the support questions below, whose answers would
  // otherwise not take the pending batch into account.
  kfnFlush();
  ListOfFeaturesRef oDefaults = roInterfaces.GetDefaultSettings();
  if (roCaps.IsSupported(SettingIdentifier(DM::FEAT_FINISHINGS_COL), true, true)) {
    const SettingIdentifier koBooklet(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING);
    if (roCaps.IsSupported(koBooklet, true, true)) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(koBooklet, false);
      // The set of supported members may come back null even though the collection is supported,
      // so each use of it tests the pointer first.
      if (kshpo.get() != nullptr &&
          kshpo->IsFeatureIdInAnySet(FeatureId(DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE))) {
        m_bSquareFoldSupported = true;
        kfnDeclare(DM::FEAT_UI_SQUARE_FOLD);
        // This early flush is needed because the next two lines make the feature required and
        // write its default, which both need it to be declared.
        kfnFlush();
        roCaps.AddRequiredFeatureCapability(SfmJob(), FeatureId(DM::FEAT_UI_SQUARE_FOLD), true);
        oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_UI_SQUARE_FOLD)).SetValue(false);
      }
      if (kshpo.get() != nullptr && kshpo->IsFeatureIdInAnySet(FeatureId(DM::FEAT_BOOKLET_TRIM_WIDTH))) {
        m_bBookletTrimSupported = true;
        kfnDeclare(DM::FEAT_UI_BOOKLET_TRIM_UNITS);
        SfmOptions(roCaps, DM::FEAT_UI_BOOKLET_TRIM_UNITS,
                   SfmUnits(DM::FEAT_UI_BOOKLET_TRIM_UNITS));
      }
    }
    const SettingIdentifier koTrimming(DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL);
    if (roCaps.IsSupported(koTrimming, true, true)) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(koTrimming, false);
      if (kshpo.get() != nullptr) {
        m_bTrimFinalHeightSupported = kshpo->IsFeatureIdInAnySet(FeatureId(DM::FEAT_TRIM_FINAL_HEIGHT));
        m_bTrimPositionOffsetSupported = kshpo->IsFeatureIdInAnySet(FeatureId(DM::FEAT_TRIM_POSITION_OFFSET));
      }
      // Either kind of trimming needs the same three unit features. With both flags set the body
      // runs twice with the same values, and with neither it is skipped.
      for (bool f : {m_bTrimFinalHeightSupported, m_bTrimPositionOffsetSupported}) {
        if (!f) continue;
        for (DM::tagFeatureEnum e :
             {DM::FEAT_UI_BOOKLET_TRIM_UNITS, DM::FEAT_UI_TRIMMING_DIALOG_UNITS,
              DM::FEAT_UI_TRIMMING_PAD_DIALOG_UNITS}) {
          kfnDeclare(e);
          SfmOptions(roCaps, e, SfmUnits(e));
        }
      }
    }
  }
  kfnFlush();
  // The first question is whether perfect binding is supported as a setting, the second whether it
  // appears among the members of the finishing collection. The flag is true only if both hold, and
  // isFeatureSupported reports it for the reference edge.
  if (roCaps.IsSupported(SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING), true, true)) {
    const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo =
        roCaps.GetSupportedFeatures(SettingIdentifier(DM::FEAT_FINISHINGS_COL), false);
    m_bPerfectBindingSupported =
        kshpo.get() != nullptr && kshpo->IsFeatureIdInAnySet(FeatureId(DM::FEAT_PERFECT_BINDING));
  }
  if (m_bBookletSupported) {
    std::vector<ValueId> vBooklet;
    SfmAppend(vBooklet, DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-booklet-layout");
    kfnDeclare(DM::FEAT_UI_FINSHING_BOOKLET_CREATION);
    // Unspecified is a real option of the booklet list, because clearFinishingUIFeatures writes
    // that value to the field. With both booklet finishings offered the list is layout,
    // unspecified, "kvnd-111", "kvnd-110".
    vBooklet.emplace_back(DM::VAL_UNSPECIFIED);
    if (kOffered(DM::VAL_FIN_BOOKLET_FOLD)) SfmAppend(vBooklet, DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111");
    if (kOffered(DM::VAL_FIN_BOOKLET_FOLD_STAPLE)) SfmAppend(vBooklet, DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110");
    kfnDeclare(DM::FEAT_UI_FINSHING_BOOKLET);
    SfmOptions(roCaps, DM::FEAT_UI_FINSHING_BOOKLET, vBooklet);
  }
  kfnDeclare(DM::FEAT_UI_FINSHING_BRANCH);
  // Both branches are declared here whatever the product offers; initializeCurrentSettings picks
  // one once the installed finisher is known.
  std::vector<ValueId> vBranch;
  SfmAppend(vBranch, DM::FEAT_UI_FINSHING_BRANCH, u"kvnd-branch-no-booklet");
  SfmAppend(vBranch, DM::FEAT_UI_FINSHING_BRANCH, u"kvnd-branch-booklet");
  SfmOptions(roCaps, DM::FEAT_UI_FINSHING_BRANCH, vBranch);
  kfnDeclare(DM::FEAT_UI_FINSHING_NONE);
  // This last flush must come before the defaults below, since they are written to features that
  // may still be waiting in the batch.
  kfnFlush();
  oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_UI_FINSHING_NONE)).SetValue(true);
  // The flags enable by default: with false every choice they guard would be
  // taken away from the start.
  for (DM::tagFeatureEnum e : kaSfmEnablingFlags) oDefaults.GetBooleanFeature(FeatureId(e)).SetValue(true);
}

// Takes the listed features out without asking whether they were declared. The member flags, the
// value lists and the helpers are left as they are, so isFeatureSupported answers as before.
void UISimpleFinishingCapabilityManager::removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_SIMPLE, DM::FEAT_UI_FINSHING_Z_FOLD,
                               DM::FEAT_UI_FINSHING_BRANCH, DM::FEAT_UI_FINSHING_FOLD,
                               DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, DM::FEAT_UI_FINSHING_HOLE_PUNCH,
                               DM::FEAT_UI_FINSHING_BOOKLET, DM::FEAT_UI_FINSHING_BOOKLET_CREATION,
                               DM::FEAT_UI_FINSHING_NONE, DM::FEAT_PRIV_UI_PB_REF_EDGE})
    roCaps.RemoveFeatureCapability(SettingIdentifier(e));
}

// Fits the offered finishings to the installed hardware and then fills the interface fields. It
// relies on addSupportedFinishingUIFeatures for the helpers and flags, and on
// addCapabilityConstraints for initializing the finisher database that is searched here. The
// services are kept by pointer and must outlive the later updates.
void UISimpleFinishingCapabilityManager::initializeCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  // The helper must have its services before the branch is set through it below, and again before
  // updateFinishingUIFeatures writes the other fields.
  if (m_pFinishingHelper != nullptr) m_pFinishingHelper->setFeatureServices(roFeatureServices);
  if (m_pStaplePositionHandler != nullptr) m_pStaplePositionHandler->registerObservers(&roFeatureServices);
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr) return;

  const DM::tagValueEnum keFinisher =
      SfmCurrent(*po, SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                        DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL));
  // An unspecified finisher is not looked up, and the result of a lookup may be null. Without an
  // entry, only support for pad printing can select the booklet branch.
  const FinisherDBEntry* kpoEntry =
      keFinisher == DM::VAL_UNSPECIFIED ? nullptr : m_pFinisherDatabase->getFinisher(keFinisher);
  const bool kfBooklet = (kpoEntry != nullptr && kpoEntry->doesSupportStaple()) ||
                         po->IsFeatureSupported(SettingIdentifier(DM::FEAT_PAD_PRINTING), true);
  if (m_pFinishingHelper != nullptr)
    m_pFinishingHelper->setOptionValueIfSupported(
        DM::FEAT_UI_FINSHING_BRANCH,
        SfmV(DM::FEAT_UI_FINSHING_BRANCH,
             kfBooklet ? u"kvnd-branch-booklet" : u"kvnd-branch-no-booklet"));

  ICapabilitiesIntegrator* poCaps =
      m_pSourceDataIntegratorInterfaces != nullptr ? &m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator() : nullptr;
  const SettingIdentifier koFinishings(DM::FEAT_FINISHINGS);
  // Takes values out of the finishings themselves, not out of the interface lists. Without the
  // integrator it does nothing, and the rest of the initialization still runs.
  const auto kRemove = [&](std::initializer_list<DM::tagValueEnum> il) {
    if (poCaps == nullptr) return;
    std::vector<ValueId> v;
    for (DM::tagValueEnum e : il) v.emplace_back(e);
    poCaps->RemoveOptionsCapability(koFinishings, v);
  };
  if (SfmCurrent(*po, SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                        DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL)) ==
      SfmV(DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL, u"not-installed"))
    kRemove({DM::VAL_FIN_BOOKLET_FOLD_STAPLE, DM::VAL_FIN_BOOKLET_FOLD});

  const DM::tagValueEnum kePunchUnit =
      SfmCurrent(*po, SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                        DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL));
  // The test for unspecified comes first so that a printer without a known punch unit matches none
  // of the keywords below, whatever id a keyword lookup gives.
  const auto kUnitIs = [kePunchUnit](const char16_t* psz) {
    return kePunchUnit != DM::VAL_UNSPECIFIED &&
           kePunchUnit == SfmV(DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, psz);
  };
  if (kUnitIs(u"punch-unknown")) {
    // An unidentified unit selects the generic punch only when the product offers that value.
    // Otherwise m_eHolePunchValue keeps what addSupportedFinishingUIFeatures left in it.
    if (m_bGenericPunchOffered) m_eHolePunchValue = DM::VAL_FIN_HOLEPUNCH_ON;
  } else if (kUnitIs(u"not-installed")) {
    kRemove({DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FIN_HOLEPUNCH_3HOLE, DM::VAL_FIN_HOLEPUNCH_4HOLE});
  } else if (kUnitIs(u"punch-2-hole-stack")) {
    m_eHolePunchValue = DM::VAL_FIN_HOLEPUNCH_2HOLE;
  } else if (kUnitIs(u"punch-3-hole-stack")) {
    m_eHolePunchValue = DM::VAL_FIN_HOLEPUNCH_3HOLE;
  } else if (kUnitIs(u"punch-4-hole-stack") || kUnitIs(u"punch-4-hole-sheet")) {
    m_eHolePunchValue = DM::VAL_FIN_HOLEPUNCH_4HOLE;
  }
  // Once one punch value is settled, the other hole counts are removed. For example,
  // "punch-3-hole-stack" sets the 3-hole value above, and the 2-hole and 4-hole values are removed
  // here. The generic value removes all three counts. With an unspecified value nothing is
  // removed, so several counts stay open to choice.
  switch (m_eHolePunchValue) {
    case DM::VAL_FIN_HOLEPUNCH_2HOLE: kRemove({DM::VAL_FIN_HOLEPUNCH_3HOLE, DM::VAL_FIN_HOLEPUNCH_4HOLE}); break;
    case DM::VAL_FIN_HOLEPUNCH_3HOLE: kRemove({DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FIN_HOLEPUNCH_4HOLE}); break;
    case DM::VAL_FIN_HOLEPUNCH_4HOLE: kRemove({DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FIN_HOLEPUNCH_3HOLE}); break;
    case DM::VAL_FIN_HOLEPUNCH_ON:
      kRemove({DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FIN_HOLEPUNCH_3HOLE, DM::VAL_FIN_HOLEPUNCH_4HOLE});
      break;
    default: break;
  }
  // Nothing is cleared on this first fill; the fields are only written from the current settings.
  updateFinishingUIFeatures(false);
}

// Copies the current finishings into the interface fields, in three steps that build on each
// other: the finishing list, then the finishing collection, whose booklet data may overwrite what
// the list gave, and last the menu value derived from the filled fields. It does nothing until
// initializeCurrentSettings has supplied the services.
void UISimpleFinishingCapabilityManager::updateFinishingUIFeatures(bool fClearFirst) {
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr || m_pFinishingHelper == nullptr) return;
  // The list is read before the clearing, which would empty it through the
  // page's rules and lose an imported choice.
  const SettingIdentifier koFinishings(DM::FEAT_FINISHINGS);
  const bool kfFinishings = po->IsFeatureSupported(koFinishings, true);
  std::vector<ValueId> vFinishings;
  if (kfFinishings) {
    // The list is normalized first and fetched a second time for reading. The values then sit in a
    // local vector, so neither the clearing nor the writes in the loop below can disturb the
    // iteration.
    normalizeValueList(po->GetListOfValues(koFinishings));
    vFinishings = finishingValues(po->GetListOfValues(koFinishings));
  }
  if (fClearFirst) clearFinishingUIFeatures();
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  const auto kSet = [&roHelper](DM::tagFeatureEnum e, DM::tagValueEnum eValue) {
    roHelper.setOptionValueIfSupported(e, eValue);
  };
  // Looks the keyword up under the same feature it is written to, which keeps the id and the field
  // from being mismatched.
  const auto kSetKw = [&kSet](DM::tagFeatureEnum e, const char16_t* psz) { kSet(e, SfmV(e, psz)); };
  const auto kMapped = [&roHelper](DM::tagValueEnum e) { return roHelper.getUIValueForFinishingValue(ValueId(e), DM::FEAT_ANY); };

  bool fBooklet = false;
  const SettingIdentifier koKvndBooklet(DM::FEAT_BOOKLET);
  if (po->IsFeatureSupported(koKvndBooklet, true)) {
    // The flag stays false when the booklet feature is unsupported. It is used again below, where
    // it decides whether a booklet finishing counts as imposed by the driver or as prepared by the
    // application.
    po->GetBooleanFeature(koKvndBooklet).GetValue(fBooklet, DM::E_UNSUPPORTED_OK);
    if (fBooklet) kSetKw(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-booklet-layout");
  }
  // This only ever switches square fold on. Switching it off is left to clearFinishingUIFeatures,
  // so a call without clearing keeps an earlier true.
  if (SfmCurrent(*po, SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                                        DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE)) != DM::VAL_UNSPECIFIED &&
      po->IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_SQUARE_FOLD), true))
    po->GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_SQUARE_FOLD)).SetValue(true);

  const auto kBooklet110 = [&] {
    kSetKw(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110");
    kSetKw(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT,
           fBooklet ? u"kvnd-priv-ui-imposed-by-driver" : u"kvnd-priv-ui-pre-imposed-by-app");
  };
  // With the booklet layout on, the folding belongs to the booklet field. Without it the pages
  // count as already imposed, and the same finishing is shown as a booklet only if the user
  // interface has "fold-on" selected; otherwise it appears in the fold field as
  // "kvnd-bifold-multi-staple".
  const auto kBooklet111 = [&] {
    if (fBooklet) {
      kSetKw(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT, u"kvnd-priv-ui-imposed-by-driver");
      kSetKw(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111");
      return;
    }
    kSetKw(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT, u"kvnd-priv-ui-pre-imposed-by-app");
    if (SfmCurrent(*po, SettingIdentifier(DM::FEAT_UI_BOOKLET_FOLD_SELECTED)) ==
        SfmV(DM::FEAT_UI_BOOKLET_FOLD_SELECTED, u"fold-on"))
      kSetKw(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111");
    else
      kSetKw(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple");
  };

  if (kfFinishings) {
    const DM::tagValueEnum ke3 = SfmFin(u"3");
    const DM::tagValueEnum ke113 = SfmFin(u"113");
    const DM::tagValueEnum ke259 = SfmFin(u"259");
    const DM::tagValueEnum ke263 = SfmFin(u"263");
    // Values are applied in list order and several of them write the same field, so a later value
    // replaces an earlier one. Two fold values in the list, for example, leave the second in the
    // fold field.
    for (const ValueId& koValue : vFinishings) {
      const DM::tagValueEnum ke = koValue.GetValueEnum();
      if (ke == ke3) {
        // This value resets the staple, punch, Z-fold and menu fields, so it undoes what earlier
        // values of the list have set; the general fold field and the booklet field are not
        // touched.
        for (DM::tagFeatureEnum e :
             {DM::FEAT_UI_FINSHING_SIMPLE, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
              DM::FEAT_UI_FINSHING_HOLE_PUNCH, DM::FEAT_UI_FINSHING_Z_FOLD})
          kSet(e, DM::VAL_UNSPECIFIED);
      } else if ((ke == DM::VAL_FIN_1_STAPLE_TL || ke == ke259) && m_pStaplePositionHandler != nullptr) {
        // This branch has to stand before the general staple branch, which tests the same two
        // values again for the case without a handler. With a handler, the handler decides which
        // staple choice is shown.
        kSet(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
             m_pStaplePositionHandler->getSimpleStapleInitialValue());
      } else if (ke == DM::VAL_FIN_1_STAPLE_TL || ke == ke259 || ke == DM::VAL_FIN_2_STAPLE_L ||
                 ke == DM::VAL_FIN_4_STAPLE || ke == DM::VAL_FIN_MULTIPLE_STAPLE || ke == ke263) {
        kSet(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, kMapped(ke));
      } else if (ke == DM::VAL_FIN_HOLEPUNCH_2HOLE || ke == DM::VAL_FIN_HOLEPUNCH_3HOLE || ke == DM::VAL_FIN_HOLEPUNCH_4HOLE ||
                 ke == DM::VAL_FIN_HOLEPUNCH_ON) {
        DM::tagValueEnum ePunch = m_eHolePunchValue == DM::VAL_FIN_HOLEPUNCH_ON
                                      ? SfmV(DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on")
                                      : kMapped(ke);
        std::vector<ValueId> vOptions;
        if (m_pSourceDataIntegratorInterfaces != nullptr)
          m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetSupportedValues(
              SettingIdentifier(DM::FEAT_UI_FINSHING_HOLE_PUNCH), vOptions);
        // The mapped choice may not be among the options that were declared. If only 2-hole
        // punching is offered, the list holds just "kvnd-holepunch-on", so a mapping to "kvnd-90"
        // is replaced by that first option. With an empty list the mapped value is passed on
        // unchanged.
        if (!vOptions.empty() && !SfmHas(vOptions, ePunch)) ePunch = vOptions.front().GetValueEnum();
        kSet(DM::FEAT_UI_FINSHING_HOLE_PUNCH, ePunch);
      } else if ((ke == DM::VAL_FIN_ZFOLD_HALFSHEET_LB || ke == DM::VAL_FIN_ZFOLD_HALFSHEET_RB) && m_eZFoldValue != DM::VAL_UNSPECIFIED) {
        // A set m_eZFoldValue means that a single half-sheet Z-fold was offered, so "on" is the
        // declared choice in both fold fields. With two offered it is unspecified, and the next
        // branch writes the mapped value to the general fold field only.
        kSetKw(DM::FEAT_UI_FINSHING_Z_FOLD, u"kvnd-z-fold-on");
        kSetKw(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on");
        // While this flag is false, the last rule of addCapabilityConstraints excludes
        // "kvnd-z-fold-on", so it is raised together with the choice.
        if (po->IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_UI_ZFOLD_HALFSHEET_ON_ENABLED), true))
          po->GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_ZFOLD_HALFSHEET_ON_ENABLED))
              .SetValue(true);
      } else if (ke == DM::VAL_FIN_ZFOLD_HALFSHEET_LB || ke == DM::VAL_FIN_ZFOLD_HALFSHEET_RB || ke == DM::VAL_FIN_CFOLD ||
                 ke == DM::VAL_FIN_ZFOLD || ke == DM::VAL_FIN_BIFOLD_PI || ke == DM::VAL_FIN_BIFOLD_PO ||
                 ke == DM::VAL_FIN_CFOLD_PO || ke == DM::VAL_FIN_ZFOLD_PO) {
        kSet(DM::FEAT_UI_FINSHING_FOLD, kMapped(ke));
      } else if (ke == DM::VAL_FIN_BOOKLET_FOLD_STAPLE) {
        kBooklet110();
      } else if (ke == DM::VAL_FIN_BOOKLET_FOLD) {
        kBooklet111();
      } else if (ke == DM::VAL_FIN_COIL_PUNCH_PLLT) {
        // The coil punch has no field of its own and goes straight into the menu.
        // updateSimpleFinishingFeature at the end leaves it there as long as it finds no other
        // result to write.
        kSet(DM::FEAT_UI_FINSHING_SIMPLE, kMapped(ke));
      } else if (ke == ke113) {
        kSetKw(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-113");
      }
    }
  }

  // The collection is fetched only when it is supported, and an empty pointer stands for the other
  // case. The block below also needs it to be specified.
  const OdqUniquePtr<FeatureRef> kapoCol =
      po->IsFeatureSupported(SettingIdentifier(DM::FEAT_FINISHINGS_COL), true)
          ? po->GetFeature(SettingIdentifier(DM::FEAT_FINISHINGS_COL))
          : OdqUniquePtr<FeatureRef>();
  if (kapoCol && kapoCol->IsSpecified()) {
    const DM::tagValueEnum keFoldType = SfmCurrent(
        *po, SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_FOLD_TYPE));
    if (keFoldType != DM::VAL_UNSPECIFIED) {
      if (keFoldType == SfmV(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-n-sheet-convex")) {
        const DM::tagValueEnum keStaple =
            SfmCurrent(*po, SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                                              DM::FEAT_BOOKLET_STAPLE_TYPE));
        // A multi-sheet fold with the standard staple is shown as the stapled booklet, and with
        // another staple type or none as the folded one. The single-sheet fold types below go to
        // the fold field instead, and an unlisted type changes nothing.
        if (keStaple != DM::VAL_UNSPECIFIED && keStaple == SfmV(DM::FEAT_BOOKLET_STAPLE_TYPE, u"standard"))
          kBooklet110();
        else
          kBooklet111();
      } else if (keFoldType == SfmV(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-single-sheet-convex")) {
        kSetKw(DM::FEAT_UI_FINSHING_FOLD, u"1004");
      } else if (keFoldType == SfmV(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-single-sheet-concave")) {
        kSetKw(DM::FEAT_UI_FINSHING_FOLD, u"1003");
      }
    }
  }
  // This must come last, because it reads the staple, punch and fold fields written above.
  updateSimpleFinishingFeature();
}

// Derives the one menu value from the separate fields. A single kind of finishing gives its own
// entry, a combination gives "kvnd-multiple-finishing", and folding alone gives "kvnd-folding".
// Which fields are consulted depends on which are supported.
void UISimpleFinishingCapabilityManager::updateSimpleFinishingFeature() {
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr || m_pFinishingHelper == nullptr) return;
  const auto kSupported = [po](DM::tagFeatureEnum e) { return po->IsFeatureSupported(SettingIdentifier(e), true); };
  bool fPad = false;
  if (kSupported(DM::FEAT_PAD_PRINTING)) {
    // Pad printing counts as chosen only when the setting has a value; being supported is not
    // enough.
    const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(SettingIdentifier(DM::FEAT_PAD_PRINTING));
    fPad = kapo && kapo->IsSpecified();
  }
  const bool kfStapleSupported = kSupported(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE);
  const bool kfPunchSupported = kSupported(DM::FEAT_UI_FINSHING_HOLE_PUNCH);
  const bool kfZFoldSupported = kSupported(DM::FEAT_UI_FINSHING_Z_FOLD);
  const bool kfFoldSupported = kSupported(DM::FEAT_UI_FINSHING_FOLD);
  // An unsupported field is not read at all and counts as unspecified, which lets the tests below
  // treat it like a field with no choice.
  const auto kValue = [po](bool fSupported, DM::tagFeatureEnum e) {
    return fSupported ? po->GetOptionFeature(SettingIdentifier(e)).GetValue().GetValueEnum() : DM::VAL_UNSPECIFIED;
  };
  const DM::tagValueEnum keStaple = kValue(kfStapleSupported, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE);
  const DM::tagValueEnum kePunch = kValue(kfPunchSupported, DM::FEAT_UI_FINSHING_HOLE_PUNCH);
  const bool kfStaple = keStaple != DM::VAL_UNSPECIFIED;
  const bool kfPunch = kePunch != DM::VAL_UNSPECIFIED;
  const bool kfZFold = kValue(kfZFoldSupported, DM::FEAT_UI_FINSHING_Z_FOLD) != DM::VAL_UNSPECIFIED;
  const bool kfFold = kValue(kfFoldSupported, DM::FEAT_UI_FINSHING_FOLD) != DM::VAL_UNSPECIFIED;

  const DM::tagValueEnum keMultiple = SfmV(DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-multiple-finishing");
  const DM::tagValueEnum keFolding = SfmV(DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-folding");
  const DM::tagValueEnum keOther = SfmV(DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-fin-other");
  DM::tagValueEnum eResult = DM::VAL_UNSPECIFIED;  // unspecified: no change
  // Without staple support the punch and fold fields are not consulted; only pad printing can
  // change the menu.
  if (!kfStapleSupported) {
    if (fPad) eResult = keOther;
  } else if (kfPunchSupported && kfZFoldSupported && kfFoldSupported) {
    // With every field supported, a staple "kvnd-28" alone gives the menu entry "kvnd-28", and the
    // same staple with a punch or a fold gives multiple finishing. Without a staple, a punch is
    // treated the same way. Pad printing is looked at only when no field has a value.
    if (kfStaple)
      eResult = (kfPunch || kfZFold || kfFold) ? keMultiple : getSimpleFinishingValue(keStaple);
    else if (kfPunch)
      eResult = (kfZFold || kfFold) ? keMultiple : getSimpleFinishingValue(kePunch);
    else if (kfZFold && kfFold)
      eResult = keMultiple;
    else if (kfZFold || kfFold)
      eResult = keFolding;
    else if (fPad)
      eResult = keOther;
  } else if (kfPunchSupported) {
    // This arm also runs when one of the two fold fields is supported, but then looks only at
    // staple and punch.
    if (kfStaple && kfPunch)
      eResult = keMultiple;
    else if (kfStaple)
      eResult = getSimpleFinishingValue(keStaple);
    else if (kfPunch)
      eResult = getSimpleFinishingValue(kePunch);
  } else if (kfZFoldSupported || kfFoldSupported) {
    // The Z-fold field takes precedence when both fold fields are supported. If Z-fold is
    // unspecified, a value in the general fold field is then not counted.
    const bool kfOther = kfZFoldSupported ? kfZFold : kfFold;
    if (kfStaple && kfOther)
      eResult = keMultiple;
    else if (kfStaple)
      eResult = getSimpleFinishingValue(keStaple);
    else if (kfOther)
      eResult = keFolding;
  } else if (kfStaple) {
    eResult = getSimpleFinishingValue(keStaple);
  }
  // No result leaves the menu as it is and does not reset it. This also covers a staple value for
  // which getSimpleFinishingValue finds no menu entry.
  if (eResult != DM::VAL_UNSPECIFIED)
    m_pFinishingHelper->setOptionValueIfSupported(DM::FEAT_UI_FINSHING_SIMPLE, eResult);
}

// Translates a staple or punch id into the menu id with the same keyword. For example, the staple
// id of "kvnd-28" gives the menu id of "kvnd-28". An id with no counterpart gives unspecified,
// which the caller takes as no change.
DM::tagValueEnum UISimpleFinishingCapabilityManager::getSimpleFinishingValue(DM::tagValueEnum eValue) {
  if (eValue == DM::VAL_UNSPECIFIED) return DM::VAL_UNSPECIFIED;
  for (const char16_t* psz : {u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-2001", u"kvnd-259", u"kvnd-263"})
    if (eValue == SfmV(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, psz))
      return SfmV(DM::FEAT_UI_FINSHING_SIMPLE, psz);
  for (const char16_t* psz : {u"kvnd-90", u"kvnd-91", u"kvnd-92", u"kvnd-holepunch-on"})
    if (eValue == SfmV(DM::FEAT_UI_FINSHING_HOLE_PUNCH, psz))
      return SfmV(DM::FEAT_UI_FINSHING_SIMPLE, psz);
  // Only the position choice is left now. It has no menu entry under its own keyword, so the
  // result depends on the current staple position: front or rear gives "kvnd-advanced-stapling",
  // and another or an unsupported position gives unspecified.
  if (eValue != SfmV(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2002")) return DM::VAL_UNSPECIFIED;
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr) return DM::VAL_UNSPECIFIED;
  const DM::tagValueEnum kePosition = SfmCurrent(*po, SettingIdentifier(DM::FEAT_STAPLE_POSITION));
  if (kePosition != DM::VAL_UNSPECIFIED &&
      (kePosition == SfmV(DM::FEAT_STAPLE_POSITION, u"kvnd-staple-position-front") ||
       kePosition == SfmV(DM::FEAT_STAPLE_POSITION, u"kvnd-staple-position-rear")))
    return SfmV(DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-advanced-stapling");
  return DM::VAL_UNSPECIFIED;
}

// Resets the separate choice fields, each only if it is currently supported. The menu value is not
// among them. updateFinishingUIFeatures must have read the finishing list before it calls this.
void UISimpleFinishingCapabilityManager::clearFinishingUIFeatures() {
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr) return;
  const auto kClear = [po](DM::tagFeatureEnum e) {
    const SettingIdentifier ko(e);
    if (po->IsFeatureSupported(ko, true)) po->GetOptionFeature(ko).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  };
  for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_Z_FOLD, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
                               DM::FEAT_UI_FINSHING_HOLE_PUNCH, DM::FEAT_UI_FINSHING_FOLD})
    kClear(e);
  // Square fold is a boolean with no unspecified state to write, so it is reset to false outside
  // kClear.
  if (po->IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_SQUARE_FOLD), true))
    po->GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_SQUARE_FOLD)).SetValue(false);
  kClear(DM::FEAT_UI_FINSHING_BOOKLET);
}

// Answers from the flags that addSupportedFinishingUIFeatures has set, not from the current
// settings, so the answer does not follow later changes to the installed units. Only the features
// listed here may be asked for; another one runs into X_UNREACHABLE.
bool UISimpleFinishingCapabilityManager::isFeatureSupported(DM::tagFeatureEnum eFeature) {
  switch (static_cast<int>(eFeature)) {
    case DM::FEAT_UI_FINSHING_SIMPLE:
    case DM::FEAT_UI_FINSHING_SIMPLE_STAPLE:
      return m_bStapleSupported;
    case DM::FEAT_UI_FINSHING_HOLE_PUNCH:
      return m_bHolePunchSupported;
    case DM::FEAT_UI_FINSHING_FOLD:
    case DM::FEAT_UI_FINSHING_Z_FOLD:
      return m_bFoldSupported;
    case DM::FEAT_UI_FINSHING_NONE:
      return true;
    case DM::FEAT_UI_FINSHING_BOOKLET:
    case DM::FEAT_UI_FINSHING_BOOKLET_CREATION:
      return m_bBookletSupported;
    case DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE:
      return m_bSquareFoldSupported;
    case DM::FEAT_BOOKLET_TRIM_WIDTH:
      return m_bBookletTrimSupported;
    case DM::FEAT_TRIM_FINAL_HEIGHT:
      return m_bTrimFinalHeightSupported;
    case DM::FEAT_TRIM_POSITION_OFFSET:
      return m_bTrimPositionOffsetSupported;
    case DM::FEAT_PRIV_UI_PB_REF_EDGE:
      return m_bPerfectBindingSupported;
    case DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM:
      return false;
    default: break;
  }
  X_UNREACHABLE();
  return false;
}

namespace {

// A rule says that whenever the trigger condition holds, the target condition must hold too. To
// forbid a value, the target is therefore written as "not equal to" that value. The new definition
// is handed to a shared pointer at once.
void SfmAddRule(IConstraintsIntegratorMkII& ro, const Condition& kroTrigger, const Condition& kroTarget,
                const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

// Lets one condition cover several values of a feature: "not equal to" such a set excludes all of
// its members in a single rule.
ValSet SfmSet(DM::tagFeatureEnum eFeature, std::initializer_list<const char16_t*> il) {
  ValSet o;
  for (const char16_t* psz : il) o.Add(ValueId(SfmV(eFeature, psz)));
  return o;
}

}  // namespace

// Adds the rules that tie the interface choices to the installed units and to the enabling flags.
// It needs the lists filled by addSupportedFinishingUIFeatures, since a group whose list or flag
// is empty gets no rules of its own. For each unit the finisher database says what is possible,
// and what is not becomes a rule.
void UISimpleFinishingCapabilityManager::addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) {
  // The database must be loaded before the lookups below. Without product data the initialization
  // is not tried, and after a failure the method returns without adding a rule, so the choices
  // stay unrestricted by it.
  const bool bIsDatabaseInitialized = m_pProductData != nullptr && m_pFinisherDatabase->initialize(*m_pProductData);
  X_ASSERT((bIsDatabaseInitialized), u"Unable to initialize finisher database.");
  if (!bIsDatabaseInitialized || m_pSourceDataIntegratorInterfaces == nullptr || m_pFinishingHelper == nullptr) return;

  const SettingIdentifier koUnit(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                 DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL);
  const SettingIdentifier koPuncher(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                    DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL);
  const SettingIdentifier koTriFold(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                    DM::FEAT_INSTALLABLE_TRI_FOLD_ACTUAL);
  const SettingIdentifier koBookletModule(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                          DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL);
  std::vector<ValueId> vUnits;
  roCapabilities.GetSupportedValues(koUnit, vUnits);
  IConstraintsIntegratorMkII& roRules = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  // A finishing value with no interface value gets no rule: a rule against
  // "unspecified" would force a choice on the user.
  const auto kValueRule = [this](const SettingIdentifier& kroTrigger, DM::tagValueEnum eTrigger, DM::tagFeatureEnum eTarget,
                                 DM::tagValueEnum eValue) {
    if (eValue != DM::VAL_UNSPECIFIED) addUnsupportedValueConstraint(kroTrigger, eTrigger, eTarget, eValue);
  };

  if (m_bStapleSupported) {
    // The qualified name selects the base class's function, which takes a feature, the units and
    // the finishing values. It runs once for the menu and once for the staple list, so a staple a
    // unit lacks is excluded in both places.
    UIFinishingCapabilityManager::addCapabilityConstraints(DM::FEAT_UI_FINSHING_SIMPLE, vUnits,
                                                           m_vStapleValues);
    UIFinishingCapabilityManager::addCapabilityConstraints(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, vUnits,
                                                           m_vStapleValues);
  }

  if (m_bHolePunchSupported) {
    std::vector<ValueId> vPunchers;
    roCapabilities.GetSupportedValues(koPuncher, vPunchers);
    for (const ValueId& kroUnit : vPunchers) {
      const DM::tagValueEnum keUnit = kroUnit.GetValueEnum();
      const FinisherDBPunchEntry* kpoEntry = m_pFinisherDatabase->getPuncher(keUnit);
      // A unit the database does not know gets no rule, so it restricts nothing.
      if (kpoEntry == nullptr) continue;
      if (!kpoEntry->doesSupportPunch()) {
        // A unit that cannot punch loses the whole punch feature. The menu is shared with stapling
        // and folding, so there only its four punch entries are excluded one by one.
        addUnsupportedFeatureConstraint(koPuncher, keUnit, DM::FEAT_UI_FINSHING_HOLE_PUNCH);
        for (const char16_t* psz : {u"kvnd-90", u"kvnd-91", u"kvnd-92", u"kvnd-holepunch-on"})
          kValueRule(koPuncher, keUnit, DM::FEAT_UI_FINSHING_SIMPLE,
                     SfmV(DM::FEAT_UI_FINSHING_SIMPLE, psz));
        continue;
      }
      const bool kfPunchOn = kpoEntry->doesSupportPunchOn();
      for (const ValueId& kroPunch : m_vHolePunchValues) {
        // A unit with the generic punch keeps only that value, and the hole counts are excluded.
        // For other units each value is checked: with 2-hole and 3-hole offered and a unit that
        // supports only 3-hole, the 2-hole choice is excluded from the menu and the punch list.
        if (kfPunchOn ? kroPunch.GetValueEnum() == DM::VAL_FIN_HOLEPUNCH_ON : kpoEntry->doesSupportValue(kroPunch.GetValueEnum()))
          continue;
        kValueRule(koPuncher, keUnit, DM::FEAT_UI_FINSHING_SIMPLE,
                   roHelper.getUIValueForFinishingValue(kroPunch, DM::FEAT_UI_FINSHING_SIMPLE));
        kValueRule(koPuncher, keUnit, DM::FEAT_UI_FINSHING_HOLE_PUNCH,
                   roHelper.getUIValueForFinishingValue(kroPunch, DM::FEAT_ANY));
      }
      // The generic choice is excluded for units without it. This has to be done outside the loop,
      // because the menu lists "on" even when the product's values do not include the generic one.
      if (kfPunchOn) continue;
      kValueRule(koPuncher, keUnit, DM::FEAT_UI_FINSHING_HOLE_PUNCH,
                 SfmV(DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on"));
      kValueRule(koPuncher, keUnit, DM::FEAT_UI_FINSHING_SIMPLE,
                 SfmV(DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-holepunch-on"));
    }
  }

  const bool kfTriFoldOption = roCapabilities.IsSupported(koTriFold, true, true);
  const DM::tagValueEnum keFolding = SfmV(DM::FEAT_UI_FINSHING_SIMPLE, u"kvnd-folding");
  const Condition koNoFolding(ConstrainableFeature(DM::FEAT_UI_FINSHING_SIMPLE), DM::NOT_EQUAL_TO,
                              keFolding);
  const ConstrainableFeature koTriFoldFeature(koTriFold);
  const DM::tagValueEnum keTriFoldOut = SfmV(DM::FEAT_INSTALLABLE_TRI_FOLD_ACTUAL, u"not-installed");
  const ConditionOptions koTrueIfUnsupported(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
  // Without a separate tri-fold option the finisher itself decides which folds are possible, so
  // the rules hang on each finisher. With the option, or when no fold is offered, the other arm
  // applies.
  if (m_bFoldSupported && !kfTriFoldOption) {
    for (const ValueId& kroUnit : vUnits) {
      const DM::tagValueEnum keUnit = kroUnit.GetValueEnum();
      const FinisherDBEntry* kpoEntry = m_pFinisherDatabase->getFinisher(keUnit);
      if (kpoEntry == nullptr) continue;
      // A finisher that cannot fold loses both fold features and the menu's folding entry. The
      // single fold values need no rules after that.
      if (!kpoEntry->doesSupportFold()) {
        addUnsupportedFeatureConstraint(koUnit, keUnit, DM::FEAT_UI_FINSHING_FOLD);
        addUnsupportedFeatureConstraint(koUnit, keUnit, DM::FEAT_UI_FINSHING_Z_FOLD);
        addUnsupportedValueConstraint(koUnit, keUnit, DM::FEAT_UI_FINSHING_SIMPLE, keFolding);
        continue;
      }
      for (const ValueId& kroFold : m_vFoldValues)
        if (!kpoEntry->doesSupportValue(kroFold.GetValueEnum()))
          kValueRule(koUnit, keUnit, DM::FEAT_UI_FINSHING_FOLD,
                     roHelper.getUIValueForFinishingValue(kroFold, DM::FEAT_UI_FINSHING_FOLD));
      // The "on" choice stands for one Z-fold value only when m_eZFoldValue is set. If the
      // finisher lacks that value, the choice is excluded from both fold fields and the Z-fold
      // feature is switched off for that finisher.
      if (m_eZFoldValue != DM::VAL_UNSPECIFIED && !kpoEntry->doesSupportValue(m_eZFoldValue)) {
        addUnsupportedValueConstraint(koUnit, keUnit, DM::FEAT_UI_FINSHING_Z_FOLD,
                                      SfmV(DM::FEAT_UI_FINSHING_Z_FOLD, u"kvnd-z-fold-on"));
        addUnsupportedValueConstraint(koUnit, keUnit, DM::FEAT_UI_FINSHING_FOLD,
                                      SfmV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on"));
        addUnsupportedFeatureConstraint(koUnit, keUnit, DM::FEAT_UI_FINSHING_Z_FOLD);
      }
    }
  } else {
    const Condition koTriFoldOut(koTriFoldFeature, DM::EQUAL_TO, keTriFoldOut);
    // Value "113" in the list implies that folding is supported, so the second arm is reached only
    // with a tri-fold option. The first arm also serves products that offer no fold.
    if (!SfmHas(m_vFoldValues, SfmFin(u"113"))) {
      if (!kfTriFoldOption) {
        // No fold is offered here, so the folding entry has to be excluded for good. The trigger
        // is chosen to hold whenever the page description language has a value or is itself
        // unsupported.
        SfmAddRule(roRules,
                   Condition(ConstrainableFeature(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO,
                             DM::VAL_UNSPECIFIED, koTrueIfUnsupported),
                   koNoFolding);
      } else if (m_pProductData == nullptr ||
                 !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SIMPLE_FOLDING_WITHOUT_TRI_FOLD,
                                                   m_pProductData->GetPrinterProductUniqueId())) {
        // Folding in the menu depends on the tri-fold unit being installed, except for the
        // products on the configured list, which keep the entry without it.
        SfmAddRule(roRules, koTriFoldOut, koNoFolding);
      }
    } else {
      SfmAddRule(roRules,
                 Condition(ConstrainableFeature(koUnit), DM::NOT_EQUAL_TO,
                           SfmSet(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL,
                                  {u"hvf-bm", u"office-finisher-booklet-maker", u"type-sb-booklet-maker",
                                   u"c-class-finisher-professional", u"booklet-finisher",
                                   u"c-type-finisher-booklet-maker", u"br-finisher-booklet-maker",
                                   u"office-finisher-staple-free-staple-booklet-maker"})) |
                     Condition(koTriFoldFeature, DM::EQUAL_TO, keTriFoldOut, koTrueIfUnsupported),
                 koNoFolding);
      // This finisher loses the four choices "1003", "1004", "kvnd-bifold-multi-staple" and
      // "kvnd-113"; the remaining folds depend on the tri-fold unit in the next rule.
      SfmAddRule(roRules,
                 Condition(ConstrainableFeature(koUnit), DM::EQUAL_TO,
                           SfmV(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, u"d-class-finisher")),
                 Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_FOLD), DM::NOT_EQUAL_TO,
                           SfmSet(DM::FEAT_UI_FINSHING_FOLD,
                                  {u"1003", u"1004", u"kvnd-bifold-multi-staple", u"kvnd-113"})));
      // Without the tri-fold unit these seven choices are excluded. Together with the four of the
      // rule above they cover all fold keywords that addSupportedFinishingUIFeatures can offer, so
      // a new fold keyword has to be placed in one of the two sets.
      SfmAddRule(
          roRules, koTriFoldOut,
          Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_FOLD), DM::NOT_EQUAL_TO,
                    SfmSet(DM::FEAT_UI_FINSHING_FOLD, {u"1000", u"1005", u"1001", u"1012",
                                                            u"kvnd-z-fold-on", u"kvnd-1008", u"kvnd-1011"})));
      SfmAddRule(roRules, koTriFoldOut,
                 Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD), DM::EQUAL_TO,
                           DM::VAL_UNSPECIFIED));
    }
    // Holds for the whole arm, with or without "113": the Z-fold field must stay unspecified while
    // the tri-fold unit is not installed. A printer that does not support the option is treated as
    // one without the unit.
    SfmAddRule(
        roRules, Condition(koTriFoldFeature, DM::EQUAL_TO, keTriFoldOut, koTrueIfUnsupported),
        Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_Z_FOLD), DM::EQUAL_TO, DM::VAL_UNSPECIFIED));
  }

  if (!m_vBookletValues.empty()) {
    // If the booklet unit is an option of its own, it alone decides, and one pair of rules for
    // "not-installed" is enough. Otherwise each finisher is asked, as for folding.
    if (m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(koBookletModule, true, true)) {
      const DM::tagValueEnum keOut = SfmV(DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL, u"not-installed");
      addUnsupportedFeatureConstraint(koBookletModule, keOut, DM::FEAT_UI_FINSHING_BOOKLET);
      addUnsupportedFeatureConstraint(koBookletModule, keOut, DM::FEAT_UI_FINSHING_BOOKLET_CREATION);
    } else {
      for (const ValueId& kroUnit : vUnits) {
        const DM::tagValueEnum keUnit = kroUnit.GetValueEnum();
        const FinisherDBEntry* kpoEntry = m_pFinisherDatabase->getFinisher(keUnit);
        if (kpoEntry == nullptr) continue;
        // A finisher without booklet support loses the booklet field and the booklet creation
        // feature. One with partial support loses only the booklet values it lacks.
        if (!kpoEntry->doesSupportBooklet()) {
          addUnsupportedFeatureConstraint(koUnit, keUnit, DM::FEAT_UI_FINSHING_BOOKLET);
          addUnsupportedFeatureConstraint(koUnit, keUnit, DM::FEAT_UI_FINSHING_BOOKLET_CREATION);
          continue;
        }
        for (const ValueId& kroBooklet : m_vBookletValues)
          if (!kpoEntry->doesSupportValue(kroBooklet.GetValueEnum()))
            kValueRule(koUnit, keUnit, DM::FEAT_UI_FINSHING_BOOKLET,
                       roHelper.getUIValueForFinishingValue(kroBooklet, DM::FEAT_UI_FINSHING_BOOKLET));
      }
    }
  }

  const std::pair<DM::tagFeatureEnum, const char16_t*> kaEnabling[] = {
      {DM::FEAT_PRIV_UI_1_STAPLE_ENABLED, u"kvnd-20"},
      {DM::FEAT_PRIV_UI_2_STAPLE_ENABLED, u"kvnd-28"},
      {DM::FEAT_PRIV_UI_4_STAPLE_ENABLED, u"kvnd-2000"},
      {DM::FEAT_PRIV_UI_MULTIPLE_STAPLE_ENABLED, u"kvnd-2001"},
      {DM::FEAT_PRIV_UI_1_STAPLE_FREE_STAPLE_ENABLED, u"kvnd-259"},
      {DM::FEAT_PRIV_UI_2_STAPLE_FREE_STAPLE_ENABLED, u"kvnd-263"},
      {DM::FEAT_PRIV_UI_2_HOLEPUNCH_ENABLED, u"kvnd-90"},
      {DM::FEAT_PRIV_UI_3_HOLEPUNCH_ENABLED, u"kvnd-91"},
      {DM::FEAT_PRIV_UI_4_HOLEPUNCH_ENABLED, u"kvnd-92"},
      {DM::FEAT_PRIV_UI_HOLEPUNCH_ON_ENABLED, u"kvnd-holepunch-on"}};
  // Each flag excludes one menu entry while it is false: with FEAT_PRIV_UI_2_STAPLE_ENABLED false,
  // the menu cannot be "kvnd-28". The defaults written by addSupportedFinishingUIFeatures are
  // true, so none of these rules applies at the start. They bind the menu only, not the staple or
  // punch field.
  for (const auto& kro : kaEnabling)
    SfmAddRule(roRules, Condition(ConstrainableFeature(kro.first), DM::EQUAL_TO, false),
               Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_SIMPLE), DM::NOT_EQUAL_TO,
                         SfmV(DM::FEAT_UI_FINSHING_SIMPLE, kro.second)));
  // The remaining enabling flag acts on the Z-fold field instead of the menu and passes an option
  // of its own to the rule, which is why it is not in the table above.
  SfmAddRule(
      roRules,
      Condition(ConstrainableFeature(DM::FEAT_PRIV_UI_ZFOLD_HALFSHEET_ON_ENABLED), DM::EQUAL_TO, false),
      Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_Z_FOLD), DM::NOT_EQUAL_TO,
                SfmV(DM::FEAT_UI_FINSHING_Z_FOLD, u"kvnd-z-fold-on")),
      ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS));
}
