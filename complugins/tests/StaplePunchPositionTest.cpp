/*
 * Checks the position names that GetStaplePositionName and GetPunchPositionName give for a
 * finishing value, a sheet size, an orientation, a binding edge and a sides value. Both tests are
 * tables: a row holds the inputs and the text expected, and one loop runs the rows. Many
 * neighbouring rows differ in a single input, which shows what that input decides. An empty
 * expected text stands for no position. The sheet sizes are shared constants, so changing one
 * changes the meaning of its rows in both tests.
 */
#include "StaplePunchPositionNames.h"

#include <gtest/gtest.h>

#include "RecordedReports.h"

namespace {

namespace DM = DataModelIds;
using recordedreports::Str;

// Width and length in tenths of a millimetre, in the order the position functions take them: A4 is
// 210 by 297 mm, so {2100, 2970}.
struct PositionSheet {
  LONG lWidth;
  LONG lLength;
};
// kSpA4Across is A4 with its sides swapped, so the width is the longer one. Its row expects the
// same TOPDUAL as upright A4, so swapping the two sizes must not change the result.
constexpr PositionSheet kSpA5{1480, 2100}, kSpA4{2100, 2970}, kSpA3{2970, 4200}, kSpA4Across{2970, 2100};

// The rows for 28 show how the inputs rank. A3 gives the top even with long-edge binding, A5 gives
// the left even with short-edge binding, and on A4 the binding edge decides. Landscape then turns
// a top position into a bottom one, TOPDUAL into BOTTOMDUAL, but leaves a left one alone: 263 on
// A5 in landscape is still LEFTDUAL.
TEST(StaplePunchPositionTest, StaplePositionsFollowTheSheetTheOrientationAndTheBinding) {
  const struct {
    const char* pszCase;
    DM::tagValueEnum eFinishing;
    PositionSheet oSheet;
    // The sides value matters when the binding edge is automatic: 28 on A4 is TOPDUAL with
    // two-sided short edge and LEFTDUAL with two-sided long edge. With no binding edge given, 28
    // on A4 has no position at all.
    DM::tagValueEnum eOrientation, eBindingEdge, eSides;
    // Lets the four-staple value follow the sheet. On A3 portrait it is LEFTQUAD with the flag off
    // and TOPQUAD with it on; on A4 it stays LEFTQUAD with the flag on.
    bool fQuad;
    // Empty where the value staples nothing: VAL_FIN_NONE, even with the quad flag on, and a punch
    // value.
    const char16_t* kpszExpected;
  } kaCases[] = {
      {"20", DM::VAL_FIN_1_STAPLE_TL, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_UNSPECIFIED, DM::VAL_SIDES_ONE_SIDED, false,
       u"TOPLEFT"},
      {"20 landscape", DM::VAL_FIN_1_STAPLE_TL, kSpA4, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_UNSPECIFIED,
       DM::VAL_SIDES_ONE_SIDED, false, u"BOTTOMLEFT"},
      {"259 on A3", DM::VAL_FINISHINGS_259, kSpA3, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, false, u"TOPLEFT"},
      {"28 on A5", DM::VAL_FIN_2_STAPLE_L, kSpA5, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, false, u"LEFTDUAL"},
      {"28 on A4 short edge", DM::VAL_FIN_2_STAPLE_L, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, false, u"TOPDUAL"},
      {"28 on A4 short edge landscape", DM::VAL_FIN_2_STAPLE_L, kSpA4, DM::VAL_MS_ORIENTATION_LANDSCAPE,
       DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE, DM::VAL_SIDES_ONE_SIDED, false, u"BOTTOMDUAL"},
      {"28 on A4 across short edge", DM::VAL_FIN_2_STAPLE_L, kSpA4Across, DM::VAL_MS_ORIENTATION_PORTRAIT,
       DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE, DM::VAL_SIDES_ONE_SIDED, false, u"TOPDUAL"},
      {"28 on A3 portrait", DM::VAL_FIN_2_STAPLE_L, kSpA3, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE,
       DM::VAL_SIDES_ONE_SIDED, false, u"TOPDUAL"},
      {"28 on A3 landscape", DM::VAL_FIN_2_STAPLE_L, kSpA3, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC,
       DM::VAL_SIDES_ONE_SIDED, false, u"BOTTOMDUAL"},
      {"28 on A4 long edge", DM::VAL_FIN_2_STAPLE_L, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE,
       DM::VAL_SIDES_ONE_SIDED, false, u"LEFTDUAL"},
      {"28 on A4 automatic", DM::VAL_FIN_2_STAPLE_L, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC,
       DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, false, u"LEFTDUAL"},
      {"28 on A4 automatic short-edge sides", DM::VAL_FIN_2_STAPLE_L, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT,
       DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, false, u"TOPDUAL"},
      {"28 on A4 without a binding edge", DM::VAL_FIN_2_STAPLE_L, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_UNSPECIFIED,
       DM::VAL_SIDES_ONE_SIDED, false, u""},
      {"263 on A5", DM::VAL_FINISHINGS_263, kSpA5, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_UNSPECIFIED, DM::VAL_SIDES_ONE_SIDED,
       false, u"LEFTDUAL"},
      {"44 on A4 short edge landscape", DM::VAL_FIN_MULTIPLE_STAPLE, kSpA4, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, false, u"BOTTOMMULTI"},
      {"44 on A4 long edge", DM::VAL_FIN_MULTIPLE_STAPLE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE,
       DM::VAL_SIDES_ONE_SIDED, false, u"LEFTMULTI"},
      {"44 on A3", DM::VAL_FIN_MULTIPLE_STAPLE, kSpA3, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE, DM::VAL_SIDES_ONE_SIDED,
       false, u"TOPMULTI"},
      {"2000", DM::VAL_FIN_4_STAPLE, kSpA3, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_UNSPECIFIED, DM::VAL_SIDES_ONE_SIDED, false,
       u"LEFTQUAD"},
      {"2000 quad on A4", DM::VAL_FIN_4_STAPLE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_UNSPECIFIED,
       DM::VAL_SIDES_ONE_SIDED, true, u"LEFTQUAD"},
      {"2000 quad on A3", DM::VAL_FIN_4_STAPLE, kSpA3, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_UNSPECIFIED,
       DM::VAL_SIDES_ONE_SIDED, true, u"TOPQUAD"},
      {"2000 quad on A3 landscape", DM::VAL_FIN_4_STAPLE, kSpA3, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_UNSPECIFIED,
       DM::VAL_SIDES_ONE_SIDED, true, u"BOTTOMQUAD"},
      {"3", DM::VAL_FIN_NONE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE, DM::VAL_SIDES_ONE_SIDED,
       true, u""},
      {"a punch value", DM::VAL_FIN_HOLEPUNCH_2HOLE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, false, u""},
  };
  for (const auto& kr : kaCases) {
    // The trace lasts until the end of this pass, so a failure names its own row. The check below
    // does not stop the loop, so one run shows all the failing rows.
    SCOPED_TRACE(kr.pszCase);
    EXPECT_EQ(kr.kpszExpected, Str(GetStaplePositionName(kr.eFinishing, kr.oSheet.lWidth, kr.oSheet.lLength,
                                                         kr.eOrientation, kr.eBindingEdge, kr.eSides, kr.fQuad)));
  }
  // Six arguments: the quad flag is off.
  EXPECT_EQ(u"LEFTQUAD",
            Str(GetStaplePositionName(DM::VAL_FIN_4_STAPLE, kSpA3.lWidth, kSpA3.lLength, DM::VAL_MS_ORIENTATION_PORTRAIT,
                                      DM::VAL_UNSPECIFIED, DM::VAL_SIDES_ONE_SIDED)));
}

// Two holes on A4 follow the binding edge, while three holes on A4 stay on the left even with
// short-edge binding. On A3 three holes go to the top although the binding is on the long edge. A5
// keeps two holes on the left, and landscape turns TOP into BOTTOM.
TEST(StaplePunchPositionTest, PunchPositionsMoveToTheTopOrBottomForLargeSheetsAndShortEdgeBinding) {
  const struct {
    const char* pszCase;
    DM::tagValueEnum eFinishing;
    PositionSheet oSheet;
    // As with staples, automatic binding takes its edge from the sides value: 90 on A4 is TOP for
    // two-sided short edge and LEFT for two-sided long edge.
    DM::tagValueEnum eOrientation, eBindingEdge, eSides;
    const char16_t* kpszExpected;
  } kaCases[] = {
      {"90 on A4 short edge", DM::VAL_FIN_HOLEPUNCH_2HOLE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, u"TOP"},
      {"90 on A4 short edge landscape", DM::VAL_FIN_HOLEPUNCH_2HOLE, kSpA4, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, u"BOTTOM"},
      {"91 on A4 short edge", DM::VAL_FIN_HOLEPUNCH_3HOLE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, u"LEFT"},
      {"90 on A4 automatic short-edge sides", DM::VAL_FIN_HOLEPUNCH_2HOLE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC,
       DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, u"TOP"},
      {"90 on A4 automatic", DM::VAL_FIN_HOLEPUNCH_2HOLE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC,
       DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, u"LEFT"},
      {"90 on A4 long edge", DM::VAL_FIN_HOLEPUNCH_2HOLE, kSpA4, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE,
       DM::VAL_SIDES_ONE_SIDED, u"LEFT"},
      {"90 on A5 short edge", DM::VAL_FIN_HOLEPUNCH_2HOLE, kSpA5, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE,
       DM::VAL_SIDES_ONE_SIDED, u"LEFT"},
      {"91 on A3", DM::VAL_FIN_HOLEPUNCH_3HOLE, kSpA3, DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE, DM::VAL_SIDES_ONE_SIDED,
       u"TOP"},
      {"91 on A3 landscape", DM::VAL_FIN_HOLEPUNCH_3HOLE, kSpA3, DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE,
       DM::VAL_SIDES_ONE_SIDED, u"BOTTOM"},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // The same inputs as for staples but without a quad flag, since the punch function has none.
    EXPECT_EQ(kr.kpszExpected, Str(GetPunchPositionName(kr.eFinishing, kr.oSheet.lWidth, kr.oSheet.lLength,
                                                        kr.eOrientation, kr.eBindingEdge, kr.eSides)));
  }
}

}  // namespace
