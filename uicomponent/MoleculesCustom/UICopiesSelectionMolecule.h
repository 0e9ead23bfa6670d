#pragma once
// Where the number of copies comes from (the application, the driver's
// override, the printer's default) and the count, with a label and an
// explanation in a frame that follow the choice.
#include "UICompositeMolecule.h"

class UIRadioButtonMolecule;
class UISpinMolecule;

class PANELKIT_API UICopiesSelectionMolecule : public UICompositeMolecule {
 public:
  explicit UICopiesSelectionMolecule(const _UIMoleculeInitStruct& krInit);
  ~UICopiesSelectionMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // The container part commits nothing: the children commit themselves.
  void commit() override;

  void UpdateUI();
  HWND getLabel() const { return m_hwndLabel; }
  HWND getExplanation() const { return m_hwndExplanation; }

 private:
  SettingIdentifier selection();

  UISpinMolecule* m_pSpin = nullptr;
  UIRadioButtonMolecule* m_pRadio = nullptr;
  HWND m_hwndParent = nullptr;
  HWND m_hwndLabel = nullptr;
  HWND m_hwndExplanation = nullptr;
  HWND m_hwndFrame = nullptr;
};
