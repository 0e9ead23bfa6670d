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

constexpr int32_t kColorEffects = 115, kOutputCorrection = 143, kEmbeddedProfiles = 671, kAdjustmentSet = 673,
                  kSync = 972;
constexpr int32_t kEffectsMonochrome = 5971, kEffectsColor = 5970, kMonochrome = 6018, kAutomatic = 6019,
                  kPanel = 6081, kCustom = 6087, kEmbeddedAutomatic = 9517, kSyncOn = 10301;
// Two settings with "automatic" among their values, one without.
constexpr int32_t kRgbImages = 123, kRgbText = 125, kIntentGraphics = 137;
constexpr int32_t kIntentPerceptual = 6030;

class RenBaseColorTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_oSource.Offer(SettingIdentifier(F(kAdjustmentSet)), {kMonochrome, kAutomatic, kCustom, 6020});
    m_oSource.Offer(SettingIdentifier(F(kOutputCorrection)), {kMonochrome, kCustom, kPanel, 6020});
    m_oSource.Offer(SettingIdentifier(F(kColorEffects)), {kEffectsColor, kEffectsMonochrome});
    m_oSource.Offer(SettingIdentifier(F(kRgbImages)), {kAutomatic, 6020});
    m_oSource.Offer(SettingIdentifier(F(kRgbText)), {kAutomatic, 6020});
    m_oSource.Offer(SettingIdentifier(F(kIntentGraphics)), {kIntentPerceptual});
    m_oSource.Offer(SettingIdentifier(F(kEmbeddedProfiles)), {kEmbeddedAutomatic, 9515});
  }
  void RefuseColour() {
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_KVND_DEVICE_BLACK_AND_WHITE_ONLY), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_BLACK_AND_WHITE_ONLY_ENABLED)));
    SaveDeviceSettings(oDevice);
  }
  // The colour-management settings, given values other than automatic.
  void PresetColorManagement() {
    SetOption(kRgbImages, 6020);
    SetOption(kRgbText, 6020);
    SetOption(kIntentGraphics, kIntentPerceptual);
    SetOption(kEmbeddedProfiles, 9515);
  }
  void Run() {
    State();
    m_oRen.ApplyJobColorRules(m_hPrinter, m_oPublic.Get(), *m_apoPrivate, m_apoProduct.get(), CXString(u"Doc"));
  }
  void ExpectColorManagementCleared() {
    for (int32_t i : {kRgbImages, kRgbText, kIntentGraphics, kEmbeddedProfiles}) {
      SCOPED_TRACE(i);
      EXPECT_FALSE(Specified(i));
    }
  }
};

TEST_F(RenBaseColorTest, ColourRefusedAtLevelOneWithoutSyncEndsInMonochromeEffects) {
  RefuseColour();
  const struct {
    const char16_t* pszProduct;
    int32_t iAdjustment;
  } kCases[] = {
      {u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", kAutomatic},
      {u"FAMPATH=QMA1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", kMonochrome},  // the listed product
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszProduct));
    UseProduct(k.pszProduct);
    Model();
    SetOption(kAdjustmentSet, kAutomatic);
    PresetColorManagement();
    Run();
    EXPECT_EQ(Option(kColorEffects), kEffectsMonochrome);
    EXPECT_EQ(Option(kAdjustmentSet), k.iAdjustment);
    ExpectColorManagementCleared();
  }
}

// Whether the job prints in colour follows the colour mode the model holds,
// whatever the DEVMODE's dmColor says; dmColor only where the model holds none.
TEST_F(RenBaseColorTest, TheModelsColourModeDecidesWhateverDmColorSays) {
  m_oSource.Offer(SettingIdentifier(DM::FEAT_KVND_MS_COLOR_MODE), {kEffectsColor, kEffectsMonochrome});
  UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;");
  const struct {
    SHORT sDmColor;
    int32_t iModel;  // 5001 for none
    bool fMonochrome;
  } kCases[] = {{1, kEffectsColor, false}, {2, kEffectsMonochrome, true}, {1, 5001, true}, {2, 5001, false}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.sDmColor << " " << k.iModel);
    m_oPublic.Get()->dmColor = k.sDmColor;
    m_oPublic.Get()->dmFields |= DM_COLOR;
    Model();
    if (k.iModel != 5001) SetOption(DM::FEAT_KVND_MS_COLOR_MODE, k.iModel);
    SetOption(kAdjustmentSet, kAutomatic);
    SetOption(kColorEffects, kEffectsColor);
    Run();
    EXPECT_EQ(Option(kColorEffects), k.fMonochrome ? kEffectsMonochrome : kEffectsColor);
  }
}

TEST_F(RenBaseColorTest, AModelWithoutTheAdjustmentSetIsLeftAlone) {
  RefuseColour();
  m_oSource.Clear();
  m_oSource.Offer(SettingIdentifier(F(kColorEffects)), {kEffectsColor, kEffectsMonochrome});
  m_oSource.Offer(SettingIdentifier(F(kRgbImages)), {kAutomatic, 6020});
  UseProduct(u"FAMPATH=QXX1;VTKQ_SUPPORT=1.0;");
  Model();
  SetOption(kColorEffects, kEffectsColor);
  SetOption(kRgbImages, 6020);
  Run();
  EXPECT_EQ(Option(kColorEffects), kEffectsColor);
  EXPECT_EQ(Option(kRgbImages), 6020);
}

TEST_F(RenBaseColorTest, WithSyncOrBelowLevelOneAMonochromeSetBecomesAutomaticExceptOnTarvos) {
  const struct {
    const char* pszCase;
    const char16_t* pszProduct;
    bool fSync;
    int32_t iAdjustment;
  } kCases[] = {
      {"sync on tarvos", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", true, kMonochrome},
      {"sync on quillon", u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;", true, kAutomatic},
      {"below level 1", u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=0.5;", false, kAutomatic},
      {"below level 1 on tarvos", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", false, kMonochrome},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    UseProduct(k.pszProduct);
    m_oPrivateList = AttributeBytesIndexedList();
    if (k.fSync) PrivateOption(kSync, kSyncOn);
    Model();
    SetOption(kAdjustmentSet, kMonochrome);
    SetOption(kColorEffects, kEffectsColor);
    Run();
    EXPECT_EQ(Option(kAdjustmentSet), k.iAdjustment);
    EXPECT_EQ(Option(kColorEffects), kEffectsColor) << "only level 1 without sync turns the effects";
  }
}

TEST_F(RenBaseColorTest, ACustomCorrectionTakesTheOutputCorrectionUnlessThatIsCustomOrThePanel) {
  const struct {
    int32_t iOutput;
    int32_t iAdjustment;
  } kCases[] = {{kCustom, 5001}, {kPanel, 5001}, {6020, 6020}};
  for (const char16_t* pszProduct :
       {u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;", u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;"}) {
    for (const auto& k : kCases) {
      SCOPED_TRACE(testing::Message() << recordedreports::Narrow(pszProduct) << " " << k.iOutput);
      UseProduct(pszProduct);
      Model();
      SetOption(kAdjustmentSet, kCustom);
      SetOption(kOutputCorrection, k.iOutput);
      Run();
      EXPECT_EQ(Option(kAdjustmentSet), k.iAdjustment);
      EXPECT_EQ(Specified(kAdjustmentSet), k.iAdjustment != 5001);
    }
  }
}

TEST_F(RenBaseColorTest, ColourManagementBecomesAutomaticWhereOffered) {
  UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;");
  Model();
  SetOption(kAdjustmentSet, kAutomatic);
  PresetColorManagement();
  Run();
  EXPECT_EQ(Option(kRgbImages), kAutomatic);
  EXPECT_EQ(Option(kRgbText), kAutomatic);
  EXPECT_FALSE(Specified(kIntentGraphics)) << "no automatic among its values: cleared, not set";
  EXPECT_EQ(Option(kEmbeddedProfiles), kEmbeddedAutomatic);
}

TEST_F(RenBaseColorTest, OnFennickOrWithACustomOutputCorrectionColourManagementStays) {
  const struct {
    const char16_t* pszProduct;
    int32_t iOutput;
  } kCases[] = {
      {u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1.0;", 6020},
      {u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;VTKQ_SUPPORT=1.0;", kCustom},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszProduct));
    UseProduct(k.pszProduct);
    Model();
    SetOption(kAdjustmentSet, kAutomatic);
    SetOption(kOutputCorrection, k.iOutput);
    PresetColorManagement();
    Run();
    EXPECT_EQ(Option(kRgbImages), 6020);
    EXPECT_EQ(Option(kIntentGraphics), kIntentPerceptual);
    EXPECT_EQ(Option(kEmbeddedProfiles), 9515);
  }
}

TEST_F(RenBaseColorTest, AutomaticAmongSupportedValuesOfColourSettingsAndEmbeddedProfiles) {
  Model();
  EXPECT_TRUE(m_oRen.IsAutomaticAmongSupportedValues(SettingIdentifier(F(kRgbImages))));
  EXPECT_TRUE(m_oRen.IsAutomaticAmongSupportedValues(SettingIdentifier(F(kEmbeddedProfiles))));
  EXPECT_FALSE(m_oRen.IsAutomaticAmongSupportedValues(SettingIdentifier(F(kIntentGraphics))));
  EXPECT_FALSE(m_oRen.IsAutomaticAmongSupportedValues(SettingIdentifier(DataModelIds::FEAT_UNDEFINED_SOURCE_GRAY_IMAGES))) << "no values at all";
}

}  // namespace rencolortest
