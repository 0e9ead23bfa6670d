#pragma once
// One radio button in front of a child pick-one molecule, so that several
// such molecules on a page are alternatives over one option feature: the
// button is checked exactly when the feature's value is one of its child's
// options; checking it writes the child's current choice; while it is not
// checked the child is shown but held disabled.
#include "UICompositeMolecule.h"

class UIPickOneMolecule;
class UIRadioButtonControl;
class UIRadioControlData;

class PANELKIT_API UIPickOneRadioMolecule : public UICompositeMolecule {
 public:
  explicit UIPickOneRadioMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPickOneRadioMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  bool hasImage() override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  UIRadioButtonControl* getRadioControl() const { return m_pRadioControl; }
  UIPickOneMolecule* getPickOneMolecule() const { return m_pPickOneMolecule; }

 private:
  bool childHoldsValue();
  void updateRadioState();

  UIRadioButtonControl* m_pRadioControl = nullptr;
  UIPickOneMolecule* m_pPickOneMolecule = nullptr;
  const UIRadioControlData* m_pRadioControlData = nullptr;
  SettingIdentifier m_featureId;
};
