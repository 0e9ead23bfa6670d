// Bitmap watermarks as PostScript: the definition's rows (run-length where it
// pays, mirrored and ordered by the flags), and the drawing procedure's
// placement forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CWmUtil.h"
#include "DrawPSBitmap.h"
#include "DrawkitPeers.h"
#include "PlatformGlobalMemory.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"

namespace {

// A packed bottom-up DIB of 8 bits (no palette of the drawer: indices are grey) or 24 bits.
HGLOBAL MakePsDib(int width, int height, int bits, const std::vector<BYTE>& rows) {
  const int stride = ((width * bits + 31) / 32) * 4;
  const int colours = bits == 8 ? 256 : 0;
  const size_t cb = sizeof(BITMAPINFOHEADER) + colours * 4 + static_cast<size_t>(stride) * height;
  HGLOBAL h = GlobalAlloc(GHND, cb);
  auto* pb = static_cast<BYTE*>(GlobalLock(h));
  auto* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pb);
  pHeader->biSize = sizeof(BITMAPINFOHEADER);
  pHeader->biWidth = width;
  pHeader->biHeight = height;
  pHeader->biPlanes = 1;
  pHeader->biBitCount = static_cast<WORD>(bits);
  pHeader->biSizeImage = static_cast<DWORD>(stride * height);
  BYTE* pBits = pb + sizeof(BITMAPINFOHEADER) + colours * 4;
  const int rowBytes = width * bits / 8;
  for (int y = 0; y < height; ++y)
    std::copy(rows.begin() + y * rowBytes, rows.begin() + (y + 1) * rowBytes, pBits + static_cast<size_t>(y) * stride);
  GlobalUnlock(h);
  return h;
}

std::string DrawPs(HGLOBAL hDib, int colorFlag, unsigned flags, int orientation = 1) {
  drawkittest::PeerFolder folder;
  const std::string host = folder.Path() + "/out.ps";
  const std::u16string windows = plat::ToWindowsPath(host);
  HANDLE h = CreateFileW(windows.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  {
    DrawPSBitmap oDrawer(nullptr, nullptr, colorFlag);
    int aiPosition[2] = {600, 900};
    EXPECT_NE(oDrawer.DrawPS(hDib, aiPosition, 5100, 6600, 1200, 600, 0.0, 0.0, 600, orientation, flags, h), nullptr);
  }
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows of the definition: each a tag and its ASCII85 text, decoded.
std::vector<std::pair<char, std::vector<BYTE>>> Rows(const std::string& krPs) {
  std::vector<std::pair<char, std::vector<BYTE>>> out;
  size_t pos = krPs.find("readdata\n");
  if (pos == std::string::npos) return out;
  pos += 9;
  while (pos < krPs.size() && (krPs[pos] == 'r' || krPs[pos] == 'n')) {
    const size_t end = krPs.find("~>", pos);
    if (end == std::string::npos) break;
    CWmUtil oUtil;
    ByteBuffer oBytes;
    std::string a85 = krPs.substr(pos + 1, end - pos - 1);
    std::vector<BYTE> v(a85.begin(), a85.end());
    oUtil.ASCII85Decode(v.data(), static_cast<int>(v.size()), oBytes);
    std::vector<BYTE> decoded(oBytes.begin(), oBytes.end());
    if (krPs[pos] == 'r') {
      ByteBuffer oRaw;
      CWmUtil::RunLengthDecode(decoded.data(), static_cast<UINT>(decoded.size()), oRaw, nullptr);
      decoded.assign(oRaw.begin(), oRaw.end());
    }
    out.emplace_back(krPs[pos], decoded);
    pos = end + 2;
  }
  return out;
}

}  // namespace

TEST(DrawPSBitmapTest, EqualBytesGoRunLengthAndTheDefinitionFrames) {
  HGLOBAL hDib = MakePsDib(16, 1, 8, std::vector<BYTE>(16, 7));
  const std::string kPs = DrawPs(hDib, 0, 0);
  GlobalFree(hDib);
  EXPECT_EQ(kPs.rfind("%%Begin Ordan Bitmap Watermark Definition\nuserdict begin 1 array /xWMpicstr exch def\n", 0), 0u);
  EXPECT_NE(kPs.find("110 eq {currentfile /ASCII85Decode filter}"), std::string::npos);
  EXPECT_NE(kPs.find("16 string readstring pop put } for } bind def\n"), std::string::npos);
  // 'r', the ASCII85 form of the two run-length bytes (241, 7), the end.
  CWmUtil oUtil;
  ByteBuffer oA85;
  oUtil.DoHex85(oA85, (241u << 24) | (7u << 16), 2);
  const std::string kRow = "readdata\nr" + std::string(oA85.begin(), oA85.end()) + "~>\n%%End Ordan Watermark Definition\n";
  EXPECT_NE(kPs.find(kRow), std::string::npos);
  EXPECT_NE(kPs.find("/xWMmatrix [72 600 div 0 0 -72 600 div 0.00 792.00] def\n"), std::string::npos);
  EXPECT_NE(
      kPs.find(
          "count 0 gt {dup type /booleantype eq {pop} if} if\nuserdict /OdqRotate180 known {userdict "
          "/OdqRotate180 get} {false} ifelse {4500 5700 translate -1200 -600 scale userdict /OdqRotate180 "
          "false put} {600 900 translate 1200 600 scale} ifelse\n"),
      std::string::npos);
  EXPECT_NE(kPs.find("/Decode [0 1] def"), std::string::npos);
  const std::string kEnd = "XWMgstate setgstate\nXWMStateFlag {gsave}if\nend\n%%End Ordan Watermark Draw\n";
  ASSERT_GE(kPs.size(), kEnd.size());
  EXPECT_EQ(kPs.substr(kPs.size() - kEnd.size()), kEnd);
}

TEST(DrawPSBitmapTest, FlagsMirrorAndOrderTheRows) {
  // Memory rows: first {1, 2}, second {3, 4}.
  struct Case {
    const char* name;
    unsigned flags;
    std::vector<std::vector<BYTE>> expected;
  };
  const Case kCases[] = {
      {"plain: from the last row, as is", 0, {{3, 4}, {1, 2}}},
      {"0x2000: mirrored, from the first row", 0x2000, {{2, 1}, {4, 3}}},
      {"0x2: from the first row", 0x2, {{1, 2}, {3, 4}}},
      {"0x40000 alone: mirrored", 0x40000, {{2, 1}, {4, 3}}},
      {"0x2000 with 0x40000: mirrored by 0x2000", 0x42000, {{2, 1}, {4, 3}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HGLOBAL hDib = MakePsDib(2, 2, 8, {1, 2, 3, 4});
    const auto kGot = Rows(DrawPs(hDib, 0, c.flags));
    GlobalFree(hDib);
    ASSERT_EQ(kGot.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(kGot[i].first, 'n');
      EXPECT_EQ(kGot[i].second, c.expected[i]);
    }
  }
}

TEST(DrawPSBitmapTest, LanFaxPlacementClipsInGrey) {
  const std::vector<BYTE> kRows(4 * 3 * 2, 200);
  HGLOBAL hDib = MakePsDib(4, 2, 24, kRows);
  const std::string kPs = DrawPs(hDib, 1, 0x4000, 2);
  GlobalFree(hDib);
  EXPECT_NE(kPs.find("false initgraphics xWMmatrix concat\n/DeviceGray setcolorspace\npop 600 900 1200 600 rectclip\n"),
            std::string::npos);
  EXPECT_EQ(kPs.find("/DeviceRGB"), std::string::npos);
  EXPECT_NE(kPs.find("/xWMmatrix [0 72 600 div 72 600 div 0 0.00 0.00] def\n"), std::string::npos);
  // The colour rows go grey, as the colour space is: 4 equal bytes run-length.
  const auto kGot = Rows(kPs);
  ASSERT_EQ(kGot.size(), 2u);
  EXPECT_EQ(kGot[0].first, 'r');
  EXPECT_EQ(kGot[0].second, std::vector<BYTE>(4, 200));
}

TEST(DrawPSBitmapTest, BlendedBitmapPaintsThroughTheMask) {
  HGLOBAL hDib = MakePsDib(4, 1, 8, {0, 50, 100, 255});
  const std::string kPs = DrawPs(hDib, 0, 0x2);
  GlobalFree(hDib);
  EXPECT_NE(kPs.find("/XWMmask {ofs imageWidth lt{xscanline ofs get 255 eq {0}{1}ifelse}{1}ifelse} def\n"),
            std::string::npos);
  EXPECT_NE(kPs.find("1 setgray /line strip_inity def"), std::string::npos);
  EXPECT_NE(kPs.find("imagemask grestore } for\n"), std::string::npos);
  EXPECT_EQ(kPs.find("xWMimgDict"), std::string::npos);
}

namespace {

// Ghostscript's picture of a Letter page carrying the watermark, at 60 dpi:
// the rows of RGB pixels, top row first; empty when gs fails. The job's
// set-up defines the rotation switch that the placement reads.
// The page fails when the watermark leaves anything on the operand stack.
std::vector<std::vector<BYTE>> RenderLetterPage(
    const std::string& krWatermark, const std::string& krSetup = "userdict /OdqRotate180 false put\n") {
  drawkittest::PeerFolder folder;
  const std::string kPage = "%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n" + krSetup +
                            krWatermark + "count 0 ne {OperandLeftOnTheStack} if\nshowpage\n";
  const std::string kInput = folder.Write("page.ps", drawkittest::Bytes(kPage.begin(), kPage.end()));
  const std::string kOutput = folder.Path() + "/page.ppm";
  std::string sLog;
  const int kiStatus =
      ordantest::RunProgram(drawkittest::kszGs,
                            {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r60", "-sOutputFile=" + kOutput,
                             kInput},
                            &sLog);
  if (kiStatus != 0 || !std::filesystem::exists(kOutput)) {
    ADD_FAILURE() << "gs: " << sLog << kPage;
    return {};
  }
  std::ifstream in(kOutput, std::ios::binary);
  // P6, width, height, maximum, each after blanks or comment lines.
  auto Field = [&in]() {
    std::string s;
    while (in >> s && s[0] == '#') std::getline(in, s);
    return s;
  };
  Field();
  const int iWidth = std::stoi(Field());
  const int iHeight = std::stoi(Field());
  Field();
  in.get();
  std::vector<std::vector<BYTE>> vRows(static_cast<size_t>(iHeight), std::vector<BYTE>(static_cast<size_t>(iWidth) * 3));
  for (auto& rRow : vRows) in.read(reinterpret_cast<char*>(rRow.data()), static_cast<std::streamsize>(rRow.size()));
  return vRows;
}

}  // namespace

// A LAN fax job places the picture in the grey colour space: a colour
// bitmap goes as grey rows there, so the job renders (RGB rows with a grey
// colour space stop the interpreter).
TEST(DrawPSBitmapTest, LanFaxColourBitmapRendersInGrey) {
  std::vector<BYTE> vRows;
  for (int i = 0; i < 4 * 2; ++i) vRows.insert(vRows.end(), {50, 100, 200});  // blue, green, red
  for (unsigned uFlags : {0x4000u, 0x4000u | 0x2u}) {
    SCOPED_TRACE(uFlags);
    HGLOBAL hDib = MakePsDib(4, 2, 24, vRows);
    const std::string kPs = DrawPs(hDib, 1, uFlags);
    GlobalFree(hDib);
    EXPECT_EQ(kPs.find("/DeviceRGB"), std::string::npos);
    EXPECT_EQ(kPs.find("0 1 0 1 0 1"), std::string::npos);
    const auto kvRows = Rows(kPs);
    ASSERT_EQ(kvRows.size(), 2u);
    EXPECT_EQ(kvRows[0].second.size(), 4u);  // one grey byte a pixel
    // Placed at (600, 900) device pixels of 600 dpi, 1200 x 600: at 60 dpi
    // the picture covers x 60..179 and y 90..149 of the page.
    const auto kvPage = RenderLetterPage(kPs);
    ASSERT_FALSE(kvPage.empty());
    const BYTE* p = kvPage[120].data() + 120 * 3;
    if ((uFlags & 0x2) == 0) {
      EXPECT_LT(p[0], 200);
      EXPECT_EQ(p[0], p[1]);
      EXPECT_EQ(p[1], p[2]);
    }
    const BYTE* q = kvPage[300].data() + 300 * 3;
    EXPECT_EQ(255, q[0]);  // the rest of the page stays white
  }
}

// The placement reads the rotation switch whether or not the job's set-up
// defined it, and takes from the operand stack only the page's parity word
// of the macro's per-page call: alone on a page, after a parity word, with
// the switch undefined, off or on, the picture is drawn plain (or mirrored
// once) and the stack is left as it was.
TEST(DrawPSBitmapTest, PlacementDrawsWithOrWithoutTheRotationSwitchAndLeavesTheStack) {
  // 600 dpi device pixels at 60 dpi: plain x 60..179, y 90..149; mirrored
  // (5100 - 600 - 1200, 6600 - 900 - 600) x 330..449, y 510..569.
  const struct {
    const char* pszName;
    unsigned uFlags;
    const char* pszSetup;
    const char* pszParity;
    bool fPlain, fMirrored;
  } kCases[] = {
      {"undefined", 0, "", "", true, false},
      {"undefined after a parity word", 0, "", "true ", true, false},
      {"off", 0, "userdict /OdqRotate180 false put\n", "false ", true, false},
      {"on", 0, "userdict /OdqRotate180 true put\n", "", false, true},
      {"on after a parity word", 0, "userdict /OdqRotate180 true put\n", "true ", false, true},
      {"LAN fax, undefined", 0x4000, "", "", true, false},
      {"LAN fax, undefined after a parity word", 0x4000, "", "false ", true, false},
      // The LAN fax picture is clipped to its plain place: mirrored, it is cut away.
      {"LAN fax, on", 0x4000, "userdict /OdqRotate180 true put\n", "true ", false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    HGLOBAL hDib = MakePsDib(4, 2, 8, std::vector<BYTE>(8, 0));
    const std::string kPs = DrawPs(hDib, 0, c.uFlags);
    GlobalFree(hDib);
    const auto kvPage = RenderLetterPage(c.pszParity + kPs, c.pszSetup);
    ASSERT_FALSE(kvPage.empty());
    const auto Dark = [&](size_t iRow, size_t iColumn) { return kvPage[iRow][iColumn * 3] < 128; };
    EXPECT_EQ(c.fPlain, Dark(120, 120));
    EXPECT_EQ(c.fMirrored, Dark(540, 390));
    EXPECT_FALSE(Dark(300, 300));
  }
}
