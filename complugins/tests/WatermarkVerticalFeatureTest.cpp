/*
 * Tests the watermark feature as the property sheet and the print job use it. For the sheet,
 * IntegrateSourceData offers the watermarks of the user's file as values, UpdateCurrentSettings
 * binds the model and RegisterForCurrentSettingsChanges starts the notifications; the tests then
 * change the model or the file and read the outcome from the model. For the job, they check the
 * option word, the settings read from a DEVMODE and the refusal to draw without a job. The
 * watermark file and its folder are the user's state on disk, so the fixtures enter a fresh
 * platform root.
 */
#include "WatermarkVerticalFeature.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "CapabilityWordPrinter.h"
#include "PersistentAttributes.h"
#include "PrivatePartDevmode.h"
#include "Spooler.h"
#include "BooleanFeatureRef.h"
#include "CTxtWaterMark.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "IntegerFeatureRef.h"
#include "TextResourceLoader.h"
#include "WatermarkIniApi.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "OptionFeatureRef.h"
#include "PlatformFiles.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "User.h"

namespace {

namespace DM = DataModelIds;
using recordedreports::Str;

// The integration of a data source with a constraints integrator that keeps
// what it is given.
class ConstraintsPortionIntegrator : public portiontests::PortionTestIntegrator {
 public:
  using PortionTestIntegrator::PortionTestIntegrator;
  // The feature reaches the constraints through this override, so what it adds can be counted in
  // m_oConstraints afterwards.
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return m_oConstraints; }
  RecordingConstraintsIntegrator m_oConstraints;
};

std::u16string Keyword(const ValueId& kroValue) { return Str(kroValue.GetValueName()); }

// A watermark feature that counts what it is told.
class CountingWatermarkFeature : public WatermarkVerticalFeature {
 public:
  // Counts first and then lets the real feature act, so a notification arriving while this one is
  // processed would be counted too. The tests thereby see whether the feature hears the changes it
  // makes itself.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override {
    ++m_iNotifications;
    WatermarkVerticalFeature::ProcessNotification(kroNotification, uiPriority);
  }
  // Runs on through a test; the tests set it to 0 just before the step they measure.
  int m_iNotifications = 0;
};

class WatermarkVerticalFeatureTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("watermarkfeature", u"watermark-user", false));
  }
  void TearDown() override { m_oRoot.Leave(); }

  // Declares the two watermark features as supported. The tests that bind a feature to a bare
  // model call it first.
  static void SupportWatermarks(capabilitiestests::CapabilitiesTestModel& roModel) {
    roModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(),
        FeatureIdList({DM::FEAT_WATERMARK, DM::FEAT_UI_SAVED_WATERMARK_SETTING}), true);
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(WatermarkVerticalFeatureTest, TheIniPathIsTheUsersOnceComputedAndItsFolderIsMade) {
  WatermarkVerticalFeature oFeature;
  const CXString csFolder = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory() + CXString(u"\\Ordan");
  // The folder is not there yet, so finding it below shows that asking for the path has made it.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(csFolder.GetLpcwstr()));
  const CXString& krcsPath = oFeature.GetWatermarkINIPath();
  EXPECT_EQ(Str(csFolder) + u"\\OdqWmV5.ini", Str(krcsPath));
  const DWORD dwAttributes = GetFileAttributesW(csFolder.GetLpcwstr());
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, dwAttributes);
  EXPECT_NE(0u, dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
  // The same address on a second call: the path is kept in the feature and returned by reference,
  // so it must not be used after the feature is gone.
  EXPECT_EQ(&krcsPath, &oFeature.GetWatermarkINIPath());
  EXPECT_EQ(Str(csFolder) + u"\\OdqWmV5.ini", Str(oFeature.GetWatermarkINIPath()));
}

TEST_F(WatermarkVerticalFeatureTest, TheCurrentAndTheSelectedWatermarkAreTheModels) {
  WatermarkVerticalFeature oFeature;
  // Before a model is bound both values are unspecified, and asking for them is allowed.
  EXPECT_EQ(DM::VAL_UNSPECIFIED, oFeature.GetCurrentWatermarkValue().GetValueEnum());
  EXPECT_EQ(DM::VAL_UNSPECIFIED, oFeature.GetSelectedWatermarkValue().GetValueEnum());
  capabilitiestests::CapabilitiesTestModel oModel;
  SupportWatermarks(oModel);
  oFeature.UpdateCurrentSettings(oModel);
  EXPECT_EQ(&oModel, oFeature.GetFeatureServices());
  // The feature reads and writes the model's current kvnd-watermark.
  EXPECT_EQ(oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK)).GetValue().GetValueEnum(),
            oFeature.GetCurrentWatermarkValue().GetValueEnum());
  oFeature.SetSelectedWatermarkValue(ValueId(DM::VAL_UNSPECIFIED));
  // SetSelectedWatermarkValue takes no model; this call is the one that is handed the model to
  // write the selection to.
  oFeature.SetWatermarkFeatureToSelectedValue(oModel);
  EXPECT_EQ(DM::VAL_UNSPECIFIED,
            oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK)).GetValue().GetValueEnum());
  EXPECT_EQ(DM::VAL_UNSPECIFIED, oFeature.GetCurrentWatermarkValue().GetValueEnum());
}

TEST_F(WatermarkVerticalFeatureTest, ItHearsTheWatermarkPagesEventsWhileRegistered) {
  capabilitiestests::CapabilitiesTestModel oModel;
  SupportWatermarks(oModel);
  CountingWatermarkFeature oFeature;
  oFeature.RegisterForCurrentSettingsChanges(oModel);
  const struct {
    const char* pszCase;
    DM::EventEnum eEvent;
    int iHeard;
  } kaEvents[] = {
      {"EVENT_DRIVER_UI_MAIN_CANCEL", static_cast<DM::EventEnum>(21003), 1},
      {"EVENT_DRIVER_UI_ADD", static_cast<DM::EventEnum>(21007), 1},
      {"EVENT_DRIVER_UI_WM_REMOVE", static_cast<DM::EventEnum>(21009), 1},
      {"EVENT_DRIVER_UI_MODIFY", static_cast<DM::EventEnum>(21011), 1},
      {"EVENT_DRIVER_DEFAULT_ALL", DM::EVENT_DRIVER_DEFAULT_ALL, 1},
      {"EVENT_DRIVER_UI_TAB_ACTIVATED", static_cast<DM::EventEnum>(21023), 1},
      {"EVENT_UPDATE_WATERMARK_LIST_NEW", static_cast<DM::EventEnum>(21148), 1},
      {"EVENT_UPDATE_WATERMARK_LIST_UPDATE", static_cast<DM::EventEnum>(21149), 1},
      {"EVENT_DRIVER_UI_LOAD is not the feature's", static_cast<DM::EventEnum>(21012), 0},
  };
  for (const auto& kr : kaEvents) {
    SCOPED_TRACE(kr.pszCase);
    oFeature.m_iNotifications = 0;
    // The count is read right after this call, so the notification has to arrive before
    // ProcessEvent returns.
    oModel.ProcessEvent(EventNotification(EventId(kr.eEvent)));
    EXPECT_EQ(kr.iHeard, oFeature.m_iNotifications);
  }

  oFeature.UnregisterForCurrentSettingsChanges(oModel);
  oFeature.m_iNotifications = 0;
  // Event 21007 was heard while the feature was registered, so the zero comes from the
  // unregistering and not from the kind of event.
  oModel.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21007))));
  EXPECT_EQ(0, oFeature.m_iNotifications);
}

TEST_F(WatermarkVerticalFeatureTest, ClosingASheetDropsBothModelReferences) {
  capabilitiestests::CapabilitiesTestModel oModel;
  SupportWatermarks(oModel);
  ConstraintsPortionIntegrator oIntegrator(oModel);
  const struct {
    const char* pszCase;
    bool fIntegrated, fCurrent;
  } kaCases[] = {{"integrated and current", true, true}, {"current only", false, true}, {"neither", false, false}};
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // A new feature for each case, so no reference is left over from the case before.
    WatermarkVerticalFeature oFeature;
    if (kr.fIntegrated) oFeature.IntegrateSourceData(oIntegrator);
    if (kr.fCurrent) oFeature.UpdateCurrentSettings(oModel);
    EXPECT_EQ(kr.fIntegrated, oFeature.GetSourceDataIntegratorInterfaces() != nullptr);
    EXPECT_EQ(kr.fCurrent, oFeature.GetFeatureServices() != nullptr);
    // In the last case there is nothing to drop, and the call must still leave both references
    // null.
    oFeature.ClearDataModelReferences();
    EXPECT_EQ(nullptr, oFeature.GetSourceDataIntegratorInterfaces());
    EXPECT_EQ(nullptr, oFeature.GetFeatureServices());
    // Without the model the current watermark is unspecified.
    EXPECT_EQ(DM::VAL_UNSPECIFIED, oFeature.GetCurrentWatermarkValue().GetValueEnum());
  }
}

// The property sheet's model: a test model with the watermark features,
// the user's watermark file with its three default text watermarks, and a
// feature integrated into both.
class WatermarkSheetTest : public WatermarkVerticalFeatureTest {
 protected:
  void SetUp() override {
    WatermarkVerticalFeatureTest::SetUp();
    // The names of the default watermarks and the text of the none entry come from the text
    // resources, so these have to be loaded before a feature is integrated.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    m_oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(),
        FeatureIdList({DM::FEAT_WATERMARK, DM::FEAT_UI_SAVED_WATERMARK_SETTING,
                       DM::FEAT_WATERMARK_TYPE, DM::FEAT_MS_COPIES, DM::FEAT_MS_COLLATION,
                       DM::FEAT_DRIVER_COLLATE_REQ, DM::FEAT_UI_DEFAULT_BUTTON_CLICK_STATUS,
                       DM::FEAT_PRIV_UI_DRAFT_WATERMAK}),
        true);
    // The range holds the copy counts the collation test sets: 1, 3 and 7.
    m_oModel.m_oCapabilities.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_MS_COPIES), 1, 999);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the texts go first and the platform root after them.
    TextResourceLoader::ForgetThreadsForTesting();
    WatermarkVerticalFeatureTest::TearDown();
  }
  std::u16string Path() { return Str(m_oFeature.GetWatermarkINIPath()); }
  // Not part of SetUp, because some tests first change the watermark file that the integration
  // reads. The list of values comes first, then the model, and last the registration, so that
  // filling the list is not heard as a change.
  void Integrate() {
    m_oFeature.IntegrateSourceData(m_oIntegrator);
    m_oFeature.UpdateCurrentSettings(m_oModel);
    m_oFeature.RegisterForCurrentSettingsChanges(m_oModel);
  }
  // Reads the model's list of supported values and not the file, so a change to the file shows
  // here only after the feature has refreshed the list.
  std::vector<std::u16string> OfferedKeywords() {
    std::vector<ValueId> vValues;
    m_oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_WATERMARK), vValues);
    std::vector<std::u16string> v;
    for (const ValueId& kro : vValues) v.push_back(Keyword(kro));
    return v;
  }
  ValueId Current() {
    return m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK)).GetValue();
  }

  // The declaration order matters. The integrator is built from the model, so the model comes
  // first; the feature comes last and is therefore destroyed before the model it is registered
  // with.
  capabilitiestests::CapabilitiesTestModel m_oModel;
  ConstraintsPortionIntegrator m_oIntegrator{m_oModel};
  CountingWatermarkFeature m_oFeature;
};

TEST_F(WatermarkSheetTest, TheFilesWatermarksAreOfferedByNumberWithTheirNamesAndTypes) {
  Integrate();
  // A new file holds the three default text watermarks.
  EXPECT_EQ(OfferedKeywords(), (std::vector<std::u16string>{u"0", u"65537", u"1", u"2", u"3"}));
  EXPECT_EQ(Str(m_oFeature.GetNoneValue().GetDisplayString()), Str(TextResourceLoader::LoadStringW(1044)));
  EXPECT_EQ(u"1", Keyword(m_oFeature.GetDraftValue())) << "named as text 58";
  // Without a watermark 65537 in the file its entry is a text watermark.
  for (const auto& [kroValue, kiType] : m_oFeature.GetWatermarkTypes()) {
    const std::u16string ksKeyword = Keyword(kroValue);
    SCOPED_TRACE(std::string(ksKeyword.begin(), ksKeyword.end()));
    // The none entry is left out, since the text type is expected only of real watermarks.
    if (ksKeyword != u"0") {
      EXPECT_EQ(XWMTYPE_TEXT, kiType);
    }
  }
  // One bitmap constraint; without a printer no restriction constraint.
  EXPECT_EQ(1u, m_oIntegrator.m_oConstraints.vshpoAdded.size());
  // A second integration finds the same values.
  WatermarkVerticalFeature oAgain;
  // A second feature is integrated through the same integrator. Equal values show that it found
  // those already made and did not create new ones.
  oAgain.IntegrateSourceData(m_oIntegrator);
  EXPECT_EQ(oAgain.GetDraftValue(), m_oFeature.GetDraftValue());
  EXPECT_EQ(oAgain.GetNoneValue(), m_oFeature.GetNoneValue());
}

TEST_F(WatermarkSheetTest, AVanishedWatermarkResetsToNoneWithoutASecondRound) {
  Integrate();
  m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK))
      .SetValue(m_oFeature.GetDraftValue(), true, false);
  // Selecting the draft value is enough: the registered feature hears the change and takes over
  // number 1.
  EXPECT_EQ(1, m_oFeature.GetWatermarkNumber());
  EXPECT_EQ(DM::VAL_UNSPECIFIED,
            m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_DRAFT_WATERMAK))
                .GetValue()
                .GetValueEnum())
      << "the draft watermark is in the file";
  // Watermark 2 leaves the file behind the sheet's back.
  std::u16string sPath = Path();
  ValueId oSecond(DM::VAL_UNSPECIFIED);
  // Looks the value up by its keyword, which works because the integration has made a value for
  // each watermark in the file.
  ASSERT_TRUE(ValueId::FindValueId(FeatureId(DM::FEAT_WATERMARK), CXString(u"2"), oSecond));
  // Goes straight to the file, so the feature is not told and the model still offers watermark 2.
  ASSERT_EQ(1, xWmDelete(sPath.data(), 2));
  m_oFeature.m_iNotifications = 0;
  // On this change the feature looks for watermark 2, does not find it in the file and sets the
  // model back to none.
  m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK)).SetValue(oSecond, true, false);
  EXPECT_EQ(u"0", Keyword(Current()));
  EXPECT_EQ(0, m_oFeature.GetWatermarkNumber());
  // Two changes took place, the test's and the feature's own reset, but only the first is counted.
  // Hearing the reset would start the handling a second time.
  EXPECT_EQ(1, m_oFeature.m_iNotifications) << "the reset is not heard";
  // The feature still hears later changes.
  m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK))
      .SetValue(m_oFeature.GetDraftValue(), true, false);
  // The count was not cleared, so 2 means the feature listens again after its silent reset.
  EXPECT_EQ(2, m_oFeature.m_iNotifications);
}

TEST_F(WatermarkSheetTest, AFileWithoutTheDraftWatermarkSwitchesTheDraftFlagOn) {
  // The new file's draft watermark is 1.
  std::u16string sPath = Path();
  // Deleted before Integrate, so the feature never sees watermark 1.
  ASSERT_EQ(1, xWmDelete(sPath.data(), 1));
  Integrate();
  ValueId oCopy(DM::VAL_UNSPECIFIED);
  ASSERT_TRUE(ValueId::FindValueId(FeatureId(DM::FEAT_WATERMARK), CXString(u"2"), oCopy));
  m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK)).SetValue(oCopy, true, false);
  // The flag follows the missing draft and not the selection: watermark 2 is in the file and is a
  // valid choice.
  EXPECT_EQ(11175, m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_DRAFT_WATERMAK))
                       .GetValue()
                       .GetValueEnum());
  EXPECT_EQ(
      7202,
      m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK_TYPE)).GetValue().GetValueEnum());
  // Starts as true, so the false found below must have been written by GetValue.
  bool fClicked = true;
  m_oModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_DEFAULT_BUTTON_CLICK_STATUS))
      .GetValue(fClicked, DM::E_UNSUPPORTED_OK);
  EXPECT_FALSE(fClicked);
}

TEST_F(WatermarkSheetTest, DriverCollationFollowsCopiesAndCollation) {
  // Collation by the driver needs more than one copy, the collated setting, and a driver that
  // either requires or supports it. When neither is the case, the feature leaves the request
  // untouched.
  const struct {
    const char* pszCase;
    bool fRequires, fSupports;
    int iCopies;
    DM::tagValueEnum eCollation;
    DM::tagValueEnum eExpected;
  } kaCases[] = {
      {"3 collated, required", true, false, 3, DM::VAL_MS_COLLATION_COLLATED, DM::VAL_DRIVER_COLLATE_REQ_ENABLED},
      {"3 collated, supported", false, true, 3, DM::VAL_MS_COLLATION_COLLATED, DM::VAL_DRIVER_COLLATE_REQ_ENABLED},
      {"1 collated", true, true, 1, DM::VAL_MS_COLLATION_COLLATED, DM::VAL_DRIVER_COLLATE_REQ_DISABLED},
      {"3 uncollated", true, true, 3, DM::VAL_MS_COLLATION_UNCOLLATED, DM::VAL_DRIVER_COLLATE_REQ_DISABLED},
      {"neither required nor supported", false, false, 3, DM::VAL_MS_COLLATION_COLLATED, DM::VAL_UNSPECIFIED},
  };
  Integrate();
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // From a state that differs in both, so that both changes are heard.
    m_oModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(7);
    m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_MS_COLLATION))
        .SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
    // Clears the result of the previous case. An outcome that was only left over would otherwise
    // pass, and the last case expects exactly this unspecified value.
    m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_DRIVER_COLLATE_REQ))
        .SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
    // Given before the two changes, because the feature decides when it hears them.
    m_oFeature.SetDriverCollation(kr.fRequires, kr.fSupports);
    m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_MS_COLLATION))
        .SetValue(ValueId(kr.eCollation), true, false);
    // The copies change last, so the request read below rests on both new values. In the case "1
    // collated" the collation is still set while there are 7 copies, and only this step brings the
    // count down to 1.
    m_oModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(kr.iCopies);
    EXPECT_EQ(kr.eExpected, m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_DRIVER_COLLATE_REQ))
                                .GetValue()
                                .GetValueEnum());
  }
}

TEST_F(WatermarkSheetTest, TheListEventsAddOrRefreshOnlyForPositiveNumbers) {
  Integrate();
  std::u16string sPath = Path();
  // The editor adds watermark 4 to the file.
  CTxtWaterMark oFourth(kiWmIdNew, CXString(sPath.c_str()), nullptr, false);
  oFourth.SetText(u"FOURTH");
  // Writes to the file only. The feature learns of watermark 4 through the event further down.
  ASSERT_TRUE(oFourth.Save());
  const std::vector<std::u16string> kvBefore = OfferedKeywords();
  // The number travels in the event's pointer parameter. Going through intptr_t widens -1 with its
  // sign, so the feature can turn it back into -1.
  for (int iParameter : {0, -1}) {
    m_oModel.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21148)),
                                            reinterpret_cast<void*>(static_cast<intptr_t>(iParameter))));
    EXPECT_EQ(kvBefore, OfferedKeywords());
    m_oModel.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21149)),
                                            reinterpret_cast<void*>(static_cast<intptr_t>(iParameter))));
    // The number is taken over even when it is not positive; the list stays as it was although the
    // file has one watermark more.
    EXPECT_EQ(iParameter, m_oFeature.GetWatermarkNumber()) << "stored, nothing else";
    EXPECT_EQ(kvBefore, OfferedKeywords());
  }
  // With a positive number the same event adds the entry at the end of the list and makes it the
  // current watermark.
  m_oModel.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21148)), reinterpret_cast<void*>(4)));
  std::vector<std::u16string> vAfter = kvBefore;
  vAfter.push_back(u"4");
  EXPECT_EQ(vAfter, OfferedKeywords());
  EXPECT_EQ(u"4", Keyword(Current()));
}

TEST_F(WatermarkSheetTest, RemovingTheCurrentWatermarkRefreshesTheList) {
  Integrate();
  m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK))
      .SetValue(m_oFeature.GetDraftValue(), true, false);
  // The event names the feature but carries no number: what is removed is the current watermark,
  // here number 1.
  m_oModel.ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(21009)),
                                                     SettingIdentifier(DM::FEAT_WATERMARK), nullptr));
  // The others keep their numbers, so the list has a gap at 1 and does not close up.
  EXPECT_EQ(OfferedKeywords(), (std::vector<std::u16string>{u"0", u"65537", u"2", u"3"}));
  EXPECT_EQ(u"0", Keyword(Current()));
  // The removed watermark was the draft, so the flag goes on just as for a file that never had
  // one.
  EXPECT_EQ(11175, m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_DRAFT_WATERMAK))
                       .GetValue()
                       .GetValueEnum())
      << "watermark 1 removed";
  // OK drops both model references.
  m_oModel.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21002))));
  EXPECT_EQ(nullptr, m_oFeature.GetFeatureServices());
  EXPECT_EQ(nullptr, m_oFeature.GetSourceDataIntegratorInterfaces());
}

TEST_F(WatermarkVerticalFeatureTest, InitializeRefusesAnInvalidPrinterHandle) {
  WatermarkVerticalFeature oFeature;
  // Both common forms of an invalid handle are refused, null and INVALID_HANDLE_VALUE.
  for (HANDLE h : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE})
    EXPECT_THROW(oFeature.Initialize(h, true), ExceptionInvalidPrinterHandle);
  // Any other value is kept as given: no printer stands behind 0x10, and Initialize does not
  // object.
  oFeature.Initialize(reinterpret_cast<HANDLE>(0x10), false);
  EXPECT_EQ(reinterpret_cast<HANDLE>(0x10), oFeature.GetPrinterHandle());
  EXPECT_FALSE(oFeature.GetRestriction());
}

TEST_F(WatermarkVerticalFeatureTest, OnlyTheInitialisingPrinterEventsMakeTheFolder) {
  const CXString csFolder = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory() + CXString(u"\\Ordan");
  // The events that must not make the folder come first. Once event 3 has made it, its absence
  // could no longer be checked.
  for (int iEvent : {2, 4, 10499}) {
    WatermarkVerticalFeature::HandlePrinterEvent(iEvent);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(csFolder.GetLpcwstr())) << iEvent;
  }
  // Called on the class without a feature object. The folder is the one that holds the watermark
  // file.
  WatermarkVerticalFeature::HandlePrinterEvent(3);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(csFolder.GetLpcwstr()));
}


TEST_F(WatermarkVerticalFeatureTest, TheOptionWordFollowsTheJobsLayoutAndOrientation) {
  const auto V = [](int i) { return static_cast<DM::tagValueEnum>(i); };
  // Each case names bits that must be set and bits that must be clear. A bit in neither mask is
  // not checked, so a change to such a bit passes here.
  const struct {
    const char* pszCase;
    int iLayout, iOrientation, iEffective;
    DWORD dwSet, dwClear;
  } kaCases[] = {
      {"4-up landscape", 7242, 5011, 5011, 0x40 | 0x1000 | 0x40000 | 0x4 | 0x2, 0x1000000 | 0x800},
      {"2-up landscape", 7241, 5011, 5010, 0x40 | 0x1000 | 0x40000 | 0x1000000, 0x800},
      {"1-up portrait", 7240, 5010, 5010, 0x800, 0x40 | 0x40000 | 0x1000},
      {"16-up rotated landscape", 7245, 5012, 5012, 0x40 | 0x2000 | 0x100000, 0x1000 | 0x40000},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    WatermarkVerticalFeature oFeature;
    oFeature.m_ullPdlType = 0x200;
    oFeature.m_ePageLayout = V(kr.iLayout);
    oFeature.m_eOrientation = V(kr.iOrientation);
    WatermarkVerticalFeature::OptionInputs oInputs;
    // The effective orientation is given apart from the job's own. In the 2-up case the job is
    // 5011 and the effective value 5010, and there bit 0x1000000 is set, while the 4-up case with
    // 5011 for both has it clear.
    oInputs.eEffectiveOrientation = V(kr.iEffective);
    const DWORD kdw = oFeature.GetWatermarkOptionBits(oInputs);
    // All bits of the mask have to be present; for dwClear below, a single one is enough to fail.
    EXPECT_EQ(kr.dwSet, kdw & kr.dwSet);
    EXPECT_EQ(0u, kdw & kr.dwClear);
  }
  // The browsers' bits need PostScript N-up.
  WatermarkVerticalFeature oFeature;
  oFeature.m_ullPdlType = 0x200;
  oFeature.m_ePageLayout = DM::VAL_PAGE_LAYOUT_4_UP;
  oFeature.m_csApplicationName = u"firefox.exe";
  EXPECT_NE(0u, oFeature.GetWatermarkOptionBits({}) & 0x400000);
  // Only the layout changes on the same object, so the bit's disappearance is due to 1-up and not
  // to the application's name.
  oFeature.m_ePageLayout = DM::VAL_PAGE_LAYOUT_1_UP;
  EXPECT_EQ(0u, oFeature.GetWatermarkOptionBits({}) & 0x400000);
}

// The settings read for a mark give the job's own orientation, whatever the
// public fields say, and tell so: the mark's drawing takes the DEVMODE's
// otherwise. A DEVMODE without settings, or without a mark, reads none.
class WatermarkPrinterTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("watermarkprinter", u"watermark-admin", true));
  }
  void TearDown() override { m_oRoot.Leave(); }
  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(WatermarkPrinterTest, TheSettingsReadForAMarkGiveTheJobsOrientation) {
  const HANDLE khPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
  ASSERT_NE(nullptr, khPrinter);
  // Builds a DEVMODE whose two orientations disagree: portrait in the public fields and landscape
  // in the stored settings. The result then shows which of them was read.
  const auto Job = [](const char16_t* kpszWatermark) {
    CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
    // The flag marks dmOrientation as valid, so portrait is a real competing value and not an
    // ignored field.
    oDm.Get()->dmFields |= DM_ORIENTATION;
    oDm.Get()->dmOrientation = DMORIENT_PORTRAIT;
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MS_ORIENTATION),
                            AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_MS_ORIENTATION_LANDSCAPE)));
    // With null no watermark is listed, but the orientation is. The DEVMODE then has settings
    // without a mark.
    if (kpszWatermark != nullptr)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_WATERMARK),
                              AttributeBytesOptionValue(std::unique_ptr<AttributeBytesId>(
                                                            new AttributeBytesNewValueId(CXString(kpszWatermark))),
                                                        true));
    XDevmode oXDm;
    oXDm.Initialize(oDm.Get());
    oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    // Has to follow the setting of the list: this step writes the settings into the private part,
    // and without it the returned DEVMODE would not carry them.
    oXDm.GenerateBinary(oXDm.GetPOemDm());
    return oDm;
  };
  const struct {
    const char* pszCase;
    const char16_t* kpszWatermark;  // null: no settings at all
    bool fSettings;
    bool fRead;
    int iNumber;
    DM::tagValueEnum eOrientation;
  } kaCases[] = {
      {"a mark", u"3", true, true, 3, DM::VAL_MS_ORIENTATION_LANDSCAPE},
      {"no mark", u"0", true, false, 0, DM::VAL_MS_ORIENTATION_ROTATED_LANDSCAPE},
      {"settings without a mark", nullptr, true, false, 0, DM::VAL_MS_ORIENTATION_ROTATED_LANDSCAPE},
      {"no settings", nullptr, false, false, 7, DM::VAL_MS_ORIENTATION_ROTATED_LANDSCAPE},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // Without settings the DEVMODE still has its private part; what is absent is the list Job
    // would have stored there.
    CoreDriverDevmode oDm = kr.fSettings ? Job(kr.kpszWatermark) : ticketprinter::DevmodeWithPrivatePart();
    WatermarkVerticalFeature oFeature;
    // Number 7 and the rotated orientation occur in none of the jobs, so finding them afterwards
    // means the call left them alone.
    oFeature.SetWatermarkNumber(7);
    oFeature.m_eOrientation = DM::VAL_MS_ORIENTATION_ROTATED_LANDSCAPE;
    EXPECT_EQ(kr.fRead, oFeature.ReadWatermarkSettingsFromDevmode(khPrinter, oDm.Get(), nullptr));
    // Settings without a mark set the number to 0 but leave the orientation. Without settings even
    // the old 7 stays.
    EXPECT_EQ(kr.iNumber, oFeature.GetWatermarkNumber());
    EXPECT_EQ(kr.eOrientation, oFeature.m_eOrientation);
  }
  ClosePrinter(khPrinter);
}

TEST_F(WatermarkVerticalFeatureTest, NoMacroBeforeTheDocumentStartsOrWithoutAJob) {
  WatermarkVerticalFeature oFeature;
  // Drops what the construction may have reported, so the count below belongs to CreateWatermark
  // alone.
  recordedreports::ClearReports();
  // Without a printer, device context or DEVMODE nothing is made.
  EXPECT_EQ(S_OK, oFeature.CreateWatermark(nullptr, nullptr, nullptr, nullptr));
  // One report for each of the three things that are absent, so the checks go on after the first
  // one fails. The caller still gets S_OK.
  EXPECT_EQ(3u, recordedreports::CountReports(u" != 0"));
}

}  // namespace
