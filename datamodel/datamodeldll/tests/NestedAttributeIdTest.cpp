// Nested attribute identifiers, feature lists and the per-thread constants.
#include <gtest/gtest.h>

#include <thread>

#include "CapabilityId.h"
#include "CoreDllPerThreadStorage.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ListOfValuesItemId.h"
#include "NestedAttributeId.h"
#include "RecordedReports.h"
#include "TestIds.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::FI;

class NestedAttributeIdTest : public RecordingTest {};

TEST_F(NestedAttributeIdTest, TheUniqueIdentifierFollowsTheParentAndSurvivesCopies) {
  NestedAttributeId plain(DM::FEAT_MEDIA_COL);
  EXPECT_TRUE(plain.GetUniqueAttributeId().IsEqual(FeatureId(DataModelIds::FEAT_MEDIA_COL)));
  EXPECT_FALSE(plain.HasListOfValuesParent());

  NestedAttributeId item(static_cast<const AttributeId&>(ListOfValuesItemId(0)));
  EXPECT_TRUE(
      item.GetUniqueAttributeId().IsEqual(FeatureId(DM::FEAT_ANY)));  // the thread's wildcard constant
  item.ListOfValuesParentList(FeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL).CloneSettingId(), CXString(u"adjust-custom-color-col"));
  EXPECT_TRUE(item.GetUniqueAttributeId().IsEqual(FeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL)));
  EXPECT_EQ(Str(item.GetNestedName()), u"adjust-custom-color-col");

  // A second parent is reported and changes nothing.
  item.ListOfValuesParentList(FeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT).CloneSettingId(), CXString(u"other"));
  EXPECT_EQ(CountReports(u"NestedAttributeId no longer supports multiple parent lists"), 1u);
  EXPECT_TRUE(item.GetUniqueAttributeId().IsEqual(FeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL)));
  EXPECT_EQ(Str(item.GetNestedName()), u"adjust-custom-color-col");

  const NestedAttributeId copy(item);
  EXPECT_TRUE(copy == item);
  EXPECT_NE(&copy.GetUniqueAttributeId(), &item.GetUniqueAttributeId());
  EXPECT_TRUE(copy.GetUniqueAttributeId().IsEqual(FeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL)));
  NestedAttributeId assigned(DM::FEAT_MS_ORIENTATION);
  assigned = item;
  EXPECT_TRUE(assigned == item);
  EXPECT_EQ(assigned.GetListOfValuesParentId(), &assigned.GetUniqueAttributeId());
  EXPECT_FALSE(plain == item);

  const NestedAttributeId capability(CapabilityId(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE));
  EXPECT_EQ(capability.GetUniqueAttributeId().GetAttributeIdType(), AttributeId::AIDTE_CAPABILITY);
}

TEST_F(NestedAttributeIdTest, FeatureListsKeepDistinctFeaturesInOrder) {
  FeatureIdList list;
  list.AddFeature(DM::FEAT_MS_ORIENTATION);
  list.AddFeature(FeatureId(DataModelIds::FEAT_PRIV_UI_WATERMARK_ORIENTATION));
  list.AddFeature(FeatureId(DataModelIds::FEAT_MS_ORIENTATION));
  EXPECT_EQ(CountReports(u"The specified feature (Feat=3 (0x3)) is already in the list!"), 1u);
  ASSERT_EQ(list.GetNumberOfFeatures(), 2u);
  EXPECT_EQ(list.GetFeature(1).GetFeatureEnum(), 2256);
  EXPECT_TRUE(list.IsFeatureInList(FeatureId(DataModelIds::FEAT_PRIV_UI_WATERMARK_ORIENTATION)));
  EXPECT_FALSE(list.IsFeatureInList(FeatureId(DataModelIds::FEAT_MS_SCALE)));
  EXPECT_TRUE(list.GetFeature(2).IsWildcard());
  EXPECT_EQ(CountReports(u"Requested index (2) doesn't exist! There are only 2 FeatureIds.\r\n"), 1u);
  FeatureIdList reversed((FeatureId(DataModelIds::FEAT_PRIV_UI_WATERMARK_ORIENTATION)));
  reversed.AddFeature(FeatureId(DataModelIds::FEAT_MS_ORIENTATION));
  EXPECT_FALSE(reversed == list);
  EXPECT_TRUE(FeatureIdList(list) == list);
}

TEST_F(NestedAttributeIdTest, ConstantsAreMadeOncePerThreadAndUnknownOnesAnsweredWithTheJob) {
  CoreDllPerThreadStorage* s = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
  EXPECT_EQ(s, CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker());
  EXPECT_EQ(&FeatureId::GetConstantFeatureId(DM::FEAT_MEDIA_COL), &FeatureId::GetConstantFeatureId(DM::FEAT_MEDIA_COL));
  EXPECT_EQ(FeatureId::GetConstantFeatureId(DM::FEAT_MEDIA_COL).GetFeatureEnum(), 210);
  EXPECT_EQ(FeatureId::GetConstantFeatureId(DM::FEAT_MS_COPIES).GetFeatureEnum(), DM::FEAT_JOB);
  EXPECT_EQ(CountReports(u"Request for a non-existent constant FeatureId, . May need to add a new member"), 1u);
  EXPECT_EQ(FeatureId::GetConstantFeatureId(DM::FEAT_JOB).GetFeatureEnum(), DM::FEAT_JOB);

  const CapabilityId& media =
      CapabilityId::GetConstantCapabilityId(DM::FEAT_MEDIA, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(media.IsEqual(CapabilityId(DM::FEAT_MEDIA, DM::CAPTYPE_SUPPORTED_VALUES)));
  const CapabilityId& wrong =
      CapabilityId::GetConstantCapabilityId(DM::FEAT_MEDIA, DM::CAPTYPE_SUPPORTED_FEATURES);
  EXPECT_TRUE(wrong.IsEqual(CapabilityId(DM::FEAT_JOB, DM::CAPTYPE_SUPPORTED_FEATURES)));
  EXPECT_EQ(CountReports(u"Request for a non-existent constant CapabilityId,  & CAPTYPE_SUPPORTED_FEATURES."), 1u);

  const FeatureId* other = nullptr;
  std::thread t([&] { other = &FeatureId::GetConstantFeatureId(DM::FEAT_MEDIA_COL); });
  t.join();
  EXPECT_NE(other, &FeatureId::GetConstantFeatureId(DM::FEAT_MEDIA_COL));
}

}  // namespace
