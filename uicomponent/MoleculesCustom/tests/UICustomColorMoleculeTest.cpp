/*
 * Checks the colour arithmetic of UICustomColorMolecule through its static functions, then a live
 * molecule whose swatch must follow integer features written to a data model. No refresh call
 * stands between a write and the swatch check, so the active molecule has to react to the model by
 * itself. The record data, id generator, services, page and model are handed over by pointer and
 * are therefore declared before the molecule, which is activated before the first write and
 * deactivated before they go.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "DataModelVocabulary.h"
#include "IntegerFeatureRef.h"
#include "UIColorControl.h"
#include "UICustomColorMolecule.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"

TEST(UICustomColorMoleculeTest, HsvAndRgbColours) {
  struct Case {
    int h, s, v;
    // A COLORREF keeps red in the low byte and blue in the high one, so pure red is 0x0000FF. Hue
    // 360 must equal hue 0, and half intensity truncates: 255 * 50 / 100 = 127.5 gives 0x7F.
    COLORREF expected;
  } cases[] = {
      {120, 100, 100, 0x00FF00}, {0, 100, 100, 0x0000FF},  {360, 100, 100, 0x0000FF}, {240, 100, 100, 0xFF0000},
      {0, 0, 100, 0xFFFFFF},     {77, 0, 50, 0x7F7F7F},    {0, 0, 0, 0x000000},       {60, 100, 100, 0x00FFFF},
      {300, 100, 100, 0xFF00FF}, {30, 100, 100, 0x007FFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.s << "," << c.v);
    EXPECT_EQ(UICustomColorMolecule::colorFromHsv(c.h, c.s, c.v), c.expected);
  }
  EXPECT_EQ(UICustomColorMolecule::colorFromRgb(255, 0, 0), 0x0000FFu);
  EXPECT_EQ(UICustomColorMolecule::colorFromRgb(0x1FF, 0x100, 0x280), 0x8000FFu);  // the low bytes
}

TEST(UICustomColorMoleculeTest, TheSwatchFollowsTheModelInEitherColourType) {
  using namespace handlertest;
  HandlerModel oModel;
  DataModelManager& ro = oModel.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"kvnd-priv-ui-color-type", u"kvnd-priv-ui-custom-highlight-color-red",
                       u"kvnd-priv-ui-custom-highlight-color-green", u"kvnd-priv-ui-custom-highlight-color-blue",
                       u"kvnd-priv-ui-custom-highlight-color-hue", u"kvnd-priv-ui-custom-highlight-color-sat",
                       u"kvnd-priv-ui-custom-highlight-color-val"});
    NumOptions(
        r, u"kvnd-priv-ui-color-type",
        {DataModelIds::VAL_PRIV_UI_COLOR_TYPE_SRGB, DataModelIds::VAL_PRIV_UI_COLOR_TYPE_HSV},
        DataModelIds::VAL_PRIV_UI_COLOR_TYPE_SRGB);
  });
  UIMoleculeRecord oRecord{64, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  UIMoleculeData oData(&oRecord);
  UIControlIdGenerator oIds;
  UIServices oServices;
  pickonetest::TestPage oPage;
  UICustomColorMolecule o(_UIMoleculeInitStruct{&oData, &oIds, nullptr, &oServices, nullptr, &ro, nullptr,
                                                &oModel.Product(), ro.GetFeatures(), nullptr});
  EXPECT_EQ(o.getSize().cy, 60);
  EXPECT_EQ(o.needsToExist(), 1);
  o.setLocationAndWidth(POINT{0, 0}, 120);
  o.initialize(oPage.hwnd(), oPage.font(), oPage.font(), nullptr);
  o.activate();
  // Fatal on null, since the checks below dereference the swatch.
  ASSERT_NE(o.getSwatch(), nullptr);
  auto set = [&ro](const char16_t* psz, int i) { ro.GetIntegerFeature(Path(psz)).SetValue(i); };
  set(u"kvnd-priv-ui-custom-highlight-color-red", 255);
  EXPECT_EQ(o.getSwatch()->m_crColor, 0x0000FFu);
  set(u"kvnd-priv-ui-custom-highlight-color-blue", 128);
  // Red is still 255 from the previous write and green was never set, so the blue byte 0x80 joins
  // 0x0000FF.
  EXPECT_EQ(o.getSwatch()->m_crColor, 0x8000FFu);
  // HSV: the same model, the other group's values.
  set(u"kvnd-priv-ui-custom-highlight-color-hue", 120);
  set(u"kvnd-priv-ui-custom-highlight-color-sat", 100);
  set(u"kvnd-priv-ui-custom-highlight-color-val", 100);
  // The type is still sRGB, so the three HSV writes must leave the swatch alone.
  EXPECT_EQ(o.getSwatch()->m_crColor, 0x8000FFu);
  // Changing the type is enough to recolour: 120, 100, 100 was stored earlier and now shows as
  // pure green.
  oModel.SetOptionNum(u"kvnd-priv-ui-color-type", DataModelIds::VAL_PRIV_UI_COLOR_TYPE_HSV);
  EXPECT_EQ(o.getSwatch()->m_crColor, 0x00FF00u);
  set(u"kvnd-priv-ui-custom-highlight-color-sat", 0);
  set(u"kvnd-priv-ui-custom-highlight-color-val", 50);
  EXPECT_EQ(o.getSwatch()->m_crColor, 0x7F7F7Fu);
  o.deactivate();
}
