// The rendering end of the watermark: which macros the escape takes, and
// what goes into the stream at the setup, the pages and the end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DrawPSBitmap.h"
#include "FreshPlatformRoot.h"
#include "PjlPostScriptJob.h"
#include "PlatformGlobalMemory.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PrintOemPS.h"
#include "PsSpoolDoubles.h"
#include "RecordedReports.h"
#include "WatermarkVerticalFeature.h"
#include "XOemPdev.h"

namespace watermarkrenderingtest {

class Collector : public psspooldoubles::PsHelperDouble {
 public:
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdw) override {
    m_str.append(static_cast<const char*>(pBuffer), cbSize);
    if (pdw != nullptr) *pdw = cbSize;
    return S_OK;
  }
  std::string m_str;
};

// Parts at the offsets given; the header's fields as the test sets them.
std::vector<BYTE> Macro(DWORD dwFlags, const std::string& krPerPage, const std::string& krClosing,
                        const std::string& krDefinition) {
  std::vector<BYTE> v(32);
  const auto put = [&](size_t at, DWORD dw) { std::memcpy(v.data() + at, &dw, 4); };
  DWORD dwAt = 32;
  for (const auto& [kdw, kstr] : {std::pair<DWORD, std::string>{8, krPerPage}, {16, krClosing}, {24, krDefinition}}) {
    put(kdw, kstr.empty() ? 0 : dwAt);
    put(kdw + 4, static_cast<DWORD>(kstr.size()));
    v.insert(v.end(), kstr.begin(), kstr.end());
    dwAt += static_cast<DWORD>(kstr.size());
  }
  put(0, static_cast<DWORD>(v.size()));
  put(4, dwFlags);
  return v;
}

class WatermarkRenderingTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    m_oFeature.EnablePDEVHandler(&m_oDevobj, nullptr, nullptr, &m_oSpool, 0x200);
  }
  ULONG Escape(std::vector<BYTE>& rv, ULONG cjIn, ULONG cjOut, void* pvOut) {
    return m_oFeature.EscapeHandler(&m_oSurface, &m_oDevobj, &m_oPdev, 0xF4357504u, cjIn, rv.data(), cjOut, pvOut);
  }
  WatermarkVerticalFeature m_oFeature;
  Collector m_oSpool;
  DEVOBJ m_oDevobj{};
  SURFOBJ m_oSurface{};
  XOemPdev m_oPdev;
};

TEST_F(WatermarkRenderingTest, AMacroWhosePartsLeaveItsBytesOrWithAWrongOutputIsRefusedAndNothingStored) {
  std::vector<BYTE> vGood = Macro(0x10, "P", "C", "D");
  BYTE bOut = 7;
  ASSERT_EQ(1u, Escape(vGood, static_cast<ULONG>(vGood.size()), 1, &bOut));
  EXPECT_EQ(0, bOut);
  const ByteBuffer kbbStored = m_oFeature.GetPerPageRecord();
  const struct {
    const char* pszName;
    size_t cbCut;          // bytes taken off cjIn; more than the macro: cjIn 20
    size_t atField;        // header field overwritten (0: none)
    DWORD dwValue;
    ULONG cjOut;
    bool fOut;
  } kCases[] = {
      {"a definition past the end", 1, 0, 0, 0, false},
      {"an offset far outside", 0, 8, 0xFFFFFFF0u, 0, false},
      {"a length that wraps", 0, 28, 0xFFFFFFFFu, 0, false},
      {"a header cut short", 1000, 0, 0, 0, false},
      {"two output bytes", 0, 0, 0, 2, true},
      {"one output byte without a buffer", 0, 0, 0, 1, false},
      {"no output bytes with a buffer", 0, 0, 0, 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    std::vector<BYTE> v = Macro(0x30, "PP", "CC", "DD");
    if (c.atField != 0) std::memcpy(v.data() + c.atField, &c.dwValue, 4);
    BYTE abOut[2] = {9, 9};
    EXPECT_EQ(static_cast<ULONG>(E_FAIL), Escape(v, static_cast<ULONG>(c.cbCut > v.size() ? 20 : v.size() - c.cbCut), c.cjOut,
                                                 c.fOut ? abOut : nullptr));
    EXPECT_EQ(kbbStored, m_oFeature.GetPerPageRecord());
  }
  std::vector<BYTE> vEmpty;
  EXPECT_EQ(static_cast<ULONG>(E_FAIL), m_oFeature.EscapeHandler(&m_oSurface, &m_oDevobj, &m_oPdev, 0xF4357504u, 0,
                                                                 nullptr, 0, nullptr));
  EXPECT_EQ(static_cast<ULONG>(E_NOTIMPL), Escape(vGood, static_cast<ULONG>(vGood.size()), 0, nullptr) == 1
                                               ? m_oFeature.EscapeHandler(&m_oSurface, &m_oDevobj, &m_oPdev,
                                                                          0xF4357505u, 0, nullptr, 0, nullptr)
                                               : 0u);
}

TEST_F(WatermarkRenderingTest, TheStreamGetsTheDefinitionOnceTheParityWordPerPageAndTheClosingPartAtTheEnd) {
  const struct {
    const char* pszName;
    DWORD dwFlags;
    std::string strClosing;
    std::string strExpected;
  } kCases[] = {
      {"under the page", 0x10, "C;", "D;false P;T;true P;T;C;"},
      {"over the page", 0, "C;", "D;T;false P;T;true P;C;"},
      // Blended, it goes under the page's text: over it, its opaque fill knocked the text out.
      {"blended", 0x2, "C;", "D;false P;T;true P;T;C;"},
      {"first page only", 0x30, "C;", "D;false P;T;T;C;"},
      {"parity inverted", 0x10 | 0x2000000 | 0x2000 | 0x80, "C;", "D;true P;T;false P;T;C;"},
      {"no closing part", 0x10, "", "D;false P;T;true P;T;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    m_oSpool.m_str.clear();
    std::vector<BYTE> v = Macro(c.dwFlags, "P;", c.strClosing, "D;");
    ASSERT_EQ(1u, Escape(v, static_cast<ULONG>(v.size()), 0, nullptr));
    m_oFeature.OnEndSetup(&m_oDevobj);
    for (LONG lPage = 1; lPage <= 2; ++lPage) {
      m_oPdev.m_lJobPageCount = lPage;
      m_oFeature.OnEndPageSetup(&m_oDevobj, &m_oPdev);
      m_oSpool.m_str += "T;";  // the page's text
      m_oFeature.DoWatermark(&m_oDevobj, &m_oPdev, false);
    }
    m_oFeature.OnEndDocument(&m_oDevobj);
    EXPECT_EQ(m_oSpool.m_str, c.strExpected);
    EXPECT_FALSE(m_oFeature.IsDefinitionSent());
  }
}

TEST_F(WatermarkRenderingTest, ALateWatermarkIsDefinedAndDrawnAtOnce) {
  m_oFeature.OnEndSetup(&m_oDevobj);
  m_oPdev.m_lJobPageCount = 1;
  m_oFeature.OnEndPageSetup(&m_oDevobj, &m_oPdev);
  EXPECT_EQ(m_oSpool.m_str, "");
  std::vector<BYTE> v = Macro(0x10, "P;", "C;", "D;");
  ASSERT_EQ(1u, Escape(v, static_cast<ULONG>(v.size()), 0, nullptr));
  EXPECT_EQ(m_oSpool.m_str, "D;false P;");
  m_oPdev.m_lJobPageCount = 2;
  m_oFeature.OnEndPageSetup(&m_oDevobj, &m_oPdev);
  EXPECT_EQ(m_oSpool.m_str, "D;false P;true P;");
}

// A bitmap watermark as the drawing library writes it: a grey picture of
// 4 x 2 black pixels placed at (600, 900) device pixels of a Letter page at
// 600 dpi, 1200 x 600 large, wrapped as the bitmap macro's per-page part.
std::string BitmapWatermarkPerPagePart(const std::string& krFolder) {
  constexpr int kiWidth = 4, kiHeight = 2, kiStride = 4;
  const size_t kcb = sizeof(BITMAPINFOHEADER) + 256 * 4 + kiStride * kiHeight;
  HGLOBAL hDib = GlobalAlloc(GHND, kcb);
  auto* pHeader = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib));
  pHeader->biSize = sizeof(BITMAPINFOHEADER);
  pHeader->biWidth = kiWidth;
  pHeader->biHeight = kiHeight;
  pHeader->biPlanes = 1;
  pHeader->biBitCount = 8;
  pHeader->biSizeImage = kiStride * kiHeight;
  GlobalUnlock(hDib);
  const std::string kstrFile = krFolder + "/drawn.ps";
  HANDLE h = CreateFileW(plat::ToWindowsPath(kstrFile).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  {
    DrawPSBitmap oDrawer(nullptr, nullptr, 0);
    int aiPosition[2] = {600, 900};
    EXPECT_NE(oDrawer.DrawPS(hDib, aiPosition, 5100, 6600, 1200, 600, 0.0, 0.0, 600, 1, 0, h), nullptr);
  }
  GlobalFree(hDib);
  std::ifstream in(kstrFile, std::ios::binary);
  return "\n%%ODQ Bitmap Watermark (Gen5)\n" +
         std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bitmap watermark through the macro escape on a PostScript document
// of two pages whose set-up never defines the rotation switch: Ghostscript
// draws the picture on each page, and every page ends with the operand stack
// as it began (the per-page call's parity word included).
TEST_F(WatermarkRenderingTest, ABitmapWatermarkFromTheMacroEscapeIsDrawnOnEachPageOfAPostScriptJob) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("wmescape", u"wmuser", false));
  const std::string kstrFolder = oRoot.Root() + "/drive_c/work";
  std::filesystem::create_directories(kstrFolder);
  std::vector<BYTE> v = Macro(0x10, BitmapWatermarkPerPagePart(kstrFolder), "",
                              "\n%%ODQ Bitmap Watermark Initialization (Gen5)\n");
  ASSERT_EQ(1u, Escape(v, static_cast<ULONG>(v.size()), 0, nullptr));
  m_oSpool.m_str = "%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n";
  m_oFeature.OnEndSetup(&m_oDevobj);
  for (LONG lPage = 1; lPage <= 2; ++lPage) {
    m_oPdev.m_lJobPageCount = lPage;
    m_oFeature.OnEndPageSetup(&m_oDevobj, &m_oPdev);
    m_oSpool.m_str += "count 0 ne {OperandLeftOnTheStack} if\nshowpage\n";
  }
  m_oFeature.OnEndDocument(&m_oDevobj);
  EXPECT_EQ(2u, pjlpostscriptjob::Render(m_oSpool.m_str, kstrFolder + "/pages").size()) << m_oSpool.m_str;
  // At 72 dpi the picture covers x 72..215 and y 108..179 of the page.
  const std::vector<unsigned char> kvPixels =
      pjlpostscriptjob::RenderPixels(m_oSpool.m_str, kstrFolder + "/first");
  ASSERT_EQ(612u * 792u * 3u, kvPixels.size());
  EXPECT_LT(kvPixels[(144u * 612u + 144u) * 3u], 128);
  EXPECT_EQ(255, kvPixels[(400u * 612u + 400u) * 3u]);
  oRoot.Leave();
}

}  // namespace watermarkrenderingtest
