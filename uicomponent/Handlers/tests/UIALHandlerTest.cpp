/*
 * Runs UIALHandler against an in-memory printer model and checks which settings it counts as
 * changed, when it offers to save a job, and what each answer stores. A setting change or event
 * enters through the model, reaches the handler, and shows up in its changed settings, its record
 * maps, the registry or a launched dialog. Three rigs supply growing surroundings: a bare handler,
 * one with an event processor, and one with an installed printer and real dialogs answered by a
 * robot. Reports, the launch recorder and low-rights statuses outlive a test, so tests clear or
 * reset those they depend on. Changed settings must exist before a history is seeded from them,
 * and dialog answers must be set before the event that opens the dialog.
 */
#include <gtest/gtest.h>

#include "../../../testsupport/RecordedReports.h"
#include "../../../testsupport/TestPrinter.h"
#include <cstdlib>
#include <map>

#include "BooleanFeatureRef.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "../../../testsupport/FreshProcessStatuses.h"
#include "HandlerDialogLauncher.h"
#include "HandlerTestModel.h"
#include "OrdanUtilities.h"
#include "RegistryKey.h"
#include "TextResourceLoader.h"
#include "Identity.h"
#include "PrintDriver.h"
#include "Spooler.h"
#include "EventId.h"
#include "EventNotification.h"
#include "TelemetryUtil4Driver.h"
#include "UIALHandler.h"
#include "UIEventProcessor.h"

namespace DM = DataModelIds;

using namespace handlertest;

// The state is set before the handler is built, and the key is checked straight after
// construction. Of the three states, 32 yields a key, while 4 and 1 yield none. The tracked list
// and the empty driver map are expected in every row, so neither depends on the key.
TEST(UIALHandler, TheKeyWaitsForACompleteInstallationAndTheFileThreadStartsAnyway) {
  struct Case {
    unsigned short usState;
    bool fKey;
  } const kaCases[] = {{32, true}, {4, false}, {1, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.usState);
    HandlerModel oModel;
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    const HANDLE h = ordantest::AddTestPrinter(u"AL Printer");
    ASSERT_NE(h, nullptr);
    PrintDriver::SetInstallationState(h, k.usState);
    {
      // The inner block destroys the handler before ClosePrinter gives up the handle it was built
      // with.
      UIALHandler oHandler(oModel.Product(), h);
      EXPECT_EQ(oHandler.getTrackedFeatures().size(), 35u);
      EXPECT_EQ(static_cast<int>(oHandler.getTrackedFeatures().front()), 36);
      EXPECT_EQ(static_cast<int>(oHandler.getTrackedFeatures().back()), 144);
      EXPECT_EQ(oHandler.hasAdaptiveLearningKey(), k.fKey);
      // The access mode is checked just for the row that has a key, and follows isWriteAllowed, so
      // the test passes with a writable or a read-only key.
      if (k.fKey) {
        EXPECT_EQ(oHandler.getAdaptiveLearningKeyAccess(),
                  oHandler.isWriteAllowed() ? UIALHandler::kdwReadWrite : UIALHandler::kdwReadOnly);
      }
      EXPECT_TRUE(oHandler.getAdaptiveLearningFile().m_mapDriver.empty()) << "the thread ran and was joined";
    }
    ClosePrinter(h);
  }
}

namespace {

// The saved-watermark and media-size features are declared supported here without options; the
// tests that need them add their own values at run time. The image shift accepts -100 to 100 mm,
// which covers the values used below.
void AlFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-job-type", u"kvnd-ui-saved-watermark-setting", u"kvnd-watermark", u"x-side1-image-shift",
                      u"kvnd-effective-col", u"kvnd-page-layout"});
  Supported(ro, u"kvnd-effective-col", {u"media-col"});
  Supported(ro, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option"});
  NumOptions(ro, u"kvnd-job-type", {DM::VAL_JOB_TYPE_SECURE_PRINT, DM::VAL_JOB_TYPE_DELAYED_PRINT}, DM::VAL_JOB_TYPE_SECURE_PRINT);
  Options(ro, u"kvnd-page-layout", {u"1-up", u"2-up"});
  ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(u"x-side1-image-shift"), Dimension(-100.0, Dimension::UNITS_MMS),
                                                              Dimension(100.0, Dimension::UNITS_MMS));
}

// The model is declared before the handler because the handler's constructor takes the model's
// product, and members are built in declaration order. Build waits for the constructor body, when
// the handler whose address it receives exists. The null printer handle means that these tests
// work without an installed printer.
class AlRig {
 public:
  AlRig() : m_oHandler(m_oModel.Product(), nullptr) { m_oModel.Build(AlFacts, {&m_oHandler}); }
  HandlerModel m_oModel;
  UIALHandler m_oHandler;
  // Copies the handler's entries, feature number to value text, into a plain map of standard
  // strings, so a test can compare the whole set at once and an unexpected extra entry fails it.
  std::map<int, std::u16string> Changed() {
    std::map<int, std::u16string> m;
    for (const auto& kr : m_oHandler.getChangedSettings()) m[kr.first] = recordedreports::Str(kr.second);
    return m;
  }
};

}  // namespace

// Setting the job type to the delayed value records 36 with 7893. Going to the unspecified value,
// 5001, then gives two results for the same model state: the current-setting routine removes entry
// 36, and the default-setting routine puts it back as 5001. The order of the two calls therefore
// matters to the expected maps.
TEST(UIALHandler, AWildcardOptionIsUnchangedForTheSheetAndChangedForTheDefaults) {
  AlRig o;
  o.m_oModel.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_DELAYED_PRINT);
  o.m_oHandler.ProcessCurrentSettingNotifications(Path(u"kvnd-job-type"));
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{36, u"7893"}}));
  o.m_oModel.SetOptionNum(u"kvnd-job-type", DM::VAL_UNSPECIFIED);
  o.m_oHandler.ProcessCurrentSettingNotifications(Path(u"kvnd-job-type"));
  EXPECT_TRUE(o.Changed().empty()) << "the current routine erases a wildcard value";
  o.m_oHandler.ProcessDefaultSettingNotifications(Path(u"kvnd-job-type"));
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{36, u"5001"}}));
}

TEST(UIALHandler, TheSavedWatermarkSettingCountsAsTheDraftWatermark) {
  AlRig o;
  const SettingIdentifier koAt = Path(u"kvnd-ui-saved-watermark-setting");
  // Both values carry VAL_UNSPECIFIED as their number, so the text alone tells them apart.
  const ValueId koNone = ValueId::CreateNewValue(Feat(u"kvnd-ui-saved-watermark-setting"), CXString(u"None"), DM::VAL_UNSPECIFIED);
  const ValueId koOther = ValueId::CreateNewValue(Feat(u"kvnd-ui-saved-watermark-setting"), CXString(u"Confidential"), DM::VAL_UNSPECIFIED);
  o.m_oModel.Model().GetCapabilitiesIntegrator().AddOptionsCapability(koAt, {koNone, koOther}, false);
  // The default goes to the settings reached through Interfaces and the current value to the
  // model. The difference between None and Confidential is what makes the setting count as
  // changed.
  o.m_oModel.Interfaces().GetDefaultSettings().GetOptionFeatureFromContext(koAt).SetValue(koNone, true, false);
  o.m_oModel.Model().GetOptionFeature(koAt).SetValue(koOther, true, false);
  o.m_oHandler.ProcessCurrentSettingNotifications(koAt);
  // The entry appears under 155 with the fixed text Draft, not under a number of its own and not
  // with the chosen text Confidential.
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{155, u"Draft"}}));
  // Back to the default: no kvnd-watermark entry is erased.
  o.m_oModel.Model().GetOptionFeature(koAt).SetValue(koNone, true, false);
  o.m_oHandler.ProcessCurrentSettingNotifications(koAt);
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{155, u"Draft"}}));
}

TEST(UIALHandler, DimensionsCompareInWholeTenthsOfAMillimetre) {
  struct Case {
    double dCurrent, dDefault;
    bool fChanged;
  } const kaCases[] = {{10.02, 10.04, false}, {10.04, 10.06, true}, {0.0, 0.0, false}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.dCurrent);
    AlRig o;
    // The default is written before the current value, and each row gets a new rig, so no entry
    // from an earlier row can affect the count under 95.
    o.m_oModel.Interfaces().GetDefaultSettings().GetDimensionFeatureFromContext(Path(u"x-side1-image-shift"))
        .SetValue(Dimension(k.dDefault, Dimension::UNITS_MMS));
    o.m_oModel.Model().GetDimensionFeature(Path(u"x-side1-image-shift")).SetValue(Dimension(k.dCurrent, Dimension::UNITS_MMS));
    o.m_oHandler.ProcessCurrentSettingNotifications(Path(u"x-side1-image-shift"));
    EXPECT_EQ(o.Changed().count(95), k.fChanged ? 1u : 0u);
  }
}

TEST(UIALHandler, ARunTimeMediaSizeIsRecordedByTheTextBeforeItsSeparator) {
  AlRig o;
  const SettingIdentifier koAt = Path(u"kvnd-effective-col/media-col/kvnd-media-size-option");
  // The literal holds A4, a backslash, a bar and x. The recorded entry keeps the part before the
  // backslash, so 168 maps to A4, while the value in the model keeps its full text.
  const ValueId koSize = ValueId::CreateNewValue(Feat(u"kvnd-media-size-option"), CXString(u"A4\\|x"), CXString(u"A4\\|x"),
                                                 DM::VAL_UNSPECIFIED);
  const ValueId koLetter = ValueId::CreateNewValue(Feat(u"kvnd-media-size-option"), CXString(u"Letter"), DM::VAL_UNSPECIFIED);
  o.m_oModel.Model().GetCapabilitiesIntegrator().AddOptionsCapability(koAt, {koLetter, koSize}, false);
  o.m_oModel.Interfaces().GetDefaultSettings().GetOptionFeatureFromContext(koAt).SetValue(koLetter, true, false);
  o.m_oModel.Model().GetOptionFeature(koAt).SetValue(koSize, true, false);
  o.m_oHandler.ProcessCurrentSettingNotifications(koAt);
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{168, u"A4"}}));
}

namespace {

// Kept at file level because the recorder is installed as a plain function, which cannot carry a
// pointer to a test's own list. A test must clear it before it counts launches.
std::vector<std::u16string> g_vAlLaunches;
void AlRecordLaunch(const CXString&, const CXString& krcsLine) { g_vAlLaunches.push_back(recordedreports::Str(krcsLine)); }

// Six watched options beside the job type; their defaults are the first values.
void AlSuggestionFacts(SourceDataIntegratorInterfaces& ro) {
  // The booklet feature is supported but gets no options here, and Change leaves it alone. Sharing
  // of diagnostic data starts disabled, so a test that expects usage events has to switch it on
  // first.
  Supported(ro, u"", {u"kvnd-job-type", u"sides", u"kvnd-page-layout", u"kvnd-booklet", u"output-bin", u"print-quality-level",
                      u"color-effects-type", u"kvnd-share-diagnostic-data"});
  NumOptions(ro, u"kvnd-job-type", {DM::VAL_JOB_TYPE_SECURE_PRINT, DM::VAL_JOB_TYPE_DELAYED_PRINT}, DM::VAL_JOB_TYPE_SECURE_PRINT);
  Options(ro, u"sides", {u"one-sided", u"two-sided-long-edge"});
  Options(ro, u"kvnd-page-layout", {u"1-up", u"2-up"});
  NumOptions(ro, u"output-bin", {DM::VAL_OUTPUT_BIN_AUTOMATIC, DM::VAL_OUTPUT_BIN_TRAY_HCS}, DM::VAL_OUTPUT_BIN_AUTOMATIC);
  NumOptions(ro, u"print-quality-level", {DM::VAL_PRINT_QUALITY_LEVEL_STANDARD, DM::VAL_PRINT_QUALITY_LEVEL_ENHANCED},
             DM::VAL_PRINT_QUALITY_LEVEL_STANDARD);
  NumOptions(ro, u"color-effects-type", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, DM::VAL_MS_COLOR_MODE_COLOR);
  NumOptions(ro, u"kvnd-share-diagnostic-data", {DM::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED, DM::VAL_SHARE_DIAGNOSTIC_DATA_DISABLED},
             DM::VAL_SHARE_DIAGNOSTIC_DATA_DISABLED);
}

// Adds an event processor to the bare handler, which is enough to follow an offer up to the launch
// of its dialog. The rig owns the processor, and the handler gets its raw pointer through
// setEventProcessor.
class AlSuggestionRig {
 public:
  AlSuggestionRig() : m_oHandler(m_oModel.Product(), nullptr) {
    m_oModel.Build(AlSuggestionFacts, {&m_oHandler});
    m_apoEvents = std::make_unique<UIEventProcessor>(nullptr, &m_oModel.Model(), &m_oModel.Product(), nullptr);
    m_oHandler.setEventProcessor(m_apoEvents.get());
  }
  HandlerModel m_oModel;
  UIALHandler m_oHandler;
  std::unique_ptr<UIEventProcessor> m_apoEvents;
  // Changes n watched settings away from their defaults.
  void Change(int n) {
    // The first n rows are applied, so n may be 0 to 6. A row with a null text takes its number
    // from the same index in kaiSecond; the zeros there belong to rows set by text. Change(2), for
    // example, sets the job type to 7893 and sides to two-sided-long-edge. Both tables must keep
    // the same order.
    const std::vector<std::pair<const char16_t*, const char16_t*>> kv = {
        {u"kvnd-job-type", nullptr}, {u"sides", u"two-sided-long-edge"}, {u"kvnd-page-layout", u"2-up"},
        {u"output-bin", nullptr},    {u"print-quality-level", nullptr},  {u"color-effects-type", nullptr}};
    const int kaiSecond[] = {7893, 0, 0, 10290, 5470, 5971};
    for (int i = 0; i < n; ++i) {
      if (kv[i].second != nullptr) m_oModel.SetOption(kv[i].first, kv[i].second);
      else m_oModel.SetOptionNum(kv[i].first, kaiSecond[i]);
    }
  }
  // The parameter goes along as a bare pointer, so whatever it points to must live until
  // ProcessEvent returns.
  void Event(DM::EventEnum e, void* pv = nullptr) { m_oModel.Model().ProcessEvent(EventNotification(EventId(e), pv)); }
  AdaptiveLearningFileUtil& File() { return m_oHandler.getAdaptiveLearningFile(); }
  // Writes n records with the text of the settings changed at this moment, so Change has to run
  // first; otherwise the records would not match the job under test. The seconds in the key come
  // from i, which keeps the keys distinct: i = 2 gives 2099:01:01:00:00:02. The driver map goes
  // from key to text and the index from text to keys, so both must be filled together.
  void SeedDriverRecords(int n) {
    const CXString kcsText = AdaptiveLearningFileUtil::joinEntries(m_oHandler.getChangedSettings());
    for (int i = 0; i < n; ++i) {
      CXString csKey;
      csKey.Format(u"2099:01:01:00:00:%02d", i);
      File().m_mapDriver.emplace(csKey, kcsText);
      File().m_mapDriverIndex[kcsText].push_back(csKey);
    }
  }
  // An offer is recognised by the report of its launch. The count covers all reports since the
  // last ClearReports, so tests clear them just before the event.
  size_t Shown338() { return recordedreports::CountReports(u"User launching dialog with Id = 338"); }
};

}  // namespace

// Two changed settings stay below the six of a complex offer, so the history alone decides. Three
// matching records bring up the dialog and the map stays at 3; with two there is no dialog and the
// current job becomes the third. The job type option reads 11335 both times, so it does not show
// by itself that an offer was made.
TEST(UIALHandler, ThreeSeenRecordsOfferTheRepeatedJobAndTwoRecordAThird) {
  for (int iSeen : {3, 2}) {
    SCOPED_TRACE(iSeen);
    AlSuggestionRig o;
    o.Change(2);
    o.SeedDriverRecords(iSeen);
    recordedreports::ClearReports();
    o.Event(DM::EVENT_PROCESS_AL_LOAD_DIALOG);
    EXPECT_EQ(o.Shown338(), iSeen == 3 ? 1u : 0u);
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-priv-ui-al-job-type"), 11335);
    EXPECT_EQ(o.File().m_mapDriver.size(), 3u) << "a repeated offer writes nothing; two become three";
  }
}

// Nothing is seeded, so a repeated-job offer cannot interfere and the number of changes alone
// decides: six open the dialog and set 11334, five do not and leave 11335.
TEST(UIALHandler, SixChangedSettingsOfferTheComplexJobAndFiveDoNot) {
  for (int iChanged : {6, 5}) {
    SCOPED_TRACE(iChanged);
    AlSuggestionRig o;
    o.Change(iChanged);
    ASSERT_EQ(o.m_oHandler.getChangedSettings().size(), static_cast<size_t>(iChanged));
    recordedreports::ClearReports();
    o.Event(DM::EVENT_PROCESS_AL_LOAD_DIALOG);
    EXPECT_EQ(o.Shown338(), iChanged == 6 ? 1u : 0u);
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-priv-ui-al-job-type"), iChanged == 6 ? 11334 : 11335);
  }
}

// Six changes would bring a complex offer, as the test above shows, so the single seeded record is
// what suppresses it. A match in one of the three maps is enough, and a combination declined as a
// repeated job also blocks the complex offer.
TEST(UIALHandler, ASavedOrDeclinedCombinationIsNeverOffered) {
  for (const char16_t* pszKind : {u"Saved", u"CDeclined", u"RDeclined"}) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(pszKind)));
    AlSuggestionRig o;
    o.Change(6);
    const CXString kcsText = AdaptiveLearningFileUtil::joinEntries(o.m_oHandler.getChangedSettings());
    AdaptiveLearningFileUtil& ro = o.File();
    // Binds a reference to the map that the row names, so that the emplace below changes the
    // handler's own records and not a copy. A name that matches neither of the first two falls
    // through to m_mapRDeclined.
    AdaptiveLearningFileUtil::RecordMap& roRecords = CXString(pszKind).Compare(CXString(u"Saved")) == 0 ? ro.m_mapSaved
                                                     : CXString(pszKind).Compare(CXString(u"CDeclined")) == 0 ? ro.m_mapCDeclined
                                                                                                               : ro.m_mapRDeclined;
    roRecords.emplace(CXString(u"2099:01:01:00:00:00"), kcsText);
    recordedreports::ClearReports();
    o.Event(DM::EVENT_PROCESS_AL_LOAD_DIALOG);
    EXPECT_EQ(o.Shown338(), 0u);
    EXPECT_TRUE(ro.m_mapDriver.empty()) << "not recorded again";
  }
}

TEST(UIALHandler, SkipAfterAComplexOfferDeclinesItAndDropsTheHistory) {
  AlSuggestionRig o;
  o.Change(6);
  o.SeedDriverRecords(1);
  o.Event(DM::EVENT_PROCESS_AL_LOAD_DIALOG);  // the offer is cancelled: a second record joins
  // The two assertions secure the starting point of the skip: the pending offer is the complex
  // one, which is why the refusal is expected in m_mapCDeclined, and there are suggested settings
  // to decline.
  ASSERT_EQ(o.m_oModel.Option(u"kvnd-priv-ui-al-job-type"), 11334);
  ASSERT_FALSE(o.m_oHandler.getSuggestedSettings().empty());
  o.Event(DM::EVENT_PROCESS_AL_SKIP_AND_CONTINUE);
  EXPECT_EQ(o.File().m_mapCDeclined.size(), 1u);
  EXPECT_TRUE(o.File().m_mapDriver.empty());
  // The declined record must hold the same joined text as the current changes, because a later job
  // is matched against it by that text.
  EXPECT_EQ(recordedreports::Str(o.File().m_mapCDeclined.begin()->second),
            recordedreports::Str(AdaptiveLearningFileUtil::joinEntries(o.m_oHandler.getChangedSettings())));
}

// Two events are sent, and with sharing on exactly one launch is expected. It comes from the skip;
// the manage event carrying DEVICE adds none. With sharing off, both stay silent.
TEST(UIALHandler, UsageEventsGoOutOnlyWhenTheUserSharesDiagnosticData) {
  for (bool fShare : {false, true}) {
    SCOPED_TRACE(fShare);
    AlSuggestionRig o;
    if (fShare) o.m_oModel.SetOptionNum(u"kvnd-share-diagnostic-data", DM::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED);
    g_vAlLaunches.clear();
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(&AlRecordLaunch);
    o.Event(DM::EVENT_PROCESS_AL_SKIP_AND_CONTINUE);
    CXString csDevice(u"DEVICE");
    o.Event(DM::EVENT_PROCESS_AL_MANAGE_SUGGESTIONS, &csDevice);
    // The recorder is removed before the first assertion, since a failing ASSERT leaves the test
    // at once and would keep the recorder installed for the tests that follow.
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
    ASSERT_EQ(g_vAlLaunches.size(), fShare ? 1u : 0u) << "DEVICE sends no usage event";
    if (fShare) {
      EXPECT_NE(g_vAlLaunches[0].find(u"PageView|RunEventType:V3"), std::u16string::npos) << recordedreports::Narrow(CXString(g_vAlLaunches[0].c_str()));
      EXPECT_NE(g_vAlLaunches[0].find(u"ScreenNameId|38;"), std::u16string::npos);
      EXPECT_NE(g_vAlLaunches[0].find(u"UserActionId|123;"), std::u16string::npos);
    }
  }
}

// With six changes an offer is due, but there is no processor to show it. The handler reports the
// null pointer once, launches nothing and still adds the job to the history, so the driver map
// grows from 0 to 1.
TEST(UIALHandler, WithoutAnEventProcessorASuggestionIsReportedAndTheJobRecorded) {
  AlSuggestionRig o;
  o.m_oHandler.setEventProcessor(nullptr);
  o.Change(6);
  recordedreports::ClearReports();
  o.Event(DM::EVENT_PROCESS_AL_LOAD_DIALOG);
  EXPECT_EQ(recordedreports::CountReports(u"(m_pEventProcessor)"), 1u);
  EXPECT_EQ(o.Shown338(), 0u);
  EXPECT_EQ(o.File().m_mapDriver.size(), 1u) << "skipped as if cancelled";
}

namespace {

// The suggestion model over an installed printer (the key exists and is
// writable) with the launcher showing the manage dialogs.
class AlManageRig {
 public:
  // The order matters: the identity, driver, printer and state 32 must be in place before the
  // handler is constructed, because it is then that the key is obtained. The launcher needs the
  // model and supplies the event processor, so it comes last. The UI mode also chooses between the
  // device and the document model.
  explicit AlManageRig(UIMode eMode = UIMODE_DOCUMENT_PROPERTIES)
      : m_oModel(nullptr, nullptr, eMode == UIMODE_PRINTER_PROPERTIES ? DM::DM_MODE_DEVICE : DM::DM_MODE_DOCUMENT) {
    ordantest::ForgetLowRightsStatuses();
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    m_fPrinter = ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so");
    m_hPrinter = ordantest::AddTestPrinter(u"AL Manage Printer");
    PrintDriver::SetInstallationState(m_hPrinter, 32);
    m_apoHandler = std::make_unique<UIALHandler>(m_oModel.Product(), m_hPrinter);
    m_oModel.Build(AlSuggestionFacts, {m_apoHandler.get()});
    m_apoDialogs = std::make_unique<DialogLauncher>(m_oModel.Model(), m_oModel.Product(), eMode);
    m_apoHandler->setEventProcessor(m_apoDialogs->Events());
  }
  // Takes things down in reverse: the handler lets go of the processor before the launcher that
  // provides it is destroyed, and the handler is gone before its printer handle is closed.
  ~AlManageRig() {
    m_apoHandler->setEventProcessor(nullptr);
    m_apoDialogs.reset();
    m_apoHandler.reset();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    // This printer's storage decisions are not the next test's.
    ordantest::ForgetLowRightsStatuses();
  }
  AlManageRig(const AlManageRig&) = delete;
  AlManageRig& operator=(const AlManageRig&) = delete;

  // Reads back the stored choice and keeps two empty cases apart: "(no key)" means that the key
  // could not be opened, "(none)" that it is there but holds no TrackUserData. The tests expect
  // "(none)" where a dialog must store nothing.
  std::u16string TrackUserData() {
    CXString csModel;
    m_oModel.Product().GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, csModel);
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apo =
        RegistryKey::CreateRegistryKey(oRoot, CXString(u"AdaptiveLearning\\") + csModel, UIALHandler::kdwReadOnly, lStatus, false);
    if (!apo) return u"(no key)";
    return recordedreports::Str(apo->GetStringValue(CXString(u"TrackUserData"), CXString(u"(none)")));
  }
  // The result starts as false, so that is also what a caller gets if GetValue writes no value.
  bool Flag(const char16_t* psz) {
    bool f = false;
    m_oModel.Model().GetBooleanFeature(Path(psz)).GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }
  // Adds one record by hand in the form feature=value, here 36=7893, so no setting has to be
  // changed first. As in SeedDriverRecords, the map and its index are filled together.
  void SeedHistory() {
    AdaptiveLearningFileUtil& ro = m_apoHandler->getAdaptiveLearningFile();
    ro.m_mapDriver.emplace(CXString(u"2099:01:01:00:00:00"), CXString(u"36=7893"));
    ro.m_mapDriverIndex[CXString(u"36=7893")].push_back(CXString(u"2099:01:01:00:00:00"));
  }

  HandlerModel m_oModel;
  // The constructor keeps these results for the tests to check, since a fatal ASSERT cannot be
  // used inside a constructor.
  bool m_fPrinter = false;
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<UIALHandler> m_apoHandler;
  std::unique_ptr<DialogLauncher> m_apoDialogs;
};

}  // namespace

// The documents' manage dialog (339) answered by
// the robot: turning repeated-job suggestions off stores "2" or "4" and
// empties the history; "3" keeps it; no change or Cancel stores nothing.
TEST(UIALHandler, ManagingSuggestionsThroughTheDialogStoresTheChoiceAndEmptiesTheHistory) {
  struct Case {
    const char* pszName;
    std::vector<std::u16string> vClicks;
    bool fOk;
    const char16_t* pszTrack;
    bool fHistoryKept;
    const char16_t* pszCaption;
  } const kaCases[] = {
      {"repeated off", {u"Repeatedly"}, true, u"2", false, u"Manage Suggestions"},
      {"both off", {u"Repeatedly", u"With many changes"}, true, u"4", false, u"Manage Suggestions"},
      {"complex off", {u"With many changes"}, true, u"3", true, u"Manage Suggestions"},
      {"no change", {}, true, u"(none)", true, u"Manage Suggestions"},
      {"cancelled", {u"Repeatedly"}, false, u"(none)", true, u"Manage Suggestions"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    AlManageRig o;
    ASSERT_TRUE(o.m_fPrinter);
    ASSERT_NE(o.m_hPrinter, nullptr);
    ASSERT_TRUE(o.m_apoHandler->hasAdaptiveLearningKey());
    o.SeedHistory();
    o.m_apoDialogs->Answer(k.vClicks, k.fOk);
    CXString csParam(u"DOCUMENT");
    o.m_oModel.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_PROCESS_AL_MANAGE_SUGGESTIONS), &csParam));
    EXPECT_EQ(o.m_apoDialogs->m_cShown, 1);
    EXPECT_TRUE(o.m_apoDialogs->m_fAllFound);
    EXPECT_EQ(o.m_apoDialogs->m_strCaption, k.pszCaption);
    EXPECT_EQ(o.TrackUserData(), k.pszTrack);
    EXPECT_EQ(o.m_apoHandler->getAdaptiveLearningFile().m_mapDriver.empty(), !k.fHistoryKept);
    // Looks at the first click alone, so a row that unticks Repeatedly must list it first. The
    // test for an empty list guards the index, and fOk makes the cancelled row expect the box
    // ticked again.
    const bool kfRepeatOff = k.fOk && !k.vClicks.empty() && k.vClicks[0] == u"Repeatedly";
    EXPECT_EQ(o.Flag(u"kvnd-priv-ui-al-repeat-job-doc"), !kfRepeatOff) << "Cancel rolls the box back";
  }
}

// The suggestion dialog's buttons raise their events and close it with OK:
// "Skip and Continue" declines the complex offer, "Save Options" opens
// dialog 341.
TEST(UIALHandler, TheSuggestionDialogsButtonsSkipOrSaveTheOffer) {
  for (bool fSkip : {true, false}) {
    SCOPED_TRACE(fSkip);
    AlManageRig o;
    ASSERT_NE(o.m_hPrinter, nullptr);
    // Four of the six changes are set by number here and the other two by text below; the
    // assertion on 6 confirms that the complex offer is due.
    const std::vector<std::pair<const char16_t*, int>> kvSix = {{u"kvnd-job-type", 7893}, {u"output-bin", 10290},
                                                                {u"print-quality-level", 5470}, {u"color-effects-type", 5971}};
    for (const auto& kr : kvSix) o.m_oModel.SetOptionNum(kr.first, kr.second);
    o.m_oModel.SetOption(u"sides", u"two-sided-long-edge");
    o.m_oModel.SetOption(u"kvnd-page-layout", u"2-up");
    ASSERT_EQ(o.m_apoHandler->getChangedSettings().size(), 6u);
    // The false stands for not pressing OK: the named button itself has to close the dialog.
    o.m_apoDialogs->Answer({fSkip ? u"Skip and Continue" : u"Save Options"}, false);
    o.m_oModel.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_PROCESS_AL_LOAD_DIALOG), nullptr));
    EXPECT_TRUE(o.m_apoDialogs->m_fAllFound);
    // Both dialogs take their title from text 4871.
    const std::u16string kstrTitle(TextResourceLoader::LoadStringW(4871).GetLpcwstr());
    EXPECT_EQ(kstrTitle, u"Save These Settings");
    // Skipping shows one dialog, saving two. As both have the same title, the number of captions
    // is what proves that the second one opened.
    const std::vector<std::u16string> kvShown =
        fSkip ? std::vector<std::u16string>{kstrTitle} : std::vector<std::u16string>{kstrTitle, kstrTitle};
    EXPECT_EQ(o.m_apoDialogs->m_vCaptions, kvShown) << "Save Options shows dialog 341 too";
    EXPECT_EQ(o.m_apoHandler->getAdaptiveLearningFile().m_mapCDeclined.size(), fSkip ? 1u : 0u);
    EXPECT_EQ(o.Flag(u"kvnd-priv-ui-al-save-options"), !fSkip);
  }
}

// The device settings' manage dialog (340) answered by the robot: its boxes
// are the device pair, the choice is stored as for documents, and no usage
// event goes out even when diagnostic data is shared.
TEST(UIALHandler, ManagingSuggestionsFromTheDeviceSettingsStoresTheChoiceWithoutUsageEvents) {
  struct Case {
    const char* pszName;
    std::vector<std::u16string> vClicks;
    bool fOk;
    const char16_t* pszTrack;
    bool fHistoryKept;
  } const kaCases[] = {
      {"repeated off", {u"Repeatedly"}, true, u"2", false},
      {"both off", {u"Repeatedly", u"With many changes"}, true, u"4", false},
      {"complex off", {u"With many changes"}, true, u"3", true},
      {"cancelled", {u"With many changes"}, false, u"(none)", true},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    AlManageRig o(UIMODE_PRINTER_PROPERTIES);
    ASSERT_NE(o.m_hPrinter, nullptr);
    ASSERT_TRUE(o.m_apoHandler->hasAdaptiveLearningKey());
    // Sharing is switched on so that the empty launch list at the end results from the DEVICE
    // parameter and not from the disabled default.
    o.m_oModel.SetOptionNum(u"kvnd-share-diagnostic-data", DM::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED);
    o.SeedHistory();
    o.m_apoDialogs->Answer(k.vClicks, k.fOk);
    g_vAlLaunches.clear();
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(&AlRecordLaunch);
    CXString csParam(u"DEVICE");
    o.m_oModel.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_PROCESS_AL_MANAGE_SUGGESTIONS), &csParam));
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
    EXPECT_EQ(o.m_apoDialogs->m_cShown, 1);
    EXPECT_TRUE(o.m_apoDialogs->m_fAllFound);
    EXPECT_EQ(o.m_apoDialogs->m_strCaption, u"Manage Suggestions");
    EXPECT_EQ(o.TrackUserData(), k.pszTrack);
    EXPECT_EQ(o.m_apoHandler->getAdaptiveLearningFile().m_mapDriver.empty(), !k.fHistoryKept);
    EXPECT_TRUE(g_vAlLaunches.empty());
    // Looks at the last click, so a row that unticks the complex box must list it last. back()
    // needs at least one click, which each row here has.
    const bool kfComplexOff = k.fOk && k.vClicks.back() == u"With many changes";
    EXPECT_EQ(o.Flag(u"kvnd-priv-ui-al-complex-job-dev"), !kfComplexOff);
    EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-al-complex-job-doc")) << "the documents' pair is not touched";
    recordedreports::ClearReports();
  }
}

// The suggestion dialog's three buttons lie apart and inside the dialog in
// both layouts: the ordinary one, and the alternative one the workflow asks
// for by setting "kvnd-priv-ui-al-save-these-settings" before the offer.
TEST(UIALHandler, TheSuggestionDialogsButtonsDoNotOverlapInEitherLayout) {
  for (bool fAlternative : {false, true}) {
    SCOPED_TRACE(fAlternative);
    AlManageRig o;
    ASSERT_NE(o.m_hPrinter, nullptr);
    const std::vector<std::pair<const char16_t*, int>> kvSix = {{u"kvnd-job-type", 7893}, {u"output-bin", 10290},
                                                                {u"print-quality-level", 5470}, {u"color-effects-type", 5971}};
    for (const auto& kr : kvSix) o.m_oModel.SetOptionNum(kr.first, kr.second);
    o.m_oModel.SetOption(u"sides", u"two-sided-long-edge");
    o.m_oModel.SetOption(u"kvnd-page-layout", u"2-up");
    if (fAlternative) o.m_oModel.Model().GetBooleanFeature(Path(u"kvnd-priv-ui-al-save-these-settings")).SetValue(true);
    std::vector<RECT> vButtons;
    RECT rcClient{};
    // The callback runs while the dialog is open and fills vButtons and rcClient by reference;
    // both are declared outside it, so they can be checked after the dialog has closed.
    o.m_apoDialogs->AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          GetClientRect(hDlg, &rcClient);
          for (const char16_t* psz : {u"Save Options", u"Skip and Continue", u"Manage Suggestions"}) {
            const int kiId = DialogLauncher::FindControl(hDlg, psz);
            // A button that is not found still adds its empty rectangle. The count stays at 3 and
            // the index keeps its meaning, and the check that top lies above bottom then fails for
            // that button.
            RECT rc{};
            if (kiId != 0) {
              GetWindowRect(GetDlgItem(hDlg, kiId), &rc);
              // GetWindowRect answers in screen coordinates, whereas the client area starts at
              // 0,0. A RECT is two points in a row, left/top and right/bottom, so each is
              // converted in place.
              ScreenToClient(hDlg, reinterpret_cast<POINT*>(&rc.left));
              ScreenToClient(hDlg, reinterpret_cast<POINT*>(&rc.right));
            }
            vButtons.push_back(rc);
          }
          // Pictures are written just when the variable names a directory; the checks do not
          // depend on them.
          if (const char* pszDir = std::getenv("ORDAN_TEST_PNG_DIR"))
            roRobot.SaveAsPng(hDlg, std::string(pszDir) + (fAlternative ? "/dialog338-alternative.png" : "/dialog338.png"));
        },
        false);
    o.m_oModel.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_PROCESS_AL_LOAD_DIALOG), nullptr));
    ASSERT_EQ(vButtons.size(), 3u);
    for (size_t i = 0; i < vButtons.size(); ++i) {
      SCOPED_TRACE(i);
      const RECT& kr = vButtons[i];
      EXPECT_LT(kr.top, kr.bottom);
      EXPECT_GE(kr.top, rcClient.top);
      EXPECT_LE(kr.bottom, rcClient.bottom) << "inside the dialog";
      for (size_t j = i + 1; j < vButtons.size(); ++j) {
        const RECT& kr2 = vButtons[j];
        // Two rectangles overlap when their ranges cross both horizontally and vertically. The
        // strict comparison lets edges touch: ranges 10-20 and 20-30 do not cross, because 20 < 20
        // is false. Starting j at i + 1 compares each pair once.
        const bool kfOverlap = kr.left < kr2.right && kr2.left < kr.right && kr.top < kr2.bottom && kr2.top < kr.bottom;
        EXPECT_FALSE(kfOverlap) << "button " << i << " overlaps button " << j << ": "
                                                                 << kr.top << "-" << kr.bottom << " and " << vButtons[j].top
                                                                 << "-" << vButtons[j].bottom;
      }
    }
  }
}

// The manage dialogs' title is text 4942 of the text library in use.
TEST(UIALHandler, TheManageDialogsTitleFollowsTheLanguage) {
  AlManageRig o;
  ASSERT_NE(o.m_hPrinter, nullptr);
  CXString csGerman;
  // No separator stands between the module path and the folder name, so getModulePath must return
  // a path that ends in one.
  csGerman.Format(u"%sOrdan\\Language Data\\V5.0\\de\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
  // The language is switched after the rig is built, so the German title appears just if the text
  // is looked up when the dialog opens.
  ASSERT_TRUE(TextResourceLoader::Initialize(csGerman, true));
  o.m_apoDialogs->Answer({}, false);
  CXString csParam(u"DOCUMENT");
  o.m_oModel.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_PROCESS_AL_MANAGE_SUGGESTIONS), &csParam));
  EXPECT_EQ(o.m_apoDialogs->m_strCaption, u"Vorschläge verwalten");
}
