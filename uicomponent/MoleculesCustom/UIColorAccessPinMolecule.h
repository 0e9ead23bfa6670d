#pragma once
// No controls: for PostScript output it turns the colour access PIN the
// user typed into four digits, hands it to the job, and tells the user when
// the model refuses it (the typed PIN is then cleared).
#include "UIMolecule.h"

class PANELKIT_API UIColorAccessPinMolecule : public UIMolecule {
 public:
  explicit UIColorAccessPinMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIColorAccessPinMolecule() override;

  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The PIN as the job takes it: empty gives "0000", digits are padded on
  // the left or cut to four, anything else stays as it is.
  static CXString normalizePin(const CXString& krcsTyped);

 private:
  HWND m_hwndParent = nullptr;
  bool m_fInvalidObserved = false;
};
