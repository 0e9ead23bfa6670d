/*
 * Supplies the rules that tie the finishing features of the interface to the job's finishings and
 * keep features that exclude each other apart. Synchronisation rules come in pairs, one for a
 * value being chosen and one for it being left, so both sides follow the interface. Exclusion
 * rules work in one direction: a set feature empties another. Most builders first ask the
 * capability manager whether a feature exists, so features must be declared before rules are
 * added. The rules end in one function that hands them to the constraints integrator, whereas
 * setOptionValueIfSupported writes a setting directly.
 */
#include "UIFinishingHelper.h"

#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "IConstraintsIntegratorMkII.h"
#include "OdqSharedPtr.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdvancedFinishingIds.h"
#include "UIFinishingCapabilityManager.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Shared by the synchronisation rules alone. The exclusion rules take the first option without the
// observer priority.
ConstraintMkIIOptions UIFinishingSyncOptions() {
  return ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING) |
         ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED);
}

// The keyword is looked up under the given feature, so the same keyword has to be resolved once
// for each feature that uses it.
ValueId UIFinishingValue(DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  return ValueId(UIAdvancedFinishingIds::KeywordValue(eFeature, pszKeyword));
}

}  // namespace

// Both pointers are borrowed. The manager deletes its helper and not the reverse, and it must not
// be null, because the rule builders call it without a test.
UIFinishingHelper::UIFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces,
                                     UIFinishingCapabilityManager* pCapabilityManager)
    : m_pSourceDataIntegratorInterfaces(pInterfaces), m_pCapabilityManager(pCapabilityManager) {}

UIFinishingHelper::~UIFinishingHelper() = default;

// Only the address is kept, so the services must live as long as this helper uses them.
void UIFinishingHelper::setFeatureServices(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

namespace {

// With null interfaces the rule is dropped silently. Otherwise the new definition passes straight
// to a shared pointer, which takes over its deletion.
void UIFinishingHelperAdd(SourceDataIntegratorInterfaces* pInterfaces, const Condition& kroTrigger,
                          const Condition& kroTarget, const ConstraintMkIIOptions& kroOptions) {
  if (pInterfaces == nullptr) return;
  pInterfaces->GetConstraintsIntegrator().AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

}  // namespace

void UIFinishingHelper::addSynchronizationConstraints() {
  // Each keyword is resolved twice, as a fold value and as a finishing, and gives two rules, so
  // four keywords make eight rules when the fold feature is supported and none when it is not.
  for (const char16_t* psz : {u"1000", u"1001", u"1005", u"1012"})
    addFinishingSyncConstraints(DM::FEAT_UI_FINSHING_FOLD,
                                UIFinishingValue(DM::FEAT_UI_FINSHING_FOLD, psz).GetValueEnum(),
                                UIFinishingValue(DM::FEAT_FINISHINGS, psz).GetValueEnum());
  const ConstrainableFeature koBooklet(DM::FEAT_UI_FINSHING_BOOKLET);
  const ConstrainableFeature koCreation(DM::FEAT_UI_FINSHING_BOOKLET_CREATION);
  // The booklet feature is the trigger in both rules, so creation follows it. Any specified
  // booklet value sets creation to true; an unspecified one returns creation to unspecified, not
  // to false.
  UIFinishingHelperAdd(m_pSourceDataIntegratorInterfaces, Condition(koBooklet, DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED),
                       Condition(koCreation, DM::EQUAL_TO, true), UIFinishingSyncOptions());
  UIFinishingHelperAdd(m_pSourceDataIntegratorInterfaces, Condition(koBooklet, DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
                       Condition(koCreation, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), UIFinishingSyncOptions());
}

void UIFinishingHelper::addExclusionConstraints() {
  if (m_pSourceDataIntegratorInterfaces != nullptr) m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
}

void UIFinishingHelper::setOptionValueIfSupported(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue) {
  // Writing needs the data model's own kind of services. The cast gives null for any other kind,
  // and for a null pointer, and then nothing is written.
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koSetting(eFeature);
  // Support is checked before the option is fetched, so a model without the feature is left
  // untouched.
  if (!po->IsFeatureSupported(koSetting, true)) return;
  OptionFeatureRef oFeature = po->GetOptionFeature(koSetting);
  // An equal value is not written again, which spares a needless change to the setting.
  if (oFeature.GetValue().GetValueEnum() == eValue) return;
  oFeature.SetValue(ValueId(eValue), true, false);
}

void UIFinishingHelper::addFinishingSyncConstraints(DM::tagFeatureEnum eUIFeature, DM::tagValueEnum eUIValue,
                                                    DM::tagValueEnum eFinishing) {
  // Only the interface feature is checked; the finishings list is taken as present.
  if (!m_pCapabilityManager->isFeatureSupported(eUIFeature)) return;
  const ConstrainableFeature koUI(eUIFeature);
  const ConstrainableFeature koFinishings(DM::FEAT_FINISHINGS);
  // The contains operators compare with a set, so the single finishing is wrapped in one.
  ValSet oFinishing;
  oFinishing.Add(ValueId(eFinishing));
  // Requires only that the list contains the finishing, so others chosen elsewhere, such as a
  // staple, can stay beside it.
  UIFinishingHelperAdd(m_pSourceDataIntegratorInterfaces, Condition(koUI, DM::EQUAL_TO, eUIValue),
                       Condition(koFinishings, DM::CONTAINS, oFinishing,
                                 ConditionOptions(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED)),
                       UIFinishingSyncOptions());
  // An unspecified interface feature also differs from the value, so clearing it removes the
  // finishing. Moving from fold 1000 to 1001 triggers this rule for 1000 and the rule above for
  // 1001, and the list swaps one for the other.
  UIFinishingHelperAdd(m_pSourceDataIntegratorInterfaces, Condition(koUI, DM::NOT_EQUAL_TO, eUIValue),
                       Condition(koFinishings, DM::DOES_NOT_CONTAIN, oFinishing), UIFinishingSyncOptions());
}

void UIFinishingHelper::addExclusionConstraint(DM::tagFeatureEnum eA, DM::tagFeatureEnum eB) {
  addExclusionConstraint(SettingIdentifier(eA), SettingIdentifier(eB));
}

// Adds one direction only: a specified A empties B, while a specified B does nothing to A. Mutual
// exclusion takes a second call with the arguments swapped. Support is judged by the leaf feature,
// but the rule uses the full identifier, collection included.
void UIFinishingHelper::addExclusionConstraint(SettingIdentifier oA, SettingIdentifier oB) {
  if (!m_pCapabilityManager->isFeatureSupported(oA.GetLeafFeatureEnum()) ||
      !m_pCapabilityManager->isFeatureSupported(oB.GetLeafFeatureEnum()))
    return;
  UIFinishingHelperAdd(m_pSourceDataIntegratorInterfaces,
                       Condition(ConstrainableFeature(oA), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED),
                       Condition(ConstrainableFeature(oB), DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
                       ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
}

// The printer default is a boolean here, so it is switched off with false instead of being made
// unspecified.
void UIFinishingHelper::addPrinterDefaultExclusionConstraint(DM::tagFeatureEnum eA) {
  if (!m_pCapabilityManager->isFeatureSupported(eA) ||
      !m_pCapabilityManager->isFeatureSupported(DM::FEAT_UI_FINSHING_PRINTER_DEF))
    return;
  UIFinishingHelperAdd(
      m_pSourceDataIntegratorInterfaces,
      Condition(ConstrainableFeature(eA), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED),
      Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_PRINTER_DEF), DM::EQUAL_TO, false),
      ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
}

void UIFinishingHelper::addFlagExclusionConstraint(DM::tagFeatureEnum eA, DM::tagFeatureEnum eB) {
  addFlagExclusionConstraint(SettingIdentifier(eA), SettingIdentifier(eB));
}

// For a trigger that is a flag: only true empties B. The general variant would also react to
// false, because false is a specified value.
void UIFinishingHelper::addFlagExclusionConstraint(SettingIdentifier oA, SettingIdentifier oB) {
  if (!m_pCapabilityManager->isFeatureSupported(oA.GetLeafFeatureEnum()) ||
      !m_pCapabilityManager->isFeatureSupported(oB.GetLeafFeatureEnum()))
    return;
  UIFinishingHelperAdd(m_pSourceDataIntegratorInterfaces, Condition(ConstrainableFeature(oA), DM::EQUAL_TO, true),
                       Condition(ConstrainableFeature(oB), DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
                       ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
}

void UIFinishingHelper::addBookletExclusionConstraint(DM::tagFeatureEnum eA) {
  addBookletExclusionConstraint(SettingIdentifier(eA));
}

// The trigger is fixed to the booklet feature, so only the target's support is checked.
void UIFinishingHelper::addBookletExclusionConstraint(SettingIdentifier oA) {
  if (!m_pCapabilityManager->isFeatureSupported(oA.GetLeafFeatureEnum())) return;
  UIFinishingHelperAdd(m_pSourceDataIntegratorInterfaces,
                       Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_BOOKLET), DM::NOT_EQUAL_TO,
                                 DM::VAL_UNSPECIFIED),
                       Condition(ConstrainableFeature(oA), DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
                       ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
}

// Combines the two special cases above: the booklet as trigger and false as the value that
// switches the printer default off.
void UIFinishingHelper::addBookletPrinterDefaultExclusionConstraint() {
  if (!m_pCapabilityManager->isFeatureSupported(DM::FEAT_UI_FINSHING_PRINTER_DEF)) return;
  UIFinishingHelperAdd(
      m_pSourceDataIntegratorInterfaces,
      Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_BOOKLET), DM::NOT_EQUAL_TO,
                DM::VAL_UNSPECIFIED),
      Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_PRINTER_DEF), DM::EQUAL_TO, false),
      ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
}

void UIFinishingHelper::addSingleFinishingExclusionConstraint(DM::tagFeatureEnum eA, DM::tagFeatureEnum eB) {
  if (!m_pCapabilityManager->isFeatureSupported(eA) || !m_pCapabilityManager->isFeatureSupported(eB)) return;
  // On a model without the multi flag this condition counts as true, so such a model is treated as
  // allowing a single finishing.
  const Condition koSingle(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_FLAG), DM::EQUAL_TO, false,
                           ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED));
  // The trigger joins the single-finishing condition with A being specified. This is the one
  // exclusion rule that also carries the option preventing rollback.
  UIFinishingHelperAdd(m_pSourceDataIntegratorInterfaces,
                       koSingle | Condition(ConstrainableFeature(eA), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED),
                       Condition(ConstrainableFeature(eB), DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
                       ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING) | ConstraintMkIIOptions(DM::RB_PREVENT_ROLLBACK));
}
