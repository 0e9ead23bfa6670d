#pragma once
// A large button with a picture, a title and a description. Bound to the
// saved settings it exists only where the device lets settings be saved;
// its save-as-application-defaults use sends the event, tells the user and
// closes the dialog with OK.
#include <memory>

#include "UIButtonBaseMolecule.h"
#include "UIBitmapButtonTextControlData.h"
#include "UIDefinitionRecords.h"

class UIBitmapButtonTextControl;

class PANELKIT_API UIBitmapButtonTextMolecule : public UIButtonBaseMolecule {
 public:
  static constexpr int kiSaveAsApplicationDefaults = 328;

  explicit UIBitmapButtonTextMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIBitmapButtonTextMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  int needsToExist() override;
  void doConstruction() override;
  void createButtonControl(HWND, HFONT, const UIControlData&, int) override {}
  int getParam() override;
  CXString getParamString() override;
  ButtonAction getAction() override;
  SettingIdentifier getParamFeatureId() override;
  DataModelIds::EventEnum getEventId() override;
  // Makes the control (the bitmap-button family's image update).
  void updateBitmapButtonImage();
  UIBitmapButtonTextControl* getControl() const { return m_apoControl.get(); }

 private:
  const UIBitmapButtonTextControlData* m_pData = nullptr;
  const UIBitmapButtonTextRecord* m_pRecord = nullptr;
  std::unique_ptr<UIBitmapButtonTextControl> m_apoControl;
  HWND m_hwndParent = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  bool m_fInitialized = false;
};
