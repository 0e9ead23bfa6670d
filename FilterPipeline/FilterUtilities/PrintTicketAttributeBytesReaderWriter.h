#pragma once
// The model's settings as the DEVMODE snapshot of a print ticket carries
// them, in the driver's private part of that DEVMODE (the part XDevmode
// writes). Here: finding that private part in a DEVMODE.
#include "FiltkitExport.h"
#include "PlatformTypes.h"

struct OEMDEV;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

class FILTKIT_API PrintTicketAttributeBytesReaderWriter {
 public:
  // The private part behind the core driver's data. Its 16-bit offset from
  // the start of the driver-extra area is taken from byte 114 of the area
  // (when dmDriverExtra exceeds 116), else from byte 8 (when it exceeds 10).
  // A candidate counts only when all 5956 bytes of the part lie inside
  // dmDriverExtra, and only then are its size (5956) and signature read.
  // Null when no candidate counts; a null DEVMODE throws
  // ExceptionInvalidArgumentNullPointer. The caller vouches for dmSize +
  // dmDriverExtra bytes behind the pointer.
  static OEMDEV* GetOemDevmodeFromDevmode(DEVMODEW* pPublicDevmode);
};
