// The colour rules of the generation pass: monochrome where colour is
// refused, the colour adjustment set by job-ticket level, black-and-white
// sync, product and controller family, and the colour-management settings
// cleared or set to automatic.
#include <gtest/gtest.h>

#include <string>

#include "DataModelIds.h"
#include "RenBaseRulesTestSupport.h"

namespace DM = DataModelIds;

namespace rencolortest {

using namespace renrulestest;

// The tests share one order of calls: offers, device settings, product and private options first,
// then Model(), then SetOption() for the starting values, then Run(), and last the reading back. A
// starting value is set after Model() because it goes into the model the rules work on.
class RenBaseColorTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_oSource.Offer(SettingIdentifier(DM::FEAT_DISPLAY_COLOR_CORRECTION),
                    {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC,
                     DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ADOBE_RGB_6020});
    m_oSource.Offer(SettingIdentifier(DM::FEAT_COLOR_OUTPUT_CORRECTION),
                    {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION,
                     DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_USE_PRINTER_CONTROL_PANEL_SETTING, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ADOBE_RGB_6020});
    m_oSource.Offer(SettingIdentifier(DM::FEAT_COLOR_EFFECTS_TYPE),
                    {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE});
    m_oSource.Offer(SettingIdentifier(DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES),
                    {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ADOBE_RGB_6020});
    m_oSource.Offer(SettingIdentifier(DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT),
                    {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ADOBE_RGB_6020});
    // Rendering intent is offered a single value and no automatic one. Two tests depend on this:
    // the one where colour management becomes automatic expects this setting cleared, and the
    // query for automatic among the supported values expects false.
    m_oSource.Offer(SettingIdentifier(DM::FEAT_RENDERING_INTENT_GRAPHICS), {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_VCD_10});
    m_oSource.Offer(SettingIdentifier(DM::FEAT_EMBEDDED_PROFILES),
                    {DM::VAL_EMBEDDED_PROFILES_AUTOMATIC, DM::VAL_EMBEDDED_PROFILES_ALWAYS_USE});
  }
  // The refusal is saved with the printer's device settings, not with the job, so a test calls
  // this before its rules run.
  void RefuseColour() {
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BLACK_AND_WHITE_ONLY), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEVICE_BLACK_AND_WHITE_ONLY_ENABLED)));
    SaveDeviceSettings(oDevice);
  }
  // The colour-management settings, given values other than automatic.
  void PresetColorManagement() {
    // None of these values is automatic, so a setting found automatic or unspecified after Run()
    // was changed by the rules and did not merely start that way.
    SetOption(DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ADOBE_RGB_6020);
    SetOption(DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ADOBE_RGB_6020);
    SetOption(DM::FEAT_RENDERING_INTENT_GRAPHICS, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_VCD_10);
    SetOption(DM::FEAT_EMBEDDED_PROFILES, DM::VAL_EMBEDDED_PROFILES_ALWAYS_USE);
  }
  // State() is called for its effect alone and its result is dropped; the colour rules take the
  // printer, the public and private DEVMODE, the product and a document name as arguments instead.
  void Run() {
    State();
    m_oRen.ApplyJobColorRules(m_hPrinter, m_oPublic.Get(), *m_apoPrivate, m_apoProduct.get(), CXString(u"Doc"));
  }
  // Cleared means unspecified, which is a different outcome from being set to automatic.
  void ExpectColorManagementCleared() {
    for (int32_t i : {DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT,
                      DM::FEAT_RENDERING_INTENT_GRAPHICS, DM::FEAT_EMBEDDED_PROFILES}) {
      SCOPED_TRACE(i);
      EXPECT_FALSE(Specified(i));
    }
  }
};

TEST_F(RenBaseColorTest, ColourRefusedAtLevelOneWithoutSyncEndsInMonochromeEffects) {
  RefuseColour();
  // The two products differ in FAMPATH alone. Both end with monochrome effects, but QXX1 keeps the
  // automatic adjustment it started with, while the listed QMA1 has it changed to grayscale.
  const struct {
    const char16_t* pszProduct;
    int32_t iAdjustment;
  } kCases[] = {
      {u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC},
      {u"FAMPATH=QMA1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;",
       DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE},  // the listed product
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszProduct));
    UseProduct(k.pszProduct);
    Model();
    // The adjustment needs a value here, since a model without one is left alone by these rules.
    SetOption(DM::FEAT_DISPLAY_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
    PresetColorManagement();
    Run();
    EXPECT_EQ(Option(DM::FEAT_COLOR_EFFECTS_TYPE), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
    EXPECT_EQ(Option(DM::FEAT_DISPLAY_COLOR_CORRECTION), k.iAdjustment);
    // With colour refused the settings are cleared even where automatic is offered, unlike in
    // ColourManagementBecomesAutomaticWhereOffered, where nothing refuses colour.
    ExpectColorManagementCleared();
  }
}

// Whether the job prints in colour follows the colour mode the model holds,
// whatever the DEVMODE's dmColor says; dmColor only where the model holds none.
TEST_F(RenBaseColorTest, TheModelsColourModeDecidesWhateverDmColorSays) {
  m_oSource.Offer(SettingIdentifier(DM::FEAT_MS_COLOR_MODE),
                  {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE});
  UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;");
  // In a DEVMODE, dmColor 1 is monochrome and 2 is colour. The first two cases set the model
  // against it and the model wins: 1 with a colour model prints in colour. The last two hold no
  // colour mode, so dmColor decides: 1 gives monochrome, 2 gives colour.
  const struct {
    SHORT sDmColor;
    int32_t iModel;  // 5001 for none
    bool fMonochrome;
  } kCases[] = {{1, DM::VAL_MS_COLOR_MODE_COLOR, false},
                {2, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, true},
                {1, 5001, true},
                {2, 5001, false}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.sDmColor << " " << k.iModel);
    m_oPublic.Get()->dmColor = k.sDmColor;
    // dmColor counts in a DEVMODE only while its DM_COLOR bit is set in dmFields, so the bit is
    // set along with the value.
    m_oPublic.Get()->dmFields |= DM_COLOR;
    Model();
    if (k.iModel != 5001) SetOption(DM::FEAT_MS_COLOR_MODE, k.iModel);
    SetOption(DM::FEAT_DISPLAY_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
    // The effects start at colour, so a monochrome result is the work of the rules, and a colour
    // result shows that they left the setting as it was.
    SetOption(DM::FEAT_COLOR_EFFECTS_TYPE, DM::VAL_MS_COLOR_MODE_COLOR);
    Run();
    EXPECT_EQ(Option(DM::FEAT_COLOR_EFFECTS_TYPE),
              k.fMonochrome ? DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE : DM::VAL_MS_COLOR_MODE_COLOR);
  }
}

TEST_F(RenBaseColorTest, AModelWithoutTheAdjustmentSetIsLeftAlone) {
  RefuseColour();
  // Clear() drops the offers made in SetUp(), the colour adjustment among them. Two settings are
  // then offered again without it. Colour is refused at level 1.0 without sync, which in the first
  // test turns the effects to monochrome, so the missing adjustment is what holds the rules back
  // here.
  m_oSource.Clear();
  m_oSource.Offer(SettingIdentifier(DM::FEAT_COLOR_EFFECTS_TYPE),
                  {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE});
  m_oSource.Offer(SettingIdentifier(DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES),
                  {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ADOBE_RGB_6020});
  UseProduct(u"FAMPATH=QXX1;VTKQ_SUPPORT=1.0;");
  Model();
  SetOption(DM::FEAT_COLOR_EFFECTS_TYPE, DM::VAL_MS_COLOR_MODE_COLOR);
  SetOption(DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ADOBE_RGB_6020);
  Run();
  EXPECT_EQ(Option(DM::FEAT_COLOR_EFFECTS_TYPE), DM::VAL_MS_COLOR_MODE_COLOR);
  // 6020 is the number of the ADOBE_RGB_6020 value set above, still in place.
  EXPECT_EQ(Option(DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES), 6020);
}

TEST_F(RenBaseColorTest, WithSyncOrBelowLevelOneAMonochromeSetBecomesAutomaticExceptOnTarvos) {
  // The adjustment starts at grayscale in each case. With CONTROLLERFAMILY=T it stays so, and with
  // Q it becomes automatic, whether the reason is sync at level 1.0 or a level of 0.5. The last
  // product has no VTKQ_SUPPORT at all and counts as below level 1.
  const struct {
    const char* pszCase;
    const char16_t* pszProduct;
    bool fSync;
    int32_t iAdjustment;
  } kCases[] = {
      {"sync on tarvos", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", true,
       DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE},
      {"sync on quillon", u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;", true, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC},
      {"below level 1", u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=0.5;", false, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC},
      {"below level 1 on tarvos", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", false,
       DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    UseProduct(k.pszProduct);
    // The private settings are emptied for each case, or the sync option of the first two would
    // still be there in the cases that run without it.
    m_oPrivateList = AttributeBytesIndexedList();
    if (k.fSync) PrivateOption(DM::FEAT_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE, DM::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON);
    Model();
    SetOption(DM::FEAT_DISPLAY_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE);
    SetOption(DM::FEAT_COLOR_EFFECTS_TYPE, DM::VAL_MS_COLOR_MODE_COLOR);
    Run();
    EXPECT_EQ(Option(DM::FEAT_DISPLAY_COLOR_CORRECTION), k.iAdjustment);
    EXPECT_EQ(Option(DM::FEAT_COLOR_EFFECTS_TYPE), DM::VAL_MS_COLOR_MODE_COLOR)
        << "only level 1 without sync turns the effects";
  }
}

TEST_F(RenBaseColorTest, ACustomCorrectionTakesTheOutputCorrectionUnlessThatIsCustomOrThePanel) {
  // 5001 as the expected adjustment means that the setting ends without a value. A custom or panel
  // output correction clears the custom adjustment, while an output correction of 6020 is copied,
  // so the adjustment reads 6020 too. That value is among those SetUp() offers for both settings.
  const struct {
    int32_t iOutput;
    int32_t iAdjustment;
  } kCases[] = {{DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION, 5001},
                {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_USE_PRINTER_CONTROL_PANEL_SETTING, 5001},
                {6020, 6020}};
  // One product is at level 1.0 and the other names no level, so the same outcomes are required on
  // both sides of the level rule.
  for (const char16_t* pszProduct :
       {u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;", u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;"}) {
    for (const auto& k : kCases) {
      SCOPED_TRACE(testing::Message() << recordedreports::Narrow(pszProduct) << " " << k.iOutput);
      UseProduct(pszProduct);
      Model();
      SetOption(DM::FEAT_DISPLAY_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
      SetOption(DM::FEAT_COLOR_OUTPUT_CORRECTION, k.iOutput);
      Run();
      EXPECT_EQ(Option(DM::FEAT_DISPLAY_COLOR_CORRECTION), k.iAdjustment);
      EXPECT_EQ(Specified(DM::FEAT_DISPLAY_COLOR_CORRECTION), k.iAdjustment != 5001);
    }
  }
}

TEST_F(RenBaseColorTest, ColourManagementBecomesAutomaticWhereOffered) {
  UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;");
  Model();
  // Colour is not refused and no output correction is set, so neither the clearing of the first
  // test nor the custom-output exception applies.
  SetOption(DM::FEAT_DISPLAY_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
  PresetColorManagement();
  Run();
  EXPECT_EQ(Option(DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
  EXPECT_EQ(Option(DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
  EXPECT_FALSE(Specified(DM::FEAT_RENDERING_INTENT_GRAPHICS))
      << "no automatic among its values: cleared, not set";
  EXPECT_EQ(Option(DM::FEAT_EMBEDDED_PROFILES), DM::VAL_EMBEDDED_PROFILES_AUTOMATIC);
}

TEST_F(RenBaseColorTest, OnFennickOrWithACustomOutputCorrectionColourManagementStays) {
  // Each case has one reason for leaving the settings alone: the first has family F with an output
  // correction that is not custom, the second a custom output correction with family Q, which
  // otherwise turns the settings automatic.
  const struct {
    const char16_t* pszProduct;
    int32_t iOutput;
  } kCases[] = {
      {u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1.0;", 6020},
      {u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;", DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszProduct));
    UseProduct(k.pszProduct);
    Model();
    SetOption(DM::FEAT_DISPLAY_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
    SetOption(DM::FEAT_COLOR_OUTPUT_CORRECTION, k.iOutput);
    PresetColorManagement();
    Run();
    // The numbers are those of the presets: 6020 for the RGB images and 9515 for
    // VAL_EMBEDDED_PROFILES_ALWAYS_USE. Automatic is offered for both, so finding them unchanged
    // shows that the rule was skipped, not that it had nothing to set.
    EXPECT_EQ(Option(DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES), 6020);
    EXPECT_EQ(Option(DM::FEAT_RENDERING_INTENT_GRAPHICS), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_VCD_10);
    EXPECT_EQ(Option(DM::FEAT_EMBEDDED_PROFILES), 9515);
  }
}

TEST_F(RenBaseColorTest, AutomaticAmongSupportedValuesOfColourSettingsAndEmbeddedProfiles) {
  // No option is set before the queries: the answer depends on the values a setting supports, not
  // on the one it holds. Embedded profiles have an automatic value of their own, distinct from
  // that of the RGB settings, and both must be recognised.
  Model();
  EXPECT_TRUE(
      m_oRen.IsAutomaticAmongSupportedValues(SettingIdentifier(DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES)));
  EXPECT_TRUE(m_oRen.IsAutomaticAmongSupportedValues(SettingIdentifier(DM::FEAT_EMBEDDED_PROFILES)));
  EXPECT_FALSE(m_oRen.IsAutomaticAmongSupportedValues(SettingIdentifier(DM::FEAT_RENDERING_INTENT_GRAPHICS)));
  EXPECT_FALSE(m_oRen.IsAutomaticAmongSupportedValues(SettingIdentifier(DataModelIds::FEAT_UNDEFINED_SOURCE_GRAY_IMAGES))) << "no values at all";
}

}  // namespace rencolortest
