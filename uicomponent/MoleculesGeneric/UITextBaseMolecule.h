#pragma once
// The base of the static text and hyperlink molecules: the text control's
// interface and the bound feature (the wildcard when none). The text comes
// from a string request, else the definition's text, else (bound to a
// string feature, no text given) the feature's value.
#include "SettingIdentifier.h"
#include "UIDefinitionRecords.h"
#include "UIMolecule.h"

class ITextControl;
class UIControlData;

class PANELKIT_API UITextBaseMolecule : public UIMolecule {
 public:
  explicit UITextBaseMolecule(const _UIMoleculeInitStruct& krInit);
  ~UITextBaseMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void doConstruction() override {}
  virtual void createTextControl(HWND hwndParent, HFONT hFont, HFONT hBoldFont, const UIControlData& krDefinition,
                                 int iControlId, UIToolTips* pToolTips) = 0;
  virtual void updateText() = 0;
  virtual void updateState() = 0;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ITextControl* getTextControl() const { return m_pTextControl; }

 protected:
  // The text of a definition's text field, completed for its request.
  CXString definitionText(UITextField text, int32_t iRequest);

  ITextControl* m_pTextControl = nullptr;
  SettingIdentifier m_featureId;
};
