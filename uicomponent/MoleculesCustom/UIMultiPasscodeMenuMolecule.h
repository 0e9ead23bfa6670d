#pragma once
// The stored passcodes of the user as a menu button: the menu lists each
// named passcode (checked when selected, grey when it breaks the device's
// rules), then the add, edit and delete actions of the definition. The
// passcode work - the store, the dialogs, the masked display - is the
// passcode helper's. After any choice the dialog is asked to re-validate.
#include <memory>

#include "SettingIdentifier.h"
#include "UIMenuMolecule.h"
#include "UIPopupMenu.h"

class UIEventProcessor;
class UIPasscodeHelper;

class PANELKIT_API UIMultiPasscodeMenu : public UIPopupMenu {
 public:
  // The action the entries of stored passcodes carry; their action
  // parameter is the entry's index in the store.
  static constexpr int kSelectPasscodeAction = 71;

  UIMultiPasscodeMenu(HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections, HFONT hItemFont,
                      HFONT hHeaderFont, POINT ptAnchor, UIControlIdGenerator* pIdGenerator,
                      DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                      ListOfFeaturesRef oPath);
  ~UIMultiPasscodeMenu() override;
  // The stored passcodes, a separator, the definition's actions.
  void addMenuSections() override;

  void setPasscodeFeature(const SettingIdentifier& kro) { m_oPasscodeFeature = kro; }
  void setEventProcessor(UIEventProcessor* p) { m_pEventProcessor = p; }
  // The helper over the menu's model, passcode feature, event processor and window.
  void buildHelper();
  UIPasscodeHelper* getHelper() const { return m_apoHelper.get(); }

 private:
  SettingIdentifier m_oPasscodeFeature;
  UIEventProcessor* m_pEventProcessor = nullptr;
  std::unique_ptr<UIPasscodeHelper> m_apoHelper;
};

class PANELKIT_API UIMultiPasscodeMenuMolecule : public UIMenuMolecule {
 public:
  explicit UIMultiPasscodeMenuMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIMultiPasscodeMenuMolecule() override;
  // The menu molecule's, for a passcode (bytes) feature rather than an option.
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  // The button shows the selected passcode's masked display.
  void setButtonValue() override;
  bool validateData() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  using UIMenuMolecule::collectReachableTargets;
  void processAction(const UIMenuItemBaseData* kpItem, HWND hwndOwner) override;
  void createPopupMenu(const UIControlData* kpMenuDefinition, HWND hwndParent, HFONT hFont, HFONT hBoldFont) override;

  UIMultiPasscodeMenu* getMultiPasscodeMenu() const { return m_pMultiPasscodeMenu; }
  const SettingIdentifier& getPasscodeFeature() const { return m_oPasscodeFeature; }
  // Where the menu opens.
  POINT menuLocation() const;

 private:
  SettingIdentifier m_oPasscodeFeature;
  UIMultiPasscodeMenu* m_pMultiPasscodeMenu = nullptr;  // the menu molecule's menu
};
