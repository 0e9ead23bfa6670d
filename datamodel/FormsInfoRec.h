#pragma once
// One form of the driver's private paper database (152 bytes), as the UI
// plug-in answers ODQ_DC_PAPER_DATABASE and as the device-capability caches
// and the Print Schema helpers read it. A plain record: the plug-in code and
// filtkit share this one declaration without linking each other. The
// DeviceCapabilitiesW answer is an array of these in memory; stored copies
// (the printer's data cache) are read field by field, never overlaid.
#include <cstddef>

#include "DataModelIds.h"
#include "PlatformTypes.h"
#include "UiTypes.h"

// The MsId of the record for an arbitrary user-defined size.
#ifndef DMPAPER_USER
#define DMPAPER_USER 256
#endif
// The first MsId of the driver's own custom sizes; user forms lie below.
#define DRIVER_CUSTOM_SIZE_ID_BASE 10000

struct _tag_FormsInfoRec {
  WORD MsId;                                 // the DEVMODE's dmPaperSize: standard ids, user forms < 10000,
                                             // driver custom sizes from 10000, 256 for the user-defined size
  WORD FormId;                               // id in the platform's forms database, 0 when none
  SIZE Size;                                 // width (cx) and length (cy), tenths of a millimetre
  DataModelIds::tagValueEnum ePaperSize;     // the model's paper size value
  DataModelIds::tagValueEnum eDisplayUnits;  // units the size is shown in
  DataModelIds::PageSizeTypeEnum eType;
  WCHAR szFormName[64];  // the form name, NUL-terminated
};
static_assert(sizeof(_tag_FormsInfoRec) == 152, "paper record is 152 bytes");
static_assert(offsetof(_tag_FormsInfoRec, Size) == 4 && offsetof(_tag_FormsInfoRec, ePaperSize) == 12 &&
                  offsetof(_tag_FormsInfoRec, eType) == 20 && offsetof(_tag_FormsInfoRec, szFormName) == 24,
              "paper record layout");
