#include "GdiSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// cairo's image surfaces and pixman's 16.16 transforms end here.
constexpr int kiMaxExtent = 32767;

// 0x00BBGGRR and the surface's 0x00RRGGBB are mirror images in their low three bytes.
DWORD SwapRedBlue(DWORD dw) { return ((dw & 0xFFu) << 16) | (dw & 0xFF00u) | ((dw >> 16) & 0xFFu); }

// The source pixels that the destination pixels [llFirst, llLast] land on
// (nearest pixel, pixman's rounding at exact halves allowed for).
void SourceSpan(LONGLONG llFirst, LONGLONG llLast, LONGLONG llDest, LONGLONG llSrc, double dRatio, LONGLONG& rllLow,
                LONGLONG& rllHigh) {
  const double dA = static_cast<double>(llSrc) + (static_cast<double>(llFirst - llDest) + 0.5) * dRatio;
  const double dB = static_cast<double>(llSrc) + (static_cast<double>(llLast - llDest) + 0.5) * dRatio;
  rllLow = static_cast<LONGLONG>(std::floor(std::min(dA, dB))) - 1;
  rllHigh = static_cast<LONGLONG>(std::floor(std::max(dA, dB))) + 1;
}

}  // namespace

GdiSurface::GdiSurface(int cx, int cy, bool fBottomUp, BYTE* pbBits, cairo_surface_t* pSurface)
    : m_cx(cx), m_cy(cy), m_fBottomUp(fBottomUp), m_pbBits(pbBits), m_pSurface(pSurface) {}

GdiSurface::~GdiSurface() {
  cairo_surface_destroy(m_pSurface);
  std::free(m_pbBits);
}

std::shared_ptr<GdiSurface> GdiSurface::Create(int cx, int cy, bool fBottomUp) {
  if (cx < 0 || cy < 0 || cx > kiMaxExtent || cy > kiMaxExtent) return nullptr;
  // Four bytes a pixel is always a valid cairo stride; a zero extent still
  // gets a buffer so that cairo has memory to point at.
  const size_t cPixels = std::max<size_t>(1, static_cast<size_t>(cx) * static_cast<size_t>(cy));
  BYTE* pbBits = static_cast<BYTE*>(std::calloc(cPixels, 4));
  if (pbBits == nullptr) return nullptr;
  cairo_surface_t* pSurface = cairo_image_surface_create_for_data(pbBits, CAIRO_FORMAT_RGB24, cx, cy, cx * 4);
  if (cairo_surface_status(pSurface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pSurface);
    std::free(pbBits);
    return nullptr;
  }
  return std::shared_ptr<GdiSurface>(new GdiSurface(cx, cy, fBottomUp, pbBits, pSurface));
}

const DWORD* GdiSurface::Row(int y) const {
  const int iRow = m_fBottomUp ? m_cy - 1 - y : y;
  return reinterpret_cast<const DWORD*>(m_pbBits + static_cast<size_t>(iRow) * static_cast<size_t>(m_cx) * 4);
}

COLORREF GdiSurface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) return CLR_INVALID;
  cairo_surface_flush(m_pSurface);
  return SwapRedBlue(Row(y)[x]);
}

void GdiSurface::Draw(GdiSurface& rDest, LONGLONG xDest, LONGLONG yDest, LONGLONG wDest, LONGLONG hDest,
                      const GdiSurface& krSource, LONGLONG xSrc, LONGLONG ySrc, LONGLONG wSrc, LONGLONG hSrc,
                      bool fKeyed, COLORREF crKey) {
  if (wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0) return;
  // The destination pixels that exist.
  const LONGLONG xFirst = std::max<LONGLONG>(std::min(xDest, xDest + wDest), 0);
  const LONGLONG xEnd = std::min<LONGLONG>(std::max(xDest, xDest + wDest), rDest.m_cx);
  const LONGLONG yFirst = std::max<LONGLONG>(std::min(yDest, yDest + hDest), 0);
  const LONGLONG yEnd = std::min<LONGLONG>(std::max(yDest, yDest + hDest), rDest.m_cy);
  if (xFirst >= xEnd || yFirst >= yEnd) return;
  const double dRatioX = static_cast<double>(wSrc) / static_cast<double>(wDest);
  const double dRatioY = static_cast<double>(hSrc) / static_cast<double>(hDest);
  // Beyond this a transform no longer fits pixman's fixed point.
  if (std::fabs(dRatioX) > kiMaxExtent || std::fabs(dRatioY) > kiMaxExtent) return;

  // The source pixels that those land on, inside the source rectangle and surface.
  LONGLONG xLow, xHigh, yLow, yHigh;
  SourceSpan(xFirst, xEnd - 1, xDest, xSrc, dRatioX, xLow, xHigh);
  SourceSpan(yFirst, yEnd - 1, yDest, ySrc, dRatioY, yLow, yHigh);
  xLow = std::max({xLow, std::min(xSrc, xSrc + wSrc), LONGLONG{0}});
  xHigh = std::min({xHigh, std::max(xSrc, xSrc + wSrc) - 1, LONGLONG{krSource.m_cx} - 1});
  yLow = std::max({yLow, std::min(ySrc, ySrc + hSrc), LONGLONG{0}});
  yHigh = std::min({yHigh, std::max(ySrc, ySrc + hSrc) - 1, LONGLONG{krSource.m_cy} - 1});
  if (xLow > xHigh || yLow > yHigh) return;

  // A copy of those pixels, opaque except the key colour: the copy lets a
  // surface draw on itself, and cairo has no colour key of its own.
  const int cxCopy = static_cast<int>(xHigh - xLow + 1);
  const int cyCopy = static_cast<int>(yHigh - yLow + 1);
  cairo_surface_t* pCopy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cxCopy, cyCopy);
  if (cairo_surface_status(pCopy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pCopy);
    return;
  }
  cairo_surface_flush(krSource.m_pSurface);
  cairo_surface_flush(pCopy);
  const DWORD dwKey = SwapRedBlue(crKey);
  BYTE* pbCopy = cairo_image_surface_get_data(pCopy);
  const int cbCopyStride = cairo_image_surface_get_stride(pCopy);
  for (int y = 0; y < cyCopy; ++y) {
    const DWORD* pdwFrom = krSource.Row(static_cast<int>(yLow) + y) + xLow;
    DWORD* pdwTo = reinterpret_cast<DWORD*>(pbCopy + static_cast<size_t>(y) * static_cast<size_t>(cbCopyStride));
    for (int x = 0; x < cxCopy; ++x) {
      const DWORD dwColour = pdwFrom[x] & 0x00FFFFFFu;
      pdwTo[x] = fKeyed && dwColour == dwKey ? 0u : (0xFF000000u | dwColour);
    }
  }
  cairo_surface_mark_dirty(pCopy);

  cairo_surface_mark_dirty(rDest.m_pSurface);
  cairo_t* pCairo = cairo_create(rDest.m_pSurface);
  if (rDest.m_fBottomUp) {
    cairo_translate(pCairo, 0, rDest.m_cy);
    cairo_scale(pCairo, 1, -1);
  }
  // Work from the first visible destination pixel, so that every number
  // handed to pixman stays small.
  cairo_translate(pCairo, static_cast<double>(xFirst), static_cast<double>(yFirst));
  cairo_rectangle(pCairo, 0, 0, static_cast<double>(xEnd - xFirst), static_cast<double>(yEnd - yFirst));
  cairo_clip(pCairo);
  cairo_pattern_t* pPattern = cairo_pattern_create_for_surface(pCopy);
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, dRatioX, 0, 0, dRatioY,
                    static_cast<double>(xSrc) + static_cast<double>(xFirst - xDest) * dRatioX -
                        static_cast<double>(xLow),
                    static_cast<double>(ySrc) + static_cast<double>(yFirst - yDest) * dRatioY -
                        static_cast<double>(yLow));
  cairo_pattern_set_matrix(pPattern, &matrix);
  cairo_pattern_set_filter(pPattern, CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_NONE);
  cairo_set_source(pCairo, pPattern);
  cairo_set_operator(pCairo, CAIRO_OPERATOR_OVER);
  cairo_paint(pCairo);
  cairo_pattern_destroy(pPattern);
  cairo_destroy(pCairo);
  cairo_surface_flush(rDest.m_pSurface);
  cairo_surface_destroy(pCopy);
}

bool GdiSurface::WritePng(const char* pszPath) const {
  cairo_surface_flush(m_pSurface);
  if (!m_fBottomUp) return cairo_surface_write_to_png(m_pSurface, pszPath) == CAIRO_STATUS_SUCCESS;
  std::shared_ptr<GdiSurface> spTopDown = Create(m_cx, m_cy, false);
  if (!spTopDown) return false;
  for (int y = 0; y < m_cy; ++y)
    std::memcpy(spTopDown->m_pbBits + static_cast<size_t>(y) * static_cast<size_t>(m_cx) * 4, Row(y),
                static_cast<size_t>(m_cx) * 4);
  cairo_surface_mark_dirty(spTopDown->m_pSurface);
  return spTopDown->WritePng(pszPath);
}

std::shared_ptr<GdiSurface> GdiSurface::ReadPng(const char* pszPath) {
  cairo_surface_t* pPng = cairo_image_surface_create_from_png(pszPath);
  std::shared_ptr<GdiSurface> spResult;
  if (cairo_surface_status(pPng) == CAIRO_STATUS_SUCCESS) {
    const cairo_format_t eFormat = cairo_image_surface_get_format(pPng);
    if (eFormat == CAIRO_FORMAT_RGB24 || eFormat == CAIRO_FORMAT_ARGB32)
      spResult = Create(cairo_image_surface_get_width(pPng), cairo_image_surface_get_height(pPng), false);
  }
  if (spResult) {
    cairo_surface_flush(pPng);
    const BYTE* pbFrom = cairo_image_surface_get_data(pPng);
    const size_t cbStride = static_cast<size_t>(cairo_image_surface_get_stride(pPng));
    const size_t cbRow = static_cast<size_t>(spResult->m_cx) * 4;
    for (int y = 0; y < spResult->m_cy; ++y)
      std::memcpy(spResult->m_pbBits + static_cast<size_t>(y) * cbRow, pbFrom + static_cast<size_t>(y) * cbStride,
                  cbRow);
    cairo_surface_mark_dirty(spResult->m_pSurface);
  }
  cairo_surface_destroy(pPng);
  return spResult;
}
