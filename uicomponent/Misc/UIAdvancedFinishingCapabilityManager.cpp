#include "UIAdvancedFinishingCapabilityManager.h"

#include <string>

#include "BooleanFeatureRef.h"
#include "CXString.h"
#include "ConfiguredProductCodes.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "DataModelFeatureServices.h"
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
#include "UIFinishingFeatureIds.h"

namespace DM = DataModelIds;
namespace FID = UIFinishingFeatureIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

DM::tagValueEnum AfmFin(const char16_t* psz) { return AID::Value(FID::kFinishings, psz); }

bool AfmIsOneOf(DM::tagValueEnum e, std::initializer_list<const char16_t*> il) {
  for (const char16_t* p : il)
    if (e == AfmFin(p)) return true;
  return false;
}

// The product's unique id, from a product description of its own.
CXString AfmProductUniqueId(ProductData* pProduct) {
  if (pProduct == nullptr) return CXString();
  ProductData oProduct(pProduct->GetAssociatedPrinterHandle(), CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  return oProduct.GetPrinterProductUniqueId();
}

// Listed codes are compared without regard to case.
bool AfmListedNoCase(ConfiguredProductCodes::ListEnum eList, const CXString& krcsId) {
  if (krcsId.IsEmpty()) return false;
  CXString csUpper(krcsId);
  csUpper.MakeUpper();
  return ConfiguredProductCodes::IsListed(eList, krcsId) || ConfiguredProductCodes::IsListed(eList, csUpper);
}

}  // namespace

UIAdvancedFinishingCapabilityManager::UIAdvancedFinishingCapabilityManager(ProductData* pProductData)
    : UIFinishingCapabilityManager(pProductData) {}

UIAdvancedFinishingCapabilityManager::~UIAdvancedFinishingCapabilityManager() = default;

UIFinishingHelper* UIAdvancedFinishingCapabilityManager::createFinishingHelper() {
  return new UIAdvancedFinishingHelper(m_pSourceDataIntegratorInterfaces, this);
}

bool UIAdvancedFinishingCapabilityManager::listHasValue(const std::vector<ValueId>& krvList, ValueId oValue) {
  for (const ValueId& kro : krvList)
    if (kro.GetValueEnum() == oValue.GetValueEnum()) return true;
  return false;
}

void UIAdvancedFinishingCapabilityManager::addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roInterfaces;
  m_pFinishingHelper = createFinishingHelper();
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  const SettingIdentifier koJob(DM::FEAT_KVND_JOB);
  // Declared in batches (one store and one notification round each); a
  // batch is flushed before anything that may read the job's supported
  // features or write a default.
  FeatureIdList oDeclared;
  const auto kfnDeclare = [&](DM::tagFeatureEnum e) { oDeclared.AddFeature(e); };
  const auto kfnFlush = [&]() {
    if (oDeclared.GetNumberOfFeatures() == 0) return;
    roCaps.AddListOfFeaturesSupportedCapability(koJob, oDeclared, true);
    oDeclared = FeatureIdList();
  };
  const auto kfnOptions = [&](DM::tagFeatureEnum e, const std::vector<ValueId>& krv) {
    roCaps.AddOptionsCapability(SettingIdentifier(e), krv, true);
  };

  std::vector<ValueId> vOffered;
  roCaps.GetSupportedValues(SettingIdentifier(FID::kFinishings), vOffered);
  bool fPunchPositions = false;
  int iBindCount = 0;
  for (const ValueId& kro : vOffered) {
    const DM::tagValueEnum ke = kro.GetValueEnum();
    if (ke == AfmFin(u"13")) {
      m_bBookletMakerOffered = true;
      kfnDeclare(FID::kBookletMaker);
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
      m_vFoldValues.push_back(kro);
      m_bFoldOffered = true;
      m_bZFoldOffered = true;
    } else if (AfmIsOneOf(ke, {u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"})) {
      m_vFoldValues.push_back(kro);
      m_bFoldOffered = true;
    } else if (AfmIsOneOf(ke, {u"50", u"52"})) {
      m_vBindValues.push_back(kro);
      m_bBindOffered = true;
      ++iBindCount;
    } else if (ke == AfmFin(u"110")) {
      m_vBookletValues.push_back(kro);
      m_bBookletSupported = true;
    } else if (ke == AfmFin(u"111")) {
      m_vBookletValues.push_back(kro);
      m_vFoldValues.push_back(kro);
      m_bBookletSupported = true;
    }
  }

  const bool kfFennick = m_pProductData != nullptr &&
                         m_pProductData->GetControllerFamily(true) == AID::Value(AID::kControllerFamily, u"kvnd-fennick");
  if (!kfFennick) {
    kfnDeclare(FID::kPrinterDefault);
    kfnFlush();
    roCaps.AddRequiredFeatureCapability(koJob, FeatureId(FID::kPrinterDefault), true);
  }
  kfnDeclare(FID::kNone);
  kfnFlush();
  if (!kfFennick) roInterfaces.GetDefaultSettings().GetBooleanFeature(FeatureId(FID::kPrinterDefault)).SetValue(true);

  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoJob = roCaps.GetSupportedFeatures(koJob, true);
  const auto kfnInSet = [](const OdqSharedPtr<SharedFeatureIdIndexedSets>& kshpo, DM::tagFeatureEnum e) {
    return kshpo.get() != nullptr && kshpo->IsFeatureIdInAnySet(FeatureId(e));
  };

  // The offered values' counterparts, in the fixed order of each feature.
  const auto kfnCounterparts = [&](DM::tagFeatureEnum eUI, std::initializer_list<const char16_t*> il) {
    std::vector<ValueId> v;
    for (const char16_t* p : il)
      if (listHasValue(vOffered, ValueId(AfmFin(p))))
        v.emplace_back(m_pFinishingHelper->getUIValueForFinishingValue(ValueId(AfmFin(p)), DM::FEAT_ANY));
    (void)eUI;
    return v;
  };
  if (m_bOneStapleOffered) {
    kfnDeclare(FID::k1Staple);
    kfnOptions(FID::k1Staple, kfnCounterparts(FID::k1Staple, {u"20", u"21", u"22", u"23"}));
  }
  if (m_bCenterStapleOffered) {
    kfnDeclare(FID::kCenterStaple);
    kfnOptions(FID::kCenterStaple, kfnCounterparts(FID::kCenterStaple, {u"32", u"33", u"35", u"34"}));
  }
  if (m_bTwoStaplesOffered) {
    kfnDeclare(FID::k2Staples);
    kfnOptions(FID::k2Staples, kfnCounterparts(FID::k2Staples, {u"28", u"29", u"31", u"30"}));
  }
  if (m_bFourStaplesOffered) {
    kfnDeclare(FID::k4Staples);
    kfnOptions(FID::k4Staples, kfnCounterparts(FID::k4Staples, {u"40", u"41", u"43", u"42"}));
  }
  if (m_bCoilPunchOffered) {
    kfnDeclare(AID::kCoilPunch);
    kfnOptions(AID::kCoilPunch, kfnCounterparts(AID::kCoilPunch, {u"255", u"257", u"254", u"256"}));
  }
  if (fPunchPositions) {
    const std::vector<ValueId> kvPositions = kfnCounterparts(FID::k2HolePunch, {u"93", u"94", u"96", u"95"});
    const struct {
      bool fOffered;
      DM::tagFeatureEnum e;
    } kaPunches[] = {{m_bTwoHolePunchOffered, FID::k2HolePunch},
                     {m_bThreeHolePunchOffered, FID::k3HolePunch},
                     {m_bFourHolePunchOffered, FID::k4HolePunch}};
    for (const auto& kro : kaPunches) {
      if (!kro.fOffered) continue;
      kfnDeclare(kro.e);
      kfnOptions(kro.e, kvPositions);
    }
  }
  if (m_bFoldOffered) {
    kfnDeclare(FID::kFold);
    std::vector<ValueId> v;
    if (listHasValue(vOffered, ValueId(AfmFin(u"111")))) v.emplace_back(AID::Value(FID::kFold, u"kvnd-bifold-multi-staple"));
    if (listHasValue(vOffered, ValueId(AfmFin(u"113")))) v.emplace_back(AID::Value(FID::kFold, u"kvnd-113"));
    for (const ValueId& kro : kfnCounterparts(FID::kFold, {u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"}))
      v.push_back(kro);
    if (m_bZFoldOffered) {
      for (const ValueId& kro : kfnCounterparts(FID::kFold, {u"1011", u"1008"})) v.push_back(kro);
      v.emplace_back(AID::Value(FID::kFold, u"kvnd-z-fold-on"));
    }
    kfnOptions(FID::kFold, v);
  }
  if (m_bBookletSupported) {
    kfnDeclare(FID::kBookletCreation);
    kfnDeclare(FID::kBooklet);
    std::vector<ValueId> v{ValueId(AID::Value(FID::kBooklet, u"kvnd-booklet-layout"))};
    if (listHasValue(vOffered, ValueId(AfmFin(u"111")))) v.emplace_back(AID::Value(FID::kBooklet, u"kvnd-111"));
    if (listHasValue(vOffered, ValueId(AfmFin(u"110")))) v.emplace_back(AID::Value(FID::kBooklet, u"kvnd-110"));
    kfnOptions(FID::kBooklet, v);
  }
  if (m_bBindOffered) {
    X_ASSERT((iBindCount > 1),
             u"Unexpected condition - this device/finisher only supports bind left or bind right, but not both.");
    if (iBindCount > 1) {
      kfnDeclare(FID::kBind);
      kfnOptions(FID::kBind, kfnCounterparts(FID::kBind, {u"50", u"52"}));
    }
  }

  const std::vector<ValueId> kvUnits{ValueId(AID::Value(AID::kBookletTrimUnits, u"drv-units-inches")),
                                     ValueId(AID::Value(AID::kBookletTrimUnits, u"drv-units-millimeters"))};
  kfnFlush();
  if (kfnInSet(kshpoJob, AID::kSeparatorSheets)) {
    m_bSeparatorSheetsSupported = true;
    if (!kfFennick) kfnDeclare(FID::kSlipSheet);
  }
  if (kfnInSet(kshpoJob, AID::kFinishingsCol)) {
    const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoCol = roCaps.GetSupportedFeatures(SettingIdentifier(AID::kFinishingsCol), false);
    m_bFinishingTemplateSupported = kfnInSet(kshpoCol, AID::kFinishingTemplate);
    if (kfnInSet(kshpoCol, AID::kPerfectBinding)) m_bPerfectBindingSupported = true;
    if (kfnInSet(kshpoCol, AID::kBookletMaking)) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoBooklet =
          roCaps.GetSupportedFeatures(SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking), false);
      if (kfnInSet(kshpoBooklet, AID::kSquareFoldType)) {
        m_bSquareFoldSupported = true;
        kfnDeclare(AID::kSquareFold);
        kfnFlush();
        roCaps.AddRequiredFeatureCapability(koJob, FeatureId(AID::kSquareFold), true);
        roInterfaces.GetDefaultSettings().GetBooleanFeature(FeatureId(AID::kSquareFold)).SetValue(false);
      }
      if (kfnInSet(kshpoBooklet, AID::kBookletTrimWidth)) {
        m_bBookletTrimSupported = true;
        kfnDeclare(AID::kBookletTrimUnits);
        kfnOptions(AID::kBookletTrimUnits, kvUnits);
      }
    }
    if (kfnInSet(kshpoCol, AID::kTrimmingCol)) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoTrim =
          roCaps.GetSupportedFeatures(SettingIdentifier(AID::kFinishingsCol, AID::kTrimmingCol), false);
      const auto kfnUnits = [&](DM::tagFeatureEnum e) {
        kfnDeclare(e);
        std::vector<ValueId> v{ValueId(AID::Value(e, u"drv-units-inches")), ValueId(AID::Value(e, u"drv-units-millimeters"))};
        kfnOptions(e, v);
      };
      if (kfnInSet(kshpoTrim, AID::kTrimFinalHeight)) {
        m_bTrimHeightSupported = true;
        kfnUnits(AID::kBookletTrimUnits);
        kfnDeclare(AID::kTrimFeedEdge);
        const ValueId koLong(AID::Value(AID::kTrimFeedEdge, u"Long Edge Feed"));
        kfnOptions(AID::kTrimFeedEdge, {koLong, ValueId(AID::Value(AID::kTrimFeedEdge, u"Short Edge Feed"))});
        kfnFlush();
        roInterfaces.GetDefaultSettings().GetOptionFeature(FeatureId(AID::kTrimFeedEdge)).SetValue(koLong, true, false);
        kfnUnits(AID::kTrimmingDialogUnits);
        kfnUnits(AID::kTrimmingPadDialogUnits);
      }
      if (kfnInSet(kshpoTrim, AID::kTrimPositionOffset)) {
        m_bTrimOffsetSupported = true;
        kfnUnits(AID::kBookletTrimUnits);
        kfnUnits(AID::kTrimmingDialogUnits);
        kfnUnits(AID::kTrimmingPadDialogUnits);
      }
    }
  }
  kfnDeclare(FID::kBranch);
  kfnOptions(FID::kBranch, {ValueId(AID::Value(FID::kBranch, u"kvnd-branch-zid-menu"))});
  kfnFlush();
}

void UIAdvancedFinishingCapabilityManager::removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) {
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  for (DM::tagFeatureEnum e : {FID::kBranch, FID::kBookletMaker, FID::kPrinterDefault, FID::kNone, FID::k1Staple,
                               FID::kCenterStaple, FID::k2Staples, FID::k4Staples, FID::k2HolePunch, FID::k3HolePunch,
                               FID::k4HolePunch, AID::kCoilPunch, FID::kFold, FID::kBooklet, FID::kBookletCreation,
                               FID::kBind, FID::kSlipSheet})
    roCaps.RemoveFeatureCapability(SettingIdentifier(e));
}

void UIAdvancedFinishingCapabilityManager::initializeCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  if (m_pFinishingHelper != nullptr) m_pFinishingHelper->setFeatureServices(roFeatureServices);
  DataModelFeatureServices* poServices = AID::Services(&roFeatureServices);
  if (m_pSourceDataIntegratorInterfaces != nullptr && poServices != nullptr) {
    ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
    const auto kfnNotInstalled = [&](DM::tagFeatureEnum eUnit) {
      return poServices->GetOptionFeature(SettingIdentifier(FID::kInstalledOptions, eUnit)).GetValue().GetValueEnum() ==
             AID::Value(eUnit, u"not-installed");
    };
    if (kfnNotInstalled(AID::kSquareFoldTrimmer))
      roCaps.RemoveFeatureCapability(SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking, AID::kSquareFoldType));
    if (kfnNotInstalled(AID::kTwoSidedTrimmer)) {
      const SettingIdentifier kaoTrim[] = {
          SettingIdentifier(AID::kFinishingsCol, AID::kTrimmingCol, AID::kEnableBookletTrimTopBottom),
          SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking, AID::kEnableBookletTrimTopBottom),
          SettingIdentifier(AID::kJob, AID::kEnableBookletTrimTopBottom),
          SettingIdentifier(AID::kPadPrinting, AID::kEnableBookletTrimTopBottom),
          SettingIdentifier(AID::kFinishingsCol, AID::kTrimmingCol, AID::kTrimFinalHeight),
          SettingIdentifier(AID::kFinishingsCol, AID::kTrimmingCol, AID::kTrimPositionOffset),
          SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking, AID::kBookletTrimHeight),
          SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking, AID::kBookletTrimPosition),
          SettingIdentifier(AID::kPadPrinting, AID::kBookletTrimHeight),
          SettingIdentifier(AID::kPadPrinting, AID::kBookletTrimPosition),
      };
      for (const SettingIdentifier& kro : kaoTrim) roCaps.RemoveFeatureCapability(kro);
    }
  }
  if (m_pProductData != nullptr && m_pProductData->GetFinisherType() && m_pFinishingHelper != nullptr)
    m_pFinishingHelper->setOptionValueIfSupported(FID::kBranch, AID::Value(FID::kBranch, u"kvnd-branch-zid-menu"));
  updateFinishingUIFeatures(false);
}

void UIAdvancedFinishingCapabilityManager::applyBookletFinishing(bool fBifold, bool fLayoutOn) {
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const DM::tagValueEnum keDriver = AID::Value(AID::kSelectBookletLayout, u"kvnd-priv-ui-imposed-by-driver");
  const DM::tagValueEnum keApp = AID::Value(AID::kSelectBookletLayout, u"kvnd-priv-ui-pre-imposed-by-app");
  if (fBifold) {
    const DM::tagValueEnum keFoldSelected =
        ro.GetOptionFeature(SettingIdentifier(AID::kBookletFoldSelected)).GetValue().GetValueEnum();
    if (fLayoutOn) {
      roHelper.setOptionValueIfSupported(AID::kSelectBookletLayout, keDriver);
      roHelper.setOptionValueIfSupported(FID::kBooklet, AID::Value(FID::kBooklet, u"kvnd-111"));
    } else {
      roHelper.setOptionValueIfSupported(AID::kSelectBookletLayout, keApp);
      if (keFoldSelected == AID::Value(AID::kBookletFoldSelected, u"fold-on"))
        roHelper.setOptionValueIfSupported(FID::kBooklet, AID::Value(FID::kBooklet, u"kvnd-111"));
      else
        roHelper.setOptionValueIfSupported(FID::kFold, AID::Value(FID::kFold, u"kvnd-bifold-multi-staple"));
    }
    return;
  }
  roHelper.setOptionValueIfSupported(FID::kBooklet, AID::Value(FID::kBooklet, u"kvnd-110"));
  roHelper.setOptionValueIfSupported(AID::kSelectBookletLayout, fLayoutOn ? keDriver : keApp);
}

void UIAdvancedFinishingCapabilityManager::updateFinishingUIFeatures(bool fClearFirst) {
  // Before the current settings exist there is nothing to read or write.
  if (AID::Services(m_pFeatureServices) == nullptr || m_pFinishingHelper == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  UIFinishingHelper& roHelper = *m_pFinishingHelper;
  // The list is read before the clearing, which would empty it through the
  // page's rules and lose an imported choice.
  normalizeValueList(ro.GetListOfValues(SettingIdentifier(FID::kFinishings)));
  const std::vector<ValueId> kvFinishings = finishingValues(ro.GetListOfValues(SettingIdentifier(FID::kFinishings)));
  if (fClearFirst) clearFinishingUIFeatures();
  const auto kfnBool = [&ro](DM::tagFeatureEnum e, bool f) { ro.GetBooleanFeature(SettingIdentifier(e)).SetValue(f); };

  bool fLayoutOn = false;
  if (ro.IsFeatureSupported(SettingIdentifier(AID::kBookletOn), true)) {
    bool f = false;
    if (ro.GetBooleanFeature(SettingIdentifier(AID::kBookletOn)).GetValue(f, DM::E_ASSERT_IF_UNSUPPORTED)) fLayoutOn = f;
  }
  if (fLayoutOn) roHelper.setOptionValueIfSupported(FID::kBooklet, AID::Value(FID::kBooklet, u"kvnd-booklet-layout"));
  const SettingIdentifier koSquareFoldType(AID::kFinishingsCol, AID::kBookletMaking, AID::kSquareFoldType);
  if (ro.IsFeatureSupported(koSquareFoldType, true) &&
      ro.GetOptionFeature(koSquareFoldType).GetValue().GetValueEnum() != DM::VAL_UNSPECIFIED)
    kfnBool(AID::kSquareFold, true);

  const unsigned int kuiItems = static_cast<unsigned int>(kvFinishings.size());
  DM::tagFeatureEnum ePunchFeature = DM::FEAT_ANY;
  DM::tagValueEnum ePunchPosition = DM::VAL_UNSPECIFIED;
  for (unsigned int ui = 0; ui < kuiItems; ++ui) {
    const ValueId koValue = kvFinishings[ui];
    const DM::tagValueEnum ke = koValue.GetValueEnum();
    const auto kfnCounterpart = [&] { return roHelper.getUIValueForFinishingValue(koValue, DM::FEAT_ANY); };
    if (ke == AfmFin(u"3")) {
      kfnBool(FID::kNone, true);
    } else if (ke == AfmFin(u"13")) {
      kfnBool(FID::kBookletMaker, true);
    } else if (AfmIsOneOf(ke, {u"20", u"21", u"22", u"23"})) {
      roHelper.setOptionValueIfSupported(FID::k1Staple, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"32", u"33", u"34", u"35"})) {
      roHelper.setOptionValueIfSupported(FID::kCenterStaple, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"28", u"29", u"30", u"31"})) {
      roHelper.setOptionValueIfSupported(FID::k2Staples, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"40", u"41", u"42", u"43"})) {
      roHelper.setOptionValueIfSupported(FID::k4Staples, kfnCounterpart());
    } else if (ke == AfmFin(u"90")) {
      ePunchFeature = FID::k2HolePunch;
    } else if (ke == AfmFin(u"91")) {
      ePunchFeature = FID::k3HolePunch;
    } else if (ke == AfmFin(u"92")) {
      ePunchFeature = FID::k4HolePunch;
    } else if (AfmIsOneOf(ke, {u"93", u"94", u"95", u"96"})) {
      ePunchPosition = kfnCounterpart();
    } else if (AfmIsOneOf(ke, {u"255", u"257", u"254", u"256"})) {
      roHelper.setOptionValueIfSupported(AID::kCoilPunch, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"50", u"52"})) {
      roHelper.setOptionValueIfSupported(FID::kBind, kfnCounterpart());
    } else if (AfmIsOneOf(ke, {u"1011", u"1008", u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"})) {
      roHelper.setOptionValueIfSupported(FID::kFold, kfnCounterpart());
    } else if (ke == AfmFin(u"111")) {
      applyBookletFinishing(true, fLayoutOn);
    } else if (ke == AfmFin(u"113")) {
      roHelper.setOptionValueIfSupported(FID::kFold, AID::Value(FID::kFold, u"kvnd-113"));
    } else if (ke == AfmFin(u"110")) {
      applyBookletFinishing(false, fLayoutOn);
    }
  }
  if (ePunchFeature != DM::FEAT_ANY && ePunchPosition != DM::VAL_UNSPECIFIED)
    roHelper.setOptionValueIfSupported(ePunchFeature, ePunchPosition);

  bool fSheetsOn = false;
  if (ro.GetListOfFeatures(SettingIdentifier(AID::kSeparatorSheets)).IsSpecified())
    fSheetsOn = ro.GetOptionFeature(SettingIdentifier(AID::kSeparatorSheets, AID::kSeparatorSheetsType)).GetValue().GetValueEnum() ==
                AID::Value(AID::kSeparatorSheetsType, u"slip-sheets");
  kfnBool(FID::kSlipSheet, fSheetsOn);

  DM::tagValueEnum eTemplate = DM::VAL_UNSPECIFIED;
  if (ro.GetListOfFeatures(SettingIdentifier(AID::kFinishingsCol)).IsSpecified()) {
    eTemplate = ro.GetOptionFeature(SettingIdentifier(AID::kFinishingsCol, AID::kFinishingTemplate)).GetValue().GetValueEnum();
    const DM::tagValueEnum keFold =
        ro.GetOptionFeature(SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking, AID::kBookletFoldType))
            .GetValue()
            .GetValueEnum();
    if (keFold == AID::Value(AID::kBookletFoldType, u"short-edge-n-sheet-convex")) {
      const bool kfStandard =
          ro.GetOptionFeature(SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking, AID::kBookletStapleType))
              .GetValue()
              .GetValueEnum() == AID::Value(AID::kBookletStapleType, u"standard");
      applyBookletFinishing(!kfStandard, fLayoutOn);
    } else if (keFold == AID::Value(AID::kBookletFoldType, u"short-edge-single-sheet-convex")) {
      roHelper.setOptionValueIfSupported(FID::kFold, AID::Value(FID::kFold, u"1004"));
    } else if (keFold == AID::Value(AID::kBookletFoldType, u"short-edge-single-sheet-concave")) {
      roHelper.setOptionValueIfSupported(FID::kFold, AID::Value(FID::kFold, u"1003"));
    }
  }
  bool fPerfect = false;
  const SettingIdentifier koRefEdge(AID::kFinishingsCol, AID::kPerfectBinding, AID::kPerfectBindReferenceEdge);
  if (ro.IsFeatureSupported(koRefEdge, true))
    fPerfect = ro.GetOptionFeature(koRefEdge).GetValue().GetValueEnum() != DM::VAL_UNSPECIFIED;
  const bool kfPad = ro.GetListOfFeatures(SettingIdentifier(AID::kPadPrinting)).IsSpecified();
  kfnBool(FID::kPrinterDefault, !(kuiItems > 0 || eTemplate != DM::VAL_UNSPECIFIED || fPerfect || kfPad));
}

bool UIAdvancedFinishingCapabilityManager::isFeatureSupported(DM::tagFeatureEnum eFeature) {
  switch (static_cast<int>(eFeature)) {
    case AID::kFinishingTemplate: return m_bFinishingTemplateSupported;
    case FID::k1Staple: return m_bOneStapleOffered;
    case FID::kCenterStaple: return m_bCenterStapleOffered;
    case FID::k2Staples: return m_bTwoStaplesOffered;
    case FID::k4Staples: return m_bFourStaplesOffered;
    case FID::k2HolePunch: return m_bTwoHolePunchOffered;
    case FID::k3HolePunch: return m_bThreeHolePunchOffered;
    case FID::k4HolePunch: return m_bFourHolePunchOffered;
    case AID::kCoilPunch: return m_bCoilPunchOffered;
    case FID::kFold: return m_bFoldOffered;
    case FID::kBind: return m_bBindOffered;
    case FID::kBookletMaker: return m_bBookletMakerOffered;
    case FID::kNone:
    case FID::kPrinterDefault: return true;
    case FID::kBooklet:
    case FID::kBookletCreation: return m_bBookletSupported;
    case FID::kSlipSheet: return m_bSeparatorSheetsSupported;
    case AID::kSquareFoldType: return m_bSquareFoldSupported;
    case AID::kBookletTrimWidth: return m_bBookletTrimSupported;
    case AID::kTrimFinalHeight: return m_bTrimHeightSupported;
    case AID::kTrimPositionOffset: return m_bTrimOffsetSupported;
    case AID::kPerfectBindRefEdgeUI: return m_bPerfectBindingSupported;
    case AID::kEnableBookletTrimTopBottom:
    case FID::k1StapleFreeStaple:
    case FID::k2StapleFreeStaples: return false;
    default: break;
  }
  X_UNREACHABLE();
  return false;
}

void UIAdvancedFinishingCapabilityManager::addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) {
  if (!initializeFinisherDatabase()) return;
  const SettingIdentifier koFinisher(FID::kInstalledOptions, FID::kOutputDeliveryUnit);
  const SettingIdentifier koPuncher(FID::kInstalledOptions, FID::kHolePunchUnit);
  std::vector<ValueId> vFinishers;
  roCapabilities.GetSupportedValues(koFinisher, vFinishers);
  if (m_bOneStapleOffered &&
      !AfmListedNoCase(ConfiguredProductCodes::UI_ADVANCED_NO_SINGLE_STAPLE_RULES, AfmProductUniqueId(m_pProductData)))
    UIFinishingCapabilityManager::addCapabilityConstraints(FID::k1Staple, vFinishers, m_vOneStapleValues);
  if (m_bTwoStaplesOffered) UIFinishingCapabilityManager::addCapabilityConstraints(FID::k2Staples, vFinishers, m_vTwoStapleValues);
  if (m_bFourStaplesOffered) UIFinishingCapabilityManager::addCapabilityConstraints(FID::k4Staples, vFinishers, m_vFourStapleValues);
  if (m_bCenterStapleOffered)
    UIFinishingCapabilityManager::addCapabilityConstraints(FID::kCenterStaple, vFinishers, m_vCenterStapleValues);
  if (m_bFoldOffered) UIFinishingCapabilityManager::addCapabilityConstraints(FID::kFold, vFinishers, m_vFoldValues);
  if (m_bBindOffered) UIFinishingCapabilityManager::addCapabilityConstraints(FID::kBind, vFinishers, m_vBindValues);

  if (!m_vBookletValues.empty()) {
    const SettingIdentifier koModule(FID::kInstalledOptions, AID::kBookletModule);
    if (roCapabilities.IsSupported(koModule, true, true)) {
      const DM::tagValueEnum keNot = AID::Value(AID::kBookletModule, u"not-installed");
      addUnsupportedFeatureConstraint(koModule, keNot, FID::kBooklet);
      addUnsupportedFeatureConstraint(koModule, keNot, FID::kBookletCreation);
    } else {
      for (const ValueId& kroF : vFinishers) {
        const FinisherDBEntry* kpo = m_pFinisherDatabase->getFinisher(kroF.GetValueEnum());
        if (kpo == nullptr) continue;
        if (kpo->doesSupportBooklet()) {
          for (const ValueId& kroB : m_vBookletValues)
            if (!kpo->doesSupportValue(kroB.GetValueEnum()))
              addUnsupportedValueConstraint(koFinisher, kroF.GetValueEnum(), FID::kBooklet,
                                            m_pFinishingHelper->getUIValueForFinishingValue(kroB, FID::kBooklet));
        } else {
          addUnsupportedFeatureConstraint(koFinisher, kroF.GetValueEnum(), FID::kBooklet);
          addUnsupportedFeatureConstraint(koFinisher, kroF.GetValueEnum(), FID::kBookletCreation);
        }
      }
    }
  }
  if (m_bTwoHolePunchOffered || m_bThreeHolePunchOffered || m_bFourHolePunchOffered) {
    std::vector<ValueId> vPunchers;
    roCapabilities.GetSupportedValues(koPuncher, vPunchers);
    const struct {
      bool fOffered;
      const char16_t* pszKind;
      DM::tagFeatureEnum e;
    } kaPunches[] = {{m_bTwoHolePunchOffered, u"90", FID::k2HolePunch},
                     {m_bThreeHolePunchOffered, u"91", FID::k3HolePunch},
                     {m_bFourHolePunchOffered, u"92", FID::k4HolePunch}};
    for (const ValueId& kroP : vPunchers) {
      const FinisherDBPunchEntry* kpo = m_pFinisherDatabase->getPuncher(kroP.GetValueEnum());
      if (kpo == nullptr) continue;
      for (const auto& kro : kaPunches)
        if (kro.fOffered && !kpo->doesSupportValue(AfmFin(kro.pszKind)))
          addUnsupportedFeatureConstraint(koPuncher, kroP.GetValueEnum(), kro.e);
    }
  }
  if (m_bFinishingTemplateSupported)
    for (const ValueId& kroF : vFinishers) {
      const FinisherDBEntry* kpo = m_pFinisherDatabase->getFinisher(kroF.GetValueEnum());
      if (kpo != nullptr && !kpo->doesSupportCustomFinishing())
        addUnsupportedSettingConstraint(koFinisher, kroF.GetValueEnum(),
                                        SettingIdentifier(AID::kFinishingsCol, AID::kFinishingTemplate));
    }
  if (m_bBookletMakerOffered)
    for (const ValueId& kroF : vFinishers) {
      const FinisherDBEntry* kpo = m_pFinisherDatabase->getFinisher(kroF.GetValueEnum());
      if (kpo != nullptr && !kpo->doesSupportBookletMaker())
        addUnsupportedFeatureConstraint(koFinisher, kroF.GetValueEnum(), FID::kBookletMaker);
    }
}

void UIAdvancedFinishingCapabilityManager::clearFinishingUIFeatures() {
  if (AID::Services(m_pFeatureServices) == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const auto kfnSupported = [&ro](DM::tagFeatureEnum e) { return ro.IsFeatureSupported(SettingIdentifier(e), true); };
  const auto kfnClear = [&](DM::tagFeatureEnum e) {
    if (kfnSupported(e)) ro.GetOptionFeature(SettingIdentifier(e)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  };
  const auto kfnOff = [&](DM::tagFeatureEnum e) {
    if (kfnSupported(e)) ro.GetBooleanFeature(SettingIdentifier(e)).SetValue(false);
  };
  for (DM::tagFeatureEnum e : {FID::k1Staple, FID::k2Staples, FID::k4Staples, FID::kCenterStaple, FID::k2HolePunch,
                               FID::k3HolePunch, FID::k4HolePunch, AID::kCoilPunch, FID::kFold})
    kfnClear(e);
  kfnOff(AID::kSquareFold);
  kfnClear(FID::kBooklet);
  kfnOff(FID::kBookletMaker);
  kfnClear(FID::kBind);
  kfnOff(FID::kSlipSheet);
}
