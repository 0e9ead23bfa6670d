// The base of the special-page lists, shown on the exception list: the
// rebuild from the settings and on notified value changes, the duplicates
// of stored items and the upgrade that merges them, and an item's paper size.
#include <gtest/gtest.h>

#include "Dimension.h"
#include "ExceptionClasses.h"
#include "DimensionValue.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesTestSupport.h"

namespace specialpagestests {
namespace {

namespace DM = DataModelIds;

// Counts its rebuilds and opens the duplicate search.
class CountingExceptionList : public ExceptionList {
 public:
  using ExceptionList::ExceptionList;
  using SpecialPageItemList::IdentifyDuplicateItems;
  // ReinitializeFromSettings() empties the list before it fills it again, so counting these calls
  // counts the rebuilds. The call to the base has to stay, or the old items would remain in the
  // list.
  void RemoveAllListItems() override {
    ++m_uiEmptied;
    ExceptionList::RemoveAllListItems();
  }
  unsigned int m_uiEmptied = 0;
};

using SpecialPageItemListTest = SpecialPagesTest;

TEST_F(SpecialPageItemListTest, DuplicatesNameTheFirstItemOfTheirGroup) {
  struct Case {
    const char* pszWhat;
    std::vector<int32_t> vPapers;  // one stored exception per paper
    // One entry for each stored item: -1 if no earlier item equals it, otherwise the index of the
    // first equal one. In the third row item 2 has the paper of item 0, so its entry is 0. With
    // three equal items the last one also names item 0, not its direct predecessor 1.
    std::vector<int32_t> viDuplicates;
  } kaCases[] = {
      {"none stored", {}, {}},
      {"one", {DM::VAL_MEDIA_1}, {-1}},
      {"third equals first",
       {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2, DM::VAL_MEDIA_1, DM::VAL_MEDIA_3},
       {-1, -1, 0, -1}},
      {"three equal", {DM::VAL_MEDIA_2, DM::VAL_MEDIA_2, DM::VAL_MEDIA_2}, {-1, 0, 0}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // A new model for each row, so that items stored for one row cannot turn up as duplicates in
    // the next.
    FeatureRefTestModel oModel;
    // Item 0 gets pages 1-2, item 1 gets 11-12 and item 2 gets 21-22, so equal papers are found
    // although no two items share a page.
    for (uint32_t i = 0; i < c.vPapers.size(); ++i) {
      oModel.Current().SetValue(SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, i, DM::FEAT_MEDIA),
                                OdqUniquePtr<AttributeValue>(new OptionValue(ordantest::VI(c.vPapers[i]))));
      // The pages differ and do not count.
      oModel.Current().SetListOfRangeValues(
          SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, i, DM::FEAT_PAGES),
          {RangeOfInteger(static_cast<int>(i) * 10 + 1, static_cast<int>(i) * 10 + 2)});
    }
    CountingExceptionList oList(oModel, oModel.Current());
    // The stray 7 shows that the call replaces the content of the vector: with nothing stored the
    // result must be empty, not {7}.
    std::vector<int32_t> vi{7};
    oList.IdentifyDuplicateItems(vi);
    EXPECT_EQ(vi, c.viDuplicates);
  }
}

TEST_F(SpecialPageItemListTest, TheUpgradeMergesItemsThatDifferOnlyInTheirPages) {
  StoreException(0, DM::VAL_MEDIA_1, {RangeOfInteger(1, 2)});   // A
  StoreException(1, DM::VAL_MEDIA_2, {RangeOfInteger(5, 5)});   // B
  StoreException(2, DM::VAL_MEDIA_1, {RangeOfInteger(9, 10)});  // C
  ExceptionList oList(m_oModel, Current());
  oList.ReinitializeFromSettings();
  EXPECT_EQ(oList.GetSize(), 3u);
  // Off the notifications, the list is not rebuilt by the changes the upgrade itself makes to the
  // stored items.
  oList.UnregisterForChangeNotifications();
  oList.UpgradeListDataInSettings();
  // The three items read before are gone from the list: the merged result is in the settings
  // alone.
  EXPECT_EQ(oList.GetSize(), 0u);
  // A and C share a paper, so the pages 9-10 of C join 1-2 in the item of A, and C disappears. B
  // has no partner and stays as it was.
  EXPECT_EQ(StoredExceptions(), "X:1-2,9-10 Y:5");
}

// The duplicates of an item that cannot be read lose their locations and go.
TEST_F(SpecialPageItemListTest, DuplicatesOfAnUnreadableItemAreDeletedWithTheirPages) {
  StoreException(0, DM::VAL_MEDIA_1, {RangeOfInteger(-3, 2)});  // cannot be read
  StoreException(1, DM::VAL_MEDIA_2, {RangeOfInteger(5, 5)});
  StoreException(2, DM::VAL_MEDIA_1, {RangeOfInteger(9, 10)});
  ExceptionList oList(m_oModel, Current());
  oList.UnregisterForChangeNotifications();
  oList.UpgradeListDataInSettings();
  // The comparison leaves the pages out, so item 2 still counts as a duplicate of item 0. Item 0
  // keeps its stored -3 to 2 unchanged, and 9-10 is found nowhere afterwards.
  EXPECT_EQ(StoredExceptions(), "X:-3-2 Y:5");
}

TEST_F(SpecialPageItemListTest, ARootValueChangeInABundleRebuildsTheList) {
  StoreException(0, DM::VAL_MEDIA_1, {RangeOfInteger(1, 2)});
  CountingExceptionList oList(m_oModel, Current());
  oList.ReinitializeFromSettings();
  ASSERT_EQ(oList.m_uiEmptied, 1u);

  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValue(DM::FEAT_CHANGE_VALUE_CHANGED);
  // Outside a bundle nothing happens.
  oList.ProcessNotification(
      FeatureChangeNotification(koCurrent, ExceptionItem::GetRootFeatureIdWithContextRef(), koValue),
      DM::OBSERVER_PRIORITY_PRIVILEGED);
  EXPECT_EQ(oList.m_uiEmptied, 1u);

  // Only the first of the three notifications fits both the root feature of the exceptions and the
  // current settings. The second names the insert list and the third the default settings; each is
  // reported once and causes no rebuild. The count therefore goes from 1 to 2, not to 4.
  NotificationBundle oBundle;
  oBundle.AddNotification(
      FeatureChangeNotification(koCurrent, ExceptionItem::GetRootFeatureIdWithContextRef(), koValue));
  oBundle.AddNotification(
      FeatureChangeNotification(koCurrent, SettingIdentifier(DM::FEAT_PAGE_INSERT), koValue));
  oBundle.AddNotification(FeatureChangeNotification(
      SettingsInstanceId(DM::SETTINGS_DEFAULT), ExceptionItem::GetRootFeatureIdWithContextRef(), koValue));
  oList.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_PRIVILEGED);
  EXPECT_EQ(oList.m_uiEmptied, 2u);
  EXPECT_EQ(CountReports(u"Received a notification for a feature that we're not processing here"), 1u);
  EXPECT_EQ(CountReports(u"Received a notification for a SettingsInstanceId that we're not processing here"),
            1u);

  // A change stored and delivered through the model reaches the list.
  StoreException(1, DM::VAL_MEDIA_2, {RangeOfInteger(4, 4)});
  // The observers are told here, and the list grows from the one exception stored at the start to
  // two without a direct call to it.
  m_oModel.NotifyObservers();
  EXPECT_EQ(oList.GetSize(), 2u);

  oList.UnregisterForChangeNotifications();
  // Only the second call is reported. The first one finds the registration and ends it silently.
  oList.UnregisterForChangeNotifications();
  EXPECT_EQ(CountReports(u"Not registered, but trying to unregister. Check logic."), 1u);
  StoreException(2, DM::VAL_MEDIA_3, {RangeOfInteger(6, 6)});
  m_oModel.NotifyObservers();
  // The third exception is in the settings, but the list no longer hears of changes and stays at
  // two items.
  EXPECT_EQ(oList.GetSize(), 2u);
}

TEST_F(SpecialPageItemListTest, AnItemWithoutAPaperSizeGetsTheDimensions) {
  struct Case {
    const char* pszWhat;
    bool fMedia, fWidth, fHeight;
    // True when the item already names a medium or both dimensions; then nothing is written, and a
    // medium alone leaves width and height unspecified. False when neither was complete; then the
    // dimensions passed in are stored. A width without a height counts as incomplete.
    bool fAnswer;
    bool fWidthAfter, fHeightAfter;
  } kaCases[] = {
      {"media", true, false, false, true, false, false},
      {"both dimensions", false, true, true, true, true, true},
      {"width only", false, true, false, false, true, true},
      {"nothing", false, false, false, false, true, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    FeatureRefTestModel oModel;
    const SettingIdentifier koItem(DM::FEAT_PAGE_EXCEPTION, 0u);
    // The page range is stored in each row, so that the item exists even where no paper size is
    // given at all.
    oModel.Current().SetListOfRangeValues(SettingIdentifier(koItem).PushFeature(DM::FEAT_PAGES),
                                          {RangeOfInteger(1, 1)});
    if (c.fMedia)
      oModel.Current().SetValue(SettingIdentifier(koItem).PushFeature(DM::FEAT_MEDIA),
                                OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_MEDIA_1))));
    const SettingIdentifier koWidth =
        SettingIdentifier(koItem).PushFeatures(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION);
    const SettingIdentifier koHeight =
        SettingIdentifier(koItem).PushFeatures(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION);
    // The stored 1000 and 2000 differ from the 21000 by 29700 passed in below, so a kept value can
    // be told from a replaced one.
    if (c.fWidth)
      oModel.Current().SetValue(koWidth, OdqUniquePtr<AttributeValue>(new DimensionValue(
                                             Dimension(1000.0, Dimension::UNITS_HUNDREDTHS_OF_MMS))));
    if (c.fHeight)
      oModel.Current().SetValue(koHeight, OdqUniquePtr<AttributeValue>(new DimensionValue(
                                              Dimension(2000.0, Dimension::UNITS_HUNDREDTHS_OF_MMS))));
    ExceptionItem oItem(oModel.Current(), 0u);
    EXPECT_EQ(oItem.EnsurePaperSizeIsSpecified(Dimension(21000.0, Dimension::UNITS_HUNDREDTHS_OF_MMS),
                                               Dimension(29700.0, Dimension::UNITS_HUNDREDTHS_OF_MMS)),
              c.fAnswer);
    EXPECT_EQ(oModel.Current().IsSpecified(koWidth), c.fWidthAfter);
    EXPECT_EQ(oModel.Current().IsSpecified(koHeight), c.fHeightAfter);
    // In the row with only a width, the stored 1000 must have given way to 21000. Both dimensions
    // are replaced as a pair, so a leftover width is not combined with a height from elsewhere.
    if (!c.fAnswer) {
      Dimension oWidth;
      oModel.Current().GetDimensionValue(koWidth, oWidth);
      EXPECT_TRUE(oWidth == Dimension(21000.0, Dimension::UNITS_HUNDREDTHS_OF_MMS));
    }
  }
}

TEST_F(SpecialPageItemListTest, AnItemNamesItsIndexAndStatus) {
  StoreException(0, DM::VAL_MEDIA_1, {RangeOfInteger(1, 1)});
  StoreException(1, DM::VAL_MEDIA_1, {RangeOfInteger(3, 3)});
  // An item can be built from a full context as well as from a plain index. Here the index 1 has
  // to be taken out of the context.
  ExceptionItem oItem(Current(), SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 1u));
  EXPECT_EQ(oItem.GetIndexInSettings(), 1u);
  EXPECT_EQ(oItem.GetProcessingStatus(), SpecialPageItem::PROCESSING_STATUS_UNCHANGED);
  EXPECT_NE(Narrow(oItem.GetDumpDisplayString(true)).find("Settings Index: 1,  [UNCHANGED]"),
            std::string::npos);
  oItem.SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_TO_BE_DELETED);
  EXPECT_NE(Narrow(oItem.GetDumpDisplayString(true)).find("[TO BE DELETED]"), std::string::npos);

  // A context with a valid index is still refused when its root is not the feature of the
  // exceptions.
  EXPECT_THROW(ExceptionItem(Current(), SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u)),
               ExceptionInappropriateAttributeId);
  // A context that ends at the list itself carries no index. The answer is then 0, the same as for
  // a real first item, and only the report tells the two apart.
  EXPECT_EQ(SpecialPageItem::DeriveIndexInSettingsFromFeatureIdWithContext(
                SettingIdentifier(DM::FEAT_PAGE_EXCEPTION)),
            0u);
  EXPECT_EQ(CountReports(u"The leaf attribute is NOT a ListOfValuesItemId."), 1u);
}

}  // namespace
}  // namespace specialpagestests
