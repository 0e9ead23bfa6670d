#pragma once
// A tab control on a page with one sub-page (a composite molecule) per tab;
// only the selected tab's page is shown and active. A switch is refused
// while the current page's data is invalid; the selected page's help id
// becomes the page's default help id. Pages sit 10 dialog units below the
// top of the tab control.
#include <memory>
#include <vector>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UICompositeMolecule;
class UITabControl;
class UITabControlData;

struct UITabPage {
  UICompositeMolecule* page;
  CXString title;
  CXString helpId;
};

class PANELKIT_API UITabMolecule : public UIMolecule {
 public:
  explicit UITabMolecule(const _UIMoleculeInitStruct& krInit);
  ~UITabMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void setThemeEnabled(bool fEnabled) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool validateData() override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void setFocus() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  const std::vector<UITabPage*>& getPages() const { return m_tabPages; }
  int getCurrentTab() const { return m_currentTab; }
  UITabControl* getTabControl() const { return m_pTabControl; }

 private:
  UITabControl* m_pTabControl = nullptr;
  std::vector<UITabPage*> m_tabPages;
  const UITabControlData* m_pTabControlData = nullptr;
  SettingIdentifier m_tabFeatureId;
  HWND m_hWndParent = nullptr;
  int m_currentTab = 0;
};
