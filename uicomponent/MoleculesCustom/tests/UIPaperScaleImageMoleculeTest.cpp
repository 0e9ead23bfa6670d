/*
 * Exercises the scaled page preview molecule through a test host whose data model ScaleFacts
 * fills. A test builds a PaperHost, makes the molecule from the record in a ScaleDefinition,
 * changes model features such as scale, anchor, orientation or booklet, and reads the outcome from
 * the molecule's page and sheet images. The booklet feature drives two constraints at once, so one
 * switch both empties the scale and hides the preview. The recorded reports are shared state and
 * have to be cleared before the step whose reports are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "MediaHandler.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPaperScaleImageMolecule.h"
#include "UIScaledImageControl.h"
#include "ValSet.h"

namespace {

using namespace papertest;
using recordedreports::CountReports;
namespace DM = DataModelIds;


// Booklet printing clears the scale and hides the anchor point.
void ScaleFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-ms-orientation", u"kvnd-scaling-fit-to", u"kvnd-anchor-point", u"kvnd-booklet",
                      u"kvnd-effective-col", u"kvnd-application-col"});
  // Both columns get the same chain of media-col and size option, so a size can be looked up on
  // either path.
  for (const char16_t* p : {u"kvnd-effective-col", u"kvnd-application-col"}) {
    Supported(ro, p, {u"media-col"});
    Supported(ro, std::u16string(p) + u"/media-col", {u"kvnd-media-size-option"});
    NumOptions(ro, std::u16string(p) + u"/media-col/kvnd-media-size-option",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  }
  Options(ro, u"kvnd-ms-orientation", {u"ms-portrait", u"ms-landscape", u"ms-rotated-landscape"});
  NumOptions(ro, u"kvnd-anchor-point",
             {DM::VAL_ANCHOR_POINT_TOP_LEFT, DM::VAL_ANCHOR_POINT_LEFT,
              DM::VAL_ANCHOR_POINT_BOTTOM_LEFT, DM::VAL_ANCHOR_POINT_TOP_RIGHT,
              DM::VAL_ANCHOR_POINT_RIGHT, DM::VAL_ANCHOR_POINT_BOTTOM_RIGHT,
              DM::VAL_ANCHOR_POINT_TOP, DM::VAL_ANCHOR_POINT_CENTER, DM::VAL_ANCHOR_POINT_BOTTOM},
             DM::VAL_ANCHOR_POINT_CENTER);
  // The scales that the first test sets, 50, 100 and 160, lie within this range, and the model
  // starts at 100.
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-scaling-fit-to"), 25, 400);
  ro.GetDefaultSettings().GetIntegerFeatureFromContext(Path(u"kvnd-scaling-fit-to")).SetValue(100);
  ro.GetDefaultSettings().GetBooleanFeatureFromContext(Path(u"kvnd-booklet")).SetValue(false);
  IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
  const Condition koBooklet(ConstrainableFeature(DataModelIds::FEAT_BOOKLET), DM::EQUAL_TO, true);
  // While the booklet is on, the anchor point is disabled with the hide option. The hidden-preview
  // test rests on this rule alone: it never hides the molecule directly.
  roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
      koBooklet, Condition(DisableCondition(ConstrainableFeature(DataModelIds::FEAT_ANCHOR_POINT), DM::IN_SET, ValSet())),
      ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE))));
  // Same trigger, but this rule's option clears the feature instead of hiding it. That gives the
  // first test its scale without a value, for which it expects a drawing factor of 1.
  roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
      koBooklet, Condition(DisableCondition(ConstrainableFeature(DataModelIds::FEAT_SCALING_FIT_TO), DM::IN_SET, ValSet())),
      ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_CLEAR))));
}

struct ScaleDefinition {
  // The stray text control sits in front of the image in the array. Without the flag the record
  // starts one element later with a count of 1, so the molecule sees the image alone; with it the
  // record starts at the text with a count of 2. The record points at members of this same object,
  // so a copy would still refer to the source's controls, and the definition must outlive the use
  // of its record.
  explicit ScaleDefinition(bool fStray = false) {
    oImage = UIImageRecord{103, 0, nullptr, 0, 0, nullptr, 0};
    // These two figures come back as the molecule's size in the first test and in the dump text.
    oImage.iWidth = 83;
    oImage.iHeight = 77;
    oText = UITextRecord{0, 0, 8, 0, Literal(u"stray"), 0, 0};
    aControls[0] = UIControlRecord{12, 1, &oText};
    aControls[1] = UIControlRecord{28, 1, &oImage};
    oRecord = UIMoleculeRecord{67, 6, 0, 1, 0, 0, 0, fStray ? aControls : aControls + 1, fStray ? 2 : 1, nullptr, 0, nullptr};
  }
  UIImageRecord oImage{};
  UITextRecord oText{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord oRecord{};
};

// The loop covers a scale with a value, the last step a scale that the booklet rule has cleared.
TEST(UIPaperScaleImageMoleculeTest, TheScaleIsTheValueOverTheAutomaticScaleAndOneWhenCleared) {
  PaperHost oHost(ScaleFacts);
  ScaleDefinition oDefinition;
  auto* p = dynamic_cast<UIPaperScaleImageMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr) << "kind 67";
  EXPECT_EQ(p->getSize().cx, 83);
  EXPECT_EQ(p->getSize().cy, 77);
  ASSERT_NE(p->getPageImage(), nullptr);
  // The automatic scale is taken from the model's own media handler, so the test doesn't depend on
  // a fixed figure. It is the divisor below, hence the check that it is above zero.
  const int kiAuto = UIPaperMolecules::mediaHandler(&oHost.Model())->CalculateAutoScale();
  ASSERT_GT(kiAuto, 0);
  for (int iScale : {100, 160, 50}) {
    SCOPED_TRACE(iScale);
    oHost.Model().GetIntegerFeature(Path(u"kvnd-scaling-fit-to")).SetValue(iScale);
    // If the automatic scale were 80, a setting of 160 would have to give 2.0 and one of 50 would
    // give 0.625. No update call is made here, so the change of the feature has to reach the image
    // by itself.
    EXPECT_FLOAT_EQ(p->getPageImage()->getScale(), static_cast<float>(iScale) / static_cast<float>(kiAuto));
  }
  oHost.Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(true);
  p->updateImage();
  EXPECT_FLOAT_EQ(p->getPageImage()->getScale(), 1.0f) << "a cleared scale draws the page unscaled";
}

TEST(UIPaperScaleImageMoleculeTest, EachAnchorTakesItsCellAndEachOrientationItsPictures) {
  struct AnchorCase {
    int iValue, iCell;
  };
  // The values count down the columns while the cells count along the rows: 7460, 7461, 7462 give
  // 0, 3, 6, then 7466 to 7468 give 1, 4, 7 and 7463 to 7465 give 2, 5, 8. The value 5001 is no
  // anchor in this list and falls back to cell 0.
  for (const AnchorCase& k : {AnchorCase{7460, 0}, AnchorCase{7466, 1}, AnchorCase{7463, 2}, AnchorCase{7461, 3},
                              AnchorCase{7467, 4}, AnchorCase{7464, 5}, AnchorCase{7462, 6}, AnchorCase{7468, 7},
                              AnchorCase{7465, 8}, AnchorCase{5001, 0}})
    EXPECT_EQ(UIPaperScaleImageMolecule::anchorCell(k.iValue), k.iCell) << k.iValue;
  PaperHost oHost(ScaleFacts);
  ScaleDefinition oDefinition;
  auto* p = dynamic_cast<UIPaperScaleImageMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  oHost.M().SetOptionNum(u"kvnd-anchor-point", DM::VAL_ANCHOR_POINT_BOTTOM_RIGHT);
  EXPECT_EQ(p->getPageImage()->getAnchor(), 8);
  // At half scale the bottom-right page touches the sheet area's bottom right.
  oHost.Model().GetIntegerFeature(Path(u"kvnd-scaling-fit-to")).SetValue(
      UIPaperMolecules::mediaHandler(&oHost.Model())->CalculateAutoScale() / 2);
  // A page at half the automatic scale leaves room around it, so two opposite anchors must give
  // different rectangles. The first rectangle is copied before the anchor changes.
  oHost.M().SetOptionNum(u"kvnd-anchor-point", DM::VAL_ANCHOR_POINT_TOP_LEFT);
  const RECT krcTopLeft = p->getPageImage()->getPictureRect();
  oHost.M().SetOptionNum(u"kvnd-anchor-point", DM::VAL_ANCHOR_POINT_BOTTOM_RIGHT);
  const RECT krcBottomRight = p->getPageImage()->getPictureRect();
  EXPECT_GT(krcBottomRight.left, krcTopLeft.left);
  EXPECT_GT(krcBottomRight.top, krcTopLeft.top);
  // Equal widths show that the anchor moves the page without resizing it.
  EXPECT_EQ(krcBottomRight.right - krcBottomRight.left, krcTopLeft.right - krcTopLeft.left);
  struct OrientationCase {
    const char16_t* pszValue;
    int iSheet, iPage;
  };
  // Both landscape values share the sheet picture 11267 and differ only in the page picture, 11266
  // against 11290.
  for (const OrientationCase& k : {OrientationCase{u"ms-portrait", 11268, 11265}, OrientationCase{u"ms-landscape", 11267, 11266},
                                   OrientationCase{u"ms-rotated-landscape", 11267, 11290}}) {
    SCOPED_TRACE(k.iPage);
    oHost.M().SetOption(u"kvnd-ms-orientation", k.pszValue);
    EXPECT_EQ(p->getSheetImageId(), k.iSheet);
    EXPECT_EQ(p->getPageImageId(), k.iPage);
    EXPECT_TRUE(p->getSheetImage()->hasPicture()) << "the picture is one of panelkit's";
    EXPECT_TRUE(p->getPageImage()->hasPicture());
  }
}

TEST(UIPaperScaleImageMoleculeTest, AHiddenAnchorPointHidesThePreviewAndShowingItRestoresIt) {
  PaperHost oHost(ScaleFacts);
  ScaleDefinition oDefinition;
  auto* p = dynamic_cast<UIPaperScaleImageMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isShown());
  oHost.Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(true);
  EXPECT_FALSE(p->isShown());
  // IsWindowVisible also looks at the parent windows, so the positive check after the booklet is
  // switched off needs a visible host window as well.
  EXPECT_FALSE(IsWindowVisible(p->getPageImage()->getHwnd()));
  oHost.Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(false);
  EXPECT_TRUE(p->isShown());
  EXPECT_TRUE(IsWindowVisible(p->getSheetImage()->getHwnd()));
}

TEST(UIPaperScaleImageMoleculeTest, AnUnknownControlIsReportedByClassAndTheDumpHasTheCommonForm) {
  // Cleared before the host is built, because the unknown control is reported while the molecule
  // is being made.
  recordedreports::ClearReports();
  PaperHost oHost(ScaleFacts);
  ScaleDefinition oDefinition(true);
  auto* p = dynamic_cast<UIPaperScaleImageMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CountReports(u"Unknown control type in UIPaperScaleImageMolecule"), 1u);
  EXPECT_NE(p->getPageImage(), nullptr) << "the image is still made";
  // A second clearing leaves only what dump writes, so each count of 1 below belongs to the dump.
  recordedreports::ClearReports();
  p->dump();
  EXPECT_EQ(CountReports(u"UIPaperScaleImageMolecule dump"), 1u);
  EXPECT_EQ(CountReports(u"location =   (10, 10)"), 1u);
  EXPECT_EQ(CountReports(u"size =       (83, 77)"), 1u);
  EXPECT_EQ(CountReports(u"Controls"), 1u);
}

}  // namespace
