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
#include "UIFinishingFeatureIds.h"
#include "UIFinishingHelper.h"

namespace DM = DataModelIds;
namespace FID = UIFinishingFeatureIds;

UIFinishingCapabilityManager::UIFinishingCapabilityManager(ProductData* pProductData)
    : m_pFinisherDatabase(new FinisherDatabase()), m_pProductData(pProductData) {}

UIFinishingCapabilityManager::~UIFinishingCapabilityManager() {
  delete m_pFinishingHelper;
  delete m_pFinisherDatabase;
}

void UIFinishingCapabilityManager::addFinishingConstraints(SourceDataIntegratorInterfaces& roInterfaces) {
  addCapabilityConstraints(roInterfaces.GetCapabilitiesIntegrator());
  if (m_pFinishingHelper == nullptr) return;
  m_pFinishingHelper->addSynchronizationConstraints();
  m_pFinishingHelper->addExclusionConstraints();
}

void UIFinishingCapabilityManager::updateSupportedFinishingUIFeatures(ICapabilitiesIntegrator&) {}

void UIFinishingCapabilityManager::adjustCapabilitiesForCurrentSettings(ICapabilitiesIntegrator&, FeatureServices&) {}

namespace {

void UIFinishingManagerAdd(SourceDataIntegratorInterfaces* pInterfaces, const Condition& kroTrigger,
                           const Condition& kroTarget) {
  X_ASSERT((pInterfaces));
  if (pInterfaces == nullptr) return;
  pInterfaces->GetConstraintsIntegrator().AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
      new ConstraintMkIIDefinition(kroTrigger, kroTarget, ConstraintMkIIOptions())));
}

}  // namespace

void UIFinishingCapabilityManager::addUnsupportedValueConstraint(SettingIdentifier oTrigger,
                                                                 DM::tagValueEnum eTriggerValue,
                                                                 DM::tagFeatureEnum eTarget,
                                                                 DM::tagValueEnum eTargetValue) {
  UIFinishingManagerAdd(m_pSourceDataIntegratorInterfaces,
                        Condition(ConstrainableFeature(oTrigger), DM::EQUAL_TO, eTriggerValue),
                        Condition(ConstrainableFeature(eTarget), DM::NOT_EQUAL_TO, eTargetValue));
}

void UIFinishingCapabilityManager::addUnsupportedFeatureConstraint(SettingIdentifier oTrigger,
                                                                   DM::tagValueEnum eTriggerValue,
                                                                   DM::tagFeatureEnum eTarget) {
  UIFinishingManagerAdd(m_pSourceDataIntegratorInterfaces,
                        Condition(ConstrainableFeature(oTrigger), DM::EQUAL_TO, eTriggerValue),
                        Condition(ConstrainableFeature(eTarget), DM::EQUAL_TO, DM::VAL_UNSPECIFIED));
}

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
  switch (static_cast<int>(eFeature)) {
    case FID::kSimpleStaple: return kroEntry.doesSupportStaple();
    case FID::k1Staple: return kroEntry.doesSupport1Staple();
    case FID::k2Staples: return kroEntry.doesSupport2Staple();
    case FID::k4Staples: return kroEntry.doesSupport4Staple();
    case FID::kCenterStaple: return kroEntry.doesSupportCenterStaple();
    case FID::k1StapleFreeStaple: return kroEntry.doesSupport1StapleFreeStaple();
    case FID::k2StapleFreeStaples: return kroEntry.doesSupport2StapleFreeStaple();
    case FID::kFold: return kroEntry.doesSupportFold();
    case FID::kZFold: return kroEntry.doesSupportZFold();
    case FID::kBind: return kroEntry.doesSupportBind();
    case FID::kSimple: return true;
    default: break;
  }
  X_UNREACHABLE();
  return false;
}

}  // namespace

void UIFinishingCapabilityManager::addCapabilityConstraints(DM::tagFeatureEnum eUIFeature,
                                                            const std::vector<ValueId>& krvFinishers,
                                                            const std::vector<ValueId>& krvFinishings) {
  const SettingIdentifier koTrigger(FID::kInstalledOptions, FID::kOutputDeliveryUnit);
  for (const ValueId& kroFinisher : krvFinishers) {
    const FinisherDBEntry* kpoEntry = m_pFinisherDatabase->getFinisher(kroFinisher.GetValueEnum());
    if (kpoEntry == nullptr) continue;
    if (!UIFinishingKindCapable(*kpoEntry, eUIFeature)) {
      addUnsupportedFeatureConstraint(koTrigger, kroFinisher.GetValueEnum(), eUIFeature);
      continue;
    }
    for (const ValueId& kroFinishing : krvFinishings) {
      if (kpoEntry->doesSupportValue(kroFinishing.GetValueEnum())) continue;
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
  const bool bIsDatabaseInitialized = m_pProductData != nullptr && m_pFinisherDatabase->initialize(*m_pProductData);
  X_ASSERT((bIsDatabaseInitialized), u"Unable to initialize finisher database.");
  return bIsDatabaseInitialized;
}

std::vector<ValueId> UIFinishingCapabilityManager::finishingValues(const ListOfValuesRef& kroList) {
  std::vector<ValueId> v;
  const unsigned int kuiItems = kroList.GetNumItems();
  v.reserve(kuiItems);
  for (unsigned int ui = 0; ui < kuiItems; ++ui) v.push_back(kroList.GetOptionFeature(ui).GetValue());
  return v;
}

void UIFinishingCapabilityManager::normalizeValueList(ListOfValuesRef oList) {
  const unsigned int kuiItems = oList.GetNumItems();
  const bool kfSpecified = oList.IsSpecified();
  if (kuiItems == 1 && oList.GetOptionFeature(0).GetValue().GetValueEnum() == DM::VAL_UNSPECIFIED) {
    oList.DeleteItem(0u);
    oList.SetIsSpecified(false, false);
  } else if (kuiItems == 0) {
    if (kfSpecified) oList.SetIsSpecified(false, false);
  } else if (!kfSpecified) {
    for (unsigned int ui = kuiItems; ui > 0; --ui) oList.DeleteItem(ui - 1);
  }
}
