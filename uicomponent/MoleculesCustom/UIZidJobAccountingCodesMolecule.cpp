#include "UIZidJobAccountingCodesMolecule.h"

#include "UIComboBoxMolecule.h"
#include "UIEditMolecule.h"

namespace zidcodes {
constexpr int32_t kSystemNone = DataModelIds::VAL_NONE_7620;
constexpr int32_t kSystemNetwork = DataModelIds::VAL_NETWORK;
constexpr int32_t kPellor = DataModelIds::VAL_KVND_PELLOR;
constexpr int32_t kMaskUserId = DataModelIds::FEAT_KVND_DEV_ACCOUNTING_MASK_USER_ID;
constexpr int32_t kMaskAccountId = DataModelIds::FEAT_KVND_DEV_ACCOUNTING_MASK_ACCOUNT_ID;
constexpr int32_t kMaskUserIdOn = DataModelIds::VAL_ON_7660;
constexpr int32_t kMaskAccountIdOn = DataModelIds::VAL_ON_7670;
constexpr int kHeight = 79, kRow = 26, kEditRow = 27;
}  // namespace zidcodes

UIZidJobAccountingCodesMolecule::UIZidJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit)
    : UIJobAccountingCodesMolecule(krInit) {
  UIZidJobAccountingCodesMolecule::doConstruction();
}

UIZidJobAccountingCodesMolecule::~UIZidJobAccountingCodesMolecule() = default;

void UIZidJobAccountingCodesMolecule::doConstruction() {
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
  const bool kfShown = kiSystem != zidcodes::kSystemNone;
  show(m_pUserId, kfShown);
  show(m_pAccountId, kfShown);
  show(m_pAccountIdList, kfShown);
  const int kiLimit = kiSystem == zidcodes::kSystemNetwork && controllerFamily() == zidcodes::kPellor ? 64 : 32;
  limit(m_pUserId, kiLimit);
  limit(m_pAccountId, kiLimit);
  mask(m_pUserId, optionValue(zidcodes::kMaskUserId) == zidcodes::kMaskUserIdOn);
  mask(m_pAccountId, optionValue(zidcodes::kMaskAccountId) == zidcodes::kMaskAccountIdOn);
  notifyValidation();
}
