#include "UIFNAccountingEditMolecule.h"

#include "SettingIdentifier.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIEditControl.h"
#include "UITextControl.h"
#include "UIEntryMoleculeSupport.h"
#include "OrdanAssert.h"

namespace acs = accountingsupport;

UIFNAccountingEditMolecule::UIFNAccountingEditMolecule(const _UIMoleculeInitStruct& krInit) : UIEditMolecule(krInit) {}

UIFNAccountingEditMolecule::~UIFNAccountingEditMolecule() = default;

bool UIFNAccountingEditMolecule::validateData() {
  const ListOfFeaturesRef koContext = getContext();
  const int32_t kiSystem = acs::Option(m_pFeatureServices, acs::SystemSetting(koContext));
  const bool kfToggledOff =
      acs::Option(m_pFeatureServices,
                  acs::At(koContext, DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED)) ==
      DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF;
  if (kfToggledOff) {
    // The first code of white space alone ends the check.
    for (int32_t i :
         {DataModelIds::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE, DataModelIds::FEAT_KVND_JOB_ACCOUNT_ID,
          DataModelIds::FEAT_KVND_JOB_BILLING_ID, DataModelIds::FEAT_JOB_BILLING_ID_PASSCODE}) {
      const SettingIdentifier koCode = acs::At(koContext, i);
      if (acs::Supported(m_pFeatureServices, koCode) && acs::WhiteSpaceOnly(acs::String(m_pFeatureServices, koCode)))
        return false;
    }
    return UIEditMolecule::validateData();
  }
  if (kiSystem >= DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE && kiSystem <= DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING &&
      acs::Option(m_pFeatureServices,
                  acs::At(koContext, DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION)) ==
          DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER)
    return UIEditMolecule::validateData();
  if (getEditControl() == nullptr) return true;
  const bool kfDisabled = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, getFeatureId()).fDisabled;
  return kfDisabled || !acs::WhiteSpaceOnly(getEditControl()->getText());
}

void UIFNAccountingEditMolecule::dump() const {
  dumpFrame("UIFNAccountingEditMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr,
            {getLabel(), const_cast<UIFNAccountingEditMolecule*>(this)->getEditControl()});
}
