// The capabilities manager as the model's feature policies: required,
// read-only and job-ticket answers, the support test and its cache, and the
// required features of one context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "DataModelVocabulary.h"
#include "ListOfFeaturesSettingsReference.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

// Asks the capabilities manager whether features are required, read-only, supported or part of the
// job ticket, and checks its answers and reports against capability lists that the tests set. The
// fixture gives its model a list of supported features for the job, and tests change that model's
// lists between questions to see the answers follow. Tests that compare whole configurations build
// a new model for each row instead. Where a question is meant to raise a report, the order of
// calls counts, because the recorded reports add up until they are cleared.
class CapabilitiesManagerPoliciesTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The answers below rest on this list. It brings together features that are always, sometimes
    // and never required, and the required-features test names four of them as its result, so a
    // feature added here may change what that test expects.
    Support(Caps(), SettingIdentifier(),
            {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE, DM::FEAT_X_DIMENSION, DM::FEAT_DEVICE_PRINTERMEM,
             DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_WATERMARK_TYPE,
             DM::FEAT_PRIV_NL_NEW, DM::FEAT_COLORANT_LEVEL});
  }
  Settings& Caps() { return m_oModel.Capabilities(); }
  CapabilitiesManager& Manager() { return m_oModel.m_oCapabilities; }
  ValueId Value(const char16_t* kpszKeyword) {
    // Keywords are looked up among the values of media-type only, so names of other features'
    // values do not belong here.
    return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(kpszKeyword));
  }

  // GoogleTest builds a new fixture object for each test, so lists changed in one test do not
  // reach the next.
  CapabilitiesTestModel m_oModel;
};

TEST_F(CapabilitiesManagerPoliciesTest, TheRootIsRequiredAndSupportedButNotSpecificallyRequired) {
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(), true));
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(), true, true));
  // Has to come before the next question, which raises a report itself.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_FALSE(Manager().IsSpecificallyRequired(SettingIdentifier()));
  EXPECT_EQ(CountReports(u"Attempted to get the parent of FEAT_JOB, for which there is no parent."), 1u);
}

TEST_F(CapabilitiesManagerPoliciesTest, ARequiredFeatureIsReadOnlyWhenItsCapabilitiesLeaveOneChoice) {
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  struct Case {
    const char* kpszName;
    bool fRequired;
    int iValues;          // supported media types
    bool fUserDefinable;  // media-type accepts values of its own
    int iUpper;           // copies range 5..iUpper, none when 0
    bool fMediaTypeReadOnly;
    bool fCopiesReadOnly;
  };
  // Read-only takes two things: the feature is required, and its capabilities leave exactly one
  // choice. A range of 5 to 5 is one choice and 5 to 9 is five. Accepting values of its own opens
  // media-type again but leaves copies closed, having no capabilities at all does not count as one
  // choice, and a single choice is not enough when the feature is not required.
  const Case cases[] = {
      {"required, one value, one-number range", true, 1, false, 5, true, true},
      {"required, one value, user-definable", true, 1, true, 5, false, true},
      {"required, two values, wider range", true, 2, false, 9, false, false},
      {"required, no capabilities", true, 0, false, 0, false, false},
      {"not required", false, 1, false, 5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // A new model for each row, because a row only adds the capabilities it names; with a shared
    // model those of the row before would remain.
    CapabilitiesTestModel oModel;
    Settings& roCaps = oModel.Capabilities();
    Support(roCaps, SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE});
    if (c.fRequired)
      ListFor(roCaps, SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES,
              {DM::FEAT_MEDIA_TYPE, DM::FEAT_COPIES});
    if (c.fUserDefinable)
      ListFor(roCaps, SettingIdentifier(), DM::CAPTYPE_USER_DEFINABLE, {DM::FEAT_MEDIA_TYPE});
    std::vector<ValueId> vValues{Value(u"labels"), Value(u"stationery")};
    // Cuts the two values down to the first iValues, so the table can use 0, 1 or 2. A larger
    // number would add default-made ValueIds.
    vValues.resize(static_cast<size_t>(c.iValues));
    // With 0 the capability stays unset, which is a different case from setting an empty list.
    if (c.iValues != 0) roCaps.SetListOfOptions(Cap(koMediaType, DM::CAPTYPE_SUPPORTED_VALUES), vValues);
    if (c.iUpper != 0) roCaps.SetRangeValues(Cap(koCopies, DM::CAPTYPE_INT_RANGE), 5, c.iUpper);
    // Drops whatever setting up the row has reported, so the count at the end concerns only the
    // three questions.
    ClearReports();
    CapabilitiesManager& roManager = oModel.m_oCapabilities;
    EXPECT_EQ(roManager.IsRequired(koMediaType, true), c.fRequired);
    EXPECT_EQ(roManager.IsReadOnly(koMediaType, false), c.fMediaTypeReadOnly);
    EXPECT_EQ(roManager.IsReadOnly(koCopies, false), c.fCopiesReadOnly);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

TEST_F(CapabilitiesManagerPoliciesTest, ReadOnlyByTheModelTheFeatureOrItsMode) {
  struct Case {
    const char* kpszName;
    DM::DataModelModeEnum eMode;
    bool fModelReadOnly;
    int32_t iFeature;
    bool fReadOnly;
  };
  // Most rows change one thing from the first, which is not read-only. The mode works both ways: a
  // device feature is fixed in a document model and a document feature in a device model, while
  // media-type stays open in a model of its own mode.
  const Case cases[] = {
      {"a plain feature", DM::DM_MODE_DOC_AND_DEVICE, false, DM::FEAT_MEDIA_TYPE, false},
      {"a read-only model", DM::DM_MODE_DOC_AND_DEVICE, true, DM::FEAT_MEDIA_TYPE, true},
      {"a status feature", DM::DM_MODE_DOC_AND_DEVICE, false, DM::FEAT_COLORANT_LEVEL, true},
      {"a device feature in a document model", DM::DM_MODE_DOCUMENT, false, DM::FEAT_DEVICE_PRINTERMEM,
       true},
      {"a document feature in a document model", DM::DM_MODE_DOCUMENT, false, DM::FEAT_MEDIA_TYPE, false},
      {"a document feature in a device model", DM::DM_MODE_DEVICE, false, DM::FEAT_MEDIA_TYPE, true},
      {"a code-driven feature", DM::DM_MODE_DOC_AND_DEVICE, false, DM::FEAT_WATERMARK_TYPE, true},
      {"an immutable feature", DM::DM_MODE_DOC_AND_DEVICE, false, DM::FEAT_PRIV_NL_NEW, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // No list is set on this model, so a read-only answer comes from the model or the feature's
    // own policies and not from a single remaining choice.
    CapabilitiesTestModel oModel(c.eMode, c.fModelReadOnly);
    EXPECT_EQ(oModel.m_oCapabilities.IsReadOnly(SettingIdentifier(F(c.iFeature)), false), c.fReadOnly);
  }
}

TEST_F(CapabilitiesManagerPoliciesTest, ANeverRequiredFeatureInARequiredListIsReportedOncePerFeatureAndLeftOut) {
  // The list mixes a feature that may be required with one that never may, so that leaving out the
  // second can be told from ignoring the whole list.
  ListFor(Caps(), SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES,
          {DM::FEAT_MEDIA_TYPE, DM::FEAT_DEVICE_PRINTERMEM});
  ClearReports();
  const auto shpvRequired = Manager().GetRequiredFeaturesForThisParentOnly(SettingIdentifier());
  std::vector<int32_t> vRequired;
  // Plain numbers are collected so that the comparison covers the order as well and a mismatch
  // prints readably.
  for (const auto& krshpo : *shpvRequired) vRequired.push_back(krshpo->GetFeatureEnum());
  // The always-required features and the listed "maybe" one, in set order.
  EXPECT_EQ(vRequired, (std::vector<int32_t>{DM::FEAT_WATERMARK_TYPE, DM::FEAT_X_DIMENSION,
                                             DM::FEAT_MEDIA_TYPE, DM::FEAT_COLORANT_LEVEL}));
  EXPECT_EQ(CountReports(u"is not allowed to be required according to the FeatureDictionary"), 1u);
  EXPECT_EQ(CountReports(u"Failure!"), 1u);

  // The question about the single feature has a report text of its own, so it is counted afresh.
  ClearReports();
  EXPECT_FALSE(Manager().IsRequired(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM), true));
  EXPECT_EQ(CountReports(u"is specified as 'never required' in the FeatureDictionary"), 1u);
  // X-dimension is not in the list set above and is required anyway, by its own policy. Copies, in
  // the next line, is supported but not listed, and so is not required.
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(DM::FEAT_X_DIMENSION), true));
  EXPECT_FALSE(Manager().IsRequired(SettingIdentifier(DM::FEAT_COPIES), true));
}

TEST_F(CapabilitiesManagerPoliciesTest, AMaybeRequiredFeatureFollowsTheRequiredListOfEachContext) {
  // Both covers support media-type, which leaves the required list of the front cover as their
  // only difference.
  for (int32_t iCover : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK})
    Support(Caps(), SettingIdentifier(F(iCover)), {DM::FEAT_MEDIA_TYPE});
  ListFor(Caps(), SettingIdentifier(DM::FEAT_COVER_FRONT), DM::CAPTYPE_REQUIRED_FEATURES,
          {DM::FEAT_MEDIA_TYPE});
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE), true));
  EXPECT_FALSE(Manager().IsRequired(SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_TYPE), true));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerPoliciesTest, SupportFollowsTheListsOfEveryAncestorAndAChangedListAnswersAtOnce) {
  const SettingIdentifier koMediaTypeOfCover(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE);
  // A context without a list supports nothing.
  EXPECT_FALSE(Manager().IsSupported(koMediaTypeOfCover, true, true));
  // The question before this was answered with no, so a cached answer that outlived the change of
  // list would show in the next check.
  Support(Caps(), SettingIdentifier(DM::FEAT_COVER_FRONT), {DM::FEAT_MEDIA_TYPE});
  EXPECT_TRUE(Manager().IsSupported(koMediaTypeOfCover, true, true));
  // An unsupported parent makes its members unsupported.
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES});
  // The cover's own list still holds media-type; the answer turns to no because the job's list has
  // lost the cover.
  EXPECT_FALSE(Manager().IsSupported(koMediaTypeOfCover, true, true));
  EXPECT_FALSE(Manager().IsSupported(SettingIdentifier(DM::FEAT_MEDIA_TYPE), true, true));
  // Joining the list is seen by the next question, cache or not.
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE});
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(DM::FEAT_MEDIA_TYPE), true, true));
  // The cover's list was not set again. Once its parent is back in the job's list, the list it
  // already had counts again.
  EXPECT_TRUE(Manager().IsSupported(koMediaTypeOfCover, true, true));
  // The form that takes the context and the feature separately must agree with the one that takes
  // a full identifier.
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(), FeatureId(DM::FEAT_COPIES), true, true));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerPoliciesTest, ContextFeaturesAreAnsweredAsTheirParentFeatures) {
  Support(Caps(), SettingIdentifier(DM::FEAT_COVER_FRONT), {DM::FEAT_MEDIA_TYPE});
  // The list was set for the cover feature, and the question names its context feature in the
  // path.
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(DM::FEAT_COVER_FRONT_CONTEXT, DM::FEAT_MEDIA_TYPE),
                                    true, true));
  EXPECT_TRUE(
      Manager().IsSupported(SettingIdentifier(), FeatureId(DM::FEAT_COVER_FRONT_CONTEXT), true, true));
  // The job supports copies but the cover's list does not name it, so the context feature is held
  // to its parent's list and does not fall back on the job's.
  EXPECT_FALSE(
      Manager().IsSupported(SettingIdentifier(DM::FEAT_COVER_FRONT_CONTEXT, DM::FEAT_COPIES), true, true));
  // Checked before the last question, which is expected to raise a report.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Only three capability types name lists of features.
  EXPECT_FALSE(Manager().CreateFeatureIdListCapabilityId(SettingIdentifier(), DM::CAPTYPE_INT_RANGE));
  EXPECT_EQ(CountReports(u"The specified CapabilityType (CAPTYPE_INT_RANGE) does NOT identify a list of Features!"), 1u);
}

TEST_F(CapabilitiesManagerPoliciesTest, JobTicketParticipationAndPrintingByTheContextsPrintingList) {
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  const SettingIdentifier koPrinterMemory(DM::FEAT_DEVICE_PRINTERMEM);
  EXPECT_TRUE(Manager().IsSavedInJtkf(koMediaType));
  EXPECT_TRUE(Manager().IsLoadedFromJtkf(koMediaType));
  // Printer memory takes no part in job tickets and serves as the counterpart to media-type in
  // each check of this test.
  EXPECT_FALSE(Manager().IsSavedInJtkf(koPrinterMemory));
  EXPECT_FALSE(Manager().IsLoadedFromJtkf(koPrinterMemory));

  struct Case {
    const char* kpszName;
    bool fList;
    // An initializer_list does not own its elements. Those here live as long as the cases array,
    // so a Case must not be kept beyond it.
    std::initializer_list<int32_t> kPrinted;
    bool fMediaTypePrinted;
  };
  // The rows share the fixture's model and their order matters: the row without a printing list
  // has to come first, since later rows set one and nothing removes it.
  const Case cases[] = {
      {"no printing list", false, {}, true},
      {"a list without it", true, {DM::FEAT_COPIES}, false},
      {"a list with it", true, {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // The printing list is the list of supported features in the context of FEAT_PRINT_Jtkf, so
    // the usual helper sets it, and each call replaces the list before.
    if (c.fList) Support(Caps(), SettingIdentifier(DM::FEAT_PRINT_Jtkf), c.kPrinted);
    EXPECT_EQ(Manager().IsPrintedInJtkf(koMediaType), c.fMediaTypePrinted);
    // Without a list media-type is printed but printer memory is still not, so a missing list lets
    // through only features that take part in job tickets.
    EXPECT_FALSE(Manager().IsPrintedInJtkf(koPrinterMemory));
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
