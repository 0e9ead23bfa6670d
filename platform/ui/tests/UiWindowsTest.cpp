/*
 * Exercises window classes, message queues, sends between threads, window text and message boxes.
 * Many tests register a class with RecordingProc, which logs into g_vSeen, and call TakeSeen to
 * empty that log just before the step they measure. WindowThread supplies a second thread with its
 * own window and message loop. Classes outlive a test, so tests unregister theirs at the end, and
 * only after the windows are gone, because a class with windows is refused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "UiWindows.h"

namespace {

// Records what a window procedure saw, per process, for the tests below.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Taken inside the procedure, so a test can prove on which thread a message was handled.
  std::thread::id thread;
};
std::mutex g_mutexSeen;
std::vector<Seen> g_vSeen;

HINSTANCE const khUiWindowsInstance = reinterpret_cast<HINSTANCE>(0x5000);

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    // The lock ends with this block, before DefWindowProcW runs. The default handling of WM_CLOSE
    // destroys the window and so enters this procedure again; a lock still held would then block
    // the thread on itself.
    std::lock_guard<std::mutex> lock(g_mutexSeen);
    g_vSeen.push_back(Seen{hwnd, message, wParam, lParam, std::this_thread::get_id()});
  }
  // A result computed from the input lets a sender check that the answer really came back: 21
  // gives 42.
  if (message == WM_USER + 1) return static_cast<LRESULT>(wParam * 2);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::vector<Seen> TakeSeen() {
  std::lock_guard<std::mutex> lock(g_mutexSeen);
  std::vector<Seen> v;
  // Reading and emptying happen under one lock, so an entry added by another thread lands either
  // in this result or in the next.
  v.swap(g_vSeen);
  return v;
}

// Keeps the order of arrival and leaves out other windows' messages.
std::vector<UINT> Messages(const std::vector<Seen>& rv, HWND hwnd) {
  std::vector<UINT> v;
  for (const Seen& s : rv)
    if (s.hwnd == hwnd) v.push_back(s.message);
  return v;
}

WNDCLASSEXW ClassOf(LPCWSTR pszName, WNDPROC pfn) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = pfn;
  wc.hInstance = khUiWindowsInstance;
  wc.lpszClassName = pszName;
  return wc;
}

class UiWindowsTest : public ::testing::Test {
 protected:
  // The log is global, so entries left by an earlier test are thrown away here.
  void SetUp() override { TakeSeen(); }
  HWND MakeMessageWindow(LPCWSTR pszClass, LPVOID pParam = nullptr) {
    // HWND_MESSAGE makes a message-only window, which is not shown and takes no part in the
    // desktop's window list.
    return CreateWindowExW(0, pszClass, nullptr, 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, khUiWindowsInstance, pParam);
  }
};

TEST_F(UiWindowsTest, ClassRegistrationFollowsNameModuleAndWindowCount) {
  WNDCLASSEXW wc = ClassOf(u"Ui Test Class", RecordingProc);
  const ATOM atom = RegisterClassExW(&wc);
  ASSERT_NE(atom, 0);

  // Names are compared without regard to case, so this is a duplicate within the same module.
  WNDCLASSEXW wcOtherCase = ClassOf(u"UI TEST CLASS", RecordingProc);
  EXPECT_EQ(RegisterClassExW(&wcOtherCase), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  WNDCLASSEXW wcOtherModule = ClassOf(u"Ui Test Class", DefWindowProcW);
  // The module is part of the key: the same name under another instance is a separate class with
  // its own procedure, as the two lookups below confirm.
  wcOtherModule.hInstance = reinterpret_cast<HINSTANCE>(0x6000);
  EXPECT_NE(RegisterClassExW(&wcOtherModule), 0);

  WNDCLASSEXW info{};
  ASSERT_NE(GetClassInfoExW(khUiWindowsInstance, u"ui test class", &info), 0);
  EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
  ASSERT_NE(GetClassInfoExW(wcOtherModule.hInstance, u"Ui Test Class", &info), 0);
  EXPECT_EQ(info.lpfnWndProc, &DefWindowProcW);

  WNDCLASSEXW wcBadSize = ClassOf(u"Ui Bad Size", RecordingProc);
  wcBadSize.cbSize = 48;
  EXPECT_EQ(RegisterClassExW(&wcBadSize), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // The class is found by its atom here. While this window lives, the class cannot be
  // unregistered; after DestroyWindow it can, once, and the other module's class is still there to
  // be removed separately.
  HWND hwnd = MakeMessageWindow(MAKEINTATOM(atom));
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(UnregisterClassW(u"Ui Test Class", khUiWindowsInstance));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_TRUE(UnregisterClassW(u"Ui Test Class", khUiWindowsInstance));
  EXPECT_FALSE(UnregisterClassW(u"Ui Test Class", khUiWindowsInstance));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_TRUE(UnregisterClassW(u"Ui Test Class", wcOtherModule.hInstance));

  EXPECT_EQ(MakeMessageWindow(u"Ui Test Class"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(UiWindowsTest, LifeMessagesAndProperties) {
  WNDCLASSEXW wc = ClassOf(u"Ui Life", RecordingProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  int iParam = 0;
  HWND hwnd = MakeMessageWindow(u"Ui Life", &iParam);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(IsWindow(hwnd));

  std::vector<Seen> vSeen = TakeSeen();
  ASSERT_EQ(Messages(vSeen, hwnd), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));

  // The property holds the bare pointer. Its name is matched without case, so "mow", "MOW" and
  // "Mow" are one entry, and RemovePropW hands back the value it removes.
  EXPECT_TRUE(SetPropW(hwnd, u"mow", &iParam));
  EXPECT_EQ(GetPropW(hwnd, u"MOW"), &iParam);
  EXPECT_EQ(GetPropW(hwnd, u"other"), nullptr);
  EXPECT_EQ(RemovePropW(hwnd, u"Mow"), &iParam);
  EXPECT_EQ(GetPropW(hwnd, u"mow"), nullptr);
  EXPECT_EQ(RemovePropW(hwnd, u"mow"), nullptr);

  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(Messages(TakeSeen(), hwnd), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(hwnd));
  // From here on the handle is stale: destroying, setting a property and posting must all fail.
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(SetPropW(hwnd, u"mow", &iParam));
  EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_TRUE(UnregisterClassW(u"Ui Life", khUiWindowsInstance));
}

// The creation parameter reaches WM_NCCREATE; a refusal there creates nothing.
LPVOID g_pCreateParam = nullptr;
LRESULT RefusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // Returns without calling RecordingProc, so WM_NCCREATE does not appear in the log.
    g_pCreateParam = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
    return FALSE;
  }
  return RecordingProc(hwnd, message, wParam, lParam);
}

TEST_F(UiWindowsTest, RefusedCreationLeavesNoWindow) {
  WNDCLASSEXW wc = ClassOf(u"Ui Refusing", RefusingProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  int iParam = 0;
  EXPECT_EQ(MakeMessageWindow(u"Ui Refusing", &iParam), nullptr);
  EXPECT_EQ(g_pCreateParam, &iParam);
  std::vector<Seen> vSeen = TakeSeen();
  // The refusal skips WM_CREATE and WM_DESTROY, which leaves WM_NCDESTROY as the single recorded
  // message.
  ASSERT_EQ(vSeen.size(), 1u);
  EXPECT_EQ(vSeen[0].message, static_cast<UINT>(WM_NCDESTROY));
  EXPECT_TRUE(UnregisterClassW(u"Ui Refusing", khUiWindowsInstance));
}

TEST_F(UiWindowsTest, PostedMessageArrivesOnTheOwnerThreadInOrder) {
  WNDCLASSEXW wc = ClassOf(u"Ui Posting", RecordingProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND hwnd = MakeMessageWindow(u"Ui Posting");
  ASSERT_NE(hwnd, nullptr);
  TakeSeen();

  std::thread worker([&] {
    for (WPARAM i = 0; i < 100; ++i) EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 2, i, 0));
    // Posted last, so it is handled after the hundred numbered messages and ends the loop below.
    EXPECT_TRUE(PostMessageW(hwnd, WM_CLOSE, 0, 0));
  });
  MSG msg;
  // IsWindow is checked before each wait. Once WM_CLOSE has destroyed the window nothing more is
  // posted, and another GetMessageW would wait forever.
  while (IsWindow(hwnd) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  worker.join();

  std::vector<Seen> vSeen = TakeSeen();
  std::vector<WPARAM> vOrder;
  for (const Seen& s : vSeen) {
    EXPECT_EQ(s.thread, std::this_thread::get_id());
    if (s.message == WM_USER + 2) vOrder.push_back(s.wParam);
  }
  ASSERT_EQ(vOrder.size(), 100u);
  for (WPARAM i = 0; i < 100; ++i) EXPECT_EQ(vOrder[i], i);
  EXPECT_FALSE(IsWindow(hwnd));  // WM_CLOSE went to DefWindowProcW
  EXPECT_TRUE(UnregisterClassW(u"Ui Posting", khUiWindowsInstance));
}

TEST_F(UiWindowsTest, FiltersQuitAndThreadMessages) {
  WNDCLASSEXW wc = ClassOf(u"Ui Filters", RecordingProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND hwnd = MakeMessageWindow(u"Ui Filters");
  ASSERT_NE(hwnd, nullptr);

  // The wParam values 1, 2 and 3 tell the messages apart. They are queued as +10, +20, +30 and
  // then quit with code 7, but the filters below take them out as +30, +10, +20 and quit.
  EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 10, 1, 0));
  EXPECT_TRUE(PostMessageW(nullptr, WM_USER + 20, 2, 0));
  EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 30, 3, 0));
  PostQuitMessage(7);

  MSG msg;
  // Thread messages only.
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 20));
  EXPECT_EQ(msg.hwnd, nullptr);
  // A range skips earlier messages and keeps them.
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_USER + 25, WM_USER + 35, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 10));
  // Stamped when posted; the thread's message time is the last one taken.
  EXPECT_NE(msg.time, 0u);
  EXPECT_EQ(GetMessageTime(), static_cast<LONG>(msg.time));
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 20));
  EXPECT_EQ(DispatchMessageW(&msg), 0);  // no window, no procedure
  // Quit comes last.
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  // The quit was used up by the GetMessageW above and is not reported a second time.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

  // Messages posted to a window that is then destroyed are dropped.
  EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 40, 0, 0));
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // An invalid window gives -1, not 0, which is why the message loops here test for a result above
  // 0.
  EXPECT_EQ(GetMessageW(&msg, hwnd, 0, 0), -1);
  EXPECT_TRUE(UnregisterClassW(u"Ui Filters", khUiWindowsInstance));
}

TEST_F(UiWindowsTest, TranslateMessagePostsCharacters) {
  // The key code is the capital letter, but with no Shift held the character posted is the small
  // one. With a null window it goes to the thread's own queue.
  MSG key{nullptr, WM_KEYDOWN, 'Q', 1, 0, POINT{0, 0}, 0};
  EXPECT_TRUE(TranslateMessage(&key));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(u'q'));
  MSG other{nullptr, WM_USER, 0, 0, 0, POINT{0, 0}, 0};
  EXPECT_FALSE(TranslateMessage(&other));
}

// Runs a window on a thread of its own until told to stop.
class WindowThread {
 public:
  // The class must be registered beforehand, because the constructor returns only once the window
  // handle is set. After that, Handle and the thread id are ready for use.
  explicit WindowThread(LPCWSTR pszClass) {
    m_thread = std::thread([this, pszClass] {
      HWND hwnd =
          CreateWindowExW(0, pszClass, nullptr, 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, khUiWindowsInstance, nullptr);
      {
        // The handle and thread id are set together under the lock, so the waiting constructor
        // sees both or neither.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hwnd = hwnd;
        m_dwThreadId = GetWindowThreadProcessId(hwnd, nullptr);
      }
      m_cv.notify_all();
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      // Done on this thread because a window can be destroyed only by the thread that owns it.
      if (m_fDestroyBeforeExit) DestroyWindow(hwnd);
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [this] { return m_hwnd != nullptr; });
  }
  ~WindowThread() { Stop(); }
  void Stop() {
    // Makes a second call harmless, as when a test calls Stop and the destructor calls it again.
    if (!m_thread.joinable()) return;
    // WM_QUIT makes GetMessageW return 0, which ends the loop so that the join can finish.
    PostThreadMessageW(m_dwThreadId, WM_QUIT, 0, 0);
    m_thread.join();
  }
  // Still returns the old handle after Stop, which lets tests check that the window is gone.
  HWND Handle() const { return m_hwnd; }
  // Becomes the empty id once the thread is joined, so copy it before Stop.
  std::thread::id Id() const { return m_thread.get_id(); }
  // Read after the loop ends, so set it before Stop. When false, the window is left for the end of
  // the thread to clean up.
  bool m_fDestroyBeforeExit = true;

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  HWND m_hwnd = nullptr;
  DWORD m_dwThreadId = 0;
  std::thread m_thread;
};

TEST_F(UiWindowsTest, SendToAnotherThreadRunsThereAndReturnsTheResult) {
  WNDCLASSEXW wc = ClassOf(u"Ui Sending", RecordingProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  WindowThread other(u"Ui Sending");
  const std::thread::id idOther = other.Id();
  TakeSeen();

  // The sender waits until the other thread runs the procedure from within its GetMessageW call.
  EXPECT_EQ(SendMessageW(other.Handle(), WM_USER + 1, 21, 0), 42);
  std::vector<Seen> vSeen = TakeSeen();
  ASSERT_EQ(vSeen.size(), 1u);
  EXPECT_EQ(vSeen[0].thread, idOther);

  // The other thread may not destroy a window it does not own.
  EXPECT_FALSE(DestroyWindow(other.Handle()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  other.Stop();
  EXPECT_FALSE(IsWindow(other.Handle()));
  EXPECT_TRUE(UnregisterClassW(u"Ui Sending", khUiWindowsInstance));
}

// Two threads sending to each other at once: each handles the other's
// message while it waits for its own reply.
HWND g_hwndPeer = nullptr;
LRESULT PingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 5) {
    // With wParam 1 the peer is sent 0 and answers 100, so this returns 101.
    if (wParam > 0) return 1 + SendMessageW(g_hwndPeer, WM_USER + 6, wParam - 1, 0);
    return 1;
  }
  if (message == WM_USER + 6) return 100;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(UiWindowsTest, NestedSendsBetweenThreadsDoNotBlock) {
  WNDCLASSEXW wc = ClassOf(u"Ui Ping", PingProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND hwndHere = MakeMessageWindow(u"Ui Ping");
  ASSERT_NE(hwndHere, nullptr);
  // Set before the second thread starts, so PingProc finds it there.
  g_hwndPeer = hwndHere;
  WindowThread other(u"Ui Ping");
  // The other thread's window sends back to ours while we wait.
  EXPECT_EQ(SendMessageW(other.Handle(), WM_USER + 5, 1, 0), 101);
  other.Stop();
  EXPECT_TRUE(DestroyWindow(hwndHere));
  EXPECT_TRUE(UnregisterClassW(u"Ui Ping", khUiWindowsInstance));
}

TEST_F(UiWindowsTest, EndingThreadReleasesItsWindowsAndQueue) {
  WNDCLASSEXW wc = ClassOf(u"Ui Ending", RecordingProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  DWORD dwThreadId = 0;
  HWND hwnd = nullptr;
  {
    WindowThread other(u"Ui Ending");
    // The closing brace stops and joins the thread with its window still alive, so thread exit has
    // to release it.
    other.m_fDestroyBeforeExit = false;
    hwnd = other.Handle();
    dwThreadId = GetWindowThreadProcessId(hwnd, nullptr);
  }
  EXPECT_FALSE(IsWindow(hwnd));
  // A live window would have answered 2.
  EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 1, 0), 0);
  EXPECT_FALSE(PostThreadMessageW(dwThreadId, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  EXPECT_TRUE(UnregisterClassW(u"Ui Ending", khUiWindowsInstance));
}

TEST_F(UiWindowsTest, DestroyingAParentDestroysItsChildrenFirstToLast) {
  WNDCLASSEXW wc = ClassOf(u"Ui Family", RecordingProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND hwndParent =
      CreateWindowExW(0, u"Ui Family", nullptr, 0, 0, 0, 10, 10, nullptr, nullptr, khUiWindowsInstance, nullptr);
  ASSERT_NE(hwndParent, nullptr);
  // The style is 0, not WS_CHILD; passing hwndParent is enough to tie the two together.
  HWND hwndChild =
      CreateWindowExW(0, u"Ui Family", nullptr, 0, 0, 0, 5, 5, hwndParent, nullptr, khUiWindowsInstance, nullptr);
  ASSERT_NE(hwndChild, nullptr);
  TakeSeen();
  EXPECT_TRUE(DestroyWindow(hwndParent));
  std::vector<std::pair<HWND, UINT>> vOrder;
  for (const Seen& s : TakeSeen()) vOrder.emplace_back(s.hwnd, s.message);
  // WM_DESTROY reaches the parent while its child still exists; WM_NCDESTROY reaches the parent
  // only after the child is completely gone.
  EXPECT_EQ(vOrder, (std::vector<std::pair<HWND, UINT>>{{hwndParent, WM_DESTROY},
                                                        {hwndChild, WM_DESTROY},
                                                        {hwndChild, WM_NCDESTROY},
                                                        {hwndParent, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(hwndChild));
  EXPECT_TRUE(UnregisterClassW(u"Ui Family", khUiWindowsInstance));
}

}  // namespace

#include "MessageBoxPresenter.h"

namespace {

// Adds nothing of its own, so the text tested below is what DefWindowProcW stores.
LRESULT TextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(UiWindowTextTest, DefaultProcedureKeepsTheTextAcrossThreads) {
  WNDCLASSEXW wc = ClassOf(u"Ui Text", TextProc);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND hwndParent =
      CreateWindowExW(0, u"Ui Text", u"Parent title", 0, 0, 0, 10, 10, nullptr, nullptr, khUiWindowsInstance, nullptr);
  ASSERT_NE(hwndParent, nullptr);
  HWND hwndChild =
      CreateWindowExW(0, u"Ui Text", nullptr, 0, 0, 0, 5, 5, hwndParent, nullptr, khUiWindowsInstance, nullptr);
  ASSERT_NE(hwndChild, nullptr);
  EXPECT_EQ(GetParent(hwndChild), hwndParent);
  EXPECT_EQ(GetParent(hwndParent), nullptr);

  WCHAR szText[8];
  EXPECT_EQ(GetWindowTextW(hwndChild, szText, 8), 0);
  EXPECT_EQ(GetWindowTextLengthW(hwndParent), 12);
  // Cut to the buffer, always terminated.
  EXPECT_EQ(GetWindowTextW(hwndParent, szText, 8), 7);
  EXPECT_EQ(std::u16string(szText), u"Parent ");
  EXPECT_TRUE(SetWindowTextW(hwndChild, u"Child"));
  std::atomic<bool> fDone{false};
  std::thread other([&] {
    WCHAR szOther[16];
    EXPECT_EQ(GetWindowTextW(hwndChild, szOther, 16), 5);
    EXPECT_EQ(std::u16string(szOther), u"Child");
    // Set before the WM_NULL post, which only wakes the waiting GetMessageW. In the opposite order
    // the loop could wake, still see false and wait again with nothing left to come.
    fDone = true;
    PostMessageW(hwndChild, WM_NULL, 0, 0);
  });
  // The other thread's request is handled while this thread waits for messages.
  MSG msg;
  while (!fDone && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  other.join();
  EXPECT_TRUE(DestroyWindow(hwndParent));
  EXPECT_EQ(GetWindowTextW(hwndChild, szText, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_TRUE(UnregisterClassW(u"Ui Text", khUiWindowsInstance));
}

TEST(UiMessageBoxTest, HeadlessAnswersTheDefaultButtonAndPresenterSeesEveryBox) {
  // Without a presenter the default button decides. MB_YESNO has just two buttons, so
  // MB_DEFBUTTON3 points past them and the first one, IDYES, is the answer.
  const struct {
    UINT uType;
    int iAnswer;
  } kaCases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                 {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                 {MB_YESNO | MB_ICONQUESTION, IDYES},
                 {MB_YESNO | MB_DEFBUTTON3, IDYES},
                 {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                 {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE}};
  for (const auto& c : kaCases)
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"title", c.uType), c.iAnswer) << c.uType;

  std::vector<plat::MessageBoxRequest> vSeen;
  // The callback holds vSeen by reference, so it must be taken out again before this test returns.
  // It answers IDNO, which differs from the headless default of IDYES and so proves where the
  // answer came from.
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& r) {
    vSeen.push_back(r);
    return IDNO;
  });
  EXPECT_EQ(MessageBoxW(nullptr, u"Delete?", u"Phone book", MB_YESNO | MB_TASKMODAL), IDNO);
  plat::SetMessageBoxPresenter(nullptr);
  ASSERT_EQ(vSeen.size(), 1u);
  EXPECT_EQ(vSeen[0].strText, u"Delete?");
  EXPECT_EQ(vSeen[0].strCaption, u"Phone book");
  EXPECT_EQ(vSeen[0].uType, MB_YESNO | MB_TASKMODAL);
  // With the presenter cleared, the default button answers again.
  EXPECT_EQ(MessageBoxW(nullptr, u"again", u"t", MB_YESNO), IDYES);
}

// Without a presenter the box is one line on standard error that starts
// with the program's name, as the program's own lines do.
TEST(UiMessageBoxTest, AHeadlessBoxIsALineAfterTheProgramsName) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxW(nullptr, u"The device does not answer.", u"Job Status", MB_OK), IDOK);
  // The line is program name, caption and text joined by colons. The name is that of the test
  // program, so renaming it changes this expectation.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "platui_tests: Job Status: The device does not answer.\n");
}

}  // namespace
