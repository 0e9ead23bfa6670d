/*
 * Checks how UIImageShiftHandler ties the image shifts of side 2 to those of side 1 by an option,
 * separately for the job and the front cover. ShiftFacts sets up both contexts, and the handler is
 * constructed on the finished model. From then on the tests only write and read features and the
 * handler works from the notifications. Order therefore matters: what is set before the handler
 * exists is starting state, what is set later is an edit, and edits between BeginMassSet and
 * EndMassSet are judged as one bundle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "HandlerTestModel.h"
#include "UIImageShiftHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// The order x1, y1, x2, y2 is also that of the aJob and aCover arrays below, which are walked with
// the same index.
const char16_t* const kaShifts[] = {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift",
                                    u"y-side2-image-shift"};

// The job and the front cover carry image shifts, the option and sides.
void ShiftFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"cover-front"});
  for (const std::u16string ks : {u"", u"cover-front"}) {
    // The empty name is the job itself and gets no slash: x-side1-image-shift against
    // cover-front/x-side1-image-shift.
    const std::u16string ksPrefix = ks.empty() ? u"" : ks + u"/";
    Supported(ro, ks, {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift", u"y-side2-image-shift",
                       u"kvnd-image-shift-options", u"sides"});
    // The range reaches below zero because mirroring negates a shift: 5 on side 1 becomes -5 on
    // side 2.
    for (const char16_t* p : kaShifts)
      ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(ksPrefix + p), Dimension(-100.0, Dimension::UNITS_MMS),
                                                                 Dimension(100.0, Dimension::UNITS_MMS));
    Options(ro, ksPrefix + u"kvnd-image-shift-options",
            {u"image-shift-independent", u"image-shift-mirror-x", u"image-shift-mirror-y", u"image-shift-mirror-both",
             u"image-shift-mirror-x-tandem-y", u"image-shift-mirror-y-tandem-x", u"image-shift-tandem-x",
             u"image-shift-tandem-y", u"image-shift-tandem-both"});
    Options(ro, ksPrefix + u"sides", {u"two-sided-long-edge", u"one-sided"});
  }
}

// An unspecified shift also reads as 0.0 here, so a test that must tell it from a real zero asks
// Specified as well.
double Mm(DataModelManager& ro, const std::u16string& ks) {
  Dimension o;
  ro.GetDimensionFeature(Path(ks)).GetValue(o, DM::E_UNSUPPORTED_OK);
  return o.GetDoubleValue(Dimension::UNITS_MMS);
}
void SetMm(DataModelManager& ro, const std::u16string& ks, double d) {
  ro.GetDimensionFeature(Path(ks)).SetValue(Dimension(d, Dimension::UNITS_MMS));
}

}  // namespace

TEST(UIImageShiftHandler, AnOptionCopiesSideOneToSideTwoPerAxis) {
  // Mirror negates and tandem copies, each for the axis it names; an axis not named keeps its side
  // 2 value. Mirror-x with 5 and 3 gives -5 and leaves 8, while mirror-y-tandem-x with 1 and 4
  // gives 1 and -4.
  const struct {
    const char16_t* pszOption;
    double dX1, dY1;
    double dX2, dY2;  // side 2 before: 7, 8
  } kaCases[] = {
      {u"image-shift-mirror-x", 5, 3, -5, 8},      {u"image-shift-tandem-both", 5, 2, 5, 2},
      {u"image-shift-mirror-y-tandem-x", 1, 4, 1, -4}, {u"image-shift-independent", 5, 3, 7, 8},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(std::u16string(k.pszOption).size());
    HandlerModel o;
    DataModelManager& ro = o.Build(ShiftFacts);
    UIImageShiftHandler oHandler(ro);
    SetMm(ro, u"x-side2-image-shift", 7);
    SetMm(ro, u"y-side2-image-shift", 8);
    SetMm(ro, u"x-side1-image-shift", k.dX1);
    SetMm(ro, u"y-side1-image-shift", k.dY1);
    // Choosing the option is enough to move shifts that are already in place.
    o.SetOption(u"kvnd-image-shift-options", k.pszOption);
    EXPECT_DOUBLE_EQ(Mm(ro, u"x-side2-image-shift"), k.dX2);
    EXPECT_DOUBLE_EQ(Mm(ro, u"y-side2-image-shift"), k.dY2);
    // An edit of side 1 applies the option again.
    SetMm(ro, u"x-side1-image-shift", k.dX1 + 1);
    // In the mirror-x row side 1 goes from 5 to 6, so side 2 has to follow to -6.
    if (std::u16string(k.pszOption) == u"image-shift-mirror-x") {
      EXPECT_DOUBLE_EQ(Mm(ro, u"x-side2-image-shift"), -(k.dX1 + 1));
    }
  }
}

TEST(UIImageShiftHandler, NoOptionZeroesAllShiftsAndOneSidedLeavesSideTwoUnspecified) {
  HandlerModel o;
  DataModelManager& ro = o.Build(ShiftFacts);
  UIImageShiftHandler oHandler(ro);
  o.SetOption(u"kvnd-image-shift-options", u"image-shift-tandem-both");
  // Tandem-both carries the 4 over to side 2, so there are values on both sides to clear.
  SetMm(ro, u"x-side1-image-shift", 4);
  o.SetOptionNum(u"kvnd-image-shift-options", DM::VAL_UNSPECIFIED);
  for (const char16_t* p : kaShifts) {
    EXPECT_DOUBLE_EQ(Mm(ro, p), 0.0);
    EXPECT_FALSE(o.Specified(p));
  }
  // With one-sided set, choosing an option specifies side 1 again but must leave both side 2
  // shifts unspecified.
  o.SetOption(u"sides", u"one-sided");
  o.SetOption(u"kvnd-image-shift-options", u"image-shift-independent");
  EXPECT_TRUE(o.Specified(u"x-side1-image-shift"));
  EXPECT_FALSE(o.Specified(u"x-side2-image-shift"));
  EXPECT_FALSE(o.Specified(u"y-side2-image-shift"));
}

TEST(UIImageShiftHandler, AWholeSetOfShiftsDerivesEachContextsOption) {
  // The option is worked out from the values. 2, 3, -2, 3 is x mirrored and y in tandem (8174);
  // four equal values are tandem on both axes (8178); 0.001 to 0.004 fit no relation and give
  // independent (8170). In the last row the cover is not in the bundle and keeps its mirror-both
  // (8173).
  const struct {
    double aJob[4];    // x1, y1, x2, y2 in mm
    double aCover[4];
    int iShiftsChanged;  // 4: the job's alone, 8: both contexts
    int iJobOption, iCoverOption;
  } kaCases[] = {
      {{2, 3, -2, 3}, {0.001, 0.002, 0.003, 0.004}, 8, 8174, 8170},
      {{0.001, 0.002, 0.003, 0.004}, {1, 1, 1, 1}, 8, 8170, 8178},
      {{1, 1, 1, 1}, {0, 0, 0, 0}, 4, 8170, 8173},  // sides decides: independent
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iShiftsChanged);
    HandlerModel o;
    DataModelManager& ro = o.Build(ShiftFacts);
    o.SetOption(u"kvnd-image-shift-options", u"image-shift-mirror-both");
    o.SetOption(u"cover-front/kvnd-image-shift-options", u"image-shift-mirror-both");
    // Written before the handler exists, so the cover's shifts belong to the starting state and
    // not to the bundle.
    if (k.iShiftsChanged == 4)
      for (int i = 0; i < 4; ++i) SetMm(ro, std::u16string(u"cover-front/") + kaShifts[i], k.aCover[i]);
    o.SetOption(u"sides", u"one-sided");
    UIImageShiftHandler oHandler(ro);
    // An import: every change in one bundle.
    ro.BeginMassSet();
    // Sides starts as one-sided, so this is a real change and travels in the bundle together with
    // the shifts.
    o.SetOption(u"sides", u"two-sided-long-edge");
    for (int i = 0; i < 4; ++i) SetMm(ro, kaShifts[i], k.aJob[i]);
    if (k.iShiftsChanged == 8)
      for (int i = 0; i < 4; ++i) SetMm(ro, std::u16string(u"cover-front/") + kaShifts[i], k.aCover[i]);
    // Closes the bundle; the options are read only after this, when the shifts are complete.
    ro.EndMassSet();
    EXPECT_EQ(o.Option(u"kvnd-image-shift-options"), k.iJobOption);
    EXPECT_EQ(o.Option(u"cover-front/kvnd-image-shift-options"), k.iCoverOption);
  }
}

TEST(UIImageShiftHandler, AReplacedHandlerIsNeverCalledAgain) {
  HandlerModel o;
  DataModelManager& ro = o.Build(ShiftFacts);
  // The data source replaces its handler at every update; the old one goes
  // without withdrawing its registrations.
  auto apoOld = std::make_unique<UIImageShiftHandler>(ro);
  SetMm(ro, u"x-side1-image-shift", 1);
  // Shows that the old handler really was receiving notifications before it is destroyed.
  EXPECT_GT(apoOld->getNotificationCount(), 0);
  apoOld.reset();
  UIImageShiftHandler oNew(ro);
  o.SetOption(u"kvnd-image-shift-options", u"image-shift-mirror-x");
  // The old registrations were not withdrawn, so a call through them would reach a destroyed
  // object. The new handler alone has to turn the 6 into -6.
  SetMm(ro, u"x-side1-image-shift", 6);
  EXPECT_DOUBLE_EQ(Mm(ro, u"x-side2-image-shift"), -6.0);
  EXPECT_GT(oNew.getNotificationCount(), 0);
}
