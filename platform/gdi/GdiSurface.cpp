#include "GdiSurface.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformFiles.h"
#include "ProgramArgs.h"

namespace {

// cairo's image surfaces end here.
constexpr int kiMaxExtent = 32767;

// 0x00BBGGRR and the surface's 0x00RRGGBB are mirror images in their low three bytes.
DWORD SwapRedBlue(DWORD dw) { return ((dw & 0xFFu) << 16) | (dw & 0xFF00u) | ((dw >> 16) & 0xFFu); }

// For each destination pixel from llFirst on, the nearest source pixel (the one
// under its centre), or -1 where that lies outside the source rectangle or
// the surface.
std::vector<LONGLONG> NearestSourcePixels(LONGLONG llFirst, LONGLONG llEnd, LONGLONG llDest, LONGLONG llExtent,
                                          LONGLONG llSrc, LONGLONG llSrcExtent, int iSurfaceExtent) {
  const double dRatio = static_cast<double>(llSrcExtent) / static_cast<double>(llExtent);
  const double dLow = static_cast<double>(std::max<LONGLONG>(std::min(llSrc, llSrc + llSrcExtent), 0));
  const double dEnd = static_cast<double>(std::min<LONGLONG>(std::max(llSrc, llSrc + llSrcExtent), iSurfaceExtent));
  std::vector<LONGLONG> v;
  v.reserve(static_cast<size_t>(llEnd - llFirst));
  for (LONGLONG ll = llFirst; ll < llEnd; ++ll) {
    const double d = std::floor(static_cast<double>(llSrc) + (static_cast<double>(ll - llDest) + 0.5) * dRatio);
    v.push_back(d >= dLow && d < dEnd ? static_cast<LONGLONG>(d) : -1);
  }
  return v;
}

}  // namespace

GdiSurface::GdiSurface(int cx, int cy, bool fBottomUp, BYTE* pbBits)
    : m_cx(cx), m_cy(cy), m_fBottomUp(fBottomUp), m_pbBits(pbBits), m_pSurface(nullptr) {}

GdiSurface::~GdiSurface() {
  if (m_pSurface != nullptr) cairo_surface_destroy(m_pSurface);
  std::free(m_pbBits);
}

std::shared_ptr<GdiSurface> GdiSurface::Create(int cx, int cy, bool fBottomUp) {
  if (cx < 0 || cy < 0 || cx > kiMaxExtent || cy > kiMaxExtent) return nullptr;
  // Four bytes a pixel is always a valid cairo stride; a zero extent still
  // gets a buffer so that cairo has memory to point at.
  const size_t cPixels = std::max<size_t>(1, static_cast<size_t>(cx) * static_cast<size_t>(cy));
  BYTE* pbBits = static_cast<BYTE*>(std::calloc(cPixels, 4));
  if (pbBits == nullptr) return nullptr;
  return std::shared_ptr<GdiSurface>(new GdiSurface(cx, cy, fBottomUp, pbBits));
}

cairo_surface_t* GdiSurface::Cairo() const {
  // Made at cairo's first drawing on the pixels (a surface that fails to be
  // made draws nothing, as cairo's surfaces in error do).
  if (m_pSurface == nullptr)
    m_pSurface = cairo_image_surface_create_for_data(m_pbBits, CAIRO_FORMAT_RGB24, m_cx, m_cy, m_cx * 4);
  return m_pSurface;
}

void GdiSurface::Flush() const {
  if (m_pSurface != nullptr) cairo_surface_flush(m_pSurface);
}

void GdiSurface::MarkDirty() const {
  if (m_pSurface != nullptr) cairo_surface_mark_dirty(m_pSurface);
}

const DWORD* GdiSurface::Row(int y) const {
  const int iRow = m_fBottomUp ? m_cy - 1 - y : y;
  return reinterpret_cast<const DWORD*>(m_pbBits + static_cast<size_t>(iRow) * static_cast<size_t>(m_cx) * 4);
}

COLORREF GdiSurface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) return CLR_INVALID;
  Flush();
  return SwapRedBlue(Row(y)[x]);
}

void GdiSurface::Combine(GdiSurface& rDest, LONGLONG x, LONGLONG y, const GdiSurface& krPicture, Raster eRaster,
                         const RECT* pClip) {
  const LONGLONG kxLow = std::max<LONGLONG>({x, 0, pClip != nullptr ? pClip->left : 0});
  const LONGLONG kyLow = std::max<LONGLONG>({y, 0, pClip != nullptr ? pClip->top : 0});
  LONGLONG xHigh = std::min<LONGLONG>(x + krPicture.m_cx, rDest.m_cx);
  LONGLONG yHigh = std::min<LONGLONG>(y + krPicture.m_cy, rDest.m_cy);
  if (pClip != nullptr) {
    xHigh = std::min<LONGLONG>(xHigh, pClip->right);
    yHigh = std::min<LONGLONG>(yHigh, pClip->bottom);
  }
  if (kxLow >= xHigh || kyLow >= yHigh) return;
  krPicture.Flush();
  rDest.Flush();
  for (LONGLONG yd = kyLow; yd < yHigh; ++yd) {
    DWORD* pdwTo = const_cast<DWORD*>(rDest.Row(static_cast<int>(yd)));
    const DWORD* pdwFrom = krPicture.Row(static_cast<int>(yd - y));
    for (LONGLONG xd = kxLow; xd < xHigh; ++xd) {
      const DWORD kdwSource = pdwFrom[xd - x] & 0x00FFFFFFu;
      DWORD& rdw = pdwTo[xd];
      switch (eRaster) {
        case Raster::Copy: rdw = kdwSource; break;
        case Raster::Invert: rdw = (rdw ^ kdwSource) & 0x00FFFFFFu; break;
        case Raster::And: rdw = rdw & kdwSource; break;
        case Raster::Paint: rdw = (rdw | kdwSource) & 0x00FFFFFFu; break;
      }
    }
  }
  rDest.MarkDirty();
}

void GdiSurface::MapColours(COLORREF crMatch, COLORREF crIfMatch, COLORREF crElse) {
  Flush();
  const DWORD kdwMatch = SwapRedBlue(crMatch & 0x00FFFFFFu), kdwIfMatch = SwapRedBlue(crIfMatch & 0x00FFFFFFu),
              kdwElse = SwapRedBlue(crElse & 0x00FFFFFFu);
  auto* pdw = reinterpret_cast<DWORD*>(m_pbBits);
  const size_t kc = static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy);
  for (size_t i = 0; i < kc; ++i) pdw[i] = (pdw[i] & 0x00FFFFFFu) == kdwMatch ? kdwIfMatch : kdwElse;
  MarkDirty();
}

void GdiSurface::Draw(GdiSurface& rDest, LONGLONG xDest, LONGLONG yDest, LONGLONG wDest, LONGLONG hDest,
                      const GdiSurface& krSource, LONGLONG xSrc, LONGLONG ySrc, LONGLONG wSrc, LONGLONG hSrc,
                      bool fKeyed, COLORREF crKey, const RECT* pClip) {
  if (wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0) return;
  // The destination pixels that exist (and lie inside the clip).
  const LONGLONG kxLow = pClip != nullptr ? std::max<LONGLONG>(pClip->left, 0) : 0;
  const LONGLONG kyLow = pClip != nullptr ? std::max<LONGLONG>(pClip->top, 0) : 0;
  const LONGLONG kxHigh = pClip != nullptr ? std::min<LONGLONG>(pClip->right, rDest.m_cx) : rDest.m_cx;
  const LONGLONG kyHigh = pClip != nullptr ? std::min<LONGLONG>(pClip->bottom, rDest.m_cy) : rDest.m_cy;
  const LONGLONG xFirst = std::max<LONGLONG>(std::min(xDest, xDest + wDest), kxLow);
  const LONGLONG xEnd = std::min<LONGLONG>(std::max(xDest, xDest + wDest), kxHigh);
  const LONGLONG yFirst = std::max<LONGLONG>(std::min(yDest, yDest + hDest), kyLow);
  const LONGLONG yEnd = std::min<LONGLONG>(std::max(yDest, yDest + hDest), kyHigh);
  if (xFirst >= xEnd || yFirst >= yEnd) return;
  const std::vector<LONGLONG> vColumns =
      NearestSourcePixels(xFirst, xEnd, xDest, wDest, xSrc, wSrc, krSource.m_cx);
  const std::vector<LONGLONG> vRows = NearestSourcePixels(yFirst, yEnd, yDest, hDest, ySrc, hSrc, krSource.m_cy);

  // The picture to lay over those pixels, opaque where a source pixel is
  // drawn: picking the pixels here keeps them exact at any scale (pixman's
  // fixed point would not), lets a surface draw on itself, and gives the
  // colour key that cairo lacks.
  const int cxPicture = static_cast<int>(xEnd - xFirst);
  const int cyPicture = static_cast<int>(yEnd - yFirst);
  cairo_surface_t* pPicture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cxPicture, cyPicture);
  if (cairo_surface_status(pPicture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pPicture);
    return;
  }
  krSource.Flush();
  cairo_surface_flush(pPicture);
  const DWORD dwKey = SwapRedBlue(crKey);
  BYTE* pbPicture = cairo_image_surface_get_data(pPicture);
  const size_t cbStride = static_cast<size_t>(cairo_image_surface_get_stride(pPicture));
  for (int y = 0; y < cyPicture; ++y) {
    DWORD* pdwTo = reinterpret_cast<DWORD*>(pbPicture + static_cast<size_t>(y) * cbStride);
    if (vRows[y] < 0) {
      std::fill(pdwTo, pdwTo + cxPicture, 0u);
      continue;
    }
    const DWORD* pdwFrom = krSource.Row(static_cast<int>(vRows[y]));
    for (int x = 0; x < cxPicture; ++x) {
      const DWORD dwColour = vColumns[x] < 0 ? 0u : pdwFrom[vColumns[x]] & 0x00FFFFFFu;
      pdwTo[x] = vColumns[x] < 0 || (fKeyed && dwColour == dwKey) ? 0u : (0xFF000000u | dwColour);
    }
  }
  cairo_surface_mark_dirty(pPicture);

  rDest.MarkDirty();
  cairo_t* pCairo = cairo_create(rDest.Cairo());
  if (rDest.m_fBottomUp) {
    cairo_translate(pCairo, 0, rDest.m_cy);
    cairo_scale(pCairo, 1, -1);
  }
  cairo_set_source_surface(pCairo, pPicture, static_cast<double>(xFirst), static_cast<double>(yFirst));
  cairo_set_operator(pCairo, CAIRO_OPERATOR_OVER);
  cairo_paint(pCairo);
  cairo_destroy(pCairo);
  rDest.Flush();
  cairo_surface_destroy(pPicture);
}

namespace {

cairo_status_t AppendPngBytes(void* pvBytes, const unsigned char* pb, unsigned int cb) {
  static_cast<std::string*>(pvBytes)->append(reinterpret_cast<const char*>(pb), cb);
  return CAIRO_STATUS_SUCCESS;
}

// The picture reaches its file through a part beside it, renamed over it
// once whole: a disk that fills up on the way leaves no empty or cut
// picture under the file's name (and an older one as it was). False with
// errno the reason.
bool WritePngFile(cairo_surface_t* pSurface, const char* pszPath) {
  std::string strBytes;
  if (cairo_surface_write_to_png_stream(pSurface, AppendPngBytes, &strBytes) != CAIRO_STATUS_SUCCESS) {
    errno = ENOMEM;
    return false;
  }
  // The parts a killed writer left beside the picture go first; this one is
  // named as theirs are, by the writer's process.
  progargs::RemoveLeftParts(pszPath);
  return plat::ReplaceFileWholeChecked(pszPath, std::string(pszPath) + ".part-" + std::to_string(getpid()) + "-0",
                                       strBytes.data(), strBytes.size());
}

}  // namespace

bool GdiSurface::WritePng(const char* pszPath) const {
  Flush();
  if (!m_fBottomUp) return WritePngFile(Cairo(), pszPath);
  std::shared_ptr<GdiSurface> spTopDown = Create(m_cx, m_cy, false);
  if (!spTopDown) return false;
  for (int y = 0; y < m_cy; ++y)
    std::memcpy(spTopDown->m_pbBits + static_cast<size_t>(y) * static_cast<size_t>(m_cx) * 4, Row(y),
                static_cast<size_t>(m_cx) * 4);
  spTopDown->MarkDirty();
  return spTopDown->WritePng(pszPath);
}

bool GdiSurface::WritePngWithAlpha(const char* pszPath, const BYTE* pbAlpha) const {
  if (pbAlpha == nullptr) return false;
  Flush();
  cairo_surface_t* pArgb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_cx, m_cy);
  if (cairo_surface_status(pArgb) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pArgb);
    return false;
  }
  BYTE* pbTo = cairo_image_surface_get_data(pArgb);
  const size_t kcbStride = static_cast<size_t>(cairo_image_surface_get_stride(pArgb));
  for (int y = 0; y < m_cy; ++y) {
    const DWORD* pdwFrom = Row(y);
    auto* pdwTo = reinterpret_cast<uint32_t*>(pbTo + static_cast<size_t>(y) * kcbStride);
    for (int x = 0; x < m_cx; ++x) {
      // cairo keeps colours premultiplied by their opacity.
      const uint32_t kuA = pbAlpha[static_cast<size_t>(y) * static_cast<size_t>(m_cx) + static_cast<size_t>(x)];
      const uint32_t kuPixel = pdwFrom[x];
      const uint32_t kuR = ((kuPixel >> 16) & 0xFF) * kuA / 255, kuG = ((kuPixel >> 8) & 0xFF) * kuA / 255,
                     kuB = (kuPixel & 0xFF) * kuA / 255;
      pdwTo[x] = (kuA << 24) | (kuR << 16) | (kuG << 8) | kuB;
    }
  }
  cairo_surface_mark_dirty(pArgb);
  const bool kf = WritePngFile(pArgb, pszPath);
  cairo_surface_destroy(pArgb);
  return kf;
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
    spResult->MarkDirty();
  }
  cairo_surface_destroy(pPng);
  return spResult;
}
