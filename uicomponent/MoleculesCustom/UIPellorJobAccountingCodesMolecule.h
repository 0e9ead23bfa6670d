#pragma once
// The accounting codes of the standard system (and of the families that
// always take its dialog): user ID, account type, the account ID typed alone
// or beside the account type, or picked from the configured list.
#include "UIJobAccountingCodesMolecule.h"

class PANELKIT_API UIPellorJobAccountingCodesMolecule : public UIJobAccountingCodesMolecule {
 public:
  explicit UIPellorJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPellorJobAccountingCodesMolecule() override;

  void doConstruction() override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initializeChildren(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void updateControls() override;

  UIEditMolecule* getUserId() const { return m_pUserId; }
  UIComboBoxMolecule* getAccountType() const { return m_pAccountType; }
  UIEditMolecule* getAccountIdAlone() const { return m_pAccountIdAlone; }
  UIEditMolecule* getAccountIdBesideType() const { return m_pAccountIdBesideType; }

 private:
  UIEditMolecule* m_pUserId = nullptr;
  UIComboBoxMolecule* m_pAccountType = nullptr;
  UIComboBoxMolecule* m_pAccountIdList = nullptr;
  UIEditMolecule* m_pAccountIdAlone = nullptr;
  UIEditMolecule* m_pAccountIdBesideType = nullptr;
};
