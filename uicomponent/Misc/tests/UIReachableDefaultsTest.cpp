// Defaults of a tab or pop-up dialog walk every dialog it can open and add
// their settings to the ones it resets: the lightness of the black-and-white
// dialog goes back with the page that opens it. The restricted-printing
// dialog's don't-show-again box is among them too, yet takes no part in the
// driver's defaults: the user's choice survives the page's Defaults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../../GuiDll/tests/PanelkitTestModel.h"
#include "../../../testsupport/RecordedReports.h"
#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesCustom/tests/PaperMoleculeHost.h"
#include "BooleanFeatureRef.h"
#include "DialogRobot.h"
#include "SetOfSettingIds.h"
#include "UIMenuItemData.h"
#include "UIPaperSizeMenu.h"
#include "UIPaperSizeMenuMolecule.h"
#include "UIDescriptors.h"
#include "ProductStringLoader.h"
#include "UIPopupMenuItem.h"
#include "EventNotification.h"
#include "IntegerFeatureRef.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PropertySheets.h"
#include "UIButtonControlData.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIDoNotShowProcessor.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIPopupDialog.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UITab.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace reachabledefaultstest {

constexpr int32_t kRestrictedDialog = 237;
constexpr int32_t kBlackAndWhiteDialog = 373;

// Bundles what a page needs to open pop-up dialogs: data, services, messages, strings, launcher
// and event processor. Model and fixture are borrowed and must outlive it.
class Launching {
 public:
  Launching(paneltest::UiModelFixture& roFixture, DataModelManager& roModel)
      : m_oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                Application::APP_DEFAULTS_CONTEXT),
        m_oStrings(&roModel, &roFixture.Loader(), &roFixture.Product()),
        m_oLauncher(&m_oMessages,
                    reinterpret_cast<HINSTANCE>(
                        plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                    &roModel, &m_oStrings, &roFixture.Product(), &m_oData, nullptr, &m_oServices, nullptr,
                    UIMODE_DOCUMENT_PROPERTIES),
        m_oEvents(&m_oLauncher, &roModel, &roFixture.Product(), &m_oStrings) {
    // Launcher and event processor need each other. The processor takes the launcher in its
    // constructor, so the launcher learns of the processor only here, once both exist.
    m_oLauncher.setEventProcessor(&m_oEvents);
  }
  UIEventProcessor& Events() { return m_oEvents; }
  UIServices& Services() { return m_oServices; }
  UIDataDrivenStringGenerator& Strings() { return m_oStrings; }

 private:
  // The order of these members matters, since they are constructed in it and destroyed in reverse.
  // The launcher takes the addresses of the data, services, messages and strings, and the event
  // processor that of the launcher, so each stands below what it uses.
  UIData m_oData;
  UIServices m_oServices;
  UIMessageManager m_oMessages;
  UIDataDrivenStringGenerator m_oStrings;
  UIPopupLauncher m_oLauncher;
  UIEventProcessor m_oEvents;
};

// The walk reports an id that it cannot find, which makes this button a tracer: the number of
// reports tells how often the walk ran.
constexpr int32_t kMissingDialog = 999;

// A page with push buttons that open the restricted-printing dialog, the
// black-and-white dialog and a dialog the definition lacks.
struct OpenerPage {
  // Links the records from the inside out: a button in a control, the control in a molecule, the
  // three molecules in one column, the column in the container. Each button has a molecule of its
  // own. The links are addresses of this object's own members, so a page must stay where it was
  // built and not be copied.
  explicit OpenerPage(int32_t iNumber)
      : oButton{reinterpret_cast<UITextField>(u"Restrictions..."), 27, 80, kRestrictedDialog, 0},
        oMissing{reinterpret_cast<UITextField>(u"Missing..."), 27, 80, kMissingDialog, 1},
        oBlackAndWhite{reinterpret_cast<UITextField>(u"Black and White..."), 27, 80, kBlackAndWhiteDialog, 2},
        aControls{UIControlRecord{14, 0, &oButton}, UIControlRecord{14, 0, &oMissing},
                  UIControlRecord{14, 0, &oBlackAndWhite}},
        aMolecules{UIMoleculeRecord{19, 0, 0, 1, 0, 0, 0, &aControls[0], 1, nullptr, 0, nullptr},
                   UIMoleculeRecord{19, 0, 0, 1, 0, 0, 0, &aControls[1], 1, nullptr, 0, nullptr},
                   UIMoleculeRecord{19, 0, 0, 1, 0, 0, 0, &aControls[2], 1, nullptr, 0, nullptr}},
        aColumns{UIColumnRecord{aMolecules, 3}},
        oRecord{iNumber, reinterpret_cast<UITextField>(u"Opener"), u"", 200, 80, 7, 7, 0, aColumns, 1, nullptr, 0,
                nullptr, 0, nullptr, 0},
        oData(&oRecord) {}
  // Declared innermost first, because each later member is initialised with the address of an
  // earlier one, and oData with that of the finished container record.
  UIButtonRecord oButton, oMissing, oBlackAndWhite;
  UIControlRecord aControls[3];
  UIMoleculeRecord aMolecules[3];
  UIColumnRecord aColumns[1];
  UIContainerRecord oRecord;
  UIContainerData oData;
};

// The driver's defaults leave the box clear and the lightness at 0.
class BoxDefaultSource : public DataSource {
 public:
  // Writes both values into the defaults explicitly, so a reset has a known target that differs
  // from the ticked box and the lightness of 20 that the tests set.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ro.GetDefaultSettings()
        .GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN))
        .SetValue(false);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_LIGHTNESS)).SetValue(0);
  }
  // Adds nothing to the current settings; the tests change those themselves.
  void UpdateCurrentSettings(FeatureServices&) override {}
};

SettingIdentifier Box() { return SettingIdentifier(DM::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN); }

// Starts at -1, which is neither the default 0 nor the 20 set by the tests, so a value that was
// never written cannot pass for one of them.
int Lightness(DataModelManager& ro) {
  int i = -1;
  ro.GetIntegerFeature(SettingIdentifier(DM::FEAT_ADJUST_LIGHTNESS))
      .GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
  return i;
}

// An unwritten value reads as clear. The checks that expect a ticked box therefore also show that
// the feature could be read.
bool Ticked(DataModelManager& ro) {
  bool f = false;
  ro.GetBooleanFeature(Box()).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  return f;
}

// The tab's page window, initialised as the property sheet does it; null
// when the tab refuses the page.
HWND InitialisedTabWindow(UITab& roTab) {
  // A hidden window plays the part of the page, so no property sheet has to be opened. On success
  // it belongs to the caller, who destroys it.
  HWND hwnd = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  PROPSHEETPAGEW oSheetPage{};
  // The tab finds its message manager through the lParam of the sheet page, as in a real sheet.
  // The page structure is a local and is valid just for the call below.
  oSheetPage.lParam = reinterpret_cast<LPARAM>(roTab.getMessageManagerCell());
  _UIWindowsMessage oMessage;
  oMessage.hwnd = hwnd;
  oMessage.message = WM_INITDIALOG;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oSheetPage);
  if (roTab.handleMessage(oMessage)) return hwnd;
  // A refused page leaves no window behind, and the null result is what Open asserts on.
  DestroyWindow(hwnd);
  return nullptr;
}


// A tab on its page window whose dialogs the robot closes as soon as they
// show; Open's fatal failures stop the test through ASSERT_NO_FATAL_FAILURE.
struct ClosingTab {
  // Takes the collaborators from the launching bundle, so the bundle has to be declared before the
  // tab and outlive it.
  ClosingTab(paneltest::UiModelFixture& roFixture, DataModelManager& roModel, Launching& roLaunch)
      : oTab(&roModel, &roLaunch.Strings(), &roLaunch.Events(), &roLaunch.Services(), roModel.GetFeatures(),
             &roFixture.Product(), false) {}
  // The tab must know its data before its window is initialised. The function returns void because
  // gtest's fatal assertions need that, so callers have to check for failures themselves.
  void Open(const UIContainerData& roData) {
    ASSERT_TRUE(oTab.initialize(roData));
    hwnd = InitialisedTabWindow(oTab);
    ASSERT_NE(hwnd, nullptr);
    // Installed last, after the page is up, so that the count covers what the test itself sets
    // off. Closing the dialog keeps an unexpected one from blocking the run in its modal loop. The
    // lambda holds this object's address, so the object must not move.
    robot.OnDialogShown([this](HWND hDlg, UINT) {
      ++cShown;
      robot.CloseBox(hDlg);
    });
  }
  UITab oTab;
  // Not destroyed with the struct: a test that has opened the tab calls DestroyWindow on it.
  HWND hwnd = nullptr;
  plat::DialogRobot robot;
  int cShown = 0;
};

}  // namespace reachabledefaultstest

using namespace reachabledefaultstest;

class UIReachableDefaultsTest : public recordedreports::RecordingTest {};

// Sends the defaults event first for a foreign window and then twice for the tab's own, and checks
// three things after each own event: how often the walk ran, that the lightness went back, and
// that the box kept its tick.
TEST_F(UIReachableDefaultsTest, ATabsDefaultsResetWhatItsDialogsShowButKeepTheDontShowAgainChoice) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                                     {DM::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN, DM::FEAT_ADJUST_LIGHTNESS});
  BoxDefaultSource oDefaults;
  DataModelManager& roModel = oFixture.Build({&oDefaults});
  Launching oLaunch(oFixture, roModel);
  UIDoNotShowProcessor oChoices(&roModel);
  // Shows the box at work before any defaults: clear, the dialog may be shown; ticked, it may not.
  // The same query in the loop then proves that the choice survived in its effect too.
  EXPECT_TRUE(oChoices.shouldShowDialog(kRestrictedDialog));
  roModel.GetBooleanFeature(Box()).SetValue(true);  // the user ticks the box
  EXPECT_FALSE(oChoices.shouldShowDialog(kRestrictedDialog));

  // Must stay alive as long as the tab, whose records point into it.
  const OpenerPage koPage(930);
  ClosingTab oOpen(oFixture, roModel, oLaunch);
  ASSERT_NO_FATAL_FAILURE(oOpen.Open(koPage.oData));
  const HWND hwnd = oOpen.hwnd;
  // A made-up handle that merely has to differ from the tab's window.
  const HWND khOther = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x4711));
  recordedreports::ClearReports();
  // The event names the window whose page is being reset. No report of the missing dialog means
  // that this tab did not start its walk for another page.
  roModel.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_DEFAULT), khOther));
  EXPECT_EQ(recordedreports::CountReports(u"Requested dialog ID not found."), 0u) << "another page's defaults";
  roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_ADJUST_LIGHTNESS)).SetValue(20);
  // Confirms that the new value took hold; otherwise a 0 after the event could simply be the old
  // value.
  EXPECT_EQ(Lightness(roModel), 20);
  // The first pass makes the tab collect the reachable settings, seen as one report for dialog
  // 999. The second pass gives no report and yet resets the lightness from 20 to 0 again, so the
  // collected settings are kept.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_ADJUST_LIGHTNESS)).SetValue(20);
    // Cleared in each pass, so that the count belongs to the one event that follows.
    recordedreports::ClearReports();
    roModel.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_DEFAULT), hwnd));
    EXPECT_EQ(recordedreports::CountReports(u"Requested dialog ID not found."), i == 0 ? 1u : 0u)
        << "the walk runs at the first Defaults only";
    EXPECT_EQ(Lightness(roModel), 0) << "the black-and-white dialog's lightness went back with the tab";
    EXPECT_TRUE(Ticked(roModel)) << "the box takes no part in the driver's defaults";
    EXPECT_FALSE(oChoices.shouldShowDialog(kRestrictedDialog));
  }
  EXPECT_EQ(oOpen.cShown, 0) << "the walk builds the dialogs without showing them";
  DestroyWindow(hwnd);
}

// The same rule for a modal dialog. The work has to happen inside its message loop, so the robot's
// callback makes the changes and sends the event, and the results are checked after the dialog has
// closed.
TEST_F(UIReachableDefaultsTest, APopupDialogsDefaultsTakeInTheSettingsOfTheDialogsItOpens) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                                     {DM::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN, DM::FEAT_ADJUST_LIGHTNESS});
  BoxDefaultSource oDefaults;
  DataModelManager& roModel = oFixture.Build({&oDefaults});
  Launching oLaunch(oFixture, roModel);
  const OpenerPage koPage(931);
  UIPopupDialogParams oParams{&roModel, &oLaunch.Strings(), roModel.GetFeatures(), &oFixture.Product(), &koPage.oData,
                              &oLaunch.Events(), &oLaunch.Services(), nullptr, true, false, nullptr};
  UIPopupDialog oDialog(oParams);
  // Taken before the walk, for comparison with the check at the end: the same set holds the box
  // afterwards, so the walk extends the dialog's own settings.
  EXPECT_FALSE(oDialog.getSettings().Contains(Box())) << "its own settings hold no box";
  UIMessageManager oMessages;
  // The handler has to be registered before the dialog is created, since the dialog procedure
  // receives this message manager and finds the handler through it.
  oMessages.addDialogHandler(&oDialog);
  plat::DialogRobot robot;
  // Carried out of the callback and given values that would fail the checks, so a dialog that
  // never appeared cannot pass.
  bool fAfterDefaults = false;
  int iLightness = -1;
  size_t cMissingReports = 0;
  int cShown = 0;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    // The first dialog shown is the one under test. Another one would come from the walk; it is
    // closed at once so that it cannot block, and the count then gives it away.
    if (++cShown > 1) {
      robot.CloseBox(hDlg);
      return;
    }
    // Both settings are moved off their defaults first, so that the event has something to reset
    // in one and something to leave alone in the other.
    roModel.GetBooleanFeature(Box()).SetValue(true);
    roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_ADJUST_LIGHTNESS)).SetValue(20);
    recordedreports::ClearReports();
    roModel.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_DEFAULT), hDlg));
    fAfterDefaults = Ticked(roModel);
    iLightness = Lightness(roModel);
    cMissingReports = recordedreports::CountReports(u"Requested dialog ID not found.");
    // Cancel goes the normal way. Should the dialog still be visible after that, EndDialog makes
    // sure that DialogBoxParamW returns.
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (IsWindowVisible(hDlg)) EndDialog(hDlg, 0);
  });
  // Passed by address as the init parameter. That works with a local because DialogBoxParamW
  // returns only after the dialog has closed.
  UIDialogProcedureParams oProcedure{&oMessages, 931};
  DialogBoxParamW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                  MAKEINTRESOURCEW(101), nullptr, DialogProcedure, reinterpret_cast<LPARAM>(&oProcedure));
  // The manager holds a pointer to the dialog object, so the handler is taken out again once the
  // dialog is done.
  oMessages.removeLastDialogHandler();
  EXPECT_EQ(cShown, 1) << "only the pop-up dialog itself was shown";
  EXPECT_EQ(cMissingReports, 1u) << "the missing dialog is reported, the walk goes on";
  EXPECT_TRUE(oDialog.getSettings().Contains(Box())) << "the reachable dialog's box joined the dialog's settings";
  EXPECT_TRUE(fAfterDefaults) << "the box takes no part in the driver's defaults";
  EXPECT_EQ(iLightness, 0) << "the black-and-white dialog's lightness went back with the dialog that opens it";
}

namespace reachabledefaultstest {

// The dialog whose box, unlike that of the restricted-printing dialog, does go back with Defaults.
constexpr int32_t kEnvelopeDialog = 319;

// A page whose buttons open their dialogs only while the user has not
// turned them off (action 29): the envelope warning and the restricted
// printing dialog.
struct ConditionalOpenerPage {
  // Built like OpenerPage, with the same links between its own members and so the same need to
  // stay in place. The difference lies in the action code, 29 instead of 27, and in having two
  // targets, both of which exist.
  explicit ConditionalOpenerPage(int32_t iNumber)
      : oEnvelope{reinterpret_cast<UITextField>(u"Envelopes..."), 29, 80, kEnvelopeDialog, 0},
        oRestricted{reinterpret_cast<UITextField>(u"Restrictions..."), 29, 80, kRestrictedDialog, 1},
        aControls{UIControlRecord{14, 0, &oEnvelope}, UIControlRecord{14, 0, &oRestricted}},
        aMolecules{UIMoleculeRecord{19, 0, 0, 1, 0, 0, 0, &aControls[0], 1, nullptr, 0, nullptr},
                   UIMoleculeRecord{19, 0, 0, 1, 0, 0, 0, &aControls[1], 1, nullptr, 0, nullptr}},
        aColumns{UIColumnRecord{aMolecules, 2}},
        oRecord{iNumber, reinterpret_cast<UITextField>(u"Conditional"), u"", 200, 80, 7, 7, 0, aColumns, 1, nullptr, 0,
                nullptr, 0, nullptr, 0},
        oData(&oRecord) {}
  // Innermost records first again, as the later members take the addresses of the earlier ones.
  UIButtonRecord oEnvelope, oRestricted;
  UIControlRecord aControls[2];
  UIMoleculeRecord aMolecules[2];
  UIColumnRecord aColumns[1];
  UIContainerRecord oRecord;
  UIContainerData oData;
};

// The driver's defaults leave both boxes clear.
class BoxesDefaultSource : public DataSource {
 public:
  // Both boxes get the same default, false. If one of them stays ticked after Defaults, the reason
  // is thus not its default value but that it was left out of the reset.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ro.GetDefaultSettings()
        .GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN))
        .SetValue(false);
    ro.GetDefaultSettings()
        .GetBooleanFeature(FeatureId(DM::FEAT_DO_NOT_SHOW_AGAIN_ENVELOPE_WARNING))
        .SetValue(false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Reads a box given by its feature number, where Ticked is tied to a single one. An unwritten
// value reads as clear.
bool Flag(DataModelManager& ro, int32_t iFeature) {
  bool f = false;
  ro.GetBooleanFeature(SettingIdentifier(paneltest::F(iFeature))).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  return f;
}

}  // namespace reachabledefaultstest

// Buttons that open a dialog only until the user turns it off reach that
// dialog as well: the tab's Defaults clear the envelope warning's box (it
// takes part in the driver's defaults), while the restricted-printing
// dialog's box keeps the user's choice as before.
TEST_F(UIReachableDefaultsTest, ATabsDefaultsResetTheBoxOfADialogItsButtonsOpenConditionally) {
  paneltest::UiModelFixture oFixture(
      DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
      {DM::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN, DM::FEAT_DO_NOT_SHOW_AGAIN_ENVELOPE_WARNING});
  BoxesDefaultSource oDefaults;
  DataModelManager& roModel = oFixture.Build({&oDefaults});
  Launching oLaunch(oFixture, roModel);
  const ConditionalOpenerPage koPage(932);
  ClosingTab oOpen(oFixture, roModel, oLaunch);
  ASSERT_NO_FATAL_FAILURE(oOpen.Open(koPage.oData));
  const HWND hwnd = oOpen.hwnd;
  // Both boxes are ticked anew in each pass, so the second pass shows that the settings gathered
  // in the first are still reset later on.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // At this point both dialogs are turned off, and action 29 would open neither. The walk has to
    // reach them all the same, or the envelope box could never be cleared from the page.
    roModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_DO_NOT_SHOW_AGAIN_ENVELOPE_WARNING))
        .SetValue(true);
    roModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN)).SetValue(true);
    roModel.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_DEFAULT), hwnd));
    EXPECT_FALSE(Flag(roModel, DM::FEAT_DO_NOT_SHOW_AGAIN_ENVELOPE_WARNING))
        << "the envelope warning shows again after Defaults";
    EXPECT_TRUE(Flag(roModel, DM::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN))
        << "the box takes no part in the driver's defaults";
  }
  // The robot's counter runs over both passes, so a dialog that flashed up during either event
  // would show here.
  EXPECT_EQ(oOpen.cShown, 0) << "the walk builds the dialogs without showing them";
  DestroyWindow(hwnd);
}

// The envelope warning (dialog 319) carries a box that stops it: ticked and
// confirmed, the warning is not shown again until the setting is cleared;
// Cancel, or OK without the box, leaves it showing.
namespace reachabledefaultstest {

// The starting point for the dialog's tests: the warning is switched on and its box is clear, so
// the first launch has to show the dialog.
void EnvelopeFacts(SourceDataIntegratorInterfaces& ro) {
  handlertest::Supported(ro, u"", {u"kvnd-envelope-warning", u"kvnd-do-not-show-again-envelope-warning"});
  ro.GetDefaultSettings().GetBooleanFeature(handlertest::Feat(u"kvnd-envelope-warning")).SetValue(true);
  ro.GetDefaultSettings().GetBooleanFeature(handlertest::Feat(u"kvnd-do-not-show-again-envelope-warning")).SetValue(false);
}

// An unsupported box would read as false, too, which is why the test asserts the support before it
// relies on a false result.
bool EwStopped(DataModelManager& ro) {
  bool f = false;
  ro.GetBooleanFeature(handlertest::Path(u"kvnd-do-not-show-again-envelope-warning")).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  return f;
}

}  // namespace reachabledefaultstest

// Launches the dialog twice for each combination. The first launch is answered as the case says;
// whether the second shows anything tells if the answer was stored.
TEST(UIEnvelopeWarningDialog, TheBoxStopsTheWarningOnlyWhenConfirmed) {
  const struct {
    bool fTick;
    bool fOk;
  } kaCases[] = {{true, true}, {true, false}, {false, true}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << "tick " << k.fTick << " ok " << k.fOk);
    handlertest::HandlerModel o(u"SHOWWARNINGDIALOG=yes;");
    DataModelManager& ro = o.Build(EnvelopeFacts, {});
    ASSERT_TRUE(o.Supports(u"kvnd-do-not-show-again-envelope-warning"));
    handlertest::DialogLauncher oLauncher(ro, o.Product());
    bool fFound = false, fClearWhenShown = false;
    // Runs for every dialog shown. Its result is the answer: true confirms with OK, false cancels,
    // and the launch returns the same value.
    oLauncher.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      const int kiBox = handlertest::DialogLauncher::FindControl(hDlg, u"Do not show this again");
      // The box is looked up by its caption, and 0 means that there is none; the window is asked
      // for only after that is ruled out.
      fFound = kiBox != 0 && IsWindowVisible(GetDlgItem(hDlg, kiBox));
      // Read before the click, so it tells how the box came up and not what the test did to it.
      fClearWhenShown = fFound && !roRobot.IsChecked(hDlg, kiBox);
      if (fFound && k.fTick) roRobot.Click(hDlg, kiBox);
      return k.fOk;
    });
    UIPopupLauncher& roPopups = *oLauncher.Events()->getPopupLauncher();
    const ListOfFeaturesRef koJob = ro.GetListOfFeatures(SettingIdentifier(DataModelIds::FEAT_JOB));
    EXPECT_EQ(roPopups.doLaunchDialog(319, koJob, nullptr, nullptr), k.fOk);
    EXPECT_EQ(oLauncher.m_cShown, 1);
    EXPECT_EQ(oLauncher.m_strCaption, u"Envelopes");
    // Checked before the second launch, which may run the callback again and overwrite both flags.
    EXPECT_TRUE(fFound);
    EXPECT_TRUE(fClearWhenShown);
    // Ticking alone is not enough: with {true, false} the dialog is cancelled and the tick is
    // dropped, so just the first case stores it.
    const bool kfStopped = k.fTick && k.fOk;
    EXPECT_EQ(EwStopped(ro), kfStopped);
    // The next envelope: shown again unless stopped.
    roPopups.doLaunchDialog(319, koJob, nullptr, nullptr);
    // The counter covers both launches: it stays at 1 when the first answer stopped the warning
    // and reaches 2 in the other two cases.
    EXPECT_EQ(oLauncher.m_cShown, kfStopped ? 1 : 2);
  }
}

// Saves the dialog as it looks on screen and makes sure that a real PNG came out. The picture's
// content is left to the eye.
TEST(UIEnvelopeWarningDialog, TheDialogIsSavedAsAPicture) {
  handlertest::HandlerModel o(u"SHOWWARNINGDIALOG=yes;");
  DataModelManager& ro = o.Build(EnvelopeFacts, {});
  handlertest::DialogLauncher oLauncher(ro, o.Product());
  // With the variable set, the picture is written to that folder and kept; without it, it goes to
  // the temporary folder and is removed below.
  const char* kpszDir = std::getenv("ORDAN_TEST_PNG_DIR");
  const std::string kstrPng = (kpszDir != nullptr ? std::string(kpszDir) + "/" : ::testing::TempDir()) +
                              "envelope_warning_319_" + std::to_string(getpid()) + ".png";
  bool fSaved = false;
  oLauncher.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
    // Has to be done in the callback, while the dialog is open. The false afterwards cancels it,
    // so the launch returns.
    fSaved = roRobot.SaveAsPng(hDlg, kstrPng);
    return false;
  });
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(319, ro.GetListOfFeatures(SettingIdentifier(DataModelIds::FEAT_JOB)),
                                                         nullptr, nullptr);
  ASSERT_TRUE(fSaved);
  FILE* pf = std::fopen(kstrPng.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  unsigned char ab[4] = {};
  EXPECT_EQ(std::fread(ab, 1, 4, pf), 4u);
  std::fclose(pf);
  if (kpszDir == nullptr) std::remove(kstrPng.c_str());
  // The bytes were read before the file was removed. A PNG starts with 0x89 and the letters PNG,
  // so the second byte is a P.
  EXPECT_EQ(ab[1], 'P');
}

// The change-document-size menu's sizes ask for the application-size dialog
// (228) and, for envelopes while the warning is on, then the envelope
// warning (319): the walk of the menu reaches both, so the warning's box
// goes back with the page's Defaults.
namespace reachabledefaultstest {

// The facts for the paper size menus. The two flags set the defaults of the warning and of its
// box, so one function serves the menu with and without envelope warnings.
void ApplicationSizeFacts(SourceDataIntegratorInterfaces& ro, bool fWarning, bool fStopped) {
  std::vector<int> vi;
  for (int i = 6430; i <= 6500; ++i) vi.push_back(i);  // the dictionary's maker sizes, an envelope among them
  // Each level has to name its child before the option at the end of the path can be given values,
  // so the list is built from the root down to the size option.
  papertest::Supported(ro, u"", {u"kvnd-application-col", u"media-col", u"kvnd-envelope-warning",
                                 u"kvnd-do-not-show-again-envelope-warning"});
  papertest::Supported(ro, u"kvnd-application-col", {u"media-col"});
  papertest::Supported(ro, u"kvnd-application-col/media-col", {u"kvnd-media-size-option"});
  papertest::NumOptions(ro, u"kvnd-application-col/media-col/kvnd-media-size-option", vi, 0);
  papertest::Supported(ro, u"media-col", {u"kvnd-media-size-units"});
  papertest::Options(ro, u"media-col/kvnd-media-size-units", {u"drv-units-inches"});
  // The two settings are independent: the warning can be switched on while its box is ticked,
  // which is the state that the last test looks at.
  ro.GetDefaultSettings().GetBooleanFeatureFromContext(papertest::Path(u"kvnd-envelope-warning")).SetValue(fWarning);
  ro.GetDefaultSettings().GetBooleanFeatureFromContext(papertest::Path(u"kvnd-do-not-show-again-envelope-warning")).SetValue(fStopped);
}

}  // namespace reachabledefaultstest

// Checks the dialogs reported by the walk and then the entries that they come from. With the
// warning off, 319 must vanish from both.
TEST(UIReachableDefaultsMenuTest, APaperSizeEntryReachesItsSecondDialogAfterItsFirst) {
  struct Case {
    bool fWarning;
    std::set<int> siDialogs;
  } const kCases[] = {
      {true, {228, 319}},
      {false, {228}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.fWarning);
    papertest::PaperHost oHost([&k](SourceDataIntegratorInterfaces& ro) { ApplicationSizeFacts(ro, k.fWarning, false); });
    // Made without sections: the entries come from the menu class and the model's sizes, not from
    // the test.
    UIChangeDocumentSizeMenu oMenu(oHost.Window(), {}, nullptr, nullptr, POINT{20, 20},
                                   &oHost.Container().getControlIdGenerator(), &oHost.Model(), nullptr,
                                   oHost.Model().GetFeatures(), 0, 0);
    SetOfSettingIds oSettings;
    std::set<int> siDialogs, siSheets;
    // No initialize() is called before this. The items read below are there because the walk has
    // laid out the menu, so it must run before getItems().
    oMenu.collectObservedSettings(oSettings, siDialogs, siSheets);
    EXPECT_EQ(siDialogs, k.siDialogs);
    EXPECT_TRUE(siSheets.empty());
    EXPECT_TRUE(oSettings.Contains(papertest::Path(u"kvnd-application-col/media-col/kvnd-media-size-option")));
    // The envelope entries carry both ids, in that order; the others the first alone.
    int cEnvelopes = 0;
    for (const auto& krap : oMenu.getItems()) {
      const UIMenuItemBaseData* kp = krap->getMenuItemData(krap->getId());
      // Items without data and those with another action are skipped; what remains are the size
      // entries that open a dialog conditionally.
      if (kp == nullptr || kp->getActionCode() != 29) continue;
      EXPECT_EQ(kp->getActionParameter(), 228);
      // A second parameter of 0 means that the entry asks for one dialog only, as the sizes other
      // than envelopes do.
      if (kp->getSecondActionParameter() == 0) continue;
      ++cEnvelopes;
      EXPECT_EQ(kp->getSecondActionParameter(), 319);
    }
    // Compares two truth values: at least one envelope entry while the warning is on, and none
    // while it is off.
    EXPECT_EQ(cEnvelopes > 0, k.fWarning);
  }
}

// Once the user ticked "Do not show this again", the envelope entries open
// no warning, yet the warning stays among what the menu reaches: a page's
// Defaults clear the box, and the next envelope shows the warning again.
namespace reachabledefaultstest {

constexpr int32_t kaiApplicationSize[] = {478, 210, 168};  // kvnd-application-col/media-col/kvnd-media-size-option
// Keeps a pointer to the array above and its length, 3, which has to follow any change of the
// path. Both are constants of the namespace, so a reference made from them stays valid throughout
// the run.
const UIFeaturePathRecord koApplicationSize{kaiApplicationSize, 3};

// A feature reference can be the address of a path record cast to an integer, which is how a
// nested feature is named here in place of a single id.
UIFeatureReference ApplicationSizeReference() {
  return static_cast<UIFeatureReference>(reinterpret_cast<uintptr_t>(&koApplicationSize));
}

// A page holding one paper size menu over the application's size.
struct PaperSizeMenuPage {
  // Fills the records from the menu item outwards to the container. As they point at members of
  // this object, the page must not be moved after construction.
  explicit PaperSizeMenuPage(int32_t iNumber) {
    oItem = UIMenuItemRecord{};
    oItem.feature = ApplicationSizeReference();
    oItem.value = 5001;
    oSection = UIMenuSectionRecord{&oItem, 1};
    oMenu = UIMenuRecord{ApplicationSizeReference(), ApplicationSizeReference(), nullptr, 0, &oSection, 1};
    oControl = UIControlRecord{11, ApplicationSizeReference(), &oMenu};
    oMolecule = UIMoleculeRecord{45, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
    aColumns[0] = UIColumnRecord{&oMolecule, 1};
    oRecord = UIContainerRecord{iNumber, reinterpret_cast<UITextField>(u"Paper"), u"", 200, 80, 7, 7, 0, aColumns, 1,
                                nullptr, 0, nullptr, 0, nullptr, 0};
    // Created last, when the container record is complete, instead of in the initialiser list,
    // where the record would still be empty.
    apoData = std::make_unique<UIContainerData>(&oRecord);
  }
  UIMenuItemRecord oItem{};
  UIMenuSectionRecord oSection{};
  UIMenuRecord oMenu{};
  UIControlRecord oControl{};
  UIMoleculeRecord oMolecule{};
  UIColumnRecord aColumns[1]{};
  UIContainerRecord oRecord{};
  // Held by pointer so that it can be created after the records. This also rules out copying a
  // page whose records point at each other.
  std::unique_ptr<UIContainerData> apoData;
};

SettingIdentifier EnvelopeBox() { return papertest::Path(u"kvnd-do-not-show-again-envelope-warning"); }

// Reads the envelope box through the paper host's path, and gives false if nothing was written.
bool EnvelopeBoxTicked(DataModelManager& ro) {
  bool f = false;
  ro.GetBooleanFeature(EnvelopeBox()).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  return f;
}

}  // namespace reachabledefaultstest

// Goes in four steps: find the envelope sizes while the box is clear, tick it and walk the menu
// again, choose every size and see which dialogs launch, and finally let a tab's Defaults clear
// the box.
TEST(UIReachableDefaultsMenuTest, ATickedEnvelopeBoxKeepsTheWarningReachableButUnshown) {
  papertest::PaperHost oHost([](SourceDataIntegratorInterfaces& ro) { ApplicationSizeFacts(ro, true, false); });
  DataModelManager& roModel = oHost.Model();
  // The envelopes: the entries that carry the warning while the box is clear.
  std::set<int> siEnvelopes;
  {
    UIChangeDocumentSizeMenu oClear(oHost.Window(), {}, nullptr, nullptr, POINT{20, 20},
                                    &oHost.Container().getControlIdGenerator(), &roModel, nullptr, roModel.GetFeatures(),
                                    0, 0);
    SetOfSettingIds oSettings;
    std::set<int> siDialogs, siSheets;
    // This walk also lays out the entries, which are then sorted by their second dialog. The menu
    // is a local of this block, so the values are kept and not pointers to its items.
    oClear.collectObservedSettings(oSettings, siDialogs, siSheets);
    for (const auto& krap : oClear.getItems())
      if (const UIMenuItemBaseData* kp = krap->getMenuItemData(krap->getId());
          kp != nullptr && kp->getSecondActionParameter() == kEnvelopeDialog)
        siEnvelopes.insert(kp->getValue());
  }
  // Without this, an empty set would make the later comparison hold as 0 equals 0, and nothing
  // would have been tested.
  ASSERT_FALSE(siEnvelopes.empty());
  // Ticked after the first menu is gone and before the second is made, so the second is laid out
  // entirely with the warning turned off.
  roModel.GetBooleanFeature(EnvelopeBox()).SetValue(true);
  ASSERT_TRUE(EnvelopeBoxTicked(roModel));

  // The walk reaches the warning whatever the box says.
  UIChangeDocumentSizeMenu oMenu(oHost.Window(), {}, nullptr, nullptr, POINT{20, 20},
                                 &oHost.Container().getControlIdGenerator(), &roModel, nullptr, roModel.GetFeatures(), 0, 0);
  SetOfSettingIds oSettings;
  std::set<int> siDialogs, siSheets;
  oMenu.collectObservedSettings(oSettings, siDialogs, siSheets);
  // The same pair as with a clear box. If the tick took 319 out of this set, Defaults could no
  // longer reach the box to clear it.
  EXPECT_EQ(siDialogs, (std::set<int>{228, 319}));
  EXPECT_TRUE(siSheets.empty());

  // Chosen while ticked, an envelope opens the application-size dialog alone.
  papertest::SizeMenuRecord oRecord(ApplicationSizeReference());
  UIPaperSizeMenuMolecule oMolecule(oHost.Init(*oRecord.apoData));
  int cEnvelopes = 0;
  for (const auto& krap : oMenu.getItems()) {
    const UIMenuItemBaseData* kp = krap->getMenuItemData(krap->getId());
    if (kp == nullptr || kp->getActionCode() != 29) continue;
    // Cleared for each entry, so that the counts below speak of one choice and not of the whole
    // loop.
    recordedreports::ClearReports();
    oMolecule.processAction(kp, oHost.Window());
    EXPECT_EQ(recordedreports::CountReports(u"dialog with Id = 319"), 0u) << kp->getValue();
    // Exactly one launch of 228 also proves that the action ran at all; otherwise the zero for 319
    // would mean little.
    EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 228"), 1u);
    // Adds 1 if the value was an envelope in the first menu and 0 if not. The comparison after the
    // loop thus makes sure that all of the envelopes were among the entries tried.
    cEnvelopes += static_cast<int>(siEnvelopes.count(kp->getValue()));
  }
  EXPECT_EQ(cEnvelopes, static_cast<int>(siEnvelopes.size()));

  // A tab holding the menu: its Defaults clear the box (the walk opens no dialog).
  const PaperSizeMenuPage koPage(933);
  {
    // Before the molecule has its window its walk lays out the same menu.
    const UIMoleculeData koData(&koPage.oMolecule);
    UIPaperSizeMenuMolecule oUnshown(oHost.Init(koData));
    SetOfSettingIds oUnshownSettings;
    std::set<int> siUnshownDialogs, siUnshownSheets;
    // The qualified name calls the base class's version directly, whatever the paper size molecule
    // overrides.
    oUnshown.UIMenuMolecule::collectReachableTargets(oUnshownSettings, siUnshownDialogs, siUnshownSheets);
    // The walk did its work without leaving a menu in the molecule, which still counts as having
    // none.
    EXPECT_EQ(oUnshown.getPopupMenu(), nullptr);
    EXPECT_EQ(siUnshownDialogs, (std::set<int>{228, 319}));
  }
  handlertest::DialogLauncher oDialogs(roModel, oHost.M().Product());
  // Answers false to any dialog that should appear, so it closes at once but is still counted; the
  // count has to end at 0.
  oDialogs.AnswerEach([](HWND, plat::DialogRobot&) { return false; });
  ProductStringLoader oLoader(oHost.M().Product());
  UIDataDrivenStringGenerator oStrings(&roModel, &oLoader, &oHost.M().Product());
  UIServices oServices;
  UITab oTab(&roModel, &oStrings, oDialogs.Events(), &oServices, roModel.GetFeatures(), &oHost.M().Product(), false);
  // The same order as in ClosingTab: first the data, then the window. The tab is built by hand
  // here because its events come from the dialog launcher.
  ASSERT_TRUE(oTab.initialize(*koPage.apoData));
  HWND hwnd = InitialisedTabWindow(oTab);
  ASSERT_NE(hwnd, nullptr);
  // The box is still ticked from above and its default is false, so finding it clear afterwards
  // shows that the tab's walk went through the menu to dialog 319 and reset its setting.
  roModel.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_DEFAULT), hwnd));
  EXPECT_FALSE(EnvelopeBoxTicked(roModel)) << "the envelope warning stays suppressed after Defaults";
  EXPECT_EQ(oDialogs.m_cShown, 0);
  DestroyWindow(hwnd);
}
