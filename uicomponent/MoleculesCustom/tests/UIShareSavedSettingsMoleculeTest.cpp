/*
 * Exercises the molecule that shares saved settings, on its own and inside its dialog, and the
 * molecule that edits presets, each on a model set up by a test host. ShValue creates the named
 * settings, and ShPage places the share list on a host and reads rows and features back. ShWatch
 * stands between the model and the user: it records the share and unshare events sent and answers
 * the questions asked on the way. A test selects rows, raises an event or clicks a button, then
 * compares what was recorded. Observers and message box presenters are hooked in first and taken
 * out before the model goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "MessageBoxPresenter.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "TestText.h"
#include "UIEventIds.h"
#include "UIListViewControl.h"
#include "UIShareSavedSettingsMolecule.h"
#include "StringFeatureRef.h"
#include "UIButtonControl.h"
#include "UIListBoxControl.h"
#include "UIOneTouchEditPresetsListMolecule.h"
#include "UiListNotifications.h"
#include "User.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "UiIcons.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace {

using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;

// The counter runs on through the whole process, so two calls with the same display name still get
// different keys, share-test-1 and share-test-2 for instance. Several tests can therefore each
// create their own Invoice.
int ShValue(const char16_t* pszFeature, const std::u16string& ksName) {
  static int s_i = 0;
  return static_cast<int>(ValueId::CreateNewValue(handlertest::Feat(pszFeature),
                                                  CXString::FormatString(u"share-test-%d", ++s_i), CXString(ksName.c_str()),
                                                  DM::VAL_UNSPECIFIED)
                              .GetValueEnum());
}

// Keeps one line of text per event, such as "share Report". Whatever is not a share event is
// written down as "unshare", so the prefix has meaning only when the observer is registered for
// those two events.
class ShMoves : public IObserver {
 public:
  void ProcessNotification(const INotification& kro, unsigned int) override {
    // Notifications of another type are passed over. The parameter is read as a zero-terminated
    // UTF-16 string, must not be null, and is copied at once, so the record does not depend on the
    // sender's buffer.
    if (const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kro))
      v.push_back((kp->GetEventId().GetEventEnum() == DM::EVENT_SHARE_SAVED_SETTING ? u"share " : u"unshare ") +
                  std::u16string(static_cast<const char16_t*>(kp->GetParam())));
  }
  std::vector<std::u16string> v;
};

// The share and unshare events the model sends and the questions asked on
// the way (their texts, each answered with iAnswer), until End.
class ShWatch {
 public:
  // Hooks in both the observer and the presenter, and keeps the presenter it replaces so that End
  // can put it back.
  explicit ShWatch(DataModelManager& ro) : m_ro(ro) {
    for (DM::EventEnum e : {DM::EVENT_SHARE_SAVED_SETTING, DM::EVENT_UNSHARE_SAVED_SETTING})
      m_ro.RegisterObserver(oMoves, EventId(e), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    // The lambda reads iAnswer through this at the moment of each question, so a test can change
    // the answer between two events. It also ties the presenter to this object's address, which is
    // why copying is deleted.
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      vAsked.push_back(kr.strText);
      return iAnswer;
    });
  }
  ~ShWatch() { End(); }
  ShWatch(const ShWatch&) = delete;
  ShWatch& operator=(const ShWatch&) = delete;
  // May be called more than once: the flag lets the first call do the work, and the later one from
  // the destructor returns at once. Only the hooks are removed, the recorded events and questions
  // stay readable.
  void End() {
    if (!m_fWatching) return;
    m_fWatching = false;
    plat::SetMessageBoxPresenter(m_fnPrevious);
    for (DM::EventEnum e : {DM::EVENT_SHARE_SAVED_SETTING, DM::EVENT_UNSHARE_SAVED_SETTING})
      m_ro.UnregisterObserver(oMoves, EventId(e), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  ShMoves oMoves;
  std::vector<std::u16string> vAsked;
  int iAnswer = IDNO;

 private:
  // Only a reference, so the watch has to end before the host that owns the model. The tests get
  // this by declaring the watch after the host.
  DataModelManager& m_ro;
  plat::MessageBoxPresenter m_fnPrevious;
  bool m_fWatching = true;
};

// A host with two shared and three personal values, and the list molecule made on it. The
// molecule's records are members that point at one another, so they must stay where they are; the
// unique_ptr member already rules out a copy.
struct ShPage {
  ShPage() {
    // Far longer than the eight characters Rows keeps, so that a later test can tell whether the
    // whole name is sent or only a shortened one.
    const std::u16string ksLong(60, u'L');
    // 7280 is the one value created without a name here, and it gets no row: of the five values
    // passed in, the first test expects four back.
    const std::vector<int> kviOwn{7280, ShValue(u"kvnd-saved-settings", u"Invoice"), ShValue(u"kvnd-saved-settings", ksLong)};
    // INVOICE differs from the personal Invoice in case only. That makes the two namesakes, as the
    // tests expect a question about them, while Report has no counterpart.
    const std::vector<int> kviShared{ShValue(u"kvnd-shared-saved-settings", u"INVOICE"),
                                     ShValue(u"kvnd-shared-saved-settings", u"Report")};
    apoHost = std::make_unique<PaperHost>([kviOwn, kviShared](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"kvnd-saved-settings", u"kvnd-shared-saved-settings", u"kvnd-priv-ui-saved-settings-count",
                          u"kvnd-priv-ui-saved-settings-selection-count", u"kvnd-priv-ui-saved-settings-status"});
      NumOptions(ro, u"kvnd-saved-settings", kviOwn, DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS);
      NumOptions(ro, u"kvnd-shared-saved-settings", kviShared, kviShared.front());
      NumOptions(ro, u"kvnd-priv-ui-saved-settings-status",
                 {DM::VAL_UNSPECIFIED, DM::VAL_PRIV_UI_SAVED_SETTINGS_STATUS_SHARED,
                  DM::VAL_PRIV_UI_SAVED_SETTINGS_STATUS_UNSHARED},
                 DM::VAL_UNSPECIFIED);
    });
    aColumns[0] = UIListColumnRecord{220, papertest::Literal(u"Name"), 70};
    aColumns[1] = UIListColumnRecord{220, papertest::Literal(u"Status"), 30};
    oList = UIListViewRecord{aColumns, 2};
    oControl = UIControlRecord{19, 220, &oList};
    oRecord = UIMoleculeRecord{78, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
    // The cast gives null if the host makes some other type, so each test asserts p before using
    // it and the destructor checks it again.
    p = dynamic_cast<UIShareSavedSettingsMolecule*>(apoHost->Make(oRecord));
  }
  // The body runs before the members are destroyed, so the molecule is deactivated while its host
  // and records still exist.
  ~ShPage() {
    if (p != nullptr) p->deactivate();
  }
  // Gives each row as "name|status" with the name cut to eight characters: the sixty L become
  // LLLLLLLL, while Invoice, with seven, stays whole.
  std::vector<std::u16string> Rows() {
    std::vector<std::u16string> v;
    for (int i = 0; i < p->getListView()->getItemCount(); ++i) {
      CXString csName, csStatus;
      p->getListView()->getRowData(i, 0, csName, 260);
      p->getListView()->getRowData(i, 1, csStatus, 260);
      v.push_back(ordantest::Str(csName).substr(0, 8) + u"|" + ordantest::Str(csStatus));
    }
    return v;
  }
  // Clears first, so the selection is exactly the given rows, then calls updateStatus itself so
  // that the count and status features match the new selection before a test goes on.
  void Select(std::initializer_list<int> il) {
    p->getListView()->clearSelection();
    for (int i : il) p->getListView()->selectItem(i);
    p->updateStatus();
  }
  int Integer(const char16_t* psz) {
    // Starts at -1, so a read that stores nothing cannot pass for a count of zero.
    int i = -1;
    apoHost->Model().GetIntegerFeature(Path(psz)).GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
  std::unique_ptr<PaperHost> apoHost;
  UIListColumnRecord aColumns[2]{};
  UIListViewRecord oList{};
  UIControlRecord oControl{};
  UIMoleculeRecord oRecord{};
  UIShareSavedSettingsMolecule* p = nullptr;
};

TEST(UIShareSavedSettingsMoleculeTest, TheListHoldsThePersonalThenTheSharedSettingsWithoutTheDriverDefaults) {
  ShPage o;
  ASSERT_NE(o.p, nullptr);
  EXPECT_EQ(o.Rows(), (std::vector<std::u16string>{u"Invoice|Personal", u"LLLLLLLL|Personal", u"INVOICE|Shared", u"Report|Shared"}));
  struct Case {
    std::vector<int> viRows;
    int iStatus;
  };
  // Starts from a value none of the cases expects, so the first case passes only if updateStatus
  // really writes the status.
  o.apoHost->M().SetOptionNum(u"kvnd-priv-ui-saved-settings-status", DM::VAL_UNSPECIFIED);
  // The order matters. Rows 0 and 2 mix personal and shared and give 10471, rows 2 and 3 are both
  // shared and give 10470, and the empty selection then has to leave that 10470 standing.
  for (const Case& k : {Case{{0, 2}, 10471}, Case{{2, 3}, 10470}, Case{{}, 10470}}) {
    o.p->getListView()->clearSelection();
    for (int i : k.viRows) o.p->getListView()->selectItem(i);
    o.p->updateStatus();
    EXPECT_EQ(o.Integer(u"kvnd-priv-ui-saved-settings-count"), 4);
    EXPECT_EQ(o.Integer(u"kvnd-priv-ui-saved-settings-selection-count"), static_cast<int>(k.viRows.size()));
    EXPECT_EQ(o.apoHost->M().Option(u"kvnd-priv-ui-saved-settings-status"), k.iStatus) << "an empty selection keeps it";
  }
}

TEST(UIShareSavedSettingsMoleculeTest, ANamesakeIsAskedAboutNoSkipsThatRowOnlyAndTheWholeNameIsSent) {
  ShPage o;
  ASSERT_NE(o.p, nullptr);
  DataModelManager& ro = o.apoHost->Model();
  ShWatch oWatch(ro);
  const std::u16string ksLong(60, u'L');
  o.Select({0, 1, 2});
  // Row 0 meets the shared INVOICE, is asked about and refused; row 1 has no namesake and goes out
  // with all sixty letters; row 2 is shared already and raises no question. That leaves one event
  // and one question.
  ro.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_SHARE_SAVED_SETTING), nullptr));
  EXPECT_EQ(oWatch.oMoves.v, std::vector<std::u16string>{u"share " + ksLong}) << "Invoice refused, the shared row skipped";
  ASSERT_EQ(oWatch.vAsked.size(), 1u);
  EXPECT_NE(oWatch.vAsked[0].find(u"Invoice"), std::u16string::npos);
  // Unsharing INVOICE asks about the personal Invoice; Yes sends it.
  oWatch.oMoves.v.clear();
  oWatch.iAnswer = IDYES;
  // Row 0 is personal, so there is nothing to unshare and it is passed over without a question;
  // only row 2 leads to one.
  o.Select({0, 2});
  ro.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING), nullptr));
  EXPECT_EQ(oWatch.oMoves.v, std::vector<std::u16string>{u"unshare INVOICE"});
  // The questions are not cleared between the two rounds, so 2 means one for each round.
  EXPECT_EQ(oWatch.vAsked.size(), 2u);
  oWatch.End();
}

}  // namespace


namespace {

TEST(UIOneTouchEditPresetsListMoleculeTest, TheSavedSettingsListLeavesTheDriverDefaultsOutAndNamesTheApplicationsDefaults) {
  const int kiInvoice = ShValue(u"kvnd-saved-settings", u"Invoice");
  const int kiShared = ShValue(u"kvnd-shared-saved-settings", u"Team");
  PaperHost oHost([kiInvoice, kiShared](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"", {u"kvnd-saved-settings", u"kvnd-shared-saved-settings", u"kvnd-application-name",
                        u"kvnd-priv-ui-previous-preset-name", u"kvnd-priv-ui-new-name"});
    NumOptions(
        ro, u"kvnd-saved-settings",
        {DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS, DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS, kiInvoice},
        DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS);
    NumOptions(ro, u"kvnd-shared-saved-settings", {kiShared}, kiShared);
  });
  // Set before the molecule is made, so the name is in the model when the list is filled: the
  // expected first row, "Notepad Defaults", is composed from it.
  oHost.Model().GetStringFeature(Path(u"kvnd-application-name")).SetValue(CXString(u"Notepad"));
  // The record brings no controls, so the list and the buttons used below come from the molecule
  // itself.
  const UIMoleculeRecord koRecord{105, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  auto* p = dynamic_cast<UIOneTouchEditPresetsListMolecule*>(oHost.Make(koRecord));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->getList(), nullptr);
  std::vector<std::u16string> v;
  for (int i = 0; i < p->getList()->getCount(); ++i) v.push_back(ordantest::Str(p->getList()->getOptionText(i)));
  std::vector<std::u16string> vExpected{u"Notepad Defaults", u"Invoice"};
  if (User::IsUserAdmin()) vExpected.push_back(u"Team");  // the shared list for administrators only
  EXPECT_EQ(v, vExpected);
  ASSERT_NE(p->itemData(1), nullptr);
  // Row 1 is Invoice for either kind of user, because Team, when listed, comes after it.
  EXPECT_EQ(p->itemData(1)->llFeature, 220);
  // The application's defaults cannot be edited; Invoice can.
  EXPECT_FALSE(IsWindowEnabled(p->getEditButton()->getHwnd()));
  // A Win32 list box sends no LBN_SELCHANGE when its selection is set by program, so the
  // notification is built by hand, with the list's id in the low word and the code in the high
  // word.
  p->getList()->setCurrentSelection(1);
  _UIWindowsMessage o;
  o.hwnd = oHost.Window();
  o.message = WM_COMMAND;
  o.wParam = MAKEWPARAM(p->getList()->getId(), LBN_SELCHANGE);
  o.lParam = 0;
  EXPECT_TRUE(p->handleMessage(o));
  EXPECT_TRUE(IsWindowEnabled(p->getEditButton()->getHwnd()));
  // Deleting asks first; No sends nothing, but names the setting for the manager.
  ShMoves oRemovals;
  // ShMoves would label a removal "unshare", which does no harm here as only the emptiness of its
  // record is checked.
  oHost.Model().RegisterObserver(oRemovals, EventId(DM::EVENT_DRIVER_UI_REMOVE), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  int iAsked = 0;
  const plat::MessageBoxPresenter kfnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest&) {
    ++iAsked;
    return IDNO;
  });
  p->deleteRequest(oHost.Window());
  // Put back right after the request, since the lambda refers to iAsked, a local of this test.
  plat::SetMessageBoxPresenter(kfnPrevious);
  EXPECT_EQ(iAsked, 1);
  EXPECT_TRUE(oRemovals.v.empty());
  CXString cs;
  oHost.Model().GetStringFeature(Path(u"kvnd-priv-ui-previous-preset-name")).GetValue(cs, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(ordantest::Str(cs), u"Invoice");
  // The observer is a local destroyed before the host, so it has to leave the model first.
  oHost.Model().UnregisterObserver(oRemovals, EventId(DM::EVENT_DRIVER_UI_REMOVE), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  p->deactivate();
}

}  // namespace

namespace {

TEST(UIOneTouchEditPresetsListMoleculeTest, TheEditAndDeleteButtonsShowTheirOwnIcons) {
  PaperHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"", {u"kvnd-saved-settings", u"kvnd-application-name"});
    NumOptions(ro, u"kvnd-saved-settings", {DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS},
               DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS);
  });
  const UIMoleculeRecord koRecord{105, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  auto* p = dynamic_cast<UIOneTouchEditPresetsListMolecule*>(oHost.Make(koRecord));
  ASSERT_NE(p, nullptr);
  std::vector<std::vector<COLORREF>> vvPixels;
  for (UIButtonControl* pButton : {p->getEditButton(), p->getDeleteButton()}) {
    ASSERT_NE(pButton, nullptr);
    EXPECT_NE(GetWindowLongW(pButton->getHwnd(), GWL_STYLE) & BS_ICON, 0);
    // The button only lends this handle, so the icon is drawn below but not destroyed.
    const auto khIcon = reinterpret_cast<HICON>(SendMessageW(pButton->getHwnd(), BM_GETIMAGE, IMAGE_ICON, 0));
    ASSERT_NE(khIcon, nullptr) << "the library's icon is the button's image";
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hCanvas = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hCanvas);
    RECT rc{0, 0, 16, 16};
    // The new bitmap's content is undefined, so it is painted white first. Transparent parts of
    // the icon then stay white, and any other colour was put there by the icon.
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DrawIconEx(hdc, 0, 0, khIcon, 16, 16, 0, nullptr, DI_NORMAL));
    std::vector<COLORREF> v;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) v.push_back(GetPixel(hdc, x, y));
    // More than 8 of the 256 pixels must have changed, which a blank icon would not manage.
    EXPECT_GT(std::count_if(v.begin(), v.end(), [](COLORREF c) { return c != RGB(255, 255, 255); }), 8);
    vvPixels.push_back(v);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one is
    // selected back first.
    SelectObject(hdc, hOld);
    DeleteObject(hCanvas);
    DeleteDC(hdc);
  }
  EXPECT_NE(vvPixels[0], vvPixels[1]) << "edit and delete differ";
  p->deactivate();
}

}  // namespace

// The share dialog, opened as the user opens it: the robot selects rows of
// its list and presses Share or Unshare.
#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "DialogRobot.h"
#include "UiListView.h"

namespace {

// Goes through the list's own messages, as the dialog belongs to another window. Both state bits
// are in the mask, so rows not named lose their selection and every row loses the focus: {2} in a
// list of three deselects 0 and 1.
void SdSelect(HWND hList, std::initializer_list<int> il) {
  LVITEMW o{};
  o.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  const int kc = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < kc; ++i) {
    o.state = std::find(il.begin(), il.end(), i) != il.end() ? LVIS_SELECTED : 0u;
    SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&o));
  }
}

TEST(UIShareSavedSettingsMoleculeTest, TheShareDialogSharesAndUnsharesTheSelectedRowsAskingAboutNamesakes) {
  const int kiInvoice = ShValue(u"kvnd-saved-settings", u"Invoice");
  const int kiMemo = ShValue(u"kvnd-saved-settings", u"Memo");
  const int kiShared = ShValue(u"kvnd-shared-saved-settings", u"INVOICE");
  entrytest::EntryHost oHost(
      [&](SourceDataIntegratorInterfaces& ro) {
        entrytest::Support(ro, {220, 565, 2228, 2229, 2232});
        // Registers the values as the feature's options and makes the first one its default, so
        // the list passed in must not be empty.
        const auto kfnOptions = [&ro](int iFeature, std::vector<int> vi) {
          std::vector<ValueId> v;
          for (int i : vi) v.push_back(ValueId(static_cast<DM::tagValueEnum>(i)));
          const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(iFeature));
          ro.GetCapabilitiesIntegrator().AddOptionsCapability(ko, v, true);
          ro.GetDefaultSettings().GetOptionFeatureFromContext(ko).SetValue(v.front(), true, false);
        };
        kfnOptions(DM::FEAT_SAVED_SETTINGS,
                   {DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS, kiInvoice, kiMemo});
        kfnOptions(DM::FEAT_SHARED_SAVED_SETTINGS, {kiShared});
        kfnOptions(DM::FEAT_PRIV_UI_SAVED_SETTINGS_STATUS,
                   {DM::VAL_UNSPECIFIED, DM::VAL_PRIV_UI_SAVED_SETTINGS_STATUS_SHARED,
                    DM::VAL_PRIV_UI_SAVED_SETTINGS_STATUS_UNSHARED});
      },
      nullptr, true);
  DataModelManager& ro = oHost.Model();
  ShWatch oWatch(ro);
  std::vector<int> viCounts, viStatus;
  // Takes the selection count from 2229 and the status from 2232 as they stand at that moment; the
  // values are compared after the dialog has closed.
  const auto kfnRead = [&] {
    int i = -1;
    oHost.Integer(2229, i);
    viCounts.push_back(i);
    viStatus.push_back(oHost.Model().GetOptionFeature(oHost.S(2232)).GetValue().GetValueEnum());
  };
  int cRows = 0;
  std::vector<std::u16string> vSharedAfterNo;
  // Only hands over the script. It runs inside displayDialog below, so the locals it captures by
  // reference have to live until that call returns.
  oHost.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        HWND hList = handlertest::DialogLauncher::FindClass(hDlg, u"SysListView32");
        ASSERT_NE(hList, nullptr);
        cRows = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
        SdSelect(hList, {0, 1});  // Invoice and Memo, both personal
        // Read before the click, so the values show what the selection alone has done.
        kfnRead();
        EXPECT_TRUE(roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Share")));
        // Copied and cleared here so that the events of the share and of the unshare can be
        // checked apart.
        vSharedAfterNo = oWatch.oMoves.v;
        oWatch.oMoves.v.clear();
        oWatch.iAnswer = IDYES;
        SdSelect(hList, {2});  // the shared INVOICE
        kfnRead();
        EXPECT_TRUE(roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Unshare")));
      },
      true);
  EXPECT_TRUE(oHost.Dialogs().Events()->displayDialog(401, oHost.Model().GetFeatures(), nullptr));
  oWatch.End();
  EXPECT_EQ(oHost.Dialogs().m_strCaption, u"Share Saved Settings");
  EXPECT_EQ(cRows, 3) << "the driver defaults are not listed";
  // Two rows were selected for the share and one for the unshare. The status follows the same
  // pattern as in the first test: personal rows give 10471, a shared one 10470.
  EXPECT_EQ(viCounts, (std::vector<int>{2, 1}));
  EXPECT_EQ(viStatus, (std::vector<int>{10471, 10470}));
  EXPECT_EQ(vSharedAfterNo, std::vector<std::u16string>{u"share Memo"}) << "No skipped Invoice only";
  EXPECT_EQ(oWatch.oMoves.v, std::vector<std::u16string>{u"unshare INVOICE"});
  ASSERT_EQ(oWatch.vAsked.size(), 2u);
  EXPECT_NE(oWatch.vAsked[0].find(u"\"Invoice\""), std::u16string::npos);
}

}  // namespace
