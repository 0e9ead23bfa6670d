#include "StaplePunchPositionNames.h"

namespace DM = DataModelIds;

namespace {

// Values of finishings (144).
constexpr auto kStapleTopLeft = DM::VAL_20_6254;          // "20"
constexpr auto kStapleDualLeft = DM::VAL_28_6258;         // "28"
constexpr auto kPunchDualLeft = DM::VAL_90;          // "90"
constexpr auto kStapleQuad = DM::VAL_2000;             // "2000"
constexpr auto kStapleMultiple = DM::VAL_44;         // "44"
constexpr auto kStapleTopLeftOther = DM::VAL_259;    // "259"
constexpr auto kStapleDualLeftOther = DM::VAL_263;   // "263"
constexpr auto kMsLandscape = DM::VAL_MS_LANDSCAPE;
constexpr auto kTwoSidedShortEdge = DM::VAL_TWO_SIDED_SHORT_EDGE;
constexpr auto kBindAutomatic = DM::VAL_BIND_AUTOMATIC;
constexpr auto kBindOnLongEdge = DM::VAL_BIND_ON_LONG_EDGE;
constexpr auto kBindOnShortEdge = DM::VAL_BIND_ON_SHORT_EDGE;

struct SheetShape {
  bool fShort;
  bool fFits;
  bool fPortrait;
};

SheetShape ShapeOf(LONG lWidth, LONG lLength, DM::tagValueEnum eOrientation) {
  const LONG lSmaller = lWidth < lLength ? lWidth : lLength;
  const LONG lLarger = lWidth < lLength ? lLength : lWidth;
  return {lSmaller < 2100, lLarger <= 2970, eOrientation != kMsLandscape};
}

bool BoundOnShortEdge(DM::tagValueEnum eBindingEdge, DM::tagValueEnum eSides) {
  return eBindingEdge == kBindOnShortEdge || (eBindingEdge == kBindAutomatic && eSides == kTwoSidedShortEdge);
}

// The dual and multiple staples: along the left edge, or along the top or
// bottom edge where the sheet is bound on its short edge or is too large.
CXString EdgeStaplePosition(const SheetShape& krShape, DM::tagValueEnum eBindingEdge, DM::tagValueEnum eSides,
                            const char16_t* kpszLeft, const char16_t* kpszTop, const char16_t* kpszBottom) {
  if (krShape.fFits && (krShape.fShort || eBindingEdge == kBindOnLongEdge ||
                        (eBindingEdge == kBindAutomatic && eSides != kTwoSidedShortEdge)))
    return CXString(kpszLeft);
  if (!krShape.fFits || BoundOnShortEdge(eBindingEdge, eSides))
    return CXString(krShape.fPortrait ? kpszTop : kpszBottom);
  return CXString();
}

}  // namespace

CXString GetStaplePositionName(DM::tagValueEnum eFinishing, LONG lPaperWidth, LONG lPaperLength,
                               DM::tagValueEnum eOrientation, DM::tagValueEnum eBindingEdge, DM::tagValueEnum eSides,
                               bool fQuad) {
  const SheetShape koShape = ShapeOf(lPaperWidth, lPaperLength, eOrientation);
  switch (eFinishing) {
    case kStapleTopLeft:
    case kStapleTopLeftOther:
      return CXString(koShape.fPortrait ? u"TOPLEFT" : u"BOTTOMLEFT");
    case kStapleDualLeft:
    case kStapleDualLeftOther:
      return EdgeStaplePosition(koShape, eBindingEdge, eSides, u"LEFTDUAL", u"TOPDUAL", u"BOTTOMDUAL");
    case kStapleMultiple:
      return EdgeStaplePosition(koShape, eBindingEdge, eSides, u"LEFTMULTI", u"TOPMULTI", u"BOTTOMMULTI");
    case kStapleQuad:
      if (!fQuad || koShape.fFits) return CXString(u"LEFTQUAD");
      return CXString(koShape.fPortrait ? u"TOPQUAD" : u"BOTTOMQUAD");
    default:
      return CXString();
  }
}

CXString GetPunchPositionName(DM::tagValueEnum eFinishing, LONG lPaperWidth, LONG lPaperLength,
                              DM::tagValueEnum eOrientation, DM::tagValueEnum eBindingEdge, DM::tagValueEnum eSides) {
  const SheetShape koShape = ShapeOf(lPaperWidth, lPaperLength, eOrientation);
  const bool fAlongTopOrBottom =
      !koShape.fFits || (eFinishing == kPunchDualLeft && !koShape.fShort && BoundOnShortEdge(eBindingEdge, eSides));
  if (!fAlongTopOrBottom) return CXString(u"LEFT");
  return CXString(koShape.fPortrait ? u"TOP" : u"BOTTOM");
}
