// The layout group of the generation pass: tray, colorant sets, tab shift,
// gloss, cover-media names, pad size, media description, the effective
// orientation and what follows from it, staple and punch positions, the
// Z-fold rotation, and the trimmer and profile rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "Dimension.h"
#include "Number.h"
#include "RenBaseRulesTestSupport.h"

namespace DM = DataModelIds;

namespace renlayouttest {

using namespace renrulestest;

constexpr int32_t kBindingEdge = 840;
constexpr int32_t kF20 = 6254, kF21 = 6255, kF22 = 6256, kF28 = 6258, kF29 = 6259, kF31 = 6261, kF90 = 6270,
                  kF93 = 6266, kF1011 = 6273, kF259 = 11257, kF260 = 11258;

LONG Tenths(const Dimension& kro) { return kro.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999); }

class RenBaseLayoutTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_FINISHINGS)),
                    {kF20, kF21, kF22, kF28, kF29, kF31, kF90, kF93, kF1011, DM::VAL_FIN_1_STAPLE_BR, DM::VAL_FIN_4_STAPLE_L,
                     DM::VAL_FIN_4_STAPLE_T, DM::VAL_FIN_4_STAPLE_B, DM::VAL_FINISHINGS_94, DM::VAL_FINISHINGS_96, kF259, kF260});
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_PAGE_LAYOUT)),
                    {DM::VAL_PAGE_LAYOUT_1_UP, DM::VAL_PAGE_LAYOUT_2_UP, DM::VAL_PAGE_LAYOUT_6_UP});
    m_oSource.Support(SettingIdentifier(F(DM::FEAT_BOOKLET)));
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_DOCUMENT_READING_ORIENTATION)),
                    {DM::VAL_DOCUMENT_READING_ORIENTATION_PORTRAIT, DM::VAL_DOCUMENT_READING_ORIENTATION_LANDSCAPE});
    UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;");
    m_fWithMsFeatureManager = true;
    DEVMODEW& roDm = *m_oPublic.Get();
    roDm.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    roDm.dmPaperSize = 9;  // A4
  }
  void Orientation(SHORT sOrientation) { m_oPublic.Get()->dmOrientation = sOrientation; }
  std::vector<int32_t> Finish(std::initializer_list<int32_t> kValues) {
    Model();
    SetValues(DM::FEAT_FINISHINGS, kValues);
    m_oRen.ApplyOrientationAndFinishingRules(State());
    return Values(DM::FEAT_FINISHINGS);
  }
};

TEST_F(RenBaseLayoutTest, ALandscapeStapleMovesToTheBottomLeftOnlyWithABindingEdge) {
  const struct {
    SHORT sOrientation;
    int32_t iEdge;  // 5001: absent
    int32_t iValue, iExpected;
  } kCases[] = {
      {2, 9842, kF20, kF21}, {2, 5001, kF20, kF20},    {1, 9842, kF20, kF20},
      {2, 9842, kF259, kF260}, {2, 5001, kF259, kF259},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.sOrientation << " " << k.iEdge << " " << k.iValue);
    Orientation(k.sOrientation);
    m_oPrivateList = AttributeBytesIndexedList();
    if (k.iEdge != 5001) PrivateOption(kBindingEdge, k.iEdge);
    EXPECT_EQ(Finish({k.iValue}), std::vector<int32_t>({k.iExpected}));
    EXPECT_EQ(m_oState.eEffectiveOrientation, k.sOrientation == 1 ? DataModelIds::VAL_MS_ORIENTATION_PORTRAIT : DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE);
  }
}

TEST_F(RenBaseLayoutTest, APunchKeepsItsValueAndAddsItsPosition) {
  Orientation(1);
  EXPECT_EQ(Finish({kF20, kF90}), std::vector<int32_t>({kF20, kF90, kF93}));
}

TEST_F(RenBaseLayoutTest, WithoutTheJobTicketOrWithAProductionFinisherThePositionsStay) {
  Orientation(2);
  PrivateOption(kBindingEdge, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE);
  for (const char16_t* psz : {u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;"
                                                                    u"SUPPORTSPRODUCTIONFINISHER=YES;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    UseProduct(psz);
    EXPECT_EQ(Finish({kF20, kF90}), std::vector<int32_t>({kF20, kF90}));
  }
}

TEST_F(RenBaseLayoutTest, AZFoldHalfSheetTurnsThePositionsOfAShortEdgeFedSheet) {
  UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;SEFPRODUCT=YES;");
  Orientation(1);
  EXPECT_EQ(Finish({kF20, kF29, kF1011}), std::vector<int32_t>({kF22, kF29, kF1011}));
  EXPECT_EQ(recordedreports::CountReports(
                u"Staple selection for portrait top or bottom should not be available for selection for Z Fold Half "
                u"Sheet!"),
            1u);
  // Landscape: "28" becomes "31"; without Z-fold nothing turns.
  Orientation(2);
  EXPECT_EQ(Finish({kF28, kF1011}), std::vector<int32_t>({kF31, kF1011}));
  EXPECT_EQ(Finish({kF22}), std::vector<int32_t>({kF22}));
  // A long-edge-fed sheet does not turn.
  UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;");
  Orientation(1);
  EXPECT_EQ(Finish({kF20, kF1011}), std::vector<int32_t>({kF20, kF1011}));
}

TEST_F(RenBaseLayoutTest, TwoUpTurnsTheEffectiveOrientationAndTheReadingOrientation) {
  const struct {
    SHORT sOrientation;
    int32_t iLayout;
    int32_t iOrientation, iReading;
  } kCases[] = {{1, 7240, 5010, 10208}, {1, 7241, 5011, 10209}, {2, 7240, 5011, 10209}, {2, 7241, 5010, 10208}};
  for (ULONGLONG ullPdl : {ULONGLONG(0x200), ULONGLONG(0x400)}) {
    for (const auto& k : kCases) {
      SCOPED_TRACE(testing::Message() << std::hex << ullPdl << std::dec << " " << k.sOrientation << " " << k.iLayout);
      m_ullPdl = ullPdl;
      Orientation(k.sOrientation);
      Model();
      SetOption(DM::FEAT_PAGE_LAYOUT, k.iLayout);
      m_oRen.ApplyOrientationAndFinishingRules(State());
      EXPECT_EQ(m_oState.eEffectiveOrientation, V(k.iOrientation));
      EXPECT_EQ(Option(DM::FEAT_DOCUMENT_READING_ORIENTATION), k.iReading);
    }
  }
}

// The model's orientation and sides, whatever the DEVMODE's public fields say
// (an application's DEVMODE at a reset), for PCL and PostScript jobs: the
// step reads the fields only for a setting the model leaves open, and writes
// none of them into the model.
TEST_F(RenBaseLayoutTest, TheOrientationAndTheSidesAreTheModelsWhateverTheDevmodeSays) {
  m_oSource.Offer(SettingIdentifier(DM::FEAT_MS_ORIENTATION), {DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_MS_ORIENTATION_LANDSCAPE});
  m_oSource.Offer(SettingIdentifier(DM::FEAT_SIDES),
                  {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE});
  const struct {
    SHORT sOrientation, sDuplex;
    int32_t iOrientation;  // the model's, VAL_UNSPECIFIED for none
    int32_t iExpected;
  } kCases[] = {{1, 1, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_MS_ORIENTATION_LANDSCAPE},
                {2, 2, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_MS_ORIENTATION_PORTRAIT},
                {2, 1, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_MS_ORIENTATION_LANDSCAPE},
                {1, 2, DM::VAL_UNSPECIFIED, DM::VAL_MS_ORIENTATION_PORTRAIT},
                {2, 1, DM::VAL_UNSPECIFIED, DM::VAL_MS_ORIENTATION_LANDSCAPE}};
  for (const ULONGLONG kullPdl : {0x400ull, 0x200ull}) {
    for (const auto& k : kCases) {
      SCOPED_TRACE(testing::Message() << std::hex << kullPdl << std::dec << " " << k.sOrientation << " " << k.sDuplex
                                      << " " << k.iOrientation);
      m_ullPdl = kullPdl;
      Orientation(k.sOrientation);
      m_oPublic.Get()->dmDuplex = k.sDuplex;
      m_oPublic.Get()->dmFields |= DM_DUPLEX;
      Model();
      if (k.iOrientation != DM::VAL_UNSPECIFIED) SetOption(DM::FEAT_MS_ORIENTATION, k.iOrientation);
      SetOption(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
      m_oRen.ApplyOrientationAndFinishingRules(State());
      EXPECT_EQ(m_oState.eEffectiveOrientation, V(k.iExpected));
      EXPECT_EQ(Option(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    }
  }
}

TEST_F(RenBaseLayoutTest, WithoutHonouredOutputSizeTheTicketTakesTheDevmodesPaper) {
  m_oSource.Support(SettingIdentifier(DataModelIds::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL));
  m_oSource.Support(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION}));
  m_oSource.Support(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION}));
  m_oPublic.Get()->dmPaperWidth = 2159;
  m_oPublic.Get()->dmPaperLength = 2794;
  Model();
  m_oRen.ApplyOrientationAndFinishingRules(State());
  Dimension oX, oY;
  ASSERT_TRUE(
      m_apoModel->GetDimensionFeature(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION}))
          .GetValue(oX, DM::E_UNSUPPORTED_OK));
  ASSERT_TRUE(
      m_apoModel->GetDimensionFeature(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION}))
          .GetValue(oY, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(Tenths(oX), 2159);
  EXPECT_EQ(Tenths(oY), 2794);
  EXPECT_TRUE(Specified(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE})));
}

TEST_F(RenBaseLayoutTest, PerfectBindingDropsTheAdjustmentsItsTrimControlExcludes) {
  const SettingIdentifier koBinding = Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING});
  m_oSource.Offer(
      Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_TRIM_CONTROL}),
      {DM::VAL_PERFECT_BIND_TRIM_CONTROL_FACE, DM::VAL_PERFECT_BIND_TRIM_CONTROL_FULL_BLEED});
  for (int32_t i : {1035, 1036, 1037, 1038})
    m_oSource.Support(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, i}));
  for (int32_t iControl : {10316, 10317}) {
    SCOPED_TRACE(iControl);
    Model();
    SetOption(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_TRIM_CONTROL}),
              iControl);
    for (int32_t i : {1035, 1036, 1037, 1038})
      m_apoModel->GetDimensionFeature(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, i}))
          .SetValue(Dimension(5.0, Dimension::UNITS_MMS));
    m_oRen.ApplyOrientationAndFinishingRules(State());
    const bool kfFace = iControl == 10316;
    EXPECT_EQ(Specified(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                              DM::FEAT_PERFECT_BIND_TRIM_VERTICAL_ADJUST})),
              !kfFace);
    EXPECT_EQ(Specified(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                              DM::FEAT_PERFECT_BIND_TOP_SQUARE_ADJUST})),
              !kfFace);
    EXPECT_EQ(Specified(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                              DM::FEAT_PERFECT_BIND_BOTTOM_SQUARE_ADJUST})),
              !kfFace);
    EXPECT_EQ(Specified(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                              DM::FEAT_PERFECT_BIND_FACE_EDGE_SQUARE_ADJUST})),
              kfFace);
  }
}

TEST_F(RenBaseLayoutTest, ATopAndBottomBookletTrimMovesIntoTheTrimmingAndDropsTheFinishings) {
  m_oSource.Support(
      Path({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_TWO_SIDED_TRIMMER_ACTUAL}));
  m_oSource.Offer(
      Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM}),
      {DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM});
  m_oSource.Support(
      Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_UI_BOOKLET_TRIM_HEIGHT}));
  m_oSource.Support(
      Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_UI_BOOKLET_TRIM_POSITION}));
  m_oSource.Support(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_FINAL_HEIGHT}));
  m_oSource.Support(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_POSITION_OFFSET}));
  Model();
  SetValues(DM::FEAT_FINISHINGS, {kF20});
  SetOption(
      Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM}),
      DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM);
  m_apoModel
      ->GetDimensionFeature(
          Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_UI_BOOKLET_TRIM_HEIGHT}))
      .SetValue(Dimension(200.0, Dimension::UNITS_MMS));
  m_apoModel
      ->GetDimensionFeature(
          Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_UI_BOOKLET_TRIM_POSITION}))
      .SetValue(Dimension(3.0, Dimension::UNITS_MMS));
  m_oRen.ApplyOrientationAndFinishingRules(State());
  Dimension oHeight, oOffset;
  ASSERT_TRUE(m_apoModel
                  ->GetDimensionFeature(
                      Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_FINAL_HEIGHT}))
                  .GetValue(oHeight, DM::E_UNSUPPORTED_OK));
  ASSERT_TRUE(m_apoModel
                  ->GetDimensionFeature(
                      Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_POSITION_OFFSET}))
                  .GetValue(oOffset, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(Tenths(oHeight), 2000);
  EXPECT_EQ(Tenths(oOffset), 30);
  EXPECT_FALSE(Specified(DM::FEAT_FINISHINGS));
}

TEST_F(RenBaseLayoutTest, ASquareFoldTrimmerDropsTheFinishingsOfAShapedBooklet) {
  m_oSource.Support(
      Path({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL}));
  m_oSource.Support(Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_TRIM_WIDTH}));
  for (bool fWidth : {false, true}) {
    SCOPED_TRACE(fWidth);
    Model();
    SetValues(DM::FEAT_FINISHINGS, {kF20});
    if (fWidth)
      m_apoModel
          ->GetDimensionFeature(
              Path({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_TRIM_WIDTH}))
          .SetValue(Dimension(5.0, Dimension::UNITS_MMS));
    m_oRen.ApplyOrientationAndFinishingRules(State());
    EXPECT_EQ(Specified(DM::FEAT_FINISHINGS), !fWidth);
  }
}

TEST_F(RenBaseLayoutTest, AFiveColorantNormalSetIsCutToFour) {
  m_oSource.Offer(Path({DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_SET_NAME}), {DM::VAL_COLORANT_SET_NAME_NORMAL});
  m_oSource.Offer(Path({DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL, DM::FEAT_COLORANT_NAME}),
                  {DM::VAL_COLORANT_NAME_ORANGE, DM::VAL_COLORANT_NAME_BLUE, DM::VAL_COLORANT_NAME_GREEN});
  for (unsigned int uiColorants : {5u, 4u, 6u}) {
    SCOPED_TRACE(uiColorants);
    Model();
    SetOption(Path({DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_SET_NAME}), DM::VAL_COLORANT_SET_NAME_NORMAL);
    ListOfValuesRef oColorants =
        m_apoModel->GetListOfValues(Path({DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL}));
    for (unsigned int i = 0; i < uiColorants; ++i)
      oColorants.CreateListOfFeatures().GetOptionFeature(FeatureId(DataModelIds::FEAT_COLORANT_NAME)).SetValue(ValueId(DataModelIds::VAL_COLORANT_NAME_ORANGE), true, false);
    ASSERT_EQ(oColorants.GetNumItems(), uiColorants);
    m_oRen.ApplyTrayColorantAndTabShiftRules(State());
    EXPECT_EQ(
        m_apoModel->GetListOfValues(Path({DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL})).GetNumItems(),
        uiColorants == 5 ? 4u : uiColorants);
  }
}

TEST_F(RenBaseLayoutTest, TheTrayGroupSendsAnAutomaticTrayUnspecified) {
  m_oSource.Offer(Path({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY}), {DM::VAL_MEDIA_AUTOMATIC, 7166});
  for (const char16_t* psz : {u"FAMPATH=QTR1;", u"FAMPATH=QXX1;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    UseProduct(psz);
    Model();
    SetOption(Path({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY}), DM::VAL_MEDIA_AUTOMATIC);
    m_oRen.ApplyTrayColorantAndTabShiftRules(State());
    EXPECT_EQ(Option(Path({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY})), psz[9] == u'T' ? 5001 : 7165);
  }
}

TEST_F(RenBaseLayoutTest, ThePageOverrideTabShiftFillsAnEmptyJobShift) {
  m_oSource.Support(SettingIdentifier(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT));
  m_oSource.Support(Path({DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT}));
  const struct {
    double dJob, dPage, dExpected;
  } kCases[] = {{0.0, 4.0, 4.0}, {2.0, 4.0, 2.0}, {0.0, 0.0, 0.0}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.dJob << " " << k.dPage);
    Model();
    m_apoModel->GetDimensionFeature(SettingIdentifier(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT)).SetValue(Dimension(k.dJob, Dimension::UNITS_MMS));
    m_apoModel->GetListOfValues(SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION))
        .CreateListOfFeatures()
        .GetDimensionFeature(FeatureId(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT))
        .SetValue(Dimension(k.dPage, Dimension::UNITS_MMS));
    m_oRen.ApplyTrayColorantAndTabShiftRules(State());
    Dimension oJob;
    m_apoModel->GetDimensionFeature(SettingIdentifier(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT)).GetValue(oJob, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(Tenths(oJob), LONG(k.dExpected * 10));
  }
}

TEST_F(RenBaseLayoutTest, TheCoverMediaGroupNamesItsCoverAndInsertMedia) {
  m_oSource.Offer(SettingIdentifier(DataModelIds::FEAT_COVER_OPTIONS),
                  {DM::VAL_COVER_OPTIONS_FRONT_ONLY, DM::VAL_COVER_OPTIONS_BACK_ONLY, DM::VAL_COVER_OPTIONS_BOTH_SAME,
                   DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT});
  m_oSource.Offer(Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
                  {DM::VAL_MEDIA_TYPE_CARDSTOCK, DM::VAL_MEDIA_TYPE_LABELS});
  m_oSource.Offer(Path({DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
                  {DM::VAL_MEDIA_TYPE_CARDSTOCK, DM::VAL_MEDIA_TYPE_LABELS});
  m_oSource.Offer(Path({DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
                  {DM::VAL_MEDIA_TYPE_CARDSTOCK, DM::VAL_MEDIA_TYPE_LABELS});
  for (const char16_t* psz : {u"FAMPATH=QCM1;", u"FAMPATH=QXX1;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    const bool kfGroup = psz[10] == u'M';
    UseProduct(psz);
    Model();
    SetOption(DM::FEAT_COVER_OPTIONS, DM::VAL_COVER_OPTIONS_FRONT_ONLY);  // front cover only
    SetOption(Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}), DM::VAL_MEDIA_TYPE_CARDSTOCK);
    SetOption(Path({DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}), DM::VAL_MEDIA_TYPE_CARDSTOCK);
    m_apoModel->GetListOfValues(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT))
        .CreateListOfFeatures()
        .GetOptionFeatureFromContext(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}))
        .SetValue(ValueId(DataModelIds::VAL_MEDIA_TYPE_LABELS), true, false);
    m_oRen.ApplyCoverPadAndMediaDescriptionRules(State());
    const auto kName = [this](const SettingIdentifier& kro) {
      return std::u16string(m_apoModel->GetOptionFeature(kro).GetValue().GetValueName().GetLpcwstr());
    };
    EXPECT_EQ(kName(Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})),
              kfGroup ? u"thick2" : u"cardstock");
    EXPECT_EQ(kName(Path({DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})), u"cardstock")
        << "no back cover";
    SettingIdentifier oInsert(DataModelIds::FEAT_PAGE_INSERT, 0u, F(DM::FEAT_MEDIA_COL));
    oInsert.PushFeature(DataModelIds::FEAT_MEDIA_TYPE);
    EXPECT_EQ(kName(oInsert), kfGroup ? u"label1" : u"labels");
  }
}

TEST_F(RenBaseLayoutTest, TheMediaDescriptionTakesTheMediaKeyOutsideItsExceptionGroup) {
  m_oSource.Support(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_DESCRIPTION}));
  m_oSource.Offer(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY}), {DM::VAL_MEDIA_AUTOMATIC});
  for (const char16_t* psz : {u"FAMPATH=QXX1;", u"FAMPATH=QMD2;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    UseProduct(psz);
    Model();
    SetOption(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY}), DM::VAL_MEDIA_AUTOMATIC);
    m_oRen.ApplyCoverPadAndMediaDescriptionRules(State());
    const bool kfException = psz[9] == u'M';
    EXPECT_EQ(Specified(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_DESCRIPTION})), !kfException);
    if (!kfException) {
      EXPECT_EQ(
          std::u16string(m_apoModel->GetOptionFeature(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_DESCRIPTION}))
                             .GetValue()
                             .GetValueName()
                             .GetLpcwstr()),
          u"automatic");
    }
  }
}

TEST_F(RenBaseLayoutTest, TheCoverMediaNamesAreThirtyEightDistinctPairs) {
  EXPECT_EQ(std::u16string(RenBase::ConvertMediaTypeToNameValue(DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK).GetLpcwstr()), u"thick2");
  EXPECT_EQ(std::u16string(RenBase::ConvertMediaTypeToNameValue(DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_PRINTED_S1).GetLpcwstr()), u"preprinted_thick2_s1");
  EXPECT_TRUE(RenBase::ConvertMediaTypeToNameValue(DataModelIds::VAL_MEDIA_TYPE_STATIONERY).IsEmpty()) << "plain paper has no name of its own";
  int iNamed = 0;
  std::vector<std::u16string> vNames;
  for (int32_t i = 6800; i < 10500; ++i) {
    const CXString kcs = RenBase::ConvertMediaTypeToNameValue(V(i));
    if (kcs.IsEmpty()) continue;
    ++iNamed;
    vNames.emplace_back(kcs.GetLpcwstr());
  }
  EXPECT_EQ(iNamed, 38);
  std::sort(vNames.begin(), vNames.end());
  EXPECT_EQ(std::adjacent_find(vNames.begin(), vNames.end()), vNames.end());
}

TEST_F(RenBaseLayoutTest, AFennickColourProductFloodsAnUnsetGlossScope) {
  m_oSource.Offer(Path({DM::FEAT_OUTPUT_GLOSS_COL, DM::FEAT_OUTPUT_GLOSS_SCOPE}),
                  {DM::VAL_OUTPUT_GLOSS_SCOPE_FULL_PAGE_FLOOD, DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES});
  for (const char16_t* psz : {u"FAMPATH=QXX1;CONTROLLERFAMILY=F;COLORCAPABLE=Color;",
                              u"FAMPATH=QXX1;CONTROLLERFAMILY=F;COLORCAPABLE=Monochrome;",
                              u"FAMPATH=QXX1;CONTROLLERFAMILY=T;COLORCAPABLE=Color;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    UseProduct(psz);
    Model();
    m_oRen.ApplyGlossRule(State());
    const bool kfFlood = std::u16string(psz).find(u"=F;COLORCAPABLE=Color") != std::u16string::npos;
    EXPECT_EQ(Option(Path({DM::FEAT_OUTPUT_GLOSS_COL, DM::FEAT_OUTPUT_GLOSS_SCOPE})), kfFlood ? 10173 : 5001);
  }
}

}  // namespace renlayouttest
