// The generic custom size follows the paper's display units: Letter-sized in
// inches, A4-sized otherwise, in the defaults and, once known, in the
// current settings.
#include <gtest/gtest.h>

#include "CustomSizeDimensionsDefaultHandler.h"
#include "MediaSizeTestRig.h"
#include "PageSizeDictionary.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

namespace customsizedefaulttests {

using namespace mediasizetests;

// The units are the input of these tests, held in the media collection; the three settings below,
// which carry no such context, are what the handler writes.
const SettingIdentifier kUnits(DM::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE_UNITS);
const SettingIdentifier kWidth(DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_WIDTH);
const SettingIdentifier kLength(DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_LENGTH);
const SettingIdentifier kCustomUnits(DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_UNITS);

struct Written {
  int iWidth, iLength;
  DM::tagValueEnum eUnits;
};

// The constructor stops short of UpdateCurrentSettings, so each test decides whether the handler
// knows the current settings yet. The handler holds a pointer to the base's m_oServices, which
// exists by then because a base is built before derived members.
struct DefaultsRig : MediaSizeRig {
  DefaultsRig() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
  }
  Written Defaults() {
    return {DefaultLength(kWidth), DefaultLength(kLength), DefaultOption(kCustomUnits)};
  }
  Written Current() { return {Length(kWidth), Length(kLength), Option(kCustomUnits)}; }

  CustomSizeDimensionsDefaultHandler m_oHandler{&m_oServices};
};

void ExpectWritten(const Written& kroActual, const Written& kroExpected) {
  EXPECT_EQ(kroActual.iWidth, kroExpected.iWidth);
  EXPECT_EQ(kroActual.iLength, kroExpected.iLength);
  EXPECT_EQ(kroActual.eUnits, kroExpected.eUnits);
}

class CustomSizeDimensionsDefaultHandlerTest : public recordedreports::RecordingTest {};

TEST_F(CustomSizeDimensionsDefaultHandlerTest, TheUnitsChosenGiveTheGenericSizeInDefaultsAndCurrentSettings) {
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eUnits;
    Written oExpected;
  } kaCases[] = {
      {"inches: Letter", DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES, {215900, 279400, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES}},
      {"millimetres: A4", DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, {210000, 297000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS}},
      {"any other units: A4 in them",
       DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT,
       {210000, 297000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    DefaultsRig r;
    ASSERT_TRUE(r.RootEntered());
    // This has to come before the units change; without it the handler has no current settings to
    // write and Current() would stay unwritten.
    r.m_oHandler.UpdateCurrentSettings(r.m_oModel);
    r.SetOption(kUnits, c.eUnits);
    ExpectWritten(r.Defaults(), c.oExpected);
    ExpectWritten(r.Current(), c.oExpected);
    // The dictionary's own generic entry must move with the settings: after inches its width is
    // 215900 as well.
    const PageSizeDictionaryEntry& kroGeneric =
        r.m_oServices.GetPageSizeDictionary(true)->GetPageSizeEntryRef(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM));
    EXPECT_EQ(InThousandths(kroGeneric.GetWidth()), c.oExpected.iWidth);
    EXPECT_EQ(kroGeneric.GetDisplayUnits().GetValueEnum(), c.eUnits);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(CustomSizeDimensionsDefaultHandlerTest, UnitsMadeUnspecifiedChangeNothing) {
  DefaultsRig r;
  ASSERT_TRUE(r.RootEntered());
  r.m_oHandler.UpdateCurrentSettings(r.m_oModel);
  r.SetOption(kUnits, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
  // Letter is in place by now. If unspecified units were treated like any other value that is not
  // inches, A4's 210000 by 297000 would be written here.
  r.m_oModel.GetOptionFeature(kUnits).SetIsSpecified(false, false);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  ExpectWritten(r.Defaults(), {215900, 279400, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES});
  ExpectWritten(r.Current(), {215900, 279400, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES});
}

TEST_F(CustomSizeDimensionsDefaultHandlerTest, BeforeTheCurrentSettingsAreKnownOnlyTheDefaultsAreWritten) {
  DefaultsRig r;
  ASSERT_TRUE(r.RootEntered());
  // UpdateCurrentSettings has not run, so the current side must still read -1, -1 and unspecified,
  // the readings of settings never written.
  r.m_oHandler.DefaultCustomSizeUnitsChanged(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS));
  ExpectWritten(r.Defaults(), {210000, 297000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS});
  ExpectWritten(r.Current(), {-1, -1, DM::VAL_UNSPECIFIED});
}

TEST_F(CustomSizeDimensionsDefaultHandlerTest, WithoutApplicationServicesAFailedCheckAndNothingWritten) {
  DefaultsRig r;
  ASSERT_TRUE(r.RootEntered());
  CustomSizeDimensionsDefaultHandler oWithout(nullptr);
  oWithout.IntegrateSourceData(r.m_oIntegrator);
  oWithout.UpdateCurrentSettings(r.m_oModel);
  oWithout.DefaultCustomSizeUnitsChanged(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES));
  // The three calls on oWithout together give one report naming the pointer and one naming the
  // function. The rig's own handler leaves the defaults alone too, as it has integrated its data
  // but seen no change of units.
  EXPECT_EQ(recordedreports::CountReports(u"m_pApplicationFeatureServicesBase"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"CustomSizeDimensionsDefaultHandler::DefaultCustomSizeUnitsChanged"), 1u);
  ExpectWritten(r.Defaults(), {-1, -1, DM::VAL_UNSPECIFIED});
}

}  // namespace customsizedefaulttests
