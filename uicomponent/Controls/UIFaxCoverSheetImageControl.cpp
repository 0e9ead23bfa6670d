/*
 * Paints a fax cover sheet at full page size into a memory bitmap and then scales it into the
 * control. Each draw works out the page size from the paper and the screen resolution, rebuilds
 * the bitmap if asked, whitens the page, lets the parent paint on it and finally has drawFaxInfo
 * add the texts. The bitmap and its context outlive a paint and belong to the control until
 * deleteSurface frees them.
 */
#include "UIFaxCoverSheetImageControl.h"

#include <algorithm>
#include <cstring>

#include "DataModelVocabulary.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiDrawText.h"
#include "GdiFonts.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "OrdanAssert.h"
#include "TextResourceLoader.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

constexpr int kiSenderHeading = 3470;
constexpr int kiFirstLabel = 2632;
constexpr int kiSecondLabel = 1366;
constexpr int kiRecipientsHeading = 619;
constexpr int kiMessageHeading = 3476;
constexpr UINT kuTextFlags = DT_WORDBREAK | DT_NOCLIP;
constexpr DWORD kdwBlackFrame = 0x7;  // SS_BLACKFRAME

void FillWith(HDC hdc, const RECT& krc, COLORREF cr) {
  HBRUSH hBrush = CreateSolidBrush(cr);
  if (hBrush == nullptr) return;
  FillRect(hdc, &krc, hBrush);
  DeleteObject(hBrush);
}

// The caller owns the font and must delete it. A positive height is that of the whole character
// cell.
HFONT MakeArial(int iHeight, LONG lWeight) {
  LOGFONTW lf{};
  lf.lfHeight = iHeight;
  lf.lfWeight = lWeight;
  static const WCHAR kszFace[] = u"Arial";
  std::memcpy(lf.lfFaceName, kszFace, sizeof(kszFace));
  return CreateFontIndirectW(&lf);
}

// Measures the font selected at the time of the call, so select the font first; gives 0 on
// failure.
int LineHeight(HDC hdc) {
  TEXTMETRICW tm{};
  if (!GetTextMetricsW(hdc, &tm)) return 0;
  return tm.tmHeight + tm.tmExternalLeading;
}

// Moves both edges, so the rectangle keeps its height.
void Down(RECT& rrc, int iBy) {
  rrc.top += iBy;
  rrc.bottom += iBy;
}

void Draw(HDC hdc, const CXString& krcsText, RECT& rrc, UINT uFlags = kuTextFlags) {
  DrawTextW(hdc, krcsText, -1, &rrc, uFlags);
}

}  // namespace

UIFaxCoverSheetImageControl::UIFaxCoverSheetImageControl(HWND hwndParent, int iId, UIServices& roServices,
                                                         HFONT hFont, POINT ptLocation, SIZE sizeControl)
    : UIDrawingSurfaceControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, true, kdwBlackFrame) {}

UIFaxCoverSheetImageControl::~UIFaxCoverSheetImageControl() { deleteSurface(); }

void UIFaxCoverSheetImageControl::deleteSurface() {
  if (m_hMemoryDC == nullptr) return;
  // A bitmap cannot be deleted while selected into a context, so the original one goes back first.
  if (m_hReplacedBitmap != nullptr) SelectObject(m_hMemoryDC, m_hReplacedBitmap);
  if (m_hPageBitmap != nullptr) DeleteObject(m_hPageBitmap);
  DeleteDC(m_hMemoryDC);
  m_hMemoryDC = nullptr;
  m_hReplacedBitmap = nullptr;
  m_hPageBitmap = nullptr;
}

SIZE UIFaxCoverSheetImageControl::pageSize(int iPaper, int iDpi) {
  // The factors are the page sides in inches. At 96 dpi A4 gives 793 by 1122 pixels and letter 816
  // by 1056, fractions cut off.
  if (iPaper == DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4)
    return SIZE{static_cast<LONG>(iDpi * 8.26771653543307), static_cast<LONG>(iDpi * 11.692913385826772)};
  return SIZE{static_cast<LONG>(iDpi * 8.5), static_cast<LONG>(iDpi * 11)};
}

void UIFaxCoverSheetImageControl::draw(HWND hwnd, HDC hdc) {
  if (!m_fShow || hdc == nullptr) return;
  const int kiDpi = GetDeviceCaps(hdc, LOGPIXELSY);
  HWND hParent = GetParent(hwnd);
  RECT rcControl{0, 0, 0, 0};
  GetWindowRect(hwnd, &rcControl);
  MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rcControl), 2);
  const SIZE kPage = pageSize(m_iPaper, kiDpi);
  const int kcxPage = kPage.cx, kcyPage = kPage.cy;
  if (kcxPage <= 0 || kcyPage <= 0) return;
  // The shown part keeps the page's proportions inside the control.
  const int kcxControl = std::abs(rcControl.right - rcControl.left);
  const int kcyControl = rcControl.bottom - rcControl.top;
  int cxShown = kcxControl, cyShown = kcyControl;
  if (kcxControl > 0 && kcyControl > 0) {
    // The difference between the two width to height ratios shortens one side. A 200 by 200
    // control (1.0) with a letter page at 96 dpi (0.773) shows it 154 wide and 200 high.
    const double kdControl = static_cast<double>(kcxControl) / kcyControl;
    const double kdPage = static_cast<double>(kcxPage) / kcyPage;
    if (kdControl > kdPage) cxShown = static_cast<int>((1 - (kdControl - kdPage)) * kcxControl);
    else cyShown = static_cast<int>((1 - (kdPage - kdControl)) * kcyControl);
  }
  // The shadow is the page moved 20 pixels right and down, which is why the bitmap is 20 larger
  // each way.
  const RECT krcShadow{20, 20, kcxPage + 20, kcyPage + 20};
  // The bitmap keeps the size it was built with, so a change of m_iPaper needs m_fRebuild set as
  // well.
  if (m_hMemoryDC == nullptr || m_fRebuild) {
    deleteSurface();
    m_hMemoryDC = CreateCompatibleDC(hdc);
    // Made compatible with the window's context: a fresh memory context holds a monochrome bitmap
    // and would give another one.
    if (m_hMemoryDC != nullptr) m_hPageBitmap = CreateCompatibleBitmap(hdc, kcxPage + 20, kcyPage + 20);
    if (m_hPageBitmap == nullptr) {
      // Nothing to draw on; the next paint tries again.
      deleteSurface();
      return;
    }
    m_hReplacedBitmap = SelectObject(m_hMemoryDC, m_hPageBitmap);
    FillWith(m_hMemoryDC, RECT{0, 0, kcxPage + 20, kcyPage + 20}, GetSysColor(COLOR_BTNFACE));
    FillWith(m_hMemoryDC, krcShadow, GetSysColor(COLOR_BTNSHADOW));
    Rectangle(m_hMemoryDC, 1, 1, kcxPage + 1, kcyPage + 1);
    m_fRebuild = false;
  }
  // The kept bitmap still shows the texts of the last paint, so shadow and page are painted afresh
  // each time.
  FillWith(m_hMemoryDC, krcShadow, GetSysColor(COLOR_BTNSHADOW));
  FillWith(m_hMemoryDC, RECT{2, 2, kcxPage, kcyPage}, RGB(255, 255, 255));
  Rectangle(m_hMemoryDC, 1, 1, kcxPage + 1, kcyPage + 1);
  const RECT krcPage{0, 0, kcxPage, kcyPage};
  UIFaxCoverSheetDrawRecord oRecord{m_hMemoryDC, krcPage};
  // Sent, not posted: the record lives on this stack frame and is valid only during the call. The
  // texts follow, so they lie over what the parent draws.
  SendMessageW(hParent, kuFaxCoverSheetDrawMessage, 0, reinterpret_cast<LPARAM>(&oRecord));
  drawFaxInfo(krcPage, kiDpi);
  StretchBlt(hdc, 0, 0, cxShown, cyShown, m_hMemoryDC, 0, 0, kcxPage + 20, kcyPage + 20, SRCCOPY);
}

bool UIFaxCoverSheetImageControl::drawFaxInfo(const RECT& krcPage, int iDpi) {
  if (m_hMemoryDC == nullptr) return false;
  HDC hdc = m_hMemoryDC;
  // Half an inch, used as the margin: 48 pixels at 96 dpi.
  const int m = iDpi / 2;
  HFONT hFontNormal = MakeArial(iDpi / 5, 400);
  X_ASSERT((hFontNormal));
  HFONT hFontBold = MakeArial(iDpi / 5, 700);
  X_ASSERT((hFontBold));
  HGDIOBJ hOldFont = SelectObject(hdc, hFontNormal);
  const int kiLn = LineHeight(hdc);
  SelectObject(hdc, hFontBold);
  const int kiLb = LineHeight(hdc);
  // Both ways out below pass through here, so the former font is selected again before the two
  // fonts are deleted.
  auto Finish = [&](bool fResult) {
    SelectObject(hdc, hOldFont);
    if (hFontNormal != nullptr) DeleteObject(hFontNormal);
    if (hFontBold != nullptr) DeleteObject(hFontBold);
    return fResult;
  };
  const int kiTop = static_cast<int>(iDpi * 1.5);
  // On a letter page at 96 dpi the first line starts at left 48, top 144 and ends at right 720.
  RECT rcR{m, kiTop, krcPage.right - 2 * m - krcPage.left, kiTop + kiLb};
  if (m_fShowSender) {
    CXString csHeading = TextResourceLoader::LoadStringW(kiSenderHeading);
    RECT rc = rcR;
    Draw(hdc, csHeading, rc);
    SelectObject(hdc, hFontNormal);
    Down(rcR, kiLb);
    for (const CXString* pcsLine : {&m_csSender1, &m_csSender2, &m_csSender3}) {
      // An empty line takes no room; the next one moves up.
      if (pcsLine->IsEmpty()) continue;
      rc = rcR;
      Draw(hdc, *pcsLine, rc);
      Down(rcR, kiLn);
    }
    const std::pair<int, const CXString*> kaLabelled[] = {{kiFirstLabel, &m_csSenderLabelled1},
                                                           {kiSecondLabel, &m_csSenderLabelled2}};
    for (const auto& kr : kaLabelled) {
      if (kr.second->IsEmpty()) continue;
      CXString csLine = TextResourceLoader::LoadStringW(kr.first);
      csLine += u": ";
      csLine += *kr.second;
      rc = rcR;
      Draw(hdc, csLine, rc);
      Down(rcR, kiLn);
    }
    Down(rcR, kiLn);
  }
  RECT rcB = rcR;
  if (m_fShowRecipients) {
    Down(rcB, kiLn);
    // Only measures: the bottom moves to fit the wrapped text. The width may change too, so the
    // right edge is restored afterwards.
    Draw(hdc, m_csRecipients, rcB, kuTextFlags | DT_CALCRECT);
    rcB.right = rcR.right;
  }
  RECT rcM = rcR;
  const bool kfMessage = !m_csMessage.IsEmpty();
  if (kfMessage) {
    Down(rcM, kiLb + (m_fShowRecipients ? 3 * kiLn : 0));
    Draw(hdc, m_csMessage, rcM, kuTextFlags | DT_CALCRECT);
    // The message must end above the bottom margin: at 1008 or higher up on a letter page at 96
    // dpi.
    if (krcPage.bottom - m < rcM.bottom) {
      // Too long for the page: the message where it starts, and nothing else.
      Draw(hdc, m_csMessage, rcM);
      return Finish(false);
    }
    rcM.right = rcR.right;
  }
  // Kept because the rectangle is moved below, while the message still needs this height.
  const int kiMessageHeight = rcM.bottom - rcM.top;
  if (m_fShowRecipients) {
    SelectObject(hdc, hFontBold);
    RECT rc = rcB;
    Draw(hdc, TextResourceLoader::LoadStringW(kiRecipientsHeading), rc);
    Down(rcB, kiLb);
    SelectObject(hdc, hFontNormal);
    if (krcPage.bottom < rcB.bottom + kiMessageHeight + 3 * kiLn) {
      // Recipients give way to the message. With a page bottom of 1056, margin 48, message height
      // 200 and both line heights 20, kiY is 768, so the recipients end at 708 and the message
      // block starts there.
      const int kiY = krcPage.bottom - kiMessageHeight - kiLb - kiLn - m;
      rcM.bottom = kiY;
      rcB.bottom = rcM.top = kiY - 3 * kiLn;
    } else {
      rcM.top = rcB.bottom;
      rcM.bottom = rcB.bottom + kiMessageHeight;
    }
    // Without DT_NOCLIP here, a recipient list too long for its rectangle is cut off and does not
    // run into the message.
    Draw(hdc, m_csRecipients, rcB, DT_WORDBREAK);
  }
  if (kfMessage) {
    Down(rcM, kiLn);
    SelectObject(hdc, hFontBold);
    RECT rc = rcM;
    Draw(hdc, TextResourceLoader::LoadStringW(kiMessageHeading), rc);
    SelectObject(hdc, hFontNormal);
    Down(rcM, kiLb);
    Draw(hdc, m_csMessage, rcM);
  }
  return Finish(true);
}

LRESULT UIFaxCoverSheetImageControl::processMessage(HWND, UINT, WPARAM, LPARAM, bool& rfHandled, bool) {
  // Takes no message, so the base class passes them on to the static's own procedure.
  rfHandled = false;
  return 0;
}
