#include "UIAccountingEditMolecule.h"

#include "DataModelFeatureServices.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIEditControl.h"
#include "UITextControl.h"
#include "UIEntryMoleculeSupport.h"
#include "OrdanAssert.h"

namespace acs = accountingsupport;

UIAccountingEditMolecule::UIAccountingEditMolecule(const _UIMoleculeInitStruct& krInit) : UIEditMolecule(krInit) {}

UIAccountingEditMolecule::~UIAccountingEditMolecule() = default;

void UIAccountingEditMolecule::activate() {
  UIEditMolecule::activate();
  updateRequiredState();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                         acs::At(getContext(), DataModelIds::FEAT_JOB_ACCOUNT_TYPE),
                                         DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIAccountingEditMolecule::deactivate() {
  UIEditMolecule::deactivate();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                           acs::At(getContext(), DataModelIds::FEAT_JOB_ACCOUNT_TYPE),
                                           DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIAccountingEditMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  UIEditMolecule::ProcessNotification(kroNotification, uiPriority);
  if (acs::ChangesCurrentValueOf(kroNotification, DataModelIds::FEAT_JOB_ACCOUNT_TYPE))
    updateRequiredState();
}

bool UIAccountingEditMolecule::updateRequiredState() {
  const ListOfFeaturesRef koContext = getContext();
  const int32_t kiLeaf = static_cast<int32_t>(getFeatureId().GetLeafFeatureEnum());
  const bool kfToggledOff =
      acs::Option(m_pFeatureServices,
                  acs::At(koContext, DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED)) ==
      DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF;
  bool fRequired = false;
  if (kiLeaf == DataModelIds::FEAT_KVND_JOB_ACCOUNTING_USER_ID) {
    fRequired = acs::Option(m_pFeatureServices,
                            acs::At(koContext, DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION)) ==
                DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER;
  } else if (kiLeaf == DataModelIds::FEAT_KVND_JOB_ACCOUNT_ID) {
    if (acs::Option(m_pFeatureServices, acs::SystemSetting(koContext)) == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD)
      fRequired = kfToggledOff && acs::Option(m_pFeatureServices,
                                              acs::At(koContext, DataModelIds::FEAT_JOB_ACCOUNT_TYPE)) !=
                                      DataModelIds::VAL_JOB_ACCOUNT_TYPE_DEFAULT_GROUP_ACCOUNT;
    else
      fRequired = kfToggledOff;
  }
  if (kiLeaf == DataModelIds::FEAT_KVND_JOB_ACCOUNT_ID) setRequired(fRequired);
  acs::NotifyValidation(m_pEventProcessor);
  return fRequired;
}

bool UIAccountingEditMolecule::validateData() {
  if (acs::Option(m_pFeatureServices,
                  acs::At(getContext(), DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED)) ==
      DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF)
    return UIEditMolecule::validateData();
  if (!isVisible() || getEditControl() == nullptr) return true;
  const bool kfDisabled = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, getFeatureId()).fDisabled;
  return kfDisabled || !acs::WhiteSpaceOnly(getEditControl()->getText());
}

void UIAccountingEditMolecule::dump() const {
  dumpFrame("UIAccountingEditMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr,
            {getLabel(), const_cast<UIAccountingEditMolecule*>(this)->getEditControl()});
}
