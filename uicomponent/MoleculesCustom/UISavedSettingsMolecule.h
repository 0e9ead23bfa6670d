#pragma once
// The saved settings menu button: it names the saved setting in use (with
// " *" once anything changed after it was loaded or saved) and loads the
// one chosen, from the user's own list or the shared list, whichever was
// used last. It publishes the current name for the save and share dialogs.
// The saved-job radio button exists only where the printer offers a
// private storage context, and anchors an info button at each restricted
// choice.
#include "UIMenuMolecule.h"
#include "UIPopupMenu.h"
#include "UIRadioBaseMolecule.h"

// The saved settings' menu: the driver's, administrator's, user's and
// application's default entries never appear among the added values.
class PANELKIT_API UISavedSettingsMenu : public UIPopupMenu {
 public:
  using UIPopupMenu::UIPopupMenu;
  void customizeOptions(UIOptionEntryList& rlEntries, bool fAddCapabilityValues) override;
};

class PANELKIT_API UISavedSettingsMolecule : public UIMenuMolecule {
 public:
  explicit UISavedSettingsMolecule(const _UIMoleculeInitStruct& krInit);
  ~UISavedSettingsMolecule() override;
  // The menu button (its definition's push button, when it has one) and
  // the menu.
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  // The button names the saved setting in use (feature 2106), not the
  // menu entry of the list's value: the mark and the application's name
  // stay.
  void setButtonValue() override;
  using UIMenuMolecule::collectReachableTargets;
  // The chosen saved setting is loaded by the saved-settings manager.
  void setFeatureValue(SettingIdentifier oFeature, int iValue) override;
  void createPopupMenu(const UIControlData* kpMenuDefinition, HWND hwndParent, HFONT hFont, HFONT hBoldFont) override;
  std::unique_ptr<UIPopupMenu> createTemporaryMenu() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // The button's text (feature 2106) for the list feature's current value.
  virtual void updateSavedSettingString(int iFeature);

  bool isModified() const { return m_fModified; }
  int getCurrentListFeature() const { return m_iCurrentListFeature; }

 private:
  void buildSavedSettingString(int iFeature);
  void observe(bool fRegister);
  void setUserSettings(bool fChanged);

  bool m_fModified = false;
  int m_iCurrentListFeature = 220;
};

class PANELKIT_API UISavedJobRadioButtonMolecule : public UIRadioButtonMolecule {
 public:
  explicit UISavedJobRadioButtonMolecule(const _UIMoleculeInitStruct& krInit);
  ~UISavedJobRadioButtonMolecule() override;
  int needsToExist() override;
  bool updateState() override;
};
