/*
 * Keeps regions as device-pixel rectangles keyed by handle and applies them to device contexts.
 * One map holds the bounding box of each live region; a second holds the rectangle list, only for
 * regions with more than one. The exported calls take the object table's lock themselves, while
 * GdiDeleteRegion relies on its caller holding it. Selecting a region copies its box into the
 * context's state, so changing or deleting the region later leaves that clip as it was.
 */
#include "GdiRegions.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "GdiRegionTable.h"
#include "GdiSurface.h"

namespace {

using RegionLock = std::lock_guard<std::mutex>;

// Live regions by handle; guarded by the object table's lock.
std::unordered_map<ULONG_PTR, RECT>& Regions() {
  static std::unordered_map<ULONG_PTR, RECT> s_mapRegions;
  return s_mapRegions;
}

// Right and bottom are outside, so equal edges already hold no pixel: {5, 5, 5, 9} is empty.
bool RegionIsEmpty(const RECT& krc) { return krc.right <= krc.left || krc.bottom <= krc.top; }

int RegionKind(const RECT& krc) { return RegionIsEmpty(krc) ? NULLREGION : SIMPLEREGION; }

RECT RegionIntersection(const RECT& krA, const RECT& krB) {
  RECT rc{std::max(krA.left, krB.left), std::max(krA.top, krB.top), std::min(krA.right, krB.right),
          std::min(krA.bottom, krB.bottom)};
  // Disjoint inputs give crossed edges: {0, 0, 10, 10} and {20, 0, 30, 10} yield left 20, right
  // 10. Zeroing them keeps one form for every empty result.
  if (RegionIsEmpty(rc)) rc = RECT{0, 0, 0, 0};
  return rc;
}

// Coordinates far outside any surface are held to a range that cannot overflow.
LONG RegionClamp(double d) {
  // The negated comparison also catches NaN, which would otherwise reach lround; it ends at the
  // low limit.
  if (!(d > -1e9)) return -1000000000;
  if (!(d < 1e9)) return 1000000000;
  return static_cast<LONG>(std::lround(d));
}

GdiObjectTable::DeviceContext* RegionContextOrError(GdiObjectTable& rTable, HDC hdc) {
  GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  if (pContext == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return pContext;
}

}  // namespace

namespace {

// The rectangles of regions made by CombineRgn (a region without an entry is
// its bounding box alone); guarded by the object table's lock.
std::unordered_map<ULONG_PTR, std::vector<RECT>>& RegionParts() {
  static std::unordered_map<ULONG_PTR, std::vector<RECT>> s_mapParts;
  return s_mapParts;
}

// Returns a copy, so the caller may change either map afterwards. An empty region yields no
// rectangles, which keeps empty ones out of every list CombineRgn builds.
std::vector<RECT> RegionRectangles(ULONG_PTR uHandle, const RECT& krcBox) {
  const auto it = RegionParts().find(uHandle);
  if (it != RegionParts().end()) return it->second;
  if (RegionIsEmpty(krcBox)) return {};
  return {krcBox};
}

}  // namespace

bool GdiDeleteRegion(HGDIOBJ ho) {
  // The list goes along with the box; left behind, it would be picked up by any later region under
  // the same handle value.
  RegionParts().erase(reinterpret_cast<ULONG_PTR>(ho));
  return Regions().erase(reinterpret_cast<ULONG_PTR>(ho)) != 0;
}

// The destination must already exist. Rectangles are collected without merging overlaps, and the
// kind answered follows their number: none, one or several.
int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  RegionLock lock(rTable.Mutex());
  const ULONG_PTR kuDest = reinterpret_cast<ULONG_PTR>(hrgnDest);
  const auto itDest = Regions().find(kuDest);
  const auto it1 = Regions().find(reinterpret_cast<ULONG_PTR>(hrgnSrc1));
  const auto it2 = Regions().find(reinterpret_cast<ULONG_PTR>(hrgnSrc2));
  // The second source matters only for RGN_OR. Handles are checked before the mode, so a bad
  // handle is the error reported when both are wrong.
  if (itDest == Regions().end() || it1 == Regions().end() || (iMode == RGN_OR && it2 == Regions().end())) {
    SetLastError(ERROR_INVALID_HANDLE);
    return RGN_ERROR;
  }
  if (iMode != RGN_OR && iMode != RGN_COPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return RGN_ERROR;
  }
  // Both sources are copied out before the destination is written, so the destination may also be
  // one of them.
  std::vector<RECT> v = RegionRectangles(it1->first, it1->second);
  if (iMode == RGN_OR) {
    const std::vector<RECT> kv2 = RegionRectangles(it2->first, it2->second);
    v.insert(v.end(), kv2.begin(), kv2.end());
  }
  RECT rcBox{0, 0, 0, 0};
  for (const RECT& krc : v) {
    // The first rectangle replaces the zero box; merging with it would drag the box to the origin.
    // {10, 10, 20, 20} and {30, 5, 40, 15} give {10, 5, 40, 20}.
    rcBox = RegionIsEmpty(rcBox) ? krc
                                 : RECT{std::min(rcBox.left, krc.left), std::min(rcBox.top, krc.top),
                                        std::max(rcBox.right, krc.right), std::max(rcBox.bottom, krc.bottom)};
  }
  itDest->second = rcBox;
  // Taken before the list is moved away below.
  const int kiKind = v.empty() ? NULLREGION : v.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
  // A list is stored only for several rectangles; otherwise the one the destination may have had
  // must go, or it would override the new box.
  if (v.size() > 1)
    RegionParts()[kuDest] = std::move(v);
  else
    RegionParts().erase(kuDest);
  return kiKind;
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  RegionLock lock(rTable.Mutex());
  const auto it = Regions().find(reinterpret_cast<ULONG_PTR>(hrgn));
  if (it == Regions().end()) return FALSE;
  // Tests the rectangles, not the box: a point in the gap between two of them is outside.
  for (const RECT& krc : RegionRectangles(it->first, it->second))
    if (x >= krc.left && x < krc.right && y >= krc.top && y < krc.bottom) return TRUE;
  return FALSE;
}

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  RegionLock lock(rTable.Mutex());
  const ULONG_PTR uHandle = rTable.AllocateHandle();
  RECT rc{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  // A region without area is still a live handle, usable as a CombineRgn destination.
  if (RegionIsEmpty(rc)) rc = RECT{0, 0, 0, 0};
  Regions()[uHandle] = rc;
  return reinterpret_cast<HRGN>(uHandle);
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  RegionLock lock(rTable.Mutex());
  const auto it = Regions().find(reinterpret_cast<ULONG_PTR>(hrgn));
  if (it == Regions().end() || lprc == nullptr) {
    SetLastError(it == Regions().end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return RGN_ERROR;
  }
  *lprc = it->second;
  // An entry in the parts map alone proves several rectangles.
  return RegionParts().count(it->first) != 0 ? COMPLEXREGION : RegionKind(it->second);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  RegionLock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = RegionContextOrError(rTable, hdc);
  if (pContext == nullptr) return RGN_ERROR;
  if (hrgn == nullptr) {
    // With fClip false, rcClip is ignored; an empty clip with fClip true instead shuts out every
    // pixel.
    pContext->state.fClip = false;
    pContext->state.rcClip = RECT{0, 0, 0, 0};
    return SIMPLEREGION;
  }
  const auto it = Regions().find(reinterpret_cast<ULONG_PTR>(hrgn));
  if (it == Regions().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return RGN_ERROR;
  }
  pContext->state.fClip = true;
  pContext->state.rcClip = it->second;
  return RegionKind(it->second);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  RegionLock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = RegionContextOrError(rTable, hdc);
  if (pContext == nullptr) return RGN_ERROR;
  double dMinX = 0, dMinY = 0, dMaxX = 0, dMaxY = 0;
  // All four corners are converted because a rotating transform can put any of them at an extreme.
  const int kaiX[] = {left, right, right, left};
  const int kaiY[] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    double dX = 0, dY = 0;
    GdiLogicalToDevicePoint(*pContext, kaiX[i], kaiY[i], dX, dY);
    dMinX = i == 0 ? dX : std::min(dMinX, dX);
    dMaxX = i == 0 ? dX : std::max(dMaxX, dX);
    dMinY = i == 0 ? dY : std::min(dMinY, dY);
    dMaxY = i == 0 ? dY : std::max(dMaxY, dY);
  }
  RECT rc{RegionClamp(dMinX), RegionClamp(dMinY), RegionClamp(dMaxX), RegionClamp(dMaxY)};
  if (RegionIsEmpty(rc)) rc = RECT{0, 0, 0, 0};
  GdiDcState& rState = pContext->state;
  // Without a clip the old rcClip means nothing, so the rectangle is taken whole. A clip {0, 0,
  // 100, 100} met by {50, 50, 200, 200} becomes {50, 50, 100, 100}.
  rState.rcClip = rState.fClip ? RegionIntersection(rState.rcClip, rc) : rc;
  rState.fClip = true;
  return RegionKind(rState.rcClip);
}

int GetClipBox(HDC hdc, LPRECT lprect) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  RegionLock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = RegionContextOrError(rTable, hdc);
  if (pContext == nullptr) return RGN_ERROR;
  if (lprect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return RGN_ERROR;
  }
  RECT rcDevice{0, 0, 0, 0};
  // The clip wins over the page or surface size and is not cut to it. A context with none of these
  // keeps the zero box and answers NULLREGION.
  if (pContext->state.fClip) {
    rcDevice = pContext->state.rcClip;
  } else if (pContext->fPrinter) {
    rcDevice = RECT{0, 0, pContext->caps.iHorzRes, pContext->caps.iVertRes};
  } else if (pContext->spSurface) {
    rcDevice = RECT{0, 0, pContext->spSurface->Width(), pContext->spSurface->Height()};
  }
  if (RegionIsEmpty(rcDevice)) {
    *lprect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  // The mapping may flip an axis, so the converted corners are sorted again below.
  double dX0 = 0, dY0 = 0, dX1 = 0, dY1 = 0;
  GdiDeviceToLogicalPoint(*pContext, rcDevice.left, rcDevice.top, dX0, dY0);
  GdiDeviceToLogicalPoint(*pContext, rcDevice.right, rcDevice.bottom, dX1, dY1);
  *lprect = RECT{RegionClamp(std::min(dX0, dX1)), RegionClamp(std::min(dY0, dY1)),
                 RegionClamp(std::max(dX0, dX1)), RegionClamp(std::max(dY0, dY1))};
  return SIMPLEREGION;
}
