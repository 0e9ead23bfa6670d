#pragma once
// A push button captioned with its definition's name; a click performs the
// definition's action. In the alternative layout the buttons sit in rows.
#include "UIButtonBaseMolecule.h"

class UIButtonControl;
class UIButtonControlData;

class PANELKIT_API UIButtonMolecule : public UIButtonBaseMolecule {
 public:
  explicit UIButtonMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIButtonMolecule() override;

  void dump() const override;
  void doConstruction() override;
  void createButtonControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition, int iControlId) override;
  int getParam() override;
  CXString getParamString() override;
  ButtonAction getAction() override;
  SettingIdentifier getParamFeatureId() override;
  DataModelIds::EventEnum getEventId() override;
  // True gives the platform button the default-button style.
  virtual bool isDefaultButton();

  UIButtonControl* getButton() const { return m_pButton; }

 protected:
  bool isAlternativeLayout();

  UIButtonControl* m_pButton = nullptr;
  const UIButtonControlData* m_pButtonControlData = nullptr;
};
