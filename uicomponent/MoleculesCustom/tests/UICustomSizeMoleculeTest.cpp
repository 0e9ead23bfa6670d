/*
 * Checks the texts UICustomSizeMolecule builds for sizes and ranges, its exchange of width and
 * length, and the preview it draws. Sizes travel as integers in thousandths of a millimetre, in
 * the model as well as in the static text functions, and are turned into inches or millimetres for
 * display. The fact functions fill the model that PaperHost builds, and the molecule is then made
 * from that host's init structure. The exchange test also replaces the message box presenter,
 * which is shared state and has to be put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "MessageBoxPresenter.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "TestText.h"
#include "UICustomSizeMolecule.h"
#include "UIPageSizeImageControl.h"

namespace {

using namespace papertest;
using recordedreports::CountReports;

// Expected strings take their unit words from the same text resources as the molecule, so a
// changed wording does not break the tests.
std::u16string CsT(unsigned u) { return ordantest::Str(TextResourceLoader::LoadStringW(u)); }
// The cast truncates, so 0.5 is added to round to the nearest unit; this holds for sizes of zero
// and above. Mm(216) is 216000.
int Mm(double d) { return static_cast<int>(d * 1000 + 0.5); }
// One inch is 25400 thousandths of a millimetre, so In(8.5) is 215900.
int In(double d) { return static_cast<int>(d * 25400 + 0.5); }

TEST(UICustomSizeMoleculeTest, TheSummaryShowsTheSizeInItsUnitWithItsSeparator) {
  PaperHost oHost([](SourceDataIntegratorInterfaces&) {});
  // Inches carry two decimals with the unit right after the number, while millimetres are whole
  // numbers with a space before the unit.
  EXPECT_EQ(ordantest::Str(UICustomSizeMolecule::summaryText(In(8.5), In(11), true, false)),
            u"(8.50 x 11.00" + CsT(539) + u")");
  EXPECT_EQ(ordantest::Str(UICustomSizeMolecule::summaryText(Mm(216), Mm(279), false, false)), u"(216 x 279 " + CsT(2493) + u")");
  EXPECT_EQ(ordantest::Str(UICustomSizeMolecule::summaryText(Mm(216), Mm(279), false, true)),
            u"(216 \u00D7 279 " + CsT(2493) + u")") << "right to left";
}

TEST(UICustomSizeMoleculeTest, InchRangesSnapToATenthWhenCloseAndWrapCoverRangesAreFixed) {
  PaperHost oHost([](SourceDataIntegratorInterfaces&) {});
  struct Case {
    double dInches;
    const char16_t* pszShown;
  };
  // 12.992 is 0.008 from 13.0 and must snap, where two decimals alone would show 12.99. 8.46 is
  // 0.04 from 8.5, too far to snap, so it stays.
  for (const Case& k : {Case{3.898, u"3.90"}, Case{12.992, u"13.00"}, Case{8.46, u"8.46"}}) {
    const int kiSnapped = UICustomSizeMolecule::snapToTenthOfInch(In(k.dInches));
    // The snapped value fills all four limits, since the check looks just for a number that opens
    // a range.
    const std::u16string kstr = ordantest::Str(UICustomSizeMolecule::rangeText(kiSnapped, kiSnapped, kiSnapped, kiSnapped, true));
    EXPECT_NE(kstr.find(std::u16string(u"(") + k.pszShown + u"\" - "), std::u16string::npos) << ordantest::Narrow(kstr);
  }
  // The arguments run minimum then maximum, first for the width (257 to 330), then for the length
  // (364 to 488).
  EXPECT_EQ(ordantest::Str(UICustomSizeMolecule::rangeText(Mm(257), Mm(330), Mm(364), Mm(488), false)),
            CsT(1516) + u" (257 - 330 " + CsT(2493) + u"), " + CsT(2025) + u" (364 - 488 " + CsT(2493) + u")");
}

void CustomFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-media-size-custom-width", u"kvnd-media-size-custom-length", u"kvnd-media-size-custom-units",
                      u"wrap-cover-col"});
  NumOptions(ro, u"kvnd-media-size-custom-units",
             {DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES},
             DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  // Both sides get the same range of 0 to 500 mm, so the values remain in range after width and
  // length change places.
  for (const char16_t* p : {u"kvnd-media-size-custom-width", u"kvnd-media-size-custom-length"})
    ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(p), Dimension(0.0, Dimension::UNITS_THOUSANDTHS_OF_MMS),
                                                               Dimension(500000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
}

TEST(UICustomSizeMoleculeTest, AWidthGreaterThanTheLengthWarnsAndIsExchanged) {
  // Reports accumulate, so they are cleared before the molecule is constructed; otherwise the
  // count of one below could include earlier tests.
  recordedreports::ClearReports();
  PaperHost oHost(CustomFacts);
  UIMoleculeRecord oRecord{40, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  UIMoleculeData oData(&oRecord);
  UICustomSizeMolecule oMolecule(oHost.Init(oData));
  EXPECT_EQ(CountReports(u"m_pNameMolecule is not being constructed, feature probably not supported correctly"), 1u);
  int iBoxes = 0;
  std::u16string strText;
  // Stands in for the message box: it counts the call, keeps the text and answers 1 at once, so no
  // user has to close a window.
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    ++iBoxes;
    strText = kr.strText;
    return 1;
  });
  auto set = [&](const char16_t* p, int i) {
    oHost.Model().GetDimensionFeature(Path(p)).SetValue(Dimension(static_cast<double>(i), Dimension::UNITS_THOUSANDTHS_OF_MMS));
  };
  auto get = [&](const char16_t* p) {
    Dimension o;
    oHost.Model().GetDimensionFeature(Path(p)).GetValue(o, DataModelIds::E_UNSUPPORTED_OK);
    return o.GetValue().GetIntValue(0.499999);
  };
  set(u"kvnd-media-size-custom-width", Mm(300));
  set(u"kvnd-media-size-custom-length", Mm(200));
  // 300000 is greater than 200000, so this call warns once and swaps the two in the model. The
  // second call then finds 200000 by 300000 and stays silent.
  oMolecule.checkWidthAgainstLength();
  EXPECT_EQ(iBoxes, 1);
  EXPECT_EQ(strText, CsT(2827));
  EXPECT_EQ(get(u"kvnd-media-size-custom-width"), Mm(200));
  EXPECT_EQ(get(u"kvnd-media-size-custom-length"), Mm(300));
  oMolecule.checkWidthAgainstLength();
  EXPECT_EQ(iBoxes, 1) << "equal or narrower: no warning";
  // The presenter captures locals of this test by reference, so it must be removed before they go
  // out of scope.
  plat::SetMessageBoxPresenter({});
}

}  // namespace

namespace {

using namespace papertest;

void PreviewFacts(SourceDataIntegratorInterfaces& ro) {
  CustomFacts(ro);
  Supported(ro, u"", {u"media-col"});
  Supported(ro, u"media-col", {u"media-size"});
  Supported(ro, u"media-col/media-size", {u"x-dimension", u"y-dimension"});
  const auto kfnMm = [](double d) { return Dimension(d * 1000, Dimension::UNITS_THOUSANDTHS_OF_MMS); };
  // These limits differ from the 0 to 500 mm of the custom size, so the test can tell that the
  // preview takes its minimum and maximum from the media-size dimensions.
  ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(u"media-col/media-size/x-dimension"), kfnMm(100), kfnMm(320));
  ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(u"media-col/media-size/y-dimension"), kfnMm(148), kfnMm(450));
}

TEST(UICustomSizeMoleculeTest, ThePreviewDrawsTheCurrentSizeWithinTheLargestRangeAndFollowsTheSize) {
  PaperHost oHost(PreviewFacts);
  UIMoleculeRecord oRecord{40, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  UIMoleculeData oData(&oRecord);
  UICustomSizeMolecule oMolecule(oHost.Init(oData));
  oMolecule.setLocationAndWidth(POINT{12, 0}, 150);
  // The preview is created by initialize, so it is still null after the molecule has been placed.
  EXPECT_EQ(oMolecule.getPreview(), nullptr);
  oMolecule.initialize(oHost.Window(), nullptr, nullptr, nullptr);
  UIPageSizeImageControl* p = oMolecule.getPreview();
  ASSERT_NE(p, nullptr);
  const auto kfnMm = [](const Dimension& kro) { return kro.GetValue().GetIntValue(0.499999); };
  EXPECT_EQ(kfnMm(p->m_oMinWidth), 100000);
  EXPECT_EQ(kfnMm(p->m_oMinHeight), 148000);
  EXPECT_EQ(kfnMm(p->m_oMaxWidth), 320000);
  EXPECT_EQ(kfnMm(p->m_oMaxHeight), 450000);
  RECT rc{};
  GetWindowRect(p->getHwnd(), &rc);
  EXPECT_GT(rc.right - rc.left, 0);
  // The largest length fits the control's height (60 dialog units).
  EXPECT_LE(p->toPixels(p->m_oMaxHeight), rc.bottom - rc.top);
  // The second width, 300 mm, exceeds the length of 297 mm: the preview must show it as it is,
  // because updateUI does not exchange the sides as checkWidthAgainstLength does.
  for (int iWidth : {Mm(210), Mm(300)}) {
    oHost.Model().GetDimensionFeature(Path(u"kvnd-media-size-custom-width"))
        .SetValue(Dimension(static_cast<double>(iWidth), Dimension::UNITS_THOUSANDTHS_OF_MMS));
    oHost.Model().GetDimensionFeature(Path(u"kvnd-media-size-custom-length"))
        .SetValue(Dimension(static_cast<double>(Mm(297)), Dimension::UNITS_THOUSANDTHS_OF_MMS));
    // This test does not activate the molecule, so it asks for the update itself after writing the
    // new size.
    oMolecule.updateUI();
    EXPECT_EQ(kfnMm(p->m_oCurrentWidth), iWidth);
    EXPECT_EQ(kfnMm(p->m_oCurrentHeight), Mm(297));
  }
}

}  // namespace
