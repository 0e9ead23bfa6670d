// Context sets, their iterator and the predefined sets.
#include <gtest/gtest.h>

#include <set>

#include "ContextSet.h"
#include "ContextSetIterator.h"
#include "ExceptionClasses.h"
#include "TestIds.h"
#include "RecordedReports.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace contextsettest {
namespace {

class ContextSetTest : public RecordingTest {};

using ordantest::F;

std::vector<std::vector<int32_t>> Paths(const ContextSet& ko) {
  std::vector<std::vector<int32_t>> v;
  ContextSetIterator it = ko.GetIterator();
  while (!it.IsAtEnd()) {
    std::vector<int32_t> vPath;
    for (const auto& kp : it.GetItemThenIncrement().GetFeatIndexPairs()) {
      EXPECT_EQ(kp.second, -1);
      vPath.push_back(kp.first);
    }
    v.push_back(vPath);
  }
  return v;
}

TEST_F(ContextSetTest, FiftyOnePredefinedSetsUnderKeysZeroToFiftyTwoWithoutTwentyAndThirty) {
  std::set<int32_t> setKeys;
  std::set<std::string> setNames;
  const PredefinedContextSetRow* kp = ContextSet::GetPredefinedContextSetRows();
  for (size_t i = 0; i < ContextSet::GetPredefinedContextSetRowCount(); ++i) {
    setKeys.insert(kp[i].nKey);
    setNames.insert(kp[i].pszName);
  }
  EXPECT_EQ(setKeys.size(), 51u);
  EXPECT_EQ(setNames.size(), 51u);
  EXPECT_EQ(*setKeys.begin(), 0);
  EXPECT_EQ(*setKeys.rbegin(), 52);
  EXPECT_EQ(setKeys.count(20) + setKeys.count(30), 0u);
  for (int32_t nKey : setKeys) {
    SCOPED_TRACE(nKey);
    EXPECT_GT(ContextSet::GetPredefined(nKey).GetSize(), 0u);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  struct Case {
    const ContextSet& kro;
    std::vector<std::vector<int32_t>> vPaths;
  };
  const Case cases[] = {
      {ContextSet::Job(), {{}}},
      {ContextSet::AnyCover(), {{197}, {198}}},
      {ContextSet::JobEffectiveMediaCol(), {{477, 210}}},
      {ContextSet::AnyAdjustCustomColorCol(), {{723}, {675, 723}}},
      {ContextSet::AnyInputTrayEffectiveMediaCol(), {{192, 477, 210}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paths(c.kro), c.vPaths);
  EXPECT_EQ(ContextSet::AnyEditableMediaColParent().GetSize(), 14u);
  EXPECT_EQ(Paths(ContextSet::AnyEditableEffectiveMediaCol())[9], (std::vector<int32_t>{739, 743, 477, 210}));
  EXPECT_EQ(Paths(ContextSet::AnyEditableMediaColParentExceptJob())[7], (std::vector<int32_t>{816, 210}));
}

TEST_F(ContextSetTest, PredefinedSetsAreBuiltOncePerThread) {
  const ContextSet* kpHere = &ContextSet::Job();
  EXPECT_EQ(&ContextSet::Job(), kpHere);
  const ContextSet* kpThere = nullptr;
  bool fEqual = false;
  OnNewThread([&] {
    kpThere = &ContextSet::Job();
    fEqual = *kpThere == *kpHere;
  });
  EXPECT_NE(kpThere, kpHere);
  EXPECT_TRUE(fEqual);
}

TEST_F(ContextSetTest, MembershipIgnoresItemIdsAndTurnsToWildcardsForGood) {
  SettingIdentifier oCoverItem(DataModelIds::FEAT_COVER_FRONT);
  oCoverItem.PushListOfValuesItemId(3);
  EXPECT_TRUE(ContextSet::FrontCover().Contains(oCoverItem));
  EXPECT_TRUE(ContextSet::AnyCoverMediaCol().Contains(SettingIdentifier(DataModelIds::FEAT_COVER_BACK, DataModelIds::FEAT_MEDIA_COL)));
  EXPECT_FALSE(ContextSet::AnyCover().Contains(SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION)));

  ContextSet o;
  o.Add(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT));
  o.Add(SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL));
  EXPECT_TRUE(o.Contains(SettingIdentifier(DataModelIds::FEAT_COVER_BACK, DataModelIds::FEAT_MEDIA_COL)));
  o.Erase(SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL));
  EXPECT_EQ(o.GetSize(), 1u);
  // Still by wildcards: the stored cover-front is compared with wildcard rules.
  EXPECT_TRUE(o.Contains(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT)));
  EXPECT_TRUE(o.Contains(SettingIdentifier(DM::FEAT_ANY)));

  ContextSet oItems;
  oItems.Add(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 2u, DataModelIds::FEAT_MEDIA_COL));
  EXPECT_EQ(CountReports(u"constrain against all items in a ListOfValues-OfListOfAttributes"), 1u);
  EXPECT_EQ(oItems.GetSize(), 1u);
}

TEST_F(ContextSetTest, TheContextOfASettingIsFoundAsItsContextCopyWouldBe) {
  ContextSet oJobAndCover;
  oJobAndCover.Add(SettingIdentifier());
  oJobAndCover.Add(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT));
  ContextSet oCoverMedia;
  oCoverMedia.Add(SettingIdentifier(DataModelIds::FEAT_COVER_BACK, DataModelIds::FEAT_MEDIA_COL));
  ContextSet oTyped;
  oTyped.Add(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::CAPTYPE_SUPPORTED_VALUES));
  ContextSet oWildcard;
  oWildcard.Add(SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL));
  const ContextSet oEmpty;
  struct Case {
    const char* pszName;
    const ContextSet& kroSet;
    SettingIdentifier oSetting;
    bool fFound;
  };
  const Case kaCases[] = {
      {"a job-level setting", oJobAndCover, SettingIdentifier(DataModelIds::FEAT_PS_PASS_THROUGH), true},
      {"the job itself", oJobAndCover, SettingIdentifier(), true},
      {"a cover's setting", oJobAndCover, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_PS_PASS_THROUGH), true},
      {"another cover's setting", oJobAndCover, SettingIdentifier(DataModelIds::FEAT_COVER_BACK, DataModelIds::FEAT_PS_PASS_THROUGH), false},
      {"a setting one level deeper", oJobAndCover, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_PS_PASS_THROUGH), false},
      {"a cover's media setting", oCoverMedia, SettingIdentifier(DataModelIds::FEAT_COVER_BACK, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_PS_PASS_THROUGH), true},
      {"an item's setting: item ids are ignored", oCoverMedia, SettingIdentifier(DataModelIds::FEAT_COVER_BACK, 2u, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_PS_PASS_THROUGH), true},
      {"a job-level setting against a deeper context", oCoverMedia, SettingIdentifier(DataModelIds::FEAT_PS_PASS_THROUGH), false},
      {"a context of a capability type", oTyped, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_PS_PASS_THROUGH), false},
      {"a wildcard context", oWildcard, SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_PS_PASS_THROUGH), true},
      {"a wildcard context, another path", oWildcard, SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, DataModelIds::FEAT_HIGHLIGHT_MAP_COLOR_CUSTOM_COL, DataModelIds::FEAT_PS_PASS_THROUGH), false},
      {"a wildcard in the setting's context", oCoverMedia, SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_PS_PASS_THROUGH), true},
      {"a wildcard in the leaf only", oJobAndCover, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::FEAT_ANY), true},
      {"an empty set", oEmpty, SettingIdentifier(DataModelIds::FEAT_PS_PASS_THROUGH), false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(c.kroSet.ContainsContextOf(c.oSetting), c.fFound);
    EXPECT_EQ(c.kroSet.ContainsContextOf(c.oSetting), c.kroSet.Contains(c.oSetting.GetContextCopy()));
  }
}

TEST_F(ContextSetTest, JoiningOrderingAndTheEmptyIterator) {
  const ContextSet oBoth = ContextSet::AnyCover() | ContextSet::AnyCover();
  EXPECT_EQ(oBoth.GetSize(), 4u);
  EXPECT_TRUE(oBoth.Contains(SettingIdentifier(DataModelIds::FEAT_COVER_BACK)));

  ContextSet oAB, oBA, oJob, oJobCover;
  oAB.Add(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT));
  oAB.Add(SettingIdentifier(DataModelIds::FEAT_COVER_BACK));
  oBA.Add(SettingIdentifier(DataModelIds::FEAT_COVER_BACK));
  oBA.Add(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT));
  EXPECT_FALSE(oAB == oBA);
  EXPECT_NE(oAB < oBA, oBA < oAB);
  oJob.Add(SettingIdentifier());
  oJobCover.Add(SettingIdentifier());
  oJobCover.Add(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT));
  EXPECT_TRUE(oJob < oJobCover);
  EXPECT_FALSE(oJobCover < oJob);
  EXPECT_FALSE(oJob < oJob);

  const ContextSet oEmpty;
  ContextSetIterator it = oEmpty.GetIterator();
  EXPECT_THROW(it.GetItemThenIncrement(), ExceptionIteratorOutOfBounds);
  EXPECT_EQ(CountReports(u"*Throwing* ExceptionIteratorOutOfBounds"), 1u);
}

}  // namespace

}  // namespace contextsettest
