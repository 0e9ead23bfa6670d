// The time of day: the 12-hour clock's display and commit of hours, typing
// cut to the clock, the 24-hour clock without AM/PM, and a fax's time usable
// only while it is sent at a given time.
#include <gtest/gtest.h>

#include <string>

#include "TestText.h"
#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "DialogRobot.h"
#include "OptionFeatureRef.h"
#include "PlatformVersion.h"
#include "StringFeatureRef.h"
#include "UIDelayPrintMolecule.h"
#include "UIImageControlData.h"
#include "UIImageMolecule.h"
#include "UIDefinitionRecords.h"
#include "UIEntryControlData.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace delayprinttest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

// Fills the capabilities and defaults that the molecule reads. iHalf is the default of the AM/PM
// option and iFaxSend the default of the send option inside the fax collection. The minute is
// fixed at 05, so a test varies only the hour, the half of the day and the fax state.
void DelayFacts(SourceDataIntegratorInterfaces& ro, const char16_t* pszHour, int32_t iHalf, int32_t iFaxSend) {
  entrytest::Support(ro, {DM::FEAT_PRIV_UI_DELAY_HOUR, DM::FEAT_PRIV_UI_DELAY_MINUTE,
                          DM::FEAT_PRIV_UI_DELAY_AM_PM, DM::FEAT_FAX_OUT_COL});
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  roCaps.AddOptionsCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_PRIV_UI_DELAY_AM_PM)),
      {ValueId(DataModelIds::VAL_PRIV_UI_DELAY_AM_PM_AM), ValueId(DataModelIds::VAL_PRIV_UI_DELAY_AM_PM_PM)}, true);
  ro.GetDefaultSettings()
      .GetOptionFeature(FeatureId(entrytest::F(DM::FEAT_PRIV_UI_DELAY_AM_PM)))
      .SetValue(ValueId(entrytest::V(iHalf)), true, false);
  ro.GetDefaultSettings()
      .GetStringFeature(FeatureId(entrytest::F(DM::FEAT_PRIV_UI_DELAY_HOUR)))
      .SetValue(CXString(pszHour));
  ro.GetDefaultSettings()
      .GetStringFeature(FeatureId(entrytest::F(DM::FEAT_PRIV_UI_DELAY_MINUTE)))
      .SetValue(CXString(u"05"));
  FeatureIdList o;
  o.AddFeature(entrytest::F(DM::FEAT_PRIV_UI_FAX_SEND));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(entrytest::F(DM::FEAT_FAX_OUT_COL)), o, true);
  // The send option is addressed in two parts, the collection first and then the feature within
  // it. The fax test later writes through the same pair; the feature alone would name a different
  // setting.
  const SettingIdentifier koSend(entrytest::F(DM::FEAT_FAX_OUT_COL),
                                 entrytest::F(DM::FEAT_PRIV_UI_FAX_SEND));
  roCaps.AddOptionsCapability(koSend, {ValueId(DataModelIds::VAL_PRIV_UI_FAX_SEND_NOW), ValueId(DataModelIds::VAL_PRIV_UI_FAX_SEND_AT)}, true);
  ro.GetDefaultSettings().GetOptionFeatureFromContext(koSend).SetValue(ValueId(entrytest::V(iFaxSend)), true, false);
}

// Owns the definition the molecule is made from. The controls point to the spin, list and edit
// records and the molecule record points to the controls, all inside this one object. It must
// therefore stay alive while the record from Get is in use, and a copy would still point into the
// original.
class DelayRecords {
 public:
  explicit DelayRecords(int32_t iKind) {
    m_aControls[0] = Control(7, 1, &m_oSpin);
    m_aControls[1] = Control(7, DM::FEAT_PRIV_UI_DELAY_HOUR, &m_oSpin);
    m_aControls[2] = Control(7, 1, &m_oSpin);
    m_aControls[3] = Control(7, DM::FEAT_PRIV_UI_DELAY_MINUTE, &m_oSpin);
    m_aControls[4] = Control(2, DM::FEAT_PRIV_UI_DELAY_AM_PM, &m_oList);
    m_aControls[5] = Control(9, 1, &m_oEdit);
    m_oMolecule = Molecule(iKind, m_aControls, 6);
  }
  const UIMoleculeRecord& Get() const { return m_oMolecule; }

 private:
  // Hour and minute share this one spin record of 0 to 59. The tests nevertheless read back 1 to
  // 12 or 0 to 23 for the hour, so that range comes from the clock and not from the record.
  UISpinRecord m_oSpin{0, 59, 0, 0};
  UIListRecord m_oList{nullptr, 0, 0, 14};
  UIEditRecord m_oEdit{13, 14, 2, 0, 0, UITextField{0}, nullptr, UITextField{0}, 0};
  UIControlRecord m_aControls[6]{};
  UIMoleculeRecord m_oMolecule{};
};

std::u16string TextOf(HWND h) {
  // The zeroed buffer makes a window without text, or a failed call, come back as an empty string.
  // Texts beyond 31 characters are cut.
  WCHAR wsz[32] = {};
  GetWindowTextW(h, wsz, 32);
  return wsz;
}

// The clock of the test's locale, restored afterwards.
class Clock {
 public:
  // For LOCALE_ITIME "1" means the 24-hour clock and "0" the 12-hour one. Each test declares its
  // Clock before the host, so the setting is in force when the molecule is made and is undone only
  // after the host is gone.
  explicit Clock(bool fTwentyFour) { plat::SetLocaleInfoForTesting(LOCALE_ITIME, fTwentyFour ? u"1" : u"0"); }
  ~Clock() { plat::SetLocaleInfoForTesting(LOCALE_ITIME, nullptr); }
};

}  // namespace delayprinttest

using namespace delayprinttest;

// The stored hour counts from 0 to 23 while the box shows 1 to 12 with two digits. So "13" is
// shown as 01 and committed as 13 again, and "0" is shown as 12 and committed as 00.
TEST(UIDelayPrintMoleculeTest, TheTwelveHourClockShowsAndCommitsHours) {
  Clock oClock(false);
  struct {
    const char16_t* pszStored;
    int32_t iHalf;
    std::u16string strShown, strCommitted;
  } kaCases[] = {
      {u"0", 10580, u"12", u"00"}, {u"13", 10581, u"01", u"13"}, {u"9", 10580, u"09", u"09"}, {u"23", 10581, u"11", u"23"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.strShown.begin(), c.strShown.end()));
    EntryHost oHost([&c](SourceDataIntegratorInterfaces& ro) {
      DelayFacts(ro, c.pszStored, c.iHalf, DM::VAL_PRIV_UI_FAX_SEND_AT);
    });
    DelayRecords oRecords(51);
    // The cast gives null unless kind 51 produced this very class, and the assertion then ends the
    // test before the pointer is used.
    auto* p = dynamic_cast<UIDelayPrintMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isTwentyFourHour());
    EXPECT_EQ(TextOf(p->getHourEdit()), c.strShown);
    EXPECT_EQ(TextOf(p->getColon()), u":");
    EXPECT_EQ(TextOf(p->getMinuteEdit()), u"05");
    EXPECT_TRUE(IsWindowVisible(p->getHalfOfDayBox()));
    // Both start at -1, a value no clock has, so a spin that does not answer the message fails the
    // checks below.
    int iLow = -1, iHigh = -1;
    SendMessageW(p->getSpin(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow), reinterpret_cast<LPARAM>(&iHigh));
    EXPECT_EQ(iLow, 1);
    EXPECT_EQ(iHigh, 12);
    // Nothing was typed, so this commit must bring back the same hour from the shown text and the
    // half of the day. Only the form changes: "9" comes back as "09".
    p->commitData();
    CXString cs;
    oHost.String(DM::FEAT_PRIV_UI_DELAY_HOUR, cs);
    EXPECT_EQ(ordantest::Str(cs), c.strCommitted);
    EXPECT_EQ(static_cast<int32_t>(oHost.Model()
                                       .GetOptionFeature(oHost.S(DM::FEAT_PRIV_UI_DELAY_AM_PM))
                                       .GetValue()
                                       .GetValueEnum()),
              c.iHalf);
    p->deactivate();
  }
}

// A digit is refused when it would take the number past the clock's limit. Of "15" the 1 stays
// because 15 is above 12, and of "75" the 7 stays because 75 is above 59.
TEST(UIDelayPrintMoleculeTest, TypingIsCutToTheClock) {
  Clock oClock(false);
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    DelayFacts(ro, u"10", DM::VAL_PRIV_UI_DELAY_AM_PM_AM, DM::VAL_PRIV_UI_FAX_SEND_AT);
  });
  DelayRecords oRecords(51);
  auto* p = dynamic_cast<UIDelayPrintMolecule*>(oHost.Make(oRecords.Get()));
  ASSERT_NE(p, nullptr);
  plat::DialogRobot oRobot;
  const int kiHour = GetDlgCtrlID(p->getHourEdit());
  // The box is emptied first, or the typed digits would join the stored 10 and the result would no
  // longer show the limit alone.
  SetWindowTextW(p->getHourEdit(), u"");
  oRobot.Type(oHost.Window(), kiHour, u"15");
  EXPECT_EQ(TextOf(p->getHourEdit()), u"1");
  SetWindowTextW(p->getMinuteEdit(), u"");
  oRobot.Type(oHost.Window(), GetDlgCtrlID(p->getMinuteEdit()), u"75");
  EXPECT_EQ(TextOf(p->getMinuteEdit()), u"7");
  p->deactivate();
}

TEST(UIDelayPrintMoleculeTest, TheTwentyFourHourClockHasNoHalfOfTheDay) {
  Clock oClock(true);
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    DelayFacts(ro, u"17", DM::VAL_PRIV_UI_DELAY_AM_PM_PM, DM::VAL_PRIV_UI_FAX_SEND_AT);
  });
  DelayRecords oRecords(51);
  auto* p = dynamic_cast<UIDelayPrintMolecule*>(oHost.Make(oRecords.Get()));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isTwentyFourHour());
  // IsWindowVisible also answers false below a hidden parent. The 12-hour test expects the same
  // box to be visible in the same kind of host, so the host's window is not the reason here.
  EXPECT_FALSE(IsWindowVisible(p->getHalfOfDayBox()));
  EXPECT_EQ(TextOf(p->getHourEdit()), u"17");
  int iLow = -1, iHigh = -1;
  SendMessageW(p->getSpin(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow), reinterpret_cast<LPARAM>(&iHigh));
  EXPECT_EQ(iLow, 0);
  EXPECT_EQ(iHigh, 23);
  p->deactivate();
}

// Kind 52 ties the time to the fax's send option. The test starts with "send now", where all five
// windows are disabled, and then changes only the model.
TEST(UIDelayPrintMoleculeTest, AFaxTimeWorksOnlyWhileTheFaxIsSentAtATime) {
  Clock oClock(false);
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    DelayFacts(ro, u"10", DM::VAL_PRIV_UI_DELAY_AM_PM_AM, DM::VAL_PRIV_UI_FAX_SEND_NOW);
  });
  DelayRecords oRecords(52);
  auto* p = dynamic_cast<UIDelayPrintMolecule*>(oHost.Make(oRecords.Get()));
  ASSERT_NE(p, nullptr);
  for (HWND h : {p->getHourEdit(), p->getColon(), p->getMinuteEdit(), p->getHalfOfDayBox(), p->getSpin()})
    EXPECT_FALSE(IsWindowEnabled(h));
  // No method of the molecule is called here: the windows must follow the model's change by
  // themselves, and the focus must move to the hour.
  oHost.Model()
      .GetOptionFeature(
          SettingIdentifier(entrytest::F(DM::FEAT_FAX_OUT_COL), entrytest::F(DM::FEAT_PRIV_UI_FAX_SEND)))
      .SetValue(ValueId(DataModelIds::VAL_PRIV_UI_FAX_SEND_AT), true, false);
  for (HWND h : {p->getHourEdit(), p->getColon(), p->getMinuteEdit(), p->getHalfOfDayBox(), p->getSpin()})
    EXPECT_TRUE(IsWindowEnabled(h));
  EXPECT_EQ(GetFocus(), p->getHourEdit());
  p->deactivate();
}

// An image moves the field 20 to the right and a caption moves it 9 down, and the two add up. From
// (10, 20) both together give (30, 29).
TEST(UIDelayPrintMoleculeTest, TheImageSitsLeftOfTheCaptionAndTheFieldBelowIt) {
  Clock oClock(false);
  struct Case {
    bool fImage, fCaption;
    POINT ptField;  // the molecule's own place for a layout at (10, 20)
  } const kaCases[] = {
      {true, true, {30, 29}},
      {true, false, {30, 20}},
      {false, true, {10, 29}},
      {false, false, {10, 20}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::to_string(k.fImage) + std::to_string(k.fCaption));
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
      DelayFacts(ro, u"10", DM::VAL_PRIV_UI_DELAY_AM_PM_AM, DM::VAL_PRIV_UI_FAX_SEND_AT);
    });
    static const int64_t kaiPicture[] = {12129};
    UIImageRecord oImage{103, 0, nullptr, 0, 3, kaiPicture, 1, 16, 16};
    const UIControlRecord koImageControl = Control(18, 1, &oImage);
    UITextRecord oText{0, 0, 8, 0, entrytest::Literal(u"Print at"), 0, 0};
    const UIControlRecord koTextControl = Control(12, 1, &oText);
    // The record takes a bare pointer into this vector, so the children must all be added before
    // data() is read; a later push_back could move them. With neither child the count is 0 and the
    // pointer is not to be followed.
    std::vector<UIMoleculeRecord> vChildren;
    if (k.fImage) vChildren.push_back(Molecule(18, &koImageControl, 1));
    if (k.fCaption) vChildren.push_back(Molecule(16, &koTextControl, 1));
    DelayRecords oRecords(51);
    // A copy, because Get returns a const reference and the children have to be added. Its control
    // pointer still leads into oRecords.
    UIMoleculeRecord oMolecule = oRecords.Get();
    oMolecule.pChildren = vChildren.data();
    oMolecule.iChildCount = static_cast<int32_t>(vChildren.size());
    auto* p = dynamic_cast<UIDelayPrintMolecule*>(oHost.Make(oMolecule, POINT{10, 20}, 150));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getImage() != nullptr, k.fImage);
    if (p->getImage() != nullptr) {
      EXPECT_EQ(p->getImage()->getLocation().x, 10);
      EXPECT_EQ(p->getImage()->getLocation().y, 20);
    }
    EXPECT_EQ(p->getLocation().x, k.ptField.x);
    EXPECT_EQ(p->getLocation().y, k.ptField.y);
    RECT rc{};
    // GetWindowRect answers in screen coordinates, while the expected places are relative to the
    // host's window, hence the conversion. The comparison is strict, so the hour box must start to
    // the right of the field's place even without an image.
    GetWindowRect(p->getHourEdit(), &rc);
    POINT pt{rc.left, rc.top};
    ScreenToClient(oHost.Window(), &pt);
    EXPECT_GT(pt.x, k.ptField.x) << "the time controls follow the image";
    p->deactivate();
  }
}
