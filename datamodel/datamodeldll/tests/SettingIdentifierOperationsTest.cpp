// Setting identifier operations: leaf and context, derived copies, editing,
// splitting, the walk over attribute ids, the index changer and the
// two-sided wildcard matcher.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "CapabilityId.h"
#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OdqSharedPtr.h"
#include "RecordedReports.h"
#include "SettingIdWithContextIndexChanger.h"
#include "SettingIdentifier.h"
#include "SettingIdentifierIterator.h"
#include "SettingIdentifierTestSupport.h"
#include "TestIds.h"
#include "ValueId.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::F;
using settingidentifiertests::IdMatchPath;
using settingidentifiertests::IdPairs;
using settingidentifiertests::IdPairsOf;
using settingidentifiertests::IdPath;
using settingidentifiertests::kNoItem;

// Real rows: 200 "insert-sheet" is a list of collections, 144 "finishings" a
// list of options, 210 "media-col" a collection, 193 "input-tray" a member of
// it, 43 "copies" an integer, 724 a Qtsy context of 723.

class SettingIdentifierOperationsTest : public RecordingTest {};

OdqUniquePtr<ListOfValuesItemId>& apItemNone() {
  static OdqUniquePtr<ListOfValuesItemId> ap;
  return ap;
}

TEST_F(SettingIdentifierOperationsTest, LeafAndContext) {
  struct Case {
    const char* name;
    SettingIdentifier id;
    int32_t context, top;
  };
  const Case cases[] = {
      {"job level", SettingIdentifier(), DM::FEAT_JOB, DM::FEAT_JOB},
      {"one component", IdPath({{5, 2}}), DM::FEAT_JOB, DM::FEAT_JOB},
      {"two", IdPath({{5, 2}, {9, kNoItem}}), 5, 5},
      {"three", IdPath({{5, kNoItem}, {9, 1}, {12, kNoItem}}), 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.id.GetContextFeatureEnum(), c.context);
    EXPECT_EQ(c.id.GetTopContextFeatureEnum(), c.top);
  }

  // The SettingIds answered are the dictionaries' own objects.
  EXPECT_EQ(&SettingIdentifier().GetSetting(), &FeatureId::GetConstantFeatureId(DM::FEAT_JOB));
  EXPECT_EQ(&SettingIdentifier(DM::FEAT_PAGE_INSERT, 3u).GetSetting(),
            &FeatureId::GetFeatureIdRef(DM::FEAT_PAGE_INSERT));
  const SettingIdentifier cap(DM::FEAT_INPUT_TRAY, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_EQ(&cap.GetCapabilityIdByRef(),
            &CapabilityId::GetCapabilityIdRef(DM::FEAT_INPUT_TRAY, DM::CAPTYPE_SUPPORTED_VALUES));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // The wrong kind is reported, and an object of the asked kind answers:
  // the capability's feature, or the job level's supported features.
  EXPECT_EQ(&cap.GetFeatureIdByRef(), &FeatureId::GetFeatureIdRef(DM::FEAT_INPUT_TRAY));
  EXPECT_EQ(CountReports(u"The leaf SettingId was expected to be a FeatureId."), 1u);
  EXPECT_EQ(&cap.GetFeatureIdByRef(apItemNone()), &FeatureId::GetFeatureIdRef(DM::FEAT_INPUT_TRAY));
  EXPECT_EQ(CountReports(u"The leaf SettingId was always expected to be a FeatureId."), 1u);
  const CapabilityId& kroStandIn = SettingIdentifier(DM::FEAT_PAGE_INSERT).GetCapabilityIdByRef();
  EXPECT_EQ(kroStandIn.GetAttributeIdType(), AttributeId::AIDTE_CAPABILITY);
  EXPECT_EQ(kroStandIn.GetFeatureEnum(), DM::FEAT_JOB);
  EXPECT_EQ(CountReports(u"The leaf SettingId was expected to be a CapabilityId."), 1u);

  // The leaf's item index, by value and as an item id.
  OdqUniquePtr<ListOfValuesItemId> apItem(new ListOfValuesItemId(77));
  EXPECT_EQ(SettingIdentifier(DM::FEAT_PAGE_INSERT, 3u).GetFeatureIdByRef(apItem).GetFeatureEnum(),
            DM::FEAT_PAGE_INSERT);
  ASSERT_TRUE(apItem);
  EXPECT_EQ(apItem->GetItemIndex(), 3u);
  SettingIdentifier().GetSetting(apItem);
  EXPECT_FALSE(apItem);
  EXPECT_EQ(SettingIdentifier(DM::FEAT_PAGE_INSERT, 3u).GetLeafListOfValuesItemIdIndex(), 3u);
  EXPECT_EQ(SettingIdentifier().GetLeafListOfValuesItemIdIndex(), 0u);
  EXPECT_EQ(CountReports(u"Failure!"), 3u);
  EXPECT_EQ(SettingIdentifier(DM::FEAT_PAGE_INSERT).GetLeafListOfValuesItemIdIndex(), 0u);
  EXPECT_EQ(CountReports(u"The leaf attribute was expected to be a ListOfValuesItemId."), 1u);
  EXPECT_EQ(SettingIdentifier(DM::FEAT_PAGE_INSERT, 4u).TryToGetLeafListOfValuesItemId()->GetItemIndex(),
            4u);
  EXPECT_FALSE(SettingIdentifier(DM::FEAT_PAGE_INSERT).TryToGetLeafListOfValuesItemId());

  std::vector<SettingIdentifier> components(3);
  SettingIdentifier(SettingIdentifier(DM::FEAT_PAGE_INSERT, 2u, DM::FEAT_MEDIA_COL), DM::FEAT_INPUT_TRAY,
                    DM::CAPTYPE_SUPPORTED_VALUES)
      .GetComponents(components);
  ASSERT_EQ(components.size(), 3u);
  EXPECT_EQ(components[0], SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u));
  EXPECT_EQ(components[1], SettingIdentifier(DM::FEAT_MEDIA_COL));
  EXPECT_EQ(components[2], cap);
  SettingIdentifier().GetComponents(components);
  EXPECT_TRUE(components.empty());
}

TEST_F(SettingIdentifierOperationsTest, ConstantIdentifiersAreMadeOncePerThread) {
  const SettingIdentifier& job = SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_JOB);
  EXPECT_TRUE(job.IsFeatJob());
  EXPECT_EQ(&job, &SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_JOB));
  const SettingIdentifier& insert = SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_PAGE_INSERT);
  EXPECT_EQ(insert, SettingIdentifier(DM::FEAT_PAGE_INSERT));
  EXPECT_EQ(&insert, &SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_PAGE_INSERT));
  const SettingIdentifier* pOther = nullptr;
  OnNewThread([&] { pOther = &SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_JOB); });
  EXPECT_NE(pOther, &job);
}

TEST_F(SettingIdentifierOperationsTest, DerivedCopies) {
  OdqUniquePtr<ListOfValuesItemId> apItem(new ListOfValuesItemId(9));
  const SettingIdentifier withoutLeafIndex =
      IdPath({{5, 1}, {7, 4}}).GetWithoutLeafListOfValuesItemId(apItem);
  ASSERT_TRUE(apItem);
  EXPECT_EQ(apItem->GetItemIndex(), 4u);
  const SettingIdentifier jobWithoutIndex = SettingIdentifier().GetWithoutLeafListOfValuesItemId(apItem);
  EXPECT_FALSE(apItem);

  struct Case {
    const char* name;
    SettingIdentifier result;
    IdPairs pairs;
    DM::CapabilityTypeEnum type;
  };
  const DM::CapabilityTypeEnum kOpFeature = DM::CAPTYPE_NO_MORE_ENUMS,
                               kOpValues = DM::CAPTYPE_SUPPORTED_VALUES;
  const SettingIdentifier capability = IdPath({{DM::FEAT_PAGE_INSERT, 3}, {5, 2}, {7, kNoItem}}, kOpValues);
  const Case cases[] = {
      {"context", capability.GetContextCopy(), {{200, 3}, {5, 2}}, kOpFeature},
      {"context of the job level", SettingIdentifier().GetContextCopy(), {}, kOpFeature},
      {"without leaf index", withoutLeafIndex, {{5, 1}, {7, -1}}, kOpFeature},
      {"job level without leaf index", jobWithoutIndex, {}, kOpFeature},
      {"parent lists zeroed",
       capability.GetCopyWhereParentListOfValuesHaveItemIdsOfZero(),
       {{200, 0}, {5, 2}, {7, -1}},
       kOpValues},
      {"zeroed",
       IdPath({{5, 2}, {7, 0}}).GetCopyWithZeroedListOfValueItemIds(),
       {{5, 0}, {7, 0}},
       kOpFeature},
      {"wildcarded",
       IdPath({{5, 2}, {7, kNoItem}}).GetCopyWithWildcardedListOfValueItemIds(),
       {{5, -1}, {1, -1}, {7, -1}},
       kOpFeature},
      {"without indexes",
       capability.GetCopyWithoutListOfValueItemIds(),
       {{200, -1}, {5, -1}, {7, -1}},
       kOpValues},
      {"without Qtsy contexts",
       IdPath({{724, 2}, {43, kNoItem}}).GetWithoutQtsyContextSettings(),
       {{723, 2}, {43, -1}},
       kOpFeature},
      {"media member's setting",
       SettingIdentifier(DM::FEAT_INPUT_TRAY, kOpValues).GetFeatureIdWithContextFromCapability(),
       {{210, -1}, {193, -1}},
       kOpFeature},
      {"media member inside media-col",
       IdPath({{210, kNoItem}, {193, 3}}, kOpValues).GetFeatureIdWithContextFromCapability(),
       {{210, -1}, {193, -1}},
       kOpFeature},
      {"job level's capability",
       SettingIdentifier(SettingIdentifier(), kOpValues).GetFeatureIdWithContextFromCapability(),
       {},
       kOpFeature},
      {"other feature's setting",
       IdPath({{DM::FEAT_PAGE_INSERT, 0}, {43, kNoItem}}, kOpValues).GetFeatureIdWithContextFromCapability(),
       {{200, 0}, {43, -1}},
       kOpFeature},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IdPairsOf(c.result), c.pairs);
    EXPECT_EQ(c.result.GetCapabilityTypeEnum(), c.type);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // An exact copy keeps the checksum state; a changed one recomputes.
  const SettingIdentifier zeroes = IdPath({{5, 0}});
  zeroes.GetSettingIdWithContextChecksum();
  EXPECT_TRUE(zeroes.GetCopyWithZeroedListOfValueItemIds().IsChecksumCached());
  EXPECT_TRUE(SettingIdentifier().GetContextCopy().IsChecksumCached());

  EXPECT_FALSE(SettingIdentifier().GetSettingParent());
  EXPECT_EQ(*IdPath({{5, 1}, {7, 4}}).GetSettingParent(), IdPath({{5, 1}}));
  EXPECT_FALSE(IdPath({{5, 1}}).GetCopyWithoutFirstParentSettingId());
  EXPECT_EQ(*capability.GetCopyWithoutFirstParentSettingId(), IdPath({{5, 2}, {7, kNoItem}}, kOpValues));

  const SettingIdentifier feature = IdPath({{5, 2}, {7, kNoItem}});
  EXPECT_EQ(feature.GetFeatureIdWithContextFromCapability(), feature);
  EXPECT_EQ(CountReports(u"Expecting this method to be called with a 'CapabilityIdWithContext'"), 1u);
}

TEST_F(SettingIdentifierOperationsTest, EditingInPlace) {
  SettingIdentifier id;
  id.PushFeature(DM::FEAT_JOB);
  EXPECT_TRUE(id.IsFeatJob());
  id.SetFeatureId(DM::FEAT_JOB);
  EXPECT_EQ(IdPairsOf(id), (IdPairs{{2, -1}}));
  EXPECT_EQ(IdPairsOf(IdPath({{5, 3}}).SetFeatureId(DataModelIds::FEAT_MS_COLOR_MODE)), (IdPairs{{9, -1}}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  SettingIdentifier pushed;
  pushed.PushFeatures(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, DM::FEAT_JOB);
  EXPECT_EQ(IdPairsOf(pushed), (IdPairs{{10, -1}, {2, -1}}));
  EXPECT_EQ(CountReports(u"(eFeature2 != DataModelIds::FEAT_JOB)"), 1u);
  ClearReports();
  EXPECT_EQ(IdPairsOf(SettingIdentifier().PushFeatures(DM::FEAT_JOB, DataModelIds::FEAT_MS_ORIENTATION, DataModelIds::FEAT_MS_SCALE, DataModelIds::FEAT_MS_COPIES)),
            (IdPairs{{3, -1}, {4, -1}, {5, -1}}));
  EXPECT_EQ(
      IdPairsOf(SettingIdentifier().PushFeature(FeatureId(DM::FEAT_PAGE_INSERT), ListOfValuesItemId(6))),
      (IdPairs{{200, 6}}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // A capability stays one: the pushed feature becomes its leaf.
  SettingIdentifier cap(DM::FEAT_INPUT_TRAY, DM::CAPTYPE_SUPPORTED_VALUES);
  cap.PushFeature(DM::FEAT_COPIES);
  EXPECT_TRUE(cap.IsCapabilityIdentifier());
  EXPECT_EQ(CountReports(u"because we're pushing a feature onto it"), 1u);
  ClearReports();
  EXPECT_TRUE(SettingIdentifier(cap).SetFeatureId(DM::FEAT_COPIES).IsFeatureIdentifier());
  EXPECT_EQ(CountReports(u"because we're setting a new feature"), 1u);

  ClearReports();
  SettingIdentifier list = IdPath({{5, 1}});
  list.PushListOfValuesItemId(3);
  EXPECT_EQ(IdPairsOf(list), (IdPairs{{5, 3}}));
  EXPECT_EQ(CountReports(u"You can't have two ListOfValuesItemIds in a row."), 1u);
  SettingIdentifier job;
  job.PushListOfValuesItemId(ListOfValuesItemId(3));
  EXPECT_TRUE(job.IsFeatJob());
  EXPECT_EQ(CountReports(u"It doesn't make sense to push a ListOfValuesItemId"), 1u);
  list.PushListOfValuesItemId(65535);
  EXPECT_EQ(IdPairsOf(list), (IdPairs{{5, -1}}));

  ClearReports();
  SettingIdentifier context = IdPath({{5, 1}});
  context.PushFullContext(IdPath({{7, kNoItem}}, DM::CAPTYPE_INT_RANGE));
  EXPECT_EQ(context, IdPath({{5, 1}, {7, kNoItem}}, DM::CAPTYPE_INT_RANGE));
  SettingIdentifier doubled = IdPath({{5, 1}});
  doubled.PushFullContext(doubled);
  EXPECT_EQ(IdPairsOf(doubled), (IdPairs{{5, 1}, {5, 1}}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  context.PushFullContext(IdPath({{9, kNoItem}}));
  EXPECT_EQ(CountReports(u"The current SettingIdentifier was expected to be a feature."), 1u);

  SettingIdentifier last = IdPath({{5, 1}, {7, 4}, {9, kNoItem}});
  last.GetSettingIdWithContextChecksum();
  EXPECT_TRUE(last.ChangeLastListOfValuesItemId(ListOfValuesItemId(8)));
  EXPECT_EQ(IdPairsOf(last), (IdPairs{{5, 1}, {7, 8}, {9, -1}}));
  EXPECT_FALSE(last.IsChecksumCached());
  SettingIdentifier none = IdPath({{5, kNoItem}});
  EXPECT_FALSE(none.ChangeLastListOfValuesItemId(ListOfValuesItemId(8)));
  EXPECT_EQ(IdPairsOf(none), (IdPairs{{5, -1}}));

  SettingIdentifier parents(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL);
  EXPECT_FALSE(parents.DoAllParentListOfValuesHaveItemIds());
  EXPECT_EQ(parents.FindParentListOfValuesWithNoItemIdOrWildcard(), DM::FEAT_PAGE_INSERT);
  EXPECT_FALSE(parents.EnsureParentListOfValuesHaveItemIds());
  EXPECT_EQ(IdPairsOf(parents), (IdPairs{{200, 0}, {210, -1}}));
  EXPECT_TRUE(parents.EnsureParentListOfValuesHaveItemIds());
  EXPECT_TRUE(parents.DoAllParentListOfValuesHaveItemIds());
  EXPECT_EQ(parents.FindParentListOfValuesWithNoItemIdOrWildcard(), DM::FEAT_ANY);
  EXPECT_EQ(
      IdPath({{DM::FEAT_PAGE_INSERT, kNoItem}, {1, kNoItem}}).FindParentListOfValuesWithNoItemIdOrWildcard(),
      DM::FEAT_ANY);

  // A feature the dictionary does not know throws, and the identifier stays
  // as it was, cached checksum included.
  SettingIdentifier unknown = IdPath({{DM::FEAT_PAGE_INSERT, kNoItem}, {4000, kNoItem}, {43, kNoItem}});
  const unsigned int uiChecksum = unknown.GetSettingIdWithContextChecksum();
  EXPECT_THROW(unknown.EnsureParentListOfValuesHaveItemIds(), ExceptionUnknownKeyRequest);
  EXPECT_EQ(IdPairsOf(unknown), (IdPairs{{200, -1}, {4000, -1}, {43, -1}}));
  EXPECT_EQ(unknown.GetSettingIdWithContextChecksum(), uiChecksum);
  EXPECT_EQ(SettingIdentifier(SettingIdentifier(), unknown).GetSettingIdWithContextChecksum(), uiChecksum);
}

TEST_F(SettingIdentifierOperationsTest, SplitAtAListOfCollections) {
  const SettingIdentifier id(DM::FEAT_PAGE_INSERT, 2u, DM::FEAT_MEDIA_COL);
  ASSERT_EQ(id.GetNumberOfListOfValuesOfListOfAttributes(), 1u);
  SettingIdentifier context, rest;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  id.SplitAtListOfValuesOfListOfAttributes(0, context, rest, apItem);
  EXPECT_EQ(context, SettingIdentifier(DM::FEAT_PAGE_INSERT));
  ASSERT_TRUE(apItem);
  EXPECT_EQ(apItem->GetItemIndex(), 2u);
  EXPECT_EQ(rest, SettingIdentifier(DM::FEAT_MEDIA_COL));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  apItem.reset(new ListOfValuesItemId(5));
  id.SplitAtListOfValuesOfListOfAttributes(1, context, rest, apItem);
  EXPECT_EQ(CountReports(u"m_vFeatIndexPairs.end() != kposFeature"), 1u);
  EXPECT_TRUE(context.IsFeatJob());
  EXPECT_TRUE(rest.IsFeatJob());
  EXPECT_EQ(apItem->GetItemIndex(), 5u);

  // Both results stay settings, whatever the identifier and the context were.
  SettingIdentifier capContext(DM::CAPTYPE_INT_RANGE);
  SettingIdentifier(SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_MEDIA_COL), DM::FEAT_COPIES,
                    DM::CAPTYPE_INT_RANGE)
      .SplitAtListOfValuesOfListOfAttributes(0, capContext, rest, apItem);
  EXPECT_EQ(CountReports(u"roListOfValuesOfListOfAttributesContext must be a feature"), 1u);
  EXPECT_EQ(capContext, SettingIdentifier(DM::FEAT_PAGE_INSERT));
  EXPECT_EQ(rest, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES));
  EXPECT_EQ(apItem->GetItemIndex(), 0u);

  EXPECT_TRUE(SettingIdentifier(DM::FEAT_PAGE_INSERT).IsListOfValuesOfListOfAttributes());
  EXPECT_FALSE(SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u).IsListOfValuesOfListOfAttributes());
  EXPECT_TRUE(id.ContainsListOfValuesOfListOfAttributes());
  EXPECT_FALSE(SettingIdentifier(DM::FEAT_FINISHINGS).ContainsListOfValuesOfListOfAttributes());
  EXPECT_FALSE(SettingIdentifier().ContainsListOfValuesOfListOfAttributes());
}

TEST_F(SettingIdentifierOperationsTest, IteratorWalksEveryAttributeIdAndStopsAtTheEnd) {
  const SettingIdentifier ids[] = {IdPath({{5, 2}, {7, kNoItem}}),
                                   SettingIdentifier(DM::FEAT_PAGE_INSERT, 2u, DM::FEAT_MEDIA_COL),
                                   SettingIdentifier(SettingIdentifier(DM::FEAT_PAGE_INSERT, 2u),
                                                     DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_FEATURES)};
  for (const SettingIdentifier& id : ids) {
    SettingIdentifierIterator it = id.GetIterator();
    ASSERT_TRUE(it.IsSettingId());
    EXPECT_TRUE(it.IncrementToNextAttributeId());
    ASSERT_TRUE(it.IsListOfValuesItemId());
    EXPECT_EQ(it.GetListOfValuesItemIndex(), id.IsCapabilityIdentifier() ? 0u : 2u);
    EXPECT_THROW(it.GetSettingIdRef(), ExceptionIndexOutOfBounds);
    EXPECT_FALSE(it.IncrementToNextAttributeId());
    EXPECT_TRUE(it.IsSettingId());
    EXPECT_FALSE(it.IncrementToNextAttributeId());
    EXPECT_TRUE(it.IsBeyondTheEnd());
    EXPECT_EQ(MessageOf([&] {
                it.IncrementToNextAttributeId();
              }).find(u"Caller attempted to increment to the next attribute"),
              0u);
    EXPECT_THROW(it.IsSettingId(), ExceptionIndexOutOfBounds);
    EXPECT_THROW(it.IsListOfValuesItemId(), ExceptionIndexOutOfBounds);
    EXPECT_THROW(it.GetSettingIdRef(), ExceptionIndexOutOfBounds);
    EXPECT_TRUE(it.IsBeyondTheEnd());
  }
  // The SettingIds: the leaf of a capability is its CapabilityId.
  SettingIdentifierIterator it = ids[2].GetIterator();
  EXPECT_EQ(&it.GetSettingIdRef(), &FeatureId::GetFeatureIdRef(DM::FEAT_PAGE_INSERT));
  it.IncrementToNextAttributeId();
  it.IncrementToNextAttributeId();
  EXPECT_EQ(&it.GetSettingIdRef(),
            &CapabilityId::GetCapabilityIdRef(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_FEATURES));
  EXPECT_TRUE(SettingIdentifier().GetIterator().IsBeyondTheEnd());
}

TEST_F(SettingIdentifierOperationsTest, IndexChangerRewritesOneIndexPerIdentifier) {
  OdqUniquePtr<SettingIdentifier> apOut;
  const SettingIdWithContextIndexChanger nearestLeaf(OdqSharedPtr<SettingIdentifier>(), 9, true);
  EXPECT_TRUE(nearestLeaf(IdPath({{5, 1}, {7, 4}}), apOut));
  EXPECT_EQ(*apOut, IdPath({{5, 1}, {7, 9}}));
  EXPECT_FALSE(nearestLeaf(IdPath({{5, kNoItem}}), apOut));
  EXPECT_EQ(*apOut, IdPath({{5, 1}, {7, 9}}));
  EXPECT_EQ(CountReports(u"There was no ListOfValuesItemId to change to 9 in "), 1u);

  ClearReports();
  const SettingIdWithContextIndexChanger afterPrefix(
      OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(IdPath({{5, kNoItem}}))), 6, true);
  EXPECT_TRUE(afterPrefix(IdPath({{5, 1}, {7, 4}}), apOut));
  EXPECT_EQ(*apOut, IdPath({{5, 6}, {7, 4}}));
  EXPECT_FALSE(afterPrefix(IdPath({{6, 1}}), apOut));
  EXPECT_EQ(CountReports(u"or there's no index to change after that"), 1u);
  const SettingIdWithContextIndexChanger quiet(OdqSharedPtr<SettingIdentifier>(), 9, false);
  EXPECT_FALSE(quiet(IdPath({{5, kNoItem}}), apOut));
  EXPECT_EQ(CountReports(u"Failure!"), 1u);

  bool fChanged = true;
  EXPECT_TRUE(IdPath({{5, kNoItem}})
                  .CreateCopyWithNewIndexIfOneExistsAfterThis(IdPath({{5, kNoItem}}), 3, fChanged)
                  .IsFeatJob());
  EXPECT_FALSE(fChanged);
}

// An index that would alias once kept in 16 bits is refused by the index
// changer and the copy with a new index, before anything changes.
TEST_F(SettingIdentifierOperationsTest, AliasingIndexesAreRefusedByTheDerivingOperations) {
  for (unsigned int index : {32768u, 65536u + 4u}) {
    SCOPED_TRACE(index);
    bool fChanged = false;
    EXPECT_THROW(
        IdPath({{5, 1}}).CreateCopyWithNewIndexIfOneExistsAfterThis(IdPath({{5, kNoItem}}), index, fChanged),
        ExceptionIndexOutOfBounds);
    EXPECT_THROW(SettingIdWithContextIndexChanger(OdqSharedPtr<SettingIdentifier>(), index, false),
                 ExceptionIndexOutOfBounds);
    SettingIdentifier id = IdPath({{5, 1}});
    EXPECT_THROW(id.ChangeLastListOfValuesItemId(ListOfValuesItemId(index)), ExceptionIndexOutOfBounds);
    EXPECT_THROW(id.PushFeature(FeatureId(DM::FEAT_PAGE_INSERT), ListOfValuesItemId(index)),
                 ExceptionIndexOutOfBounds);
    EXPECT_EQ(IdPairsOf(id), (IdPairs{{5, 1}}));
  }
}

TEST_F(SettingIdentifierOperationsTest, ContainsByKindAndById) {
  const SettingIdentifier feature = IdPath({{DM::FEAT_PAGE_INSERT, 3}, {DM::FEAT_COPIES, kNoItem}});
  const SettingIdentifier capability =
      IdPath({{DM::FEAT_PAGE_INSERT, 0}, {DM::FEAT_INPUT_TRAY, kNoItem}}, DM::CAPTYPE_SUPPORTED_VALUES);
  struct Case {
    const char* name;
    const SettingIdentifier& id;
    const AttributeId& attribute;
    bool contains;
  };
  const FeatureId job(DM::FEAT_JOB), list(DM::FEAT_PAGE_INSERT), copies(DM::FEAT_COPIES),
      tray(DM::FEAT_INPUT_TRAY);
  const CapabilityId trayValues(DM::FEAT_INPUT_TRAY, DM::CAPTYPE_SUPPORTED_VALUES),
      trayChars(DM::FEAT_INPUT_TRAY, DM::CAPTYPE_SUPPORTED_CHARS);
  const ListOfValuesItemId item3(3), item65539(65539), itemNone(65535);
  const SettingIdentifier jobLevel;
  const Case cases[] = {
      {"job in the job level", jobLevel, job, true},
      {"other feature in the job level", jobLevel, list, false},
      {"context feature", feature, list, true},
      {"leaf feature", feature, copies, true},
      {"capability's leaf as feature", capability, tray, false},
      {"capability's context", capability, list, true},
      {"capability", capability, trayValues, true},
      {"other capability type", capability, trayChars, false},
      {"capability in a setting", feature, trayValues, false},
      {"item index", feature, item3, true},
      {"item index by its low 16 bits", feature, item65539, true},
      {"no item index", jobLevel, itemNone, false},
      {"65535 names no item", IdPath({{5, kNoItem}}), itemNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.id.Contains(c.attribute), c.contains);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_FALSE(feature.Contains(ValueId(DM::VAL_UNSPECIFIED)));
  EXPECT_EQ(CountReports(u"Unreachable code"), 1u);

  EXPECT_TRUE(jobLevel.Contains(AttributeId::AIDTE_FEATURE));
  EXPECT_FALSE(feature.Contains(AttributeId::AIDTE_CAPABILITY));
  EXPECT_TRUE(capability.Contains(AttributeId::AIDTE_CAPABILITY));
  EXPECT_TRUE(feature.Contains(AttributeId::AIDTE_LISTOFVALUESITEM));
  EXPECT_FALSE(IdPath({{5, kNoItem}}).Contains(AttributeId::AIDTE_LISTOFVALUESITEM));
  EXPECT_FALSE(feature.Contains(AttributeId::AIDTE_VALUE));
  EXPECT_TRUE(feature.ContainsNonZeroListOfValuesItemId());
  EXPECT_FALSE(capability.ContainsNonZeroListOfValuesItemId());
  EXPECT_TRUE(capability.ContainsListOfValuesItemId());
  EXPECT_TRUE(
      feature.IsEqualIgnoringListOfValuesItemIds(IdPath({{DM::FEAT_PAGE_INSERT, 9}, {DM::FEAT_COPIES, 1}})));
  EXPECT_FALSE(feature.IsEqualIgnoringListOfValuesItemIds(
      IdPath({{DM::FEAT_PAGE_INSERT, 9}, {DM::FEAT_COPIES, 1}}, DM::CAPTYPE_INT_RANGE)));
  EXPECT_FALSE(feature.IsEqualIgnoringListOfValuesItemIds(IdPath({{DM::FEAT_PAGE_INSERT, 9}})));
}

TEST_F(SettingIdentifierOperationsTest, WildcardsOnBothSides) {
  struct Case {
    const char* name;
    SettingIdentifier left, right;
    bool matches;
  };
  const DM::CapabilityTypeEnum kOpValues = DM::CAPTYPE_SUPPORTED_VALUES, kAny = DM::CAPTYPE_ANY;
  const Case cases[] = {
      {"job level against any", SettingIdentifier(), IdPath({{1, kNoItem}}), true},
      {"job level against a feature", SettingIdentifier(), IdPath({{3, kNoItem}}), false},
      {"equal paths", IdPath({{3, 2}, {7, kNoItem}}), IdPath({{3, 2}, {7, kNoItem}}), true},
      {"other index", IdPath({{3, 2}, {7, kNoItem}}), IdPath({{3, 1}, {7, kNoItem}}), false},
      {"capability against any leaf of any type", IdPath({{3, kNoItem}, {7, kNoItem}}, kOpValues),
       IdPath({{3, kNoItem}, {1, kNoItem}}, kAny), true},
      {"any leaf of the same type is no wildcard", IdPath({{3, kNoItem}, {7, kNoItem}}, kOpValues),
       IdPath({{3, kNoItem}, {1, kNoItem}}, kOpValues), false},
      {"a type alone is no wildcard", IdPath({{3, kNoItem}, {7, kNoItem}}, kOpValues),
       IdPath({{3, kNoItem}, {7, kNoItem}}, kAny), false},
      {"left wildcard", IdPath({{1, kNoItem}, {7, kNoItem}}), IdPath({{3, 2}, {4, kNoItem}, {7, kNoItem}}),
       true},
      {"right wildcard", IdPath({{3, 2}, {4, kNoItem}, {7, kNoItem}}), IdPath({{1, kNoItem}, {7, kNoItem}}),
       true},
      {"wildcards on both sides", IdPath({{1, kNoItem}, {7, kNoItem}, {1, kNoItem}}),
       IdPath({{3, kNoItem}, {1, kNoItem}, {9, kNoItem}}), true},
      {"trailing left wildcard", IdPath({{3, kNoItem}, {1, kNoItem}}),
       IdPath({{3, kNoItem}, {4, 1}, {5, kNoItem}}), true},
      {"left wildcard finds nothing", IdPath({{1, kNoItem}, {8, kNoItem}}),
       IdPath({{3, kNoItem}, {7, kNoItem}}), false},
      {"wildcard then item", IdPath({{1, 3}}), IdPath({{10, kNoItem}, {20, 3}}), true},
      {"wildcard stops at the first item", IdPath({{10, 3}, {20, 3}}), IdPath({{1, 3}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.left.IsEqualWithWildcards(c.right), c.matches);
    EXPECT_EQ(c.right.IsEqualWithWildcards(c.left), c.matches);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Paths longer than the usual: twenty items and more on each side.
  SettingIdentifier longPath, longOther;
  for (int32_t f = 10; f < 22; ++f) {
    longPath.PushFeature(F(f), 1);
    longOther.PushFeature(F(f), f == 21 ? 2 : 1);
  }
  EXPECT_TRUE(longPath.IsEqualWithWildcards(longPath));
  EXPECT_FALSE(longPath.IsEqualWithWildcards(longOther));
  EXPECT_TRUE(longPath.IsEqualWithWildcardsOnlyOnRight(IdPath({{1, kNoItem}, {21, 1}})));
  EXPECT_FALSE(longOther.IsEqualWithWildcardsOnlyOnRight(IdPath({{1, kNoItem}, {21, 1}})));
}

}  // namespace
