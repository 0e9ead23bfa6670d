/*
 * Checks the static table lookups of UIObservedTableHandler, which need no model: a pair of values
 * searched from either side with a fallback, and an interface scope that yields a pointer to its
 * row of two layers.
 */
#include <gtest/gtest.h>

#include "UIObservedTableHandler.h"

namespace DM = DataModelIds;

TEST(UIObservedTableHandler, RowsPairModelAndInterfaceValuesBothWays) {
  constexpr UIValueRow kaRows[] = {{DM::VAL_OUTPUT_WHITE_LEVEL_MAXIMUM_WHITE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MAXIMUM},
                                   {DM::VAL_OUTPUT_WHITE_LEVEL_HIGH_WHITE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_HIGH}};
  const struct {
    int iModel;
    int iUi;
  } kaCases[] = {{DM::VAL_OUTPUT_WHITE_LEVEL_MAXIMUM_WHITE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MAXIMUM},
                 {DM::VAL_OUTPUT_WHITE_LEVEL_HIGH_WHITE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_HIGH}};
  for (const auto& k : kaCases) {
    // A lookup without a match would show up as the fallback -1.
    EXPECT_EQ(UIObservedTableHandler::UiValueOf(kaRows, k.iModel, -1), k.iUi);
    EXPECT_EQ(UIObservedTableHandler::ModelValueOf(kaRows, k.iUi, -1), k.iModel);
  }
  // A value without a row gives the fallback, whichever way it is looked up.
  EXPECT_EQ(UIObservedTableHandler::UiValueOf(kaRows, DM::VAL_OUTPUT_WHITE_LEVEL_MEDIUM_WHITE, DM::VAL_UNSPECIFIED), DM::VAL_UNSPECIFIED);
  // A model value passed as an interface value finds no row, so the two columns are not mixed up;
  // the caller's 0 comes back.
  EXPECT_EQ(UIObservedTableHandler::ModelValueOf(kaRows, DM::VAL_OUTPUT_WHITE_LEVEL_MAXIMUM_WHITE, 0), 0);
}

TEST(UIObservedTableHandler, AnInterfaceScopeFindsItsTwoLayersOrNothing) {
  constexpr UILayerPairRow kaRows[] = {
      {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES, {DM::VAL_OUTPUT_WHITE_SCOPE_TEXT, DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS}},
      {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT, {DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS, DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES}}};
  const UILayerPairRow* kp = UIObservedTableHandler::LayerPairOf(kaRows, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT);
  // An unknown scope gives null, so the pointer has to be tested before its layers are read.
  ASSERT_NE(kp, nullptr);
  // The layers keep the order of the row: graphics first, then images.
  EXPECT_EQ(kp->aeLayers[0], DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS);
  EXPECT_EQ(kp->aeLayers[1], DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES);
  EXPECT_EQ(UIObservedTableHandler::LayerPairOf(kaRows, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_CLEAR), nullptr);
}
