/*
 * Checks the command ids given to menu items and what the classes holding an item answer. The
 * first test sends a table of records through one id generator, where some kinds draw on a running
 * counter and others work out an id from their own fields. The second asks a header item, a
 * run-time item and an item read from a definition record for their kind, value, settings or
 * sub-menu. Both tests resolve settings against the feature tree of a fixture model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DataModelManager.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitTestModel.h"
#include "SettingIdentifier.h"
#include "UIControlIdGenerator.h"
#include "UIMenuItemData.h"

namespace DM = DataModelIds;

namespace {

UIMenuItemRecord Item(int32_t iKind, uint64_t value, int32_t iExtra1 = 0, int32_t iExtra2 = 0,
                      UIFeatureReference feature = 0) {
  // Value-initialised, so fields without a parameter here, such as pSections, iSectionCount and
  // bCheckable, start at zero.
  UIMenuItemRecord o{};
  o.iKind = iKind;
  o.value = value;
  o.feature = feature;
  o.iExtraNumber1 = iExtra1;
  o.iExtraNumber2 = iExtra2;
  return o;
}

TEST(UIMenuItemIdTest, ValueItemsCountFrom2001SharingTheCounterWithThe9000Range) {
  paneltest::UiModelFixture oFixture;
  const ListOfFeaturesRef koFeatures = oFixture.Build().GetFeatures();
  // One generator serves the whole table, so the rows depend on their order: the counted rows run
  // 2001, 2002, 9003, 9004, 2005, the kind 1 and kind 2 rows leave the counter alone, and the kind
  // 12 row goes on with 9006.
  UIControlIdGenerator oGenerator(1000);
  struct Case {
    UIMenuItemRecord oRecord;
    int32_t iId;
  };
  const Case kCases[] = {
      {Item(0, 6430), 3 * 10000 + 2001},
      {Item(0, 6436), 3 * 10000 + 2002},
      {Item(9, 5001), 3 * 10000 + 9003},               // the wildcard value: the counter range
      {Item(10, 11343), 3 * 10000 + 9004},             // a run-time value likewise
      {Item(11, 7060), 3 * 10000 + 2005},              // the counter is shared
      {Item(1, 0, 3, 57), 3 * 10000 + 5157},           // (3 x 50 + 57 mod 50) mod 4000 + 5000
      {Item(1, 0, 100, 0), 3 * 10000 + 6000},          // 5000 mod 4000 + 5000
      {Item(2, 0, 0, 0, 78), 3 * 10000 + 78},          // the leaf feature of its setting
      {Item(12, 0), 3 * 10000 + 9006},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iId);
    UIMenuItemData oData(&k.oRecord);
    EXPECT_EQ(oGenerator.getMenuItemId(3, &oData, &koFeatures), k.iId);
  }
  // A null item still gets an id: six rows were counted, so the seventh number gives 9007.
  EXPECT_EQ(oGenerator.getMenuItemId(3, nullptr, &koFeatures), 3 * 10000 + 9007);
}

TEST(UIMenuItemDataTest, HeaderAndRunTimeItemsAnswerTheirOwnFieldsAndTheWildcardOtherwise) {
  paneltest::UiModelFixture oFixture;
  const ListOfFeaturesRef koFeatures = oFixture.Build().GetFeatures();
  UIMenuItemHeaderData oHeader(CXString(u"Trays"));
  EXPECT_EQ(oHeader.getKind(), 8);
  EXPECT_EQ(std::u16string(oHeader.getDisplayText().GetLpcwstr()), u"Trays");
  EXPECT_EQ(oHeader.getActionEvent(), 21001);
  EXPECT_EQ(oHeader.getActionFeatureSetting(koFeatures).GetLeafFeatureEnum(), DataModelIds::FEAT_ANY);
  EXPECT_EQ(oHeader.getFeatureSetting(koFeatures).GetLeafFeatureEnum(), DataModelIds::FEAT_ANY);
  UIDynamicMenuItemData oDynamic(3, 6430, CXString(u"Letter"), SettingIdentifier(DM::FEAT_JOB_NAME), 5, 6, 7,
                                 true);
  EXPECT_EQ(oDynamic.getKind(), 3);
  EXPECT_EQ(oDynamic.getValue(), 6430);
  EXPECT_EQ(oDynamic.getSecondActionParameter(), 7);
  EXPECT_TRUE(oDynamic.isCheckable());
  EXPECT_EQ(static_cast<int>(oDynamic.getFeatureSetting(koFeatures).GetLeafFeatureEnum()), 78);
  // A definition item with a sub-menu section of two items.
  const UIMenuItemRecord kaSubItems[] = {Item(0, 6430), Item(0, 6436)};
  const UIMenuSectionRecord koSection{kaSubItems, 2};
  UIMenuItemRecord oParent = Item(4, 0);
  oParent.pSections = &koSection;
  // With a count of one, index 0 answers the section and index 1 is past the end and gives null.
  oParent.iSectionCount = 1;
  oParent.bCheckable = 1;
  UIMenuItemData oData(&oParent);
  ASSERT_EQ(oData.getSectionCount(), 1u);
  ASSERT_EQ(oData.getSection(0)->getItems().size(), 2u);
  EXPECT_EQ(oData.getSection(0)->getItems()[1]->getValue(), 6436);
  EXPECT_EQ(oData.getSection(1), nullptr);
  EXPECT_TRUE(oData.isCheckable());
  EXPECT_EQ(oData.getActionFeatureSetting(koFeatures).GetLeafFeatureEnum(), DataModelIds::FEAT_ANY);
}

}  // namespace
