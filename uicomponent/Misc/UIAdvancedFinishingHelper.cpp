#include "UIAdvancedFinishingHelper.h"

#include <string>

#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "DataModelFeatureServices.h"
#include "IConstraintsIntegratorMkII.h"
#include "OdqSharedPtr.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "UIAdvancedFinishingIds.h"
#include "UIFinishingCapabilityManager.h"
#include "UIFinishingFeatureIds.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace FID = UIFinishingFeatureIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

DM::tagValueEnum AdvFin(const char16_t* psz) { return AID::Value(FID::kFinishings, psz); }

ConstraintMkIIOptions AdvStd() {
  return ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING) |
         ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED);
}
ConstraintMkIIOptions AdvPref() { return AdvStd() | ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE); }
ConstraintMkIIOptions AdvNothing() { return ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING); }

const ConditionOptions& AdvN() {
  static const ConditionOptions ko(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
  return ko;
}
const ConditionOptions& AdvU() {
  static const ConditionOptions ko(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
  return ko;
}

// The conditions on "finishings": always a set, also of one value.
Condition AdvContains(DM::tagValueEnum eFinishing) {
  return Condition(ConstrainableFeature(FID::kFinishings), DM::CONTAINS, ValSet(eFinishing), AdvN());
}
Condition AdvContains(DM::tagValueEnum e1, DM::tagValueEnum e2) {
  return Condition(ConstrainableFeature(FID::kFinishings), DM::CONTAINS, ValSet(e1, e2), AdvN());
}
Condition AdvLacks(DM::tagValueEnum eFinishing, const ConditionOptions& kroOptions = ConditionOptions()) {
  return Condition(ConstrainableFeature(FID::kFinishings), DM::DOES_NOT_CONTAIN, ValSet(eFinishing), kroOptions);
}
Condition AdvIs(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue, const ConditionOptions& kro = ConditionOptions()) {
  return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, eValue, kro);
}
Condition AdvIsNot(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue, const ConditionOptions& kro = ConditionOptions()) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, eValue, kro);
}
Condition AdvIn(DM::tagFeatureEnum eFeature, const ValSet& kroSet) {
  return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, kroSet);
}
Condition AdvNotIn(DM::tagFeatureEnum eFeature, const ValSet& kroSet) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, kroSet);
}
Condition AdvOn(DM::tagFeatureEnum eFeature) { return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, true); }
Condition AdvNotOn(DM::tagFeatureEnum eFeature) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, true);
}

void AdvAdd(IConstraintsIntegratorMkII& ro, const Condition& kroTrigger, const Condition& kroTarget,
            const ConstraintMkIIOptions& kroOptions) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

bool AdvHasFlag(void* pv) { return pv != nullptr && *static_cast<const unsigned char*>(pv) != 0; }

}  // namespace

UIAdvancedFinishingHelper::UIAdvancedFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces,
                                                     UIFinishingCapabilityManager* pCapabilityManager)
    : UIFinishingHelper(pInterfaces, pCapabilityManager) {}

UIAdvancedFinishingHelper::~UIAdvancedFinishingHelper() = default;

void UIAdvancedFinishingHelper::setFeatureServices(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  for (DM::EventEnum e : {AID::kEventFinishingNone, AID::kEventFinishingDefault, AID::kEventSingleFinishing})
    roFeatureServices.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UIAdvancedFinishingHelper::addSynchronizationConstraints() {
  UIFinishingHelper::addSynchronizationConstraints();
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  IConstraintsIntegratorMkII& ro = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  UIFinishingCapabilityManager& roManager = *m_pCapabilityManager;
  const auto kfnValue = [](DM::tagFeatureEnum e, const char16_t* psz) { return AID::Value(e, psz); };
  const DM::tagValueEnum keBifold = kfnValue(FID::kFold, u"kvnd-bifold-multi-staple");
  const DM::tagValueEnum keBooklet111 = kfnValue(FID::kBooklet, u"kvnd-111");
  const DM::tagValueEnum keBooklet110 = kfnValue(FID::kBooklet, u"kvnd-110");
  const DM::tagValueEnum ke111 = AdvFin(u"111");

  // Block A: without booklet trimming or square folding, booklet and bi-fold
  // selections go straight into the list.
  const bool kfTrimOrSquareFold =
      roManager.isFeatureSupported(AID::kBookletTrimWidth) || roManager.isFeatureSupported(AID::kSquareFoldType);
  if (!kfTrimOrSquareFold) {
    addFinishingSyncConstraints(FID::kBooklet, keBooklet110, AdvFin(u"110"));
    addFinishingSyncConstraints(FID::kFold, kfnValue(FID::kFold, u"kvnd-113"), AdvFin(u"113"));
    AdvAdd(ro, AdvIs(FID::kFold, keBifold), AdvContains(ke111), AdvStd());
    AdvAdd(ro, AdvIs(FID::kBooklet, keBooklet111), AdvContains(ke111), AdvStd());
    AdvAdd(ro, AdvIsNot(FID::kFold, keBifold, AdvU()) | AdvIsNot(FID::kBooklet, keBooklet111, AdvU()), AdvLacks(ke111),
           AdvStd());
  }

  // Block B: staples, none, coil punch, punching and the z-fold variants.
  const struct {
    DM::tagFeatureEnum eFeature;
    const char16_t* apsz[4];
  } kaStaples[] = {
      {FID::k1Staple, {u"20", u"21", u"22", u"23"}},
      {FID::kCenterStaple, {u"32", u"33", u"35", u"34"}},
      {FID::k2Staples, {u"28", u"29", u"31", u"30"}},
      {FID::k4Staples, {u"40", u"41", u"43", u"42"}},
      {AID::kCoilPunch, {u"255", u"257", u"254", u"256"}},
  };
  const auto kfnPairs = [&](const auto& kro) {
    for (const char16_t* psz : kro.apsz) {
      const std::u16string ksUI = std::u16string(u"kvnd-") + psz;
      addFinishingSyncConstraints(kro.eFeature, kfnValue(kro.eFeature, ksUI.c_str()), AdvFin(psz));
    }
  };
  for (size_t i = 0; i < 4; ++i) kfnPairs(kaStaples[i]);
  const DM::tagValueEnum ke3 = AdvFin(u"3");
  AdvAdd(ro, AdvOn(FID::kNone), AdvContains(ke3), AdvStd());
  AdvAdd(ro, AdvNotOn(FID::kNone), AdvLacks(ke3, AdvN()), AdvStd());
  kfnPairs(kaStaples[4]);

  const struct {
    DM::tagFeatureEnum eFeature;
    const char16_t* pszKind;
  } kaPunches[] = {{FID::k2HolePunch, u"90"}, {FID::k3HolePunch, u"91"}, {FID::k4HolePunch, u"92"}};
  for (const auto& kro : kaPunches) {
    AdvAdd(ro, AdvIsNot(kro.eFeature, DM::VAL_UNSPECIFIED), AdvContains(AdvFin(kro.pszKind)), AdvStd());
    AdvAdd(ro, AdvIs(kro.eFeature, DM::VAL_UNSPECIFIED), AdvLacks(AdvFin(kro.pszKind)), AdvStd());
  }
  const char16_t* const kapszPositions[] = {u"93", u"94", u"96", u"95"};
  for (const char16_t* psz : kapszPositions) {
    const std::u16string ksUI = std::u16string(u"kvnd-") + psz;
    const DM::tagValueEnum keUI = kfnValue(FID::k2HolePunch, ksUI.c_str());
    const DM::tagValueEnum keFin = AdvFin(psz);
    for (const auto& kro : kaPunches) AdvAdd(ro, AdvIs(kro.eFeature, keUI), AdvContains(keFin), AdvStd());
    AdvAdd(ro,
           AdvIsNot(FID::k2HolePunch, keUI, AdvU()) | AdvIsNot(FID::k3HolePunch, keUI, AdvU()) |
               AdvIsNot(FID::k4HolePunch, keUI, AdvU()),
           AdvLacks(keFin), AdvStd());
  }
  for (const char16_t* psz : kapszPositions) {
    const std::u16string ksUI = std::u16string(u"kvnd-") + psz;
    const DM::tagValueEnum keUI = kfnValue(FID::k2HolePunch, ksUI.c_str());
    for (const auto& kro : kaPunches)
      AdvAdd(ro, AdvContains(AdvFin(psz), AdvFin(kro.pszKind)), AdvIs(kro.eFeature, keUI), AdvPref());
  }
  const DM::tagValueEnum keFold1008 = kfnValue(FID::kFold, u"kvnd-1008");
  const DM::tagValueEnum keFold1011 = kfnValue(FID::kFold, u"kvnd-1011");
  const DM::tagValueEnum keZFoldOn = kfnValue(FID::kFold, u"kvnd-z-fold-on");
  AdvAdd(ro, AdvIs(FID::kFold, keFold1008), AdvContains(AdvFin(u"1011")), AdvStd());
  AdvAdd(ro, AdvIs(FID::kFold, keFold1011), AdvContains(AdvFin(u"1008")), AdvStd());
  AdvAdd(ro, AdvNotIn(FID::kFold, ValSet(keFold1008, keZFoldOn)), AdvLacks(AdvFin(u"1011")), AdvStd());
  AdvAdd(ro, AdvNotIn(FID::kFold, ValSet(keFold1011, keZFoldOn)), AdvLacks(AdvFin(u"1008")), AdvStd());

  // Block C: binding.
  if (roManager.isFeatureSupported(FID::kBind)) {
    const DM::tagValueEnum ke50 = kfnValue(FID::kBind, u"kvnd-50");
    const DM::tagValueEnum ke52 = kfnValue(FID::kBind, u"kvnd-52");
    AdvAdd(ro, AdvIs(FID::kBind, ke50), AdvContains(AdvFin(u"50")), AdvStd());
    AdvAdd(ro, AdvIs(FID::kBind, ke52), AdvContains(AdvFin(u"52")), AdvStd());
    AdvAdd(ro, AdvIsNot(FID::kBind, ke50), AdvLacks(AdvFin(u"50")), AdvStd());
    AdvAdd(ro, AdvIsNot(FID::kBind, ke52), AdvLacks(AdvFin(u"52")), AdvStd());
  }

  // Block D: the slip-sheet switch drives the separator sheets.
  if (roManager.isFeatureSupported(FID::kSlipSheet)) {
    const ConstrainableFeature koSheets{SettingIdentifier(AID::kSeparatorSheets)};
    const ConstrainableFeature koType{SettingIdentifier(AID::kSeparatorSheets, AID::kSeparatorSheetsType)};
    AdvAdd(ro, AdvOn(FID::kSlipSheet), Condition(koSheets, DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED), AdvStd());
    AdvAdd(ro, AdvOn(FID::kSlipSheet),
           Condition(koType, DM::EQUAL_TO, kfnValue(AID::kSeparatorSheetsType, u"slip-sheets")), AdvStd());
    AdvAdd(ro, AdvNotOn(FID::kSlipSheet), Condition(koSheets, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), AdvStd());
    AdvAdd(ro, AdvNotOn(FID::kSlipSheet), Condition(koType, DM::EQUAL_TO, kfnValue(AID::kSeparatorSheetsType, u"none")),
           AdvStd());
  }

  // Block E: the booklet maker.
  if (roManager.isFeatureSupported(FID::kBookletMaker)) {
    AdvAdd(ro, AdvOn(FID::kBookletMaker), AdvContains(AdvFin(u"13")), AdvStd());
    AdvAdd(ro, AdvNotOn(FID::kBookletMaker), AdvLacks(AdvFin(u"13"), AdvN()), AdvStd());
  }

  // Block F: with a square-fold trimmer installed the booklet members carry
  // the booklet and fold selections; without one they go into the list.
  if (kfTrimOrSquareFold) {
    const ConstrainableFeature koTrimmer{SettingIdentifier(FID::kInstalledOptions, AID::kSquareFoldTrimmer)};
    const Condition koInstalled(koTrimmer, DM::EQUAL_TO, kfnValue(AID::kSquareFoldTrimmer, u"installed"));
    const Condition koNotInstalled(koTrimmer, DM::EQUAL_TO, kfnValue(AID::kSquareFoldTrimmer, u"not-installed"), AdvU());
    const ConstrainableFeature koFoldType{SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking, AID::kBookletFoldType)};
    const ConstrainableFeature koStapleType{
        SettingIdentifier(AID::kFinishingsCol, AID::kBookletMaking, AID::kBookletStapleType)};
    const DM::tagValueEnum keFold1004 = kfnValue(FID::kFold, u"1004");
    const DM::tagValueEnum keFold1003 = kfnValue(FID::kFold, u"1003");
    const DM::tagValueEnum keNSheet = kfnValue(AID::kBookletFoldType, u"short-edge-n-sheet-convex");
    const Condition koFoldTypeNSheet(koFoldType, DM::EQUAL_TO, keNSheet);
    const Condition koStapleUnspecified(koStapleType, DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
    const ValSet koBooklets(keBooklet111, keBooklet110);
    AdvAdd(ro, koInstalled | AdvIsNot(FID::kBooklet, DM::VAL_UNSPECIFIED),
           Condition(ConstrainableFeature(FID::kFinishings), DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED)), AdvStd());
    AdvAdd(ro, AdvIs(FID::kFold, keBifold), AdvContains(ke111), AdvStd());
    AdvAdd(ro, koNotInstalled | AdvIs(FID::kBooklet, keBooklet111), AdvContains(ke111), AdvStd());
    AdvAdd(ro, AdvIsNot(FID::kFold, keBifold, AdvU()) | AdvIsNot(FID::kBooklet, keBooklet111, AdvU()), AdvLacks(ke111),
           AdvStd());
    AdvAdd(ro, koNotInstalled | AdvIs(FID::kBooklet, keBooklet110), AdvContains(AdvFin(u"110")), AdvStd());
    AdvAdd(ro, AdvIsNot(FID::kBooklet, keBooklet110), AdvLacks(AdvFin(u"110")), AdvStd());
    AdvAdd(ro, AdvIs(FID::kFold, keFold1004), AdvContains(AdvFin(u"1004")), AdvStd());
    AdvAdd(ro, AdvIsNot(FID::kFold, keFold1004), AdvLacks(AdvFin(u"1004")), AdvStd());
    AdvAdd(ro, AdvIs(FID::kFold, keFold1003), AdvContains(AdvFin(u"1003")), AdvStd());
    AdvAdd(ro, AdvIsNot(FID::kFold, keFold1003), AdvLacks(AdvFin(u"1003")), AdvStd());
    AdvAdd(ro, koInstalled | AdvIn(FID::kBooklet, koBooklets), koFoldTypeNSheet, AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(FID::kBooklet, keBooklet111),
           Condition(koStapleType, DM::EQUAL_TO, kfnValue(AID::kBookletStapleType, u"none")), AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(FID::kBooklet, keBooklet110),
           Condition(koStapleType, DM::EQUAL_TO, kfnValue(AID::kBookletStapleType, u"standard")), AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(FID::kFold, keFold1004),
           Condition(koFoldType, DM::EQUAL_TO, kfnValue(AID::kBookletFoldType, u"short-edge-single-sheet-convex")),
           AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(FID::kFold, keFold1003),
           Condition(koFoldType, DM::EQUAL_TO, kfnValue(AID::kBookletFoldType, u"short-edge-single-sheet-concave")),
           AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(FID::kFold, keBifold), koFoldTypeNSheet, AdvStd());
    AdvAdd(ro, koInstalled | AdvIn(FID::kFold, ValSet(keFold1004, keFold1003)), koStapleUnspecified, AdvStd());
    const ValSet koFolds(keFold1004, keFold1003, keBifold);
    AdvAdd(ro, koInstalled | AdvNotIn(FID::kBooklet, koBooklets) | AdvNotIn(FID::kFold, koFolds),
           Condition(koFoldType, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), AdvNothing());
    AdvAdd(ro, koInstalled | AdvNotIn(FID::kBooklet, koBooklets) | AdvNotIn(FID::kFold, koFolds), koStapleUnspecified,
           AdvStd());
  }
}

void UIAdvancedFinishingHelper::addExclusionConstraints() {
  UIFinishingHelper::addExclusionConstraints();
  const DM::tagFeatureEnum kaeStaples[] = {FID::k1Staple, FID::kCenterStaple, FID::k2Staples, FID::k4Staples};
  const DM::tagFeatureEnum kaePunches[] = {FID::k2HolePunch, FID::k3HolePunch, FID::k4HolePunch};
  const SettingIdentifier koTemplate(AID::kFinishingsCol, AID::kFinishingTemplate);
  const SettingIdentifier koTrim(AID::kJob, AID::kEnableBookletTrimTopBottom);
  const DM::tagFeatureEnum keRefEdge = AID::kPerfectBindRefEdgeUI;
  const DM::tagFeatureEnum keCoil = AID::kCoilPunch;
  const auto S = [](DM::tagFeatureEnum e) { return SettingIdentifier(e); };
  // The common tail of most groups: none, template, coil punch, reference edge.
  const auto kfnTail = [&](DM::tagFeatureEnum eA, bool fRefEdge) {
    addExclusionConstraint(S(eA), S(FID::kNone));
    addExclusionConstraint(S(eA), koTemplate);
    addExclusionConstraint(S(eA), S(keCoil));
    if (fRefEdge) addExclusionConstraint(S(eA), S(keRefEdge));
  };

  // 1. A booklet clears the other kinds.
  for (DM::tagFeatureEnum e : kaeStaples) addBookletExclusionConstraint(e);
  for (DM::tagFeatureEnum e : kaePunches) addBookletExclusionConstraint(e);
  addBookletExclusionConstraint(FID::kBind);
  addBookletExclusionConstraint(FID::kBookletMaker);
  addBookletExclusionConstraint(keRefEdge);
  addBookletPrinterDefaultExclusionConstraint();
  addBookletExclusionConstraint(FID::kNone);
  addBookletExclusionConstraint(koTemplate);
  addBookletExclusionConstraint(keCoil);
  addBookletExclusionConstraint(FID::kFold);
  addBookletExclusionConstraint(koTrim);
  // 2. The same, gated on the booklet feature itself.
  for (DM::tagFeatureEnum e : kaeStaples) addExclusionConstraint(FID::kBooklet, e);
  for (DM::tagFeatureEnum e : kaePunches) addExclusionConstraint(FID::kBooklet, e);
  addExclusionConstraint(FID::kBooklet, FID::kBind);
  addExclusionConstraint(FID::kBooklet, FID::kBookletMaker);
  addPrinterDefaultExclusionConstraint(FID::kBooklet);
  addExclusionConstraint(S(FID::kBooklet), S(FID::kNone));
  addExclusionConstraint(S(FID::kBooklet), koTemplate);
  addExclusionConstraint(S(FID::kBooklet), S(keCoil));
  addExclusionConstraint(S(FID::kBooklet), S(keRefEdge));
  addExclusionConstraint(S(FID::kBooklet), koTrim);
  // 3. Folding.
  addExclusionConstraint(FID::kFold, FID::kBind);
  addExclusionConstraint(FID::kFold, FID::kBookletMaker);
  addPrinterDefaultExclusionConstraint(FID::kFold);
  kfnTail(FID::kFold, true);
  // 4. Staples; punching and folding only while multiple finishing is off.
  for (size_t i = 0; i < 4; ++i) {
    const DM::tagFeatureEnum keS = kaeStaples[i];
    for (size_t j = i + 1; j < 4; ++j) addExclusionConstraint(keS, kaeStaples[j]);
    for (DM::tagFeatureEnum e : kaePunches) addSingleFinishingExclusionConstraint(keS, e);
    addSingleFinishingExclusionConstraint(keS, FID::kFold);
    addExclusionConstraint(keS, FID::kBind);
    addExclusionConstraint(keS, FID::kBookletMaker);
    addPrinterDefaultExclusionConstraint(keS);
    kfnTail(keS, true);
  }
  // 5. Punches.
  for (size_t i = 0; i < 3; ++i) {
    const DM::tagFeatureEnum keP = kaePunches[i];
    for (size_t j = i + 1; j < 3; ++j) addExclusionConstraint(keP, kaePunches[j]);
    addSingleFinishingExclusionConstraint(keP, FID::kFold);
    addExclusionConstraint(keP, FID::kBind);
    addExclusionConstraint(keP, FID::kBookletMaker);
    addPrinterDefaultExclusionConstraint(keP);
    kfnTail(keP, true);
  }
  // 6. Binding.
  addExclusionConstraint(FID::kBind, FID::kBookletMaker);
  addPrinterDefaultExclusionConstraint(FID::kBind);
  kfnTail(FID::kBind, true);
  // 7. The booklet maker.
  addPrinterDefaultExclusionConstraint(FID::kBookletMaker);
  addFlagExclusionConstraint(S(FID::kBookletMaker), S(FID::kNone));
  addFlagExclusionConstraint(S(FID::kBookletMaker), koTemplate);
  addFlagExclusionConstraint(S(FID::kBookletMaker), S(keCoil));
  addFlagExclusionConstraint(S(FID::kBookletMaker), S(keRefEdge));
  // 8. to 11.
  addFlagExclusionConstraint(FID::kSlipSheet, keRefEdge);
  addFlagExclusionConstraint(S(FID::kPrinterDefault), S(FID::kNone));
  addFlagExclusionConstraint(S(FID::kPrinterDefault), koTemplate);
  addFlagExclusionConstraint(S(FID::kPrinterDefault), S(keCoil));
  addExclusionConstraint(S(keCoil), S(FID::kNone));
  addExclusionConstraint(S(keCoil), koTemplate);
  addExclusionConstraint(keRefEdge, keCoil);
  addFlagExclusionConstraint(S(FID::kNone), koTemplate);
  addPrinterDefaultExclusionConstraint(keRefEdge);
  addExclusionConstraint(keRefEdge, FID::kNone);
}

DM::tagValueEnum UIAdvancedFinishingHelper::getUIValueForFinishingValue(ValueId oFinishing, DM::tagFeatureEnum eUIFeature) {
  const CXString kcs = oFinishing.GetValueEnum() == DM::VAL_UNSPECIFIED || !ValueId::DoesValueIdExist(oFinishing.GetValueEnum())
                           ? CXString()
                           : oFinishing.GetValueName();
  if (kcs.IsEmpty() || !oFinishing.IsAssociatedWithThisFeature(FeatureId(FID::kFinishings))) return DM::VAL_UNSPECIFIED;
  const std::u16string ks(kcs.GetLpcwstr());
  const std::u16string ksKvnd = u"kvnd-" + ks;
  const auto kfnIn = [&ks](std::initializer_list<const char16_t*> il) {
    for (const char16_t* p : il)
      if (ks == p) return true;
    return false;
  };
  if (kfnIn({u"20", u"21", u"22", u"23"})) return AID::Value(FID::k1Staple, ksKvnd.c_str());
  if (kfnIn({u"28", u"29", u"30", u"31"})) return AID::Value(FID::k2Staples, ksKvnd.c_str());
  if (kfnIn({u"32", u"33", u"34", u"35"})) return AID::Value(FID::kCenterStaple, ksKvnd.c_str());
  if (kfnIn({u"40", u"41", u"42", u"43"})) return AID::Value(FID::k4Staples, ksKvnd.c_str());
  if (kfnIn({u"93", u"94", u"95", u"96"})) return AID::Value(FID::k2HolePunch, ksKvnd.c_str());
  if (kfnIn({u"90", u"91", u"92"})) return AID::Value(FID::kHolePunch, ksKvnd.c_str());
  if (ks == u"5") return AID::Value(FID::kHolePunch, u"kvnd-holepunch-on");
  if (ks == u"2000") return AID::Value(FID::kSimpleStaple, u"kvnd-2000");
  if (ks == u"44") return AID::Value(FID::kSimpleStaple, u"kvnd-2001");
  if (ks == u"1011") return AID::Value(FID::kFold, u"kvnd-1008");
  if (ks == u"1008") return AID::Value(FID::kFold, u"kvnd-1011");
  if (kfnIn({u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"})) return AID::Value(FID::kFold, ks.c_str());
  if (ks == u"113") return AID::Value(FID::kFold, u"kvnd-113");
  if (kfnIn({u"50", u"52"})) return AID::Value(FID::kBind, ksKvnd.c_str());
  if (kfnIn({u"254", u"255", u"256", u"257"})) return AID::Value(AID::kCoilPunch, ksKvnd.c_str());
  if (ks == u"110") return AID::Value(FID::kBooklet, u"kvnd-110");
  if (ks == u"111") {
    const DM::tagValueEnum keBifold = AID::Value(FID::kFold, u"kvnd-bifold-multi-staple");
    const DM::tagValueEnum ke111 = AID::Value(FID::kBooklet, u"kvnd-111");
    if (eUIFeature == FID::kFold) return keBifold;
    if (eUIFeature == FID::kBooklet) return ke111;
    if (AID::Services(m_pFeatureServices) == nullptr) return ke111;
    const DM::tagValueEnum keLayout = AID::Value(FID::kBooklet, u"kvnd-booklet-layout");
    return AID::Services(m_pFeatureServices)->GetOptionFeature(SettingIdentifier(FID::kBooklet)).GetValue().GetValueEnum() == keLayout
               ? ke111
               : keBifold;
  }
  return DM::VAL_UNSPECIFIED;
}

void UIAdvancedFinishingHelper::announceChange() {
  if (m_pFeatureServices != nullptr)
    AID::Services(m_pFeatureServices)->ProcessEvent(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL)));
}

void UIAdvancedFinishingHelper::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  if (kpoEvent == nullptr || AID::Services(m_pFeatureServices) == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const SettingIdentifier koMultiple(AID::kIsMultipleFinishing);
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  if (keEvent == AID::kEventFinishingNone || keEvent == AID::kEventFinishingDefault) {
    ro.GetBooleanFeature(SettingIdentifier(keEvent == AID::kEventFinishingNone ? FID::kNone : FID::kPrinterDefault))
        .SetValue(true);
    ro.GetBooleanFeature(koMultiple).SetIsSpecified(false, false);
    announceChange();
    return;
  }
  if (keEvent != AID::kEventSingleFinishing) return;
  if (AdvHasFlag(kpoEvent->GetParam())) {
    if (kpoEvent->GetFeatureEnum() != AID::kFinishingTemplate) return;
    const ValueId koTemplate = ro.GetOptionFeature(SettingIdentifier(AID::kFinishingsCol, AID::kFinishingTemplate)).GetValue();
    const CXString kcsName = koTemplate.GetValueEnum() == DM::VAL_UNSPECIFIED ? CXString() : koTemplate.GetDisplayString();
    ro.GetStringFeature(SettingIdentifier(AID::kNewName)).SetValue(kcsName);
    return;
  }
  if (!ro.IsFeatureSupported(koMultiple, true) || !ro.GetBooleanFeature(koMultiple).IsSpecified()) return;
  ro.GetBooleanFeature(SettingIdentifier(FID::kMultiFlag)).SetValue(false);
  ro.GetBooleanFeature(koMultiple).SetIsSpecified(false, false);
  announceChange();
}
