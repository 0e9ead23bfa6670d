#pragma once
// The paper selection pop-up of the paper menu molecule: the generic menu
// with entries for the media loaded in the device's trays (one entry per
// distinct medium, listing its trays) and the paper submenus - sizes, the
// two document-size menus, media types, and nested paper menus. The tray
// entries are made by the molecule's builder, which keeps their data for
// the molecule's life, so that a chosen entry's data outlives the menu.
#include <memory>
#include <vector>

#include "UIMenuItemData.h"
#include "UIPopupMenu.h"
#include "UIPopupMenuItem.h"

class UIPaperMenu;
class UISummaryControlData;

// One loaded medium: size, type, colour (5001 without colour), tray name
// and weight (0 without weight).
class PANELKIT_API UIMenuItemPaperTrayData final : public UIMenuItemBaseData {
 public:
  UIMenuItemPaperTrayData(int iSize, int iType, int iColour, int iTray, int iWeight);
  ~UIMenuItemPaperTrayData() override;
  int getKind() const override { return 10; }
  int getValue() const override { return m_iTray; }
  CXString getDisplayText() const override { return CXString(); }

  int m_iSize;
  int m_iType;
  int m_iColour;
  int m_iTray;
  int m_iWeight;
};

class PANELKIT_API UIPaperTrayItemBuilder {
 public:
  UIPaperTrayItemBuilder(DataModelFeatureServices* pServices, ListOfFeaturesRef oContext);
  ~UIPaperTrayItemBuilder();
  UIPaperTrayItemBuilder(const UIPaperTrayItemBuilder&) = delete;
  UIPaperTrayItemBuilder& operator=(const UIPaperTrayItemBuilder&) = delete;

  // Appends the entries of the loaded trays to the menu; their number.
  int addTrayItems(UIPaperMenu& roMenu, UIDataDrivenStringGenerator* pStrings, const UIMenuItemBaseData* kpHeader,
                   HMENU hMenu, UIControlIdGenerator* pIds, HFONT hFont, const UISummaryControlData* kpSummary);
  // Size, type, colour (when supported) and weight (when supported) are the context's.
  bool matchesCurrentMedia(const UIMenuItemPaperTrayData& kroData) const;
  size_t getTrayDataCount() const { return m_vapoTrayData.size(); }

 private:
  DataModelFeatureServices* m_pServices;
  ListOfFeaturesRef m_oContext;
  std::vector<std::unique_ptr<UIMenuItemPaperTrayData>> m_vapoTrayData;
};

class PANELKIT_API UIPaperTrayMenuItem final : public UIPopupMenuItem {
 public:
  UIPaperTrayMenuItem(HMENU hMenu, UIMenuItemPaperTrayData* pData, HFONT hFont, UINT uState,
                      UIControlIdGenerator* pIdGenerator, DataModelFeatureServices* pFeatureServices,
                      UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath,
                      const UISummaryControlData* kpSummary);
  ~UIPaperTrayMenuItem() override;
  CXString getDisplayString() override { return m_csBuiltText; }
  const UIMenuItemBaseData* getMenuItemData(int iId) override;
  bool appendToMenu() override;

  // "size[, colour], type"; 5001 reads as text 3202.
  void buildText();
  CXString getValueText(const SettingIdentifier& kroSetting, int iValue) const;
  void addTray(int iTray) { m_viTrays.push_back(iTray); }
  const std::vector<int>& getTrays() const { return m_viTrays; }
  const UIMenuItemPaperTrayData* getTrayData() const { return m_pTrayData; }

 private:
  CXString m_csBuiltText;
  UIMenuItemPaperTrayData* m_pTrayData;
  std::vector<int> m_viTrays;
  const UISummaryControlData* m_pSummary;
};

class PANELKIT_API UIPaperMenu : public UIPopupMenu {
 public:
  // iMenuNumber: the number the entries' command ids are made from.
  // Neither the builder nor the summary data is owned; both may be null.
  UIPaperMenu(UIPaperTrayItemBuilder* pBuilder, HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections,
              HFONT hItemFont, HFONT hHeaderFont, POINT ptAnchor, UIControlIdGenerator* pIdGenerator,
              DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
              ListOfFeaturesRef oPath, int iPopupFlag, int iMenuNumber, const UISummaryControlData* kpSummary);
  ~UIPaperMenu() override;
  int addPaperTrayItems(const UIMenuItemBaseData* kpData, HMENU hMenu) override;
  UIPopupMenuSubMenuItem* createSubMenuItem(const UIMenuItemData* kpData) override;

  // Takes a tray entry the builder made and appends it; false when the
  // platform refused it.
  bool appendTrayItem(UIPopupMenuItem* pItem);
  UIPaperTrayItemBuilder* getTrayItemBuilder() const { return m_pTrayItemBuilder; }
  const UISummaryControlData* getSummaryData() const { return m_pSummaryData; }
  int getMenuNumber() const { return m_iMenuNumber; }
  HWND getOwner() const { return m_hwndOwner; }

 private:
  UIPaperTrayItemBuilder* m_pTrayItemBuilder;
  const UISummaryControlData* m_pSummaryData;
};

// The paper submenus: each makes its own menu when it is appended.
class PANELKIT_API UIPopupMenuSubMenuSizeItem final : public UIPopupMenuSubMenuItem {
 public:
  using UIPopupMenuSubMenuItem::UIPopupMenuSubMenuItem;
  bool appendToMenu() override;
};

class PANELKIT_API UIPopupMenuSubMenuTypeItem final : public UIPopupMenuSubMenuItem {
 public:
  using UIPopupMenuSubMenuItem::UIPopupMenuSubMenuItem;
  bool appendToMenu() override;
};

class PANELKIT_API UIPopupMenuSubMenuTrayItem final : public UIPopupMenuSubMenuItem {
 public:
  UIPopupMenuSubMenuTrayItem(HMENU hMenu, const UIMenuItemData* pData, HFONT hFont, HFONT hHeaderFont, UINT uState,
                             HWND hwndOwner, UIControlIdGenerator* pIdGenerator, int iMenu,
                             DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                             const ListOfFeaturesRef& kroPath, UIPaperTrayItemBuilder* pBuilder,
                             const UISummaryControlData* kpSummary, int iParentMenuNumber);
  ~UIPopupMenuSubMenuTrayItem() override;
  bool appendToMenu() override;

 private:
  UIPaperTrayItemBuilder* m_pTrayItemBuilder;
  const UISummaryControlData* m_pSummaryData;
  int m_iParentMenuNumber;
};

class PANELKIT_API UIPopupMenuSubMenuFitToNewSizeItem final : public UIPopupMenuSubMenuItem {
 public:
  using UIPopupMenuSubMenuItem::UIPopupMenuSubMenuItem;
  bool appendToMenu() override;
};

class PANELKIT_API UIPopupMenuSubMenuChangeDocumentSizeItem final : public UIPopupMenuSubMenuItem {
 public:
  using UIPopupMenuSubMenuItem::UIPopupMenuSubMenuItem;
  bool appendToMenu() override;
};

class PANELKIT_API UIPopupMenuSubMenuNestedSizeItem final : public UIPopupMenuSubMenuItem {
 public:
  UIPopupMenuSubMenuNestedSizeItem(HMENU hMenu, const UIMenuItemData* pData, HFONT hFont, HFONT hHeaderFont,
                                   UINT uState, HWND hwndOwner, UIControlIdGenerator* pIdGenerator, int iMenu,
                                   DataModelFeatureServices* pFeatureServices,
                                   UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath,
                                   int iParentMenuNumber);
  bool appendToMenu() override;

 private:
  int m_iParentMenuNumber;
};
