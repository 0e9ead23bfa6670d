#pragma once
// One queued fragment of the PostScript plug-in: the bytes to write, the
// injection point (a platform point or a pseudo point) and the emission rule
// that XPdlInsertionData applies to it. A value type; the list keeps copies.
#include "ByteBuffer.h"
#include "PlatformTypes.h"

// The pseudo injection points of the list.
enum : DWORD {
  PDLINSERT_ANYSETUP = 5001,             // document set-up and page set-up
  PDLINSERT_AFTERLISTUPDATE = 5002,      // right after a build, before the job ticket
  PDLINSERT_FIRSTHEADERCOMMENT = 5003,   // document needed resources and orientation
};

class PdlInsertion {
 public:
  enum PdlMode : int32_t {
    _eLowerLimit = 0,
    PDLMODE_ONCE = 1,
    PDLMODE_ONCE_PER_UPDATE = 2,
    PDLMODE_ONCE_AND_ON_CHANGE = 3,
    PDLMODE_ONCE_AND_ON_ANY_CHANGE = 4,
    PDLMODE_ONCE_AFTER_PAGE1 = 5,
    PDLMODE_ONCE_AFTER_PAGE2 = 6,
    PDLMODE_EVERY_PAGE = 7,
    PDLMODE_EVERY_SHEET = 8,
    PDLMODE_FIRST_PAGE = 9,
    PDLMODE_EVERY_PAGE_AFTER_PAGE1 = 10,
    PDLMODE_EVERY_NUP_SHEET = 11,
    PDLMODE_EVERY_SHEET_SIDE = 12,
    PDLMODE_FIRST_AFTER_PAGE1 = 13,
    PDLMODE_FIRST_AFTER_PAGE2 = 14,
    PDLMODE_ONCE_PER_JOB = 15,
    _eUpperLimit = 16,
  };

  PdlInsertion() = default;
  PdlInsertion(const PdlInsertion&) = default;
  PdlInsertion& operator=(const PdlInsertion&) = default;
  virtual ~PdlInsertion() = default;

  int32_t iFeatUniqueId = 0;
  ByteBuffer bbData;
  DWORD dwInsertionPoint = 0;
  PdlMode eMode = PDLMODE_ONCE_PER_UPDATE;
  bool fEmitted = false;
  // Set on every item at the end of an update; holds modes 11 and 12 back on
  // the page where the list was rebuilt.
  bool fUpdatedThisPage = false;
  DWORD dwLastPage = 0;
  // A one-time item has been written: a later update may change its mode.
  bool fIgnoreEmodeChange = false;
};
