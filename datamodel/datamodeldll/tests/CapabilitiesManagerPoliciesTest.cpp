// The capabilities manager as the model's feature policies: required,
// read-only and job-ticket answers, the support test and its cache, and the
// required features of one context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "FeatureNumbers.h"
#include "ListOfFeaturesSettingsReference.h"
#include "RecordedReports.h"
#include "ValueId.h"

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

using ordantest::kCoverBack;
constexpr int32_t kWatermarkType = 158;  // code-driven option
constexpr int32_t kImmutableInteger = 2267;

class CapabilitiesManagerPoliciesTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    Support(Caps(), SettingIdentifier(),
            {kCopies, kMediaType, kXDimension, kPrinterMemory, kCoverFront, kCoverBack, kWatermarkType,
             kImmutableInteger, kColorantLevel});
  }
  Settings& Caps() { return m_oModel.Capabilities(); }
  CapabilitiesManager& Manager() { return m_oModel.m_oCapabilities; }
  ValueId Value(const char16_t* kpszKeyword) {
    return ValueId::GetValueIdForStringValue(FeatureId(F(kMediaType)), CXString(kpszKeyword));
  }

  CapabilitiesTestModel m_oModel;
};

TEST_F(CapabilitiesManagerPoliciesTest, TheRootIsRequiredAndSupportedButNotSpecificallyRequired) {
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(), true));
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(), true, true));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_FALSE(Manager().IsSpecificallyRequired(SettingIdentifier()));
  EXPECT_EQ(CountReports(u"Attempted to get the parent of FEAT_KVND_JOB, for which there is no parent."), 1u);
}

TEST_F(CapabilitiesManagerPoliciesTest, ARequiredFeatureIsReadOnlyWhenItsCapabilitiesLeaveOneChoice) {
  const SettingIdentifier koMediaType(F(kMediaType));
  const SettingIdentifier koCopies(F(kCopies));
  struct Case {
    const char* kpszName;
    bool fRequired;
    int iValues;          // supported media types
    bool fUserDefinable;  // media-type accepts values of its own
    int iUpper;           // copies range 5..iUpper, none when 0
    bool fMediaTypeReadOnly;
    bool fCopiesReadOnly;
  };
  const Case cases[] = {
      {"required, one value, one-number range", true, 1, false, 5, true, true},
      {"required, one value, user-definable", true, 1, true, 5, false, true},
      {"required, two values, wider range", true, 2, false, 9, false, false},
      {"required, no capabilities", true, 0, false, 0, false, false},
      {"not required", false, 1, false, 5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    CapabilitiesTestModel oModel;
    Settings& roCaps = oModel.Capabilities();
    Support(roCaps, SettingIdentifier(), {kCopies, kMediaType});
    if (c.fRequired) ListFor(roCaps, SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES, {kMediaType, kCopies});
    if (c.fUserDefinable) ListFor(roCaps, SettingIdentifier(), DM::CAPTYPE_USER_DEFINABLE, {kMediaType});
    std::vector<ValueId> vValues{Value(u"labels"), Value(u"stationery")};
    vValues.resize(static_cast<size_t>(c.iValues));
    if (c.iValues != 0) roCaps.SetListOfOptions(Cap(koMediaType, DM::CAPTYPE_SUPPORTED_VALUES), vValues);
    if (c.iUpper != 0) roCaps.SetRangeValues(Cap(koCopies, DM::CAPTYPE_INT_RANGE), 5, c.iUpper);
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
  const Case cases[] = {
      {"a plain feature", DM::DM_MODE_DOC_AND_DEVICE, false, kMediaType, false},
      {"a read-only model", DM::DM_MODE_DOC_AND_DEVICE, true, kMediaType, true},
      {"a status feature", DM::DM_MODE_DOC_AND_DEVICE, false, kColorantLevel, true},
      {"a device feature in a document model", DM::DM_MODE_DOCUMENT, false, kPrinterMemory, true},
      {"a document feature in a document model", DM::DM_MODE_DOCUMENT, false, kMediaType, false},
      {"a document feature in a device model", DM::DM_MODE_DEVICE, false, kMediaType, true},
      {"a code-driven feature", DM::DM_MODE_DOC_AND_DEVICE, false, kWatermarkType, true},
      {"an immutable feature", DM::DM_MODE_DOC_AND_DEVICE, false, kImmutableInteger, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    CapabilitiesTestModel oModel(c.eMode, c.fModelReadOnly);
    EXPECT_EQ(oModel.m_oCapabilities.IsReadOnly(SettingIdentifier(F(c.iFeature)), false), c.fReadOnly);
  }
}

TEST_F(CapabilitiesManagerPoliciesTest, ANeverRequiredFeatureInARequiredListIsReportedOncePerFeatureAndLeftOut) {
  ListFor(Caps(), SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES, {kMediaType, kPrinterMemory});
  ClearReports();
  const auto shpvRequired = Manager().GetRequiredFeaturesForThisParentOnly(SettingIdentifier());
  std::vector<int32_t> vRequired;
  for (const auto& krshpo : *shpvRequired) vRequired.push_back(krshpo->GetFeatureEnum());
  // The always-required features and the listed "maybe" one, in set order.
  EXPECT_EQ(vRequired, (std::vector<int32_t>{kWatermarkType, kXDimension, kMediaType, kColorantLevel}));
  EXPECT_EQ(CountReports(u"is not allowed to be required according to the FeatureDictionary"), 1u);
  EXPECT_EQ(CountReports(u"Failure!"), 1u);

  ClearReports();
  EXPECT_FALSE(Manager().IsRequired(SettingIdentifier(F(kPrinterMemory)), true));
  EXPECT_EQ(CountReports(u"is specified as 'never required' in the FeatureDictionary"), 1u);
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(F(kXDimension)), true));
  EXPECT_FALSE(Manager().IsRequired(SettingIdentifier(F(kCopies)), true));
}

TEST_F(CapabilitiesManagerPoliciesTest, AMaybeRequiredFeatureFollowsTheRequiredListOfEachContext) {
  for (int32_t iCover : {kCoverFront, kCoverBack}) Support(Caps(), SettingIdentifier(F(iCover)), {kMediaType});
  ListFor(Caps(), SettingIdentifier(F(kCoverFront)), DM::CAPTYPE_REQUIRED_FEATURES, {kMediaType});
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(F(kCoverFront), F(kMediaType)), true));
  EXPECT_FALSE(Manager().IsRequired(SettingIdentifier(F(kCoverBack), F(kMediaType)), true));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerPoliciesTest, SupportFollowsTheListsOfEveryAncestorAndAChangedListAnswersAtOnce) {
  const SettingIdentifier koMediaTypeOfCover(F(kCoverFront), F(kMediaType));
  // A context without a list supports nothing.
  EXPECT_FALSE(Manager().IsSupported(koMediaTypeOfCover, true, true));
  Support(Caps(), SettingIdentifier(F(kCoverFront)), {kMediaType});
  EXPECT_TRUE(Manager().IsSupported(koMediaTypeOfCover, true, true));
  // An unsupported parent makes its members unsupported.
  Support(Caps(), SettingIdentifier(), {kCopies});
  EXPECT_FALSE(Manager().IsSupported(koMediaTypeOfCover, true, true));
  EXPECT_FALSE(Manager().IsSupported(SettingIdentifier(F(kMediaType)), true, true));
  // Joining the list is seen by the next question, cache or not.
  Support(Caps(), SettingIdentifier(), {kCopies, kCoverFront, kMediaType});
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(F(kMediaType)), true, true));
  EXPECT_TRUE(Manager().IsSupported(koMediaTypeOfCover, true, true));
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(), FeatureId(F(kCopies)), true, true));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerPoliciesTest, ContextFeaturesAreAnsweredAsTheirParentFeatures) {
  Support(Caps(), SettingIdentifier(F(kCoverFront)), {kMediaType});
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(F(kCoverFrontContext), F(kMediaType)), true, true));
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(), FeatureId(F(kCoverFrontContext)), true, true));
  EXPECT_FALSE(Manager().IsSupported(SettingIdentifier(F(kCoverFrontContext), F(kCopies)), true, true));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Only three capability types name lists of features.
  EXPECT_FALSE(Manager().CreateFeatureIdListCapabilityId(SettingIdentifier(), DM::CAPTYPE_INT_RANGE));
  EXPECT_EQ(CountReports(u"The specified CapabilityType (CAPTYPE_INT_RANGE) does NOT identify a list of Features!"), 1u);
}

TEST_F(CapabilitiesManagerPoliciesTest, JobTicketParticipationAndPrintingByTheContextsPrintingList) {
  const SettingIdentifier koMediaType(F(kMediaType));
  const SettingIdentifier koPrinterMemory(F(kPrinterMemory));
  EXPECT_TRUE(Manager().IsSavedInJtkf(koMediaType));
  EXPECT_TRUE(Manager().IsLoadedFromJtkf(koMediaType));
  EXPECT_FALSE(Manager().IsSavedInJtkf(koPrinterMemory));
  EXPECT_FALSE(Manager().IsLoadedFromJtkf(koPrinterMemory));

  struct Case {
    const char* kpszName;
    bool fList;
    std::initializer_list<int32_t> kPrinted;
    bool fMediaTypePrinted;
  };
  const Case cases[] = {
      {"no printing list", false, {}, true},
      {"a list without it", true, {kCopies}, false},
      {"a list with it", true, {kCopies, kMediaType}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    if (c.fList)
      Support(Caps(), SettingIdentifier(F(kPrintJtkf)), c.kPrinted);
    EXPECT_EQ(Manager().IsPrintedInJtkf(koMediaType), c.fMediaTypePrinted);
    EXPECT_FALSE(Manager().IsPrintedInJtkf(koPrinterMemory));
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
