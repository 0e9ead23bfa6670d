/*
 * Drives the handler for used background forms through a model built from a small set of declared
 * features. Writing a form name to the model makes the handler store the current settings under
 * that name in the registry and put a new name at the front of a ten-slot list; picking a listed
 * name writes its stored settings back. The tests work through BgRig, whose helpers read both the
 * model and the registry, so the live values and the stored list can be compared. The dialog is
 * opened by sending its setup event through the model.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "HandlerDialogLauncher.h"
#include "HandlerTestModel.h"
#include "IntegerFeatureRef.h"
#include "OrdanException.h"
#include "PlatformVersion.h"
#include "StringFeatureRef.h"
#include "UIEventProcessor.h"
#include "UIUsedBGFSettingsHandler.h"
#include "User.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// Declares only what the handler works from. The feature kvnd-priv-mru-existing-bg-form and the
// kvnd-priv-ui shift features that the tests read are not listed here; they are expected to exist
// once the model has been built with the handler.
void BgFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"form-save", u"forms-col", u"kvnd-printer-name", u"kvnd-form-image-shift-units"});
  Supported(ro, u"forms-col", {u"form-name", u"form-cycle-start", u"forms-x-image-shift", u"forms-y-image-shift"});
  NumOptions(ro, u"kvnd-form-image-shift-units", {DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES},
             DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"forms-col[0]/form-cycle-start"), 0, 99);
}

// Joins model, handler and event processor for one test. Form names go in through Use, as a model
// write, so the handler reacts to the change itself instead of being called.
class BgRig {
 public:
  BgRig() {
    // The model has to be built first, because the event processor takes the addresses of its data
    // model and product.
    m_oModel.Build(BgFacts, {&m_oHandler});
    m_apoEvents = std::make_unique<UIEventProcessor>(nullptr, &m_oModel.Model(), &m_oModel.Product(), nullptr);
    m_oHandler.setEventProcessor(m_apoEvents.get());
    Model().GetOptionFeature(Path(u"kvnd-printer-name"))
        .SetValue(ValueId::GetValueIdForStringValue(Feat(u"kvnd-printer-name"), CXString(u"BGF Printer")), true, false);
  }
  // Members are destroyed in reverse order: the event processor first, then the handler, then the
  // model, which therefore outlives both.
  HandlerModel m_oModel;
  UIUsedBGFSettingsHandler m_oHandler;
  std::unique_ptr<UIEventProcessor> m_apoEvents;
  DataModelManager& Model() { return m_oModel.Model(); }
  void Use(const char16_t* psz) { Model().GetStringFeature(Path(u"forms-col[0]/form-name")).SetValue(CXString(psz)); }
  std::u16string Name() {
    CXString cs;
    Model().GetStringFeature(Path(u"forms-col[0]/form-name")).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return recordedreports::Str(cs);
  }
  // Reads MRU0 to MRU9 and drops only the empty slots at the end. A gap between two names stays in
  // the result, so comparing with the expected list also catches a badly shifted entry.
  std::vector<std::u16string> Slots() {
    std::vector<std::u16string> v;
    const CXString csKey = m_oHandler.usedSettingsKey(UIUsedBGFSettingsHandler::UsedSettingsTable[0]);
    for (int i = 0; i < 10; ++i) {
      CXString csValue;
      csValue.Format(u"MRU%d", i);
      v.push_back(recordedreports::Str(User(CXString(u"PrinterDriver")).GetUserDataStringFromRegistry(csKey, csValue, CXString(), true)));
    }
    while (!v.empty() && v.back().empty()) v.pop_back();
    return v;
  }
  // A form's settings are a registry value named after the form, under the same key as the MRU
  // slots, so a name can leave the list and its settings still be checked separately.
  bool Stored(const char16_t* psz) {
    return User(CXString(u"PrinterDriver"))
        .DoesUserDataExistInRegistry(m_oHandler.usedSettingsKey(UIUsedBGFSettingsHandler::UsedSettingsTable[0]), CXString(psz),
                                     true, false);
  }
  int Cycle() {
    // -1 lies outside the declared range of 0 to 99, so a read that leaves the variable untouched
    // cannot pass for a real cycle start.
    int i = -1;
    Model().GetIntegerFeature(Path(u"forms-col[0]/form-cycle-start")).GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
};

// BgName(0) is "Form A" and BgName(10) is "Form K".
std::u16string BgName(int i) { return u"Form " + std::u16string(1, char16_t(u'A' + i)); }

}  // namespace

TEST(UIUsedBGFSettingsHandler, TheLastTenNamesAreKeptNewestFirstAndADroppedNameLosesItsSettings) {
  BgRig o;
  ASSERT_TRUE(o.m_oModel.Supports(u"kvnd-priv-mru-existing-bg-form"));
  // Eleven names go into ten slots: "Form K" takes the front and pushes "Form A" off the end,
  // along with its stored settings.
  for (int i = 0; i < 11; ++i) o.Use(BgName(i).c_str());
  std::vector<std::u16string> vExpected;
  for (int i = 10; i >= 1; --i) vExpected.push_back(BgName(i));
  EXPECT_EQ(o.Slots(), vExpected);
  EXPECT_FALSE(o.Stored(u"Form A"));
  EXPECT_TRUE(o.Stored(u"Form B"));
  EXPECT_TRUE(o.Stored(u"Form K"));
}

TEST(UIUsedBGFSettingsHandler, AReusedNameMovesToTheFrontShiftingOnlyThoseAboveIt) {
  BgRig o;
  for (const char16_t* p : {u"One", u"Two", u"Three", u"Four"}) o.Use(p);
  ASSERT_EQ(o.Slots(), (std::vector<std::u16string>{u"Four", u"Three", u"Two", u"One"}));
  // Using a listed name again keeps the list; recording it moves it up.
  o.Use(u"Two");
  EXPECT_EQ(o.Slots(), (std::vector<std::u16string>{u"Four", u"Three", u"Two", u"One"}));
  // "Two" moves from slot 2 to slot 0, "Four" and "Three" each move down one, and "One" keeps slot
  // 3 because it was below the old position.
  o.m_oHandler.UpdateMruList(Path(u"forms-col[0]/form-name"), CXString(u"Two"));
  EXPECT_EQ(o.Slots(), (std::vector<std::u16string>{u"Two", u"Four", u"Three", u"One"}));
  // The empty name is tried both ways, by a direct call and by a model write.
  o.m_oHandler.UpdateMruList(Path(u"forms-col[0]/form-name"), CXString(u""));
  o.Use(u"");
  EXPECT_EQ(o.Slots(), (std::vector<std::u16string>{u"Two", u"Four", u"Three", u"One"})) << "an empty name is never recorded";
}

TEST(UIUsedBGFSettingsHandler, PickingAUsedNameLoadsItsSettings) {
  BgRig o;
  // The cycle start is set before the name, because using the name is what stores the settings:
  // "Seven" is stored with 7 and "Three" with 3.
  o.Model().GetIntegerFeature(Path(u"forms-col[0]/form-cycle-start")).SetValue(7);
  o.Use(u"Seven");
  o.Model().GetIntegerFeature(Path(u"forms-col[0]/form-cycle-start")).SetValue(3);
  o.Use(u"Three");
  ASSERT_EQ(o.Cycle(), 3);
  // The options of this feature are the form names themselves, so the value is built from the
  // feature and a string.
  const ValueId koSeven = ValueId(Feat(u"kvnd-priv-mru-existing-bg-form"), CXString(u"Seven"));
  o.Model().GetOptionFeature(Path(u"kvnd-priv-mru-existing-bg-form")).SetValue(koSeven, true, false);
  EXPECT_EQ(o.Cycle(), 7);
  EXPECT_EQ(o.Name(), u"Seven");
}

TEST(UIUsedBGFSettingsHandler, CancellingTheDialogRestoresNameAndSelection) {
  BgRig o;
  o.Use(u"Kept");
  o.Use(u"Current");
  const int kiSelected = o.m_oModel.Option(u"kvnd-priv-mru-existing-bg-form");
  // Without a real selection beforehand, the comparison at the end would prove nothing about
  // restoring it.
  ASSERT_NE(kiSelected, DM::VAL_UNSPECIFIED);
  // Earlier reports are dropped so that the count of one covers this event alone.
  recordedreports::ClearReports();
  // No launcher: the dialog closes as cancelled.
  o.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_USED_BACKGROUND_FORM_SETUP), nullptr));
  EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 87"), 1u);
  EXPECT_EQ(o.Name(), u"Current");
  EXPECT_EQ(o.m_oModel.Option(u"kvnd-priv-mru-existing-bg-form"), kiSelected);
}

TEST(UIUsedBGFSettingsHandler, TheImageShiftsDefaultToZeroInTheSystemsUnits) {
  struct Case {
    const char16_t* pszCountry;
    int iUnits;
  } const kaCases[] = {{u"49", 7491}, {u"1", 7492}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iUnits);
    // The country has to be overridden while the rig is built, since the default units are settled
    // then. It is reset before the checks, so later cases start without it.
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, k.pszCountry);
    BgRig o;
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, nullptr);
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-priv-ui-form-image-shift-units"), k.iUnits);
    Dimension oShift;
    ASSERT_TRUE(o.Model().GetDimensionFeature(Path(u"kvnd-priv-ui-form-x-image-shift")).GetValue(oShift, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(oShift.GetUnits(), k.iUnits == 7491 ? Dimension::UNITS_MMS : Dimension::UNITS_INCHES);
  }
}

TEST(UIUsedBGFSettingsHandler, StoredSettingsOfAnyBytesLoadOrChangeNothing) {
  BgRig o;
  o.Model().GetIntegerFeature(Path(u"forms-col[0]/form-cycle-start")).SetValue(5);
  // Lengths are passed explicitly because the last buffer contains zero bytes, where a string
  // length would stop.
  for (const ByteBuffer& kbuf : {ByteBuffer(), ByteBuffer(reinterpret_cast<const BYTE*>("\x01\x02\x03"), 3),
                                 ByteBuffer(reinterpret_cast<const BYTE*>("\xff\xff\xff\xff\x00\x00\x00\x00\x10"), 9)}) {
    try {
      // Either outcome is accepted, a return or an OrdanException, as long as the cycle start
      // stays 5; an exception of another type fails the test.
      o.m_oHandler.LoadRequestedSetting(kbuf);
    } catch (const OrdanException&) {
    }
    EXPECT_EQ(o.Cycle(), 5);
  }
}

// Dialog 87 shown by the launcher: the robot names the form and picks how
// its pages apply; OK copies the choice back (apply-once: cycle start 0)
// and records the new name first; Cancel restores name and selection.
TEST(UIUsedBGFSettingsHandler, TheDialogNamesTheFormAndApplyOnceStartsTheCycleAtZero) {
  for (bool fOk : {true, false}) {
    SCOPED_TRACE(fOk);
    BgRig o;
    DialogLauncher oDialogs(o.Model(), o.m_oModel.Product());
    o.m_oHandler.setEventProcessor(oDialogs.Events());
    o.Model().GetIntegerFeature(Path(u"forms-col[0]/form-cycle-start")).SetValue(5);
    o.Use(u"Letterhead");
    const int kiSelected = o.m_oModel.Option(u"kvnd-priv-mru-existing-bg-form");
    std::vector<std::u16string> vPages;
    bool fTyped = false, fPicked = false;
    oDialogs.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          const HWND khEdit = DialogLauncher::FindClass(hDlg, u"Edit");
          const HWND khCombo = DialogLauncher::FindClass(hDlg, u"ComboBox");
          // Leaving early keeps fTyped and fPicked false, so a missing control shows up in the
          // expectations after the event.
          if (khEdit == nullptr || khCombo == nullptr) return;
          // Selecting from 0 to -1 covers the whole text, so typing replaces "Letterhead" instead
          // of adding to it.
          roRobot.SetSelection(hDlg, GetDlgCtrlID(khEdit), 0, -1);
          fTyped = roRobot.Type(hDlg, GetDlgCtrlID(khEdit), u"Invoice");
          plat::LeaveField(khEdit);
          vPages = roRobot.Items(hDlg, GetDlgCtrlID(khCombo));
          // The pages in the order of their values: throughout, once, once then repeat.
          fPicked = vPages.size() == 3 && roRobot.Pick(hDlg, GetDlgCtrlID(khCombo), 1);
        },
        fOk);
    o.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_USED_BACKGROUND_FORM_SETUP), nullptr));
    EXPECT_EQ(oDialogs.m_vCaptions, std::vector<std::u16string>{u"Background Form"});
    EXPECT_TRUE(fTyped);
    EXPECT_TRUE(fPicked) << vPages.size();
    if (fOk) {
      EXPECT_EQ(o.m_oModel.Option(u"kvnd-apply-form-pages"), 8151);
      EXPECT_EQ(o.Cycle(), 0);
      EXPECT_EQ(o.Name(), u"Invoice");
      EXPECT_EQ(o.Slots(), (std::vector<std::u16string>{u"Invoice", u"Letterhead"}));
    } else {
      EXPECT_EQ(o.Cycle(), 5);
      EXPECT_EQ(o.Name(), u"Letterhead");
      EXPECT_EQ(o.Slots(), std::vector<std::u16string>{u"Letterhead"});
      EXPECT_EQ(o.m_oModel.Option(u"kvnd-priv-mru-existing-bg-form"), kiSelected);
    }
    // The launcher is destroyed before the rig, so the handler is pointed back at the rig's own
    // event processor while the launcher's still exists.
    o.m_oHandler.setEventProcessor(o.m_apoEvents.get());
  }
}
