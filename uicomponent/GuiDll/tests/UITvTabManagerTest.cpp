/*
 * Builds tree-view page managers over small control tables and checks the page description they
 * give the property sheet, their answers to callbacks and page messages, and what reaches the data
 * model. A manager adds its page while it is constructed, through a plain sheet function that
 * finds its log or sheet in a global pointer, so that pointer has to be set before construction.
 * The sheet function either copies the description for inspection or forwards to a sheet that is
 * then shown, with a robot working it from inside Show. Results gathered in the robot's callback
 * are mainly compared after Show has returned. Further tests build the tree molecule directly, or
 * open the whole document sheet through UIManager and look at the drawn page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonPropertySheetUi.h"
#include "DialogRobot.h"
#include "PanelkitTestModel.h"
#include "PropertySheets.h"
#include "StringFeatureRef.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIServices.h"
#include "UITreeViewTab.h"
#include "UITvControl.h"
#include "UITvTabManager.h"

namespace DM = DataModelIds;

namespace {

// An item bound to this feature is dropped from the page, which is how the tests leave a header
// without children. If the test model gained the feature, the items named "Gone" would stay and
// the expected item counts would no longer hold.
constexpr int32_t kTvUnsupported = DM::FEAT_MPD_PRINTER_DISPLAY;  // not in the test model

// What the sheet function heard: function 3's description, copied.
struct TvSheetLog {
  // Counts the add-page calls alone: other functions return before the increment. A value of 1
  // after construction therefore means one page was added.
  int iCalls = 0;
  // A shallow copy. Its pointers, such as pOptItemName, still lead to memory of the manager or the
  // control table, so read them while both are alive.
  COMPROPSHEETUI oSheet{};
  // The items are copied one by one during the call, but pName, pOptType and a text pointer in Sel
  // are not followed. They stay valid only as long as what they point to.
  std::vector<OPTITEM> vItems;
};
// The sheet function is a plain function and gets nothing from the test in its arguments, so the
// log is reached through this global. With both globals null the function answers 0 and records
// nothing.
TvSheetLog* g_pTvSheetLog = nullptr;
// Takes precedence over the log: while it is set, calls go to this sheet and the log stays
// untouched.
plat::CommonPropertySheetUi* g_pTvSheetUi = nullptr;

// Plays the platform's side of the sheet protocol for a manager. In logging mode the 0x5000 it
// returns serves as the page's handle, and the first test expects the same number back from
// getPageHandle.
LONG_PTR TvSheetFunction(HANDLE, UINT uFunction, LPARAM lParam1, LPARAM lParam2) {
  if (g_pTvSheetUi != nullptr) return g_pTvSheetUi->Call(uFunction, lParam1, lParam2);
  if (uFunction != CPSFUNC_ADD_PCOMPROPSHEETUIW || g_pTvSheetLog == nullptr) return 0;
  ++g_pTvSheetLog->iCalls;
  // lParam1 carries the address of the caller's description. The struct is copied at once, because
  // the checks run after this call has returned.
  g_pTvSheetLog->oSheet = *reinterpret_cast<const COMPROPSHEETUI*>(lParam1);
  const COMPROPSHEETUI& kr = g_pTvSheetLog->oSheet;
  // cOptItem is the element count, so the range covers exactly the items handed over. With a count
  // of 0 the range is empty and so is the log's list.
  g_pTvSheetLog->vItems.assign(kr.pOptItem, kr.pOptItem + kr.cOptItem);
  return 0x5000;
}

// Makes a header record for a control table. The node record is static because the result keeps
// only its address, which has to stay valid after this function returns. The name travels as a
// pointer cast to a text field, so pass a literal or other text that outlives the table.
UITvControlRecord Header(uint8_t bLevel, const char16_t* pszName) {
  static const UITvNodeRecord s_oNode{3};
  return UITvControlRecord{1, bLevel, reinterpret_cast<UITextField>(pszName), UIFeatureReference{1}, 0, 0, &s_oNode,
                           nullptr, 0};
}

// Makes an edit-box record bound to a feature. The record keeps the address kpEdit, so the callers
// pass static edit records. The first test expects the 7 set here back as the item's HelpIndex.
UITvControlRecord Edit(uint8_t bLevel, const char16_t* pszName, int32_t iFeature, const UITvEditRecord* kpEdit) {
  return UITvControlRecord{4, bLevel, reinterpret_cast<UITextField>(pszName), UIFeatureReference(iFeature), 7, 0,
                           kpEdit, nullptr, 0};
}

// Turns a missing name into an empty string, since building a u16string from a null pointer is
// undefined.
std::u16string ItemName(const OPTITEM& kr) { return kr.pName != nullptr ? std::u16string(kr.pName) : u""; }

}  // namespace

// Headers without items go (at the end, before a sibling, and one whose
// only item was such a header); unsupported items go; the edit shows the
// model's text cut to its maximum length.
TEST(UITvTabManager, EmptyHeadersAndUnsupportedItemsGoAndTheRestFillTheSheetDescription) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  DataModelManager& roModel = oFixture.Build();
  const SettingIdentifier oJob(DM::FEAT_JOB_NAME);
  roModel.GetStringFeature(oJob).SetValue(CXString(u"quarterly-report"));
  // The maximum length of 4 shows in two places below: the 16 characters of "quarterly-report" are
  // cut to "quar", and the buffer size in IconID is 5, four characters and the terminator.
  static const UITvEditRecord s_oShort{4, 0, UITextField{0}, 0};
  // Of these records two items remain. "Gone" is dropped and leaves "Empty inner" without a child;
  // "Trailing inner" is followed by a header of a higher level, and "Trailing" by no tree item.
  // "Job" stays because "Job name" is still below it.
  const UITvControlRecord kaControls[] = {
      Header(0, u"Job"),
      Header(1, u"Empty inner"),
      Edit(2, u"Gone", kTvUnsupported, &s_oShort),
      Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oShort),
      Header(1, u"Trailing inner"),
      Header(0, u"Trailing"),
      UITvControlRecord{12, 0, UITextField{0}, UIFeatureReference{1}, 0, 0, nullptr, nullptr, 0}};
  // The 7 is the length of kaControls, written by hand, so it must change with the table. The
  // tab's name and the 9 are expected back as pOptItemName and IconID.
  const UITvTabRecord koTab{kaControls, 7, nullptr, reinterpret_cast<UITextField>(u"Device Settings"), 9, 0};
  const UITvTabData koData(&koTab);
  EXPECT_EQ(koData.getTvControlCount(), 6);  // kind 12 is no tree-view control
  TvSheetLog oLog;
  // The log has to be in place before the manager is constructed, because the page is added from
  // within the constructor. It can be cleared straight afterwards, as the checks read oLog itself.
  g_pTvSheetLog = &oLog;
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  UITvTabManager oManager(koData, nullptr, reinterpret_cast<HANDLE>(0x77), TvSheetFunction, &oEvents, nullptr, &roModel,
                          UIMODE_PRINTER_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
  g_pTvSheetLog = nullptr;
  EXPECT_EQ(oManager.getPageHandle(), reinterpret_cast<HANDLE>(0x5000));
  ASSERT_EQ(oLog.iCalls, 1);
  const COMPROPSHEETUI& kr = oLog.oSheet;
  // Compared with a number instead of sizeof, so a change in the size of the structure shows up
  // here and is not hidden by both sides changing together.
  EXPECT_EQ(kr.cbSize, 128);
  EXPECT_EQ(kr.Flags, CPSUIF_UPDATE_PERMISSION);
  EXPECT_EQ(kr.UserData, reinterpret_cast<ULONG_PTR>(&oManager));
  // This pointer field carries a small predefined page number, not an address. The count of 0 in
  // cDlgPage is what tells the platform to read it that way.
  EXPECT_EQ(kr.pDlgPage, reinterpret_cast<void*>(static_cast<ULONG_PTR>(TVOT_DLGPAGE_TREEVIEWONLY)));
  EXPECT_EQ(kr.cDlgPage, 0);
  EXPECT_EQ(kr.IconID, 9u);
  EXPECT_EQ(std::u16string(kr.pOptItemName), u"Device Settings");
  EXPECT_EQ(kr.CallerVersion, 0x100);
  EXPECT_EQ(kr.OptItemVersion, 0x400);
  ASSERT_EQ(oLog.vItems.size(), 2u);
  EXPECT_EQ(ItemName(oLog.vItems[0]), u"Job");
  EXPECT_EQ(oLog.vItems[0].Flags, OPTIF_CALLBACK);  // a top-level header starts expanded
  EXPECT_EQ(oLog.vItems[0].Sel, 3);
  EXPECT_EQ(oLog.vItems[0].pOptType, nullptr);
  const OPTITEM& krEdit = oLog.vItems[1];
  EXPECT_EQ(ItemName(krEdit), u"Job name");
  EXPECT_EQ(krEdit.Level, 1);
  EXPECT_EQ(krEdit.HelpIndex, 7u);
  ASSERT_NE(krEdit.pOptType, nullptr);
  const auto* kpType = static_cast<const OPTTYPE*>(krEdit.pOptType);
  EXPECT_EQ(kpType->Type, TVOT_EDITBOX);
  EXPECT_EQ(kpType->BegCtrlID, DM::FEAT_JOB_NAME);
  EXPECT_EQ(kpType->pOptParam[1].IconID, 5u);  // the buffer the platform may fill
  // For an edit box Sel holds the address of the text buffer, where a list item would hold an
  // index, hence the cast.
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(krEdit.Sel)), u"quar");
  // The flag is set although nobody has edited the item yet, so its presence alone is no sign of a
  // user's change.
  EXPECT_NE(krEdit.Flags & OPTIF_CHANGED, 0u);
}

// The platform's page: activation counts the page as visited, the edited
// buffer reaches the model (with the user-change event), OK tells the model
// once and the printer sheet's Apply stays disabled.
TEST(UITvTabManager, APageOfTheCommonSheetWritesEditsAndTellsTheModelOk) {
  plat::DialogRobot robot;
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  DataModelManager& roModel = oFixture.Build();
  const SettingIdentifier oJob(DM::FEAT_JOB_NAME);
  roModel.GetStringFeature(oJob).SetValue(CXString(u"first"));
  static const UITvEditRecord s_oEdit{16, 0, UITextField{0}, 0};
  const UITvControlRecord kaControls[] = {Header(0, u"Job"),
                                          Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oEdit)};
  const UITvTabRecord koTab{kaControls, 2, nullptr, reinterpret_cast<UITextField>(u"Device Settings"), 0, 0};
  const UITvTabData koData(&koTab);
  plat::CommonPropertySheetUi oUi;
  // Needed only while the manager adds its page. After that the page belongs to oUi, which is
  // shown directly, and with the pointer cleared later calls of the sheet function return 0.
  g_pTvSheetUi = &oUi;
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, nullptr, &roModel,
                          UIMODE_PRINTER_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
  g_pTvSheetUi = nullptr;
  ASSERT_NE(oManager.getPageHandle(), nullptr);
  std::vector<std::u16string> vTree;
  bool fApplyEnabled = true;
  // Taken after the setup has written the job name, so only changes made while the sheet is open
  // count towards the one expected at the end.
  const int kiChangesBefore = oFixture.Events().Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL);
  // The callback is registered before Show and runs inside it, so the locals it captures by
  // reference are still alive. It has to end the dialog, or Show would not return.
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    HWND hPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    vTree = plat::DialogRobot::TreeItems(GetDlgItem(hPage, UITvTabManager::kTreeWindowId));
    // The user types into the item's buffer; the platform reports the change.
    OPTITEM* pItem = oManager.getControls()[1]->getOptItem();
    // Copies 7 characters: the six letters of "second" and the terminator. They fit, since the
    // edit record allows 16. Writing the buffer tells nobody, which is why the callback is called
    // by hand next.
    std::char_traits<char16_t>::copy(reinterpret_cast<LPWSTR>(pItem->Sel), u"second", 7);
    CPSUICBPARAM oParam{};
    oParam.cbSize = sizeof(oParam);
    oParam.Reason = CPSUICB_REASON_SEL_CHANGED;
    oParam.hDlg = hPage;
    oParam.pCurItem = pItem;
    // The callback is static and gets its manager from UserData, the same address the manager put
    // into the sheet description. Without it the call would have no object to work on.
    oParam.UserData = reinterpret_cast<ULONG_PTR>(&oManager);
    EXPECT_EQ(UITvTabManager::TvTabCallback(&oParam), CPSUICB_ACTION_NONE);  // an edit box item
    SendMessageW(hPage, WM_PAINT, 0, 0);
    // Read after the edit was reported and before OK, while the sheet's buttons still exist. The
    // value is kept in a local and checked after Show.
    fApplyEnabled = robot.IsEnabled(hFrame, 0x3021);
    EXPECT_EQ(SendMessageW(hPage, WM_CONTEXTMENU, 0, 0), 0);
    robot.Click(hFrame, IDOK);
  });
  EXPECT_EQ(oUi.Show(u"Properties"), IDOK);
  // Two spaces stand for one level and the value follows the name after a colon. The list was read
  // before the edit, so it still shows "first" although the model ends with "second".
  EXPECT_EQ(vTree, (std::vector<std::u16string>{u"Job", u"  Job name: first"}));
  EXPECT_EQ(oEvents.getVisitedTabCount(), 1);
  CXString cs;
  roModel.GetStringFeature(oJob).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"second");
  EXPECT_EQ(oFixture.Events().Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), kiChangesBefore + 1);
  EXPECT_EQ(oFixture.Events().Count(DataModelIds::EVENT_DRIVER_UI_MAIN_OK), 1);
  EXPECT_FALSE(fApplyEnabled);
}

// A tab definition with container data hosts a tree-view tab on the page:
// made at the first activation with the page's tree window, bound to the
// page when the page's private activation message arrives.
TEST(UITvTabManager, ContainerDataMakesATreeViewTabOnThePage) {
  plat::DialogRobot robot;
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  DataModelManager& roModel = oFixture.Build();
  const UIModeRecord* kpMode = FindUIModeRecord("M1");
  ASSERT_NE(kpMode, nullptr);
  // The container is taken from a real mode record, so the lookup result is asserted before it is
  // dereferenced.
  const UIContainerRecord* kpContainer = &kpMode->pTabs[1];  // the paper/output tab's molecules
  static const UITvEditRecord s_oEdit{16, 0, UITextField{0}, 0};
  const UITvControlRecord kaControls[] = {Header(0, u"Job"),
                                          Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oEdit)};
  // The third field is what sets this tab apart: with container data the manager makes a hosted
  // tab, while the tables that pass null there give a plain tree page.
  const UITvTabRecord koTab{kaControls, 2, kpContainer, reinterpret_cast<UITextField>(u"Advanced"), 0, 0};
  const UITvTabData koData(&koTab);
  plat::CommonPropertySheetUi oUi;
  g_pTvSheetUi = &oUi;
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  UIServices oServices;
  UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, &oServices, &roModel,
                          UIMODE_DOCUMENT_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
  g_pTvSheetUi = nullptr;
  HWND hPage = nullptr;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    hPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    // Sent and not posted, so the binding is complete when the call returns and before Cancel
    // closes the page.
    SendMessageW(hPage, UITvTabManager::kMsgActivated, 0, 0);
    robot.Click(hFrame, IDCANCEL);
  });
  EXPECT_EQ(oUi.Show(u"Preferences"), 0);  // cancelled
  ASSERT_NE(oManager.getTreeViewTab(), nullptr);
  // hPage was noted while the sheet was open. Here it is only compared as a value, since the sheet
  // is closed by now.
  EXPECT_EQ(oManager.getTreeViewTab()->getWindow(), hPage);
  EXPECT_NE(oManager.getTreeViewTab()->getTreeWindow(), nullptr);
  EXPECT_EQ(oEvents.getVisitedTabCount(), 0);  // the hosted tab is no visited tree page
  EXPECT_EQ(oEvents.getHelpId().Compare(u"tab_paper_output"), 0);
  // A lower bound and not an exact count, as the test sends the activation message itself in
  // addition to what the sheet does on opening.
  EXPECT_GE(oFixture.Events().Count(21023), 1);  // EVENT_DRIVER_UI_TAB_ACTIVATED
}

#include "../../Handlers/tests/HandlerTestModel.h"
#include "Application.h"
#include "DialogInternals.h"
#include "MessageBoxPresenter.h"
#include "PlatformProcess.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"
#include "UiDesktop.h"
#include "UiHotKeys.h"
#include "UiThreadHooks.h"

namespace {

// The sheet function the manager calls, over one stand-in sheet, with the
// title calls counted.
struct TvTitleSheet {
  plat::CommonPropertySheetUi oUi;
  // Raised before the call is forwarded, so it counts attempts to set a title whatever the sheet
  // answers. That way a title aimed past the pages would be noticed even if the sheet refused it.
  int iTitleCalls = 0;
};
// Has to stay set longer than the pointers above: the title is set when a later model event
// arrives, not during construction. When it is null the sheet function returns 0.
TvTitleSheet* g_pTvTitleSheet = nullptr;

// Forwards all calls to the sheet, so pages are really added and titled, and counts the title
// calls on the way.
LONG_PTR TvTitleSheetFunction(HANDLE, UINT uFunction, LPARAM lParam1, LPARAM lParam2) {
  if (g_pTvTitleSheet == nullptr) return 0;
  if (uFunction == CPSFUNC_SET_PSUIPAGE_TITLEW) ++g_pTvTitleSheet->iTitleCalls;
  return g_pTvTitleSheet->oUi.Call(uFunction, lParam1, lParam2);
}

// One plain page of the sheet before the tree pages.
HPROPSHEETPAGE AddPlainPage(plat::CommonPropertySheetUi& roUi) {
  // Static because the page structure stores only the template's address, and with PSP_DLGINDIRECT
  // the dialog may be created from it long after this function has returned. It is built once and
  // shared by the pages added here.
  static const std::vector<uint8_t> s_vTemplate = [] {
    uidialogs::DialogTemplate o;
    o.rcUnits = RECT{0, 0, 100, 50};
    o.dwStyle = WS_POPUP | WS_CAPTION;
    return uidialogs::WriteDialogTemplateEx(o);
  }();
  PROPSHEETPAGEW oPage{};
  oPage.dwSize = sizeof(oPage);
  oPage.dwFlags = PSP_DLGINDIRECT;
  oPage.pResource = s_vTemplate.data();
  // Returning FALSE leaves each message to the dialog's default handling; the page only has to
  // take up a place in the sheet.
  oPage.pfnDlgProc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
  return reinterpret_cast<HPROPSHEETPAGE>(roUi.Call(CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&oPage), 0));
}

// Builds what the platform passes when a page as a whole is concerned, such as activation and
// deactivation. pCurItem stays null, so a reason that concerns an item needs that field filled in
// by the caller. UserData must name the manager, because the static callback finds it there.
CPSUICBPARAM TvParam(UITvTabManager& ro, WORD wReason, HWND hDlg) {
  CPSUICBPARAM o{};
  o.cbSize = sizeof(o);
  o.Reason = wReason;
  o.hDlg = hDlg;
  o.Flags = CPSUIF_UPDATE_PERMISSION;
  o.UserData = reinterpret_cast<ULONG_PTR>(&ro);
  return o;
}

}  // namespace

// A tab whose controls are all dropped still adds a page with no items: it
// is never subclassed and sends no tab activation, but the document sheet
// shows its off-tabs at each activation.
TEST(UITvTabManager, APageWithoutItemsIsNeverSubclassedYetShowsTheOffTabsEachTime) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  DataModelManager& roModel = oFixture.Build();
  static const UITvEditRecord s_oEdit{8, 0, UITextField{0}, 0};
  // The only edit is unsupported and is dropped, and the header goes with it, which leaves the
  // description with 0 items while the page itself is still added.
  const UITvControlRecord kaControls[] = {Header(0, u"Device"), Edit(1, u"Gone", kTvUnsupported, &s_oEdit)};
  const UITvTabRecord koTab{kaControls, 2, nullptr, reinterpret_cast<UITextField>(u"Empty"), 0, 1};
  const UITvTabData koData(&koTab);
  TvSheetLog oLog;
  g_pTvSheetLog = &oLog;
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, nullptr, &roModel,
                          UIMODE_DOCUMENT_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
  g_pTvSheetLog = nullptr;
  EXPECT_EQ(oLog.iCalls, 1);
  EXPECT_EQ(oLog.oSheet.cOptItem, 0);
  // A plain window that is never shown is enough here: the callback only needs a handle it could
  // subclass, and the test can look at its properties afterwards.
  HWND hPage = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Two full rounds of activation and deactivation tell "each time" from "the first time": event
  // 21198 has to arrive twice, while 21023 stays at 0.
  for (int i = 0; i < 2; ++i) {
    CPSUICBPARAM oOn = TvParam(oManager, CPSUICB_REASON_SETACTIVE, hPage);
    UITvTabManager::TvTabCallback(&oOn);
    CPSUICBPARAM oOff = TvParam(oManager, CPSUICB_REASON_KILLACTIVE, hPage);
    UITvTabManager::TvTabCallback(&oOff);
  }
  // The property would be present on a subclassed page. Its absence, a null page window and no
  // message hook together show that activation left this window alone.
  EXPECT_EQ(GetPropW(hPage, u"TvTabManager"), nullptr);
  EXPECT_EQ(oManager.getPageWindow(), nullptr);
  EXPECT_FALSE(oManager.hasMessageHook());
  EXPECT_EQ(oFixture.Events().Count(21023), 0);
  EXPECT_EQ(oFixture.Events().Count(21198), 2);
  EXPECT_EQ(oEvents.getVisitedTabCount(), 0);
  DestroyWindow(hPage);
}

// The page title: the manager's place among the pages counts the managers
// made; delivered twice, the title is set once; a place outside the pages
// the sheet reports sets none and reads nothing past them.
TEST(UITvTabManager, TheTitleGoesOnceToThePageOfThisManagerAndNeverPastThePages) {
  // The expected page follows from pages - iTvCount + iPageIndex. With two plain pages and one
  // manager that is 3 - 1 + 0 = 2, and for the second of two it is 2 - 2 + 1 = 1. The last two
  // cases give 1 - 3 + 0 = -2 and 2 - 1 + 2 = 3, both outside the sheet, so no title is set.
  struct Case {
    const char* pszName;
    int iPlainPages;
    int32_t iPageIndex;
    int32_t iTvCount;
    int iTitledPage;  // -1: none
  } const kaCases[] = {
      {"the only tree page", 2, 0, 1, 2},
      {"second of two", 1, 1, 2, 1},  // the other manager's page is not added here
      {"more managers than pages", 0, 0, 3, -1},
      {"index past the count", 1, 2, 1, -1},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
    DataModelManager& roModel = oFixture.Build();
    static const UITvEditRecord s_oEdit{8, 0, UITextField{0}, 0};
    const UITvControlRecord kaControls[] = {Header(0, u"Job"),
                                            Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oEdit)};
    const UITvTabRecord koTab{kaControls, 2, nullptr, reinterpret_cast<UITextField>(u"Device Settings"), 0, 0};
    const UITvTabData koData(&koTab);
    TvTitleSheet oSheet;
    g_pTvTitleSheet = &oSheet;
    // The plain pages are added first, so the manager's own page ends up last and its index
    // differs from its place among the tree pages.
    for (int i = 0; i < k.iPlainPages; ++i) AddPlainPage(oSheet.oUi);
    UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
    UITvTabManager oManager(koData, nullptr, nullptr, TvTitleSheetFunction, &oEvents, nullptr, &roModel,
                            UIMODE_PRINTER_PROPERTIES, nullptr, &oFixture.Product(), k.iPageIndex, k.iTvCount, false);
    for (int i = 0; i < 2; ++i) roModel.ProcessEvent(21184);
    // Cleared only after the events, because handling them is what calls the sheet function.
    // Cleared earlier, the title calls would not be counted and no title would reach the sheet.
    g_pTvTitleSheet = nullptr;
    EXPECT_EQ(oSheet.iTitleCalls, k.iTitledPage >= 0 ? 1 : 0);
    // Looks at all pages and not only the titled one, so a title that landed on a neighbour is
    // found too.
    const auto& kvPages = oSheet.oUi.Pages();
    for (size_t i = 0; i < kvPages.size(); ++i)
      EXPECT_EQ(oSheet.oUi.PageTitle(kvPages[i]), static_cast<int>(i) == k.iTitledPage ? u"Device Settings" : u"") << i;
  }
}

// OK in the printer sheet warns when the accounting system lacks its codes,
// only while the prompt asks for them and the toggle is off; the warning
// keeps the notification from the page.
TEST(UITvTabManager, OkWarnsOfMissingAccountingCodesOnlyWhenThePromptAsks) {
  struct Case {
    const char* pszName;
    const char16_t* pszPrompt;
    // Compared by number: 11297 is the off state in these cases and 11296 the other one. Each case
    // without a warning changes one condition against the first, so it shows that this condition
    // alone is enough to stop it.
    int iToggle;
    bool fWarns;
  } const kaCases[] = {
      {"prompt always, toggle off", u"every-job", 11297, true},
      {"prompt never", u"never", 11297, false},
      {"toggle not off", u"every-job", 11296, false},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
    handlertest::FactsSource oFacts;
    // Describes a device whose accounting system is set to billing and which supports a billing
    // id, but no value for that id is given. This is the missing code the warning is about, and it
    // is the same in all three cases.
    oFacts.m_fnFacts = [&](SourceDataIntegratorInterfaces& ro) {
      handlertest::Supported(ro, u"", {u"installable-options-actual-col", u"kvnd-dev-accounting-prompt-option",
                                       u"kvnd-dev-accounting-prompt-option-toggled", u"kvnd-job-billing-id"});
      handlertest::Supported(ro, u"installable-options-actual-col", {u"kvnd-dev-job-accounting-system-selection"});
      handlertest::NumOptions(ro, u"installable-options-actual-col/kvnd-dev-job-accounting-system-selection",
                              {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING}, DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING);
      handlertest::Options(ro, u"kvnd-dev-accounting-prompt-option", {u"every-job", u"never"}, k.pszPrompt);
      handlertest::NumOptions(ro, u"kvnd-dev-accounting-prompt-option-toggled",
                              {DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_ON, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF}, k.iToggle);
    };
    DataModelManager& roModel = oFixture.Build({&oFacts});
    roModel.GetFeature(handlertest::Path(u"installable-options-actual-col"))->SetIsSpecified(true, false);
    static const UITvEditRecord s_oEdit{8, 0, UITextField{0}, 0};
    const UITvControlRecord kaControls[] = {Header(0, u"Job"),
                                            Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oEdit)};
    const UITvTabRecord koTab{kaControls, 2, nullptr, reinterpret_cast<UITextField>(u"Device Settings"), 0, 0};
    const UITvTabData koData(&koTab);
    TvSheetLog oLog;
    g_pTvSheetLog = &oLog;
    UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
    UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, nullptr, &roModel,
                            UIMODE_PRINTER_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
    g_pTvSheetLog = nullptr;
    std::vector<std::u16string> vBoxes;
    // A real message box would wait for a user. This one notes the caption and answers OK at once.
    // It captures vBoxes by reference, so the earlier presenter must be put back before vBoxes
    // goes out of scope.
    plat::MessageBoxPresenter fnBefore = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr.strCaption);
      return IDOK;
    });
    oEvents.incrementVisitedTabCount();  // this page, activated
    PSHNOTIFY oNote{};
    oNote.hdr.code = static_cast<UINT>(PSN_APPLY);
    // For PSN_APPLY a nonzero lParam means that OK was pressed, and zero means Apply.
    oNote.lParam = 1;
    // The notification goes straight to the manager, so no sheet has to be opened. The result is
    // -1 when the warning was shown and 0 when it was not.
    const LRESULT klr = oManager.processPageMessage(nullptr, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&oNote));
    plat::SetMessageBoxPresenter(fnBefore);
    EXPECT_EQ(klr, k.fWarns ? -1 : 0);
    EXPECT_EQ(vBoxes.size(), k.fWarns ? 1u : 0u);
    EXPECT_EQ(oFixture.Events().Count(DataModelIds::EVENT_DRIVER_UI_MAIN_OK), 1);  // told before the check
  }
}

// In the printer sheet with the shortcut flag, Ctrl+S or Ctrl+Shift+X on
// the active page opens dialog 163 once, even when pressed again while it
// is open; Ctrl+X alone does nothing. The page is saved as a picture.
TEST(UITvTabManager, ShortcutKeysOpenTheShortcutDialogOnce) {
  struct Case {
    const char* pszName;
    // With Ctrl held a letter arrives as its place in the alphabet: S is 19 and X is 24.
    char16_t ch;
    // Ctrl+X and Ctrl+Shift+X both arrive as 24, so the character cannot tell them apart. The
    // state of the Shift key decides, and the test sets it separately.
    bool fShift;
    int iOpened;
  } const kaCases[] = {
      {"Ctrl+S", 19, false, 1},
      {"Ctrl+Shift+X", 24, true, 1},
      {"Ctrl+X", 24, false, 0},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    plat::DialogRobot robot;
    paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
    DataModelManager& roModel = oFixture.Build();
    UIData oData(UIMODE_PRINTER_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                 Application::APP_DEFAULTS_CONTEXT);
    UIServices oServices;
    UIMessageManager oMessages;
    UIDataDrivenStringGenerator oStrings(&roModel, &oFixture.Loader(), &oFixture.Product());
    // The module is found from the address of a function inside it, so the launcher gets the right
    // instance whichever module the dialog code is linked into.
    UIPopupLauncher oLauncher(
        &oMessages, reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
        &roModel, &oStrings, &oFixture.Product(), &oData, nullptr, &oServices, nullptr, UIMODE_PRINTER_PROPERTIES);
    UIEventProcessor oEvents(&oLauncher, &roModel, &oFixture.Product(), &oStrings);
    // The launcher and the event processor need each other. The launcher is built first and given
    // its processor here, before a key can make it open a dialog.
    oLauncher.setEventProcessor(&oEvents);
    static const UITvEditRecord s_oEdit{16, 0, UITextField{0}, 0};
    const UITvControlRecord kaControls[] = {Header(0, u"Job"),
                                            Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oEdit)};
    const UITvTabRecord koTab{kaControls, 2, nullptr, reinterpret_cast<UITextField>(u"Device Settings"), 0, 1};
    const UITvTabData koData(&koTab);
    plat::CommonPropertySheetUi oUi;
    g_pTvSheetUi = &oUi;
    UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, &oServices, &roModel,
                            UIMODE_PRINTER_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
    g_pTvSheetUi = nullptr;
    int iOpened = 0;
    std::u16string strCaption;
    bool fHooked = false;
    bool fSaved = false;
    HWND hPage = nullptr;
    // Runs for the sheet and again, nested, for the shortcut dialog that the key opens. The id
    // tells the two apart.
    robot.OnDialogShown([&](HWND hDlg, UINT uId) {
      if (uId == 101) {  // the shortcut dialog: the keys again, then Cancel
        ++iOpened;
        strCaption = robot.Text(hDlg);
        // Presses the same key on the page behind the open dialog, and the loop below delivers
        // whatever that posts. If a second dialog opened, iOpened would reach 2 and the count
        // would fail.
        robot.TypeChar(hPage, k.ch);
        MSG oMsg;
        while (PeekMessageW(&oMsg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&oMsg);
        robot.Click(hDlg, IDCANCEL);
        // Ends the dialog directly if Cancel has left it open, so the sheet's callback underneath
        // can go on and the test cannot hang.
        if (IsWindowVisible(hDlg)) EndDialog(hDlg, IDCANCEL);
        return;
      }
      // Set before the key is typed, because the nested run for the shortcut dialog uses hPage to
      // press the key again.
      hPage = reinterpret_cast<HWND>(SendMessageW(hDlg, PSM_GETCURRENTPAGEHWND, 0, 0));
      fHooked = oManager.hasMessageHook();
      if (k.iOpened == 1) fSaved = robot.SaveAsPng(hPage, "advanced_page.png");
      // The key state has to be set before typing and held until the messages are dispatched, as
      // the shortcut is worked out during that time. It is released before Cancel so that later
      // input does not see Shift held down.
      plat::SetKeyDownForTesting(VK_SHIFT, k.fShift);
      robot.TypeChar(hPage, k.ch);
      MSG oMsg;
      while (PeekMessageW(&oMsg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&oMsg);
      plat::SetKeyDownForTesting(VK_SHIFT, false);
      robot.Click(hDlg, IDCANCEL);
    });
    oUi.Show(u"Properties");
    EXPECT_TRUE(fHooked);
    CPSUICBPARAM oOff = TvParam(oManager, CPSUICB_REASON_KILLACTIVE, hPage);
    UITvTabManager::TvTabCallback(&oOff);
    EXPECT_FALSE(oManager.hasMessageHook());  // gone with the page's deactivation
    EXPECT_EQ(iOpened, k.iOpened);
    if (k.iOpened == 1) {
      EXPECT_EQ(strCaption, u"Shortcut Settings");
      EXPECT_TRUE(fSaved);
    }
  }
}

#include "GdiFonts.h"
#include "PlatformResources.h"
#include "UITvButtonControl.h"

// The first focus on a push-button item puts the button control's procedure
// on the platform's push button: the caption is the control's own whatever
// the platform writes, and in Russian the button is 48 pixels wider than
// its text.
TEST(UITvTabManager, ThePushButtonKeepsItsCaptionAndFitsItsText) {
  struct Case {
    const char* pszName;
    LANGID wLanguage;
    bool fRussian;
  } const kaCases[] = {{"ru", 0x0419, true}, {"en", 0x0409, false}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    plat::DialogRobot robot;
    paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
    DataModelManager& roModel = oFixture.Build();
    // Set before the manager and its sheet exist, so the button is made and measured under the
    // language of the case.
    plat::SetUILanguagesForTesting(k.wLanguage, k.wLanguage);
    static const UITvButtonRecord s_oButton{reinterpret_cast<UITextField>(u"Open the About Box"), 14, 0, u""};
    const UITvControlRecord kaControls[] = {
        Header(0, u"Job"), UITvControlRecord{5, 1, reinterpret_cast<UITextField>(u"About"), UIFeatureReference{1}, 0, 0,
                                             &s_oButton, nullptr, 0}};
    const UITvTabRecord koTab{kaControls, 2, nullptr, reinterpret_cast<UITextField>(u"Device Settings"), 0, 0};
    const UITvTabData koData(&koTab);
    plat::CommonPropertySheetUi oUi;
    g_pTvSheetUi = &oUi;
    UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
    UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, nullptr, &roModel,
                            UIMODE_PRINTER_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
    g_pTvSheetUi = nullptr;
    std::u16string strCaption;
    int iButtonWidth = 0, iTextWidth = 0;
    bool fSubclassed = false;
    robot.OnDialogShown([&](HWND hFrame, UINT) {
      HWND hPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
      // The push button is a child of the tree window and not of the page, so two lookups are
      // needed.
      HWND hPush = GetDlgItem(GetDlgItem(hPage, IDD_TV_TREE), IDD_TV_PUSH);
      EXPECT_TRUE(robot.TreeFocus(hPage, 1));
      // Moving to the header and back makes the platform write its own caption on the button
      // again. The caption read below therefore shows that the control's text survives more than
      // the first focus.
      EXPECT_TRUE(robot.TreeFocus(hPage, 0));
      EXPECT_TRUE(robot.TreeFocus(hPage, 1));  // the platform's own text once more
      fSubclassed = GetPropW(hPush, u"TvSubClassWin") != nullptr;
      char16_t sz[64] = {};
      GetWindowTextW(hPush, sz, 64);
      strCaption = sz;
      RECT rc{};
      GetWindowRect(hPush, &rc);
      iButtonWidth = rc.right - rc.left;
      SIZE oSize{};
      HDC hdc = GetDC(hPush);
      GetTextExtentPoint32W(hdc, sz, static_cast<int>(strCaption.size()), &oSize);
      ReleaseDC(hPush, hdc);
      iTextWidth = oSize.cx;
      robot.Click(hFrame, IDCANCEL);
    });
    oUi.Show(u"Properties");
    // Ends the language override, so the tests that follow do not run in the language of the last
    // case.
    plat::SetUILanguagesForTesting(0, 0);
    EXPECT_TRUE(fSubclassed);
    EXPECT_EQ(strCaption, u"Open the About Box");
    if (k.fRussian) {
      // Only the Russian width is fitted exactly: a text 100 pixels wide gives a button of 148.
      // For English a lower bound is checked, so the same text would need more than 116.
      EXPECT_EQ(iButtonWidth, iTextWidth + 48);
    } else {
      EXPECT_GT(iButtonWidth, iTextWidth + 16);
    }
  }
}

#include "UIControlIdGenerator.h"
#include "UIMolecule.h"
#include "UITreeViewMolecule.h"

// The hosted tab's molecule with a tree-view control stands for the page's
// tree: it holds the tree window and takes its size from its text and
// tree-view controls; other molecules stay the tab's own.
TEST(UITvTabManager, TheHostedTabsTreeMoleculeHoldsTheTreeAndItsSize) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  DataModelManager& roModel = oFixture.Build();
  static const UITextRecord s_oText{0, 0, 10, 0, reinterpret_cast<UITextField>(u"Settings"), 0, 0};
  static const UITreeViewControlRecord s_oTree{200, 80};
  const UIControlRecord kaControls[] = {{12, UIFeatureReference{1}, &s_oText}, {27, UIFeatureReference{1}, &s_oTree}};
  const UIMoleculeRecord koTreeMolecule{16, 0, 0, 1, 0, 0, 0, kaControls, 2, nullptr, 0, nullptr};
  // Uses the same control array with a count of 1, so the tree record behind the text is not seen
  // and the molecule does not describe a tree.
  const UIMoleculeRecord koTextMolecule{16, 0, 0, 1, 0, 0, 0, kaControls, 1, nullptr, 0, nullptr};
  const UIMoleculeData koTreeData(&koTreeMolecule), koTextData(&koTextMolecule);
  EXPECT_TRUE(UITreeViewMolecule::describesTree(koTreeData));
  EXPECT_FALSE(UITreeViewMolecule::describesTree(koTextData));
  UIControlIdGenerator oIds;
  UIServices oServices;
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  // No window is created for this number. The test only compares the stored handle and never
  // initializes the molecule, which would try to place the tree.
  const HWND khwndTree = reinterpret_cast<HWND>(0x1234);
  UITreeViewMolecule oMolecule(_UIMoleculeInitStruct{&koTreeData, &oIds, &oEvents, &oServices, nullptr, &roModel,
                                                     nullptr, &oFixture.Product(), roModel.GetFeatures(), nullptr},
                               khwndTree);
  EXPECT_EQ(oMolecule.getTreeWindow(), khwndTree);
  EXPECT_EQ(oMolecule.getCounter(), 0);
  EXPECT_EQ(oMolecule.getSize().cx, 200);
  // The height is the tree's 80 plus 11 for the text: its own height of 10 and one unit more. The
  // width is the tree's alone.
  EXPECT_EQ(oMolecule.getSize().cy, 91);
  ASSERT_NE(oMolecule.getTextControlData(), nullptr);
  EXPECT_EQ(oMolecule.getTextControlData()->getKind(), 12);
  ASSERT_NE(oMolecule.getTreeViewControlData(), nullptr);
  EXPECT_EQ(oMolecule.getTreeViewControlData()->getKind(), 27);
}

#include "OptionFeatureRef.h"

// The page as the user sees it: the tree lists every item with its value;
// choosing a list entry through the tree writes the model and the tree
// shows the new value. The page is saved as a picture.
TEST(UITvTabManager, TheAdvancedPageShowsItsItemsAndTakesAChoice) {
  plat::DialogRobot robot;
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_USER_DEFAULTS_CONTEXT);
  DataModelManager& roModel = oFixture.Build();
  roModel.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME)).SetValue(CXString(u"report"));
  static const UITvEditRecord s_oEdit{16, 0, UITextField{0}, 0};
  static const UITvComboRecord s_oCombo{0, 0, UITextField{0}, 0, 0};
  // The order matters: the list entry chosen further down is an index into this array, so entry 1
  // is "Explorer".
  static const UITvOptionRecord s_aModes[] = {
      {DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT, reinterpret_cast<UITextField>(u"Application"), 0, 0, 0},
      {DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT, reinterpret_cast<UITextField>(u"Explorer"), 0, 0, 0},
      {DM::VAL_SETTINGS_MODE_USER_DEFAULTS_CONTEXT, reinterpret_cast<UITextField>(u"User"), 0, 0, 0}};
  static const UITvBooleanRecord s_oBool{0, UITextField{0}};
  static const UITvOptionRecord s_aOnOff[] = {{1, reinterpret_cast<UITextField>(u"On"), 0, 0, 0},
                                              {0, reinterpret_cast<UITextField>(u"Off"), 0, 0, 0}};
  static const UITvButtonRecord s_oAbout{reinterpret_cast<UITextField>(u"About..."), 14, 0, u""};
  const UITvControlRecord kaControls[] = {
      Header(0, u"Document Options"), Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oEdit),
      UITvControlRecord{2, 1, reinterpret_cast<UITextField>(u"Settings mode"),
                        UIFeatureReference{DM::FEAT_SETTINGS_MODE}, 0, 0, &s_oCombo, s_aModes, 3},
      UITvControlRecord{6, 1, reinterpret_cast<UITextField>(u"One-touch"),
                        UIFeatureReference{DM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED}, 0, 0, &s_oBool,
                        s_aOnOff, 2},
      UITvControlRecord{5, 1, reinterpret_cast<UITextField>(u"About"), UIFeatureReference{1}, 0, 0, &s_oAbout,
                        nullptr, 0}};
  const UITvTabRecord koTab{kaControls, 5, nullptr, reinterpret_cast<UITextField>(u"Advanced"), 0, 0};
  const UITvTabData koData(&koTab);
  plat::CommonPropertySheetUi oUi;
  g_pTvSheetUi = &oUi;
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, nullptr, &roModel,
                          UIMODE_DOCUMENT_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
  g_pTvSheetUi = nullptr;
  // None of the five records is dropped, so positions in the table are also positions in the tree.
  // The robot's item numbers below depend on this.
  ASSERT_EQ(oManager.getControls().size(), 5u);
  std::vector<std::u16string> vBefore, vAfter;
  bool fSaved = false;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    HWND hPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND hTree = GetDlgItem(hPage, IDD_TV_TREE);
    vBefore = plat::DialogRobot::TreeItems(hTree);
    EXPECT_TRUE(robot.TreeFocus(hPage, 2));
    // Item 2 is "Settings mode" and its entry 1 is "Explorer".
    EXPECT_TRUE(robot.TreeChoose(hPage, 2, 1));
    // The list has entries 0 to 2, so 3 has to be refused. The tree is read after this attempt,
    // which also shows that a refused choice leaves "Explorer" in place.
    EXPECT_FALSE(robot.TreeChoose(hPage, 2, 3));  // no such entry
    vAfter = plat::DialogRobot::TreeItems(hTree);
    fSaved = robot.SaveAsPng(hPage, "advanced_page_items.png");
    robot.Click(hFrame, IDCANCEL);
  });
  oUi.Show(u"Preferences");
  // "User" comes from the mode the fixture was made with, before anything is chosen.
  EXPECT_EQ(vBefore, (std::vector<std::u16string>{u"Document Options", u"  Job name: report", u"  Settings mode: User",
                                                  u"  One-touch: Off", u"  About"}));
  EXPECT_EQ(vAfter[2], u"  Settings mode: Explorer");
  ValueId oMode;
  roModel.GetOptionFeature(SettingIdentifier(paneltest::F(DM::FEAT_SETTINGS_MODE)))
      .GetValue(oMode, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(oMode.GetValueEnum(), paneltest::V(DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT));
  EXPECT_TRUE(fSaved);
}

// Restoring the page's defaults (the settings of its items, then the user
// change the model hears) runs only for an event naming this page's window.
TEST(UITvTabManager, DefaultsOfThePageResetItsItemsOnlyForItsOwnWindow) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  DataModelManager& roModel = oFixture.Build();
  const SettingIdentifier oJob(DM::FEAT_JOB_NAME);
  static const UITvEditRecord s_oEdit{16, 0, UITextField{0}, 0};
  const UITvControlRecord kaControls[] = {Header(0, u"Job"),
                                          Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oEdit)};
  const UITvTabRecord koTab{kaControls, 2, nullptr, reinterpret_cast<UITextField>(u"Advanced"), 0, 0};
  const UITvTabData koData(&koTab);
  TvSheetLog oLog;
  g_pTvSheetLog = &oLog;
  UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
  UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, nullptr, &roModel,
                          UIMODE_DOCUMENT_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
  g_pTvSheetLog = nullptr;
  HWND hPage = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND hOther = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Activation is what ties the manager to hPage. hOther is never activated, so an event naming it
  // must be ignored.
  CPSUICBPARAM oOn = TvParam(oManager, CPSUICB_REASON_SETACTIVE, hPage);
  UITvTabManager::TvTabCallback(&oOn);
  roModel.GetStringFeature(oJob).SetValue(CXString(u"changed"));
  const auto kfnJob = [&] {
    CXString cs;
    roModel.GetStringFeature(oJob).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    return std::u16string(cs.GetLpcwstr());
  };
  // Taken after the test's own write of "changed", so only what the two events cause is counted.
  const int kiChanges = oFixture.Events().Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL);
  // The foreign window has to come first. After the page's own event the value would already be
  // reset, and an ignored event could no longer be told from one that ran.
  roModel.ProcessEvent(EventNotification(EventId(static_cast<DataModelIds::EventEnum>(21005)), hOther));
  EXPECT_EQ(kfnJob(), u"changed");
  EXPECT_EQ(oFixture.Events().Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), kiChanges);
  roModel.ProcessEvent(EventNotification(EventId(static_cast<DataModelIds::EventEnum>(21005)), hPage));
  EXPECT_EQ(oFixture.Events().Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), kiChanges + 1);
  // Deactivates the page while its window still exists, so the manager lets go of it before the
  // window is destroyed.
  CPSUICBPARAM oOff = TvParam(oManager, CPSUICB_REASON_KILLACTIVE, hPage);
  UITvTabManager::TvTabCallback(&oOff);
  DestroyWindow(hPage);
  DestroyWindow(hOther);
}

#include "DialogConversion.h"
#include "GdiSurface.h"
#include "UIManager.h"
#include "UITabManager.h"
#include "UITextControl.h"
#include "UiTreeView.h"

namespace {

// Delivers what is already queued, and anything posted while doing so, then returns. PeekMessageW
// does not wait, so an empty queue ends the loop at once.
void PumpPostedMessages() {
  MSG oMessage{};
  while (PeekMessageW(&oMessage, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&oMessage);
}

// Whether the picture has a pixel of the colour inside the rectangle (page
// pixels).
bool HasPixelIn(const GdiSurface& kro, const RECT& krc, COLORREF cr) {
  // Right and bottom are exclusive, and the bounds are clamped to the picture so that GetPixel
  // stays inside it. An empty rectangle visits no pixel and gives false, so a caption that was
  // never found counts as having no text.
  for (int y = std::max<LONG>(krc.top, 0); y < std::min<LONG>(krc.bottom, kro.Height()); ++y)
    for (int x = std::max<LONG>(krc.left, 0); x < std::min<LONG>(krc.right, kro.Width()); ++x)
      if (kro.GetPixel(x, y) == cr) return true;
  return false;
}

// Both rectangles are in screen coordinates, so subtracting the page's corner gives the place on
// the page: a window at 110 on a page that starts at 100 lies at 10.
RECT RectOnPage(HWND h, HWND hPage) {
  RECT rc{}, rcPage{};
  GetWindowRect(h, &rc);
  GetWindowRect(hPage, &rcPage);
  return RECT{rc.left - rcPage.left, rc.top - rcPage.top, rc.right - rcPage.left, rc.bottom - rcPage.top};
}

}  // namespace

// The document sheet's advanced page as a user opens it: its tree lies
// where the hosted tab's tree molecule put it, under the molecule's
// caption, and lists the page's items (the fixture's job name among them);
// the picture has the items' text inside the tree and the caption's above.
TEST(UITvTabManager, TheDocumentSheetsAdvancedPageShowsItsItemsInTheTreeItsMoleculePlaced) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  ASSERT_TRUE(oFixture.Entered());
  plat::CommonPropertySheetUi oHost;
  // Unlike in the tests that build a manager directly, the pointer stays set until the sheet has
  // closed.
  g_pTvSheetUi = &oHost;
  UIManager oManager(oFixture.Product(), nullptr, UIMODE_DOCUMENT_PROPERTIES, 3, WORKFLOW_DEFAULT,
                     Application::APP_DEFAULTS_CONTEXT);
  std::vector<DataSource*> vSources;
  oManager.addDataSources(vSources);
  // The order is fixed: UIManager first adds its own data sources to the list, the model is built
  // from that list, and the finished model then goes into initializeForCPSUI.
  DataModelManager& roModel = oFixture.Build(vSources);
  roModel.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME)).SetValue(CXString(u"report"));
  oManager.initializeForCPSUI(reinterpret_cast<HANDLE>(0x10002), TvSheetFunction, roModel, oFixture.Loader(), nullptr,
                              false);
  ASSERT_EQ(oManager.getTabManager()->getTvTabManagers().size(), 1u);
  // Taken only after the size was asserted, since indexing an empty list would be undefined.
  UITvTabManager& roTv = *oManager.getTabManager()->getTvTabManagers()[0];
  plat::DialogRobot robot;
  std::vector<std::u16string> vItems;
  RECT rcTree{}, rcCaption{}, rcPlaced{};
  std::u16string strCaption;
  bool fTreeInk = false, fCaptionInk = false, fBackgroundInTree = false, fSaved = false, fApplyAfterOpening = true;
  int iChangesOnOpening = -1;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    const size_t kiLast = plat::PropertySheetPages(hFrame).size() - 1;
    // Counted before the page is selected, so the difference covers both the switch and the
    // messages it posts.
    const int kiChangesBefore = oFixture.Events().Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL);
    SendMessageW(hFrame, PSM_SETCURSEL, static_cast<WPARAM>(kiLast), 0);
    PumpPostedMessages();  // the page's activation message binds the hosted tab
    iChangesOnOpening = oFixture.Events().Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL) - kiChangesBefore;
    fApplyAfterOpening = robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    // The handle is read after the switch, since a property sheet makes a page's window when the
    // page is first selected.
    HWND hPage = plat::PropertySheetPages(hFrame)[kiLast];
    HWND hTree = GetDlgItem(hPage, IDD_TV_TREE);
    vItems = plat::DialogRobot::TreeItems(hTree);
    rcTree = RectOnPage(hTree, hPage);
    UITreeViewTab* poTab = roTv.getTreeViewTab();
    // The first molecule need not be a tree molecule, so it is looked up step by step. If one step
    // finds nothing, the caption and placement stay empty and the checks after Show fail without a
    // crash here.
    auto* poMolecule = poTab != nullptr && !poTab->getMolecules().empty()
                           ? dynamic_cast<UITreeViewMolecule*>(poTab->getMolecules()[0].get())
                           : nullptr;
    if (poMolecule != nullptr) {
      rcPlaced = poMolecule->getWindowRect();
      if (poMolecule->getCaption() != nullptr && poMolecule->getCaption()->getHwnd() != nullptr) {
        rcCaption = RectOnPage(poMolecule->getCaption()->getHwnd(), hPage);
        WCHAR sz[80] = {};
        GetWindowTextW(poMolecule->getCaption()->getHwnd(), sz, 80);
        strCaption = sz;
      }
    }
    const std::string kstrPng = "advanced_document_page.png";
    fSaved = robot.SaveAsPng(hPage, kstrPng);
    // The picture is read back so that what was drawn is checked, and not only what the controls
    // report. If it cannot be read, the pixel flags stay false and their checks fail.
    std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
    if (sp) {
      // Text is drawn in black on the tree's white; the caption on the page.
      const RECT krcInner{rcTree.left + 2, rcTree.top + 2, rcTree.right - 2, rcTree.bottom - 2};
      // The inset of two pixels keeps the tree's border out of the search, so a black pixel found
      // here comes from the items.
      fTreeInk = HasPixelIn(*sp, krcInner, RGB(0, 0, 0));
      fBackgroundInTree = HasPixelIn(*sp, krcInner, RGB(255, 255, 255));
      fCaptionInk = HasPixelIn(*sp, rcCaption, RGB(0, 0, 0));
    }
    robot.Click(hFrame, IDCANCEL);
  });
  oHost.Show(u"Printing Preferences");
  g_pTvSheetUi = nullptr;
  // Guards the first and last element read below, which do not exist in an empty list.
  ASSERT_FALSE(vItems.empty());
  EXPECT_EQ(vItems[0], u"Document Options");
  // Only the first and last items are checked by position. This one is searched for, so items
  // added elsewhere on the page do not break the test.
  EXPECT_NE(std::find(vItems.begin(), vItems.end(), u"  Job Name: report"), vItems.end());
  EXPECT_EQ(vItems.back(), u"  Import Job Ticket");
  EXPECT_EQ(strCaption, u"Advanced document settings");
  // Placed by the molecule (left, top, width, height), below its caption.
  EXPECT_EQ(rcTree.left, rcPlaced.left);
  EXPECT_EQ(rcTree.top, rcPlaced.top);
  EXPECT_EQ(rcTree.right - rcTree.left, rcPlaced.right);
  EXPECT_EQ(rcTree.bottom - rcTree.top, rcPlaced.bottom);
  EXPECT_GE(rcTree.top, rcCaption.bottom);
  EXPECT_EQ(rcTree.left, rcCaption.left);
  EXPECT_TRUE(fSaved);
  EXPECT_TRUE(fTreeInk) << "no item text inside the tree";
  EXPECT_TRUE(fBackgroundInTree);
  EXPECT_TRUE(fCaptionInk) << "no caption text above the tree";
  // Opening the page changes nothing the user would apply.
  EXPECT_EQ(iChangesOnOpening, 0);
  EXPECT_FALSE(fApplyAfterOpening);
}

// The tree molecule places the page's tree at its location: 9 dialog units
// lower under a caption, as wide as the column for a width of -1; without
// a tree area the tree stays where it was.
TEST(UITvTabManager, TheTreeMoleculePlacesTheTreeUnderItsCaptionAndTakesTheColumnWidth) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  DataModelManager& roModel = oFixture.Build();
  static const UITextRecord s_oCaption{0, 0, 8, 0, reinterpret_cast<UITextField>(u"Settings"), 0, 0};
  static const UITreeViewControlRecord s_oFixed{200, 80}, s_oColumn{-1, 60};
  struct Case {
    bool fCaption;
    const UITreeViewControlRecord* kpTree;
    RECT rcUnits;  // where the tree goes, left, top, right, bottom in dialog units; empty: not moved
    SIZE sizeMolecule;
  };
  // A caption of height 8 takes 9 units. With it the fixed tree moves from top 20 to 29 and ends
  // at 29 + 80 = 109. The column tree starts at 10 and takes the width of 150, so its right edge
  // is 160; its bottom is 29 + 60 = 89. The molecule is 60 + 9 = 69 high but still reports a width
  // of -1. Without a tree only the caption's 9 remain.
  const Case kCases[] = {{false, &s_oFixed, {10, 20, 210, 100}, {200, 80}},
                         {true, &s_oFixed, {10, 29, 210, 109}, {200, 89}},
                         {true, &s_oColumn, {10, 29, 160, 89}, {-1, 69}},
                         {true, nullptr, {}, {0, 9}}};
  HWND hParent = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
  for (const Case& k : kCases) {
    SCOPED_TRACE(&k - kCases);
    // Starts at a place and size that no case asks for, so a tree that was not moved can be told
    // from one that was.
    HWND hTree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 3, 4, 50, 40, hParent, nullptr, nullptr,
                                 nullptr);
    std::vector<UIControlRecord> vControls;
    if (k.fCaption) vControls.push_back({12, UIFeatureReference{1}, &s_oCaption});
    if (k.kpTree != nullptr) vControls.push_back({27, UIFeatureReference{1}, k.kpTree});
    // The record points into vControls, so the vector must be complete before this line and must
    // not grow afterwards.
    const UIMoleculeRecord koRecord{66, 0, 0, 1, 0, 0, 0, vControls.data(), static_cast<int32_t>(vControls.size()),
                                    nullptr, 0, nullptr};
    const UIMoleculeData koData(&koRecord);
    UIControlIdGenerator oIds;
    UIServices oServices;
    UIEventProcessor oEvents(nullptr, &roModel, nullptr, nullptr);
    UITreeViewMolecule oMolecule(_UIMoleculeInitStruct{&koData, &oIds, &oEvents, &oServices, nullptr, &roModel, nullptr,
                                                       &oFixture.Product(), roModel.GetFeatures(), nullptr},
                                 hTree);
    EXPECT_EQ(oMolecule.getSize().cx, k.sizeMolecule.cx);
    EXPECT_EQ(oMolecule.getSize().cy, k.sizeMolecule.cy);
    // Only tells the molecule its place, in dialog units. initialize then moves the tree, so this
    // call has to come first.
    oMolecule.setLocationAndWidth(POINT{10, 20}, 150);
    oMolecule.initialize(hParent, nullptr, nullptr, nullptr);
    EXPECT_EQ(oMolecule.getCaption() != nullptr, k.fCaption);
    RECT rc{};
    GetWindowRect(hTree, &rc);
    RECT rcParent{};
    GetWindowRect(hParent, &rcParent);
    if (k.kpTree == nullptr) {
      EXPECT_EQ(rc.left - rcParent.left, 3);
      EXPECT_EQ(rc.top - rcParent.top, 4);
      // The skipped path needs its own cleanup, because continue passes over the DestroyWindow at
      // the end of the loop.
      DestroyWindow(hTree);
      continue;
    }
    // The whole rectangle is converted and the expected width is taken from its converted edges.
    // Because of rounding, converting the width by itself could differ by a pixel.
    const RECT krcPixels = oServices.getDialogConversion()->dialogUnitsToPixels(k.rcUnits);
    EXPECT_EQ(rc.left - rcParent.left, krcPixels.left);
    EXPECT_EQ(rc.top - rcParent.top, krcPixels.top);
    EXPECT_EQ(rc.right - rc.left, krcPixels.right - krcPixels.left);
    EXPECT_EQ(rc.bottom - rc.top, krcPixels.bottom - krcPixels.top);
    const RECT krcStored = oMolecule.getWindowRect();
    EXPECT_EQ(krcStored.left, krcPixels.left);
    EXPECT_EQ(krcStored.right, krcPixels.right - krcPixels.left);  // a width
    DestroyWindow(hTree);
  }
  DestroyWindow(hParent);
}

#include "DataSource.h"
#include "IntegerFeatureRef.h"

namespace {

// Supplies the default the lightness should return to. It gives no current value; the test sets
// one itself.
class TvLightnessSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_LIGHTNESS)).SetValue(0);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

}  // namespace

// The page's Defaults reset what the dialogs its push buttons open show too:
// the lightness of the black-and-white dialog goes back with the page.
TEST(UITvTabManager, DefaultsOfThePageResetTheSettingsOfTheDialogsItsButtonsOpen) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT, {DM::FEAT_ADJUST_LIGHTNESS});
  TvLightnessSource oDefaults;
  DataModelManager& roModel = oFixture.Build({&oDefaults});
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  UIServices oServices;
  UIMessageManager oMessages;
  UIDataDrivenStringGenerator oStrings(&roModel, &oFixture.Loader(), &oFixture.Product());
  UIPopupLauncher oLauncher(
      &oMessages, reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
      &roModel, &oStrings, &oFixture.Product(), &oData, nullptr, &oServices, nullptr, UIMODE_DOCUMENT_PROPERTIES);
  // This processor has a launcher, where the plainer page tests pass null, because the reset has
  // to reach the dialog behind the button.
  UIEventProcessor oEvents(&oLauncher, &roModel, &oFixture.Product(), &oStrings);
  oLauncher.setEventProcessor(&oEvents);
  static const UITvEditRecord s_oEdit{16, 0, UITextField{0}, 0};
  static const UITvButtonRecord s_oButton{reinterpret_cast<UITextField>(u"Black and White..."), 27, 373, u""};
  // No item here is bound to the lightness. The page leads to it only through the dialog of its
  // push button, so a reset that covered the page's own items alone would leave the value at 20.
  const UITvControlRecord kaControls[] = {
      Header(0, u"Job"), Edit(1, u"Job name", DM::FEAT_JOB_NAME, &s_oEdit),
      UITvControlRecord{5, 1, reinterpret_cast<UITextField>(u"Black and White"), UIFeatureReference{1}, 0, 0,
                        &s_oButton, nullptr, 0}};
  const UITvTabRecord koTab{kaControls, 3, nullptr, reinterpret_cast<UITextField>(u"Advanced"), 0, 0};
  const UITvTabData koData(&koTab);
  TvSheetLog oLog;
  g_pTvSheetLog = &oLog;
  UITvTabManager oManager(koData, nullptr, nullptr, TvSheetFunction, &oEvents, &oServices, &roModel,
                          UIMODE_DOCUMENT_PROPERTIES, nullptr, &oFixture.Product(), 0, 1, false);
  g_pTvSheetLog = nullptr;
  HWND hPage = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CPSUICBPARAM oOn = TvParam(oManager, CPSUICB_REASON_SETACTIVE, hPage);
  UITvTabManager::TvTabCallback(&oOn);
  plat::DialogRobot robot;
  int cShown = 0;
  // Not expected to run. If the reset did show the dialog, the callback would count and close it,
  // so the test would fail on the count and not wait for a user.
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    ++cShown;
    robot.CloseBox(hDlg);
  });
  const SettingIdentifier koLightness(DM::FEAT_ADJUST_LIGHTNESS);
  // Has to differ from the default of 0, or a reset that did nothing would pass.
  roModel.GetIntegerFeature(koLightness).SetValue(20);
  roModel.ProcessEvent(EventNotification(EventId(static_cast<DataModelIds::EventEnum>(21005)), hPage));
  // Starts at a value that is neither the default nor the 20 set above, so a read that leaves it
  // untouched cannot pass for a reset.
  int iLightness = -1;
  roModel.GetIntegerFeature(koLightness).GetValue(iLightness, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(iLightness, 0);
  EXPECT_EQ(cShown, 0) << "the walk builds the dialog without showing it";
  CPSUICBPARAM oOff = TvParam(oManager, CPSUICB_REASON_KILLACTIVE, hPage);
  UITvTabManager::TvTabCallback(&oOff);
  DestroyWindow(hPage);
}
