#include "ConfiguredSettings.h"
#include "UIFnJobAccountingCodesMolecule.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "OptionFeatureRef.h"
#include "Printer.h"
#include "ProductData.h"
#include "ValueId.h"
#include "DataModelFeatureServices.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIComboBoxMolecule.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIFNAccountingEditMolecule.h"
#include "UIOptionBitmapButtonMolecule.h"
#include "UiWindows.h"

namespace fncodes {
constexpr int32_t kGuestText = 632;
constexpr int kHeight = 105;

struct TypeRules {
  int32_t iType;
  int aiState[5];
};
// Per type: user ID, its passcode, account ID, billing ID, its passcode.
constexpr TypeRules AccountingFieldRules[] = {
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER, {0, 2, 1, 1, 1}},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING, {0, 1, 0, 1, 1}},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE, {0, 2, 2, 1, 1}},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING, {1, 1, 1, 0, 2}},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY, {0, 2, 1, 1, 1}},
};
// The codes the administrator's configuration set, per type in the same
// order: only ever set, for the life of the process (user-interface thread).
bool EnforcedAccountingFields[5][5] = {};

// The configuration manager's mode for the job accounting codes.
constexpr int32_t kConfigurationMode = 3;

// The codes a configured type locks, in field order.
struct LockedCodes {
  int32_t iType;
  bool afFields[5];
};
constexpr LockedCodes kaLockedCodes[] = {
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY, {true, true, false, false, false}},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER, {true, true, false, false, false}},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE, {true, true, true, false, false}},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING, {true, false, true, false, false}},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING, {false, false, false, true, true}},
};

int RowOf(int32_t iType) {
  for (int i = 0; i < 5; ++i)
    if (AccountingFieldRules[i].iType == iType) return i;
  return -1;
}

}  // namespace fncodes

namespace acs = accountingsupport;

int UIFnJobAccountingCodesMolecule::fieldRule(int32_t iType, FieldEnum eField) {
  const int kiRow = fncodes::RowOf(iType);
  return kiRow < 0 ? -1 : fncodes::AccountingFieldRules[kiRow].aiState[eField];
}

bool UIFnJobAccountingCodesMolecule::isEnforced(int32_t iType, FieldEnum eField) {
  const int kiRow = fncodes::RowOf(iType);
  return kiRow >= 0 && fncodes::EnforcedAccountingFields[kiRow][eField];
}

void UIFnJobAccountingCodesMolecule::setEnforced(int32_t iType, FieldEnum eField) {
  const int kiRow = fncodes::RowOf(iType);
  if (kiRow >= 0) fncodes::EnforcedAccountingFields[kiRow][eField] = true;
}

void UIFnJobAccountingCodesMolecule::enforceConfiguredCodes(const ConfiguredCodes& kro) {
  for (const fncodes::LockedCodes& krRow : fncodes::kaLockedCodes) {
    if (krRow.iType != kro.iType) continue;
    for (int i = 0; i < 5; ++i)
      if (krRow.afFields[i] && kro.afFields[i]) setEnforced(kro.iType, static_cast<FieldEnum>(i));
  }
}

UIFnJobAccountingCodesMolecule::ConfiguredCodes UIFnJobAccountingCodesMolecule::readConfiguredAccountingCodes() {
  ConfiguredCodes o;
  DataModelFeatureServices* pServices = UIMolecule::m_pFeatureServices;
  const SettingIdentifier koName(DataModelIds::FEAT_KVND_PRINTER_NAME);
  if (!acs::Supported(pServices, koName)) return o;
  const CXString kcsQueue = pServices->GetOptionFeature(koName).GetValue().GetDisplayString();
  if (kcsQueue.IsEmpty()) return o;
  Printer oPrinter(kcsQueue.GetLpcwstr(), false);
  if (!oPrinter.IsValidHandle()) return o;
  const CXString kcsProduct = oPrinter.GetPrinterProductUniqueIdFromIniFile();
  CXString csPrinterName, csDriverName;
  oPrinter.GetPrinterName(csPrinterName);
  oPrinter.GetPrintDriverName(csDriverName);
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::ALL_MODELS_DRIVER, kcsProduct) &&
      UIMolecule::m_pProductData != nullptr)
    csDriverName = UIMolecule::m_pProductData->GetModelName();
  std::vector<UIConfiguredSetting> vSettings;
  if (!ConfiguredSettings::read(csDriverName, csPrinterName, fncodes::kConfigurationMode, kcsProduct,
                                oPrinter.GetPrinterHandle(false), vSettings))
    return o;
  const std::pair<int32_t, FieldEnum> kaCodes[] = {
      {DataModelIds::FEAT_KVND_JOB_ACCOUNTING_USER_ID, FIELD_USER_ID},
      {DataModelIds::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE, FIELD_USER_ID_PASSCODE},
      {DataModelIds::FEAT_KVND_JOB_ACCOUNT_ID, FIELD_ACCOUNT_ID},
      {DataModelIds::FEAT_KVND_JOB_BILLING_ID, FIELD_BILLING_ID},
      {DataModelIds::FEAT_JOB_BILLING_ID_PASSCODE, FIELD_BILLING_ID_PASSCODE}};
  for (const UIConfiguredSetting& kro : vSettings) {
    if (kro.iKind != 2 && kro.iKind != 3) continue;
    SettingIdentifier oSetting;
    if (!kro.resolveSetting(oSetting)) continue;
    if (!acs::Supported(pServices, oSetting)) continue;
    const int32_t kiLeaf = static_cast<int32_t>(oSetting.GetLeafFeatureEnum());
    if (kro.iValueKind == 5) {
      for (const auto& krp : kaCodes)
        if (krp.first == kiLeaf) o.afFields[krp.second] = true;
    } else if (kro.iValueKind == 2 && kiLeaf == DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION) {
      const int32_t kiValue = static_cast<int32_t>(kro.eValue);
      if (kiValue == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD)
        o.iType = DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE;
      else if (kiValue == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK)
        o.iType = DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING;
      else if (kiValue == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER &&
               accountingSystem() == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY)
        o.iType = DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY;
      else o.iType = kiValue;
    }
  }
  return o;
}

UIFnJobAccountingCodesMolecule::UIFnJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit)
    : UIJobAccountingCodesMolecule(krInit) {
  UIFnJobAccountingCodesMolecule::doConstruction();
}

UIFnJobAccountingCodesMolecule::~UIFnJobAccountingCodesMolecule() = default;

void UIFnJobAccountingCodesMolecule::doConstruction() {
  const bool kfFile = hasAccountIdFile();
  int cFamilyEdits = 0, cOtherEdits = 0;
  for (const auto& krap : getChildren()) {
    UIMolecule* p = krap.get();
    if (auto* pCombo = dynamic_cast<UIComboBoxMolecule*>(p)) {
      m_pAccountIdList = pCombo;
    } else if (dynamic_cast<UIOptionBitmapButtonMolecule*>(p) != nullptr) {
      if (m_pUserIdButton == nullptr) m_pUserIdButton = p;
    } else if (auto* pFamily = dynamic_cast<UIFNAccountingEditMolecule*>(p)) {
      if (cFamilyEdits == 0) m_pUserId = pFamily;
      if (cFamilyEdits == 1) (kfFile ? m_pBillingId : m_pAccountId) = pFamily;
      if (cFamilyEdits == 2 && !kfFile) m_pBillingId = pFamily;
      ++cFamilyEdits;
    } else if (auto* pEdit = dynamic_cast<UIEditMolecule*>(p)) {
      if (cOtherEdits == 0) m_pUserIdPasscode = pEdit;
      if (cOtherEdits == 1) m_pBillingIdPasscode = pEdit;
      ++cOtherEdits;
    }
  }
  UIMolecule::m_size = SIZE{0, fncodes::kHeight};
}

UIEditMolecule* UIFnJobAccountingCodesMolecule::getField(FieldEnum e) const {
  switch (e) {
    case FIELD_USER_ID:
      return m_pUserId;
    case FIELD_USER_ID_PASSCODE:
      return m_pUserIdPasscode;
    case FIELD_ACCOUNT_ID:
      return m_pAccountId;
    case FIELD_BILLING_ID:
      return m_pBillingId;
    case FIELD_BILLING_ID_PASSCODE:
      return m_pBillingIdPasscode;
  }
  return nullptr;
}

void UIFnJobAccountingCodesMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  UIMolecule::m_location = ptLocation;
  UIMolecule::m_width = iWidth;
  const int kd = (7 * (iWidth - 4)) / 10, ke = (3 * (iWidth - 4)) / 10;
  const int kx = ptLocation.x, ky = ptLocation.y;
  place(m_pUserId, ptLocation, kd - 16);
  place(m_pUserIdButton, POINT{kx + kd - 14, ky + 9}, 14);
  place(m_pUserIdPasscode, POINT{kx + kd + 4, ky}, ke);
  place(hasAccountIdFile() ? static_cast<UIMolecule*>(m_pAccountIdList) : m_pAccountId, POINT{kx, ky + 25}, kd);
  place(m_pBillingId, POINT{kx, ky + 50}, kd);
  place(m_pBillingIdPasscode, POINT{kx + kd + 4, ky + 50}, ke);
}

void UIFnJobAccountingCodesMolecule::initializeChildren(HWND hwndParent, HFONT hFont, HFONT hBoldFont,
                                                        UIToolTips* pToolTips) {
  for (UIMolecule* p : std::initializer_list<UIMolecule*>{m_pUserId, m_pUserIdButton, m_pUserIdPasscode, m_pAccountId,
                                                          m_pBillingId, m_pBillingIdPasscode, m_pAccountIdList})
    initChild(p, hwndParent, hFont, hBoldFont, pToolTips);
}

void UIFnJobAccountingCodesMolecule::updateControls() {
  const int32_t kiSystem = accountingSystem();
  const bool kfShown = kiSystem != DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE;
  for (UIMolecule* p : std::initializer_list<UIMolecule*>{m_pUserId, m_pUserIdButton, m_pUserIdPasscode, m_pAccountId,
                                                          m_pBillingId, m_pBillingIdPasscode})
    show(p, kfShown);
  const bool kfGuest = stringValue(DataModelIds::FEAT_KVND_JOB_ACCOUNTING_USER_ID)
                           .Compare(TextResourceLoader::LoadStringW(fncodes::kGuestText).GetLpcwstr()) == 0;
  mask(m_pUserId, !kfGuest && optionValue(DataModelIds::FEAT_DEV_ACCOUNTING_MASK_USER_ID) ==
                                  DataModelIds::VAL_DEV_ACCOUNTING_MASK_USER_ID_ON);
  mask(m_pAccountId,
       optionValue(DataModelIds::FEAT_DEV_ACCOUNTING_MASK_ACCOUNT_ID) == DataModelIds::VAL_DEV_ACCOUNTING_MASK_ACCOUNT_ID_ON);
  mask(m_pBillingId,
       optionValue(DataModelIds::FEAT_DEV_ACCOUNTING_MASK_BILLING_ID) == DataModelIds::VAL_DEV_ACCOUNTING_MASK_BILLING_ID_ON);
  if (kiSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY ||
      (kiSystem >= DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE && kiSystem <= DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING))
    applyFieldRules(kiSystem);
  else
    notifyValidation();
}

void UIFnJobAccountingCodesMolecule::clearField(UIEditMolecule* p) {
  if (p == nullptr) return;
  DataModelFeatureServices* pServices = UIMolecule::m_pFeatureServices;
  if (acs::Supported(pServices, p->getFeatureId()) && !acs::String(pServices, p->getFeatureId()).IsEmpty()) {
    OdqUniquePtr<TransactionRef> apoTransaction = pServices->GetOpenTransactionRef();
    pServices->GetStringFeature(p->getFeatureId()).SetValue(CXString());
    if (apoTransaction) apoTransaction->Close(true);
  }
  if (p->getEditControl() != nullptr && p->getEditControl()->getHwnd() != nullptr)
    SetWindowTextW(p->getEditControl()->getHwnd(), u"");
}

void UIFnJobAccountingCodesMolecule::applyFieldRules(int32_t iType) {
  if (fncodes::RowOf(iType) < 0) {
    notifyValidation();
    return;
  }
  int aiState[5];
  bool afEnforced[5];
  for (int i = 0; i < 5; ++i) {
    aiState[i] = fieldRule(iType, static_cast<FieldEnum>(i));
    afEnforced[i] = isEnforced(iType, static_cast<FieldEnum>(i));
  }
  DataModelFeatureServices* pServices = UIMolecule::m_pFeatureServices;
  const ListOfFeaturesRef koContext = getContext();
  const std::pair<int32_t, int> kaMaskEnables[] = {
      {DataModelIds::FEAT_DEVICE_ACCOUNTING_MASK_USER_ID_ENABLE, FIELD_USER_ID},
      {DataModelIds::FEAT_DEVICE_ACCOUNTING_MASK_ACCOUNT_ID_ENABLE, FIELD_ACCOUNT_ID},
      {DataModelIds::FEAT_DEVICE_ACCOUNTING_MASK_BILLING_ID_ENABLE, FIELD_BILLING_ID}};
  for (const auto& krp : kaMaskEnables) {
    const SettingIdentifier koFlag = acs::At(koContext, krp.first);
    if (!acs::Supported(pServices, koFlag)) continue;
    OdqUniquePtr<TransactionRef> apoTransaction = pServices->GetOpenTransactionRef();
    pServices->GetBooleanFeature(koFlag).SetValue(aiState[krp.second] != 1);
    if (apoTransaction) apoTransaction->Close(true);
  }
  const auto Enable = [](UIEditMolecule* p, bool f) {
    if (p != nullptr && p->getEditControl() != nullptr) p->getEditControl()->setEnable(f);
  };
  const auto TextOf = [](UIEditMolecule* p) {
    return p != nullptr && p->getEditControl() != nullptr ? p->getEditControl()->getText() : CXString();
  };
  // The codes themselves: user ID, account ID, billing ID.
  for (FieldEnum e : {FIELD_USER_ID, FIELD_ACCOUNT_ID, FIELD_BILLING_ID}) {
    UIEditMolecule* p = getField(e);
    if (p == nullptr) continue;
    bool fEnabled = aiState[e] != 1 && !afEnforced[e];
    if (e == FIELD_USER_ID && aiState[e] != 1 &&
        optionValue(DataModelIds::FEAT_DEV_JOB_ACCOUNTING_USER_ID_EDIT) ==
            DataModelIds::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_DISALLOW_EDIT)
      fEnabled = false;
    Enable(p, fEnabled);
    p->setRequired(aiState[e] == 0);
    if (aiState[e] == 1) clearField(p);
  }
  if (m_pUserIdButton != nullptr) m_pUserIdButton->setShow(aiState[FIELD_USER_ID] != 1 && !afEnforced[FIELD_USER_ID]);
  // The passcodes follow their code: usable once it is typed.
  const std::pair<FieldEnum, FieldEnum> kaPasscodes[] = {{FIELD_USER_ID_PASSCODE, FIELD_USER_ID},
                                                        {FIELD_BILLING_ID_PASSCODE, FIELD_BILLING_ID}};
  for (const auto& krp : kaPasscodes) {
    UIEditMolecule* p = getField(krp.first);
    if (p == nullptr) continue;
    p->setRequired(aiState[krp.first] == 0);
    if (aiState[krp.first] == 1) {
      Enable(p, false);
      clearField(p);
    } else if (!TextOf(getField(krp.second)).IsEmpty() && !afEnforced[krp.first]) {
      Enable(p, true);
    }
  }
  notifyValidation();
}
