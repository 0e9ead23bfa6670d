#pragma once
// The one-touch presets of the printer as a panel of large buttons, each
// with the preset's icon, name and description; a click asks the
// saved-settings manager to apply the preset. The panel is rebuilt when the
// presets change, and showing it reports a page view to telemetry.
#include <memory>
#include <vector>

#include "UIMolecule.h"
#include "UIOneTouchButtonControl.h"

class PANELKIT_API UIOneTouchMolecule : public UIMolecule {
 public:
  static constexpr int kiDefaultIcon = 12137;

  explicit UIOneTouchMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIOneTouchMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void doConstruction() override {}
  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  virtual void createOneTouchControl(HWND hwndParent, HFONT hFont, HFONT hBoldFont);

  // The enabled presets' names; their descriptions and icons (stored as
  // "icon<tab>description" per name).
  void fillPresetNames();
  void readDescriptions();
  // An icon text as its number; the default icon unless it is a decimal 32-bit number.
  static int iconOf(const CXString& krcsIcon);
  const std::vector<OneTouchInfo>& getPresets() const { return m_vPresets; }
  UIOneTouchCustomControl* getControl() const { return m_apoControl.get(); }

 private:
  void reportPageView();
  bool listModified();
  void setListModified(bool f);

  std::unique_ptr<UIOneTouchCustomControl> m_apoControl;
  bool m_fCreated = false;
  HWND m_hwndParent = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  std::vector<CXString> m_vNames;
  std::vector<OneTouchInfo> m_vPresets;
};
