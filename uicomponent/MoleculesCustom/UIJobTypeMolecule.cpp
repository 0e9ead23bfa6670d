/*
 * Handles one special case of a combo box's option button and leaves the others to the base class.
 * The constructor reads once how the device holds jobs, and updateOptionButton combines that flag
 * with the encryption state, which it reads anew on each call that needs it.
 */
#include "UIJobTypeMolecule.h"

#include "DataModelIds.h"
#include "FeatureId.h"
#include "IButtonControl.h"
#include "SettingIdentifier.h"
#include "UIAccountingMoleculeSupport.h"

namespace jobtype {
SettingIdentifier Installable(DataModelIds::tagFeatureEnum eLeaf) {
  return SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                           eLeaf);
}
}  // namespace jobtype

UIJobTypeMolecule::UIJobTypeMolecule(const _UIMoleculeInitStruct& krInit) : UIComboBoxMolecule(krInit) {
  m_fHoldByUserId =
      accountingsupport::Option(
          m_pFeatureServices,
          jobtype::Installable(DataModelIds::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL)) ==
      DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID;
}

UIJobTypeMolecule::~UIJobTypeMolecule() = default;

void UIJobTypeMolecule::updateOptionButton(int iValueEnum) {
  if (m_fHoldByUserId && iValueEnum == DataModelIds::VAL_JOB_TYPE_SECURE_PRINT) {
    const SettingIdentifier koEncryption =
        jobtype::Installable(DataModelIds::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL);
    // An unsupported encryption setting counts like one not installed. Returning here keeps the
    // base class from setting the button's state again.
    if (!accountingsupport::Supported(m_pFeatureServices, koEncryption) ||
        accountingsupport::Option(m_pFeatureServices, koEncryption) ==
            DataModelIds::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL_NOT_INSTALLED) {
      if (m_pOptionButton != nullptr) m_pOptionButton->setEnable(false);
      return;
    }
  }
  UIComboBoxMolecule::updateOptionButton(iValueEnum);
}
