// A page with the eco gauge button and an info button, saved as PNG: the
// gauge shows the level of the saving settings in effect, the info button
// its bubble.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "GdiSurface.h"
#include "InfoButton.h"
#include "UIBitmapButtonControlData.h"
#include "UIBitmapButtonMolecule.h"
#include "UITextControl.h"
#include "UiPainting.h"

namespace DM = DataModelIds;

namespace ecogaugetest {

size_t CountColour(const GdiSurface& kro, COLORREF cr) {
  size_t c = 0;
  for (int y = 0; y < kro.Height(); ++y)
    for (int x = 0; x < kro.Width(); ++x)
      if (kro.GetPixel(x, y) == cr) ++c;
  return c;
}

}  // namespace ecogaugetest

TEST(EcoGaugePageTest, TheGaugeShowsTheLevelAndTheInfoButtonItsBubble) {
  using namespace pickonetest;
  PickOneFixture oFixture;
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  oFixture.set(DM::FEAT_PAGE_LAYOUT, DM::VAL_PAGE_LAYOUT_2_UP);
  // Two-sided and 2-up in effect, no saving mode among the features: level 3.
  const UIOptionRecord kaFeatures[] = {{DM::FEAT_SIDES, 0}, {DM::FEAT_PAGE_LAYOUT, 0}};
  UIBitmapButtonRecord oImages{446, 446, 48, 16};
  oImages.iImageSource = 2;
  oImages.pImageFeatures = kaFeatures;
  oImages.iImageFeatureCount = 2;
  UIControlRecord aControls[1] = {UIControlRecord{15, 0, &oImages}};
  const UIMoleculeRecord koMolecule{20, 0, 0, 0, 0, 0, 0, aControls, 1, nullptr, 0, nullptr};
  const UIMoleculeData koData(&koMolecule);
  UIBitmapButtonMolecule oGauge(oFixture.init(koData));
  oFixture.show(oGauge);
  UIServices oServices;
  UITextControl oAnchor(oFixture.page().hwnd(), 410, oServices, oFixture.page().font(), nullptr, POINT{10, 60}, SIZE{80, 16},
                        true, 0);
  InfoButton oInfo(nullptr, oFixture.page().hwnd(), &oAnchor, 60000, oServices, InfoButton::KIND_INFORMATION);
  // The page draws the info button through a molecule.
  oFixture.page().add(&oGauge);
  const std::string kstrPng = ::testing::TempDir() + "ecogauge-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(plat::SaveWindowTreePng(oFixture.page().hwnd(), kstrPng));
  const std::shared_ptr<GdiSurface> kspPage = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(kspPage);
  // Three of the gauge's five bars are filled (7 by 8 pixels each, the
  // button's frame may cover an edge).
  const size_t kcFilled = ecogaugetest::CountColour(*kspPage, RGB(0, 160, 60));
  EXPECT_GT(kcFilled, 2u * 7u * 8u);
  EXPECT_LE(kcFilled, 3u * 7u * 8u);
  EXPECT_GT(ecogaugetest::CountColour(*kspPage, RGB(0, 90, 200)), 0u) << "the info bubble";
  if (std::getenv("ECOGAUGE_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
}
