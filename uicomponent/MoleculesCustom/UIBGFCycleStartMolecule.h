#pragma once
// Keeps the background form's cycle start in step with how the form is
// applied: throughout the job it starts at 1, once at 0, once and then
// repeated from the shown value (at least 2 when the mode or the start
// changed).
#include "UICompositeMolecule.h"

class PANELKIT_API UIBGFCycleStartMolecule : public UICompositeMolecule {
 public:
  explicit UIBGFCycleStartMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIBGFCycleStartMolecule() override;

  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void dump() const override;
  // The container part commits nothing: the settings are written directly.
  void commit() override;

  void synchronizeCycleStart(int32_t iChangedLeaf);

 private:
  std::vector<SettingIdentifier> observed();
  bool formsSpecified();
  void setCycleStart(int iValue);
  // Sets the cycle start the apply-form-pages option fixes (throughout,
  // once) and returns the option.
  int32_t applyFixedCycleStart();
  void setShownStart(int iValue);
  int cycleStart();
  int shownStart();

  HWND m_hwndParent = nullptr;
};
