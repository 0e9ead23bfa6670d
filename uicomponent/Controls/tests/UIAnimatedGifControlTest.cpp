/*
 * Builds small GIF files in memory, byte by byte, and checks how UIAnimatedGifControl loads them,
 * waits between their frames, disposes of them and paints them. MakeTestGif turns a list of
 * GifTestFrame into a whole file, so a test can foretell the colour of a pixel. The timing test
 * lets the control play on its own thread under a fake clock; the pixel tests use
 * SteppedGifControl and go by hand through render, dispose and advance, in that order. In the
 * fixture's tests the controls are locals of the test body, so they are gone before TearDown
 * destroys their window.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "ByteBuffer.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformTime.h"
#include "RecordedReports.h"
#include "TestWindowClass.h"
#include "UIAnimatedGifControl.h"
#include "UiPaint.h"
#include "UiPictures.h"
#include "UiWindows.h"

namespace {

// One frame of a test GIF: a rectangle of one palette colour.
struct GifTestFrame {
  int x, y, cx, cy;
  int iColour;  // 0 black, 1 red, 2 green, 3 blue
  // In hundredths of a second, as GIF stores it; GetFrameDelay also answers -1 for a frame loaded
  // without the extension.
  int iDelay;   // -1: no graphic control extension
  // GIF disposal method: 1 leaves the frame, 2 restores the background, 3 restores what was there
  // before. It is not written when iDelay is -1, as both values sit in the same extension.
  int iDisposal;
};

// Low byte first, as GIF stores its numbers: 300 (0x012C) becomes 2C 01. Values must lie in 0 to
// 65535, as higher bits are dropped.
void PutLe16(std::vector<BYTE>& v, int i) {
  v.push_back(BYTE(i & 0xFF));
  v.push_back(BYTE(i >> 8));
}

// Codes of 3 bits (minimum code size 2): a clear code before every pixel
// keeps the table empty, so each pixel is its own code.
void PutImageData(std::vector<BYTE>& v, int cPixels, int iColour) {
  std::vector<BYTE> vCodes;
  uint32_t uBits = 0;
  int cBits = 0;
  // Packs codes from the lowest bit up and carries up to 7 bits to the next call. Codes 4, 1, 4
  // give 4 + (1 << 3) + (4 << 6) = 0x10C: byte 0C goes out and one bit, a 1, stays.
  auto put = [&](int iCode) {
    uBits |= uint32_t(iCode) << cBits;
    cBits += 3;
    while (cBits >= 8) {
      vCodes.push_back(BYTE(uBits & 0xFF));
      uBits >>= 8;
      cBits -= 8;
    }
  };
  // Two codes a pixel make 6 bits, so a 4 x 4 frame takes 96 bits and 3 for the end code: 13
  // bytes. Without the clear codes the decoder's table would grow and it would soon expect codes
  // wider than 3 bits.
  for (int i = 0; i < cPixels; ++i) {
    put(4);
    put(iColour);
  }
  // With a minimum code size of 2 the clear code is 1 << 2 = 4 and the end code the next one, 5.
  put(5);
  if (cBits > 0) vCodes.push_back(BYTE(uBits & 0xFF));
  v.push_back(2);
  // A sub-block's length is a single byte, so longer data is cut into pieces of at most 255 bytes;
  // the zero length after the loop ends the list.
  for (size_t i = 0; i < vCodes.size(); i += 255) {
    const size_t n = std::min<size_t>(255, vCodes.size() - i);
    v.push_back(BYTE(n));
    v.insert(v.end(), vCodes.begin() + long(i), vCodes.begin() + long(i + n));
  }
  v.push_back(0);
}

// Takes exactly three characters of pszVersion and checks nothing, so a test can ask for an
// unknown version or too few frames. The signature takes bytes 0 to 5 and the screen size bytes 6
// to 9, where another test overwrites it.
ByteBuffer MakeTestGif(const char* pszVersion, int cx, int cy, const std::vector<GifTestFrame>& kv) {
  std::vector<BYTE> v = {'G', 'I', 'F'};
  v.insert(v.end(), pszVersion, pszVersion + 3);
  PutLe16(v, cx);
  PutLe16(v, cy);
  // The high bit announces the table and the low three bits n its size, 2 to the power n + 1: here
  // n is 1, so 4.
  v.push_back(0x81);  // global table of 4 colours
  v.push_back(0);
  v.push_back(0);
  const BYTE abTable[12] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  v.insert(v.end(), abTable, abTable + 12);
  // An application extension (looping) before the frames is skipped.
  const BYTE abLoop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  v.insert(v.end(), abLoop, abLoop + sizeof abLoop);
  for (const GifTestFrame& kr : kv) {
    if (kr.iDelay >= 0) {
      // The disposal method sits in bits 2 to 4, so method 2 is written as 8. Bit 0 stays clear,
      // which means the frame has no transparent colour.
      v.insert(v.end(), {0x21, 0xF9, 4, BYTE(kr.iDisposal << 2)});
      PutLe16(v, kr.iDelay);
      v.insert(v.end(), {0, 0});
    }
    v.push_back(0x2C);
    PutLe16(v, kr.x);
    PutLe16(v, kr.y);
    PutLe16(v, kr.cx);
    PutLe16(v, kr.cy);
    v.push_back(0);
    PutImageData(v, kr.cx * kr.cy, kr.iColour);
  }
  v.push_back(0x3B);
  ByteBuffer o;
  o.assign(v.begin(), v.end());
  return o;
}

HWND MakeGifWindow(int cx, int cy) {
  // The static makes the registration run once however many windows the tests open; a class name
  // can't be registered twice in a process.
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"PanelkitGifWindow", nullptr);
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PanelkitGifWindow", u"", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr, nullptr, nullptr);
}

// Reaches the play's single steps, without a thread.
class SteppedGifControl : public UIAnimatedGifControl {
 public:
  using UIAnimatedGifControl::AdvanceFrame;
  using UIAnimatedGifControl::DisposeCurrentFrame;
  using UIAnimatedGifControl::OnPaint;
  using UIAnimatedGifControl::RenderCurrentFrame;
  // Reads the control's off-screen work surface, not the window, so a frame can be checked without
  // painting it first.
  COLORREF WorkPixel(int x, int y) const { return GetPixel(GetWorkDCForTesting(), x, y); }
  int CurrentFrame() const { return GetCurrentFrameForTesting(); }
};

constexpr COLORREF kcrGifRed = RGB(255, 0, 0);
constexpr COLORREF kcrGifGreen = RGB(0, 255, 0);
constexpr COLORREF kcrGifBlue = RGB(0, 0, 255);
// Not a palette colour of the test GIFs, so a pixel restored to the background can't be mistaken
// for a frame's.
constexpr COLORREF kcrGifBack = RGB(10, 20, 30);

class UIAnimatedGifControlTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    recordedreports::RecordingTest::SetUp();
    m_hWnd = MakeGifWindow(80, 40);
    // If this fails, GoogleTest leaves out the test body but still runs TearDown.
    ASSERT_NE(m_hWnd, nullptr);
  }
  void TearDown() override {
    DestroyWindow(m_hWnd);
    recordedreports::RecordingTest::TearDown();
  }
  HWND m_hWnd = nullptr;
};

TEST_F(UIAnimatedGifControlTest, LoadTakesTwoOrMoreFramesOfTheKnownVersions) {
  const GifTestFrame kA{0, 0, 4, 4, 1, 10, 0};
  const GifTestFrame kB{0, 0, 4, 4, 2, 10, 0};
  struct Case {
    const char* pszVersion;
    std::vector<GifTestFrame> vFrames;
    bool fLoads;
  } const kCases[] = {
      {"89a", {kA, kB}, true},
      {"87a", {kA, kB, kA}, true},
      {"90a", {kA, kB}, false},
      {"89a", {kA}, false},
      // Frames without a graphic control extension count too.
      {"89a", {{0, 0, 4, 4, 1, -1, 0}, {0, 0, 4, 4, 3, -1, 0}}, true},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(std::string(kc.pszVersion) + " frames " + std::to_string(kc.vFrames.size()));
    UIAnimatedGifControl o;
    o.Initialize(m_hWnd);
    ByteBuffer buf = MakeTestGif(kc.pszVersion, 4, 4, kc.vFrames);
    EXPECT_EQ(o.Load(&buf), kc.fLoads);
    // A refused load leaves the control with no frames rather than with those read so far.
    EXPECT_EQ(o.GetFrameCount(), kc.fLoads ? int(kc.vFrames.size()) : 0);
    if (kc.fLoads) {
      EXPECT_EQ(o.GetSize().cx, 4);
      EXPECT_EQ(o.GetFrameDelay(0), kc.vFrames[0].iDelay);
    }
  }
  // The controls of the loop are destroyed by now, so a count above zero would mean that a control
  // kept a frame's picture alive.
  EXPECT_EQ(plat::LivePictureCountForTesting(), 0u);
}

TEST_F(UIAnimatedGifControlTest, TruncatedOrDamagedDataIsRefusedUnloaded) {
  const ByteBuffer kGood = MakeTestGif("89a", 4, 4, {{0, 0, 4, 4, 1, 10, 0}, {0, 0, 4, 4, 2, 10, 0}});
  // The good file has 113 bytes: 44 before the frames, 34 for each of the two and the trailer. So
  // 13 ends after the screen descriptor, 30 inside the looping extension, 56 inside the first
  // frame's descriptor and 105 inside the second frame's codes, where one whole frame is not
  // enough.
  for (size_t cb : {size_t(0), size_t(5), size_t(13), size_t(30), kGood.size() / 2, kGood.size() - 8}) {
    SCOPED_TRACE(cb);
    UIAnimatedGifControl o;
    o.Initialize(m_hWnd);
    ByteBuffer buf;
    buf.assign(kGood.begin(), kGood.begin() + long(cb));
    EXPECT_FALSE(o.Load(&buf));
    EXPECT_EQ(o.GetFrameCount(), 0);
    EXPECT_FALSE(o.Draw());
  }
  // Screens beyond 4096 on a side or 4M pixels are refused before any
  // surface is made (a header claimed 14340 x 24888).
  for (const SIZE& kScreen : {SIZE{14340, 24888}, SIZE{4097, 4}, SIZE{4096, 2048}, SIZE{0, 4}}) {
    SCOPED_TRACE(kScreen.cx);
    UIAnimatedGifControl o;
    o.Initialize(m_hWnd);
    ByteBuffer buf = MakeTestGif("89a", 4, 4, {{0, 0, 4, 4, 1, 10, 0}, {0, 0, 4, 4, 2, 10, 0}});
    // Overwrites the screen size in the header, low byte first: 14340 (0x3804) becomes 04 38. 4096
    // x 2048 keeps both sides within their limit and fails by its 8388608 pixels.
    buf[6] = BYTE(kScreen.cx & 0xFF);
    buf[7] = BYTE(kScreen.cx >> 8);
    buf[8] = BYTE(kScreen.cy & 0xFF);
    buf[9] = BYTE(kScreen.cy >> 8);
    EXPECT_FALSE(o.Load(&buf));
    EXPECT_EQ(o.GetFrameCount(), 0);
  }
  UIAnimatedGifControl o;
  EXPECT_FALSE(o.Load(static_cast<ByteBuffer*>(nullptr)));
}

TEST_F(UIAnimatedGifControlTest, DelaysGiveTheirWaitsWhilePlaying) {
  struct Case {
    UINT uDelay;
    DWORD dwWait;
  } const kCases[] = {{3, 100}, {5, 50}, {50, 500}, {0, 100}, {0xFFFFFFFFu, 100}};
  // A unit is 10 ms, so 5 gives 50; delays below 5 give 100 ms. 0xFFFFFFFF is the -1 of a frame
  // without a graphic control extension and also gives 100.
  for (const Case& kc : kCases) EXPECT_EQ(UIAnimatedGifControl::FrameWaitMilliseconds(kc.uDelay), kc.dwWait);

  UIAnimatedGifControl o;
  o.Initialize(m_hWnd);
  ByteBuffer buf =
      MakeTestGif("89a", 4, 4, {{0, 0, 4, 4, 1, 3, 0}, {0, 0, 4, 4, 2, 5, 0}, {0, 0, 4, 4, 3, 50, 0}});
  ASSERT_TRUE(o.Load(&buf));
  plat::FakeClock clock;
  clock.SetWaitsPassAtOnce(true);
  // Must be in place before Draw starts the thread. It is destroyed before the control, so the
  // playing has to be stopped before the test ends.
  plat::ScopedClockForTesting scoped(clock);
  ASSERT_TRUE(o.Draw());
  EXPECT_FALSE(o.Draw());  // one thread per control
  // The painting shares the surface with the thread meanwhile.
  while (clock.GetPassedWaits().size() < 6) {
    o.PaintImage();
    std::this_thread::yield();
  }
  o.Stop(false);
  EXPECT_FALSE(o.IsPlaying());
  const std::vector<DWORD> kv = clock.GetPassedWaits();
  // The thread may pass further waits before Stop takes hold, so just the first six are compared:
  // two rounds of three frames, which covers the step from the last frame back to the first.
  ASSERT_GE(kv.size(), 6u);
  EXPECT_EQ(std::vector<DWORD>(kv.begin(), kv.begin() + 6), (std::vector<DWORD>{100, 50, 500, 100, 50, 500}));
  // Stopped twice, unloaded while stopped: the handle was closed once.
  o.Stop(false);
  ASSERT_TRUE(o.Draw());
  // Unloading has to end the playing itself here, as no Stop comes before it.
  o.UnLoad(false);
  EXPECT_FALSE(o.IsPlaying());
  EXPECT_EQ(o.GetFrameCount(), 0);
}

TEST_F(UIAnimatedGifControlTest, FrameDelaysChangeOnlyForValidValues) {
  UIAnimatedGifControl o;
  o.Initialize(m_hWnd);
  ByteBuffer buf = MakeTestGif("89a", 4, 4, {{0, 0, 4, 4, 1, 10, 0}, {0, 0, 4, 4, 2, 20, 0}});
  ASSERT_TRUE(o.Load(&buf));
  // 4 is one below the lowest delay taken: it is reported and both frames keep theirs.
  o.SetAllFramesDelay(4);
  EXPECT_EQ(o.GetFrameDelay(0), 10);
  EXPECT_EQ(o.GetFrameDelay(1), 20);
  EXPECT_EQ(recordedreports::CountReports(u"The delay integer being passed in MUST be 5 or higher"), 1u);
  o.SetAllFramesDelay(5);
  EXPECT_EQ(o.GetFrameDelay(0), 5);
  EXPECT_EQ(o.GetFrameDelay(1), 5);
  o.SetFrameDelay(1, 7);
  EXPECT_EQ(o.GetFrameDelay(1), 7);
  EXPECT_EQ(o.GetFrameDelay(-1), -1);
  EXPECT_EQ(recordedreports::CountReports(u"The frame integer being passed in MUST be 0 or higher"), 1u);
  // Valid indexes end at the count less one. The -1 for a bad index is the same answer as for a
  // frame without a stored delay.
  EXPECT_EQ(o.GetFrameDelay(o.GetFrameCount()), -1);
  EXPECT_FALSE(o.GetHasTransparentFrame());
  o.SetTransparentColor(1, kcrGifGreen);
  EXPECT_TRUE(o.GetHasTransparentColor(1));
  EXPECT_FALSE(o.GetHasAutoTransparentColor(1));
  EXPECT_EQ(o.GetTransparentColor(1), kcrGifGreen);
  EXPECT_FALSE(o.GetHasTransparentColor(0));
}

TEST_F(UIAnimatedGifControlTest, DisposalsRestoreBackgroundOrPreviousArea) {
  SteppedGifControl o;
  o.Initialize(m_hWnd);
  // Frame 0 covers all in blue; frame 1 (disposal 2) and frame 2 (disposal 3)
  // put a 2 x 2 square at (1, 1) and (2, 2).
  ByteBuffer buf = MakeTestGif("89a", 4, 4,
                               {{0, 0, 4, 4, 3, 10, 1}, {1, 1, 2, 2, 1, 10, 2}, {2, 2, 2, 2, 2, 10, 3}});
  ASSERT_TRUE(o.Load(&buf));
  o.SetBkColor(kcrGifBack);
  // No frame has been rendered yet: setting the colour after the load already fills the work
  // surface.
  EXPECT_EQ(o.WorkPixel(0, 0), kcrGifBack);
  struct Step {
    int iFrame;
    int x, y;
    COLORREF crDrawn, crAfterDisposal;
  } const kSteps[] = {
      {0, 1, 1, kcrGifBlue, kcrGifBlue},
      {1, 1, 1, kcrGifRed, kcrGifBack},
      {2, 3, 3, kcrGifGreen, kcrGifBlue},
  };
  for (const Step& ks : kSteps) {
    SCOPED_TRACE(ks.iFrame);
    ASSERT_EQ(o.CurrentFrame(), ks.iFrame);
    // Render, dispose, advance is the order the steps rely on. Frame 1 turns (1, 1) from blue to
    // red and its disposal leaves the background, not the blue; frame 2 turns (3, 3) green and its
    // disposal brings back frame 0's blue.
    ASSERT_TRUE(o.RenderCurrentFrame());
    EXPECT_EQ(o.WorkPixel(ks.x, ks.y), ks.crDrawn);
    o.DisposeCurrentFrame();
    EXPECT_EQ(o.WorkPixel(ks.x, ks.y), ks.crAfterDisposal);
    o.AdvanceFrame();
  }
  // After the last frame the whole image is cleared before frame 0 again.
  EXPECT_EQ(o.CurrentFrame(), 0);
  EXPECT_EQ(o.WorkPixel(0, 0), kcrGifBack);
  // This pixel was blue after the last disposal, so the background here comes from the step back
  // to frame 0.
  EXPECT_EQ(o.WorkPixel(3, 3), kcrGifBack);
}

TEST_F(UIAnimatedGifControlTest, PaintingFitsTheImageAndStopClearsTheWindow) {
  SteppedGifControl o;
  o.Initialize(m_hWnd);
  // Never played: Stop (true) fills the window with the background colour.
  o.Stop(true);
  HDC hdc = GetDC(m_hWnd);
  EXPECT_EQ(GetPixel(hdc, 70, 30), GetSysColor(COLOR_3DFACE));
  ReleaseDC(m_hWnd, hdc);
  ByteBuffer buf = MakeTestGif("89a", 4, 4, {{0, 0, 4, 4, 1, 10, 0}, {0, 0, 4, 4, 2, 10, 0}});
  ASSERT_TRUE(o.Load(&buf));
  ASSERT_TRUE(o.RenderCurrentFrame());
  // A window twice as wide as high and a square image: 40 x 40 at (0, 0).
  o.SetFit(true);
  o.OnPaint();
  hdc = GetDC(m_hWnd);
  EXPECT_EQ(GetPixel(hdc, 39, 39), kcrGifRed);
  EXPECT_EQ(GetPixel(hdc, 41, 20), GetSysColor(COLOR_3DFACE));
  ReleaseDC(m_hWnd, hdc);
  // Fills the window anew, so that red from the first painting, columns 0 to 39, can't reach the
  // check of column 19.
  o.Stop(true);
  // The 40 pixels left over in the width of 80 are split, so the picture covers columns 20 to 59.
  o.SetCentered(true);
  o.OnPaint();
  hdc = GetDC(m_hWnd);
  EXPECT_EQ(GetPixel(hdc, 19, 20), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(GetPixel(hdc, 20, 20), kcrGifRed);
  EXPECT_EQ(GetPixel(hdc, 59, 39), kcrGifRed);
  EXPECT_EQ(GetPixel(hdc, 60, 20), GetSysColor(COLOR_3DFACE));
  ReleaseDC(m_hWnd, hdc);
}

// ImageMagick's GIFs (an outside encoder) play with their colours and delays.
TEST_F(UIAnimatedGifControlTest, GifsOfAnOutsideEncoderDecode) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  // The process id keeps test runs side by side from sharing a file.
  const std::string kPath = ::testing::TempDir() + "panelkit_anim_" + std::to_string(::getpid()) + ".gif";
  const std::string kCommand =
      "convert -delay 7 -size 6x5 xc:red xc:'#0000ff' xc:'#00ff00' -loop 0 " + kPath + " >/dev/null 2>&1";
  if (std::system(kCommand.c_str()) != 0) GTEST_SKIP() << "ImageMagick makes no GIF here";
  SteppedGifControl o;
  o.Initialize(m_hWnd);
  // The control takes the file by its name on the platform: the host path
  // is the Z: drive's, a rooted name without a drive would be C:'s.
  ASSERT_TRUE(o.Load(CXString(plat::ToWindowsPath(kPath).c_str())));
  std::remove(kPath.c_str());
  ASSERT_EQ(o.GetFrameCount(), 3);
  EXPECT_EQ(o.GetSize().cx, 6);
  EXPECT_EQ(o.GetSize().cy, 5);
  const COLORREF kacr[] = {kcrGifRed, kcrGifBlue, kcrGifGreen};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(o.GetFrameDelay(i), 7);
    ASSERT_TRUE(o.RenderCurrentFrame());
    // The bottom right pixel of the 6 x 5 image, the last one decoded.
    EXPECT_EQ(o.WorkPixel(5, 4), kacr[i]);
    o.DisposeCurrentFrame();
    o.AdvanceFrame();
  }
}

}  // namespace

namespace {

// The library's activity indicator (resource 12001, "BINARY") plays.
TEST(UIAnimatedGifControlResourceTest, TheActivityIndicatorLoadsFromTheLibrary) {
  UIAnimatedGifControl o;
  // The control's virtual table lies in the library (a function's address
  // taken here may be the program's own stub).
  void* pvTable = nullptr;
  // Copies the first pointer of the object, where the platform's C++ ABI keeps the virtual table's
  // address; the module that holds this address is the library.
  std::memcpy(&pvTable, static_cast<const void*>(&o), sizeof pvTable);
  HMODULE hPanelkit = plat::GetModuleOfAddress(pvTable);
  ASSERT_NE(hPanelkit, nullptr);
  HWND hWnd = MakeGifWindow(32, 32);
  o.Initialize(hWnd);
  // The cast does what MAKEINTRESOURCE does: a resource id travels as a pointer whose upper bits
  // are zero.
  ASSERT_TRUE(o.Load(hPanelkit, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(12001)), CXString(u"BINARY")));
  EXPECT_EQ(o.GetFrameCount(), 12);
  EXPECT_EQ(o.GetSize().cx, 32);
  EXPECT_EQ(o.GetFrameDelay(11), 8);
  EXPECT_FALSE(o.Load(hPanelkit, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(12002)), CXString(u"BINARY")));
  // Here the control outlives its window, so it is unloaded before the window goes.
  o.UnLoad(false);
  DestroyWindow(hWnd);
}

}  // namespace
