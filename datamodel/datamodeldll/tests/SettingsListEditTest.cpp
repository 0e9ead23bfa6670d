// Copying into a settings store, deleting and swapping list items with the
// pending notifications that follow them, comparing and intersecting.
#include <gtest/gtest.h>

#include <algorithm>

#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "OptionValue.h"
#include "SetOfSettingIds.h"
#include "SettingsTestSupport.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;
using namespace settingstests;

namespace {

// Edits a list of options in a Settings store and follows the change reports still waiting for its
// items. The fixture fills the list with values counting up from 6250 and stages one report per
// item; a test then deletes, swaps, copies, intersects or assigns, and collects the delivered
// reports with Seen. The values tell which former items are left, and the indexes in the reports
// tell whether a pending report moved along with its item. Seen hands over what has gathered since
// the previous call, so its place between the steps matters.
std::vector<int32_t> OptionsOf(const Settings& kroSettings, const SettingIdentifier& kro) {
  Settings::SettingsStateEnum e;
  std::vector<int32_t> v;
  OdqUniquePtr<AttributeValue> ap = kroSettings.GetValue(kro, e);
  if (!ap) return v;
  for (unsigned i = 0; i < ap->GetListValue().GetSize(); ++i)
    v.push_back(static_cast<const OptionValue&>(ap->GetListValue().GetAttributeByIndex(i).GetAttributeValue())
                    .GetValueIdValue()
                    .GetValueEnum());
  return v;
}

class SettingsListEditTest : public SettingsTest {
 protected:
  const SettingIdentifier m_oList{DM::FEAT_FINISHINGS};
  // A list of n options, 6250 on, with an undelivered value change staged
  // for every item.
  void FillWithPendingItemReports(Settings& roSettings, unsigned n) {
    std::vector<ValueId> v;
    for (unsigned i = 0; i < n; ++i) v.emplace_back(static_cast<DM::tagValueEnum>(6250 + i));
    roSettings.SetListOfOptions(m_oList, v);
    // Filling the list raises reports of its own. Collecting them here leaves just the ones staged
    // below; staging first would lose those as well.
    Seen();
    for (unsigned i = 0; i < n; ++i)
      roSettings.GetSettingsContext().ReportSettingChange(SettingIdentifier(DM::FEAT_FINISHINGS, i),
                                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  }
  // The item indexes of the item reports delivered, in order, and whether
  // the list's own report came after them.
  std::vector<int> ItemReports(const std::vector<SeenChange>& kv) {
    std::vector<int> v;
    // Reports for the list itself have no item as their leaf and are dropped, so a test that
    // expects one has to look for it in the full vector.
    for (const auto& kr : kv)
      if (kr.first.IsLeafAListOfValuesItemId()) v.push_back(kr.first.GetFeatIndexPairs().back().second);
    return v;
  }
};

TEST_F(SettingsListEditTest, DeletingSpecificItemsKeepsTheOthersAndTheirReports) {
  const struct {
    const char* pszCase;
    std::vector<ListOfValuesItemId> vItems;
  } kaCases[] = {
      {"distinct", {ListOfValuesItemId(1), ListOfValuesItemId(3)}},
      // Repeated ids are deleted once and counted once.
      {"repeated", {ListOfValuesItemId(3), ListOfValuesItemId(1), ListOfValuesItemId(3)}},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    ClearReports();
    Settings oSettings(Context());
    FillWithPendingItemReports(oSettings, 5);
    // A report past the end of the list is no item's and stays where it is.
    oSettings.GetSettingsContext().ReportSettingChange(SettingIdentifier(DM::FEAT_FINISHINGS, 5u),
                                                       FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
    oSettings.DeleteSpecificValues(m_oList, kr.vItems);
    // The indexes mean positions before the call: 1 and 3 remove 6251 and 6253. Deleting 1 first
    // and then counting 3 in the shortened list would remove 6254 instead.
    EXPECT_EQ(OptionsOf(oSettings, m_oList), (std::vector<int32_t>{6250, 6252, 6254}));
    const std::vector<SeenChange> vSeen = Seen();
    // The former items 0, 2 and 4 keep their reports under their new indexes.
    std::vector<int> vItems = ItemReports(vSeen);
    // The order of delivery is not part of the expectation, so the indexes are sorted before they
    // are compared.
    std::sort(vItems.begin(), vItems.end());
    // Former items 0, 2 and 4 appear as 0, 1 and 2, the reports of the deleted items 1 and 3 are
    // gone, and 5 is the report staged past the end.
    EXPECT_EQ(vItems, (std::vector<int>{0, 1, 2, 5}));
    EXPECT_TRUE(std::find(vSeen.begin(), vSeen.end(), SeenChange{m_oList, DM::FEAT_CHANGE_VALUE_CHANGED}) != vSeen.end());
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
  Settings oSettings(Context());
  FillWithPendingItemReports(oSettings, 2);
  oSettings.DeleteSpecificValues(m_oList, {});
  // An empty selection deletes nothing and leaves the two staged reports pending.
  EXPECT_EQ(ItemReports(Seen()).size(), 2u);
  // Index 0 is valid, but it stands beside 5, which is not. The call fails as a whole: both items
  // are still there afterwards, so the range is checked before the first deletion.
  EXPECT_EQ(MessageOf([&] { oSettings.DeleteSpecificValues(m_oList, {ListOfValuesItemId(0), ListOfValuesItemId(5)}); }),
            u"uiWhichOne (5, 0-based) is out of range! There are 2 members in this container.");
  EXPECT_EQ(OptionsOf(oSettings, m_oList).size(), 2u);
}

TEST_F(SettingsListEditTest, DeletingOneOrAllItems) {
  Settings oSettings(Context());
  FillWithPendingItemReports(oSettings, 3);
  // The list named as a whole loses its first item.
  oSettings.DeleteValue(m_oList);
  EXPECT_EQ(OptionsOf(oSettings, m_oList), (std::vector<int32_t>{6251, 6252}));
  // Three reports were staged and the one for the deleted item went with it; the list's own change
  // report is filtered out by ItemReports.
  EXPECT_EQ(ItemReports(Seen()).size(), 2u);
  oSettings.DeleteAllValues(m_oList);
  EXPECT_TRUE(OptionsOf(oSettings, m_oList).empty());
  // No item is left to carry a report, so the change is told once, for the list.
  EXPECT_EQ(Seen(), (std::vector<SeenChange>{{m_oList, DM::FEAT_CHANGE_VALUE_CHANGED}}));
  oSettings.DeleteAllValues(m_oList);
  // Deleting from a list that is already empty is no change and raises no report.
  EXPECT_TRUE(Seen().empty());
}

TEST_F(SettingsListEditTest, SwappingItemsMovesTheirPendingReports) {
  Settings oSettings(Context());
  FillWithPendingItemReports(oSettings, 3);
  // Only the first item holds a report now.
  SetOfSettingIds oRevoked;
  oRevoked.InsertSetting(SettingIdentifier(DM::FEAT_FINISHINGS, 1u));
  oRevoked.InsertSetting(SettingIdentifier(DM::FEAT_FINISHINGS, 2u));
  // Revoking the reports for items 1 and 2 leaves a single one, so its position after the swap is
  // unambiguous.
  oSettings.GetSettingsContext().RevokeNotificationsForSettings(oRevoked, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  oSettings.SwapListOfValuesItems(m_oList, ListOfValuesItemId(0), ListOfValuesItemId(2));
  EXPECT_EQ(OptionsOf(oSettings, m_oList), (std::vector<int32_t>{6252, 6251, 6250}));
  const std::vector<SeenChange> vSeen = Seen();
  // The report staged for item 0 follows value 6250 to index 2. Nothing appears for index 0,
  // because the former item 2 had no report to bring along.
  EXPECT_EQ(ItemReports(vSeen), (std::vector<int>{2}));
  EXPECT_TRUE(std::find(vSeen.begin(), vSeen.end(), SeenChange{m_oList, DM::FEAT_CHANGE_VALUE_CHANGED}) != vSeen.end());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Index 3 is one past the end of three items. The swap is reported and dropped: the order stays
  // and no change is notified.
  oSettings.SwapListOfValuesItems(m_oList, ListOfValuesItemId(0), ListOfValuesItemId(3));
  EXPECT_EQ(CountReports(u"One or both of the specified item indexes (0 and 3) do not exist in this list (3 items"), 1u);
  EXPECT_EQ(OptionsOf(oSettings, m_oList), (std::vector<int32_t>{6252, 6251, 6250}));
  EXPECT_TRUE(Seen().empty());
}

TEST_F(SettingsListEditTest, CopyingNoValueEmptiesListsAndUnspecifiesFeatures) {
  Settings oSettings(Context());
  FillWithPendingItemReports(oSettings, 2);
  oSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), IntValue(1));
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), IntValue(1));
  oSettings.CopyValue(OdqUniquePtr<AttributeValue>(), m_oList);
  // The same null value has a different effect by kind of setting: the list loses its items, while
  // the single feature below becomes unspecified.
  EXPECT_TRUE(OptionsOf(oSettings, m_oList).empty());
  oSettings.CopyValue(OdqUniquePtr<AttributeValue>(), SettingIdentifier(DM::FEAT_COPIES));
  EXPECT_FALSE(oSettings.IsSpecified(SettingIdentifier(DM::FEAT_COPIES)));
  // A collection is imported from an empty, specified one: its members stay.
  oSettings.CopyValue(OdqUniquePtr<AttributeValue>(), SettingIdentifier(DM::FEAT_MEDIA_COL));
  EXPECT_TRUE(oSettings.IsSpecified(SettingIdentifier(DM::FEAT_MEDIA_COL)));
  // A copied value is the store's own.
  OdqUniquePtr<AttributeValue> apValue = IntValue(8);
  oSettings.CopyValue(std::move(apValue), SettingIdentifier(DM::FEAT_ADJUST_CONTRAST));
  int32_t i = 0;
  EXPECT_EQ(oSettings.GetIntegerValue(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST), i),
            Settings::SSET_SPECIFIED);
  EXPECT_EQ(i, 8);
}

TEST_F(SettingsListEditTest, MissingEqualsUnspecifiedAndIntersectionsUnspecifyTheDifferences) {
  Settings oSettings(Context());
  const SettingIdentifier oMissing(DM::FEAT_ADJUST_CONTRAST), oCopies(DM::FEAT_COPIES),
      oOther(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
  oSettings.SetValue(oCopies, IntValue(2));
  // A missing setting differs from one that holds a specified 2, but equals the same setting once
  // it is unspecified.
  EXPECT_FALSE(oSettings.AreEqualValues(oMissing, oCopies));
  const bool fUnspecified = false;
  oSettings.SetValueHelper(oCopies, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  EXPECT_TRUE(oSettings.AreEqualValues(oMissing, oCopies));
  EXPECT_TRUE(oSettings.AreEqualValues(oMissing, oMissing));

  const bool fSpecified = true;
  // A null value with a pointer to true changes the state alone. The 2 written earlier survived
  // being unspecified, which is why copies equals the other 2 below.
  oSettings.SetValueHelper(oCopies, OdqUniquePtr<AttributeValue>(), &fSpecified, false, false, nullptr);
  oSettings.SetValue(oOther, IntValue(2));
  EXPECT_TRUE(oSettings.AreEqualValues(oOther, oCopies));
  // The first argument is the source and the second is the one that changes. With 2 against 2 the
  // target stays specified; with 3 against 2 it becomes unspecified.
  oSettings.IntersectSettings(oOther, oCopies);
  EXPECT_TRUE(oSettings.IsSpecified(oCopies));
  oSettings.SetValue(oOther, IntValue(3));
  oSettings.IntersectSettings(oOther, oCopies);
  EXPECT_FALSE(oSettings.IsSpecified(oCopies));

  // A list cannot be intersected with a single value.
  oSettings.IntersectSettings(oOther, SettingIdentifier(DM::FEAT_MEDIA_COL));
  EXPECT_EQ(CountReports(u"Caller requested the intersection of a non-list source"), 1u);
  EXPECT_TRUE(oSettings.IsSpecified(oOther));
}

}  // namespace

namespace {

TEST_F(SettingsListEditTest, AssigningAStoreImportsItsValuesAndKeepsTheContext) {
  Settings oSource(Context());
  FillWithPendingItemReports(oSource, 2);
  oSource.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), IntValue(4));
  SettingsContext oContext = Context(DM::SETTINGS_DEFAULT);
  Settings oTarget(oContext);
  FillWithPendingItemReports(oTarget, 5);
  oTarget = oSource;
  // The target had five items and ends with the two of the source, so assignment replaces the list
  // and does not merge into it.
  EXPECT_EQ(OptionsOf(oTarget, m_oList), (std::vector<int32_t>{6250, 6251}));
  int32_t i = 0;
  EXPECT_EQ(oTarget.GetIntegerValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), i),
            Settings::SSET_SPECIFIED);
  EXPECT_EQ(i, 4);
  // Values come from the source, but the target stays the instance it was built as.
  EXPECT_EQ(oTarget.GetSettingsContext().GetSettingsInstanceId().GetSettingsEnum(), DM::SETTINGS_DEFAULT);
  Settings& roSame = oTarget;
  // Assigning a store to itself must not empty it before reading from it; both items have to
  // survive.
  oTarget = roSame;
  EXPECT_EQ(OptionsOf(oTarget, m_oList).size(), 2u);
}

}  // namespace
