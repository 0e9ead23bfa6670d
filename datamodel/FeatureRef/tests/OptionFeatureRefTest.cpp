// Option references: the stored option, the default from the default
// settings, the supported options or the wildcard, and writes by value or
// keyword.
#include <gtest/gtest.h>

#include <string>

#include "DataModelVocabulary.h"
#include "FeatureRefTestModel.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

namespace optionfeaturereftest {

using namespace featurereftests;
using namespace recordedreports;

namespace {

// Puts a media type option into the current settings, the default settings or the capabilities of
// a small model, then checks what an OptionFeatureRef reads back. A read gives the option through
// its output argument and the specified flag as its result, and the tests check the two apart,
// since a real option can come back unspecified. References are often made before the model is
// filled, so a read has to look at the model as it is at that moment. The last two tests build a
// model of their own inside a new thread and leave the fixture's model alone.
class OptionFeatureRefTest : public RecordingTest {
 protected:
  // Looks the keyword up within the media type feature, so the finishings test below has to do its
  // own lookup with FEAT_FINISHINGS.
  ValueId Value(const char16_t* kpszKeyword) {
    return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(kpszKeyword));
  }
  // The flag is set apart from the option, so a test can store a real option that still counts as
  // unspecified.
  OdqUniquePtr<AttributeValue> Option(const ValueId& kro, bool fSpecified) {
    OdqUniquePtr<AttributeValue> apo(new OptionValue(kro));
    apo->SetIsSpecified(fSpecified);
    return apo;
  }
  // The reference is bound to the model, not to a value: what a test stores after this call shows
  // up in later reads through the same reference.
  OptionFeatureRef Ref() { return OptionFeatureRef(m_oModel.GetFeatureRefComponents(), m_koSetting); }

  // gtest makes a new fixture for each test, so nothing planted here carries over to the next one.
  FeatureRefTestModel m_oModel;
  const SettingIdentifier m_koSetting{DM::FEAT_MEDIA_TYPE};
};

TEST_F(OptionFeatureRefTest, TheStoredOptionIsHandedOutAsStored) {
  const ValueId koLabels = Value(u"labels");
  m_oModel.Store(m_koSetting, Option(koLabels, false));
  const OptionFeatureRef koRef = Ref();
  ValueId oValue;
  // An unspecified option still reaches the output argument; just the result tells that it is not
  // specified.
  EXPECT_FALSE(koRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oValue, koLabels);
  // This form returns no flag, so it answers the wildcard for an unspecified option instead of the
  // stored labels.
  EXPECT_EQ(koRef.GetValue(), ValueId(DM::VAL_UNSPECIFIED));
  m_oModel.Store(m_koSetting, Option(koLabels, true));
  EXPECT_TRUE(koRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(koRef.GetValue(), koLabels);
  // Media type was not made supported in this test, yet the strict policy gives no report: a
  // stored option is read without one.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Without a default: the first supported option, else the wildcard; never
// specified. An unsupported setting is reported unless the policy accepts it.
TEST_F(OptionFeatureRefTest, WithoutADefaultTheFirstSupportedOptionOrTheWildcard) {
  const ValueId koLabels = Value(u"labels"), koPlain = Value(u"stationery");
  const OptionFeatureRef koRef = Ref();
  struct Case {
    DM::UnsupportedFeatureAssertEnum ePolicy;
    size_t cReports;
  };
  // E_UNSUPPORTED_AND_UNSPECIFIED_OK counts one report here, the same as the strict policy; only
  // the first two policies keep an unsupported default quiet.
  const Case cases[] = {{DM::E_UNSUPPORTED_OK, 0}, {DM::E_DIAGNOSTIC, 0}, {DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK, 1},
                        {DM::E_ASSERT_IF_UNSUPPORTED, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ePolicy);
    // Reports add up, so without this the fourth policy would count 2 instead of 1.
    ClearReports();
    // Starts from labels, so a read that left its output untouched would fail the check for the
    // wildcard.
    ValueId oValue = koLabels;
    EXPECT_FALSE(koRef.GetDefaultValue(oValue, c.ePolicy));
    EXPECT_EQ(oValue, ValueId(DM::VAL_UNSPECIFIED));
    EXPECT_EQ(CountReports(u"An unsupported feature is being requested"), c.cReports);
  }
  // Being supported is not enough to get an option: with no list of options stored, the answer is
  // still the wildcard.
  m_oModel.Support({DM::FEAT_MEDIA_TYPE});
  ValueId oValue;
  EXPECT_FALSE(koRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oValue, ValueId(DM::VAL_UNSPECIFIED));
  // The first entry of the list decides, so stationery is expected next although labels is
  // supported too.
  m_oModel.Capabilities().SetListOfOptions(Cap(m_koSetting, DM::CAPTYPE_SUPPORTED_VALUES), {koPlain, koLabels});
  EXPECT_FALSE(koRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oValue, koPlain);
  // The capability's option is unspecified, so the form without arguments hides it behind the
  // wildcard, while the attribute value below still carries stationery with its flag off.
  EXPECT_EQ(koRef.GetDefaultValue(), ValueId(DM::VAL_UNSPECIFIED));
  const OdqUniquePtr<AttributeValue> kapoDefault = koRef.GetDefaultAttributeValue(DM::E_ASSERT_IF_UNSUPPORTED);
  EXPECT_FALSE(kapoDefault->IsSpecified());
  EXPECT_EQ(static_cast<const OptionValue&>(*kapoDefault).GetValueIdValue(), koPlain);
  // Without a state-information manager every option has the neutral state.
  const OdqUniquePtr<const OptionCapability> kapoCapability = koRef.GetOptionCapabilities();
  // Stops the test on any other count, because the next check reads index 1, the second of the two
  // options.
  ASSERT_EQ(kapoCapability->GetNumberOfValues(), 2);
  EXPECT_EQ(kapoCapability->GetOptionWithState(1).GetInterpretedState().GetMaxConstrainingFeatPriority(), 10000000);
  EXPECT_EQ(koRef.GetCapabilities()->GetCapabilityType(), CAPABILITY_OPTION);
}

TEST_F(OptionFeatureRefTest, TheDefaultSettingsOptionOrTheFirstOfTheirList) {
  const ValueId koLabels = Value(u"labels"), koPlain = Value(u"stationery");
  const OptionFeatureRef koRef = Ref();
  m_oModel.Defaults().SetValue(m_koSetting, Option(koLabels, true));
  ValueId oValue;
  // The result speaks of the setting itself, which is missing, so it is false although the default
  // it hands out is specified; GetDefaultValue below returns true for the same option.
  EXPECT_FALSE(koRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oValue, koLabels);
  EXPECT_TRUE(koRef.GetDefaultValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(koRef.GetDefaultValue(), koLabels);
  EXPECT_TRUE(koRef.IsDefaultSpecified());

  // A wildcard default reads back unspecified.
  m_oModel.Defaults().SetValue(m_koSetting, Option(ValueId(DM::VAL_UNSPECIFIED), false));
  EXPECT_FALSE(koRef.GetDefaultAttributeValue(DM::E_ASSERT_IF_UNSUPPORTED)->IsSpecified());

  // A list default: its first item, after a report when it holds more.
  OdqUniquePtr<AttributeValue> apoList(new ListOfValues());
  static_cast<ListOfValues&>(*apoList).AddAttributeValue(Option(koPlain, true));
  static_cast<ListOfValues&>(*apoList).AddAttributeValue(Option(koLabels, true));
  // The model takes over the list, so apoList must not be used after this.
  m_oModel.PlantDefault(DM::FEAT_MEDIA_TYPE, std::move(apoList));
  ClearReports();
  EXPECT_TRUE(koRef.GetDefaultValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oValue, koPlain);
  EXPECT_EQ(CountReports(u"There's more than one (2) default OptionValue in this ListOfValues"), 1u);
  EXPECT_EQ(koRef.GetDefaultValue(), koPlain);
  // Still 1 since the last ClearReports, although the default was read twice: the form without
  // arguments adds no report of its own.
  EXPECT_EQ(CountReports(u"There's more than one"), 1u);

  // Another syntax is reported and falls back on the capabilities.
  m_oModel.PlantDefault(DM::FEAT_MEDIA_TYPE, OdqUniquePtr<AttributeValue>(new IntegerValue(3)));
  ClearReports();
  // Media type is not supported in this test, so the fall-back ends at the wildcard; the policy
  // keeps that quiet and leaves the syntax report as the one to count.
  EXPECT_FALSE(koRef.GetDefaultValue(oValue, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(oValue, ValueId(DM::VAL_UNSPECIFIED));
  EXPECT_EQ(CountReports(u"but this class expects AVTE_OPTION!"), 1u);
  EXPECT_EQ(koRef.GetDefaultValue(), ValueId(DM::VAL_UNSPECIFIED));
}

// Run-time values enter the dictionaries of the thread that makes them: these
// run on a thread of their own, leaving the test thread's vocabulary fresh.
TEST_F(OptionFeatureRefTest, WritesByValueAndByKeyword) {
  // The lambda captures nothing and makes its own model, so the fixture's model, made on the test
  // thread, is not touched from here.
  OnNewThread([] {
    FeatureRefTestModel oModel;
    OptionFeatureRef oRef(oModel.GetFeatureRefComponents(), SettingIdentifier(DM::FEAT_MEDIA_TYPE));
    const ValueId koLabels =
        ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"labels"));
    oRef.SetValue(koLabels, true, false);
    ValueId oValue;
    EXPECT_TRUE(oRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
    EXPECT_EQ(oValue, koLabels);
    // The wildcard is stored unspecified whatever the flag says.
    oRef.SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    EXPECT_FALSE(oRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
    EXPECT_EQ(oValue, ValueId(DM::VAL_UNSPECIFIED));
    // For a real option the flag does count: labels is stored, but as unspecified.
    oRef.SetValue(koLabels, false, false);
    EXPECT_FALSE(oRef.IsSpecified());

    // An unknown keyword becomes a run-time value of the feature.
    const ValueId koNew = oRef.SetValue(CXString(u"new-keyword"), true);
    // Values made at run time are numbered from VAL_FIRST_DYNAMIC_ENUM_VALUE upwards, which tells
    // them apart from the ones the dictionary came with.
    EXPECT_GE(koNew.GetValueEnum(), DM::VAL_FIRST_DYNAMIC_ENUM_VALUE);
    EXPECT_TRUE(oRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
    EXPECT_EQ(oValue, koNew);
    EXPECT_EQ(Str(oValue.GetValueName()), u"new-keyword");
    // A known keyword gives back the existing value instead of making a second one.
    EXPECT_EQ(oRef.SetValue(CXString(u"labels"), true), koLabels);
  });
}

TEST_F(OptionFeatureRefTest, AnItemOfAListOfOptionsIsReadAsAnOption) {
  OnNewThread([] {
    FeatureRefTestModel oModel;
    const ValueId koStaple =
        ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_FINISHINGS), CXString(u"staple"));
    OptionFeatureRef oRef(oModel.GetFeatureRefComponents(), SettingIdentifier(DM::FEAT_FINISHINGS));
    // Finishings is a list, and an option reference works on one item of it: an identifier without
    // an index is turned into item 0.
    EXPECT_EQ(oRef.GetFeatureIdWithContextRef(), SettingIdentifier(DM::FEAT_FINISHINGS, 0u));
    oRef.SetValue(koStaple, true, false);
    // Names item 0 outright and so must find what was written through oRef, which was given no
    // index.
    const OptionFeatureRef koItem(oModel.GetFeatureRefComponents(),
                                  SettingIdentifier(DM::FEAT_FINISHINGS, 0u));
    ValueId oValue(DM::VAL_UNSPECIFIED);
    EXPECT_TRUE(koItem.GetValue(oValue, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(oValue, koStaple);
  });
}

}  // namespace

}  // namespace optionfeaturereftest
