/*
 * Places and refreshes the edits and combo boxes for typing or picking accounting codes. The
 * constructor binds the children to member pointers by their order, and a child that is absent
 * leaves its pointer null. Layout stores a location and width, and updateControls later uses that
 * width to place the account ID edits again, so layout has to come first. updateControls then
 * derives visibility, text limits and masking from the accounting system and the model's settings.
 */
#include "UIPellorJobAccountingCodesMolecule.h"

#include "ConfiguredProductCodes.h"
#include "ProductData.h"
#include "UIComboBoxMolecule.h"
#include "UIEditMolecule.h"

namespace pellorcodes {
// Controller families that keep the limit of 32 characters under network accounting, where other
// families get 64.
constexpr int32_t kaShortFamilies[] = {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK,
                                       DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI};
constexpr int kHeight = 106, kRow = 26, kEditRow = 27;
}  // namespace pellorcodes

UIPellorJobAccountingCodesMolecule::UIPellorJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit)
    : UIJobAccountingCodesMolecule(krInit) {
  // The qualified call names this class's own version; during construction a virtual call could
  // not reach a further derived override anyway.
  UIPellorJobAccountingCodesMolecule::doConstruction();
}

UIPellorJobAccountingCodesMolecule::~UIPellorJobAccountingCodesMolecule() = default;

// Children are told apart by type and position alone, so reordering them in the molecule's data
// would swap the fields without an error.
void UIPellorJobAccountingCodesMolecule::doConstruction() {
  int cCombos = 0, cEdits = 0;
  for (const auto& krap : getChildren()) {
    if (auto* pCombo = dynamic_cast<UIComboBoxMolecule*>(krap.get())) {
      if (cCombos == 0) m_pAccountType = pCombo;
      if (cCombos == 1) m_pAccountIdList = pCombo;
      ++cCombos;
    } else if (auto* pEdit = dynamic_cast<UIEditMolecule*>(krap.get())) {
      if (cEdits == 0) m_pUserId = pEdit;
      if (cEdits == 1) m_pAccountIdAlone = pEdit;
      if (cEdits == 2) m_pAccountIdBesideType = pEdit;
      ++cEdits;
    }
  }
  UIMolecule::m_size = SIZE{0, pellorcodes::kHeight};
}

// With y = 100 and an account type, the type sits at 126 and the account ID edits at 153, or the
// list at 152. Without a type the edits move up to 127.
void UIPellorJobAccountingCodesMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  UIMolecule::m_location = ptLocation;
  UIMolecule::m_width = iWidth;
  const int kx = ptLocation.x;
  int y = ptLocation.y;
  place(m_pUserId, ptLocation, iWidth);
  if (m_pAccountType != nullptr) {
    y += pellorcodes::kRow;
    place(m_pAccountType, POINT{kx, y}, iWidth);
  }
  if (hasAccountIdFile()) {
    place(m_pAccountIdList, POINT{kx, y + pellorcodes::kRow}, iWidth);
  } else {
    place(m_pAccountIdAlone, POINT{kx, y + pellorcodes::kEditRow}, iWidth);
    // Both edits may share one place because updateControls shows at most one of them: one needs
    // kfWithType, the other its opposite.
    place(m_pAccountIdBesideType, POINT{kx, y + pellorcodes::kEditRow}, iWidth);
  }
}

void UIPellorJobAccountingCodesMolecule::initializeChildren(HWND hwndParent, HFONT hFont, HFONT hBoldFont,
                                                            UIToolTips* pToolTips) {
  for (UIMolecule* p : std::initializer_list<UIMolecule*>{m_pUserId, m_pAccountType, m_pAccountIdAlone,
                                                          m_pAccountIdBesideType, m_pAccountIdList})
    initChild(p, hwndParent, hFont, hBoldFont, pToolTips);
}

void UIPellorJobAccountingCodesMolecule::updateControls() {
  const int32_t kiSystem = accountingSystem();
  const bool kfStandard = kiSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD;
  const bool kfNone = kiSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE;
  const bool kfWithType = m_pAccountType != nullptr && kfStandard;
  const bool kfHideType = UIMolecule::m_pProductData != nullptr && UIMolecule::m_pProductData->IsHideAccountType();
  show(m_pUserId, !kfNone);
  show(m_pAccountIdAlone, !kfWithType && !kfNone);
  show(m_pAccountIdBesideType, kfWithType);
  show(m_pAccountType, kfStandard && !kfHideType);
  bool fShortFamily = false;
  for (int32_t i : pellorcodes::kaShortFamilies) fShortFamily = fShortFamily || i == controllerFamily();
  // Network accounting outside the short families allows 64 characters and everything else 32; a
  // product listed for the limit of 32 overrides that below.
  int iLimit = kiSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK && !fShortFamily ? 64 : 32;
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::ACCOUNTING_CODES_LIMIT_32,
                                       stringValue(DataModelIds::FEAT_PRINTER_PRODUCT_UID)))
    iLimit = 32;
  const int kiLimit = iLimit;
  for (UIEditMolecule* p : {m_pUserId, m_pAccountIdAlone, m_pAccountIdBesideType}) limit(p, kiLimit);
  // When the account type is hidden, the account ID edit takes its place instead of leaving a gap;
  // when it is shown, the edit goes 27 below it.
  if (m_pAccountIdAlone != nullptr && m_pAccountType != nullptr) {
    POINT pt = m_pAccountType->getLocation();
    if (kfStandard && !kfHideType) pt.y += pellorcodes::kEditRow;
    place(m_pAccountIdAlone, pt, UIMolecule::m_width);
    place(m_pAccountIdBesideType, pt, UIMolecule::m_width);
  }
  mask(m_pUserId,
       optionValue(DataModelIds::FEAT_DEV_ACCOUNTING_MASK_USER_ID) == DataModelIds::VAL_DEV_ACCOUNTING_MASK_USER_ID_ON);
  const bool kfMaskAccount =
      optionValue(DataModelIds::FEAT_DEV_ACCOUNTING_MASK_ACCOUNT_ID) == DataModelIds::VAL_DEV_ACCOUNTING_MASK_ACCOUNT_ID_ON;
  mask(m_pAccountIdAlone, kfMaskAccount);
  mask(m_pAccountIdBesideType, kfMaskAccount);
  notifyValidation();
}
