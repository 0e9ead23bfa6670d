/*
 * Runs the tracker's active and completed job pages on a real data model and real windows, with a
 * source in the device's place that only declares what a job can hold. The fixture builds the
 * model, then the tracker's dialog, then lends the model to the tracker. SetJobs or PageJobStatus
 * writes jobs into the model, Make puts a page on the first tab, and after ShowTab or RefreshJobs
 * the tests read the rows back through list view messages. Tests that change the process's user,
 * locale or language library put it back at their end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DateTimeFeatureRef.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "OrdanUtilities.h"
#include "DialogRobot.h"
#include "HistoryDlg.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "Identity.h"
#include "JobPageRows.h"
#include "JobStatus.h"
#include "JobStatDlg.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MonitorMainWindowForTest.h"
#include "OptionFeatureRef.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PlatformTime.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TabBase.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiMenus.h"
#include "UiModeless.h"
#include "UiPainting.h"
#include "UiWindows.h"
#include "User.h"
#include "PlatformLocaleFormats.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "WaitForWork.h"

namespace {

FeatureId JpKw(const char16_t* psz) { return FeatureId(CXString(psz)); }

// The states are numbers written as text. The active texts below cover 3 to 6; 7 and 8 read as
// canceled, and 9 as completed unless a reason says otherwise.
const char16_t* const kapszJpStates[] = {u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
const char16_t* const kapszJpReasons[] = {
    u"job-canceled-at-device", u"job-canceled-by-user", u"job-canceled-by-operator", u"job-queued-for-marker",
    u"job-printing", u"job-suspended-by-user", u"job-password-wait", u"job-suspended-by-system",
    u"job-completed-with-errors", u"job-held-on-create"};

// A device that lists jobs with all the members the pages read.
class JobPagesSource : public DataSource {
 public:
  // Declares the job list as a top feature first and then its members beneath it, followed by the
  // ranges and option values those members may take. The ranges leave room for what the tests
  // write, such as 31 copies or the job id 130; a test with a new member, state or reason needs it
  // added here.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const FeatureId koJobs = JpKw(u"job-object-attributes");
    FeatureIdList oTop;
    oTop.AddFeature(koJobs);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oTop, true);
    for (const char16_t* psz : {u"job-name", u"job-originating-user-name", u"job-state", u"job-state-reasons", u"job-copies",
                                u"job-id", u"job-id-from-client", u"date-time-at-creation", u"date-time-at-completed"})
      roCaps.AddSupportedFeatureCapability(SettingIdentifier(koJobs), JpKw(psz), true);
    roCaps.AddIntegerRangeCapability(SettingIdentifier(koJobs, JpKw(u"job-copies")), 0, 9999);
    roCaps.AddIntegerRangeCapability(SettingIdentifier(koJobs, JpKw(u"job-id")), 0, 1000000);
    std::vector<ValueId> vStates, vReasons;
    for (const char16_t* psz : kapszJpStates) vStates.emplace_back(JpKw(u"job-state"), CXString(psz));
    for (const char16_t* psz : kapszJpReasons) vReasons.emplace_back(JpKw(u"job-state-reasons"), CXString(psz));
    roCaps.AddOptionsCapability(SettingIdentifier(koJobs, JpKw(u"job-state")), vStates, true);
    roCaps.AddOptionsCapability(SettingIdentifier(koJobs, JpKw(u"job-state-reasons")), vReasons, true);
  }
  // Brings in nothing: the tests write the jobs into the model themselves.
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The job-status object reading a Tarvos device's two job pages and writing
// what it read into the model, as its download cycle and model turn do.
class PageJobStatus : public JobStatus {
 public:
  PageJobStatus() : JobStatus(CXString(u"public"), CXString(u"private")) {}
  // The shutdown runs here because this object is still whole; once the base's destructor runs,
  // the derived part is already gone.
  ~PageJobStatus() override { ShutDownThreads(); }
  // Reads both pages into the two job lists and then writes the lists to the model. If either page
  // cannot be read it returns false before the update, so the model stays as it was. The update
  // takes no argument, so the services it is to work on are set just before it.
  bool ReadAndWrite(const std::string& krstrActive, const std::string& krstrCompleted, FeatureServices& ro) {
    // Makes a whole XML page around the jobs, as bytes without a closing null. An empty job string
    // is allowed and gives an empty list: page("activeJobs", "") holds <activeJobs></activeJobs>.
    auto page = [](const char* pszList, const std::string& krstrJobs) {
      const std::string kstr = std::string("<?xml version=\"1.0\"?><device><version>1</version><") + pszList + ">" +
                               krstrJobs + "</" + pszList + "></device>";
      ByteBuffer buf;
      buf.assign(kstr.begin(), kstr.end());
      return buf;
    };
    if (!ReadTarvosJobPage(page("activeJobs", krstrActive), true, m_lActiveJobs, m_lCompletedJobs) ||
        !ReadTarvosJobPage(page("completedJobs", krstrCompleted), false, m_lActiveJobs, m_lCompletedJobs))
      return false;
    m_pFeatureServices = &ro;
    return UpdateDataModelWithBidiInfo();
  }
};

// One job for SetJobs to write. It is an aggregate, so a test may name just the leading members:
// {u"a", nullptr, u"7", {}} is a job in state 7 with one copy, id 0 and no completion time. The
// owner, state, reason and time are bare pointers, so their text must live until SetJobs returns.
struct PageJob {
  std::u16string strName;
  const char16_t* pszOwner;  // null: the current user
  const char16_t* pszState;
  std::vector<const char16_t*> vReasons;
  int iCopies = 1;
  int iJobId = 0;
  const char16_t* pszCompleted = nullptr;  // ISO 8601
};

CXString Text(UINT u) { return TextResourceLoader::LoadStringW(u); }

class JobPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any window is made: a page takes its column titles from the library loaded at
    // that time, as the German pass of the last test shows.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    ASSERT_TRUE(m_oRoot.Enter("jobpages", u"pagesuser", false));
    m_apoModel = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, false);
    std::vector<DataSource*> v{&m_oSource};
    // Gives the model its job features; SetJobs asks the model for them by name and so depends on
    // this step.
    m_apoModel->PopulateFromSourceData(v, false);
    User::GetCurrentUserName(m_csUser);
    m_oTracker.m_strPrinterName = CXString(u"Office Printer");
    HINSTANCE hModule = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr));
    // The dialog is modeless, so the call returns at once, and its handler gets the tracker's
    // address with WM_INITDIALOG. The check after it matters to every test, since the pages'
    // windows are made as children of the tab control.
    CreateDialogParamW(hModule, MAKEINTRESOURCEW(519), nullptr, &TrackerDlg::StaticDlgHandler,
                       reinterpret_cast<LPARAM>(&m_oTracker));
    ASSERT_NE(m_oTracker.m_hTabCtrl, nullptr);
    m_oTracker.m_pDataModelManager = m_apoModel.get();
  }
  // Undoes SetUp from the inside out: pages, window, the tracker's borrowed pointer, the model,
  // and last the platform root. The pages go first because they refer to the tracker and hold
  // handles of windows below it. GoogleTest calls this even after a failed SetUp, hence the test
  // for a window.
  void TearDown() override {
    m_oTracker.m_tabsByIndex.clear();
    if (m_oTracker.m_hWnd != nullptr) DestroyWindow(m_oTracker.m_hWnd);
    m_oTracker.m_pDataModelManager = nullptr;  // the test's
    m_apoModel.reset();
    m_oRoot.Leave();
  }
  // The page as the tracker's current tab, its windows made and shown.
  template <class Page>
  std::shared_ptr<Page> Make() {
    auto sp = std::make_shared<Page>(m_oTracker);
    sp->m_iDataService = 0;
    sp->CreateTabWindows();
    TCITEMW oItem{};
    oItem.mask = TCIF_TEXT;
    oItem.pszText = const_cast<LPWSTR>(u"Jobs");
    SendMessageW(m_oTracker.m_hTabCtrl, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&oItem));
    SendMessageW(m_oTracker.m_hTabCtrl, TCM_SETCURSEL, 0, 0);
    // The map's pointer keeps the page alive after the test's own is gone. A second Make inserts
    // another tab in front but replaces this entry, so messages to the current tab then go to the
    // newer page.
    m_oTracker.m_tabsByIndex[0] = sp;
    return sp;
  }
  // The active page as the current tab and the completed page beside it, both shown.
  std::pair<std::shared_ptr<JobStatDlg>, std::shared_ptr<HistoryDlg>> ShowBothPages() {
    // Only the active page enters the tab map. Commands sent through the tab control therefore
    // reach it alone, while the completed page lives by the returned pointer and is spoken to
    // directly.
    auto spActive = Make<JobStatDlg>();
    auto spHistory = std::make_shared<HistoryDlg>(m_oTracker);
    spHistory->m_iDataService = 0;
    spHistory->CreateTabWindows();
    spActive->ShowTab();
    spHistory->ShowTab();
    return {spActive, spHistory};
  }
  // Replaces all the model's jobs with krv, in its order. The old ones are deleted from the front
  // until none is left, because the rest move down after each deletion. Only the model changes
  // here, so a test with a page already on show calls RefreshJobs afterwards.
  void SetJobs(const std::vector<PageJob>& krv) {
    ListOfValuesRef oJobs = m_apoModel->GetListOfValues(SettingIdentifier(JpKw(u"job-object-attributes")));
    while (oJobs.GetNumItems() > 0) oJobs.DeleteItem(0u);
    for (const PageJob& k : krv) {
      ListOfFeaturesRef oItem = oJobs.CreateListOfFeatures();
      oItem.GetStringFeature(JpKw(u"job-name")).SetValue(CXString(k.strName.c_str()));
      // Null and empty differ: null writes the current user's name, an empty string writes an
      // empty owner, which the completed page's test needs for its nameless job.
      oItem.GetStringFeature(JpKw(u"job-originating-user-name")).SetValue(k.pszOwner != nullptr ? CXString(k.pszOwner) : m_csUser);
      oItem.GetOptionFeature(JpKw(u"job-state")).SetValue(ValueId(JpKw(u"job-state"), CXString(k.pszState)), true, false);
      ListOfValuesRef oReasons = oItem.GetListOfValues(JpKw(u"job-state-reasons"));
      for (const char16_t* psz : k.vReasons)
        oReasons.CreateOptionFeature().SetValue(ValueId(JpKw(u"job-state-reasons"), CXString(psz)), true, false);
      oItem.GetIntegerFeature(JpKw(u"job-copies")).SetValue(k.iCopies);
      oItem.GetIntegerFeature(JpKw(u"job-id")).SetValue(k.iJobId);
      // Left unwritten when null, not set to an empty time, so that a test can have a finished job
      // without a completion time.
      if (k.pszCompleted != nullptr)
        oItem.GetDateTimeFeature(JpKw(u"date-time-at-completed")).SetValue(UtcTime(CXString(k.pszCompleted)));
    }
  }
  // A job of the user's as a Tarvos device's job page lists it, by its
  // reason element ("activeReason" or "completionReason").
  static std::string DeviceJob(const char* pszName, const char* pszReasonElement, const char* pszReason,
                               const char* pszClientId = "") {
    // The owner is the current user's name, so the job counts as the user's own. Each character is
    // cut to one byte, which is right for plain ASCII names only. Name, reason and id go into the
    // XML as they are, so they must not hold characters such as < or &.
    const CXString kcsUser = User::GetUserNameW();
    std::string strOwner;
    for (const WCHAR* p = kcsUser.GetLpcwstr(); *p != 0; ++p) strOwner.push_back(static_cast<char>(*p));
    return std::string("<job><clientjobID>") + pszClientId + "</clientjobID><jobName>" + pszName +
           "</jobName><jobOwner>" + strOwner + "</jobOwner><" + pszReasonElement + ">" + pszReason + "</" +
           pszReasonElement + "><submissionTime>0</submissionTime><completionTime>0</completionTime></job>";
  }
  static int Rows(HWND hList) { return static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0)); }
  static std::u16string Cell(HWND hList, int iRow, int iColumn) {
    return std::u16string(jobpages::RowText(hList, iRow, iColumn, 300).GetLpcwstr());
  }
  static std::u16string Header(HWND hList, int iColumn) {
    char16_t ach[100] = {};
    LVCOLUMNW o{};
    o.mask = LVCF_TEXT;
    o.pszText = ach;
    // Counts characters with the closing null, so a title of more than 99 would come back cut.
    o.cchTextMax = 100;
    SendMessageW(hList, LVM_GETCOLUMNW, static_cast<WPARAM>(iColumn), reinterpret_cast<LPARAM>(&o));
    return ach;
  }
  static std::vector<std::u16string> Headers(HWND hList) {
    std::vector<std::u16string> v;
    for (int i = 0; i < 5; ++i) v.push_back(Header(hList, i));
    return v;
  }
  static std::u16string WindowText(HWND hwnd) {
    char16_t ach[200] = {};
    GetWindowTextW(hwnd, ach, 200);
    return ach;
  }
  // Returns the texts of the items the page adds to an empty menu, by position and with their
  // ampersands, so order and access keys are compared too. The menu belongs to no window, so it
  // must be destroyed here.
  static std::vector<std::u16string> ViewMenu(TabBase& ro) {
    HMENU hMenu = CreatePopupMenu();
    ro.AddViewMenuItems(hMenu, true);
    std::vector<std::u16string> v;
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
      char16_t ach[100] = {};
      GetMenuStringW(hMenu, static_cast<UINT>(i), ach, 100, MF_BYPOSITION);
      v.push_back(ach);
    }
    DestroyMenu(hMenu);
    return v;
  }
  static std::vector<std::u16string> Names(HWND hList) {
    std::vector<std::u16string> v;
    for (int i = 0; i < Rows(hList); ++i) v.push_back(Cell(hList, i, 0));
    return v;
  }
  void SetOnlyMyJobs(bool f) {
    User oUser(CXString(u"PrinterDriver"));
    jobpages::StoreOnlyMyJobs(oUser, f);
  }

  // Members are destroyed in reverse order, so the order here counts: the string loader needs its
  // product first, the model is given the loader and the source and goes before them, and the
  // platform root outlasts all the others.
  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oLoaderProduct;
  ProductStringLoader m_oLoader{m_oLoaderProduct};
  JobPagesSource m_oSource;
  std::unique_ptr<DataModelManager> m_apoModel;
  TrackerDlg m_oTracker;
  CXString m_csUser;
};

TEST(JobPageTextsTest, ActiveStatesAndReasonsGiveTheirTexts) {
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  struct Case {
    const char16_t* pszState;
    std::vector<CXString> vReasons;
    UINT uText;
    const char16_t* pszText;  // as the English library words it
  };
  // Reasons refine the state, and their rank does not follow their order in the list: state 4 with
  // job-held-on-create and then job-password-wait gives 4750, the password text, while
  // job-held-on-create alone gives 4124 and no reason at all 4751.
  const Case kCases[] = {
      {u"3", {}, 4749, u"Pending"},
      {u"4", {CXString(u"job-held-on-create"), CXString(u"job-password-wait")}, 4750, u"Waiting for password"},
      {u"4", {CXString(u"job-held-on-create")}, 4124, u"Suspended"},
      {u"4", {}, 4751, u"On hold"},
      {u"5", {CXString(u"job-printing")}, 3025, u"Printing"},
      {u"5", {}, 1478, u"Processing"},
      {u"6", {CXString(u"job-suspended-by-system")}, 4124, u"Suspended"},
      {u"6", {CXString(u"job-suspended-by-user")}, 4124, u"Suspended"},
      {u"6", {CXString(u"job-queued-for-marker")}, 4752, u"Queued for printing"},
      {u"6", {}, 4751, u"On hold"},
      {u"", {}, 2218, u"Tray"},
      {u"12", {}, 2218, u"Tray"},
  };
  for (const Case& k : kCases) {
    // The choice of the text and its wording are checked apart, so a failure tells whether the
    // rule or the text library has changed.
    EXPECT_EQ(jobpages::ActiveStateText(CXString(k.pszState), k.vReasons), k.uText) << static_cast<int>(k.uText);
    EXPECT_EQ(std::u16string(Text(k.uText).GetLpcwstr()), k.pszText);
  }
}

TEST(JobPageTextsTest, FinishedJobsGiveTheirOutcomeAndRunningOnesNone) {
  struct Case {
    const char16_t* pszState;
    std::vector<CXString> vReasons;
    UINT uText;
  };
  // A cancel reason outweighs both state 9 and the errors reason: the fourth row has both reasons
  // and gives 2156, not 4754. States 7 and 8 need no reason for the same text. A job not yet
  // finished gives 0 even with a cancel reason, as the row with state 5 shows.
  const Case kCases[] = {
      {u"9", {}, 2740},
      {u"9", {CXString(u"job-completed-with-errors")}, 4754},
      {u"9", {CXString(u"job-canceled-by-user")}, 2156},
      {u"9", {CXString(u"job-canceled-at-device"), CXString(u"job-completed-with-errors")}, 2156},
      {u"9", {CXString(u"job-canceled-by-operator")}, 2156},
      {u"7", {}, 2156},
      {u"8", {}, 2156},
      {u"5", {CXString(u"job-canceled-by-user")}, 0},
      {u"3", {}, 0},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(jobpages::CompletedOutcomeText(CXString(k.pszState), k.vReasons), k.uText) << static_cast<int>(k.uText);
}

TEST_F(JobPagesTest, TheActivePageListsAtMostThirtyUnfinishedJobsWithTheirColumns) {
  // Thirty-one unfinished jobs with two finished ones among them. The finished ones must be passed
  // over without using up places, so the thirty rows are i = 0 to 29 with the ids 100 to 129, and
  // the job with id 130 is left out.
  std::vector<PageJob> v;
  for (int i = 0; i < 31; ++i) {
    // The names are JA, JB and so on, running past Z into the characters after it: i = 29 gives
    // J^, which is still unique.
    v.push_back({u"J" + std::u16string(1, static_cast<char16_t>(u'A' + i)), nullptr, u"5", {u"job-printing"}, i + 1, 100 + i});
    if (i == 3) v.push_back({u"done", nullptr, u"9", {}});  // finished ones do not count
    if (i == 7) v.push_back({u"canceled", nullptr, u"7", {}});
  }
  SetJobs(v);
  auto sp = Make<JobStatDlg>();
  sp->ShowTab();
  ASSERT_EQ(Rows(sp->m_pListView), 30);
  EXPECT_EQ(sp->m_vJobIds.size(), 30u);
  EXPECT_EQ(sp->m_vJobIds.front(), 100);
  EXPECT_EQ(sp->m_vJobIds.back(), 129);
  EXPECT_EQ(Cell(sp->m_pListView, 29, 0), u"J" + std::u16string(1, u'A' + 29));
  EXPECT_EQ(Cell(sp->m_pListView, 0, 1), std::u16string(m_csUser.GetLpcwstr()));
  EXPECT_EQ(Cell(sp->m_pListView, 0, 2), u"Printing");
  EXPECT_EQ(Headers(sp->m_pListView),
            (std::vector<std::u16string>{u"Document Name", u"Owner", u"Status", u"Copies", u"Submitted"}));
  EXPECT_EQ(WindowText(sp->m_hCancelButton), u"Cancel Job");
  EXPECT_EQ(ViewMenu(*sp), (std::vector<std::u16string>{u"&Only My Jobs", u"&All Jobs"}));
  // Row 4 is i = 4 with 4 + 1 = 5 copies, although the finished job stands before it in the model:
  // rows count listed jobs, not model items.
  EXPECT_EQ(Cell(sp->m_pListView, 4, 3), u"5");
  // Tests the list's own style bit; IsWindowVisible would also depend on the windows above it.
  EXPECT_NE(GetWindowLongW(sp->m_pListView, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE), 0);
  // The ids are looked up below the tab control because it is the parent of the page's windows.
  // Their notices and commands go to it, and the tests send theirs there with the same ids.
  EXPECT_EQ(GetDlgItem(m_oTracker.m_hTabCtrl, 5011), sp->m_pListView);
  EXPECT_EQ(GetDlgItem(m_oTracker.m_hTabCtrl, 5034), sp->m_hCancelButton);
  // Nothing is selected yet, and an empty selection leaves the button off.
  EXPECT_FALSE(IsWindowEnabled(sp->m_hCancelButton));
  EXPECT_EQ(sp->GetHelpTopic().Compare(u"db_active_jobs"), 0);
  EXPECT_EQ(std::u16string(sp->GetTabTitle().GetLpcwstr()), u"Active Jobs");
  ShowWindow(m_oTracker.m_hWnd, SW_SHOW);
  EXPECT_TRUE(plat::SaveWindowTreePng(m_oTracker.m_hWnd, "TrackwellActiveJobs.png"));  // kept beside the tests
  // Only finished jobs: an empty list.
  SetJobs({{u"a", nullptr, u"7", {}}, {u"b", nullptr, u"8", {}}, {u"c", nullptr, u"9", {}}});
  // The list still holds the thirty rows from before, so this also shows that a refresh takes old
  // rows away.
  sp->RefreshJobs();
  EXPECT_EQ(Rows(sp->m_pListView), 0);
}

TEST_F(JobPagesTest, OnlyMyJobsHidesOwnersThatDifferEvenInCaseOnBothPages) {
  std::u16string strUpper(m_csUser.GetLpcwstr());
  // Makes an owner that differs in case alone: the letters a to z lie 32 above their capitals. The
  // check after it guards the test itself, for with a user name that has no small letters both
  // owners would be the same and nothing would be proved.
  for (char16_t& c : strUpper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  ASSERT_NE(strUpper, std::u16string(m_csUser.GetLpcwstr()));
  SetJobs({{u"mine", nullptr, u"3", {}}, {u"upper", strUpper.c_str(), u"3", {}}, {u"mine done", nullptr, u"9", {}},
           {u"upper done", strUpper.c_str(), u"9", {}}});
  auto [spActive, spHistory] = ShowBothPages();
  EXPECT_EQ(Names(spActive->m_pListView), (std::vector<std::u16string>{u"mine", u"upper"}));
  EXPECT_EQ(Names(spHistory->m_pListView), (std::vector<std::u16string>{u"mine done", u"upper done"}));
  // The view menu's items: 4001 marked while the setting is off.
  HMENU hMenu = CreatePopupMenu();
  // With false the page must add nothing and say so; the same menu is then used for the call that
  // adds the two items.
  EXPECT_FALSE(spActive->AddViewMenuItems(hMenu, false));
  EXPECT_EQ(GetMenuItemCount(hMenu), 0);
  EXPECT_TRUE(spActive->AddViewMenuItems(hMenu, true));
  ASSERT_EQ(GetMenuItemCount(hMenu), 2);
  EXPECT_EQ(GetMenuItemID(hMenu, 0), 4000u);
  EXPECT_EQ(GetMenuItemID(hMenu, 1), 4001u);
  EXPECT_EQ(GetMenuState(hMenu, 4000, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_NE(GetMenuState(hMenu, 4001, MF_BYCOMMAND) & MF_CHECKED, 0u);
  DestroyMenu(hMenu);
  // A menu is not needed for the answer: null is allowed and still gives true.
  EXPECT_TRUE(spActive->AddViewMenuItems(nullptr, true));
  // Command 4000 through the tab control sets it for both pages.
  SendMessageW(m_oTracker.m_hTabCtrl, WM_COMMAND, 4000, 0);
  EXPECT_EQ(Names(spActive->m_pListView), (std::vector<std::u16string>{u"mine"}));
  // The command went to the active page alone. The setting is stored for both, so the completed
  // page follows at its next refresh. The steps below go the other way, from the completed page to
  // the active one.
  spHistory->RefreshJobs();
  EXPECT_EQ(Names(spHistory->m_pListView), (std::vector<std::u16string>{u"mine done"}));
  spHistory->HandleTabMessage(WM_COMMAND, 4001, 0);
  EXPECT_EQ(Names(spHistory->m_pListView).size(), 2u);
  spActive->RefreshJobs();
  EXPECT_EQ(Names(spActive->m_pListView).size(), 2u);
}

TEST_F(JobPagesTest, TheCancelButtonFollowsTheOwnershipOfTheSelection) {
  SetJobs({{u"mine1", nullptr, u"3", {}}, {u"theirs", u"someone-else", u"3", {}}, {u"mine2", nullptr, u"5", {}}});
  auto sp = Make<JobStatDlg>();
  sp->ShowTab();
  struct Case {
    std::vector<int> vRows;
    bool fEnabled;
  };
  // The button is on only while at least one row is selected and all selected rows are the user's
  // own. Rows 0 and 2 are hers and row 1 is not, so {0, 2} turns it on while {0, 1}, {1} and the
  // empty selection leave it off.
  const Case kCases[] = {{{0}, true}, {{0, 2}, true}, {{0, 1}, false}, {{1}, false}, {{}, false}, {{2}, true}};
  for (const Case& k : kCases) {
    // The list's own notices reach the page through the tab control.
    plat::SelectListRows(sp->m_pListView, k.vRows);
    EXPECT_EQ(IsWindowEnabled(sp->m_hCancelButton) != FALSE, k.fEnabled) << k.vRows.size();
    // A click notice as the list would send it, 0u - 2u being the platform's NM_CLICK. It comes
    // without a change of the selection, so the button must stay as the selection has set it.
    NMHDR oClick{sp->m_pListView, 5011, 0u - 2u};
    SendMessageW(m_oTracker.m_hTabCtrl, WM_NOTIFY, 5011, reinterpret_cast<LPARAM>(&oClick));
    EXPECT_EQ(IsWindowEnabled(sp->m_hCancelButton) != FALSE, k.fEnabled) << k.vRows.size();
  }
  // A Tarvos controller never cancels.
  sp->m_bCancelAllowed = false;
  sp->RefreshJobs();
  // Row 0 is the user's own job and would turn the button on, so what is seen here is that the
  // flag outweighs ownership.
  plat::SelectListRows(sp->m_pListView, {0});
  EXPECT_FALSE(sp->UpdateCancelButton());
  EXPECT_FALSE(IsWindowEnabled(sp->m_hCancelButton));
}

// The page's cancel command, sent to it whatever the button shows (as a
// program or a stale click may send it), reaches a plain user's own jobs
// only; an administrator's reaches anyone's.
TEST_F(JobPagesTest, TheCancelCommandReachesOnlyTheUsersOwnJobsUnlessSheIsAnAdministrator) {
  SetJobs({{u"mine", nullptr, u"3", {}, 1, 21}, {u"theirs", u"someone-else", u"3", {}, 1, 22}});
  for (const bool kfAdministrator : {false, true}) {
    SCOPED_TRACE(kfAdministrator ? "an administrator" : "a plain user");
    // Set before the page is made, so that the page meets this identity from its start.
    plat::Identity::SetProcess(plat::Identity::Account(m_csUser.GetLpcwstr(), kfAdministrator));
    auto sp = Make<JobStatDlg>();
    std::vector<int> vSent;
    // Takes the place of the device interface: it notes each job id it is asked to cancel and
    // accepts with 0. In the next test -1 is a refusal.
    sp->m_fnDeleteJob = [&](int iJob) {
      vSent.push_back(iJob);
      return 0;
    };
    sp->ShowTab();
    // Another's job alone, then together with her own. For a plain user the mixed selection must
    // send nothing at all, not even her own job 21.
    for (const std::vector<int>& krvRows : {std::vector<int>{1}, std::vector<int>{0, 1}}) {
      // An accepted cancel takes rows out of the list but leaves the model's jobs, so each round
      // rebuilds both rows before it selects.
      sp->RefreshJobs();
      vSent.clear();
      plat::SelectListRows(sp->m_pListView, krvRows);
      EXPECT_EQ(IsWindowEnabled(sp->m_hCancelButton) != FALSE, kfAdministrator);
      SendMessageW(m_oTracker.m_hTabCtrl, WM_COMMAND, 5034, 0);
      EXPECT_EQ(vSent, kfAdministrator ? (krvRows.size() == 1 ? std::vector<int>{22} : std::vector<int>{21, 22})
                                       : std::vector<int>{})
          << krvRows.size() << " rows";
    }
    // Her own job, alone, is hers to cancel either way.
    sp->RefreshJobs();
    vSent.clear();
    plat::SelectListRows(sp->m_pListView, {0});
    SendMessageW(m_oTracker.m_hTabCtrl, WM_COMMAND, 5034, 0);
    EXPECT_EQ(vSent, std::vector<int>{21});
  }
  // The identity belongs to the whole process, so the tests that follow need the plain user back.
  plat::Identity::SetProcess(plat::Identity::Account(m_csUser.GetLpcwstr(), false));
}

TEST_F(JobPagesTest, CancellingRemovesExactlyTheCancelledRowsAndARefusalRebuildsTheList) {
  std::vector<PageJob> v;
  // The ids run with the rows: row n starts with the name Rn and the id 10 + n, so an id in vSent
  // tells which row was meant.
  for (int i = 0; i < 7; ++i) v.push_back({u"R" + std::u16string(1, static_cast<char16_t>(u'0' + i)), nullptr, u"3", {}, 1, 10 + i});
  SetJobs(v);
  TrackedJob oTracked;
  // One followed job, so that the test can see below that a cancel is marked on it.
  m_oTracker.m_jobsToTrack.push_back(oTracked);
  auto sp = Make<JobStatDlg>();
  std::vector<int> vSent;
  int iRefuse = -1;
  sp->m_fnDeleteJob = [&](int iJob) {
    vSent.push_back(iJob);
    return iJob == iRefuse ? -1 : 0;
  };
  sp->ShowTab();
  plat::SelectListRows(sp->m_pListView, {2, 5});
  ASSERT_TRUE(IsWindowEnabled(sp->m_hCancelButton));
  SendMessageW(m_oTracker.m_hTabCtrl, WM_COMMAND, 5034, 0);
  // Rows 2 and 5 are the ids 12 and 15. The rows and m_vJobIds must lose the same places. Taking
  // out row 2 first and then row 5 would hit R6, since R5 has moved up to row 4 by then, and later
  // cancels would go to the wrong jobs.
  EXPECT_EQ(vSent, (std::vector<int>{12, 15}));
  EXPECT_EQ(Names(sp->m_pListView), (std::vector<std::u16string>{u"R0", u"R1", u"R3", u"R4", u"R6"}));
  EXPECT_EQ(sp->m_vJobIds, (std::vector<int>{10, 11, 13, 14, 16}));
  EXPECT_FALSE(IsWindowEnabled(sp->m_hCancelButton));
  EXPECT_TRUE(m_oTracker.m_jobsToTrack.front().m_bCancelRequested);
  // The rows left keep their own jobs: R3 is now row 2.
  vSent.clear();
  plat::SelectListRows(sp->m_pListView, {2});
  SendMessageW(m_oTracker.m_hTabCtrl, WM_COMMAND, 5034, 0);
  EXPECT_EQ(vSent, (std::vector<int>{13}));
  SetJobs(v);
  sp->RefreshJobs();
  // A refused cancel rebuilds the list from the model and sends no more.
  vSent.clear();
  iRefuse = 11;
  plat::SelectListRows(sp->m_pListView, {0, 1, 2});
  SendMessageW(m_oTracker.m_hTabCtrl, WM_COMMAND, 5034, 0);
  // The cancels go out in row order and stop at the first refusal: 10 is accepted, 11 refused and
  // 12 never sent.
  EXPECT_EQ(vSent, (std::vector<int>{10, 11}));
  // All seven rows are back, even the accepted job 10, because the list is built anew from the
  // model, which still has it.
  EXPECT_EQ(Rows(sp->m_pListView), 7);
  // Without a device interface every cancel is refused.
  sp->m_fnDeleteJob = nullptr;
  plat::SelectListRows(sp->m_pListView, {0});
  SendMessageW(m_oTracker.m_hTabCtrl, WM_COMMAND, 5034, 0);
  EXPECT_EQ(Rows(sp->m_pListView), 7);
}

TEST_F(JobPagesTest, TabCyclesTheFocusOverTheTabsTheListAndAnEnabledButton) {
  SetJobs({{u"mine", nullptr, u"3", {}}});
  auto sp = Make<JobStatDlg>();
  sp->ShowTab();
  const HWND khTab = m_oTracker.m_hTabCtrl;
  // Sends the page the tracker's message for the Tab key, code 9, with the tab control as its
  // window, and returns the window that then has the focus.
  auto Tab = [&] { sp->HandleTabMessage(WM_APP_TRACKER_KEY, 9, reinterpret_cast<LPARAM>(khTab)); return GetFocus(); };
  EXPECT_EQ(Tab(), khTab);
  EXPECT_EQ(Tab(), sp->m_pListView);
  EXPECT_EQ(Tab(), khTab);  // the button is off: back to the tabs
  plat::SelectListRows(sp->m_pListView, {0});
  // The last press left the focus on the tabs, so the round goes on with the list; with the button
  // now on, it is the third stop.
  EXPECT_EQ(Tab(), sp->m_pListView);
  EXPECT_EQ(Tab(), sp->m_hCancelButton);
  // The button is the last stop, so the count is back at 0 and the next press would start again at
  // the tabs.
  EXPECT_EQ(sp->m_focusStop, 0);
  sp->HandleTabMessage(WM_APP_TRACKER_KEY, 116, 0);  // other keys: nothing
  EXPECT_EQ(sp->m_focusStop, 0);
}

// A completed job's time reads in the user's language's form, as the
// platform writes times and dates, whatever C library locales the machine
// has: a German user reads the second of January, not the first of February.
TEST_F(JobPagesTest, TheCompletedTimeReadsInTheUsersLanguage) {
  // Day 2 and month 1 differ, so a date in the wrong order shows up at once. The two rows also
  // tell the 24-hour form from the one with PM.
  const struct {
    const char* pszLocale;
    const char16_t* pszShown;
  } kaCases[] = {{"de_DE", u"21:05:09 02.01.27"}, {"en_US", u"9:05:09 PM 1/2/27"}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszLocale);
    plat::SetUserLocaleForTesting(k.pszLocale);
    // Make sets the data service to 0, so the stored time is shown without a shift: 21:05:09Z
    // reads 21:05:09 or 9:05:09 PM, whatever the machine's time zone.
    SetJobs({{u"first", nullptr, u"9", {}, 1, 0, u"2027-01-02T21:05:09Z"}});
    auto sp = Make<HistoryDlg>();
    sp->ShowTab();
    EXPECT_EQ(Cell(sp->m_pListView, 0, 4), k.pszShown);
    // Ends the forced locale, so that later tests do not run under it.
    plat::SetUserLocaleForTesting(nullptr);
  }
}

TEST_F(JobPagesTest, TheCompletedPageShowsOutcomesAndWithTheDataServiceTheLastJobOnTop) {
  // Two of the five must not be listed: the running job, and the one with both name and owner
  // empty. The other three keep the model's order, so row 1 is the second job with its three
  // copies.
  SetJobs({{u"first", nullptr, u"9", {u"job-canceled-by-user"}, 2, 0, u"2026-03-01T10:00:00Z"},
           {u"running", nullptr, u"5", {}},
           {u"", u"", u"9", {}},  // neither name nor owner
           {u"second", nullptr, u"9", {u"job-completed-with-errors"}, 3},
           {u"third", nullptr, u"9", {}}});
  auto sp = Make<HistoryDlg>();
  sp->ShowTab();
  ASSERT_EQ(Names(sp->m_pListView), (std::vector<std::u16string>{u"first", u"second", u"third"}));
  EXPECT_EQ(Cell(sp->m_pListView, 0, 2), u"Canceled");
  EXPECT_EQ(Cell(sp->m_pListView, 1, 2), u"Completed with errors");
  EXPECT_EQ(Cell(sp->m_pListView, 2, 2), u"Completed");
  EXPECT_EQ(Headers(sp->m_pListView),
            (std::vector<std::u16string>{u"Document Name", u"Owner", u"Status", u"Copies", u"Completed At"}));
  EXPECT_EQ(ViewMenu(*sp), (std::vector<std::u16string>{u"&Only My Jobs", u"&All Jobs"}));
  EXPECT_EQ(Cell(sp->m_pListView, 1, 3), u"3");
  // Without the data service the stored time as it is.
  EXPECT_EQ(Cell(sp->m_pListView, 0, 4),
            std::u16string(UtcTime(CXString(u"2026-03-01T10:00:00Z")).FormatForUser(false).GetLpcwstr()));
  EXPECT_FALSE(Cell(sp->m_pListView, 2, 4).empty());  // no completion time: now
  EXPECT_EQ(GetDlgItem(m_oTracker.m_hTabCtrl, 5061), sp->m_pListView);
  EXPECT_EQ(sp->GetHelpTopic().Compare(u"db_completed_jobs"), 0);
  ShowWindow(m_oTracker.m_hWnd, SW_SHOW);
  EXPECT_TRUE(plat::SaveWindowTreePng(m_oTracker.m_hWnd, "TrackwellCompletedJobs.png"));  // kept beside the tests
  // Changed on a page already on show, so it takes effect with the refresh. The same three jobs
  // then come in reverse order, the model's last one first.
  sp->m_iDataService = 1;
  sp->RefreshJobs();
  EXPECT_EQ(Names(sp->m_pListView), (std::vector<std::u16string>{u"third", u"second", u"first"}));
  sp->HideTab();
  EXPECT_EQ(GetWindowLongW(sp->m_pListView, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE), 0);
}

// A device's reasons outside the reason table reach the pages as job states:
// a job cancelled at the device is listed completed as cancelled, a job held
// on creation as on hold, a reason the dictionary lacks as the state nearest
// to the list the device puts it in; the tracker then announces the cancelled
// job instead of following it until it ages out.
TEST_F(JobPagesTest, TheDevicesReasonsAreListedByTheirNearestStateAndACancelledJobIsAnnounced) {
  const std::string kstrActive = DeviceJob("printing.txt", "activeReason", "job-printing") +
                                 DeviceJob("held.txt", "activeReason", "job-held-on-create") +
                                 DeviceJob("odd.txt", "activeReason", "job-lost-in-space");
  const std::string kstrCompleted = DeviceJob("cancelled.txt", "completionReason", "job-canceled-by-user") +
                                    DeviceJob("operator.txt", "completionReason", "job-canceled-by-operator") +
                                    DeviceJob("refused.txt", "completionReason", "context-based-restrictions-violated") +
                                    DeviceJob("done.txt", "completionReason", "job-completed-successfully") +
                                    DeviceJob("odd-done.txt", "completionReason", "job-lost-in-space");
  PageJobStatus oJobs;
  ASSERT_TRUE(oJobs.ReadAndWrite(kstrActive, kstrCompleted, m_apoModel->GetFeatureServices()));
  auto [spActive, spHistory] = ShowBothPages();
  auto rows = [](HWND hList) {
    std::vector<std::u16string> v;
    for (int i = 0; i < Rows(hList); ++i) v.push_back(Cell(hList, i, 0) + u": " + Cell(hList, i, 2));
    return v;
  };
  // Only the state shows here, not the reason. With job-printing as a reason, state 5 would read
  // Printing, and a job held on creation would read Suspended. Processing and On hold are the
  // texts of the states without reasons.
  EXPECT_EQ(rows(spActive->m_pListView),
            (std::vector<std::u16string>{u"printing.txt: Processing", u"held.txt: On hold", u"odd.txt: Pending"}));
  // The same unknown reason, job-lost-in-space, is Completed here and Pending on the active page:
  // the list it came in decides.
  EXPECT_EQ(rows(spHistory->m_pListView),
            (std::vector<std::u16string>{u"cancelled.txt: Canceled", u"operator.txt: Canceled", u"refused.txt: Canceled",
                                         u"done.txt: Completed", u"odd-done.txt: Completed"}));
  // The tracker finds the cancelled job ended and pops up its cancellation.
  TrackedJob oTracked;
  oTracked.m_strDocumentName = CXString(u"cancelled.txt");
  const time_t kNow = time(nullptr);
  // Counts the job as added just now, so its age cannot be why it is dropped; only its end in the
  // device's list can.
  localtime_r(&kNow, &oTracked.m_addedAt);
  m_oTracker.m_jobsToTrack.push_back(oTracked);
  m_oTracker.CheckJobsToTrack();
  EXPECT_TRUE(m_oTracker.m_jobsToTrack.empty());
  // Reads the layout only if a pop-up has a window and takes 0 otherwise, so a missing pop-up
  // fails the comparison instead of passing on an old value.
  EXPECT_EQ(m_oTracker.m_popupDlg.m_hWnd != nullptr ? m_oTracker.m_popupDlg.m_layout : 0, 3);
  // Ends the pop-up's timer and window before the tracker is torn down.
  m_oTracker.m_popupDlg.DiscardWindow();
}

// A job the device holds, or lists by a reason the dictionary lacks, never
// ends there, and the device's list then stays as it is: no change of it
// reaches the tracker again. The hidden monitor still lets both jobs go,
// silently, once it has followed them for 600 seconds, and ends.
TEST_F(JobPagesTest, JobsTheDeviceNeverEndsAreLetGoAfterTenMinutesAndTheHiddenMonitorEnds) {
  plat::FakeClock oClock;
  // Declared after the clock it installs, so it is destroyed first and the clock is no longer in
  // use when it goes.
  plat::ScopedClockForTesting oUseClock(oClock);
  const MonitorMainWindowForTest koMain(u"JobPagesMonitorMain");
  const HWND hMain = koMain.Get();
  ASSERT_NE(hMain, nullptr);
  PageJobStatus oJobs;
  // Read just once: the model keeps both jobs as unfinished for the rest of the test, so only the
  // passing of time can end the tracking.
  ASSERT_TRUE(oJobs.ReadAndWrite(DeviceJob("held.txt", "activeReason", "job-held-on-create", "K1") +
                                     DeviceJob("odd.txt", "activeReason", "job-lost-in-space", "K2"),
                                 "", m_apoModel->GetFeatureServices()));
  m_oTracker.AddJobToTrack(CXString(u"held.txt"), CXString(u"\"K1\""), CXString());
  m_oTracker.AddJobToTrack(CXString(u"odd.txt"), CXString(u"\"K2\""), CXString());
  // Neither job has ended, so both stay followed although the held one has been announced.
  EXPECT_EQ(m_oTracker.m_jobsToTrack.size(), 2u);
  // The held job's one pop-up; it would fade by itself.
  EXPECT_EQ(m_oTracker.m_popupDlg.m_hWnd != nullptr ? m_oTracker.m_popupDlg.m_layout : 0, 4);
  m_oTracker.m_popupDlg.DiscardWindow();

  // One second more than the 600 for which a job is followed. The fake clock makes the jump at
  // once, so the test does not wait ten minutes.
  oClock.AdvanceMilliseconds(601000);
  bool fEnded = false;
  // The tracker's work comes through this thread's message queue, so the wait must fetch and
  // dispatch messages itself or nothing would move on. The exit message to the main window is
  // noted before it is dispatched, and the loop empties the queue before it answers.
  ordantest::WaitForWork([&] {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == hMain && msg.message == WM_APP_EXIT) fEnded = true;
      DispatchMessageW(&msg);
    }
    return fEnded;
  });
  EXPECT_TRUE(fEnded) << "the monitor waits for jobs the device will never end";
  EXPECT_TRUE(m_oTracker.m_jobsToTrack.empty());
  // The held job's pop-up was discarded above, so a window here would be a new one, announcing a
  // job that should be let go silently.
  EXPECT_EQ(m_oTracker.m_popupDlg.m_hWnd, nullptr) << "no announcement";
}

}  // namespace

namespace {

TEST_F(JobPagesTest, ACutButtonLabelShowsWhollyAsItsTip) {
  HWND hTab = m_oTracker.m_hTabCtrl;
  // Wide enough for Cancel but not for the long label, so the same button serves both halves of
  // the test.
  HWND hButton = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE, 12, 0, 200, 25, hTab, nullptr, nullptr, nullptr);
  ASSERT_NE(hButton, nullptr);
  const std::u16string kstrLong = u"Cancel the selected print jobs on the device and remove them from every queue of the printer";
  // Sets the button's text, shortened if need be, and returns a tip window holding the whole
  // label, or null if it fits. The test destroys the tip itself.
  HWND hTip = jobpages::FitButtonLabel(hTab, hButton, CXString(kstrLong.c_str()));
  ASSERT_NE(hTip, nullptr);
  WCHAR sz[200] = {};
  GetWindowTextW(hButton, sz, 200);
  const std::u16string kstrShown = sz;
  EXPECT_LT(kstrShown.size(), kstrLong.size());
  EXPECT_EQ(kstrShown.substr(kstrShown.size() - 3), u"...");
  plat::DialogRobot oRobot;
  EXPECT_EQ(oRobot.ToolText(hTip, hButton), kstrLong);
  DestroyWindow(hTip);
  // A label that fits gets no tip.
  EXPECT_EQ(jobpages::FitButtonLabel(hTab, hButton, CXString(u"Cancel")), nullptr);
  GetWindowTextW(hButton, sz, 200);
  EXPECT_EQ(std::u16string(sz), u"Cancel");
  // The active-jobs page's own button: its label fits, so no tip.
  auto sp = Make<JobStatDlg>();
  EXPECT_EQ(sp->m_hCancelTip, nullptr);
}

}  // namespace


// Each job list's column holds its title in English and in German: the
// English columns keep their shares of the list, a longer German title (the
// copies' Kopien) widens its column by what the document's name gives up,
// and the list stays as wide.
TEST_F(JobPagesTest, EachColumnHoldsItsTitleInEnglishAndGerman) {
  std::vector<int> vEnglish[2];
  // English must come first, since the German pass compares its widths with those kept in
  // vEnglish.
  for (bool fGerman : {false, true}) {
    SCOPED_TRACE(fGerman ? "German" : "English");
    if (fGerman) {
      CXString cs;
      // Replaces the library for the whole process. Pages made from here on take the German
      // titles, until English is loaded again after the loop.
      cs.Format(u"%sOrdan\\Language Data\\V5.0\\de\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
      ASSERT_TRUE(TextResourceLoader::Initialize(cs, true));
    }
    for (size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      // The temporary pointer is gone after this line, but the tab map holds the page, and so its
      // list, until the next Make. The handle must not be used beyond this pass.
      const HWND khList = k == 0 ? Make<JobStatDlg>()->m_pListView : Make<HistoryDlg>()->m_pListView;
      // Each title's width in the list's font with the header's margins.
      std::vector<int> vWidths;
      for (int i = 0; i < 5; ++i) {
        vWidths.push_back(static_cast<int>(SendMessageW(khList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0)));
        const std::u16string kstrTitle = Header(khList, i);
        EXPECT_LE(SendMessageW(khList, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(kstrTitle.c_str())) + 10,
                  vWidths.back())
            << "column " << i;
      }
      if (!fGerman) vEnglish[k] = vWidths;
      int cxGerman = 0, cxEnglish = 0;
      for (size_t i = 0; i < 5; ++i) {
        cxGerman += vWidths[i];
        cxEnglish += vEnglish[k][i];
      }
      // Only the sums are compared, since a German column may be wider if another gives up as
      // much. In the English pass the widths are compared with themselves, so the check tells
      // something in the German one alone.
      EXPECT_EQ(cxGerman, cxEnglish);
    }
  }
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  // The English shares: 29, 12, 18, 10 and 31 percent of the active list,
  // 35, 20, 20, 10 and 25 of the completed one.
  RECT rc{};
  LONG lTop = 0, lBottom = 0;
  jobpages::ListArea(m_oTracker.m_hTabCtrl, rc, lTop, lBottom);
  const LONG kcx = rc.right - rc.left;
  const int kaiShares[2][5] = {{29, 12, 18, 10, 31}, {35, 20, 20, 10, 25}};
  // The first index is the page, 0 for active and 1 for completed. The division cuts the fraction
  // off: at a width of 555, 29 percent is 16095 / 100 = 160, not 161.
  for (size_t k = 0; k < 2; ++k)
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(vEnglish[k][i], static_cast<int>(kcx * kaiShares[k][i] / 100)) << k << " " << i;
}
