#pragma once
// A push button captioned with the display text of its option feature's
// current value; the caption follows every value change.
#include "UIButtonBaseMolecule.h"

class UIButtonControl;
class UIOptionButtonControlData;

class PANELKIT_API UIOptionButtonMolecule : public UIButtonBaseMolecule {
 public:
  explicit UIOptionButtonMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIOptionButtonMolecule() override;

  void dump() const override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void createButtonControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition, int iControlId) override;
  int getParam() override;
  CXString getParamString() override;
  ButtonAction getAction() override;
  SettingIdentifier getParamFeatureId() override;
  DataModelIds::EventEnum getEventId() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  virtual bool isDefaultButton();

  void setDisplayString();
  UIButtonControl* getButton() const { return m_pButton; }

 protected:
  UIButtonControl* m_pButton = nullptr;
  const UIOptionButtonControlData* m_pOptionButtonControlData = nullptr;
};
