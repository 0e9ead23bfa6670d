// The capabilities transformer over capabilities built in code: context
// lists created, capabilities copied down from enclosing contexts only,
// required and user-definable lists reduced to supported features, missing
// supported lists reported, and self-nested contexts stopped.
#include <gtest/gtest.h>

#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "CapabilitiesTransformer.h"
#include "DataModelVocabulary.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "SettingCapability.h"
#include "TestIds.h"

namespace DM = DataModelIds;

namespace capabilitiestransformertest {

using namespace capabilitiestests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::Cap;
using ordantest::F;

namespace {

constexpr char16_t kNoSupportedList[] = u"Failed to find the supported feature list for the context feature";
constexpr char16_t kSelfNested[] = u"is supported inside itself or nested deeper than";

class CapabilitiesTransformerTest : public RecordingTest {
 protected:
  Settings& Caps() { return m_oModel.Capabilities(); }
  void Transform() {
    ClearReports();
    CapabilitiesTransformer(m_oModel.m_oCapabilities, Caps()).FullyPopulateCapabilities();
  }
  const AttributeValue* Find(const SettingIdentifier& kroId) {
    bool fInUnspecified = false;
    return Caps().GetAttributeValuePtr(&Caps().GetRootList(), kroId, fInUnspecified);
  }
  bool IsContextList(const SettingIdentifier& kroId) {
    const AttributeValue* kpo = Find(kroId);
    return kpo != nullptr && kpo->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES;
  }
  // The features of a list of features, in order.
  std::vector<int32_t> FeaturesOf(const SettingIdentifier& kroCapability) {
    std::vector<int32_t> v;
    const AttributeValue* kpo = Find(kroCapability);
    if (kpo == nullptr) return {-1};
    const ListValue& kroList = kpo->GetListValue();
    for (OdqUniquePtr<ListValueIterator> apIt = kroList.GetIterator(); kroList.IsValid(*apIt); kroList.Increment(*apIt))
      v.push_back(static_cast<const OptionValue&>(kroList.GetAttribute(*apIt).GetAttributeValue())
                      .GetFeatureIdValue()
                      .GetFeatureEnum());
    return v;
  }
  static SettingIdentifier RequiredIn(const SettingIdentifier& kroContext) {
    return SettingIdentifier(kroContext, DM::FEAT_JOB, DM::CAPTYPE_REQUIRED_FEATURES);
  }

  CapabilitiesTestModel m_oModel;
};

TEST_F(CapabilitiesTransformerTest, ANestedContextGetsItsListAndTheEnclosingContextsCapabilities) {
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_COPIES});
  Support(Caps(), SettingIdentifier(DM::FEAT_COVER_FRONT),
          {DM::FEAT_MEDIA_COL, DM::FEAT_COPIES, DM::FEAT_DEVICE_PRINTERMEM});
  Support(Caps(), SettingIdentifier(DM::FEAT_COVER_BACK), {DM::FEAT_DEVICE_PRINTERMEM});
  Support(Caps(), SettingIdentifier(DM::FEAT_MEDIA_COL),
          {DM::FEAT_MEDIA_TYPE});  // stated once, at the job level
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), 1, 99);
  Caps().SetRangeValues(
      Cap(SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_DEVICE_PRINTERMEM), DM::CAPTYPE_INT_RANGE), 0,
      64);
  // Present in cover-front already: never overwritten.
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE),
                        5, 6);
  Transform();

  EXPECT_TRUE(IsContextList(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL)));
  EXPECT_EQ(FeaturesOf(Cap(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL),
                           DM::CAPTYPE_SUPPORTED_FEATURES)),
            std::vector<int32_t>{DM::FEAT_MEDIA_TYPE});
  int iLower = 0;
  int iUpper = 0;
  const SettingIdentifier oFrontCopies(DM::FEAT_COVER_FRONT, DM::FEAT_COPIES);
  ASSERT_NE(Find(Cap(oFrontCopies, DM::CAPTYPE_INT_RANGE)), nullptr);
  Caps().GetRangeValues(Cap(oFrontCopies, DM::CAPTYPE_INT_RANGE), iLower, iUpper);
  EXPECT_EQ(iLower, 5);
  EXPECT_EQ(iUpper, 6);
  // A sibling's capability is not copied.
  EXPECT_EQ(Find(Cap(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_DEVICE_PRINTERMEM),
                     DM::CAPTYPE_INT_RANGE)),
            nullptr);
  // No context states required or user-definable lists: nothing to report.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(Find(RequiredIn(SettingIdentifier(DM::FEAT_COVER_FRONT))), nullptr);
}

TEST_F(CapabilitiesTransformerTest, RequiredListsKeepOnlySupportedFeaturesInOrder) {
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COVER_FRONT});
  Support(Caps(), SettingIdentifier(DM::FEAT_COVER_FRONT),
          {DM::FEAT_COPIES, DM::FEAT_JOB_NAME, DM::FEAT_DEVICE_PRINTERMEM});
  struct Case {
    std::vector<int32_t> vRequired, vExpected;
  } kCases[] = {{{DM::FEAT_DEVICE_PRINTERMEM, DM::FEAT_MEDIA_TYPE, DM::FEAT_COPIES},
                 {DM::FEAT_COPIES, DM::FEAT_DEVICE_PRINTERMEM}},  // stored by number
                {{DM::FEAT_COPIES, DM::FEAT_JOB_NAME}, {DM::FEAT_COPIES, DM::FEAT_JOB_NAME}},
                {{DM::FEAT_MEDIA_TYPE}, {}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.vRequired.size());
    std::vector<FeatureId> vFeatures;
    for (int32_t n : c.vRequired) vFeatures.emplace_back(F(n));
    Caps().SetListOfFeatureValues(RequiredIn(SettingIdentifier(DM::FEAT_COVER_FRONT)), vFeatures);
    Transform();
    EXPECT_EQ(FeaturesOf(RequiredIn(SettingIdentifier(DM::FEAT_COVER_FRONT))), c.vExpected);
    // The job level has no required list of its own.
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

TEST_F(CapabilitiesTransformerTest, AContextWithoutASupportedListIsReportedAndItsSiblingsGoOn) {
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK});
  Support(Caps(), SettingIdentifier(DM::FEAT_COVER_BACK), {DM::FEAT_MEDIA_COL});
  Support(Caps(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_TYPE});
  Transform();
  EXPECT_EQ(CountReports(kNoSupportedList), 1u);
  EXPECT_FALSE(IsContextList(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL)));
  EXPECT_TRUE(IsContextList(SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL)));
}

TEST_F(CapabilitiesTransformerTest, AContextListedInsideItselfEndsWithAReport) {
  struct Case {
    const char* pszName;
    std::vector<int32_t> vInFront, vInBack;
  } kCases[] = {{"itself", {DM::FEAT_COVER_FRONT, DM::FEAT_COPIES}, {DM::FEAT_COPIES}},
                {"a longer cycle", {DM::FEAT_COVER_BACK}, {DM::FEAT_COVER_FRONT}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    CapabilitiesTestModel oModel;
    Settings& roCaps = oModel.Capabilities();
    Support(roCaps, SettingIdentifier(), {DM::FEAT_COVER_FRONT});
    std::vector<FeatureId> vFront;
    for (int32_t n : c.vInFront) vFront.emplace_back(F(n));
    std::vector<FeatureId> vBack;
    for (int32_t n : c.vInBack) vBack.emplace_back(F(n));
    roCaps.SetListOfFeatureValues(
        Cap(SettingIdentifier(DM::FEAT_COVER_FRONT), DM::CAPTYPE_SUPPORTED_FEATURES), vFront);
    roCaps.SetListOfFeatureValues(Cap(SettingIdentifier(DM::FEAT_COVER_BACK), DM::CAPTYPE_SUPPORTED_FEATURES),
                                  vBack);
    ClearReports();
    CapabilitiesTransformer(oModel.m_oCapabilities, roCaps).FullyPopulateCapabilities();
    EXPECT_GE(CountReports(kSelfNested), 1u);
    EXPECT_LE(CountReports(kSelfNested), 2u);
  }
}

}  // namespace

}  // namespace capabilitiestransformertest
