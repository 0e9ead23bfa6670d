/*
 * Keeps a tracking record per tooltip window in a map guarded by one mutex, and answers the
 * tooltip messages that read or change it. Activating a tip starts the window's auto-pop timer;
 * the timer's WM_TIMER comes back through the same handler, which marks the tip inactive and stops
 * the timer. Readers get a copy of the record, so they hold no lock afterwards. GetWindowInfo is
 * independent of this state and gathers its answer from the window calls.
 */
#include "UiToolTipTracking.h"

#include <map>
#include <mutex>

#include "DialogInternals.h"
#include "UiMenus.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace uidialogs {

static std::mutex& TrackingLock() {
  static std::mutex s_mtx;
  return s_mtx;
}
static std::map<HWND, plat::ToolTipTracking>& TrackingStates() {
  static std::map<HWND, plat::ToolTipTracking> s_map;
  return s_map;
}

// Drops the record, so a later window with the same handle value starts from the defaults.
void ForgetToolTipTracking(HWND hwnd) {
  std::lock_guard<std::mutex> oLock(TrackingLock());
  TrackingStates().erase(hwnd);
}

// The tooltip messages beyond the tool list; false for the others.
bool ToolTipTrackingMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& rlResult) {
  bool fStartTimer = false, fStopTimer = false;
  int iAutoPop = 0;
  {
    std::lock_guard<std::mutex> oLock(TrackingLock());
    // The first message for a window creates its record with the defaults of the struct. The
    // reference is used only while the lock is held.
    plat::ToolTipTracking& ro = TrackingStates()[hwnd];
    rlResult = 0;
    switch (uMsg) {
      case TTM_TRACKACTIVATE: {
        const auto* kpInfo = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (wParam != 0 && kpInfo != nullptr) {
          ro.fActive = true;
          ro.hwndTool = kpInfo->hwnd;
          ro.uIdTool = kpInfo->uId;
          fStartTimer = true;
          // Copied out here because the timer is started after the lock is released.
          iAutoPop = ro.aiDelays[TTDT_AUTOPOP];
        } else {
          ro.fActive = false;
          fStopTimer = true;
        }
        break;
      }
      case TTM_TRACKPOSITION:
        // The halves are signed, so positions left of or above the origin work: 0x0014FFF6 gives x
        // = -10, y = 20.
        ro.pt = POINT{static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)};
        break;
      case TTM_SETMAXTIPWIDTH:
        // The setter answers the width that was in force before.
        rlResult = ro.iMaxWidth;
        ro.iMaxWidth = static_cast<int>(lParam);
        break;
      case TTM_GETMAXTIPWIDTH:
        rlResult = ro.iMaxWidth;
        break;
      case TTM_SETDELAYTIME: {
        const int kiTime = static_cast<short>(lParam & 0xFFFF);
        if (wParam == TTDT_AUTOMATIC) {
          // One time sets all three delays: 200 gives initial 200, auto-pop 2000 and reshow 40. A
          // negative time restores 500, 5000 and 100, the same values a new record has.
          const int kiInitial = kiTime < 0 ? 500 : kiTime;
          ro.aiDelays[TTDT_INITIAL] = kiInitial;
          ro.aiDelays[TTDT_AUTOPOP] = kiInitial * 10;
          ro.aiDelays[TTDT_RESHOW] = kiInitial / 5;
        } else if (wParam <= TTDT_INITIAL) {
          ro.aiDelays[wParam] = kiTime;
        }
        break;
      }
      case TTM_GETDELAYTIME:
        rlResult = wParam <= TTDT_INITIAL ? ro.aiDelays[wParam] : 0;
        break;
      case TTM_GETCURRENTTOOLW: {
        rlResult = ro.fActive ? 1 : 0;
        auto* pInfo = reinterpret_cast<TOOLINFOW*>(lParam);
        if (ro.fActive && pInfo != nullptr) {
          pInfo->hwnd = ro.hwndTool;
          pInfo->uId = ro.uIdTool;
        }
        break;
      }
      case WM_TIMER:
        // Counts timer messages of any id, though only the auto-pop timer hides the tip.
        ++ro.cTimers;
        if (wParam == TOOLTIP_AUTOPOP_TIMER) {
          ro.fActive = false;
          fStopTimer = true;
        }
        break;
      default:
        return false;
    }
  }
  // The timer calls take the window lock: outside ours.
  if (fStartTimer) SetTimer(hwnd, TOOLTIP_AUTOPOP_TIMER, static_cast<UINT>(iAutoPop > 0 ? iAutoPop : 5000), nullptr);
  if (fStopTimer) KillTimer(hwnd, TOOLTIP_AUTOPOP_TIMER);
  return true;
}

}  // namespace uidialogs

plat::ToolTipTracking plat::ToolTipTrackingOf(HWND hwndToolTip) {
  std::lock_guard<std::mutex> oLock(uidialogs::TrackingLock());
  const auto it = uidialogs::TrackingStates().find(hwndToolTip);
  // A window without a record reads as the defaults, and asking does not create one.
  return it != uidialogs::TrackingStates().end() ? it->second : plat::ToolTipTracking();
}

BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO pwi) {
  if (pwi == nullptr || !IsWindow(hwnd)) {
    SetLastError(pwi == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!GetWindowRect(hwnd, &pwi->rcWindow)) return FALSE;
  // The client rectangle on the screen, as a rectangle: a mirrored window's
  // client origin is its right edge.
  RECT rcClient{};
  GetClientRect(hwnd, &rcClient);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
  pwi->rcClient = rcClient;
  pwi->dwStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  pwi->dwExStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  pwi->dwWindowStatus = 0;
  pwi->cxWindowBorders = pwi->cyWindowBorders = 0;
  pwi->atomWindowType = 0;
  pwi->wCreatorVersion = 0x0500;
  return TRUE;
}
