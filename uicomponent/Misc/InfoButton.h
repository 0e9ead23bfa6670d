#pragma once
// The small owner-drawn button a molecule places in front of one of its
// controls: an information bubble (kind 1) or a padlock (any other kind,
// the owner passes 2), carrying the molecule's explanatory tip. It lies over
// the control's rectangle and moves the control right by its height plus 2
// pixels while it lives; its face is one of ten bitmaps of the library,
// drawn height by height at its left. The molecule finds it through the
// window's user-data slot; the window is subclassed for hovering and
// double clicks.
#include "SettingIdentifier.h"
#include "UIControl.h"

struct tagDRAWITEMSTRUCT;
class UIToolTips;

class PANELKIT_API InfoButton : public UIControl {
 public:
  enum KindEnum : int { KIND_INFORMATION = 1, KIND_RESTRICTION = 2 };
  // The bitmap ids, info kind then lock kind: normal, pressed, hot, tip
  // shown, hot with the tip shown.
  enum FaceEnum : int { FACE_NORMAL, FACE_PRESSED, FACE_HOT, FACE_TIP, FACE_HOT_TIP, FACE_COUNT };
  static int bitmapId(int iKind, int iFace);

  InfoButton(UIToolTips* pToolTips, HWND hwndParent, UIControl* pControl, int iId, UIServices& roServices, int iKind);
  ~InfoButton() override;
  void dump() const override;

  // Draws the face the item's state and the hovering choose; a focus
  // rectangle when the item has the focus.
  void drawItem(const tagDRAWITEMSTRUCT* kpItem, bool fThemesEnabled) const;
  // The face that drawItem draws for the item state.
  int faceBitmapId(UINT uItemState, bool fThemesEnabled) const;
  void invalidateArea() const;

  int m_iKind;
  bool m_bMessageShown = false;  // the owner shows the button's tip
  bool m_bHover = false;
  SettingIdentifier m_oFeature;

 private:
  static LRESULT windowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void resetToolTip() const;

  UIToolTips* m_pToolTips;
  UIControl* m_pControl;
  WNDPROC m_pfnSavedProc = nullptr;
  HBITMAP m_ahBitmaps[2 * FACE_COUNT] = {};
  int m_iShift = 0;
};
