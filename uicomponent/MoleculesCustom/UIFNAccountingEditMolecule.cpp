#include "UIFNAccountingEditMolecule.h"

#include "SettingIdentifier.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIEditControl.h"
#include "UITextControl.h"
#include "UIEntryMoleculeSupport.h"

namespace acs = accountingsupport;

UIFNAccountingEditMolecule::UIFNAccountingEditMolecule(const _UIMoleculeInitStruct& krInit) : UIEditMolecule(krInit) {}

UIFNAccountingEditMolecule::~UIFNAccountingEditMolecule() = default;

bool UIFNAccountingEditMolecule::validateData() {
  const ListOfFeaturesRef koContext = getContext();
  const int32_t kiSystem = acs::Option(m_pFeatureServices, acs::SystemSetting(koContext));
  const bool kfToggledOff = acs::Option(m_pFeatureServices, acs::At(koContext, acs::kPromptToggled)) == acs::kValToggledOff;
  if (kfToggledOff) {
    // The first code of white space alone ends the check.
    for (int32_t i : {acs::kUserIdPasscode, acs::kAccountId, acs::kBillingId, acs::kBillingIdPasscode}) {
      const SettingIdentifier koCode = acs::At(koContext, i);
      if (acs::Supported(m_pFeatureServices, koCode) && acs::WhiteSpaceOnly(acs::String(m_pFeatureServices, koCode)))
        return false;
    }
    return UIEditMolecule::validateData();
  }
  if (kiSystem >= acs::kValLocalBillingSecure && kiSystem <= acs::kValBilling &&
      acs::Option(m_pFeatureServices, acs::At(koContext, acs::kPromptOption)) == acs::kValNever)
    return UIEditMolecule::validateData();
  if (getEditControl() == nullptr) return true;
  const bool kfDisabled = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, getFeatureId()).fDisabled;
  return kfDisabled || !acs::WhiteSpaceOnly(getEditControl()->getText());
}

void UIFNAccountingEditMolecule::dump() const {
  dumpFrame("UIFNAccountingEditMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr,
            {getLabel(), const_cast<UIFNAccountingEditMolecule*>(this)->getEditControl()});
}
