#include "StaplePunchPositionNames.h"

#include <gtest/gtest.h>

#include "RecordedReports.h"

namespace {

namespace DM = DataModelIds;
using recordedreports::Str;

constexpr auto kSpFin3 = static_cast<DM::tagValueEnum>(6250);
constexpr auto kSpFin20 = static_cast<DM::tagValueEnum>(6254);
constexpr auto kSpFin28 = static_cast<DM::tagValueEnum>(6258);
constexpr auto kSpFin90 = static_cast<DM::tagValueEnum>(6270);
constexpr auto kSpFin91 = static_cast<DM::tagValueEnum>(6271);
constexpr auto kSpFin2000 = static_cast<DM::tagValueEnum>(6285);
constexpr auto kSpFin44 = static_cast<DM::tagValueEnum>(6295);
constexpr auto kSpFin259 = static_cast<DM::tagValueEnum>(11257);
constexpr auto kSpFin263 = static_cast<DM::tagValueEnum>(11260);
constexpr auto kSpPortrait = static_cast<DM::tagValueEnum>(5010);
constexpr auto kSpLandscape = static_cast<DM::tagValueEnum>(5011);
constexpr auto kSpOneSided = static_cast<DM::tagValueEnum>(5420);
constexpr auto kSpLongEdgeSides = static_cast<DM::tagValueEnum>(5421);
constexpr auto kSpShortEdgeSides = static_cast<DM::tagValueEnum>(5422);
constexpr auto kSpAutomatic = static_cast<DM::tagValueEnum>(9841);
constexpr auto kSpLongEdge = static_cast<DM::tagValueEnum>(9842);
constexpr auto kSpShortEdge = static_cast<DM::tagValueEnum>(9843);
constexpr auto kSpNoEdge = DM::VAL_UNSPECIFIED;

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
      {"20", kSpFin20, kSpA4, kSpPortrait, kSpNoEdge, kSpOneSided, false, u"TOPLEFT"},
      {"20 landscape", kSpFin20, kSpA4, kSpLandscape, kSpNoEdge, kSpOneSided, false, u"BOTTOMLEFT"},
      {"259 on A3", kSpFin259, kSpA3, kSpPortrait, kSpShortEdge, kSpOneSided, false, u"TOPLEFT"},
      {"28 on A5", kSpFin28, kSpA5, kSpPortrait, kSpShortEdge, kSpOneSided, false, u"LEFTDUAL"},
      {"28 on A4 short edge", kSpFin28, kSpA4, kSpPortrait, kSpShortEdge, kSpOneSided, false, u"TOPDUAL"},
      {"28 on A4 short edge landscape", kSpFin28, kSpA4, kSpLandscape, kSpShortEdge, kSpOneSided, false, u"BOTTOMDUAL"},
      {"28 on A4 across short edge", kSpFin28, kSpA4Across, kSpPortrait, kSpShortEdge, kSpOneSided, false, u"TOPDUAL"},
      {"28 on A3 portrait", kSpFin28, kSpA3, kSpPortrait, kSpLongEdge, kSpOneSided, false, u"TOPDUAL"},
      {"28 on A3 landscape", kSpFin28, kSpA3, kSpLandscape, kSpAutomatic, kSpOneSided, false, u"BOTTOMDUAL"},
      {"28 on A4 long edge", kSpFin28, kSpA4, kSpPortrait, kSpLongEdge, kSpOneSided, false, u"LEFTDUAL"},
      {"28 on A4 automatic", kSpFin28, kSpA4, kSpPortrait, kSpAutomatic, kSpLongEdgeSides, false, u"LEFTDUAL"},
      {"28 on A4 automatic short-edge sides", kSpFin28, kSpA4, kSpPortrait, kSpAutomatic, kSpShortEdgeSides, false,
       u"TOPDUAL"},
      {"28 on A4 without a binding edge", kSpFin28, kSpA4, kSpPortrait, kSpNoEdge, kSpOneSided, false, u""},
      {"263 on A5", kSpFin263, kSpA5, kSpLandscape, kSpNoEdge, kSpOneSided, false, u"LEFTDUAL"},
      {"44 on A4 short edge landscape", kSpFin44, kSpA4, kSpLandscape, kSpShortEdge, kSpOneSided, false, u"BOTTOMMULTI"},
      {"44 on A4 long edge", kSpFin44, kSpA4, kSpPortrait, kSpLongEdge, kSpOneSided, false, u"LEFTMULTI"},
      {"44 on A3", kSpFin44, kSpA3, kSpPortrait, kSpLongEdge, kSpOneSided, false, u"TOPMULTI"},
      {"2000", kSpFin2000, kSpA3, kSpPortrait, kSpNoEdge, kSpOneSided, false, u"LEFTQUAD"},
      {"2000 quad on A4", kSpFin2000, kSpA4, kSpPortrait, kSpNoEdge, kSpOneSided, true, u"LEFTQUAD"},
      {"2000 quad on A3", kSpFin2000, kSpA3, kSpPortrait, kSpNoEdge, kSpOneSided, true, u"TOPQUAD"},
      {"2000 quad on A3 landscape", kSpFin2000, kSpA3, kSpLandscape, kSpNoEdge, kSpOneSided, true, u"BOTTOMQUAD"},
      {"3", kSpFin3, kSpA4, kSpPortrait, kSpShortEdge, kSpOneSided, true, u""},
      {"a punch value", kSpFin90, kSpA4, kSpPortrait, kSpShortEdge, kSpOneSided, false, u""},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    EXPECT_EQ(kr.kpszExpected, Str(GetStaplePositionName(kr.eFinishing, kr.oSheet.lWidth, kr.oSheet.lLength,
                                                         kr.eOrientation, kr.eBindingEdge, kr.eSides, kr.fQuad)));
  }
  // Six arguments: the quad flag is off.
  EXPECT_EQ(u"LEFTQUAD", Str(GetStaplePositionName(kSpFin2000, kSpA3.lWidth, kSpA3.lLength, kSpPortrait, kSpNoEdge, kSpOneSided)));
}

TEST(StaplePunchPositionTest, PunchPositionsMoveToTheTopOrBottomForLargeSheetsAndShortEdgeBinding) {
  const struct {
    const char* pszCase;
    DM::tagValueEnum eFinishing;
    PositionSheet oSheet;
    DM::tagValueEnum eOrientation, eBindingEdge, eSides;
    const char16_t* kpszExpected;
  } kaCases[] = {
      {"90 on A4 short edge", kSpFin90, kSpA4, kSpPortrait, kSpShortEdge, kSpOneSided, u"TOP"},
      {"90 on A4 short edge landscape", kSpFin90, kSpA4, kSpLandscape, kSpShortEdge, kSpOneSided, u"BOTTOM"},
      {"91 on A4 short edge", kSpFin91, kSpA4, kSpPortrait, kSpShortEdge, kSpOneSided, u"LEFT"},
      {"90 on A4 automatic short-edge sides", kSpFin90, kSpA4, kSpPortrait, kSpAutomatic, kSpShortEdgeSides, u"TOP"},
      {"90 on A4 automatic", kSpFin90, kSpA4, kSpPortrait, kSpAutomatic, kSpLongEdgeSides, u"LEFT"},
      {"90 on A4 long edge", kSpFin90, kSpA4, kSpPortrait, kSpLongEdge, kSpOneSided, u"LEFT"},
      {"90 on A5 short edge", kSpFin90, kSpA5, kSpPortrait, kSpShortEdge, kSpOneSided, u"LEFT"},
      {"91 on A3", kSpFin91, kSpA3, kSpPortrait, kSpLongEdge, kSpOneSided, u"TOP"},
      {"91 on A3 landscape", kSpFin91, kSpA3, kSpLandscape, kSpLongEdge, kSpOneSided, u"BOTTOM"},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    EXPECT_EQ(kr.kpszExpected, Str(GetPunchPositionName(kr.eFinishing, kr.oSheet.lWidth, kr.oSheet.lLength,
                                                        kr.eOrientation, kr.eBindingEdge, kr.eSides)));
  }
}

}  // namespace
