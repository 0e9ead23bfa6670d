#pragma once
// Binds one option feature to an owner-drawn pop-up menu built from the
// menu control of its definition: value items set the feature, toggles flip
// a Boolean, actions open dialogs or pass events to the model, keeping the
// finishing choices of trimming and pad printing consistent. The menu opens
// on a click of the molecule's button or bitmap button (made by the custom
// menu molecules) or on a launch-menu event for its launch feature; it is
// rebuilt at every opening. Top-level entries are measured at least as wide
// as the button. Saved-settings menus show each entry's stored description
// as a tooltip while the user moves over it.
#include <memory>
#include <set>

#include "CXString.h"
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UIBitmapButtonControl;
class UIButtonControl;
class ITextControl;
class UIControlData;
class UIImageControl;
class UIMenuControlData;
class UIMenuItemBaseData;
class UIPopupMenu;

class PANELKIT_API UIMenuMolecule : public UIMolecule {
 public:
  explicit UIMenuMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIMenuMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  bool hasImage() override { return m_fHasImage; }
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  ListOfFeaturesRef getContext() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  virtual void processUserSelection(HWND hwndOwner, const UIMenuItemBaseData* kpItem);
  virtual void processAction(const UIMenuItemBaseData* kpItem, HWND hwndOwner);
  virtual void setFeatureValue(SettingIdentifier oFeature, int iValue);
  virtual void setButtonValue();
  virtual void updateBitmapButtonImage();
  virtual void createPopupMenu(const UIControlData* kpMenuDefinition, HWND hwndParent, HFONT hFont, HFONT hBoldFont);
  // The menu asked for its settings before the molecule has its own (no
  // window, fonts or position); derived menus make their kind.
  virtual std::unique_ptr<UIPopupMenu> createTemporaryMenu();

  // The features, dialogs and sheets the menu's entries reach.
  void collectReachableTargets(SetOfSettingIds& roFeatures, std::set<int>& rsiDialogs, std::set<int>& rsiSheets);

  // A stored description of named settings: the bytes as UTF-16 text of
  // byte count / 2 units (an odd last byte dropped, no terminator assumed,
  // nothing read past the bytes), of which only what follows the first tab
  // remains.
  static CXString descriptionFromBytes(const BYTE* kpbData, size_t cbData);

  UIPopupMenu* getPopupMenu() const { return m_pPopupMenu; }
  int getMinItemWidth() const { return m_minItemWidth; }
  int getLastItemHeight() const { return m_lastItemHeight; }
  const SettingIdentifier& getMenuFeatureId() const { return m_menuFeatureId; }
  const SettingIdentifier& getLaunchFeatureId() const { return m_launchFeatureId; }
  const SettingIdentifier& getStateFeatureId() const { return m_stateFeatureId; }
  int getButtonHeight() const { return m_buttonHeight; }

 protected:
  void createMenuButton(const UIControlData* kpButtonData, int iControlId, HWND hwndParent, HFONT hFont,
                        UIToolTips* pToolTips);
  // The picture left of the molecule, from a picture definition (kind 18).
  void createImageControl(const UIControlData* kpImageData, int iControlId, HWND hwndParent, HFONT hFont,
                          UIToolTips* pToolTips);
  void processMenu(HWND hwndOwner);
  void updateEnableState();
  // The WM_MENUSELECT tooltips; true when the message is handled.
  bool handleMenuSelect(const _UIWindowsMessage& krMessage);
  // The description of a named setting (the item's text when none is stored).
  virtual CXString lookUpDescription(const CXString& krcsItemText, int iItemFeature);
  bool isReadOnlyFeature(const SettingIdentifier& kroFeature, bool fOption);
  bool isFeatureDisabled(const SettingIdentifier& kroFeature);

  UIPopupMenu* m_pPopupMenu = nullptr;
  UIButtonControl* m_pButton = nullptr;
  UIBitmapButtonControl* m_pBitmapButton = nullptr;
  ITextControl* m_pLabel = nullptr;
  UIImageControl* m_pImageControl = nullptr;
  UIControlIdGenerator* m_pItemIdGenerator;
  const UIMenuControlData* m_pMenuControlData = nullptr;
  const UIControlData* m_pImageControlData = nullptr;
  const UIControlData* m_pBitmapButtonControlData = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  HWND m_hWndParent = nullptr;
  bool m_fHasLabel = false;
  bool m_fHasImage = false;
  bool m_fHasButton = false;
  int m_minItemWidth = -1;
  int m_buttonHeight = -1;
  SettingIdentifier m_menuFeatureId;
  SettingIdentifier m_launchFeatureId;
  SettingIdentifier m_stateFeatureId;
  int m_lastItemHeight = 0;

 private:
  int m_iPictureHeight = 0;
  CXString m_csToolTipText;  // the tracking tip's text, kept while it shows
};
