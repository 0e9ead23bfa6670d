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
#include "IConstraintsIntegratorMkII.h"
#include "ProductData.h"
#include "UIAdvancedFinishingIds.h"
#include "ValSet.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "FinisherDatabase.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIFinishingFeatureIds.h"
#include "UISimpleFinishingHelper.h"
#include "UIStaplePositionHandler.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace FID = UIFinishingFeatureIds;

namespace {

DM::tagValueEnum SfmV(DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  return UIAdvancedFinishingIds::KeywordValue(eFeature, pszKeyword);
}
DM::tagValueEnum SfmFin(const char16_t* pszKeyword) { return SfmV(FID::kFinishings, pszKeyword); }

bool SfmHas(const std::vector<ValueId>& krv, DM::tagValueEnum e) {
  return std::any_of(krv.begin(), krv.end(), [e](const ValueId& kro) { return kro.GetValueEnum() == e; });
}

const SettingIdentifier& SfmJob() {
  static const SettingIdentifier ko(FID::kJob);
  return ko;
}

// The eleven private flags that switch single choices of the menu off.
constexpr DM::tagFeatureEnum kaSfmEnablingFlags[] = {
    FID::k1StapleFreeStapleEnabled, FID::k2StapleFreeStapleEnabled, FID::k1StapleEnabled,
    FID::k2StapleEnabled,           FID::k4StapleEnabled,           FID::kMultipleStapleEnabled,
    FID::k2HolePunchEnabled,        FID::k3HolePunchEnabled,        FID::k4HolePunchEnabled,
    FID::kHolePunchOnEnabled,       FID::kZFoldHalfSheetOnEnabled};

void SfmOptions(ICapabilitiesIntegrator& ro, DM::tagFeatureEnum eFeature, const std::vector<ValueId>& krv) {
  ro.AddOptionsCapability(SettingIdentifier(eFeature), krv, true);
}
void SfmAppend(std::vector<ValueId>& rv, DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  rv.emplace_back(SfmV(eFeature, pszKeyword));
}
std::vector<ValueId> SfmUnits(DM::tagFeatureEnum eFeature) {
  return {ValueId(SfmV(eFeature, u"drv-units-inches")), ValueId(SfmV(eFeature, u"drv-units-millimeters"))};
}

DataModelFeatureServices* SfmServices(FeatureServices* p) { return dynamic_cast<DataModelFeatureServices*>(p); }

// The current value of an option, unspecified when the current settings do
// not support it.
DM::tagValueEnum SfmCurrent(DataModelFeatureServices& ro, const SettingIdentifier& kroSetting) {
  if (!ro.IsFeatureSupported(kroSetting, true)) return DM::VAL_UNSPECIFIED;
  return ro.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
}

}  // namespace

UISimpleFinishingCapabilityManager::UISimpleFinishingCapabilityManager(ProductData* pProductData)
    : UIFinishingCapabilityManager(pProductData) {}

UISimpleFinishingCapabilityManager::~UISimpleFinishingCapabilityManager() { delete m_pStaplePositionHandler; }

void UISimpleFinishingCapabilityManager::addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roInterfaces;
  if (m_pFinishingHelper == nullptr) m_pFinishingHelper = new UISimpleFinishingHelper(&roInterfaces, this);
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  // Declared in batches (one store and one notification round each); a
  // batch is flushed before a default is written or a support is asked.
  FeatureIdList oDeclared;
  const auto kfnDeclare = [&oDeclared](DM::tagFeatureEnum e) { oDeclared.AddFeature(e); };
  const auto kfnFlush = [&]() {
    if (oDeclared.GetNumberOfFeatures() == 0) return;
    roCaps.AddListOfFeaturesSupportedCapability(SfmJob(), oDeclared, true);
    oDeclared = FeatureIdList();
  };
  kfnDeclare(FID::kMultiFlag);

  std::vector<ValueId> vOffered;
  roCaps.GetSupportedValues(SettingIdentifier(FID::kFinishings), vOffered);
  const DM::tagValueEnum ke259 = SfmFin(u"259");
  const DM::tagValueEnum ke263 = SfmFin(u"263");
  const DM::tagValueEnum ke113 = SfmFin(u"113");
  int cPunchValues = 0;
  int cZFoldValues = 0;
  for (const ValueId& kro : vOffered) {
    const DM::tagValueEnum ke = kro.GetValueEnum();
    if (ke == DM::VAL_20_6254 || ke == DM::VAL_28_6258 || ke == DM::VAL_2000 ||
        ke == DM::VAL_44 || ke == ke259 || ke == ke263) {
      m_bStapleSupported = true;
      m_vStapleValues.push_back(kro);
    } else if (ke == DM::VAL_90 || ke == DM::VAL_91 || ke == DM::VAL_92 ||
               ke == DM::VAL_5_6299) {
      if (ke == DM::VAL_5_6299) m_bGenericPunchOffered = true;
      m_bHolePunchSupported = true;
      m_vHolePunchValues.push_back(kro);
      m_eHolePunchValue = ke;
      ++cPunchValues;
    } else if (ke == DM::VAL_1011 || ke == DM::VAL_1008) {
      m_bFoldSupported = true;
      m_vFoldValues.push_back(kro);
      m_eZFoldValue = ke;
      ++cZFoldValues;
    } else if (ke == DM::VAL_1000_6279 || ke == DM::VAL_1001_6280 || ke == DM::VAL_1003_6281 ||
               ke == DM::VAL_1004_6282 || ke == DM::VAL_1005_6283 || ke == DM::VAL_1012_6284 ||
               ke == ke113) {
      m_bFoldSupported = true;
      m_vFoldValues.push_back(kro);
    } else if (ke == DM::VAL_110 || ke == DM::VAL_111) {
      m_vBookletValues.push_back(kro);
      m_bBookletSupported = true;
    } else if (ke == DM::VAL_254_6289) {
      m_bFinishing254Offered = true;
    }
  }
  const auto kOffered = [&vOffered](DM::tagValueEnum e) { return SfmHas(vOffered, e); };

  for (DM::tagFeatureEnum e : kaSfmEnablingFlags) kfnDeclare(e);

  std::vector<ValueId> vSimple;
  if (m_bStapleSupported) {
    kfnDeclare(FID::kSimpleStaple);
    std::vector<ValueId> vStaple;
    const auto kBoth = [&](const char16_t* psz) {
      SfmAppend(vSimple, FID::kSimple, psz);
      SfmAppend(vStaple, FID::kSimpleStaple, psz);
    };
    if (kOffered(ke259)) kBoth(u"kvnd-259");
    if (kOffered(ke263)) kBoth(u"kvnd-263");
    if (kOffered(DM::VAL_20_6254)) {
      kBoth(u"kvnd-20");
      if (roCaps.IsSupported(SettingIdentifier(FID::kStaplePosition), true, true)) {
        SfmAppend(vSimple, FID::kSimple, u"kvnd-advanced-stapling");
        SfmAppend(vStaple, FID::kSimpleStaple, u"kvnd-2002");
        if (m_pStaplePositionHandler == nullptr) m_pStaplePositionHandler = new UIStaplePositionHandler();
      }
    }
    if (kOffered(DM::VAL_28_6258)) kBoth(u"kvnd-28");
    if (kOffered(DM::VAL_2000)) kBoth(u"kvnd-2000");
    if (kOffered(DM::VAL_44)) kBoth(u"kvnd-2001");
    SfmOptions(roCaps, FID::kSimpleStaple, vStaple);
  }
  if (m_bHolePunchSupported) {
    kfnDeclare(FID::kHolePunch);
    std::vector<ValueId> vPunch;
    if (cPunchValues != 1) {
      m_eHolePunchValue = DM::VAL_UNSPECIFIED;
      const std::pair<DM::tagValueEnum, const char16_t*> kaHoles[] = {{DM::VAL_90, u"kvnd-90"},
                                                                      {DM::VAL_91, u"kvnd-91"},
                                                                      {DM::VAL_92, u"kvnd-92"}};
      for (const auto& kro : kaHoles) {
        if (!kOffered(kro.first)) continue;
        SfmAppend(vSimple, FID::kSimple, kro.second);
        SfmAppend(vPunch, FID::kHolePunch, kro.second);
      }
    }
    SfmAppend(vSimple, FID::kSimple, u"kvnd-holepunch-on");
    SfmAppend(vPunch, FID::kHolePunch, u"kvnd-holepunch-on");
    SfmOptions(roCaps, FID::kHolePunch, vPunch);
  }
  if (m_bFoldSupported) {
    kfnDeclare(FID::kFold);
    std::vector<ValueId> vFold;
    const std::pair<DM::tagValueEnum, const char16_t*> kaFolds[] = {
        {DM::VAL_1000_6279, u"1000"}, {DM::VAL_1001_6280, u"1001"},
        {DM::VAL_111, u"kvnd-bifold-multi-staple"}, {ke113, u"kvnd-113"},
        {DM::VAL_1003_6281, u"1003"}, {DM::VAL_1004_6282, u"1004"},
        {DM::VAL_1005_6283, u"1005"}, {DM::VAL_1012_6284, u"1012"}};
    for (const auto& kro : kaFolds)
      if (kOffered(kro.first)) SfmAppend(vFold, FID::kFold, kro.second);
    std::vector<ValueId> vZFold;
    if (cZFoldValues == 1) {
      SfmAppend(vFold, FID::kFold, u"kvnd-z-fold-on");
      SfmAppend(vZFold, FID::kZFold, u"kvnd-z-fold-on");
    } else if (cZFoldValues == 2) {
      SfmAppend(vFold, FID::kFold, u"kvnd-1008");
      SfmAppend(vFold, FID::kFold, u"kvnd-1011");
      SfmAppend(vZFold, FID::kZFold, u"kvnd-1008");
      SfmAppend(vZFold, FID::kZFold, u"kvnd-1011");
      m_eZFoldValue = DM::VAL_UNSPECIFIED;
    }
    if (cZFoldValues > 0) {
      kfnDeclare(FID::kZFold);
      SfmOptions(roCaps, FID::kZFold, vZFold);
    }
    SfmOptions(roCaps, FID::kFold, vFold);
  }
  if (m_bFinishing254Offered && kOffered(DM::VAL_254_6289)) SfmAppend(vSimple, FID::kSimple, u"254");
  if (m_bStapleSupported || m_bHolePunchSupported || m_bFoldSupported ||
      (kOffered(DM::VAL_254_6289) && !vSimple.empty())) {
    SfmAppend(vSimple, FID::kSimple, u"kvnd-folding");
    SfmAppend(vSimple, FID::kSimple, u"kvnd-multiple-finishing");
    SfmAppend(vSimple, FID::kSimple, u"kvnd-fin-other");
    kfnDeclare(FID::kSimple);
    SfmOptions(roCaps, FID::kSimple, vSimple);
  }

  kfnFlush();
  ListOfFeaturesRef oDefaults = roInterfaces.GetDefaultSettings();
  if (roCaps.IsSupported(SettingIdentifier(FID::kFinishingsCol), true, true)) {
    const SettingIdentifier koBooklet(FID::kFinishingsCol, FID::kBookletMaking);
    if (roCaps.IsSupported(koBooklet, true, true)) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(koBooklet, false);
      if (kshpo.get() != nullptr && kshpo->IsFeatureIdInAnySet(FeatureId(FID::kBookletSquareFoldType))) {
        m_bSquareFoldSupported = true;
        kfnDeclare(FID::kSquareFold);
        kfnFlush();
        roCaps.AddRequiredFeatureCapability(SfmJob(), FeatureId(FID::kSquareFold), true);
        oDefaults.GetBooleanFeature(FeatureId(FID::kSquareFold)).SetValue(false);
      }
      if (kshpo.get() != nullptr && kshpo->IsFeatureIdInAnySet(FeatureId(FID::kBookletTrimWidth))) {
        m_bBookletTrimSupported = true;
        kfnDeclare(FID::kBookletTrimUnits);
        SfmOptions(roCaps, FID::kBookletTrimUnits, SfmUnits(FID::kBookletTrimUnits));
      }
    }
    const SettingIdentifier koTrimming(FID::kFinishingsCol, FID::kTrimmingCol);
    if (roCaps.IsSupported(koTrimming, true, true)) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(koTrimming, false);
      if (kshpo.get() != nullptr) {
        m_bTrimFinalHeightSupported = kshpo->IsFeatureIdInAnySet(FeatureId(FID::kTrimFinalHeight));
        m_bTrimPositionOffsetSupported = kshpo->IsFeatureIdInAnySet(FeatureId(FID::kTrimPositionOffset));
      }
      for (bool f : {m_bTrimFinalHeightSupported, m_bTrimPositionOffsetSupported}) {
        if (!f) continue;
        for (DM::tagFeatureEnum e : {FID::kBookletTrimUnits, FID::kTrimmingDialogUnits, FID::kTrimmingPadDialogUnits}) {
          kfnDeclare(e);
          SfmOptions(roCaps, e, SfmUnits(e));
        }
      }
    }
  }
  kfnFlush();
  if (roCaps.IsSupported(SettingIdentifier(FID::kFinishingsCol, FID::kPerfectBinding), true, true)) {
    const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo =
        roCaps.GetSupportedFeatures(SettingIdentifier(FID::kFinishingsCol), false);
    m_bPerfectBindingSupported = kshpo.get() != nullptr && kshpo->IsFeatureIdInAnySet(FeatureId(FID::kPerfectBinding));
  }
  if (m_bBookletSupported) {
    std::vector<ValueId> vBooklet;
    SfmAppend(vBooklet, FID::kBooklet, u"kvnd-booklet-layout");
    kfnDeclare(FID::kBookletCreation);
    vBooklet.emplace_back(DM::VAL_UNSPECIFIED);
    if (kOffered(DM::VAL_111)) SfmAppend(vBooklet, FID::kBooklet, u"kvnd-111");
    if (kOffered(DM::VAL_110)) SfmAppend(vBooklet, FID::kBooklet, u"kvnd-110");
    kfnDeclare(FID::kBooklet);
    SfmOptions(roCaps, FID::kBooklet, vBooklet);
  }
  kfnDeclare(FID::kBranch);
  std::vector<ValueId> vBranch;
  SfmAppend(vBranch, FID::kBranch, u"kvnd-branch-no-booklet");
  SfmAppend(vBranch, FID::kBranch, u"kvnd-branch-booklet");
  SfmOptions(roCaps, FID::kBranch, vBranch);
  kfnDeclare(FID::kNone);
  kfnFlush();
  oDefaults.GetBooleanFeature(FeatureId(FID::kNone)).SetValue(true);
  // The flags enable by default: with false every choice they guard would be
  // taken away from the start.
  for (DM::tagFeatureEnum e : kaSfmEnablingFlags) oDefaults.GetBooleanFeature(FeatureId(e)).SetValue(true);
}

void UISimpleFinishingCapabilityManager::removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  for (DM::tagFeatureEnum e : {FID::kSimple, FID::kZFold, FID::kBranch, FID::kFold, FID::kSimpleStaple, FID::kHolePunch,
                               FID::kBooklet, FID::kBookletCreation, FID::kNone, FID::kPbRefEdge})
    roCaps.RemoveFeatureCapability(SettingIdentifier(e));
}

void UISimpleFinishingCapabilityManager::initializeCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  if (m_pFinishingHelper != nullptr) m_pFinishingHelper->setFeatureServices(roFeatureServices);
  if (m_pStaplePositionHandler != nullptr) m_pStaplePositionHandler->registerObservers(&roFeatureServices);
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr) return;

  const DM::tagValueEnum keFinisher = SfmCurrent(*po, SettingIdentifier(FID::kInstalledOptions, FID::kOutputDeliveryUnit));
  const FinisherDBEntry* kpoEntry =
      keFinisher == DM::VAL_UNSPECIFIED ? nullptr : m_pFinisherDatabase->getFinisher(keFinisher);
  const bool kfBooklet = (kpoEntry != nullptr && kpoEntry->doesSupportStaple()) ||
                         po->IsFeatureSupported(SettingIdentifier(FID::kPadPrinting), true);
  if (m_pFinishingHelper != nullptr)
    m_pFinishingHelper->setOptionValueIfSupported(
        FID::kBranch, SfmV(FID::kBranch, kfBooklet ? u"kvnd-branch-booklet" : u"kvnd-branch-no-booklet"));

  ICapabilitiesIntegrator* poCaps =
      m_pSourceDataIntegratorInterfaces != nullptr ? &m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator() : nullptr;
  const SettingIdentifier koFinishings(FID::kFinishings);
  const auto kRemove = [&](std::initializer_list<DM::tagValueEnum> il) {
    if (poCaps == nullptr) return;
    std::vector<ValueId> v;
    for (DM::tagValueEnum e : il) v.emplace_back(e);
    poCaps->RemoveOptionsCapability(koFinishings, v);
  };
  if (SfmCurrent(*po, SettingIdentifier(FID::kInstalledOptions, FID::kBookletModule)) ==
      SfmV(FID::kBookletModule, u"not-installed"))
    kRemove({DM::VAL_110, DM::VAL_111});

  const DM::tagValueEnum kePunchUnit = SfmCurrent(*po, SettingIdentifier(FID::kInstalledOptions, FID::kHolePunchUnit));
  const auto kUnitIs = [kePunchUnit](const char16_t* psz) {
    return kePunchUnit != DM::VAL_UNSPECIFIED && kePunchUnit == SfmV(FID::kHolePunchUnit, psz);
  };
  if (kUnitIs(u"punch-unknown")) {
    if (m_bGenericPunchOffered) m_eHolePunchValue = DM::VAL_5_6299;
  } else if (kUnitIs(u"not-installed")) {
    kRemove({DM::VAL_90, DM::VAL_91, DM::VAL_92});
  } else if (kUnitIs(u"punch-2-hole-stack")) {
    m_eHolePunchValue = DM::VAL_90;
  } else if (kUnitIs(u"punch-3-hole-stack")) {
    m_eHolePunchValue = DM::VAL_91;
  } else if (kUnitIs(u"punch-4-hole-stack") || kUnitIs(u"punch-4-hole-sheet")) {
    m_eHolePunchValue = DM::VAL_92;
  }
  switch (m_eHolePunchValue) {
    case DM::VAL_90: kRemove({DM::VAL_91, DM::VAL_92}); break;
    case DM::VAL_91: kRemove({DM::VAL_90, DM::VAL_92}); break;
    case DM::VAL_92: kRemove({DM::VAL_90, DM::VAL_91}); break;
    case DM::VAL_5_6299:
      kRemove({DM::VAL_90, DM::VAL_91, DM::VAL_92});
      break;
    default: break;
  }
  updateFinishingUIFeatures(false);
}

void UISimpleFinishingCapabilityManager::updateFinishingUIFeatures(bool fClearFirst) {
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr || m_pFinishingHelper == nullptr) return;
  // The list is read before the clearing, which would empty it through the
  // page's rules and lose an imported choice.
  const SettingIdentifier koFinishings(FID::kFinishings);
  const bool kfFinishings = po->IsFeatureSupported(koFinishings, true);
  std::vector<ValueId> vFinishings;
  if (kfFinishings) {
    normalizeValueList(po->GetListOfValues(koFinishings));
    vFinishings = finishingValues(po->GetListOfValues(koFinishings));
  }
  if (fClearFirst) clearFinishingUIFeatures();
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  const auto kSet = [&roHelper](DM::tagFeatureEnum e, DM::tagValueEnum eValue) {
    roHelper.setOptionValueIfSupported(e, eValue);
  };
  const auto kSetKw = [&kSet](DM::tagFeatureEnum e, const char16_t* psz) { kSet(e, SfmV(e, psz)); };
  const auto kMapped = [&roHelper](DM::tagValueEnum e) { return roHelper.getUIValueForFinishingValue(ValueId(e), DM::FEAT_ANY); };

  bool fBooklet = false;
  const SettingIdentifier koKvndBooklet(FID::kKvndBooklet);
  if (po->IsFeatureSupported(koKvndBooklet, true)) {
    po->GetBooleanFeature(koKvndBooklet).GetValue(fBooklet, DM::E_UNSUPPORTED_OK);
    if (fBooklet) kSetKw(FID::kBooklet, u"kvnd-booklet-layout");
  }
  if (SfmCurrent(*po, SettingIdentifier(FID::kFinishingsCol, FID::kBookletMaking, FID::kBookletSquareFoldType)) !=
          DM::VAL_UNSPECIFIED &&
      po->IsFeatureSupported(SettingIdentifier(FID::kSquareFold), true))
    po->GetBooleanFeature(SettingIdentifier(FID::kSquareFold)).SetValue(true);

  const auto kBooklet110 = [&] {
    kSetKw(FID::kBooklet, u"kvnd-110");
    kSetKw(FID::kSelectBookletLayout, fBooklet ? u"kvnd-priv-ui-imposed-by-driver" : u"kvnd-priv-ui-pre-imposed-by-app");
  };
  const auto kBooklet111 = [&] {
    if (fBooklet) {
      kSetKw(FID::kSelectBookletLayout, u"kvnd-priv-ui-imposed-by-driver");
      kSetKw(FID::kBooklet, u"kvnd-111");
      return;
    }
    kSetKw(FID::kSelectBookletLayout, u"kvnd-priv-ui-pre-imposed-by-app");
    if (SfmCurrent(*po, SettingIdentifier(FID::kBookletFoldSelected)) == SfmV(FID::kBookletFoldSelected, u"fold-on"))
      kSetKw(FID::kBooklet, u"kvnd-111");
    else
      kSetKw(FID::kFold, u"kvnd-bifold-multi-staple");
  };

  if (kfFinishings) {
    const DM::tagValueEnum ke3 = SfmFin(u"3");
    const DM::tagValueEnum ke113 = SfmFin(u"113");
    const DM::tagValueEnum ke259 = SfmFin(u"259");
    const DM::tagValueEnum ke263 = SfmFin(u"263");
    for (const ValueId& koValue : vFinishings) {
      const DM::tagValueEnum ke = koValue.GetValueEnum();
      if (ke == ke3) {
        for (DM::tagFeatureEnum e : {FID::kSimple, FID::kSimpleStaple, FID::kHolePunch, FID::kZFold})
          kSet(e, DM::VAL_UNSPECIFIED);
      } else if ((ke == DM::VAL_20_6254 || ke == ke259) && m_pStaplePositionHandler != nullptr) {
        kSet(FID::kSimpleStaple, m_pStaplePositionHandler->getSimpleStapleInitialValue());
      } else if (ke == DM::VAL_20_6254 || ke == ke259 || ke == DM::VAL_28_6258 ||
                 ke == DM::VAL_2000 || ke == DM::VAL_44 || ke == ke263) {
        kSet(FID::kSimpleStaple, kMapped(ke));
      } else if (ke == DM::VAL_90 || ke == DM::VAL_91 || ke == DM::VAL_92 ||
                 ke == DM::VAL_5_6299) {
        DM::tagValueEnum ePunch =
            m_eHolePunchValue == DM::VAL_5_6299 ? SfmV(FID::kHolePunch, u"kvnd-holepunch-on") : kMapped(ke);
        std::vector<ValueId> vOptions;
        if (m_pSourceDataIntegratorInterfaces != nullptr)
          m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetSupportedValues(SettingIdentifier(FID::kHolePunch),
                                                                                            vOptions);
        if (!vOptions.empty() && !SfmHas(vOptions, ePunch)) ePunch = vOptions.front().GetValueEnum();
        kSet(FID::kHolePunch, ePunch);
      } else if ((ke == DM::VAL_1011 || ke == DM::VAL_1008) && m_eZFoldValue != DM::VAL_UNSPECIFIED) {
        kSetKw(FID::kZFold, u"kvnd-z-fold-on");
        kSetKw(FID::kFold, u"kvnd-z-fold-on");
        if (po->IsFeatureSupported(SettingIdentifier(FID::kZFoldHalfSheetOnEnabled), true))
          po->GetBooleanFeature(SettingIdentifier(FID::kZFoldHalfSheetOnEnabled)).SetValue(true);
      } else if (ke == DM::VAL_1011 || ke == DM::VAL_1008 || ke == DM::VAL_1000_6279 ||
                 ke == DM::VAL_1001_6280 || ke == DM::VAL_1003_6281 || ke == DM::VAL_1004_6282 ||
                 ke == DM::VAL_1005_6283 || ke == DM::VAL_1012_6284) {
        kSet(FID::kFold, kMapped(ke));
      } else if (ke == DM::VAL_110) {
        kBooklet110();
      } else if (ke == DM::VAL_111) {
        kBooklet111();
      } else if (ke == DM::VAL_254_6289) {
        kSet(FID::kSimple, kMapped(ke));
      } else if (ke == ke113) {
        kSetKw(FID::kFold, u"kvnd-113");
      }
    }
  }

  const OdqUniquePtr<FeatureRef> kapoCol = po->IsFeatureSupported(SettingIdentifier(FID::kFinishingsCol), true)
                                               ? po->GetFeature(SettingIdentifier(FID::kFinishingsCol))
                                               : OdqUniquePtr<FeatureRef>();
  if (kapoCol && kapoCol->IsSpecified()) {
    const DM::tagValueEnum keFoldType =
        SfmCurrent(*po, SettingIdentifier(FID::kFinishingsCol, FID::kBookletMaking, FID::kBookletFoldType));
    if (keFoldType != DM::VAL_UNSPECIFIED) {
      if (keFoldType == SfmV(FID::kBookletFoldType, u"short-edge-n-sheet-convex")) {
        const DM::tagValueEnum keStaple =
            SfmCurrent(*po, SettingIdentifier(FID::kFinishingsCol, FID::kBookletMaking, FID::kBookletStapleType));
        if (keStaple != DM::VAL_UNSPECIFIED && keStaple == SfmV(FID::kBookletStapleType, u"standard"))
          kBooklet110();
        else
          kBooklet111();
      } else if (keFoldType == SfmV(FID::kBookletFoldType, u"short-edge-single-sheet-convex")) {
        kSetKw(FID::kFold, u"1004");
      } else if (keFoldType == SfmV(FID::kBookletFoldType, u"short-edge-single-sheet-concave")) {
        kSetKw(FID::kFold, u"1003");
      }
    }
  }
  updateSimpleFinishingFeature();
}

void UISimpleFinishingCapabilityManager::updateSimpleFinishingFeature() {
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr || m_pFinishingHelper == nullptr) return;
  const auto kSupported = [po](DM::tagFeatureEnum e) { return po->IsFeatureSupported(SettingIdentifier(e), true); };
  bool fPad = false;
  if (kSupported(FID::kPadPrinting)) {
    const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(SettingIdentifier(FID::kPadPrinting));
    fPad = kapo && kapo->IsSpecified();
  }
  const bool kfStapleSupported = kSupported(FID::kSimpleStaple);
  const bool kfPunchSupported = kSupported(FID::kHolePunch);
  const bool kfZFoldSupported = kSupported(FID::kZFold);
  const bool kfFoldSupported = kSupported(FID::kFold);
  const auto kValue = [po](bool fSupported, DM::tagFeatureEnum e) {
    return fSupported ? po->GetOptionFeature(SettingIdentifier(e)).GetValue().GetValueEnum() : DM::VAL_UNSPECIFIED;
  };
  const DM::tagValueEnum keStaple = kValue(kfStapleSupported, FID::kSimpleStaple);
  const DM::tagValueEnum kePunch = kValue(kfPunchSupported, FID::kHolePunch);
  const bool kfStaple = keStaple != DM::VAL_UNSPECIFIED;
  const bool kfPunch = kePunch != DM::VAL_UNSPECIFIED;
  const bool kfZFold = kValue(kfZFoldSupported, FID::kZFold) != DM::VAL_UNSPECIFIED;
  const bool kfFold = kValue(kfFoldSupported, FID::kFold) != DM::VAL_UNSPECIFIED;

  const DM::tagValueEnum keMultiple = SfmV(FID::kSimple, u"kvnd-multiple-finishing");
  const DM::tagValueEnum keFolding = SfmV(FID::kSimple, u"kvnd-folding");
  const DM::tagValueEnum keOther = SfmV(FID::kSimple, u"kvnd-fin-other");
  DM::tagValueEnum eResult = DM::VAL_UNSPECIFIED;  // unspecified: no change
  if (!kfStapleSupported) {
    if (fPad) eResult = keOther;
  } else if (kfPunchSupported && kfZFoldSupported && kfFoldSupported) {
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
    if (kfStaple && kfPunch)
      eResult = keMultiple;
    else if (kfStaple)
      eResult = getSimpleFinishingValue(keStaple);
    else if (kfPunch)
      eResult = getSimpleFinishingValue(kePunch);
  } else if (kfZFoldSupported || kfFoldSupported) {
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
  if (eResult != DM::VAL_UNSPECIFIED) m_pFinishingHelper->setOptionValueIfSupported(FID::kSimple, eResult);
}

DM::tagValueEnum UISimpleFinishingCapabilityManager::getSimpleFinishingValue(DM::tagValueEnum eValue) {
  if (eValue == DM::VAL_UNSPECIFIED) return DM::VAL_UNSPECIFIED;
  for (const char16_t* psz : {u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-2001", u"kvnd-259", u"kvnd-263"})
    if (eValue == SfmV(FID::kSimpleStaple, psz)) return SfmV(FID::kSimple, psz);
  for (const char16_t* psz : {u"kvnd-90", u"kvnd-91", u"kvnd-92", u"kvnd-holepunch-on"})
    if (eValue == SfmV(FID::kHolePunch, psz)) return SfmV(FID::kSimple, psz);
  if (eValue != SfmV(FID::kSimpleStaple, u"kvnd-2002")) return DM::VAL_UNSPECIFIED;
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr) return DM::VAL_UNSPECIFIED;
  const DM::tagValueEnum kePosition = SfmCurrent(*po, SettingIdentifier(FID::kStaplePosition));
  if (kePosition != DM::VAL_UNSPECIFIED && (kePosition == SfmV(FID::kStaplePosition, u"kvnd-staple-position-front") ||
                                            kePosition == SfmV(FID::kStaplePosition, u"kvnd-staple-position-rear")))
    return SfmV(FID::kSimple, u"kvnd-advanced-stapling");
  return DM::VAL_UNSPECIFIED;
}

void UISimpleFinishingCapabilityManager::clearFinishingUIFeatures() {
  DataModelFeatureServices* po = SfmServices(m_pFeatureServices);
  if (po == nullptr) return;
  const auto kClear = [po](DM::tagFeatureEnum e) {
    const SettingIdentifier ko(e);
    if (po->IsFeatureSupported(ko, true)) po->GetOptionFeature(ko).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  };
  for (DM::tagFeatureEnum e : {FID::kZFold, FID::kSimpleStaple, FID::kHolePunch, FID::kFold}) kClear(e);
  if (po->IsFeatureSupported(SettingIdentifier(FID::kSquareFold), true))
    po->GetBooleanFeature(SettingIdentifier(FID::kSquareFold)).SetValue(false);
  kClear(FID::kBooklet);
}

bool UISimpleFinishingCapabilityManager::isFeatureSupported(DM::tagFeatureEnum eFeature) {
  switch (static_cast<int>(eFeature)) {
    case FID::kSimple:
    case FID::kSimpleStaple: return m_bStapleSupported;
    case FID::kHolePunch: return m_bHolePunchSupported;
    case FID::kFold:
    case FID::kZFold: return m_bFoldSupported;
    case FID::kNone: return true;
    case FID::kBooklet:
    case FID::kBookletCreation: return m_bBookletSupported;
    case FID::kBookletSquareFoldType: return m_bSquareFoldSupported;
    case FID::kBookletTrimWidth: return m_bBookletTrimSupported;
    case FID::kTrimFinalHeight: return m_bTrimFinalHeightSupported;
    case FID::kTrimPositionOffset: return m_bTrimPositionOffsetSupported;
    case FID::kPbRefEdge: return m_bPerfectBindingSupported;
    case FID::kEnableBookletTrimTopBottom: return false;
    default: break;
  }
  X_UNREACHABLE();
  return false;
}

namespace {

void SfmAddRule(IConstraintsIntegratorMkII& ro, const Condition& kroTrigger, const Condition& kroTarget,
                const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

ValSet SfmSet(DM::tagFeatureEnum eFeature, std::initializer_list<const char16_t*> il) {
  ValSet o;
  for (const char16_t* psz : il) o.Add(ValueId(SfmV(eFeature, psz)));
  return o;
}

}  // namespace

void UISimpleFinishingCapabilityManager::addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) {
  const bool bIsDatabaseInitialized = m_pProductData != nullptr && m_pFinisherDatabase->initialize(*m_pProductData);
  X_ASSERT((bIsDatabaseInitialized), u"Unable to initialize finisher database.");
  if (!bIsDatabaseInitialized || m_pSourceDataIntegratorInterfaces == nullptr || m_pFinishingHelper == nullptr) return;

  const SettingIdentifier koUnit(FID::kInstalledOptions, FID::kOutputDeliveryUnit);
  const SettingIdentifier koPuncher(FID::kInstalledOptions, FID::kHolePunchUnit);
  const SettingIdentifier koTriFold(FID::kInstalledOptions, FID::kTriFoldUnit);
  const SettingIdentifier koBookletModule(FID::kInstalledOptions, FID::kBookletModule);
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
    UIFinishingCapabilityManager::addCapabilityConstraints(FID::kSimple, vUnits, m_vStapleValues);
    UIFinishingCapabilityManager::addCapabilityConstraints(FID::kSimpleStaple, vUnits, m_vStapleValues);
  }

  if (m_bHolePunchSupported) {
    std::vector<ValueId> vPunchers;
    roCapabilities.GetSupportedValues(koPuncher, vPunchers);
    for (const ValueId& kroUnit : vPunchers) {
      const DM::tagValueEnum keUnit = kroUnit.GetValueEnum();
      const FinisherDBPunchEntry* kpoEntry = m_pFinisherDatabase->getPuncher(keUnit);
      if (kpoEntry == nullptr) continue;
      if (!kpoEntry->doesSupportPunch()) {
        addUnsupportedFeatureConstraint(koPuncher, keUnit, FID::kHolePunch);
        for (const char16_t* psz : {u"kvnd-90", u"kvnd-91", u"kvnd-92", u"kvnd-holepunch-on"})
          kValueRule(koPuncher, keUnit, FID::kSimple, SfmV(FID::kSimple, psz));
        continue;
      }
      const bool kfPunchOn = kpoEntry->doesSupportPunchOn();
      for (const ValueId& kroPunch : m_vHolePunchValues) {
        if (kfPunchOn ? kroPunch.GetValueEnum() == DM::VAL_5_6299 : kpoEntry->doesSupportValue(kroPunch.GetValueEnum()))
          continue;
        kValueRule(koPuncher, keUnit, FID::kSimple, roHelper.getUIValueForFinishingValue(kroPunch, FID::kSimple));
        kValueRule(koPuncher, keUnit, FID::kHolePunch, roHelper.getUIValueForFinishingValue(kroPunch, DM::FEAT_ANY));
      }
      if (kfPunchOn) continue;
      kValueRule(koPuncher, keUnit, FID::kHolePunch, SfmV(FID::kHolePunch, u"kvnd-holepunch-on"));
      kValueRule(koPuncher, keUnit, FID::kSimple, SfmV(FID::kSimple, u"kvnd-holepunch-on"));
    }
  }

  const bool kfTriFoldOption = roCapabilities.IsSupported(koTriFold, true, true);
  const DM::tagValueEnum keFolding = SfmV(FID::kSimple, u"kvnd-folding");
  const Condition koNoFolding(ConstrainableFeature(FID::kSimple), DM::NOT_EQUAL_TO, keFolding);
  const ConstrainableFeature koTriFoldFeature(koTriFold);
  const DM::tagValueEnum keTriFoldOut = SfmV(FID::kTriFoldUnit, u"not-installed");
  const ConditionOptions koTrueIfUnsupported(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
  if (m_bFoldSupported && !kfTriFoldOption) {
    for (const ValueId& kroUnit : vUnits) {
      const DM::tagValueEnum keUnit = kroUnit.GetValueEnum();
      const FinisherDBEntry* kpoEntry = m_pFinisherDatabase->getFinisher(keUnit);
      if (kpoEntry == nullptr) continue;
      if (!kpoEntry->doesSupportFold()) {
        addUnsupportedFeatureConstraint(koUnit, keUnit, FID::kFold);
        addUnsupportedFeatureConstraint(koUnit, keUnit, FID::kZFold);
        addUnsupportedValueConstraint(koUnit, keUnit, FID::kSimple, keFolding);
        continue;
      }
      for (const ValueId& kroFold : m_vFoldValues)
        if (!kpoEntry->doesSupportValue(kroFold.GetValueEnum()))
          kValueRule(koUnit, keUnit, FID::kFold, roHelper.getUIValueForFinishingValue(kroFold, FID::kFold));
      if (m_eZFoldValue != DM::VAL_UNSPECIFIED && !kpoEntry->doesSupportValue(m_eZFoldValue)) {
        addUnsupportedValueConstraint(koUnit, keUnit, FID::kZFold, SfmV(FID::kZFold, u"kvnd-z-fold-on"));
        addUnsupportedValueConstraint(koUnit, keUnit, FID::kFold, SfmV(FID::kFold, u"kvnd-z-fold-on"));
        addUnsupportedFeatureConstraint(koUnit, keUnit, FID::kZFold);
      }
    }
  } else {
    const Condition koTriFoldOut(koTriFoldFeature, DM::EQUAL_TO, keTriFoldOut);
    if (!SfmHas(m_vFoldValues, SfmFin(u"113"))) {
      if (!kfTriFoldOption) {
        SfmAddRule(roRules, Condition(ConstrainableFeature(FID::kDriverPdl), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED, koTrueIfUnsupported),
                   koNoFolding);
      } else if (m_pProductData == nullptr ||
                 !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SIMPLE_FOLDING_WITHOUT_TRI_FOLD,
                                                   m_pProductData->GetPrinterProductUniqueId())) {
        SfmAddRule(roRules, koTriFoldOut, koNoFolding);
      }
    } else {
      SfmAddRule(roRules,
                 Condition(ConstrainableFeature(koUnit), DM::NOT_EQUAL_TO,
                           SfmSet(FID::kOutputDeliveryUnit,
                                  {u"hvf-bm", u"office-finisher-booklet-maker", u"type-sb-booklet-maker",
                                   u"c-class-finisher-professional", u"booklet-finisher", u"c-type-finisher-booklet-maker",
                                   u"br-finisher-booklet-maker", u"office-finisher-staple-free-staple-booklet-maker"})) |
                     Condition(koTriFoldFeature, DM::EQUAL_TO, keTriFoldOut, koTrueIfUnsupported),
                 koNoFolding);
      SfmAddRule(roRules,
                 Condition(ConstrainableFeature(koUnit), DM::EQUAL_TO, SfmV(FID::kOutputDeliveryUnit, u"d-class-finisher")),
                 Condition(ConstrainableFeature(FID::kFold), DM::NOT_EQUAL_TO,
                           SfmSet(FID::kFold, {u"1003", u"1004", u"kvnd-bifold-multi-staple", u"kvnd-113"})));
      SfmAddRule(roRules, koTriFoldOut,
                 Condition(ConstrainableFeature(FID::kFold), DM::NOT_EQUAL_TO,
                           SfmSet(FID::kFold, {u"1000", u"1005", u"1001", u"1012", u"kvnd-z-fold-on", u"kvnd-1008",
                                               u"kvnd-1011"})));
      SfmAddRule(roRules, koTriFoldOut, Condition(ConstrainableFeature(FID::kMultiZFold), DM::EQUAL_TO, DM::VAL_UNSPECIFIED));
    }
    SfmAddRule(roRules, Condition(koTriFoldFeature, DM::EQUAL_TO, keTriFoldOut, koTrueIfUnsupported),
               Condition(ConstrainableFeature(FID::kZFold), DM::EQUAL_TO, DM::VAL_UNSPECIFIED));
  }

  if (!m_vBookletValues.empty()) {
    if (m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(koBookletModule, true, true)) {
      const DM::tagValueEnum keOut = SfmV(FID::kBookletModule, u"not-installed");
      addUnsupportedFeatureConstraint(koBookletModule, keOut, FID::kBooklet);
      addUnsupportedFeatureConstraint(koBookletModule, keOut, FID::kBookletCreation);
    } else {
      for (const ValueId& kroUnit : vUnits) {
        const DM::tagValueEnum keUnit = kroUnit.GetValueEnum();
        const FinisherDBEntry* kpoEntry = m_pFinisherDatabase->getFinisher(keUnit);
        if (kpoEntry == nullptr) continue;
        if (!kpoEntry->doesSupportBooklet()) {
          addUnsupportedFeatureConstraint(koUnit, keUnit, FID::kBooklet);
          addUnsupportedFeatureConstraint(koUnit, keUnit, FID::kBookletCreation);
          continue;
        }
        for (const ValueId& kroBooklet : m_vBookletValues)
          if (!kpoEntry->doesSupportValue(kroBooklet.GetValueEnum()))
            kValueRule(koUnit, keUnit, FID::kBooklet, roHelper.getUIValueForFinishingValue(kroBooklet, FID::kBooklet));
      }
    }
  }

  const std::pair<DM::tagFeatureEnum, const char16_t*> kaEnabling[] = {
      {FID::k1StapleEnabled, u"kvnd-20"},           {FID::k2StapleEnabled, u"kvnd-28"},
      {FID::k4StapleEnabled, u"kvnd-2000"},         {FID::kMultipleStapleEnabled, u"kvnd-2001"},
      {FID::k1StapleFreeStapleEnabled, u"kvnd-259"}, {FID::k2StapleFreeStapleEnabled, u"kvnd-263"},
      {FID::k2HolePunchEnabled, u"kvnd-90"},        {FID::k3HolePunchEnabled, u"kvnd-91"},
      {FID::k4HolePunchEnabled, u"kvnd-92"},        {FID::kHolePunchOnEnabled, u"kvnd-holepunch-on"}};
  for (const auto& kro : kaEnabling)
    SfmAddRule(roRules, Condition(ConstrainableFeature(kro.first), DM::EQUAL_TO, false),
               Condition(ConstrainableFeature(FID::kSimple), DM::NOT_EQUAL_TO, SfmV(FID::kSimple, kro.second)));
  SfmAddRule(roRules, Condition(ConstrainableFeature(FID::kZFoldHalfSheetOnEnabled), DM::EQUAL_TO, false),
             Condition(ConstrainableFeature(FID::kZFold), DM::NOT_EQUAL_TO, SfmV(FID::kZFold, u"kvnd-z-fold-on")),
             ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS));
}
