/*
 * Keeps one process-wide set of the windows waiting for a leave notice, guarded by one mutex.
 * TrackMouseEvent puts a window in or takes it out; MouseLeaveForTesting removes it and only then
 * sends the message.
 */
#include "UiMouseTracking.h"

#include "UiWindows.h"

#include <mutex>
#include <set>

namespace uimousetracking {

std::mutex& Lock() {
  static std::mutex s_o;
  return s_o;
}
std::set<HWND>& Tracked() {
  static std::set<HWND> s_o;
  return s_o;
}

}  // namespace uimousetracking

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
  if (lpEventTrack == nullptr || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT) || !IsWindow(lpEventTrack->hwndTrack))
    return FALSE;
  std::lock_guard<std::mutex> oLock(uimousetracking::Lock());
  if ((lpEventTrack->dwFlags & TME_LEAVE) == 0) return TRUE;
  if ((lpEventTrack->dwFlags & TME_CANCEL) != 0)
    uimousetracking::Tracked().erase(lpEventTrack->hwndTrack);
  else
    uimousetracking::Tracked().insert(lpEventTrack->hwndTrack);
  return TRUE;
}

namespace plat {

bool IsMouseLeaveTrackedForTesting(HWND hwnd) {
  std::lock_guard<std::mutex> oLock(uimousetracking::Lock());
  return uimousetracking::Tracked().count(hwnd) != 0;
}

bool MouseLeaveForTesting(HWND hwnd) {
  {
    // The lock ends before the send: a handler that asks again through TrackMouseEvent takes this
    // same mutex, which is not recursive.
    std::lock_guard<std::mutex> oLock(uimousetracking::Lock());
    if (uimousetracking::Tracked().erase(hwnd) == 0) return false;
  }
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  return true;
}

}  // namespace plat
