#pragma once
// The small owner-drawn button beside a control whose feature carries an
// information (kind 1) or restriction (kind 2) message: it lies over the
// anchor's rectangle and moves the anchor right by the anchor's height plus
// 2 pixels, so that its mark, drawn height by height at its left, shows
// beside the anchor; the destructor moves the anchor back. The molecule
// finds it through the window's user-data slot.
#include "SettingIdentifier.h"
#include "UIControl.h"

struct tagDRAWITEMSTRUCT;

class PANELKIT_API InfoButton : public UIControl {
 public:
  enum KindEnum : int { KIND_INFORMATION = 1, KIND_RESTRICTION = 2 };

  InfoButton(HWND hwndToolTip, HWND hwndParent, UIControl* pAnchor, int iId, UIServices& roServices, int iKind);
  ~InfoButton() override;
  void dump() const override;

  // The mark of the kind on the button face, hovered or not.
  void draw(const tagDRAWITEMSTRUCT* kpItem, bool fThemed) const;
  void repaint() const;

  int m_iKind;
  bool m_bMessageShown = false;
  bool m_bHover = false;
  SettingIdentifier m_oFeature;
  HWND m_hwndToolTip;

 private:
  UIControl* m_pAnchor;
  int m_iShift = 0;
};
