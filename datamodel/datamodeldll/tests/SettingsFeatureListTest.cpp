// Lists of features in a settings store: the feature-set cache and the
// list-of-features notifier follow every change.
#include <gtest/gtest.h>

#include "FeatureId.h"
#include "IListOfFeaturesNotifier.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "SetOfFeatureIdsInSettingsCache.h"
#include "SettingsTestSupport.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;
using namespace settingstests;

namespace {

// Keeps three views of one list-of-features capability side by side: the list in the Settings
// store, the cached feature set, and the changes told to the notifier. The views are reduced to
// plain vectors of feature numbers, so a single comparison covers the whole content. A test
// changes the list through the store, then reads it back with Stored, reads the cache with Cached,
// and looks at the log of added and removed features in the notifier stub. The stub is a fixture
// member handed over by address, so it outlives the stores made in the test bodies.
typedef std::vector<int32_t> FeatureNumbersList;

// The numbers come in the iteration order of the set, not in the order in which features were
// written: a list set as {121, 120} is expected back as {120, 121}.
FeatureNumbersList FeatureNumbersOf(const SharedFeatureIdSet::FeatureIdSet& kroSet) {
  FeatureNumbersList v;
  for (const auto& krshp : kroSet) v.push_back(krshp->GetFeatureEnum());
  return v;
}

// The features of a shared set, asked through its public face.
FeatureNumbersList FeatureNumbersOf(const SharedFeatureIdSet& kroSet) {
  FeatureNumbersList v;
  for (int32_t n : {43, 120, 121, 122, 141, 142})
    if (kroSet.IsFeatureIdInSet(FeatureId(F(n)))) v.push_back(n);
  // Only the six numbers above are probed, so the size check catches a feature outside them: a set
  // of 43 and 99 would give one number against a size of 2. A test that uses another feature has
  // to add its number to the probe list.
  EXPECT_EQ(kroSet.GetSize(), v.size());
  return v;
}

// Order and duplicates are kept, which lets a test pass {43, 120, 43} to the store as it stands.
std::vector<FeatureId> FeatureIdsOf(const FeatureNumbersList& kv) {
  std::vector<FeatureId> v;
  for (int32_t n : kv) v.emplace_back(F(n));
  return v;
}

class FeatureListNotifier : public IListOfFeaturesNotifier {
 public:
  // Of the three notifications only the reporting one is logged; a change that arrived through the
  // other two would leave no trace in vCalls.
  void ClearIsSupportedCache() override {}
  void NotifyListOfFeaturesChanges(const SettingIdentifier&, const SharedFeatureIdSet::FeatureIdSet&,
                                   const SharedFeatureIdSet::FeatureIdSet&, ChangeMap&, bool) override {}
  void NotifyAndReportListOfFeaturesChanges(const SettingIdentifier&, const SharedFeatureIdSet::FeatureIdSet& krsetAdded,
                                            const SharedFeatureIdSet::FeatureIdSet& krsetRemoved, bool) override {
    // The sets arrive by reference, so they are turned into numbers during the call and the log
    // does not depend on how long they live.
    vCalls.push_back({FeatureNumbersOf(krsetAdded), FeatureNumbersOf(krsetRemoved)});
  }
  std::vector<std::pair<FeatureNumbersList, FeatureNumbersList>> vCalls;
};

class SettingsFeatureListTest : public SettingsTest {
 protected:
  // booklet-making's supported features, a capability holding a list of features.
  const SettingIdentifier m_oList{DataModelIds::FEAT_BOOKLET_MAKING, DM::CAPTYPE_SUPPORTED_FEATURES};
  FeatureListNotifier m_oNotifier;
  Settings MakeCapabilities() {
    SettingsContext oContext = Context(DM::SETTINGS_CAPABILITIES);
    // The notifier has to be in the context before the store is built from it. Stores made within
    // one test share the same log.
    oContext.m_poListOfFeaturesNotifier = &m_oNotifier;
    return Settings(oContext);
  }
  FeatureNumbersList Cached(Settings& roSettings) {
    // GetDataCopy does not build a missing entry from the store, so this shows what the cache
    // holds by itself, and a change that bypassed the cache would show up as a difference from
    // Stored.
    return FeatureNumbersOf(roSettings.GetFeatureListCaches().GetDataCopy(m_oList));
  }
  FeatureNumbersList Stored(Settings& roSettings) {
    SharedFeatureIdSet::FeatureIdSet set;
    Settings::SettingsStateEnum e;
    OdqUniquePtr<AttributeValue> ap = roSettings.GetValue(m_oList, e);
    // A store without the list yields a null value; the set then stays empty, so a missing list
    // and an empty one look alike to the tests.
    if (ap) Settings::PopulateSetOfFeatureIdFromListOfValues(m_oList, static_cast<ListOfValues&>(*ap), set);
    return FeatureNumbersOf(set);
  }
};

TEST_F(SettingsFeatureListTest, SettingAndMergingTellTheNotifierWhatWasAddedAndRemoved) {
  ASSERT_TRUE(m_oList.IsListOfFeaturesCapability());
  Settings oSettings = MakeCapabilities();
  EXPECT_TRUE(oSettings.SetListOfFeatureValues(m_oList, FeatureIdsOf({43, 120, 43})));
  EXPECT_EQ(Stored(oSettings), (FeatureNumbersList{43, 120}));
  EXPECT_TRUE(oSettings.SetListOfFeatureValues(m_oList, FeatureIdsOf({121, 120})));
  EXPECT_EQ(Stored(oSettings), (FeatureNumbersList{120, 121}));
  EXPECT_EQ(Cached(oSettings), (FeatureNumbersList{120, 121}));
  // Merging a feature that is already there changes nothing, so the call answers false and the
  // notifier hears nothing; that is why four later expectations rest on three calls.
  EXPECT_FALSE(oSettings.MergeListOfFeatureValues(m_oList, FeatureIdsOf({121})));
  EXPECT_TRUE(oSettings.MergeListOfFeatureValues(m_oList, FeatureIdsOf({122, 120})));
  EXPECT_EQ(Stored(oSettings), (FeatureNumbersList{120, 121, 122}));
  EXPECT_EQ(Cached(oSettings), (FeatureNumbersList{120, 121, 122}));
  // Setting replaces and merging adds. {43, 120, 43} adds 43 and 120; {121, 120} over that adds
  // 121, removes 43 and leaves 120 unmentioned; merging {122, 120} adds 122 alone.
  const std::vector<std::pair<FeatureNumbersList, FeatureNumbersList>> vExpected = {
      {{43, 120}, {}}, {{121}, {43}}, {{122}, {}}};
  EXPECT_EQ(m_oNotifier.vCalls, vExpected);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SettingsFeatureListTest, AListOfFeatureOptionsGivenAsOneValueGoesThroughTheCache) {
  Settings oSettings = MakeCapabilities();
  OdqUniquePtr<AttributeValue> apList(new ListOfValues());
  static_cast<ListOfValues&>(*apList).AddValue(OptionValue(FeatureId(DataModelIds::FEAT_ADJUST_YELLOW_BLUE)));
  static_cast<ListOfValues&>(*apList).AddValue(OptionValue(FeatureId(DataModelIds::FEAT_ADJUST_MAGENTA_GREEN)));
  oSettings.SetValue(m_oList, std::move(apList));
  EXPECT_EQ(Stored(oSettings), (FeatureNumbersList{141, 142}));
  EXPECT_EQ(Cached(oSettings), (FeatureNumbersList{141, 142}));
  // No value copied in empties it.
  oSettings.CopyValue(OdqUniquePtr<AttributeValue>(), m_oList);
  EXPECT_TRUE(Stored(oSettings).empty());
  EXPECT_TRUE(Cached(oSettings).empty());
  ASSERT_EQ(m_oNotifier.vCalls.size(), 2u);
  // Emptying the list is told as one removal of both features, not as one call for each.
  EXPECT_EQ(m_oNotifier.vCalls[1].second, (FeatureNumbersList{141, 142}));
}

TEST_F(SettingsFeatureListTest, CachedSetsAreSharedByCopiesAndBuiltFromTheStore) {
  Settings oSettings = MakeCapabilities();
  oSettings.SetListOfFeatureValues(m_oList, FeatureIdsOf({43, 120}));
  SetOfFeatureIdsInSettingsCache oCache(CXString(u"Test"));
  EXPECT_TRUE(oCache.GetDataCopy(m_oList).IsEmpty());
  // Asking for a copy of an unknown entry returns an empty set and leaves no entry behind.
  EXPECT_EQ(oCache.GetNumberOfEntries(), 0u);
  EXPECT_EQ(FeatureNumbersOf(oCache.GetSetOfFeatureIds(oSettings, m_oList, nullptr)),
            (FeatureNumbersList{43, 120}));
  SetOfFeatureIdsInSettingsCache oCopy(oCache);
  oCache.RemoveFeatureFromSet(m_oList, FeatureId(DataModelIds::FEAT_COPIES));
  // The removal was made on oCache after oCopy was constructed, yet oCopy sees it: both hold the
  // same underlying set, and taking 43 (copies) out leaves 120.
  EXPECT_EQ(FeatureNumbersOf(oCopy.GetDataCopy(m_oList)), (FeatureNumbersList{120}));
  // A setting of no list is reported; a list the store lacks is quietly empty.
  EXPECT_TRUE(SetOfFeatureIdsInSettingsCache::CreateSetOfFeatureIdsFromSettings(oSettings, SettingIdentifier(DataModelIds::FEAT_COPIES), nullptr)
                  .IsEmpty());
  EXPECT_EQ(CountReports(u"It must be AVTE_LISTOFVALUES."), 1u);
  EXPECT_TRUE(SetOfFeatureIdsInSettingsCache::CreateSetOfFeatureIdsFromSettings(
                  oSettings, SettingIdentifier(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL, DM::CAPTYPE_SUPPORTED_FEATURES), nullptr)
                  .IsEmpty());
  // The total is still the one report from the copies setting, so the absent list added none.
  EXPECT_EQ(CountReports(u"Failure!"), 1u);
  // An option of a value is reported and skipped.
  ListOfValues oList;
  oList.AddValue(OptionValue(FeatureId(DataModelIds::FEAT_COPIES)));
  SharedFeatureIdSet::FeatureIdSet set;
  ListOfValues oValues;
  oValues.AddValue(OptionValue(ValueId(DM::VAL_FIN_NONE)));
  // Both calls fill the same set: the first, with a value id, adds nothing, and the second adds
  // 43.
  Settings::PopulateSetOfFeatureIdFromListOfValues(m_oList, oValues, set);
  Settings::PopulateSetOfFeatureIdFromListOfValues(m_oList, oList, set);
  EXPECT_EQ(FeatureNumbersOf(set), (FeatureNumbersList{43}));
  EXPECT_EQ(CountReports(u"Only expecting to encounter FeatureIds in the Option values in the list, not ValueId types"), 1u);
}

}  // namespace
