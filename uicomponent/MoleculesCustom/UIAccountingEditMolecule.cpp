#include "UIAccountingEditMolecule.h"

#include "DataModelFeatureServices.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIEditControl.h"
#include "UITextControl.h"
#include "UIEntryMoleculeSupport.h"

namespace acs = accountingsupport;

UIAccountingEditMolecule::UIAccountingEditMolecule(const _UIMoleculeInitStruct& krInit) : UIEditMolecule(krInit) {}

UIAccountingEditMolecule::~UIAccountingEditMolecule() = default;

void UIAccountingEditMolecule::activate() {
  UIEditMolecule::activate();
  updateRequiredState();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                         acs::At(getContext(), acs::kAccountType),
                                         DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIAccountingEditMolecule::deactivate() {
  UIEditMolecule::deactivate();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                           acs::At(getContext(), acs::kAccountType),
                                           DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIAccountingEditMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  UIEditMolecule::ProcessNotification(kroNotification, uiPriority);
  if (acs::ChangesCurrentValueOf(kroNotification, acs::kAccountType)) updateRequiredState();
}

bool UIAccountingEditMolecule::updateRequiredState() {
  const ListOfFeaturesRef koContext = getContext();
  const int32_t kiLeaf = static_cast<int32_t>(getFeatureId().GetLeafFeatureEnum());
  const bool kfToggledOff = acs::Option(m_pFeatureServices, acs::At(koContext, acs::kPromptToggled)) == acs::kValToggledOff;
  bool fRequired = false;
  if (kiLeaf == acs::kUserId) {
    fRequired = acs::Option(m_pFeatureServices, acs::At(koContext, acs::kPromptOption)) == acs::kValNever;
  } else if (kiLeaf == acs::kAccountId) {
    if (acs::Option(m_pFeatureServices, acs::SystemSetting(koContext)) == acs::kValStandard)
      fRequired = kfToggledOff &&
                  acs::Option(m_pFeatureServices, acs::At(koContext, acs::kAccountType)) != acs::kValDefaultGroupAccount;
    else
      fRequired = kfToggledOff;
  }
  if (kiLeaf == acs::kAccountId) setRequired(fRequired);
  acs::NotifyValidation(m_pEventProcessor);
  return fRequired;
}

bool UIAccountingEditMolecule::validateData() {
  if (acs::Option(m_pFeatureServices, acs::At(getContext(), acs::kPromptToggled)) == acs::kValToggledOff)
    return UIEditMolecule::validateData();
  if (!isVisible() || getEditControl() == nullptr) return true;
  const bool kfDisabled = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, getFeatureId()).fDisabled;
  return kfDisabled || !acs::WhiteSpaceOnly(getEditControl()->getText());
}

void UIAccountingEditMolecule::dump() const {
  dumpFrame("UIAccountingEditMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr,
            {getLabel(), const_cast<UIAccountingEditMolecule*>(this)->getEditControl()});
}
