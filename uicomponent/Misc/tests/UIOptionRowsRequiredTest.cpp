// A required feature's rows: the unspecified row is left as the molecule
// made it, and an unset value selects nothing.
#include <gtest/gtest.h>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "OptionCapability.h"
#include "UIOptionCapabilityCache.h"
#include "UIOptionEntry.h"
#include "UIOptionFeatureInitializer.h"

namespace {

using namespace handlertest;

TEST(UIOptionRowsRequiredTest, ARequiredFeatureKeepsItsUnspecifiedRowAndSelectsNothingWhileUnset) {
  HandlerModel o;
  o.Build([](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"", {u"highlight-map-color"});
    ro.GetCapabilitiesIntegrator().AddRequiredFeatureCapability(SettingIdentifier(), Feat(u"highlight-map-color"), true);
    NumOptions(ro, u"highlight-map-color", {DataModelIds::VAL_HIGHLIGHT_MAP_COLOR_RED, DataModelIds::VAL_HIGHLIGHT_MAP_COLOR_GREEN}, 0);
  });
  const SettingIdentifier koFeature(Feat(u"highlight-map-color"));
  o.Model().GetOptionFeature(koFeature).SetValue(ValueId(DataModelIds::VAL_UNSPECIFIED), true, false);
  UIOptionCapabilityCache oCache(koFeature, o.Model());
  ASSERT_NE(oCache.getOptionCapability(), nullptr);
  ASSERT_TRUE(oCache.getOptionCapability()->IsRequired());
  UIOptionEntry oUnspecified, oRed;
  oUnspecified.valueEnum = 5001;
  oRed.valueEnum = 5800;
  UIOptionEntryList l{&oUnspecified, &oRed};
  UIOptionFeatureInitializer::initializeOptions(l, koFeature, o.Model(), *oCache.getOptionCapability(), 5, false);
  EXPECT_FALSE(oUnspecified.visible);
  EXPECT_TRUE(oUnspecified.enabled);
  EXPECT_FALSE(oUnspecified.selected);
  EXPECT_TRUE(oRed.visible);
  EXPECT_FALSE(oRed.selected);
}

}  // namespace
