/*
 * Reads a whole picture file from a stream into a Bitmap and hands its pixels out through
 * LockBits. FromStream gathers the bytes, picks a decoder by the first of them and turns the
 * outcome into the status that LockBits checks before anything else. The decoders share
 * PictureDecoder::Allocate, which bounds the size and sets the geometry; they then write rows from
 * the top down, padded to four bytes, and fill m_vPalette for indexed formats. Locking copies
 * pixels out, so the decoded ones stay unchanged.
 */
#include "GdiPictures.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

// The platform's INT32 is the library's: it must not declare its own.
#ifndef XMD_H
#define XMD_H
#endif
#include <jpeglib.h>
#include <png.h>

#include "GdiGifDecoder.h"
#include "ISequentialStream.h"

namespace Gdiplus {

namespace {

// Pictures larger than this are refused: a header cannot make us allocate
// more than a few hundred megabytes.
constexpr uint64_t kcbMaxPixels = 1ull << 28;

// Rows are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16
// bytes. The product is made in 64 bits because it can exceed 32.
INT StrideOf(UINT uWidth, UINT uBits) { return static_cast<INT>(((uint64_t(uWidth) * uBits + 31) / 32) * 4); }

// Works for unaligned data and either byte order. The top byte is made unsigned first, since 128
// or more shifted by 24 does not fit an int.
uint32_t Le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const BYTE* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// The decoders, each filling a bitmap from the whole file.
struct PictureDecoder {
  // Leaves r untouched until the checks pass. The width limit keeps a row of 64-bit pixels within
  // INT, and the total is compared before memory is asked for: 10000 x 10000 at 32 bits is
  // 400,000,000 bytes, above the limit of 268,435,456, and is refused.
  static bool Allocate(Bitmap& r, UINT uWidth, UINT uHeight, PixelFormat format) {
    if (uWidth == 0 || uHeight == 0 || uWidth > 0x7FFFFFFF / 64 || uHeight > 0x7FFFFFFF) return false;
    const INT iStride = StrideOf(uWidth, GetPixelFormatSize(format));
    if (uint64_t(iStride) * uHeight > kcbMaxPixels) return false;
    r.m_uWidth = uWidth;
    r.m_uHeight = uHeight;
    r.m_format = format;
    r.m_iStride = iStride;
    r.m_vPixels.assign(size_t(iStride) * uHeight, 0);
    return true;
  }

  // Uncompressed BMP files of 1, 4, 8, 16 (5-5-5), 24 and 32 bits per pixel.
  static bool Bmp(Bitmap& r, const std::string& krs) {
    const BYTE* p = reinterpret_cast<const BYTE*>(krs.data());
    const size_t n = krs.size();
    // 14 bytes of file header and 40 of info header: with these present the fixed offsets below
    // can be read and n - 14 cannot wrap.
    if (n < 54) return false;
    const uint32_t uOffBits = Le32(p + 10);
    const uint32_t uHeaderSize = Le32(p + 14);
    if (uHeaderSize < 40 || uHeaderSize > n - 14) return false;
    const int32_t iWidth = static_cast<int32_t>(Le32(p + 18));
    const int32_t iHeight = static_cast<int32_t>(Le32(p + 22));
    const UINT uBits = Le16(p + 28);
    const uint32_t uCompression = Le32(p + 30);
    // A negative height means rows stored top first. The smallest int32 is refused because
    // negating it below would overflow.
    if (uCompression != 0 || iWidth <= 0 || iHeight == 0 || iHeight == std::numeric_limits<int32_t>::min())
      return false;
    PixelFormat format;
    switch (uBits) {
      case 1: format = PixelFormat1bppIndexed; break;
      case 4: format = PixelFormat4bppIndexed; break;
      case 8: format = PixelFormat8bppIndexed; break;
      case 16: format = PixelFormat16bppRGB555; break;
      case 24: format = PixelFormat24bppRGB; break;
      case 32: format = PixelFormat32bppRGB; break;
      default: return false;
    }
    const bool fBottomUp = iHeight > 0;
    const UINT uHeight = static_cast<UINT>(fBottomUp ? iHeight : -iHeight);
    if (!Allocate(r, static_cast<UINT>(iWidth), uHeight, format)) return false;
    if (uBits <= 8) {
      uint32_t uColours = Le32(p + 46);
      // A count of 0 stands for the full table, 16 colours at 4 bits; a larger one is cut to what
      // the depth can index.
      if (uColours == 0 || uColours > (1u << uBits)) uColours = 1u << uBits;
      const size_t kTable = 14 + size_t(uHeaderSize);
      if (kTable + size_t(uColours) * 4 > n) return false;
      r.m_vPalette.resize(uColours);
      for (uint32_t i = 0; i < uColours; ++i) {
        const BYTE* q = p + kTable + i * 4;
        r.m_vPalette[i] = 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
      }
    }
    const size_t kcbRows = size_t(r.m_iStride) * uHeight;
    // The offset is tested first, or the subtraction would wrap for one past the end.
    if (uOffBits > n || n - uOffBits < kcbRows) return false;
    for (UINT y = 0; y < uHeight; ++y) {
      // A bottom-up file is turned over: with 3 rows, row 0 comes from file row 2. The file pads
      // its rows as StrideOf does, so whole strides are copied.
      const UINT uFileRow = fBottomUp ? uHeight - 1 - y : y;
      std::memcpy(r.m_vPixels.data() + size_t(y) * r.m_iStride, p + uOffBits + size_t(uFileRow) * r.m_iStride,
                  size_t(r.m_iStride));
    }
    const int32_t iPpmX = static_cast<int32_t>(Le32(p + 38));
    const int32_t iPpmY = static_cast<int32_t>(Le32(p + 42));
    // Pixels per metre to dots per inch: 2835 becomes about 72. Zero or less leaves the resolution
    // as it was.
    if (iPpmX > 0) r.m_fDpiX = static_cast<float>(iPpmX * 0.0254);
    if (iPpmY > 0) r.m_fDpiY = static_cast<float>(iPpmY * 0.0254);
    return true;
  }

  // The first image of a GIF, as ARGB (its transparent index clear).
  static bool Gif(Bitmap& r, const std::string& krs) {
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    std::vector<uint32_t> vArgb;
    if (!plat::gdi::DecodeGifFirstImage(reinterpret_cast<const BYTE*>(krs.data()), krs.size(), uWidth, uHeight, vArgb))
      return false;
    if (!Allocate(r, uWidth, uHeight, PixelFormat32bppARGB)) return false;
    for (uint32_t y = 0; y < uHeight; ++y)
      std::memcpy(r.m_vPixels.data() + size_t(y) * size_t(r.m_iStride), vArgb.data() + size_t(y) * uWidth,
                  size_t(uWidth) * 4);
    return true;
  }

  // Through libpng's simplified reader: colour-mapped and grey pictures as
  // 8-bit indexed, pictures with alpha as ARGB, the others as RGB.
  static bool Png(Bitmap& r, const std::string& krs) {
    png_image image;
    // libpng wants the structure cleared and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, krs.data(), krs.size())) return false;
    // These flags describe the file, so they are read before image.format is overwritten with the
    // layout libpng is to convert to.
    const bool kfIndexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0 || (image.format & PNG_FORMAT_FLAG_COLOR) == 0;
    const bool kfAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    PixelFormat format;
    if (kfIndexed && !kfAlpha) {
      image.format = PNG_FORMAT_BGR_COLORMAP;
      format = PixelFormat8bppIndexed;
    } else if (kfAlpha) {
      // Alpha wins over a colour map: an indexed file with transparency becomes ARGB, since the
      // palette built below is opaque throughout.
      image.format = PNG_FORMAT_BGRA;
      format = PixelFormat32bppARGB;
    } else {
      image.format = PNG_FORMAT_BGR;
      format = PixelFormat24bppRGB;
    }
    if (!Allocate(r, image.width, image.height, format)) {
      // Once reading has begun, an early return has to free libpng's state.
      png_image_free(&image);
      return false;
    }
    std::vector<BYTE> vColourMap;
    if (format == PixelFormat8bppIndexed) vColourMap.resize(3 * 256);
    if (!png_image_finish_read(&image, nullptr, r.m_vPixels.data(), r.m_iStride,
                               vColourMap.empty() ? nullptr : vColourMap.data())) {
      png_image_free(&image);
      return false;
    }
    if (format == PixelFormat8bppIndexed) {
      r.m_vPalette.resize(image.colormap_entries == 0 ? 1 : image.colormap_entries);
      for (size_t i = 0; i < r.m_vPalette.size() && i < 256; ++i)
        r.m_vPalette[i] = 0xFF000000u | uint32_t(vColourMap[3 * i + 2]) << 16 | uint32_t(vColourMap[3 * i + 1]) << 8 |
                          vColourMap[3 * i];
    }
    png_image_free(&image);
    return true;
  }

  // std has to stay the first member: libjpeg passes a pointer to it, which JpegExit casts to the
  // whole structure to reach the jump buffer.
  struct JpegError {
    jpeg_error_mgr std;
    std::jmp_buf jump;
  };
  // libjpeg requires that error_exit does not return, and its default ends the process. The jump
  // lands at the setjmp in Jpeg, which cleans up and reports failure.
  static void JpegExit(j_common_ptr pInfo) { std::longjmp(reinterpret_cast<JpegError*>(pInfo->err)->jump, 1); }
  // Replaces libjpeg's printing to stderr. Warnings end here and decoding goes on.
  static void JpegQuiet(j_common_ptr) {}

  // Grey pictures as 8-bit indexed with a grey palette, the others as RGB.
  // Only plain data lives in this frame across the jump.
  static bool Jpeg(Bitmap& r, const std::string& krs) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.std);
    err.std.error_exit = &JpegExit;
    err.std.output_message = &JpegQuiet;
    // Set before the first libjpeg call that can fail. An error in a later one comes back here
    // with a nonzero value, and the destroy frees what libjpeg holds.
    if (setjmp(err.jump)) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(krs.data()), static_cast<unsigned long>(krs.size()));
    jpeg_read_header(&info, TRUE);
    const bool kfGrey = info.num_components == 1;
    // Has to come after the header is read, which sets a default, and before decompression starts.
    // A CMYK source, which libjpeg cannot turn into RGB, fails at the start and so returns false.
    info.out_color_space = kfGrey ? JCS_GRAYSCALE : JCS_RGB;
    if (!Allocate(r, info.image_width, info.image_height, kfGrey ? PixelFormat8bppIndexed : PixelFormat24bppRGB)) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    // Unit 1 is dots per inch, unit 2 dots per centimetre, so 118 becomes 299.72. Otherwise the
    // numbers are just an aspect ratio and are ignored.
    if (info.density_unit == 1) {
      r.m_fDpiX = info.X_density;
      r.m_fDpiY = info.Y_density;
    } else if (info.density_unit == 2) {
      r.m_fDpiX = static_cast<float>(info.X_density * 2.54);
      r.m_fDpiY = static_cast<float>(info.Y_density * 2.54);
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      BYTE* pRow = r.m_vPixels.data() + size_t(info.output_scanline) * r.m_iStride;
      JSAMPROW row = pRow;
      if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
      // libjpeg delivers red first while the 24-bit format keeps blue first, so the row is swapped
      // in place.
      if (!kfGrey)
        for (UINT x = 0; x < r.m_uWidth; ++x) std::swap(pRow[3 * x], pRow[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (kfGrey) {
      r.m_vPalette.resize(256);
      // Samples serve as indexes, so entry i is the grey of that value: 128 gives 0xFF808080.
      for (uint32_t i = 0; i < 256; ++i) r.m_vPalette[i] = 0xFF000000u | i << 16 | i << 8 | i;
    }
    return true;
  }
};

// Failures are told through m_status of the returned object, which the caller owns in either case.
// The BOOL has no effect.
Bitmap* Bitmap::FromStream(ISequentialStream* stream, BOOL) {
  Bitmap* pBitmap = new Bitmap();
  if (stream == nullptr) {
    pBitmap->m_status = InvalidParameter;
    return pBitmap;
  }
  std::string sBytes;
  char ab[65536];
  for (;;) {
    ULONG cbRead = 0;
    const HRESULT hr = stream->Read(ab, sizeof ab, &cbRead);
    if (FAILED(hr)) {
      pBitmap->m_status = Win32Error;
      return pBitmap;
    }
    sBytes.append(ab, cbRead);
    // A stream of exactly 65536 bytes takes a second read, which gives 0 and ends the loop.
    if (cbRead < sizeof ab) break;
  }
  const BYTE* p = reinterpret_cast<const BYTE*>(sBytes.data());
  bool fDecoded = false;
  bool fKnown = true;
  // The length tests keep the comparisons inside the data. A matching signature settles the
  // format: if that decoder fails, no other is tried.
  if (sBytes.size() >= 2 && p[0] == 'B' && p[1] == 'M') fDecoded = PictureDecoder::Bmp(*pBitmap, sBytes);
  else if (sBytes.size() >= 8 && png_sig_cmp(p, 0, 8) == 0) fDecoded = PictureDecoder::Png(*pBitmap, sBytes);
  else if (sBytes.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
    fDecoded = PictureDecoder::Jpeg(*pBitmap, sBytes);
  else if (sBytes.size() >= 6 && std::memcmp(p, "GIF", 3) == 0) fDecoded = PictureDecoder::Gif(*pBitmap, sBytes);
  else fKnown = false;
  // A decoder may have set sizes and pixels before it failed, so they are wiped. The status tells
  // a known format that did not decode from an unrecognized one.
  if (!fDecoded) {
    pBitmap->m_vPixels.clear();
    pBitmap->m_vPalette.clear();
    pBitmap->m_uWidth = pBitmap->m_uHeight = 0;
    pBitmap->m_format = 0;
    pBitmap->m_status = fKnown ? GenericError : UnknownImageFormat;
    return pBitmap;
  }
  pBitmap->m_status = Ok;
  return pBitmap;
}

Bitmap::~Bitmap() = default;

// ColorPalette already contains one entry, so 256 colours need the structure plus 255 more.
INT Bitmap::GetPaletteSize() const {
  const size_t kEntries = m_vPalette.empty() ? 1 : m_vPalette.size();
  return static_cast<INT>(sizeof(ColorPalette) + (kEntries - 1) * sizeof(ARGB));
}

// A bitmap without a palette succeeds with a Count of 0, but the buffer must still hold the bare
// structure.
Status Bitmap::GetPalette(ColorPalette* palette, INT size) const {
  if (palette == nullptr || size < static_cast<INT>(sizeof(ColorPalette))) return InvalidParameter;
  if (size < GetPaletteSize()) return InsufficientBuffer;
  palette->Flags = 0;
  palette->Count = static_cast<UINT>(m_vPalette.size());
  if (!m_vPalette.empty()) std::memcpy(palette->Entries, m_vPalette.data(), m_vPalette.size() * sizeof(ARGB));
  return Ok;
}

// Copies the rectangle, or for null the whole picture, to the caller's buffer or to m_vLocked.
// Writing is refused, as UnlockBits copies nothing back. One lock is held at a time, and m_fLocked
// is set last so that a failed call does not take it.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedData) {
  if (m_status != Ok) return m_status;
  if (lockedData == nullptr || (flags & ImageLockModeWrite) != 0) return InvalidParameter;
  if (m_fLocked) return WrongState;
  Rect whole{0, 0, static_cast<INT>(m_uWidth), static_cast<INT>(m_uHeight)};
  const Rect& krRect = rect != nullptr ? *rect : whole;
  if (krRect.X < 0 || krRect.Y < 0 || krRect.Width <= 0 || krRect.Height <= 0 ||
      int64_t(krRect.X) + krRect.Width > int64_t(m_uWidth) || int64_t(krRect.Y) + krRect.Height > int64_t(m_uHeight))
    return InvalidParameter;
  const bool kfSame = format == m_format;
  // Besides a plain copy there is one conversion, from 32 bits or more down to 24-bit RGB.
  const bool kfToRgb = format == PixelFormat24bppRGB && GetPixelFormatSize(m_format) >= 32;
  if (!kfSame && !kfToRgb) return NotImplemented;
  const UINT kuBits = GetPixelFormatSize(m_format);
  // Rows are copied as whole bytes, so the rectangle must start on one: at 1 bit per pixel X 8
  // works and X 3 does not.
  if (kfSame && kuBits < 8 && (uint64_t(krRect.X) * kuBits) % 8 != 0) return NotImplemented;
  const INT kiRowBytes = static_cast<INT>((uint64_t(krRect.Width) * GetPixelFormatSize(format) + 7) / 8);
  BYTE* pScan0;
  INT iStride;
  if ((flags & ImageLockModeUserInputBuf) != 0) {
    // A negative stride is accepted and makes later rows lie lower in memory; its magnitude has to
    // hold a row.
    if (lockedData->Scan0 == nullptr || (lockedData->Stride < 0 ? -lockedData->Stride : lockedData->Stride) < kiRowBytes)
      return InvalidParameter;
    pScan0 = static_cast<BYTE*>(lockedData->Scan0);
    iStride = lockedData->Stride;
  } else {
    iStride = StrideOf(static_cast<UINT>(krRect.Width), GetPixelFormatSize(format));
    // Scan0 points into this vector, so it is valid until UnlockBits clears it.
    m_vLocked.assign(size_t(iStride) * krRect.Height, 0);
    pScan0 = m_vLocked.data();
  }
  for (INT y = 0; y < krRect.Height; ++y) {
    const BYTE* pSource = m_vPixels.data() + size_t(krRect.Y + y) * m_iStride;
    BYTE* pDest = pScan0 + static_cast<ptrdiff_t>(y) * iStride;
    if (kfSame) {
      std::memcpy(pDest, pSource + (uint64_t(krRect.X) * kuBits) / 8, size_t(kiRowBytes));
      continue;
    }
    const UINT kuSourceBytes = kuBits / 8;
    for (INT x = 0; x < krRect.Width; ++x) {
      const BYTE* s = pSource + size_t(krRect.X + x) * kuSourceBytes;
      BYTE* d = pDest + size_t(x) * 3;
      if (m_format == PixelFormat32bppCMYK) {
        // Stored C, M, Y, K: each channel is what the ink leaves of white.
        const int k = 255 - s[3];
        // Yellow ink governs blue, magenta green and cyan red: the bytes 0, 255, 255, 0 give k 255
        // and then 0, 0, 255, which is pure red.
        d[0] = static_cast<BYTE>((255 - s[2]) * k / 255);
        d[1] = static_cast<BYTE>((255 - s[1]) * k / 255);
        d[2] = static_cast<BYTE>((255 - s[0]) * k / 255);
      } else if (kuSourceBytes >= 6) {
        // 16 bits per channel: the high bytes.
        d[0] = s[1];
        d[1] = s[3];
        d[2] = s[5];
      } else {
        // The fourth byte is dropped, so alpha is not blended in.
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
  lockedData->Width = static_cast<UINT>(krRect.Width);
  lockedData->Height = static_cast<UINT>(krRect.Height);
  lockedData->Stride = iStride;
  lockedData->PixelFormat = format;
  lockedData->Scan0 = pScan0;
  m_fLocked = true;
  return Ok;
}

// Drops the internal copy; pixels in a caller's own buffer stay. lockedData is tested for null and
// not otherwise used.
Status Bitmap::UnlockBits(BitmapData* lockedData) {
  if (lockedData == nullptr) return InvalidParameter;
  if (!m_fLocked) return WrongState;
  m_fLocked = false;
  m_vLocked.clear();
  return Ok;
}

}  // namespace Gdiplus
