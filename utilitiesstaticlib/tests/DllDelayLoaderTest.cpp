// The delay-load hook of a loader of our own: what it refuses and how it
// reports in plain mode (message boxes) and in diagnostic mode, and the
// recording of what it bound. Loading from the module's folders is seen with
// a loaded module in the shared plug-in code's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodeModules.h"
#include "DllDelayLoader.h"
#include "FreshPlatformRoot.h"
#include "MessageBoxPresenter.h"
#include "RecordedReports.h"
#include "UiTypes.h"

using namespace recordedreports;

namespace {

// Box texts are only compared with this at their beginning, so more may follow it there.
constexpr char16_t kszNotSafe[] =
    u"XDliNotifyHook2: DllDelayLoader Fatal Error: A delay loaded dll has been accessed before "
    u"DllMain(DLL_PROCESS_ATTACH) has completed or SafeToDelayLoadNow() was not called at that point.";

// Replaces the platform's message box with a recorder, so that plain mode can be checked without a
// box waiting for a click, and gives each test a platform root of its own.
class DllDelayLoaderTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("delayload", u"tester", true));
    // The earlier presenter is kept because the lambda holds this fixture's address and must not
    // stay installed after the test.
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& r) {
      m_vBoxes.push_back(r);
      return IDOK;
    });
  }
  void TearDown() override {
    plat::SetMessageBoxPresenter(m_fnPrevious);
    m_oRoot.Leave();
  }
  // Fields other than the size and the name stay zero. The name is kept as a pointer, so the
  // caller's string has to outlive the notification.
  static DelayLoadInfo Info(LPCSTR pszDll) {
    DelayLoadInfo dli{};
    dli.cb = sizeof(dli);
    dli.szDll = pszDll;
    return dli;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  plat::MessageBoxPresenter m_fnPrevious;
  std::vector<plat::MessageBoxRequest> m_vBoxes;
};

// SafeToDelayLoadNow is deliberately not called on these loaders. The table shows what decides
// between box and report: a utilities library that is itself delay loaded and not yet bound, or a
// notification about that library, calls for a box.
TEST_F(DllDelayLoaderTest, BeforeProcessAttachEveryNotificationIsRefusedAndReported) {
  struct Case {
    const char* name;
    bool fUtilitiesLibraryDelayLoaded;
    LPCSTR pszDll;
    bool fBox;  // plain mode
  };
  // The last case spells the name in capitals, so it also expects the utilities library to be
  // recognised whatever the case of its letters.
  const Case kCases[] = {
      {"diagnostic mode", false, "flowplug.dll", false},
      {"utilities library not yet bound", true, "flowplug.dll", true},
      {"the utilities library itself", false, "TOOLBASE.dll", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearReports();
    m_vBoxes.clear();
    DllDelayLoader oLoader(c.fUtilitiesLibraryDelayLoaded);
    for (unsigned dliNotify : {dliStartProcessing, dliNotePreLoadLibrary, dliNoteEndProcessing}) {
      DelayLoadInfo dli = Info(c.pszDll);
      EXPECT_EQ(oLoader.NotifyHook(dliNotify, &dli), nullptr);
    }
    // Three notifications are sent per case, so each refusal has to show up exactly once, either
    // as a box or as a report, never as both.
    EXPECT_EQ(m_vBoxes.size(), c.fBox ? 3u : 0u);
    EXPECT_EQ(CountReports(kszNotSafe), c.fBox ? 0u : 3u);
    if (c.fBox) {
      // A search from the end that may only start at position 0 finds nothing but a prefix.
      EXPECT_EQ(m_vBoxes[0].strText.rfind(kszNotSafe, 0), 0u);
      EXPECT_EQ(m_vBoxes[0].strCaption, Str(CXString(c.pszDll)));
      EXPECT_EQ(m_vBoxes[0].uType, MB_SERVICE_NOTIFICATION | MB_SETFOREGROUND);
      // A service notification box must have no owner window.
      EXPECT_EQ(m_vBoxes[0].hwndOwner, nullptr);
    }
    EXPECT_TRUE(oLoader.GetLoadedLibraries().empty());
  }
}

TEST_F(DllDelayLoaderTest, OnlyTheNotificationBeforeLoadingIsServedAndANullNameIsReported) {
  DllDelayLoader oLoader;
  oLoader.SafeToDelayLoadNow();
  // The library does not exist, so a loader that acted on one of these would fail loudly; the
  // empty record below shows that it did not try.
  for (unsigned dliNotify : {dliStartProcessing, dliNotePreGetProcAddress, dliFailLoadLib, dliNoteEndProcessing}) {
    DelayLoadInfo dli = Info("absent.dll");
    EXPECT_EQ(oLoader.NotifyHook(dliNotify, &dli), nullptr);
  }
  EXPECT_EQ(GetDebugMessageManager().GetRecordedLines().size(), 0u);

  DelayLoadInfo dli = Info(nullptr);
  EXPECT_EQ(oLoader.NotifyHook(dliNotePreLoadLibrary, &dli), nullptr);
  // One call leaves two reports, the failed condition and the message.
  EXPECT_EQ(CountReports(u"(0 != pdli->szDll)"), 1u);
  EXPECT_EQ(CountReports(u"Null pointer received for dll name!  This should never occur."), 1u);

  // The utilities library is said to be delay loaded and is never bound here, so this loader stays
  // in plain mode.
  DllDelayLoader oPlainLoader(true);
  oPlainLoader.SafeToDelayLoadNow();
  EXPECT_EQ(oPlainLoader.NotifyHook(dliNotePreLoadLibrary, &dli), nullptr);
  ASSERT_EQ(m_vBoxes.size(), 1u);
  EXPECT_EQ(m_vBoxes[0].strText, u"Null pointer received for dll name!  This should never occur.");
  EXPECT_EQ(m_vBoxes[0].strCaption, u"Error") << "no caption of its own: the platform's";
}

TEST_F(DllDelayLoaderTest, ALibraryFoundNowhereThrowsInDiagnosticModeAndShowsABoxInPlainMode) {
  DllDelayLoader oLoader;
  oLoader.SafeToDelayLoadNow();
  DelayLoadInfo dli = Info("absent.dll");
  // MessageOf gives the text of the exception that the call throws. Only its beginning is
  // compared, up to the blank line.
  const std::u16string strMessage = MessageOf([&] { oLoader.NotifyHook(dliNotePreLoadLibrary, &dli); });
  EXPECT_EQ(strMessage.rfind(u"Failed to load absent.dll. Make sure the DLL exists, is valid, and that you have "
                             u"included the following on the linker command line: /DELAYLOAD:absent.dll "
                             u"/DELAY:UNLOAD\r\n\r\n",
                             0),
            0u)
      << Narrow(strMessage);
  EXPECT_EQ(CountReports(u"(0 != hLib)"), 1u);
  EXPECT_EQ(CountReports(u"\\3\\absent.dll."), 1u) << "the last path tried";
  EXPECT_EQ(CountReports(u"*Throwing* ExceptionDelayLoadDllLoadFailure: Failed to load absent.dll."), 1u);

  // The diagnostic half has left reports, which would spoil the count of zero at the end.
  ClearReports();
  DllDelayLoader oPlainLoader(true);
  oPlainLoader.SafeToDelayLoadNow();
  // The same failure does not throw in plain mode: the hook returns null after the box, whose text
  // is fixed and whose caption names the path.
  EXPECT_EQ(oPlainLoader.NotifyHook(dliNotePreLoadLibrary, &dli), nullptr);
  ASSERT_EQ(m_vBoxes.size(), 1u);
  EXPECT_EQ(m_vBoxes[0].strText, u"Delay load of DLL failed during LoadLibrary");
  const std::u16string strSuffix = u"\\3\\absent.dll";
  // A caption shorter than the suffix would make the subtraction below wrap and substr throw, so
  // the test stops here instead.
  ASSERT_GE(m_vBoxes[0].strCaption.size(), strSuffix.size());
  EXPECT_EQ(m_vBoxes[0].strCaption.substr(m_vBoxes[0].strCaption.size() - strSuffix.size()), strSuffix);
  EXPECT_EQ(GetDebugMessageManager().GetRecordedLines().size(), 0u);
}

TEST_F(DllDelayLoaderTest, ALibraryInTheProcessIsTakenAndRecordedOnce) {
  // The utilities library is in the process already; each notification takes
  // a reference of its own.
  DllDelayLoader oLoader(true);
  oLoader.SafeToDelayLoadNow();
  // The library is in the process, but this loader has not bound it yet, and only that counts
  // here.
  EXPECT_FALSE(oLoader.IsUtilitiesLibraryLoaded());
  std::vector<HMODULE> vTaken;
  for (int i = 0; i < 2; ++i) {
    DelayLoadInfo dli = Info("toolbase.dll");
    vTaken.push_back(oLoader.NotifyHook(dliNotePreLoadLibrary, &dli));
  }
  ASSERT_NE(vTaken[0], nullptr);
  EXPECT_EQ(vTaken[1], vTaken[0]);
  EXPECT_EQ(vTaken[0], GetModuleHandleA("toolbase.dll"));
  // Two notifications took two references but made one entry.
  EXPECT_EQ(oLoader.GetLoadedLibraries(), std::vector<std::string>{"toolbase.dll"});
  EXPECT_TRUE(oLoader.IsUtilitiesLibraryLoaded());
  EXPECT_TRUE(m_vBoxes.empty());
  // Gives back both references. GetModuleHandleA above took none, so there is no third to release.
  for (HMODULE h : vTaken) EXPECT_TRUE(FreeLibrary(h));
}

}  // namespace
