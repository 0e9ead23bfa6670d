// The settings validator over a small model: unsupported attributes removed,
// values checked against ranges, lists of ranges and supported options and
// replaced from their defaults, required features enforced or announced, and
// what changed reported.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "BooleanValue.h"
#include "CapabilityId.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "FeatureChangeNotification.h"
#include "IDefaultValuesProvider.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionValue.h"
#include "RangeOfInteger.h"
#include "RangeOfIntegerValue.h"
#include "RecordedReports.h"
#include "SettingCapability.h"
#include "SettingsValidationAttributeFilter.h"
#include "SettingsValidator.h"
#include "StringValue.h"
#include "TestIds.h"

namespace DM = DataModelIds;

namespace settingsvalidatortest {

using namespace capabilitiestests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::Cap;
using ordantest::F;

namespace {

// The defaults of the test, by leaf feature.
class TestDefaults : public IDefaultValuesProvider {
 public:
  // Looks at the leaf only, so copies has one default wherever it stands. Each caller gets a clone
  // and the map keeps its own value for the next validation; a feature without an entry gives an
  // empty pointer.
  OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(const SettingIdentifier& kroId,
                                                               DM::UnsupportedFeatureAssertEnum) override {
    auto it = m_mapDefaults.find(kroId.GetLeafFeatureEnum());
    return it == m_mapDefaults.end() ? OdqUniquePtr<AttributeValue>() : it->second->Clone();
  }
  std::map<DM::tagFeatureEnum, OdqUniquePtr<AttributeValue>> m_mapDefaults;
};

// Every feature change delivered: the setting and the kind.
class ChangeLog : public IObserver {
 public:
  // A change may arrive alone or inside a bundle, and both ways end in fnTake, which records
  // feature changes and passes over other notifications.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    auto fnTake = [&](const Notification& kro) {
      if (const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&kro))
        m_v.emplace_back(kp->GetSettingIdWithContext(), kp->GetFeatureChangeId().GetFeatureChangeEnum());
    };
    if (const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
      NotificationBundleIterator it = kpBundle->GetIterator();
      while (it.MoreNotifications()) fnTake(it.GetNext());
    } else if (const auto* kp = dynamic_cast<const Notification*>(&kroNotification)) {
      fnTake(*kp);
    }
  }
  // Both the full identifier and the kind must match, so a change to copies inside a list does not
  // count for copies at the top.
  size_t Count(const SettingIdentifier& kroId, DM::FeatureChangeEnum eKind) const {
    size_t c = 0;
    for (const auto& kr : m_v) c += (kr.first == kroId && kr.second == eKind) ? 1 : 0;
    return c;
  }
  std::vector<std::pair<SettingIdentifier, DM::FeatureChangeEnum>> m_v;
};

// Media features live inside media-col, wherever they are written.
SettingIdentifier MT() { return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE); }
SettingIdentifier MWM() { return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC); }

// Resolves the text within the media-type feature, so the tests can write options as keywords and
// still compare enum values.
ValueId MediaType(const char16_t* psz) {
  return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(psz));
}

// The capabilities live in m_oModel, the defaults in m_oDefaults and the settings to validate in
// m_oSettings. A test prepares the first two, writes settings, calls Validate and reads the
// outcome back with Get or from m_oLog.
class SettingsValidatorTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // Whatever is missing from these two lists is removed by validation, so a test that uses
    // another feature has to write a wider list first. Media stands in both, as one test needs it
    // at the top and inside media-col.
    Support(Caps(), SettingIdentifier(),
            {DM::FEAT_COPIES, DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA});
    Support(Caps(), SettingIdentifier(DM::FEAT_MEDIA_COL),
            {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_MEDIA});
  }
  Settings& Caps() { return m_oModel.Capabilities(); }
  // Takes ownership of the raw pointer, and a second call for the same feature replaces the
  // earlier default.
  void SetDefault(int32_t n, AttributeValue* poValue) { m_oDefaults.m_mapDefaults[F(n)].reset(poValue); }
  // Also takes ownership, so the caller must not use the pointer for anything that has to outlast
  // the write.
  void Set(const SettingIdentifier& kroId, AttributeValue* poValue) {
    m_oSettings.SetValue(kroId, OdqUniquePtr<AttributeValue>(poValue));
  }
  // Points into the store and is null when the attribute is absent. Validation can remove or
  // replace attributes, so fetch the pointer again after each one.
  const AttributeValue* Get(const SettingIdentifier& kroId) {
    bool fInUnspecified = false;
    return m_oSettings.GetAttributeValuePtr(&m_oSettings.GetRootList(), kroId, fInUnspecified);
  }
  // Runs the whole cycle of filter, validator and delivery of changes. The mode is a plain integer
  // so that a test can pass one that corrects nothing.
  void Validate(int32_t iMode = SettingsValidator::SVM_CURRENT_OR_ACTIVE_DEFAULTS,
                FeatureServices::EnforceRequiredFeaturesEnum eEnforce = FeatureServices::ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES) {
    OdqUniquePtr<AttributeFilter> apoFilter(
        new SettingsValidationAttributeFilter(m_oModel.m_oCapabilities, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE));
    // Has to be set before the validator is built, because the filter is handed over there and the
    // pointer is empty afterwards.
    apoFilter->m_eUnspecifiedAttributePolicy = AttributeFilter::E_ALLOW_ANY_UNSPECIFIED;
    SettingsValidator oValidator(m_oModel.m_oCapabilities, apoFilter, m_oSettings);
    // Checks that the validator really took the filter, so nothing here shares it while the
    // validation runs.
    EXPECT_FALSE(apoFilter);
    oValidator.ValidateSettings(static_cast<SettingsValidator::SettingsValidatorModeEnum>(iMode), eEnforce);
    // Delivers the changes gathered so far to the observers; without it m_oLog would still lack
    // them when a test counts.
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // The log receives only what was registered here, so a count of zero means something only for a
  // setting and kind that were observed before the validation.
  void Observe(const SettingIdentifier& kroId, DM::FeatureChangeEnum eKind) {
    m_oModel.RegisterObserver(m_oLog, SettingsInstanceId(DM::SETTINGS_CURRENT), kroId, FeatureChangeId(eKind), 26012);
  }
  // For top-level integers that are known to be present: the result of Get is used without a null
  // check.
  int Int(int32_t n) { return static_cast<const IntegerValue*>(Get(SettingIdentifier(F(n))))->GetValue(); }

  CapabilitiesTestModel m_oModel;
  TestDefaults m_oDefaults;
  // The context takes the model's managers, the defaults and the capabilities by reference or
  // address, so both members above must be declared, and thus built, before this one.
  Settings m_oSettings{SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), m_oModel.m_oFeatureChanges,
                                       m_oModel.m_oEvents, nullptr, false, false, nullptr, nullptr, &m_oDefaults,
                                       &m_oModel.m_oCapabilities, true, DM::IOECONTEXT_EXCLUSIVE,
                                       DefaultSettings::DEFAULT_SETTINGS_ACTIVE)};
  ChangeLog m_oLog;
};

// The replacement is tried in order: the default if it lies in the range, then 0 if that does,
// then the minimum. With 1..100 and a default of 200, both 200 and 0 fail and 1 is taken; with
// -10..10 the 0 fits.
TEST_F(SettingsValidatorTest, IntegersOutsideTheirRangeTakeTheDefaultOrAValueInsideTheRange) {
  struct Case {
    int iValue, iMin, iMax, iDefault, iExpected;
  } kCases[] = {
      {150, 1, 100, 50, 50},  // default inside
      {150, 1, 100, 200, 1},  // default outside, 0 outside: the minimum
      {150, -10, 10, 200, 0}, // default outside, 0 inside
      {100, 1, 100, 7, 100},  // a bound passes
      {1, 1, 100, 7, 1},
  };
  for (const Case& c : kCases) {
    // The first case reads 150050 in a failure message. The second and third both read 150200 and
    // are told apart by the value they expect.
    SCOPED_TRACE(c.iValue * 1000 + c.iDefault);
    Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), c.iMin, c.iMax);
    SetDefault(DM::FEAT_COPIES, new IntegerValue(c.iDefault));
    Set(SettingIdentifier(DM::FEAT_COPIES), new IntegerValue(c.iValue));
    Validate();
    EXPECT_EQ(Int(DM::FEAT_COPIES), c.iExpected);
    // A corrected value has to count as set, not as a mere default.
    EXPECT_TRUE(Get(SettingIdentifier(DM::FEAT_COPIES))->IsSpecified());
  }
}

// A list under a Qtsy context feature is checked with the capabilities of the
// feature it stands for, and its changes are reported as the list is written.
TEST_F(SettingsValidatorTest, AListUnderAQtsyContextFeatureIsCheckedWithItsParentFeaturesCapabilities) {
  // Replaces the list from SetUp so that cover-front is supported. The context feature itself is
  // not listed, as support is looked up under the feature it stands for.
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_COVER_FRONT});
  Support(Caps(), SettingIdentifier(DM::FEAT_COVER_FRONT), {DM::FEAT_COPIES});
  // The ranges are chosen to disagree: 50 and 60 are fine for 1..999 but not for 1..10, so their
  // correction shows that the cover-front range was used.
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), 1, 999);
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE),
                        1, 10);
  SetDefault(DM::FEAT_COPIES, new IntegerValue(5));
  const SettingIdentifier oInContext(DM::FEAT_COVER_FRONT_CONTEXT, DM::FEAT_COPIES);
  const SettingIdentifier oInParent(DM::FEAT_COVER_FRONT, DM::FEAT_COPIES);
  Set(oInContext, new IntegerValue(50));
  Set(oInParent, new IntegerValue(60));
  Set(SettingIdentifier(DM::FEAT_COPIES), new IntegerValue(70));
  // Observed under the identifier the list was written with, since that is how the change has to
  // be reported.
  Observe(oInContext, DM::FEAT_CHANGE_VALUE_CHANGED);
  Validate();
  // The fixture's Int reaches top-level features only, so nested ones need this.
  auto fnInt = [&](const SettingIdentifier& kro) { return static_cast<const IntegerValue*>(Get(kro))->GetValue(); };
  EXPECT_EQ(fnInt(oInContext), 5);
  EXPECT_EQ(fnInt(oInParent), 5);
  // 70 would fail the cover-front range of 1..10; that it stays shows that the top-level setting
  // keeps its own 1..999.
  EXPECT_EQ(Int(DM::FEAT_COPIES), 70);
  EXPECT_EQ(m_oLog.Count(oInContext, DM::FEAT_CHANGE_VALUE_CHANGED), 1u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Covers a value that is itself a range, and then a single integer checked against a list of
// ranges.
TEST_F(SettingsValidatorTest, RangesAndListsOfRangesAreCheckedAgainstTheirCapabilities) {
  Support(Caps(), SettingIdentifier(),
          {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_COLORANT_PRINT_PASS_RANGE});
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE), DM::CAPTYPE_INT_RANGE), 1,
                        100);
  // The default is no help here: 0..500 leaves 1..100 at both ends. So the bounds fall back as a
  // single integer would, and as 0 is outside too, both become the minimum, 1.
  SetDefault(DM::FEAT_COLORANT_PRINT_PASS_RANGE, new RangeOfIntegerValue(0, 500));
  Set(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE), new RangeOfIntegerValue(5, 200));
  Validate();
  const auto* kpoRange =
      static_cast<const RangeOfIntegerValue*>(Get(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE)));
  EXPECT_EQ(kpoRange->GetLowerBound(), 1);
  EXPECT_EQ(kpoRange->GetUpperBound(), 1);

  // The span of 1..10 and 20..30 is 1..30.
  Caps().SetListOfRangeValues(Cap(MWM(), DM::CAPTYPE_LIST_OF_RANGES),
                              {RangeOfInteger(1, 10), RangeOfInteger(20, 30)});
  // 15 lies in the gap between 10 and 20 and still passes, because only the span counts. 40 is
  // outside and takes the default 5; with a default of 50, also outside, it falls to the minimum
  // 1; -3 takes the default 25.
  struct Case {
    int iValue, iDefault, iExpected;
  } kCases[] = {{15, 5, 15}, {40, 5, 5}, {40, 50, 1}, {-3, 25, 25}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iValue * 1000 + c.iDefault);
    SetDefault(DM::FEAT_MEDIA_WEIGHT_METRIC, new IntegerValue(c.iDefault));
    Set(MWM(), new IntegerValue(c.iValue));
    Validate();
    EXPECT_EQ(static_cast<const IntegerValue*>(Get(MWM()))->GetValue(), c.iExpected);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// The same fallback as for integers, with units: the value 400 and the default 500 both exceed
// 300, so 0 is tried next. It fits 0..300 but not 50..300, where the minimum 50 is taken.
TEST_F(SettingsValidatorTest, ADimensionOutsideItsRangeTakesZeroOrTheMinimum) {
  const Dimension k500(500, Dimension::UNITS_MMS);
  struct Case {
    int iMin, iMax, iExpected;
  } kCases[] = {{0, 300, 0}, {50, 300, 50}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iMin);
    Caps().SetDimensionRangeValues(
        Cap(SettingIdentifier(DM::FEAT_BOOKLET_TRIM_WIDTH), DM::CAPTYPE_DIMENSION_RANGE),
        Dimension(c.iMin, Dimension::UNITS_MMS), Dimension(c.iMax, Dimension::UNITS_MMS));
    // Deliberately outside both ranges, so that the default can never be the answer.
    SetDefault(DM::FEAT_BOOKLET_TRIM_WIDTH, new DimensionValue(k500));
    Set(SettingIdentifier(DM::FEAT_BOOKLET_TRIM_WIDTH),
        new DimensionValue(Dimension(400, Dimension::UNITS_MMS)));
    Validate();
    EXPECT_EQ(
        static_cast<const DimensionValue*>(Get(SettingIdentifier(DM::FEAT_BOOKLET_TRIM_WIDTH)))->GetValue(),
        Dimension(c.iExpected, Dimension::UNITS_MMS));
  }
}

// The setting always starts as transparency, which no case supports. The default comes first; if
// that is unsupported too, a required feature gets the first supported option and any other
// becomes unspecified.
TEST_F(SettingsValidatorTest, AnUnsupportedOptionIsReplacedByTheDefaultTheFirstSupportedOptionOrUnspecified) {
  const ValueId koLabels = MediaType(u"labels");
  const ValueId koPlain = MediaType(u"stationery");
  const ValueId koTransparency = MediaType(u"transparency");
  const ValueId koEnvelope = MediaType(u"envelope");
  // fSupportedList chooses between labels plus stationery and an empty list; cReports is how often
  // the report on a required feature without options must appear.
  struct Case {
    const char* pszName;
    bool fSupportedList, fRequired;
    ValueId oDefault;
    DM::tagValueEnum eExpected;
    bool fExpectedSpecified;
    size_t cReports;
  } kCases[] = {
      {"default supported", true, false, koPlain, koPlain.GetValueEnum(), true, 0},
      {"default unsupported, not required", true, false, koEnvelope, DM::VAL_UNSPECIFIED, false, 0},
      {"default unsupported, required", true, true, koEnvelope, koLabels.GetValueEnum(), true, 0},
      {"nothing supported, required", false, true, koEnvelope, DM::VAL_UNSPECIFIED, false, 1},
  };
  // In the first case stationery wins although labels comes first in the list, so the default goes
  // before list order. In the third the default, envelope, is not in the list, so the required
  // feature gets labels.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    // The reports are counted per case, so those of the case before must go.
    ClearReports();
    // Emptied before it is filled, so that a requirement set by one case does not reach the next.
    ListFor(Caps(), SettingIdentifier(DM::FEAT_MEDIA_COL), DM::CAPTYPE_REQUIRED_FEATURES, {});
    if (c.fRequired)
      ListFor(Caps(), SettingIdentifier(DM::FEAT_MEDIA_COL), DM::CAPTYPE_REQUIRED_FEATURES,
              {DM::FEAT_MEDIA_TYPE});
    Caps().SetListOfOptions(Cap(MT(), DM::CAPTYPE_SUPPORTED_VALUES),
                            c.fSupportedList ? std::vector<ValueId>{koLabels, koPlain} : std::vector<ValueId>{});
    SetDefault(DM::FEAT_MEDIA_TYPE, new OptionValue(c.oDefault));
    Set(MT(), new OptionValue(koTransparency));
    Validate();
    const auto* kpoOption = static_cast<const OptionValue*>(Get(MT()));
    // This getter can return VAL_UNSPECIFIED, which two of the cases expect.
    EXPECT_EQ(kpoOption->GetValueIdValueIncludeUnspecified().GetValueEnum(), c.eExpected);
    EXPECT_EQ(kpoOption->IsSpecified(), c.fExpectedSpecified);
    EXPECT_EQ(CountReports(u"A supported and required feature with no supported options"), c.cReports);
  }
}

// Two kinds of option pass without being in the supported list: an unspecified one, and a media
// name where the capabilities let the user define media.
TEST_F(SettingsValidatorTest, UnspecifiedOptionsAndUserDefinableMediaNamesPass) {
  Caps().SetListOfOptions(Cap(MT(), DM::CAPTYPE_SUPPORTED_VALUES), {MediaType(u"labels")});
  // A supported default, so if the unspecified option were replaced, labels would show up in the
  // last check.
  SetDefault(DM::FEAT_MEDIA_TYPE, new OptionValue(MediaType(u"labels")));
  Set(MT(), new OptionValue(ValueId(DM::VAL_UNSPECIFIED)));

  const ValueId koOwnMedia =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA), CXString(u"iso_a4_210x297mm"));
  struct Case {
    SettingIdentifier oId;
    bool fUserDefinable;
  } kCases[] = {{SettingIdentifier(DM::FEAT_MEDIA), true},
                {SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA), true},
                {SettingIdentifier(DM::FEAT_MEDIA), false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(Str(c.oId.GetDumpDisplayString())));
    // Whether media is user definable is stored per list, so the capability must be written in the
    // context where the setting stands: media-col for two components, the root for one.
    const SettingIdentifier oContext(c.oId.GetNumberOfComponents() > 1 ? SettingIdentifier(DM::FEAT_MEDIA_COL)
                                                                       : SettingIdentifier());
    // The third case depends on this: the first one listed media as user definable at the root,
    // and without emptying that list the name would still pass.
    ListFor(Caps(), oContext, DM::CAPTYPE_USER_DEFINABLE, {});
    if (c.fUserDefinable) ListFor(Caps(), oContext, DM::CAPTYPE_USER_DEFINABLE, {DM::FEAT_MEDIA});
    Set(c.oId, new OptionValue(koOwnMedia));
    Validate();
    const auto* kpoOption = static_cast<const OptionValue*>(Get(c.oId));
    ASSERT_NE(kpoOption, nullptr);
    EXPECT_EQ(kpoOption->GetValueIdValueIncludeUnspecified().GetValueEnum() == koOwnMedia.GetValueEnum(),
              c.fUserDefinable);
  }
  // Read after all three validations, each of which had the chance to replace it.
  EXPECT_EQ(static_cast<const OptionValue*>(Get(MT()))
                ->GetValueIdValueIncludeUnspecified()
                .GetValueEnum(),
            DM::VAL_UNSPECIFIED);
}

// Modes 1 and 2 both correct the copies and remove the unsupported feature. Mode 7 has to leave
// 150 and the unsupported feature in place.
TEST_F(SettingsValidatorTest, CorrectingModesRemoveAndReplaceAndAnyOtherModeChangesNothing) {
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), 1, 100);
  SetDefault(DM::FEAT_COPIES, new IntegerValue(50));
  for (int32_t iMode : {1, 2, 7}) {
    SCOPED_TRACE(iMode);
    // Both settings are written anew for every mode, since the mode before may have corrected one
    // and removed the other.
    Set(SettingIdentifier(DM::FEAT_COPIES), new IntegerValue(150));
    Set(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM), new IntegerValue(64));  // not supported
    Validate(iMode);
    const bool fCorrecting = iMode != 7;
    EXPECT_EQ(Int(DM::FEAT_COPIES), fCorrecting ? 50 : 150);
    EXPECT_EQ(Get(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM)) == nullptr, fCorrecting);
  }
}

// The attribute is unsupported and is removed in both passes. Only where it was specified does the
// list that held it, here the root, report a changed value.
TEST_F(SettingsValidatorTest, ARemovedSpecifiedAttributeReportsItsListAndUnspecifiedOnesDoNot) {
  Observe(SettingIdentifier(), DM::FEAT_CHANGE_VALUE_CHANGED);
  Observe(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM), DM::FEAT_CHANGE_VALUE_CHANGED);
  for (bool fSpecified : {true, false}) {
    SCOPED_TRACE(fSpecified);
    m_oLog.m_v.clear();
    auto* poValue = new IntegerValue(64);
    // Set while the pointer is still ours; the next line gives the value to the store.
    poValue->SetIsSpecified(fSpecified);
    Set(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM), poValue);
    // Drops what the write itself delivered, so that the counts below belong to the validation.
    m_oLog.m_v.clear();
    Validate();
    EXPECT_EQ(Get(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM)), nullptr);
    EXPECT_EQ(m_oLog.Count(SettingIdentifier(), DM::FEAT_CHANGE_VALUE_CHANGED), fSpecified ? 1u : 0u);
    // The attribute's own report is revoked with its removal.
    EXPECT_EQ(m_oLog.Count(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM), DM::FEAT_CHANGE_VALUE_CHANGED),
              0u);
  }
}

// Three ways to be supported: being in the list, being a specified status feature, or having an
// is-supported capability that is true. A false capability is the same as none.
TEST_F(SettingsValidatorTest, SupportComesFromTheListTheStatusRuleOrATrueIsSupportedCapability) {
  // Gives the settings the manager that knows the status features, needed for the administrator
  // location to be kept without being listed.
  m_oSettings.GetSettingsContext().SetStatusFeatureManagerForSettings(&m_oModel.GetStatusFeatureManager());
  // Written once before the loop, so it has to survive all three validations.
  Set(SettingIdentifier(DM::FEAT_ADMINISTRATOR_LOCATION), new StringValue(CXString(u"hall")));
  struct Case {
    const char* pszName;
    int iIsSupported;  // -1 absent
    bool fKept;
  } kCases[] = {{"absent", -1, false}, {"false", 0, false}, {"true", 1, true}};
  // The order of the cases matters: nothing removes the capability again, so the absent case has
  // to run before the two that write it.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    if (c.iIsSupported >= 0)
      Caps().SetValue(Cap(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE), DM::CAPTYPE_IS_SUPPORTED),
                      OdqUniquePtr<AttributeValue>(new BooleanValue(c.iIsSupported == 1)));
    // Written in every pass, because the validations of the first two cases remove it.
    Set(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE), new RangeOfIntegerValue(1, 2));
    Validate();
    EXPECT_EQ(Get(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE)) != nullptr, c.fKept);
  }
  // The specified status feature stayed without being listed.
  EXPECT_NE(Get(SettingIdentifier(DM::FEAT_ADMINISTRATOR_LOCATION)), nullptr);
}

// Goes through the three kinds of enforcement on the same settings. Copies is required and
// missing: first nothing happens, then the lists are announced but copies stays missing, and at
// last it is added from its default.
TEST_F(SettingsValidatorTest, RequiredFeaturesAreEnforcedAtOnceOrAnnouncedOncePerSpecifiedList) {
  ListFor(Caps(), SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES, {DM::FEAT_COPIES});
  SetDefault(DM::FEAT_COPIES, new IntegerValue(3));
  // Makes media-col a second specified list next to the root, so that the announcement can be
  // counted for each of them.
  Set(MT(), new OptionValue(MediaType(u"labels")));

  Validate(1, FeatureServices::ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES);
  EXPECT_EQ(Get(SettingIdentifier(DM::FEAT_COPIES)), nullptr);

  // Registered only now, so the validation without enforcement leaves no trace in the log.
  Observe(SettingIdentifier(), DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  Observe(SettingIdentifier(DM::FEAT_MEDIA_COL), DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  m_oLog.m_v.clear();
  Validate(1, FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
  EXPECT_EQ(Get(SettingIdentifier(DM::FEAT_COPIES)), nullptr);
  EXPECT_EQ(m_oLog.Count(SettingIdentifier(), DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), 1u);
  EXPECT_EQ(m_oLog.Count(SettingIdentifier(DM::FEAT_MEDIA_COL), DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED),
            1u);

  // Copies is still missing at this point, as deferring does not add it, so the 3 found below
  // comes from this call.
  Validate(1, FeatureServices::ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES);
  ASSERT_NE(Get(SettingIdentifier(DM::FEAT_COPIES)), nullptr);
  EXPECT_EQ(Int(DM::FEAT_COPIES), 3);
  EXPECT_TRUE(Get(SettingIdentifier(DM::FEAT_COPIES))->IsSpecified());
}

// The validated collection is the source of the enforcement: a required plain
// list that holds entries is satisfied, one without entries gets its first.
TEST_F(SettingsValidatorTest, ARequiredPlainListWithoutEntriesGetsItsFirst) {
  // A plain list counts as satisfied by its entries, not by merely being present: the empty list
  // in the first case is in the store and still gets an entry.
  const SettingIdentifier koSubsets(DM::FEAT_PAGES_PER_SUBSET);
  struct Case {
    const char* pszWhat;
    std::vector<int32_t> vEntries;
    unsigned int cExpected;
  } kaCases[] = {{"no entries", {}, 1u}, {"two entries", {4, 6}, 2u}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Repeats the lists from SetUp with the subset feature added; without that the feature would
    // be removed as unsupported before it could be enforced.
    Support(Caps(), SettingIdentifier(),
            {DM::FEAT_COPIES, DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA,
             DM::FEAT_PAGES_PER_SUBSET});
    ListFor(Caps(), SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES, {DM::FEAT_PAGES_PER_SUBSET});
    // Filled while still typed as a list, then released into the base pointer that the store
    // accepts.
    OdqUniquePtr<ListOfValues> apoEntries(new ListOfValues());
    for (int32_t i : c.vEntries) apoEntries->AddAttributeValue(OdqUniquePtr<AttributeValue>(new IntegerValue(i)));
    m_oSettings.SetValue(koSubsets, OdqUniquePtr<AttributeValue>(apoEntries.release()));
    Validate(1, FeatureServices::ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES);
    // The empty list grows to 1 entry, while {4, 6} stays at 2, so enforcement does not add to a
    // list that has entries.
    EXPECT_EQ(m_oSettings.GetNumberOfChildren(koSubsets), c.cExpected);
    EXPECT_TRUE(m_oSettings.IsSpecified(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET, 0u)));
    // Entry 1 exists only in the second case; that it is still 6 shows that the entries were kept
    // and not rebuilt.
    if (!c.vEntries.empty()) {
      EXPECT_EQ(
          static_cast<const IntegerValue*>(Get(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET, 1u)))->GetValue(),
          6);
    }
  }
}

}  // namespace

// The capabilities read by one validation are kept for the next; every way of
// changing them in between is seen by the second validation.
TEST_F(SettingsValidatorTest, ACapabilityChangeBetweenTwoValidationsIsSeenByTheSecond) {
  const ValueId koLabels = MediaType(u"labels");
  const ValueId koPlain = MediaType(u"stationery");
  // The manager and the store from Caps() are two routes to the same capabilities, and the cases
  // change them through either one.
  CapabilitiesManager& roManager = m_oModel.m_oCapabilities;
  const SettingIdentifier oCopies(DM::FEAT_COPIES);
  const SettingIdentifier oRange = Cap(oCopies, DM::CAPTYPE_INT_RANGE);
  const SettingIdentifier oValues = Cap(MT(), DM::CAPTYPE_SUPPORTED_VALUES);
  // Marks a case where copies must be gone afterwards; no stored or expected value is negative, so
  // it cannot be mistaken for one.
  constexpr int kRemoved = -1;
  // Each case changes either what applies to copies or what applies to the media type. The other
  // keeps its first value, 50 or stationery, which shows that the change had no wider effect.
  struct Case {
    const char* pszName;
    std::function<void()> fnChange;
    int iCopies;  // after the second validation
    DM::tagValueEnum eMediaType;
  } kCases[] = {
      {"range through the manager", [&] { roManager.AddIntegerRangeCapability(oCopies, 1, 10); }, 5,
       koPlain.GetValueEnum()},
      {"range through the store", [&] { Caps().SetRangeValues(oRange, 1, 10); }, 5, koPlain.GetValueEnum()},
      {"range through the root list",
       [&] {
         // Writes into the stored range object itself, so no setter of the store or the manager is
         // called that could announce the change.
         bool fInUnspecified = false;
         static_cast<RangeOfIntegerValue*>(Caps().GetAttributeValuePtr(&Caps().GetRootList(), oRange, fInUnspecified))
             ->SetValue(1, 10);
       },
       5, koPlain.GetValueEnum()},
      {"support taken away", [&] { roManager.RemoveFeatureCapability(oCopies); }, kRemoved,
       koPlain.GetValueEnum()},
      {"support list replaced",
       [&] {
         Support(Caps(), SettingIdentifier(),
                 {DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA});
       },
       kRemoved, koPlain.GetValueEnum()},
      {"options through the manager", [&] { roManager.AddOptionsCapability(MT(), {koLabels}, false); }, 50,
       koLabels.GetValueEnum()},
      {"option removed through the manager", [&] { roManager.RemoveOptionsCapability(MT(), {koPlain}); }, 50,
       koLabels.GetValueEnum()},
      {"options through the store", [&] { Caps().SetListOfOptions(oValues, {koLabels}); }, 50,
       koLabels.GetValueEnum()},
      // The stored list the first validation read is freed.
      {"options deleted and stored anew",
       [&] {
         // The new list may hold the same kind of data, but it is another object, so anything
         // remembered by pointer from the first validation no longer holds.
         Caps().DeleteValue(oValues);
         Caps().SetListOfOptions(oValues, {koLabels});
       },
       50, koLabels.GetValueEnum()},
  };
  // 5 lies in 1..100 and in 1..10, and labels is in every options list used here, so a correction
  // always ends at the default.
  SetDefault(DM::FEAT_COPIES, new IntegerValue(5));
  SetDefault(DM::FEAT_MEDIA_TYPE, new OptionValue(koLabels));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    // Brings back the starting capabilities, because earlier cases narrowed the range, took
    // support away or dropped an option.
    Support(Caps(), SettingIdentifier(),
            {DM::FEAT_COPIES, DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA});
    Caps().SetRangeValues(oRange, 1, 100);
    Caps().SetListOfOptions(oValues, {koLabels, koPlain});
    // The first round validates under the starting capabilities and so fills what is kept; the
    // second has to notice the change. Without the first round there would be nothing out of date
    // to catch.
    for (bool fChanged : {false, true}) {
      if (fChanged) c.fnChange();
      // Both values are written again in each round, so the second validation judges 50 and
      // stationery and not its predecessor's result.
      Set(oCopies, new IntegerValue(50));
      Set(MT(), new OptionValue(koPlain));
      Validate();
      const auto* kpoCopies = static_cast<const IntegerValue*>(Get(oCopies));
      // Before the change 50 fits 1..100 and stays. Once the range is 1..10 it is outside and
      // becomes the default 5.
      const int iExpected = fChanged ? c.iCopies : 50;
      if (iExpected == kRemoved) {
        EXPECT_EQ(kpoCopies, nullptr);
      } else {
        ASSERT_NE(kpoCopies, nullptr);
        EXPECT_EQ(kpoCopies->GetValue(), iExpected);
      }
      EXPECT_EQ(static_cast<const OptionValue*>(Get(MT()))->GetValueIdValue().GetValueEnum(),
                fChanged ? c.eMediaType : koPlain.GetValueEnum());
    }
  }
}

// Short and long lists (the latter look their members up by number) keep
// exactly the supported members.
TEST_F(SettingsValidatorTest, EveryMemberOfAShortOrLongListIsKeptExactlyWhenSupported) {
  // Plain top-level integer features with only a range, whose support is checked.
  std::vector<int32_t> vPlain;
  // Collects features from the vocabulary rather than naming them, and stops as soon as it has 40,
  // the length of the long list.
  for (int32_t n = 3; n < 2476 && vPlain.size() < 40; ++n) {
    const auto eFeature = static_cast<DM::tagFeatureEnum>(n);
    // Not every number has a feature, so this is asked before a FeatureId is built from it.
    if (!FeatureId::DoesFeatureIdExist(eFeature)) continue;
    const FeatureId oFeature(eFeature);
    // Leaves out features whose fate could depend on more than the support list: parents, status
    // features, media collection members, those with further capabilities and those whose support
    // is not validated. What is left is kept or removed by the list alone.
    if (oFeature.GetParentTypeEnum() != DM::E_NOT_A_PARENT || oFeature.GetSyntax() != AttributeValue::AVTE_INTEGER ||
        m_oModel.m_oCapabilities.IsStatusFeature(oFeature) ||
        CapabilityId::GetCapabilityTypes(eFeature) != std::vector<DM::CapabilityTypeEnum>{DM::CAPTYPE_INT_RANGE} ||
        SettingIdentifier::IsMediaCollectionMember(eFeature, true) ||
        !m_oModel.m_oCapabilities.IsSupportForFeatureValidated(SettingIdentifier(oFeature)))
      continue;
    vPlain.push_back(n);
  }
  // The loops below index up to 39, so fewer features must end the test here.
  ASSERT_EQ(vPlain.size(), 40u);
  for (size_t cMembers : {size_t(4), size_t(40)}) {
    SCOPED_TRACE(cMembers);
    // Deletes from the root, so that the long pass does not start with members of the short one.
    m_oSettings.DeleteValue(SettingIdentifier());
    std::vector<FeatureId> vSupported;
    for (size_t i = 0; i < cMembers; ++i) {
      // 7 lies inside the 0..100 given on the next line, so the range check never interferes and
      // only support decides.
      Set(SettingIdentifier(F(vPlain[i])), new IntegerValue(7));
      Caps().SetRangeValues(Cap(SettingIdentifier(F(vPlain[i])), DM::CAPTYPE_INT_RANGE), 0, 100);
      // Every third member, beginning with the second, is left unsupported: 1 of the 4, and 13 of
      // the 40 (1, 4, up to 37). Kept and removed members alternate, so a removal that skips or
      // shifts its neighbour would show.
      if (i % 3 != 1) vSupported.emplace_back(F(vPlain[i]));
    }
    // Written after the loop and in place of the list from SetUp, so these members are the only
    // ones supported at the top.
    Caps().SetListOfFeatureValues(Cap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES), vSupported);
    Validate();
    for (size_t i = 0; i < cMembers; ++i) {
      SCOPED_TRACE(vPlain[i]);
      EXPECT_EQ(Get(SettingIdentifier(F(vPlain[i]))) != nullptr, i % 3 != 1);
    }
  }
}

}  // namespace settingsvalidatortest
