/*
 * Finds the user ID edit, the account ID edit and the account ID list among the molecule's
 * children, then places them and keeps their visibility, length limit and masking in step with the
 * model. Construction sets the three pointers that the other methods pass on, so it has to run
 * first. Whether an account ID file exists decides which of the two account ID controls gets a
 * place.
 */
#include "UIZidJobAccountingCodesMolecule.h"

#include "UIComboBoxMolecule.h"
#include "UIEditMolecule.h"

namespace DM = DataModelIds;

namespace zidcodes {
constexpr int kHeight = 79, kRow = 26, kEditRow = 27;
}  // namespace zidcodes

UIZidJobAccountingCodesMolecule::UIZidJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit)
    : UIJobAccountingCodesMolecule(krInit) {
  UIZidJobAccountingCodesMolecule::doConstruction();
}

UIZidJobAccountingCodesMolecule::~UIZidJobAccountingCodesMolecule() = default;

void UIZidJobAccountingCodesMolecule::doConstruction() {
  // Edits are told apart by their order alone: the first is the user ID, the second the account
  // ID, and a third would be ignored. Reordering the children swaps their roles.
  int cEdits = 0;
  for (const auto& krap : getChildren()) {
    if (auto* pCombo = dynamic_cast<UIComboBoxMolecule*>(krap.get())) {
      m_pAccountIdList = pCombo;
    } else if (auto* pEdit = dynamic_cast<UIEditMolecule*>(krap.get())) {
      if (cEdits == 0) m_pUserId = pEdit;
      if (cEdits == 1) m_pAccountId = pEdit;
      ++cEdits;
    }
  }
  UIMolecule::m_size = SIZE{0, zidcodes::kHeight};
}

void UIZidJobAccountingCodesMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  UIMolecule::m_location = ptLocation;
  UIMolecule::m_width = iWidth;
  place(m_pUserId, ptLocation, iWidth);
  // With ptLocation.y at 100 the list goes to 126 and the edit to 127; the control not chosen is
  // left where it was.
  if (hasAccountIdFile())
    place(m_pAccountIdList, POINT{ptLocation.x, ptLocation.y + zidcodes::kRow}, iWidth);
  else
    place(m_pAccountId, POINT{ptLocation.x, ptLocation.y + zidcodes::kEditRow}, iWidth);
}

void UIZidJobAccountingCodesMolecule::initializeChildren(HWND hwndParent, HFONT hFont, HFONT hBoldFont,
                                                         UIToolTips* pToolTips) {
  for (UIMolecule* p : std::initializer_list<UIMolecule*>{m_pUserId, m_pAccountIdList, m_pAccountId})
    initChild(p, hwndParent, hFont, hBoldFont, pToolTips);
}

void UIZidJobAccountingCodesMolecule::updateControls() {
  const int32_t kiSystem = accountingSystem();
  const bool kfShown = kiSystem != DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE;
  show(m_pUserId, kfShown);
  show(m_pAccountId, kfShown);
  show(m_pAccountIdList, kfShown);
  // The limit is 64 when both the system and the controller family match, and 32 when either
  // differs.
  const int kiLimit = kiSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK && controllerFamily() == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR ? 64 : 32;
  limit(m_pUserId, kiLimit);
  limit(m_pAccountId, kiLimit);
  mask(m_pUserId, optionValue(DM::FEAT_DEV_ACCOUNTING_MASK_USER_ID) == DM::VAL_DEV_ACCOUNTING_MASK_USER_ID_ON);
  mask(m_pAccountId, optionValue(DM::FEAT_DEV_ACCOUNTING_MASK_ACCOUNT_ID) == DM::VAL_DEV_ACCOUNTING_MASK_ACCOUNT_ID_ON);
  notifyValidation();
}
