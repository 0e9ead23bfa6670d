/*
 * Passes messages between threads through one mutex and one condition variable per queue. Posted
 * messages are searched by filter, sent ones are taken in order, and a sender sleeps on its own
 * queue until Complete writes the reply there. A reader calls FindPosted and hands the generation
 * it got to WaitForChange.
 */
#include "ThreadMessageQueue.h"

bool ThreadMessageQueue::Post(const MSG& krMsg) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_fClosed) return false;
  m_dqPosted.push_back(krMsg);
  ++m_uGeneration;
  m_cvChanged.notify_all();
  return true;
}

// The generation stays as it is, because both waits test m_dqSent directly.
bool ThreadMessageQueue::Send(const std::shared_ptr<SentMessage>& krspMessage) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_fClosed) return false;
  m_dqSent.push_back(krspMessage);
  m_cvChanged.notify_all();
  return true;
}

// Quit is a flag, not a queued message; a second call before it is fetched replaces the exit code.
void ThreadMessageQueue::PostQuit(int nExitCode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_fQuit = true;
  m_nQuitCode = nExitCode;
  ++m_uGeneration;
  m_cvChanged.notify_all();
}

std::shared_ptr<SentMessage> ThreadMessageQueue::TakeSent() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_dqSent.empty()) return nullptr;
  std::shared_ptr<SentMessage> sp = std::move(m_dqSent.front());
  m_dqSent.pop_front();
  return sp;
}

bool ThreadMessageQueue::PassesFilter(const MSG& krMsg, HWND hwndFilter, UINT uMin, UINT uMax) {
  // A filter of -1 asks for thread messages only.
  if (hwndFilter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
    if (krMsg.hwnd != nullptr) return false;
  } else if (hwndFilter != nullptr && krMsg.hwnd != hwndFilter) {
    return false;
  }
  if (uMin == 0 && uMax == 0) return true;
  return krMsg.message >= uMin && krMsg.message <= uMax;
}

bool ThreadMessageQueue::FindPosted(MSG& rMsg, HWND hwndFilter, UINT uMin, UINT uMax, bool fRemove,
                                    unsigned long long& ruGeneration) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Read under the same lock as the search: a message posted after a failed search moves the
  // count, so WaitForChange returns at once instead of missing it.
  ruGeneration = m_uGeneration;
  for (auto it = m_dqPosted.begin(); it != m_dqPosted.end(); ++it) {
    if (!PassesFilter(*it, hwndFilter, uMin, uMax)) continue;
    rMsg = *it;
    if (fRemove) m_dqPosted.erase(it);
    return true;
  }
  // Quit comes after the matching posted messages and ignores the filter.
  if (m_fQuit) {
    rMsg = MSG{};
    rMsg.message = WM_QUIT;
    rMsg.wParam = static_cast<WPARAM>(static_cast<LONG_PTR>(m_nQuitCode));
    if (fRemove) m_fQuit = false;
    return true;
  }
  return false;
}

void ThreadMessageQueue::WaitForChange(unsigned long long uGeneration) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_cvChanged.wait(lock, [&] { return !m_dqSent.empty() || m_uGeneration != uGeneration; });
}

bool ThreadMessageQueue::WaitForReplyOrSent(const SentMessage& krWaiting) {
  // The reply is written under this queue's lock, the sender's own.
  std::unique_lock<std::mutex> lock(m_mutex);
  // Waking for sent messages lets a waiting sender serve others; otherwise two threads sending to
  // each other would block forever.
  m_cvChanged.wait(lock, [&] { return krWaiting.fDone || !m_dqSent.empty(); });
  return krWaiting.fDone;
}

// Locks the sender's queue, not the handler's, since the sender waits there.
void ThreadMessageQueue::Complete(SentMessage& rMessage, LRESULT lResult) {
  ThreadMessageQueue& rSender = *rMessage.spSenderQueue;
  std::lock_guard<std::mutex> lock(rSender.m_mutex);
  rMessage.lResult = lResult;
  rMessage.fDone = true;
  rSender.m_cvChanged.notify_all();
}

void ThreadMessageQueue::PurgeWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_dqPosted.begin(); it != m_dqPosted.end();) {
    if (it->hwnd == hwnd)
      it = m_dqPosted.erase(it);
    else
      ++it;
  }
}

void ThreadMessageQueue::Close() {
  std::deque<std::shared_ptr<SentMessage>> dqPending;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fClosed = true;
    m_dqPosted.clear();
    dqPending.swap(m_dqSent);
  }
  // Done after the lock is released: Complete locks another queue, and two queues closing together
  // could otherwise block each other.
  for (auto& sp : dqPending) Complete(*sp, 0);
}
