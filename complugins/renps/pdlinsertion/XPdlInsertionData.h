#pragma once
// The PDL insertion list of one PostScript PDEV: the fragments the insertion
// code queued, handed out at each injection point and page by their emission
// rules, re-armed or replaced by later list updates, and the page sizes an
// application declared per page through PostScript injection escapes.
// Coding errors (calls outside or inside an update, modes out of range) are
// reported and the call carries on as the rules say; nothing throws but the
// allocator. One rendering thread at a time; no lock.
#include <list>
#include <vector>

#include "Dimension.h"
#include "PdlInsertion.h"
#include "PlatformTypes.h"

class MsDevmodeValueMapper;

class XPdlInsertionData {
 public:
  enum ListState : int32_t { NOLIST = 0, LISTBUILT = 1, UPDATINGLIST = 2, LISTSTALE = 4 };

  struct PageSizeRecord {
    DWORD dwPage;
    Dimension oWidth;
    Dimension oLength;
  };

  XPdlInsertionData() = default;

  void StartUpdate();
  // True when a new item was appended or the matching item's bytes changed.
  bool AddOrUpdateItem(const PdlInsertion& rPdl);
  bool InvalidateItem(int32_t iFeatUniqueId, DWORD dwInsertionPoint);
  void UpdateDone();
  // The first item due at the point on the page, marked and copied out.
  bool GetNextItemToEmit(DWORD dwInsertionPoint, PdlInsertion& rOut, DWORD dwPage);
  bool HavePageLevelAttributesChangedAtPageSetup() const;
  // One record per page: a second one for the same page replaces the first.
  void StorePSInjectionPageSize(DWORD dwPage, const Dimension& kroWidth, const Dimension& kroLength);
  bool HasPSInjectionPageSize(DWORD dwPage) const;
  void UpdateDevmodePaperSizeFromPSInjection(MsDevmodeValueMapper* pMsFeatureManager, DWORD dwPage, bool fApply);
  // End of a document: no items, no list; the page sizes stay.
  void ResetForNewDocument();

  // Whether the point of an item matches a request for a point.
  static bool PointMatches(DWORD dwItemPoint, DWORD dwRequest);

  int32_t m_eState = NOLIST;
  bool m_fInitialized = false;
  bool m_fCommandsChanged = false;
  std::list<PdlInsertion> m_lstItems;
  std::vector<PageSizeRecord> m_vPageSizes;
  DWORD m_dwPagesPerSide = 1;
  bool m_fDuplex = false;
};

struct _devicemodeW;
// The DEVMODE asks for a complete user-defined size (paper 256 with both the
// length and the width bits).
bool IsCustomPaperSizeDevmode(const struct _devicemodeW* pDevmode);
