// The range, dimension-range and resolution capability nodes over a small
// model with the real capabilities manager: what each reads from the
// capabilities settings, the fall-backs without a capability, and the
// refused indexes.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <vector>

#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureRefTestModel.h"
#include "RangeCapability.h"
#include "RangeOfDimensionCapability.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "ResolutionCapability.h"

namespace DM = DataModelIds;

namespace rangecapabilitiestest {

using namespace featurereftests;
using namespace recordedreports;

namespace {

// Stores capabilities in a small model, builds a node over them and compares what the node hands
// out with what was stored. SetUp makes four features supported; a test then writes a capability
// under the key made by Cap, and only after that makes its node, since a node does not follow
// later changes to the settings it was made from. Where a test counts reports, those caused by
// preparing the model are cleared first. Nodes are asked by index, as a whole or as one span, and
// an index past the end has to throw.
constexpr char16_t kOneRange[] = u"This method is intended to be used when there is only 1 range";
constexpr char16_t kNonExistent[] = u"The requested capability information came back as 'non-existent'.";
// Compared with the beginning of the exception's message, so more text may follow. The first 2 is
// the index asked for, the second the number of ranges, whose valid indexes are 0 and 1.
constexpr char16_t kBadIndex[] =
    u"The supplied index, 2, is invalid given the number of capabilities there are (2)";

// The unit in which a range node reads its plain integers as dimensions, so expected bounds can be
// written as the stored numbers.
Dimension Thousandths(int i) { return Dimension(Number(i), Dimension::UNITS_THOUSANDTHS_OF_MMS); }

// The inner identifier names the feature and the outer one adds the capability type, so a feature
// can hold a list of ranges and an integer range under different keys.
SettingIdentifier Cap(int32_t iFeature, DM::CapabilityTypeEnum eType) {
  return SettingIdentifier(SettingIdentifier(F(iFeature)), eType);
}

// Shares one model between the helpers and the test body. The features made supported have
// different syntaxes, so the three kinds of node can be tested on the same set-up.
class RangeCapabilitiesTest : public RecordingTest {
 protected:
  void SetUp() override {
    // gtest calls only the most derived SetUp, so the base one has to be called by hand.
    RecordingTest::SetUp();
    std::vector<FeatureId> vSupported;
    for (int32_t i : {DM::FEAT_PRINTER_RESOLUTION, DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_BOOKLET_TRIM_WIDTH,
                      DM::FEAT_COLORANT_PRINT_PASS_RANGE})
      vSupported.emplace_back(F(i));
    // The list of supported features belongs to no single feature, hence the key with an empty
    // identifier inside.
    Caps().SetListOfFeatureValues(SettingIdentifier(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES), vSupported);
    // Drops whatever storing the list reported, so a test counts only what it causes itself.
    ClearReports();
  }
  Settings& Caps() { return m_oModel.Capabilities(); }
  // Makes a new node at each call, so a test that changes the capabilities has to call this again
  // to see the change.
  RangeCapability Ranges(int32_t iFeature) {
    return RangeCapability(SettingIdentifier(F(iFeature)), m_oModel.m_oCapabilities, m_oModel.m_oCapabilities,
                           nullptr);
  }
  // Replaces the whole list of an earlier call, which lets a loop store one range after another
  // for the same feature.
  void StoreRanges(std::initializer_list<RangeOfInteger> kRanges) {
    Caps().SetListOfRangeValues(Cap(DM::FEAT_MEDIA_WEIGHT_METRIC, DM::CAPTYPE_LIST_OF_RANGES), kRanges);
    ClearReports();
  }

  FeatureRefTestModel m_oModel;
};

TEST_F(RangeCapabilitiesTest, ARangeNodeHoldsTheListOfRangesOrElseTheIntegerRangeOrElseTheWholeRange) {
  struct Case {
    const char* kpszName;
    int32_t iFeature;
    std::vector<RangeOfInteger> vListOfRanges;  // stored when not empty
    bool fIntRange;
    int iFirst, iSecond;  // the integer range as stored
    std::vector<RangeOfInteger> vExpected;
  };
  // Bounds are sorted but lists are not: the row stored as 9, 3 reads back as 3 to 9, while the
  // list keeps 10 to 20 ahead of 1 to 5. Without any capability the node still holds one range,
  // from INT_MIN to INT_MAX.
  const Case cases[] = {
      {"no capability", DM::FEAT_COLORANT_PRINT_PASS_RANGE, {}, false, 0, 0, {RangeOfInteger(INT_MIN, INT_MAX)}},
      {"integer range", DM::FEAT_COLORANT_PRINT_PASS_RANGE, {}, true, 3, 9, {RangeOfInteger(3, 9)}},
      {"integer range stored reversed", DM::FEAT_COLORANT_PRINT_PASS_RANGE, {}, true, 9, 3, {RangeOfInteger(3, 9)}},
      {"list of ranges", DM::FEAT_MEDIA_WEIGHT_METRIC, {RangeOfInteger(10, 20), RangeOfInteger(1, 5)}, false, 0, 0, {RangeOfInteger(10, 20), RangeOfInteger(1, 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    if (!c.vListOfRanges.empty()) Caps().SetListOfRangeValues(Cap(c.iFeature, DM::CAPTYPE_LIST_OF_RANGES), c.vListOfRanges);
    if (c.fIntRange) Caps().SetRangeValues(Cap(c.iFeature, DM::CAPTYPE_INT_RANGE), c.iFirst, c.iSecond);
    // Comes after the stores and before the node is made, so the count below covers making the
    // node and reading it.
    ClearReports();
    const RangeCapability koNode = Ranges(c.iFeature);
    EXPECT_EQ(koNode.GetCapabilityType(), CAPABILITY_RANGE);
    // Stops on a wrong count, since the loop after it reads an index for each expected range.
    ASSERT_EQ(koNode.GetNumberOfValues(), c.vExpected.size());
    for (unsigned int ui = 0; ui < c.vExpected.size(); ++ui) EXPECT_EQ(koNode.GetRangeValueByIndex(ui), c.vExpected[ui]);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    // The rows share one model and three of them the same feature, so a row takes away what it
    // stored and leaves nothing behind for the next.
    if (!c.vListOfRanges.empty()) Caps().DeleteValue(Cap(c.iFeature, DM::CAPTYPE_LIST_OF_RANGES));
    if (c.fIntRange) Caps().DeleteValue(Cap(c.iFeature, DM::CAPTYPE_INT_RANGE));
  }
}

TEST_F(RangeCapabilitiesTest, SeveralRangesSpanFromTheSmallestToTheLargestAndTheSingleRangeReadsReportThem) {
  StoreRanges({RangeOfInteger(1, 5), RangeOfInteger(10, 20)});
  const RangeCapability koNode = Ranges(DM::FEAT_MEDIA_WEIGHT_METRIC);
  // The smallest lower bound and the largest upper bound, so 1 to 5 and 10 to 20 give 1 to 20; the
  // gap from 6 to 9 does not show in the answer.
  EXPECT_EQ(koNode.GetLargestAndSmallestRangeValues(), RangeOfInteger(1, 20));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  int iLower = 0;
  int iUpper = 0;
  // Meant for a node with one range. With two it answers the first, 1 to 5, and reports how many
  // there are.
  koNode.GetRangeValues(iLower, iUpper);
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 5);
  EXPECT_EQ(CountReports(kOneRange), 1u);
  EXPECT_EQ(CountReports(u"There are 2 range values"), 1u);

  ClearReports();
  Dimension oLower;
  Dimension oUpper;
  // Reads the same first range as lengths, 1 and 5 thousandths of a millimetre, and gives the same
  // report once.
  koNode.GetDimensionRangeValues(oLower, oUpper);
  EXPECT_EQ(oLower, Thousandths(1));
  EXPECT_EQ(oUpper, Thousandths(5));
  EXPECT_EQ(CountReports(kOneRange), 1u);

  // Past the end nothing is answered.
  EXPECT_THROW(koNode.GetRangeValueByIndex(2), ExceptionIndexOutOfBounds);
  EXPECT_EQ(MessageOf([&] { koNode.GetRangeValueByIndex(2); }).find(kBadIndex), 0u);
  // A value that none of the stored ranges has, so the check after the throw proves that the
  // output was not written.
  oLower = Thousandths(7);
  EXPECT_THROW(koNode.GetDimensionRangeValuesByIndex(oLower, oUpper, 2), ExceptionIndexOutOfBounds);
  EXPECT_EQ(oLower, Thousandths(7));
  koNode.GetDimensionRangeValuesByIndex(oLower, oUpper, 1);
  EXPECT_EQ(oLower, Thousandths(10));
  EXPECT_EQ(oUpper, Thousandths(20));
}

TEST_F(RangeCapabilitiesTest, TheLargestAndSmallestRangeOfOneRangeIsThatRange) {
  // These ranges would show up a search with poor starting values: begun at 0, the largest bound
  // of -20 to -10 would come out as 0. The second has the outermost integers as bounds, the third
  // has equal ones.
  for (const RangeOfInteger& kro : {RangeOfInteger(-20, -10), RangeOfInteger(INT_MIN, INT_MAX), RangeOfInteger(4, 4)}) {
    SCOPED_TRACE(Narrow(Str(kro.GetDumpDisplayString(false))));
    StoreRanges({kro});
    EXPECT_EQ(Ranges(DM::FEAT_MEDIA_WEIGHT_METRIC).GetLargestAndSmallestRangeValues(), kro);
  }
}

TEST_F(RangeCapabilitiesTest, IntegerBoundsReadAsThousandthsOfAMillimetre) {
  // 210000 thousandths of a millimetre are 210 mm and 297000 are 297 mm, which the checks below
  // spell out in millimetres.
  Caps().SetRangeValues(Cap(DM::FEAT_COLORANT_PRINT_PASS_RANGE, DM::CAPTYPE_INT_RANGE), 210000, 297000);
  Dimension oLower;
  Dimension oUpper;
  Ranges(DM::FEAT_COLORANT_PRINT_PASS_RANGE).GetDimensionRangeValues(oLower, oUpper);
  EXPECT_EQ(oLower.GetUnits(), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  EXPECT_EQ(oLower, Dimension(210, Dimension::UNITS_MMS));
  EXPECT_EQ(oUpper, Dimension(297, Dimension::UNITS_MMS));
}

TEST_F(RangeCapabilitiesTest, ADimensionRangeNodeHoldsTheStoredBoundsOrDefaultDimensions) {
  const SettingIdentifier koTrimWidth(DM::FEAT_BOOKLET_TRIM_WIDTH);
  {
    // Made before any dimension range is stored, in a block of its own so that the later node can
    // use the same name.
    const RangeOfDimensionCapability koNode(koTrimWidth, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
    EXPECT_EQ(koNode.GetCapabilityType(), CAPABILITY_RANGE_OF_DIMENSION);
    // Starts from 5 and 6 mm, so the check shows that the outputs are really set to default
    // dimensions and not just left alone.
    Dimension oLower(5, Dimension::UNITS_MMS);
    Dimension oUpper(6, Dimension::UNITS_MMS);
    koNode.GetRangeValues(oLower, oUpper);
    EXPECT_EQ(oLower, Dimension());
    EXPECT_EQ(oUpper, Dimension());
    EXPECT_EQ(CountReports(kNonExistent), 1u);
  }
  // The bounds keep their order across units: 8 inches are 203.2 mm and so above 100 mm.
  Caps().SetDimensionRangeValues(Cap(DM::FEAT_BOOKLET_TRIM_WIDTH, DM::CAPTYPE_DIMENSION_RANGE),
                                 Dimension(100, Dimension::UNITS_MMS), Dimension(8, Dimension::UNITS_INCHES));
  const RangeOfDimensionCapability koNode(koTrimWidth, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  // Later changes do not reach a node already made.
  Caps().DeleteValue(Cap(DM::FEAT_BOOKLET_TRIM_WIDTH, DM::CAPTYPE_DIMENSION_RANGE));
  Dimension oLower;
  Dimension oUpper;
  koNode.GetRangeValues(oLower, oUpper);
  EXPECT_EQ(oLower, Dimension(100, Dimension::UNITS_MMS));
  EXPECT_EQ(oUpper, Dimension(8, Dimension::UNITS_INCHES));
}

TEST_F(RangeCapabilitiesTest, AResolutionNodeHoldsTheSupportedResolutionsInOrder) {
  const SettingIdentifier koResolution(DM::FEAT_PRINTER_RESOLUTION);
  {
    const ResolutionCapability koEmpty(koResolution, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
    EXPECT_EQ(koEmpty.GetCapabilityType(), CAPABILITY_RESOLUTION);
    EXPECT_EQ(koEmpty.GetNumberOfValues(), 0u);
    EXPECT_THROW(koEmpty.GetResolutionByIndex(0), ExceptionIndexOutOfBounds);
  }
  // Sorted by neither size nor units, so reading them back in this order shows that the node keeps
  // the stored order.
  const std::vector<Resolution> kvStored{Resolution(600, 600, 3), Resolution(1200, 600, 3), Resolution(300, 300, 4)};
  Caps().SetListOfResolutionValues(Cap(DM::FEAT_PRINTER_RESOLUTION, DM::CAPTYPE_SUPPORTED_VALUES), kvStored);
  const ResolutionCapability koNode(koResolution, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  ASSERT_EQ(koNode.GetNumberOfValues(), 3u);
  for (unsigned int ui = 0; ui < 3; ++ui) EXPECT_EQ(koNode.GetResolutionByIndex(ui), kvStored[ui]);
  EXPECT_THROW(koNode.GetResolutionByIndex(3), ExceptionIndexOutOfBounds);
  // Starts with one entry to show that GetResolutions replaces the content: adding to it would
  // give four entries instead of three.
  std::vector<Resolution> vCopy{Resolution(1, 1, 3)};
  koNode.GetResolutions(vCopy);
  EXPECT_EQ(vCopy, kvStored);
}

}  // namespace

}  // namespace rangecapabilitiestest
