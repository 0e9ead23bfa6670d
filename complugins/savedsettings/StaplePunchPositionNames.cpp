#include "StaplePunchPositionNames.h"

namespace DM = DataModelIds;

namespace {

struct SheetShape {
  bool fShort;
  bool fFits;
  bool fPortrait;
};

SheetShape ShapeOf(LONG lWidth, LONG lLength, DM::tagValueEnum eOrientation) {
  const LONG lSmaller = lWidth < lLength ? lWidth : lLength;
  const LONG lLarger = lWidth < lLength ? lLength : lWidth;
  return {lSmaller < 2100, lLarger <= 2970, eOrientation != DM::VAL_MS_ORIENTATION_LANDSCAPE};
}

bool BoundOnShortEdge(DM::tagValueEnum eBindingEdge, DM::tagValueEnum eSides) {
  return eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE ||
         (eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC && eSides == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
}

// The dual and multiple staples: along the left edge, or along the top or
// bottom edge where the sheet is bound on its short edge or is too large.
CXString EdgeStaplePosition(const SheetShape& krShape, DM::tagValueEnum eBindingEdge, DM::tagValueEnum eSides,
                            const char16_t* kpszLeft, const char16_t* kpszTop, const char16_t* kpszBottom) {
  if (krShape.fFits && (krShape.fShort || eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE ||
                        (eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC && eSides != DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)))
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
    case DM::VAL_FIN_1_STAPLE_TL:
    case DM::VAL_FINISHINGS_259:
      return CXString(koShape.fPortrait ? u"TOPLEFT" : u"BOTTOMLEFT");
    case DM::VAL_FIN_2_STAPLE_L:
    case DM::VAL_FINISHINGS_263:
      return EdgeStaplePosition(koShape, eBindingEdge, eSides, u"LEFTDUAL", u"TOPDUAL", u"BOTTOMDUAL");
    case DM::VAL_FIN_MULTIPLE_STAPLE:
      return EdgeStaplePosition(koShape, eBindingEdge, eSides, u"LEFTMULTI", u"TOPMULTI", u"BOTTOMMULTI");
    case DM::VAL_FIN_4_STAPLE:
      if (!fQuad || koShape.fFits) return CXString(u"LEFTQUAD");
      return CXString(koShape.fPortrait ? u"TOPQUAD" : u"BOTTOMQUAD");
    default:
      return CXString();
  }
}

CXString GetPunchPositionName(DM::tagValueEnum eFinishing, LONG lPaperWidth, LONG lPaperLength,
                              DM::tagValueEnum eOrientation, DM::tagValueEnum eBindingEdge, DM::tagValueEnum eSides) {
  const SheetShape koShape = ShapeOf(lPaperWidth, lPaperLength, eOrientation);
  const bool fAlongTopOrBottom = !koShape.fFits || (eFinishing == DM::VAL_FIN_HOLEPUNCH_2HOLE && !koShape.fShort &&
                                                    BoundOnShortEdge(eBindingEdge, eSides));
  if (!fAlongTopOrBottom) return CXString(u"LEFT");
  return CXString(koShape.fPortrait ? u"TOP" : u"BOTTOM");
}
