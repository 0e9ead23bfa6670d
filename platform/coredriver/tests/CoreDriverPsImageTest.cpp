// The core PostScript driver's images: its prolog's image procset and the
// image calls it writes for copied and stretched sources, in the text and
// the binary output protocol, rendered by Ghostscript upright and in their
// colours; sources of formats it does not take write nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CoreDriverGdiPrinter.h"
#include "CoreDriverPs.h"
#include "Forms.h"
#include "PjlPostScriptJob.h"
#include "Spooler.h"

namespace {

class CoreDriverPsImageTest : public coredrivergdi::PrinterFixture {};

// A source surface of rows given top first, each row's bytes as the format
// stores them (padded to 4 bytes).
struct SourceSurface {
  std::vector<BYTE> vBits;
  SURFOBJ oSurface{};
  SourceSurface(LONG cx, LONG cy, ULONG ulFormat, const std::vector<std::vector<BYTE>>& krvRows) {
    const LONG klDelta = 8;
    vBits.assign(static_cast<size_t>(klDelta * cy), 0);
    for (size_t y = 0; y < krvRows.size(); ++y)
      std::copy(krvRows[y].begin(), krvRows[y].end(), vBits.begin() + static_cast<ptrdiff_t>(y) * klDelta);
    oSurface.sizlBitmapCx = cx;
    oSurface.sizlBitmapCy = cy;
    oSurface.pvBits = oSurface.pvScan0 = vBits.data();
    oSurface.lDelta = klDelta;
    oSurface.cjBits = static_cast<ULONG>(vBits.size());
    oSurface.iBitmapFormat = ulFormat;
  }
};

// The RGB of a page pixel (72 dpi, rows from the top).
unsigned PixelAt(const std::vector<unsigned char>& krv, int iWidth, int x, int y) {
  const size_t k = (static_cast<size_t>(y) * static_cast<size_t>(iWidth) + static_cast<size_t>(x)) * 3;
  return unsigned(krv[k]) << 16 | unsigned(krv[k + 1]) << 8 | krv[k + 2];
}

TEST_F(CoreDriverPsImageTest, ImagesRenderUprightInTheirColoursInBothProtocols) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) GTEST_SKIP() << "no Ghostscript";
  AddPrinter(nullptr, u"LPT1:");
  // 2 x 2, blue first: red, green over blue, black.
  SourceSurface oColour(2, 2, 5, {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 0, 0, 0}});
  // 2 x 2 grey: white, black over black, white.
  SourceSurface oGrey(2, 2, 3, {{255, 0}, {0, 255}});
  // 2 x 1 at 1 bit: black, white.
  SourceSurface oMono(2, 1, 1, {{0x40}});
  // 1 x 1 at 32 bits: blue.
  SourceSurface oWide(1, 1, 6, {{255, 0, 0, 0}});
  // 16 bits per pixel: not taken.
  SourceSurface oOther(2, 2, 4, {{1, 2, 3, 4}, {5, 6, 7, 8}});
  for (const bool kfBinary : {false, true}) {
    SCOPED_TRACE(kfBinary ? "binary" : "text");
    DEVMODEW dm = coredrivergdi::A4Devmode();
    CoreDriverPs oCore;
    oCore.SetBinaryProtocol(kfBinary);
    ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, &dm));
    ASSERT_TRUE(oCore.StartDocument(u"Images", nullptr));
    ASSERT_TRUE(oCore.StartPage());
    // At 300 dpi: 72 points into the printable area, 144 points wide.
    EXPECT_TRUE(oCore.StretchImage(&oColour.oSurface, RECTL{300, 300, 900, 900}));
    EXPECT_TRUE(oCore.StretchImage(&oGrey.oSurface, RECTL{300, 1200, 900, 1800}));
    EXPECT_TRUE(oCore.StretchImage(&oMono.oSurface, RECTL{1200, 300, 1800, 600}));
    EXPECT_TRUE(oCore.StretchImage(&oWide.oSurface, RECTL{1200, 1200, 1500, 1500}));
    EXPECT_TRUE(oCore.StretchImage(&oOther.oSurface, RECTL{1200, 1800, 1500, 2100}));
    EXPECT_TRUE(oCore.CopyImage(&oColour.oSurface, RECTL{2000, 2000, 0, 0}));
    ASSERT_TRUE(oCore.SendPage());
    ASSERT_TRUE(oCore.EndDocument());
    std::vector<BYTE> vJob;
    ASSERT_TRUE(plat::ReadJobData(oCore.SpoolJobId(), &vJob));
    const std::string kstrJob(vJob.begin(), vJob.end());
    EXPECT_NE(std::string::npos, kstrJob.find("%%BeginResource: file Pscript_Win_Dib_L2 5.0 0\r\n"));
    size_t nCalls = 0;
    for (size_t pos = kstrJob.find("doNimage\r\n"); pos != std::string::npos; pos = kstrJob.find("doNimage\r\n", pos + 1))
      ++nCalls;
    EXPECT_EQ(5u, nCalls) << "no call for the 16-bit source";
    if (kfBinary) {
      EXPECT_EQ(std::string::npos, kstrJob.find(": 2 2 24 "));
    } else {
      // The printable area starts 50 pixels (12 points) in.
      EXPECT_NE(std::string::npos, kstrJob.find("gsave\r\n: 2 2 24 0 84 614 144 144 0 0 1 0 0 0 doNimage\r\n"));
    }
    const std::vector<unsigned char> kv = pjlpostscriptjob::RenderPixels(
        kstrJob, std::filesystem::path(m_strRoot) / (kfBinary ? "gs-binary" : "gs-text"));
    ASSERT_EQ(595u * 842u * 3u, kv.size());
    struct Probe {
      int x, y;
      unsigned uRgb;
    };
    // Cell centres: the colour image's at 120 and 192 points, the grey one's
    // rows at 336 and 408, the 1-bit image's cells at 336 and 408 across.
    for (const Probe& k : {Probe{120, 120, 0xFF0000}, Probe{192, 120, 0x00FF00}, Probe{120, 192, 0x0000FF},
                           Probe{192, 192, 0x000000}, Probe{120, 336, 0xFFFFFF}, Probe{192, 336, 0x000000},
                           Probe{120, 408, 0x000000}, Probe{192, 408, 0xFFFFFF}, Probe{336, 120, 0x000000},
                           Probe{408, 120, 0xFFFFFF}, Probe{336, 336, 0x0000FF}, Probe{336, 480, 0xFFFFFF}})
      EXPECT_EQ(k.uRgb, PixelAt(kv, 595, k.x, k.y)) << k.x << "," << k.y;
    EXPECT_EQ(S_OK, oCore.DisablePdev());
  }
}

}  // namespace
