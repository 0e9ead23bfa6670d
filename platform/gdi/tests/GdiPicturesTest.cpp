// GDI+ pictures from BMP, PNG and JPEG bytes: pixel formats, palettes,
// resolution, the 24-bit lock of deeper formats, and damaged data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The platform's INT32 is the library's: it must not declare its own.
#ifndef XMD_H
#define XMD_H
#endif
#include <jpeglib.h>
#include <png.h>

#include "GdiPictures.h"
#include "LastError.h"
#include "ISequentialStream.h"
#include "LastError.h"

namespace {

// Bytes read in small pieces, as a file stream gives them.
class ByteStream : public ISequentialStream {
 public:
  explicit ByteStream(std::string s) : m_s(std::move(s)) {}
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // Decode keeps the stream on its own stack, so these counts are constants and a Release never
  // destroys the object.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  // Gives at most 1000 bytes a call, and at the end S_OK with a count of 0. A reader must
  // therefore go by the count and keep asking: 2500 bytes come as 1000, 1000, 500 and then 0.
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    const size_t n = std::min<size_t>({cb, m_s.size() - m_pos, 1000});
    std::memcpy(pv, m_s.data() + m_pos, n);
    m_pos += n;
    if (pcbRead != nullptr) *pcbRead = static_cast<ULONG>(n);
    return S_OK;
  }
  HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }

 private:
  std::string m_s;
  size_t m_pos = 0;
};

// The stream dies when this returns, yet the tests lock and query the bitmap afterwards, so the
// bitmap must not need its stream any more. Bytes that can't be decoded still give an object here;
// callers learn of the failure from GetLastStatus, not from a null pointer.
std::unique_ptr<Gdiplus::Bitmap> Decode(const std::string& krs) {
  ByteStream oStream(krs);
  return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromStream(&oStream));
}

// Writes v least significant byte first, as BMP headers store numbers: 0x00FF0000 becomes 00 00 FF
// 00. The string must already reach to off + 4, since nothing here makes it grow.
void Put32(std::string& rs, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) rs[off + i] = static_cast<char>(v >> (8 * i));
}

// A BMP file of the given depth with a two-colour table for 8 bits and
// fewer; rows as given (bottom row first in the file).
std::string MakeBmp(int iWidth, int iHeight, int iBits, const std::string& krsRows, int iPelsPerMeter = 0) {
  const bool kfTable = iBits <= 8;
  const size_t kTable = kfTable ? 2 * 4 : 0;
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill also sets the fields
  // not written below, among them the compression at offset 30, where 0 means plain rows.
  std::string s(54 + kTable, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size() + krsRows.size()));
  // Where the rows begin: 54 without a colour table, 62 with one.
  Put32(s, 10, static_cast<uint32_t>(54 + kTable));
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(iWidth));
  // A positive height is what makes the file bottom-up; the callers order their rows to match.
  Put32(s, 22, static_cast<uint32_t>(iHeight));
  s[26] = 1;
  s[28] = static_cast<char>(iBits);
  Put32(s, 38, static_cast<uint32_t>(iPelsPerMeter));
  Put32(s, 42, static_cast<uint32_t>(iPelsPerMeter));
  if (kfTable) {
    // The count of colours used must be given: 0 would mean a full table, 256 entries at 8 bits,
    // and the two entries written here would be too few.
    Put32(s, 46, 2);
    Put32(s, 54, 0x00FF0000);  // entry 0 red (blue, green, red, 0)
    Put32(s, 58, 0x000000FF);  // entry 1 blue
  }
  return s + krsRows;
}

// Encodes with libpng's simplified API in two passes: the first, without a buffer, only asks for
// the size, and the second fills a string of that size. The colour map holds three bytes per
// entry, and an empty one is passed as null for the formats that have none.
std::string WritePng(png_uint_32 uWidth, png_uint_32 uHeight, png_uint_32 uFormat, const std::vector<BYTE>& krvPixels,
                     const std::vector<BYTE>& krvColourMap = {}) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = uWidth;
  image.height = uHeight;
  image.format = uFormat;
  image.colormap_entries = static_cast<png_uint_32>(krvColourMap.size() / 3);
  png_alloc_size_t cb = 0;
  // The 0 after the pixel pointer is the row stride and tells libpng that the rows are packed
  // without padding.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &cb, 0, krvPixels.data(), 0,
                                        krvColourMap.empty() ? nullptr : krvColourMap.data()));
  std::string s(cb, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, s.data(), &cb, 0, krvPixels.data(), 0,
                                        krvColourMap.empty() ? nullptr : krvColourMap.data()));
  // The second call leaves the number of bytes really written in cb, so the string is trimmed to
  // it.
  s.resize(cb);
  return s;
}

// Compresses packed 8-bit rows, grey for one component and RGB otherwise, into memory. The order
// matters: the input colour space must be set before jpeg_set_defaults, which picks the file's
// colour space from it, and the quality and density after it, because it resets both.
std::string WriteJpeg(int iWidth, int iHeight, int iComponents, const std::vector<BYTE>& krvPixels, int iDpi) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* pOut = nullptr;
  unsigned long cbOut = 0;
  // With a null pointer libjpeg allocates the buffer itself and may replace it as it grows. pOut
  // and cbOut are final only after jpeg_finish_compress, and the buffer is ours to free.
  jpeg_mem_dest(&info, &pOut, &cbOut);
  info.image_width = static_cast<JDIMENSION>(iWidth);
  info.image_height = static_cast<JDIMENSION>(iHeight);
  info.input_components = iComponents;
  info.in_color_space = iComponents == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  // Unit 1 means dots per inch, so the decoded resolution can be compared with iDpi directly.
  info.density_unit = 1;
  info.X_density = static_cast<UINT16>(iDpi);
  info.Y_density = static_cast<UINT16>(iDpi);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < iHeight; ++y) {
    // libjpeg's row type isn't const, but the compressor only reads the row.
    JSAMPROW row = const_cast<BYTE*>(krvPixels.data()) + size_t(y) * iWidth * iComponents;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string s(reinterpret_cast<char*>(pOut), cbOut);
  jpeg_destroy_compress(&info);
  std::free(pOut);
  return s;
}

// Returns the rows from top to bottom as blue, green, red with the stride's padding left out. Rows
// of two pixels give 6 bytes each, even where the stride is 8.
std::vector<BYTE> Lock24(Gdiplus::Bitmap& r) {
  Gdiplus::BitmapData data{};
  EXPECT_EQ(Gdiplus::Ok, r.LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data));
  std::vector<BYTE> v;
  for (UINT y = 0; y < data.Height; ++y) {
    // The signed offset keeps the address right for a negative stride as well, where later rows
    // lie lower in memory.
    const BYTE* p = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    v.insert(v.end(), p, p + 3 * data.Width);
  }
  r.UnlockBits(&data);
  return v;
}

TEST(GdiPicturesTest, BmpDepthsKeepTheirFormatAndPalette) {
  // 1 bit: a 3 x 2 picture, top row 1,0,1 and bottom row 0,0,1.
  std::string sRows = std::string("\x20\0\0\0", 4) + std::string("\xA0\0\0\0", 4);
  // 11811 pixels per metre times 0.0254 is 299.9994 dots per inch, hence the tolerance on the 300
  // below.
  auto sp = Decode(MakeBmp(3, 2, 1, sRows, 11811));
  ASSERT_EQ(Gdiplus::Ok, sp->GetLastStatus());
  EXPECT_EQ(Gdiplus::PixelFormat1bppIndexed, sp->GetPixelFormat());
  EXPECT_EQ(3u, sp->GetWidth());
  EXPECT_EQ(2u, sp->GetHeight());
  EXPECT_NEAR(300.0, sp->GetHorizontalResolution(), 0.1);
  // ColorPalette ends in an array of variable length, so the size in bytes is asked first and a
  // raw buffer of that size is laid under the struct.
  std::vector<BYTE> vPalette(static_cast<size_t>(sp->GetPaletteSize()));
  auto* pPalette = reinterpret_cast<Gdiplus::ColorPalette*>(vPalette.data());
  ASSERT_EQ(Gdiplus::Ok, sp->GetPalette(pPalette, sp->GetPaletteSize()));
  ASSERT_EQ(2u, pPalette->Count);
  // The file's entry has a zero fourth byte; the palette reports it as fully opaque, with FF on
  // top.
  EXPECT_EQ(0xFFFF0000u, pPalette->Entries[0]);
  EXPECT_EQ(0xFF0000FFu, pPalette->Entries[1]);
  Gdiplus::BitmapData data{};
  ASSERT_EQ(Gdiplus::Ok, sp->LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat1bppIndexed, &data));
  // Pixels fill a byte from its high bit: 1,0,1 is 101 followed by five padding bits, 0xA0, and
  // 0,0,1 is 0x20.
  EXPECT_EQ(0xA0, static_cast<BYTE*>(data.Scan0)[0]);  // top row first
  EXPECT_EQ(0x20, static_cast<BYTE*>(data.Scan0)[data.Stride]);
  sp->UnlockBits(&data);

  // 32 bits locked as 24-bit RGB, and bottom-up into the caller's buffer.
  std::string s32 = std::string("\x01\x02\x03\xFF\x04\x05\x06\xFF", 8) + std::string("\x0A\x0B\x0C\xFF\x0D\x0E\x0F\xFF", 8);
  sp = Decode(MakeBmp(2, 2, 32, s32));
  ASSERT_EQ(Gdiplus::Ok, sp->GetLastStatus());
  EXPECT_EQ(Gdiplus::PixelFormat32bppRGB, sp->GetPixelFormat());
  EXPECT_EQ(0.0f, sp->GetHorizontalResolution());
  // The file's second row is the top one, so 10 to 15 come first, and the fourth byte of each
  // pixel is dropped.
  EXPECT_EQ((std::vector<BYTE>{10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6}), Lock24(*sp));
  BYTE ab[16] = {};
  data = {};
  // Two pixels of 3 bytes round up to a stride of 8. With -8 and Scan0 at ab + 8, the top row goes
  // to ab[8] and the next one to ab[0], which fills the 16 bytes exactly.
  data.Stride = -8;
  data.Scan0 = ab + 8;
  // The user-buffer flag makes LockBits take Stride and Scan0 as input and write there, so both
  // must be set before the call.
  ASSERT_EQ(Gdiplus::Ok, sp->LockBits(nullptr, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                      Gdiplus::PixelFormat24bppRGB, &data));
  EXPECT_EQ(1, ab[0]);   // the bottom row lands first in memory
  EXPECT_EQ(10, ab[8]);
  sp->UnlockBits(&data);
}

TEST(GdiPicturesTest, PngFormatsByColourType) {
  struct Case {
    const char* pszName;
    png_uint_32 uFormat;
    std::vector<BYTE> vPixels;  // 2 x 1
    std::vector<BYTE> vColourMap;
    Gdiplus::PixelFormat expected;
    std::vector<BYTE> vExpected24;  // blue, green, red
  };
  // Pixels go in as red, green, blue and come out as blue, green, red: 255,0,0 is expected as
  // 0,0,255. The RGBA row's alpha of 128 doesn't darken its green in the 24-bit lock. Rows with an
  // empty last list check the format only.
  const Case kaCases[] = {
      {"RGB", PNG_FORMAT_RGB, {255, 0, 0, 0, 0, 255}, {}, Gdiplus::PixelFormat24bppRGB, {0, 0, 255, 255, 0, 0}},
      {"RGBA", PNG_FORMAT_RGBA, {255, 0, 0, 255, 0, 255, 0, 128}, {}, Gdiplus::PixelFormat32bppARGB,
       {0, 0, 255, 0, 255, 0}},
      {"colour-mapped", PNG_FORMAT_RGB_COLORMAP, {1, 0}, {10, 20, 30, 40, 50, 60}, Gdiplus::PixelFormat8bppIndexed, {}},
      {"grey", PNG_FORMAT_GRAY, {0, 200}, {}, Gdiplus::PixelFormat8bppIndexed, {}},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    auto sp = Decode(WritePng(2, 1, krCase.uFormat, krCase.vPixels, krCase.vColourMap));
    ASSERT_EQ(Gdiplus::Ok, sp->GetLastStatus());
    EXPECT_EQ(krCase.expected, sp->GetPixelFormat());
    if (!krCase.vExpected24.empty()) {
      EXPECT_EQ(krCase.vExpected24, Lock24(*sp));
    }
  }
  // The colour-mapped picture keeps its indices and colours.
  auto sp = Decode(WritePng(2, 1, PNG_FORMAT_RGB_COLORMAP, {1, 0}, {10, 20, 30, 40, 50, 60}));
  Gdiplus::BitmapData data{};
  ASSERT_EQ(Gdiplus::Ok, sp->LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat8bppIndexed, &data));
  const BYTE* p = static_cast<BYTE*>(data.Scan0);
  std::vector<BYTE> vPalette(static_cast<size_t>(sp->GetPaletteSize()));
  auto* pPalette = reinterpret_cast<Gdiplus::ColorPalette*>(vPalette.data());
  ASSERT_EQ(Gdiplus::Ok, sp->GetPalette(pPalette, sp->GetPaletteSize()));
  // The palette is looked up through the locked index, so the check holds whatever order the
  // entries have. Pixel 0 was written with index 1, whose colour 40, 50, 60 is 28 32 3C in hex.
  EXPECT_EQ(0xFF28323Cu, pPalette->Entries[p[0]]);  // 40, 50, 60
  EXPECT_EQ(0xFF0A141Eu, pPalette->Entries[p[1]]);                // 10, 20, 30
  sp->UnlockBits(&data);
}

TEST(GdiPicturesTest, JpegColourAndGrey) {
  std::vector<BYTE> vRgb;
  // One flat colour leaves JPEG little to lose; the tolerance of 3 below covers the rounding of
  // the colour conversion.
  for (int i = 0; i < 16 * 8; ++i) vRgb.insert(vRgb.end(), {200, 100, 50});
  auto sp = Decode(WriteJpeg(16, 8, 3, vRgb, 150));
  ASSERT_EQ(Gdiplus::Ok, sp->GetLastStatus());
  EXPECT_EQ(Gdiplus::PixelFormat24bppRGB, sp->GetPixelFormat());
  EXPECT_EQ(16u, sp->GetWidth());
  EXPECT_EQ(8u, sp->GetHeight());
  EXPECT_EQ(150.0f, sp->GetVerticalResolution());
  std::vector<BYTE> v = Lock24(*sp);
  EXPECT_NEAR(50, v[0], 3);  // blue first
  EXPECT_NEAR(100, v[1], 3);
  EXPECT_NEAR(200, v[2], 3);

  std::vector<BYTE> vGrey(8 * 8, 77);
  sp = Decode(WriteJpeg(8, 8, 1, vGrey, 72));
  ASSERT_EQ(Gdiplus::Ok, sp->GetLastStatus());
  EXPECT_EQ(Gdiplus::PixelFormat8bppIndexed, sp->GetPixelFormat());
  // ColorPalette already contains one entry, so a full grey table of 256 adds 255 more.
  EXPECT_EQ(static_cast<INT>(sizeof(Gdiplus::ColorPalette) + 255 * sizeof(Gdiplus::ARGB)), sp->GetPaletteSize());
}

TEST(GdiPicturesTest, DamagedOrUnknownBytesGiveNoPicture) {
  std::string sJpeg = WriteJpeg(8, 8, 1, std::vector<BYTE>(64, 1), 72);
  std::string sPng = WritePng(2, 1, PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6});
  struct Case {
    const char* pszName;
    std::string s;
    Gdiplus::Status expected;
  };
  // How the cases fail: 40 bytes end inside the 54-byte header; four rows of 12 bytes need 48 and
  // only 20 follow; byte 30 set to 1 claims compression; 20 bytes of a JPEG hold its start marker
  // and JFIF segment but no frame; and the last 20 bytes of the PNG are its 12-byte end chunk and
  // 8 bytes of the chunk before.
  const Case kaCases[] = {
      {"empty", "", Gdiplus::UnknownImageFormat},
      {"text", "hello, world", Gdiplus::UnknownImageFormat},
      {"BMP header only", MakeBmp(4, 4, 24, "").substr(0, 40), Gdiplus::GenericError},
      {"BMP rows cut short", MakeBmp(4, 4, 24, std::string(20, '\0')), Gdiplus::GenericError},
      {"BMP of a huge size", MakeBmp(0x7FFFFF, 0x7FFFFF, 24, ""), Gdiplus::GenericError},
      {"BMP compressed", [] { std::string s = MakeBmp(1, 1, 8, std::string(4, '\0')); s[30] = 1; return s; }(),
       Gdiplus::GenericError},
      {"JPEG cut in half", sJpeg.substr(0, sJpeg.size() / 2), Gdiplus::Ok},
      {"JPEG header only", sJpeg.substr(0, 20), Gdiplus::GenericError},
      {"PNG cut short", sPng.substr(0, sPng.size() - 20), Gdiplus::GenericError},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    auto sp = Decode(krCase.s);
    if (krCase.expected == Gdiplus::Ok) {
      // libjpeg fills a truncated picture with grey and says so only as a warning.
      EXPECT_TRUE(sp->GetLastStatus() == Gdiplus::Ok || sp->GetLastStatus() == Gdiplus::GenericError);
      // The lock check below is for pictures that must fail; this one may have been decoded.
      continue;
    }
    EXPECT_EQ(krCase.expected, sp->GetLastStatus());
    Gdiplus::BitmapData data{};
    // A failed picture must refuse the lock too, so that a caller who ignores the status gets no
    // pixels.
    EXPECT_NE(Gdiplus::Ok, sp->LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data));
  }
  // Even without a stream the result is an object that carries the error, not null.
  EXPECT_EQ(Gdiplus::InvalidParameter, std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromStream(nullptr))->GetLastStatus());
}

}  // namespace
