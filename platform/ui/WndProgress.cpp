/*
 * Progress bars and window timers are kept here, each in a mutex-guarded table. ProgressProc reads
 * and changes a bar's range, position and step under the lock. A timer is a thread that posts
 * WM_TIMER at its interval until it is told to stop or its window is gone. Stopping takes the
 * timer out of the table first and joins its thread after the table's lock is released.
 */
#include "UiProgress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "UiDialogs.h"
#include "UiWindows.h"

// (Named to sort last among this library's sources, so that the unity
// batches before it stay as they are.)
namespace {

// A bar gets these defaults when the first progress message for its window arrives, not when the
// window is created.
struct ProgressState {
  int iMin = 0;
  int iMax = 100;
  int iPos = 0;
  int iStep = 10;
};

struct ProgressTable {
  std::mutex mutex;
  std::map<HWND, ProgressState> bars;
};

ProgressTable& Bars() {
  static ProgressTable* s_p = new ProgressTable;  // outlives every window
  return *s_p;
}

struct TimerRun {
  std::mutex mutex;
  std::condition_variable cv;
  bool fStop = false;
  std::thread thread;
};

struct TimerTable {
  std::mutex mutex;
  std::map<std::pair<HWND, UINT_PTR>, std::shared_ptr<TimerRun>> timers;
};

TimerTable& Timers() {
  static TimerTable* s_p = new TimerTable;
  return *s_p;
}

// The flag is set under the run's mutex so that the thread cannot miss it between its test and its
// sleep. A thread cannot join itself, hence the detach when the call comes from the timer's own
// thread.
void StopRun(const std::shared_ptr<TimerRun>& krsp) {
  {
    std::lock_guard<std::mutex> guard(krsp->mutex);
    krsp->fStop = true;
  }
  krsp->cv.notify_all();
  if (krsp->thread.joinable()) {
    if (krsp->thread.get_id() == std::this_thread::get_id())
      krsp->thread.detach();
    else
      krsp->thread.join();
  }
}

LRESULT ProgressProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == 0x0082 /* WM_NCDESTROY */) {
    std::lock_guard<std::mutex> guard(Bars().mutex);
    Bars().bars.erase(hWnd);
    return 0;
  }
  if (uMsg < PBM_SETPOS || uMsg > PBM_GETPOS) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  std::lock_guard<std::mutex> guard(Bars().mutex);
  ProgressState& r = Bars().bars[hWnd];
  const int kiOld = r.iPos;
  // Sums are made in long long so they cannot overflow an int before being clamped: position 95
  // plus step 10 ends at 100.
  auto Clamp = [&](long long ll) { return static_cast<int>(std::clamp<long long>(ll, r.iMin, r.iMax)); };
  switch (uMsg) {
    case PBM_SETPOS: r.iPos = Clamp(static_cast<int>(wParam)); return kiOld;
    case PBM_DELTAPOS: r.iPos = Clamp(static_cast<long long>(r.iPos) + static_cast<int>(wParam)); return kiOld;
    case PBM_SETSTEP: {
      const int kiStep = r.iStep;
      r.iStep = static_cast<int>(wParam);
      return kiStep;
    }
    case PBM_STEPIT: r.iPos = Clamp(static_cast<long long>(r.iPos) + r.iStep); return kiOld;
    case PBM_SETRANGE32: {
      // The old range is packed with the minimum in the low word and the maximum in the high word;
      // 0 to 100 gives 0x00640000.
      const LRESULT kl = static_cast<LRESULT>((static_cast<DWORD>(static_cast<WORD>(r.iMin))) | (static_cast<DWORD>(static_cast<WORD>(r.iMax)) << 16));
      r.iMin = static_cast<int>(wParam);
      // A maximum below the minimum is raised to it, as std::clamp requires ordered bounds.
      r.iMax = std::max(static_cast<int>(lParam), r.iMin);
      r.iPos = Clamp(r.iPos);
      return kl;
    }
    case PBM_GETRANGE: return wParam != 0 ? r.iMin : r.iMax;
    case PBM_GETPOS: return r.iPos;
    default: return 0;
  }
}

}  // namespace

void plat::EnsureProgressClass() {
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ProgressProc;
    wc.lpszClassName = PROGRESS_CLASSW;
    RegisterClassExW(&wc);
  });
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC) {
  if (!IsWindow(hWnd)) return 0;
  // A timer with the same id is replaced. Its thread has to stop first, or overwriting the table
  // entry would leave it running out of reach.
  KillTimer(hWnd, nIDEvent);
  auto sp = std::make_shared<TimerRun>();
  // Intervals under 10 ms are raised to 10.
  const UINT kuMs = std::max(uElapse, 10u);
  // The thread holds its own reference to the run, which therefore outlives its removal from the
  // table.
  sp->thread = std::thread([sp, hWnd, nIDEvent, kuMs] {
    std::unique_lock<std::mutex> lock(sp->mutex);
    // wait_for returns false when the interval passes, which is a tick, and true once fStop is
    // set.
    while (!sp->cv.wait_for(lock, std::chrono::milliseconds(kuMs), [&] { return sp->fStop; })) {
      if (!IsWindow(hWnd)) return;
      PostMessageW(hWnd, WM_TIMER, nIDEvent, 0);
    }
  });
  std::lock_guard<std::mutex> guard(Timers().mutex);
  Timers().timers[{hWnd, nIDEvent}] = sp;
  return nIDEvent != 0 ? nIDEvent : 1;
}

void plat::KillWindowTimers(HWND hWnd) {
  std::vector<std::shared_ptr<TimerRun>> vRuns;
  {
    std::lock_guard<std::mutex> guard(Timers().mutex);
    // Keys sort by window and then id, so this window's timers lie side by side starting at id 0.
    auto it = Timers().timers.lower_bound({hWnd, 0});
    while (it != Timers().timers.end() && it->first.first == hWnd) {
      vRuns.push_back(it->second);
      it = Timers().timers.erase(it);
    }
  }
  for (const std::shared_ptr<TimerRun>& krsp : vRuns) StopRun(krsp);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  std::shared_ptr<TimerRun> sp;
  {
    std::lock_guard<std::mutex> guard(Timers().mutex);
    auto it = Timers().timers.find({hWnd, uIDEvent});
    if (it == Timers().timers.end()) return FALSE;
    sp = it->second;
    Timers().timers.erase(it);
  }
  // Joining means that no further WM_TIMER is posted once this returns to another thread; ones
  // already queued stay there.
  StopRun(sp);
  return TRUE;
}
