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

constexpr int32_t kFinishings = 144, kMediaCol = 210, kPageLayout = 215, kBooklet = 216, kBindingEdge = 840,
                  kReadingOrientation = 934;
constexpr int32_t kF20 = 6254, kF21 = 6255, kF22 = 6256, kF28 = 6258, kF29 = 6259, kF31 = 6261, kF90 = 6270,
                  kF93 = 6266, kF1011 = 6273, kF259 = 11257, kF260 = 11258;

LONG Tenths(const Dimension& kro) { return kro.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999); }

class RenBaseLayoutTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_oSource.Offer(SettingIdentifier(F(kFinishings)), {kF20, kF21, kF22, kF28, kF29, kF31, kF90, kF93, kF1011,
                                                        6257, 6291, 6292, 6294, 6267, 6268, kF259, kF260});
    m_oSource.Offer(SettingIdentifier(F(kPageLayout)), {7240, 7241, 7243});
    m_oSource.Support(SettingIdentifier(F(kBooklet)));
    m_oSource.Offer(SettingIdentifier(F(kReadingOrientation)), {10208, 10209});
    UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;");
    m_fWithMsFeatureManager = true;
    DEVMODEW& roDm = *m_oPublic.Get();
    roDm.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    roDm.dmPaperSize = 9;  // A4
  }
  void Orientation(SHORT sOrientation) { m_oPublic.Get()->dmOrientation = sOrientation; }
  std::vector<int32_t> Finish(std::initializer_list<int32_t> kValues) {
    Model();
    SetValues(kFinishings, kValues);
    m_oRen.ApplyOrientationAndFinishingRules(State());
    return Values(kFinishings);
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
    EXPECT_EQ(m_oState.eEffectiveOrientation, k.sOrientation == 1 ? DataModelIds::VAL_MS_PORTRAIT : DataModelIds::VAL_MS_LANDSCAPE);
  }
}

TEST_F(RenBaseLayoutTest, APunchKeepsItsValueAndAddsItsPosition) {
  Orientation(1);
  EXPECT_EQ(Finish({kF20, kF90}), std::vector<int32_t>({kF20, kF90, kF93}));
}

TEST_F(RenBaseLayoutTest, WithoutTheJobTicketOrWithAProductionFinisherThePositionsStay) {
  Orientation(2);
  PrivateOption(kBindingEdge, 9842);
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
      SetOption(kPageLayout, k.iLayout);
      m_oRen.ApplyOrientationAndFinishingRules(State());
      EXPECT_EQ(m_oState.eEffectiveOrientation, V(k.iOrientation));
      EXPECT_EQ(Option(kReadingOrientation), k.iReading);
    }
  }
}

// The model's orientation and sides, whatever the DEVMODE's public fields say
// (an application's DEVMODE at a reset), for PCL and PostScript jobs: the
// step reads the fields only for a setting the model leaves open, and writes
// none of them into the model.
TEST_F(RenBaseLayoutTest, TheOrientationAndTheSidesAreTheModelsWhateverTheDevmodeSays) {
  m_oSource.Offer(SettingIdentifier(DM::FEAT_KVND_MS_ORIENTATION), {DM::VAL_MS_PORTRAIT, DM::VAL_MS_LANDSCAPE});
  m_oSource.Offer(SettingIdentifier(DM::FEAT_SIDES),
                  {DM::VAL_ONE_SIDED_5420, DM::VAL_TWO_SIDED_LONG_EDGE, DM::VAL_TWO_SIDED_SHORT_EDGE});
  const struct {
    SHORT sOrientation, sDuplex;
    int32_t iOrientation;  // the model's, VAL_UNSPECIFIED for none
    int32_t iExpected;
  } kCases[] = {{1, 1, DM::VAL_MS_LANDSCAPE, DM::VAL_MS_LANDSCAPE},
                {2, 2, DM::VAL_MS_PORTRAIT, DM::VAL_MS_PORTRAIT},
                {2, 1, DM::VAL_MS_LANDSCAPE, DM::VAL_MS_LANDSCAPE},
                {1, 2, DM::VAL_UNSPECIFIED, DM::VAL_MS_PORTRAIT},
                {2, 1, DM::VAL_UNSPECIFIED, DM::VAL_MS_LANDSCAPE}};
  for (const ULONGLONG kullPdl : {0x400ull, 0x200ull}) {
    for (const auto& k : kCases) {
      SCOPED_TRACE(testing::Message() << std::hex << kullPdl << std::dec << " " << k.sOrientation << " " << k.sDuplex
                                      << " " << k.iOrientation);
      m_ullPdl = kullPdl;
      Orientation(k.sOrientation);
      m_oPublic.Get()->dmDuplex = k.sDuplex;
      m_oPublic.Get()->dmFields |= DM_DUPLEX;
      Model();
      if (k.iOrientation != DM::VAL_UNSPECIFIED) SetOption(DM::FEAT_KVND_MS_ORIENTATION, k.iOrientation);
      SetOption(DM::FEAT_SIDES, DM::VAL_TWO_SIDED_LONG_EDGE);
      m_oRen.ApplyOrientationAndFinishingRules(State());
      EXPECT_EQ(m_oState.eEffectiveOrientation, V(k.iExpected));
      EXPECT_EQ(Option(DM::FEAT_SIDES), DM::VAL_TWO_SIDED_LONG_EDGE);
    }
  }
}

TEST_F(RenBaseLayoutTest, WithoutHonouredOutputSizeTheTicketTakesTheDevmodesPaper) {
  m_oSource.Support(SettingIdentifier(DataModelIds::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL));
  m_oSource.Support(Path({kMediaCol, 164, 172}));
  m_oSource.Support(Path({kMediaCol, 164, 173}));
  m_oPublic.Get()->dmPaperWidth = 2159;
  m_oPublic.Get()->dmPaperLength = 2794;
  Model();
  m_oRen.ApplyOrientationAndFinishingRules(State());
  Dimension oX, oY;
  ASSERT_TRUE(m_apoModel->GetDimensionFeature(Path({kMediaCol, 164, 172})).GetValue(oX, DM::E_UNSUPPORTED_OK));
  ASSERT_TRUE(m_apoModel->GetDimensionFeature(Path({kMediaCol, 164, 173})).GetValue(oY, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(Tenths(oX), 2159);
  EXPECT_EQ(Tenths(oY), 2794);
  EXPECT_TRUE(Specified(Path({kMediaCol, 164})));
}

TEST_F(RenBaseLayoutTest, PerfectBindingDropsTheAdjustmentsItsTrimControlExcludes) {
  const SettingIdentifier koBinding = Path({209, 984});
  m_oSource.Offer(Path({209, 984, 986}), {10316, 10317});
  for (int32_t i : {1035, 1036, 1037, 1038}) m_oSource.Support(Path({209, 984, i}));
  for (int32_t iControl : {10316, 10317}) {
    SCOPED_TRACE(iControl);
    Model();
    SetOption(Path({209, 984, 986}), iControl);
    for (int32_t i : {1035, 1036, 1037, 1038})
      m_apoModel->GetDimensionFeature(Path({209, 984, i})).SetValue(Dimension(5.0, Dimension::UNITS_MMS));
    m_oRen.ApplyOrientationAndFinishingRules(State());
    const bool kfFace = iControl == 10316;
    EXPECT_EQ(Specified(Path({209, 984, 1035})), !kfFace);
    EXPECT_EQ(Specified(Path({209, 984, 1036})), !kfFace);
    EXPECT_EQ(Specified(Path({209, 984, 1038})), !kfFace);
    EXPECT_EQ(Specified(Path({209, 984, 1037})), kfFace);
  }
}

TEST_F(RenBaseLayoutTest, ATopAndBottomBookletTrimMovesIntoTheTrimmingAndDropsTheFinishings) {
  m_oSource.Support(Path({926, 1109}));
  m_oSource.Offer(Path({209, 769, 1100}), {11181});
  m_oSource.Support(Path({209, 769, 1117}));
  m_oSource.Support(Path({209, 769, 1118}));
  m_oSource.Support(Path({209, 1103, 1104}));
  m_oSource.Support(Path({209, 1103, 1105}));
  Model();
  SetValues(kFinishings, {kF20});
  SetOption(Path({209, 769, 1100}), 11181);
  m_apoModel->GetDimensionFeature(Path({209, 769, 1117})).SetValue(Dimension(200.0, Dimension::UNITS_MMS));
  m_apoModel->GetDimensionFeature(Path({209, 769, 1118})).SetValue(Dimension(3.0, Dimension::UNITS_MMS));
  m_oRen.ApplyOrientationAndFinishingRules(State());
  Dimension oHeight, oOffset;
  ASSERT_TRUE(m_apoModel->GetDimensionFeature(Path({209, 1103, 1104})).GetValue(oHeight, DM::E_UNSUPPORTED_OK));
  ASSERT_TRUE(m_apoModel->GetDimensionFeature(Path({209, 1103, 1105})).GetValue(oOffset, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(Tenths(oHeight), 2000);
  EXPECT_EQ(Tenths(oOffset), 30);
  EXPECT_FALSE(Specified(kFinishings));
}

TEST_F(RenBaseLayoutTest, ASquareFoldTrimmerDropsTheFinishingsOfAShapedBooklet) {
  m_oSource.Support(Path({926, 757}));
  m_oSource.Support(Path({209, 769, 759}));
  for (bool fWidth : {false, true}) {
    SCOPED_TRACE(fWidth);
    Model();
    SetValues(kFinishings, {kF20});
    if (fWidth) m_apoModel->GetDimensionFeature(Path({209, 769, 759})).SetValue(Dimension(5.0, Dimension::UNITS_MMS));
    m_oRen.ApplyOrientationAndFinishingRules(State());
    EXPECT_EQ(Specified(kFinishings), !fWidth);
  }
}

TEST_F(RenBaseLayoutTest, AFiveColorantNormalSetIsCutToFour) {
  m_oSource.Offer(Path({1078, 1080}), {11091});
  m_oSource.Offer(Path({1078, 1081, 1083}), {11150, 11151, 11152});
  for (unsigned int uiColorants : {5u, 4u, 6u}) {
    SCOPED_TRACE(uiColorants);
    Model();
    SetOption(Path({1078, 1080}), 11091);
    ListOfValuesRef oColorants = m_apoModel->GetListOfValues(Path({1078, 1081}));
    for (unsigned int i = 0; i < uiColorants; ++i)
      oColorants.CreateListOfFeatures().GetOptionFeature(FeatureId(DataModelIds::FEAT_COLORANT_NAME)).SetValue(ValueId(DataModelIds::VAL_ORANGE_11150), true, false);
    ASSERT_EQ(oColorants.GetNumItems(), uiColorants);
    m_oRen.ApplyTrayColorantAndTabShiftRules(State());
    EXPECT_EQ(m_apoModel->GetListOfValues(Path({1078, 1081})).GetNumItems(), uiColorants == 5 ? 4u : uiColorants);
  }
}

TEST_F(RenBaseLayoutTest, TheTrayGroupSendsAnAutomaticTrayUnspecified) {
  m_oSource.Offer(Path({kMediaCol, 193}), {7165, 7166});
  for (const char16_t* psz : {u"FAMPATH=QTR1;", u"FAMPATH=QXX1;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    UseProduct(psz);
    Model();
    SetOption(Path({kMediaCol, 193}), 7165);
    m_oRen.ApplyTrayColorantAndTabShiftRules(State());
    EXPECT_EQ(Option(Path({kMediaCol, 193})), psz[9] == u'T' ? 5001 : 7165);
  }
}

TEST_F(RenBaseLayoutTest, ThePageOverrideTabShiftFillsAnEmptyJobShift) {
  m_oSource.Support(SettingIdentifier(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT));
  m_oSource.Support(Path({199, 936}));
  const struct {
    double dJob, dPage, dExpected;
  } kCases[] = {{0.0, 4.0, 4.0}, {2.0, 4.0, 2.0}, {0.0, 0.0, 0.0}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.dJob << " " << k.dPage);
    Model();
    m_apoModel->GetDimensionFeature(SettingIdentifier(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT)).SetValue(Dimension(k.dJob, Dimension::UNITS_MMS));
    m_apoModel->GetListOfValues(SettingIdentifier(DataModelIds::FEAT_PAGE_OVERRIDES))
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
  m_oSource.Offer(SettingIdentifier(DataModelIds::FEAT_KVND_COVER_OPTIONS), {7761, 7762, 7763, 7764});
  m_oSource.Offer(Path({197, kMediaCol, 175}), {6822, 6805});
  m_oSource.Offer(Path({198, kMediaCol, 175}), {6822, 6805});
  m_oSource.Offer(Path({200, kMediaCol, 175}), {6822, 6805});
  for (const char16_t* psz : {u"FAMPATH=QCM1;", u"FAMPATH=QXX1;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    const bool kfGroup = psz[10] == u'M';
    UseProduct(psz);
    Model();
    SetOption(272, 7761);  // front cover only
    SetOption(Path({197, kMediaCol, 175}), 6822);
    SetOption(Path({198, kMediaCol, 175}), 6822);
    m_apoModel->GetListOfValues(SettingIdentifier(DataModelIds::FEAT_INSERT_SHEET))
        .CreateListOfFeatures()
        .GetOptionFeatureFromContext(Path({kMediaCol, 175}))
        .SetValue(ValueId(DataModelIds::VAL_LABELS_6805), true, false);
    m_oRen.ApplyCoverPadAndMediaDescriptionRules(State());
    const auto kName = [this](const SettingIdentifier& kro) {
      return std::u16string(m_apoModel->GetOptionFeature(kro).GetValue().GetValueName().GetLpcwstr());
    };
    EXPECT_EQ(kName(Path({197, kMediaCol, 175})), kfGroup ? u"thick2" : u"cardstock");
    EXPECT_EQ(kName(Path({198, kMediaCol, 175})), u"cardstock") << "no back cover";
    SettingIdentifier oInsert(DataModelIds::FEAT_INSERT_SHEET, 0u, F(kMediaCol));
    oInsert.PushFeature(DataModelIds::FEAT_MEDIA_TYPE);
    EXPECT_EQ(kName(oInsert), kfGroup ? u"label1" : u"labels");
  }
}

TEST_F(RenBaseLayoutTest, TheMediaDescriptionTakesTheMediaKeyOutsideItsExceptionGroup) {
  m_oSource.Support(Path({kMediaCol, 177}));
  m_oSource.Offer(Path({kMediaCol, 163}), {7165});
  for (const char16_t* psz : {u"FAMPATH=QXX1;", u"FAMPATH=QMD2;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    UseProduct(psz);
    Model();
    SetOption(Path({kMediaCol, 163}), 7165);
    m_oRen.ApplyCoverPadAndMediaDescriptionRules(State());
    const bool kfException = psz[9] == u'M';
    EXPECT_EQ(Specified(Path({kMediaCol, 177})), !kfException);
    if (!kfException) {
      EXPECT_EQ(std::u16string(m_apoModel->GetOptionFeature(Path({kMediaCol, 177})).GetValue().GetValueName().GetLpcwstr()),
                u"automatic");
    }
  }
}

TEST_F(RenBaseLayoutTest, TheCoverMediaNamesAreThirtyEightDistinctPairs) {
  EXPECT_EQ(std::u16string(RenBase::ConvertMediaTypeToNameValue(DataModelIds::VAL_CARDSTOCK_6822).GetLpcwstr()), u"thick2");
  EXPECT_EQ(std::u16string(RenBase::ConvertMediaTypeToNameValue(DataModelIds::VAL_CARDSTOCK_PRE_PRINTED_S1_10401).GetLpcwstr()), u"preprinted_thick2_s1");
  EXPECT_TRUE(RenBase::ConvertMediaTypeToNameValue(DataModelIds::VAL_STATIONERY_6800).IsEmpty()) << "plain paper has no name of its own";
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
  m_oSource.Offer(Path({818, 819}), {10173, 10174});
  for (const char16_t* psz : {u"FAMPATH=QXX1;CONTROLLERFAMILY=F;COLORCAPABLE=Color;",
                              u"FAMPATH=QXX1;CONTROLLERFAMILY=F;COLORCAPABLE=Monochrome;",
                              u"FAMPATH=QXX1;CONTROLLERFAMILY=T;COLORCAPABLE=Color;"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    UseProduct(psz);
    Model();
    m_oRen.ApplyGlossRule(State());
    const bool kfFlood = std::u16string(psz).find(u"=F;COLORCAPABLE=Color") != std::u16string::npos;
    EXPECT_EQ(Option(Path({818, 819})), kfFlood ? 10173 : 5001);
  }
}

}  // namespace renlayouttest
