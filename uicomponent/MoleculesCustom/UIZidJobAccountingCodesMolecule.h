#pragma once
// The accounting codes of network accounting: user ID and the account ID,
// typed or picked from the configured list.
#include "UIJobAccountingCodesMolecule.h"

class PANELKIT_API UIZidJobAccountingCodesMolecule : public UIJobAccountingCodesMolecule {
 public:
  explicit UIZidJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIZidJobAccountingCodesMolecule() override;

  void doConstruction() override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initializeChildren(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void updateControls() override;

  UIEditMolecule* getUserId() const { return m_pUserId; }
  UIEditMolecule* getAccountId() const { return m_pAccountId; }

 private:
  UIEditMolecule* m_pUserId = nullptr;
  UIEditMolecule* m_pAccountId = nullptr;
  UIComboBoxMolecule* m_pAccountIdList = nullptr;
};
