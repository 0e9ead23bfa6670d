#pragma once
// The product groups that the job-ticket rules and the telemetry codes name:
// the driver's one table of product codes (RenProductGroups.tsv). Rules ask
// whether the printer's product unique id is in a group; the comparison is
// exact and case-sensitive, except for the driver types, which the
// print-event fields compare without regard to case.
#include "CXString.h"

class RenProductGroups {
 public:
  enum GroupEnum {
    PG_COVER_MEDIA,
    PG_ACCOUNTING,
    PG_DOCUMENT_NAME,
    PG_TRAY,
    PG_MEDIA_DESCRIPTION_EXCEPTION,
    PG_COLOR_FILL,
    PG_HEAVY_STOCK,
    PG_SHORT_CODE,
    PG_KEEP_MONOCHROME_ADJUSTMENT,
    PG_DRIVER_TYPE_UNIVERSAL,
    PG_DRIVER_TYPE_MOBILE,
    PG_DRIVER_TYPE_OTHER,
    PG_PJL_COMMENT_HEADER,
    PG_ROTATION_NO_ENVELOPE_SEF,
    PG_ROTATION_SEF_LANDSCAPE,
    PG_COUNT
  };

  // Exact, case-sensitive; an empty code is in no group.
  static bool IsInGroup(GroupEnum eGroup, const CXString& krcsProductCode);
  // The same without regard to case.
  static bool IsInGroupIgnoringCase(GroupEnum eGroup, const CXString& krcsProductCode);
  // The group's first code (the one code of a one-product group); empty for
  // a group without rows.
  static CXString GetFirstCode(GroupEnum eGroup);
  // The row's text of the first group row with the code (case ignored), and
  // whether there is one; used for the driver types.
  static bool GetText(GroupEnum eGroup, const CXString& krcsProductCode, CXString& rcsText);
  static int GetCodeCount(GroupEnum eGroup);
  // The group's code at the index in table order; empty past the end.
  static CXString GetCode(GroupEnum eGroup, int iIndex);
};
