#include "StaplePunchPositionNames.h"

#include <gtest/gtest.h>

#include "RecordedReports.h"

namespace {

namespace DM = DataModelIds;
using recordedreports::Str;

struct PositionSheet {
  LONG lWidth;
  LONG lLength;
};
constexpr PositionSheet kSpA5{1480, 2100}, kSpA4{2100, 2970}, kSpA3{2970, 4200}, kSpA4Across{2970, 2100};

TEST(StaplePunchPositionTest, StaplePositionsFollowTheSheetTheOrientationAndTheBinding) {
  const struct {
    const char* pszCase;
    DM::tagValueEnum eFinishing;
    PositionSheet oSheet;
    DM::tagValueEnum eOrientation, eBindingEdge, eSides;
    bool fQuad;
    const char16_t* kpszExpected;
  } kaCases[] = {
      {"20", DM::VAL_20_6254, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_UNSPECIFIED, DM::VAL_ONE_SIDED_5420, false,
       u"TOPLEFT"},
      {"20 landscape", DM::VAL_20_6254, kSpA4, DM::VAL_MS_LANDSCAPE, DM::VAL_UNSPECIFIED,
       DM::VAL_ONE_SIDED_5420, false, u"BOTTOMLEFT"},
      {"259 on A3", DM::VAL_259, kSpA3, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, false, u"TOPLEFT"},
      {"28 on A5", DM::VAL_28_6258, kSpA5, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, false, u"LEFTDUAL"},
      {"28 on A4 short edge", DM::VAL_28_6258, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, false, u"TOPDUAL"},
      {"28 on A4 short edge landscape", DM::VAL_28_6258, kSpA4, DM::VAL_MS_LANDSCAPE,
       DM::VAL_BIND_ON_SHORT_EDGE, DM::VAL_ONE_SIDED_5420, false, u"BOTTOMDUAL"},
      {"28 on A4 across short edge", DM::VAL_28_6258, kSpA4Across, DM::VAL_MS_PORTRAIT,
       DM::VAL_BIND_ON_SHORT_EDGE, DM::VAL_ONE_SIDED_5420, false, u"TOPDUAL"},
      {"28 on A3 portrait", DM::VAL_28_6258, kSpA3, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_LONG_EDGE,
       DM::VAL_ONE_SIDED_5420, false, u"TOPDUAL"},
      {"28 on A3 landscape", DM::VAL_28_6258, kSpA3, DM::VAL_MS_LANDSCAPE, DM::VAL_BIND_AUTOMATIC,
       DM::VAL_ONE_SIDED_5420, false, u"BOTTOMDUAL"},
      {"28 on A4 long edge", DM::VAL_28_6258, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_LONG_EDGE,
       DM::VAL_ONE_SIDED_5420, false, u"LEFTDUAL"},
      {"28 on A4 automatic", DM::VAL_28_6258, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_AUTOMATIC,
       DM::VAL_TWO_SIDED_LONG_EDGE, false, u"LEFTDUAL"},
      {"28 on A4 automatic short-edge sides", DM::VAL_28_6258, kSpA4, DM::VAL_MS_PORTRAIT,
       DM::VAL_BIND_AUTOMATIC, DM::VAL_TWO_SIDED_SHORT_EDGE, false, u"TOPDUAL"},
      {"28 on A4 without a binding edge", DM::VAL_28_6258, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_UNSPECIFIED,
       DM::VAL_ONE_SIDED_5420, false, u""},
      {"263 on A5", DM::VAL_263, kSpA5, DM::VAL_MS_LANDSCAPE, DM::VAL_UNSPECIFIED, DM::VAL_ONE_SIDED_5420,
       false, u"LEFTDUAL"},
      {"44 on A4 short edge landscape", DM::VAL_44, kSpA4, DM::VAL_MS_LANDSCAPE, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, false, u"BOTTOMMULTI"},
      {"44 on A4 long edge", DM::VAL_44, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_LONG_EDGE,
       DM::VAL_ONE_SIDED_5420, false, u"LEFTMULTI"},
      {"44 on A3", DM::VAL_44, kSpA3, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_LONG_EDGE, DM::VAL_ONE_SIDED_5420,
       false, u"TOPMULTI"},
      {"2000", DM::VAL_2000, kSpA3, DM::VAL_MS_PORTRAIT, DM::VAL_UNSPECIFIED, DM::VAL_ONE_SIDED_5420, false,
       u"LEFTQUAD"},
      {"2000 quad on A4", DM::VAL_2000, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_UNSPECIFIED,
       DM::VAL_ONE_SIDED_5420, true, u"LEFTQUAD"},
      {"2000 quad on A3", DM::VAL_2000, kSpA3, DM::VAL_MS_PORTRAIT, DM::VAL_UNSPECIFIED,
       DM::VAL_ONE_SIDED_5420, true, u"TOPQUAD"},
      {"2000 quad on A3 landscape", DM::VAL_2000, kSpA3, DM::VAL_MS_LANDSCAPE, DM::VAL_UNSPECIFIED,
       DM::VAL_ONE_SIDED_5420, true, u"BOTTOMQUAD"},
      {"3", DM::VAL_3_6250, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_SHORT_EDGE, DM::VAL_ONE_SIDED_5420,
       true, u""},
      {"a punch value", DM::VAL_90, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, false, u""},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    EXPECT_EQ(kr.kpszExpected, Str(GetStaplePositionName(kr.eFinishing, kr.oSheet.lWidth, kr.oSheet.lLength,
                                                         kr.eOrientation, kr.eBindingEdge, kr.eSides, kr.fQuad)));
  }
  // Six arguments: the quad flag is off.
  EXPECT_EQ(u"LEFTQUAD",
            Str(GetStaplePositionName(DM::VAL_2000, kSpA3.lWidth, kSpA3.lLength, DM::VAL_MS_PORTRAIT,
                                      DM::VAL_UNSPECIFIED, DM::VAL_ONE_SIDED_5420)));
}

TEST(StaplePunchPositionTest, PunchPositionsMoveToTheTopOrBottomForLargeSheetsAndShortEdgeBinding) {
  const struct {
    const char* pszCase;
    DM::tagValueEnum eFinishing;
    PositionSheet oSheet;
    DM::tagValueEnum eOrientation, eBindingEdge, eSides;
    const char16_t* kpszExpected;
  } kaCases[] = {
      {"90 on A4 short edge", DM::VAL_90, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, u"TOP"},
      {"90 on A4 short edge landscape", DM::VAL_90, kSpA4, DM::VAL_MS_LANDSCAPE, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, u"BOTTOM"},
      {"91 on A4 short edge", DM::VAL_91, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, u"LEFT"},
      {"90 on A4 automatic short-edge sides", DM::VAL_90, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_AUTOMATIC,
       DM::VAL_TWO_SIDED_SHORT_EDGE, u"TOP"},
      {"90 on A4 automatic", DM::VAL_90, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_AUTOMATIC,
       DM::VAL_TWO_SIDED_LONG_EDGE, u"LEFT"},
      {"90 on A4 long edge", DM::VAL_90, kSpA4, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_LONG_EDGE,
       DM::VAL_ONE_SIDED_5420, u"LEFT"},
      {"90 on A5 short edge", DM::VAL_90, kSpA5, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_SHORT_EDGE,
       DM::VAL_ONE_SIDED_5420, u"LEFT"},
      {"91 on A3", DM::VAL_91, kSpA3, DM::VAL_MS_PORTRAIT, DM::VAL_BIND_ON_LONG_EDGE, DM::VAL_ONE_SIDED_5420,
       u"TOP"},
      {"91 on A3 landscape", DM::VAL_91, kSpA3, DM::VAL_MS_LANDSCAPE, DM::VAL_BIND_ON_LONG_EDGE,
       DM::VAL_ONE_SIDED_5420, u"BOTTOM"},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    EXPECT_EQ(kr.kpszExpected, Str(GetPunchPositionName(kr.eFinishing, kr.oSheet.lWidth, kr.oSheet.lLength,
                                                        kr.eOrientation, kr.eBindingEdge, kr.eSides)));
  }
}

}  // namespace
