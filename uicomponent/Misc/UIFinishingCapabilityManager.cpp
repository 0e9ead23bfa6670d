/*
 * Turns what the finisher database knows about installable finishers into rules that block
 * interface finishing choices a finisher cannot make. Integration enters at
 * addFinishingConstraints, which first calls the capability method a derived class supplies. The
 * three-argument addCapabilityConstraints compares finishers with one interface feature and passes
 * what it finds to the addUnsupported methods. Those add their rules through
 * m_pSourceDataIntegratorInterfaces, so that member must be set first, just as
 * initializeFinisherDatabase must have run before finishers are looked up. The helper, when there
 * is one, translates finishing values into interface values and adds its own rules last.
 */
#include "UIFinishingCapabilityManager.h"

#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "FeatureId.h"
#include "FinisherDatabase.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfValuesRef.h"
#include "OdqSharedPtr.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIFinishingHelper.h"

namespace DM = DataModelIds;

// The database object exists from here on but is filled only by initializeFinisherDatabase. The
// helper stays null until it is assigned elsewhere, so code using it checks for null.
UIFinishingCapabilityManager::UIFinishingCapabilityManager(ProductData* pProductData)
    : m_pFinisherDatabase(new FinisherDatabase()), m_pProductData(pProductData) {}

// Only the helper and the database are owned. The product data, feature services and integrator
// interfaces are borrowed and are left alone here.
UIFinishingCapabilityManager::~UIFinishingCapabilityManager() {
  delete m_pFinishingHelper;
  delete m_pFinisherDatabase;
}

// The parameter serves only to fetch the capabilities integrator; the rules themselves travel
// through the stored interfaces pointer. Without a helper the capability rules still stand and the
// method ends early.
void UIFinishingCapabilityManager::addFinishingConstraints(SourceDataIntegratorInterfaces& roInterfaces) {
  addCapabilityConstraints(roInterfaces.GetCapabilitiesIntegrator());
  if (m_pFinishingHelper == nullptr) return;
  m_pFinishingHelper->addSynchronizationConstraints();
  m_pFinishingHelper->addExclusionConstraints();
}

void UIFinishingCapabilityManager::updateSupportedFinishingUIFeatures(ICapabilitiesIntegrator&) {}

void UIFinishingCapabilityManager::adjustCapabilitiesForCurrentSettings(ICapabilitiesIntegrator&, FeatureServices&) {}

namespace {

// Builds one trigger-and-target rule with default options and hands the new definition to a shared
// pointer, so no caller has to delete it. With null interfaces the rule is dropped after the
// assertion.
void UIFinishingManagerAdd(SourceDataIntegratorInterfaces* pInterfaces, const Condition& kroTrigger,
                           const Condition& kroTarget) {
  X_ASSERT((pInterfaces));
  if (pInterfaces == nullptr) return;
  pInterfaces->GetConstraintsIntegrator().AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
      new ConstraintMkIIDefinition(kroTrigger, kroTarget, ConstraintMkIIOptions())));
}

}  // namespace

// The target is forbidden one value only: while the trigger holds, the feature may still take its
// other values or stay unspecified.
void UIFinishingCapabilityManager::addUnsupportedValueConstraint(SettingIdentifier oTrigger,
                                                                 DM::tagValueEnum eTriggerValue,
                                                                 DM::tagFeatureEnum eTarget,
                                                                 DM::tagValueEnum eTargetValue) {
  UIFinishingManagerAdd(m_pSourceDataIntegratorInterfaces,
                        Condition(ConstrainableFeature(oTrigger), DM::EQUAL_TO, eTriggerValue),
                        Condition(ConstrainableFeature(eTarget), DM::NOT_EQUAL_TO, eTargetValue));
}

// Pinning the target to unspecified rules out all its real values with a single rule, where the
// value variant would need one rule per value.
void UIFinishingCapabilityManager::addUnsupportedFeatureConstraint(SettingIdentifier oTrigger,
                                                                   DM::tagValueEnum eTriggerValue,
                                                                   DM::tagFeatureEnum eTarget) {
  UIFinishingManagerAdd(m_pSourceDataIntegratorInterfaces,
                        Condition(ConstrainableFeature(oTrigger), DM::EQUAL_TO, eTriggerValue),
                        Condition(ConstrainableFeature(eTarget), DM::EQUAL_TO, DM::VAL_UNSPECIFIED));
}

// Same rule as the feature variant, but the target is a full setting identifier, so it can name a
// member inside a collection.
void UIFinishingCapabilityManager::addUnsupportedSettingConstraint(SettingIdentifier oTrigger,
                                                                   DM::tagValueEnum eTriggerValue,
                                                                   SettingIdentifier oTarget) {
  UIFinishingManagerAdd(m_pSourceDataIntegratorInterfaces,
                        Condition(ConstrainableFeature(oTrigger), DM::EQUAL_TO, eTriggerValue),
                        Condition(ConstrainableFeature(oTarget), DM::EQUAL_TO, DM::VAL_UNSPECIFIED));
}

namespace {

// Whether the finisher can do the kind of finishing the feature stands for.
bool UIFinishingKindCapable(const FinisherDBEntry& kroEntry, DM::tagFeatureEnum eFeature) {
  // Features outside this list are a programming error. Should execution get past the marker
  // below, the answer is false, and the caller then keeps the feature unspecified for that
  // finisher.
  switch (static_cast<int>(eFeature)) {
    case DM::FEAT_UI_FINSHING_SIMPLE_STAPLE:
      return kroEntry.doesSupportStaple();
    case DM::FEAT_UI_FINSHING_1_STAPLE:
      return kroEntry.doesSupport1Staple();
    case DM::FEAT_UI_FINSHING_2_STAPLES:
      return kroEntry.doesSupport2Staple();
    case DM::FEAT_UI_FINSHING_4_STAPLES:
      return kroEntry.doesSupport4Staple();
    case DM::FEAT_UI_FINSHING_CENTER_STAPLE:
      return kroEntry.doesSupportCenterStaple();
    case DM::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE:
      return kroEntry.doesSupport1StapleFreeStaple();
    case DM::FEAT_UI_FINSHING_2_STAPLE_FREE_STAPLES:
      return kroEntry.doesSupport2StapleFreeStaple();
    case DM::FEAT_UI_FINSHING_FOLD:
      return kroEntry.doesSupportFold();
    case DM::FEAT_UI_FINSHING_Z_FOLD:
      return kroEntry.doesSupportZFold();
    case DM::FEAT_UI_FINSHING_BIND:
      return kroEntry.doesSupportBind();
    // The simple feature is not tied to one kind of finishing, so it passes here and is narrowed
    // value by value in addCapabilityConstraints.
    case DM::FEAT_UI_FINSHING_SIMPLE:
      return true;
    default: break;
  }
  X_UNREACHABLE();
  return false;
}

}  // namespace

void UIFinishingCapabilityManager::addCapabilityConstraints(DM::tagFeatureEnum eUIFeature,
                                                            const std::vector<ValueId>& krvFinishers,
                                                            const std::vector<ValueId>& krvFinishings) {
  // Collection first, member second: the trigger is the output delivery unit inside the installed
  // options, and each rule below compares it with one finisher.
  const SettingIdentifier koTrigger(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                    DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL);
  for (const ValueId& kroFinisher : krvFinishers) {
    const FinisherDBEntry* kpoEntry = m_pFinisherDatabase->getFinisher(kroFinisher.GetValueEnum());
    // A finisher the database does not hold gets no rules at all, so nothing is blocked for it.
    if (kpoEntry == nullptr) continue;
    // One rule covers the whole feature, so the value loop is skipped. With five finishings, an
    // incapable finisher yields one rule instead of up to five.
    if (!UIFinishingKindCapable(*kpoEntry, eUIFeature)) {
      addUnsupportedFeatureConstraint(koTrigger, kroFinisher.GetValueEnum(), eUIFeature);
      continue;
    }
    for (const ValueId& kroFinishing : krvFinishings) {
      if (kpoEntry->doesSupportValue(kroFinishing.GetValueEnum())) continue;
      // The helper maps a finishing to the value this interface feature shows for it. Without a
      // helper each finishing maps to unspecified, so only the whole-feature rules above are
      // added.
      const DM::tagValueEnum eUIValue =
          m_pFinishingHelper != nullptr ? m_pFinishingHelper->getUIValueForFinishingValue(kroFinishing, eUIFeature)
                                        : DM::VAL_UNSPECIFIED;
      // A rule against "unspecified" would force a choice on the user.
      if (eUIValue == DM::VAL_UNSPECIFIED) continue;
      addUnsupportedValueConstraint(koTrigger, kroFinisher.GetValueEnum(), eUIFeature, eUIValue);
    }
  }
}

bool UIFinishingCapabilityManager::initializeFinisherDatabase() {
  // The null test comes first, so the product data is dereferenced only when it exists.
  const bool bIsDatabaseInitialized = m_pProductData != nullptr && m_pFinisherDatabase->initialize(*m_pProductData);
  X_ASSERT((bIsDatabaseInitialized), u"Unable to initialize finisher database.");
  return bIsDatabaseInitialized;
}

// Copies the values in list order, duplicates included, so the result stays the same when the list
// is changed later.
std::vector<ValueId> UIFinishingCapabilityManager::finishingValues(const ListOfValuesRef& kroList) {
  std::vector<ValueId> v;
  const unsigned int kuiItems = kroList.GetNumItems();
  v.reserve(kuiItems);
  for (unsigned int ui = 0; ui < kuiItems; ++ui) v.push_back(kroList.GetOptionFeature(ui).GetValue());
  return v;
}

void UIFinishingCapabilityManager::normalizeValueList(ListOfValuesRef oList) {
  // Count and flag are read once, before items are deleted, so the branches judge the list as it
  // was on entry.
  const unsigned int kuiItems = oList.GetNumItems();
  const bool kfSpecified = oList.IsSpecified();
  // Tested before the other cases, and whatever the flag says: a lone unspecified item stands for
  // no choice.
  if (kuiItems == 1 && oList.GetOptionFeature(0).GetValue().GetValueEnum() == DM::VAL_UNSPECIFIED) {
    oList.DeleteItem(0u);
    oList.SetIsSpecified(false, false);
  } else if (kuiItems == 0) {
    if (kfSpecified) oList.SetIsSpecified(false, false);
  } else if (!kfSpecified) {
    // Deletes from the back so that the remaining indexes stay valid: three items go as 2, 1, 0. A
    // specified list with real values reaches none of the branches and is left as it is.
    for (unsigned int ui = kuiItems; ui > 0; --ui) oList.DeleteItem(ui - 1);
  }
}
