/*
 * Declares a bitmap button that answers the base class's questions about size, action and
 * parameter from one record read at construction, while its window control is created later.
 */
#pragma once
// A button that shows pictures instead of a caption; the pictures may be
// chosen from the current settings and follow the features that decide them.
#include "UIButtonBaseMolecule.h"

class UIBitmapButtonControl;
class UIBitmapButtonControlData;

class PANELKIT_API UIBitmapButtonMolecule : public UIButtonBaseMolecule {
 public:
  explicit UIBitmapButtonMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIBitmapButtonMolecule() override;

  void dump() const override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void doConstruction() override;
  int getButtonHeight() override;
  void createButtonControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition, int iControlId) override;
  int getLabelWidth() override;
  int getParam() override;
  CXString getParamString() override;
  ButtonAction getAction() override;
  SettingIdentifier getParamFeatureId() override;
  DataModelIds::EventEnum getEventId() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  virtual void updateBitmapButtonImage();

  // Null until createButtonControl has run.
  UIBitmapButtonControl* getBitmapButton() const { return m_pBitmapButton; }

 protected:
  // True subscribes, false unsubscribes; calls are made in pairs by activate and deactivate.
  void registerImageFeatures(bool fRegister);

  // Owned here and deleted in the destructor; the base class holds a second pointer to it.
  UIBitmapButtonControl* m_pBitmapButton = nullptr;
  // Not deleted here; null when no definition was found.
  const UIBitmapButtonControlData* m_pBitmapButtonControlData = nullptr;
  // -2 makes the label as wide as its text.
  int m_labelWidth = -2;
};
