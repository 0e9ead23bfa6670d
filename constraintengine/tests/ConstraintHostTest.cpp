// The host's bookkeeping: the registry of feature informations, shared
// constrainable features, the run queue, and the changes of settings and
// lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContextFeatureInfo.h"
#include "EngineTestSupport.h"
#include "ListOfValuesItemId.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace constrainthosttest {
using namespace enginetest;

namespace {

class ConstraintHostTest : public RecordingTest {};

bool Contains(const std::vector<SettingIdentifier>& krv, const SettingIdentifier& kro) {
  return std::find(krv.begin(), krv.end(), kro) != krv.end();
}

// Every registry entry sits under its own feature information's setting.
void ExpectRegistryConsistent(const IConstraintEngineMkIIHost& kroHost) {
  for (const auto& krEntry : kroHost.GetFeatureInfoMap()) EXPECT_EQ(krEntry.first, krEntry.second->GetSettingIdentifier());
}

TEST_F(ConstraintHostTest, FeatureInformationsAreMadeOncePerSettingAndOnlyOnceTheEngineIsKnown) {
  Engine oEngine;
  // Before the engine is known the host refuses.
  EXPECT_FALSE(oEngine.Host().GetFeatureInfo(At(kCoverFront), true));
  EXPECT_EQ(CountReports(u"before the host was given its constraint engine"), 1u);
  EXPECT_TRUE(oEngine.Host().GetFeatureInfoMap().empty());

  oEngine.Start();
  EXPECT_FALSE(oEngine.Host().GetFeatureInfo(At(kCoverFront), false));
  EXPECT_TRUE(oEngine.Host().GetFeatureInfoMap().empty());
  const OdqSharedPtr<FeatureInfo> shpoFirst = oEngine.Host().GetFeatureInfo(At(kCoverFront), true);
  ASSERT_TRUE(shpoFirst);
  EXPECT_EQ(shpoFirst->GetDerivedClassEnum(), FeatureInfo::CONTEXT_FEATURE_INFO);
  EXPECT_EQ(oEngine.Host().GetFeatureInfo(At(kCoverFront), true).get(), shpoFirst.get());
  EXPECT_EQ(oEngine.Host().GetFeatureInfo(At(kCoverFront), false).get(), shpoFirst.get());
  // Its parent, the job level, exists too.
  EXPECT_TRUE(oEngine.Host().GetFeatureInfo(SettingIdentifier(), false));
}

TEST_F(ConstraintHostTest, AnItemOfAListOfCollectionsIsAnsweredForByItsItemZeroTemplate) {
  Engine oEngine;
  oEngine.Start();
  const SettingIdentifier oItemTwo(SettingIdentifier(kPageOverrides, 2u), kMediaCol);
  const SettingIdentifier oItemZero(SettingIdentifier(kPageOverrides, 0u), kMediaCol);
  const OdqSharedPtr<FeatureInfo> shpoItemTwo = oEngine.Host().GetFeatureInfo(oItemTwo, true);
  ASSERT_TRUE(shpoItemTwo);
  const OdqSharedPtr<FeatureInfo> shpoItemZero = oEngine.Host().GetFeatureInfo(oItemZero, false);
  ASSERT_TRUE(shpoItemZero);
  EXPECT_EQ(shpoItemTwo->GetZeroedItemsFeatureInfo(), shpoItemZero.get());
  const auto& krvRegistered = oEngine.Host().GetRegisteredFeatureInfos();
  EXPECT_TRUE(Contains(krvRegistered, oItemZero));
  EXPECT_FALSE(Contains(krvRegistered, oItemTwo));
  // The template answers the model's questions for every item.
  oEngine.Host().SetSupported(oItemZero, false);
  EXPECT_FALSE(shpoItemTwo->IsFeatureSupported());
  oEngine.Host().SetSupported(oItemZero, true);
  EXPECT_FALSE(shpoItemTwo->IsFeatureSupported());  // cached on the template
}

TEST_F(ConstraintHostTest, EqualConstrainableFeaturesShareOneInstance) {
  Engine oEngine;
  oEngine.Start();
  OdqSharedPtr<ConstrainableFeature> shpoFirst(new ConstrainableFeature(kMediaCol));
  OdqSharedPtr<ConstrainableFeature> shpoSecond(new ConstrainableFeature(kMediaCol));
  oEngine.Host().RegisterConstrainableFeature(shpoFirst);
  oEngine.Host().RegisterConstrainableFeature(shpoSecond);
  EXPECT_EQ(shpoSecond.get(), shpoFirst.get());
  EXPECT_EQ(oEngine.Host().GetNumberOfConstrainableFeatures(), 1u);
  EXPECT_EQ(shpoFirst->GetEngine(), &oEngine.Get());
}

TEST_F(ConstraintHostTest, TheQueueRunsTheGreaterFeaturePriorityFirstAndWhatIsFiledMeanwhile) {
  Engine oEngine;
  oEngine.Add(Present(kMediaCol), Absent(kTrc));
  oEngine.Add(Present(kFinishingsCol), Absent(kSeparatorSheets));
  for (DM::tagFeatureEnum e : {kMediaCol, kFinishingsCol, kTrc, kSeparatorSheets}) oEngine.Host().SetPresent(At(e), true);
  // Media-col outranks finishings-col although it sorts after it.
  oEngine.Start({At(kMediaCol), At(kFinishingsCol), At(kTrc), At(kSeparatorSheets)});
  const SettingIdentifier oMedia = At(kMediaCol), oFinishings = At(kFinishingsCol);
  oEngine.Host().ProcessChangesInCurrentSettings({&oFinishings, &oMedia});
  oEngine.Host().RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_CONSTRAINTS);

  const auto& krvWrites = oEngine.Host().GetWrites();
  ASSERT_EQ(krvWrites.size(), 2u);
  EXPECT_EQ(krvWrites[0].oSetting, At(kTrc));
  EXPECT_EQ(krvWrites[1].oSetting, At(kSeparatorSheets));
  // Each write filed its target, whose run of the same constraint came before
  // the call returned.
  for (ConstraintMkII* po : oEngine.Constraints()) EXPECT_EQ(po->GetRunCounter(), 2u);
  EXPECT_TRUE(oEngine.Host().GetRunQueue().at(DM::OBSERVER_PRIORITY_CONSTRAINTS).empty());
}

TEST_F(ConstraintHostTest, SynchronisationFilingMarksTheChangePriorityUntilTheLaterPriorities) {
  Engine oEngine;
  oEngine.Add(Present(kMediaCol), Present(kTrc), ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_SYNCHRONIZATION));
  oEngine.Start({At(kMediaCol), At(kTrc)});
  const OdqSharedPtr<FeatureInfo> shpoMedia = oEngine.Info(At(kMediaCol));
  ASSERT_TRUE(shpoMedia);
  // A priority never filed only sets the phase flags.
  oEngine.Host().RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  EXPECT_TRUE(oEngine.Host().IsSynchronizationPhase());
  EXPECT_TRUE(oEngine.Host().IsPreviousValueRecordingSuspended());

  oEngine.Host().RegisterFeatureInfoObservers(shpoMedia);
  EXPECT_EQ(shpoMedia->GetCurrentFeaturePriority().GetNumbers(), (std::vector<DWORD>{1, 3, 4, 11}));
  ASSERT_FALSE(oEngine.Host().GetScheduledRuns().empty());
  EXPECT_EQ(oEngine.Host().GetScheduledRuns().back(), std::make_pair(DM::OBSERVER_PRIORITY_FEATURE_SYNC, false));
  oEngine.Host().RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_CONSTRAINTS_INTERATTRIBUTE_PREFERENCES);
  EXPECT_EQ(shpoMedia->GetCurrentFeaturePriority().GetNumbers(), (std::vector<DWORD>{1, 3, 5, 11}));
  EXPECT_FALSE(oEngine.Host().IsSynchronizationPhase());
  EXPECT_FALSE(oEngine.Host().IsPreviousValueRecordingSuspended());
}

TEST_F(ConstraintHostTest, AChangedSettingNoConstraintKnewGetsAFeatureInformation) {
  Engine oEngine;
  oEngine.Start();
  oEngine.Host().ProcessChangesInCurrentSettings({});
  EXPECT_TRUE(oEngine.Host().GetFeatureInfoMap().empty());
  const SettingIdentifier oChanged = At(kJobSheetsCol);
  oEngine.Host().ProcessChangesInCurrentSettings({&oChanged});
  const OdqSharedPtr<FeatureInfo> shpo = oEngine.Info(oChanged);
  ASSERT_TRUE(shpo);
  EXPECT_TRUE(shpo->IsValueChanged());
  EXPECT_EQ(shpo->GetCurrentFeaturePriority().GetNumbers()[1], 2u);
}

// A list of collections with items 1 to 4, each item's media-col constrained.
class ListFixture {
 public:
  ListFixture() {
    ContextSet oPageOverrides;
    oPageOverrides.Add(At(kPageOverrides));
    std::vector<SettingIdentifier> vItems;
    for (unsigned int i = 1; i <= 4; ++i) vItems.push_back(SettingIdentifier(kPageOverrides, i));
    m_oEngine.Host().SetContextsForFeature(kMediaCol, vItems);
    m_oEngine.Host().SetNumberOfChildren(At(kPageOverrides), 5);
    m_oEngine.Add(Present(kCoverFront), Absent(ConstrainableFeature(FeatureId(kMediaCol), oPageOverrides, DM::IN_SET)));
    m_oEngine.Start();
    m_shpoList = m_oEngine.Host().GetFeatureInfo(At(kPageOverrides), true);
    static_cast<ContextFeatureInfo&>(*m_shpoList).GetListItemCount();
  }
  static SettingIdentifier Item(unsigned int uiItem) { return SettingIdentifier(SettingIdentifier(kPageOverrides, uiItem), kMediaCol); }
  OdqSharedPtr<FeatureInfo> Info(unsigned int uiItem) { return m_oEngine.Info(Item(uiItem)); }

  Engine m_oEngine;
  OdqSharedPtr<FeatureInfo> m_shpoList;
};

TEST_F(ConstraintHostTest, DeletedItemsMoveToTheEndAndQueuedInformationsStayQueued) {
  ListFixture oList;
  FakeConstraintHost& roHost = oList.m_oEngine.Host();
  std::vector<OdqSharedPtr<FeatureInfo>> vshpoBefore;
  for (unsigned int i = 1; i <= 4; ++i) vshpoBefore.push_back(oList.Info(i));
  for (const auto& kshpo : vshpoBefore) ASSERT_TRUE(kshpo);
  const size_t cEntries = roHost.GetFeatureInfoMap().size();
  roHost.RegisterFeatureInfoObservers(vshpoBefore[2]);  // item 3
  roHost.RegisterFeatureInfoObservers(vshpoBefore[3]);  // item 4

  roHost.ItemsDeletedFromList(At(kPageOverrides), {ListOfValuesItemId(2)});
  ExpectRegistryConsistent(roHost);
  EXPECT_EQ(roHost.GetFeatureInfoMap().size(), cEntries);
  EXPECT_EQ(vshpoBefore[0]->GetSettingIdentifier(), ListFixture::Item(1));
  EXPECT_EQ(vshpoBefore[1]->GetSettingIdentifier(), ListFixture::Item(4));  // the deleted one, at the end
  EXPECT_EQ(vshpoBefore[2]->GetSettingIdentifier(), ListFixture::Item(2));
  EXPECT_EQ(vshpoBefore[3]->GetSettingIdentifier(), ListFixture::Item(3));
  const auto& krsetQueue = roHost.GetRunQueue().at(DM::OBSERVER_PRIORITY_CONSTRAINTS);
  for (size_t i : {1u, 2u, 3u}) EXPECT_EQ(krsetQueue.count(vshpoBefore[i]), 1u) << i;
  EXPECT_EQ(oList.Info(2).get(), vshpoBefore[2].get());
}

TEST_F(ConstraintHostTest, ReorderingAppliesEveryRecordAndReportsListsOtherThanTheAdjustmentStrings) {
  ListFixture oList;
  FakeConstraintHost& roHost = oList.m_oEngine.Host();
  const OdqSharedPtr<FeatureInfo> shpoOne = oList.Info(1), shpoTwo = oList.Info(2);
  const size_t cEntries = roHost.GetFeatureInfoMap().size();
  roHost.ItemsReorderedInList(At(kPageOverrides), {{ListOfValuesItemId(1), ListOfValuesItemId(2)},
                                                   {ListOfValuesItemId(2), ListOfValuesItemId(1)}});
  EXPECT_EQ(CountReports(u"Due to the special pages redesign, I never expect to fall into this method again."), 1u);
  ExpectRegistryConsistent(roHost);
  EXPECT_EQ(roHost.GetFeatureInfoMap().size(), cEntries);
  EXPECT_EQ(shpoOne->GetSettingIdentifier(), ListFixture::Item(2));
  EXPECT_EQ(shpoTwo->GetSettingIdentifier(), ListFixture::Item(1));
  EXPECT_EQ(oList.Info(1).get(), shpoTwo.get());
}

}  // namespace

}  // namespace constrainthosttest
