// Setting identifiers as values: construction rows, checksums, order, moves,
// capability normalisation and the refusal of item indexes that would alias.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "CapabilityId.h"
#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using Pairs = std::vector<std::pair<int32_t, int16_t>>;

Pairs PairsOf(const SettingIdentifier& id) {
  Pairs v;
  for (const auto& p : id.GetFeatIndexPairs()) v.emplace_back(p.first, p.second);
  return v;
}

DM::tagFeatureEnum F(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }

// Real rows: 200 "insert-sheet" and 144 "finishings" are lists, 210 "media-col" and 43 "copies" are not.
const DM::tagFeatureEnum kList = F(200), kList2 = F(144), kNotList = F(210), kCopies = F(43);

class SettingIdentifierTest : public RecordingTest {};

// Features 5 and 7 are illustrations: rows 8 and 30 make no dictionary look-up.
SettingIdentifier Path(std::initializer_list<std::pair<int32_t, unsigned int>> components,
                       DM::CapabilityTypeEnum eType = DM::CAPTYPE_NO_MORE_ENUMS) {
  SettingIdentifier id;
  for (const auto& c : components) {
    SettingIdentifier one(F(c.first), DM::CAPTYPE_NO_MORE_ENUMS);
    if (c.second != 0xFFFFFFFFu) one.PushListOfValuesItemId(c.second);
    id = SettingIdentifier(id, one);
  }
  return eType == DM::CAPTYPE_NO_MORE_ENUMS ? id : SettingIdentifier(id, SettingIdentifier(eType));
}

TEST_F(SettingIdentifierTest, ChecksumsOfKnownPaths) {
  constexpr unsigned int kNone = 0xFFFFFFFFu;
  struct Case {
    const char* name;
    SettingIdentifier id;
    uint32_t checksum;
  };
  SettingIdentifier cap57 = SettingIdentifier(Path({{5, kNone}}), SettingIdentifier(F(7), DM::CAPTYPE_SUPPORTED_VALUES));
  const Case cases[] = {
      {"job level", SettingIdentifier(), 0},
      {"(5,-1)", Path({{5, kNone}}), 84035},
      {"(5,-1),(7,3)", Path({{5, kNone}, {7, 3}}), 296341024},
      {"capability (5,-1),(7,-1) values", cap57, 816710665},
      {"job-level capability", SettingIdentifier(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES), 1859957605},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.id.GetSettingIdWithContextChecksum(), c.checksum);
  }
  EXPECT_TRUE(cap57.IsCapabilityIdentifier());
  const SettingIdentifier jobCap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES);
  EXPECT_EQ(PairsOf(jobCap), (Pairs{{DM::FEAT_JOB, -1}}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SettingIdentifierTest, ChecksumIsCarriedByCopiesAndRecomputedAfterAChange) {
  SettingIdentifier id(F(5), DM::CAPTYPE_NO_MORE_ENUMS);
  EXPECT_FALSE(id.IsChecksumCached());
  EXPECT_EQ(id.GetSettingIdWithContextChecksum(), 84035u);
  const SettingIdentifier copy(id);
  EXPECT_TRUE(copy.IsChecksumCached());
  EXPECT_EQ(copy.GetSettingIdWithContextChecksum(), 84035u);
  id.PushFeature(F(7), 3);
  EXPECT_FALSE(id.IsChecksumCached());
  EXPECT_EQ(id.GetSettingIdWithContextChecksum(), 296341024u);
}

TEST_F(SettingIdentifierTest, ACapabilityWithoutComponentsHasAChecksumAndReportsItsDumpText) {
  SettingIdentifier moved(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES);
  SettingIdentifier taker(std::move(moved));
  EXPECT_TRUE(moved.IsCapabilityIdentifier());
  EXPECT_TRUE(moved.IsFeatJob());
  // Pushing onto a capability is reported, and the report quotes the dump
  // text, whose view reports the missing leaf once more.
  moved.PushFeature(DM::FEAT_JOB);  // leaves it as it is
  EXPECT_TRUE(moved.IsFeatJob());
  SettingIdentifier cap(DM::CAPTYPE_SUPPORTED_FEATURES);
  cap.PushListOfValuesItemId(0);  // nothing to change without a leaf
  EXPECT_EQ(cap.GetSettingIdWithContextChecksum(), 0u);
  EXPECT_TRUE(cap.GetDumpDisplayString().IsEmpty());
  EXPECT_EQ(CountReports(u"but there's no corresponding feature in the vector!"), 2u);
}

TEST_F(SettingIdentifierTest, JobLevelFormsAreEqual) {
  const SettingIdentifier forms[] = {SettingIdentifier(), SettingIdentifier(DM::FEAT_JOB),
                                     SettingIdentifier(FeatureId(DM::FEAT_JOB))};
  for (const SettingIdentifier& id : forms) {
    EXPECT_EQ(id, forms[0]);
    EXPECT_TRUE(id.IsFeatJob());
    EXPECT_TRUE(id.IsFeatureIdentifier());
    EXPECT_EQ(id.GetLeafFeatureEnum(), DM::FEAT_JOB);
    EXPECT_EQ(id.GetLeafSettingUniqueSyntax(), AttributeValue::AVTE_LISTOFATTRIBUTES);
    EXPECT_FALSE(id.IsLeafListOfValuesParentSetting());
    EXPECT_EQ(id.GetSettingIdWithContextChecksum(), 0u);
    EXPECT_TRUE(id.GetDumpDisplayString().IsEmpty());
  }
}

TEST_F(SettingIdentifierTest, ConstructorRowsAndTheirChecks) {
  EXPECT_EQ(SettingIdentifier(DM::FEAT_JOB, kNotList), SettingIdentifier(kNotList));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  const SettingIdentifier jobSecond(kNotList, DM::FEAT_JOB);
  EXPECT_EQ(CountReports(u"(eFeature2 != DataModelIds::FEAT_JOB)"), 1u);
  EXPECT_EQ(PairsOf(jobSecond), (Pairs{{210, -1}, {DM::FEAT_JOB, -1}}));

  ClearReports();
  const SettingIdentifier copies(kCopies, 3u);
  EXPECT_EQ(CountReports(u"A ListOfValuesItemId (3) was supplied, but the feature ("), 1u);
  EXPECT_EQ(PairsOf(copies), (Pairs{{43, 3}}));

  ClearReports();
  EXPECT_EQ(SettingIdentifier(kList, 65535u), SettingIdentifier(kList));
  EXPECT_EQ(SettingIdentifier(kList, 0xFFFFFFFFu), SettingIdentifier(kList));
  EXPECT_EQ(PairsOf(SettingIdentifier(FeatureId(kList), ListOfValuesItemId(2))), (Pairs{{200, 2}}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // From a source: FEAT_JOB is left out by the one-feature row, reported and
  // left out in second place of row 24, reported and kept by row 25.
  const SettingIdentifier source(kList, 1u);
  EXPECT_EQ(SettingIdentifier(source, DM::FEAT_JOB), source);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(PairsOf(SettingIdentifier(source, kNotList, DM::FEAT_JOB)), (Pairs{{200, 1}, {210, -1}}));
  EXPECT_EQ(PairsOf(SettingIdentifier(source, kNotList, DM::FEAT_JOB, kCopies)),
            (Pairs{{200, 1}, {210, -1}, {2, -1}, {43, -1}}));
  EXPECT_EQ(CountReports(u"(eFeature2 != DataModelIds::FEAT_JOB)"), 2u);

  ClearReports();
  const SettingIdentifier capSource(kList, DM::CAPTYPE_SUPPORTED_VALUES);
  const SettingIdentifier fromCap(capSource, kNotList);
  EXPECT_EQ(CountReports(u"(kroSource.IsFeatureIdentifier())"), 1u);
  EXPECT_EQ(CountReports(u"The incoming SettingIdentifier is expected to be a FeatureIdWithContext because we're "
                         u"pushing a feature onto it. However, it's ."),
            1u);
  EXPECT_TRUE(fromCap.IsFeatureIdentifier());
  EXPECT_EQ(PairsOf(fromCap), (Pairs{{200, -1}, {210, -1}}));
  const SettingIdentifier fromTemporary(SettingIdentifier(kList, DM::CAPTYPE_SUPPORTED_VALUES), kNotList);
  EXPECT_EQ(CountReports(u"(rroSource.IsFeatureIdentifier())"), 1u);
  EXPECT_EQ(fromTemporary, fromCap);
}

TEST_F(SettingIdentifierTest, CapabilitiesNormaliseTheirParentLists) {
  const SettingIdentifier context(kList, 3u, kNotList);
  const SettingIdentifier cap(context, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_EQ(PairsOf(cap), (Pairs{{200, 0}, {210, -1}}));

  SettingIdentifier twoLists(kList, 3u);
  twoLists.PushFeature(kList2, 5);
  EXPECT_EQ(PairsOf(SettingIdentifier(twoLists, DM::CAPTYPE_SUPPORTED_VALUES)), (Pairs{{200, 0}, {144, -1}}));

  EXPECT_EQ(PairsOf(SettingIdentifier(context, kCopies, DM::CAPTYPE_INT_RANGE)), (Pairs{{200, 0}, {210, -1}, {43, -1}}));
  const SettingIdentifier kept =
      SettingIdentifier::CreateCapabilityIdWithContextWithNonZeroItemIds(context, CapabilityId(kCopies, DM::CAPTYPE_INT_RANGE));
  EXPECT_EQ(PairsOf(kept), (Pairs{{200, 3}, {210, -1}, {43, -1}}));
  EXPECT_EQ(kept.GetCapabilityTypeEnum(), DM::CAPTYPE_INT_RANGE);
}

TEST_F(SettingIdentifierTest, OrderPutsCapabilitiesFirstAndPrefixesBeforeExtensions) {
  const SettingIdentifier cap(F(900), DM::CAPTYPE_UNSPECIFIED_STATE);
  const SettingIdentifier a(kCopies), ab(kCopies, kNotList), l(kList), l0(kList, 0u), l1(kList, 1u);
  const std::vector<const SettingIdentifier*> ascending = {&cap, &a, &ab, &l, &l0, &l1};
  for (size_t i = 0; i < ascending.size(); ++i)
    for (size_t j = 0; j < ascending.size(); ++j) {
      SCOPED_TRACE(testing::Message() << i << " vs " << j);
      EXPECT_EQ(*ascending[i] < *ascending[j], i < j);
      EXPECT_EQ(*ascending[i] == *ascending[j], i == j);
    }
}

TEST_F(SettingIdentifierTest, MovesLeaveTheSourceAsStated) {
  SettingIdentifier target(kList, DM::CAPTYPE_SUPPORTED_VALUES);
  SettingIdentifier source(kCopies, kNotList);
  EXPECT_EQ(target.GetSettingIdWithContextChecksum(), target.GetSettingIdWithContextChecksum());
  target = std::move(source);
  EXPECT_EQ(PairsOf(target), (Pairs{{43, -1}, {210, -1}}));
  EXPECT_TRUE(target.IsFeatureIdentifier());
  EXPECT_FALSE(target.IsChecksumCached());
  EXPECT_TRUE(source.IsFeatJob());
  EXPECT_EQ(source.GetCapabilityTypeEnum(), DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(source.IsChecksumCached());
  // The source keeps no checksum of the path it gave away: it sums to 0 as
  // every identifier without components does.
  EXPECT_EQ(source.GetSettingIdWithContextChecksum(), 0u);

  SettingIdentifier capSource(kList, DM::CAPTYPE_SUPPORTED_VALUES);
  SettingIdentifier constructed(std::move(capSource));
  EXPECT_TRUE(capSource.IsFeatJob());
  EXPECT_EQ(capSource.GetCapabilityTypeEnum(), DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_EQ(PairsOf(constructed), (Pairs{{200, -1}}));
  SettingIdentifier hashed(kList, kNotList);
  hashed.GetSettingIdWithContextChecksum();
  const SettingIdentifier taker(std::move(hashed));
  EXPECT_EQ(hashed, SettingIdentifier());
  EXPECT_EQ(hashed.GetSettingIdWithContextChecksum(), 0u);
  EXPECT_NE(taker.GetSettingIdWithContextChecksum(), 0u);
  for (int row : {21, 27}) {
    SCOPED_TRACE(row);
    SettingIdentifier source(kList, kNotList);
    source.GetSettingIdWithContextChecksum();
    const SettingIdentifier made = row == 21 ? SettingIdentifier(std::move(source), kCopies)
                                             : SettingIdentifier(std::move(source), DM::CAPTYPE_SUPPORTED_VALUES);
    EXPECT_TRUE(source.IsFeatJob());
    EXPECT_EQ(source.GetSettingIdWithContextChecksum(), 0u);
  }
  SettingIdentifier cleared(kList, DM::CAPTYPE_SUPPORTED_VALUES);
  cleared.ClearFullContext();
  EXPECT_EQ(cleared, SettingIdentifier());
}

// Indexes are kept in 16 bits: one that would alias another item or turn
// negative is refused at every entry point, and nothing is changed.
TEST_F(SettingIdentifierTest, ItemIndexesThatWouldAliasAreRefused) {
  for (unsigned int index : {32768u, 65534u, 65536u, 65536u + 3u, 0xFFFFFFFEu}) {
    SCOPED_TRACE(index);
    ClearReports();
    EXPECT_THROW(SettingIdentifier(kList, index), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(FeatureId(kList), ListOfValuesItemId(index)), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(kList, index, kNotList), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(kNotList, kList, index), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(kList, index, kNotList, kCopies), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(kNotList, kList, index, kCopies), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(kList, index, kNotList, kCopies, kList2), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(SettingIdentifier(), kList, index), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(SettingIdentifier(), kNotList, kList, index), ExceptionIndexOutOfBounds);
    SettingIdentifier id(kList, 1u);
    EXPECT_THROW(id.PushFeature(kList2, index), ExceptionIndexOutOfBounds);
    EXPECT_THROW(id.PushListOfValuesItemId(index), ExceptionIndexOutOfBounds);
    EXPECT_EQ(PairsOf(id), (Pairs{{200, 1}}));
    EXPECT_EQ(CountReports(u"is larger than the largest item index"), 11u);
  }
  EXPECT_EQ(PairsOf(SettingIdentifier(kList, 32767u)), (Pairs{{200, 32767}}));
}

}  // namespace

namespace {

using MatchPath = std::initializer_list<std::pair<int32_t, unsigned int>>;
constexpr unsigned int kNo = 0xFFFFFFFFu;

TEST_F(SettingIdentifierTest, RightOnlyWildcardsStandForTheFewestLeftItems) {
  struct Case {
    MatchPath left;
    MatchPath right;
    bool matches;
  };
  const Case cases[] = {
      {{{7, kNo}}, {{1, kNo}, {7, kNo}}, true},
      {{{3, kNo}, {7, kNo}}, {{1, kNo}, {7, kNo}}, true},
      {{{3, 2}, {7, kNo}}, {{1, kNo}, {7, kNo}}, true},
      {{{3, kNo}, {4, kNo}, {7, kNo}}, {{1, kNo}, {7, kNo}}, true},
      {{{7, kNo}, {3, kNo}}, {{1, kNo}, {7, kNo}}, false},
      {{{7, kNo}, {3, kNo}, {7, kNo}}, {{1, kNo}, {7, kNo}}, false},
      {{{20, 3}}, {{1, 3}}, true},
      {{{10, kNo}, {20, 3}}, {{1, 3}}, true},
      {{{10, 3}, {20, kNo}}, {{1, 3}}, false},
      {{{10, 3}, {20, 3}}, {{1, 3}}, false},
      {{}, {{1, kNo}}, true},
      {{{5, kNo}}, {}, false},
  };
  for (const Case& c : cases) {
    const SettingIdentifier left = Path(c.left), right = Path(c.right);
    SCOPED_TRACE(testing::Message() << "left " << left.GetNumberOfComponents() << " right " << right.GetNumberOfComponents()
                                    << " expect " << c.matches);
    EXPECT_EQ(left.IsEqualWithWildcardsOnlyOnRight(right), c.matches);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // A capability type alone is no wildcard; CAPTYPE_ANY with FEAT_ANY on the leaf is.
  const SettingIdentifier cap = Path({{3, kNo}, {7, kNo}}, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(cap.IsEqualWithWildcardsOnlyOnRight(Path({{3, kNo}, {1, kNo}}, DM::CAPTYPE_ANY)));
  EXPECT_FALSE(cap.IsEqualWithWildcardsOnlyOnRight(Path({{3, kNo}, {1, kNo}}, DM::CAPTYPE_SUPPORTED_VALUES)));
  EXPECT_FALSE(cap.IsEqualWithWildcardsOnlyOnRight(Path({{3, kNo}, {7, kNo}}, DM::CAPTYPE_ANY)));
  // A wildcard on the left is reported and taken as an ordinary item.
  EXPECT_TRUE(Path({{1, kNo}}).IsEqualWithWildcardsOnlyOnRight(Path({{1, kNo}})));
  EXPECT_EQ(CountReports(u"Only expect to see a wildcard in the right-hand object of this method"), 1u);
}

TEST_F(SettingIdentifierTest, PrefixesAndTheIndexAfterThem) {
  const SettingIdentifier id = Path({{5, kNo}, {7, 2}});
  struct Case {
    MatchPath prefix;
    DM::CapabilityTypeEnum type;
    bool startsWith;
  };
  const Case cases[] = {
      {{}, DM::CAPTYPE_NO_MORE_ENUMS, true},
      {{{5, kNo}, {7, kNo}}, DM::CAPTYPE_NO_MORE_ENUMS, true},
      {{{5, kNo}, {7, 2}}, DM::CAPTYPE_NO_MORE_ENUMS, true},
      {{{5, kNo}, {7, 3}}, DM::CAPTYPE_NO_MORE_ENUMS, false},
      {{{4, kNo}, {7, kNo}}, DM::CAPTYPE_NO_MORE_ENUMS, false},
      {{{5, kNo}, {7, kNo}, {9, kNo}}, DM::CAPTYPE_NO_MORE_ENUMS, false},
      {{{5, kNo}, {7, kNo}}, DM::CAPTYPE_SUPPORTED_VALUES, false},
      {{{5, kNo}}, DM::CAPTYPE_SUPPORTED_VALUES, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prefix.size() << " components, type " << c.type);
    EXPECT_EQ(id.StartsWith(Path(c.prefix, c.type)), c.startsWith);
  }
  const SettingIdentifier cap = Path({{5, kNo}, {7, kNo}}, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(cap.StartsWith(Path({{5, kNo}})));
  EXPECT_FALSE(cap.StartsWith(Path({{5, kNo}, {7, kNo}})));

  unsigned int index = 77;
  EXPECT_TRUE(Path({{5, 2}, {9, kNo}}).GetIndexIfOneExistsAfterThis(Path({{5, kNo}}), index));
  EXPECT_EQ(index, 2u);
  index = 77;
  EXPECT_FALSE(Path({{5, kNo}, {9, kNo}}).GetIndexIfOneExistsAfterThis(Path({{5, kNo}}), index));
  EXPECT_FALSE(Path({{5, 2}, {9, kNo}}).GetIndexIfOneExistsAfterThis(Path({{5, 2}}), index));
  EXPECT_FALSE(Path({{5, 2}}).GetIndexIfOneExistsAfterThis(SettingIdentifier(), index));
  EXPECT_EQ(index, 77u);
}

TEST_F(SettingIdentifierTest, TheConceptualOrderIgnoresCapabilityTypes) {
  const SettingIdWithContextConceptualLessThanComparator less;
  const SettingIdentifier a = Path({{10, kNo}}), b = Path({{10, 0}}), c = Path({{10, 0}, {12, kNo}});
  EXPECT_TRUE(less(a, b));
  EXPECT_TRUE(less(b, c));
  EXPECT_FALSE(less(b, a));
  const SettingIdentifier feature = Path({{10, kNo}, {12, kNo}});
  const SettingIdentifier capability = Path({{10, kNo}, {12, kNo}}, DM::CAPTYPE_INT_RANGE);
  EXPECT_FALSE(less(feature, capability));
  EXPECT_FALSE(less(capability, feature));
  EXPECT_TRUE(capability < feature);
}

}  // namespace
