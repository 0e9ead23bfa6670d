/*
 * Tests a slider molecule over one integer feature, together with its value label, optional edit,
 * three scale labels and optional check box. SliderDefinition assembles the records for the wanted
 * combination, RangedContrast gives the feature a range of 0 to 100 and a starting value, and the
 * host creates the molecule from both. Results are read from the windows through trackbar messages
 * and the robot, and from the model, so that a test can tell whether the two agree. Layout is
 * checked in dialog units, and movement in pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogRobot.h"
#include "EntryMoleculeHost.h"
#include "UICheckBoxControl.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UISliderControl.h"
#include "UISliderMolecule.h"
#include "UITextControl.h"

namespace {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;
namespace DM = DataModelIds;

constexpr int32_t kSliderKind = 14;

// The records refer to one another by address, so a definition must stay in place and outlive the
// use of its molecule. Only the slider control carries the feature under test; the other controls
// are given 1.
struct SliderDefinition {
  UITextRecord oLabel{0, 0, 8, 0, Literal(u"Contrast"), 0, 0};
  UITextRecord oValue{0, 0, 8, 0, UITextField{0}, 82, 0};
  UISliderRecord oSlider{0, 100, 10, 10, 0, 0, 0};
  UIEditRecord oEdit{30, 11, 3, 0, 0x1, UITextField{0}, nullptr, UITextField{0}, 0};
  UITextRecord aScales[3] = {{0, 0, 8, 0, Literal(u"Low"), 0, 0},
                             {0, 0, 8, 1, Literal(u"Normal"), 0, 0},
                             {0, 0, 8, 0, Literal(u"High"), 0, 0}};
  UICheckRecord oCheck{nullptr, 0, Literal(u"Printer default"), 0, 0, 0, 0, 0, 0, 0};
  std::vector<UIControlRecord> vControls;
  UIMoleculeRecord oRecord{};
  // The order of the controls is fixed: label, value label, slider, edit, three scales, check box.
  // The edit falls in the middle, so the list is built step by step instead of being cut short at
  // the end. vControls.data() is taken last, since a further push_back could move the array.
  SliderDefinition(int32_t iFeature, bool fEdit, bool fEditLeft, bool fCompact, bool fCheck) {
    oSlider.bEditOnLeft = fEditLeft ? 1 : 0;
    oSlider.uFlags = fCompact ? 1 : 0;
    vControls.push_back(Control(12, 1, &oLabel));
    vControls.push_back(Control(12, 1, &oValue));
    vControls.push_back(Control(8, iFeature, &oSlider));
    if (fEdit) vControls.push_back(Control(9, 1, &oEdit));
    for (const UITextRecord& kr : aScales) vControls.push_back(Control(12, 1, &kr));
    if (fCheck) vControls.push_back(Control(6, 1, &oCheck));
    oRecord = Molecule(kSliderKind, vControls.data(), static_cast<int32_t>(vControls.size()));
  }
};

void RangedContrast(SourceDataIntegratorInterfaces& ro, int iValue) {
  entrytest::Support(ro, {DM::FEAT_ADJUST_CONTRAST});
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST), 0,
                                                           100);
  ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_CONTRAST)).SetValue(iValue);
}

TEST(UISliderMoleculeTest, TheValueLabelShowsTheValueInParenthesesAndPrinterDefaultWithout) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { RangedContrast(ro, 42); });
  SliderDefinition oDefinition(DM::FEAT_ADJUST_CONTRAST, false, false, false, true);
  auto* p = dynamic_cast<UISliderMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  plat::DialogRobot oRobot;
  EXPECT_EQ(oRobot.Text(oHost.Window(), p->getValueLabel()->getId()), u"(42)");
  EXPECT_EQ(SendMessageW(p->getSliderControl()->getHwnd(), TBM_GETPOS, 0, 0), 42);
  EXPECT_EQ(SendMessageW(p->getSliderControl()->getHwnd(), TBM_GETPAGESIZE, 0, 0), 10);
  // Ticks stand at 0, 10 and so on up to 100, which makes 11 with both ends counted.
  EXPECT_EQ(SendMessageW(p->getSliderControl()->getHwnd(), TBM_GETNUMTICS, 0, 0), 11);
  // The normal box checked: unspecified, the thumb at 0.
  ASSERT_TRUE(oRobot.Click(oHost.Window(), p->getCheckBox()->getId()));
  EXPECT_FALSE(oHost.Model().GetIntegerFeature(oHost.S(DM::FEAT_ADJUST_CONTRAST)).IsSpecified());
  // An unspecified feature has no value to show, so the thumb goes to 0, the low end of the range.
  EXPECT_EQ(SendMessageW(p->getSliderControl()->getHwnd(), TBM_GETPOS, 0, 0), 0);
  // The label is refreshed explicitly before it is read. The expected text is loaded from the same
  // resources, so the check does not depend on the language.
  p->updateValueLabel();
  EXPECT_EQ(oRobot.Text(oHost.Window(), p->getValueLabel()->getId()),
            u"(" + std::u16string(TextResourceLoader::LoadStringW(2685).GetLpcwstr()) + u")");
  p->deactivate();
}

TEST(UISliderMoleculeTest, ADragFrom10To20WritesEveryStepAndTheEditFollows) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { RangedContrast(ro, 10); });
  SliderDefinition oDefinition(DM::FEAT_ADJUST_CONTRAST, true, true, false, false);
  auto* p = dynamic_cast<UISliderMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  // The count is taken after the molecule is made, so events raised while building it are not
  // mistaken for steps of the drag.
  const int kiBefore = oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL);
  ASSERT_TRUE(plat::DragTrackbar(p->getSliderControl()->getHwnd(), 20));
  EXPECT_EQ(oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL) - kiBefore, 10) << "one write a step";
  int iValue = 0;
  EXPECT_TRUE(oHost.Integer(DM::FEAT_ADJUST_CONTRAST, iValue));
  EXPECT_EQ(iValue, 20);
  plat::DialogRobot oRobot;
  EXPECT_EQ(oRobot.Text(oHost.Window(), p->getEditControl()->getId()), u"20");
  // TRUE asks for the buddy on the left of a horizontal trackbar, which matches the definition's
  // edit on the left.
  EXPECT_EQ(SendMessageW(p->getSliderControl()->getHwnd(), TBM_GETBUDDY, TRUE, 0),
            reinterpret_cast<LRESULT>(p->getEditControl()->getHwnd()));
  p->deactivate();
}

TEST(UISliderMoleculeTest, ScaleLabelsShareTheTrackWidthBesideTheEditAndCompactIsTenHigh) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { RangedContrast(ro, 10); });
  struct Case {
    bool fEdit, fCompact;
    int iFirstX, iWidth, iHeight, iMoleculeHeight;
  };
  int y = 0;
  // The width of 150 starts at x 10. Without an edit the three labels get 150 / 3 = 50 each, at
  // 10, 60 and 110. An edit of 30 on the left moves the track to 40 and leaves 120 / 3 = 40 each,
  // at 40, 80 and 120. Compact lowers the track and the labels from 12 to 10, and so the molecule
  // from 30 to 28.
  for (const Case& k : {Case{false, false, 10, 50, 12, 12 + 9 + 9}, Case{true, false, 40, 40, 12, 12 + 9 + 9},
                        Case{false, true, 10, 50, 10, 10 + 9 + 9}}) {
    SCOPED_TRACE(::testing::Message() << "edit " << k.fEdit << " compact " << k.fCompact);
    // The static vector keeps the records alive beyond the loop pass and for as long as oHost
    // exists. It holds pointers, so its growth does not move a definition that is already in use.
    static std::vector<std::unique_ptr<SliderDefinition>> s_v;
    s_v.push_back(
        std::make_unique<SliderDefinition>(DM::FEAT_ADJUST_CONTRAST, k.fEdit, k.fEdit, k.fCompact, false));
    // Each pass places its molecule 40 units lower, more than the tallest height of 30, so they do
    // not overlap.
    auto* p = dynamic_cast<UISliderMolecule*>(oHost.Make(s_v.back()->oRecord, POINT{10, y += 40}, 150));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getSize().cy, k.iMoleculeHeight);
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(p->getScaleLabel(i), nullptr);
      const POINT kpt = p->getScaleLabel(i)->getLocationInDialogUnits();
      const SIZE ksize = p->getScaleLabel(i)->getDimensionInDialogUnits();
      EXPECT_EQ(kpt.x, k.iFirstX + (i - 1) * k.iWidth);
      EXPECT_EQ(ksize.cx, k.iWidth);
      EXPECT_EQ(ksize.cy, k.iHeight);
    }
    EXPECT_EQ(p->getSliderControl()->getDimensionInDialogUnits().cy, k.iHeight);
    p->deactivate();
  }
}

TEST(UISliderMoleculeTest, ARequiredFeatureGetsNoBoxAndMovingTheMoleculeMovesTheScales) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    RangedContrast(ro, 10);
    ro.GetCapabilitiesIntegrator().AddRequiredFeatureCapability(SettingIdentifier(),
                                                                FeatureId(DM::FEAT_ADJUST_CONTRAST), true);
  });
  SliderDefinition oDefinition(DM::FEAT_ADJUST_CONTRAST, false, false, false, true);
  auto* p = dynamic_cast<UISliderMolecule*>(oHost.Make(oDefinition.oRecord, POINT{10, 20}, 150));
  ASSERT_NE(p, nullptr);
  // The definition does ask for a check box. It is the required capability that suppresses it,
  // because a required feature cannot be left unspecified.
  EXPECT_EQ(p->getCheckBox(), nullptr);
  // This is the height of a molecule defined without a check box, 12 + 9 + 9, so no empty row is
  // left for it.
  EXPECT_EQ(p->getSize().cy, 30);
  const POINT kptBefore = p->getScaleLabel(3)->getLocationInPixels();
  const POINT kptTrackBefore = p->getSliderControl()->getLocationInPixels();
  p->setLocation(POINT{20, 30});
  const POINT kptAfter = p->getScaleLabel(3)->getLocationInPixels();
  const POINT kptTrackAfter = p->getSliderControl()->getLocationInPixels();
  EXPECT_GT(kptAfter.x, kptBefore.x);
  // Differences are compared instead of positions, since the pixels that a dialog unit takes
  // depend on the dialog's font.
  EXPECT_EQ(kptAfter.x - kptBefore.x, kptTrackAfter.x - kptTrackBefore.x) << "the scales move with the track";
  EXPECT_EQ(kptAfter.y - kptBefore.y, kptTrackAfter.y - kptTrackBefore.y);
  p->deactivate();
}

}  // namespace
