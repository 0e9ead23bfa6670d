#pragma once
// The physical staple and punch positions of a finishing value on a sheet:
// the names the finishing commands are chosen by. Sizes are in tenths of a
// millimetre; a sheet is short when its smaller side is below 2100 and fits
// when its larger side is at most 2970, portrait when the orientation is not
// ms-landscape.
#include "CXString.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"

// "TOPLEFT"/"BOTTOMLEFT" for the single staples, "LEFTDUAL"/"TOPDUAL"/
// "BOTTOMDUAL" for the dual ones ("...MULTI" likewise), "LEFTQUAD" for the
// four staples (with the quad flag "TOPQUAD"/"BOTTOMQUAD" on a sheet that
// does not fit); the empty text for other values and for a dual or multiple
// staple on a fitting long sheet with a binding edge of no rule.
CXString GetStaplePositionName(DataModelIds::tagValueEnum eFinishing, LONG lPaperWidth, LONG lPaperLength,
                               DataModelIds::tagValueEnum eOrientation, DataModelIds::tagValueEnum eBindingEdge,
                               DataModelIds::tagValueEnum eSides, bool fQuad = false);

// "LEFT", or "TOP" (portrait) / "BOTTOM" (landscape) when the sheet does not
// fit, and for the two-hole value also on a sheet that is not short bound on
// its short edge.
CXString GetPunchPositionName(DataModelIds::tagValueEnum eFinishing, LONG lPaperWidth, LONG lPaperLength,
                              DataModelIds::tagValueEnum eOrientation, DataModelIds::tagValueEnum eBindingEdge,
                              DataModelIds::tagValueEnum eSides);
