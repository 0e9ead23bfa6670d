#pragma once
// The turning questions of a job that need no print ticket: whether an N-up
// layout or a booklet turns the sheet by 90 degrees, and the model values of
// an N-up count and of a Print Schema orientation. Sizes are tenths of a
// millimetre; orientations are ms-portrait (5010) and ms-landscape (5011).
// A value no rule knows is reported as a failed check and gets the fallback
// stated below; nothing throws.
#include "DataModelIds.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"

class FILTKIT_API MediaUtilities {
 public:
  // The other orientation when eBooklet is 5111 (true) or the N-up layout
  // turns the sheet; eOrientation unchanged otherwise.
  static DataModelIds::tagValueEnum GetEffectiveOrientation(DataModelIds::tagValueEnum eOrientation,
                                                            DataModelIds::tagValueEnum eNUp,
                                                            DataModelIds::tagValueEnum eBooklet, LONG lWidth,
                                                            LONG lHeight);
  // True for 2-up, and for 6-up when half the width exceeds a third of the
  // height; false for unspecified, 1-, 4-, 9- and 16-up and (after a report)
  // any other value.
  static bool DoesNupNeedInternalRotate90(DataModelIds::tagValueEnum eNUp, LONG lWidth, LONG lHeight);
  // 1, 2, 4, 6, 9, 16 pages per sheet; any other count is reported and 1-up.
  static DataModelIds::tagValueEnum GetValueEnumFromNUpCount(int iPagesPerSheet);
  // "Portrait" and "Landscape" exactly; anything else is reported and portrait.
  static DataModelIds::tagValueEnum GetValueEnumFromPageOrientation(LPCWSTR pszOrientation);
};
