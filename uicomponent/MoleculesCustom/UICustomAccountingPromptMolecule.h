#pragma once
// No controls: the dialog of the device's custom prompt choices can be
// confirmed only after one of the three (for colour, for fax, for both)
// changed since the dialog was shown.
#include "UIMolecule.h"

class PANELKIT_API UICustomAccountingPromptMolecule : public UIMolecule {
 public:
  explicit UICustomAccountingPromptMolecule(const _UIMoleculeInitStruct& krInit);
  ~UICustomAccountingPromptMolecule() override;

  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void doConstruction() override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  bool validateData() override;
  void dump() const override;

 private:
  bool m_afCaptured[3] = {false, false, false};
};
