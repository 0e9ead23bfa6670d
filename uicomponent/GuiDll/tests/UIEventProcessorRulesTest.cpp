// The event processor's decisions: which dialog a request stands for, what
// a button action sends to the model, when a removal is confirmed, the
// monitor's command line, the configuration file's save dialog; and the
// launcher's dialogs inside the model's transactions, driven by the robot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <fstream>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "ChildWindows.h"
#include "BytesFeatureRef.h"
#include "DialogRobot.h"
#include "Identity.h"
#include "MessageBoxPresenter.h"
#include "MiscRoutines.h"
#include "PackRepository.h"
#include "NetworkInterfaces.h"
#include "PanelkitTestModel.h"
#include "ProductData.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "TestPrinter.h"
#include "TextResourceLoader.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIManager.h"
#include "User.h"
#include "OrdanUtilities.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "UIEventProcessor.h"
#include "UIEventIds.h"
#include "UIMessageManager.h"
#include "UIMolecule.h"
#include "UIPopupDialog.h"
#include "EventNotification.h"
#include "UIDescriptors.h"
#include "PropertySheets.h"
#include "UIEntryDefinitionRecords.h"
#include "UIEditMolecule.h"
#include "UIPopupTabManager.h"
#include "UITab.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UiFileDialogs.h"
#include "UiDesktop.h"
#include "UiShell.h"
#include "UiPainting.h"
#include "XSkelby.h"
#include "WaitForWork.h"

namespace {

using paneltest::UiModelFixture;
using ordantest::F;
using ordantest::V;
namespace DM = DataModelIds;

// Cancels a dialog the robot was shown; one that stays open after Cancel is
// ended with the result given.
void CancelDialog(HWND hDlg, INT_PTR iResult) {
  SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  // SendMessageW returns once the dialog has handled Cancel, so its visibility tells whether it
  // closed. A dialog that stays open must be ended here, or its modal loop would hold the test for
  // good.
  if (IsWindowVisible(hDlg)) EndDialog(hDlg, iResult);
}

// Features the rules read, each supported with the values given; the
// defaults set are the case's.
class RuleSource : public DataSource {
 public:
  // One feature of the model with the option values it offers. The list may be empty: the
  // watermark in StandardSource is supported that way, with an options capability that holds no
  // values.
  struct Option {
    int32_t iFeature;
    std::vector<int32_t> viValues;
  };
  // The first list gives features with their options, the second gives features that are merely
  // supported. The map sets option defaults by number. Anything that is not an option, such as a
  // string, a boolean or bytes, has to be set by the function passed last.
  RuleSource(std::vector<Option> vOptions, std::vector<int32_t> viOthers, std::map<int32_t, int32_t> mapDefaults,
             std::function<void(ListOfFeaturesRef&)> fnMore = nullptr)
      : m_vOptions(std::move(vOptions)), m_viOthers(std::move(viOthers)), m_mapDefaults(std::move(mapDefaults)),
        m_fnMore(std::move(fnMore)) {}
  // Builds the model's capabilities and defaults from the constructor's lists. It first declares
  // every feature as supported, then gives the option values, then sets the defaults, so a default
  // is set on a feature that has already been announced with its values.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oList;
    for (const Option& k : m_vOptions) oList.AddFeature(F(k.iFeature));
    for (int32_t i : m_viOthers) oList.AddFeature(F(i));
    // Both lists go into one capability at the root, the empty setting identifier. A feature
    // missing from both lists is not announced by this source, and some cases rely on that to test
    // an unsupported feature.
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
    for (const Option& k : m_vOptions) {
      std::vector<ValueId> v;
      for (int32_t i : k.viValues) v.push_back(ValueId(V(i)));
      roCaps.AddOptionsCapability(SettingIdentifier(F(k.iFeature)), v, true);
    }
    ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
    for (const auto& kr : m_mapDefaults) oDefaults.GetOptionFeature(FeatureId(F(kr.first))).SetValue(ValueId(V(kr.second)), true, false);
    // Runs last, on the same default settings, so that a case can add to or override what the map
    // has set. An empty function is skipped.
    if (m_fnMore) m_fnMore(oDefaults);
  }
  // Nothing to do: what this source contributes is fixed when the model is built, and the tests
  // change later values through the model itself.
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  std::vector<Option> m_vOptions;
  std::vector<int32_t> m_viOthers;
  std::map<int32_t, int32_t> m_mapDefaults;
  std::function<void(ListOfFeaturesRef&)> m_fnMore;
};

// The common set of features for the dialog rules. A case passes only the defaults that matter to
// it; a feature without a default there is still supported with its values. The source is returned
// by value, and the caller keeps it as a local beside the model built from it.
RuleSource StandardSource(std::map<int32_t, int32_t> mapDefaults, std::function<void(ListOfFeaturesRef&)> fnMore = nullptr) {
  return RuleSource(
      {{DM::FEAT_DEVICE_CONNECTION, {8200, 8201, 8202, 8203}},
       {DM::FEAT_PRINTER_CONTROLLER_FAMILY, {8434, 11322, 8432}},
       {DM::FEAT_SEND_ORDAN_JOB_TICKET, {5500, 5501}},
       {DM::FEAT_SETTINGS_MODE, {9775, 9776, 9777}},
       {DM::FEAT_WATERMARK, {}},
       {DM::FEAT_SAVED_SETTINGS, {7280}},
       {DM::FEAT_DEVICE_ADMIN_OVR_DEF, {8625}}},
      {DM::FEAT_PRIV_PRINT_WITH_PASSCODE, DM::FEAT_DEVICE_ADMIN_OVR_DEF_CFG_LOCATION, 257},
      std::move(mapDefaults), std::move(fnMore));
}

// Each case builds a model whose defaults put one rule in force, asks for a dialog id and compares
// the id that calculateDialogId returns. For example, request 41 becomes 42 while the device
// connection is 8201 but stays 41 while it is 8202, and request 500, which has no rule, comes back
// as 500.
TEST(UIEventProcessorRulesTest, ARequestStandsForTheDialogTheModelAsksFor) {
  struct Case {
    const char* pszName;
    std::map<int32_t, int32_t> mapDefaults;
    bool fPasscodeBytes;
    int32_t iRequested;
    int32_t iShown;  // 0: nothing is shown
  } const kaCases[] = {
      {"41 connected shows 42", {{DM::FEAT_DEVICE_CONNECTION, 8201}}, false, 41, 42},
      {"41 connected with data shows 41", {{DM::FEAT_DEVICE_CONNECTION, 8202}}, false, 41, 41},
      {"45 disconnected shows 46", {{DM::FEAT_DEVICE_CONNECTION, 8203}}, false, 45, 46},
      {"72 on darevi shows nothing", {{DM::FEAT_PRINTER_CONTROLLER_FAMILY, 11322}}, false, 72, 0},
      {"72 elsewhere with the ticket off shows nothing",
       {{DM::FEAT_SEND_ORDAN_JOB_TICKET, 5501}},
       false,
       72,
       0},
      {"83 with the ticket on shows 83", {{DM::FEAT_SEND_ORDAN_JOB_TICKET, 5500}}, false, 83, 83},
      {"86 with the ticket off shows nothing", {{DM::FEAT_SEND_ORDAN_JOB_TICKET, 5501}}, false, 86, 0},
      {"90 with passcode bytes shows nothing", {}, true, 90, 0},
      {"90 without shows 90", {}, false, 90, 90},
      {"224 in the administrator's defaults shows 225",
       {{DM::FEAT_SETTINGS_MODE, 9775}},
       false,
       224,
       225},
      {"224 in the user's defaults shows 225", {{DM::FEAT_SETTINGS_MODE, 9776}}, false, 224, 225},
      {"224 in the application shows 224", {{DM::FEAT_SETTINGS_MODE, 9777}}, false, 224, 224},
      {"127 outside the page overrides shows nothing", {}, false, 127, 0},
      {"238 on another product shows nothing", {}, false, 238, 0},
      {"an id without a rule shows itself", {}, false, 500, 500},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    // A new fixture for every case, so that the defaults of one case cannot decide the answer of
    // the next.
    UiModelFixture oFixture;
    RuleSource oSource = StandardSource(k.mapDefaults, [&](ListOfFeaturesRef& ro) {
      // Three bytes of 0x31 are enough to make the passcode feature hold something. In the other
      // cases the feature is supported but left unset, which is the difference between the two
      // rows for dialog 90.
      if (k.fPasscodeBytes)
        ro.GetBytesFeature(FeatureId(DM::FEAT_PRIV_PRINT_WITH_PASSCODE)).SetValue(ByteBuffer(3, 0x31));
    });
    DataModelManager& roModel = oFixture.Build({&oSource});
    UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
    // Starts as true so that the check for false below proves calculateDialogId wrote it. With a
    // start of false, a call that left it alone would pass as well.
    bool fConditional = true;
    EXPECT_EQ(oEvents.calculateDialogId(k.iRequested, roModel.GetFeatures(), fConditional), k.iShown);
    EXPECT_FALSE(fConditional);
  }
}

// Covers with colour and type on both sides: the quick covers dialog (130)
// unless the printer also has inserts or page overrides, which take the
// full covers dialog (145).
class CoverSource : public DataSource {
 public:
  // The number names one more root feature beside the covers; 0 stands for none and is never added
  // to a list.
  explicit CoverSource(int32_t iMore) : m_iMore(iMore) {}
  // Announces the covers and then, for each side, a small tree: the side holds a media collection,
  // which holds a colour and a type. The further feature gets the same tree as the two covers, so
  // the cases differ in nothing but whether that feature is there.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oRoot;
    for (int32_t i : {DM::FEAT_COVER_OPTIONS, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK})
      oRoot.AddFeature(F(i));
    if (m_iMore != 0) oRoot.AddFeature(F(m_iMore));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oRoot, true);
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_COVER_OPTIONS),
        {ValueId(DM::VAL_COVER_OPTIONS_NONE), ValueId(DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT)}, true);
    // The further feature is treated as one more side, so that it too carries a colour and a type.
    // With 0 the loop runs for the front and back covers alone.
    std::vector<int32_t> vSides = {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK};
    if (m_iMore != 0) vSides.push_back(m_iMore);
    for (int32_t iSide : vSides) {
      FeatureIdList oSide, oMedia;
      oSide.AddFeature(DM::FEAT_MEDIA_COL);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(F(iSide)), oSide, true);
      oMedia.AddFeature(DM::FEAT_MEDIA_COLOR);
      oMedia.AddFeature(DM::FEAT_MEDIA_TYPE);
      // The path is built step by step, from the side to its media collection. The capability for
      // the colour and type must be given at that full path, as the same two features occur once
      // under each side.
      SettingIdentifier oCol(F(iSide));
      oCol.PushFeature(DM::FEAT_MEDIA_COL);
      roCaps.AddListOfFeaturesSupportedCapability(oCol, oMedia, true);
      // Both start as copies of the collection's path, so pushing the colour onto one leaves the
      // other free to take the type.
      SettingIdentifier oColor = oCol, oType = oCol;
      oColor.PushFeature(DM::FEAT_MEDIA_COLOR);
      oType.PushFeature(DM::FEAT_MEDIA_TYPE);
      roCaps.AddOptionsCapability(oColor, {ValueId(DataModelIds::VAL_MEDIA_COLOR_NO_COLOR)}, true);
      roCaps.AddOptionsCapability(oType, {ValueId(DataModelIds::VAL_MEDIA_TYPE_STATIONERY)}, true);
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  int32_t m_iMore;
};

// Dialog 145 is requested each time. With the covers alone the answer is 130; with page exceptions
// or page inserts added it stays 145. The pair's first number goes to CoverSource, the second is
// the expected dialog.
TEST(UIEventProcessorRulesTest, InsertsOrPageOverridesTakeTheFullCoversDialog) {
  for (const auto& [kiMore, kiShown] :
       {std::pair{0, 130}, std::pair{static_cast<int>(DM::FEAT_PAGE_EXCEPTION), 145},
        std::pair{static_cast<int>(DM::FEAT_PAGE_INSERT), 145}}) {
    SCOPED_TRACE(kiMore);
    UiModelFixture oFixture;
    CoverSource oSource(kiMore);
    DataModelManager& roModel = oFixture.Build({&oSource});
    UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
    bool fConditional = true;
    EXPECT_EQ(oEvents.calculateDialogId(145, roModel.GetFeatures(), fConditional), kiShown);
  }
}

// Runs button actions by number against one model and counts the events they cause. The counts are
// kept by the fixture and go on growing through the test, so the order of the steps matters: later
// checks build on what the table loop has already sent.
TEST(UIEventProcessorRulesTest, ButtonActionsSendTheirEventsAndARemovalAsksOnlyForItsFeatures) {
  UiModelFixture oFixture;
  RuleSource oSource = StandardSource({});
  DataModelManager& roModel = oFixture.Build({&oSource});
  UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
  const SettingIdentifier kJobName(DM::FEAT_JOB_NAME);
  // An action number and the event it must send. Several actions may share an event: 17 and 19
  // both send 21008, which is why the loop compares counts before and after instead of expecting a
  // fixed total.
  struct Row {
    int32_t iAction;
    int32_t iEvent;
  } const kaRows[] = {{3, 21016},  {12, 21026}, {16, 21007}, {17, 21008}, {19, 21008}, {20, 21010}, {21, 21011},
                      {22, 21200}, {23, 21012}, {24, 21013}, {36, 21015}, {40, 21056}, {41, 21014}, {43, 21054},
                      {44, 21055}, {47, 21113}, {48, 21071}, {49, 21115}, {99, 21001}};
  int iBoxes = 0;
  // Counts the message boxes and answers No. Were a box to come up for the job name, the count
  // would show it, and the No would also keep the removal event from being sent.
  plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest&) {
    ++iBoxes;
    return IDNO;
  });
  const CXString csParameter(u"name");
  for (const Row& k : kaRows) {
    SCOPED_TRACE(k.iAction);
    const int iBefore = oFixture.Events().Count(k.iEvent);
    // The parameter is declared const but the call takes a plain pointer, so the constness is cast
    // away here.
    oEvents.notifyDataModel(static_cast<ButtonAction>(k.iAction), kJobName, const_cast<CXString*>(&csParameter));
    EXPECT_EQ(oFixture.Events().Count(k.iEvent), iBefore + 1);
  }
  EXPECT_EQ(iBoxes, 0) << "a removal of another feature asks nothing";
  // Removing the watermark asks; No sends nothing, Yes the removal.
  const SettingIdentifier kWatermarkSetting(DM::FEAT_WATERMARK);
  // Read anew, because the table loop has already sent 21008 for the actions 17 and 19. What
  // counts is that the next call adds nothing.
  const int iRemovals = oFixture.Events().Count(21008);
  // The presenter that answers No is still in place, so the watermark's question is declined and
  // no event may follow.
  oEvents.notifyDataModel(static_cast<ButtonAction>(17), kWatermarkSetting, const_cast<CXString*>(&csParameter));
  EXPECT_EQ(oFixture.Events().Count(21008), iRemovals);
  std::u16string strAsked;
  // The result is not kept here: the presenter to put back at the end is the one saved in fnOld,
  // from before the first exchange. This one answers Yes and notes the caption.
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    strAsked = kr.strCaption;
    return IDYES;
  });
  oEvents.notifyDataModel(static_cast<ButtonAction>(18), kWatermarkSetting, nullptr, nullptr);
  // A plain total will do here, since no row of the table sends 21009. The event comes from action
  // 18 alone.
  EXPECT_EQ(oFixture.Events().Count(21009), 1);
  EXPECT_EQ(strAsked, u"Watermark");
  // The tray check takes the window; other actions with a window send nothing.
  HWND hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x77));
  // The handle 0x77 is a made-up value that only tells the form with a window from the one
  // without. Action 57 sends its event 21123 in that form.
  oEvents.notifyDataModel(static_cast<ButtonAction>(57), kJobName, nullptr, hwnd);
  oEvents.notifyDataModel(static_cast<ButtonAction>(3), kJobName, nullptr, hwnd);
  EXPECT_EQ(oFixture.Events().Count(21123), 1);
  // The table loop sent 21016 once through action 3. A total that is still 1 shows that the same
  // action, called with a window, sent nothing more.
  EXPECT_EQ(oFixture.Events().Count(21016), 1);
  // The second presenter refers to strAsked, a local of this test, so the earlier one must be back
  // before the test ends.
  plat::SetMessageBoxPresenter(fnOld);
}

// The window that hosts the removal: it hears the OK the saved-settings removal sends.
int& RemovalOkCount() {
  // A function-local static, because the window procedure has no other link to the test. The count
  // lives on between cases and is set to 0 at the start of each one.
  static int s_i = 0;
  return s_i;
}
// Counts a WM_COMMAND whose low word is IDOK, whatever the notification code in the high word, and
// passes every message on to the default handling, so the window otherwise behaves as a plain one.
LRESULT RemovalHostProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK) ++RemovalOkCount();
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// Runs action 17 for several features with a chosen answer and checks three things per case:
// removal events, boxes shown and OKs received by the host window. Saved settings and feature 2464
// send OK to the window after a Yes; the watermark does not, even when the window is given.
TEST(UIEventProcessorRulesTest, ActionSeventeenRemovesOnlyWhatTheUserConfirmed) {
  UiModelFixture oFixture;
  RuleSource oSource = StandardSource({});
  DataModelManager& roModel = oFixture.Build({&oSource});
  UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
  // The static's initialiser registers the window class once per process. Registering the same
  // name again would fail, as when the test is repeated in one run.
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RemovalHostProc;
    wc.lpszClassName = u"PanelkitRemovalHost";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)s_fRegistered;
  // A window without WS_VISIBLE, there just to receive the command. The test pumps no messages
  // itself, so an OK counts here when it is sent straight to the window procedure.
  HWND hHost = CreateWindowExW(0, u"PanelkitRemovalHost", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  // One row of the removal table. A removal is expected where the user said Yes, or where nothing
  // was asked: the job name's row has the answer No ready, shows no box and still sends its event.
  struct Case {
    const char* pszName;
    int32_t iFeature;
    bool fWithWindow;  // the form with the page's window
    int iAnswer;
    int iRemovals;     // EVENT_DRIVER_UI_REMOVE sent
    int iBoxes;
    int iOks;          // OK sent to the window
  } const kCases[] = {
      {"watermark, no", DM::FEAT_WATERMARK, false, IDNO, 0, 1, 0},
      {"watermark, yes", DM::FEAT_WATERMARK, false, IDYES, 1, 1, 0},
      {"watermark with the window, yes", DM::FEAT_WATERMARK, true, IDYES, 1, 1, 0},
      {"saved settings, no", DM::FEAT_SAVED_SETTINGS, true, IDNO, 0, 1, 0},
      {"saved settings, yes: the page takes OK", DM::FEAT_SAVED_SETTINGS, true, IDYES, 1, 1, 1},
      {"saved settings, dismissed", DM::FEAT_SAVED_SETTINGS, true, IDCANCEL, 0, 1, 0},
      {"one-touch presets, yes", 2464, true, IDYES, 1, 1, 1},
      {"another feature asks nothing", DM::FEAT_JOB_NAME, true, IDNO, 1, 0, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    int iBoxes = 0;
    std::u16string strText;
    // Installed afresh for each case, as it answers with that case's iAnswer and writes to that
    // case's locals.
    plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      ++iBoxes;
      strText = kr.strText;
      return k.iAnswer;
    });
    RemovalOkCount() = 0;
    // The events add up over the cases, which share one fixture, so each case takes its own
    // starting count.
    const int iBefore = oFixture.Events().Count(21008);
    const SettingIdentifier koSetting(F(k.iFeature));
    // The action has a form with a window and one without. The watermark's question must come in
    // both, so the table has a Yes in each form.
    if (k.fWithWindow)
      oEvents.notifyDataModel(static_cast<ButtonAction>(17), koSetting, nullptr, hHost);
    else
      oEvents.notifyDataModel(static_cast<ButtonAction>(17), koSetting, nullptr);
    // Put back before the checks, so that the presenter, which holds references to this round's
    // locals, is gone before they are.
    plat::SetMessageBoxPresenter(fnOld);
    EXPECT_EQ(oFixture.Events().Count(21008) - iBefore, k.iRemovals);
    EXPECT_EQ(iBoxes, k.iBoxes);
    EXPECT_EQ(RemovalOkCount(), k.iOks);
    // The text is filled in by the presenter alone, so it can be checked only where a box was due.
    if (k.iBoxes > 0) {
      EXPECT_FALSE(strText.empty());
    }
  }
  // The host is shared by all the cases and is destroyed after the last one; nothing else owns it.
  DestroyWindow(hHost);
}

// Checks the quoting by a round trip: the line that buildTrackwellCommandLine makes is split
// again, and the parts must equal what went in. This leaves the exact quoting style open and pins
// down what the started program would receive.
TEST(UIEventProcessorRulesTest, TheMonitorsCommandLineIsPassedWholeWithEachArgumentQuoted) {
  // Each row holds something that is hard to quote: blanks in the program's path, quotes in the
  // printer's name, a backslash at the very end, which would otherwise swallow the closing quote,
  // and an empty address.
  struct Case {
    const char16_t* pszProgram;
    const char16_t* pszPrinter;
    const char16_t* pszAddress;
  } const kaCases[] = {
      {u"C:\\Program Files\\Ordan\\mondesk.exe", u"Office Printer", u"192.168.1.20"},
      {u"C:\\Ordan\\mondesk.exe", u"My \"best\" printer", u"fe80::1"},
      {u"C:\\Ordan\\mondesk.exe", u"ends with \\", u""},
  };
  for (const Case& k : kaCases) {
    const CXString cs = UIEventProcessor::buildTrackwellCommandLine(k.pszProgram, k.pszPrinter, k.pszAddress);
    std::u16string strProgram;
    std::vector<std::u16string> v;
    // An assertion, since a line that cannot be split leaves nothing to compare for this row.
    ASSERT_TRUE(plat::SplitCommandLine(cs.GetLpcwstr(), strProgram, v));
    EXPECT_EQ(strProgram, k.pszProgram);
    // There are four arguments whatever the input. The blank in \"/s \" survives, the third
    // argument is empty, and an empty address is still passed as an argument of its own, so the
    // positions do not shift.
    EXPECT_EQ(v, (std::vector<std::u16string>{k.pszPrinter, u"/s ", u"", k.pszAddress}));
  }
}

// More than one bit may be set, and the rows fix which one wins. 0x240 is 0x200 and 0x40 together
// and gives PS, though 0x40 alone gives PCL6. 0x480 is 0x400 and 0x80 and gives XPS. With no bit
// set the suffix is empty.
TEST(UIEventProcessorRulesTest, ThePageDescriptionBitsGiveTheProductSuffix) {
  struct Case {
    ULONGLONG ull;
    const char16_t* psz;
  } const kaCases[] = {{0x240, u" PS"}, {0x40, u" PCL6"}, {0x400, u" XPS"}, {0x80000, u" PDF"}, {0x480, u" XPS"}, {0, u""}};
  for (const Case& k : kaCases) EXPECT_EQ(recordedreports::Str(UIEventProcessor::getPdlSuffix(k.ull)), k.psz);
}

// The event processor needs no model, product or launcher for these two calls, so it is built with
// null pointers. The shell is not really started: the executions are recorded and read back in
// order.
TEST(UIEventProcessorRulesTest, WebLinksOpenOnlyAsHttpAndProgramsOnlyByFullPath) {
  UIEventProcessor oEvents(nullptr, nullptr, nullptr, nullptr);
  // Takes and drops what earlier tests may have recorded, so that the two entries counted below
  // belong to this test.
  plat::TakeShellExecutions();
  EXPECT_TRUE(oEvents.launchBrowser(CXString(u"http://fe80::1/jobs"), nullptr));
  EXPECT_FALSE(oEvents.launchBrowser(CXString(u"file:///etc/passwd"), nullptr));
  EXPECT_TRUE(oEvents.launchApp(nullptr, CXString(u"C:\\Ordan\\tool.exe"), CXString(u"/x")));
  EXPECT_FALSE(oEvents.launchApp(nullptr, CXString(u"tool.exe"), CXString()));
  const std::vector<plat::ShellExecution> v = plat::TakeShellExecutions();
  // Four launches, two entries: the file link and the program without a full path must return
  // false and leave no trace. The assertion comes first because the lines below index the list.
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].strFile, u"http://[fe80::1]/jobs");
  EXPECT_EQ(v[1].strFile, u"C:\\Ordan\\tool.exe");
  EXPECT_EQ(v[1].strParameters, u"/x");
}

// Asks for the same help topic twice, once with internet access forced off and once forced on. The
// first call must show a message and return false, the second must open the topic's address and
// show nothing.
TEST(UIEventProcessorRulesTest, HelpOverHttpWithoutTheInternetSaysSoAndOpensNothing) {
  UiModelFixture oFixture;
  RuleSource oSource({}, {696}, {}, [](ListOfFeaturesRef& ro) {
    ro.GetStringFeature(FeatureId(DataModelIds::FEAT_HELP_PATH)).SetValue(CXString(u"http://help.example/%s.htm"));
  });
  DataModelManager& roModel = oFixture.Build({&oSource});
  UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
  plat::TakeShellExecutions();
  std::vector<std::u16string> vBoxes;
  // Collects the texts, so that one list shows both how many boxes came up and what they said.
  plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr.strText);
    return IDOK;
  });
  NetworkInterfaces::SetInternetAccessForTesting(0);
  EXPECT_FALSE(oEvents.launchHelp(CXString(u"db_passcode")));
  NetworkInterfaces::SetInternetAccessForTesting(1);
  EXPECT_TRUE(oEvents.launchHelp(CXString(u"db_passcode")));
  // Ends the forced answer. It is kept outside this test's objects, so a value of 0 or 1 left
  // behind would reach the tests that follow.
  NetworkInterfaces::SetInternetAccessForTesting(-1);
  plat::SetMessageBoxPresenter(fnOld);
  // One box and one shell execution over the two calls. Together with the two results this ties
  // the box to the call without access and the launch to the one with it.
  ASSERT_EQ(vBoxes.size(), 1u);
  EXPECT_EQ(vBoxes[0], u"Help on the internet cannot be reached from this computer.");
  const std::vector<plat::ShellExecution> v = plat::TakeShellExecutions();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].strFile, u"http://help.example/db_passcode.htm");
}

// Drives the save dialog while launchConfigFileSetup waits in it. The handler first notes how the
// dialog opened, then picks a type, enters a folder and confirms. Afterwards the model must hold
// the full path and the option that switches the override on.
TEST(UIEventProcessorRulesTest, TheConfigurationFileDialogLocksTheNameToTheChosenType) {
  UiModelFixture oFixture;
  RuleSource oSource = StandardSource({});
  DataModelManager& roModel = oFixture.Build({&oSource});
  // The folder has to exist for the dialog to accept it. CreateDirectoryW also fails when the
  // folder is already there, so this expects a fresh drive.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Configs", nullptr));
  UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
  plat::DialogRobot robot;
  std::u16string strLabel, strOk, strTypedName;
  // All three start as true, the opposite of what is expected, so a handler that never ran cannot
  // pass for disabled controls.
  bool fNameEnabledAtStart = true, fNameEnabledAfterType = true, fRecentEnabled = true;
  std::vector<std::u16string> vTypes;
  // Runs inside the modal dialog and must close it before it returns control for good. It refers
  // to the locals above, which outlive the dialog.
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    strLabel = robot.Text(hDlg, IDC_FILEDLG_NAMELABEL);
    strOk = robot.Text(hDlg, IDOK);
    vTypes = robot.Items(hDlg, IDC_FILEDLG_TYPES);
    fNameEnabledAtStart = robot.IsEnabled(hDlg, IDC_FILEDLG_NAME);
    // Type index 2 is the family file.
    robot.Pick(hDlg, IDC_FILEDLG_TYPES, 1);
    // Read again after the pick, because choosing a type changes the name and could also have
    // enabled its entry.
    fNameEnabledAfterType = robot.IsEnabled(hDlg, IDC_FILEDLG_NAME);
    fRecentEnabled = robot.IsEnabled(hDlg, IDC_FILEDLG_RECENT);
    strTypedName = robot.Text(hDlg, IDC_FILEDLG_NAME);
    // A selection from 0 to -1 covers the whole text, so that what is typed next replaces the
    // folder shown at the start instead of being added to it.
    robot.SetSelection(hDlg, IDC_FILEDLG_FOLDER, 0, -1);
    robot.Type(hDlg, IDC_FILEDLG_FOLDER, u"C:\\Configs");
    SetWindowTextW(GetDlgItem(hDlg, IDC_FILEDLG_NAME), u"family");  // as the name the hook gave
    robot.Click(hDlg, IDOK);
    // If OK was refused the dialog is still open. Cancel then ends it, and the checks below fail
    // instead of the test hanging.
    if (IsWindowVisible(hDlg)) robot.Click(hDlg, IDCANCEL);
  });
  EXPECT_TRUE(oEvents.launchConfigFileSetup(nullptr));
  EXPECT_EQ(strLabel, u"Folder:");
  EXPECT_EQ(strOk, u"OK");
  EXPECT_EQ(vTypes, (std::vector<std::u16string>{u"Model configuration (.mdl)", u"Family configuration (.fam)",
                                                 u"Configuration file (.cfg)"}));
  EXPECT_FALSE(fNameEnabledAtStart);
  EXPECT_FALSE(fNameEnabledAfterType);
  EXPECT_FALSE(fRecentEnabled);
  CXString csLocation;
  roModel.GetStringFeature(SettingIdentifier(DM::FEAT_DEVICE_ADMIN_OVR_DEF_CFG_LOCATION))
      .GetValue(csLocation, DM::E_UNSUPPORTED_OK);
  // Put together from three parts: the folder typed, the name \"family\" and the ending .fam of
  // the chosen second type. The name was set without an ending, so the ending shows that the type
  // was applied.
  EXPECT_EQ(recordedreports::Str(csLocation), u"C:\\Configs\\family.fam");
  ValueId oOverride;
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_DEVICE_ADMIN_OVR_DEF))
      .GetValue(oOverride, DM::E_UNSUPPORTED_OK);
  // Storing the location is not enough: the same OK must also set the option that enables the
  // administrator's defaults.
  EXPECT_EQ(oOverride.GetValueEnum(), DataModelIds::VAL_DEVICE_ADMIN_OVR_DEF_ADMIN_OVR_DEFAULTS_ENABLED);
}

// A launcher over the sample definitions, with the robot at hand.
class LauncherFixture {
 public:
  // The product is the fixture's unless a case gives its own.
  explicit LauncherFixture(UiModelFixture& roFixture, DataModelManager& roModel,
                           ProductData* pProduct = nullptr)
      : m_oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                Application::APP_DEFAULTS_CONTEXT),
        m_oStrings(&roModel, &roFixture.Loader(), pProduct != nullptr ? pProduct : &roFixture.Product()),
        m_oLauncher(&m_oMessages,
                    reinterpret_cast<HINSTANCE>(
                        plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                    &roModel, &m_oStrings, pProduct != nullptr ? pProduct : &roFixture.Product(), &m_oData,
                    nullptr, &m_oServices, nullptr, UIMODE_DOCUMENT_PROPERTIES),
        m_oEvents(&m_oLauncher, &roModel, pProduct != nullptr ? pProduct : &roFixture.Product(),
                  &m_oStrings) {
    // The launcher and the event processor point at each other. The processor takes the launcher
    // in its constructor, so the launcher can be told of the processor only now, when both exist.
    m_oLauncher.setEventProcessor(&m_oEvents);
  }
  UIPopupLauncher& Launcher() { return m_oLauncher; }
  UIEventProcessor& Events() { return m_oEvents; }
  // The dialog shown now (the last dialog handler).
  UIPopupDialog* Current() {
    // Handlers are stacked, and the one added last belongs to the dialog on top. The result is
    // null when no dialog is open or when the last handler is of another class, so callers that
    // are not sure must test it.
    const auto& kv = m_oMessages.dialogHandlers();
    return kv.empty() ? nullptr : dynamic_cast<UIPopupDialog*>(kv.back());
  }

 private:
  // The order of these members matters. The launcher is given the addresses of the data, services,
  // messages and strings, and the event processor those of the launcher and strings. Members are
  // built in the order declared and destroyed in reverse, so each one outlives those that point to
  // it.
  UIData m_oData;
  UIServices m_oServices;
  UIMessageManager m_oMessages;
  UIDataDrivenStringGenerator m_oStrings;
  UIPopupLauncher m_oLauncher;
  UIEventProcessor m_oEvents;
};

// Reads the name from the model and not from a dialog's entry, so the tests see what a transaction
// kept or undid.
CXString JobName(DataModelManager& ro) {
  CXString cs;
  ro.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME)).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}

// Each case changes the job name from inside the dialog, ends the dialog in one of four ways and
// then looks at the model. OK and command 1000 keep the change, Cancel and the close box undo it.
// Event 21019 is expected for dialog 42 ended with OK and for no other row.
TEST(UIPopupLauncherTest, OkKeepsWhatTheDialogChangedAndCancelOrTheCloseBoxUndoesIt) {
  // The last three columns are independent of each other: command 1000 returns true and keeps the
  // change but sends no changed event, and neither does dialog 331 with OK.
  struct Case {
    const char* pszName;
    int32_t iDialog;
    int iEnd;  // IDOK, IDCANCEL, 0 the close box, 1000
    bool fExpected;
    bool fKept;
    int iChangedEvents;
  } const kaCases[] = {
      {"OK", 42, IDOK, true, true, 1},
      {"Cancel", 42, IDCANCEL, false, false, 0},
      {"close box", 42, 0, false, false, 0},
      {"1000 is OK without onOk", 42, 1000, true, true, 0},
      {"331 never marks changed", 331, IDOK, true, true, 0},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    DataModelManager& roModel = oFixture.Build();
    // Has to come before the dialog opens. The changes are recorded from here on, and a cancelled
    // dialog takes back what was recorded since it began.
    roModel.RecordTransactions();
    LauncherFixture oLaunch(oFixture, roModel);
    plat::DialogRobot robot;
    UINT uShown = 0;
    std::u16string strCaption;
    robot.OnDialogShown([&](HWND hDlg, UINT uId) {
      uShown = uId;
      strCaption = robot.Text(hDlg);
      // Changes the value through the dialog and not straight in the model, as one of its controls
      // would. That lets the dialog know it has changed, on which the event at OK depends.
      oLaunch.Current()->updateStringValue(SettingIdentifier(DM::FEAT_JOB_NAME), CXString(u"changed"), true);
      if (k.iEnd == 0)
        robot.CloseBox(hDlg);
      else if (k.iEnd == 1000)
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
      else  // the dialog's buttons are molecules of their own: their command
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(k.iEnd, BN_CLICKED), 0);
      // The last resort for a dialog that ignored its command. The result -1 is none of the normal
      // endings.
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, -1);
    });
    const int iBefore = oFixture.Events().Count(21019);
    // The call returns after the robot has closed the dialog, so everything the handler noted is
    // ready for the checks below.
    EXPECT_EQ(oLaunch.Launcher().doLaunchDialog(k.iDialog, roModel.GetFeatures(), nullptr, nullptr), k.fExpected);
    // The dialogs share one window template, 101, although they were asked for as 42 and 331. The
    // id picks the definition that fills the window, as the two captions show.
    EXPECT_EQ(uShown, 101u);
    EXPECT_EQ(strCaption, k.iDialog == 42 ? u"Paper Selection" : u"Edit Saved Setting");
    EXPECT_EQ(recordedreports::Str(JobName(roModel)) == u"changed", k.fKept);
    EXPECT_EQ(oFixture.Events().Count(21019) - iBefore, k.iChangedEvents);
    EXPECT_EQ(oLaunch.Current(), nullptr) << "the dialog's handler is gone";
  }
}

// A pop-up property sheet runs in a group transaction: OK keeps what was
// changed meanwhile and sends 21118, Cancel undoes it and sends 21119.
TEST(UIPopupLauncherTest, APopupSheetKeepsOrUndoesWhatChangedAndSaysHowItEnded) {
  // Sheets with the way each is ended. Sheet 28 appears with both endings, so that the difference
  // in the result can come from nothing but the button.
  struct Case {
    int32_t iSheet;
    const char16_t* pszCaption;
    int iEnd;
  } const kaCases[] = {
      {28, u"Special Pages", IDOK},       {29, u"Edit Special Pages", IDCANCEL}, {30, u"Edit Special Pages", IDOK},
      {35, u"Fax", IDCANCEL},             {28, u"Special Pages", IDCANCEL},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iSheet << " " << k.iEnd);
    UiModelFixture oFixture;
    DataModelManager& roModel = oFixture.Build();
    roModel.RecordTransactions();
    LauncherFixture oLaunch(oFixture, roModel);
    plat::DialogRobot robot;
    std::u16string strCaption;
    int iSheets = 0;
    robot.OnDialogShown([&](HWND hSheet, UINT uTemplate) {
      // A property sheet is reported with template 0. Other windows the robot sees meanwhile are
      // left alone and are not counted.
      if (uTemplate != 0) return;
      ++iSheets;
      strCaption = robot.Text(hSheet);
      // The model is changed directly, with no page involved. If Cancel still undoes it, the group
      // transaction around the whole sheet did so, not a page.
      roModel.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME)).SetValue(CXString(u"changed"));
      SendMessageW(hSheet, WM_COMMAND, MAKEWPARAM(k.iEnd, BN_CLICKED), 0);
    });
    const bool kfOk = oLaunch.Launcher().launchPropertySheet(k.iSheet, roModel.GetFeatures(), nullptr, nullptr);
    EXPECT_EQ(iSheets, 1);
    EXPECT_EQ(strCaption, k.pszCaption);
    EXPECT_EQ(kfOk, k.iEnd == IDOK);
    EXPECT_EQ(recordedreports::Str(JobName(roModel)) == u"changed", k.iEnd == IDOK);
    // Each run sends exactly one of the two events: 21118 after OK, 21119 after Cancel.
    EXPECT_EQ(oFixture.Events().Count(21118), k.iEnd == IDOK ? 1 : 0);
    EXPECT_EQ(oFixture.Events().Count(21119), k.iEnd == IDOK ? 0 : 1);
  }
  // A sheet without a record opens nothing.
  UiModelFixture oFixture;
  // A second model with its own launcher, separate from the loop's, so that the count of 21119
  // below starts from nothing.
  DataModelManager& roModel = oFixture.Build();
  LauncherFixture oLaunch(oFixture, roModel);
  EXPECT_FALSE(oLaunch.Launcher().launchPropertySheet(31, roModel.GetFeatures(), nullptr, nullptr));
  // The launch returns false just as a cancelled sheet does, but as no sheet was opened there is
  // no cancel event either.
  EXPECT_EQ(oFixture.Events().Count(21119), 0);
}

// A pop-up dialog takes the size of its content: the flow's lowest molecule
// plus 24 units, whatever its definition's height.
// A text library in a folder named for a right-to-left language: the
// English one copied there.
CXString RightToLeftLibrary() {
  CXString csEnglish;
  // The format puts nothing between the module path and the folder name, so the module path has to
  // end with a separator of its own.
  csEnglish.Format(u"%sOrdan\\Language Data\\V5.0\\en-us\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
  const CXString csHebrew(u"C:\\OrdanData\\Language Data\\he\\textpack.dll");
  // The library is named by a Windows path, while std::filesystem works on the host. Every path is
  // converted before a file is touched.
  const std::filesystem::path kTarget(plat::ToHostPath(csHebrew.GetLpcwstr()));
  std::filesystem::create_directories(kTarget.parent_path());
  // Overwriting is allowed because more than one test calls this and the copy of an earlier call
  // may still be there; without it copy_file would fail on the second call.
  std::filesystem::copy_file(plat::ToHostPath(csEnglish.GetLpcwstr()), kTarget,
                             std::filesystem::copy_options::overwrite_existing);
  // The Windows form is returned, since that is what TextResourceLoader::Initialize takes.
  return csHebrew;
}

// Opens the same dialog over the same parent twice, first left to right, then right to left, and
// compares the two window positions. The content is English both times; the language folder's name
// is all that makes the second run right to left.
TEST(UIPopupLauncherTest, RightToLeftTheDialogSitsAtTheParentsRightEdge) {
  UiModelFixture oFixture;
  DataModelManager& roModel = oFixture.Build();
  LauncherFixture oLaunch(oFixture, roModel);
  // The popup style has no border, so its client area is as wide as the window: 300 pixels. That
  // number is the shift expected below.
  HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
  const CXString csHebrew = RightToLeftLibrary();
  RECT arcShown[2] = {};
  // Left to right must come first. The language is switched inside the second round and put back
  // after the loop, so the other order would measure both rounds right to left.
  for (bool fRightToLeft : {false, true}) {
    SCOPED_TRACE(fRightToLeft);
    if (fRightToLeft) {
      ASSERT_TRUE(TextResourceLoader::Initialize(csHebrew, true));
    }
    EXPECT_EQ(TextResourceLoader::IsRightToLeftLanguage(), fRightToLeft);
    plat::DialogRobot robot;
    RECT rcShown{};
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      // Measured while the dialog is open; after the Cancel in the next line its window no longer
      // has a place.
      GetWindowRect(hDlg, &rcShown);
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_FALSE(oLaunch.Launcher().doLaunchDialog(42, roModel.GetFeatures(), hParent, nullptr));
    arcShown[fRightToLeft ? 1 : 0] = rcShown;
  }
  // At the parent's client origin, or its client width to the right of it.
  EXPECT_EQ(arcShown[1].left - arcShown[0].left, 300);
  // Only the horizontal place depends on the reading direction; the top edge stays at the
  // parent's.
  EXPECT_EQ(arcShown[1].top, arcShown[0].top);
  // Guards the comparison above: had no dialog been shown, both rectangles would still be all
  // zeros.
  EXPECT_NE(arcShown[0].right, 0);
  // The language outlives this test. The state held per thread is dropped first and English is
  // loaded afterwards, so that later tests find the texts they compare with.
  TextResourceLoader::ForgetThreadsForTesting();
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  DestroyWindow(hParent);
}

// Finds the lowest edge of the molecules in the open dialog and compares it with the dialog's
// height. Both are read from the dialog object, so they are in the same units.
TEST(UIPopupLauncherTest, APopupDialogTakesTheHeightOfItsContent) {
  UiModelFixture oFixture;
  DataModelManager& roModel = oFixture.Build();
  LauncherFixture oLaunch(oFixture, roModel);
  plat::DialogRobot robot;
  // The height and lowest edge start below any real value. The number of molecules is counted
  // apart, to show that there was something to measure.
  int32_t iHeight = -1, iLowest = -1, iMolecules = 0;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    const UIPopupDialog* kp = oLaunch.Current();
    if (kp != nullptr) {
      iHeight = kp->getHeight();
      for (const auto& krap : kp->getMolecules()) {
        ++iMolecules;
        // A molecule's lower edge is its top plus its height: one at y 60 with a height of 14
        // reaches 74. The largest of these is the content's end, whatever order the molecules come
        // in.
        iLowest = std::max<int32_t>(iLowest, krap->getLocation().y + krap->getSize().cy);
      }
    }
    CancelDialog(hDlg, -1);
  });
  oLaunch.Launcher().doLaunchDialog(42, roModel.GetFeatures(), nullptr, nullptr);
  // Without a molecule iLowest would stay at -1 and the limits below would mean nothing.
  ASSERT_GT(iMolecules, 0);
  // The two checks leave a band of 20 units. With a lowest edge at 200, for example, a height from
  // 224 to 244 passes; a fixed height taken from the definition would most likely fall outside.
  EXPECT_GE(iHeight, iLowest + 24);
  EXPECT_LE(iHeight, iLowest + 24 + 20) << "no more room than the flow's spacing below";
}

// Two launches that must return false without showing a window, followed by one that does show.
// The last one proves that the robot was listening, so the zero before it means something.
TEST(UIPopupLauncherTest, TheEnvelopeWarningAndUnknownDialogsOpenNothing) {
  UiModelFixture oFixture;
  DataModelManager& roModel = oFixture.Build();
  LauncherFixture oLaunch(oFixture, roModel);
  plat::DialogRobot robot;
  int iShown = 0;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    ++iShown;
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  recordedreports::ClearReports();
  // The fixture's own product is used here, and it does not ask for the envelope warning. The
  // cases where a product does ask are in a later test.
  EXPECT_FALSE(oLaunch.Launcher().doLaunchDialog(319, roModel.GetFeatures(), nullptr, nullptr)) << "the product says no";
  EXPECT_FALSE(oLaunch.Launcher().doLaunchDialog(4242, roModel.GetFeatures(), nullptr, nullptr));
  // Both refusals above have to be checked before the next call, which raises the same count.
  EXPECT_EQ(iShown, 0);
  // A request without a rule is shown as itself, through the launcher.
  EXPECT_FALSE(oLaunch.Events().calculateAndDisplayDialog(44, roModel.GetFeatures(), nullptr));
  EXPECT_EQ(iShown, 1);
}

}  // namespace

namespace {

// Builds the manager for a mode, lets it supply the model's data sources and runs it as a dialog.
// In the printer properties mode it must return false with no dialog and no event. In the
// print-time mode OK sends 21150 and Cancel 21151.
TEST(UIManagerRunTest, ThePrintTimeDialogRunsOnlyInItsModeAndReportsHowItEnded) {
  struct Case {
    const char* pszName;
    UIMode eMode;
    int iEnd;  // 0: nothing is shown
    bool fExpected;
    int iOkEvents;
    int iCancelEvents;
  } const kaCases[] = {
      {"printer properties", UIMODE_PRINTER_PROPERTIES, 0, false, 0, 0},
      {"OK", UIMODE_PRINT_TIME_DIALOG, IDOK, true, 1, 0},
      {"Cancel", UIMODE_PRINT_TIME_DIALOG, IDCANCEL, false, 0, 1},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    // Made before the model, because the manager itself fills the list of data sources that the
    // model is built from.
    auto apoManager = std::make_unique<UIManager>(oFixture.Product(), nullptr, k.eMode, 0, WORKFLOW_DEFAULT,
                                                  Application::APP_DEFAULTS_CONTEXT);
    std::vector<DataSource*> v;
    apoManager->addDataSources(v);
    DataModelManager& roModel = oFixture.Build(v);
    plat::DialogRobot robot;
    int iShown = 0;
    std::u16string strCaption;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      ++iShown;
      strCaption = robot.Text(hDlg);
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(k.iEnd, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, -1);
    });
    // Waits in the dialog until the robot has ended it; in the mode without a dialog it returns at
    // once and the handler does not run.
    EXPECT_EQ(apoManager->runAsDialog(roModel, oFixture.Loader(), nullptr), k.fExpected);
    EXPECT_EQ(iShown, k.iEnd != 0 ? 1 : 0);
    if (k.iEnd != 0) {
      EXPECT_EQ(strCaption, u"Fax Confirmation");
    }
    EXPECT_EQ(oFixture.Events().Count(21150), k.iOkEvents);
    EXPECT_EQ(oFixture.Events().Count(21151), k.iCancelEvents);
    // The manager lets go of the interface and is then destroyed, while the model and the fixture
    // are still there. The fixture is declared first, so it goes last.
    apoManager->releaseInterface();
    apoManager.reset();
  }
}

}  // namespace

namespace {

// Two parts. The loop checks the title for five values of feature 231, four of which add a suffix
// to the product's name, while 7361 adds none. After it, one box is opened to see that it appears
// from template 113.
TEST(UIEventProcessorAboutBoxTest, TheTitleCarriesTheLanguageSuffixAndTheBoxShows) {
  struct Case {
    int32_t iPdl;
    const char16_t* pszSuffix;
  } const kaCases[] = {{7363, u" PS"}, {7360, u" PCL6"}, {7364, u" XPS"}, {7365, u" PDF"}, {7361, u""}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iPdl);
    UiModelFixture oFixture;
    // All five values are offered in each round and one of them is the default, so the title
    // depends on the chosen value and not on which ones are offered.
    RuleSource oSource({{231, {7360, 7361, 7363, 7364, 7365}}}, {}, {{231, k.iPdl}});
    DataModelManager& roModel = oFixture.Build({&oSource});
    UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
    EXPECT_EQ(recordedreports::Str(oEvents.getAboutBoxTitle()), std::u16string(u"Roamline Driver") + k.pszSuffix);
  }
  UiModelFixture oFixture;
  RuleSource oSource({{231, {7363}}}, {}, {{DM::FEAT_DRIVER_PDL, DM::VAL_DRIVER_PDL_PS}});
  DataModelManager& roModel = oFixture.Build({&oSource});
  UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
  plat::DialogRobot robot;
  UINT uShown = 0;
  robot.OnDialogShown([&](HWND hDlg, UINT uId) {
    uShown = uId;
    robot.CloseBox(hDlg);
  });
  // The box is modal and returns when the robot has used its close box, so the template noted by
  // the handler can be checked right after.
  oEvents.displayAboutBox(nullptr);
  EXPECT_EQ(uShown, 113u);
}

// Asks for dialog 42 twice. The first time it appears, and the handler ticks the box and confirms.
// The second time the answer must come with no dialog, and it must be the same true that OK gave.
TEST(UIEventProcessorConditionalDialogTest, ADialogTheUserTurnedOffAnswersAtOnceAndItsBoxStartsClearOtherwise) {
  UiModelFixture oFixture;
  RuleSource oSource({}, {2070}, {});
  DataModelManager& roModel = oFixture.Build({&oSource});
  LauncherFixture oLaunch(oFixture, roModel);
  const SettingIdentifier kDoNotShow(DataModelIds::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN);
  // Set on purpose before the first call. The dialog has to appear all the same and with its box
  // clear, so an old tick in the model must neither suppress it nor show in it.
  roModel.GetBooleanFeature(kDoNotShow).SetValue(true);
  plat::DialogRobot robot;
  int iShown = 0;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    ++iShown;
    // The user ticks "do not show again" and confirms.
    roModel.GetBooleanFeature(kDoNotShow).SetValue(true);
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  // Starts as true, so that the check for a clear box passes only if the value was really read as
  // false.
  bool fBoxAtShow = true;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    ++iShown;
    // The box is read before it is ticked in the next line; the other way round it would read its
    // own tick.
    roModel.GetBooleanFeature(kDoNotShow).GetValue(fBoxAtShow, DM::E_UNSUPPORTED_OK);
    roModel.GetBooleanFeature(kDoNotShow).SetValue(true);
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_TRUE(oLaunch.Events().displayConditionalDialog(42, roModel.GetFeatures(), nullptr));
  // Checked between the two calls, so that the 1 expected after the second call can be told from a
  // dialog that showed late.
  EXPECT_EQ(iShown, 1);
  EXPECT_FALSE(fBoxAtShow) << "the box starts clear";
  EXPECT_TRUE(oLaunch.Events().displayConditionalDialog(42, roModel.GetFeatures(), nullptr));
  EXPECT_EQ(iShown, 1) << "turned off: answered without a dialog";
  // The choice is kept for the user in the registry, under a name that ends in the dialog's
  // number. False for ShowDialog42 is what lets the second call answer without a dialog.
  EXPECT_FALSE(User(CXString(u"PrinterDriver"))
                   .GetUserDataBooleanFromRegistry(OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(), nullptr),
                                                   CXString(u"ShowDialog42"), true, false));
}

}  // namespace

namespace {

// The named paper's replace confirmation, drawn for a person to look at
// (kept in the test folder as dialog230.png when UI89_KEEP_PNG is set).
TEST(UIPopupLauncherPictureTest, TheReplacePaperDialogDrawsItsQuestion) {
  // Opens dialog 230, saves it as a picture while it is on the screen and cancels it. The checks
  // cover the caption and that the file is a PNG; what the picture shows is left to the person
  // looking at it.
  UiModelFixture oFixture;
  DataModelManager& roModel = oFixture.Build();
  LauncherFixture oLaunch(oFixture, roModel);
  plat::DialogRobot robot;
  bool fSaved = false;
  std::u16string strCaption;
  // The process id in the name keeps test runs that share the temporary folder from writing over
  // each other's pictures.
  const std::string kstrPng = ::testing::TempDir() + "dialog230-" + std::to_string(getpid()) + ".png";
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    strCaption = robot.Text(hDlg);
    // The picture has to be taken before the Cancel, while the window still exists.
    fSaved = robot.SaveAsPng(hDlg, kstrPng);
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  EXPECT_FALSE(oLaunch.Launcher().doLaunchDialog(230, roModel.GetFeatures(), nullptr, nullptr));
  EXPECT_EQ(strCaption, u"Replace Paper");
  ASSERT_TRUE(fSaved);
  FILE* pFile = std::fopen(kstrPng.c_str(), "rb");
  // An assertion, because the reads below need an open file.
  ASSERT_NE(pFile, nullptr);
  unsigned char ab[8] = {};
  // A PNG file starts with a signature of eight bytes, whose second to fourth are the letters P, N
  // and G. A file too short for the signature fails at the count already.
  EXPECT_EQ(std::fread(ab, 1, 8, pFile), 8u);
  std::fclose(pFile);
  EXPECT_EQ(ab[1], 'P');
  EXPECT_EQ(ab[2], 'N');
  EXPECT_EQ(ab[3], 'G');
  // Removed unless the variable is set, so that ordinary runs leave no files behind.
  if (std::getenv("UI89_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
}

}  // namespace

namespace {

// In a right-to-left language the dialog is laid out from its right edge:
// its picture's ink lies where the left-to-right picture's lies, mirrored
// (each control at its mirrored place, its text run right-aligned there).
TEST(UIPopupLauncherPictureTest, InARightToLeftLanguageTheDialogIsMirrored) {
  // Draws dialog 230 twice, first left to right, then right to left, and notes for each row of
  // pixels where its ink begins and ends. The two sets of rows are then compared. No reference
  // picture is stored, so fonts may differ between machines.
  UiModelFixture oFixture;
  DataModelManager& roModel = oFixture.Build();
  LauncherFixture oLaunch(oFixture, roModel);
  const CXString csHebrew = RightToLeftLibrary();
  // What is kept of one picture: its size and, for each row from the top, the first and last
  // column with ink.
  struct Picture {
    LONG cx = 0, cy = 0;
    std::vector<std::pair<LONG, LONG>> vRows;  // ink columns per row; first > second: none
  } aPictures[2];
  for (bool fRightToLeft : {false, true}) {
    SCOPED_TRACE(fRightToLeft);
    if (fRightToLeft) {
      ASSERT_TRUE(TextResourceLoader::Initialize(csHebrew, true));
    }
    plat::DialogRobot robot;
    // Index 0 is the left-to-right picture and 1 the right-to-left one. The loop must take them in
    // that order, since the language is switched in the second round.
    Picture& rPicture = aPictures[fRightToLeft ? 1 : 0];
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      const std::string kstrPng = ::testing::TempDir() + (fRightToLeft ? "dialog230-rtl-" : "dialog230-ltr-") +
                                  std::to_string(getpid()) + ".png";
      // Pixels are read only after the picture was saved. If that fails the width stays 0 and the
      // assertion after the loop stops the test.
      if (robot.SaveAsPng(hDlg, kstrPng)) {
        RECT rc{};
        GetClientRect(hDlg, &rc);
        rPicture.cx = rc.right;
        rPicture.cy = rc.bottom;
        for (LONG y = 0; y < rc.bottom; ++y) {
          // Starts as an empty range, first column beyond the last. The scan runs to the right, so
          // the smallest x stays as the first and the latest x becomes the last: in a row 200 wide
          // with ink at 30 and 90, the range goes from {200, -1} to {30, 30} and then {30, 90}.
          // The grey F0F0F0 counts as background.
          std::pair<LONG, LONG> ext{rc.right, -1};
          for (LONG x = 0; x < rc.right; ++x)
            if (plat::PaintedPixel(hDlg, x, y) != RGB(0xF0, 0xF0, 0xF0)) ext = {std::min(ext.first, x), x};
          rPicture.vRows.push_back(ext);
        }
      }
      if (std::getenv("UI89_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_FALSE(oLaunch.Launcher().doLaunchDialog(230, roModel.GetFeatures(), nullptr, nullptr));
  }
  // Back to English before the first assertion that could leave the test, so that later tests are
  // not run right to left.
  TextResourceLoader::ForgetThreadsForTesting();
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  ASSERT_GT(aPictures[0].cx, 0);
  // Equal widths are needed for the mirror calculation, and equal numbers of rows because the loop
  // below uses one index for both pictures.
  ASSERT_EQ(aPictures[1].cx, aPictures[0].cx);
  ASSERT_EQ(aPictures[1].vRows.size(), aPictures[0].vRows.size());
  const LONG kcx = aPictures[0].cx;
  // The same rows hold ink; over them, the text starts at the mirrored
  // place of its left-to-right start (the question is longer than its
  // control, so each picture shows the part its reading end leaves in).
  int cInkRows = 0;
  // The same kind of empty range, now for a whole picture. It grows over all rows with ink to the
  // leftmost and the rightmost column used.
  std::pair<LONG, LONG> aExtents[2] = {{kcx, -1}, {kcx, -1}};
  for (size_t y = 0; y < aPictures[0].vRows.size(); ++y) {
    // A row is blank when its last column is still -1. Mirroring moves ink sideways but not up or
    // down, so a row must be blank in both pictures or in neither.
    EXPECT_EQ(aPictures[0].vRows[y].second < 0, aPictures[1].vRows[y].second < 0) << "row " << y;
    if (aPictures[0].vRows[y].second >= 0) ++cInkRows;
    for (int i = 0; i < 2; ++i) {
      const auto k = aPictures[i].vRows[y];
      if (k.second < 0) continue;
      aExtents[i] = {std::min(aExtents[i].first, k.first), std::max(aExtents[i].second, k.second)};
    }
  }
  // Makes sure that some text was drawn; two blank pictures would agree in every row.
  EXPECT_GT(cInkRows, 5);
  // In a picture c pixels wide, column x is mirrored to c - 1 - x. With a width of 300 and ink
  // from column 10, the mirrored text should end at 289. Three pixels are allowed, as letters do
  // not have the same edges at both ends.
  EXPECT_NEAR(aExtents[1].second, kcx - 1 - aExtents[0].first, 3) << "starts at the mirrored place";
  // Telling a mirrored layout from text merely moved: the right-to-left text reaches further to
  // the left than the left-to-right text does.
  EXPECT_LT(aExtents[1].first, aExtents[0].first) << "runs on to the left";
  EXPECT_LT(aExtents[1].second, kcx - 1) << "nothing left at the right edge";
}

// Sets the help path to a pattern, to blanks and to nothing and reads it back through GetHelpFile.
// A real path returns unchanged with its %s still in it, and blanks count as no path.
TEST(UIServicesHelpTest, TheHelpFileIsTheModelsHelpLocationOrNothing) {
  for (const char16_t* psz : {u"C:\\Help\\%s.html", u"  ", u""}) {
    UiModelFixture oFixture;
    const std::u16string kstr(psz);
    RuleSource oSource({}, {696}, {}, [&](ListOfFeaturesRef& ro) {
      // For the empty string the feature is supported but no value is set, so this round covers a
      // help path that was never filled in.
      if (!kstr.empty()) ro.GetStringFeature(FeatureId(DataModelIds::FEAT_HELP_PATH)).SetValue(CXString(psz));
    });
    DataModelManager& roModel = oFixture.Build({&oSource});
    // The expected text: empty if there is nothing but blanks, otherwise the string as it is. An
    // empty string also finds no other character and so takes the first branch.
    const std::u16string kstrTrimmed = kstr.find_first_not_of(u' ') == std::u16string::npos ? u"" : kstr;
    EXPECT_EQ(recordedreports::Str(UIServices::GetHelpFile(roModel, oFixture.Product())), kstrTrimmed);
  }
  // A model without the help location has no help, and says so.
  UiModelFixture oFixture;
  RuleSource oSource({}, {}, {}, [](ListOfFeaturesRef&) {});
  DataModelManager& roModel = oFixture.Build({&oSource});
  recordedreports::ClearReports();
  EXPECT_EQ(recordedreports::Str(UIServices::GetHelpFile(roModel, oFixture.Product())), u"");
  // The report is found by the text of the condition that failed. Exactly one is expected for one
  // call, which is why the reports are cleared just before it.
  EXPECT_EQ(recordedreports::CountReports(u"(eAssertionPolicy == DataModelIds::E_UNSUPPORTED_OK)"), 1u);
}

}  // namespace

#include "UINamedPaperDialogs.h"

namespace {

// The new-or-edit paper dialog without the paper molecule's record, and OK
// without a name: the dialog stays open and asks nothing.
TEST(UINamedPaperDialogTest, WithoutParametersItReportsAndWithoutANameOkKeepsTheDialogOpen) {
  // Three ways to build the dialog. The missing record is reported only when the dialog is built
  // for display; a dialog built to be looked at may do without it.
  struct Case {
    const char* pszName;
    bool fBuildForDisplay;
    bool fWithParameters;
    size_t cReports;
  } const kCases[] = {
      {"shown without the record", true, false, 1},
      {"shown with it", true, true, 0},
      {"built to be looked at", false, false, 0},
  };
  // Declared outside the loop, as the dialog keeps the pointer it is given. The check below
  // compares addresses and not contents.
  UINamedPaperDialogParameters oParameters;
  oParameters.fEdit = true;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    DataModelManager& roModel = oFixture.Build();
    LauncherFixture oLaunch(oFixture, roModel);
    // Cleared after the model and the launcher are made, so that just the dialog's own
    // construction is counted.
    recordedreports::ClearReports();
    UIPopupDialogParams oParams{&roModel, nullptr, roModel.GetFeatures(), nullptr, nullptr, &oLaunch.Events(), nullptr,
                                k.fWithParameters ? &oParameters : nullptr, k.fBuildForDisplay, false, nullptr};
    // Must stay at 0: an OK without a name has to fail silently, with neither a message box nor a
    // dialog.
    int iBoxes = 0;
    plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest&) {
      ++iBoxes;
      return IDOK;
    });
    std::unique_ptr<UINamedPaperDialog> apoDialog;
    // If the constructor throws, the pointer stays null. The count of reports is still checked,
    // and the checks that need a dialog are skipped.
    try {
      apoDialog = std::make_unique<UINamedPaperDialog>(oParams);
    } catch (...) {
      // The assertion may be configured to throw; the report is what counts.
    }
    EXPECT_EQ(recordedreports::CountReports(u"m_pDialogParams"), k.cReports);
    if (apoDialog) {
      EXPECT_EQ(apoDialog->getDialogParameters(), k.fWithParameters ? &oParameters : nullptr);
      EXPECT_EQ(apoDialog->getInitialName(), 0);
      plat::DialogRobot robot;
      int iShown = 0;
      robot.OnDialogShown([&](HWND hDlg, UINT) {
        ++iShown;
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      });
      // No name in this model: OK answers false and the replace question never comes.
      EXPECT_FALSE(apoDialog->onOk());
      // The robot would have cancelled a replace question, and OK would then be false for another
      // reason. A count of 0 rules that out.
      EXPECT_EQ(iShown, 0);
    }
    plat::SetMessageBoxPresenter(fnOld);
    EXPECT_EQ(iBoxes, 0);
  }
}

}  // namespace

#include "DataModelVocabulary.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "NamedPaperItem.h"
#include "NamedPaperServices.h"
#include "SourceDataIntegratorInterfaces.h"

namespace {

// The user's paper list and the name the new-or-edit dialog writes; the
// name takes the user's texts.
class UserPaperSource : public DataSource {
 public:
  // Declares the user's paper list as a tree: the user collection holds the media database, whose
  // entries hold a media collection with a key, beside an effective collection. The key inside the
  // list and the paper name at the root take free text, without which the tests could not add
  // papers by name.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    // Turns a short list of features into the list type that the capability calls take. It is used
    // throughout this method to keep the tree readable.
    auto List = [](std::initializer_list<DataModelIds::tagFeatureEnum> k) {
      FeatureIdList o;
      for (DataModelIds::tagFeatureEnum e : k) o.AddFeature(e);
      return o;
    };
    // The path to the database inside the user collection. The capabilities below hang on it, so
    // they concern the user's list and not another media database.
    const SettingIdentifier koUserPapers(DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_COL_DATABASE);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_USER_PAPER_COL),
                                                List({DM::FEAT_MEDIA_COL_DATABASE}), true);
    roCaps.AddListOfFeaturesSupportedCapability(
        koUserPapers, List({DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL}), true);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(koUserPapers, DM::FEAT_MEDIA_COL),
                                                List({DM::FEAT_MEDIA_KEY}), true);
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        SettingIdentifier(koUserPapers, DM::FEAT_MEDIA_COL), List({DM::FEAT_MEDIA_KEY}), true);
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        SettingIdentifier(), List({DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}), true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Makes the value that stands for a name typed by the user. AddUserPaper stores its text under the
// media key and this one belongs to the name feature; FindUserDefinedPaper has to match the two,
// which a later test checks before relying on it.
ValueId PaperName(const char16_t* psz) {
  return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), CXString(psz));
}

// Writes one entry of the user's list straight into the model. The path runs from the list to the
// item with this index, then to its media collection and key. Tests count the index up from 0
// themselves.
void AddUserPaper(DataModelManager& ro, unsigned int uiIndex, const char16_t* psz) {
  SettingIdentifier oEntry = NamedPaperItem::GetListFeatureIdWithContext(true);
  oEntry.PushListOfValuesItemId(uiIndex);
  ro.GetOptionFeature(SettingIdentifier(oEntry, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY))
      .SetValue(ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_KEY), CXString(psz)), true, false);
}

// Reads the name that the new-or-edit dialog writes at OK. It is empty where the dialog wrote
// nothing or its write was undone.
CXString NewName(DataModelManager& ro) {
  CXString cs;
  ro.GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_NEW_NAME)).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}

// OK of the new-or-edit paper dialog over the user's papers "alpha" and
// "beta": a name another user paper has asks the replace question (230),
// which the robot answers.
TEST(UINamedPaperDialogTest, ANameAnotherUserPaperHasAsksBeforeReplacingAndADeclineUndoesThatOk) {
  // Each row gives the name at the start, the name at OK and the answer to the question. The
  // question is due when the new name belongs to another user paper: editing beta and leaving its
  // name asks nothing, renaming alpha to beta asks.
  struct Case {
    const char* pszName;
    bool fEdit;
    const char16_t* pszInitial;  // the name when the dialog opens
    const char16_t* pszName2;    // the name at OK
    WORD wAnswer;                // the robot's answer to 230
    bool fAsked, fOk, fBetaKept;
  } const kCases[] = {
      {"a new paper named as a user paper, replaced", false, u"", u"beta", IDOK, true, true, false},
      {"a new paper named as a user paper, declined", false, u"", u"beta", IDCANCEL, true, false, true},
      {"editing beta without renaming it", true, u"beta", u"beta", IDCANCEL, false, true, true},
      {"renaming alpha to beta, declined", true, u"alpha", u"beta", IDCANCEL, true, false, true},
      {"renaming alpha to beta, replaced", true, u"alpha", u"beta", IDOK, true, true, false},
      {"a name no user paper has", false, u"", u"gamma", IDCANCEL, false, true, true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                            {DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME,
                             DM::FEAT_PRIV_UI_NEW_NAME});
    UserPaperSource oPapers;
    DataModelManager& roModel = oFixture.Build({&oPapers});
    // Needed for the declined rows: what OK wrote before the question is taken back from these
    // records.
    roModel.RecordTransactions();
    // The name would read as empty if its feature were not supported, and the declined rows would
    // then pass without testing anything.
    ASSERT_TRUE(roModel.IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_UI_NEW_NAME), true));
    AddUserPaper(roModel, 0, u"alpha");
    AddUserPaper(roModel, 1, u"beta");
    NamedPaperServices& roServices = roModel.GetNamedPaperServices();
    ASSERT_NE(roServices.FindUserDefinedPaper(PaperName(u"beta")), nullptr) << "the name matches the user paper";
    LauncherFixture oLaunch(oFixture, roModel);
    // Set before the dialog is built, so that it is the name the dialog opens with. Rows without
    // one leave the feature as the model made it.
    if (*k.pszInitial != 0)
      roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
          .SetValue(PaperName(k.pszInitial), true, false);
    UINamedPaperDialogParameters oParameters;
    oParameters.fEdit = k.fEdit;
    UIPopupDialogParams oParams{&roModel, nullptr, roModel.GetFeatures(), nullptr, nullptr, &oLaunch.Events(), nullptr,
                                &oParameters, true, false, nullptr};
    // The dialog object is never shown; the test calls onOk itself. The only window the robot can
    // meet is therefore the replace question.
    UINamedPaperDialog oDialog(oParams);
    // Stands for what the user types once the dialog is open. It has to follow the constructor, or
    // beta would count as the initial name and the renaming rows would ask nothing.
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
        .SetValue(PaperName(k.pszName2), true, false);
    plat::DialogRobot robot;
    int iAsked = 0;
    std::u16string strCaption, strNewNameMeanwhile;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      ++iAsked;
      strCaption = robot.Text(hDlg);
      // Read while the question is open. Finding beta here shows that OK writes the new name first
      // and asks afterwards, so a decline has something to undo.
      strNewNameMeanwhile = recordedreports::Str(NewName(roModel));
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(k.wAnswer, BN_CLICKED), 0);
    });
    EXPECT_EQ(oDialog.onOk(), k.fOk);
    EXPECT_EQ(iAsked, k.fAsked ? 1 : 0);
    if (k.fAsked) {
      EXPECT_EQ(strCaption, u"Replace Paper");
      EXPECT_EQ(strNewNameMeanwhile, u"beta");
    }
    // Declined: that OK's steps are undone, the new name with them.
    const std::u16string kstrNewName =
        recordedreports::Str(NewName(roModel));
    // Beta remains as the new name only where the question came and was confirmed. A decline
    // brings it back to empty, and the rows without a question write none.
    EXPECT_EQ(kstrNewName, k.fAsked && k.fOk ? u"beta" : u"");
    // Confirming the question deletes the user paper that had the name, so beta is gone in the two
    // replaced rows and present in the others.
    EXPECT_EQ(roServices.FindUserDefinedPaper(PaperName(u"beta")) != nullptr, k.fBetaKept);
    // Alpha stays in every row, even when it is renamed to beta with a yes. Removing the paper
    // that was edited is not part of this dialog's OK.
    EXPECT_NE(roServices.FindUserDefinedPaper(PaperName(u"alpha")), nullptr);
  }
}

}  // namespace

#include "PlatformResources.h"
#include "UiSystemMenu.h"

namespace {

// The summary cannot be cancelled: every way out writes the user's paper
// list at once and ends the dialog with 1, which the launcher keeps as OK.
TEST(UINamedPaperSummaryDialogTest, EveryWayOutWritesTheUserPapersAndEndsAsOk) {
  // Four ways of leaving the summary, all with the same expectations: the result is 1 and the
  // paper file has been written by the time the dialog ends.
  struct Case {
    const char* pszName;
    int iEnd;  // IDOK, IDCANCEL, 0 the close box, 1 the system menu's close
  } const kCases[] = {{"Cancel", IDCANCEL}, {"the close box", 0}, {"the system menu", 1}, {"OK", IDOK}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // With the media feature the services import the paper files and know their paths.
    UiModelFixture oFixture(
        DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
        {DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_MEDIA});
    UserPaperSource oPapers;
    DataModelManager& roModel = oFixture.Build({&oPapers});
    // Recorded as in the launcher's tests, so that a Cancel which undid the changes would show up
    // in the checks.
    roModel.RecordTransactions();
    AddUserPaper(roModel, 0, u"alpha");
    AddUserPaper(roModel, 1, u"beta");
    NamedPaperServices& roServices = roModel.GetNamedPaperServices();
    // A change to write: beta goes.
    roServices.DeleteItem(roServices.FindUserDefinedPaper(PaperName(u"beta")));
    // An empty path would mean that the services have no file to write, and the test for its
    // existence would say nothing.
    const CXString kcsStocks = roServices.GetUserStocksPath();
    ASSERT_FALSE(kcsStocks.IsEmpty());
    // Removes the file, so that finding it later proves it was written by leaving the summary. It
    // is no error if the file does not exist.
    std::filesystem::remove(plat::ToHostPath(kcsStocks.GetLpcwstr()));
    LauncherFixture oLaunch(oFixture, roModel);
    UIData oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                 Application::APP_DEFAULTS_CONTEXT);
    // getDialog hands over a definition that the caller has to delete. It is declared before the
    // summary, which keeps a pointer to it, and so outlives it.
    std::unique_ptr<UIContainerData> apoDefinition(oData.getDialog(230));  // any dialog's frame will do
    ASSERT_TRUE(apoDefinition);
    UIServices oServices;
    UIPopupDialogParams oParams{&roModel, nullptr, roModel.GetFeatures(), &oFixture.Product(), apoDefinition.get(),
                                &oLaunch.Events(), &oServices, nullptr, true, false, nullptr};
    UINamedPaperSummaryDialog oSummary(oParams);
    UIMessageManager oMessages;
    // The dialog procedure finds the dialog object through this list of handlers, so the summary
    // must be registered before the window is made.
    oMessages.addDialogHandler(&oSummary);
    plat::DialogRobot robot;
    bool fWrittenBeforeEnd = false;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      if (k.iEnd == 0)
        robot.CloseBox(hDlg);
      else if (k.iEnd == 1)
        SendMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
      else
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(k.iEnd, BN_CLICKED), 0);
      // Looked at directly after the closing message, still inside the handler. A file written
      // later, once the modal call has returned, would not count.
      fWrittenBeforeEnd = std::filesystem::exists(plat::ToHostPath(kcsStocks.GetLpcwstr()));
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, -1);
    });
    UIDialogProcedureParams oProcedure{&oMessages, 50};
    // The test opens the window itself instead of going through the launcher, so that the raw
    // result can be seen. It blocks until the dialog ends; the robot's fallback would give -1 and
    // fail the check.
    const INT_PTR knResult =
        DialogBoxParamW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                        MAKEINTRESOURCEW(101), nullptr, DialogProcedure, reinterpret_cast<LPARAM>(&oProcedure));
    // The list holds a plain pointer to the summary, a local of this round, so the handler is
    // removed before the summary goes.
    oMessages.removeLastDialogHandler();
    EXPECT_EQ(knResult, 1);
    EXPECT_TRUE(fWrittenBeforeEnd);
    // The deletion made before the dialog opened must survive Cancel and the close box as well,
    // since no way out undoes anything.
    EXPECT_EQ(roServices.FindUserDefinedPaper(PaperName(u"beta")), nullptr);
  }
}

// The launcher finds the named-paper dialogs in the document modes'
// definition and makes each its own class: the summaries end as OK however
// they are left, the new-or-edit dialogs guard the name typed into their
// name entry at OK.
TEST(UINamedPaperDialogTest, TheLauncherOpensEachNamedPaperDialogFromItsDefinition) {
  // Two summaries and six new-or-edit dialogs, opened by their numbers. Each must have its own
  // caption and be an object of the right class, and each must end with true.
  struct Case {
    int32_t iDialog;
    const char16_t* pszCaption;
    bool fSummary;
  } const kCases[] = {
      {50, u"Named Papers", true},      {334, u"Paper Catalog", true},     {52, u"New Paper", false},
      {53, u"Edit Paper", false},       {54, u"Copy Paper", false},        {335, u"New Catalog Paper", false},
      {336, u"Edit Catalog Paper", false}, {337, u"Copy Catalog Paper", false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iDialog);
    UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                            {DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME,
                             DM::FEAT_PRIV_UI_NEW_NAME, DM::FEAT_MEDIA});
    UserPaperSource oPapers;
    DataModelManager& roModel = oFixture.Build({&oPapers});
    AddUserPaper(roModel, 0, u"alpha");
    NamedPaperServices& roServices = roModel.GetNamedPaperServices();
    LauncherFixture oLaunch(oFixture, roModel);
    UINamedPaperDialogParameters oParameters;
    // The dialogs 53 and 336 are the two that edit a paper; the others start a new one or a copy.
    oParameters.fEdit = k.iDialog == 53 || k.iDialog == 336;
    // The new-or-edit dialog: the name of the user paper first (the replace
    // question, declined: the dialog stays), then a new one.
    plat::DialogRobot robot;
    std::u16string strCaption;
    bool fRightClass = false;
    int iQuestions = 0, iOks = 0, iEdits = 0;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      // The handler runs once per window, and this is the object of the window on top. For the
      // replace question it is the question's own dialog.
      UIPopupDialog* pDialog = oLaunch.Current();
      // The question opens from within the OK that is sent further down, so this handler is
      // entered a second time while the first call still waits. It must return before the caption
      // and class of the outer dialog are overwritten.
      if (robot.Text(hDlg) == u"Replace Paper") {
        ++iQuestions;
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
      }
      strCaption = robot.Text(hDlg);
      fRightClass = k.fSummary ? dynamic_cast<UINamedPaperSummaryDialog*>(pDialog) != nullptr
                               : dynamic_cast<UINamedPaperDialog*>(pDialog) != nullptr;
      if (k.fSummary) {
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      } else {
        // The name is typed into the dialog's name entry.
        const std::vector<HWND> vEdits = ordantest::ChildWindowsOfClass(hDlg, u"Edit");
        iEdits = int(vEdits.size());
        // Two rounds. \"alpha\" is a user paper, so OK brings the question, its Cancel makes OK
        // fail and the dialog stays. \"gamma\" is free, so the second OK closes it. That gives the
        // one question and two OKs counted below.
        for (const char16_t* psz : {u"alpha", u"gamma"}) {
          // Without exactly one edit it is unclear which one takes the name, so nothing is typed
          // and the dialog is ended further down.
          if (vEdits.size() != 1u) break;
          SetWindowTextW(vEdits[0], psz);
          SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          ++iOks;
          if (!IsWindowVisible(hDlg)) break;
        }
      }
      // Ends a dialog that is still open with 0, which the launcher must not report as OK, so a
      // stuck dialog fails the check instead of hanging.
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, 0);
    });
    const bool kfOk = oLaunch.Launcher().doLaunchDialog(k.iDialog, roModel.GetFeatures(), nullptr,
                                                        k.fSummary ? nullptr : &oParameters);
    EXPECT_EQ(strCaption, k.pszCaption);
    EXPECT_TRUE(fRightClass);
    EXPECT_TRUE(kfOk) << "a summary's Cancel ends as OK; the new name is kept";
    if (!k.fSummary) {
      EXPECT_EQ(iEdits, 1) << "the name entry";
      EXPECT_EQ(iQuestions, 1);
      EXPECT_EQ(iOks, 2);
      // The model must hold the name of the second round. An earlier \"alpha\" left in place would
      // mean that the declined OK had the last word.
      ValueId oName;
      roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
          .GetValue(oName, DM::E_UNSUPPORTED_OK);
      EXPECT_EQ(recordedreports::Str(oName.GetDisplayString()), u"gamma");
    }
    EXPECT_NE(roServices.FindUserDefinedPaper(PaperName(u"alpha")), nullptr);
  }
}

}  // namespace

namespace {

// Product map data of one model, for the product answers a case needs.
class MappedProduct {
 public:
  // The order matters: the shared tables are cleared, the path and the map data are put in, and
  // only then is the product made, for it looks up its model in them. The map data is a line of
  // NAME=value pairs, each closed by a semicolon.
  explicit MappedProduct(const char16_t* pszMapData) {
    Reset();
    ProductData::m_sTransientPath = CXString(u"C:\\ActionsProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Actions Test"),
                                                                         CXString(pszMapData));
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ordan Actions Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
  }
  // The product is destroyed before the tables it was made from are cleared.
  ~MappedProduct() {
    m_apoProduct.reset();
    Reset();
  }
  ProductData& Product() { return *m_apoProduct; }

 private:
  // These tables are static members of ProductData and so are shared by every test in the process.
  // An entry left behind could answer for the product of a later test.
  static void Reset() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  std::unique_ptr<ProductData> m_apoProduct;
};

// Records the message boxes shown while it lives, answering each with its
// default button.
class BoxRecorder {
 public:
  // The presenter keeps a pointer to this object, so a recorder must stay where it was made and
  // must not be copied. The former presenter is saved for the destructor.
  BoxRecorder() {
    m_fnOld = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kro) {
      m_v.push_back(kro);
      // Gives the answer a user would give by pressing Enter, so that code under test which asks a
      // question goes on instead of waiting.
      return plat::DefaultMessageBoxAnswer(kro.uType);
    });
  }
  ~BoxRecorder() { plat::SetMessageBoxPresenter(m_fnOld); }
  // The requests in the order shown, with text, caption, owner and type, to be checked while the
  // recorder is alive.
  const std::vector<plat::MessageBoxRequest>& Boxes() const { return m_v; }

 private:
  plat::MessageBoxPresenter m_fnOld;
  std::vector<plat::MessageBoxRequest> m_v;
};

// The text as the loaded library has it. Comparing with this instead of a written-out sentence
// keeps the tests independent of the wording.
std::u16string TextOf(UINT u) { return recordedreports::Str(TextResourceLoader::LoadStringW(u)); }

// The features of the fax pre-check: the fax passcode under the fax
// collection (when asked) and the passcode option.
class FaxSource : public DataSource {
 public:
  // The flag decides whether the fax collection has a passcode at all; the number is the default
  // of the option that says whether the passcode is wanted.
  FaxSource(bool fPassword, int32_t iOption) : m_fPassword(fPassword), m_iOption(iOption) {}
  // The three root features are announced in every case. The passcode under the fax collection is
  // added only on request, since its absence is what makes the pre-check pass without a question.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oRoot;
    oRoot.AddFeature(DM::FEAT_FAX_OUT_COL);
    oRoot.AddFeature(DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE);
    oRoot.AddFeature(DM::FEAT_PRIV_UI_ZEVOZE_PASSCODE);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oRoot, true);
    if (m_fPassword) {
      FeatureIdList oFax;
      oFax.AddFeature(DM::FEAT_JOB_ORIGINATING_USER_PASSWORD);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_FAX_OUT_COL), oFax, true);
    }
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE),
        {ValueId(DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE), ValueId(DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE)}, true);
    // The option's default is set after its two values were declared; the cases switch between
    // enabled and disabled here.
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE))
        .SetValue(ValueId(V(m_iOption)), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  bool m_fPassword;
  int32_t m_iOption;
};

// The passcode dialog depends on three things: the passcode feature, the product's map data and
// the option. With an address book and the option enabled a Cancel stops the fax sheet; without an
// address book the dialog comes once and its Cancel has no effect. Event 21189 follows wherever a
// passcode is supported and the check passes.
TEST(UIPopupLauncherFaxTest, ThePasscodeDialogComesWhenTheProductAndTheOptionAskAndCancelStopsTheSheet) {
  struct Case {
    const char* pszName;
    bool fPassword;
    const char16_t* pszMapData;
    int32_t iOption;
    int iEnd;  // how each dialog 301 ends: IDOK or IDCANCEL
    bool fExpected;
    int iShown;
    int iUpdated;  // events 21189
  } const kaCases[] = {
      {"no fax passcode: nothing", false, u"DEVICEADDRESSBOOK=yes;", DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE,
       IDOK, true, 0, 0},
      {"no address book: once, Cancel ignored", true, u"OTHER=1;", DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE,
       IDCANCEL, true, 1, 1},
      {"an address book with Qlnk: once", true, u"DEVICEADDRESSBOOK=yes;Qlnk_SUPPORT=1;",
       DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE, IDOK, true, 1, 1},
      {"address book, option off: nothing shown", true, u"DEVICEADDRESSBOOK=yes;",
       DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE, IDOK, true, 0, 1},
      {"address book, option on, OK: an unreachable device accepts", true, u"DEVICEADDRESSBOOK=yes;",
       DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE, IDOK, true, 1, 1},
      {"address book, option on, Cancel: the sheet stays closed", true, u"DEVICEADDRESSBOOK=yes;",
       DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE, IDCANCEL, false, 1, 0},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    // Declared before the launcher, which holds a pointer to this product, and so destroyed after
    // it.
    MappedProduct oProduct(k.pszMapData);
    FaxSource oSource(k.fPassword, k.iOption);
    DataModelManager& roModel = oFixture.Build({&oSource});
    LauncherFixture oLaunch(oFixture, roModel, &oProduct.Product());
    plat::DialogRobot robot;
    int iShown = 0;
    robot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      if (uTemplate != 101) return;  // an activity indicator
      ++iShown;
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(k.iEnd, BN_CLICKED), 0);
      // Ends a dialog that is still open with the result its button stands for, so that the
      // outcome does not hang on a refused command.
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, k.iEnd == IDOK ? 1 : 0);
    });
    EXPECT_EQ(oLaunch.Launcher().runFaxPreCheck(nullptr), k.fExpected);
    EXPECT_EQ(iShown, k.iShown);
    // The event must come once when the check passes with a passcode, also when the option is off
    // and nothing was shown. It must not come after a stopped check or where no passcode exists.
    EXPECT_EQ(oFixture.Events().Count(21189), k.iUpdated);
    // The fax sheet's request goes through the same check.
    if (!k.fExpected) {
      // Starts the count again, as runFaxPreCheck has already shown a dialog in this row.
      iShown = 0;
      // The request for sheet 35 counts as answered, hence true, although the declined check kept
      // the sheet from opening. The count of one dialog with template 101 shows that the check did
      // run.
      EXPECT_TRUE(oLaunch.Events().calculateAndDisplayPropertySheet(35, roModel.GetFeatures(), nullptr))
          << "a declined check answers at once";
      EXPECT_EQ(iShown, 1) << "only the passcode dialog, no sheet";
    }
  }
}

// A device that asks for a passcode: the dialog comes back while the
// device rejects what was entered, until it accepts or the user cancels.
TEST(UIPopupLauncherFaxTest, ARejectedPasscodeBringsTheDialogBackUntilTheDeviceAcceptsOrTheUserCancels) {
  // The list of entries is a script: the dialog is expected once per entry. {\"1\", \"\", null}
  // means two rejected passcodes, the second one empty, and then a Cancel at the third dialog.
  struct Case {
    const char* pszName;
    std::vector<const char16_t*> vpszEntered;  // per dialog; null: Cancel
    bool fExpected;
    int iUpdated;
  } const kaCases[] = {
      {"right at once", {u"2468"}, true, 1},
      {"wrong, then right", {u"1111", u"2468"}, true, 1},
      {"wrong twice, then Cancel", {u"1", u"", nullptr}, false, 0},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    MappedProduct oProduct(u"DEVICEADDRESSBOOK=yes;");
    FaxSource oSource(true, DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE);
    DataModelManager& roModel = oFixture.Build({&oSource});
    LauncherFixture oLaunch(oFixture, roModel, &oProduct.Product());
    // The printer has no name here, so no address: the device answers there.
    const plat::SimulatedDeviceService koDevice{true, true, u"2468"};
    // Registered for the empty address and read by pointer, so the service object has to outlive
    // the check. It is cleared at the end of the round.
    plat::SetSimulatedDeviceServiceForTesting(u"", &koDevice);
    plat::DialogRobot robot;
    size_t nShown = 0, nIndicators = 0;
    robot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      // The activity indicator of the device question is a dialog too.
      if (uTemplate != 101) {
        ++nIndicators;
        return;
      }
      const char16_t* psz = nShown < k.vpszEntered.size() ? k.vpszEntered[nShown] : nullptr;
      // Counts each passcode dialog. If the dialog returns more often than the script foresees,
      // the line above answers with Cancel, which ends the loop, and the count then fails the
      // check.
      ++nShown;
      // The passcode goes straight into the model here, without the dialog's edit; the next test
      // types it into the edit instead.
      if (psz != nullptr)
        roModel.GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_ZEVOZE_PASSCODE))
            .SetValue(CXString(psz));
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(psz != nullptr ? IDOK : IDCANCEL, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, psz != nullptr ? 1 : 0);
    });
    EXPECT_EQ(oLaunch.Launcher().runFaxPreCheck(nullptr), k.fExpected);
    EXPECT_EQ(nShown, k.vpszEntered.size());
    // Each entry that is not a Cancel leads to one question to the device, and each question shows
    // one activity indicator. For {\"1\", \"\", null} that makes two indicators and three dialogs.
    const size_t nEntered = size_t(std::count_if(k.vpszEntered.begin(), k.vpszEntered.end(),
                                                 [](const char16_t* p) { return p != nullptr; }));
    EXPECT_EQ(nIndicators, nEntered) << "one activity indicator per device question";
    EXPECT_EQ(oFixture.Events().Count(21189), k.iUpdated);
    // The simulated device is kept outside this test's objects and points at a local, so it must
    // be cleared before the round ends.
    plat::ClearSimulatedDeviceServicesForTesting();
  }
}

// The passcode is typed into dialog 301's edit, masked; what was typed is
// what the device is asked.
TEST(UIPopupLauncherFaxTest, ThePasscodeTypedIntoTheDialogIsTheOneTheDeviceChecks) {
  // As in the test before, but with entries typed into the window. This also covers the edit, its
  // masking and the undoing of what was typed when the dialog is cancelled.
  struct Case {
    const char* pszName;
    std::vector<const char16_t*> vpszTyped;  // per dialog; null: Cancel
    bool fExpected;
  } const kaCases[] = {
      {"typed right", {u"2468"}, true},
      {"typed wrong, then right", {u"2460", u"2468"}, true},
      {"typed wrong, then Cancel", {u"13", nullptr}, false},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    MappedProduct oProduct(u"DEVICEADDRESSBOOK=yes;");
    FaxSource oSource(true, DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE);
    DataModelManager& roModel = oFixture.Build({&oSource});
    LauncherFixture oLaunch(oFixture, roModel, &oProduct.Product());
    const plat::SimulatedDeviceService koDevice{true, true, u"2468"};
    plat::SetSimulatedDeviceServiceForTesting(u"", &koDevice);
    plat::DialogRobot robot;
    size_t nShown = 0;
    std::vector<HWND> vEdits;
    std::vector<bool> vMasked;
    robot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      if (uTemplate != 101) return;
      const char16_t* psz = nShown < k.vpszTyped.size() ? k.vpszTyped[nShown] : nullptr;
      ++nShown;
      vEdits = ordantest::ChildWindowsOfClass(hDlg, u"Edit");
      // The rest of the handler uses the first edit, so a dialog with none or several is ended
      // here, and the check on the number of edits reports it.
      if (vEdits.size() != 1u) {
        EndDialog(hDlg, 0);
        return;
      }
      // ES_PASSWORD is the window style that shows dots in place of the characters. It is noted
      // for every dialog, since each one creates its edit anew.
      vMasked.push_back((GetWindowLongW(vEdits[0], GWL_STYLE) & ES_PASSWORD) != 0);
      // Before a Cancel something is typed too: it must not stay.
      SetWindowTextW(vEdits[0], psz != nullptr ? psz : u"9999");
      // Leaving the edit is what makes it pass its text to the model. Setting the window text
      // alone does not stand for a user who moves on to the button.
      SendMessageW(vEdits[0], WM_KILLFOCUS, 0, 0);
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(psz != nullptr ? IDOK : IDCANCEL, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, psz != nullptr ? 1 : 0);
    });
    // As the sheets run the check: each change is recorded, so that a
    // dialog cancelled undoes what its edit committed as it was left.
    roModel.RecordTransactions();
    EXPECT_EQ(oLaunch.Launcher().runFaxPreCheck(nullptr), k.fExpected);
    EXPECT_EQ(nShown, k.vpszTyped.size());
    EXPECT_EQ(vEdits.size(), 1u) << "the dialog holds one edit";
    // One true for each dialog shown; a single unmasked edit makes the numbers differ.
    EXPECT_EQ(std::count(vMasked.begin(), vMasked.end(), true), std::ptrdiff_t(nShown)) << "the passcode shows masked";
    CXString csKept;
    roModel.GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_ZEVOZE_PASSCODE))
        .GetValue(csKept, DM::E_UNSUPPORTED_OK);
    // Each dialog runs in its own transaction: what was typed last with OK
    // stays, a typing cancelled is undone.
    std::u16string strLastOk;
    // Finds the last entry confirmed with OK. For {\"13\", null} this is \"13\": it was rejected
    // by the device but confirmed in its own dialog, so it stays, while the \"9999\" typed before
    // the Cancel must be gone.
    for (const char16_t* psz : k.vpszTyped)
      if (psz != nullptr) strLastOk = psz;
    EXPECT_EQ(recordedreports::Str(csKept), strLastOk);
    plat::ClearSimulatedDeviceServicesForTesting();
  }
}

// The print-time sheet of a fax job runs the fax pre-check first: a
// cancelled passcode dialog shows no sheet; without a passcode to ask the
// sheet itself shows.
TEST(UIManagerRunTest, ThePrintTimeSheetShowsOnlyAfterTheFaxPreCheck) {
  // The same fax job with and without a passcode. With one, the dialog comes first and its Cancel
  // keeps the sheet away; without one the sheet is the only window.
  struct Case {
    const char* pszName;
    bool fPassword;
    int iPasscodeDialogs, iSheets;
  } const kaCases[] = {
      {"the passcode dialog cancelled: no sheet", true, 1, 0},
      {"no passcode to ask: the sheet", false, 0, 1},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    // The map data has the address book entry, without which a Cancel in the passcode dialog would
    // be ignored and the sheet would open.
    MappedProduct oProduct(u"DEVICEADDRESSBOOK=yes;");
    auto apoManager = std::make_unique<UIManager>(oProduct.Product(), nullptr, UIMODE_PRINT_TIME_SHEET, 0,
                                                  WORKFLOW_DEFAULT, Application::APP_DEFAULTS_CONTEXT);
    std::vector<DataSource*> v;
    apoManager->addDataSources(v);
    FaxSource oSource(k.fPassword, DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE);
    // The fax features are added behind the manager's own sources, so the model is built from all
    // of them together.
    v.push_back(&oSource);
    DataModelManager& roModel = oFixture.Build(v);
    plat::DialogRobot robot;
    int iPasscodeDialogs = 0, iSheets = 0;
    robot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      if (uTemplate == 101) ++iPasscodeDialogs;
      if (uTemplate == 0) ++iSheets;
      // The windows are told apart by template: 101 is the passcode dialog and 0 a property sheet.
      // Others close on their own and are left alone.
      if (uTemplate != 101 && uTemplate != 0) return;  // an activity indicator
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg) && uTemplate == 101) EndDialog(hDlg, 0);
    });
    // False in both rows: once because the check was declined and once because the sheet itself
    // was cancelled. The counts below tell the two apart.
    EXPECT_FALSE(apoManager->runAsPropertySheet(roModel, oFixture.Loader(), nullptr));
    EXPECT_EQ(iPasscodeDialogs, k.iPasscodeDialogs);
    EXPECT_EQ(iSheets, k.iSheets);
    apoManager->releaseInterface();
    apoManager.reset();
  }
}

// A pop-up sheet's OK is disabled while a tab holds an invalid molecule
// (a required job name left empty) and comes back when the model's
// validation finds every tab valid; a tab of validation kind 3 never
// disables it.
TEST(UIPopupTabManagerTest, TheOkButtonFollowsTheValidityOfEveryTab) {
  // Kind 0 makes the tab's validity count, kind 3 takes it out. The same tab is built for both
  // rounds, with one required edit that is empty at first, so only the kind can change the result.
  for (int32_t iValidation : {0, 3}) {
    SCOPED_TRACE(iValidation);
    UiModelFixture oFixture;
    DataModelManager& roModel = oFixture.Build();
    // The definitions are plain records that point at each other: the edit is used by the control,
    // the control by the molecule, the molecule by the column and the column by the tab. All are
    // locals of this round and must outlive the sheet.
    const UIEditRecord koEdit{100, 11, 40, 0, UIEditMolecule::EDIT_OPT_REQUIRED, UITextField{0}, nullptr, UITextField{0}, 0};
    const UIControlRecord kaControls[] = {
        UIControlRecord{9, static_cast<UIFeatureReference>(DM::FEAT_JOB_NAME), &koEdit}};
    const UIMoleculeRecord kaMolecules[] = {UIMoleculeRecord{41, 0, 0, 1, 0, 0, 0, kaControls, 1, nullptr, 0, nullptr}};
    const UIColumnRecord kaColumns[] = {UIColumnRecord{kaMolecules, 1}};
    const UIContainerRecord koTab{901, reinterpret_cast<UITextField>(u"Required"), u"", 200, 100, 7, 7, iValidation,
                                  kaColumns, 1, nullptr, 0, nullptr, 0, nullptr, 0};
    const UIContainerData koTabData(&koTab);
    UIServices oServices;
    UIMessageManager oMessages;
    UIDataDrivenStringGenerator oStrings(&roModel, &oFixture.Loader(), &oFixture.Product());
    UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), &oStrings);
    const HINSTANCE khInstance =
        reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure)));
    UIPopupTabManager oSheet(&oServices, &oMessages, khInstance, &roModel, &oStrings, &oFixture.Product(), &oEvents,
                             UIMODE_DOCUMENT_PROPERTIES);
    // The sheet manager has to be registered before the sheet opens, so that its windows' messages
    // find it.
    oMessages.addPrimaryHandler(&oSheet);
    // Room for two pages, though one tab is given. The header takes the number of pages really
    // made, so the second slot is not read.
    std::vector<HPROPSHEETPAGE> vPages(2, nullptr);
    PROPSHEETHEADERW oHeader{};
    oHeader.dwSize = PROPSHEETHEADERW_V2_SIZE;
    oHeader.dwFlags = PSH_NOAPPLYNOW;
    oHeader.hInstance = khInstance;
    oHeader.phpage = vPages.data();
    oHeader.nPages = static_cast<UINT>(oSheet.createPropertySheetPages(vPages.data(), {&koTabData}, roModel.GetFeatures(), nullptr));
    oHeader.pszCaption = u"Sheet";
    // Without a page there is no edit to be invalid, and an enabled OK button would say nothing.
    ASSERT_EQ(oHeader.nPages, 1u);
    plat::DialogRobot robot;
    std::vector<bool> vEnabled;
    robot.OnDialogShown([&](HWND hSheet, UINT uTemplate) {
      if (uTemplate != 0) return;
      HWND hOk = GetDlgItem(hSheet, IDOK);
      // The first entry is the button's state as the sheet opens, before any input: disabled for
      // kind 0, since the required name is missing, and enabled for kind 3.
      vEnabled.push_back(hOk != nullptr && IsWindowEnabled(hOk));
      // Typed into the model: the edit follows, then the model validates.
      roModel.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME)).SetValue(CXString(u"Report"));
      // The button is not expected to follow the text by itself. It is the validate event that
      // makes the model go over the tabs, so it must come after the new name is set.
      oEvents.notifyDataModel(DM::EVENT_DRIVER_UI_VALIDATE, nullptr);
      vEnabled.push_back(hOk != nullptr && IsWindowEnabled(hOk));
      SendMessageW(hSheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    PropertySheetW(&oHeader);
    oMessages.removeLastPrimaryHandler();
    // The first value differs between the rounds, the second is true in both, as by then the name
    // is filled in.
    EXPECT_EQ(vEnabled, (std::vector<bool>{iValidation == 3, true}));
  }
}

// A save job without a save location fails the data validator at every
// PSN_APPLY of a pop-up sheet, except the one right after the model's
// automatic colour event.
TEST(UIPopupTabManagerTest, OneApplyAfterTheAutomaticColourSkipsTheValidator) {
  // Sends the page three apply notifications and collects the answers. The automatic colour event
  // goes between the first and the second, and it must excuse just one apply: invalid, no error,
  // invalid.
  UiModelFixture oFixture;
  // Save is the default job type and no save location is given, which is the lasting fault the
  // validator reports.
  RuleSource oSource({{DM::FEAT_JOB_TYPE, {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_SAVE}}}, {},
                     {{DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SAVE}});
  DataModelManager& roModel = oFixture.Build({&oSource});
  const UITextRecord koText{0, 0, 10, 0, reinterpret_cast<UITextField>(u"Apply"), 0, 0};
  const UIControlRecord kaControls[] = {UIControlRecord{12, 1, &koText}};
  const UIMoleculeRecord kaMolecules[] = {UIMoleculeRecord{16, 0, 0, 1, 0, 0, 0, kaControls, 1, nullptr, 0, nullptr}};
  const UIColumnRecord kaColumns[] = {UIColumnRecord{kaMolecules, 1}};
  const UIContainerRecord koTab{902, reinterpret_cast<UITextField>(u"Apply"), u"", 200, 100, 7, 7, 0, kaColumns, 1,
                                nullptr, 0, nullptr, 0, nullptr, 0};
  const UIContainerData koTabData(&koTab);
  UIServices oServices;
  UIMessageManager oMessages;
  UIDataDrivenStringGenerator oStrings(&roModel, &oFixture.Loader(), &oFixture.Product());
  UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), &oStrings);
  const HINSTANCE khInstance =
      reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure)));
  UIPopupTabManager oSheet(&oServices, &oMessages, khInstance, &roModel, &oStrings, &oFixture.Product(), &oEvents,
                           UIMODE_DOCUMENT_PROPERTIES);
  oMessages.addPrimaryHandler(&oSheet);
  std::vector<HPROPSHEETPAGE> vPages(2, nullptr);
  PROPSHEETHEADERW oHeader{};
  oHeader.dwSize = PROPSHEETHEADERW_V2_SIZE;
  oHeader.dwFlags = PSH_NOAPPLYNOW;
  oHeader.hInstance = khInstance;
  oHeader.phpage = vPages.data();
  oHeader.nPages = static_cast<UINT>(oSheet.createPropertySheetPages(vPages.data(), {&koTabData}, roModel.GetFeatures(), nullptr));
  oHeader.pszCaption = u"Sheet";
  plat::DialogRobot robot;
  std::vector<LONG_PTR> vResults;
  robot.OnDialogShown([&](HWND hSheet, UINT uTemplate) {
    if (uTemplate != 0) return;
    // The page's own window takes the notification, and it is reached through the first tab. It is
    // null if no page was made.
    HWND hPage = oSheet.getTabs().empty() ? nullptr : oSheet.getTabs()[0]->getWindow();
    auto Apply = [&] {
      // As a sheet's Apply sends it: no OK.
      PSHNOTIFY oNotify{{hSheet, 0, static_cast<UINT>(PSN_APPLY)}, 0};
      // The result field is set to no error before each notification, so that a refusal left from
      // the call before cannot be read as the answer to this one.
      SetWindowLongPtrW(hPage, DWLP_MSGRESULT, PSNRET_NOERROR);
      SendMessageW(hPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&oNotify));
      // A dialog procedure returns the answer to a notification through this field and not through
      // the return value of SendMessageW, so it is read from the window afterwards.
      vResults.push_back(GetWindowLongPtrW(hPage, DWLP_MSGRESULT));
    };
    // The first call shows that the validator refuses at all. Without it, the accepted second call
    // might just mean that nothing was validated.
    Apply();
    roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_CUSTOM_AUTOMATIC_COLOR)));
    Apply();
    Apply();
    SendMessageW(hSheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  PropertySheetW(&oHeader);
  oMessages.removeLastPrimaryHandler();
  // The third answer is the important one: the exception is used up by a single apply and does not
  // switch the validator off for the sheet.
  EXPECT_EQ(vResults, (std::vector<LONG_PTR>{PSNRET_INVALID, PSNRET_NOERROR, PSNRET_INVALID}));
}

// A pop-up dialog hears the model's events for its own window: Restore
// Defaults puts its settings back (marking it changed unless the default
// saved settings are loaded), help opens its topic; when it opens it
// reports its count of invalid molecules. Events for another window leave
// it alone.
TEST(UIPopupDialogTest, ItRestoresItsDefaultsOpensItsHelpAndReportsItsValidity) {
  // Runs once without and once with the default saved settings loaded. The dialog behaves alike in
  // both; only whether it counts as changed after Restore Defaults must differ.
  for (bool fDefaultSettings : {false, true}) {
    SCOPED_TRACE(fDefaultSettings);
    UiModelFixture oFixture;
    // The help topic needs a real file on the disk, in the place that the help pattern gives for
    // the topic name db_job_name.
    const std::filesystem::path kHelpFile(plat::ToHostPath(u"C:\\Help\\db_job_name.htm"));
    std::filesystem::create_directories(kHelpFile.parent_path());
    std::ofstream(kHelpFile) << "<html></html>";
    RuleSource oSource(
        fDefaultSettings ? std::vector<RuleSource::Option>{{DM::FEAT_SAVED_SETTINGS, {7280}}}
                         : std::vector<RuleSource::Option>{},
        {DM::FEAT_HELP_PATH},
        fDefaultSettings ? std::map<int32_t, int32_t>{{DM::FEAT_SAVED_SETTINGS, 7280}}
                         : std::map<int32_t, int32_t>{},
        [](ListOfFeaturesRef& ro) {
          ro.GetStringFeature(FeatureId(DM::FEAT_HELP_PATH)).SetValue(CXString(u"C:\\Help\\%s.htm"));
          // The default that Restore Defaults has to bring back. It differs from the \"Report\"
          // set in the handler, so the two can be told apart.
          ro.GetStringFeature(FeatureId(DM::FEAT_JOB_NAME)).SetValue(CXString(u"Untitled"));
        });
    DataModelManager& roModel = oFixture.Build({&oSource});
    LauncherFixture oLaunch(oFixture, roModel);
    const UIEditRecord koEdit{100, 11, 40, 0, UIEditMolecule::EDIT_OPT_REQUIRED, UITextField{0}, nullptr, UITextField{0}, 0};
    const UIControlRecord kaControls[] = {
        UIControlRecord{9, static_cast<UIFeatureReference>(DM::FEAT_JOB_NAME), &koEdit}};
    const UIMoleculeRecord kaMolecules[] = {UIMoleculeRecord{41, 0, 0, 1, 0, 0, 0, kaControls, 1, nullptr, 0, nullptr}};
    const UIColumnRecord kaColumns[] = {UIColumnRecord{kaMolecules, 1}};
    const UIContainerRecord koRecord{903, reinterpret_cast<UITextField>(u"Job Name"), u"db_job_name", 200, 60, 7, 7, 0,
                                     kaColumns, 1, nullptr, 0, nullptr, 0, nullptr, 0};
    const UIContainerData koData(&koRecord);
    UIServices oServices;
    UIPopupDialogParams oParams{&roModel, nullptr, roModel.GetFeatures(), &oFixture.Product(), &koData,
                                &oLaunch.Events(), &oServices, nullptr, true, false, nullptr};
    UIPopupDialog oDialog(oParams);
    UIMessageManager oMessages;
    oMessages.addDialogHandler(&oDialog);
    const SettingIdentifier koJobName(DM::FEAT_JOB_NAME);
    // Clears launches recorded by earlier tests, so that the single entry expected at the end is
    // this dialog's help.
    plat::TakeShellExecutions();
    plat::DialogRobot robot;
    std::u16string strAfterOther, strAfterDefault;
    int iValidationUpdates = 0;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      // Taken at the very start of the handler, so it holds only what was sent while the dialog
      // was opening.
      iValidationUpdates = oFixture.Events().Count(21025);
      roModel.GetStringFeature(koJobName).SetValue(CXString(u"Report"));
      // A made-up handle that stands for some other window; it is compared and not used as a
      // window.
      const HWND khOther = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x4711));
      // Both events are sent for the other window first. The name must still be \"Report\" after
      // that, which would be impossible to see once the dialog's own restore has run.
      roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_DEFAULT), khOther));
      roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_HELP), khOther));
      strAfterOther = recordedreports::Str(JobName(roModel));
      roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_DEFAULT), hDlg));
      roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_HELP), hDlg));
      strAfterDefault = recordedreports::Str(JobName(roModel));
      // Command 1000 closes the dialog as OK without running its onOk, so the changed flag read
      // afterwards comes from the restore and from nothing that OK did.
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, 1);
    });
    UIDialogProcedureParams oProcedure{&oMessages, 903};
    DialogBoxParamW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                    MAKEINTRESOURCEW(101), nullptr, DialogProcedure, reinterpret_cast<LPARAM>(&oProcedure));
    oMessages.removeLastDialogHandler();
    EXPECT_GE(iValidationUpdates, 1) << "the dialog told its validity when it opened";
    EXPECT_EQ(strAfterOther, u"Report") << "another window's defaults are not this dialog's";
    EXPECT_EQ(strAfterDefault, u"Untitled");
    // The restore marks the dialog changed in the first round. In the second, saved settings 7280
    // are loaded, and going back to the defaults is then no change.
    EXPECT_EQ(oDialog.isChanged(), !fDefaultSettings);
    const std::vector<plat::ShellExecution> v = plat::TakeShellExecutions();
    ASSERT_EQ(v.size(), 1u) << "help once, for this dialog only";
    EXPECT_EQ(v[0].strFile, u"C:\\Help\\db_job_name.htm");
  }
}

// Dialog 319 needs the product's consent in its map data and must not have been turned off by the
// user. A setting that the model does not support counts as not turned off, so the warning still
// shows.
TEST(UIPopupLauncherTest, TheEnvelopeWarningShowsOnlyWhenTheProductAsksAndTheUserDidNotTurnItOff) {
  struct Case {
    const char* pszName;
    const char16_t* pszMapData;
    int iOff;  // -1: the setting is not supported
    int iShown;
  } const kaCases[] = {
      {"product asks, setting off", u"SHOWWARNINGDIALOG=yes;", 0, 1},
      {"product asks, setting unsupported", u"SHOWWARNINGDIALOG=yes;", -1, 1},
      {"product asks, the user turned it off", u"SHOWWARNINGDIALOG=yes;", 1, 0},
      {"product does not ask", u"SHOWWARNINGDIALOG=no;", 0, 0},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    MappedProduct oProduct(k.pszMapData);
    RuleSource oSource({},
                       k.iOff >= 0 ? std::vector<int32_t>{DM::FEAT_DO_NOT_SHOW_AGAIN_ENVELOPE_WARNING}
                                   : std::vector<int32_t>{},
                       {}, [&](ListOfFeaturesRef& ro) {
                         // The boolean is set only where it is supported; with -1 it is missing
                         // from the model altogether, which is a different case from being false.
                         if (k.iOff >= 0)
                           ro.GetBooleanFeature(FeatureId(DM::FEAT_DO_NOT_SHOW_AGAIN_ENVELOPE_WARNING))
                               .SetValue(k.iOff == 1);
                       });
    DataModelManager& roModel = oFixture.Build({&oSource});
    LauncherFixture oLaunch(oFixture, roModel, &oProduct.Product());
    plat::DialogRobot robot;
    int iShown = 0;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      ++iShown;
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, 1);
    });
    // The result follows from whether the dialog was shown, as the robot confirms every one with
    // OK: no dialog means false.
    EXPECT_EQ(oLaunch.Launcher().doLaunchDialog(319, roModel.GetFeatures(), nullptr, nullptr), k.iShown == 1);
    EXPECT_EQ(iShown, k.iShown);
  }
}

// The launch returns false in all three rows, but for different reasons. Without data from the
// device a message is shown if the caller asked for reports. With a connected device but no
// monitor program there is no message, even though the caller asked.
TEST(UIEventProcessorActionsTest, WithoutAConnectedDeviceTheMonitorStartsNothingAndSaysSoOnlyWhenAsked) {
  struct Case {
    const char* pszName;
    int32_t iConnection;
    bool fReport;
    int iBoxes;
  } const kaCases[] = {
      {"connected without data, asked", 8201, true, 1},
      {"disconnected, not asked", 8203, false, 0},
      {"connected with data, no monitor program for the printer", 8202, true, 0},
  };
  HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    RuleSource oSource = StandardSource({{DM::FEAT_DEVICE_CONNECTION, k.iConnection}});
    DataModelManager& roModel = oFixture.Build({&oSource});
    UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
    // Made anew in each round, so its list holds this row's boxes alone.
    BoxRecorder oBoxes;
    EXPECT_FALSE(oEvents.launchTrackwell(hParent, k.fReport));
    ASSERT_EQ(oBoxes.Boxes().size(), size_t(k.iBoxes));
    if (k.iBoxes == 1) {
      const plat::MessageBoxRequest& kr = oBoxes.Boxes()[0];
      // Text and caption are compared with the library's entries by number. The box must also
      // belong to the window passed in, so that it appears over its caller.
      EXPECT_EQ(kr.strText, TextOf(3020));
      EXPECT_EQ(kr.strCaption, TextOf(3353));
      EXPECT_EQ(kr.hwndOwner, hParent);
      // The type word also carries other flags, so icon and button bits are masked out first.
      // Plain MB_OK means an OK button with no icon.
      EXPECT_EQ(kr.uType & (MB_ICONMASK | MB_TYPEMASK), UINT(MB_OK));
    }
  }
  DestroyWindow(hParent);
}

// Connected with data, the monitor program of the printer's driver starts
// with the printer name, "/s ", an empty argument and the device address;
// no shell reads the line, so a quote or a command in the printer name
// stays text. A recorder script stands in for the monitor.
TEST(UIEventProcessorActionsTest, TheMonitorStartsWithThePrinterAndTheDeviceAddress) {
  UiModelFixture oFixture;
  const std::filesystem::path kpathMonitor(plat::ToHostPath(u"C:\\D\\mondesk.exe"));
  const std::string kstrRecord = kpathMonitor.parent_path().string() + "/monitor-record.txt";
  const std::string kstrPwned = kpathMonitor.parent_path().string() + "/pwned";
  std::filesystem::create_directories(kpathMonitor.parent_path());
  // A small shell script that writes each argument in square brackets and closes with a line
  // break. The brackets make an empty argument visible as [], and the line break shows that the
  // script has finished.
  std::ofstream(kpathMonitor) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> '" << kstrRecord
                              << "'; done\necho >> '" << kstrRecord << "'\n";
  // The file has to be executable, or the host could not start it as a program.
  std::filesystem::permissions(kpathMonitor, std::filesystem::perms::owner_all);
  // The name contains quotes and a $(touch ...) expression. Should a shell read the line, the
  // expression would create the file kstrPwned, whose absence is checked at the end.
  const std::u16string kstrPrinter =
      u"Office \"2\" $(touch " + recordedreports::Str(CXString(kstrPwned.c_str())) + u")";
  // An administrator installs the printer; the user starts the monitor.
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
  ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Monitor Test Driver", u"C:\\D\\core.dll", u"C:\\D\\mondesk.exe"));
  // The driver added before names the program to start, and the printer is linked to it by the
  // driver's name. Both are made under the administrator's account, and the user's account is set
  // again directly afterwards.
  HANDLE hPrinter = ordantest::AddTestPrinter(kstrPrinter.c_str(), u"LPT1:", u"Monitor Test Driver");
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", false));
  ASSERT_NE(hPrinter, nullptr);
  RuleSource oSource({{DM::FEAT_DEVICE_CONNECTION, {8200, 8201, 8202, 8203}}},
                     {DM::FEAT_KVND_PRINTER_NAME, 257}, {{DM::FEAT_DEVICE_CONNECTION, 8202}},
                     [&](ListOfFeaturesRef& ro) {
                       ro.GetStringFeature(FeatureId(DM::FEAT_DEVICE_BIDI_IP_ADDRESS))
                           .SetValue(CXString(u"fe80::7"));
                     });
  DataModelManager& roModel = oFixture.Build({&oSource});
  // The printer's name is a name value of its own, made at run time.
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME))
      .SetValue(ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_KVND_PRINTER_NAME),
                                                  CXString(kstrPrinter.c_str())),
                true, false);
  UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
  BoxRecorder oBoxes;
  // The monitor starts in the user's documents folder, which a user has.
  CXString csDocuments;
  ASSERT_TRUE(MiscRoutines().GetCSIDLPath(csDocuments, 5));
  // Created here, since a fresh test environment need not contain it and the monitor is started
  // from it.
  std::filesystem::create_directories(plat::ToHostPath(csDocuments.GetLpcwstr()));
  // The call returns when the program has been started, not when it has ended, so the record may
  // not exist yet.
  EXPECT_TRUE(oEvents.launchTrackwell(nullptr, true));
  std::string strRecord;
  // Reads the record again and again until it holds a line break. A file that is missing or half
  // written simply leads to another try.
  ordantest::WaitForWork([&] {
    std::ifstream in(kstrRecord);
    strRecord.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return strRecord.find('\n') != std::string::npos;
  });
  ASSERT_NE(strRecord.find('\n'), std::string::npos) << "the monitor was started";
  // The whole line is compared, so number, order and text of the arguments are all fixed: the name
  // with its quotes and its expression unchanged, \"/s \" with its blank, the empty one and the
  // address.
  EXPECT_EQ(strRecord, "[Office \"2\" $(touch " + kstrPwned + ")][/s ][][fe80::7]\n");
  EXPECT_FALSE(std::filesystem::exists(kstrPwned));
  EXPECT_TRUE(oBoxes.Boxes().empty());
  ClosePrinter(hPrinter);
}

// An update needs the device's id. If the feature is missing, empty or filled with blanks, the
// result must be the same: one warning and no port change.
TEST(UIEventProcessorActionsTest, AnUpdateWithoutADeviceIdOnAnotherProductIsRefusedWithAWarning) {
  struct Case {
    const char* pszName;
    bool fSupported;
    const char16_t* pszObjectId;
  } const kaCases[] = {
      {"the id unsupported", false, u""},
      {"the id blank", true, u""},
      {"the id only blanks", true, u"   "},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture;
    RuleSource oSource(
        {}, k.fSupported ? std::vector<int32_t>{DM::FEAT_SYS_OBJ_ID} : std::vector<int32_t>{}, {},
        [&](ListOfFeaturesRef& ro) {
          // Where the feature is not supported there is nothing to set; the other rows set it to
          // their text, even if that is empty.
          if (k.fSupported)
            ro.GetStringFeature(FeatureId(DM::FEAT_SYS_OBJ_ID)).SetValue(CXString(k.pszObjectId));
        });
    DataModelManager& roModel = oFixture.Build({&oSource});
    UIEventProcessor oEvents(nullptr, &roModel, &oFixture.Product(), nullptr);
    BoxRecorder oBoxes;
    oEvents.displayDCPUpdate(nullptr);
    ASSERT_EQ(oBoxes.Boxes().size(), 1u);
    EXPECT_EQ(oBoxes.Boxes()[0].strText, TextOf(1430));
    EXPECT_EQ(oBoxes.Boxes()[0].strCaption, TextOf(1177));
    // The icon bits alone are compared: a warning sign here, where a successful update shows the
    // information sign.
    EXPECT_EQ(oBoxes.Boxes()[0].uType & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(oFixture.Events().Count(21194), 0) << "no port change without an update";
  }
}

// With the device's id and a repository holding a newer pack of the
// printer's product, the update installs it: text 2569, the port change
// 21194 once. Without a newer pack nothing more is said or sent.
TEST(UIEventProcessorActionsTest, AnInstalledUpdateIsReportedAndChangesThePort) {
  const char16_t kszDevice[] = u"1.3.6.1.4.1.253.8.62.1.20.4.1.2.7";
  // The two rounds differ only in whether the repository holds the pack. The second shows that a
  // complete repository with nothing newer in it ends silently.
  for (bool fNewer : {true, false}) {
    SCOPED_TRACE(fNewer);
    UiModelFixture oFixture;
    // An administrator installs the printer and the machine's repository.
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.gpd", u"C:\\D\\libtoolbase.so"));
    HANDLE hPrinter = ordantest::AddTestPrinter(u"Update Printer", u"LPT1:");
    ASSERT_NE(hPrinter, nullptr);
    // Two values that mark the printer as fully installed and name its product. TST is the same id
    // that the mapping file and the folder in the pack use.
    for (const auto& kr : {std::pair<const char16_t*, const char16_t*>{u"xInstallCompleted", u"yes"}, {u"xProdUID", u"TST"}}) {
      const std::u16string kstr = kr.second;
      // The size is in bytes and includes the closing zero: \"TST\" has three characters, so (3 +
      // 1) * 2 gives 8.
      ASSERT_EQ(0u, SetPrinterDataExW(hPrinter, u"PrinterDriverData", kr.first, REG_SZ,
                                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstr.c_str())),
                                      DWORD((kstr.size() + 1) * 2)));
    }
    const std::string kstrRepository = plat::ToHostPath(u"C:\\DcpRepository");
    std::filesystem::create_directories(kstrRepository);
    // The mapping holds a shorter id than the device reports. It ends in .20, while the device's
    // id goes on with .4.1.2.7, so the two have to be matched by their common beginning.
    std::ofstream(kstrRepository + "/Ordan_Product_Mapping.xml")
        << "<?xml version=\"1.0\"?><Mapping><Product productId=\"TST\"><SystemObjectId>1.3.6.1.4.1.253.8.62.1.20"
           "</SystemObjectId></Product></Mapping>";
    if (fNewer) {
      // A pack as the maker builds it: V5.0/TST/DCPVersion.txt, by gcab.
      const std::string kstrPack = kstrRepository + "/pack";
      std::filesystem::create_directories(kstrPack + "/V5.0/TST");
      std::ofstream(kstrPack + "/V5.0/TST/DCPVersion.txt") << "2.0.0.0";
      const std::string kstrCommand = "cd '" + kstrPack + "' && gcab -c -z '" + kstrRepository +
                                      "/TST_5.3_2.0.0.0.cab' V5.0/TST/DCPVersion.txt >/dev/null 2>&1";
      // Needs the gcab program on the host. Its output is thrown away, so the exit code is the
      // only sign of a failure.
      ASSERT_EQ(0, std::system(kstrCommand.c_str()));
      // The unpacked folder goes, so that the cabinet file is the only pack the update can find.
      std::filesystem::remove_all(kstrPack);
    }
    ASSERT_TRUE(ordantest::SetPackRepository(u"C:\\DcpRepository"));
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", false));
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    // The entry is stored under the printer's name, and the product is then made from the handle
    // of that printer and this model name. It must be in the table before ProductData is built.
    ProductData::m_oProductMappings[CXString(u"Update Printer")].emplace_back(
        CXString(u"Ordan Update Test"), CXString(u"FAMPATH=TST;DCPVERSION=1.0.0.0;"));
    ProductData oProduct(hPrinter, CXString(u"Ordan Update Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    // If the product was not recognised there would be nothing to update, and the round without a
    // newer pack would pass for the wrong reason.
    ASSERT_TRUE(oProduct.IsValidated());
    RuleSource oSource({}, {DM::FEAT_SYS_OBJ_ID}, {}, [&](ListOfFeaturesRef& ro) {
      ro.GetStringFeature(FeatureId(DM::FEAT_SYS_OBJ_ID)).SetValue(CXString(kszDevice));
    });
    DataModelManager& roModel = oFixture.Build({&oSource});
    UIEventProcessor oEvents(nullptr, &roModel, &oProduct, nullptr);
    BoxRecorder oBoxes;
    {
      // The pack lands in the driver folder, which only an administrator writes.
      plat::Identity::ThreadScope oAdministrator(plat::Identity::Account(u"tester", true));
      // The administrator's identity is held for this one call by the scope around it and is
      // dropped at the closing brace, before the results are checked.
      oEvents.displayDCPUpdate(nullptr);
    }
    if (fNewer) {
      ASSERT_EQ(oBoxes.Boxes().size(), 1u);
      EXPECT_EQ(oBoxes.Boxes()[0].strText, TextOf(2569));
      EXPECT_EQ(oBoxes.Boxes()[0].strCaption, TextOf(1177));
      EXPECT_EQ(oBoxes.Boxes()[0].uType & MB_ICONMASK, UINT(MB_ICONINFORMATION));
      std::ifstream in(plat::ToHostPath(oProduct.GetPublicDCPFolderPath(true).GetLpcwstr()) + "/TST/DCPVersion.txt");
      const std::string kstrInstalled((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(kstrInstalled, "2.0.0.0");
    } else {
      EXPECT_TRUE(oBoxes.Boxes().empty());
    }
    // One port change after an installed pack and none without. Each round has its own fixture, so
    // the count starts from nothing.
    EXPECT_EQ(oFixture.Events().Count(21194), fNewer ? 1 : 0);
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ClosePrinter(hPrinter);
  }
}

// The check asks the printer's own product: a sheet opened for another
// model on a printer of the product updated without a device id is not refused.
TEST(UIEventProcessorActionsTest, AnUpdateWithoutADeviceIdAsksThePrintersOwnProduct) {
  // The sheet's product and the printer's own product are made to differ on purpose: the map data
  // says TST while the printer's stored id is upd0. The refusal of an update without a device id
  // must go by the printer's own.
  UiModelFixture oFixture;
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
  ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.gpd", u"C:\\D\\libtoolbase.so"));
  HANDLE hPrinter = ordantest::AddTestPrinter(u"Own Product Printer", u"LPT1:");
  ASSERT_NE(hPrinter, nullptr);
  // The same two values as in the test before, but with upd0 as the product, stored with the
  // printer itself.
  for (const auto& kr : {std::pair<const char16_t*, const char16_t*>{u"xInstallCompleted", u"yes"}, {u"xProdUID", u"upd0"}}) {
    const std::u16string kstr = kr.second;
    ASSERT_EQ(0u, SetPrinterDataExW(hPrinter, u"PrinterDriverData", kr.first, REG_SZ,
                                    reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstr.c_str())),
                                    DWORD((kstr.size() + 1) * 2)));
  }
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", false));
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_oProductMappings[CXString(u"Own Product Printer")].emplace_back(
      CXString(u"Ordan Other Model"), CXString(u"FAMPATH=TST;DCPVERSION=1.0.0.0;"));
  ProductData oSheetProduct(hPrinter, CXString(u"Ordan Other Model"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  // Confirms that the sheet's product really answers TST, ignoring case. Were it upd0 as well, the
  // test could not tell which of the two was asked.
  ASSERT_EQ(oSheetProduct.GetPrinterProductUniqueId().CompareNoCase(u"TST"), 0);
  RuleSource oSource({}, {DM::FEAT_SYS_OBJ_ID}, {}, [&](ListOfFeaturesRef& ro) {
    ro.GetStringFeature(FeatureId(DM::FEAT_SYS_OBJ_ID)).SetValue(CXString(u""));
  });
  DataModelManager& roModel = oFixture.Build({&oSource});
  UIEventProcessor oEvents(nullptr, &roModel, &oSheetProduct, nullptr);
  BoxRecorder oBoxes;
  oEvents.displayDCPUpdate(nullptr);
  // Other messages are allowed, as the update finds nothing to install here; only the refusal with
  // text 1430 must be absent.
  for (const auto& kr : oBoxes.Boxes()) EXPECT_NE(kr.strText, TextOf(1430));
  EXPECT_EQ(oFixture.Events().Count(21194), 0) << "nothing was installed";
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ClosePrinter(hPrinter);
}

}  // namespace

#include "UiListView.h"

namespace {

// The named-paper summary (50) shows the papers of the user's list in its
// list view, a column per shown property, with the user list's buttons.
TEST(UINamedPaperSummaryDialogTest, TheSummaryShowsTheUsersPapersInItsList) {
  // Opens the summary over two papers, reads the list view's columns and rows, and then deletes
  // the selected paper with the Delete button. The order in the list, the visible buttons and the
  // papers left in the model are all checked.
  UiModelFixture oFixture(
      DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
      {DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_MEDIA});
  UserPaperSource oPapers;
  DataModelManager& roModel = oFixture.Build({&oPapers});
  // The printer's list is chosen first and the user's list after it, so the second setting is a
  // real change whichever list was active at the start.
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
      .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), true, false);
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
      .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER), true, false);
  NamedPaperServices& roServices = roModel.GetNamedPaperServices();
  roServices.GetNamedPaperItemList();
  // Added in the order beta, alpha, while the list is expected to show alpha, beta. The list must
  // therefore sort by name and not keep the order of entry.
  AddUserPaper(roModel, 0, u"beta");
  AddUserPaper(roModel, 1, u"alpha");
  LauncherFixture oLaunch(oFixture, roModel);
  plat::DialogRobot robot;
  std::vector<std::u16string> vNames;
  int iLists = 0, iColumns = 0, iButtons = 0, iRowsAfterDelete = -1;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    const std::vector<HWND> vLists = ordantest::ChildWindowsOfClass(hDlg, u"SysListView32");
    iLists = static_cast<int>(vLists.size());
    if (iLists == 1) {
      LVCOLUMNW column{};
      column.mask = LVCF_WIDTH;
      // There is no message that asks a list view for its number of columns directly, so the
      // columns are requested one after another until the request fails. Asking for the width
      // alone needs no text buffer.
      while (SendMessageW(vLists[0], LVM_GETCOLUMNW, static_cast<WPARAM>(iColumns), reinterpret_cast<LPARAM>(&column)) != 0)
        ++iColumns;
      const int kcRows = static_cast<int>(SendMessageW(vLists[0], LVM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < kcRows; ++i) {
        WCHAR sz[64] = {};
        LVITEMW item{};
        item.pszText = sz;
        item.cchTextMax = 64;
        // The row goes in the first parameter; the zeroed item leaves the sub-item at 0, which is
        // the first column with the paper's name. The list view writes the text into sz.
        SendMessageW(vLists[0], LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        vNames.emplace_back(sz);
      }
    }
    // The user's list has its buttons; Delete removes the selected paper.
    const std::vector<HWND> vButtons = ordantest::ChildWindowsOfClass(hDlg, u"Button");
    HWND hDelete = nullptr;
    for (HWND h : vButtons) {
      const std::u16string kstr = robot.Text(h);
      // Hidden buttons do not count. With the user's list active all four have to be visible.
      if ((kstr == u"New..." || kstr == u"Copy..." || kstr == u"Edit..." || kstr == u"Delete") && IsWindowVisible(h))
        ++iButtons;
      if (kstr == u"Delete") hDelete = h;
    }
    if (iLists == 1 && hDelete != nullptr) {
      // The mask says which state bits are meant and the state gives their new values; both are
      // needed to select a row. Row 0 is alpha, because the list is sorted.
      LVITEMW item{};
      item.stateMask = LVIS_SELECTED;
      item.state = LVIS_SELECTED;
      SendMessageW(vLists[0], LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
      // The command a button sends to its dialog when clicked: its id in the low word and its
      // window as the last parameter.
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hDelete), BN_CLICKED), reinterpret_cast<LPARAM>(hDelete));
      iRowsAfterDelete = static_cast<int>(SendMessageW(vLists[0], LVM_GETITEMCOUNT, 0, 0));
    }
    CancelDialog(hDlg, 0);
  });
  // True although the handler cancels, as a summary ends as OK whichever way it is left. The
  // deletion is therefore kept.
  EXPECT_TRUE(oLaunch.Launcher().doLaunchDialog(50, roModel.GetFeatures(), nullptr, nullptr));
  EXPECT_EQ(iButtons, 4);
  EXPECT_EQ(iRowsAfterDelete, 1);
  // The model agrees with the list: the paper that was selected is gone and the other one remains.
  EXPECT_EQ(roServices.FindUserDefinedPaper(PaperName(u"alpha")), nullptr);
  EXPECT_NE(roServices.FindUserDefinedPaper(PaperName(u"beta")), nullptr);
  EXPECT_EQ(iLists, 1);
  EXPECT_GE(iColumns, 1) << "the name column at least";
  EXPECT_EQ(vNames, (std::vector<std::u16string>{u"alpha", u"beta"}));
}

}  // namespace

namespace {

// A summary dialog's list view and its buttons, in creation order.
void FindListAndButtons(HWND hDlg, HWND& rhList, std::vector<HWND>& rvButtons) {
  // The callback of EnumChildWindows cannot capture anything, so the two results travel as
  // pointers in a small struct through the LPARAM. The struct is a local, which is fine since the
  // enumeration ends before this function returns.
  struct Found {
    HWND* phList;
    std::vector<HWND>* pvButtons;
  } oFound{&rhList, &rvButtons};
  EnumChildWindows(
      hDlg,
      [](HWND h, LPARAM l) -> BOOL {
        auto* p = reinterpret_cast<Found*>(l);
        WCHAR sz[32] = {};
        GetClassNameW(h, sz, 32);
        // The handle is left as it was if there is no list view, so callers start with null and
        // test for it. Buttons are added to the vector without clearing it and include hidden
        // ones.
        if (std::u16string(sz) == u"SysListView32") *p->phList = h;
        if (std::u16string(sz) == u"Button") p->pvButtons->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&oFound));
}

// The summary's New, Edit and Copy buttons open their paper dialogs over it
// (52, 53, 54), Edit and Copy only with one paper selected; a cancelled
// dialog leaves the list as it was.
TEST(UINamedPaperSummaryDialogTest, NewEditAndCopyOpenTheirPaperDialogsOverTheSummary) {
  // One handler serves four windows. The summary is told by its caption; every other dialog is
  // noted and cancelled. Since the buttons open modal dialogs, the handler is entered again from
  // within each click.
  UiModelFixture oFixture(
      DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
      {DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_MEDIA});
  UserPaperSource oPapers;
  DataModelManager& roModel = oFixture.Build({&oPapers});
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
      .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), true, false);
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
      .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER), true, false);
  NamedPaperServices& roServices = roModel.GetNamedPaperServices();
  AddUserPaper(roModel, 0, u"alpha");
  AddUserPaper(roModel, 1, u"beta");
  LauncherFixture oLaunch(oFixture, roModel);
  plat::DialogRobot robot;
  std::vector<std::u16string> vOpened;
  int cRowsAfter = -1;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    const std::u16string kstrCaption = robot.Text(hDlg);
    if (kstrCaption != u"Named Papers") {
      vOpened.push_back(kstrCaption);
      // The inner dialog must be closed before the handler returns to the outer click, or the next
      // button of the summary could not be pressed.
      CancelDialog(hDlg, IDCANCEL);
      return;
    }
    HWND hList = nullptr;
    std::vector<HWND> vButtons;
    FindListAndButtons(hDlg, hList, vButtons);
    // Presses the first visible button with this text, as a hidden one may carry the same text. A
    // missing button is reported as a failure but the handler goes on, so that the summary still
    // gets closed.
    auto Click = [&](const char16_t* psz) {
      for (HWND h : vButtons)
        if (robot.Text(h) == psz && IsWindowVisible(h)) {
          SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
          return;
        }
      ADD_FAILURE() << "no button " << ordantest::Narrow(psz);
    };
    // Edit and Copy need a selected paper, so the first row is selected before the clicks. Each
    // dialog is cancelled, so the selection is expected to last for all three.
    if (hList != nullptr) {
      LVITEMW item{};
      item.stateMask = LVIS_SELECTED;
      item.state = LVIS_SELECTED;
      SendMessageW(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    }
    // The order of the clicks is the order expected in vOpened. An Edit or Copy that refused to
    // open would leave a gap there.
    for (const char16_t* psz : {u"New...", u"Edit...", u"Copy..."}) Click(psz);
    if (hList != nullptr) cRowsAfter = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
    CancelDialog(hDlg, 0);
  });
  EXPECT_TRUE(oLaunch.Launcher().doLaunchDialog(50, roModel.GetFeatures(), nullptr, nullptr));
  EXPECT_EQ(vOpened, (std::vector<std::u16string>{u"New Paper", u"Edit Paper", u"Copy Paper"}));
  EXPECT_EQ(cRowsAfter, 2) << "cancelled dialogs change no paper";
  EXPECT_NE(roServices.FindUserDefinedPaper(PaperName(u"alpha")), nullptr);
  EXPECT_NE(roServices.FindUserDefinedPaper(PaperName(u"beta")), nullptr);
}

}  // namespace

namespace {

// The user's papers and a job paper named by its key.
class UserAndJobPaperSource : public UserPaperSource {
 public:
  // Adds to the user's list a media collection at the root whose key takes free text, so that a
  // test can put a paper of its own into the job.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    UserPaperSource::IntegrateSourceData(ro);
    FeatureIdList o;
    o.AddFeature(DM::FEAT_MEDIA_KEY);
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                                                        o, true);
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(
        SettingIdentifier(DM::FEAT_MEDIA_COL), o, true);
  }
};

// Once armed, a change of the edit area changes the filter (to one every
// paper passes), which makes the summary refill its list.
class SaveRefillsTheList : public IObserver {
 public:
  // Keeps a reference to the model; the test registers and unregisters the observer itself.
  explicit SaveRefillsTheList(DataModelManager& ro) : m_ro(ro) {}
  void ProcessNotification(const INotification&, unsigned int) override {
    // Does nothing until it is armed, so the changes made while the test sets things up are not
    // counted. The second flag stops a notification caused by its own change of the filter from
    // starting another round.
    if (!fArmed || m_fInside) return;
    m_fInside = true;
    // The letter alternates between \"A\" and \"a\", because setting the same text again might be
    // no change and cause no refill. All three paper names contain the letter.
    m_ro.GetStringFeature(SettingIdentifier(DataModelIds::FEAT_PRIV_UI_NAMED_PAPER_FILTER)).SetValue(CXString(cRefills % 2 == 0 ? u"A" : u"a"));
    ++cRefills;
    m_fInside = false;
  }
  bool fArmed = false;
  int cRefills = 0;

 private:
  DataModelManager& m_ro;
  bool m_fInside = false;
};

// OK of the Edit dialog replaces the paper the user chose to edit: the
// paper saved from the edit area joins the list, the chosen one goes, and
// no other paper is touched - also when the list is refilled by the save
// and its selection moves to the job's paper.
TEST(UINamedPaperSummaryDialogTest, EditOkReplacesThePaperThatWasEditedAndNoOther) {
  // The rows vary which paper is edited, which one is in the job and whether another goes
  // meanwhile. In the third, deleting alpha moves beta up from row 1 to row 0, so a dialog that
  // remembered the row number would remove gamma instead.
  struct Case {
    const char* pszName;
    const char16_t* pszJobPaper;  // none: no paper in the job
    int iRow;                     // the paper edited (alpha, beta, gamma)
    const char16_t* pszGone;      // a paper the dialog deletes meanwhile (its replace question)
    std::vector<std::u16string> vKept;
  } const kCases[] = {
      {"alpha, no paper in the job", nullptr, 0, nullptr, {u"beta", u"gamma"}},
      {"alpha, gamma in the job", u"gamma", 0, nullptr, {u"beta", u"gamma"}},
      {"beta after alpha went, gamma in the job", u"gamma", 1, u"alpha", {u"gamma"}},
      {"gamma in the job edited itself", u"gamma", 2, nullptr, {u"alpha", u"beta"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                            {DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME,
                             DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_PRIV_UI_NAMED_PAPER_FILTER});
    UserAndJobPaperSource oPapers;
    DataModelManager& roModel = oFixture.Build({&oPapers});
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
        .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), true, false);
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
        .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER), true, false);
    NamedPaperServices& roServices = roModel.GetNamedPaperServices();
    AddUserPaper(roModel, 0, u"alpha");
    AddUserPaper(roModel, 1, u"beta");
    AddUserPaper(roModel, 2, u"gamma");
    // Puts a paper into the job by its key. Where there is one, a refilled list may select it, and
    // the test makes sure that the edited paper is replaced and not this one.
    if (k.pszJobPaper != nullptr) {
      const SettingIdentifier koJobKey(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY);
      ASSERT_TRUE(roModel.IsFeatureSupported(koJobKey, true));
      roModel.GetOptionFeature(koJobKey).SetValue(
          ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_KEY), CXString(k.pszJobPaper)), true,
          false);
    }
    LauncherFixture oLaunch(oFixture, roModel);
    // The save empties the edit area; that change refills the list here.
    SaveRefillsTheList oRefill(roModel);
    const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
    // Watches the edit area in the current settings. The same instance, setting and priority are
    // given again when the observer is taken off.
    roModel.RegisterObserver(oRefill, koCurrent, SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL),
                             DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    plat::DialogRobot robot;
    std::vector<std::u16string> vOpened;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      const std::u16string kstrCaption = robot.Text(hDlg);
      if (kstrCaption != u"Named Papers") {
        vOpened.push_back(kstrCaption);
        // Armed once the edit dialog is open, so that the refill is caused by what its OK does to
        // the edit area.
        oRefill.fArmed = true;
        // Stands for a replace question answered with yes: another paper leaves the list after the
        // summary has noted which one is being edited.
        if (k.pszGone != nullptr) roServices.DeleteItem(roServices.FindUserDefinedPaper(PaperName(k.pszGone)));
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        if (IsWindowVisible(hDlg)) EndDialog(hDlg, IDOK);
        return;
      }
      HWND hList = nullptr, hEdit = nullptr;
      // A struct for the callback, as in FindListAndButtons, but it also needs the robot to read
      // the button's text.
      struct Found {
        HWND* phList;
        HWND* phEdit;
        plat::DialogRobot* pRobot;
      } oFound{&hList, &hEdit, &robot};
      EnumChildWindows(
          hDlg,
          [](HWND h, LPARAM l) -> BOOL {
            auto* p = reinterpret_cast<Found*>(l);
            WCHAR sz[32] = {};
            GetClassNameW(h, sz, 32);
            if (std::u16string(sz) == u"SysListView32") *p->phList = h;
            if (std::u16string(sz) == u"Button" && p->pRobot->Text(h) == u"Edit..." && IsWindowVisible(h)) *p->phEdit = h;
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&oFound));
      // In this lambda a failed assertion only leaves the handler, not the test.
      ASSERT_NE(hList, nullptr);
      ASSERT_NE(hEdit, nullptr);
      LVITEMW item{};
      item.stateMask = LVIS_SELECTED;
      // Row -1 addresses all rows. With the state still 0 this clears every selection, so that
      // exactly one paper is selected after the next call; Edit needs a single one.
      SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
      item.state = LVIS_SELECTED;
      SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(k.iRow), reinterpret_cast<LPARAM>(&item));
      // The click returns after the edit dialog has been confirmed and the paper replaced, so the
      // summary is cancelled only when all is done.
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hEdit), BN_CLICKED), reinterpret_cast<LPARAM>(hEdit));
      CancelDialog(hDlg, 0);
    });
    EXPECT_TRUE(oLaunch.Launcher().doLaunchDialog(50, roModel.GetFeatures(), nullptr, nullptr));
    EXPECT_EQ(vOpened, std::vector<std::u16string>{u"Edit Paper"});
    // Looks at each of the three names and expects it to be present exactly if it is in the row's
    // list. The edited paper is never in that list, nor is the one deleted meanwhile.
    for (const char16_t* psz : {u"alpha", u"beta", u"gamma"})
      EXPECT_EQ(roServices.FindUserDefinedPaper(PaperName(psz)) != nullptr,
                std::find(k.vKept.begin(), k.vKept.end(), std::u16string(psz)) != k.vKept.end())
          << ordantest::Narrow(psz);
    EXPECT_GT(oRefill.cRefills, 0) << "the list was refilled by the save";
    // The observer is a local of this round and the model holds a reference to it, so it has to be
    // taken off before it goes.
    roModel.UnregisterObserver(oRefill, koCurrent, SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL),
                               DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

}  // namespace

namespace {

// The edit area offers a colour, a type and a weight (the type under the
// effective collection); the user list as before.
class EditAreaSource : public UserPaperSource {
 public:
  // Extends the user's list by the area in which a paper is edited. Colour and weight lie in its
  // media collection, while the type lies in the media collection inside the effective one, so the
  // dialogs have to look in both places.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    UserPaperSource::IntegrateSourceData(ro);
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    auto List = [](std::initializer_list<int32_t> k) {
      FeatureIdList o;
      for (int32_t i : k) o.AddFeature(F(i));
      return o;
    };
    // Turns numbers into the option values that the capability call takes, in the order given; the
    // boxes of the dialogs list them in that order.
    auto Values = [](std::initializer_list<int32_t> k) {
      std::vector<ValueId> v;
      for (int32_t i : k) v.push_back(ValueId(V(i)));
      return v;
    };
    const SettingIdentifier koArea(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
    const SettingIdentifier koMedia(koArea, DM::FEAT_MEDIA_COL);
    // Three steps deep: the edit area, its effective collection and the media collection in that.
    // It ends in the same feature as koMedia but is a different setting.
    const SettingIdentifier koEffective(SettingIdentifier(koArea, DM::FEAT_EFFECTIVE_COL),
                                        DM::FEAT_MEDIA_COL);
    roCaps.AddListOfFeaturesSupportedCapability(
        koArea,
        List({DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}), true);
    // The type is not listed here on purpose. It is offered under the effective collection alone,
    // and a box for it must appear all the same.
    roCaps.AddListOfFeaturesSupportedCapability(
        koMedia, List({DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_WEIGHT_OPTION}), true);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(koArea, DM::FEAT_EFFECTIVE_COL),
                                                List({DM::FEAT_MEDIA_COL}), true);
    roCaps.AddListOfFeaturesSupportedCapability(koEffective, List({DM::FEAT_MEDIA_TYPE}), true);
    roCaps.AddOptionsCapability(SettingIdentifier(koMedia, DM::FEAT_MEDIA_COLOR),
                                Values({DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE}), true);
    roCaps.AddOptionsCapability(SettingIdentifier(koMedia, DM::FEAT_MEDIA_WEIGHT_OPTION),
                                Values({DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_HEAVY}),
                                true);
    roCaps.AddOptionsCapability(SettingIdentifier(koEffective, DM::FEAT_MEDIA_TYPE),
                                Values({DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_CARDSTOCK}), true);
    // The name inside the edit area takes free text, since the dialogs write into it what the user
    // types.
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        koArea, List({DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}), true);
  }
};

struct PaperDialogWindows {
  std::vector<std::u16string> vLabels;  // the visible static texts
  std::vector<HWND> vCombos;            // the visible combo boxes, top to bottom
  int cEdits = 0;
};

// Goes once through all the children of a dialog and sorts the visible ones by window class. The
// result is passed to the callback by pointer and returned as a value, so it can be checked after
// the dialog has closed.
PaperDialogWindows FindPaperDialogWindows(HWND hDlg) {
  PaperDialogWindows o;
  EnumChildWindows(
      hDlg,
      [](HWND h, LPARAM l) -> BOOL {
        auto* p = reinterpret_cast<PaperDialogWindows*>(l);
        // Hidden controls are skipped, so a label or box that exists but is not shown does not
        // count as offered. TRUE goes on to the next window.
        if (!IsWindowVisible(h)) return TRUE;
        WCHAR sz[32] = {};
        GetClassNameW(h, sz, 32);
        const std::u16string kstrClass(sz);
        if (kstrClass == u"ComboBox") p->vCombos.push_back(h);
        if (kstrClass == u"Edit") ++p->cEdits;
        if (kstrClass == u"Static") {
          WCHAR szText[128] = {};
          GetWindowTextW(h, szText, 128);
          // Static controls without text, such as frames or pictures, are not labels and are left
          // out.
          if (szText[0] != 0) p->vLabels.emplace_back(szText);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&o));
  return o;
}

// Each new, edit and copy paper dialog - the named-paper ones and the
// paper-catalog ones - opens through the launcher over the edit area with
// its title, the name entry and a box for each attribute the edit area
// offers (none for the others); a colour chosen there and the name are the
// edit area's at OK.
TEST(UINamedPaperDialogTest, EachPaperDialogHoldsTheNameAndTheAttributesTheEditAreaOffers) {
  struct Case {
    int32_t iDialog;
    const char16_t* pszCaption;
  } const kCases[] = {
      {52, u"New Paper"},          {53, u"Edit Paper"},          {54, u"Copy Paper"},
      {335, u"New Catalog Paper"}, {336, u"Edit Catalog Paper"}, {337, u"Copy Catalog Paper"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iDialog);
    UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                            {DM::FEAT_USER_PAPER_COL, DM::FEAT_NEW_EDIT_NAMED_PAPER_COL,
                             DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_PRIV_UI_NEW_NAME});
    EditAreaSource oPapers;
    DataModelManager& roModel = oFixture.Build({&oPapers});
    const SettingIdentifier koArea(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
    const SettingIdentifier koColor(SettingIdentifier(koArea, DM::FEAT_MEDIA_COL), DM::FEAT_MEDIA_COLOR);
    // The colour starts as white, the first entry, so that choosing the second entry is a visible
    // change in the model.
    roModel.GetOptionFeature(koColor).SetValue(ValueId(DataModelIds::VAL_MEDIA_COLOR_WHITE), true, false);
    LauncherFixture oLaunch(oFixture, roModel);
    UINamedPaperDialogParameters oParameters;
    oParameters.fEdit = k.iDialog == 53 || k.iDialog == 336;
    plat::DialogRobot robot;
    std::u16string strCaption;
    PaperDialogWindows oFound;
    std::vector<int> vcItems;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      strCaption = robot.Text(hDlg);
      // Collected before anything is changed. The window handles are valid only while the dialog
      // is open, but the texts and counts stay usable for the checks.
      oFound = FindPaperDialogWindows(hDlg);
      for (HWND h : oFound.vCombos) vcItems.push_back(static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0)));
      // Type, colour, weight in the column's order; blue is the colour's
      // second entry.
      if (oFound.vCombos.size() >= 2u) {
        HWND hColor = oFound.vCombos[1];
        // CB_SETCURSEL does not tell the dialog about the new choice, so the notification that a
        // user's click would cause is sent by hand in the next line.
        SendMessageW(hColor, CB_SETCURSEL, 1, 0);
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hColor), CBN_SELCHANGE), reinterpret_cast<LPARAM>(hColor));
      }
      // The name is needed for OK to succeed. No user paper has been added to this model, so
      // \"gamma\" raises no replace question.
      for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Edit")) SetWindowTextW(h, u"gamma");
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, 0);
    });
    // The launcher gets the features of the edit area and not the root's, so that the dialog's
    // boxes refer to the paper being edited.
    const bool kfOk = oLaunch.Launcher().doLaunchDialog(k.iDialog, roModel.GetListOfFeatures(koArea), nullptr, &oParameters);
    EXPECT_TRUE(kfOk);
    EXPECT_EQ(strCaption, k.pszCaption);
    EXPECT_EQ(oFound.cEdits, 1) << "the name entry";
    for (const char16_t* psz : {u"Name:", u"Color:", u"Type:", u"Weight:"})
      EXPECT_NE(std::find(oFound.vLabels.begin(), oFound.vLabels.end(), psz), oFound.vLabels.end()) << ordantest::Narrow(psz);
    // None of these attributes is in EditAreaSource, so their labels must be missing. A fixed
    // layout that showed every box would fail here.
    for (const char16_t* psz : {u"Size:", u"Punched holes:", u"Coated sides:", u"Coating:", u"Finish:", u"Grain:"})
      EXPECT_EQ(std::find(oFound.vLabels.begin(), oFound.vLabels.end(), psz), oFound.vLabels.end()) << ordantest::Narrow(psz);
    // The numbers of values from EditAreaSource, in the order of the boxes: two types, two
    // colours, three weights. They show that each box holds what the model offers, not a fixed
    // list.
    EXPECT_EQ(vcItems, (std::vector<int>{2, 2, 3})) << "type, colour, weight: the offered values";
    // Read from the model after the dialog has closed. White was set before, so the value shows
    // that the choice in the box reached the edit area and that OK kept it.
    ValueId oColor;
    roModel.GetOptionFeature(koColor).GetValue(oColor, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(static_cast<int32_t>(oColor.GetValueEnum()), 6754);
  }
}

}  // namespace

namespace {

// On a printer with a paper catalog the summary's New, Edit and Copy open
// the catalog's paper dialogs (335, 336, 337), without one the named-paper
// dialogs; each over the paper being edited, with its attribute boxes.
TEST(UINamedPaperSummaryDialogTest, WithAPaperCatalogNewEditAndCopyOpenTheCatalogsPaperDialogs) {
  // The catalog feature decides, not the summary that was opened: with it, summary 50 leads to the
  // catalog's dialogs just as 334 does.
  struct Case {
    bool fCatalog;
    int32_t iSummary;
    std::vector<std::u16string> vOpened;
  } const kCases[] = {
      {true, 334, {u"New Catalog Paper", u"Edit Catalog Paper", u"Copy Catalog Paper"}},
      {true, 50, {u"New Catalog Paper", u"Edit Catalog Paper", u"Copy Catalog Paper"}},
      {false, 50, {u"New Paper", u"Edit Paper", u"Copy Paper"}},
  };
  for (const Case& k : kCases) {
    // A number for the failure message that tells the rows apart: 1334 and 1050 with the catalog,
    // 50 without.
    SCOPED_TRACE(k.iSummary + (k.fCatalog ? 1000 : 0));
    std::vector<int32_t> viMore{DM::FEAT_USER_PAPER_COL, DM::FEAT_NEW_EDIT_NAMED_PAPER_COL,
                                DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_MEDIA};
    // The catalog is present simply by being a supported feature; the rest of the model is the
    // same in all rows.
    if (k.fCatalog) viMore.push_back(DM::FEAT_PRIV_UI_PAPER_CATALOG);
    UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT, viMore);
    EditAreaSource oPapers;
    DataModelManager& roModel = oFixture.Build({&oPapers});
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
        .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), true, false);
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
        .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER), true, false);
    AddUserPaper(roModel, 0, u"alpha");
    LauncherFixture oLaunch(oFixture, roModel);
    plat::DialogRobot robot;
    std::vector<std::u16string> vOpened;
    std::vector<size_t> vcCombos;  // of the name, type, colour and weight labels
    std::u16string strSummary;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      const std::u16string kstrCaption = robot.Text(hDlg);
      // The first window is the summary, whatever its caption, as both captions occur here. Every
      // later one is a paper dialog opened from it and is noted and cancelled.
      if (strSummary.empty()) {
        strSummary = kstrCaption;
      } else {
        vOpened.push_back(kstrCaption);
        const PaperDialogWindows koWindows = FindPaperDialogWindows(hDlg);
        size_t c = 0;
        for (const char16_t* psz : {u"Name:", u"Type:", u"Color:", u"Weight:"})
          c += std::count(koWindows.vLabels.begin(), koWindows.vLabels.end(), psz);
        vcCombos.push_back(c);
        CancelDialog(hDlg, IDCANCEL);
        return;
      }
      HWND hList = nullptr;
      std::vector<HWND> vButtons;
      FindListAndButtons(hDlg, hList, vButtons);
      if (hList != nullptr) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageW(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
      }
      for (const char16_t* psz : {u"New...", u"Edit...", u"Copy..."}) {
        // Presses one button per text, even if a second visible one should have the same text, as
        // otherwise a dialog would be counted twice.
        bool fClicked = false;
        for (HWND h : vButtons)
          if (!fClicked && robot.Text(h) == psz && IsWindowVisible(h)) {
            SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
            fClicked = true;
          }
        EXPECT_TRUE(fClicked) << ordantest::Narrow(psz);
      }
      CancelDialog(hDlg, 0);
    });
    EXPECT_TRUE(oLaunch.Launcher().doLaunchDialog(k.iSummary, roModel.GetFeatures(), nullptr, nullptr));
    EXPECT_EQ(strSummary, k.iSummary == 334 ? u"Paper Catalog" : u"Named Papers");
    EXPECT_EQ(vOpened, k.vOpened);
    // Three entries, one per dialog, each with all four labels: the paper dialogs also find the
    // edit area's attributes when they are opened from the summary.
    EXPECT_EQ(vcCombos, (std::vector<size_t>{4u, 4u, 4u})) << "the name, type, colour and weight of the edit area";
  }
}

}  // namespace

namespace {

// The summary's list count of columns.
int ListColumns(HWND hList) {
  // Asks for one column after another until the list view has no more; the first index that fails
  // is the count.
  int c = 0;
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  while (SendMessageW(hList, LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column)) != 0) ++c;
  return c;
}

// The preferences request (21079) opens dialog 51 over the summary; its OK
// after the colour column's box was cleared rebuilds the list without that
// column, its Cancel leaves the list as it was.
TEST(UINamedPaperSummaryDialogTest, ThePreferencesDialogRebuildsTheColumnsAfterAChangedPreference) {
  // The user clears the colour column's box in both rounds, and only the way the preferences are
  // left differs. With OK the list goes from two columns to one, with Cancel it stays at two.
  for (bool fOk : {true, false}) {
    SCOPED_TRACE(fOk);
    UiModelFixture oFixture(
        DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
        {DM::FEAT_USER_PAPER_COL, DM::FEAT_NEW_EDIT_NAMED_PAPER_COL,
         DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_MEDIA, DM::FEAT_NAMED_PAPER_COLOR_PREFERENCE});
    EditAreaSource oPapers;
    DataModelManager& roModel = oFixture.Build({&oPapers});
    // The preference is switched on first, so that the colour column is there at the start and its
    // removal can be seen.
    roModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_NAMED_PAPER_COLOR_PREFERENCE)).SetValue(true);
    AddUserPaper(roModel, 0, u"alpha");
    LauncherFixture oLaunch(oFixture, roModel);
    plat::DialogRobot robot;
    std::vector<std::u16string> vShown;
    int cBefore = -1, cAfter = -1;
    bool fBoxFound = false;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      vShown.push_back(robot.Text(hDlg));
      // Windows are told apart by their order: the summary is the first and the preferences the
      // second. The handler runs for the second while the summary's call is still waiting in
      // ProcessEvent.
      if (vShown.size() == 2) {
        // The preferences: clear the colour column's box, then OK or Cancel.
        std::vector<HWND> vButtons;
        HWND hNone = nullptr;
        FindListAndButtons(hDlg, hNone, vButtons);
        for (HWND h : vButtons)
          if (robot.Text(h) == u"Color column") {
            fBoxFound = true;
            // Changing the check mark by message does not notify the dialog, so the click is sent
            // as a command afterwards; without it the preference would stay as it was.
            SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
          }
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(fOk ? IDOK : IDCANCEL, BN_CLICKED), 0);
        return;
      }
      HWND hList = nullptr;
      std::vector<HWND> vButtons;
      FindListAndButtons(hDlg, hList, vButtons);
      if (hList != nullptr) cBefore = ListColumns(hList);
      // The request is sent as a model event, by its number. The preferences dialog is modal, so
      // the call returns after it has been closed and the columns can be counted at once.
      roModel.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21079)), nullptr));
      // The list view is looked up again, so the second count does not depend on the handle found
      // before the columns were rebuilt.
      hList = nullptr;
      vButtons.clear();
      FindListAndButtons(hDlg, hList, vButtons);
      if (hList != nullptr) cAfter = ListColumns(hList);
      CancelDialog(hDlg, 0);
    });
    EXPECT_TRUE(oLaunch.Launcher().doLaunchDialog(50, roModel.GetFeatures(), nullptr, nullptr));
    // An assertion, since the next line reads the second caption. A third window would fail here
    // too.
    ASSERT_EQ(vShown.size(), 2u);
    EXPECT_EQ(vShown[1], u"Named Paper Preferences");
    EXPECT_TRUE(fBoxFound);
    EXPECT_EQ(cBefore, 2) << "the name and the colour";
    EXPECT_EQ(cAfter, fOk ? 1 : 2);
  }
}

// The buttons that change papers belong to the user's list: with the
// printer's list shown they are hidden, and switching to the user's list
// while the summary is open shows them.
TEST(UINamedPaperSummaryDialogTest, ThePaperButtonsShowOnlyWithTheUsersList) {
  // Counts the visible paper buttons twice while the summary stays open, before and after the
  // active list changes. The list is switched in the model, so the open dialog has to react to the
  // change by itself.
  UiModelFixture oFixture(
      DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
      {DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_MEDIA});
  UserPaperSource oPapers;
  DataModelManager& roModel = oFixture.Build({&oPapers});
  // The printer's list is the active one when the summary opens, which is the case where papers
  // cannot be changed.
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
      .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), true, false);
  AddUserPaper(roModel, 0, u"alpha");
  LauncherFixture oLaunch(oFixture, roModel);
  plat::DialogRobot robot;
  std::vector<int> vcShown;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    // Looks the buttons up again at each call and counts those of the four that are visible, so it
    // does not matter whether they are hidden or made anew.
    auto shown = [&]() {
      HWND hList = nullptr;
      std::vector<HWND> vButtons;
      FindListAndButtons(hDlg, hList, vButtons);
      int c = 0;
      for (HWND h : vButtons) {
        const std::u16string kstr = robot.Text(h);
        if ((kstr == u"New..." || kstr == u"Copy..." || kstr == u"Edit..." || kstr == u"Delete") && IsWindowVisible(h)) ++c;
      }
      return c;
    };
    vcShown.push_back(shown());
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
        .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER), true, false);
    vcShown.push_back(shown());
    CancelDialog(hDlg, 0);
  });
  EXPECT_TRUE(oLaunch.Launcher().doLaunchDialog(50, roModel.GetFeatures(), nullptr, nullptr));
  // None of the four with the printer's list, all four after the switch to the user's list.
  EXPECT_EQ(vcShown, (std::vector<int>{0, 4}));
}

}  // namespace
