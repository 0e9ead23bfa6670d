#include "UIJobTypeMolecule.h"

#include "DataModelIds.h"
#include "FeatureId.h"
#include "IButtonControl.h"
#include "SettingIdentifier.h"
#include "UIAccountingMoleculeSupport.h"

namespace jobtype {
constexpr int32_t kInstallableActual = DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                  kHoldForAuthentication = DataModelIds::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL,
                  kDocumentEncryption = DataModelIds::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL;
constexpr int32_t kValUserId = DataModelIds::VAL_USER_ID_10216;
constexpr int32_t kValNotInstalled = DataModelIds::VAL_NOT_INSTALLED_11061;
constexpr int32_t kValSecurePrint = DataModelIds::VAL_SECURE_PRINT;
SettingIdentifier Installable(int32_t iLeaf) {
  return SettingIdentifier(accountingsupport::F(kInstallableActual), accountingsupport::F(iLeaf));
}
}  // namespace jobtype

UIJobTypeMolecule::UIJobTypeMolecule(const _UIMoleculeInitStruct& krInit) : UIComboBoxMolecule(krInit) {
  m_fHoldByUserId = accountingsupport::Option(m_pFeatureServices, jobtype::Installable(jobtype::kHoldForAuthentication)) ==
                    jobtype::kValUserId;
}

UIJobTypeMolecule::~UIJobTypeMolecule() = default;

void UIJobTypeMolecule::updateOptionButton(int iValueEnum) {
  if (m_fHoldByUserId && iValueEnum == jobtype::kValSecurePrint) {
    const SettingIdentifier koEncryption = jobtype::Installable(jobtype::kDocumentEncryption);
    if (!accountingsupport::Supported(m_pFeatureServices, koEncryption) ||
        accountingsupport::Option(m_pFeatureServices, koEncryption) == jobtype::kValNotInstalled) {
      if (m_pOptionButton != nullptr) m_pOptionButton->setEnable(false);
      return;
    }
  }
  UIComboBoxMolecule::updateOptionButton(iValueEnum);
}
