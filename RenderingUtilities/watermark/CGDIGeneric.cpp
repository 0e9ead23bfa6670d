/*
 * Decodes a picture file into a packed DIB (header, colour table and pixel rows in one movable
 * global block), lightens it by a density and copies it, cropped or stretched, into new DIBs. The
 * DIB handle passes from call to call through the caller; the object itself keeps only the
 * LOGPALETTE block of the last palette built. The methods that take a DIB open it through
 * LockedDib, and one that fails its checks gives null, a 0 x 0 size or no change. Lightening
 * changes the caller's block in place, so it must run before the copy that is to show it.
 */
#include "CGDIGeneric.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "DebugMessageCategories.h"
#include "Gdi.h"
#include "GdiPictures.h"
#include "IStream.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformGlobalMemory.h"
#include "PlatformHandles.h"

namespace {

const DebugMessageCategories kGdiCategories = DebugMessageCategories::renutildll;

// Pictures beyond this many bytes are not read: the watermark is a page.
constexpr DWORD kcbMaxPictureFile = 256u << 20;

// A packed DIB locked for the length of a scope, checked against its block.
class LockedDib {
 public:
  // Locks the block and sets the pointers only after each check has passed, so a half-checked DIB
  // never shows as valid. m_pb is set before the checks because the destructor must also undo the
  // lock of a rejected block.
  explicit LockedDib(HGLOBAL hDib) : m_hDib(hDib) {
    if (hDib == nullptr) return;
    BYTE* pb = static_cast<BYTE*>(GlobalLock(hDib));
    if (pb == nullptr) return;
    m_pb = pb;
    const SIZE_T kcb = GlobalSize(hDib);
    if (kcb < sizeof(BITMAPINFOHEADER)) return;
    BITMAPINFOHEADER* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pb);
    // INT32_MIN is refused because its positive counterpart does not fit the 32-bit height kept
    // below. A negative height is accepted: it marks a DIB stored from the top row down.
    if (pHeader->biSize < sizeof(BITMAPINFOHEADER) || pHeader->biWidth <= 0 || pHeader->biHeight == 0 ||
        pHeader->biHeight == INT32_MIN)
      return;
    const int kiBits = pHeader->biBitCount;
    size_t kEntries = 0;
    // A biClrUsed of 0 stands for the full table of the depth, so a 4-bit DIB then has 16 entries.
    // Deeper DIBs are taken to have no table.
    if (kiBits <= 8) kEntries = pHeader->biClrUsed != 0 ? pHeader->biClrUsed : (size_t(1) << kiBits);
    const size_t kHeight = size_t(pHeader->biHeight < 0 ? -int64_t(pHeader->biHeight) : pHeader->biHeight);
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 words, so 16 bytes for 15 bytes of pixels.
    const size_t kStride = ((size_t(pHeader->biWidth) * kiBits + 31) / 32) * 4;
    const size_t kOffBits = pHeader->biSize + kEntries * sizeof(RGBQUAD);
    // The order matters. A depth of 0 is refused before the division, where it would make the
    // stride 0, and kOffBits is compared with the block size before the unsigned subtraction,
    // which would otherwise wrap. Dividing the remaining bytes by the stride avoids a product that
    // could overflow.
    if (kiBits == 0 || kEntries > 256 || kOffBits > kcb || (kcb - kOffBits) / kStride < kHeight) return;
    m_pHeader = pHeader;
    m_pColours = reinterpret_cast<RGBQUAD*>(pb + pHeader->biSize);
    m_iEntries = static_cast<int>(kEntries);
    m_pBits = pb + kOffBits;
    m_iHeight = static_cast<int>(kHeight);
    m_iStride = static_cast<int>(kStride);
  }
  ~LockedDib() {
    if (m_pb != nullptr) GlobalUnlock(m_hDib);
  }
  LockedDib(const LockedDib&) = delete;
  LockedDib& operator=(const LockedDib&) = delete;

  // Ask this before using the other accessors: after a failed check they return null pointers and
  // zeros.
  bool IsValid() const { return m_pHeader != nullptr; }
  BITMAPINFOHEADER* Header() const { return m_pHeader; }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_pHeader); }
  RGBQUAD* Colours() const { return m_pColours; }
  int Entries() const { return m_iEntries; }
  BYTE* Bits() const { return m_pBits; }
  // The positive row count. The direction of the rows can only be read from the sign of biHeight
  // in the header.
  int Height() const { return m_iHeight; }
  int Stride() const { return m_iStride; }

 private:
  HGLOBAL m_hDib;
  BYTE* m_pb = nullptr;
  BITMAPINFOHEADER* m_pHeader = nullptr;
  RGBQUAD* m_pColours = nullptr;
  int m_iEntries = 0;
  BYTE* m_pBits = nullptr;
  int m_iHeight = 0;
  int m_iStride = 0;
};

// The whole file in a string, or false with the Part's messages.
bool ReadPictureFile(const CXString& krcsFile, std::string& rs) {
  const HANDLE h = CreateFileW(krcsFile.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    X_DEBUG_MSG(kGdiCategories, u"Returning because the file handle for %s is invalid", krcsFile.GetLpcwstr());
    return false;
  }
  DWORD dwHigh = 0;
  const DWORD kdwSize = GetFileSize(h, &dwHigh);
  // A non-zero high part means a file of 4 GB or more, whose low part alone could look small
  // enough.
  if (kdwSize == INVALID_FILE_SIZE || dwHigh != 0 || kdwSize > kcbMaxPictureFile) {
    X_DEBUG_MSG(kGdiCategories, u"GetFileSize failed because %s", krcsFile.GetLpcwstr());
    CloseHandle(h);
    return false;
  }
  rs.assign(kdwSize, '\0');
  DWORD dwRead = 0;
  // Named as the report names the failed read.
  const BOOL bRead = kdwSize == 0 || ReadFile(h, rs.data(), kdwSize, &dwRead, nullptr);
  CloseHandle(h);
  X_ASSERT(0 != bRead);
  // A read that succeeds but delivers fewer bytes than the size counts as a failure. An empty file
  // passes with an empty string and is left to the decoder to refuse.
  if (!bRead || dwRead != kdwSize) return false;
  return true;
}

// Bits per pixel of the formats that can be stored as they are; 0 tells OpenDIB2 to give up. The
// 32-bit formats are missing because OpenDIB2 turns them into 24-bit before it asks.
WORD BitCountOf(Gdiplus::PixelFormat format) {
  switch (format) {
    case Gdiplus::PixelFormat24bppRGB: return 24;
    case Gdiplus::PixelFormat1bppIndexed: return 1;
    case Gdiplus::PixelFormat4bppIndexed: return 4;
    case Gdiplus::PixelFormat8bppIndexed: return 8;
    case Gdiplus::PixelFormat16bppRGB555: return 16;
    case Gdiplus::PixelFormat48bppRGB: return 48;
    case Gdiplus::PixelFormat64bppARGB: return 64;
    default: return 0;
  }
}

// GDI+ started for one picture.
class GdiplusScope {
 public:
  GdiplusScope() {
    Gdiplus::GdiplusStartupInput input;
    m_fStarted = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusScope() {
    if (m_fStarted) Gdiplus::GdiplusShutdown(m_token);
  }
  bool Started() const { return m_fStarted; }

 private:
  ULONG_PTR m_token = 0;
  bool m_fStarted = false;
};

}  // namespace

// Frees only the LOGPALETTE block. The HPALETTE handles were returned to the callers and are not
// kept here.
CGDIGeneric::~CGDIGeneric() {
  if (m_hLogPalette != nullptr) GlobalFree(m_hLogPalette);
}

HGLOBAL CGDIGeneric::OpenDIB2(const CXString& krcsFile) {
  X_ASSERT_AS(!krcsFile.IsEmpty(), "szFile");
  if (krcsFile.IsEmpty()) return nullptr;
  // Declared ahead of the bitmap so that it is destroyed after it: GDI+ objects must be gone
  // before GdiplusShutdown runs.
  GdiplusScope oGdiplus;
  X_ASSERT_AS(oGdiplus.Started(), "oStatus == Gdiplus::Ok");
  if (!oGdiplus.Started()) return nullptr;
  std::string sFile;
  if (!ReadPictureFile(krcsFile, sFile)) return nullptr;

  IStream* pStream = nullptr;
  // TRUE hands the stream's memory to the stream, so the last Release frees it and no separate
  // GlobalFree is needed.
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &pStream);
  if (SUCCEEDED(hr)) {
    ULONG cbWritten = 0;
    hr = pStream->Write(sFile.data(), static_cast<ULONG>(sFile.size()), &cbWritten);
    LARGE_INTEGER liStart{};
    // Writing leaves the position at the end of the data; without the return to the start the
    // decoder would find nothing to read.
    if (SUCCEEDED(hr)) hr = pStream->Seek(liStart, STREAM_SEEK_SET, nullptr);
  }
  X_ASSERT_AS(hr == S_OK, "hr == ((HRESULT)0L)");
  if (FAILED(hr)) {
    if (pStream != nullptr) pStream->Release();
    return nullptr;
  }
  std::unique_ptr<Gdiplus::Bitmap> spBitmap(Gdiplus::Bitmap::FromStream(pStream));
  pStream->Release();
  const Gdiplus::Status kStatus = spBitmap->GetLastStatus();
  X_ASSERT_AS(kStatus == Gdiplus::Ok, "oStatus == Gdiplus::Ok");
  if (kStatus != Gdiplus::Ok) return nullptr;

  Gdiplus::PixelFormat format = spBitmap->GetPixelFormat();
  // These formats are only renamed here; the conversion, which drops any alpha, happens when
  // LockBits is asked for 24-bit pixels.
  if (format == Gdiplus::PixelFormat32bppCMYK || format == Gdiplus::PixelFormat32bppRGB ||
      format == Gdiplus::PixelFormat32bppPARGB || format == Gdiplus::PixelFormat32bppARGB)
    format = Gdiplus::PixelFormat24bppRGB;
  const WORD kwBits = BitCountOf(format);
  if (kwBits == 0) return nullptr;
  const UINT kuWidth = spBitmap->GetWidth();
  const UINT kuHeight = spBitmap->GetHeight();
  const size_t kStride = ((size_t(kuWidth) * kwBits + 31) / 32) * 4;
  const size_t kEntries = kwBits <= 8 ? (size_t(1) << kwBits) : 0;
  const size_t kcbImage = kStride * kuHeight;
  // biSizeImage is a 32-bit field, so a larger image could not be described by the header.
  if (kcbImage > 0xFFFFFFFFu) return nullptr;
  const size_t kOffBits = sizeof(BITMAPINFOHEADER) + kEntries * sizeof(RGBQUAD);
  // GHND also zeroes the block, so table entries that the picture's palette does not supply stay
  // black.
  HGLOBAL hDib = GlobalAlloc(GHND, kOffBits + kcbImage);
  if (hDib == nullptr) return nullptr;
  BYTE* pb = static_cast<BYTE*>(GlobalLock(hDib));
  // The resolution fields stay 0, so GetBitmapSize counts 0.1 mm for each pixel of a DIB made
  // here: 800 pixels give 800, or 80 mm.
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = static_cast<LONG>(kuWidth);
  header.biHeight = static_cast<LONG>(kuHeight);
  header.biPlanes = 1;
  header.biBitCount = kwBits;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(kcbImage);
  std::memcpy(pb, &header, sizeof header);
  if (kEntries != 0) {
    std::vector<BYTE> vPalette(static_cast<size_t>(spBitmap->GetPaletteSize()));
    auto* pPalette = reinterpret_cast<Gdiplus::ColorPalette*>(vPalette.data());
    if (spBitmap->GetPalette(pPalette, spBitmap->GetPaletteSize()) == Gdiplus::Ok) {
      RGBQUAD* pTable = reinterpret_cast<RGBQUAD*>(pb + sizeof header);
      // Bounded by both counts, since the picture's palette may be shorter or longer than the
      // table reserved for the depth.
      for (UINT i = 0; i < pPalette->Count && i < kEntries; ++i) {
        // An ARGB value holds blue in its lowest byte, then green and red. The casts cut these out
        // in the order of RGBQUAD, and alpha is dropped.
        const Gdiplus::ARGB kargb = pPalette->Entries[i];
        pTable[i] = {static_cast<BYTE>(kargb), static_cast<BYTE>(kargb >> 8), static_cast<BYTE>(kargb >> 16), 0};
      }
    }
  }
  // The rows bottom-up: the lock writes upwards from the last row.
  Gdiplus::BitmapData data{};
  data.Stride = -static_cast<INT>(kStride);
  // With a stride of 16 and 3 rows, the top row goes to offset 32 of the pixels, the next to 16
  // and the last to 0. This matches the positive biHeight in the header.
  data.Scan0 = pb + kOffBits + kStride * (kuHeight - 1);
  const Gdiplus::Status kLock =
      spBitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, format, &data);
  X_ASSERT_AS(kLock == Gdiplus::Ok, "oStatus == Gdiplus::Ok");
  GlobalUnlock(hDib);
  if (kLock != Gdiplus::Ok) {
    GlobalFree(hDib);
    return nullptr;
  }
  spBitmap->UnlockBits(&data);
  return hDib;
}

// Converts pixels to 1/10 mm with rounding: 2480 pixels at 11811 per metre give 2100, or 210 mm.
// The call may also write to the DIB, because it fills in a missing biSizeImage.
SIZE CGDIGeneric::GetBitmapSize(HGLOBAL hDib) {
  LockedDib oDib(hDib);
  if (!oDib.IsValid()) return SIZE{0, 0};
  BITMAPINFOHEADER* pHeader = oDib.Header();
  if (pHeader->biSizeImage == 0)
    pHeader->biSizeImage = static_cast<DWORD>(((pHeader->biBitCount * pHeader->biWidth + 31) >> 5) * 4 * oDib.Height());
  const int kiPpmX = pHeader->biXPelsPerMeter > 0 ? pHeader->biXPelsPerMeter : 10000;
  const int kiPpmY = pHeader->biYPelsPerMeter > 0 ? pHeader->biYPelsPerMeter : 10000;
  return SIZE{MulDiv(pHeader->biWidth, 10000, kiPpmX), MulDiv(oDib.Height(), 10000, kiPpmY)};
}

// Builds the LOGPALETTE and from it the palette that the caller receives. With fGrey the DIB's
// table is only read; without it the table is overwritten by the lightened colours.
HPALETTE CGDIGeneric::BuildPalette(HGLOBAL hDib, int iDensity, bool fGrey) {
  LockedDib oDib(hDib);
  if (!oDib.IsValid() || oDib.Header()->biBitCount > 8 || oDib.Entries() == 0) return nullptr;
  // The previous block goes first, so a pointer still held from LockLogPalette is no longer valid
  // after this.
  if (m_hLogPalette != nullptr) {
    GlobalFree(m_hLogPalette);
    m_hLogPalette = nullptr;
  }
  const int kiEntries = oDib.Entries();
  // LOGPALETTE already contains one entry, hence the count less one: 256 entries take 8 + 255 * 4
  // = 1028 bytes.
  m_hLogPalette = GlobalAlloc(GHND, sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(kiEntries - 1));
  if (m_hLogPalette == nullptr) return nullptr;
  LOGPALETTE* pLog = static_cast<LOGPALETTE*>(GlobalLock(m_hLogPalette));
  pLog->palVersion = 0x300;
  pLog->palNumEntries = static_cast<WORD>(kiEntries);
  RGBQUAD* pTable = oDib.Colours();
  for (int i = 0; i < kiEntries; ++i) {
    RGBQUAD& rq = pTable[i];
    PALETTEENTRY& re = pLog->palPalEntry[i];
    if (fGrey) {
      // Pure red has the grey 5 * 255 >> 4 = 79; at density 40 it becomes 79 + 176 * 60 / 100 =
      // 184. The weights add up to 16, so white stays 255.
      const BYTE kb = static_cast<BYTE>(WmLighten(WmGrey(rq.rgbBlue, rq.rgbGreen, rq.rgbRed), iDensity));
      re = {kb, kb, kb, PC_NOCOLLAPSE};
    } else {
      // Because the table itself changes, a second call lightens it again: at density 50 a channel
      // of 100 becomes 177, then 216.
      rq.rgbRed = static_cast<BYTE>(WmLighten(rq.rgbRed, iDensity));
      rq.rgbGreen = static_cast<BYTE>(WmLighten(rq.rgbGreen, iDensity));
      rq.rgbBlue = static_cast<BYTE>(WmLighten(rq.rgbBlue, iDensity));
      re = {rq.rgbRed, rq.rgbGreen, rq.rgbBlue, PC_NOCOLLAPSE};
    }
  }
  // CreatePalette copies the entries. The block is kept all the same, so that LockLogPalette can
  // offer them later.
  const HPALETTE hPalette = CreatePalette(pLog);
  GlobalUnlock(m_hLogPalette);
  X_ASSERT(hPalette != nullptr);
  return hPalette;
}

HPALETTE CGDIGeneric::CreateBitmapPalette(HGLOBAL hDib, int iDensity) { return BuildPalette(hDib, iDensity, false); }
HPALETTE CGDIGeneric::CreateGreyBitmapPalette(HGLOBAL hDib, int iDensity) { return BuildPalette(hDib, iDensity, true); }

// A non-null result must be matched by UnlockLogPalette, and the pointer must not be used once
// another palette is built.
LOGPALETTE* CGDIGeneric::LockLogPalette() {
  return m_hLogPalette != nullptr ? static_cast<LOGPALETTE*>(GlobalLock(m_hLogPalette)) : nullptr;
}
void CGDIGeneric::UnlockLogPalette() {
  if (m_hLogPalette != nullptr) GlobalUnlock(m_hLogPalette);
}

void CGDIGeneric::Change24bppDensity(HGLOBAL hDib, BOOL fColorAllowed, int iDensity) {
  // Both conditions are needed for the shortcut: without colour the pixels must still turn grey,
  // even at density 100.
  if (fColorAllowed && iDensity == 100) return;
  LockedDib oDib(hDib);
  if (!oDib.IsValid() || oDib.Header()->biBitCount != 24) return;
  for (int y = 0; y < oDib.Height(); ++y) {
    // Each row starts at a multiple of the stride, so the padding at its end is left alone. The
    // row direction does not matter, as every pixel is treated alike.
    BYTE* p = oDib.Bits() + size_t(y) * oDib.Stride();
    for (int x = 0; x < oDib.Header()->biWidth; ++x, p += 3) {
      if (fColorAllowed) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(WmLighten(p[c], iDensity));
      } else {
        // The bytes lie in the order blue, green, red. The grey is worked out before any of the
        // three is overwritten.
        const BYTE kb = static_cast<BYTE>(WmLighten(WmGrey(p[0], p[1], p[2]), iDensity));
        p[0] = p[1] = p[2] = kb;
      }
    }
  }
}

void CGDIGeneric::Change16bppDensity(HGLOBAL hDib, BOOL fColorAllowed, int iDensity) {
  if (fColorAllowed && iDensity == 100) return;
  LockedDib oDib(hDib);
  if (!oDib.IsValid() || oDib.Header()->biBitCount != 16) return;
  for (int y = 0; y < oDib.Height(); ++y) {
    BYTE* p = oDib.Bits() + size_t(y) * oDib.Stride();
    for (int x = 0; x < oDib.Header()->biWidth; ++x, p += 2) {
      // The pixel is put together low byte first: blue in bits 0 to 4, green in 5 to 9, red in 10
      // to 14. Bit 15 is ignored and written back as 0.
      const unsigned kw = p[0] | p[1] << 8;
      int b = kw & 31, g = (kw >> 5) & 31, r = (kw >> 10) & 31;
      if (fColorAllowed) {
        // Five-bit channels have 31 as their white, so the top is passed along. At density 50 a
        // blue of 10 becomes 10 + 21 * 50 / 100 = 20; with the default top of 255 it would spill
        // into the green bits.
        b = WmLighten(b, iDensity, 31);
        g = WmLighten(g, iDensity, 31);
        r = WmLighten(r, iDensity, 31);
      } else {
        b = g = r = WmLighten(WmGrey(b, g, r), iDensity, 31);
      }
      const unsigned kwNew = static_cast<unsigned>(b | g << 5 | r << 10);
      p[0] = static_cast<BYTE>(kwNew);
      p[1] = static_cast<BYTE>(kwNew >> 8);
    }
  }
}

// Treats each pixel byte as a brightness and rewrites it; the colour table is neither read nor
// changed. CreateBitmapPalette works the other way round, on the table and not on the pixels.
void CGDIGeneric::Change8bppDensity(HGLOBAL hDib, BOOL fColorAllowed, int iDensity) {
  if (fColorAllowed && iDensity == 100) return;
  LockedDib oDib(hDib);
  if (!oDib.IsValid() || oDib.Header()->biBitCount != 8) return;
  for (int y = 0; y < oDib.Height(); ++y) {
    BYTE* p = oDib.Bits() + size_t(y) * oDib.Stride();
    for (int x = 0; x < oDib.Header()->biWidth; ++x) {
      int v = p[x];
      if (fColorAllowed) {
        v = WmLighten(v, iDensity);
      } else {
        v /= 3;
        v += (255 - v - 224) * (100 - iDensity) / 100;
      }
      // The limits matter for densities above 100, which darken: a byte of 0 at 150 comes to -127
      // and is stored as 0.
      p[x] = static_cast<BYTE>(std::clamp(v, 0, 255));
    }
  }
}

void CGDIGeneric::ChangeDensity(HGLOBAL hDib, BOOL fColorAllowed, int iDensity) {
  int iBits = 0;
  {
    // The inner scope releases this lock before the chosen method takes its own.
    LockedDib oDib(hDib);
    if (!oDib.IsValid()) return;
    iBits = oDib.Header()->biBitCount;
  }
  switch (iBits) {
    case 24: Change24bppDensity(hDib, fColorAllowed, iDensity); break;
    case 16: Change16bppDensity(hDib, fColorAllowed, iDensity); break;
    case 8: Change8bppDensity(hDib, fColorAllowed, iDensity); break;
    // DIBs of 1 and 4 bits end here unchanged; their colours are lightened through the palette
    // methods.
    default: X_DEBUG_MSG(kGdiCategories, u"The biBitCount (%d) is unsupported", iBits);
  }
}

// Draws the source rectangle into a temporary bitmap of the wanted size, then reads that bitmap
// back as a new DIB for the caller. The source DIB is only read and stays locked throughout.
HGLOBAL CGDIGeneric::DrawToNewDib(HDC hdcCompatible, HGLOBAL hDib, HPALETTE hPalette, const RECT& krSource,
                                  int iWidth, int iHeight) {
  LockedDib oDib(hDib);
  const LONG kiSourceWidth = krSource.right - krSource.left;
  const LONG kiSourceHeight = krSource.bottom - krSource.top;
  if (!oDib.IsValid() || kiSourceWidth <= 0 || kiSourceHeight <= 0 || iWidth <= 0 || iHeight <= 0) return nullptr;
  const HDC hdcMemory = CreateCompatibleDC(hdcCompatible);
  if (hdcMemory == nullptr) return nullptr;
  const HBITMAP hbm = CreateCompatibleBitmap(hdcCompatible != nullptr ? hdcCompatible : hdcMemory, iWidth, iHeight);
  if (hbm == nullptr) {
    DeleteDC(hdcMemory);
    return nullptr;
  }
  const HGDIOBJ hbmOld = SelectObject(hdcMemory, hbm);
  HPALETTE hpalOld = nullptr;
  if (hPalette != nullptr) {
    hpalOld = SelectPalette(hdcMemory, hPalette, FALSE);
    RealizePalette(hdcMemory);
  }
  // COLORONCOLOR drops surplus rows and columns when shrinking and does not blend them, so the
  // stretch itself mixes no new colours.
  SetStretchBltMode(hdcMemory, COLORONCOLOR);
  // A bottom-up DIB counts its source rows from the bottom.
  const int kiSourceY = oDib.Header()->biHeight > 0 ? oDib.Height() - krSource.bottom : krSource.top;
  // For a bottom-up DIB of 100 rows, a rectangle from row 10 to row 30 starts at 100 - 30 = 70
  // counted from the bottom.
  StretchDIBits(hdcMemory, 0, 0, iWidth, iHeight, krSource.left, kiSourceY, kiSourceWidth, kiSourceHeight,
                oDib.Bits(), oDib.Info(), DIB_RGB_COLORS, SRCCOPY);
  // The old palette goes back in because the caller owns hPalette and cannot delete it properly
  // while a context still holds it.
  if (hpalOld != nullptr) SelectPalette(hdcMemory, hpalOld, FALSE);
  // GetDIBits requires that the bitmap is not selected into a context, so this must come before
  // the reads below.
  SelectObject(hdcMemory, hbmOld);

  HGLOBAL hNew = nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer and a bit count of 0, this first call only fills the header with the bitmap's
  // size and format, which gives the size of the block to allocate.
  if (GetDIBits(hdcMemory, hbm, 0, static_cast<UINT>(iHeight), nullptr, &info, DIB_RGB_COLORS) != 0) {
    const size_t kcbImage = size_t(info.bmiHeader.biSizeImage);
    hNew = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + kcbImage);
    if (hNew != nullptr) {
      BYTE* pb = static_cast<BYTE*>(GlobalLock(hNew));
      std::memcpy(pb, &info.bmiHeader, sizeof(BITMAPINFOHEADER));
      BITMAPINFO* pInfo = reinterpret_cast<BITMAPINFO*>(pb);
      const int kiRows = GetDIBits(hdcMemory, hbm, 0, static_cast<UINT>(iHeight), pb + sizeof(BITMAPINFOHEADER),
                                   pInfo, DIB_RGB_COLORS);
      // A picture without alpha stays opaque in its 32-bit copy: the copy's
      // fourth byte, 0 from the bitmap, would read as transparent.
      if (pInfo->bmiHeader.biBitCount == 32 && oDib.Header()->biBitCount != 32)
        for (size_t i = 3; i < kcbImage; i += 4) pb[sizeof(BITMAPINFOHEADER) + i] = 0xFF;
      GlobalUnlock(hNew);
      // Fewer rows than the bitmap has means an incomplete copy, which is freed so that the caller
      // gets null and not a partial picture.
      if (kiRows != std::abs(pInfo->bmiHeader.biHeight)) {
        X_DEBUG_MSG(kGdiCategories, u"CGDIGeneric::OpenDIB2 - GetDIBits failed because %d", static_cast<int>(GetLastError()));
        X_ASSERT_AS(kiRows == std::abs(info.bmiHeader.biHeight),
                    "iRet == abs(pBitmapInfo->bmiHeader.biHeight)");
        GlobalFree(hNew);
        hNew = nullptr;
      }
    }
  }
  DeleteObject(hbm);
  DeleteDC(hdcMemory);
  return hNew;
}

// The target size is the rectangle's own size, so the picture is cropped but not scaled.
HGLOBAL CGDIGeneric::StretchDibInMemory(HDC hdc, HGLOBAL hDib, HPALETTE hPalette, const RECT* pSource) {
  if (pSource == nullptr) return nullptr;
  return DrawToNewDib(hdc, hDib, hPalette, *pSource, pSource->right - pSource->left, pSource->bottom - pSource->top);
}

HGLOBAL CGDIGeneric::StretchDibInMemory_Monochrome(HDC hdc, HGLOBAL hDib, HPALETTE hPalette, const RECT* pSource,
                                                   int iWidth, int iHeight, BOOL fScreenCompatible, BOOL fResize) {
  if (pSource == nullptr) return nullptr;
  const HDC hdcCompatible = fScreenCompatible ? nullptr : hdc;
  // Take an 800 x 400 DIB and a 200 x 100 rectangle. With fResize only that part is drawn, at
  // iWidth x iHeight; without it the whole picture shrinks to 200 x 100, and neither the
  // rectangle's position nor iWidth and iHeight count.
  if (fResize) return DrawToNewDib(hdcCompatible, hDib, hPalette, *pSource, iWidth, iHeight);
  // The whole DIB stretched to the rectangle's size.
  RECT whole{0, 0, 0, 0};
  {
    LockedDib oDib(hDib);
    if (!oDib.IsValid()) return nullptr;
    whole.right = oDib.Header()->biWidth;
    whole.bottom = oDib.Height();
  }
  return DrawToNewDib(hdcCompatible, hDib, hPalette, whole, pSource->right - pSource->left,
                      pSource->bottom - pSource->top);
}
