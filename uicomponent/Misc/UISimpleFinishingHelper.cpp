#include "UISimpleFinishingHelper.h"

#include <initializer_list>
#include <vector>

#include "BooleanFeatureRef.h"
#include "CXString.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureId.h"
#include "IConstraintsIntegratorMkII.h"
#include "OdqSharedPtr.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdvancedFinishingIds.h"
#include "UIEventIds.h"
#include "UIFinishingCapabilityManager.h"
#include "UIFinishingImageClickProcessor.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// A value of a feature by its keyword.
DM::tagValueEnum SfhV(DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  return UIAdvancedFinishingIds::KeywordValue(eFeature, pszKeyword);
}
DM::tagValueEnum SfhFin(const char16_t* pszKeyword) { return SfhV(DM::FEAT_FINISHINGS, pszKeyword); }

ValSet SfhSet(DM::tagFeatureEnum eFeature, std::initializer_list<const char16_t*> il) {
  ValSet o;
  for (const char16_t* psz : il) o.Add(ValueId(SfhV(eFeature, psz)));
  return o;
}
ValSet SfhFinSet(const char16_t* pszKeyword) { return SfhSet(DM::FEAT_FINISHINGS, {pszKeyword}); }
ValSet SfhUnspecifiedSet() {
  ValSet o;
  o.Add(ValueId(DM::VAL_UNSPECIFIED));
  return o;
}

ConditionOptions SfhNotUnspecified() { return ConditionOptions(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED); }
ConditionOptions SfhTrueIfUnsupported() {
  return ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
}

ConstraintMkIIOptions SfhStd() {
  return ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING) |
         ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED);
}
ConstraintMkIIOptions SfhKeep() {
  return (ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING) | ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL)) |
         ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED);
}
ConstraintMkIIOptions SfhDbeOnly() { return ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING); }

void SfhAdd(IConstraintsIntegratorMkII& ro, const Condition& kroTrigger, const Condition& kroTarget,
            const ConstraintMkIIOptions& kroOptions) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

ConstrainableFeature SfhMember(DM::tagFeatureEnum eCollection, DM::tagFeatureEnum eMember) {
  return ConstrainableFeature(SettingIdentifier(eCollection, eMember));
}
ConstrainableFeature SfhBookletMember(DM::tagFeatureEnum eMember) {
  return ConstrainableFeature(SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, eMember));
}

// "finishings" CONTAINS / DOES_NOT_CONTAIN / = a set.
Condition SfhContains(const char16_t* pszKeyword) {
  return Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::CONTAINS, SfhFinSet(pszKeyword),
                   SfhNotUnspecified());
}
Condition SfhLacks(const char16_t* pszKeyword, bool fNotUnspecified = false) {
  return fNotUnspecified ? Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::DOES_NOT_CONTAIN,
                                     SfhFinSet(pszKeyword), SfhNotUnspecified())
                         : Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::DOES_NOT_CONTAIN,
                                     SfhFinSet(pszKeyword));
}

Condition SfhIs(DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, SfhV(eFeature, pszKeyword));
}
Condition SfhIsNot(DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, SfhV(eFeature, pszKeyword));
}
Condition SfhIsOneOf(DM::tagFeatureEnum eFeature, std::initializer_list<const char16_t*> il) {
  return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, SfhSet(eFeature, il));
}
Condition SfhIsNoneOf(DM::tagFeatureEnum eFeature, std::initializer_list<const char16_t*> il) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, SfhSet(eFeature, il));
}

// The square-fold trimmer installed, or not installed (true while the
// installed-option feature is unsupported).
Condition SfhTrimmer(bool fInstalled) {
  const ConstrainableFeature koTrimmer =
      SfhMember(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL);
  const DM::tagValueEnum keValue =
      SfhV(DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL, fInstalled ? u"installed" : u"not-installed");
  return fInstalled ? Condition(koTrimmer, DM::EQUAL_TO, keValue)
                    : Condition(koTrimmer, DM::EQUAL_TO, keValue, SfhTrueIfUnsupported());
}

}  // namespace

UISimpleFinishingHelper::UISimpleFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces,
                                                 UIFinishingCapabilityManager* pCapabilityManager)
    : UIFinishingHelper(pInterfaces, pCapabilityManager) {}

UISimpleFinishingHelper::~UISimpleFinishingHelper() { delete m_pImageClickProcessor; }

void UISimpleFinishingHelper::setFeatureServices(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  roFeatureServices.RegisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_MULTI_FINISHING),
                                     DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  roFeatureServices.RegisterObserver(*this, EventId(DM::EVENT_STAPLE_POSITION_CHANGED),
                                     DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // A second call replaces the processor rather than leaking the first.
  delete m_pImageClickProcessor;
  m_pImageClickProcessor = nullptr;
  m_pImageClickProcessor = new UIFinishingImageClickProcessor(roFeatureServices);
  roFeatureServices.RegisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_SINGLE_FINISHING),
                                     DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UISimpleFinishingHelper::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (kpoEvent == nullptr || po == nullptr) return;
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  if (keEvent == DM::EVENT_STAPLE_POSITION_CHANGED &&
      po->GetOptionFeature(SettingIdentifier(DM::FEAT_STAPLE_POSITION)).GetValue().GetValueEnum() ==
          DM::VAL_UNSPECIFIED) {
    if (po->IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE), true))
      po->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE))
          .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    po->ProcessEvent(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL)));
  }
  if (keEvent == DM::EVENT_DRIVER_UI_MULTI_FINISHING) {
    const auto* kpf = static_cast<const bool*>(kpoEvent->GetParam());
    po->GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG))
        .SetValue(kpf != nullptr && *kpf);
  }
}

void UISimpleFinishingHelper::addExclusionConstraints() {
  UIFinishingHelper::addExclusionConstraints();
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  IConstraintsIntegratorMkII& ro = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  const ConstrainableFeature koUnit =
      SfhMember(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL);
  const Condition koPunchUnspecified(ConstrainableFeature(DM::FEAT_UI_FINSHING_HOLE_PUNCH), DM::EQUAL_TO,
                                     DM::VAL_UNSPECIFIED);
  SfhAdd(
      ro,
      (Condition(koUnit, DM::NOT_EQUAL_TO,
                 SfhSet(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL,
                        {u"c-type-finisher", u"c-type-finisher-booklet-maker"})) |
       Condition(ConstrainableFeature(DM::FEAT_PRINTER_CONTROLLER_FAMILY), DM::NOT_EQUAL_TO,
                 ValSet(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, DM::VAL_PRINTER_CONTROLLER_FAMILY_A1, DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI))) |
          SfhIs(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2000"),
      koPunchUnspecified, SfhDbeOnly());
  SfhAdd(ro,
         (Condition(koUnit, DM::EQUAL_TO,
                    SfhSet(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, {u"hvf", u"hvf-bm"})) |
          Condition(ConstrainableFeature(DM::FEAT_PRINTER_CONTROLLER_FAMILY), DM::NOT_EQUAL_TO,
                    DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE)) |
             SfhIs(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2001"),
         koPunchUnspecified, SfhDbeOnly());
  addExclusionConstraint(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, DM::FEAT_PRIV_UI_PB_REF_EDGE);
  addExclusionConstraint(DM::FEAT_UI_FINSHING_HOLE_PUNCH, DM::FEAT_PRIV_UI_PB_REF_EDGE);
  addExclusionConstraint(DM::FEAT_UI_FINSHING_FOLD, DM::FEAT_PRIV_UI_PB_REF_EDGE);
  addExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET, DM::FEAT_PRIV_UI_PB_REF_EDGE);
  addExclusionConstraint(DM::FEAT_PRIV_UI_PB_REF_EDGE, DM::FEAT_UI_FINSHING_NONE);
  addExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE);
  addExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET, DM::FEAT_UI_FINSHING_HOLE_PUNCH);
}

void UISimpleFinishingHelper::addSynchronizationConstraints() {
  UIFinishingHelper::addSynchronizationConstraints();
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  IConstraintsIntegratorMkII& ro = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  const auto kPair = [this](DM::tagFeatureEnum eFeature, const char16_t* pszUIValue, const char16_t* pszFinishing) {
    addFinishingSyncConstraints(eFeature, SfhV(eFeature, pszUIValue), SfhFin(pszFinishing));
  };
  const auto kFoldType = [](const char16_t* psz) {
    return Condition(SfhBookletMember(DM::FEAT_BOOKLET_FOLD_TYPE), DM::EQUAL_TO,
                     SfhV(DM::FEAT_BOOKLET_FOLD_TYPE, psz));
  };
  const auto kStapleType = [](const char16_t* psz) {
    return Condition(SfhBookletMember(DM::FEAT_BOOKLET_STAPLE_TYPE), DM::EQUAL_TO,
                     SfhV(DM::FEAT_BOOKLET_STAPLE_TYPE, psz));
  };
  const Condition koFoldTypeUnspecified(SfhBookletMember(DM::FEAT_BOOKLET_FOLD_TYPE), DM::EQUAL_TO,
                                        DM::VAL_UNSPECIFIED);
  const Condition koStapleTypeUnspecified(SfhBookletMember(DM::FEAT_BOOKLET_STAPLE_TYPE), DM::EQUAL_TO,
                                          DM::VAL_UNSPECIFIED);

  if (m_pCapabilityManager->isFeatureSupported(DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE)) {
    // Block S: with the square-fold trimmer installed the booklet members
    // carry the booklet and fold choices.
    SfhAdd(ro,
           SfhTrimmer(true) | Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_BOOKLET),
                                        DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED),
           Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::EQUAL_TO, SfhUnspecifiedSet()), SfhStd());
    SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple"), SfhContains(u"111"),
           SfhStd());
    SfhAdd(ro, SfhTrimmer(false) | SfhIs(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111"), SfhContains(u"111"),
           SfhStd());
    SfhAdd(ro, SfhTrimmer(false) | SfhIs(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110"), SfhLacks(u"111"),
           SfhStd());
    SfhAdd(ro, SfhTrimmer(false) | SfhIs(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110"), SfhContains(u"110"),
           SfhStd());
    SfhAdd(ro, SfhIsNot(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110"), SfhLacks(u"110"), SfhStd());
    SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"1004"), SfhContains(u"1004"), SfhStd());
    SfhAdd(ro, SfhIsNot(DM::FEAT_UI_FINSHING_FOLD, u"1004"), SfhLacks(u"1004"), SfhStd());
    SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"1003"), SfhContains(u"1003"), SfhStd());
    SfhAdd(ro, SfhIsNot(DM::FEAT_UI_FINSHING_FOLD, u"1003"), SfhLacks(u"1003"), SfhStd());
    SfhAdd(ro, SfhTrimmer(true) | SfhIsOneOf(DM::FEAT_UI_FINSHING_BOOKLET, {u"kvnd-111", u"kvnd-110"}),
           kFoldType(u"short-edge-n-sheet-convex"), SfhStd());
    SfhAdd(ro, SfhTrimmer(true) | SfhIs(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111"), kStapleType(u"none"),
           SfhStd());
    SfhAdd(ro, SfhTrimmer(true) | SfhIs(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110"),
           kStapleType(u"standard"), SfhStd());
    SfhAdd(ro, SfhTrimmer(true) | SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"1004"),
           kFoldType(u"short-edge-single-sheet-convex"), SfhStd());
    SfhAdd(ro, SfhTrimmer(true) | SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"1003"),
           kFoldType(u"short-edge-single-sheet-concave"), SfhStd());
    SfhAdd(ro, SfhTrimmer(true) | SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple"),
           kFoldType(u"short-edge-n-sheet-convex"), SfhStd());
    SfhAdd(ro, SfhTrimmer(true) | SfhIsOneOf(DM::FEAT_UI_FINSHING_FOLD, {u"1004", u"1003"}),
           koStapleTypeUnspecified, SfhStd());
    const auto kNeither = [] {
      return (SfhTrimmer(true) | SfhIsNoneOf(DM::FEAT_UI_FINSHING_BOOKLET, {u"kvnd-111", u"kvnd-110"})) |
             SfhIsNoneOf(DM::FEAT_UI_FINSHING_FOLD, {u"1004", u"1003", u"kvnd-bifold-multi-staple"});
    };
    SfhAdd(ro, kNeither(), koFoldTypeUnspecified, SfhDbeOnly());
    SfhAdd(ro, kNeither(), koStapleTypeUnspecified, SfhStd());
  } else {
    // Block P: booklet and fold choices go straight into the list.
    kPair(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110", u"110");
    kPair(DM::FEAT_UI_FINSHING_FOLD, u"1003", u"1003");
    kPair(DM::FEAT_UI_FINSHING_FOLD, u"1004", u"1004");
    kPair(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-113", u"113");
    SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple"), SfhContains(u"111"),
           SfhStd());
    SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111"), SfhContains(u"111"), SfhStd());
  }

  // Block C: staples, punching, z-folds, no finishing and the menu.
  kPair(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28", u"28");
  kPair(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2000", u"2000");
  kPair(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2001", u"44");
  kPair(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-259", u"259");
  kPair(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-263", u"263");
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-20"), SfhContains(u"20"), SfhStd());
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2002"), SfhContains(u"20"), SfhStd());
  SfhAdd(ro, SfhIsNoneOf(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, {u"kvnd-20", u"kvnd-2002"}),
         SfhLacks(u"20", true), SfhStd());
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-90"), SfhContains(u"90"), SfhStd());
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-91"), SfhContains(u"91"), SfhStd());
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-92"), SfhContains(u"92"), SfhStd());
  for (const char16_t* psz : {u"90", u"91", u"92", u"5"})
    SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on"), SfhContains(psz),
           SfhKeep());
  SfhAdd(ro, SfhIsNoneOf(DM::FEAT_UI_FINSHING_HOLE_PUNCH, {u"kvnd-90", u"kvnd-holepunch-on"}),
         SfhLacks(u"90"), SfhStd());
  SfhAdd(ro, SfhIsNoneOf(DM::FEAT_UI_FINSHING_HOLE_PUNCH, {u"kvnd-91", u"kvnd-holepunch-on"}),
         SfhLacks(u"91"), SfhStd());
  SfhAdd(ro, SfhIsNoneOf(DM::FEAT_UI_FINSHING_HOLE_PUNCH, {u"kvnd-92", u"kvnd-holepunch-on"}),
         SfhLacks(u"92"), SfhStd());
  SfhAdd(ro, SfhIsNot(DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on"), SfhLacks(u"5"), SfhStd());
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008"), SfhContains(u"1011"), SfhStd());
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011"), SfhContains(u"1008"), SfhStd());
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on"), SfhContains(u"1011"), SfhStd());
  SfhAdd(ro, SfhIs(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on"), SfhContains(u"1008"), SfhStd());
  SfhAdd(ro, SfhIsNoneOf(DM::FEAT_UI_FINSHING_FOLD, {u"kvnd-1008", u"kvnd-z-fold-on"}),
         SfhLacks(u"1011"), SfhStd());
  SfhAdd(ro, SfhIsNoneOf(DM::FEAT_UI_FINSHING_FOLD, {u"kvnd-1011", u"kvnd-z-fold-on"}),
         SfhLacks(u"1008"), SfhStd());
  for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, DM::FEAT_UI_FINSHING_HOLE_PUNCH,
                               DM::FEAT_UI_FINSHING_FOLD})
    SfhAdd(ro, Condition(ConstrainableFeature(e), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED), SfhLacks(u"3"), SfhStd());
  SfhAdd(ro, SfhIsOneOf(DM::FEAT_UI_FINSHING_BOOKLET, {u"kvnd-111", u"kvnd-110"}), SfhLacks(u"3"),
         SfhStd());
  SfhAdd(ro, Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_NONE), DM::EQUAL_TO, true),
         Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::EQUAL_TO, SfhFinSet(u"3")), SfhStd());
  SfhAdd(ro, Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_NONE), DM::NOT_EQUAL_TO, true),
         SfhLacks(u"3"), SfhStd());
  kPair(DM::FEAT_UI_FINSHING_SIMPLE, u"254", u"254");
  const ConstrainableFeature koUnit =
      SfhMember(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL);
  const DM::tagValueEnum keNotInstalled =
      SfhV(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, u"not-installed");
  SfhAdd(ro, Condition(koUnit, DM::EQUAL_TO, keNotInstalled), SfhLacks(u"20"), SfhStd());
  SfhAdd(ro, Condition(koUnit, DM::EQUAL_TO, keNotInstalled), SfhLacks(u"28"), SfhStd());
}

namespace {

// One finishing value with the value the menu takes for it and the value of
// the feature of its kind.
struct SfhMapping {
  DM::tagValueEnum eFinishing;
  DM::tagValueEnum eForSimple;
  DM::tagValueEnum eForOthers;
};

// The mapping table, resolved once: the values are the dictionary's own and
// numbered alike on every thread.
const std::vector<SfhMapping>& SfhMappings() {
  static const std::vector<SfhMapping> kv = [] {
    std::vector<SfhMapping> v;
    const auto kKind = [&v](std::initializer_list<const char16_t*> il, DM::tagFeatureEnum eKind, const char16_t* psz) {
      for (const char16_t* pszFinishing : il)
        v.push_back({SfhFin(pszFinishing), SfhV(DM::FEAT_UI_FINSHING_SIMPLE, psz), SfhV(eKind, psz)});
    };
    kKind({u"20", u"21", u"22", u"23"}, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-20");
    kKind({u"28", u"29", u"30", u"31"}, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28");
    kKind({u"2000"}, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2000");
    kKind({u"44", u"45", u"46", u"47"}, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2001");
    kKind({u"259", u"260", u"261", u"262"}, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-259");
    kKind({u"263", u"264", u"265", u"266"}, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-263");
    kKind({u"90"}, DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-90");
    kKind({u"91"}, DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-91");
    kKind({u"92"}, DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-92");
    kKind({u"5"}, DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on");
    kKind({u"254"}, DM::FEAT_UI_FINSHING_SIMPLE, u"254");
    // Values of one feature whatever is asked.
    const auto kFixed = [&v](const char16_t* pszFinishing, DM::tagFeatureEnum eFeature, const char16_t* psz) {
      const DM::tagValueEnum ke = SfhV(eFeature, psz);
      v.push_back({SfhFin(pszFinishing), ke, ke});
    };
    kFixed(u"110", DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110");
    kFixed(u"113", DM::FEAT_UI_FINSHING_FOLD, u"kvnd-113");
    for (const char16_t* psz : {u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"})
      kFixed(psz, DM::FEAT_UI_FINSHING_FOLD, psz);
    kFixed(u"1011", DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008");
    kFixed(u"1008", DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011");
    return v;
  }();
  return kv;
}

}  // namespace

DM::tagValueEnum UISimpleFinishingHelper::getUIValueForFinishingValue(ValueId oFinishing, DM::tagFeatureEnum eUIFeature) {
  const DM::tagValueEnum keFinishing = oFinishing.GetValueEnum();
  for (const SfhMapping& kro : SfhMappings())
    if (kro.eFinishing == keFinishing)
      return eUIFeature == DM::FEAT_UI_FINSHING_SIMPLE ? kro.eForSimple : kro.eForOthers;
  if (keFinishing != SfhFin(u"111")) return DM::VAL_UNSPECIFIED;
  if (eUIFeature == DM::FEAT_UI_FINSHING_FOLD)
    return SfhV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple");
  if (eUIFeature == DM::FEAT_UI_FINSHING_BOOKLET)
    return SfhV(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111");
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr ||
      po->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_BOOKLET)).GetValue().GetValueEnum() ==
          SfhV(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-booklet-layout"))
    return SfhV(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111");
  return SfhV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple");
}
