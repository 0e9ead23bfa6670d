// The default of a setting looked up across the kinds of defaults, at the
// setting itself and at its reference contexts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "IntegerValue.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

using Kind = DefaultSettings::DefaultSettingsEnum;

class DefaultValueLookUpTest : public RecordingTest {
 protected:
  CapabilitiesTestModel m_oModel;
  // The cover's copies; its reference contexts are the cover's "-context" form and the job level.
  const SettingIdentifier m_oSetting{DM::FEAT_COVER_FRONT, DM::FEAT_COPIES};
  const SettingIdentifier m_oContextForm{DM::FEAT_COVER_FRONT_CONTEXT, DM::FEAT_COPIES};
  const SettingIdentifier m_oJobLevel{DM::FEAT_COPIES};
};

TEST_F(DefaultValueLookUpTest, TheFirstValueFoundWinsWithFallBacksWaitingWithinTheirGroup) {
  struct Placed {
    Kind eKind;
    int iWhere;  // 0 the setting, 1 its context form, 2 the job level
    int iValue;
  };
  struct Case {
    const char* kpszName;
    std::vector<Placed> vPlaced;
    int iValue;
    bool fSpecified;
    Kind eSource;
    std::string sFoundAt;
  };
  const Case cases[] = {
      {"at the setting", {{Kind::DEFAULT_SETTINGS_STANDARD, 0, 3}, {Kind::DEFAULT_SETTINGS_STANDARD, 2, 9}}, 3, true,
       Kind::DEFAULT_SETTINGS_STANDARD, "197>43"},
      {"at job level after an empty context form", {{Kind::DEFAULT_SETTINGS_STANDARD, 2, 9}}, 9, false,
       Kind::DEFAULT_SETTINGS_STANDARD, "43"},
      {"a printer fall-back at the setting, nothing in its group",
       {{Kind::DEFAULT_SETTINGS_PRINTER, 0, 4}, {Kind::DEFAULT_SETTINGS_STANDARD, 2, 9}}, 4, false,
       Kind::DEFAULT_SETTINGS_PRINTER, "197>43"},
      {"a specified standard value in the group beats the fall-back",
       {{Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, 0, 4}, {Kind::DEFAULT_SETTINGS_STANDARD, 1, 5}}, 5, true,
       Kind::DEFAULT_SETTINGS_STANDARD, "497>43"},
      {"an earlier kind of fall-back beats a later one",
       {{Kind::DEFAULT_SETTINGS_PRINTER, 0, 4}, {Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, 1, 6}}, 6, false,
       Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, "497>43"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    CapabilitiesTestModel oModel;
    for (const Placed& p : c.vPlaced) {
      const SettingIdentifier& kroAt = p.iWhere == 0 ? m_oSetting : p.iWhere == 1 ? m_oContextForm : m_oJobLevel;
      oModel.m_oDefaults.GetSettings(p.eKind).SetValue(kroAt, OdqUniquePtr<AttributeValue>(new IntegerValue(p.iValue)));
    }
    Kind eSource = Kind::DEFAULT_SETTINGS_ACTIVE;
    OdqUniquePtr<SettingIdentifier> apoFoundAt;
    const OdqUniquePtr<AttributeValue> apoValue =
        oModel.m_oDefaults.GetFeatureDefaultAttributeValue(m_oSetting, eSource, apoFoundAt);
    ASSERT_TRUE(apoValue);
    EXPECT_EQ(static_cast<const IntegerValue&>(*apoValue).GetValue(), c.iValue);
    EXPECT_EQ(apoValue->IsSpecified(), c.fSpecified);
    EXPECT_EQ(eSource, c.eSource);
    ASSERT_TRUE(apoFoundAt);
    EXPECT_EQ(FeaturePath(*apoFoundAt), c.sFoundAt);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(DefaultValueLookUpTest, NoDefaultAnywhereLeavesTheOutputsAsTheCallerSetThem) {
  Kind eSource = Kind::DEFAULT_SETTINGS_OVERRIDDEN;
  OdqUniquePtr<SettingIdentifier> apoFoundAt(new SettingIdentifier(DM::FEAT_MEDIA_TYPE));
  EXPECT_FALSE(m_oModel.m_oDefaults.GetFeatureDefaultAttributeValue(m_oSetting, eSource, apoFoundAt));
  EXPECT_EQ(eSource, Kind::DEFAULT_SETTINGS_OVERRIDDEN);
  EXPECT_EQ(FeaturePath(*apoFoundAt), "175");
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
