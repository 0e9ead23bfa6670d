#pragma once
// A test that waits on another thread's or process's work waits for the
// work itself, never for a moment: it looks again every few milliseconds
// until the work shows or a bound passes that only a hang reaches (a
// loaded two-core machine under the sanitizers is slow, never a minute
// slow for one step).
#include <chrono>
#include <thread>

namespace ordantest {

constexpr std::chrono::seconds kWorkBound{60};
// The same in milliseconds, for a wait call (WaitForSingleObject) that takes them.
constexpr unsigned kuWorkBoundMs = static_cast<unsigned>(std::chrono::milliseconds(kWorkBound).count());

// True once fnDone answers true; false when the bound passed first.
template <typename Done>
bool WaitForWork(Done fnDone, std::chrono::milliseconds bound = kWorkBound) {
  const auto kUntil = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (fnDone()) return true;
    if (std::chrono::steady_clock::now() >= kUntil) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace ordantest
