/*
 * Translates between the finishing values a device offers and the separate staple, punch, fold,
 * bind and booklet features shown to the user. addSupportedFinishingUIFeatures comes first: it
 * creates the helper, records what is offered in flags and value lists, and declares the matching
 * UI features. addCapabilityConstraints then uses those flags and lists with the finisher database
 * to rule out what a finisher or punch unit cannot do. initializeCurrentSettings attaches the
 * feature services, drops trimming capabilities of units that are not installed, and calls
 * updateFinishingUIFeatures, which derives the UI features from the current finishing list and
 * finishing collection.
 */
#include "UIAdvancedFinishingCapabilityManager.h"

#include <string>

#include "BooleanFeatureRef.h"
#include "CXString.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FinisherDBEntry.h"
#include "FinisherDBPunchEntry.h"
#include "FinisherDatabase.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdvancedFinishingHelper.h"
#include "UIAdvancedFinishingIds.h"

namespace DM = DataModelIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

// Finishing values are named here by their number written as text, such as "20", and resolved to
// the enum for FEAT_FINISHINGS.
DM::tagValueEnum AfmFin(const char16_t* psz) { return AID::Value(DM::FEAT_FINISHINGS, psz); }

bool AfmIsOneOf(DM::tagValueEnum e, std::initializer_list<const char16_t*> il) {
  for (const char16_t* p : il)
    if (e == AfmFin(p)) return true;
  return false;
}

// The product's unique id, from a product description of its own.
CXString AfmProductUniqueId(ProductData* pProduct) {
  // A null product gives an empty id, which AfmListedNoCase reports as not listed.
  if (pProduct == nullptr) return CXString();
  ProductData oProduct(pProduct->GetAssociatedPrinterHandle(), CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  return oProduct.GetPrinterProductUniqueId();
}

// Listed codes are compared without regard to case.
bool AfmListedNoCase(ConfiguredProductCodes::ListEnum eList, const CXString& krcsId) {
  if (krcsId.IsEmpty()) return false;
  CXString csUpper(krcsId);
  csUpper.MakeUpper();
  // The id is looked up as written and then in upper case, and one hit is enough: "Ab1" is tried
  // as "Ab1" and "AB1". The upper-casing works on a copy, so the caller's string stays as it was.
  return ConfiguredProductCodes::IsListed(eList, krcsId) || ConfiguredProductCodes::IsListed(eList, csUpper);
}

}  // namespace

UIAdvancedFinishingCapabilityManager::UIAdvancedFinishingCapabilityManager(ProductData* pProductData)
    : UIFinishingCapabilityManager(pProductData) {}

UIAdvancedFinishingCapabilityManager::~UIAdvancedFinishingCapabilityManager() = default;

UIFinishingHelper* UIAdvancedFinishingCapabilityManager::createFinishingHelper() {
  // The helper receives the stored integrator interfaces and a pointer back to this manager, so
  // m_pSourceDataIntegratorInterfaces must be set before this is called.
  return new UIAdvancedFinishingHelper(m_pSourceDataIntegratorInterfaces, this);
}

// Two values are equal here when their enums are equal; an empty list gives false.
bool UIAdvancedFinishingCapabilityManager::listHasValue(const std::vector<ValueId>& krvList, ValueId oValue) {
  for (const ValueId& kro : krvList)
    if (kro.GetValueEnum() == oValue.GetValueEnum()) return true;
  return false;
}

// Works in three stages: sort the offered values into flags and lists, declare a UI feature with
// its options for what was found, then look into the job's finishing collection for trimming,
// square fold, templates and perfect binding. The flags set on the way are what isFeatureSupported
// and addCapabilityConstraints go by later.
void UIAdvancedFinishingCapabilityManager::addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  // Set before createFinishingHelper, which hands this pointer to the helper; the helper in turn
  // is needed for the option lists below.
  m_pSourceDataIntegratorInterfaces = &roInterfaces;
  m_pFinishingHelper = createFinishingHelper();
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  const SettingIdentifier koJob(DM::FEAT_JOB);
  // Declared in batches (one store and one notification round each); a
  // batch is flushed before anything that may read the job's supported
  // features or write a default.
  FeatureIdList oDeclared;
  // This only queues the feature. Nothing reaches the capabilities until kfnFlush runs, so a new
  // declaration needs a flush somewhere after it.
  const auto kfnDeclare = [&](DM::tagFeatureEnum e) { oDeclared.AddFeature(e); };
  const auto kfnFlush = [&]() {
    if (oDeclared.GetNumberOfFeatures() == 0) return;
    roCaps.AddListOfFeaturesSupportedCapability(koJob, oDeclared, true);
    // The queue is emptied so that the next flush does not declare the same features again.
    oDeclared = FeatureIdList();
  };
  const auto kfnOptions = [&](DM::tagFeatureEnum e, const std::vector<ValueId>& krv) {
    // Options are stored at once, unlike declarations, which wait for the next flush.
    roCaps.AddOptionsCapability(SettingIdentifier(e), krv, true);
  };

  std::vector<ValueId> vOffered;
  roCaps.GetSupportedValues(SettingIdentifier(DM::FEAT_FINISHINGS), vOffered);
  bool fPunchPositions = false;
  int iBindCount = 0;
  // The branches test disjoint sets of numbers, so a value lands in one of them at most. Values
  // with no branch, 113 for example, set no flag here and are looked up in vOffered later.
  for (const ValueId& kro : vOffered) {
    const DM::tagValueEnum ke = kro.GetValueEnum();
    // The booklet maker is an on/off feature without options, so it can be declared right here
    // instead of after the loop.
    if (ke == AfmFin(u"13")) {
      m_bBookletMakerOffered = true;
      kfnDeclare(DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
    } else if (AfmIsOneOf(ke, {u"20", u"21", u"22", u"23"})) {
      m_vOneStapleValues.push_back(kro);
      m_bOneStapleOffered = true;
    } else if (AfmIsOneOf(ke, {u"28", u"29", u"30", u"31"})) {
      m_vTwoStapleValues.push_back(kro);
      m_bTwoStaplesOffered = true;
    } else if (AfmIsOneOf(ke, {u"32", u"33", u"34", u"35"})) {
      m_vCenterStapleValues.push_back(kro);
      m_bCenterStapleOffered = true;
    } else if (AfmIsOneOf(ke, {u"40", u"41", u"42", u"43"})) {
      m_vFourStapleValues.push_back(kro);
      m_bFourStaplesOffered = true;
    } else if (AfmIsOneOf(ke, {u"93", u"94", u"95", u"96"})) {
      // 93 to 96 say where the holes go and 90 to 92 how many there are. A punch feature needs
      // both, so the positions are only noted here.
      fPunchPositions = true;
    } else if (ke == AfmFin(u"90")) {
      m_bTwoHolePunchOffered = true;
    } else if (ke == AfmFin(u"91")) {
      m_bThreeHolePunchOffered = true;
    } else if (ke == AfmFin(u"92")) {
      m_bFourHolePunchOffered = true;
    } else if (AfmIsOneOf(ke, {u"255", u"257", u"254", u"256"})) {
      m_bCoilPunchOffered = true;
    } else if (AfmIsOneOf(ke, {u"1011", u"1008"})) {
      // These two are folds like the ones below, but they also turn on the extra Z-fold option
      // added to the fold feature later.
      m_vFoldValues.push_back(kro);
      m_bFoldOffered = true;
      m_bZFoldOffered = true;
    } else if (AfmIsOneOf(ke, {u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"})) {
      m_vFoldValues.push_back(kro);
      m_bFoldOffered = true;
    } else if (AfmIsOneOf(ke, {u"50", u"52"})) {
      m_vBindValues.push_back(kro);
      m_bBindOffered = true;
      // Counts the bind values found, because the bind feature is declared only when there is more
      // than one.
      ++iBindCount;
    } else if (ke == AfmFin(u"110")) {
      m_vBookletValues.push_back(kro);
      m_bBookletSupported = true;
    } else if (ke == AfmFin(u"111")) {
      // 111 is both a booklet and a fold value, so it enters both lists. It does not set
      // m_bFoldOffered; that takes one of the folds numbered 1000 and up.
      m_vBookletValues.push_back(kro);
      m_vFoldValues.push_back(kro);
      m_bBookletSupported = true;
    }
  }

  // This controller family gets neither the printer-default feature nor the slip-sheet feature.
  // Without product data the controller counts as another family and gets both, the slip sheet
  // subject to separator-sheet support.
  const bool kfFennick =
      m_pProductData != nullptr && m_pProductData->GetControllerFamily(true) ==
                                       AID::Value(DM::FEAT_PRINTER_CONTROLLER_FAMILY, u"kvnd-fennick");
  if (!kfFennick) {
    kfnDeclare(DM::FEAT_UI_FINSHING_PRINTER_DEF);
    // Flushed so that the job already has the feature when it is marked as required on the next
    // line.
    kfnFlush();
    roCaps.AddRequiredFeatureCapability(koJob, FeatureId(DM::FEAT_UI_FINSHING_PRINTER_DEF), true);
  }
  kfnDeclare(DM::FEAT_UI_FINSHING_NONE);
  kfnFlush();
  // Printer default starts switched on; updateFinishingUIFeatures turns it off as soon as some
  // finishing is chosen.
  if (!kfFennick)
    roInterfaces.GetDefaultSettings()
        .GetBooleanFeature(FeatureId(DM::FEAT_UI_FINSHING_PRINTER_DEF))
        .SetValue(true);

  // Fetched once and kept alive by the shared pointer. Below it is asked only about
  // FEAT_SEPARATOR_SHEETS and FEAT_FINISHINGS_COL, which this method does not declare itself, so
  // later batches do not matter to it.
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoJob = roCaps.GetSupportedFeatures(koJob, true);
  const auto kfnInSet = [](const OdqSharedPtr<SharedFeatureIdIndexedSets>& kshpo, DM::tagFeatureEnum e) {
    // A missing set counts as one without the feature, so callers need no null check.
    return kshpo.get() != nullptr && kshpo->IsFeatureIdInAnySet(FeatureId(e));
  };

  // The offered values' counterparts, in the fixed order of each feature.
  const auto kfnCounterparts = [&](DM::tagFeatureEnum eUI, std::initializer_list<const char16_t*> il) {
    // The result follows the order of the argument list, not the order in which the device
    // reported its values. With 22 and 20 offered and the list 20, 21, 22, 23, the result holds
    // the counterpart of 20 and then that of 22.
    std::vector<ValueId> v;
    for (const char16_t* p : il)
      if (listHasValue(vOffered, ValueId(AfmFin(p))))
        v.emplace_back(m_pFinishingHelper->getUIValueForFinishingValue(ValueId(AfmFin(p)), DM::FEAT_ANY));
    (void)eUI;
    return v;
  };
  if (m_bOneStapleOffered) {
    kfnDeclare(DM::FEAT_UI_FINSHING_1_STAPLE);
    kfnOptions(DM::FEAT_UI_FINSHING_1_STAPLE,
               kfnCounterparts(DM::FEAT_UI_FINSHING_1_STAPLE, {u"20", u"21", u"22", u"23"}));
  }
  if (m_bCenterStapleOffered) {
    kfnDeclare(DM::FEAT_UI_FINSHING_CENTER_STAPLE);
    // The lists for centre staples, two staples, four staples and hole positions put their last
    // two numbers in swapped order. This is the order in which the options are handed over, so
    // sorting the numbers would change it.
    kfnOptions(DM::FEAT_UI_FINSHING_CENTER_STAPLE,
               kfnCounterparts(DM::FEAT_UI_FINSHING_CENTER_STAPLE, {u"32", u"33", u"35", u"34"}));
  }
  if (m_bTwoStaplesOffered) {
    kfnDeclare(DM::FEAT_UI_FINSHING_2_STAPLES);
    kfnOptions(DM::FEAT_UI_FINSHING_2_STAPLES,
               kfnCounterparts(DM::FEAT_UI_FINSHING_2_STAPLES, {u"28", u"29", u"31", u"30"}));
  }
  if (m_bFourStaplesOffered) {
    kfnDeclare(DM::FEAT_UI_FINSHING_4_STAPLES);
    kfnOptions(DM::FEAT_UI_FINSHING_4_STAPLES,
               kfnCounterparts(DM::FEAT_UI_FINSHING_4_STAPLES, {u"40", u"41", u"43", u"42"}));
  }
  if (m_bCoilPunchOffered) {
    kfnDeclare(DM::FEAT_UI_COIL_PUNCH);
    kfnOptions(DM::FEAT_UI_COIL_PUNCH,
               kfnCounterparts(DM::FEAT_UI_COIL_PUNCH, {u"255", u"257", u"254", u"256"}));
  }
  // The three hole counts share one position list, built once. Hole counts offered without any
  // position value declare no punch feature.
  if (fPunchPositions) {
    const std::vector<ValueId> kvPositions =
        kfnCounterparts(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, {u"93", u"94", u"96", u"95"});
    const struct {
      bool fOffered;
      DM::tagFeatureEnum e;
    } kaPunches[] = {{m_bTwoHolePunchOffered, DM::FEAT_UI_FINSHING_2_HOLE_PUNCH},
                     {m_bThreeHolePunchOffered, DM::FEAT_UI_FINSHING_3_HOLE_PUNCH},
                     {m_bFourHolePunchOffered, DM::FEAT_UI_FINSHING_4_HOLE_PUNCH}};
    for (const auto& kro : kaPunches) {
      // The positions apply to all hole counts, so the count's own flag decides whether its
      // feature appears.
      if (!kro.fOffered) continue;
      kfnDeclare(kro.e);
      kfnOptions(kro.e, kvPositions);
    }
  }
  if (m_bFoldOffered) {
    kfnDeclare(DM::FEAT_UI_FINSHING_FOLD);
    // The order is fixed: stapled bifold, 113, the plain folds, then the Z folds. If the device
    // offers 1011, 1000 and 111, the options are kvnd-bifold-multi-staple, the counterpart of
    // 1000, the counterpart of 1011 and kvnd-z-fold-on.
    std::vector<ValueId> v;
    if (listHasValue(vOffered, ValueId(AfmFin(u"111"))))
      v.emplace_back(AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple"));
    if (listHasValue(vOffered, ValueId(AfmFin(u"113"))))
      v.emplace_back(AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-113"));
    for (const ValueId& kro : kfnCounterparts(DM::FEAT_UI_FINSHING_FOLD,
                                              {u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"}))
      v.push_back(kro);
    if (m_bZFoldOffered) {
      for (const ValueId& kro : kfnCounterparts(DM::FEAT_UI_FINSHING_FOLD, {u"1011", u"1008"}))
        v.push_back(kro);
      // This option is added on top of the counterparts of 1011 and 1008, once, whichever of the
      // two is offered.
      v.emplace_back(AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on"));
    }
    kfnOptions(DM::FEAT_UI_FINSHING_FOLD, v);
  }
  if (m_bBookletSupported) {
    kfnDeclare(DM::FEAT_UI_FINSHING_BOOKLET_CREATION);
    kfnDeclare(DM::FEAT_UI_FINSHING_BOOKLET);
    // The layout option is present whenever booklets are supported, and 111 and 110 follow only if
    // offered. A device with 110 alone gets kvnd-booklet-layout and kvnd-110.
    std::vector<ValueId> v{ValueId(AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-booklet-layout"))};
    if (listHasValue(vOffered, ValueId(AfmFin(u"111"))))
      v.emplace_back(AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111"));
    if (listHasValue(vOffered, ValueId(AfmFin(u"110"))))
      v.emplace_back(AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110"));
    kfnOptions(DM::FEAT_UI_FINSHING_BOOKLET, v);
  }
  if (m_bBindOffered) {
    X_ASSERT((iBindCount > 1),
             u"Unexpected condition - this device/finisher only supports bind left or bind right, but not both.");
    // With one side only there is nothing to choose, so no feature is declared: 50 alone gives a
    // count of 1 and stops here.
    if (iBindCount > 1) {
      kfnDeclare(DM::FEAT_UI_FINSHING_BIND);
      kfnOptions(DM::FEAT_UI_FINSHING_BIND,
                 kfnCounterparts(DM::FEAT_UI_FINSHING_BIND, {u"50", u"52"}));
    }
  }

  const std::vector<ValueId> kvUnits{
      ValueId(AID::Value(DM::FEAT_UI_BOOKLET_TRIM_UNITS, u"drv-units-inches")),
      ValueId(AID::Value(DM::FEAT_UI_BOOKLET_TRIM_UNITS, u"drv-units-millimeters"))};
  // Sends everything queued since the early flush, before the nested collections are queried
  // below.
  kfnFlush();
  if (kfnInSet(kshpoJob, DM::FEAT_SEPARATOR_SHEETS)) {
    // The flag is set for all controller families, while the slip-sheet feature itself depends on
    // the family.
    m_bSeparatorSheetsSupported = true;
    if (!kfFennick) kfnDeclare(DM::FEAT_UI_FINSHING_SLIPSHEET);
  }
  // Nested collections are read one level at a time, and a level is queried only if the one above
  // it contains it. The outer settings are addressed by one feature, the inner ones by the path
  // from FEAT_FINISHINGS_COL.
  if (kfnInSet(kshpoJob, DM::FEAT_FINISHINGS_COL)) {
    const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoCol =
        roCaps.GetSupportedFeatures(SettingIdentifier(DM::FEAT_FINISHINGS_COL), false);
    m_bFinishingTemplateSupported = kfnInSet(kshpoCol, DM::FEAT_FINISHING_TEMPLATE);
    if (kfnInSet(kshpoCol, DM::FEAT_PERFECT_BINDING)) m_bPerfectBindingSupported = true;
    if (kfnInSet(kshpoCol, DM::FEAT_BOOKLET_MAKING)) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoBooklet = roCaps.GetSupportedFeatures(
          SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING), false);
      if (kfnInSet(kshpoBooklet, DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE)) {
        m_bSquareFoldSupported = true;
        kfnDeclare(DM::FEAT_UI_SQUARE_FOLD);
        // The feature has to be in the job before it is marked as required and before its default
        // is written. Square fold starts switched off.
        kfnFlush();
        roCaps.AddRequiredFeatureCapability(koJob, FeatureId(DM::FEAT_UI_SQUARE_FOLD), true);
        roInterfaces.GetDefaultSettings()
            .GetBooleanFeature(FeatureId(DM::FEAT_UI_SQUARE_FOLD))
            .SetValue(false);
      }
      if (kfnInSet(kshpoBooklet, DM::FEAT_BOOKLET_TRIM_WIDTH)) {
        m_bBookletTrimSupported = true;
        kfnDeclare(DM::FEAT_UI_BOOKLET_TRIM_UNITS);
        kfnOptions(DM::FEAT_UI_BOOKLET_TRIM_UNITS, kvUnits);
      }
    }
    if (kfnInSet(kshpoCol, DM::FEAT_TRIMMING_COL)) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoTrim = roCaps.GetSupportedFeatures(
          SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL), false);
      // The unit values are resolved for the feature passed in, so the three unit features do not
      // share one list. FEAT_UI_BOOKLET_TRIM_UNITS can be declared up to three times in a run, for
      // trim width, final height and offset, with the same two options.
      const auto kfnUnits = [&](DM::tagFeatureEnum e) {
        kfnDeclare(e);
        std::vector<ValueId> v{ValueId(AID::Value(e, u"drv-units-inches")), ValueId(AID::Value(e, u"drv-units-millimeters"))};
        kfnOptions(e, v);
      };
      if (kfnInSet(kshpoTrim, DM::FEAT_TRIM_FINAL_HEIGHT)) {
        m_bTrimHeightSupported = true;
        kfnUnits(DM::FEAT_UI_BOOKLET_TRIM_UNITS);
        kfnDeclare(DM::FEAT_UI_TRIM_FEED_EDGE);
        const ValueId koLong(AID::Value(DM::FEAT_UI_TRIM_FEED_EDGE, u"Long Edge Feed"));
        kfnOptions(DM::FEAT_UI_TRIM_FEED_EDGE,
                   {koLong, ValueId(AID::Value(DM::FEAT_UI_TRIM_FEED_EDGE, u"Short Edge Feed"))});
        // Flushed because the default for the feed edge is written next; long edge feed is the
        // starting value.
        kfnFlush();
        roInterfaces.GetDefaultSettings()
            .GetOptionFeature(FeatureId(DM::FEAT_UI_TRIM_FEED_EDGE))
            .SetValue(koLong, true, false);
        kfnUnits(DM::FEAT_UI_TRIMMING_DIALOG_UNITS);
        kfnUnits(DM::FEAT_UI_TRIMMING_PAD_DIALOG_UNITS);
      }
      if (kfnInSet(kshpoTrim, DM::FEAT_TRIM_POSITION_OFFSET)) {
        m_bTrimOffsetSupported = true;
        kfnUnits(DM::FEAT_UI_BOOKLET_TRIM_UNITS);
        kfnUnits(DM::FEAT_UI_TRIMMING_DIALOG_UNITS);
        kfnUnits(DM::FEAT_UI_TRIMMING_PAD_DIALOG_UNITS);
      }
    }
  }
  // The branch feature is declared for any device and has a single option, which
  // initializeCurrentSettings selects when the product reports a finisher type.
  kfnDeclare(DM::FEAT_UI_FINSHING_BRANCH);
  kfnOptions(DM::FEAT_UI_FINSHING_BRANCH,
             {ValueId(AID::Value(DM::FEAT_UI_FINSHING_BRANCH, u"kvnd-branch-zid-menu"))});
  // Without this last flush, the branch feature and whatever was queued since the previous flush,
  // such as trim units, would never be declared.
  kfnFlush();
}

// Goes through a fixed list without consulting the flags, so it also asks for the removal of
// features that were not declared for this device.
void UIAdvancedFinishingCapabilityManager::removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  for (DM::tagFeatureEnum e :
       {DM::FEAT_UI_FINSHING_BRANCH, DM::FEAT_UI_FINSHING_BOOKLET_MAKER,
        DM::FEAT_UI_FINSHING_PRINTER_DEF, DM::FEAT_UI_FINSHING_NONE,
        DM::FEAT_UI_FINSHING_1_STAPLE, DM::FEAT_UI_FINSHING_CENTER_STAPLE,
        DM::FEAT_UI_FINSHING_2_STAPLES, DM::FEAT_UI_FINSHING_4_STAPLES,
        DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::FEAT_UI_FINSHING_3_HOLE_PUNCH,
        DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, DM::FEAT_UI_COIL_PUNCH, DM::FEAT_UI_FINSHING_FOLD,
        DM::FEAT_UI_FINSHING_BOOKLET, DM::FEAT_UI_FINSHING_BOOKLET_CREATION,
        DM::FEAT_UI_FINSHING_BIND, DM::FEAT_UI_FINSHING_SLIPSHEET})
    roCaps.RemoveFeatureCapability(SettingIdentifier(e));
}

// Expects addSupportedFinishingUIFeatures to have run, since that creates the helper and stores
// the integrator interfaces. Where either is missing, the steps that need it are skipped.
void UIAdvancedFinishingCapabilityManager::initializeCurrentSettings(FeatureServices& roFeatureServices) {
  // Stored first, because updateFinishingUIFeatures returns at once without it.
  m_pFeatureServices = &roFeatureServices;
  if (m_pFinishingHelper != nullptr) m_pFinishingHelper->setFeatureServices(roFeatureServices);
  DataModelFeatureServices* poServices = AID::Services(&roFeatureServices);
  if (m_pSourceDataIntegratorInterfaces != nullptr && poServices != nullptr) {
    ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
    // Reads the installed state of one unit. Only the explicit value not-installed counts; a unit
    // with another value, unspecified included, keeps its capabilities.
    const auto kfnNotInstalled = [&](DM::tagFeatureEnum eUnit) {
      return poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, eUnit))
                 .GetValue()
                 .GetValueEnum() == AID::Value(eUnit, u"not-installed");
    };
    if (kfnNotInstalled(DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL))
      roCaps.RemoveFeatureCapability(SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                                                       DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE));
    // The two-sided trimmer serves several settings, and the same feature can sit under more than
    // one parent: the top and bottom trim switch is removed from the trimming collection, booklet
    // making, the job and pad printing. Each path is a setting of its own, so a new parent needs
    // its own entry.
    if (kfnNotInstalled(DM::FEAT_INSTALLABLE_TWO_SIDED_TRIMMER_ACTUAL)) {
      const SettingIdentifier kaoTrim[] = {
          SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL,
                            DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM),
          SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                            DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM),
          SettingIdentifier(DM::FEAT_JOB, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM),
          SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM),
          SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_FINAL_HEIGHT),
          SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_POSITION_OFFSET),
          SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                            DM::FEAT_UI_BOOKLET_TRIM_HEIGHT),
          SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                            DM::FEAT_UI_BOOKLET_TRIM_POSITION),
          SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_UI_BOOKLET_TRIM_HEIGHT),
          SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_UI_BOOKLET_TRIM_POSITION),
      };
      for (const SettingIdentifier& kro : kaoTrim) roCaps.RemoveFeatureCapability(kro);
    }
  }
  if (m_pProductData != nullptr && m_pProductData->GetFinisherType() && m_pFinishingHelper != nullptr)
    m_pFinishingHelper->setOptionValueIfSupported(
        DM::FEAT_UI_FINSHING_BRANCH,
        AID::Value(DM::FEAT_UI_FINSHING_BRANCH, u"kvnd-branch-zid-menu"));
  // Nothing is cleared at this point, so features the finishing list does not mention keep the
  // values they have.
  updateFinishingUIFeatures(false);
}

// fBifold selects the 111 treatment, otherwise 110 applies; fLayoutOn decides whether the driver
// or the application imposes the pages. The helper and the services are dereferenced without a
// check, which updateFinishingUIFeatures, the caller here, has already made.
void UIAdvancedFinishingCapabilityManager::applyBookletFinishing(bool fBifold, bool fLayoutOn) {
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const DM::tagValueEnum keDriver =
      AID::Value(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT, u"kvnd-priv-ui-imposed-by-driver");
  const DM::tagValueEnum keApp =
      AID::Value(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT, u"kvnd-priv-ui-pre-imposed-by-app");
  if (fBifold) {
    // Read before the options below are written, so the choice rests on the value from before
    // those writes.
    const DM::tagValueEnum keFoldSelected =
        ro.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_BOOKLET_FOLD_SELECTED))
            .GetValue()
            .GetValueEnum();
    if (fLayoutOn) {
      roHelper.setOptionValueIfSupported(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT, keDriver);
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_BOOKLET,
                                         AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111"));
    } else {
      // With the layout off, 111 can appear in either of two places. If the fold selection is
      // fold-on it becomes the booklet option kvnd-111; otherwise it becomes the fold option
      // kvnd-bifold-multi-staple and the booklet option is not written.
      roHelper.setOptionValueIfSupported(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT, keApp);
      if (keFoldSelected == AID::Value(DM::FEAT_UI_BOOKLET_FOLD_SELECTED, u"fold-on"))
        roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_BOOKLET,
                                           AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111"));
      else
        roHelper.setOptionValueIfSupported(
            DM::FEAT_UI_FINSHING_FOLD,
            AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple"));
    }
    return;
  }
  // For 110 the booklet option is the same with the layout on or off; only the imposition choice
  // below differs.
  roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_BOOKLET,
                                     AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110"));
  roHelper.setOptionValueIfSupported(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT,
                                     fLayoutOn ? keDriver : keApp);
}

// Derives the UI features from the model, never the other way round. The steps run from general to
// specific: booklet layout, the finishing list, separator sheets, the finishing collection, and
// finally the printer default, which depends on what the others found.
void UIAdvancedFinishingCapabilityManager::updateFinishingUIFeatures(bool fClearFirst) {
  // Before the current settings exist there is nothing to read or write.
  if (AID::Services(m_pFeatureServices) == nullptr || m_pFinishingHelper == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  // The list is read before the clearing, which would empty it through the
  // page's rules and lose an imported choice.
  normalizeValueList(ro.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS)));
  // A copy of the list, so the writes in the loop below cannot change what is being walked
  // through.
  const std::vector<ValueId> kvFinishings =
      finishingValues(ro.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS)));
  if (fClearFirst) clearFinishingUIFeatures();
  const auto kfnBool = [&ro](DM::tagFeatureEnum e, bool f) { ro.GetBooleanFeature(SettingIdentifier(e)).SetValue(f); };

  bool fLayoutOn = false;
  // The support check comes first because the read is made with E_ASSERT_IF_UNSUPPORTED. If the
  // feature is unsupported or the read fails, the layout counts as off.
  if (ro.IsFeatureSupported(SettingIdentifier(DM::FEAT_BOOKLET), true)) {
    bool f = false;
    if (ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET))
            .GetValue(f, DM::E_ASSERT_IF_UNSUPPORTED))
      fLayoutOn = f;
  }
  // Written ahead of the loop on purpose of order: 111 or 110 in the list writes the same feature
  // afterwards and replaces this value. With neither in the list, kvnd-booklet-layout stays.
  if (fLayoutOn)
    roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_BOOKLET,
                                       AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-booklet-layout"));
  const SettingIdentifier koSquareFoldType(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                                           DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE);
  // This only switches square fold on. Switching it off is left to clearFinishingUIFeatures, so
  // without fClearFirst an earlier choice remains.
  if (ro.IsFeatureSupported(koSquareFoldType, true) &&
      ro.GetOptionFeature(koSquareFoldType).GetValue().GetValueEnum() != DM::VAL_UNSPECIFIED)
    kfnBool(DM::FEAT_UI_SQUARE_FOLD, true);

  const unsigned int kuiItems = static_cast<unsigned int>(kvFinishings.size());
  // Hole count and position are two separate list entries that may come in either order, so they
  // are collected here and joined after the loop. The list 94, 90 ends as the two-hole feature set
  // to the counterpart of 94.
  DM::tagFeatureEnum ePunchFeature = DM::FEAT_ANY;
  DM::tagValueEnum ePunchPosition = DM::VAL_UNSPECIFIED;
  // If two entries belong to the same feature, such as 20 and 22, both are written and the later
  // one comes last.
  for (unsigned int ui = 0; ui < kuiItems; ++ui) {
    const ValueId koValue = kvFinishings[ui];
    const DM::tagValueEnum ke = koValue.GetValueEnum();
    // A lambda, so the helper is asked only in the branches that have a counterpart to set.
    const auto kfnCounterpart = [&] { return roHelper.getUIValueForFinishingValue(koValue, DM::FEAT_ANY); };
    if (ke == AfmFin(u"3")) {
      kfnBool(DM::FEAT_UI_FINSHING_NONE, true);
    } else if (ke == AfmFin(u"13")) {
      kfnBool(DM::FEAT_UI_FINSHING_BOOKLET_MAKER, true);
    } else if (AfmIsOneOf(ke, {u"20", u"21", u"22", u"23"})) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_1_STAPLE, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"32", u"33", u"34", u"35"})) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_CENTER_STAPLE, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"28", u"29", u"30", u"31"})) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_2_STAPLES, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"40", u"41", u"42", u"43"})) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_4_STAPLES, kfnCounterpart());
    } else if (ke == AfmFin(u"90")) {
      ePunchFeature = DM::FEAT_UI_FINSHING_2_HOLE_PUNCH;
    } else if (ke == AfmFin(u"91")) {
      ePunchFeature = DM::FEAT_UI_FINSHING_3_HOLE_PUNCH;
    } else if (ke == AfmFin(u"92")) {
      ePunchFeature = DM::FEAT_UI_FINSHING_4_HOLE_PUNCH;
    } else if (AfmIsOneOf(ke, {u"93", u"94", u"95", u"96"})) {
      ePunchPosition = kfnCounterpart();
    } else if (AfmIsOneOf(ke, {u"255", u"257", u"254", u"256"})) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_COIL_PUNCH, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"50", u"52"})) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_BIND, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"1011", u"1008", u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"})) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_FOLD, kfnCounterpart());
    } else if (ke == AfmFin(u"111")) {
      // 111 and 110 can touch the booklet, fold and layout options together, so they go through
      // applyBookletFinishing instead of a plain counterpart.
      applyBookletFinishing(true, fLayoutOn);
    } else if (ke == AfmFin(u"113")) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_FOLD,
                                         AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-113"));
    } else if (ke == AfmFin(u"110")) {
      applyBookletFinishing(false, fLayoutOn);
    }
  }
  // Half a punch sets nothing: 90 without a position, or 94 without a hole count, leaves the punch
  // features as they are.
  if (ePunchFeature != DM::FEAT_ANY && ePunchPosition != DM::VAL_UNSPECIFIED)
    roHelper.setOptionValueIfSupported(ePunchFeature, ePunchPosition);

  // Unlike the finishing list, which only switches things on, this is written either way. An
  // unspecified collection or a type other than slip-sheets switches the slip-sheet feature off.
  bool fSheetsOn = false;
  if (ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_SEPARATOR_SHEETS)).IsSpecified())
    fSheetsOn =
        ro.GetOptionFeature(SettingIdentifier(DM::FEAT_SEPARATOR_SHEETS, DM::FEAT_SEPARATOR_SHEETS_TYPE))
            .GetValue()
            .GetValueEnum() == AID::Value(DM::FEAT_SEPARATOR_SHEETS_TYPE, u"slip-sheets");
  kfnBool(DM::FEAT_UI_FINSHING_SLIPSHEET, fSheetsOn);

  DM::tagValueEnum eTemplate = DM::VAL_UNSPECIFIED;
  // The template and the fold type are read only when the collection is specified; otherwise
  // eTemplate stays unspecified and does not count against the printer default below.
  if (ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_FINISHINGS_COL)).IsSpecified()) {
    eTemplate = ro.GetOptionFeature(SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE))
                    .GetValue()
                    .GetValueEnum();
    const DM::tagValueEnum keFold =
        ro.GetOptionFeature(
              SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_FOLD_TYPE))
            .GetValue()
            .GetValueEnum();
    // Booklet finishing can also be described by fold and staple type instead of by a list entry.
    // This runs after the list loop, so its writes come later than those of the list.
    if (keFold == AID::Value(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-n-sheet-convex")) {
      const bool kfStandard =
          ro.GetOptionFeature(SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                                                DM::FEAT_BOOKLET_STAPLE_TYPE))
              .GetValue()
              .GetValueEnum() == AID::Value(DM::FEAT_BOOKLET_STAPLE_TYPE, u"standard");
      // Staple type standard stands for 110 and anything else, unspecified included, for 111.
      // Standard makes kfStandard true, so fBifold is false and the booklet option becomes
      // kvnd-110.
      applyBookletFinishing(!kfStandard, fLayoutOn);
    } else if (keFold == AID::Value(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-single-sheet-convex")) {
      // A single convex sheet corresponds to fold 1004 and a single concave one to 1003; mixing
      // them up would turn the fold inside out.
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_FOLD,
                                         AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"1004"));
    } else if (keFold == AID::Value(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-single-sheet-concave")) {
      roHelper.setOptionValueIfSupported(DM::FEAT_UI_FINSHING_FOLD,
                                         AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"1003"));
    }
  }
  bool fPerfect = false;
  const SettingIdentifier koRefEdge(DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                                    DM::FEAT_PERFECT_BIND_REFERENCE_EDGE);
  if (ro.IsFeatureSupported(koRefEdge, true))
    fPerfect = ro.GetOptionFeature(koRefEdge).GetValue().GetValueEnum() != DM::VAL_UNSPECIFIED;
  const bool kfPad = ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_PAD_PRINTING)).IsSpecified();
  // Printer default is on only if the list is empty and there is no template, perfect binding or
  // pad printing. The list with the single entry 3 has one item, so it switches on the none
  // feature and switches printer default off.
  kfnBool(DM::FEAT_UI_FINSHING_PRINTER_DEF,
          !(kuiItems > 0 || eTemplate != DM::VAL_UNSPECIFIED || fPerfect || kfPad));
}

// Answers from the flags collected by addSupportedFinishingUIFeatures, not from the capabilities
// themselves, so capabilities removed by initializeCurrentSettings do not change the answer.
bool UIAdvancedFinishingCapabilityManager::isFeatureSupported(DM::tagFeatureEnum eFeature) {
  switch (static_cast<int>(eFeature)) {
    case DM::FEAT_FINISHING_TEMPLATE:
      return m_bFinishingTemplateSupported;
    case DM::FEAT_UI_FINSHING_1_STAPLE:
      return m_bOneStapleOffered;
    case DM::FEAT_UI_FINSHING_CENTER_STAPLE:
      return m_bCenterStapleOffered;
    case DM::FEAT_UI_FINSHING_2_STAPLES:
      return m_bTwoStaplesOffered;
    case DM::FEAT_UI_FINSHING_4_STAPLES:
      return m_bFourStaplesOffered;
    case DM::FEAT_UI_FINSHING_2_HOLE_PUNCH:
      return m_bTwoHolePunchOffered;
    case DM::FEAT_UI_FINSHING_3_HOLE_PUNCH:
      return m_bThreeHolePunchOffered;
    case DM::FEAT_UI_FINSHING_4_HOLE_PUNCH:
      return m_bFourHolePunchOffered;
    case DM::FEAT_UI_COIL_PUNCH:
      return m_bCoilPunchOffered;
    case DM::FEAT_UI_FINSHING_FOLD:
      return m_bFoldOffered;
    case DM::FEAT_UI_FINSHING_BIND:
      return m_bBindOffered;
    case DM::FEAT_UI_FINSHING_BOOKLET_MAKER:
      return m_bBookletMakerOffered;
    // These two are answered without a flag, whatever the device or controller family.
    case DM::FEAT_UI_FINSHING_NONE:
    case DM::FEAT_UI_FINSHING_PRINTER_DEF:
      return true;
    case DM::FEAT_UI_FINSHING_BOOKLET:
    case DM::FEAT_UI_FINSHING_BOOKLET_CREATION:
      return m_bBookletSupported;
    case DM::FEAT_UI_FINSHING_SLIPSHEET:
      return m_bSeparatorSheetsSupported;
    // Square fold, trimming and the template are asked for by their model features, not by the UI
    // features declared for them.
    case DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE:
      return m_bSquareFoldSupported;
    case DM::FEAT_BOOKLET_TRIM_WIDTH:
      return m_bBookletTrimSupported;
    case DM::FEAT_TRIM_FINAL_HEIGHT:
      return m_bTrimHeightSupported;
    case DM::FEAT_TRIM_POSITION_OFFSET:
      return m_bTrimOffsetSupported;
    case DM::FEAT_PRIV_UI_PB_REF_EDGE:
      return m_bPerfectBindingSupported;
    // Listed with a fixed answer so that asking for them does not run into the unreachable mark
    // below.
    case DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM:
    case DM::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE:
    case DM::FEAT_UI_FINSHING_2_STAPLE_FREE_STAPLES:
      return false;
    default: break;
  }
  // A feature without a case ends here, FEAT_UI_SQUARE_FOLD for one. A caller that wants to ask
  // about a new feature needs a case for it above.
  X_UNREACHABLE();
  return false;
}

// Adds the rules that tie finishing features to the installed finisher, booklet module and punch
// unit. It relies on the flags, value lists and helper from addSupportedFinishingUIFeatures, and
// adds no rules if the finisher database cannot be initialized.
void UIAdvancedFinishingCapabilityManager::addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) {
  if (!initializeFinisherDatabase()) return;
  const SettingIdentifier koFinisher(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                     DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL);
  const SettingIdentifier koPuncher(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                    DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL);
  std::vector<ValueId> vFinishers;
  roCapabilities.GetSupportedValues(koFinisher, vFinishers);
  // Products on this list get no single-staple rules. An empty product id is not listed, so the
  // rules do apply when the product is unknown. The qualified name reaches the base class's
  // three-argument overload.
  if (m_bOneStapleOffered &&
      !AfmListedNoCase(ConfiguredProductCodes::UI_ADVANCED_NO_SINGLE_STAPLE_RULES, AfmProductUniqueId(m_pProductData)))
    UIFinishingCapabilityManager::addCapabilityConstraints(DM::FEAT_UI_FINSHING_1_STAPLE, vFinishers,
                                                           m_vOneStapleValues);
  if (m_bTwoStaplesOffered)
    UIFinishingCapabilityManager::addCapabilityConstraints(DM::FEAT_UI_FINSHING_2_STAPLES, vFinishers,
                                                           m_vTwoStapleValues);
  if (m_bFourStaplesOffered)
    UIFinishingCapabilityManager::addCapabilityConstraints(DM::FEAT_UI_FINSHING_4_STAPLES, vFinishers,
                                                           m_vFourStapleValues);
  if (m_bCenterStapleOffered)
    UIFinishingCapabilityManager::addCapabilityConstraints(DM::FEAT_UI_FINSHING_CENTER_STAPLE,
                                                           vFinishers, m_vCenterStapleValues);
  // The list passed here can include 111, which was entered as a fold as well as a booklet value.
  if (m_bFoldOffered)
    UIFinishingCapabilityManager::addCapabilityConstraints(DM::FEAT_UI_FINSHING_FOLD, vFinishers,
                                                           m_vFoldValues);
  if (m_bBindOffered)
    UIFinishingCapabilityManager::addCapabilityConstraints(DM::FEAT_UI_FINSHING_BIND, vFinishers,
                                                           m_vBindValues);

  // Booklet rules come from one of two sources. If the device has an installable booklet module,
  // its absence rules out both booklet features; otherwise the finishers are checked one by one
  // against the database.
  if (!m_vBookletValues.empty()) {
    const SettingIdentifier koModule(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                     DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL);
    if (roCapabilities.IsSupported(koModule, true, true)) {
      const DM::tagValueEnum keNot = AID::Value(DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL, u"not-installed");
      addUnsupportedFeatureConstraint(koModule, keNot, DM::FEAT_UI_FINSHING_BOOKLET);
      addUnsupportedFeatureConstraint(koModule, keNot, DM::FEAT_UI_FINSHING_BOOKLET_CREATION);
    } else {
      for (const ValueId& kroF : vFinishers) {
        const FinisherDBEntry* kpo = m_pFinisherDatabase->getFinisher(kroF.GetValueEnum());
        // A finisher the database does not know gets no booklet rule, so booklets stay available
        // with it.
        if (kpo == nullptr) continue;
        if (kpo->doesSupportBooklet()) {
          // A finisher that makes booklets loses only the values it lacks: one that supports 110
          // but not 111 gets a single rule, against the counterpart of 111. The counterpart is
          // requested for the booklet feature by name, since 111 is also a fold value.
          for (const ValueId& kroB : m_vBookletValues)
            if (!kpo->doesSupportValue(kroB.GetValueEnum()))
              addUnsupportedValueConstraint(
                  koFinisher, kroF.GetValueEnum(), DM::FEAT_UI_FINSHING_BOOKLET,
                  m_pFinishingHelper->getUIValueForFinishingValue(kroB, DM::FEAT_UI_FINSHING_BOOKLET));
        } else {
          // Without booklet support the whole feature is ruled out, and booklet creation along
          // with it.
          addUnsupportedFeatureConstraint(koFinisher, kroF.GetValueEnum(), DM::FEAT_UI_FINSHING_BOOKLET);
          addUnsupportedFeatureConstraint(koFinisher, kroF.GetValueEnum(),
                                          DM::FEAT_UI_FINSHING_BOOKLET_CREATION);
        }
      }
    }
  }
  // Punching depends on the punch unit rather than the finisher, so these rules are tied to
  // koPuncher.
  if (m_bTwoHolePunchOffered || m_bThreeHolePunchOffered || m_bFourHolePunchOffered) {
    std::vector<ValueId> vPunchers;
    roCapabilities.GetSupportedValues(koPuncher, vPunchers);
    const struct {
      bool fOffered;
      const char16_t* pszKind;
      DM::tagFeatureEnum e;
    } kaPunches[] = {{m_bTwoHolePunchOffered, u"90", DM::FEAT_UI_FINSHING_2_HOLE_PUNCH},
                     {m_bThreeHolePunchOffered, u"91", DM::FEAT_UI_FINSHING_3_HOLE_PUNCH},
                     {m_bFourHolePunchOffered, u"92", DM::FEAT_UI_FINSHING_4_HOLE_PUNCH}};
    for (const ValueId& kroP : vPunchers) {
      const FinisherDBPunchEntry* kpo = m_pFinisherDatabase->getPuncher(kroP.GetValueEnum());
      if (kpo == nullptr) continue;
      // Only the hole count is checked, not the position. A unit that supports 90 but not 91 keeps
      // the two-hole feature and rules out the three-hole one, provided the device offers it.
      for (const auto& kro : kaPunches)
        if (kro.fOffered && !kpo->doesSupportValue(AfmFin(kro.pszKind)))
          addUnsupportedFeatureConstraint(koPuncher, kroP.GetValueEnum(), kro.e);
    }
  }
  if (m_bFinishingTemplateSupported)
    for (const ValueId& kroF : vFinishers) {
      const FinisherDBEntry* kpo = m_pFinisherDatabase->getFinisher(kroF.GetValueEnum());
      // The template lies inside the finishing collection, so the rule needs the full setting path
      // instead of a feature alone.
      if (kpo != nullptr && !kpo->doesSupportCustomFinishing())
        addUnsupportedSettingConstraint(
            koFinisher, kroF.GetValueEnum(),
            SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE));
    }
  if (m_bBookletMakerOffered)
    for (const ValueId& kroF : vFinishers) {
      const FinisherDBEntry* kpo = m_pFinisherDatabase->getFinisher(kroF.GetValueEnum());
      // Rules out the booklet maker for finishers the database knows and reports as lacking it;
      // unknown finishers are passed over.
      if (kpo != nullptr && !kpo->doesSupportBookletMaker())
        addUnsupportedFeatureConstraint(koFinisher, kroF.GetValueEnum(),
                                        DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
    }
}

// Resets choices, not capabilities. FEAT_UI_FINSHING_PRINTER_DEF is left alone because
// updateFinishingUIFeatures works it out again at its end.
void UIAdvancedFinishingCapabilityManager::clearFinishingUIFeatures() {
  if (AID::Services(m_pFeatureServices) == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const auto kfnSupported = [&ro](DM::tagFeatureEnum e) { return ro.IsFeatureSupported(SettingIdentifier(e), true); };
  // Option features go back to unspecified. Unsupported ones are skipped, so the full list below
  // can be used for a device that has only some of them.
  const auto kfnClear = [&](DM::tagFeatureEnum e) {
    if (kfnSupported(e)) ro.GetOptionFeature(SettingIdentifier(e)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  };
  // On/off features are set to false instead of unspecified, with the same support check.
  const auto kfnOff = [&](DM::tagFeatureEnum e) {
    if (kfnSupported(e)) ro.GetBooleanFeature(SettingIdentifier(e)).SetValue(false);
  };
  for (DM::tagFeatureEnum e :
       {DM::FEAT_UI_FINSHING_1_STAPLE, DM::FEAT_UI_FINSHING_2_STAPLES,
        DM::FEAT_UI_FINSHING_4_STAPLES, DM::FEAT_UI_FINSHING_CENTER_STAPLE,
        DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::FEAT_UI_FINSHING_3_HOLE_PUNCH,
        DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, DM::FEAT_UI_COIL_PUNCH, DM::FEAT_UI_FINSHING_FOLD})
    kfnClear(e);
  kfnOff(DM::FEAT_UI_SQUARE_FOLD);
  kfnClear(DM::FEAT_UI_FINSHING_BOOKLET);
  kfnOff(DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
  kfnClear(DM::FEAT_UI_FINSHING_BIND);
  kfnOff(DM::FEAT_UI_FINSHING_SLIPSHEET);
}
