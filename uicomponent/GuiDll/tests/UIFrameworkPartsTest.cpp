/*
 * Exercises the dialog procedures, event processor, tabs, controls and off-tabs of the UI library
 * against hidden real windows and a model built by UiModelFixture. The usual path is to create a
 * parent window, build the object on it, feed it messages through SendMessageW or straight into
 * handleMessage, and then read back text, flags or recorded effects. Message boxes, shell
 * executions, beeps and dump reports go to recorders that are shared between tests, so a test
 * empties the recorder it uses before the step it measures. Controls are built on a parent that
 * must exist first, and the test destroys that parent at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "Clipboard.h"
#include "PlatformGlobalMemory.h"
#include "UiDialogs.h"
#include "UiScrollBars.h"
#include "DialogRobot.h"
#include "MessageBoxPresenter.h"
#include "PanelkitTestModel.h"
#include "RecordedReports.h"
#include "TestWindowClass.h"
#include "PropertySheets.h"
#include "StringFeatureRef.h"
#include "UIData.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIMessageHandler.h"
#include "UIMessageManager.h"
#include "UIMolecule.h"
#include "UIOffTab.h"
#include "UIServices.h"
#include "UITab.h"
#include "UIComboBoxControl.h"
#include "UIEditControl.h"
#include "UIListBoxControl.h"
#include "UITextControl.h"
#include "UiShell.h"

namespace DM = DataModelIds;

namespace {

// A handler that answers as it is told and counts the messages it is asked.
class ScriptedHandler : public UIMessageHandler {
 public:
  // fThrow wins over the other two: a throwing handler neither sets a result nor answers.
  ScriptedHandler(bool fConsume, LONG_PTR lResult, bool fThrow = false)
      : m_fConsume(fConsume), m_lResult(lResult), m_fThrow(fThrow) {}
  // The ask is counted before the throw, so a failing handler still shows up in m_iAsked. The
  // result is written only when the message is consumed; a handler that declines leaves the
  // caller's value alone.
  bool handleMessage(const _UIWindowsMessage& kr) override {
    ++m_iAsked;
    if (m_fThrow) throw std::runtime_error("handler failed");
    if (m_fConsume) kr.result = m_lResult;
    return m_fConsume;
  }
  int m_iAsked = 0;

 private:
  bool m_fConsume;
  LONG_PTR m_lResult;
  bool m_fThrow;
};

// The static initialiser registers the class on the first call only, since a class name can't be
// registered twice in one process. The window lacks WS_VISIBLE and so never appears; the caller
// has to destroy it.
HWND MakeWindow() {
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"PanelkitTestWindow", nullptr);
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PanelkitTestWindow", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

TEST(UIDialogProcedureTest, DialogResultsReturnDirectlyForStaticColoursElseThroughTheMessageResult) {
  struct Case {
    UINT uMessage;
    bool fConsume;
    LONG_PTR lResult;
    INT_PTR iExpected;
  };
  // The 5 of the last row must not come back: that handler declines, never writes its result, and
  // the procedure answers 0. The 7 of the second row comes back as 1, because a dialog procedure
  // returns whether it handled the message and passes the value separately. Colour messages are
  // the exception, their return value being the brush.
  const Case kCases[] = {{WM_COMMAND, true, 0, 0},           // handled with result 0 answers 0
                         {WM_COMMAND, true, 7, 1},           // else 1, the result stored
                         {0x0138, true, 0x1234, 0x1234},     // WM_CTLCOLORSTATIC: the brush itself
                         {WM_COMMAND, false, 5, 0}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.uMessage);
    UIMessageManager oManager;
    ScriptedHandler oHandler(k.fConsume, k.lResult);
    oManager.addDialogHandler(&oHandler);
    UIDialogProcedureParams oParams{&oManager, 104};
    HWND hwnd = MakeWindow();
    // This has to come first. It is the message that brings the manager to the window; the one
    // sent next has an lParam of 0 and relies on what was attached here.
    DialogProcedure(hwnd, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&oParams));
    EXPECT_EQ(DialogProcedure(hwnd, k.uMessage, 0, 0), k.iExpected);
    DestroyWindow(hwnd);
  }
}

TEST(UIDialogProcedureTest, APageMessageBeforeInitDialogReachesNoHandlerAndAThrowingHandlerStopsTheOffer) {
  paneltest::UiModelFixture oFixture;
  UIMessageManager oManager;
  ScriptedHandler oThrowing(false, 0, true), oLater(true, 9);
  // The order of registration is the order of asking, so the throwing handler must be added first
  // for the later one to show that the offer stopped.
  oManager.addPrimaryHandler(&oThrowing);
  oManager.addPrimaryHandler(&oLater);
  HWND hwnd = MakeWindow();
  // No WM_INITDIALOG has arrived yet, so the window has no manager to offer the command to: the
  // answer is 0 and the count stays 0.
  EXPECT_EQ(CPSUIDialogProcedure(hwnd, WM_COMMAND, 0, 0), 0);
  EXPECT_EQ(oThrowing.m_iAsked, 0);
  int iBoxes = 0;
  // The lambda stands in for the real box, which would block the run waiting for a click. It holds
  // iBoxes by reference, so it must not stay installed after this test.
  plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest&) {
    ++iBoxes;
    return IDOK;
  });
  // The page carries the address of a pointer to the manager, not the manager itself. UITab hands
  // out the same kind of cell through getMessageManagerCell.
  UIMessageManager* pCell = &oManager;
  PROPSHEETPAGEW oPage{};
  oPage.lParam = reinterpret_cast<LPARAM>(&pCell);
  EXPECT_EQ(CPSUIDialogProcedure(hwnd, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&oPage)), 0);
  EXPECT_EQ(oThrowing.m_iAsked, 1);
  EXPECT_EQ(oLater.m_iAsked, 0) << "the handlers after the failing one are not asked";
  EXPECT_EQ(iBoxes, 1) << "the failing handler is reported in one box";
  // Put back before iBoxes goes out of scope; a box shown by a later test would otherwise write to
  // a dead local.
  plat::SetMessageBoxPresenter(fnOld);
  DestroyWindow(hwnd);
}

TEST(UIEventProcessorTest, NotificationsCompleteACycleAtEachMultipleOfTheVisitedPages) {
  UIEventProcessor oEvents(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(oEvents.incrementNotificationCount()) << "no page visited: no division by zero";
  // Starts the count at zero, so the call made with no page visited can't shift the sequence
  // below.
  oEvents.resetNotificationCount();
  oEvents.incrementVisitedTabCount();
  oEvents.incrementVisitedTabCount();
  std::vector<bool> v;
  // With two visited pages the counts 1, 2, 3, 4 complete a cycle at 2 and 4.
  for (int i = 0; i < 4; ++i) v.push_back(oEvents.incrementNotificationCount());
  EXPECT_EQ(v, (std::vector<bool>{false, true, false, true}));
  // Fifth notification: a cycle is half done. Without the reset the next call would be the sixth
  // and answer true; after it the count starts again at 1, false, then 2, true. The number of
  // visited pages survives the reset.
  oEvents.incrementNotificationCount();
  oEvents.resetNotificationCount();  // a page refused: the next whole cycle counts
  EXPECT_FALSE(oEvents.incrementNotificationCount());
  EXPECT_TRUE(oEvents.incrementNotificationCount());
}

TEST(UIEventProcessorTest, TheBrowserOpensOnlyWebAddressesAndHelpPutsTheTopicInAsText) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT, {696});  // kvnd-help-path
  DataModelManager& roModel = oFixture.Build();
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  // Drops whatever earlier tests left in the recorder, so the sizes below count this test's
  // launches alone.
  plat::TakeShellExecutions();
  struct Url {
    const char16_t* psz;
    bool fOpened;
  };
  for (const Url& k : {Url{u"https://support.example/driver", true}, Url{u"HTTP://support.example", true},
                       Url{u"file:///etc/passwd", false}, Url{u"javascript:alert(1)", false}, Url{u"", false},
                       Url{u"C:\\Windows\\notepad.exe", false}}) {
    // Copying char16_t to char one by one is enough for the trace, as these texts are plain ASCII.
    SCOPED_TRACE(std::string(k.psz, k.psz + std::char_traits<char16_t>::length(k.psz)));
    EXPECT_EQ(oEvents.launchBrowser(CXString(k.psz), nullptr), k.fOpened);
    EXPECT_EQ(plat::TakeShellExecutions().size(), k.fOpened ? 1u : 0u);
  }
  const SettingIdentifier oHelpPath(DataModelIds::FEAT_HELP_PATH);
  struct Help {
    const char16_t* pszTemplate;
    const char16_t* pszTopic;
    const char16_t* pszOpened;  // null: nothing opened
  };
  // The one %s of the template is replaced by the topic, and the topic isn't scanned again, so its
  // own %s and %n come out unchanged. A template with no place or with two is refused as a whole.
  // The blank topic falls back on the stored help id, which is still empty here; the same fallback
  // succeeds after setHelpId below.
  const Help kHelp[] = {
      {u"https://help.example/%s.html", u"tab_paper_output", u"https://help.example/tab_paper_output.html"},
      {u"https://help.example/%s.html", u"a%sb%n%x", u"https://help.example/a%sb%n%x.html"},  // the topic as text
      {u"https://help.example/%s/%s", u"x", nullptr},                                      // two places: refused
      {u"https://help.example/", u"x", nullptr},                                           // no place
      {u"C:\\help\\missing-%s.chm", u"x", nullptr},                                        // no such file
      {u"https://help.example/%s", u"   ", nullptr},                                       // blank, no help id
  };
  for (const Help& k : kHelp) {
    SCOPED_TRACE(std::string(k.pszTopic, k.pszTopic + std::char_traits<char16_t>::length(k.pszTopic)));
    roModel.GetStringFeature(oHelpPath).SetValue(CXString(k.pszTemplate));
    EXPECT_EQ(oEvents.launchHelp(CXString(k.pszTopic)), k.pszOpened != nullptr);
    const std::vector<plat::ShellExecution> v = plat::TakeShellExecutions();
    // An assertion rather than an expectation, because v[0] is read next and must exist.
    ASSERT_EQ(v.size(), k.pszOpened != nullptr ? 1u : 0u);
    if (k.pszOpened != nullptr) {
      EXPECT_EQ(v[0].strFile, k.pszOpened);
    }
  }
  oEvents.setHelpId(CXString(u"db_fax_confirm"));
  roModel.GetStringFeature(oHelpPath).SetValue(CXString(u"https://help.example/%s"));
  EXPECT_TRUE(oEvents.launchHelp(CXString(u"")));  // a blank topic takes the stored help id
  EXPECT_EQ(plat::TakeShellExecutions().at(0).strFile, u"https://help.example/db_fax_confirm");
}

TEST(UITabTest, CancelReachesTheModelOnlyFromAMainSheetTabAndTheOneTouchTabSetsItsFlag) {
  paneltest::UiModelFixture oFixture;
  DataModelManager& roModel = oFixture.Build();
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  UIServices oServices;
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  struct Case {
    size_t iTab;  // 0 is the one-touch tab
    bool fPopup;
    int iCancelEvents;
    bool fOneTouch;
  };
  // All three cases share one fixture, whose events add up. Each case therefore compares with the
  // count the previous one left.
  int iCancelsBefore = 0;
  // The one-touch tab comes last because its flag lives in the shared model, and the two cases
  // before it expect to read false. The first two differ only in fPopup: the same tab cancelled in
  // a pop-up must not raise the main cancel event.
  for (const Case& k : {Case{1, true, 0, false}, Case{1, false, 1, false}, Case{0, false, 1, true}}) {
    SCOPED_TRACE(::testing::Message() << "tab " << k.iTab << " pop-up " << k.fPopup);
    UITab oTab(&roModel, nullptr, &oEvents, &oServices, roModel.GetFeatures(), &oFixture.Product(), k.fPopup);
    ASSERT_TRUE(oTab.initialize(*oData.getTabs()[k.iTab]));
    HWND hwnd = MakeWindow();
    PROPSHEETPAGEW oPage{};
    // The dialog gets the tab's own manager cell, in the form CPSUIDialogProcedure reads from a
    // page.
    oPage.lParam = reinterpret_cast<LPARAM>(oTab.getMessageManagerCell());
    _UIWindowsMessage oMessage;
    oMessage.hwnd = hwnd;
    oMessage.message = WM_INITDIALOG;
    oMessage.lParam = reinterpret_cast<LPARAM>(&oPage);
    ASSERT_TRUE(oTab.handleMessage(oMessage));
    PSHNOTIFY oNotify{};
    // The PSN_ codes are negative while hdr.code is unsigned, hence the cast.
    oNotify.hdr.code = static_cast<UINT>(PSN_SETACTIVE);
    oMessage.message = WM_NOTIFY;
    oMessage.lParam = reinterpret_cast<LPARAM>(&oNotify);
    oTab.handleMessage(oMessage);
    // Starts as false, so a feature that yields no value reads as not activated.
    bool fOneTouch = false;
    roModel.GetBooleanFeature(SettingIdentifier(paneltest::F(DM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED)))
        .GetValue(fOneTouch, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_EQ(fOneTouch, k.fOneTouch);
    EXPECT_EQ(oEvents.getHelpId().IsEmpty(), false);
    // oMessage still points at oNotify, so changing the code is enough to turn the activation into
    // a Cancel.
    oNotify.hdr.code = static_cast<UINT>(PSN_RESET);
    EXPECT_TRUE(oTab.handleMessage(oMessage));
    EXPECT_EQ(oFixture.Events().Count(DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL) - iCancelsBefore, k.iCancelEvents);
    iCancelsBefore = oFixture.Events().Count(DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL);
    DestroyWindow(hwnd);
  }
}

TEST(UIControlTest, ANegativeMoveMirrorsThePositiveOneAndTheDialogUnitsStay) {
  UIServices oServices;
  HWND hParent = MakeWindow();
  UITextControl oRight(hParent, 100, oServices, nullptr, nullptr, POINT{20, 20}, SIZE{40, 10}, true, 0);
  UITextControl oLeft(hParent, 101, oServices, nullptr, nullptr, POINT{20, 20}, SIZE{40, 10}, true, 0);
  // Both controls were built at the same place, so one starting point serves for both differences.
  const POINT ptStart = oRight.getLocationInPixels();
  oRight.move(POINT{3, 5}, false);
  oLeft.move(POINT{-3, 5}, false);
  // Three dialog units to the left must cover as many pixels as three to the right. A conversion
  // that rounded always downwards could leave the two a pixel apart.
  EXPECT_EQ(oRight.getLocationInPixels().x - ptStart.x, ptStart.x - oLeft.getLocationInPixels().x);
  EXPECT_EQ(oRight.getLocationInPixels().y, oLeft.getLocationInPixels().y);
  oRight.setSize(SIZE{80, 20}, false);
  // The width in dialog units remains the 40 given at construction, though setSize asked for 80.
  EXPECT_EQ(oRight.getDimensionInDialogUnits().cx, 40);
  UITextControl oPixels(hParent, 102, oServices, nullptr, nullptr, POINT{7, 9}, SIZE{11, 13}, true, 0);
  EXPECT_EQ(oPixels.getLocationInDialogUnits().x, 7);
  DestroyWindow(hParent);
}

}  // namespace

namespace {

TEST(UIEditControlTest, NumericTypingAndValuesKeepTheirRangeAndDecimals) {
  UIServices oServices;
  HWND hParent = MakeWindow();
  UIEditControl oEdit(hParent, 200, oServices, nullptr, POINT{5, 5}, SIZE{60, 12}, 0, UIEditControl::OPT_NUMERIC, 40,
                      CXString(), true);
  struct Typed {
    int iMin, iMax;
    const char16_t* psz;
    bool fAllowed;
  };
  // A minus is allowed only in front, and only if the range goes below zero: "-5" passes for -10
  // to 10 and fails for 0 to 10. Empty text passes, or the user could not clear the field before
  // typing a new number.
  for (const Typed& k : {Typed{-10, 10, u"-5", true}, Typed{-10, 10, u"5-", false}, Typed{0, 10, u"-5", false},
                         Typed{0, 10, u"1.5", false}, Typed{0, 10, u"a", false}, Typed{0, 10, u"", true}}) {
    SCOPED_TRACE(std::string(k.psz, k.psz + std::char_traits<char16_t>::length(k.psz)));
    oEdit.setRange(k.iMin, k.iMax);
    EXPECT_EQ(oEdit.isTextAllowed(CXString(k.psz)), k.fAllowed);
  }
  struct Value {
    DWORD dwOptions;
    int iMin, iMax;
    const char16_t* psz;
    int iExpected, iError;
  };
  // The first row reads "2.55" with one decimal as 25: scaled by ten, the rest cut off, not
  // rounded. Values outside the range are clamped, and the error is reported only under some
  // options: 150 gives 100 with error 1, while the far too long number gives 100 with error 0.
  // Empty text gives the value of the range nearest to zero: 5 for 5 to 100, -2 for -9 to -2, 0
  // for -9 to 9.
  for (const Value& k : {Value{0x1 | 0x8, 0, 1000, u"2.55", 25, 0}, Value{0x1 | 0x10000, 0, 100, u"150", 100, 1},
                         Value{0x1 | 0x10000 | 0x40000, 0, 100, u"-7", 0, 3}, Value{0x1, 0, 100, u"99999999999", 100, 0},
                         Value{0x1, 5, 100, u"", 5, 0}, Value{0x1, -9, -2, u"", -2, 0}, Value{0x1, -9, 9, u"", 0, 0}}) {
    SCOPED_TRACE(std::string(k.psz, k.psz + std::char_traits<char16_t>::length(k.psz)));
    oEdit.setOptions(k.dwOptions);
    oEdit.setRange(k.iMin, k.iMax);
    SetDlgItemTextW(hParent, 200, k.psz);
    // Neither 0 nor an error code, so the check also proves that getNumericValue writes it when
    // all is well.
    int iError = -1;
    EXPECT_EQ(oEdit.getNumericValue(false, iError), k.iExpected);
    EXPECT_EQ(iError, k.iError);
  }
  // A refused change of the user's is replaced by the last valid text; the
  // program's own text is not checked.
  oEdit.setOptions(UIEditControl::OPT_NUMERIC);
  oEdit.setRange(0, 100);
  SetDlgItemTextW(hParent, 200, u"42");
  _UIWindowsMessage oMessage;
  // The command is built by hand and given to the control directly, because the parent's window
  // procedure knows nothing of the control object.
  oMessage.message = WM_COMMAND;
  oMessage.wParam = MAKEWPARAM(200, EN_UPDATE);
  // This first update makes 42 the last valid text, the one a refusal goes back to.
  EXPECT_TRUE(oEdit.handleMessage(oMessage));
  const HWND khEdit = GetDlgItem(hParent, 200);
  // Puts the caret behind 42, so the letter is appended.
  SendMessageW(khEdit, EM_SETSEL, 2, 2);
  SendMessageW(khEdit, WM_CHAR, u'x', 0);
  // The letter does get into the window. The filter runs on EN_UPDATE, not on the key, so the
  // wrong text exists until the next line undoes it.
  EXPECT_EQ(oEdit.getText().Compare(u"42x"), 0) << "typed";
  oEdit.handleMessage(oMessage);
  EXPECT_EQ(oEdit.getText().Compare(u"42"), 0);
  EXPECT_EQ(SendMessageW(khEdit, EM_GETMODIFY, 0, 0), 0) << "the mark is cleared";
  // Setting the text leaves the edit's modify mark clear, whereas typing sets it. That mark is how
  // a program's change can be told from a user's.
  SetDlgItemTextW(hParent, 200, u"42y");
  oEdit.handleMessage(oMessage);
  EXPECT_EQ(oEdit.getText().Compare(u"42y"), 0) << "the program's own text stands";
  DestroyWindow(hParent);
}

// An edit whose parent holds an older control of the same id (the window of
// an earlier edit lives until its parent goes) refuses a change in its own
// window: the refused text does not stay, and the older control keeps its
// own; a number shown goes to its own window as well.
TEST(UIEditControlTest, ARefusedChangeIsUndoneInTheEditsOwnWindow) {
  UIServices oServices;
  HWND hParent = MakeWindow();
  // For a child window the menu argument carries the id. With two children of id 200, a lookup by
  // id can find the wrong one, so this test reads both through their handles.
  const HWND khOlder = CreateWindowExW(0, u"EDIT", u"older", WS_CHILD, 0, 0, 40, 12, hParent,
                                       reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(200)), nullptr, nullptr);
  ASSERT_NE(khOlder, nullptr);
  UIEditControl oEdit(hParent, 200, oServices, nullptr, POINT{5, 5}, SIZE{60, 12}, 0, UIEditControl::OPT_NUMERIC | 0x10,
                      64, CXString(), true);
  oEdit.setRange(0, 1000000);
  _UIWindowsMessage oMessage;
  oMessage.hwnd = hParent;
  oMessage.message = WM_COMMAND;
  oMessage.wParam = MAKEWPARAM(200, EN_UPDATE);
  // The fuzz finding's paste: grouping and letters in a plain numeric field.
  SendMessageW(oEdit.getHwnd(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"1,234.\u4240\u360F"));
  oEdit.handleMessage(oMessage);
  const CXString kcsKept = oEdit.getText();
  // Empty is a good outcome too: no valid text was accepted before the paste, so there is none to
  // go back to.
  EXPECT_TRUE(kcsKept.IsEmpty() || oEdit.isTextAllowed(kcsKept)) << "the refused text stayed";
  char16_t sz[16] = {};
  GetWindowTextW(khOlder, sz, 16);
  EXPECT_EQ(std::u16string(sz), u"older");
  // With these options 12 is shown with two decimals, as 0.12. The older control must still read
  // "older" afterwards, which proves that the write went by handle and not by id.
  oEdit.setEditInt(12, true);
  EXPECT_EQ(oEdit.getText().Compare(u"0.12"), 0);
  GetWindowTextW(khOlder, sz, 16);
  EXPECT_EQ(std::u16string(sz), u"older");
  DestroyWindow(hParent);
}

// What the edit's parent heard of Enter.
UINT g_uEnterHeard = 0;
// Both are globals because the listener's window procedure is a lambda without captures, as a
// plain function pointer requires. A test sets the counter to zero itself; the id keeps its last
// value, so it means something only once the counter has moved.
WPARAM g_wEnterId = 0;

HWND MakeEnterListener() {
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = [](HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // The message is only noted here and then goes on to DefWindowProcW like the others. Its
      // wParam is the id of the edit in which Enter was typed.
      if (uMsg == UIEditControl::kuEnterMessage) {
        ++g_uEnterHeard;
        g_wEnterId = wParam;
      }
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    };
    wc.lpszClassName = u"PanelkitEnterListener";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PanelkitEnterListener", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

// The edit's own procedure: a read-only edit takes the focus only with its
// option, Enter can go to the parent instead, thumb tracking stops there, a
// password takes nothing from the clipboard; anything else reaches the edit.
TEST(UIEditControlTest, TheEditsSubclassAnswersFocusEnterTrackingAndPasteByItsOptions) {
  struct Case {
    const char* pszName;
    DWORD dwStyle, dwOptions;
    UINT uMsg;
    WPARAM wParam;
    // This alone doesn't tell whether the edit got the message: a refused focus and stopped thumb
    // tracking answer 0 like an ordinary one. That is why the rows also compare focus, text and
    // beeps.
    LRESULT lExpected;
    // This is what hasFocus() reports, not where the system focus is. The select-all row expects
    // false although it gets the same WM_SETFOCUS as the first.
    bool fFocus;          // the edit counts itself focused afterwards
    int cEnters;          // 0x8005 heard by the parent
    const char16_t* pszText;  // the text afterwards (it starts as "ab")
    size_t cBeeps;
  } const kCases[] = {
      {"focus", 0, 0, WM_SETFOCUS, 0, 0, true, 0, u"ab", 0},
      {"read-only refuses the focus", ES_READONLY, 0, WM_SETFOCUS, 0, 0, false, 0, u"ab", 0},
      {"read-only with its option", ES_READONLY, UIEditControl::OPT_READ_ONLY_TAKES_FOCUS, WM_SETFOCUS, 0, 0, true, 0,
       u"ab", 0},
      {"select all instead", 0, UIEditControl::OPT_SELECT_ALL_ON_FOCUS, WM_SETFOCUS, 0, 0, false, 0, u"ab", 0},
      {"Enter typed", 0, 0, WM_CHAR, VK_RETURN, 0, false, 0, u"ab", 0},
      {"Enter to the parent", 0, UIEditControl::OPT_ENTER_TO_PARENT, WM_CHAR, VK_RETURN, 1, false, 1, u"ab", 0},
      {"other keys still typed", 0, UIEditControl::OPT_ENTER_TO_PARENT, WM_CHAR, u'c', 0, false, 0, u"abc", 0},
      {"thumb tracking", 0, 0, WM_VSCROLL, SB_THUMBTRACK, 0, false, 0, u"ab", 0},
      {"paste", 0, 0, WM_PASTE, 0, 0, false, 0, u"abxy", 0},
      {"paste into a password", ES_PASSWORD, 0, WM_PASTE, 0, 1, false, 0, u"ab", 1},
  };
  UIServices oServices;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    HWND hParent = MakeEnterListener();
    UIEditControl oEdit(hParent, 300, oServices, nullptr, POINT{5, 5}, SIZE{60, 12}, k.dwStyle, k.dwOptions, 40,
                        CXString(), true);
    const HWND khEdit = GetDlgItem(hParent, 300);
    ASSERT_NE(khEdit, nullptr);
    SetWindowTextW(khEdit, u"ab");
    // The caret goes behind "ab", which is what makes the results "abc" and "abxy".
    SendMessageW(khEdit, EM_SETSEL, 2, 2);
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      // Two characters and the terminating zero. Clipboard memory has to be movable.
      HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(char16_t));
      auto* p = static_cast<char16_t*>(GlobalLock(hMem));
      p[0] = u'x', p[1] = u'y', p[2] = 0;
      GlobalUnlock(hMem);
      // From here on the memory belongs to the system, so it isn't freed. It had to be unlocked
      // first.
      SetClipboardData(CF_UNICODETEXT, hMem);
      CloseClipboard();
    }
    g_uEnterHeard = 0;
    // Empties the recorder, so the size checked below is this row's beeps alone.
    plat::TakeRecordedBeeps();
    EXPECT_EQ(SendMessageW(khEdit, k.uMsg, k.wParam, 0), k.lExpected);
    EXPECT_EQ(oEdit.hasFocus(), k.fFocus);
    EXPECT_EQ(int(g_uEnterHeard), k.cEnters);
    if (k.cEnters > 0) {
      EXPECT_EQ(g_wEnterId, WPARAM{300});
    }
    EXPECT_EQ(oEdit.getText().Compare(k.pszText), 0);
    EXPECT_EQ(plat::TakeRecordedBeeps().size(), k.cBeeps);
    // Losing the focus must clear the mark in all rows, including those that never set it.
    SendMessageW(khEdit, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(oEdit.hasFocus());
    DestroyWindow(hParent);
  }
}

// The parent's EN_UPDATE command of the edit with that id.
_UIWindowsMessage EditUpdate(int iId) {
  // Filled with only what identifies the command: its kind, the edit's id and the notification.
  // The caller may send the same object repeatedly, as handleMessage takes it by const reference.
  _UIWindowsMessage oUpdate;
  oUpdate.message = WM_COMMAND;
  oUpdate.wParam = MAKEWPARAM(iId, EN_UPDATE);
  return oUpdate;
}

// An edit shown plainly until the user's first change: that change makes
// it a password (its dump masked from then on); the program's own writes
// before do not.
TEST(UIEditControlTest, ThePasswordAfterTheFirstChangeComesWithTheUsersChangeOnly) {
  recordedreports::ClearReports();
  UIServices oServices;
  HWND hParent = MakeWindow();
  UIEditControl oEdit(hParent, 301, oServices, nullptr, POINT{5, 5}, SIZE{60, 12}, 0,
                      UIEditControl::OPT_PASSWORD_AFTER_FIRST_CHANGE, 40, CXString(), true);
  const HWND khEdit = GetDlgItem(hParent, 301);
  const _UIWindowsMessage oUpdate = EditUpdate(301);
  // A program's write leaves the modify mark clear, so the update that follows must not count as
  // the first change.
  SetWindowTextW(khEdit, u"shown-0815");
  oEdit.handleMessage(oUpdate);
  EXPECT_EQ(SendMessageW(khEdit, EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_FALSE(oEdit.isPassword());
  // Selects the whole text, so the typed 7 replaces it.
  SendMessageW(khEdit, EM_SETSEL, 0, -1);
  SendMessageW(khEdit, WM_CHAR, u'7', 0);
  oEdit.handleMessage(oUpdate);
  EXPECT_EQ(SendMessageW(khEdit, EM_GETPASSWORDCHAR, 0, 0), LRESULT{u'*'});
  EXPECT_EQ(SendMessageW(khEdit, EM_GETMODIFY, 0, 0), 0) << "the mark is cleared";
  EXPECT_TRUE(oEdit.isPassword());
  // The option is used up by the change, so the switch to a password happens once.
  EXPECT_EQ(oEdit.getOptions() & UIEditControl::OPT_PASSWORD_AFTER_FIRST_CHANGE, 0u);
  // Written by the program, yet the dump must mask it: what counts is that the edit is a password
  // now, not who set the text.
  SetWindowTextW(khEdit, u"typed-4711");
  oEdit.dump();
  EXPECT_EQ(recordedreports::CountReports(u"typed-4711"), 0u);
  DestroyWindow(hParent);
}

// The first change of such an edit is filtered as every later one: a PIN
// field refuses a letter typed first and keeps its digits.
TEST(UIEditControlTest, TheFirstChangeOfAPasswordAfterTheFirstChangeIsFiltered) {
  UIServices oServices;
  HWND hParent = MakeWindow();
  UIEditControl oEdit(hParent, 302, oServices, nullptr, POINT{5, 5}, SIZE{60, 12}, 0,
                      UIEditControl::OPT_NUMERIC | UIEditControl::OPT_PASSWORD_AFTER_FIRST_CHANGE, 40, CXString(),
                      true);
  oEdit.setRange(0, 99999);
  const HWND khEdit = GetDlgItem(hParent, 302);
  const _UIWindowsMessage oUpdate = EditUpdate(302);
  // Accepted by the update below as the text that refusals restore.
  SetWindowTextW(khEdit, u"1234");
  oEdit.handleMessage(oUpdate);
  plat::TakeRecordedBeeps();
  // Each typed at the end of the text, with the text it leaves.
  struct Typed {
    char16_t ch;
    const char16_t* pszKept;
  };
  // The refused letter typed first does not become the text later refusals restore.
  for (const Typed& k : {Typed{u'x', u"1234"}, Typed{u'y', u"1234"}, Typed{u'5', u"12345"}}) {
    SCOPED_TRACE(static_cast<char>(k.ch));
    // Read anew in each round, since the text changes: x makes "1234x", which goes back to "1234",
    // and 5 then makes "12345".
    const int kcch = GetWindowTextLengthW(khEdit);
    SendMessageW(khEdit, EM_SETSEL, kcch, kcch);
    SendMessageW(khEdit, WM_CHAR, k.ch, 0);
    oEdit.handleMessage(oUpdate);
    // True from the first round on: even a refused letter counts as the first change and turns the
    // edit into a password.
    EXPECT_TRUE(oEdit.isPassword());
    EXPECT_EQ(oEdit.getText().Compare(k.pszKept), 0);
  }
  // One beep for x and one for y; the accepted 5 makes none.
  EXPECT_EQ(plat::TakeRecordedBeeps().size(), 2u);
  DestroyWindow(hParent);
}

// Both text controls dump their text after the base's lines.
TEST(UITextControlTest, DumpsShowTheText) {
  UIServices oServices;
  HWND hParent = MakeWindow();
  UITextControl oText(hParent, 320, oServices, nullptr, nullptr, POINT{5, 5}, SIZE{60, 10}, true, 0);
  oText.setText(CXString(u"Paper size"));
  recordedreports::ClearReports();
  oText.dump();
  // The blanks between label and value are part of the text looked for, so a changed layout of the
  // dump fails here.
  EXPECT_EQ(recordedreports::CountReports(u"String =        Paper size"), 1u);
  DestroyWindow(hParent);
}

// Combo and list boxes dump their selection and one line per entry.
TEST(UIComboListControlTest, DumpsListTheSelectionAndEveryEntry) {
  UIServices oServices;
  HWND hParent = MakeWindow();
  UIComboBoxControl oCombo(hParent, 310, oServices, nullptr, POINT{5, 5}, SIZE{60, 40});
  UIListBoxControl oList(hParent, 311, oServices, nullptr, POINT{5, 50}, SIZE{60, 40}, false, 0, true);
  // The casts give both pointers the common base type, which the braced list needs to have one
  // element type. dump() is thus called through UIControl and must still reach each control's own
  // version.
  for (const auto kpControl : {static_cast<UIControl*>(&oCombo), static_cast<UIControl*>(&oList)}) {
    const bool kfCombo = kpControl == &oCombo;
    SCOPED_TRACE(kfCombo ? "combo box" : "list box");
    const HWND khwnd = GetDlgItem(hParent, kfCombo ? 310 : 311);
    for (const char16_t* psz : {u"Letter", u"A4"})
      SendMessageW(khwnd, kfCombo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
    // Indexes start at 0, so 1 selects "A4".
    SendMessageW(khwnd, kfCombo ? CB_SETCURSEL : LB_SETCURSEL, 1, 0);
    // Cleared in each round, or the list box would be counted together with the combo box's equal
    // lines.
    recordedreports::ClearReports();
    kpControl->dump();
    EXPECT_EQ(recordedreports::CountReports(u"Selected index =1"), 1u);
    EXPECT_EQ(recordedreports::CountReports(u"Option 0 = Letter"), 1u);
    EXPECT_EQ(recordedreports::CountReports(u"Option 1 = A4"), 1u);
    // Two entries end at index 1; a line for index 2 would mean the dump ran past the last one.
    EXPECT_EQ(recordedreports::CountReports(u"Option 2"), 0u);
  }
  DestroyWindow(hParent);
}

TEST(UIEditControlTest, APasswordEditsDumpShowsAMaskNeverItsText) {
  recordedreports::ClearReports();
  UIServices oServices;
  HWND hParent = MakeWindow();
  // ES_PASSWORD makes this edit a password from its creation, without the user's first change.
  UIEditControl oPassword(hParent, 201, oServices, nullptr, POINT{5, 5}, SIZE{60, 12}, ES_PASSWORD, 0, 40, CXString(),
                          true);
  UIEditControl oPlain(hParent, 202, oServices, nullptr, POINT{5, 25}, SIZE{60, 12}, 0, 0, 40, CXString(), true);
  SetDlgItemTextW(hParent, 201, u"s3cret-PIN");
  SetDlgItemTextW(hParent, 202, u"visible-name");
  oPassword.dump();
  oPlain.dump();
  // Looks for just the beginning of the text, so a dump that showed part of it would be caught as
  // well.
  EXPECT_EQ(recordedreports::CountReports(u"s3cret"), 0u);
  // One mask from two dumps: the plain edit must not be masked.
  EXPECT_EQ(recordedreports::CountReports(u"********"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"visible-name"), 1u);
  DestroyWindow(hParent);
}

}  // namespace

namespace {

TEST(UIOffTabTest, TheTopOffTabIsTallerOnlyWithThePrinterDisplay) {
  for (bool fDisplay : {false, true}) {
    SCOPED_TRACE(fDisplay);
    paneltest::UiModelFixture oFixture(
        DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
        fDisplay ? std::vector<int32_t>{DM::FEAT_MPD_PRINTER_DISPLAY} : std::vector<int32_t>{});
    DataModelManager& roModel = oFixture.Build();
    UIData oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                 Application::APP_DEFAULTS_CONTEXT);
    UIServices oServices;
    for (const auto& krap : oData.getOffTabs()) {
      UIOffTab oOffTab(&roModel, nullptr, nullptr, &oServices, roModel.GetFeatures(), &oFixture.Product(), 1000);
      ASSERT_TRUE(oOffTab.initialize(*krap));
      // Only off-tab number 1 grows, and only when the model has the display feature: it is then
      // 18 higher than its record says. The others keep the height of their record in both rounds.
      const int iGrowth = fDisplay && krap->getNumber() == 1 ? 18 : 0;
      EXPECT_EQ(oOffTab.getHeight(), krap->getHeight() + iGrowth);
      EXPECT_EQ(oOffTab.getId(), krap->getNumber());
    }
  }
}

// Molecules of a kind that remember how the off-tab showed and placed them.
class KindMolecule : public UIMolecule {
 public:
  // The base takes a non-const data pointer, hence the const_cast. The window, services and other
  // links stay null, which is why the two building methods below are empty.
  KindMolecule(const UIMoleculeData* pData, const ListOfFeaturesRef& kroContext)
      : UIMolecule(_UIMoleculeInitStruct{const_cast<UIMoleculeData*>(pData), nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, kroContext, nullptr}) {}
  void initialize(HWND, HFONT, HFONT, UIToolTips*) override {}
  void doConstruction() override {}
  // The base is called first so that its own state stays in step; the note of the call is added to
  // it.
  void setShow(bool fShow) override {
    UIMolecule::setShow(fShow);
    iShown = fShow ? 1 : 0;
  }
  // Stores the point and nothing more, as no window exists that could be moved.
  void setLocation(POINT pt) override { m_location = pt; }
  int iShown = -1;  // -1: never asked
};

// Gives the test a way into the off-tab's molecule list, which initialize would otherwise fill
// from records.
class OneTouchOffTab : public UIOffTab {
 public:
  using UIOffTab::UIOffTab;
  // Each molecule is a heap object to which the list holds a pointer, so the returned reference
  // stays good while more are added.
  KindMolecule& add(const UIMoleculeData* pData, POINT pt, DataModelFeatureServices& ro) {
    auto* p = new KindMolecule(pData, ro.GetFeatures());
    p->setLocation(pt);
    m_vMolecules.emplace_back(p);
    return *p;
  }
};

// One-touch on: only the button stays, when the saved settings are
// configured; off: everything but the button shows and the summary moves
// beside where the button was.
TEST(UIOffTabTest, LeavingTheOneTouchLayoutShowsWhatTheModeWants) {
  // The three records differ in their first number only, so that number is what the off-tab can
  // tell button, summary and text apart by.
  const UIMoleculeRecord koButton{19, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  const UIMoleculeRecord koSummary{15, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  const UIMoleculeRecord koText{12, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  const UIMoleculeData koButtonData(&koButton), koSummaryData(&koSummary), koTextData(&koText);
  // A 0 means the molecule was told to hide; one that was never asked would still have -1 and
  // fail. The summary starts at x 70 and stays there while one-touch is on. With it off, it moves
  // to 30, which is 25 to the right of the button at 5, and its y goes from 8 to the button's 40.
  struct Case {
    bool fOneTouch, fConfigured;
    int iButton, iSummary, iText;
    LONG xSummary;
  } const kCases[] = {
      {true, true, 1, 0, 0, 70},
      {true, false, 0, 0, 0, 70},
      {false, true, 0, 1, 1, 30},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(::testing::Message() << "one-touch " << k.fOneTouch << " configured " << k.fConfigured);
    paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                                       {DataModelIds::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS});
    DataModelManager& roModel = oFixture.Build();
    // Both features are set before the off-tab is built, so they are in place whenever it reads
    // them.
    roModel.GetBooleanFeature(SettingIdentifier(paneltest::F(DM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED)))
        .SetValue(k.fOneTouch);
    roModel.GetBooleanFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS))
        .SetValue(k.fConfigured);
    UIServices oServices;
    OneTouchOffTab oOffTab(&roModel, nullptr, nullptr, &oServices, roModel.GetFeatures(), &oFixture.Product(), 1000);
    KindMolecule& roButton = oOffTab.add(&koButtonData, POINT{5, 40}, roModel);
    KindMolecule& roSummary = oOffTab.add(&koSummaryData, POINT{70, 8}, roModel);
    KindMolecule& roText = oOffTab.add(&koTextData, POINT{90, 8}, roModel);
    // Called in all three cases, also with one-touch still on: the method goes by the flag in the
    // model, not by having been called.
    oOffTab.leaveOneTouchMode();
    EXPECT_EQ(roButton.iShown, k.iButton);
    EXPECT_EQ(roSummary.iShown, k.iSummary);
    EXPECT_EQ(roText.iShown, k.iText);
    EXPECT_EQ(roSummary.getLocation().x, k.xSummary);
    if (!k.fOneTouch) {
      EXPECT_EQ(roSummary.getLocation().y, 40) << "at the button's height";
    }
  }
}

}  // namespace
