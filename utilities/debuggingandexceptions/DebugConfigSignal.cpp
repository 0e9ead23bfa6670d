#include "DebugConfigSignal.h"

#include <condition_variable>
#include <mutex>

namespace {

// Signals are few and rarely set; one lock and one condition serve them all,
// which makes waiting for several at once simple.
struct SignalState {
  std::mutex mutex;
  std::condition_variable changed;
};

SignalState& State() {
  static SignalState* s_pState = new SignalState;  // outlives every static signal
  return *s_pState;
}

}  // namespace

DebugConfigSignal::DebugConfigSignal(bool fManualReset, const CXString& krcsName)
    : m_fManualReset(fManualReset), m_fSet(false), m_csName(krcsName) {}

DebugConfigSignal::~DebugConfigSignal() = default;

void DebugConfigSignal::Set() {
  SignalState& rState = State();
  {
    std::lock_guard<std::mutex> oLock(rState.mutex);
    m_fSet = true;
  }
  rState.changed.notify_all();
}

void DebugConfigSignal::Reset() {
  std::lock_guard<std::mutex> oLock(State().mutex);
  m_fSet = false;
}

bool DebugConfigSignal::IsSet() const {
  std::lock_guard<std::mutex> oLock(State().mutex);
  return m_fSet;
}

int DebugConfigSignal::WaitForAny(DebugConfigSignal* const* ppoSignals, int cSignals) {
  if (ppoSignals == nullptr || cSignals <= 0) return -1;
  for (int i = 0; i < cSignals; ++i) {
    if (ppoSignals[i] == nullptr) return -1;
  }
  SignalState& rState = State();
  std::unique_lock<std::mutex> oLock(rState.mutex);
  for (;;) {
    for (int i = 0; i < cSignals; ++i) {
      DebugConfigSignal* poSignal = ppoSignals[i];
      if (poSignal->m_fSet) {
        if (!poSignal->m_fManualReset) poSignal->m_fSet = false;
        return i;
      }
    }
    rState.changed.wait(oLock);
  }
}
