/*
 * Creates message-only windows and checks which thread their messages reach, how window classes
 * are shared and when a class name is refused. A window belongs to the thread that creates it:
 * that thread runs the message loop and destroys the window, while other threads just post to its
 * handle. Objects using the same class name share one registered class, which lasts until the last
 * of their windows is destroyed.
 */
#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DebugMessageManager.h"
#include "MessageOnlyWindow.h"
#include "UiWindows.h"
#include "dllentry.h"

namespace {


// Records the messages its window receives and the thread they arrive on.
class RecordingWindow : public MessageOnlyWindow {
 public:
  // The vectors need no lock, as the calls arrive on the thread that owns the window. WM_APP + 1
  // is the tests' signal to end the message loop. The default procedure must still see the
  // messages: it answers WM_NCCREATE with success, without which no window would be created.
  LRESULT MessageOnlyWinProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    m_vMessages.push_back(uMsg);
    m_vThreads.push_back(std::this_thread::get_id());
    if (uMsg == WM_APP + 1) PostQuitMessage(0);
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }
  std::vector<UINT> m_vMessages;
  std::vector<std::thread::id> m_vThreads;
};

class MessageOnlyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
};

TEST_F(MessageOnlyWindowTest, MessagePostedFromAWorkerArrivesOnTheWindowsThread) {
  std::mutex mutex;
  std::condition_variable cv;
  HWND hwnd = nullptr;
  std::thread::id idOwner;
  RecordingWindow* poWindow = nullptr;
  std::thread owner([&] {
    RecordingWindow oWindow;
    oWindow.CreateMessageWindow(CXString(u"Runtime Test Window"));
    {
      // Handle and pointer are set under one lock, so the waiting test sees both or neither.
      std::lock_guard<std::mutex> lock(mutex);
      hwnd = oWindow.GetMessageWindowHandle();
      poWindow = &oWindow;
    }
    cv.notify_all();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // Has to run on the creating thread. WM_DESTROY and WM_NCDESTROY are sent straight to the
    // procedure, so they are recorded although the loop has ended.
    oWindow.DestroyMessageWindow();
    std::lock_guard<std::mutex> lock(mutex);
    idOwner = std::this_thread::get_id();
    EXPECT_EQ(oWindow.m_vMessages,
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_APP, WM_APP + 1, WM_DESTROY, WM_NCDESTROY}));
    for (const auto& id : oWindow.m_vThreads) EXPECT_EQ(id, idOwner);
    EXPECT_FALSE(oWindow.IsMessageWindowActive());
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers a notification that came before the wait began; the pointer serves as a
    // flag and is not followed.
    cv.wait(lock, [&] { return poWindow != nullptr; });
  }
  ASSERT_NE(hwnd, nullptr);
  std::thread worker([hwnd] {
    // Messages posted by one thread keep their order, so WM_APP is handled before the one that
    // ends the loop.
    EXPECT_TRUE(PostMessageW(hwnd, WM_APP, 1, 2));
    EXPECT_TRUE(PostMessageW(hwnd, WM_APP + 1, 0, 0));
  });
  worker.join();
  owner.join();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MessageOnlyWindowTest, ObjectsShareAClassNameAndTheLastOneUnregistersIt) {
  RecordingWindow oFirst;
  RecordingWindow oSecond;
  oFirst.CreateMessageWindow(CXString(u"Runtime Shared Class"));
  oSecond.CreateMessageWindow(CXString(u"Runtime Shared Class"));
  ASSERT_TRUE(oFirst.IsMessageWindowActive());
  ASSERT_TRUE(oSecond.IsMessageWindowActive());
  HWND hwndFirst = oFirst.GetMessageWindowHandle();
  // An object that already has a window keeps it, and the new name is ignored.
  oFirst.CreateMessageWindow(CXString(u"Another Name"));
  EXPECT_EQ(oFirst.GetMessageWindowHandle(), hwndFirst);

  oFirst.DestroyMessageWindow();
  EXPECT_FALSE(oFirst.IsMessageWindowActive());
  WNDCLASSEXW wc{};
  // The second window still uses the class, so the first object must leave it registered.
  EXPECT_TRUE(GetClassInfoExW(ghUtilitiesDllModule, u"Runtime Shared Class", &wc));
  oFirst.DestroyMessageWindow();  // no window: nothing happens
  oSecond.DestroyMessageWindow();
  EXPECT_FALSE(GetClassInfoExW(ghUtilitiesDllModule, u"Runtime Shared Class", &wc));
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"Failed Condition"), 0u);
}

LRESULT ForeignProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

TEST_F(MessageOnlyWindowTest, ClassOfTheSameNameWithAnotherProcedureIsRefused) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = ForeignProc;
  // The class must belong to the same module, or the names would not collide.
  wc.hInstance = ghUtilitiesDllModule;
  wc.lpszClassName = u"Runtime Foreign Class";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  RecordingWindow oWindow;
  oWindow.CreateMessageWindow(CXString(u"Runtime Foreign Class"));
  EXPECT_FALSE(oWindow.IsMessageWindowActive());
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"Message Only Window is registered but using a handler in a different process!!"),
            1u);
  // Succeeds only while the class is registered and has no windows, so the refused object neither
  // removed it nor left a window behind.
  EXPECT_TRUE(UnregisterClassW(u"Runtime Foreign Class", ghUtilitiesDllModule));
}

}  // namespace
