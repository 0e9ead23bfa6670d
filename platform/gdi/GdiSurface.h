#pragma once
// The pixels behind a bitmap or a window: 32 bits per pixel (blue, green, red,
// unused), rows of four bytes per pixel, drawn on through a cairo image
// surface over them, made when cairo first draws.
// Coordinates count from the top row; a bottom-up surface keeps its rows in
// memory bottom row first, as a bottom-up DIB does. Not locked: the object
// table serialises drawing.
#include <memory>

#include "GdiTypes.h"

typedef struct _cairo_surface cairo_surface_t;

class PLATGDI_API GdiSurface {
 public:
  // A black surface; null when the size is negative or too large for cairo.
  static std::shared_ptr<GdiSurface> Create(int cx, int cy, bool fBottomUp);
  ~GdiSurface();
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  int Width() const { return m_cx; }
  int Height() const { return m_cy; }
  bool IsBottomUp() const { return m_fBottomUp; }
  BYTE* Bits() const { return m_pbBits; }

  // The pixel as a COLORREF; CLR_INVALID outside the surface.
  COLORREF GetPixel(int x, int y) const;

  // Draws the source rectangle onto the destination rectangle, each pixel from
  // the nearest source pixel (extents of opposite signs mirror). Only pixels
  // inside both surfaces are touched; with fKeyed, source pixels of colour
  // crKey are left out; with pClip, only the destination pixels inside it
  // (right and bottom outside). Source and destination may be the same surface.
  static void Draw(GdiSurface& rDest, LONGLONG xDest, LONGLONG yDest, LONGLONG wDest, LONGLONG hDest,
                   const GdiSurface& krSource, LONGLONG xSrc, LONGLONG ySrc, LONGLONG wSrc, LONGLONG hSrc,
                   bool fKeyed, COLORREF crKey, const RECT* pClip = nullptr);

  // The raster operations of the blits on the colour bits: the picture
  // replaces, is XORed (SRCINVERT), ANDed (SRCAND) or ORed (SRCPAINT) into
  // the destination pixels it covers at (x, y); with pClip only inside it.
  enum class Raster { Copy, Invert, And, Paint };
  static void Combine(GdiSurface& rDest, LONGLONG x, LONGLONG y, const GdiSurface& krPicture, Raster eRaster,
                      const RECT* pClip = nullptr);
  // Every pixel of colour crMatch becomes crIfMatch, every other crElse
  // (the colour and monochrome conversions of the blits).
  void MapColours(COLORREF crMatch, COLORREF crIfMatch, COLORREF crElse);

  // PNG files of the surface, for tests and window snapshots.
  bool WritePng(const char* pszPath) const;
  static std::shared_ptr<GdiSurface> ReadPng(const char* pszPath);
  // The picture with an alpha channel: one opacity byte per pixel, rows from
  // the top (0 transparent, 255 opaque); a shaped or layered window's look.
  bool WritePngWithAlpha(const char* pszPath, const BYTE* pbAlpha) const;

 private:
  GdiSurface(int cx, int cy, bool fBottomUp, BYTE* pbBits);
  const DWORD* Row(int y) const;
  // cairo's surface over the pixels, made at its first use.
  cairo_surface_t* Cairo() const;
  // Before and after the pixels are read or written directly.
  void Flush() const;
  void MarkDirty() const;

  int m_cx;
  int m_cy;
  bool m_fBottomUp;
  BYTE* m_pbBits;  // owned; what cairo draws on
  mutable cairo_surface_t* m_pSurface;  // null until cairo draws
};
