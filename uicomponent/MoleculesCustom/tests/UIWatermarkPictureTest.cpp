// The watermark pages' pictures: loading, density and grey, the paper's
// offset limits and the page inside the preview.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "DataModelVocabulary.h"
#include "Gdi.h"
#include "GdiDcState.h"
#include "GdiDeviceCaps.h"
#include "GdiDib.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiSurface.h"
#include "PaperMoleculeHost.h"
#include "PlatformGlobalMemory.h"
#include "PlatformLocaleFormats.h"
#include "PlatformPath.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UIWatermarkMolecule.h"
#include "UiPaint.h"
#include "UiPainting.h"

namespace {

// A packed DIB of the depth with the given pixel bytes per row (padded).
// Colour tables: iColours named in the header, the implied 2^bits when none is.
HGLOBAL WpDib(int iBits, int iWidth, int iHeight, const std::vector<BYTE>& kvRow, int iColours = 0) {
  // Rows are padded to 4 bytes: two 24-bit pixels are 48 bits, (48 + 31) / 32 = 2 words, so 8
  // bytes for 6 bytes of colour.
  const size_t kStride = ((size_t(iWidth) * size_t(iBits) + 31) / 32) * 4;
  const size_t kTable = iColours != 0 ? size_t(iColours) : iBits <= 8 ? size_t(1) << iBits : 0;
  const size_t kOff = sizeof(BITMAPINFOHEADER) + kTable * 4;
  // GHND zeroes the block, so table entries and padding are 0 unless written later. The caller
  // owns the handle and frees it or hands it on.
  HGLOBAL h = GlobalAlloc(GHND, kOff + kStride * size_t(iHeight));
  BYTE* pb = static_cast<BYTE*>(GlobalLock(h));
  auto* p = reinterpret_cast<BITMAPINFOHEADER*>(pb);
  p->biSize = sizeof(BITMAPINFOHEADER);
  p->biWidth = iWidth;
  p->biHeight = iHeight;
  p->biPlanes = 1;
  p->biBitCount = static_cast<WORD>(iBits);
  // The field keeps the 0 when no count was given, although the block has room for the implied
  // table. The eight-bit test depends on that difference.
  p->biClrUsed = static_cast<DWORD>(iColours);
  p->biSizeImage = static_cast<DWORD>(kStride * size_t(iHeight));
  // The same pixel bytes go into each row. The copy stops at the row's length, and a shorter
  // vector leaves the rest of the row at zero.
  for (int y = 0; y < iHeight; ++y) std::memcpy(pb + kOff + kStride * size_t(y), kvRow.data(), std::min(kvRow.size(), kStride));
  GlobalUnlock(h);
  return h;
}

std::vector<BYTE> WpBytes(HGLOBAL h, size_t nOffset, size_t n) {
  const BYTE* pb = static_cast<const BYTE*>(GlobalLock(h));
  // The bytes are copied out before the block is unlocked, so the comparison does not hold a lock.
  // The range asked for must lie inside the block.
  std::vector<BYTE> v(pb + nOffset, pb + nOffset + n);
  GlobalUnlock(h);
  return v;
}

// A watermark molecule on a model with the colour option.
class WpMolecule {
 public:
  WpMolecule() {
    using namespace handlertest;
    m_oModel.Build([](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"kvnd-priv-ui-wm", u"kvnd-priv-ui-watermark-color-options"});
      // Black and white is the default here, so tests that leave the option alone get the grey
      // result from MakePalette.
      NumOptions(r, u"kvnd-priv-ui-watermark-color-options",
                 {DataModelIds::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR,
                  DataModelIds::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_BLACKANDWHITE},
                 DataModelIds::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_BLACKANDWHITE);
    });
    // The record is filled before UIMoleculeData is built on it. The molecule is not initialized
    // or activated, so these tests call its methods directly without a page.
    m_oRecord = UIMoleculeRecord{91, 0, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
    m_apo = std::make_unique<UIWatermarkMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, nullptr, &m_oServices, nullptr, &m_oModel.Model(), nullptr, &m_oModel.Product(),
        m_oModel.Model().GetFeatures(), nullptr});
  }
  UIWatermarkMolecule& M() { return *m_apo; }
  handlertest::HandlerModel& Model() { return m_oModel; }

 private:
  handlertest::HandlerModel m_oModel;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  UIMoleculeRecord m_oRecord{};
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIWatermarkMolecule> m_apo;
};

}  // namespace

TEST(UIWatermarkPictureTest, DensityLightensEveryDepthInColourAndGrey) {
  const struct {
    int iBits;
    std::vector<BYTE> vPixel;
    BOOL fColour;
    int iDensity;
    std::vector<BYTE> vExpected;
  } kaCases[] = {
      {32, {255, 255, 255, 255, 0, 0, 0, 0}, FALSE, 50, {255, 255, 255, 255, 127, 127, 127, 127}},
      {32, {0, 0, 200, 0}, TRUE, 50, {127, 127, 227, 127}},
      {32, {0, 0, 200, 0}, TRUE, 100, {0, 0, 200, 0}},           // colour at full density: unchanged
      {32, {0, 0, 160, 0}, FALSE, 100, {50, 50, 50, 50}},        // grey of red: 5 x 160 / 16
      {24, {0, 0, 0, 255, 255, 255}, FALSE, 50, {127, 127, 127, 255, 255, 255}},
      {16, {0x00, 0x7C}, FALSE, 100, {0x29, 0x25}},              // R 31: grey 9 in every channel
      {16, {0x00, 0x00}, TRUE, 0, {0xFF, 0x7F}},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iBits << " " << k.fColour << " " << k.iDensity);
    // The width follows from the number of bytes: 6 bytes at 24 bits are 2 pixels, 2 bytes at 16
    // bits are 1.
    const int kiWidth = static_cast<int>(k.vPixel.size()) * 8 / k.iBits;
    HGLOBAL h = WpDib(k.iBits, kiWidth, 2, k.vPixel);
    if (k.iBits == 32) UIWatermarkMolecule::Change32bppDensity(h, k.fColour, k.iDensity);
    if (k.iBits == 24) UIWatermarkMolecule::Change24bppDensity(h, k.fColour, k.iDensity);
    if (k.iBits == 16) UIWatermarkMolecule::Change16bppDensity(h, k.fColour, k.iDensity);
    EXPECT_EQ(WpBytes(h, sizeof(BITMAPINFOHEADER), k.vExpected.size()), k.vExpected);
    // The second row begins after the padding, at byte 8 for the 24-bit case with its 6 colour
    // bytes. A walk that ignored the padding would pass on the first row and fail here.
    const size_t kStride = ((size_t(kiWidth) * size_t(k.iBits) + 31) / 32) * 4;
    EXPECT_EQ(WpBytes(h, sizeof(BITMAPINFOHEADER) + kStride, k.vExpected.size()), k.vExpected);  // the second row too
    GlobalFree(h);
  }
  EXPECT_EQ(UIWatermarkMolecule::densityOf(0, 50), 127);
  EXPECT_EQ(UIWatermarkMolecule::greyOf(255, 255, 255), 255);
}

TEST(UIWatermarkPictureTest, ADibWhoseHeaderDoesNotFitItsBlockIsLeftAlone) {
  HGLOBAL h = WpDib(32, 2, 2, {0, 0, 0, 0, 0, 0, 0, 0});
  BITMAPINFOHEADER* p = static_cast<BITMAPINFOHEADER*>(GlobalLock(h));
  // At 8 bytes a row the header now claims 8000 bytes of pixels where the block was allocated for
  // 16.
  p->biHeight = 1000;  // far more rows than the block holds
  GlobalUnlock(h);
  UIWatermarkMolecule::Change32bppDensity(h, FALSE, 10);
  // Black at density 10 would have become 229, so the zeros show that no pixel was touched, not
  // even those inside the block.
  EXPECT_EQ(WpBytes(h, sizeof(BITMAPINFOHEADER), 4), (std::vector<BYTE>{0, 0, 0, 0}));
  GlobalFree(h);
  UIWatermarkMolecule::Change32bppDensity(nullptr, FALSE, 10);  // reported, nothing else
}

TEST(UIWatermarkPictureTest, LetterPaperGivesItsOffsetLimitsAndThePageKeepsItsProportions) {
  WpMolecule o;
  // Paper edges are in tenths of a millimetre, the limits in whole millimetres. 139 agrees with
  // half of 11 inches: 5.5 x 25.4 = 139.7, truncated.
  o.M().setPaper(2159, 2794);
  EXPECT_EQ(o.M().getXMax(), 106);
  EXPECT_EQ(o.M().getYMax(), 139);
  // The control is 205 pixels square and the page's longer edge gets 200 of them. Upright letter
  // is then 200 high and about 154 wide; landscape has its 200 across.
  const RECT krcControl{10, 10, 215, 215};
  const RECT krcUpright = UIWatermarkMolecule::pageRectangle(krcControl, 2159, 2794);
  EXPECT_EQ(krcUpright.bottom - krcUpright.top, 200);
  EXPECT_NEAR(static_cast<double>(krcUpright.right - krcUpright.left), 200 * 2159.0 / 2794.0, 2.0);
  const RECT krcLandscape = UIWatermarkMolecule::pageRectangle(krcControl, 2794, 2159);
  EXPECT_EQ(krcLandscape.right - krcLandscape.left, 200);
  // A paper without length leaves the rectangle unscaled.
  const RECT krcZero = UIWatermarkMolecule::pageRectangle(krcControl, 2159, 0);
  EXPECT_EQ(krcZero.right, 210);
  EXPECT_EQ(krcZero.bottom, 210);
}

TEST(UIWatermarkPictureTest, APictureFileLoadsAs32BitsAndGreyPicturesGetAnAdjustedCopy) {
  WpMolecule o;
  const std::string kstrHost = plat::ToHostPath(u"C:\\Pictures\\wm.bmp");
  std::filesystem::create_directories(std::filesystem::path(kstrHost).parent_path());
  {
    // A 2 x 1 24-bit BMP: black then white.
    std::vector<BYTE> v(54 + 8, 0);
    v[0] = 'B';
    v[1] = 'M';
    v[2] = static_cast<BYTE>(v.size());
    v[10] = 54;
    v[14] = 40;
    v[18] = 2;
    v[22] = 1;
    v[26] = 1;
    v[28] = 24;
    // Bytes 54 to 56 are the first pixel and stay black; 57 to 59 are the second and turn white.
    for (int i = 57; i < 60; ++i) v[size_t(i)] = 255;
    std::ofstream(kstrHost, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  }
  o.M().values().csPicturePath = CXString(u"C:\\Pictures\\wm.bmp");
  ASSERT_TRUE(o.M().LoadDIB());
  const auto* kp = static_cast<const BITMAPINFOHEADER*>(GlobalLock(o.M().sourceDib()));
  // The 24-bit file is held as 32 bits per pixel, so the density step for that depth applies to
  // it.
  EXPECT_EQ(kp->biBitCount, 32);
  EXPECT_EQ(kp->biWidth, 2);
  EXPECT_EQ(kp->biClrUsed, 0u);
  GlobalUnlock(o.M().sourceDib());
  o.M().values().iDensity = 50;
  ASSERT_TRUE(o.M().MakePalette());
  ASSERT_NE(o.M().adjustedDib(), nullptr);
  // Black at half density becomes 127 in all four bytes and white stays, in a copy made beside the
  // source.
  EXPECT_EQ(WpBytes(o.M().adjustedDib(), sizeof(BITMAPINFOHEADER), 8), (std::vector<BYTE>{127, 127, 127, 127, 255, 255, 255, 255}));
  // A colour printer previewing in colour at full density draws the source.
  o.Model().SetOptionNum(u"kvnd-priv-ui-watermark-color-options",
                         DataModelIds::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR);
  o.M().setColourFlags(true, true);
  o.M().values().iDensity = 100;
  o.M().MakePalette();
  // The adjusted copy from the grey pass must be gone as well; if it stayed, the preview would go
  // on drawing the grey picture in place of the source.
  EXPECT_EQ(o.M().adjustedDib(), nullptr);
  // Bytes that are no picture load nothing.
  std::ofstream(kstrHost, std::ios::binary) << "not a picture";
  // A failed load also drops the picture held before, so neither isLoaded nor MakePalette can
  // answer for the old one.
  EXPECT_FALSE(o.M().LoadDIB());
  EXPECT_FALSE(o.M().isLoaded());
  EXPECT_FALSE(o.M().MakePalette());
}

TEST(UIWatermarkPictureTest, EightBitPicturesWithoutAColourTableGetTheImpliedOne) {
  WpMolecule o;
  HGLOBAL hImplied = WpDib(8, 4, 1, {0, 1, 2, 255});
  // The block is 40 bytes of header, 1024 of table and 4 of pixels, although biClrUsed is 0. A
  // reader that took the 0 for "no table" would look for the pixels 1024 bytes too early.
  ASSERT_EQ(GlobalSize(hImplied), sizeof(BITMAPINFOHEADER) + 256 * 4 + 4);
  ASSERT_TRUE(o.M().adoptSourceDib(hImplied));
  o.M().values().iDensity = 50;
  ASSERT_TRUE(o.M().MakePalette());
  EXPECT_NE(o.M().palette(), nullptr);
  // The adjusted header holds the colour table and no pixels: for 8 bits, density changes the
  // table entries and the pixel indexes need no change.
  EXPECT_EQ(GlobalSize(o.M().headerCopy()), sizeof(BITMAPINFOHEADER) + 256 * 4);
  // Entry 0 (black) at half density in grey, entry 255 (white) stays.
  EXPECT_EQ(WpBytes(o.M().headerCopy(), sizeof(BITMAPINFOHEADER), 3), (std::vector<BYTE>{127, 127, 127}));
  // The table in the block is all zeros, so this white cannot come from it; the molecule supplies
  // the implied colours itself.
  EXPECT_EQ(WpBytes(o.M().headerCopy(), sizeof(BITMAPINFOHEADER) + 255 * 4, 3), (std::vector<BYTE>{255, 255, 255}));
  // A header that promises more than its block holds is no picture.
  HGLOBAL h = WpDib(8, 4, 1, {0, 1, 2, 255}, 16);
  // The block has room for 16 entries. 200 would take 800 bytes, far past its end, so the picture
  // is refused, and the one adopted before does not stay in use either.
  static_cast<BITMAPINFOHEADER*>(GlobalLock(h))->biClrUsed = 200;
  GlobalUnlock(h);
  EXPECT_FALSE(o.M().adoptSourceDib(h));
  EXPECT_FALSE(o.M().MakePalette());
}

TEST(UIWatermarkPictureTest, FontSizesPicturesAndUnitsFollowTheirRules) {
  // The font dialog counts in tenths of a point: 400 is 40 points. 40000 would be 4000 and is held
  // at 3000, and a negative size becomes 0.
  EXPECT_EQ(UIWatermarkMolecule::pointSizeFromDialog(400), 40);
  EXPECT_EQ(UIWatermarkMolecule::pointSizeFromDialog(40000), 3000);
  EXPECT_EQ(UIWatermarkMolecule::pointSizeFromDialog(-5), 0);
  const struct {
    int iWidth, iHeight, iPpm, iScale;
  } kaCases[] = {{2000, 1000, 10000, 103}, {1000, 2000, 10000, 135}, {1, 1, 10000, 1000}, {2000, 1000, 0, 103}};
  for (const auto& k : kaCases) {
    BITMAPINFOHEADER o{};
    o.biWidth = k.iWidth;
    o.biHeight = k.iHeight;
    o.biXPelsPerMeter = o.biYPelsPerMeter = k.iPpm;
    EXPECT_EQ(UIWatermarkMolecule::fitScale(o, 2159, 2794), k.iScale) << k.iWidth << " " << k.iHeight;
  }
  // Both conversions cut off, so a trip there and back loses a little: 100 mm is 39.37 tenths,
  // kept as 39, and that is 99.06 mm, kept as 99. Negative values are cut towards zero, which
  // keeps both directions alike.
  EXPECT_EQ(UIWatermarkMolecule::inchTenthsFromMillimetres(100), 39);
  EXPECT_EQ(UIWatermarkMolecule::millimetresFromInchTenths(39), 99);
  EXPECT_EQ(UIWatermarkMolecule::inchTenthsFromMillimetres(-100), -39);
}

TEST(UIWatermarkPictureTest, TimeStampsJoinTheirPartsByFormat) {
  // The parts are passed in ready made, so the cases test the joining and not the machine's clock
  // or formats. A code outside the list, such as 9, gives the full stamp of 7.
  const CXString kcsDate(u"12/20/2026"), kcsTime(u"9:41:00 AM"), kcsDay(u"Sun"), kcsZone(u"CET"), kcsNone;
  const struct {
    int iCode;
    const CXString* pZone;
    const char16_t* pszStamp;
  } kaCases[] = {
      {0, &kcsZone, u"12/20/2026 9:41:00 AM"},
      {1, &kcsZone, u"12/20/2026"},
      {2, &kcsZone, u"9:41:00 AM"},
      {3, &kcsZone, u"Sun 12/20/2026 9:41:00 AM"},
      {4, &kcsZone, u"Sun 12/20/2026"},
      {5, &kcsZone, u"12/20/2026 9:41:00 AM CET"},
      {6, &kcsZone, u"9:41:00 AM CET"},
      {7, &kcsZone, u"Sun 12/20/2026 9:41:00 AM CET"},
      {6, &kcsNone, u"9:41:00 AM "},  // the last part stays
      {9, &kcsZone, u"Sun 12/20/2026 9:41:00 AM CET"},
  };
  for (const auto& k : kaCases) {
    const CXString kcs = UIWatermarkMolecule::timeStampText(k.iCode, kcsDate, kcsTime, kcsDay, *k.pZone);
    // The length is passed along so that the blank at the end of the case without a zone name
    // counts in the comparison.
    EXPECT_EQ(std::u16string(kcs.GetLpcwstr(), kcs.GetLength()), k.pszStamp) << k.iCode;
  }
  // Now, in the test zone: the time, a blank and the zone's name.
  plat::SetTimeZoneForTesting(u"Europe/Berlin");
  const CXString kcsNow = UIWatermarkMolecule::currentTimeStampText(6);
  // The zone is reset before the first ASSERT, so a failure below cannot leave Berlin time set for
  // the tests that follow.
  plat::SetTimeZoneForTesting(nullptr);
  const std::u16string kstrNow(kcsNow.GetLpcwstr(), kcsNow.GetLength());
  ASSERT_NE(kstrNow.rfind(u' '), std::u16string::npos);
  // Something must follow the last blank, so an empty zone name would fail here.
  EXPECT_GT(kstrNow.size() - kstrNow.rfind(u' '), 1u);
}

TEST(UIWatermarkPictureTest, AlignmentFillsTheEdgesAskedFor) {
  const struct {
    int iEdge;
    UIWatermarkMolecule::JustificationRecord oExpected;
  } kaCases[] = {
      {0, {-80, 80, 133, -133, 0}},
      {1, {-1, -1, 133, -1, 1}},
      {2, {-1, -1, -1, -133, 2}},
      {3, {-80, -1, -1, -1, 3}},
      {4, {-1, 80, -1, -1, 4}},
  };
  for (const auto& k : kaCases) {
    // Fields start at -1, so one that was not asked for stays -1. Edge 0 fills all four; 1 is the
    // top, 2 the bottom, 3 the left, 4 the right.
    UIWatermarkMolecule::JustificationRecord r{-1, -1, -1, -1, k.iEdge};
    // The text is 200 x 40 hundredths of an inch and its centre is placed. The left limit of -106
    // mm is -417 hundredths; adding half the width gives -317, x 0.254 = -80.5, cut to -80. The
    // top is (547 - 20) x 0.254 = 133.9, cut to 133.
    UIWatermarkMolecule::justifyText(200, 40, 0, -106, 106, -139, 139, r);
    EXPECT_EQ(r.iLeft, k.oExpected.iLeft) << k.iEdge;
    EXPECT_EQ(r.iRight, k.oExpected.iRight) << k.iEdge;
    EXPECT_EQ(r.iTop, k.oExpected.iTop) << k.iEdge;
    EXPECT_EQ(r.iBottom, k.oExpected.iBottom) << k.iEdge;
  }
  // At 90 degrees the text's height runs across.
  UIWatermarkMolecule::JustificationRecord r{0, 0, 0, 0, 0};
  UIWatermarkMolecule::justifyText(200, 40, 900, -106, 106, -139, 139, r);
  // Turned by 900 tenths of a degree, the text has half its width, 100, counted against the top
  // and half its height, 20, against the left.
  EXPECT_EQ(r.iTop, static_cast<int>((547 - 100) * 0.254));
  EXPECT_EQ(r.iLeft, static_cast<int>((-417 + 20) * 0.254));
  UIWatermarkMolecule::JustificationRecord p{0, 0, 0, 0, 0};
  UIWatermarkMolecule::justifyPicture(2000, 1000, 100, -106, 106, -139, 139, p);
  EXPECT_EQ(p.iTop, -5 - 2 + 139);
  EXPECT_EQ(p.iRight, 106 - 9 - 10);
}

TEST(UIWatermarkPictureTest, ADragOnThePreviewMovesTheWatermarkWithinTheLimits) {
  // The pixels dragged are scaled by the paper: 10 x 2159 / 200 = 107.95 tenths of a millimetre,
  // so 10 mm. That is added to the offset at the start and held within the limit on both sides.
  EXPECT_EQ(UIWatermarkMolecule::draggedOffset(0, 10, 2159, 200, 106), 10);
  EXPECT_EQ(UIWatermarkMolecule::draggedOffset(100, 10, 2159, 200, 106), 106);
  EXPECT_EQ(UIWatermarkMolecule::draggedOffset(0, -300, 2159, 200, 106), -106);
  WpMolecule o;
  o.M().setPaper(2159, 2794);
  // The rectangle gives the scale for the drag: 200 pixels across stand for 2159 tenths of a
  // millimetre, 259 down for 2794.
  o.M().setPageRectangle(RECT{10, 10, 210, 269});
  auto mouse = [&o](UINT u, int x, int y) {
    _UIWindowsMessage m{};
    m.message = u;
    m.lParam = MAKELPARAM(x, y);
    return o.M().handleMessage(m);
  };
  // The move message counts as handled without a drag, but the offsets change just between 0x87D0,
  // which starts one, and 0x87D1, which ends it.
  EXPECT_TRUE(mouse(0x87D2, 50, 50));  // no drag yet: nothing moves
  EXPECT_EQ(o.M().values().iXOffset, 0);
  EXPECT_TRUE(mouse(0x87D0, 50, 50));
  EXPECT_TRUE(o.M().isDragging());
  EXPECT_TRUE(mouse(0x87D2, 60, 40));
  EXPECT_EQ(o.M().values().iXOffset, 10);
  // The pointer went up by 10 pixels and the offset grew: upward is positive, against the
  // direction of the window's y.
  EXPECT_EQ(o.M().values().iYOffset, 10);
  EXPECT_TRUE(mouse(0x87D2, 300, 40));
  EXPECT_EQ(o.M().values().iXOffset, 106);
  EXPECT_TRUE(mouse(0x87D1, 300, 40));
  EXPECT_FALSE(o.M().isDragging());
}

TEST(UIWatermarkPictureTest, TextWatermarksFillTheirTurnedOutlineInTheDensitysGrey) {
  WpMolecule o;
  o.M().setPaper(2159, 2794);
  o.M().values().lf.lfHeight = -40;
  // The angle is in tenths of a degree, so 450 is the 45 degrees checked on the outline below.
  o.M().values().lf.lfEscapement = 450;
  o.M().values().iDensity = 50;
  o.M().values().crColor = RGB(0, 0, 0);
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP hbm = CreateCompatibleBitmap(hdc, 900, 1100);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  const RECT krcAll{0, 0, 900, 1100};
  HBRUSH hWhite = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(hdc, &krcAll, hWhite);
  DeleteObject(hWhite);
  ASSERT_TRUE(o.M().drawTextWatermark(hdc, R2_COPYPEN, CXString(u"DRAFT")));
  const std::vector<GdiPathRecord> kv = plat::GetPathRecordsForTesting(hdc);
  ASSERT_FALSE(kv.empty());
  EXPECT_EQ(kv.back().iKind, 2);
  // Black at density 50 is filled with 127 grey, the same lightening that the pictures get.
  EXPECT_EQ(kv.back().crBrush, RGB(127, 127, 127));
  // Turned 45 degrees: the outline climbs to the right around the page's centre.
  double dMinX = 1e9, dMaxX = -1e9, dYAtMinX = 0, dYAtMaxX = 0;
  // The leftmost and rightmost points of the outline are enough to read off its slope and its
  // middle.
  for (const GdiPathPoint& k : kv.back().vPoints) {
    if (k.x < dMinX) dMinX = k.x, dYAtMinX = k.y;
    if (k.x > dMaxX) dMaxX = k.x, dYAtMaxX = k.y;
  }
  // Device y grows downwards, so a larger y at the left end means the text starts low and climbs
  // to the right.
  EXPECT_GT(dYAtMinX, dYAtMaxX);
  const int kiDpi = GetDeviceCaps(hdc, LOGPIXELSY);
  // 2159 / 254 is the width in inches, 8.5; times the resolution and halved it is the middle of
  // the page in pixels, 408 at 96 dots per inch.
  EXPECT_NEAR((dMinX + dMaxX) / 2, 2159 / 254.0 * kiDpi / 2, 30.0);
  // The picture of the preview page, for a look.
  BITMAPINFO oInfo{};
  oInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  oInfo.bmiHeader.biWidth = 900;
  // A negative height asks for rows from the top down, so the first row of vRows is the top of the
  // page.
  oInfo.bmiHeader.biHeight = -1100;
  oInfo.bmiHeader.biPlanes = 1;
  oInfo.bmiHeader.biBitCount = 32;
  std::vector<BYTE> vRows(900 * 1100 * 4);
  // GetDIBits wants the bitmap out of any context, so it is deselected before its rows are read.
  SelectObject(hdc, hOld);
  ASSERT_EQ(GetDIBits(hdc, hbm, 0, 1100, vRows.data(), &oInfo, DIB_RGB_COLORS), 1100);
  std::shared_ptr<GdiSurface> sp = GdiSurface::Create(900, 1100, false);
  ASSERT_TRUE(sp);
  std::memcpy(sp->Bits(), vRows.data(), vRows.size());
  EXPECT_EQ(sp->GetPixel(5, 5), RGB(255, 255, 255));
  size_t nGrey = 0;
  // One byte of each 4-byte pixel is enough, as the filled text has the same value in all its
  // channels.
  for (size_t i = 0; i < vRows.size(); i += 4) nGrey += vRows[i] == 127 ? 1 : 0;
  EXPECT_GT(nGrey, 1000u);
  const std::string kstrPng = "watermark-preview-45.png";
  EXPECT_TRUE(sp->WritePng(kstrPng.c_str()));
  hOld = SelectObject(hdc, hbm);
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
}

TEST(UIWatermarkPictureTest, ATimeStampWithoutANameTakesItsFormatsLabel) {
  WpMolecule o;
  o.M().updateTimeStampPreview();
  EXPECT_EQ(std::u16string(o.M().values().csTimeStampName.GetLpcwstr()), u"Date and Time");
  EXPECT_FALSE(o.M().values().csText.IsEmpty());
  o.M().values().csTimeStampName = CXString(u"Mine");
  // A name that is already there survives the second update; the format's label just fills an
  // empty one.
  o.M().updateTimeStampPreview();
  EXPECT_EQ(std::u16string(o.M().values().csTimeStampName.GetLpcwstr()), u"Mine");
}

namespace {

// The watermark's page size in the model, with the real page-size dictionary.
struct WpPaperPage {
  explicit WpPaperPage(std::vector<int> viSizes)
      : oHost([viSizes](SourceDataIntegratorInterfaces& ro) {
          papertest::Supported(ro, u"", {u"kvnd-watermark-col"});
          papertest::Supported(ro, u"kvnd-watermark-col", {u"media-col"});
          papertest::Supported(ro, u"kvnd-watermark-col/media-col", {u"kvnd-media-size-option"});
          papertest::NumOptions(ro, u"kvnd-watermark-col/media-col/kvnd-media-size-option", viSizes,
                                DataModelIds::VAL_UNSPECIFIED);
        }) {
    // The data and the molecule are made in the body because both need the finished host. oHost is
    // declared first and so outlives the molecule that uses its model and window.
    oData = std::make_unique<UIMoleculeData>(&oRecord);
    apo = std::make_unique<UIWatermarkMolecule>(oHost.Init(*oData));
    apo->initialize(oHost.Window(), nullptr, nullptr, nullptr);
  }
  int Size() { return oHost.M().Option(u"kvnd-watermark-col/media-col/kvnd-media-size-option"); }
  void SetSize(int i) { oHost.M().SetOptionNum(u"kvnd-watermark-col/media-col/kvnd-media-size-option", i); }
  papertest::PaperHost oHost;
  UIMoleculeRecord oRecord{91, 0, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  std::unique_ptr<UIMoleculeData> oData;
  std::unique_ptr<UIWatermarkMolecule> apo;
};

TEST(UIWatermarkPictureTest, ThePaperComesFromTheModelAndTheOffsetsKeepTheirShareOfANewPaper) {
  WpPaperPage o({5001, 6430, 6436, 6732});
  UIWatermarkMolecule& r = *o.apo;
  // A watermark not yet stored: letter is found, written and its limits taken.
  r.updatePaperSize();
  EXPECT_TRUE(r.isPaperMatched());
  EXPECT_EQ(o.Size(), 6430);
  EXPECT_EQ(r.getXMax(), 106);
  EXPECT_EQ(r.getYMax(), 139);
  EXPECT_EQ(r.getOffsetPaperWidth(), 850);
  // A4 chosen: its limits; offsets at the edge of letter go to the edge of A4.
  r.values().iXOffset = 106;
  r.values().iYOffset = -53;
  o.SetSize(6436);
  r.updatePaperSize();
  EXPECT_EQ(o.Size(), 6436);
  EXPECT_EQ(r.getXMax(), 104);
  EXPECT_EQ(r.getYMax(), 147);
  // updatePaperSize takes over the new limits but the offsets wait for this call. Afterwards the
  // paper they belong to is the current one, so its width matches the paper's.
  r.rescaleOffsets();
  EXPECT_EQ(r.values().iXOffset, 104);
  EXPECT_EQ(r.values().iYOffset, -56) << "-38 % of the half-length";
  EXPECT_EQ(r.getOffsetPaperWidth(), r.values().iPaperWidthHundredths);
  // Mixed sizes preview as letter and stay in the model; landscape swaps the edges.
  o.SetSize(6732);
  r.values().iPortrait = 0;
  r.updatePaperSize();
  EXPECT_EQ(o.Size(), 6732);
  EXPECT_EQ(r.values().iPaperWidth, 2794);
  EXPECT_EQ(r.values().iPaperLength, 2159);
}

TEST(UIWatermarkPictureTest, AStoredPaperTheWatermarkSizesLackBecomesLetter) {
  WpPaperPage o({5001, 6430});
  UIWatermarkMolecule& r = *o.apo;
  r.setStored(true);
  r.values().iPaperWidth = 2100;
  r.values().iPaperLength = 2970;
  int iValue = 5001;
  // The argument works both ways: it brings in 5001 and takes back the size found. 2100 x 2970 is
  // A4, which this page's list of sizes does not have, so letter is returned and still counts as a
  // match.
  r.findPaperSizeValue(iValue);
  EXPECT_EQ(iValue, 6430) << "A4 matched, but not offered";
  EXPECT_TRUE(r.isPaperMatched());
}

TEST(UIWatermarkPictureTest, ThePicturePreviewPaintsAWhitePageWithItsShadowIntoTheDialog) {
  WpPaperPage o({5001, 6430});
  UIWatermarkMolecule& r = *o.apo;
  // The page rectangle is 100 x 130 pixels, with its corner at 20, 20 of the dialog.
  r.setPageRectangle(RECT{20, 20, 120, 150});
  r.updatePicturePreview();
  HDC hdc = GetDC(o.oHost.Window());
  EXPECT_EQ(GetPixel(hdc, 60, 80), RGB(255, 255, 255));
  // The shadow lies inside the page rectangle: the pixel at 118, 148 is two short of its right and
  // bottom edges.
  EXPECT_EQ(GetPixel(hdc, 20 + 100 - 2, 20 + 130 - 2), GetSysColor(COLOR_BTNSHADOW)) << "the shadow at the page's corner";
  ReleaseDC(o.oHost.Window(), hdc);
}

}  // namespace
