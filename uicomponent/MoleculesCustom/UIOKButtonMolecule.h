#pragma once
// A dialog's default push button that is enabled only while no molecule of
// its own dialog reports invalid data: the dialog sends the count of its
// invalid molecules with its window after every validation.
#include "UIButtonMolecule.h"

class PANELKIT_API UIOKButtonMolecule : public UIButtonMolecule {
 public:
  explicit UIOKButtonMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIOKButtonMolecule() override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void updateState() override;
  bool isDefaultButton() override { return true; }
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // Enabled exactly when the dialog's invalid count is 0.
  virtual void updateButtonState();

  int getInvalidCount() const { return m_iInvalidCount; }

 private:
  int m_iInvalidCount = 0;
  HWND m_hwndDialog = nullptr;
};
