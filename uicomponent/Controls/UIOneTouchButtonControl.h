#pragma once
// The one-touch presets: a button per preset (its bitmap at the top centre,
// the name and the description) and the bordered panel that lays them out
// three to a row with its own vertical scrolling. A click on a preset posts
// WM_USER+2 to the panel's parent, wParam the address of the preset's name
// (a CXString the panel keeps while it lives).
#include <map>
#include <vector>

#include "UIBitmapButtonTextControl.h"

// One preset or icon, as the molecule supplies it. The button ids of a list ascend.
struct OneTouchInfo {
  CXString csName;
  CXString csDescription;
  ULONGLONG ullBitmap = 0;  // the low 16 bits name a bitmap of this library
  int iButtonId = 0;
};

constexpr UINT kuOneTouchScrollSetupMessage = 0x0401;   // WM_USER+1
constexpr UINT kuOneTouchChosenMessage = 0x0402;        // WM_USER+2
constexpr UINT kuOneTouchPressedMessage = 0x0403;       // WM_USER+3
constexpr UINT kuOneTouchKeyNavigationMessage = 0x8013;

class PANELKIT_API UIOneTouchButtonControl final : public UIOwnerDrawnPictureButton {
 public:
  // The first font draws the description, the second the title.
  UIOneTouchButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, HFONT hSecondFont,
                          ULONGLONG ullBitmap, POINT ptLocation, SIZE sizeControl, const CXString& krcsTitle,
                          const CXString& krcsDescription);
  ~UIOneTouchButtonControl() override;
  void dump() const override;
  void Draw(const tagDRAWITEMSTRUCT* kpItem) override;

  void setBtnPosition(int iRow) { m_iRow = iRow; }
  int getBtnPosition() const { return m_iRow; }

 private:
  int m_iRow = 0;
};

class PANELKIT_API UIOneTouchCustomControl {
 public:
  UIOneTouchCustomControl(HWND hwndParent, HFONT hFont, HFONT hSecondFont, const std::vector<OneTouchInfo>& krvInfo,
                          UIServices& roServices);
  virtual ~UIOneTouchCustomControl();
  UIOneTouchCustomControl(const UIOneTouchCustomControl&) = delete;
  UIOneTouchCustomControl& operator=(const UIOneTouchCustomControl&) = delete;

  void CreateOneTouchButtonControls();
  // The buttons go; the id-to-name map stays.
  void DeleteOneTouchButtonControls();
  void ShowOneTouchButtonControls() { CustomPaint(); }
  void RefreshScrollBar() { CustomSetVScrollPos(0); }
  // A new list; the caller deleted the old buttons first.
  void RefreshOneTouchButtonControls(const std::vector<OneTouchInfo>& krvInfo);
  static void RegisterCustomControl(HBRUSH hBackground);
  void CustomPaint();
  void CustomVScroll(int iCode);
  int CustomLogicalPage(int iPage) const;
  void CustomSetVScrollPos(int iRow);
  static LRESULT OneTouchCustomSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  HWND getPanel() const { return m_hwndPanel; }
  HWND getBackground() const { return m_hwndBackground; }
  int getRowHeight() const { return m_iRowHeight; }
  int getPendingScrollRow() const { return m_iPendingScrollRow; }
  const std::vector<UIOneTouchButtonControl*>& getButtons() const { return m_vpButtons; }

 private:
  LRESULT procedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void setUpScrollBar();
  UIOneTouchButtonControl* buttonOf(int iId) const;

  HWND m_hwndPanel = nullptr;
  HWND m_hwndBackground = nullptr;
  LONG_PTR m_pfnPreviousProc = 0;
  HFONT m_hFont;
  HFONT m_hSecondFont;
  UIServices& m_roServices;
  int m_iRowHeight = 0;
  bool m_fFirstBuild = true;
  int m_iPendingScrollRow = -1;
  int m_iFocusedId = 0;
  std::map<int, CXString> m_mapNames;
  std::vector<OneTouchInfo> m_vInfo;
  std::vector<UIOneTouchButtonControl*> m_vpButtons;
};
