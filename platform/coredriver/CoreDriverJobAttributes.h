/*
 * Lays out plain C records with no shared base: a higher level repeats the lower level's fields in
 * the same order and appends its own, so the common part lies at the same offsets. A field moved
 * or inserted in one record has to move in the others too, or that prefix breaks.
 */
#pragma once
// The job-attribute records the spooler passes to a UI plug-in's
// QueryJobAttributes, levels 1 to 4; each level extends the one before. The
// core driver fills them with its own answers before the plug-in is asked.
#include "PlatformTypes.h"

typedef struct _ATTRIBUTE_INFO_1 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
} ATTRIBUTE_INFO_1, *PATTRIBUTE_INFO_1;

typedef struct _ATTRIBUTE_INFO_2 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
} ATTRIBUTE_INFO_2, *PATTRIBUTE_INFO_2;

typedef struct _ATTRIBUTE_INFO_3 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  // The two shorts together fill one DWORD, so the record grows from 32 to 36 bytes without
  // padding.
  short dmPrintQuality;
  short dmYResolution;
} ATTRIBUTE_INFO_3, *PATTRIBUTE_INFO_3;

typedef struct _ATTRIBUTE_INFO_4 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  short dmPrintQuality;
  short dmYResolution;
  // Begins at byte 36, already aligned; these five DWORDs bring the record to 56 bytes.
  DWORD dwDuplexFlags;
  DWORD dwNupDirection;
  DWORD dwBookletFlags;
  DWORD dwScalingPercentX;
  DWORD dwScalingPercentY;
} ATTRIBUTE_INFO_4, *PATTRIBUTE_INFO_4;

// Same value as BOOKLET_PRINT, so a bare 2 has meaning only with its field.
#define DONT_SEND_EXTRA_PAGES_FOR_DUPLEX 0x00000002
// Being zero, it must be compared for equality; masking with it yields 0 for any value.
#define BORDER_PRINT 0x00000000
#define NO_BORDER_PRINT 0x00000001
#define NORMAL_PRINT 0x00000000
#define BOOKLET_PRINT 0x00000002
