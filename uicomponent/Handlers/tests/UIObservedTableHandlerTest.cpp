#include <gtest/gtest.h>

#include "UIObservedTableHandler.h"

namespace DM = DataModelIds;

TEST(UIObservedTableHandler, RowsPairModelAndInterfaceValuesBothWays) {
  constexpr UIValueRow kaRows[] = {{DM::VAL_MAXIMUM_WHITE, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_MAXIMUM},
                                   {DM::VAL_HIGH_WHITE, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_HIGH}};
  const struct {
    int iModel;
    int iUi;
  } kaCases[] = {{DM::VAL_MAXIMUM_WHITE, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_MAXIMUM},
                 {DM::VAL_HIGH_WHITE, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_HIGH}};
  for (const auto& k : kaCases) {
    EXPECT_EQ(UIObservedTableHandler::UiValueOf(kaRows, k.iModel, -1), k.iUi);
    EXPECT_EQ(UIObservedTableHandler::ModelValueOf(kaRows, k.iUi, -1), k.iModel);
  }
  // A value without a row gives the fallback, whichever way it is looked up.
  EXPECT_EQ(UIObservedTableHandler::UiValueOf(kaRows, DM::VAL_MEDIUM_WHITE, DM::VAL_UNSPECIFIED), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(UIObservedTableHandler::ModelValueOf(kaRows, DM::VAL_MAXIMUM_WHITE, 0), 0);
}

TEST(UIObservedTableHandler, AnInterfaceScopeFindsItsTwoLayersOrNothing) {
  constexpr UILayerPairRow kaRows[] = {
      {DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_IMAGES, {DM::VAL_TEXT_11241, DM::VAL_GRAPHICS_11242}},
      {DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_TEXT, {DM::VAL_GRAPHICS_11242, DM::VAL_IMAGES_11240}}};
  const UILayerPairRow* kp = UIObservedTableHandler::LayerPairOf(kaRows, DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_TEXT);
  ASSERT_NE(kp, nullptr);
  EXPECT_EQ(kp->aeLayers[0], DM::VAL_GRAPHICS_11242);
  EXPECT_EQ(kp->aeLayers[1], DM::VAL_IMAGES_11240);
  EXPECT_EQ(UIObservedTableHandler::LayerPairOf(kaRows, DM::VAL_KVND_UI_CDR_CLEARCOAT_CLEAR), nullptr);
}
