#pragma once
// The entries of the pop-up menus: each knows its menu-item data, its
// command id and its state (0 enabled, 3 grey, 8 checked, 11 both), appends
// itself to a platform menu (owner-drawn, or as plain text in automation
// mode) and measures and draws itself when the owner window passes it the
// owner-draw requests. The item owns the owner-draw record it hands the
// platform, so the record lives as long as the entry.
#include <memory>
#include <set>
#include <vector>

#include "CXString.h"
#include "GdiTypes.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class SetOfSettingIds;
class UIControlIdGenerator;
class UIDataDrivenStringGenerator;
class UIDynamicMenuItemData;
class UIMenuItemBaseData;
class UIMenuItemData;
class UIMenuItemHeaderData;
class UIMenuSectionData;
class UIPopupMenu;
class UIPopupMenuItem;
struct tagDRAWITEMSTRUCT;

// The item data of an owner-drawn entry (the platform's accessibility
// record first, then the item).
struct UIPopupMenuOwnerDrawData {
  uint32_t dwSignature;  // always 0xAA0DF00D
  uint32_t cchText;      // characters of the display text
  const WCHAR* pszText;
  UIPopupMenuItem* pItem;
};

class PANELKIT_API UIPopupMenuItem {
 public:
  static constexpr uint32_t kOwnerDrawSignature = 0xAA0DF00Du;
  static constexpr int kHeaderId = 100000;
  static constexpr UINT kStateGrayed = 3;
  static constexpr UINT kStateChecked = 8;

  UIPopupMenuItem(HMENU hMenu, const UIMenuItemBaseData* pData, HFONT hFont, UINT uState,
                  UIControlIdGenerator* pIdGenerator, int iMenu, DataModelFeatureServices* pFeatureServices,
                  UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath);
  virtual ~UIPopupMenuItem();
  UIPopupMenuItem(const UIPopupMenuItem&) = delete;
  UIPopupMenuItem& operator=(const UIPopupMenuItem&) = delete;
  // A rebuild frees and makes the items by the hundred: the blocks of freed
  // items are kept for the next build instead of churning the heap.
  static void* operator new(size_t uSize);
  static void operator delete(void* p, size_t uSize) noexcept;

  // The width for WM_MEASUREITEM, in pixels.
  virtual int measureItem(HWND hwnd);
  virtual UIPopupMenuItem* findItem(int iId);
  virtual CXString getDisplayString();
  // The data when the id is the item's own, else null.
  virtual const UIMenuItemBaseData* getMenuItemData(int iId);
  virtual void drawItem(HWND hwnd, const tagDRAWITEMSTRUCT* kpItem);
  virtual bool appendToMenu() = 0;
  virtual void dump();
  virtual int getTextIndent(const tagDRAWITEMSTRUCT* kpItem);
  virtual int getImageGap();
  virtual int getImageOffset(const tagDRAWITEMSTRUCT* kpItem);
  virtual HBITMAP getBitmap(const tagDRAWITEMSTRUCT* kpItem);
  virtual SIZE getImageSize();

  // Keeps the current display text and makes a new owner-draw record for it.
  void updateText();
  // The menu that builds the item tells it whether the model is in
  // automation mode, so that the item need not ask.
  void setAutomationMode(bool fAutomation) { m_iAutomationMode = fAutomation ? 1 : 0; }

  int getId() const { return m_iId; }
  int getMenuNumber() const { return m_iMenu; }
  UINT getState() const { return m_uState; }
  HMENU getMenuHandle() const { return m_hMenu; }
  HFONT getFont() const { return m_hFont; }
  const CXString& getText() const { return m_csText; }
  // Null while the entry is not owner-drawn.
  const UIPopupMenuOwnerDrawData* getOwnerDrawData() const { return m_fOwnerDrawn ? &m_oOwnerDraw : nullptr; }
  // The names the menu molecule uses.
  const UIMenuItemBaseData* findItemData(int iId) { return getMenuItemData(iId); }
  int measureWidth(HWND hwnd) { return measureItem(hwnd); }

 protected:
  // For items whose id comes otherwise (headers, dynamic items).
  UIPopupMenuItem(HMENU hMenu, const UIMenuItemBaseData* pData, HFONT hFont, UINT uState,
                  UIControlIdGenerator* pIdGenerator, int iMenu, DataModelFeatureServices* pFeatureServices,
                  UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath, int iId);
  bool isAutomationMode() const;
  // Plain text in automation mode, else owner-drawn with the record.
  bool appendEntry(UINT uPlainFlags, UINT uOwnerDrawFlags, UINT_PTR uIdOrMenu);
  void dumpLines(const char16_t* pszHeading);

  HMENU m_hMenu;
  const UIMenuItemBaseData* m_pData;
  HFONT m_hFont;
  int m_iId = -1;
  int m_iMenu;
  UINT m_uState;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  UIControlIdGenerator* m_pIdGenerator;
  ListOfFeaturesRef m_oPath;
  CXString m_csText;
  // The record lives in the item, so its address holds as long as the entry.
  UIPopupMenuOwnerDrawData m_oOwnerDraw{};
  bool m_fOwnerDrawn = false;
  int m_iAutomationMode = -1;  // unknown: asked of the model
};

class PANELKIT_API UIPopupMenuActionItem : public UIPopupMenuItem {
 public:
  using UIPopupMenuItem::UIPopupMenuItem;
  bool appendToMenu() override;
};

class PANELKIT_API UIPopupMenuDynamicActionItem : public UIPopupMenuActionItem {
 public:
  UIPopupMenuDynamicActionItem(HMENU hMenu, const SettingIdentifier& kroFeature, const CXString& krcsText, HFONT hFont,
                               UINT uState, UIControlIdGenerator* pIdGenerator, int iMenu,
                               DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                               const ListOfFeaturesRef& kroPath, int iActionParameter);
  ~UIPopupMenuDynamicActionItem() override;
  CXString getDisplayString() override;
  const UIMenuItemBaseData* getMenuItemData(int iId) override;
  bool appendToMenu() override;
  void dump() override;

 private:
  std::unique_ptr<UIDynamicMenuItemData> m_apoOwnData;
};

class PANELKIT_API UIPopupMenuToggleItem : public UIPopupMenuItem {
 public:
  using UIPopupMenuItem::UIPopupMenuItem;
  bool appendToMenu() override;
};

class PANELKIT_API UIPopupMenuHeaderItem : public UIPopupMenuItem {
 public:
  // Takes the data; the header font draws it.
  UIPopupMenuHeaderItem(HMENU hMenu, std::unique_ptr<UIMenuItemHeaderData> apoData, HFONT hHeaderFont,
                        UIControlIdGenerator* pIdGenerator, int iMenu, DataModelFeatureServices* pFeatureServices,
                        UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath);
  ~UIPopupMenuHeaderItem() override;
  void drawItem(HWND hwnd, const tagDRAWITEMSTRUCT* kpItem) override;
  bool appendToMenu() override;

 private:
  std::unique_ptr<UIMenuItemHeaderData> m_apoOwnData;
};

class PANELKIT_API UIPopupMenuValueItem : public UIPopupMenuItem {
 public:
  using UIPopupMenuItem::UIPopupMenuItem;
  ~UIPopupMenuValueItem() override;
  bool appendToMenu() override;
  HBITMAP getBitmap(const tagDRAWITEMSTRUCT* kpItem) override;
  SIZE getImageSize() override;
  virtual bool isFromMenuData() { return true; }

 protected:
  // Whether the item's value carries a restriction message.
  bool hasRestriction();
  HBITMAP m_hRestrictionBitmap = nullptr;  // loaded on first use
};

class PANELKIT_API UIPopupMenuValueItemWithImage : public UIPopupMenuValueItem {
 public:
  // The image is a bitmap resource of the library (0: none).
  UIPopupMenuValueItemWithImage(HMENU hMenu, const UIMenuItemBaseData* pData, HFONT hFont, UINT uState,
                                UIControlIdGenerator* pIdGenerator, int iMenu,
                                DataModelFeatureServices* pFeatureServices,
                                UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath, int iImage);
  ~UIPopupMenuValueItemWithImage() override;
  int getImageGap() override { return 5; }
  int getImageOffset(const tagDRAWITEMSTRUCT* kpItem) override { return getTextIndent(kpItem); }
  HBITMAP getBitmap(const tagDRAWITEMSTRUCT*) override { return m_hImage; }
  SIZE getImageSize() override;

 private:
  HBITMAP m_hImage = nullptr;
};

class PANELKIT_API UIPopupMenuDynamicValueItem : public UIPopupMenuValueItem {
 public:
  UIPopupMenuDynamicValueItem(HMENU hMenu, const SettingIdentifier& kroFeature, const CXString& krcsText, HFONT hFont,
                              UINT uState, UIControlIdGenerator* pIdGenerator, int iMenu,
                              DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                              const ListOfFeaturesRef& kroPath, int iValue, bool fMarksCurrent, int iActionCode = 0,
                              int iActionParameter = 0);
  ~UIPopupMenuDynamicValueItem() override;
  CXString getDisplayString() override;
  const UIMenuItemBaseData* getMenuItemData(int iId) override;
  bool appendToMenu() override;
  void dump() override;
  bool isFromMenuData() override { return false; }

 private:
  std::unique_ptr<UIDynamicMenuItemData> m_apoOwnData;
};

class PANELKIT_API UIPopupMenuSubMenuItem : public UIPopupMenuItem {
 public:
  UIPopupMenuSubMenuItem(HMENU hMenu, const UIMenuItemData* pData, HFONT hFont, HFONT hHeaderFont, UINT uState,
                         HWND hwndOwner, UIControlIdGenerator* pIdGenerator, int iMenu,
                         DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                         const ListOfFeaturesRef& kroPath);
  ~UIPopupMenuSubMenuItem() override;
  UIPopupMenuItem* findItem(int iId) override;
  const UIMenuItemBaseData* getMenuItemData(int iId) override;
  bool appendToMenu() override;
  void dump() override;
  virtual void collectObservedSettings(SetOfSettingIds& roSettings, std::set<int>& rsiDialogs,
                                       std::set<int>& rsiPropertySheets);
  UIPopupMenu* getSubMenu() const { return m_apoSubMenu.get(); }

 protected:
  // The sections of the item's own menu data.
  std::vector<const UIMenuSectionData*> subMenuSections() const;
  // Builds the given submenu (kept as the item's) and appends the entry
  // that opens it; false when the menu or the entry could not be made.
  bool appendSubMenu(std::unique_ptr<UIPopupMenu> apoSubMenu, UINT uPlainFlags, UINT uOwnerDrawFlags);

  const UIMenuItemData* m_pItemData;
  HWND m_hwndOwner;
  std::unique_ptr<UIPopupMenu> m_apoSubMenu;  // made when appended
  HFONT m_hHeaderFont;
};

class PANELKIT_API UIPopupMenuMoreItem : public UIPopupMenuItem {
 public:
  UIPopupMenuMoreItem(HMENU hMenu, HFONT hFont, UIControlIdGenerator* pIdGenerator, int iMenu,
                      DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                      const ListOfFeaturesRef& kroPath);
  // The submenu belongs to the parent menu once appended.
  ~UIPopupMenuMoreItem() override;
  CXString getDisplayString() override { return m_csMoreText; }
  bool appendToMenu() override;
  void dump() override;
  HMENU getSubMenuHandle() const { return m_hSubMenu; }

 private:
  HMENU m_hSubMenu;
  CXString m_csMoreText;
  bool m_fAppended = false;
};
