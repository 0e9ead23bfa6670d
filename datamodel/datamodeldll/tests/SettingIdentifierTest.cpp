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
#include "SettingIdentifierTestSupport.h"
#include "TestIds.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::F;
using settingidentifiertests::IdPairs;
using settingidentifiertests::IdPairsOf;
using settingidentifiertests::IdPath;

// Real rows: 200 "insert-sheet" and 144 "finishings" are lists, 210 "media-col" and 43 "copies" are not.

class SettingIdentifierTest : public RecordingTest {};

TEST_F(SettingIdentifierTest, ChecksumsOfKnownPaths) {
  constexpr unsigned int kNone = 0xFFFFFFFFu;
  struct Case {
    const char* name;
    SettingIdentifier id;
    uint32_t checksum;
  };
  SettingIdentifier cap57 =
      SettingIdentifier(IdPath({{5, kNone}}), SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, DM::CAPTYPE_SUPPORTED_VALUES));
  const Case cases[] = {
      {"job level", SettingIdentifier(), 0},
      {"(5,-1)", IdPath({{5, kNone}}), 84035},
      {"(5,-1),(7,3)", IdPath({{5, kNone}, {7, 3}}), 296341024},
      {"capability (5,-1),(7,-1) values", cap57, 816710665},
      {"job-level capability", SettingIdentifier(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES),
       1859957605},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.id.GetSettingIdWithContextChecksum(), c.checksum);
  }
  EXPECT_TRUE(cap57.IsCapabilityIdentifier());
  const SettingIdentifier jobCap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES);
  EXPECT_EQ(IdPairsOf(jobCap), (IdPairs{{DM::FEAT_JOB, -1}}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SettingIdentifierTest, ChecksumIsCarriedByCopiesAndRecomputedAfterAChange) {
  SettingIdentifier id(DataModelIds::FEAT_MS_COPIES, DM::CAPTYPE_NO_MORE_ENUMS);
  EXPECT_FALSE(id.IsChecksumCached());
  EXPECT_EQ(id.GetSettingIdWithContextChecksum(), 84035u);
  const SettingIdentifier copy(id);
  EXPECT_TRUE(copy.IsChecksumCached());
  EXPECT_EQ(copy.GetSettingIdWithContextChecksum(), 84035u);
  id.PushFeature(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, 3);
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
  // The attribute-id view's own name, whoever asked for it.
  EXPECT_EQ(CountReports(u"Method:\tGetSettingIdVectorType()\r\n"), 2u);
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
  EXPECT_EQ(SettingIdentifier(DM::FEAT_JOB, DM::FEAT_MEDIA_COL), SettingIdentifier(DM::FEAT_MEDIA_COL));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  const SettingIdentifier jobSecond(DM::FEAT_MEDIA_COL, DM::FEAT_JOB);
  EXPECT_EQ(CountReports(u"(eFeature2 != DataModelIds::FEAT_JOB)"), 1u);
  EXPECT_EQ(IdPairsOf(jobSecond), (IdPairs{{210, -1}, {DM::FEAT_JOB, -1}}));

  ClearReports();
  const SettingIdentifier copies(DM::FEAT_COPIES, 3u);
  EXPECT_EQ(CountReports(u"A ListOfValuesItemId (3) was supplied, but the feature ("), 1u);
  EXPECT_EQ(IdPairsOf(copies), (IdPairs{{43, 3}}));

  ClearReports();
  EXPECT_EQ(SettingIdentifier(DM::FEAT_PAGE_INSERT, 65535u), SettingIdentifier(DM::FEAT_PAGE_INSERT));
  EXPECT_EQ(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0xFFFFFFFFu), SettingIdentifier(DM::FEAT_PAGE_INSERT));
  EXPECT_EQ(IdPairsOf(SettingIdentifier(FeatureId(DM::FEAT_PAGE_INSERT), ListOfValuesItemId(2))),
            (IdPairs{{200, 2}}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // From a source: FEAT_JOB is left out by the one-feature row, reported and
  // left out in second place of row 24, reported and kept by row 25.
  const SettingIdentifier source(DM::FEAT_PAGE_INSERT, 1u);
  EXPECT_EQ(SettingIdentifier(source, DM::FEAT_JOB), source);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(IdPairsOf(SettingIdentifier(source, DM::FEAT_MEDIA_COL, DM::FEAT_JOB)),
            (IdPairs{{200, 1}, {210, -1}}));
  EXPECT_EQ(IdPairsOf(SettingIdentifier(source, DM::FEAT_MEDIA_COL, DM::FEAT_JOB, DM::FEAT_COPIES)),
            (IdPairs{{200, 1}, {210, -1}, {2, -1}, {43, -1}}));
  EXPECT_EQ(CountReports(u"(eFeature2 != DataModelIds::FEAT_JOB)"), 2u);

  ClearReports();
  const SettingIdentifier capSource(DM::FEAT_PAGE_INSERT, DM::CAPTYPE_SUPPORTED_VALUES);
  const SettingIdentifier fromCap(capSource, DM::FEAT_MEDIA_COL);
  EXPECT_EQ(CountReports(u"(kroSource.IsFeatureIdentifier())"), 1u);
  EXPECT_EQ(CountReports(u"The incoming SettingIdentifier is expected to be a FeatureIdWithContext because we're "
                         u"pushing a feature onto it. However, it's ."),
            1u);
  EXPECT_TRUE(fromCap.IsFeatureIdentifier());
  EXPECT_EQ(IdPairsOf(fromCap), (IdPairs{{200, -1}, {210, -1}}));
  const SettingIdentifier fromTemporary(
      SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::CAPTYPE_SUPPORTED_VALUES), DM::FEAT_MEDIA_COL);
  EXPECT_EQ(CountReports(u"(rroSource.IsFeatureIdentifier())"), 1u);
  EXPECT_EQ(fromTemporary, fromCap);
}

TEST_F(SettingIdentifierTest, CapabilitiesNormaliseTheirParentLists) {
  const SettingIdentifier context(DM::FEAT_PAGE_INSERT, 3u, DM::FEAT_MEDIA_COL);
  const SettingIdentifier cap(context, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_EQ(IdPairsOf(cap), (IdPairs{{200, 0}, {210, -1}}));

  SettingIdentifier twoLists(DM::FEAT_PAGE_INSERT, 3u);
  twoLists.PushFeature(DM::FEAT_FINISHINGS, 5);
  EXPECT_EQ(IdPairsOf(SettingIdentifier(twoLists, DM::CAPTYPE_SUPPORTED_VALUES)),
            (IdPairs{{200, 0}, {144, -1}}));

  EXPECT_EQ(IdPairsOf(SettingIdentifier(context, DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE)),
            (IdPairs{{200, 0}, {210, -1}, {43, -1}}));
  const SettingIdentifier kept = SettingIdentifier::CreateCapabilityIdWithContextWithNonZeroItemIds(
      context, CapabilityId(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE));
  EXPECT_EQ(IdPairsOf(kept), (IdPairs{{200, 3}, {210, -1}, {43, -1}}));
  EXPECT_EQ(kept.GetCapabilityTypeEnum(), DM::CAPTYPE_INT_RANGE);
}

TEST_F(SettingIdentifierTest, OrderPutsCapabilitiesFirstAndPrefixesBeforeExtensions) {
  const SettingIdentifier cap(DataModelIds::FEAT_LDAP_BACKUP_IPV4, DM::CAPTYPE_UNSPECIFIED_STATE);
  const SettingIdentifier a(DM::FEAT_COPIES), ab(DM::FEAT_COPIES, DM::FEAT_MEDIA_COL),
      l(DM::FEAT_PAGE_INSERT), l0(DM::FEAT_PAGE_INSERT, 0u), l1(DM::FEAT_PAGE_INSERT, 1u);
  const std::vector<const SettingIdentifier*> ascending = {&cap, &a, &ab, &l, &l0, &l1};
  for (size_t i = 0; i < ascending.size(); ++i)
    for (size_t j = 0; j < ascending.size(); ++j) {
      SCOPED_TRACE(testing::Message() << i << " vs " << j);
      EXPECT_EQ(*ascending[i] < *ascending[j], i < j);
      EXPECT_EQ(*ascending[i] == *ascending[j], i == j);
    }
}

TEST_F(SettingIdentifierTest, MovesLeaveTheSourceAsStated) {
  SettingIdentifier target(DM::FEAT_PAGE_INSERT, DM::CAPTYPE_SUPPORTED_VALUES);
  SettingIdentifier source(DM::FEAT_COPIES, DM::FEAT_MEDIA_COL);
  EXPECT_EQ(target.GetSettingIdWithContextChecksum(), target.GetSettingIdWithContextChecksum());
  target = std::move(source);
  EXPECT_EQ(IdPairsOf(target), (IdPairs{{43, -1}, {210, -1}}));
  EXPECT_TRUE(target.IsFeatureIdentifier());
  EXPECT_FALSE(target.IsChecksumCached());
  EXPECT_TRUE(source.IsFeatJob());
  EXPECT_EQ(source.GetCapabilityTypeEnum(), DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(source.IsChecksumCached());
  // The source keeps no checksum of the path it gave away: it sums to 0 as
  // every identifier without components does.
  EXPECT_EQ(source.GetSettingIdWithContextChecksum(), 0u);

  SettingIdentifier capSource(DM::FEAT_PAGE_INSERT, DM::CAPTYPE_SUPPORTED_VALUES);
  SettingIdentifier constructed(std::move(capSource));
  EXPECT_TRUE(capSource.IsFeatJob());
  EXPECT_EQ(capSource.GetCapabilityTypeEnum(), DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_EQ(IdPairsOf(constructed), (IdPairs{{200, -1}}));
  SettingIdentifier hashed(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL);
  hashed.GetSettingIdWithContextChecksum();
  const SettingIdentifier taker(std::move(hashed));
  EXPECT_EQ(hashed, SettingIdentifier());
  EXPECT_EQ(hashed.GetSettingIdWithContextChecksum(), 0u);
  EXPECT_NE(taker.GetSettingIdWithContextChecksum(), 0u);
  for (int row : {21, 27}) {
    SCOPED_TRACE(row);
    SettingIdentifier source(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL);
    source.GetSettingIdWithContextChecksum();
    const SettingIdentifier made = row == 21
                                       ? SettingIdentifier(std::move(source), DM::FEAT_COPIES)
                                       : SettingIdentifier(std::move(source), DM::CAPTYPE_SUPPORTED_VALUES);
    EXPECT_TRUE(source.IsFeatJob());
    EXPECT_EQ(source.GetSettingIdWithContextChecksum(), 0u);
  }
  SettingIdentifier cleared(DM::FEAT_PAGE_INSERT, DM::CAPTYPE_SUPPORTED_VALUES);
  cleared.ClearFullContext();
  EXPECT_EQ(cleared, SettingIdentifier());
}

// Indexes are kept in 16 bits: one that would alias another item or turn
// negative is refused at every entry point, and nothing is changed.
TEST_F(SettingIdentifierTest, ItemIndexesThatWouldAliasAreRefused) {
  for (unsigned int index : {32768u, 65534u, 65536u, 65536u + 3u, 0xFFFFFFFEu}) {
    SCOPED_TRACE(index);
    ClearReports();
    EXPECT_THROW(SettingIdentifier(DM::FEAT_PAGE_INSERT, index), ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(FeatureId(DM::FEAT_PAGE_INSERT), ListOfValuesItemId(index)),
                 ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(DM::FEAT_PAGE_INSERT, index, DM::FEAT_MEDIA_COL),
                 ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT, index),
                 ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(DM::FEAT_PAGE_INSERT, index, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES),
                 ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT, index, DM::FEAT_COPIES),
                 ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(DM::FEAT_PAGE_INSERT, index, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES,
                                   DM::FEAT_FINISHINGS),
                 ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(SettingIdentifier(), DM::FEAT_PAGE_INSERT, index),
                 ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdentifier(SettingIdentifier(), DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT, index),
                 ExceptionIndexOutOfBounds);
    SettingIdentifier id(DM::FEAT_PAGE_INSERT, 1u);
    EXPECT_THROW(id.PushFeature(DM::FEAT_FINISHINGS, index), ExceptionIndexOutOfBounds);
    EXPECT_THROW(id.PushListOfValuesItemId(index), ExceptionIndexOutOfBounds);
    EXPECT_EQ(IdPairsOf(id), (IdPairs{{200, 1}}));
    EXPECT_EQ(CountReports(u"is larger than the largest item index"), 11u);
  }
  EXPECT_EQ(IdPairsOf(SettingIdentifier(DM::FEAT_PAGE_INSERT, 32767u)), (IdPairs{{200, 32767}}));
}

}  // namespace

namespace {

using settingidentifiertests::IdMatchPath;
using settingidentifiertests::kNoItem;

TEST_F(SettingIdentifierTest, RightOnlyWildcardsStandForTheFewestLeftItems) {
  struct Case {
    IdMatchPath left;
    IdMatchPath right;
    bool matches;
  };
  const Case cases[] = {
      {{{7, kNoItem}}, {{1, kNoItem}, {7, kNoItem}}, true},
      {{{3, kNoItem}, {7, kNoItem}}, {{1, kNoItem}, {7, kNoItem}}, true},
      {{{3, 2}, {7, kNoItem}}, {{1, kNoItem}, {7, kNoItem}}, true},
      {{{3, kNoItem}, {4, kNoItem}, {7, kNoItem}}, {{1, kNoItem}, {7, kNoItem}}, true},
      {{{7, kNoItem}, {3, kNoItem}}, {{1, kNoItem}, {7, kNoItem}}, false},
      {{{7, kNoItem}, {3, kNoItem}, {7, kNoItem}}, {{1, kNoItem}, {7, kNoItem}}, false},
      {{{20, 3}}, {{1, 3}}, true},
      {{{10, kNoItem}, {20, 3}}, {{1, 3}}, true},
      {{{10, 3}, {20, kNoItem}}, {{1, 3}}, false},
      {{{10, 3}, {20, 3}}, {{1, 3}}, false},
      {{}, {{1, kNoItem}}, true},
      {{{5, kNoItem}}, {}, false},
  };
  for (const Case& c : cases) {
    const SettingIdentifier left = IdPath(c.left), right = IdPath(c.right);
    SCOPED_TRACE(testing::Message() << "left " << left.GetNumberOfComponents() << " right " << right.GetNumberOfComponents()
                                    << " expect " << c.matches);
    EXPECT_EQ(left.IsEqualWithWildcardsOnlyOnRight(right), c.matches);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // A capability type alone is no wildcard; CAPTYPE_ANY with FEAT_ANY on the leaf is.
  const SettingIdentifier cap = IdPath({{3, kNoItem}, {7, kNoItem}}, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(cap.IsEqualWithWildcardsOnlyOnRight(IdPath({{3, kNoItem}, {1, kNoItem}}, DM::CAPTYPE_ANY)));
  EXPECT_FALSE(cap.IsEqualWithWildcardsOnlyOnRight(
      IdPath({{3, kNoItem}, {1, kNoItem}}, DM::CAPTYPE_SUPPORTED_VALUES)));
  EXPECT_FALSE(cap.IsEqualWithWildcardsOnlyOnRight(IdPath({{3, kNoItem}, {7, kNoItem}}, DM::CAPTYPE_ANY)));
  // A wildcard on the left is reported and taken as an ordinary item.
  EXPECT_TRUE(IdPath({{1, kNoItem}}).IsEqualWithWildcardsOnlyOnRight(IdPath({{1, kNoItem}})));
  EXPECT_EQ(CountReports(u"Only expect to see a wildcard in the right-hand object of this method"), 1u);
}

TEST_F(SettingIdentifierTest, PrefixesAndTheIndexAfterThem) {
  const SettingIdentifier id = IdPath({{5, kNoItem}, {7, 2}});
  struct Case {
    IdMatchPath prefix;
    DM::CapabilityTypeEnum type;
    bool startsWith;
  };
  const Case cases[] = {
      {{}, DM::CAPTYPE_NO_MORE_ENUMS, true},
      {{{5, kNoItem}, {7, kNoItem}}, DM::CAPTYPE_NO_MORE_ENUMS, true},
      {{{5, kNoItem}, {7, 2}}, DM::CAPTYPE_NO_MORE_ENUMS, true},
      {{{5, kNoItem}, {7, 3}}, DM::CAPTYPE_NO_MORE_ENUMS, false},
      {{{4, kNoItem}, {7, kNoItem}}, DM::CAPTYPE_NO_MORE_ENUMS, false},
      {{{5, kNoItem}, {7, kNoItem}, {9, kNoItem}}, DM::CAPTYPE_NO_MORE_ENUMS, false},
      {{{5, kNoItem}, {7, kNoItem}}, DM::CAPTYPE_SUPPORTED_VALUES, false},
      {{{5, kNoItem}}, DM::CAPTYPE_SUPPORTED_VALUES, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prefix.size() << " components, type " << c.type);
    EXPECT_EQ(id.StartsWith(IdPath(c.prefix, c.type)), c.startsWith);
  }
  const SettingIdentifier cap = IdPath({{5, kNoItem}, {7, kNoItem}}, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(cap.StartsWith(IdPath({{5, kNoItem}})));
  EXPECT_FALSE(cap.StartsWith(IdPath({{5, kNoItem}, {7, kNoItem}})));

  unsigned int index = 77;
  EXPECT_TRUE(IdPath({{5, 2}, {9, kNoItem}}).GetIndexIfOneExistsAfterThis(IdPath({{5, kNoItem}}), index));
  EXPECT_EQ(index, 2u);
  index = 77;
  EXPECT_FALSE(
      IdPath({{5, kNoItem}, {9, kNoItem}}).GetIndexIfOneExistsAfterThis(IdPath({{5, kNoItem}}), index));
  EXPECT_FALSE(IdPath({{5, 2}, {9, kNoItem}}).GetIndexIfOneExistsAfterThis(IdPath({{5, 2}}), index));
  EXPECT_FALSE(IdPath({{5, 2}}).GetIndexIfOneExistsAfterThis(SettingIdentifier(), index));
  EXPECT_EQ(index, 77u);
}

TEST_F(SettingIdentifierTest, TheConceptualOrderIgnoresCapabilityTypes) {
  const SettingIdWithContextConceptualLessThanComparator less;
  const SettingIdentifier a = IdPath({{10, kNoItem}}), b = IdPath({{10, 0}}),
                          c = IdPath({{10, 0}, {12, kNoItem}});
  EXPECT_TRUE(less(a, b));
  EXPECT_TRUE(less(b, c));
  EXPECT_FALSE(less(b, a));
  const SettingIdentifier feature = IdPath({{10, kNoItem}, {12, kNoItem}});
  const SettingIdentifier capability = IdPath({{10, kNoItem}, {12, kNoItem}}, DM::CAPTYPE_INT_RANGE);
  EXPECT_FALSE(less(feature, capability));
  EXPECT_FALSE(less(capability, feature));
  EXPECT_TRUE(capability < feature);
}

}  // namespace
