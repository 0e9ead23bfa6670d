#pragma once
// A miniature fax cover sheet: a white page with its shadow at the paper's
// proportions (A4 or letter), drawn off screen and kept between paints. The
// parent may draw on the page first (0x83EA with the page's context and
// rectangle); then the sender block, the recipients and the message are laid
// out on it. The fax molecule writes the fields and invalidates.
#include "CXString.h"
#include "DataModelVocabulary.h"
#include "UIDrawingSurfaceControl.h"

constexpr UINT kuFaxCoverSheetDrawMessage = 0x83EA;

// The record of the draw message: the off-screen context and the page in it.
struct UIFaxCoverSheetDrawRecord {
  HDC hdc;
  RECT rcPage;
};

class PANELKIT_API UIFaxCoverSheetImageControl : public UIDrawingSurfaceControl {
 public:
  UIFaxCoverSheetImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                              SIZE sizeControl);
  ~UIFaxCoverSheetImageControl() override;
  UIFaxCoverSheetImageControl(const UIFaxCoverSheetImageControl&) = delete;
  UIFaxCoverSheetImageControl& operator=(const UIFaxCoverSheetImageControl&) = delete;
  void draw(HWND hwnd, HDC hdc) override;
  LRESULT processMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool& rfHandled, bool f) override;

  // The texts on the page in rcPage of the off-screen context; false without
  // one, and when the message does not fit (the rest is left out).
  bool drawFaxInfo(const RECT& krcPage, int iDpi);
  // The page in pixels at iDpi for the paper value.
  static SIZE pageSize(int iPaper, int iDpi);
  // The off-screen page (null before the first draw).
  HDC getMemoryDC() const { return m_hMemoryDC; }

  int m_iPaper = DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER;  // iso-a4 gives A4
  bool m_fShow = false;
  bool m_fShowRecipients = false;
  bool m_fRebuild = true;
  bool m_fShowSender = false;
  CXString m_csMessage;
  CXString m_csRecipients;
  CXString m_csSender1;
  CXString m_csSender2;
  CXString m_csSender3;
  CXString m_csSenderLabelled1;  // after text 2632
  CXString m_csSenderLabelled2;  // after text 1366

 private:
  void deleteSurface();

  HDC m_hMemoryDC = nullptr;
  HGDIOBJ m_hReplacedBitmap = nullptr;
  HBITMAP m_hPageBitmap = nullptr;
};
