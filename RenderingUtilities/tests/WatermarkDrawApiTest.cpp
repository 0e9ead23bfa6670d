// The drawing exports of the watermark API: argument checks, newer
// definitions, the booklet turn of the caller's DEVMODE, print output of
// both kinds, and the three default watermarks.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CTxtWaterMark.h"
#include "Devmode.h"
#include "FreshPlatformRoot.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiRegions.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "TextResourceLoader.h"
#include "UTF8Ini.h"
#include "WatermarkIniApi.h"

namespace {

constexpr const char16_t* kszApiIni = u"C:\\Users\\api\\Ordan\\OdqWmV5.ini";
constexpr const char16_t* kszApiPicture = u"C:\\Users\\api\\mark.bmp";
constexpr const char16_t* kszApiOut = u"C:\\Users\\api\\page.prn";

// Writes v from its lowest byte up, whatever the byte order of the host: 54 becomes 36 00 00 00 in
// hex. The string must already reach to off + 4, as nothing is appended.
void PutLe32(std::string& rs, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) rs[off + i] = static_cast<char>(v >> (8 * i));
}

// A grey 24-bit BMP file.
std::string GreyBmp(int iWidth, int iHeight) {
  // BMP rows are padded to 4 bytes: 1000 pixels are 24000 bits, (24000 + 31) / 32 = 750 words,
  // 3000 bytes; a single pixel would still take 4.
  const int kiStride = ((iWidth * 24 + 31) / 32) * 4;
  // Filling all with 0x80 makes each pixel RGB(128, 128, 128), the grey the preview tests look
  // for. The 54 bytes of the two headers are then cleared, so fields not set below, compression
  // and resolution among them, stay 0.
  std::string s(54 + size_t(kiStride) * iHeight, '\x80');
  std::fill(s.begin(), s.begin() + 54, '\0');
  s[0] = 'B';
  s[1] = 'M';
  PutLe32(s, 2, static_cast<uint32_t>(s.size()));
  PutLe32(s, 10, 54);
  PutLe32(s, 14, 40);
  PutLe32(s, 18, static_cast<uint32_t>(iWidth));
  PutLe32(s, 22, static_cast<uint32_t>(iHeight));
  s[26] = 1;
  s[28] = 24;
  return s;
}

// dmFields names the members that count. The paper is Letter by its number and the colour mode
// monochrome; dmPaperWidth and dmPaperLength stay 0, so the screen tests that need them set them.
DEVMODEW PrinterDevmode(short sDpi, short sOrientation) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
  dm.dmOrientation = sOrientation;
  dm.dmPaperSize = 1;
  dm.dmPrintQuality = sDpi;
  dm.dmYResolution = sDpi;
  dm.dmColor = 1;
  return dm;
}

class WatermarkDrawApiTest : public ::testing::Test {
 protected:
  // Record 1 is a usable bitmap watermark for Letter paper at version 4. Record 2 has the same
  // picture but version 5, so a refusal points to its version rather than to its picture.
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("wmapi", u"api", false));
    // Making Ordan also makes its parent, where the picture goes next; an ofstream creates no
    // directories.
    std::filesystem::create_directories(std::filesystem::path(plat::ToHostPath(kszApiIni)).parent_path());
    std::ofstream(plat::ToHostPath(kszApiPicture), std::ios::binary) << GreyBmp(1000, 500);
    UTF8Ini oIni;
    oIni.CustomWritePrivateProfileString(u"1", u"Name", u"Logo", kszApiIni);
    oIni.CustomWritePrivateProfileString(u"1", u"BmpFile", kszApiPicture, kszApiIni);
    oIni.CustomWritePrivateProfileString(u"1", u"Scale", u"50", kszApiIni);
    oIni.CustomWritePrivateProfileString(u"1", u"Density", u"100", kszApiIni);
    oIni.CustomWritePrivateProfileString(u"1", u"PaperX_in10thMm", u"2159", kszApiIni);
    oIni.CustomWritePrivateProfileString(u"1", u"PaperY_in10thMm", u"2794", kszApiIni);
    oIni.CustomWritePrivateProfileString(u"1", u"Version", u"4", kszApiIni);
    oIni.CustomWritePrivateProfileString(u"2", u"Name", u"Newer", kszApiIni);
    oIni.CustomWritePrivateProfileString(u"2", u"BmpFile", kszApiPicture, kszApiIni);
    oIni.CustomWritePrivateProfileString(u"2", u"Version", u"5", kszApiIni);
  }
  void TearDown() override { m_oRoot.Leave(); }

  // One xWmDraw call on a printer context; the bytes it wrote.
  std::string Draw(int iId, DWORD dwFlags, int iPdlFlags, DEVMODEW& rdm, int* piResult) {
    // CREATE_ALWAYS empties the file, so bytes of an earlier call can't be taken for this one's.
    const HANDLE hOut =
        CreateFileW(kszApiOut, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, hOut);
    const HDC hdc = CreateDCW(nullptr, u"Ordan Test", nullptr, &rdm);
    ByteBuffer oMatrix(16, 128);
    ByteBuffer oTones(256, 0);
    std::u16string sPath(kszApiIni);
    *piResult = xWmDraw(nullptr, hdc, iId, dwFlags, FILETIME{}, &rdm, 100, sPath.data(), hOut, iPdlFlags,
                        SIZE{4, 4}, oMatrix, oTones, 0);
    DeleteDC(hdc);
    // The call closes the handle, drawn or not.
    std::ifstream in(plat::ToHostPath(kszApiOut), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // xWmDraw of id as PCL on a printer context, writing into hOut.
  int PrintWith(int iId, HANDLE hOut) {
    // The caller opens the file, so it can compare the number of open descriptors around this
    // call. The context is deleted before the return, so that nothing of it is left when the
    // caller counts.
    DEVMODEW dm = PrinterDevmode(300, 1);
    const HDC hdc = CreateDCW(nullptr, u"Ordan Test", nullptr, &dm);
    ByteBuffer oMatrix(16, 128);
    ByteBuffer oTones(256, 0);
    std::u16string sPath(kszApiIni);
    const int kiResult = xWmDraw(nullptr, hdc, iId, 0, FILETIME{}, &dm, 100, sPath.data(), hOut, 0x80,
                                 SIZE{4, 4}, oMatrix, oTones, 0);
    DeleteDC(hdc);
    return kiResult;
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

// Each row spoils one argument of a call that would otherwise draw, so a 0 points to the check of
// that argument. There is no output file here; its closing is tested further down.
TEST_F(WatermarkDrawApiTest, BadArgumentsAndNewerDefinitionsDrawNothing) {
  DEVMODEW dm = PrinterDevmode(600, 1);
  const HDC hdc = CreateDCW(nullptr, u"Ordan Test", nullptr, &dm);
  ByteBuffer a, b;
  std::u16string sPath(kszApiIni);
  struct Case {
    const char* pszName;
    HDC hdc;
    DEVMODEW* pdm;
    LPWSTR pszPath;
    int iId;
  };
  const Case kaCases[] = {
      {"no context", nullptr, &dm, sPath.data(), 1},
      {"no devmode", hdc, nullptr, sPath.data(), 1},
      {"no path", hdc, &dm, nullptr, 1},
      {"id 0", hdc, &dm, sPath.data(), 0},
      {"version 5", hdc, &dm, sPath.data(), 2},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszName);
    EXPECT_EQ(0, xWmDraw(nullptr, kr.hdc, kr.iId, 0, FILETIME{}, kr.pdm, 100, kr.pszPath, nullptr, 0x80, SIZE{0, 0},
                         a, b, 0));
  }
  DeleteDC(hdc);
}

TEST_F(WatermarkDrawApiTest, BitmapPrintPageThroughTheApi) {
  DEVMODEW dm = PrinterDevmode(600, 1);
  int iResult = 0;
  // The two numbers are the raster width and height in the PCL stream: 600 * 1000 / 254 = 2362,
  // half of it 1181, and 600 * 500 / 254 = 1181, half of it 590, each division rounded down. The
  // record's paper and the printer's are both Letter, so the page fit changes nothing.
  const std::string ks = Draw(1, 0x800, 0x80, dm, &iResult);
  EXPECT_EQ(1, iResult);
  // 1000 x 500 pixels of 0.1 mm at scale 50 and 600 dpi.
  EXPECT_NE(std::string::npos, ks.find("\33*r1181S\33*r590T")) << ks.substr(0, 80);
}

TEST_F(WatermarkDrawApiTest, BitmapBookletOfRawDataTurnsTheCallersDevmode) {
  struct Case {
    DWORD dwFlags;
    short sOrientation;
    short sExpected;
  };
  // Bits 0x80 and 0x100 must be set together for a turn: the third row lacks 0x100 and keeps its
  // orientation, and the fourth has both but adds 0x1, the preview bit, which also rules the turn
  // out.
  const Case kaCases[] = {
      {0x80 | 0x100 | 0x800, 1, 2},   // portrait drawn as landscape
      {0x80 | 0x100 | 0x1000, 2, 1},  // landscape drawn as portrait
      {0x80 | 0x800, 1, 1},           // not raw data: unchanged
      {0x80 | 0x100 | 0x800 | 0x1, 1, 1},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.dwFlags);
    DEVMODEW dm = PrinterDevmode(300, kr.sOrientation);
    int iResult = 0;
    Draw(1, kr.dwFlags, 0x80, dm, &iResult);
    EXPECT_EQ(1, iResult);
    EXPECT_EQ(kr.sExpected, dm.dmOrientation);
  }
}

TEST_F(WatermarkDrawApiTest, ThreeDefaultTextWatermarks) {
  // The caller's thread holds the text library, as the plug-ins' threads do.
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  // Without a path there is nowhere to write, and the count is 0.
  EXPECT_EQ(0, Add3PreExistingWm(CXString()));
  const CXString kcsPath(u"C:\\Users\\api\\Ordan\\OdqFaxWmV5.ini");
  EXPECT_EQ(3, Add3PreExistingWm(kcsPath));
  for (int iId = 1; iId <= 3; ++iId) {
    SCOPED_TRACE(iId);
    std::u16string sPath(kcsPath.GetLpcwstr());
    EXPECT_EQ(XWMTYPE_TEXT, xWmGetType(sPath.data(), iId));
    EXPECT_EQ(25, xWmGetIntFromIni(u"Density", iId, kcsPath));
    // Escapement is in tenths of a degree: 450 slants the text by 45 degrees.
    EXPECT_EQ(450, xWmGetIntFromIni(u"FontEscapement", iId, kcsPath));
    EXPECT_EQ(72, xWmGetIntFromIni(u"FontHeight", iId, kcsPath));
    EXPECT_EQ(128, xWmGetIntFromIni(u"Red", iId, kcsPath));
    EXPECT_EQ(std::u16string(u"Arial"), std::u16string(xWmGetStrFromIni(u"FontFaceName", iId, kcsPath).GetLpcwstr()));
  }
  // The three took ids 1 to 3, so the next new watermark gets 4.
  EXPECT_EQ(4, CWaterMark::RestoreInt(u"General", u"NextID", kcsPath));
  // Texts and names from the text library, in the order 58, 3053, 2304.
  const char16_t* kaszTexts[] = {u"CONFIDENTIAL", u"COPY", u"DRAFT"};
  for (int iId = 1; iId <= 3; ++iId) {
    EXPECT_EQ(std::u16string(kaszTexts[iId - 1]), std::u16string(xWmGetStrFromIni(u"Text", iId, kcsPath).GetLpcwstr()));
    EXPECT_EQ(std::u16string(kaszTexts[iId - 1]), std::u16string(xWmGetStrFromIni(u"Name", iId, kcsPath).GetLpcwstr()));
  }
  TextResourceLoader::ForgetThreadsForTesting();
}

// The defaults reach the user's file whole and never over one: another's
// first use that made the file meanwhile keeps its watermarks, and no part
// file stays beside it.
TEST_F(WatermarkDrawApiTest, TheDefaultsNeverLandOverAFileMadeMeanwhile) {
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  const CXString kcsPath(u"C:\\Users\\api\\Ordan\\Meanwhile\\OdqWmV5.ini");
  const std::filesystem::path kHost(plat::ToHostPath(kcsPath.GetLpcwstr()));
  std::filesystem::create_directories(kHost.parent_path());
  // This file differs from the defaults in its NextID as well as its record, so a merge shows up
  // as clearly as an overwrite.
  const std::string kstrTheirs = "[General]\r\nNextID=2\r\n[1]\r\nName=THEIRS\r\n";
  std::ofstream(kHost, std::ios::binary) << kstrTheirs;
  // The result is 3 even though the file found there stands; it does not tell whether these
  // defaults were the ones kept.
  EXPECT_EQ(3, Add3PreExistingWm(kcsPath));
  std::ifstream oIn(kHost, std::ios::binary);
  EXPECT_EQ(kstrTheirs, std::string(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>()));
  std::filesystem::remove(kHost);
  EXPECT_EQ(3, Add3PreExistingWm(kcsPath));
  EXPECT_EQ(std::u16string(u"DRAFT"), std::u16string(xWmGetStrFromIni(u"Text", 3, kcsPath).GetLpcwstr()));
  // The folder must list the ini and nothing else: a part file left by either call would appear
  // here.
  std::vector<std::string> vNames;
  for (const auto& krEntry : std::filesystem::directory_iterator(kHost.parent_path()))
    vNames.push_back(krEntry.path().filename().string());
  EXPECT_EQ(std::vector<std::string>{"OdqWmV5.ini"}, vNames);
  TextResourceLoader::ForgetThreadsForTesting();
}

// A disk that fills while the defaults are written (here the file size
// limit, which refuses the second watermark's writes) leaves no file and no
// part: one holding one or two of them would stand for good, and the next
// first use, with room again, writes the three.
TEST_F(WatermarkDrawApiTest, TheDefaultsCutShortByAFullDiskLeaveNoFileAndComeWholeLater) {
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  const CXString kcsWhole(u"C:\\Users\\api\\Ordan\\Whole\\OdqWmV5.ini");
  const CXString kcsPath(u"C:\\Users\\api\\Ordan\\Full\\OdqWmV5.ini");
  const std::filesystem::path kHost(plat::ToHostPath(kcsPath.GetLpcwstr()));
  std::filesystem::create_directories(kHost.parent_path());
  std::filesystem::create_directories(std::filesystem::path(plat::ToHostPath(kcsWhole.GetLpcwstr())).parent_path());
  // A complete file is written elsewhere first, to learn its size: half of that is the limit under
  // which the next call has to fail.
  ASSERT_EQ(3, Add3PreExistingWm(kcsWhole));
  const auto kcbWhole = std::filesystem::file_size(plat::ToHostPath(kcsWhole.GetLpcwstr()));
  rlimit oOld{};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &oOld));
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the write
  // fail with an error instead. It has to be ignored before the limit drops.
  const auto kpfnOld = signal(SIGXFSZ, SIG_IGN);
  rlimit oSmall = oOld;
  // Only the soft limit goes down: an unprivileged process can raise it again up to the hard
  // limit, but could not raise a lowered hard limit.
  oSmall.rlim_cur = kcbWhole / 2;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &oSmall));
  // The result is kept and checked after the limit and the signal handler are back, so that
  // neither the test's own output nor the retry runs under them.
  const int kiAdded = Add3PreExistingWm(kcsPath);
  setrlimit(RLIMIT_FSIZE, &oOld);
  signal(SIGXFSZ, kpfnOld);
  EXPECT_EQ(0, kiAdded);
  std::vector<std::string> vNames;
  for (const auto& krEntry : std::filesystem::directory_iterator(kHost.parent_path()))
    vNames.push_back(krEntry.path().filename().string());
  EXPECT_EQ(std::vector<std::string>{}, vNames);
  EXPECT_EQ(3, Add3PreExistingWm(kcsPath));
  EXPECT_EQ(std::u16string(u"DRAFT"), std::u16string(xWmGetStrFromIni(u"Text", 3, kcsPath).GetLpcwstr()));
  TextResourceLoader::ForgetThreadsForTesting();
}

// Without the texts (a thread whose text library failed to load) no
// watermark is saved with an empty text: the file is not made, and a later
// call that has the library writes the three.
TEST_F(WatermarkDrawApiTest, NoDefaultWatermarksWithoutTheirTexts) {
  // Makes sure that the thread has no library, whichever tests ran before.
  TextResourceLoader::ForgetThreadsForTesting();
  const CXString kcsPath(u"C:\\Users\\api\\Ordan\\Defaults\\OdqWmV5.ini");
  const std::filesystem::path kHost(plat::ToHostPath(kcsPath.GetLpcwstr()));
  std::filesystem::create_directories(kHost.parent_path());
  EXPECT_EQ(0, Add3PreExistingWm(kcsPath));
  // A file left here would be taken for the user's own, and the later call would not write the
  // three.
  EXPECT_FALSE(std::filesystem::exists(kHost));
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  EXPECT_EQ(3, Add3PreExistingWm(kcsPath));
  EXPECT_EQ(std::u16string(u"CONFIDENTIAL"), std::u16string(xWmGetStrFromIni(u"Text", 1, kcsPath).GetLpcwstr()));
  EXPECT_EQ(4, CWaterMark::RestoreInt(u"General", u"NextID", kcsPath));
  TextResourceLoader::ForgetThreadsForTesting();
}

// Draw finds the mark through the ini and its id, so it has to be saved before. Bit 0x4 asks for
// PostScript, and the page is checked only for having been written at all.
TEST_F(WatermarkDrawApiTest, TextPrintPageInPostScript) {
  const CXString kcsPath(kszApiIni);
  CTxtWaterMark oMark(kiWmIdNew, kcsPath, nullptr, false);
  LOGFONTW lf{};
  lf.lfHeight = 72;
  const char16_t kszFace[] = u"Arial";
  std::copy(kszFace, kszFace + 6, lf.lfFaceName);
  oMark.SetLogFont(lf);
  oMark.SetText(u"DRAFT");
  oMark.SetName(u"Draft");
  oMark.SetDensity(50);
  ASSERT_TRUE(oMark.Save());
  DEVMODEW dm = PrinterDevmode(300, 1);
  int iResult = 0;
  const std::string ks = Draw(oMark.GetId(), 0x4 | 0x800, 0x200, dm, &iResult);
  EXPECT_EQ(1, iResult);
  EXPECT_FALSE(ks.empty());
}

// A white 32-bit screen surface of a size in a memory context.
struct ScreenCanvas {
  ScreenCanvas(int cx, int cy) {
    BITMAPINFO info{};
    // The negative height puts the top row first. At 32 bits a row needs no padding, so the
    // surface is exactly cx * cy DWORDs, which the fill below relies on.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, 0, 0, 0, 0, 0, 0};
    void* pv = nullptr;
    hbm = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pv, nullptr, 0);
    std::fill_n(static_cast<DWORD*>(pv), size_t(cx) * cy, 0x00FFFFFFu);
    hdc = CreateCompatibleDC(nullptr);
    hOld = SelectObject(hdc, hbm);
  }
  ~ScreenCanvas() {
    // A bitmap can't be deleted while a context has it selected, so the first object goes back in
    // before both are released.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hbm);
  }
  // cx and cy must stay within the surface: GetPixel gives CLR_INVALID outside it, which would
  // count as drawn.
  int NonWhite(int cx, int cy) const {
    int c = 0;
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) c += GetPixel(hdc, x, y) != RGB(255, 255, 255) ? 1 : 0;
    return c;
  }
  HBITMAP hbm;
  HDC hdc;
  HGDIOBJ hOld;
};

TEST_F(WatermarkDrawApiTest, PreviewScalesABitmapIntoTheRectangle) {
  ScreenCanvas oCanvas(200, 260);
  std::u16string sPath(kszApiIni);
  // Letter at 96 dpi is 816 x 1056 pixels; the picture, 188 x 94 of them at
  // its centre, shrinks by about a quarter into the rectangle.
  EXPECT_EQ(1, xWmDrawPreview(oCanvas.hdc, nullptr, RECT{0, 0, 200, 260}, SIZE{2159, 2794}, nullptr, 1, 0,
                              sPath.data()));
  EXPECT_EQ(RGB(128, 128, 128), GetPixel(oCanvas.hdc, 100, 130));
  EXPECT_EQ(RGB(255, 255, 255), GetPixel(oCanvas.hdc, 70, 130));
  EXPECT_EQ(RGB(255, 255, 255), GetPixel(oCanvas.hdc, 100, 110));
  // 188 x 94 pixels times 200 / 816 are about 46 x 23, some 1060 pixels; the bounds of 800 and
  // 1456 leave room for rounding at the edges.
  const int kiDrawn = oCanvas.NonWhite(200, 260);
  EXPECT_GT(kiDrawn, 40 * 20);
  EXPECT_LT(kiDrawn, 52 * 28);
  // The context's state comes back.
  EXPECT_EQ(GM_COMPATIBLE, GetGraphicsMode(oCanvas.hdc));

  struct Case {
    const char* pszName;
    int iId;
    SIZE paper;
  };
  const Case kaCases[] = {{"id 0", 0, {2159, 2794}}, {"version 5", 2, {2159, 2794}}, {"no paper", 1, {0, 2794}}};
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszName);
    // A refused preview must also leave the canvas untouched, so each row gets its own white one.
    ScreenCanvas oOther(50, 50);
    EXPECT_EQ(0, xWmDrawPreview(oOther.hdc, nullptr, RECT{0, 0, 50, 50}, kr.paper, nullptr, kr.iId, 0, sPath.data()));
    EXPECT_EQ(0, oOther.NonWhite(50, 50));
  }
}

TEST_F(WatermarkDrawApiTest, ScreenDrawingOfBothKinds) {
  const CXString kcsPath(kszApiIni);
  CTxtWaterMark oText(kiWmIdNew, kcsPath, nullptr, false);
  LOGFONTW lf{};
  lf.lfHeight = 72;
  const char16_t kszFace[] = u"Arial";
  std::copy(kszFace, kszFace + 6, lf.lfFaceName);
  oText.SetLogFont(lf);
  oText.SetText(u"DRAFT");
  oText.SetDensity(100);
  ASSERT_TRUE(oText.Save());
  std::u16string sPath(kszApiIni);
  for (int iId : {1, oText.GetId()}) {
    SCOPED_TRACE(iId);
    ScreenCanvas oCanvas(816, 1056);
    DEVMODEW dm = PrinterDevmode(96, 1);
    // The page on screen is worked out from these: 2159 * 96 / 254 = 816 and 2794 * 96 / 254 =
    // 1056, the size of the canvas.
    dm.dmPaperWidth = 2159;
    dm.dmPaperLength = 2794;
    EXPECT_EQ(1, UIxWmDraw(nullptr, oCanvas.hdc, iId, 0x1, FILETIME{}, &dm, 100, sPath.data(), nullptr));
    EXPECT_GT(oCanvas.NonWhite(816, 1056), 100);
  }
  ScreenCanvas oCanvas(10, 10);
  DEVMODEW dm = PrinterDevmode(96, 1);
  EXPECT_EQ(0, UIxWmDraw(nullptr, oCanvas.hdc, 2, 0x1, FILETIME{}, &dm, 100, sPath.data(), nullptr));
}

// The host files the process holds open.
size_t ApiOpenDescriptors() {
  // The iterator's own descriptor is in the count as well. It is there in each call, so
  // differences between two counts hold, but a single count is one too high.
  size_t c = 0;
  for (const auto& krEntry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)krEntry;
    ++c;
  }
  return c;
}

TEST_F(WatermarkDrawApiTest, TheOutputFileIsClosedOnEveryPath) {
  UTF8Ini oIni;
  // Record 3 points to a picture that does not exist, so drawing it gets past the id and fails at
  // loading.
  oIni.CustomWritePrivateProfileString(u"3", u"Name", u"Lost", kszApiIni);
  oIni.CustomWritePrivateProfileString(u"3", u"BmpFile", u"C:\\Users\\api\\gone.bmp", kszApiIni);
  std::u16string sPath(kszApiIni);
  DEVMODEW dmScreen = PrinterDevmode(96, 1);
  dmScreen.dmPaperWidth = 2159;
  dmScreen.dmPaperLength = 2794;
  struct Case {
    const char* pszName;
    int iResult;
    std::function<int(HANDLE)> draw;
  } aCases[] = {
      {"no context", 0,
       [&](HANDLE h) {
         DEVMODEW dm = PrinterDevmode(300, 1);
         ByteBuffer oMatrix, oTones;
         return xWmDraw(nullptr, nullptr, 1, 0, FILETIME{}, &dm, 100, sPath.data(), h, 0x80, SIZE{0, 0},
                        oMatrix, oTones, 0);
       }},
      {"print id 0", 0, [&](HANDLE h) { return PrintWith(0, h); }},
      {"print version 5", 0, [&](HANDLE h) { return PrintWith(2, h); }},
      {"print unreadable picture", 0, [&](HANDLE h) { return PrintWith(3, h); }},
      {"print drawn", 1, [&](HANDLE h) { return PrintWith(1, h); }},
      {"screen version 5", 0,
       [&](HANDLE h) {
         ScreenCanvas oCanvas(50, 50);
         return UIxWmDraw(nullptr, oCanvas.hdc, 2, 0x1, FILETIME{}, &dmScreen, 100, sPath.data(), h);
       }},
      {"screen unreadable picture", 0,
       [&](HANDLE h) {
         ScreenCanvas oCanvas(50, 50);
         return UIxWmDraw(nullptr, oCanvas.hdc, 3, 0x1, FILETIME{}, &dmScreen, 100, sPath.data(), h);
       }},
  };
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.pszName);
    const size_t kcBefore = ApiOpenDescriptors();
    const HANDLE hOut =
        CreateFileW(kszApiOut, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hOut);
    // Shows that the count does notice one open file; without this the equality at the end would
    // prove little.
    EXPECT_EQ(kcBefore + 1, ApiOpenDescriptors());
    // The test never closes hOut itself: the call owns it from here, and a second close could hit
    // a handle opened since.
    EXPECT_EQ(krCase.iResult, krCase.draw(hOut));
    EXPECT_EQ(kcBefore, ApiOpenDescriptors());
  }
}

TEST_F(WatermarkDrawApiTest, PreviewKeepsToThePrintableArea) {
  std::u16string sPath(kszApiIni);
  // The picture covers about x 76 to 124 and y 118 to 142 of the preview;
  // a printable area of half the paper cuts it at the preview's middle.
  struct Case {
    const char* pszName;
    bool fArea;
    // In 1/10 mm of the paper: 1080 / 2159 * 200 puts the cut at x = 100, and 1397 / 2794 * 260 at
    // y = 130.
    RECT area;
    // In each cut case both points lie on the picture, ptGrey inside the area and ptWhite outside
    // it, so the white one proves the clipping; in the first case ptWhite lies beside the picture.
    POINT ptGrey, ptWhite;
  } aCases[] = {
      {"whole rectangle", false, {}, {110, 130}, {70, 130}},
      {"left half", true, {0, 0, 1080, 2794}, {90, 130}, {110, 130}},
      {"right half", true, {1080, 0, 2159, 2794}, {110, 130}, {90, 130}},
      {"top half", true, {0, 0, 2159, 1397}, {100, 125}, {100, 135}},
  };
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.pszName);
    ScreenCanvas oCanvas(200, 260);
    RECT area = krCase.area;
    EXPECT_EQ(1, xWmDrawPreview(oCanvas.hdc, nullptr, RECT{0, 0, 200, 260}, SIZE{2159, 2794},
                                krCase.fArea ? &area : nullptr, 1, 0, sPath.data()));
    EXPECT_EQ(RGB(128, 128, 128), GetPixel(oCanvas.hdc, krCase.ptGrey.x, krCase.ptGrey.y));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(oCanvas.hdc, krCase.ptWhite.x, krCase.ptWhite.y));
    // The context's clip comes back.
    RECT rcClip{};
    // A clip left behind would show here as half the canvas instead of 200 x 260.
    EXPECT_EQ(SIMPLEREGION, GetClipBox(oCanvas.hdc, &rcClip));
    EXPECT_EQ(0, rcClip.left);
    EXPECT_EQ(200, rcClip.right);
    EXPECT_EQ(260, rcClip.bottom);
  }
}

}  // namespace
