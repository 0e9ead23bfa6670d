#pragma once
// Context menus whose entries this library draws in the caller's font, with
// its own check mark (mirrored for right-to-left languages). The caller
// describes the entries as PopupMenuData (kept alive, text unchanged, while
// the menu exists), builds the menu with initialize, shows it with
// displayMenu and forwards its window's WM_MEASUREITEM and WM_DRAWITEM
// meanwhile. Every drawn entry carries the platform's accessibility record
// with its text.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "UiTypes.h"

class PopupMenuItem;
struct tagDRAWITEMSTRUCT;

class TOOLBASE_API PopupMenuData {
 public:
  PopupMenuData(int iId, CXString csText, bool fSelected, bool fEnabled);
  explicit PopupMenuData(bool fUnused);  // a separator
  int getID() const { return m_iId; }
  CXString getDisplayString() const { return m_csText; }
  LPCWSTR getTextBuffer() const { return m_csText.GetLpcwstr(); }
  bool isEnabled() const { return m_fEnabled; }
  bool isSelected() const { return m_fSelected; }
  bool isSeparator() const { return m_fSeparator; }
  void setIsEnabled(bool f) { m_fEnabled = f; }
  void setIsSelected(bool f) { m_fSelected = f; }

 private:
  int m_iId;
  CXString m_csText;
  bool m_fEnabled;
  bool m_fSelected;
  bool m_fSeparator;
};

class TOOLBASE_API PopupMenu {
 public:
  PopupMenu(HWND hOwner, HFONT hFont);
  virtual ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  void initialize(const std::vector<PopupMenuData*>& krvEntries, int iFirstMenuId);
  // The chosen entry's data, or null. Without screen coordinates the point
  // is in the owner dialog's units, relative to the owner.
  const PopupMenuData* displayMenu(POINT pt, bool fScreenCoordinates);
  bool measureItem(WPARAM wParam, LPARAM lParam);
  bool drawItem(WPARAM wParam, LPARAM lParam);
  bool containsMenuItem(int iId) const { return iId >= m_iFirstMenuId && iId < m_iNextMenuId; }
  const PopupMenuData* getMenuItemData(int iId) const;
  int getDisplayWidth(HWND hWnd, int iId) const;
  HMENU getMenuHandle() const { return m_hMenu; }

 protected:
  PopupMenuItem* findItem(int iId) const;
  void doCleanup();

  HWND m_hOwner;
  HFONT m_hFont;
  HMENU m_hMenu = nullptr;
  std::vector<PopupMenuItem*> m_vpItems;
  int m_iFirstMenuId = 100000;
  int m_iNextMenuId = -1;
};

// The owner-draw record of an entry: the accessibility record's three
// fields, then the item that draws it.
struct PopupMenuItemRecord {
  DWORD dwMSAASignature;
  DWORD cchWText;
  LPWSTR pszWText;
  PopupMenuItem* pItem;
};
static_assert(sizeof(PopupMenuItemRecord) == 24, "owner-draw record layout");

class TOOLBASE_API PopupMenuItem {
 public:
  PopupMenuItem(HMENU hMenu, const PopupMenuData* pData, HFONT hFont, int iMenuId, UINT uFlags);
  ~PopupMenuItem();
  PopupMenuItem(const PopupMenuItem&) = delete;
  PopupMenuItem& operator=(const PopupMenuItem&) = delete;
  bool appendMenu();
  int getMenuId() const { return m_iMenuId; }
  HFONT getDialogFont() const { return m_hFont; }
  UINT getFlags() const { return m_uFlags; }
  CXString getDisplayString() const { return m_pData->getDisplayString(); }
  const PopupMenuData* getMenuItemData(int iId) const { return iId == m_iMenuId ? m_pData : nullptr; }
  int getDisplayWidth(HWND hWnd) const;
  void drawItem(HWND hOwner, tagDRAWITEMSTRUCT* pDis);
  // The two strokes of the check mark for an item rectangle (three points,
  // before the one- and two-pixel copies below it).
  static void getCheckStroke(const RECT& krcItem, bool fRightToLeft, POINT aptStroke[3]);

 protected:
  int getCheckWidth(tagDRAWITEMSTRUCT* pDis) const;

  HMENU m_hMenu;
  const PopupMenuData* m_pData;
  HFONT m_hFont;
  int m_iMenuId;
  UINT m_uFlags;
  PopupMenuItemRecord* m_pItemData = nullptr;
};
