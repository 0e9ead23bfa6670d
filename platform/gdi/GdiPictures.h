#pragma once
// GDI+ pictures: a bitmap decoded from a stream of BMP, PNG or JPEG bytes,
// kept in the pixel format the file gives (indexed formats with their
// palette, RGB, ARGB), and its pixels locked in that format or as 24-bit RGB.
// Nothing is decoded past the stream's bytes; damaged or unknown data gives a
// bitmap whose status is not Ok.
#include <memory>
#include <vector>

#include "GdiPlus.h"

class ISequentialStream;

namespace Gdiplus {

typedef INT PixelFormat;
// The platform's values: index, bits per pixel and flags.
constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat16bppRGB555 = 0x00021005;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;
constexpr PixelFormat PixelFormat48bppRGB = 0x0010300C;
constexpr PixelFormat PixelFormat64bppARGB = 0x0034400D;
constexpr PixelFormat PixelFormat32bppCMYK = 0x0020200F;
constexpr UINT GetPixelFormatSize(PixelFormat format) { return (static_cast<UINT>(format) >> 8) & 0xFF; }

typedef DWORD ARGB;  // 0xAARRGGBB

struct ColorPalette {
  UINT Flags;
  UINT Count;
  ARGB Entries[1];
};

struct Rect {
  INT X;
  INT Y;
  INT Width;
  INT Height;
};

enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

struct BitmapData {
  UINT Width;
  UINT Height;
  INT Stride;  // negative: rows go upwards in memory from Scan0
  INT PixelFormat;  // a Gdiplus::PixelFormat value
  void* Scan0;
  UINT_PTR Reserved;
};

class PLATGDI_API Bitmap {
 public:
  // Reads the stream to its end and decodes it; never null (the status
  // says whether a picture came out).
  static Bitmap* FromStream(ISequentialStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  Status GetLastStatus() const { return m_status; }
  UINT GetWidth() const { return m_uWidth; }
  UINT GetHeight() const { return m_uHeight; }
  PixelFormat GetPixelFormat() const { return m_format; }
  // Dots per inch; 0 when the file gives none.
  float GetHorizontalResolution() const { return m_fDpiX; }
  float GetVerticalResolution() const { return m_fDpiY; }
  // Bytes of the ColorPalette with all entries (one entry's room at least).
  INT GetPaletteSize() const;
  Status GetPalette(ColorPalette* palette, INT size) const;
  // Read locks only. The format is the bitmap's own or 24-bit RGB (from any
  // 32-bit or deeper format: alpha and the fourth channel are dropped, CMYK
  // is turned to RGB). With ImageLockModeUserInputBuf the rows go to the
  // caller's Scan0 and Stride (|Stride| large enough for a row).
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedData);
  Status UnlockBits(BitmapData* lockedData);

 private:
  Bitmap() = default;
  Status m_status = GenericError;
  UINT m_uWidth = 0;
  UINT m_uHeight = 0;
  PixelFormat m_format = 0;
  float m_fDpiX = 0;
  float m_fDpiY = 0;
  std::vector<ARGB> m_vPalette;
  std::vector<BYTE> m_vPixels;  // top row first, rows of m_iStride bytes
  INT m_iStride = 0;
  std::vector<BYTE> m_vLocked;  // a lock's rows when the caller gave no buffer
  bool m_fLocked = false;

  friend struct PictureDecoder;
};

}  // namespace Gdiplus
