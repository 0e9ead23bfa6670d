#pragma once
// The accounting codes of the controller-family and billing types: user ID
// with its edit-lock button and passcode, account ID (or the configured
// list), billing ID and its passcode, each required, optional or not used by
// the type, and locked for the process once the administrator's
// configuration sets it.
#include "UIJobAccountingCodesMolecule.h"

class UIOptionBitmapButtonMolecule;

class PANELKIT_API UIFnJobAccountingCodesMolecule : public UIJobAccountingCodesMolecule {
 public:
  // The codes, in the order of the rule tables.
  enum FieldEnum { FIELD_USER_ID, FIELD_USER_ID_PASSCODE, FIELD_ACCOUNT_ID, FIELD_BILLING_ID, FIELD_BILLING_ID_PASSCODE };
  // A code's state for a type: 0 required, 1 not used, 2 optional; -1 for a
  // type without rules.
  static int fieldRule(int32_t iType, FieldEnum eField);
  // The process's table of codes the configuration set (user-interface
  // thread only); false for a type without rules.
  static bool isEnforced(int32_t iType, FieldEnum eField);
  static void setEnforced(int32_t iType, FieldEnum eField);

  // What the administrator's configuration of the printer sets: the
  // accounting type it names (7620 when none) and which codes it gives.
  struct ConfiguredCodes {
    int32_t iType = 7620;
    bool afFields[5] = {};
  };
  ConfiguredCodes readConfiguredAccountingCodes();
  // The type's row of the process's table takes the codes the configuration
  // gives that the type locks; other types change nothing.
  static void enforceConfiguredCodes(const ConfiguredCodes& kro);

  explicit UIFnJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIFnJobAccountingCodesMolecule() override;

  void doConstruction() override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initializeChildren(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void updateControls() override;
  void applyFieldRules(int32_t iType);

  UIEditMolecule* getField(FieldEnum e) const;
  UIMolecule* getUserIdButton() const { return m_pUserIdButton; }

 private:
  void clearField(UIEditMolecule* p);

  UIEditMolecule* m_pUserId = nullptr;
  UIMolecule* m_pUserIdButton = nullptr;
  UIEditMolecule* m_pUserIdPasscode = nullptr;
  UIEditMolecule* m_pAccountId = nullptr;
  UIEditMolecule* m_pBillingId = nullptr;
  UIEditMolecule* m_pBillingIdPasscode = nullptr;
  UIComboBoxMolecule* m_pAccountIdList = nullptr;
};
