// The emission and update rules of the PostScript plug-in's insertion list.
#include "XPdlInsertionData.h"

#include <cstring>

#include "DataModelIds.h"
#include "Devmode.h"
#include "MsDevmodeValueMapper.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"

namespace xpdlinsertiondata {

using Mode = PdlInsertion::PdlMode;

// The platform's user-defined paper size.
constexpr SHORT kDmPaperUser = 256;

// Lengths are compared first, so memcmp sees equal sizes. Two empty buffers count as equal without
// their pointers being passed to memcmp, which must not get a null one.
bool PdlSameBytes(const ByteBuffer& kroA, const ByteBuffer& kroB) {
  if (kroA.getDword() != kroB.getDword()) return false;
  return kroA.getDword() == 0 || std::memcmp(kroA.getLpbyte(), kroB.getLpbyte(), kroA.getDword()) == 0;
}

// Names the features whose pending items make HavePageLevelAttributesChangedAtPageSetup report a
// change. A feature added here widens that answer and has no effect on what GetNextItemToEmit
// hands out.
bool IsPdlPageLevelMediaFeature(int32_t iFeature) {
  switch (iFeature) {
    case DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE:
    case 46:  // sides
    case DataModelIds::FEAT_MEDIA_COLOR:
    case DataModelIds::FEAT_MEDIA_TYPE:
    case DataModelIds::FEAT_INPUT_TRAY:
      return true;
    default:
      return false;
  }
}

}  // namespace xpdlinsertiondata

using namespace xpdlinsertiondata;

// The relation goes one way: an item queued for a pseudo point answers requests for the real
// points it covers, while an item queued for 16 does not answer a request for PDLINSERT_ANYSETUP.
// PDLINSERT_AFTERLISTUPDATE covers no other point, so its items come out just for a request of
// exactly that value.
bool XPdlInsertionData::PointMatches(DWORD dwItemPoint, DWORD dwRequest) {
  if (dwItemPoint == dwRequest) return true;
  if (dwItemPoint == PDLINSERT_ANYSETUP) return dwRequest == 16 || dwRequest == 101;
  if (dwItemPoint == PDLINSERT_FIRSTHEADERCOMMENT) return dwRequest == 5 || dwRequest == 8;
  return false;
}

// Opens an update without emptying the list: items from earlier builds stay and are merged with
// what AddOrUpdateItem brings. The change flag starts at false so that UpdateDone judges this
// update alone.
void XPdlInsertionData::StartUpdate() {
  X_DEBUG_MSG(DebugMessageCategories::psrdll, u"~~~Starting PDL insertion command list update. (m_fInitialized=%u)",
              static_cast<unsigned>(m_fInitialized));
  m_eState = UPDATINGLIST;
  m_fCommandsChanged = false;
}

// Works in two ways. Until the first UpdateDone it appends whatever comes; after that it looks for
// the queued item with the same feature and point and refreshes it by the rule of the new item's
// mode.
bool XPdlInsertionData::AddOrUpdateItem(const PdlInsertion& rPdl) {
  if (m_eState != UPDATINGLIST) {
    X_ASSERT(m_eState == UPDATINGLIST,
             u"Coding error: AddOrUpdateItem() may only be called between StartUpdate() and UpdateDone()");
    return false;
  }
  // A mode out of range is reported but not refused. On the first build such an item still enters
  // the list, where GetNextItemToEmit treats it like modes 1 to 4.
  X_ASSERT(PdlInsertion::_eLowerLimit < rPdl.eMode && rPdl.eMode < PdlInsertion::_eUpperLimit,
           u"eMode value, %u, is out of range!", static_cast<unsigned>(rPdl.eMode));
  // No search for duplicates during the first build: the same feature queued twice at one point
  // gives two items, both handed out in the order they were added.
  if (!m_fInitialized) {
    m_lstItems.push_back(rPdl);
    return true;
  }
  // Id 0 cannot identify an item for merging, so such fragments can enter the list in the first
  // build but not in a later update.
  if (rPdl.iFeatUniqueId == 0) return false;
  auto pIter = m_lstItems.begin();
  for (; pIter != m_lstItems.end(); ++pIter)
    if (pIter->iFeatUniqueId == rPdl.iFeatUniqueId && pIter->dwInsertionPoint == rPdl.dwInsertionPoint) break;
  // The key is feature plus exact point, so one feature may hold separate items at two points. A
  // new item goes to the end and is therefore emitted after the older ones due at the same point.
  // Appending does not set m_fCommandsChanged.
  if (pIter == m_lstItems.end()) {
    m_lstItems.push_back(rPdl);
    return true;
  }
  const bool fIgnoreEmodeChange = pIter->fIgnoreEmodeChange;
  X_ASSERT_AS(
      ((fIgnoreEmodeChange == false && pIter->eMode == rPdl.eMode) || fIgnoreEmodeChange),
      "((fIgnoreEmodeChange == false && pIter->eMode == rPdl.eMode) || fIgnoreEmodeChange )",
      u"Coding error: It is not valid to change the rendering mode (eMode) of a PDL insertion command "
      u"once the "
      u"command has been added to the list.");
  // The comparison has to come before any replacement below, which would make both sides equal.
  // One changed item is enough to keep m_fCommandsChanged set until UpdateDone, where it re-arms
  // the mode 4 items.
  const bool fChanged = !PdlSameBytes(pIter->bbData, rPdl.bbData);
  if (fChanged) m_fCommandsChanged = true;
  // Re-arms the item in its old list position but keeps its last page. An every-page item written
  // on page 3 and replaced while page 3 is still current is thus not written twice there; it is
  // next due on page 4.
  auto fullReplace = [&] {
    const DWORD dwLastPage = pIter->dwLastPage;
    pIter->iFeatUniqueId = rPdl.iFeatUniqueId;
    pIter->bbData = rPdl.bbData;
    pIter->dwInsertionPoint = rPdl.dwInsertionPoint;
    pIter->eMode = rPdl.eMode;
    pIter->fIgnoreEmodeChange = rPdl.fIgnoreEmodeChange;
    pIter->fEmitted = false;
    pIter->fUpdatedThisPage = false;
    pIter->dwLastPage = dwLastPage;
  };
  switch (rPdl.eMode) {
    // These two modes take the new bytes but keep fEmitted. A mode 1 item already written stays
    // written, and a mode 4 item waits for UpdateDone to decide whether anything changed.
    case Mode::PDLMODE_ONCE:
    case Mode::PDLMODE_ONCE_AND_ON_ANY_CHANGE:
      pIter->bbData = rPdl.bbData;
      pIter->fUpdatedThisPage = false;
      break;
    // Replaced even when the bytes are the same, since for these modes the update itself or the
    // page decides when the item is due.
    case Mode::PDLMODE_ONCE_PER_UPDATE:
    case Mode::PDLMODE_EVERY_PAGE:
    case Mode::PDLMODE_FIRST_PAGE:
    case Mode::PDLMODE_EVERY_PAGE_AFTER_PAGE1:
    case Mode::PDLMODE_EVERY_NUP_SHEET:
    case Mode::PDLMODE_EVERY_SHEET_SIDE:
      fullReplace();
      break;
    // Identical bytes leave the item and its written mark alone here, so a mode 3 item is written
    // again just when its content differs.
    case Mode::PDLMODE_ONCE_AND_ON_CHANGE:
    case Mode::PDLMODE_ONCE_AFTER_PAGE1:
    case Mode::PDLMODE_ONCE_AFTER_PAGE2:
    case Mode::PDLMODE_FIRST_AFTER_PAGE1:
    case Mode::PDLMODE_FIRST_AFTER_PAGE2:
    case Mode::PDLMODE_ONCE_PER_JOB:
      if (fChanged) fullReplace();
      break;
    default:
      X_ASSERT(0, u"Switch statement does not have a case for PdlInsertion::eMode=%u",
               static_cast<unsigned>(rPdl.eMode));
      break;
  }
  return fChanged;
}

// Makes a written item due again without touching its bytes. It matters to the modes that test
// fEmitted; the page-driven ones, such as mode 7, go by the page number instead. The first match
// by feature and exact point is taken, and a missing one is reported.
bool XPdlInsertionData::InvalidateItem(int32_t iFeatUniqueId, DWORD dwInsertionPoint) {
  if (m_eState != UPDATINGLIST) {
    X_ASSERT(m_eState == UPDATINGLIST,
             u"Coding error: MarkItemDirty() may only be called between StartUpdate() and UpdateDone()");
    return false;
  }
  for (PdlInsertion& rItem : m_lstItems) {
    if (rItem.iFeatUniqueId == iFeatUniqueId && rItem.dwInsertionPoint == dwInsertionPoint) {
      rItem.fEmitted = false;
      return true;
    }
  }
  const bool fFound = false;
  X_ASSERT(fFound, u"No PDL insertion data entry found for iFeatUniqueId=%d, dwInsertionPoint=%u",
           static_cast<int>(iFeatUniqueId), static_cast<unsigned>(dwInsertionPoint));
  return false;
}

// Closes the update and settles which items are due again. The loop covers the whole list, so an
// item that this update did not hand in again is re-armed by its mode as well.
void XPdlInsertionData::UpdateDone() {
  X_ASSERT(m_eState == UPDATINGLIST,
           u"Coding error: UpdateDone() was called without a matching StartUpdate() having been called (but it will "
           u"be executed anyway.)");
  X_DEBUG_MSG(DebugMessageCategories::psrdll, u"~~~Entering UpdateDone. Did command(s) change?=%u",
              static_cast<unsigned>(m_fCommandsChanged));
  for (PdlInsertion& rItem : m_lstItems) {
    rItem.fUpdatedThisPage = true;
    switch (rItem.eMode) {
      case Mode::PDLMODE_ONCE_PER_UPDATE:
      case Mode::PDLMODE_ONCE_AFTER_PAGE1:
      case Mode::PDLMODE_ONCE_AFTER_PAGE2:
      case Mode::PDLMODE_EVERY_NUP_SHEET:
      case Mode::PDLMODE_EVERY_SHEET_SIDE:
      case Mode::PDLMODE_FIRST_AFTER_PAGE1:
      case Mode::PDLMODE_FIRST_AFTER_PAGE2:
        rItem.fEmitted = false;
        break;
      case Mode::PDLMODE_ONCE_AND_ON_ANY_CHANGE:
        // A change in one item re-arms all mode 4 items, including those whose own bytes stayed
        // the same.
        if (m_fCommandsChanged) rItem.fEmitted = false;
        break;
      default:
        break;
    }
    X_DEBUG_MSG(DebugMessageCategories::psrdll, u"~~~~~~Feature=%d, eMode=%u, dwInsertionPoint=%u",
                static_cast<int>(rItem.iFeatUniqueId), static_cast<unsigned>(rItem.eMode),
                static_cast<unsigned>(rItem.dwInsertionPoint));
  }
  // From here on items may be fetched, and m_fInitialized turns the next update from appending
  // into merging.
  m_eState = LISTBUILT;
  m_fInitialized = true;
  m_fCommandsChanged = false;
  X_DEBUG_MSG(DebugMessageCategories::psrdll, u"~~~UpdateDone(): Finished PDL insertion command list update.");
}

// Returns one item per call and scans from the head each time, so a caller gets all items of a
// point by repeating the call with the same page until it returns false. The marks set on the way,
// fEmitted or dwLastPage, stop an item from coming back on the next call.
bool XPdlInsertionData::GetNextItemToEmit(DWORD dwInsertionPoint, PdlInsertion& rOut, DWORD dwPage) {
  if (m_eState == UPDATINGLIST) {
    X_ASSERT(m_eState != UPDATINGLIST,
             u"Coding error: GetItem() cannot be called between StartUpdate() and UpdateDone()");
    return false;
  }
  // Zero pages per side counts as 1, which keeps the modulo operations below from dividing by
  // zero. With 2 pages per side and duplex, dwSide is 2 and dwSheet is 4.
  const DWORD dwSide = m_dwPagesPerSide == 0 ? 1 : m_dwPagesPerSide;
  const DWORD dwSheet = m_fDuplex ? 2 * dwSide : dwSide;
  for (PdlInsertion& rItem : m_lstItems) {
    if (!PointMatches(rItem.dwInsertionPoint, dwInsertionPoint)) continue;
    // Must be read before the cases overwrite dwLastPage. New items start with last page 0, so
    // page 0 counts as already visited for the modes that test this.
    const bool fSamePage = rItem.dwLastPage == dwPage;
    bool fEmit = false;
    switch (rItem.eMode) {
      case Mode::PDLMODE_ONCE_AFTER_PAGE1:
      case Mode::PDLMODE_ONCE_AFTER_PAGE2:
      case Mode::PDLMODE_FIRST_AFTER_PAGE1:
      case Mode::PDLMODE_FIRST_AFTER_PAGE2: {
        const bool fAfter2 = rItem.eMode == Mode::PDLMODE_ONCE_AFTER_PAGE2 || rItem.eMode == Mode::PDLMODE_FIRST_AFTER_PAGE2;
        const bool fTooEarly = dwPage <= (fAfter2 ? 2u : 1u);
        const bool fHold = fSamePage || fTooEarly || rItem.fEmitted;
        // Recorded on held visits too. A mode 13 item visited on page 1 is held but stays armed,
        // and is written on page 2. A mode 5 item visited on page 1 is marked as emitted there, so
        // page 2 does not write it unless an update re-arms it in between.
        rItem.dwLastPage = dwPage;
        // Modes 5 and 6 use themselves up on a visit that does not write them.
        if (fHold) {
          if (rItem.eMode == Mode::PDLMODE_ONCE_AFTER_PAGE1 || rItem.eMode == Mode::PDLMODE_ONCE_AFTER_PAGE2)
            rItem.fEmitted = true;
        } else {
          rItem.fEmitted = true;
          fEmit = true;
        }
        break;
      }
      case Mode::PDLMODE_EVERY_PAGE:
        if (!fSamePage) {
          rItem.dwLastPage = dwPage;
          fEmit = true;
        }
        break;
      case Mode::PDLMODE_EVERY_SHEET:
        if (!fSamePage) {
          rItem.dwLastPage = dwPage;
          // With dwSheet at 4 this is true on pages 1, 5 and 9. The test for page 1 or later comes
          // first because dwPage is unsigned and 0 - 1 would wrap.
          if (dwPage >= 1 && (dwPage - 1) % dwSheet == 0) {
            rItem.fEmitted = true;
            fEmit = true;
          }
        }
        break;
      case Mode::PDLMODE_FIRST_PAGE:
        if (!fSamePage && dwPage == 1) {
          rItem.dwLastPage = dwPage;
          fEmit = true;
        }
        break;
      case Mode::PDLMODE_EVERY_PAGE_AFTER_PAGE1:
        if (!fSamePage && dwPage > 1) {
          rItem.dwLastPage = dwPage;
          fEmit = true;
        }
        break;
      case Mode::PDLMODE_EVERY_NUP_SHEET:
      case Mode::PDLMODE_EVERY_SHEET_SIDE: {
        const DWORD dwPeriod = rItem.eMode == Mode::PDLMODE_EVERY_NUP_SHEET ? dwSide : dwSheet;
        rItem.dwLastPage = dwPage;
        // The rebuild mark costs the item one visit. With a period of 2 and a list rebuilt just
        // before page 3, page 3 would be due but is held and clears the mark; page 4 is not due,
        // and page 5 is written. Page 1 is excluded throughout.
        if (!fSamePage && dwPage > 1 && (dwPage - 1) % dwPeriod == 0 && !rItem.fUpdatedThisPage) {
          rItem.fEmitted = true;
          fEmit = true;
        } else {
          rItem.fUpdatedThisPage = false;
        }
        break;
      }
      case Mode::PDLMODE_ONCE_PER_JOB:
        rItem.dwLastPage = dwPage;
        // Needs a page not yet visited as well as an unwritten item: one re-armed in the middle of
        // a page it was already visited on waits for the next page.
        if (!fSamePage && !rItem.fEmitted) {
          rItem.fEmitted = true;
          rItem.fIgnoreEmodeChange = true;
          fEmit = true;
        }
        break;
      default:  // 1 to 4, and any value out of range
        // The page plays no part here and dwLastPage is left as it was. Setting fIgnoreEmodeChange
        // lets a later update hand the item in with another mode without a report.
        if (!rItem.fEmitted) {
          rItem.fEmitted = true;
          rItem.fIgnoreEmodeChange = true;
          fEmit = true;
        }
        break;
    }
    if (fEmit) {
      rOut = rItem;
      return true;
    }
  }
  return false;
}

// Looks for page set-up items still waiting to be written, without marking them. Ask before
// fetching the page set-up items, because GetNextItemToEmit sets the fEmitted marks this relies
// on.
bool XPdlInsertionData::HavePageLevelAttributesChangedAtPageSetup() const {
  if (m_eState == UPDATINGLIST) {
    X_ASSERT(m_eState != UPDATINGLIST, u"Coding error: HaveMediaAttributesChangedAtPageSetup() cannot be called "
                                       u"between StartUpdate() and UpdateDone()");
    return false;
  }
  for (const PdlInsertion& krItem : m_lstItems) {
    if (krItem.dwInsertionPoint != 101 && krItem.dwInsertionPoint != PDLINSERT_ANYSETUP) continue;
    if (krItem.fEmitted) continue;
    if (IsPdlPageLevelMediaFeature(krItem.iFeatUniqueId)) return true;
    // An item with id -1 counts as a change too, unless its last recorded page is 1.
    if (krItem.iFeatUniqueId == -1 && krItem.dwLastPage != 1) return true;
  }
  return false;
}

// Erasing the old record first keeps one record per page, which lets the readers stop at the first
// match. The loop must end right after the erase, as that invalidates the iterator.
void XPdlInsertionData::StorePSInjectionPageSize(DWORD dwPage, const Dimension& kroWidth, const Dimension& kroLength) {
  for (auto it = m_vPageSizes.begin(); it != m_vPageSizes.end(); ++it) {
    if (it->dwPage == dwPage) {
      m_vPageSizes.erase(it);
      break;
    }
  }
  m_vPageSizes.push_back(PageSizeRecord{dwPage, kroWidth, kroLength});
}

bool XPdlInsertionData::HasPSInjectionPageSize(DWORD dwPage) const {
  for (const PageSizeRecord& krRecord : m_vPageSizes)
    if (krRecord.dwPage == dwPage) return true;
  return false;
}

// Puts the page's declared size into the DEVMODE values as a user-defined paper. Without a record
// for the page, or with fApply false, nothing is changed.
void XPdlInsertionData::UpdateDevmodePaperSizeFromPSInjection(MsDevmodeValueMapper* pMsFeatureManager, DWORD dwPage,
                                                              bool fApply) {
  if (pMsFeatureManager == nullptr) {
    X_VERIFY(0 != pMsFeatureManager);
    return;
  }
  for (const PageSizeRecord& krRecord : m_vPageSizes) {
    if (krRecord.dwPage != dwPage) continue;
    if (!fApply) return;
    // DEVMODE paper dimensions are in tenths of a millimetre: 210 mm becomes 2100. They are passed
    // on as SHORT, which holds up to 32767 tenths, about 3.27 m.
    const int iWidth = krRecord.oWidth.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999);
    const int iLength = krRecord.oLength.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999);
    pMsFeatureManager->SetMsPaperSizeFeaturesCurrentValues(DataModelIds::PAGE_SIZE_TYPE_TRANSIENT, kDmPaperUser,
                                                           static_cast<SHORT>(iWidth), static_cast<SHORT>(iLength),
                                                           u"", false);
    X_DEBUG_MSG(DebugMessageCategories::psrdll, u"UpdateDevmodePaperSizeFromPSInjection: page=%d, width=%d, length=%d",
                static_cast<int>(dwPage), iWidth, iLength);
    return;
  }
}

// Clearing m_fInitialized makes the next build append afresh instead of merging. The sheet layout
// returns to one page per side and simplex, so it has to be set again before the sheet-based modes
// are used for the next document.
void XPdlInsertionData::ResetForNewDocument() {
  m_lstItems.clear();
  m_eState = NOLIST;
  m_fInitialized = false;
  m_fCommandsChanged = false;
  m_dwPagesPerSide = 1;
  m_fDuplex = false;
}

// The length and width members of a DEVMODE count only when their dmFields bits are set, so paper
// 256 with one bit missing is not a complete size. A null DEVMODE gives false.
bool IsCustomPaperSizeDevmode(const DEVMODEW* pDevmode) {
  return pDevmode != nullptr && pDevmode->dmPaperSize == kDmPaperUser &&
         (pDevmode->dmFields & DM_PAPERLENGTH) != 0 && (pDevmode->dmFields & DM_PAPERWIDTH) != 0;
}
