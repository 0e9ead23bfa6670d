#pragma once
// The account type's combo box with a label at its right that says whether
// the codes are asked at print time (text 2657 while the prompt is toggled
// off, else 2707).
#include "UIComboBoxMolecule.h"

class PANELKIT_API UIAccountingComboBoxMolecule : public UIComboBoxMolecule {
 public:
  explicit UIAccountingComboBoxMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIAccountingComboBoxMolecule() override;

  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void setLocation(POINT ptLocation) override;
  void setShow(bool fShow) override;
  void dump() const override;

  void updatePromptLabel();
  HWND getPromptLabel() const { return m_hwndPromptLabel; }

 private:
  RECT labelRectInPixels() const;

  HWND m_hwndPromptLabel = nullptr;
};
