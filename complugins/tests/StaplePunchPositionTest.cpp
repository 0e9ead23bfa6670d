#include "StaplePunchPositionNames.h"

#include <gtest/gtest.h>

#include "RecordedReports.h"

namespace {

namespace DM = DataModelIds;
using recordedreports::Str;

constexpr auto kFin3 = static_cast<DM::tagValueEnum>(6250);
constexpr auto kFin20 = static_cast<DM::tagValueEnum>(6254);
constexpr auto kFin28 = static_cast<DM::tagValueEnum>(6258);
constexpr auto kFin90 = static_cast<DM::tagValueEnum>(6270);
constexpr auto kFin91 = static_cast<DM::tagValueEnum>(6271);
constexpr auto kFin2000 = static_cast<DM::tagValueEnum>(6285);
constexpr auto kFin44 = static_cast<DM::tagValueEnum>(6295);
constexpr auto kFin259 = static_cast<DM::tagValueEnum>(11257);
constexpr auto kFin263 = static_cast<DM::tagValueEnum>(11260);
constexpr auto kPortrait = static_cast<DM::tagValueEnum>(5010);
constexpr auto kLandscape = static_cast<DM::tagValueEnum>(5011);
constexpr auto kOneSided = static_cast<DM::tagValueEnum>(5420);
constexpr auto kLongEdgeSides = static_cast<DM::tagValueEnum>(5421);
constexpr auto kShortEdgeSides = static_cast<DM::tagValueEnum>(5422);
constexpr auto kAutomatic = static_cast<DM::tagValueEnum>(9841);
constexpr auto kLongEdge = static_cast<DM::tagValueEnum>(9842);
constexpr auto kShortEdge = static_cast<DM::tagValueEnum>(9843);
constexpr auto kNoEdge = DM::VAL_UNSPECIFIED;

struct PositionSheet {
  LONG lWidth;
  LONG lLength;
};
constexpr PositionSheet kA5{1480, 2100}, kA4{2100, 2970}, kA3{2970, 4200}, kA4Across{2970, 2100};

TEST(StaplePunchPositionTest, StaplePositionsFollowTheSheetTheOrientationAndTheBinding) {
  const struct {
    const char* pszCase;
    DM::tagValueEnum eFinishing;
    PositionSheet oSheet;
    DM::tagValueEnum eOrientation, eBindingEdge, eSides;
    bool fQuad;
    const char16_t* kpszExpected;
  } kaCases[] = {
      {"20", kFin20, kA4, kPortrait, kNoEdge, kOneSided, false, u"TOPLEFT"},
      {"20 landscape", kFin20, kA4, kLandscape, kNoEdge, kOneSided, false, u"BOTTOMLEFT"},
      {"259 on A3", kFin259, kA3, kPortrait, kShortEdge, kOneSided, false, u"TOPLEFT"},
      {"28 on A5", kFin28, kA5, kPortrait, kShortEdge, kOneSided, false, u"LEFTDUAL"},
      {"28 on A4 short edge", kFin28, kA4, kPortrait, kShortEdge, kOneSided, false, u"TOPDUAL"},
      {"28 on A4 short edge landscape", kFin28, kA4, kLandscape, kShortEdge, kOneSided, false, u"BOTTOMDUAL"},
      {"28 on A4 across short edge", kFin28, kA4Across, kPortrait, kShortEdge, kOneSided, false, u"TOPDUAL"},
      {"28 on A3 portrait", kFin28, kA3, kPortrait, kLongEdge, kOneSided, false, u"TOPDUAL"},
      {"28 on A3 landscape", kFin28, kA3, kLandscape, kAutomatic, kOneSided, false, u"BOTTOMDUAL"},
      {"28 on A4 long edge", kFin28, kA4, kPortrait, kLongEdge, kOneSided, false, u"LEFTDUAL"},
      {"28 on A4 automatic", kFin28, kA4, kPortrait, kAutomatic, kLongEdgeSides, false, u"LEFTDUAL"},
      {"28 on A4 automatic short-edge sides", kFin28, kA4, kPortrait, kAutomatic, kShortEdgeSides, false,
       u"TOPDUAL"},
      {"28 on A4 without a binding edge", kFin28, kA4, kPortrait, kNoEdge, kOneSided, false, u""},
      {"263 on A5", kFin263, kA5, kLandscape, kNoEdge, kOneSided, false, u"LEFTDUAL"},
      {"44 on A4 short edge landscape", kFin44, kA4, kLandscape, kShortEdge, kOneSided, false, u"BOTTOMMULTI"},
      {"44 on A4 long edge", kFin44, kA4, kPortrait, kLongEdge, kOneSided, false, u"LEFTMULTI"},
      {"44 on A3", kFin44, kA3, kPortrait, kLongEdge, kOneSided, false, u"TOPMULTI"},
      {"2000", kFin2000, kA3, kPortrait, kNoEdge, kOneSided, false, u"LEFTQUAD"},
      {"2000 quad on A4", kFin2000, kA4, kPortrait, kNoEdge, kOneSided, true, u"LEFTQUAD"},
      {"2000 quad on A3", kFin2000, kA3, kPortrait, kNoEdge, kOneSided, true, u"TOPQUAD"},
      {"2000 quad on A3 landscape", kFin2000, kA3, kLandscape, kNoEdge, kOneSided, true, u"BOTTOMQUAD"},
      {"3", kFin3, kA4, kPortrait, kShortEdge, kOneSided, true, u""},
      {"a punch value", kFin90, kA4, kPortrait, kShortEdge, kOneSided, false, u""},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    EXPECT_EQ(kr.kpszExpected, Str(GetStaplePositionName(kr.eFinishing, kr.oSheet.lWidth, kr.oSheet.lLength,
                                                         kr.eOrientation, kr.eBindingEdge, kr.eSides, kr.fQuad)));
  }
  // Six arguments: the quad flag is off.
  EXPECT_EQ(u"LEFTQUAD", Str(GetStaplePositionName(kFin2000, kA3.lWidth, kA3.lLength, kPortrait, kNoEdge, kOneSided)));
}

TEST(StaplePunchPositionTest, PunchPositionsMoveToTheTopOrBottomForLargeSheetsAndShortEdgeBinding) {
  const struct {
    const char* pszCase;
    DM::tagValueEnum eFinishing;
    PositionSheet oSheet;
    DM::tagValueEnum eOrientation, eBindingEdge, eSides;
    const char16_t* kpszExpected;
  } kaCases[] = {
      {"90 on A4 short edge", kFin90, kA4, kPortrait, kShortEdge, kOneSided, u"TOP"},
      {"90 on A4 short edge landscape", kFin90, kA4, kLandscape, kShortEdge, kOneSided, u"BOTTOM"},
      {"91 on A4 short edge", kFin91, kA4, kPortrait, kShortEdge, kOneSided, u"LEFT"},
      {"90 on A4 automatic short-edge sides", kFin90, kA4, kPortrait, kAutomatic, kShortEdgeSides, u"TOP"},
      {"90 on A4 automatic", kFin90, kA4, kPortrait, kAutomatic, kLongEdgeSides, u"LEFT"},
      {"90 on A4 long edge", kFin90, kA4, kPortrait, kLongEdge, kOneSided, u"LEFT"},
      {"90 on A5 short edge", kFin90, kA5, kPortrait, kShortEdge, kOneSided, u"LEFT"},
      {"91 on A3", kFin91, kA3, kPortrait, kLongEdge, kOneSided, u"TOP"},
      {"91 on A3 landscape", kFin91, kA3, kLandscape, kLongEdge, kOneSided, u"BOTTOM"},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    EXPECT_EQ(kr.kpszExpected, Str(GetPunchPositionName(kr.eFinishing, kr.oSheet.lWidth, kr.oSheet.lLength,
                                                        kr.eOrientation, kr.eBindingEdge, kr.eSides)));
  }
}

}  // namespace
