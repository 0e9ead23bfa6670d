// Views of list settings: lists of features answered from the store's
// feature sets, and lists of option values.
#include <gtest/gtest.h>

#include "Attribute.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "IListOfFeaturesNotifier.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesSettingsReference.h"
#include "ListOfValuesSettingsReferenceIterator.h"
#include "OptionValue.h"
#include "SettingsTestSupport.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;
using namespace settingstests;

namespace {

typedef std::vector<int32_t> ListNumbers;

// Keeps order and duplicates, so a comparison shows how the sets were joined and not only which
// features they contain.
ListNumbers NumbersOf(const std::vector<FeatureId>& kv) {
  ListNumbers v;
  for (const FeatureId& kro : kv) v.push_back(kro.GetFeatureEnum());
  return v;
}

// Takes the store's own conversion route: numbers become option values, the option values become a
// plain set, and a cache entry built from that set supplies the shared one.
SharedFeatureIdSet SetOf(const ListNumbers& kv) {
  ListOfValues oList;
  for (int32_t n : kv) oList.AddValue(OptionValue(FeatureId(F(n))));
  SharedFeatureIdSet::FeatureIdSet set;
  Settings::PopulateSetOfFeatureIdFromListOfValues(SettingIdentifier(), oList, set);
  // Through the cache's public face: an entry built from the set.
  SetOfFeatureIdsInSettingsCache oCache(CXString(u"t"));
  // The cache is new and local, so the key can be any identifier. The shared set is used by
  // callers after the cache is gone.
  return oCache.GetOrAddEmptySet(SettingIdentifier(DataModelIds::FEAT_COPIES), set);
}

// Adds up the sizes of the reported sets. The totals are not reset, so they cover the whole life
// of the notifier, and only the reporting variant counts.
class RemovalNotifier : public IListOfFeaturesNotifier {
 public:
  void ClearIsSupportedCache() override {}
  void NotifyListOfFeaturesChanges(const SettingIdentifier&, const SharedFeatureIdSet::FeatureIdSet&,
                                   const SharedFeatureIdSet::FeatureIdSet&, ChangeMap&, bool) override {}
  void NotifyAndReportListOfFeaturesChanges(const SettingIdentifier&, const SharedFeatureIdSet::FeatureIdSet& krsetAdded,
                                            const SharedFeatureIdSet::FeatureIdSet& krsetRemoved, bool) override {
    cAdded += krsetAdded.size();
    cRemoved += krsetRemoved.size();
  }
  size_t cAdded = 0, cRemoved = 0;
};

class ListReferencesTest : public SettingsTest {
 protected:
  const SettingIdentifier m_oList{DataModelIds::FEAT_BOOKLET_MAKING, DM::CAPTYPE_SUPPORTED_FEATURES};
};

TEST_F(ListReferencesTest, AFeatureListAnswersFromTheStoresSetsOnceBuilt) {
  RemovalNotifier oNotifier;
  SettingsContext oContext = Context(DM::SETTINGS_CAPABILITIES);
  // Set before the store is built from the context. The notifier is declared before the store, so
  // it is also destroyed after it.
  oContext.m_poListOfFeaturesNotifier = &oNotifier;
  Settings oSettings(oContext);
  oSettings.SetListOfFeatureValues(m_oList, {FeatureId(DataModelIds::FEAT_MS_ORIENTATION), FeatureId(DataModelIds::FEAT_MS_COPIES)});
  Settings::SettingsStateEnum eState;
  ListOfFeaturesSettingsReference oRef = oSettings.GetListOfFeatureValues(m_oList, eState);
  EXPECT_EQ(eState, Settings::SSET_SPECIFIED);
  EXPECT_EQ(oRef.GetSize(), 2u);
  EXPECT_TRUE(oRef.IsFeatureIdInList(FeatureId(DataModelIds::FEAT_MS_COPIES)));
  SharedFeatureIdSet oMore = SetOf({5, 9});
  // Index 0 holds the store's own two features, so the new set goes behind it. The vector below
  // joins the sets in index order: 3 and 5, then 5 and 9. A feature present in two sets is listed
  // and counted twice.
  oRef.AddFeaturesAtSpecificIndex(oMore, 1);
  std::vector<FeatureId> v;
  oRef.GetVectorOfFeatures(v);
  EXPECT_EQ(NumbersOf(v), (ListNumbers{3, 5, 5, 9}));
  EXPECT_EQ(oRef.GetSize(), 4u);
  EXPECT_FALSE(oRef.IsEmpty());
  // Index 3 of two sets leaves a gap.
  SharedFeatureIdSet oFar = SetOf({7});
  oRef.AddFeaturesAtSpecificIndex(oFar, 3);
  // Four sets are counted: the ones at 0 and 1, the gap at 2, and the new one at 3.
  EXPECT_EQ(oRef.GetAsSharedFeatureIdIndexedSets().GetNumSharedFeatureIdSets(), 4u);
  // Set 0 is the store's: what is added there shows in later references.
  SharedFeatureIdSet oZero = SetOf({11});
  oRef.AddFeaturesAtSpecificIndex(oZero, 0);
  EXPECT_TRUE(oSettings.GetListOfFeatureValues(m_oList, eState).IsFeatureIdInList(FeatureId(DataModelIds::FEAT_MS_TRUE_TYPE_OPTION)));

  // Removal through the store: absent, then present.
  ListOfFeaturesSettingsReference oList = oSettings.GetListOfFeatureValues(m_oList, eState);
  // Called for its effect: it takes away the changes recorded so far, so that the checks below see
  // only what the removals cause.
  Seen();
  // Removing a feature that is not in the list returns false and records no change.
  EXPECT_FALSE(oSettings.RemoveFeatureIdFromListOfFeatures(m_oList, FeatureId(DataModelIds::FEAT_MS_COLOR_MODE), oList));
  EXPECT_TRUE(Seen().empty());
  EXPECT_TRUE(oSettings.RemoveFeatureIdFromListOfFeatures(m_oList, FeatureId(DataModelIds::FEAT_MS_ORIENTATION), oList));
  // The reference passed to the removal is brought up to date as well, so the caller need not
  // fetch it again.
  EXPECT_EQ(oList.GetSize(), 1u);
  EXPECT_FALSE(oSettings.GetListOfFeatureValues(m_oList, eState).IsFeatureIdInList(FeatureId(DataModelIds::FEAT_MS_ORIENTATION)));
  // The total is one because the attempt on the absent feature notified no removal.
  EXPECT_EQ(oNotifier.cRemoved, 1u);
  EXPECT_EQ(Seen().size(), 1u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ListReferencesTest, AFeatureListWithoutAListReadsAnEmptyOneAndCachesIt) {
  Settings oCurrent(Context(DM::SETTINGS_CURRENT));
  // A capability list read from a store of current settings is reported once, but the reference
  // stays usable and answers as an empty list.
  const ListOfFeaturesSettingsReference oRef(oCurrent, m_oList);
  EXPECT_EQ(CountReports(u"but it's being used with SETTINGS_CURRENT!"), 1u);
  EXPECT_TRUE(oRef.IsEmpty());
  // An empty list still consists of one set, with nothing in it, and reading it leaves an entry in
  // the store's cache.
  EXPECT_EQ(oRef.GetAsSharedFeatureIdIndexedSets().GetNumSharedFeatureIdSets(), 1u);
  EXPECT_EQ(oCurrent.GetFeatureListCaches().GetNumberOfEntries(), 1u);
}

TEST_F(ListReferencesTest, AListOfOtherValuesIsReportedAndNeverMatchesAnOption) {
  OdqSharedPtr<ListOfValues> shpoList(new ListOfValues());
  // 6251 is also the number of the option asked for below, so the value alone would match. Only
  // its type, integer instead of option, keeps it from being found.
  shpoList->AddAttribute(Attribute(ListOfValuesItemId(0), IntegerValue(6251)));
  const ListOfValuesSettingsReference oRef(shpoList, false);
  EXPECT_FALSE(oRef.IsValueIdInList(ValueId(DM::VAL_FINISHINGS_7)));
  EXPECT_EQ(CountReports(u"Somehow a member of this list is the wrong type"), 1u);
}

TEST_F(ListReferencesTest, AValueListViewsItsOptions) {
  // A reference built without a list answers every question here as an empty list would, and even
  // the unspecified value is not a member.
  const ListOfValuesSettingsReference oEmpty;
  EXPECT_EQ(oEmpty.GetSize(), 0u);
  EXPECT_FALSE(oEmpty.IsValueIdInList(ValueId(DM::VAL_UNSPECIFIED)));
  EXPECT_EQ(Str(oEmpty.GetQtsyDisplayStringForValueList()), u"");
  // A null list pointer is accepted too; its iterator is invalid from the start.
  ListOfValuesSettingsReference oHeld(OdqSharedPtr<ListOfValues>(), false);
  OdqUniquePtr<ListOfValuesSettingsReferenceIterator> apIt = oHeld.GetIterator();
  EXPECT_FALSE(oHeld.IsValid(*apIt));
  // Past the end: reported, and the unspecified value answered.
  EXPECT_EQ(oHeld.GetValue(*apIt).GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(CountReports(u"This method was called with an invalid iterator!"), 1u);

  Settings oSettings(Context());
  const SettingIdentifier oFinishings(DataModelIds::FEAT_FINISHINGS);
  oSettings.SetListOfOptions(oFinishings, {ValueId(DM::VAL_FIN_NONE), ValueId(DM::VAL_FINISHINGS_7)});
  Settings::SettingsStateEnum eState;
  ListOfValuesSettingsReference oRef = oSettings.GetListOfOptions(oFinishings, eState);
  EXPECT_EQ(eState, Settings::SSET_SPECIFIED);
  EXPECT_TRUE(oRef.IsValueIdInList(ValueId(DM::VAL_FINISHINGS_7)));
  // The display string uses the options' own numbers, 3 and 7, not the enumeration values 6250 and
  // 6251 seen in the loop below.
  EXPECT_EQ(Str(oRef.GetQtsyDisplayStringForValueList()), u"3, 7");
  std::vector<int32_t> vSeen;
  // The iterator does not move or read by itself. The reference that created it tests, advances
  // and reads it, so all three calls go through oRef.
  for (apIt = oRef.GetIterator(); oRef.IsValid(*apIt); oRef.Increment(*apIt)) vSeen.push_back(oRef.GetValue(*apIt).GetValueEnum());
  EXPECT_EQ(vSeen, (std::vector<int32_t>{6250, 6251}));
  EXPECT_EQ(oRef.GetSharedVectorOfValues()->size(), 2u);
  // A setting that was never written yields a usable empty reference; only the state tells it
  // apart from a stored empty list.
  const ListOfValuesSettingsReference oMissing = oSettings.GetListOfOptions(SettingIdentifier(DataModelIds::FEAT_SEPARATOR_SHEETS_TYPE), eState);
  EXPECT_EQ(eState, Settings::SSET_NONEXISTENT);
  EXPECT_EQ(oMissing.GetSize(), 0u);
}

}  // namespace
