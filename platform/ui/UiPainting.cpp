#include "UiPainting.h"

#include <memory>
#include <utility>

#include "DialogInternals.h"
#include "DialogRobot.h"
#include "GdiSurface.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiWindows.h"
#include "Window.h"
#include "GdiFonts.h"
#include "WindowClass.h"
#include "WindowManager.h"

namespace {

bool PaintsItselfOnSnapshot(HWND h) {
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(h);
  if (!sp) return false;
  if (!uidialogs::ControlOf(h)) return true;
  return sp->GetClass() && sp->GetWindowProc() != sp->GetClass()->GetWindowProc();
}

// Lets the children of hwnd paint themselves and lays their pixels over
// rSurface, whose origin is at the screen point ptOrigin. fSnapshotDrewInside:
// the snapshot drew the windows inside hwnd, its tab controls and painted its
// windows of application classes among them already (with their borders):
// painted again they would cover the controls drawn over them, and tab
// controls would show their items twice.
void PaintChildrenOnSnapshot(HWND hwnd, GdiSurface& rSurface, POINT ptOrigin, bool fSnapshotDrewInside) {
  for (HWND h : WindowManager::Get().ChildrenOf(hwnd)) {
    if (!IsWindowVisible(h)) continue;
    RECT rc{};
    GetWindowRect(h, &rc);
    const bool kfSnapshotDrewIt =
        fSnapshotDrewInside && (uidialogs::IsTabControlWindow(h) || uidialogs::IsApplicationClassWindow(h));
    // As on a screen, the child paints over what its parent shows there.
    if (PaintsItselfOnSnapshot(h) && !kfSnapshotDrewIt)
      uidialogs::PaintChildOver(h, rSurface, rc.left - ptOrigin.x, rc.top - ptOrigin.y);
    PaintChildrenOnSnapshot(h, rSurface, ptOrigin, fSnapshotDrewInside && uidialogs::SnapshotDrawsInside(h));
  }
}

std::shared_ptr<GdiSurface> PaintWindowTree(HWND hwnd) {
  // The plain snapshot: every child that paints itself is laid over below, once.
  std::shared_ptr<GdiSurface> sp = uidialogs::DrawWindowSnapshot(hwnd, false);
  if (!sp) return nullptr;
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  PaintChildrenOnSnapshot(hwnd, *sp, POINT{rc.left, rc.top}, true);
  return sp;
}

}  // namespace

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (lpPaint == nullptr) return nullptr;
  *lpPaint = PAINTSTRUCT{};
  HDC hdc = GetDC(hWnd);
  if (hdc == nullptr) return nullptr;
  lpPaint->hdc = hdc;
  GetClientRect(hWnd, &lpPaint->rcPaint);
  return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (lpPaint == nullptr || lpPaint->hdc == nullptr) return FALSE;
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}

namespace {

// A window's screen rectangle and whether its client x runs from the right
// edge leftwards (a right-to-left window). The desktop (null) is neither.
bool ClientFrame(HWND hwnd, RECT& rrc, bool& rfMirrored) {
  rrc = RECT{};
  rfMirrored = false;
  if (hwnd == nullptr) return true;
  if (!GetWindowRect(hwnd, &rrc)) return false;
  rfMirrored = (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL) != 0;
  return true;
}

LONG ToScreenX(const RECT& krc, bool fMirrored, LONG x) { return fMirrored ? krc.right - x : krc.left + x; }
LONG FromScreenX(const RECT& krc, bool fMirrored, LONG x) { return fMirrored ? krc.right - x : x - krc.left; }

}  // namespace

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  RECT rcFrom{}, rcTo{};
  bool fFromMirrored = false, fToMirrored = false;
  if (!ClientFrame(hWndFrom, rcFrom, fFromMirrored) || !ClientFrame(hWndTo, rcTo, fToMirrored)) return 0;
  for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i) {
    lpPoints[i].x = FromScreenX(rcTo, fToMirrored, ToScreenX(rcFrom, fFromMirrored, lpPoints[i].x));
    lpPoints[i].y += rcFrom.top - rcTo.top;
  }
  // Two points across a mirrored window are a rectangle: left and right
  // change places so that left stays the smaller.
  if (lpPoints != nullptr && cPoints == 2 && fFromMirrored != fToMirrored) std::swap(lpPoints[0].x, lpPoints[1].x);
  const LONG dx = FromScreenX(rcTo, fToMirrored, ToScreenX(rcFrom, fFromMirrored, 0)), dy = rcFrom.top - rcTo.top;
  SetLastError(0);
  return static_cast<int>((static_cast<DWORD>(static_cast<WORD>(dx))) | (static_cast<DWORD>(static_cast<WORD>(dy)) << 16));
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  RECT rc{};
  bool fMirrored = false;
  if (lpPoint == nullptr || hWnd == nullptr || !ClientFrame(hWnd, rc, fMirrored)) return FALSE;
  lpPoint->x = FromScreenX(rc, fMirrored, lpPoint->x);
  lpPoint->y -= rc.top;
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  RECT rc{};
  bool fMirrored = false;
  if (lpPoint == nullptr || hWnd == nullptr || !ClientFrame(hWnd, rc, fMirrored)) return FALSE;
  lpPoint->x = ToScreenX(rc, fMirrored, lpPoint->x);
  lpPoint->y += rc.top;
  return TRUE;
}

bool plat::SaveWindowTreePng(HWND hwnd, const std::string& krstrPath) {
  std::shared_ptr<GdiSurface> sp = PaintWindowTree(hwnd);
  return sp && sp->WritePng(krstrPath.c_str());
}

COLORREF plat::PaintedPixel(HWND hwnd, int x, int y) {
  std::shared_ptr<GdiSurface> sp = WindowManager::Get().SurfaceOf(hwnd);
  return sp ? sp->GetPixel(x, y) : CLR_INVALID;
}

bool plat::ClickWindow(HWND hwnd) {
  if (hwnd == nullptr || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return false;
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(hwnd);
  const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  if (sp && sp->eKind == uidialogs::ControlKind::Static) {
    if ((kdwStyle & SS_NOTIFY) != 0) uidialogs::Notify(hwnd, STN_CLICKED);
    return true;
  }
  if (sp && sp->eKind == uidialogs::ControlKind::Button) {
    SendMessageW(hwnd, BM_CLICK, 0, 0);
    return true;
  }
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  return true;
}

HFONT CreatePictureFont() {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  const std::u16string kstrFace = u"DejaVu Sans";
  std::copy(kstrFace.begin(), kstrFace.end(), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}
