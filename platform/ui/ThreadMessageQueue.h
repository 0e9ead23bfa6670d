#pragma once
// The message queue of one thread: posted messages in arrival order, messages
// sent from other threads waiting for this thread to handle them, and the
// quit request.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "UiTypes.h"

class ThreadMessageQueue;

// A message sent from one thread to a window of another; the sender waits
// until the owner thread has handled it (or can no longer).
struct SentMessage {
  enum class Kind { Message, DestroyWindow };
  Kind eKind = Kind::Message;
  HWND hwnd = nullptr;
  UINT uMsg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::shared_ptr<ThreadMessageQueue> spSenderQueue;
  // Written once by the handling side, under the sender queue's lock.
  LRESULT lResult = 0;
  bool fDone = false;
};

class ThreadMessageQueue {
 public:
  explicit ThreadMessageQueue(DWORD dwThreadId) : m_dwThreadId(dwThreadId) {}

  DWORD GetThreadId() const { return m_dwThreadId; }

  // False once the thread has ended.
  bool Post(const MSG& krMsg);
  bool Send(const std::shared_ptr<SentMessage>& krspMessage);
  void PostQuit(int nExitCode);

  // The next message sent to this thread, or null.
  std::shared_ptr<SentMessage> TakeSent();

  // A posted message that passes the filter, or the quit message when none
  // does and quit was asked. `ruGeneration` receives the queue's change count
  // as seen, for WaitForChange.
  bool FindPosted(MSG& rMsg, HWND hwndFilter, UINT uMin, UINT uMax, bool fRemove,
                  unsigned long long& ruGeneration);

  // Blocks until a message is sent to this thread or the change count moves.
  void WaitForChange(unsigned long long uGeneration);

  // Blocks until the reply has come or a message is sent to this thread;
  // answers whether the reply has come.
  bool WaitForReplyOrSent(const SentMessage& krWaiting);

  // Marks a sent message handled and wakes its sender.
  static void Complete(SentMessage& rMessage, LRESULT lResult);

  // Drops the posted messages of a destroyed window.
  void PurgeWindow(HWND hwnd);

  // The thread ends: refuse new messages and release every waiting sender.
  void Close();

 private:
  static bool PassesFilter(const MSG& krMsg, HWND hwndFilter, UINT uMin, UINT uMax);

  const DWORD m_dwThreadId;
  std::mutex m_mutex;
  std::condition_variable m_cvChanged;
  std::deque<MSG> m_dqPosted;
  std::deque<std::shared_ptr<SentMessage>> m_dqSent;
  unsigned long long m_uGeneration = 0;
  bool m_fQuit = false;
  int m_nQuitCode = 0;
  bool m_fClosed = false;
};
