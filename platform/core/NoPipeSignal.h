#pragma once
// A write to a peer that has gone (a socket or pipe whose other end closed)
// raises SIGPIPE, which would end the caller. While one of these lives, the
// signal is held back on the calling thread and one raised meanwhile is
// taken, so the writes see only their failure; the thread's own mask and
// any SIGPIPE already pending before stay as they were.
#include <pthread.h>
#include <signal.h>
#include <time.h>

namespace plat {

class NoPipeSignal {
 public:
  NoPipeSignal() {
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    sigset_t pending;
    m_fWasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    m_fHeld = pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old) == 0;
  }
  ~NoPipeSignal() {
    if (!m_fHeld) return;
    sigset_t pending;
    if (!m_fWasPending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      const timespec kNoWait{0, 0};
      sigtimedwait(&m_pipe, nullptr, &kNoWait);
    }
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
  }
  NoPipeSignal(const NoPipeSignal&) = delete;
  NoPipeSignal& operator=(const NoPipeSignal&) = delete;

 private:
  sigset_t m_pipe;
  sigset_t m_old;
  bool m_fWasPending = false;
  bool m_fHeld = false;
};

}  // namespace plat
