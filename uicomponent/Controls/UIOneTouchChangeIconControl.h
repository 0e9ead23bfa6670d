#pragma once
// Choosing the icon of a preset: a button that only shows its bitmap, and
// the bordered panel that lays them out four to a row. An icon drawn with
// the focus posts WM_USER+2 with its bitmap number to the panel's parent,
// one drawn pressed WM_USER+3.
#include <map>
#include <vector>

#include "UIOneTouchButtonControl.h"

class PANELKIT_API UIOneTouchChangeIconControl final : public UIOwnerDrawnPictureButton {
 public:
  UIOneTouchChangeIconControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, HFONT hSecondFont,
                              ULONGLONG ullBitmap, POINT ptLocation, SIZE sizeControl, const CXString& krcsTitle,
                              const CXString& krcsDescription);
  ~UIOneTouchChangeIconControl() override;
  void dump() const override;
  void Draw(const tagDRAWITEMSTRUCT* kpItem) override;
  ULONGLONG GetSelectedButtonBitmap() const { return m_ullBitmap; }

 private:
  ULONGLONG m_ullBitmap;
};

class PANELKIT_API UIChangeIconControl {
 public:
  UIChangeIconControl(HWND hwndParent, HFONT hFont, HFONT hSecondFont, const std::vector<OneTouchInfo>& krvInfo,
                      UIServices& roServices);
  virtual ~UIChangeIconControl();
  UIChangeIconControl(const UIChangeIconControl&) = delete;
  UIChangeIconControl& operator=(const UIChangeIconControl&) = delete;

  void CreateChangeIconButtonControls();
  void ShowOneTouchChangeIconButtonControls() { CustomPaint(); }
  void RefreshScrollBar() { CustomSetVScrollPos(0); }
  static void RegisterCustomControl(HBRUSH hBackground);
  void CustomPaint();
  void CustomVScroll(int iCode);
  int CustomLogicalPage(int iPage) const;
  void CustomSetVScrollPos(int iRow);
  static LRESULT OneTouchCustomSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  HWND getPanel() const { return m_hwndPanel; }
  int getRowHeight() const { return m_iRowHeight; }
  const std::vector<UIOneTouchChangeIconControl*>& getButtons() const { return m_vpButtons; }

 private:
  LRESULT procedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void setUpScrollBar();

  HWND m_hwndPanel = nullptr;
  LONG_PTR m_pfnPreviousProc = 0;
  HFONT m_hFont;
  HFONT m_hSecondFont;
  UIServices& m_roServices;
  int m_iRowHeight = 0;
  std::map<int, CXString> m_mapNames;
  std::vector<OneTouchInfo> m_vInfo;
  std::vector<UIOneTouchChangeIconControl*> m_vpButtons;
};
