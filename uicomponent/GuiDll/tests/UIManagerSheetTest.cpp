/*
 * Drives the driver's property sheet from end to end: a UIManager hands its data sources to a
 * model, builds its tabs as pages into a test host through a callback, and the host shows the
 * sheet while a robot plays the user. The usual path is BuildModel, BuildPages, then Show on the
 * host, and Open joins the first two for tests that need no model changes in between. Show returns
 * only when the sheet is closed, so a test does its clicking and reading inside the robot's
 * callback, stores what it saw in locals, and checks them afterwards. The callback has no context
 * argument, so the host and the refusal switch are globals that SetUp sets and TearDown or the
 * next SetUp puts back. Extra data sources declared between the tests add one-touch presets,
 * device status, saved settings and job features to the model. Later tests look for the molecules
 * those features bring, and drive them with the window messages a user's clicks would cause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CommonPropertySheetUi.h"
#include "DialogInternals.h"
#include "DialogRobot.h"
#include "MessageBoxPresenter.h"
#include "ScratchFolder.h"
#include "ExceptionClasses.h"
#include "GdiSurface.h"
#include "PanelkitTestModel.h"
#include "PerformanceEvents.h"
#include "PerformanceScopes.h"
#include "PerformanceSessionDataType.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PropertySheets.h"
#include "UIALHandler.h"
#include "UIDataSource.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIManager.h"
#include "UIMessageHandler.h"
#include "UIOffTab.h"
#include "UITab.h"
#include "UITabManager.h"
#include "UiDesktop.h"
#include "UiPainting.h"
#include "WaitForWork.h"

namespace DM = DataModelIds;

namespace {

using paneltest::UiModelFixture;

// Event ids the fixture's recorder is asked to count after the sheet has closed.
constexpr int32_t kMainOk = 21002, kMainCancel = 21003, kMainApply = 21004;

// The core driver's common property-sheet UI, as the tests host it.
plat::CommonPropertySheetUi* g_pHost = nullptr;
// While set, HostCallback answers 0 to a request to add a page, which is how a test plays a
// platform that refuses pages. The other functions still go through to the host.
bool g_fRefusePages = false;
// Handed to the manager as a plain function pointer, so it can carry no state and finds the host
// through g_pHost. It ignores the handle argument, and with no host set it answers 0 to whatever
// is asked.
LONG_PTR HostCallback(HANDLE, UINT uFunction, LPARAM lParam1, LPARAM lParam2) {
  if (g_fRefusePages && uFunction == CPSFUNC_ADD_PROPSHEETPAGEW) return 0;
  return g_pHost != nullptr ? g_pHost->Call(uFunction, lParam1, lParam2) : 0;
}

// Owns the model fixture, the host and the manager for one sheet. The manager is not made in
// SetUp: a test calls Open, or BuildModel and then BuildPages, so it can first set the
// environment, the work area, the product or an extra source.
class SheetTest : public testing::Test {
 protected:
  // The settings mode goes straight to the model fixture. A derived fixture passes another mode to
  // get the same sheet in a different context.
  explicit SheetTest(int32_t iSettingsMode = DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT) : m_oFixture(iSettingsMode) {}
  // Clears the refusal switch too, because the test that sets it does not set it back.
  void SetUp() override {
    ASSERT_TRUE(m_oFixture.Entered());
    g_pHost = &m_oHost;
    g_fRefusePages = false;
  }
  // Runs before the fixture's members are destroyed, so a callback made while the manager goes
  // down finds no host and gets 0. The environment variable and the work area belong to the whole
  // process, and left as they are they would change the pages or the placement of the sheet in the
  // next test.
  void TearDown() override {
    g_pHost = nullptr;
    SetEnvironmentVariableW(u"x1VodorTabDisplay", nullptr);
    plat::ResetDesktopForTesting();
  }
  // The document sheet's manager and its model, built from the manager's
  // sources and pExtra (if any); no page yet.
  DataModelManager& BuildModel(DWORD dwMask = 3, DataSource* pExtra = nullptr) {
    // The manager has to exist before the model, because the model is built from the sources the
    // manager supplies. pExtra is appended behind them, so the manager's own sources keep their
    // positions in the list.
    m_apoManager = std::make_unique<UIManager>(m_oFixture.Product(), nullptr, UIMODE_DOCUMENT_PROPERTIES, dwMask,
                                               WORKFLOW_DEFAULT, Application::APP_DEFAULTS_CONTEXT);
    std::vector<DataSource*> v;
    m_apoManager->addDataSources(v);
    if (pExtra != nullptr) v.push_back(pExtra);
    return m_oFixture.Build(v);
  }
  // The built model's pages built into the host.
  UIManager& BuildPages() {
    // Needs m_apoManager and a built model, so BuildModel comes first. A test that wants values in
    // the model when the pages are made writes them between the two calls.
    m_apoManager->initializeForCPSUI(reinterpret_cast<HANDLE>(0x10002), HostCallback, m_oFixture.Model(),
                                     m_oFixture.Loader(), nullptr, false);
    return *m_apoManager;
  }
  // The document sheet's pages built into the host.
  UIManager& Open(DWORD dwMask = 3, DataSource* pExtra = nullptr) {
    BuildModel(dwMask, pExtra);
    return BuildPages();
  }
  // Gives at most 259 characters, since the buffer of 260 includes the terminator. A window
  // without text, or a null handle, gives an empty string because the buffer starts zeroed.
  static std::u16string TextOf(HWND h) {
    WCHAR sz[260] = {};
    GetWindowTextW(h, sz, 260);
    return sz;
  }
  // The children of the window whose text is given.
  static HWND ChildWithText(HWND hParent, const std::u16string& krstr) {
    // EnumChildWindows takes a plain callback and one LPARAM, so the text looked for and the
    // result travel together in this struct.
    struct Search {
      const std::u16string* pstr;
      HWND hFound;
    } o{&krstr, nullptr};
    // Visits grandchildren as well as direct children, so controls nested in panels are found.
    // Returning FALSE at the first exact match ends the search, so with duplicates the first one
    // visited wins, and without a match the result stays null.
    EnumChildWindows(
        hParent,
        [](HWND h, LPARAM l) -> BOOL {
          auto* p = reinterpret_cast<Search*>(l);
          if (TextOf(h) != *p->pstr) return TRUE;
          p->hFound = h;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&o));
    return o.hFound;
  }

  // Members are destroyed in reverse order: manager, host, then the fixture with the model. Moving
  // a declaration changes that order.
  UiModelFixture m_oFixture;
  plat::CommonPropertySheetUi m_oHost;
  // The manager goes before the model it observes.
  std::unique_ptr<UIManager> m_apoManager;
};

// The callback only records and the checks follow Show. A fatal assertion inside the callback
// would return before the click on OK and leave the sheet open, so the closing click is the
// callback's last step.
TEST_F(SheetTest, TheDocumentSheetOpensWithItsPagesOffTabsTextsAndLinkAndOkReachesTheModel) {
  UIManager& roManager = Open();
  ASSERT_EQ(m_oHost.Pages().size(), 5u);  // the advanced page last
  EXPECT_EQ(m_oHost.StartPage(), m_oHost.Pages()[1]);  // one-touch shown: the start page is the second
  plat::DialogRobot robot;
  std::vector<std::u16string> vTitles;
  HWND hOffTabLink = nullptr, hModelName = nullptr;
  bool fApplyBefore = true, fApplyAfterChange = false;
  std::vector<std::u16string> vPageTexts;
  std::vector<std::pair<bool, bool>> vPixels;  // (text inside the molecule, nothing outside)
  const ordantest::ScratchFolder oPictures("panelkit-sheet-test");
  ASSERT_TRUE(oPictures.Made());
  // Walks the first four of the five pages and leaves the advanced page alone. That is why four
  // titles, four texts and a visited count of 4 are expected below.
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    for (int i = 0; i < 4; ++i) vTitles.push_back(plat::PropertySheetPageTitle(hFrame, i));
    hOffTabLink = ChildWithText(hFrame, u"Driver support on the web");
    hModelName = ChildWithText(hFrame, u"Printer");
    for (int i = 0; i < 4; ++i) {
      SendMessageW(hFrame, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
      HWND hPage = plat::PropertySheetPages(hFrame)[static_cast<size_t>(i)];
      // The page's first child window is taken to be its text molecule. Its caption is compared
      // with the expected page texts, and its rectangle decides which pixels count as text.
      HWND hText = GetWindow(hPage, GW_CHILD);
      vPageTexts.push_back(hText != nullptr ? TextOf(hText) : u"");
      const std::string strPng = oPictures / ("page" + std::to_string(i) + ".png");
      robot.SaveAsPng(hPage, strPng);
      // The page is judged from a picture saved and read back. If it cannot be read, sp is null,
      // the pixel loop does not run and fInside stays false, so the test fails instead of passing
      // on nothing.
      std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(strPng.c_str());
      RECT rcPage{}, rcText{};
      GetWindowRect(hPage, &rcPage);
      GetWindowRect(hText, &rcText);
      // A page's other molecules (the layout page's entry molecules) draw
      // inside their own windows.
      std::vector<RECT> vrcMolecules;
      // Collects the rectangles of the page's direct children, the text molecule included, so that
      // drawing by any of them is not taken for stray pixels on the page.
      for (HWND h = GetWindow(hPage, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT rc{};
        GetWindowRect(h, &rc);
        vrcMolecules.push_back(rc);
      }
      bool fInside = false, fOutsideClean = true;
      for (int y = 0; sp && y < sp->Height(); ++y)
        for (int x = 0; x < sp->Width(); ++x) {
          // Window rectangles are in screen coordinates and the picture starts at the page's
          // corner, so the page's origin is subtracted. With the page at left 100 and the text
          // from 110 to 160, the columns 10 to 59 are text; the right and bottom edges are
          // exclusive.
          const bool fInText = x >= rcText.left - rcPage.left && x < rcText.right - rcPage.left &&
                               y >= rcText.top - rcPage.top && y < rcText.bottom - rcPage.top;
          bool fIn = fInText;
          for (const RECT& krc : vrcMolecules)
            fIn = fIn || (x >= krc.left - rcPage.left && x < krc.right - rcPage.left && y >= krc.top - rcPage.top &&
                          y < krc.bottom - rcPage.top);
          // Ink is any pixel that differs from 0x00F0F0F0. One such pixel in the text's rectangle
          // is enough for the first result, and one outside every child's rectangle spoils the
          // second.
          const bool fInk = sp->GetPixel(x, y) != 0x00F0F0F0;
          if (fInText && fInk) fInside = true;
          if (!fIn && fInk) fOutsideClean = false;
        }
      vPixels.emplace_back(fInside, fOutsideClean);
    }
    // Read after the four pages have been selected and before anything is written, so it also
    // shows that looking through the pages does not enable Apply.
    fApplyBefore = robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    // A molecule's write through its container enables Apply.
    roManager.getTabManager()->getTabs()[1]->updateStringValue(SettingIdentifier(DataModelIds::FEAT_JOB_NAME),
                                                               CXString(u"Quarterly report"), true);
    fApplyAfterChange = robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    robot.Click(hFrame, IDOK);
  });
  // The OK that reaches the model is marked once in the open session.
  auto apoSession = std::make_unique<PerformanceSessionDataType>();
  // The session is opened just before Show, so the events counted in it are the ones this showing
  // of the sheet leaves. The returned pointer is what the count below reads.
  PerformanceSessionDataType* poSession = GetUtilsDllPerformanceScopes().AddSessionEntry(apoSession);
  // The callback runs inside this call. The variables it captures by reference are complete only
  // when Show has returned.
  EXPECT_EQ(m_oHost.Show(u"Printing Preferences"), 1);
  EXPECT_EQ(std::count(poSession->m_vPerformanceEvents.begin(), poSession->m_vPerformanceEvents.end(),
                       LONG(PE_OK_OR_APPLY)),
            1);
  EXPECT_EQ(LONG(PE_OK_OR_APPLY), 50018);
  const std::vector<std::u16string> kvTitles = {u"One-Touch", u"Paper/Output", u"Layout", u"Image Options"};
  EXPECT_EQ(vTitles, kvTitles);
  const std::vector<std::u16string> kvTexts = {u"Choose a one-touch setting to print with.",
                                               u"Paper size, source and output.", u"Orientation, copies and the job.",
                                               u"Color and image quality."};
  EXPECT_EQ(vPageTexts, kvTexts);
  for (size_t i = 0; i < vPixels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(vPixels[i].first) << "no text pixels inside the molecule";
    EXPECT_TRUE(vPixels[i].second) << "pixels outside the molecule";
  }
  EXPECT_NE(hOffTabLink, nullptr) << "the bottom off-tab's link on the frame";
  EXPECT_NE(hModelName, nullptr) << "the top off-tab's text on the frame";
  EXPECT_FALSE(fApplyBefore);
  EXPECT_TRUE(fApplyAfterChange);
  // Four visited pages applying OK give one main OK.
  EXPECT_EQ(m_oFixture.Events().Count(kMainOk), 1);
  EXPECT_EQ(m_oFixture.Events().Count(kMainApply), 0);
  EXPECT_EQ(m_oFixture.Events().Count(kMainCancel), 0);
  // Sets the single main OK above against its cause: four tabs were visited, yet the model hears
  // OK once and not four times.
  EXPECT_EQ(roManager.getEventProcessor()->getVisitedTabCount(), 4);
}

// Apply is counted once for the cycle, while Cancel is counted once per page made. With two pages
// made that gives one Apply and two Cancels, and no OK since the sheet is left by Cancel.
TEST_F(SheetTest, ApplyThenCancelReachTheModelOncePerCycleAndPerPage) {
  UIManager& roManager = Open();
  plat::DialogRobot robot;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    // Two pages made: the start page and this one (not the one-touch page,
    // which hides the sheet's buttons).
    SendMessageW(hFrame, PSM_SETCURSEL, 2, 0);
    // A sheet without changes has its Apply button disabled, as the test before shows, so a change
    // is announced on the selected page before the click.
    roManager.getTabManager()->getTabs()[2]->notifyDataChanged();
    robot.Click(hFrame, IDC_PROPSHEET_APPLYNOW);
    robot.Click(hFrame, IDCANCEL);
  });
  EXPECT_EQ(m_oHost.Show(u"Printing Preferences"), 1);  // Apply took changes
  EXPECT_EQ(m_oFixture.Events().Count(kMainApply), 1);
  EXPECT_EQ(m_oFixture.Events().Count(kMainOk), 0);
  EXPECT_EQ(m_oFixture.Events().Count(kMainCancel), 2);
}

TEST_F(SheetTest, OffTabsGrowTheFrameWhereTheyExceedTheMarginsAndTheFrameStaysOnTheWorkArea) {
  // Set before the sheet is built and shown, and small enough for the frame to reach its right and
  // bottom edges. TearDown takes the setting back.
  plat::SetWorkAreaForTesting(RECT{0, 0, 400, 300});
  UIManager& roManager = Open();
  plat::DialogRobot robot;
  RECT rcFrame{};
  bool fContextMenuConsumed = false;
  LRESULT lTabControl = 0;
  HWND hTabControl = nullptr;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    GetWindowRect(hFrame, &rcFrame);
    _UIWindowsMessage oMessage;
    oMessage.kind = _UIWindowsMessage::KIND_SECONDARY;
    oMessage.hwnd = hFrame;
    oMessage.message = WM_CONTEXTMENU;
    // The message goes straight to the tab manager instead of through the window, so the return
    // value tells whether an off-tab consumed it.
    fContextMenuConsumed = roManager.getTabManager()->handleSecondaryMessage(oMessage);
    // A message no off-tab takes reaches the frame's own procedure, its answer kept.
    lTabControl = SendMessageW(hFrame, PSM_GETTABCONTROL, 0, 0);
    hTabControl = GetDlgItem(hFrame, IDC_PROPSHEET_TABCONTROL);
    robot.Click(hFrame, IDCANCEL);
  });
  m_oHost.Show(u"Printing Preferences");
  // Growth is the part of an off-tab that does not fit the existing margin, not its full height.
  // At the bottom, 36 units against a margin of 23 leave 13. The left and right sides need nothing
  // and stay 0.
  const RECT rcGrowth = roManager.getTabManager()->getFrameGrowth();
  EXPECT_GT(rcGrowth.top, 0) << "the top off-tab is taller than the margin above the tab control";
  // The bottom off-tab holds the support link and, below it, the device
  // status panel (a caption, then its pictures and button): 36 units, 13
  // more than the margin of the buttons.
  EXPECT_EQ(rcGrowth.bottom, 13) << "the bottom off-tab is taller than the margin of the buttons";
  EXPECT_EQ(rcGrowth.left, 0);
  EXPECT_EQ(rcGrowth.right, 0);
  // Equality, not merely a bound: the frame is moved just far enough for its right edge to meet
  // 400 and its bottom edge to meet 300.
  EXPECT_EQ(rcFrame.right, 400) << "moved back inside the work area";
  EXPECT_EQ(rcFrame.bottom, 300);
  EXPECT_TRUE(fContextMenuConsumed);
  EXPECT_EQ(reinterpret_cast<HWND>(lTabControl), hTabControl);
}

// The value counts in either case but only as a whole word: "HIDE" and "hide" drop the one-touch
// page, leaving 4 pages and no start page, while "hidex" and an unset variable keep all 5 and the
// start page.
TEST_F(SheetTest, HideSuppressesTheOneTouchTabAndTheStartPage) {
  struct Case {
    const char16_t* pszValue;
    size_t cPages;
    bool fStartPage;
  };
  const Case kCases[] = {{u"HIDE", 4, false}, {u"hide", 4, false}, {u"hidex", 5, true}, {nullptr, 5, true}};
  for (const Case& k : kCases) {
    // The values are plain ASCII, so narrowing them character by character loses nothing. The null
    // case needs its own label because it has no characters to copy.
    SCOPED_TRACE(k.pszValue != nullptr ? std::string(k.pszValue, k.pszValue + std::char_traits<char16_t>::length(k.pszValue)) : "unset");
    // Set before the case's manager is made and its pages are built. A null value removes the
    // variable, which is what the last case relies on.
    SetEnvironmentVariableW(u"x1VodorTabDisplay", k.pszValue);
    // A new host for each case starts with no pages, so the page count belongs to this case alone.
    plat::CommonPropertySheetUi oHost;
    g_pHost = &oHost;
    UIManager oManager(m_oFixture.Product(), nullptr, UIMODE_DOCUMENT_PROPERTIES, 3, WORKFLOW_DEFAULT,
                       Application::APP_DEFAULTS_CONTEXT);
    // The model is built once, in the first case, and the later managers build their pages from
    // that same model.
    if (&k == &kCases[0]) m_oFixture.Build();
    oManager.initializeForCPSUI(nullptr, HostCallback, m_oFixture.Model(), m_oFixture.Loader(), nullptr, false);
    EXPECT_EQ(oHost.Pages().size(), k.cPages);
    EXPECT_EQ(oHost.StartPage() != nullptr, k.fStartPage);
    // oHost ends with this turn of the loop, so the global is pointed back at the fixture's host
    // first; otherwise it would be left pointing at a destroyed object.
    g_pHost = &m_oHost;
  }
}

TEST_F(SheetTest, APageThePlatformRefusesThrowsTabCreationFailure) {
  // Set after SetUp and before Open, so the first page the manager tries to add is already
  // refused.
  g_fRefusePages = true;
  try {
    Open();
    FAIL() << "no exception";
  } catch (const ExceptionTabCreationFailure& kro) {
    // Looks for the message as a part of the description, so text around it does not matter.
    EXPECT_NE(std::u16string(OrdanException::GetExceptionDescription(kro).GetLpcwstr()).find(u"Unable to create UI Tab"),
              std::u16string::npos);
  }
}

// The same sheet with the model in the user-defaults context. Only the fixture's settings mode
// differs; the manager is still made by BuildModel with its usual arguments.
class UserDefaultsSheetTest : public SheetTest {
 protected:
  UserDefaultsSheetTest() : SheetTest(DM::VAL_SETTINGS_MODE_USER_DEFAULTS_CONTEXT) {}
};

TEST_F(UserDefaultsSheetTest, OutsideTheAppDefaultsContextsTheOneTouchTabIsNeverMade) {
  Open();
  // One page fewer than the 5 of the ordinary sheet. With the one-touch page gone no start page is
  // named either.
  EXPECT_EQ(m_oHost.Pages().size(), 4u);
  EXPECT_EQ(m_oHost.StartPage(), nullptr);
}

// Two sources already in the list keep their places 0 and 1, and the manager's 25 fill 2 to 26,
// giving 27. The first and the last of them are checked by type, so a changed order at either end
// shows up.
TEST(UIManagerTest, AddDataSourcesAppendsTheTwentyFiveAfterWhatIsThere) {
  UiModelFixture oFixture;
  UIManager oManager(oFixture.Product(), nullptr, UIMODE_DOCUMENT_PROPERTIES, 3, WORKFLOW_DEFAULT,
                     Application::APP_DEFAULTS_CONTEXT);
  paneltest::UiModelSource oOne(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT), oTwo(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  std::vector<DataSource*> v{&oOne, &oTwo};
  oManager.addDataSources(v);
  ASSERT_EQ(v.size(), 27u);
  EXPECT_EQ(v[0], &oOne);
  EXPECT_NE(dynamic_cast<UIDataSource*>(v[2]), nullptr);
  EXPECT_NE(dynamic_cast<UIALHandler*>(v[26]), nullptr);
  for (DataSource* p : v) EXPECT_NE(p, nullptr);
}

// A manager may be made and dropped without its pages ever being built. Its accessors then give
// null, and pressing OK through it must cope with having no tabs.
TEST(UIManagerTest, AManagerNeverInitialisedHasOnlyItsDataSources) {
  UiModelFixture oFixture;
  auto apoManager = std::make_unique<UIManager>(oFixture.Product(), nullptr, UIMODE_PRINTER_PROPERTIES, 15,
                                                WORKFLOW_DEFAULT, Application::APP_DEFAULTS_CONTEXT);
  EXPECT_EQ(apoManager->getTabManager(), nullptr);
  EXPECT_EQ(apoManager->getEventProcessor(), nullptr);
  EXPECT_EQ(apoManager->getData(), nullptr);
  EXPECT_EQ(apoManager->getMessageManager(), nullptr);
  apoManager->TriggerMainUIOK();  // nothing to press
  // Destroys the manager here, inside the test and while the fixture still lives, so taking down
  // one that was never initialised is part of what is tested.
  apoManager.reset();
}

// Works on the bytes of the dialog resource alone, with no sheet or window: the template is
// adjusted in place and parsed again to see what changed.
TEST(UITabManagerTest, ThePageTemplateTakesTheTabIdAsTitleItsSizeAndTheOneTouchScrollBar) {
  UiModelFixture oFixture;
  // The resource is looked up in the module that contains CPSUIDialogProcedure, found by that
  // function's address, and not in the test program.
  HMODULE hPanelkit = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&CPSUIDialogProcedure));
  HRSRC hRes = FindResourceW(hPanelkit, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(RT_DIALOG_ID));
  ASSERT_NE(hRes, nullptr);
  const auto* pb = static_cast<const uint8_t*>(LockResource(LoadResource(hPanelkit, hRes)));
  // A private copy, because the adjustment writes into the vector it is given and each case has to
  // start from the untouched resource.
  const std::vector<uint8_t> kvResource(pb, pb + SizeofResource(hPanelkit, hRes));
  struct Case {
    int iId;
    const char16_t* pszTitle;
    bool fScrollBar;
  };
  // The title is the id filled with zeros to seven digits: 24 becomes 0000024, and 1234567 fills
  // it exactly. Of these ids only 324 gets the vertical scroll bar.
  for (const Case& k : {Case{324, u"0000324", true}, Case{24, u"0000024", false}, Case{1234567, u"1234567", false}}) {
    SCOPED_TRACE(k.iId);
    std::vector<uint8_t> v(kvResource);
    ASSERT_TRUE(UITabManager::adjustPageTemplate(v, k.iId, 300, 200, false));
    uidialogs::DialogTemplate t;
    ASSERT_TRUE(uidialogs::ParseBinaryDialogTemplate(v.data(), v.size(), t));
    EXPECT_EQ(t.strCaption, k.pszTitle);
    EXPECT_EQ(t.rcUnits.right - t.rcUnits.left, 300);
    EXPECT_EQ(t.rcUnits.bottom - t.rcUnits.top, 200);
    EXPECT_EQ((t.dwStyle & WS_VSCROLL) != 0, k.fScrollBar);
    // The font and its size are not among the things adjusted and must come through unchanged,
    // which also shows that the fields behind the title are still read from the right place.
    EXPECT_EQ(t.strFont, u"Microsoft Sans Serif");
    EXPECT_EQ(t.wPointSize, 8);
  }
  // An id of eight digits does not fit the title; bytes cut short are no template.
  for (size_t cb : {size_t{0}, size_t{3}, size_t{10}, size_t{30}, size_t{40}}) {
    SCOPED_TRACE(cb);
    std::vector<uint8_t> v(kvResource.begin(), kvResource.begin() + static_cast<std::ptrdiff_t>(cb));
    // Kept to check that a refused template is left as it was. A caller that gets false still
    // holds its original bytes, not a half-written template.
    const std::vector<uint8_t> kvBefore(v);
    EXPECT_FALSE(UITabManager::adjustPageTemplate(v, 324, 300, 200, false));
    EXPECT_EQ(v, kvBefore);
  }
  std::vector<uint8_t> v(kvResource);
  // One digit more than the title has room for. The template itself is whole here, so the refusal
  // comes from the id alone.
  EXPECT_FALSE(UITabManager::adjustPageTemplate(v, 12345678, 300, 200, false));
  EXPECT_EQ(v, kvResource);
}

}  // namespace

#include "EventWithFeatureNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "IObserver.h"
#include "ValueId.h"

namespace {

// Two one-touch presets the printer offers, and what loading one names.
class OneTouchPresetSource : public DataSource {
 public:
  // Declares the features, offers the two presets and makes the first one, Letter, the default.
  // The test then clicks the second, so the load it sees cannot be mistaken for the preset already
  // in use.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    // Counts on through the whole process, so each integration gives its values new names:
    // sheet-preset-1 and -2 the first time, -3 and -4 the next. Only the shown texts, Letter and
    // Memo, repeat.
    static int s_i = 0;
    std::vector<ValueId> v;
    for (const char16_t* psz : {u"Letter", u"Memo"})
      v.push_back(ValueId::CreateNewValue(FeatureId(DataModelIds::FEAT_PRIV_1VODOR_SETTINGS), CXString::FormatString(u"sheet-preset-%d", ++s_i),
                                          CXString(psz), DataModelIds::VAL_UNSPECIFIED));
    FeatureIdList o;
    for (int32_t i : {2464, 2456}) o.AddFeature(paneltest::F(i));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_PRIV_1VODOR_SETTINGS), v, true);
    ro.GetDefaultSettings().GetOptionFeature(FeatureId(DataModelIds::FEAT_PRIV_1VODOR_SETTINGS)).SetValue(v[0], true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

class PresetLoads : public IObserver {
 public:
  // The parameter is untyped and is read here as a UTF-16 string, which fits the one event the
  // test registers this observer for. Notifications of another class are passed over.
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kro))
      m_v.emplace_back(static_cast<const char16_t*>(kp->GetParam()));
  }
  std::vector<std::u16string> m_v;
};

}  // namespace

// The one-touch page of the definition holds the presets' panel: a click on
// a preset's button reaches its molecule through the page and asks the
// saved-settings manager to load that preset, by name.
TEST_F(SheetTest, APresetButtonOnTheOneTouchPageLoadsThatPresetByName) {
  // Must be declared before Open, which puts its address in the list the model is built from.
  OneTouchPresetSource oPresets;
  Open(3, &oPresets);
  PresetLoads oLoads;
  // Registered after Open, since the model must exist, and taken off again after Show because the
  // observer is a local of this test.
  m_oFixture.Model().RegisterObserver(oLoads, EventId(static_cast<DataModelIds::EventEnum>(21196)),
                                      DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
  plat::DialogRobot robot;
  std::vector<std::u16string> vButtons;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    // The sheet opens on its second page, so the one-touch page has to be selected before its
    // window can be searched.
    SendMessageW(hFrame, PSM_SETCURSEL, 0, 0);
    HWND hPage = plat::PropertySheetPages(hFrame)[0];
    // The preset buttons are the children of the panel.
    std::vector<HWND> vPresets;
    // Visits windows at any depth and keeps those whose parent has the class CustomControl.
    // Returning TRUE throughout collects them all, in the order they are visited.
    EnumChildWindows(
        hPage,
        [](HWND h, LPARAM l) -> BOOL {
          WCHAR szParent[32] = {};
          GetClassNameW(GetParent(h), szParent, 32);
          if (std::u16string(szParent) == u"CustomControl") reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&vPresets));
    for (HWND h : vPresets) vButtons.push_back(TextOf(h));
    // Kept as one-touch-page.png in ORDAN_TEST_PNG_DIR when that is set.
    if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
      plat::SaveWindowTreePng(hPage, std::string(kpszFolder) + "/one-touch-page.png");
    // With fewer than two buttons nothing is clicked but the sheet is still closed below, so the
    // test ends with a failed count instead of hanging.
    if (vPresets.size() >= 2) {
      // Sends the panel, as the button's parent, the notification a real click would send it. The
      // second button is Memo.
      SendMessageW(GetParent(vPresets[1]), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(vPresets[1]), BN_CLICKED),
                   reinterpret_cast<LPARAM>(vPresets[1]));
      // The panel posts its choice to the page.
      MSG msg{};
      // Posted messages have to be dispatched here, because the callback goes straight on to
      // change the page and press OK. The limit of 100 keeps a window that goes on posting from
      // holding the test.
      for (int i = 0; i < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
    }
    // OK from another page: in one-touch mode the one-touch page hides the sheet's buttons.
    SendMessageW(hFrame, PSM_SETCURSEL, 1, 0);
    robot.Click(hFrame, IDOK);
  });
  m_oHost.Show(u"Printing Preferences");
  m_oFixture.Model().UnregisterObserver(oLoads, EventId(static_cast<DataModelIds::EventEnum>(21196)),
                                        DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_EQ(vButtons.size(), 2u) << "a button per preset";
  // Exactly one load, carrying the preset's shown text and not its internal sheet-preset name.
  EXPECT_EQ(oLoads.m_v, std::vector<std::u16string>{u"Memo"});
}

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "Identity.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MiscRoutines.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "StringFeatureRef.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "TestPrinter.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIImageControl.h"
#include "UIStatusMolecule.h"
#include "UITextControl.h"

namespace {

// What the device last reported, for the bottom off-tab's status panel:
// the connection with data, the printer and its address, alerts,
// colorants and trays.
class DeviceStatusSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    // Declares which features are supported inside a collection. The path leads there from the
    // root: the trays, then their effective settings, then the media in those, for example, takes
    // a path of three. An empty path means the root itself.
    auto members = [&roCaps](std::initializer_list<int32_t> ilPath, std::initializer_list<int32_t> il) {
      SettingIdentifier o;
      for (int32_t i : ilPath) o.PushFeature(FeatureId(paneltest::F(i)));
      FeatureIdList oList;
      for (int32_t i : il) oList.AddFeature(paneltest::F(i));
      roCaps.AddListOfFeaturesSupportedCapability(o, oList, true);
    };
    members({}, {DM::FEAT_ALERT_STATUS_COL, DM::FEAT_COLORANT_HOUSING_COL, DM::FEAT_INPUT_TRAYS_COL,
                 DM::FEAT_DEVICE_CONNECTION, DM::FEAT_KVND_PRINTER_NAME,
                 DM::FEAT_DEVICE_BIDI_IP_ADDRESS});
    members({DM::FEAT_ALERT_STATUS_COL}, {DM::FEAT_ALERT_FUNCTIONAL_AREA, DM::FEAT_ALERT_TEXT_BRIEF,
                                          DM::FEAT_ALERT_TEXT_DETAILED, DM::FEAT_ALERT_SEVERITY_LEVEL});
    members({DM::FEAT_COLORANT_HOUSING_COL}, {DM::FEAT_COLORANT, DM::FEAT_COLORANT_LEVEL});
    members({DM::FEAT_INPUT_TRAYS_COL},
            {DM::FEAT_TRAY_LEVEL, DM::FEAT_TRAY_STATUS, DM::FEAT_TRAY_NAME, DM::FEAT_TRAY_PAPER_PATH,
             DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL});
    members({DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_EFFECTIVE_COL}, {DM::FEAT_MEDIA_COL});
    members({DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL},
            {DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE});
    // Offers the two states the test moves between and starts in the connected one, so the panel
    // has device data when the pages are built.
    roCaps.AddOptionsCapability(SettingIdentifier(paneltest::F(DM::FEAT_DEVICE_CONNECTION)),
                                {ValueId(DataModelIds::VAL_DEVICE_CONNECTION_NONE),
                                 ValueId(DataModelIds::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA)},
                                true);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(paneltest::F(DM::FEAT_DEVICE_CONNECTION)))
        .SetValue(ValueId(DataModelIds::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Shared edges count as inside, so a control lying exactly along the frame's edge passes.
bool StInside(const RECT& krcInner, const RECT& krcOuter) {
  return krcInner.left >= krcOuter.left && krcInner.top >= krcOuter.top && krcInner.right <= krcOuter.right &&
         krcInner.bottom <= krcOuter.bottom;
}

// Only a common area counts: rectangles from 0 to 10 and from 10 to 20 touch at 10 but do not
// overlap. An empty rectangle between the other's edges would count as overlapping.
bool StOverlap(const RECT& kra, const RECT& krb) {
  return kra.left < krb.right && krb.left < kra.right && kra.top < krb.bottom && krb.top < kra.bottom;
}

}  // namespace

// The bottom off-tab holds the device status panel: with device data its
// alert, colorant and tray pictures lie on the frame below their caption
// (none over another), and its button starts the printer's job-status
// monitor - a recorder script - with the printer, "/s ", an empty argument
// and the device address; once the device stops answering, the button says
// so (texts 3020 and 3353) and starts nothing. Kept as status-offtab.png
// in ORDAN_TEST_PNG_DIR when that is set.
TEST_F(SheetTest, TheBottomOffTabsStatusPanelShowsTheDeviceAndItsButtonStartsTheMonitor) {
  const std::filesystem::path kpathMonitor(plat::ToHostPath(u"C:\\SM\\mondesk.exe"));
  // The monitor's arguments arrive in this file, each in square brackets and followed by one line
  // end, so an empty argument stays visible as [].
  const std::string kstrRecord = kpathMonitor.parent_path().string() + "/status-monitor-record.txt";
  std::filesystem::create_directories(kpathMonitor.parent_path());
  // The script appends, so a record left by an earlier run would mix with the new one, and its
  // line end would also finish the wait below too early.
  std::filesystem::remove(kstrRecord);
  std::ofstream(kpathMonitor) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> '" << kstrRecord
                              << "'; done\necho >> '" << kstrRecord << "'\n";
  // The file was written as plain text and must be made executable before the button can start it
  // as a program.
  std::filesystem::permissions(kpathMonitor, std::filesystem::perms::owner_all);
  const std::u16string kstrPrinter = u"Status Panel Printer";
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
  ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Status Panel Driver", u"C:\\SM\\core.dll", u"C:\\SM\\mondesk.exe"));
  HANDLE hPrinter = ordantest::AddTestPrinter(kstrPrinter.c_str(), u"LPT1:", u"Status Panel Driver");
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", false));
  ASSERT_NE(hPrinter, nullptr);
  CXString csDocuments;
  ASSERT_TRUE(MiscRoutines().GetCSIDLPath(csDocuments, 5));
  std::filesystem::create_directories(plat::ToHostPath(csDocuments.GetLpcwstr()));

  DeviceStatusSource oDevice;
  // Model and pages are built in two steps here: the printer's name, its address, the alert, the
  // colorants and the trays are written in between, so the panel finds them when it is made.
  DataModelManager& roModel = BuildModel(3, &oDevice);
  auto feature = [](int32_t i) { return FeatureId(paneltest::F(i)); };
  auto value = [](int32_t i) { return ValueId(paneltest::V(i)); };
  // The printer's name is an option and not a string feature, so the text is first turned into a
  // value id of that feature. The address below is an ordinary string.
  roModel.GetOptionFeature(SettingIdentifier(paneltest::F(DM::FEAT_KVND_PRINTER_NAME)))
      .SetValue(ValueId::GetValueIdForStringValue(feature(DM::FEAT_KVND_PRINTER_NAME),
                                                  CXString(kstrPrinter.c_str())),
                true, false);
  roModel.GetStringFeature(SettingIdentifier(paneltest::F(DM::FEAT_DEVICE_BIDI_IP_ADDRESS)))
      .SetValue(CXString(u"10.1.2.3"));
  {
    // CreateListOfFeatures adds one entry to the collection and returns it for filling. One call
    // here makes one alert; the loops below make one entry per colorant and one per tray.
    const ListOfFeaturesRef ko =
        roModel.GetListOfValues(SettingIdentifier(paneltest::F(DM::FEAT_ALERT_STATUS_COL)))
            .CreateListOfFeatures();
    ko.GetStringFeature(feature(DM::FEAT_ALERT_TEXT_BRIEF)).SetValue(CXString(u"Toner low"));
    ko.GetOptionFeature(feature(DM::FEAT_ALERT_SEVERITY_LEVEL)).SetValue(value(DM::VAL_ALERT_SEVERITY_LEVEL_WARNING), true, false);
  }
  // Pairs of a colorant's value and its level. Four entries match the four colorant pictures
  // counted later.
  for (const auto& kp : std::vector<std::pair<int32_t, int32_t>>{{9966, 60}, {9968, 40}, {9975, 20}, {9960, 80}}) {
    const ListOfFeaturesRef ko =
        roModel.GetListOfValues(SettingIdentifier(paneltest::F(DM::FEAT_COLORANT_HOUSING_COL)))
            .CreateListOfFeatures();
    ko.GetOptionFeature(feature(DM::FEAT_COLORANT)).SetValue(value(kp.first), true, false);
    ko.GetIntegerFeature(feature(DM::FEAT_COLORANT_LEVEL)).SetValue(kp.second);
  }
  for (const auto& kp : std::vector<std::pair<int32_t, int32_t>>{{7153, 50}, {7154, 100}}) {
    const ListOfFeaturesRef ko =
        roModel.GetListOfValues(SettingIdentifier(paneltest::F(DM::FEAT_INPUT_TRAYS_COL)))
            .CreateListOfFeatures();
    ko.GetOptionFeature(feature(DM::FEAT_TRAY_NAME)).SetValue(value(kp.first), true, false);
    ko.GetIntegerFeature(feature(DM::FEAT_TRAY_LEVEL)).SetValue(kp.second);
    ko.GetOptionFeature(feature(DM::FEAT_TRAY_STATUS)).SetValue(value(DM::VAL_TRAY_STATUS_READY), true, false);
  }
  BuildPages();
  std::vector<plat::MessageBoxRequest> vBoxes;
  // Records each message box and answers OK at once, since a real box would wait for a user. The
  // presenter refers to a local vector, so the old one is put back as soon as Show has returned.
  plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&vBoxes](const plat::MessageBoxRequest& k) {
    vBoxes.push_back(k);
    return IDOK;
  });
  UIStatusMolecule* pStatus = nullptr;
  std::string strRecord;
  // Starts at 99 so that a callback that gives up early cannot pass for one that saw no message
  // box after the first click.
  size_t nPictures = 0, nBoxesAfterFirstClick = 99;
  bool fOnFrame = false, fBelowCaption = false, fApart = true;
  std::u16string strCaption;
  plat::DialogRobot robot;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    for (const auto& krapOffTab : m_apoManager->getTabManager()->getOffTabs())
      for (const auto& krapMolecule : krapOffTab->getMolecules())
        if (auto* p = dynamic_cast<UIStatusMolecule*>(krapMolecule.get())) pStatus = p;
    // Without the panel, its button or its caption the rest would use null pointers. The sheet is
    // cancelled so that Show returns and the checks can report what is missing.
    if (pStatus == nullptr || pStatus->jobStatusButton() == nullptr || pStatus->textLabel() == nullptr) {
      robot.Click(hFrame, IDCANCEL);
      return;
    }
    if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
      plat::SaveWindowTreePng(hFrame, std::string(kpszFolder) + "/status-offtab.png");
    strCaption = TextOf(pStatus->textLabel()->getHwnd());
    RECT rcFrame{}, rcCaption{};
    GetWindowRect(hFrame, &rcFrame);
    GetWindowRect(pStatus->textLabel()->getHwnd(), &rcCaption);
    std::vector<RECT> vrc;
    // Leaves out controls that do not exist or have no window, so the number of rectangles is the
    // number of pictures really made.
    auto add = [&vrc](UIControl* p) {
      if (p == nullptr || p->getHwnd() == nullptr) return;
      RECT rc{};
      GetWindowRect(p->getHwnd(), &rc);
      vrc.push_back(rc);
    };
    add(pStatus->statusImage().pControl);
    for (int i = 0; i < 4; ++i) add(pStatus->colorantImage(i).pControl);
    for (const auto& kro : pStatus->trayImages()) add(kro.pControl);
    // Taken before the button is added: one alert, four colorants and two trays make 7. The button
    // becomes the eighth rectangle and takes part in the position checks only.
    nPictures = vrc.size();
    add(pStatus->jobStatusButton());
    // The button must be a direct child of the frame, because its click below is sent to the
    // frame.
    fOnFrame = GetParent(pStatus->jobStatusButton()->getHwnd()) == hFrame;
    fBelowCaption = true;
    for (size_t i = 0; i < vrc.size(); ++i) {
      fOnFrame = fOnFrame && StInside(vrc[i], rcFrame);
      // The status picture stands beside the caption, the rest below it.
      if (i > 0) fBelowCaption = fBelowCaption && vrc[i].top >= rcCaption.bottom;
      // Compares each pair once, the button included; a single overlap makes the result false for
      // good.
      for (size_t j = i + 1; j < vrc.size(); ++j) fApart = fApart && !StOverlap(vrc[i], vrc[j]);
    }
    fBelowCaption = fBelowCaption && !StOverlap(vrc[0], rcCaption);
    const WPARAM kwClick = MAKEWPARAM(pStatus->jobStatusButton()->getId(), BN_CLICKED);
    SendMessageW(hFrame, WM_COMMAND, kwClick, reinterpret_cast<LPARAM>(pStatus->jobStatusButton()->getHwnd()));
    // The monitor runs as a process of its own and may still be writing. The script writes the
    // line end last, so once one is in the file the list of arguments is complete.
    ordantest::WaitForWork([&] {
      std::ifstream in(kstrRecord);
      strRecord.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return strRecord.find('\n') != std::string::npos;
    });
    nBoxesAfterFirstClick = vBoxes.size();
    // The device stops answering.
    roModel.GetOptionFeature(SettingIdentifier(paneltest::F(DM::FEAT_DEVICE_CONNECTION)))
        .SetValue(value(DM::VAL_DEVICE_CONNECTION_NONE), true, false);
    // The same click as before; only the connection in the model has changed. The first click must
    // leave no box and this one exactly one.
    SendMessageW(hFrame, WM_COMMAND, kwClick, reinterpret_cast<LPARAM>(pStatus->jobStatusButton()->getHwnd()));
    robot.Click(hFrame, IDCANCEL);
  });
  m_oHost.Show(u"Printing Preferences");
  plat::SetMessageBoxPresenter(fnOld);
  ASSERT_NE(pStatus, nullptr) << "the bottom off-tab holds the status panel";
  EXPECT_EQ(strCaption, u"Device Status");
  EXPECT_EQ(nPictures, 1u + 4u + 2u) << "the alert, four colorants, two trays";
  EXPECT_TRUE(fOnFrame);
  EXPECT_TRUE(fBelowCaption);
  EXPECT_TRUE(fApart);
  // Four arguments: the printer's name, the switch with its trailing space, an empty one and the
  // address. The brackets make the space and the empty argument part of the comparison.
  EXPECT_EQ(strRecord, "[Status Panel Printer][/s ][][10.1.2.3]\n");
  EXPECT_EQ(nBoxesAfterFirstClick, 0u);
  ASSERT_EQ(vBoxes.size(), 1u);
  EXPECT_EQ(vBoxes[0].strText, std::u16string(TextResourceLoader::LoadStringW(3020).GetLpcwstr()));
  EXPECT_EQ(vBoxes[0].strCaption, std::u16string(TextResourceLoader::LoadStringW(3353).GetLpcwstr()));
  ClosePrinter(hPrinter);
}

#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "IObserver.h"
#include "UIPopupMenuItem.h"
#include "UISavedSettingsMolecule.h"
#include "UiMenus.h"

namespace {

// The user's saved settings: the four special entries and those named here.
class SavedSettingsSource : public DataSource {
 public:
  SavedSettingsSource(std::vector<int32_t> viOwn, std::vector<int32_t> viShared)
      : m_viOwn(std::move(viOwn)), m_viShared(std::move(viShared)) {}
  // Gives both lists the same four default entries followed by their own. With two own settings
  // and one shared that makes 6 and 5 values, from which the menu is expected to leave the
  // defaults out, except for one Driver Defaults at the top.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oList;
    for (int32_t i : {DM::FEAT_SAVED_SETTINGS, DM::FEAT_SHARED_SAVED_SETTINGS,
                      DM::FEAT_USER_SETTINGS, DM::FEAT_APPLICATION_NAME})
      oList.AddFeature(paneltest::F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
    for (const auto& kr : {std::make_pair(DM::FEAT_SAVED_SETTINGS, &m_viOwn),
                           std::make_pair(DM::FEAT_SHARED_SAVED_SETTINGS, &m_viShared)}) {
      std::vector<ValueId> v;
      for (int32_t i :
           {DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS, DM::VAL_SAVED_SETTINGS_ADMIN_SETTINGS,
            DM::VAL_SAVED_SETTINGS_USER_SETTINGS, DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS})
        v.emplace_back(paneltest::V(i));
      for (int32_t i : *kr.second) v.emplace_back(paneltest::V(i));
      roCaps.AddOptionsCapability(SettingIdentifier(paneltest::F(kr.first)), v, true);
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  std::vector<int32_t> m_viOwn, m_viShared;
};

// Makes a new value whose internal name has a prefix and whose shown text is the bare name: Memo
// is stored as sheet-saved-Memo. The number returned is what the source lists and what a load is
// later compared with.
int32_t SsSheetValue(const char16_t* pszName, int32_t iList = DM::FEAT_SAVED_SETTINGS) {
  return static_cast<int32_t>(ValueId::CreateNewValue(FeatureId(paneltest::F(iList)),
                                                      CXString(u"sheet-saved-") + CXString(pszName), CXString(pszName),
                                                      DataModelIds::VAL_UNSPECIFIED)
                                  .GetValueEnum());
}

// The values the saved-settings manager was asked to load.
class SsSheetLoads : public IObserver {
 public:
  // The parameter points at the number of the value to load. A null parameter is recorded as 0 and
  // not skipped, so a load without a value still lengthens the list and fails the comparison.
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kro))
      v.push_back(kp->GetParam() != nullptr ? *static_cast<const DataModelIds::tagValueEnum*>(kp->GetParam()) : 0);
  }
  std::vector<int> v;
};

}  // namespace

// The top off-tab's menu button names the saved setting in use beside the
// model name, on every page, the one-touch page too, and opens the saved
// settings' menu: the driver defaults, then the user's and the shared
// settings without the four default entries; choosing one asks the manager
// to load it. A change after the load marks the name with " *". Kept as
// saved-settings-offtab.png in ORDAN_TEST_PNG_DIR when set.
TEST_F(SheetTest, TheTopOffTabsMenuButtonNamesTheSavedSettingAndOpensTheSavedSettingsMenu) {
  const int32_t kiLetterhead = SsSheetValue(u"Letterhead"), kiInvoice = SsSheetValue(u"Invoice"),
                kiMemo = SsSheetValue(u"Memo", DM::FEAT_SHARED_SAVED_SETTINGS);
  SavedSettingsSource oSaved({kiLetterhead, kiInvoice}, {kiMemo});
  m_apoManager = std::make_unique<UIManager>(m_oFixture.Product(), nullptr, UIMODE_DOCUMENT_PROPERTIES, 3, WORKFLOW_DEFAULT,
                                             Application::APP_DEFAULTS_CONTEXT);
  std::vector<DataSource*> v;
  m_apoManager->addDataSources(v);
  v.push_back(&oSaved);
  DataModelManager& roModel = m_oFixture.Build(v);
  // Written before the pages are built, so the button can be expected to read Letterhead when the
  // sheet opens. That text is also how the button's window is found.
  roModel.GetOptionFeature(SettingIdentifier(paneltest::F(DM::FEAT_SAVED_SETTINGS)))
      .SetValue(ValueId(paneltest::V(kiLetterhead)), true, false);
  m_apoManager->initializeForCPSUI(reinterpret_cast<HANDLE>(0x10002), HostCallback, roModel, m_oFixture.Loader(), nullptr,
                                   false);
  SsSheetLoads oLoads;
  roModel.RegisterObserver(oLoads, EventId(DataModelIds::EVENT_DRIVER_UI_LOAD), DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
  // Set inside the callback and used after Show, which works because the manager that owns the
  // molecule lives until the fixture is destroyed.
  UISavedSettingsMolecule* pMenu = nullptr;
  std::u16string strShown, strMarked;
  std::vector<std::u16string> vEntries;
  std::vector<std::pair<std::u16string, bool>> vOnPages;  // (name shown, button visible) per page
  bool fInside = false, fApart = false;
  HWND hButton = nullptr;
  plat::DialogRobot robot;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    for (const auto& krapOffTab : m_apoManager->getTabManager()->getOffTabs())
      if (krapOffTab->getId() == 1)
        for (const auto& krapMolecule : krapOffTab->getMolecules())
          if (auto* ps = dynamic_cast<UISavedSettingsMolecule*>(krapMolecule.get())) pMenu = ps;
    hButton = ChildWithText(hFrame, u"Letterhead");
    HWND hModel = ChildWithText(hFrame, u"Printer");
    // If one of the three is missing, closes the sheet and leaves the reporting to the assertions
    // after Show.
    if (pMenu == nullptr || hButton == nullptr || hModel == nullptr) {
      robot.Click(hFrame, IDCANCEL);
      return;
    }
    if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
      plat::SaveWindowTreePng(hFrame, std::string(kpszFolder) + "/saved-settings-offtab.png");
    strShown = TextOf(hButton);
    RECT rcFrame{}, rcButton{}, rcModel{}, rcTabs{};
    GetWindowRect(hFrame, &rcFrame);
    GetWindowRect(hButton, &rcButton);
    GetWindowRect(hModel, &rcModel);
    GetWindowRect(GetDlgItem(hFrame, IDC_PROPSHEET_TABCONTROL), &rcTabs);
    // The button may touch the top of the tab control but not reach into it, which would cover the
    // tabs.
    fInside = StInside(rcButton, rcFrame) && rcButton.bottom <= rcTabs.top;
    fApart = !StOverlap(rcButton, rcModel);
    for (int i = 0; i < 4; ++i) {
      SendMessageW(hFrame, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
      vOnPages.emplace_back(TextOf(hButton), IsWindowVisible(hButton) != FALSE);
    }
    const WPARAM kwClick = MAKEWPARAM(GetDlgCtrlID(hButton), BN_CLICKED);
    // The menu's entries are drawn by the menu: their text is in their item data.
    UINT uInvoice = 0;
    // Set up before the click, because the menu is modal and the click does not return until it
    // has closed. This first opening reads the entries and notes the command of Invoice without
    // choosing anything.
    robot.DismissMenu([&](HMENU h) {
      for (int i = 0; i < GetMenuItemCount(h); ++i) {
        const auto* kp = reinterpret_cast<const UIPopupMenuOwnerDrawData*>(plat::GetMenuItemDataForTesting(h, i));
        // An entry without item data or without text has no name to record, so it is passed over
        // and does not appear in the expected list.
        if (kp == nullptr || kp->pszText == nullptr) continue;
        vEntries.emplace_back(kp->pszText, kp->cchText);
        if (vEntries.back() == u"Invoice") uInvoice = GetMenuItemID(h, i);
      }
    });
    SendMessageW(hFrame, WM_COMMAND, kwClick, reinterpret_cast<LPARAM>(hButton));
    // Announces a change by the user, which should add the mark to the button's text. It comes
    // after the menu was dismissed and before Invoice is chosen, so the later load has a mark to
    // clear.
    roModel.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), nullptr));
    strMarked = TextOf(hButton);
    // Stays 0 if Invoice was not in the menu. The second opening is then skipped, no load is
    // recorded and the comparison with Invoice fails.
    if (uInvoice != 0) {
      robot.PickMenuItem(uInvoice);
      SendMessageW(hFrame, WM_COMMAND, kwClick, reinterpret_cast<LPARAM>(hButton));
    }
    robot.Click(hFrame, IDCANCEL);
  });
  m_oHost.Show(u"Printing Preferences");
  roModel.UnregisterObserver(oLoads, EventId(DataModelIds::EVENT_DRIVER_UI_LOAD), DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
  ASSERT_NE(pMenu, nullptr) << "the top off-tab holds the saved settings menu";
  ASSERT_NE(hButton, nullptr) << "the menu button, named by the saved setting, on the frame";
  EXPECT_EQ(strShown, u"Letterhead");
  EXPECT_TRUE(fInside) << "the button on the frame, above the tab control";
  EXPECT_TRUE(fApart) << "the button beside the model name";
  for (const auto& kr : vOnPages) {
    EXPECT_EQ(kr.first, u"Letterhead");
    EXPECT_TRUE(kr.second);
  }
  EXPECT_EQ(vEntries, (std::vector<std::u16string>{u"Driver Defaults", u"Letterhead", u"Invoice", u"Shared Saved Settings",
                                                   u"Memo"}))
      << "the driver defaults once, then the user's and the shared settings without the default entries";
  EXPECT_EQ(strMarked, u"Letterhead *");
  // One load only: opening and dismissing the menu the first time must not have asked for one.
  EXPECT_EQ(oLoads.v, std::vector<int>{kiInvoice});
  EXPECT_FALSE(pMenu->isModified()) << "a load clears the mark";
}

#include "OrdanUtilities.h"
#include "UIButtonBaseMolecule.h"
#include "UIColorAccessPinMolecule.h"
#include "UICompositeMolecule.h"
#include "UITabMolecule.h"
#include "UITextBaseMolecule.h"
#include "UIJobTypeMolecule.h"
#include "UIPDLEncryptionCheckBoxMolecule.h"
#include "UIWebLinkMolecule.h"
#include "BooleanFeatureRef.h"
#include "UiDialogs.h"
#include "UiRangeControls.h"

namespace {

constexpr char16_t kszSupportLink[] = u"http://192.0.2.50/support/ma";
// The texts the tests find their way by: the dialogs' OK and Cancel
// buttons, the pages' titles, the copies button and dialog.
constexpr UINT kuCancelText = 2433, kuOkText = 3705, kuLayoutTitle = 5101, kuImageOptionsTitle = 5086, kuPaperTitle = 5147,
               kuCopiesButton = 5291, kuCopiesTitle = 3659;
// Takes the text from the loaded resources by number, so the same search works in whatever
// language the loader holds. The German test depends on that.
std::u16string TextOfId(UINT u) { return ordantest::Str(TextResourceLoader::LoadStringW(u)); }

// A printer that offers the job molecules' features: the job types (print
// with among them, whose dialog the job type's setup button opens again),
// where the copies come from, the colour access PIN of PostScript jobs,
// secure print's passcode, the document's encryption and the device's
// support page.
class JobMoleculesPrinter : public DataSource {
 public:
  // Declares the features first, then their ranges and choices, then the defaults. The copies
  // start at 1 with the application's count overridden, so the copies dialog opens on its second
  // choice.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList o;
    for (int32_t i : {DM::FEAT_JOB_TYPE, DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS, DM::FEAT_COPIES, DM::FEAT_COPIES_SELECTION,
                      DM::FEAT_COLOR_ACCESS, DM::FEAT_UI_COLOR_ACCESS_PS, DM::FEAT_DRIVER_PDL,
                      DM::FEAT_PDL_ENCRYPTION_ENABLED, DM::FEAT_WEB_LINK_SUPPORT, DM::FEAT_JOB_PASSWORD,
                      DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE})
      o.AddFeature(paneltest::F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_JOB_TYPE),
                                {ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DM::VAL_JOB_TYPE_SECURE_PRINT),
                                 ValueId(DM::VAL_JOB_TYPE_PRINT_WITH)},
                                true);
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 99999);
    roCaps.AddOptionsCapability(SettingIdentifier(paneltest::F(DM::FEAT_COPIES_SELECTION)),
                                {ValueId(DM::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES),
                                 ValueId(DM::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES),
                                 ValueId(DM::VAL_COPIES_SELECTION_PRINTER_DEFAULT_COPIES)},
                                true);
    roCaps.AddOptionsCapability(SettingIdentifier(paneltest::F(DM::FEAT_DRIVER_PDL)), {ValueId(DM::VAL_DRIVER_PDL_PS)},
                                true);
    const ListOfFeaturesRef roDefaults = ro.GetDefaultSettings();
    roDefaults.GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE)).SetValue(ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT), true, false);
    roDefaults.GetOptionFeature(FeatureId(paneltest::F(DM::FEAT_COPIES_SELECTION)))
        .SetValue(ValueId(DM::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES), true, false);
    roDefaults.GetOptionFeature(FeatureId(paneltest::F(DM::FEAT_DRIVER_PDL))).SetValue(ValueId(DM::VAL_DRIVER_PDL_PS), true, false);
    roDefaults.GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(1);
    roDefaults.GetBooleanFeature(FeatureId(paneltest::F(DM::FEAT_PDL_ENCRYPTION_ENABLED))).SetValue(false);
    roDefaults.GetStringFeature(FeatureId(paneltest::F(DM::FEAT_WEB_LINK_SUPPORT))).SetValue(CXString(kszSupportLink));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The device's answer to the job's colour access PIN, as the model hears
// it: one PIN it refuses.
class RefusingDevice : public IObserver {
 public:
  // Starts listening on construction and stops in the destructor with the same identifiers, so the
  // model must outlive it. A test limits the refusal by the scope it puts the object in.
  RefusingDevice(DataModelManager& ro, std::u16string strRefused) : m_ro(ro), m_strRefused(std::move(strRefused)) {
    m_ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                          SettingIdentifier(DM::FEAT_ANY, paneltest::F(DM::FEAT_COLOR_ACCESS)),
                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  ~RefusingDevice() override {
    m_ro.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                            SettingIdentifier(DM::FEAT_ANY, paneltest::F(DM::FEAT_COLOR_ACCESS)),
                            DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  void ProcessNotification(const INotification&, unsigned int) override {
    CXString cs;
    m_ro.GetStringFeature(SettingIdentifier(paneltest::F(DM::FEAT_COLOR_ACCESS))).GetValue(cs, DM::E_UNSUPPORTED_OK);
    // Raises the event from inside the notification, while the PIN is still being written. A PIN
    // other than the refused one passes without any event.
    if (ordantest::Str(cs) == m_strRefused) m_ro.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_INVALID_COLOR_PIN)));
  }

 private:
  DataModelManager& m_ro;
  std::u16string m_strRefused;
};

// What the sheet showed of the job molecules, page by page.
struct JobMoleculesSeen {
  std::vector<std::string> vLayout, vJob, vImage, vPaper;  // the molecules' classes
  std::u16string strSetupTip;
  // Starts as enabled because the printer's test expects disabled: a button that was never found
  // then fails the check. The -1 for controls outside the copies dialog serves the same end.
  bool fSetupEnabled = true, fSetupInside = false;
  std::vector<std::u16string> vLink;  // the web link block's two texts
  bool fPinField = false;  // Image Options holds the PIN's field
  std::u16string strPinLabel, strPin, strPinShown;  // the field's label, the job's PIN and the field after typing 7
  std::vector<plat::MessageBoxRequest> vBoxes;
  std::u16string strTypedAfterRefusal, strShownAfterRefusal, strPinAfterRefusal;
  // The copies dialog: its title, radio buttons, and the label and
  // explanation for each choice clicked.
  std::u16string strCopiesTitle;
  std::vector<std::u16string> vCopiesRadios;
  std::vector<std::pair<std::u16string, std::u16string>> vCopiesTexts;
  int iCopiesOutside = -1;
  int iCopiesAfterOk = 0, iSelectionAfterOk = 0;  // the job's count and selection after OK
  // The secure print dialog's encryption box: its text and the feature after a click.
  std::u16string strEncryptText;
  bool fEncrypted = false;
};

// Names the molecules the tests look for and gives an empty string for others, which callers leave
// out. A button counts as the copies button only when its parameter is 441, since other buttons
// share its class.
std::string ClassOf(const UIMolecule* kp) {
  if (dynamic_cast<const UIJobTypeMolecule*>(kp) != nullptr) return "job type";
  if (dynamic_cast<const UIColorAccessPinMolecule*>(kp) != nullptr) return "colour PIN";
  if (dynamic_cast<const UIWebLinkMolecule*>(kp) != nullptr) return "web link";
  if (auto* p = dynamic_cast<UIButtonBaseMolecule*>(const_cast<UIMolecule*>(kp)); p != nullptr && p->getParam() == 441)
    return "copies button";
  return std::string();
}

// The dialog's child windows of a class ("Button" checked by style), in order.
std::vector<HWND> ChildrenOf(HWND hParent, DWORD dwButtonType = DWORD(-1)) {
  std::vector<HWND> v;
  for (HWND h = GetWindow(hParent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    WCHAR sz[32] = {};
    GetClassNameW(h, sz, 32);
    if (dwButtonType != DWORD(-1) &&
        (std::u16string(sz) != u"Button" || (static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK) != dwButtonType))
      continue;
    v.push_back(h);
  }
  return v;
}

void SavePicture(HWND h, const std::string& krstrName) {
  if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
    plat::SaveWindowTreePng(h, std::string(kpszFolder) + "/" + krstrName + ".png");
}

// Any window of the dialog that reaches outside its client area.
int Outside(HWND hDlg) {
  RECT rcClient{};
  GetClientRect(hDlg, &rcClient);
  int i = 0;
  for (HWND h : ChildrenOf(hDlg)) {
    if (!IsWindowVisible(h)) continue;
    RECT rc{};
    GetWindowRect(h, &rc);
    POINT apt[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    MapWindowPoints(nullptr, hDlg, apt, 2);
    // The copies' spin stands one unit right of its molecule with the
    // molecule's width: its label's empty end may pass the edge by that unit.
    i += apt[0].x < 0 || apt[0].y < 0 || apt[1].x > rcClient.right + 2 || apt[1].y > rcClient.bottom ? 1 : 0;
  }
  return i;
}

class JobMoleculesSheetTest : public SheetTest {
 protected:
  // Closes a dialog of the definition by its own Cancel button, as a user does.
  static void CloseWithCancel(HWND hDlg) {
    // Looks for Cancel by its text. If there is none the dialog is ended directly, because an open
    // modal dialog would keep the sheet, and with it Show, from returning.
    const HWND khCancel = ChildWithText(hDlg, TextOfId(kuCancelText));
    if (khCancel != nullptr)
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(khCancel), BN_CLICKED), reinterpret_cast<LPARAM>(khCancel));
    else
      EndDialog(hDlg, IDCANCEL);
  }
  // Opens the document sheet of the printer (with the job molecules'
  // features or without) and reads what its pages hold; with the
  // features the molecules are used as a user uses them.
  JobMoleculesSeen Look(bool fOffers, const std::string& krstrPictures) {
    JobMoleculesPrinter oPrinter;
    // A colour product: its PostScript jobs carry the colour access PIN.
    if (fOffers) m_oFixture.UseProduct(u"COLORCAPABLE=Color;");
    UIManager& roManager = Open(3, fOffers ? &oPrinter : nullptr);
    DataModelManager& roModel = m_oFixture.Model();
    JobMoleculesSeen o;
    plat::DialogRobot robot;
    // Null until the sheet itself is shown. The robot's callback runs for every dialog, so a set
    // handle means the one just shown was opened from a page.
    HWND hSheet = nullptr;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      // Runs nested: the outer call is still inside the message that opened this dialog, and goes
      // on with the page once the dialog has closed. Each branch therefore has to close its
      // dialog.
      if (hSheet != nullptr) {
        // A dialog opened from a page.
        const std::u16string kstrTitle = robot.Text(hDlg);
        if (kstrTitle == TextOfId(kuCopiesTitle)) {
          o.strCopiesTitle = kstrTitle;
          SavePicture(hDlg, krstrPictures + "-copies-dialog");
          o.iCopiesOutside = Outside(hDlg);
          // The label and the explanation take the molecule's first ids
          // (ten times kvnd-ms-copies' number).
          const int kiBase = 10 * DM::FEAT_MS_COPIES;
          // Reads the label and the explanation as they are now. Called once on opening and once
          // after each of the three clicks, it leaves four pairs.
          const auto texts = [&o, hDlg, kiBase] {
            o.vCopiesTexts.emplace_back(TextOf(GetDlgItem(hDlg, kiBase)), TextOf(GetDlgItem(hDlg, kiBase + 1)));
          };
          texts();
          const std::vector<HWND> kvRadios = ChildrenOf(hDlg, BS_RADIOBUTTON);
          for (HWND h : kvRadios) o.vCopiesRadios.push_back(TextOf(h));
          for (size_t n = 0; n < kvRadios.size(); ++n) {
            robot.Click(hDlg, GetDlgCtrlID(kvRadios[n]));
            texts();
            SavePicture(hDlg, krstrPictures + "-copies-dialog-" + std::to_string(n));
          }
          // Set here: a count typed in the dialog is the job's after OK.
          if (kvRadios.size() == 3) robot.Click(hDlg, GetDlgCtrlID(kvRadios[1]));
          for (HWND h : ChildrenOf(hDlg)) {
            WCHAR sz[16] = {};
            GetClassNameW(h, sz, 16);
            if (std::u16string(sz) != u"Edit") continue;
            // Selects the whole field so the 5 replaces the count in it; typed beside the default
            // 1 it would give another number.
            robot.SetSelection(hDlg, GetDlgCtrlID(h), 0, -1);
            robot.Type(hDlg, GetDlgCtrlID(h), u"5");
          }
          const HWND khOk = ChildWithText(hDlg, TextOfId(kuOkText));
          if (khOk != nullptr) SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(khOk), BN_CLICKED), reinterpret_cast<LPARAM>(khOk));
          // If OK was not found or did not close the dialog, Cancel does. The count and selection
          // read next then show that nothing was taken over.
          if (IsWindow(hDlg)) CloseWithCancel(hDlg);
          int iCopies = 0;
          roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_COPIES)).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
          o.iCopiesAfterOk = iCopies;
          ValueId oSelection;
          roModel.GetOptionFeature(SettingIdentifier(paneltest::F(DM::FEAT_COPIES_SELECTION))).GetValue(oSelection, DM::E_UNSUPPORTED_OK);
          o.iSelectionAfterOk = static_cast<int32_t>(oSelection.GetValueEnum());
        } else {
          SavePicture(hDlg, krstrPictures + "-secure-print-dialog");
          // The encryption box may be an automatic or a plain check box, and the two styles are
          // searched separately. Whichever is found is read and clicked once.
          for (HWND h : ChildrenOf(hDlg, BS_AUTOCHECKBOX)) {
            o.strEncryptText = TextOf(h);
            robot.Click(hDlg, GetDlgCtrlID(h));
          }
          for (HWND h : ChildrenOf(hDlg, BS_CHECKBOX)) {
            o.strEncryptText = TextOf(h);
            robot.Click(hDlg, GetDlgCtrlID(h));
          }
          bool fFound = false;
          o.fEncrypted = roModel.GetBooleanFeature(SettingIdentifier(paneltest::F(DM::FEAT_PDL_ENCRYPTION_ENABLED)))
                             .GetValue(fFound, DM::E_UNSUPPORTED_OK);
          CloseWithCancel(hDlg);
        }
        return;
      }
      hSheet = hDlg;
      // Goes through every tab and tells the pages apart by title, not position, so an added or
      // missing page does not shift the results. Pages with other titles are selected and then
      // passed over.
      const auto& krTabs = roManager.getTabManager()->getTabs();
      for (size_t i = 0; i < krTabs.size(); ++i) {
        const std::u16string kstrTitle = plat::PropertySheetPageTitle(hDlg, int(i));
        SendMessageW(hDlg, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        HWND hPage = plat::PropertySheetPages(hDlg)[i];
        std::vector<std::string>* pv = kstrTitle == TextOfId(kuLayoutTitle)         ? &o.vLayout
                                       : kstrTitle == TextOfId(kuImageOptionsTitle) ? &o.vImage
                                       : kstrTitle == TextOfId(kuPaperTitle)        ? &o.vPaper
                                                                                    : nullptr;
        if (pv == nullptr) continue;
        SavePicture(hPage, krstrPictures + (pv == &o.vLayout  ? "-layout-page"
                                            : pv == &o.vImage ? "-image-options-page"
                                                              : "-paper-output-page"));
        // Direct molecules of the page go to that page's list, and those inside a tab molecule's
        // pages to vJob, so a molecule standing in the wrong place shows up in the wrong list.
        for (const auto& krap : krTabs[i]->getMolecules()) {
          if (!ClassOf(krap.get()).empty()) pv->push_back(ClassOf(krap.get()));
          if (auto* p = dynamic_cast<UIWebLinkMolecule*>(krap.get()))
            for (const auto& krapChild : p->getChildren())
              if (const auto* kpText = dynamic_cast<const UITextBaseMolecule*>(krapChild.get()))
                o.vLink.push_back(kpText->getTextControl() != nullptr ? TextOf(kpText->getTextControl()->getHwnd()) : u"");
          // The job page of the layout page's tabs.
          if (auto* pTabs = dynamic_cast<UITabMolecule*>(krap.get()))
            for (const UITabPage* kpPage : pTabs->getPages())
              for (const auto& krapChild : kpPage->page->getChildren())
                if (!ClassOf(krapChild.get()).empty()) o.vJob.push_back(ClassOf(krapChild.get()));
        }
        if (pv == &o.vLayout)
          for (const auto& krap : krTabs[i]->getMolecules())
            if (auto* pTabs = dynamic_cast<UITabMolecule*>(krap.get()))
              for (const UITabPage* kpPage : pTabs->getPages())
                for (const auto& krapChild : kpPage->page->getChildren())
                if (auto* pJob = dynamic_cast<UIJobTypeMolecule*>(krapChild.get());
                    pJob != nullptr && pJob->getOptionButton() != nullptr) {
                  // Reached only when the job type has a setup button. For a printer whose job
                  // types have no dialogs the text stays empty, which is what the test without the
                  // features checks.
                  HWND hButton = pJob->getOptionButton()->getControlPtr()->getHwnd();
                  o.strSetupTip = TextOf(hButton);
                  o.fSetupEnabled = IsWindowEnabled(hButton) != FALSE;
                  RECT rcButton{}, rcPage{};
                  GetWindowRect(hButton, &rcButton);
                  GetWindowRect(GetParent(hButton), &rcPage);
                  o.fSetupInside = StInside(rcButton, rcPage);
                }
        // Sent and not posted: the call returns only after the copies dialog has been handled by
        // the nested callback and closed, so its results are complete before the next page is
        // read.
        if (pv == &o.vLayout && fOffers) {
          // The copies button opens the copies dialog.
          if (HWND hButton = ChildWithText(hPage, TextOfId(kuCopiesButton)))
            SendMessageW(GetParent(hButton), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hButton), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hButton));
        }
        if (pv == &o.vImage) o.fPinField = GetDlgItem(hPage, 10 * DM::FEAT_UI_COLOR_ACCESS_PS) != nullptr;
        if (pv == &o.vImage && fOffers) {
          // A PIN of one digit typed in the page's field reaches the job
          // as four; a PIN the device refuses is said and the typed one
          // cleared. The user clicks into the field, types and moves on.
          const int kiPinEdit = 10 * DM::FEAT_UI_COLOR_ACCESS_PS;
          const HWND khPinEdit = GetDlgItem(hPage, kiPinEdit);
          o.strPinLabel = TextOf(GetDlgItem(hPage, kiPinEdit + 1));
          // Typing alone is not enough here: the PIN is taken when the focus leaves the field, so
          // the focus is moved in, the old text selected for replacement, and the focus moved out
          // again.
          const auto typePin = [&](const std::u16string& krstr) {
            plat::MoveFocus(khPinEdit);
            robot.SetSelection(hPage, kiPinEdit, 0, -1);
            robot.Type(hPage, kiPinEdit, krstr);
            plat::MoveFocus(hPage);
          };
          const auto read = [&roModel](int iFeature) {
            CXString cs;
            roModel.GetStringFeature(SettingIdentifier(paneltest::F(iFeature))).GetValue(cs, DM::E_UNSUPPORTED_OK);
            return ordantest::Str(cs);
          };
          typePin(u"7");
          // Read from the feature that belongs to the job, not from the page's own one, to show
          // that the single 7 arrived there as 0007.
          o.strPin = read(DM::FEAT_COLOR_ACCESS);
          o.strPinShown = robot.Text(hPage, kiPinEdit);
          SavePicture(hPage, krstrPictures + "-image-options-page-pin");
          // Made only now, so the first PIN is not refused. It goes on listening until this block
          // ends.
          RefusingDevice oDevice(roModel, u"6666");
          plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&o](const plat::MessageBoxRequest& kr) {
            o.vBoxes.push_back(kr);
            return IDOK;
          });
          typePin(u"6666");
          plat::SetMessageBoxPresenter(fnOld);
          // The page's feature and its field are expected to be empty after the refusal, while the
          // job's feature still holds 6666. Reading all three tells the clearing of the input from
          // the writing of the job.
          o.strTypedAfterRefusal = read(DM::FEAT_UI_COLOR_ACCESS_PS);
          o.strShownAfterRefusal = robot.Text(hPage, kiPinEdit);
          o.strPinAfterRefusal = read(DM::FEAT_COLOR_ACCESS);
          // The secure print dialog, as choosing secure print opens it, holds the encryption box.
          roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_TYPE)).SetValue(ValueId(DM::VAL_JOB_TYPE_SECURE_PRINT), true, false);
          roManager.getEventProcessor()->displayDialog(66, roModel.GetFeatures(), hPage);
        }
      }
      SavePicture(hDlg, krstrPictures + "-frame");
      robot.Click(hDlg, IDCANCEL);
    });
    m_oHost.Show(u"Printing Preferences");
    return o;
  }
};

// The job molecules stand where their printer offers them: the job type
// (with its setup button) on the layout page's job tab, the button of the
// copies dialog on the layout page, the colour access PIN on Image
// Options, the web link on Paper/Output and the encryption box in
// the secure print dialog; and each does there what it is for. A printer
// that offers none of them shows none (the job type, always offered, then
// has no setup button: none of its job types has a dialog).
TEST_F(JobMoleculesSheetTest, TheJobMoleculesStandWhereThePrinterOffersThemAndDoWhatTheyAreFor) {
  // One walk through the sheet collects everything, and what follows only compares. The printer
  // starts on normal print, which is why the setup button is there but disabled.
  const JobMoleculesSeen ko = Look(true, "job-molecules");
  EXPECT_EQ(ko.vJob, std::vector<std::string>{"job type"});
  EXPECT_EQ(ko.strSetupTip, ordantest::Str(TextResourceLoader::LoadStringW(3283)));
  EXPECT_FALSE(ko.fSetupEnabled) << "normal print has no dialog to set up";
  EXPECT_TRUE(ko.fSetupInside);
  EXPECT_EQ(ko.vLayout, std::vector<std::string>{"copies button"});
  const auto text = [](UINT u) { return TextOfId(u); };
  EXPECT_EQ(ko.strCopiesTitle, u"Copies");
  EXPECT_EQ(ko.iCopiesOutside, 0) << "every control of the copies dialog inside it";
  // The order matters: the second text belongs to the override, which the dialog handler picks by
  // position before it types the count.
  EXPECT_EQ(ko.vCopiesRadios, (std::vector<std::u16string>{text(5293), text(5294), text(5295)}));
  EXPECT_EQ(text(5293), u"As the application sets them");
  // Opened on the override (the copies' range ends at 99999), then each choice clicked.
  EXPECT_EQ(ko.vCopiesTexts, (std::vector<std::pair<std::u16string, std::u16string>>{
                                 {text(2769), text(1524)}, {text(2639), text(2980)}, {text(2769), text(1524)}, {u"", text(834)}}));
  // The dialog is read at its opening and after each choice. Opened on the override it shows the
  // same pair as after the second click, and the printer's own default has an empty label because
  // there is no count to enter.
  EXPECT_EQ(ko.iCopiesAfterOk, 5) << "the count set in the dialog is the job's";
  EXPECT_EQ(ko.iSelectionAfterOk, DM::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES);
  EXPECT_EQ(ko.vImage, std::vector<std::string>{"colour PIN"});
  EXPECT_TRUE(ko.fPinField);
  EXPECT_EQ(ko.strPinLabel, text(1841));
  EXPECT_EQ(text(1841), u"Color Access PIN") << "spelt as the page's other texts";
  EXPECT_EQ(ko.strPin, u"0007") << "the typed PIN, made four digits, is the job's";
  EXPECT_EQ(ko.strPinShown, u"0007");
  // Fatal, because the lines below read the first box; with none shown they would reach past the
  // end of the vector.
  ASSERT_EQ(ko.vBoxes.size(), 1u) << "a refused PIN is said";
  EXPECT_EQ(ko.vBoxes[0].strText, text(958));
  EXPECT_EQ(ko.vBoxes[0].strCaption, text(1841));
  EXPECT_EQ(ko.strTypedAfterRefusal, u"");
  EXPECT_EQ(ko.strShownAfterRefusal, u"");
  EXPECT_EQ(ko.strPinAfterRefusal, u"6666") << "the job keeps the last PIN written";
  EXPECT_EQ(ko.vPaper, std::vector<std::string>{"web link"});
  EXPECT_EQ(ko.vLink, (std::vector<std::u16string>{text(3537), kszSupportLink}));
  EXPECT_EQ(ko.strEncryptText, text(5292));
  EXPECT_TRUE(ko.fEncrypted) << "the box writes the document's encryption";
}

// A PIN typed and the sheet closed at once with OK, the field never left,
// is the job's all the same: OK commits the field.
TEST_F(JobMoleculesSheetTest, APinTypedAndTheSheetClosedWithOkIsTheJobs) {
  // Typed as 42 into a field that starts empty, so nothing needs selecting first. The expected
  // 0042 shows that OK takes the same path as leaving the field: the digits are filled up to four.
  JobMoleculesPrinter oPrinter;
  m_oFixture.UseProduct(u"COLORCAPABLE=Color;");
  UIManager& roManager = Open(3, &oPrinter);
  plat::DialogRobot robot;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    const auto& krTabs = roManager.getTabManager()->getTabs();
    for (size_t i = 0; i < krTabs.size(); ++i) {
      // Tested before the page is selected, so the later tabs are not selected after the typing.
      // Choosing another page would take the focus from the field and spoil the case being tested.
      if (plat::PropertySheetPageTitle(hDlg, int(i)) != TextOfId(kuImageOptionsTitle)) continue;
      SendMessageW(hDlg, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
      HWND hPage = plat::PropertySheetPages(hDlg)[i];
      const int kiPinEdit = 10 * DM::FEAT_UI_COLOR_ACCESS_PS;
      plat::MoveFocus(GetDlgItem(hPage, kiPinEdit));
      robot.Type(hPage, kiPinEdit, u"42");
    }
    robot.Click(hDlg, IDOK);
  });
  m_oHost.Show(u"Printing Preferences");
  CXString cs;
  m_oFixture.Model().GetStringFeature(SettingIdentifier(paneltest::F(DM::FEAT_COLOR_ACCESS))).GetValue(cs, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(ordantest::Str(cs), u"0042");
}

// Runs the same walk without the extra source, so the lists must stay empty on pages that were
// really visited and not because they were skipped.
TEST_F(JobMoleculesSheetTest, APrinterThatOffersNoneOfThemShowsNone) {
  const JobMoleculesSeen koNone = Look(false, "no-job-molecules");
  EXPECT_TRUE(koNone.vJob.empty());
  EXPECT_TRUE(koNone.strSetupTip.empty());
  EXPECT_TRUE(koNone.vLayout.empty());
  EXPECT_TRUE(koNone.vImage.empty());
  EXPECT_FALSE(koNone.fPinField);
  EXPECT_TRUE(koNone.vPaper.empty());
}

}  // namespace

namespace {

// The same sheet as a German user opens it: every text of the job
// molecules in German, nothing outside the copies dialog.
TEST_F(JobMoleculesSheetTest, TheJobMoleculesReadInGerman) {
  // English again after the test, however it ends.
  struct English {
    // A destructor also runs when a fatal assertion returns early. Both the loaded texts and the
    // interface language belong to the process, and left in German they would break the English
    // comparisons of the tests that follow.
    ~English() {
      TextResourceLoader::InitializeEnglishFromCurrentModulePath();
      plat::SetUILanguagesForTesting(0, 0);
    }
  } oEnglish;
  // Sets both languages to 0x0407, German as spoken in Germany, before the texts are loaded and
  // the sheet is built.
  plat::SetUILanguagesForTesting(0x0407, 0x0407);
  CXString cs;
  // The format puts no separator after the module's path, so that path has to end with one.
  cs.Format(u"%sOrdan\\Language Data\\V5.0\\de\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
  ASSERT_TRUE(TextResourceLoader::Initialize(cs, true));
  const JobMoleculesSeen ko = Look(true, "job-molecules-de");
  const auto text = [](UINT u) { return TextOfId(u); };
  // A literal German text, compared to make sure the pack is the one in use. Checks that take both
  // sides from the loader would hold in any language.
  EXPECT_EQ(text(5293), u"Wie die Anwendung sie festlegt");
  EXPECT_EQ(ko.strCopiesTitle, u"Kopien");
  EXPECT_EQ(ko.iCopiesOutside, 0);
  EXPECT_EQ(ko.vCopiesRadios, (std::vector<std::u16string>{text(5293), text(5294), text(5295)}));
  EXPECT_EQ(ko.vCopiesTexts.front(), std::make_pair(text(2769), text(1524)));
  EXPECT_EQ(ko.strSetupTip, u"Einrichten...");
  EXPECT_EQ(ko.vLink, (std::vector<std::u16string>{text(3537), kszSupportLink}));
  EXPECT_EQ(ko.strEncryptText, u"Dokument verschl\u00fcsseln");
  EXPECT_EQ(ko.strPinLabel, u"Farbzugriffs-PIN");
  EXPECT_EQ(ko.strPin, u"0007");
  ASSERT_EQ(ko.vBoxes.size(), 1u);
  EXPECT_EQ(ko.vBoxes[0].strCaption, u"Farbzugriffs-PIN");
  EXPECT_EQ(ko.vBoxes[0].strText, u"Die Farbzugriffs-PIN wurde nicht akzeptiert. Geben Sie sie erneut ein.");
}

}  // namespace

namespace {

// A device that reports its status and its support page: the bottom
// off-tab, full with the driver's link and the status panel, keeps both
// whole on the frame; the support page's link stands on Paper/Output.
class StatusAndLinkSource : public DataSource {
 public:
  // Lets the status source declare its features and then adds the support link to the root in a
  // second call. Both must be in force together, since the test needs the status panel and the
  // link in one sheet.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    m_oStatus.IntegrateSourceData(ro);
    FeatureIdList o;
    o.AddFeature(paneltest::F(DM::FEAT_WEB_LINK_SUPPORT));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    ro.GetDefaultSettings().GetStringFeature(FeatureId(paneltest::F(DM::FEAT_WEB_LINK_SUPPORT))).SetValue(CXString(kszSupportLink));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  DeviceStatusSource m_oStatus;
};

// Gathers the texts found in the bottom off-tab and their rectangles side by side, so an index in
// one list means the same control in the other.
TEST_F(SheetTest, TheDevicesWebLinkLeavesTheBottomOffTabToTheDriversLinkAndTheStatusPanel) {
  StatusAndLinkSource oDevice;
  UIManager& roManager = Open(3, &oDevice);
  std::vector<RECT> vrc;
  std::vector<std::u16string> vTexts;
  RECT rcFrame{};
  plat::DialogRobot robot;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    GetWindowRect(hFrame, &rcFrame);
    SavePicture(hFrame, "web-link-and-status-frame");
    const auto& krOffTabs = roManager.getTabManager()->getOffTabs();
    for (const auto& krapOffTab : krOffTabs) {
      // The bottom off-tab is the last in the manager's list; the others are passed over.
      if (krapOffTab.get() != krOffTabs.back().get()) continue;  // the bottom one
      for (const auto& krapMolecule : krapOffTab->getMolecules()) {
        std::vector<const UIMolecule*> vp{krapMolecule.get()};
        // The children of a web link molecule are looked at as well. Were the device's link placed
        // here, its texts would join the list and the comparison with exactly two texts would
        // fail.
        if (auto* p = dynamic_cast<UIWebLinkMolecule*>(krapMolecule.get()))
          for (const auto& krapChild : p->getChildren()) vp.push_back(krapChild.get());
        for (const UIMolecule* kp : vp)
          if (const auto* kpText = dynamic_cast<const UITextBaseMolecule*>(kp); kpText != nullptr && kpText->getTextControl()) {
            RECT rc{};
            GetWindowRect(kpText->getTextControl()->getHwnd(), &rc);
            vrc.push_back(rc);
            vTexts.push_back(TextOf(kpText->getTextControl()->getHwnd()));
          }
        if (auto* p = dynamic_cast<UIStatusMolecule*>(krapMolecule.get()); p != nullptr && p->textLabel() != nullptr) {
          RECT rc{};
          GetWindowRect(p->textLabel()->getHwnd(), &rc);
          vrc.push_back(rc);
          vTexts.push_back(TextOf(p->textLabel()->getHwnd()));
        }
      }
    }
    robot.Click(hFrame, IDCANCEL);
  });
  m_oHost.Show(u"Printing Preferences");
  const auto text = [](UINT u) { return TextOfId(u); };
  // The driver's link comes first and the panel's caption second, in the order of the off-tab's
  // molecules. The loop below relies on that order when it asks for each to lie above the next.
  EXPECT_EQ(vTexts, (std::vector<std::u16string>{text(5055), u"Device Status"}));
  for (size_t i = 0; i < vrc.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(StInside(vrc[i], rcFrame));
    for (size_t j = i + 1; j < vrc.size(); ++j) {
      EXPECT_FALSE(StOverlap(vrc[i], vrc[j])) << j;
      // Touching is allowed: the lower one may start exactly where the upper one ends, in line
      // with the overlap test above.
      EXPECT_LE(vrc[i].bottom, vrc[j].top) << "one below the other";
    }
  }
}

}  // namespace
