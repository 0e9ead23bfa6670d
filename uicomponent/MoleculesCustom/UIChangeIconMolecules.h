#pragma once
// The one-touch preset's icon: the chooser lists the thirty icons, keeps
// the focused one and, when one is pressed, announces it and closes; the
// save and edit dialogs show the picture of the preset's chosen icon.
#include <memory>
#include <vector>

#include "UIMolecule.h"
#include "UIOneTouchButtonControl.h"

class UIChangeIconControl;
class UIImageControl;

class PANELKIT_API UIChangeIconListMolecule : public UIMolecule {
 public:
  static constexpr int kiFirstIcon = 12139, kiIconCount = 30;

  explicit UIChangeIconListMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIChangeIconListMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void doConstruction() override;
  const std::vector<OneTouchInfo>& getEntries() const { return m_vEntries; }
  UIChangeIconControl* getControl() const { return m_apoControl.get(); }

 private:
  bool m_fCreated = false;
  std::vector<OneTouchInfo> m_vEntries;
  std::unique_ptr<UIChangeIconControl> m_apoControl;
  HWND m_hwndParent = nullptr;
};

class PANELKIT_API UISaveAsOneTouchChangeIconImageMolecule : public UIMolecule {
 public:
  explicit UISaveAsOneTouchChangeIconImageMolecule(const _UIMoleculeInitStruct& krInit);
  ~UISaveAsOneTouchChangeIconImageMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void setShow(bool fShow) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The "BINARY" picture of an icon; 0 when the icon has none.
  static int pictureOfIcon(int iIcon);
  // The preset's icon's picture into the image control.
  void showCurrentPicture();
  int getShownPicture() const { return m_iShownPicture; }
  UIImageControl* getImageControl() const { return m_apoImage.get(); }

 private:
  const UIControlData* m_pImageData = nullptr;
  std::unique_ptr<UIImageControl> m_apoImage;
  int m_iShownPicture = 0;
};
