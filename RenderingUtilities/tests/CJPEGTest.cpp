// The JPEG wrapper: the temporary file's record and privacy, and JPEG
// streams that Ghostscript and djpeg decode close to the source.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <vector>

#include "CJPEG.h"
#include "CWmUtil.h"
#include "DrawkitPeers.h"
#include "PlatformPath.h"

using drawkittest::Bytes;

namespace {

// A smooth picture: gradients and a circle, the kind JPEG keeps well.
Bytes TestImage(int width, int height, int components) {
  // Samples are interleaved by pixel, so the sample at x, y, c sits at (y * width + x) *
  // components + c. The cast to size_t comes first so that the product is formed in that type, not
  // in int.
  Bytes out(static_cast<size_t>(width) * height * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = x - width / 2.0, dy = y - height / 2.0;
      // The circle is centred on the picture and its radius is a quarter of the width. In the 2048
      // x 1 picture it is therefore a run of about 1024 samples per component, with an edge at
      // both ends.
      const bool inside = dx * dx + dy * dy < (width / 4.0) * (width / 4.0);
      for (int c = 0; c < components; ++c) {
        const int v = inside ? 200 : x * 200 / width + c * y * 50 / height;
        out[(static_cast<size_t>(y) * width + x) * components + c] = static_cast<unsigned char>(v);
      }
    }
  }
  return out;
}

// Feeds the picture to JPEGEncoder row by row and returns a copy of the stream, or an empty one on
// failure. The last result goes to plResult, so a caller can tell a refusal (-1) from a finished
// stream (above 0).
Bytes Encode(CWmUtil& roUtil, const Bytes& krImage, int width, int height, int components, LONG* plResult) {
  BYTE* pOut = nullptr;
  ULONG ulLen = 0;
  LONG lResult = 0;
  Bytes row(static_cast<size_t>(width) * components);
  for (int y = 1; y <= height; ++y) {
    // Rows are numbered from 1, so row y starts at byte (y - 1) * row.size(). With 120 RGB pixels
    // a row is 360 bytes, and row 2 covers bytes 360 to 719.
    std::copy(krImage.begin() + static_cast<std::ptrdiff_t>(row.size()) * (y - 1),
              krImage.begin() + static_cast<std::ptrdiff_t>(row.size()) * y, row.begin());
    lResult = roUtil.JPEGEncoder(pOut, row.data(), &ulLen, width, height, y);
    // Before the last row a result of 0 means "go on"; another value ends the loop at once. The
    // last row's result is kept whatever it is, because that call finishes the stream.
    if (y < height && lResult != 0) break;
  }
  *plResult = lResult;
  Bytes stream;
  // The bytes are copied out first, since the buffer that the encoder handed back through pOut is
  // released here with delete[]. If no buffer was set, pOut is still null and delete[] does
  // nothing.
  if (lResult > 0 && pOut != nullptr) stream.assign(pOut, pOut + ulLen);
  delete[] pOut;
  return stream;
}

}  // namespace

TEST(CJPEGTest, TempFileIsPrivateAndKeepsItsOwnLength) {
  CJPEG oJpeg;
  _T_TEMPFILE* lpTempFile = &oJpeg.m_oTempFile;
  EXPECT_EQ(oJpeg.TempFileStatus(), -1);
  ASSERT_TRUE(oJpeg.TempFileOpen());
  ASSERT_EQ(oJpeg.TempFileStatus(), 1);
  // The path is saved while the record still holds the name. TempFileCloseAndDelete clears
  // szFileName, and the later check that the file is gone needs the path.
  const std::string kHost = plat::ToHostPath(lpTempFile->szFileName);
  struct stat st {};
  // lstat does not follow a symbolic link, so a link put in the file's place would fail the
  // S_ISREG check even if it led to a regular file.
  ASSERT_EQ(lstat(kHost.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const BYTE abData[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(tempFile_write(lpTempFile, abData, 5), 5u);
  EXPECT_EQ(lpTempFile->dwWritten, 5u);
  EXPECT_EQ(tempFile_seekSet(lpTempFile, 5), 5);  // the end itself
  EXPECT_EQ(tempFile_seekSet(lpTempFile, 1), 1);
  BYTE abRead[3] = {};
  // Reading starts at offset 1, where the last seek left the file, so the three bytes are 2, 3 and
  // 4.
  EXPECT_EQ(oJpeg.ReadFile(abRead, 3), 3u);
  EXPECT_EQ(abRead[0], 2);
  EXPECT_EQ(abRead[2], 4);
  EXPECT_EQ(oJpeg.TempFileReset(), 1);
  EXPECT_EQ(lpTempFile->dwWritten, 0u);
  oJpeg.TempFileCloseAndDelete();
  EXPECT_NE(lstat(kHost.c_str(), &st), 0);
  EXPECT_EQ(lpTempFile->hFile, INVALID_HANDLE_VALUE);
  EXPECT_EQ(lpTempFile->szFileName[0], 0);
  // A record never opened: nothing to delete, an initialised record after.
  CJPEG oNever;
  oNever.TempFileCloseAndDelete();
  EXPECT_EQ(oNever.m_oTempFile.bOpen, 0);
  EXPECT_EQ(oNever.TempFileStatus(), -1);
  // A write to a record without an open file reports -1 converted to DWORD, which cannot be
  // mistaken for a short write of 0 to 5 bytes.
  EXPECT_EQ(tempFile_write(&oNever.m_oTempFile, abData, 5), static_cast<DWORD>(-1));
}

// With a height of 1 the first row is also the last, so a single JPEGEncoder call has to start the
// image, compress the row and finish the stream.
TEST(CJPEGTest, OneRowImageCompressesOnItsOnlyCall) {
  CWmUtil oUtil(1, 0);
  const Bytes kImage = TestImage(2048, 1, 3);
  LONG lResult = 0;
  const Bytes kStream = Encode(oUtil, kImage, 2048, 1, 3, &lResult);
  ASSERT_GT(lResult, 0);
  ASSERT_GE(kStream.size(), 4u);
  // A JPEG stream begins with the marker FF D8 and ends with FF D9. The end marker shows that the
  // stream was finished and that the reported length stops exactly there.
  EXPECT_EQ(kStream[0], 0xFF);
  EXPECT_EQ(kStream[1], 0xD8);
  EXPECT_EQ(kStream[kStream.size() - 2], 0xFF);
  EXPECT_EQ(kStream[kStream.size() - 1], 0xD9);
}

TEST(CJPEGTest, StreamNotSmallerThanTheImageIsRefused) {
  // A 2 x 2 grey image: the headers alone outweigh its 4 bytes.
  CWmUtil oUtil;
  const Bytes kImage(4, 128);
  LONG lResult = 0;
  EXPECT_TRUE(Encode(oUtil, kImage, 2, 2, 1, &lResult).empty());
  EXPECT_EQ(lResult, -1);
  // A row out of order is refused without an image under way.
  BYTE* pOut = nullptr;
  // The length starts at 7 so that the 0 expected below proves that the refused call cleared it.
  ULONG ulLen = 7;
  Bytes row(2, 0);
  EXPECT_EQ(oUtil.JPEGEncoder(pOut, row.data(), &ulLen, 2, 2, 2), -1);
  EXPECT_EQ(ulLen, 0u);
}

TEST(CJPEGTest, DecodersSeeTheSourceAtQuality95) {
  DRAWKIT_REQUIRE_PEER(drawkittest::kszGs);
  DRAWKIT_REQUIRE_PEER(drawkittest::kszDjpeg);
  struct Case {
    const char* name;
    int components;
    int dctMethod;
  };
  const Case kCases[] = {{"RGB, float DCT", 3, 2}, {"grey, integer DCT", 1, 0}, {"RGB, fast DCT", 3, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The first constructor argument has to agree with the component count of the rows: 1 for RGB,
    // 0 for grey.
    CWmUtil oUtil(c.components == 3 ? 1 : 0, 0);
    oUtil.SetJpegDCTMethod(c.dctMethod);
    const int kWidth = 120, kHeight = 80;
    const Bytes kImage = TestImage(kWidth, kHeight, c.components);
    LONG lResult = 0;
    const Bytes kStream = Encode(oUtil, kImage, kWidth, kHeight, c.components, &lResult);
    ASSERT_GT(lResult, 0);
    Bytes djpeg, gs;
    ASSERT_TRUE(drawkittest::DjpegDecode(kStream, &djpeg));
    // JPEG loses detail, so the pictures are compared by signal-to-noise ratio. With a peak of
    // 255, 30 dB corresponds to a mean squared error of about 65, or roughly 8 levels per sample.
    EXPECT_GE(drawkittest::Psnr(djpeg, kImage), 30.0);
    ASSERT_TRUE(drawkittest::GsDecode("/DCTDecode", kStream, &gs));
    EXPECT_GE(drawkittest::Psnr(gs, kImage), 30.0);
  }
}

TEST(CJPEGTest, CopiesNeverShareAnOpenFile) {
  CJPEG oJpeg;
  ASSERT_TRUE(oJpeg.TempFileOpen());
  const std::string kHost = plat::ToHostPath(oJpeg.m_oTempFile.szFileName);
  const BYTE abData[4] = {9, 8, 7, 6};
  {
    CJPEG oCopy(oJpeg);
    // The copy starts closed and without a name, so its destructor at the end of this block has no
    // file to delete.
    EXPECT_EQ(oCopy.TempFileStatus(), -1);
    EXPECT_EQ(oCopy.m_oTempFile.szFileName[0], 0);
  }
  // The copy's end left the original's file alone.
  struct stat st {};
  EXPECT_EQ(lstat(kHost.c_str(), &st), 0);
  ASSERT_EQ(oJpeg.TempFileStatus(), 1);
  EXPECT_EQ(tempFile_write(&oJpeg.m_oTempFile, abData, 4), 4u);
  // The write left the position behind the fourth byte. Without going back to the start, the read
  // below would find nothing.
  ASSERT_TRUE(oJpeg.StartOfFile());
  BYTE abRead[4] = {};
  EXPECT_EQ(oJpeg.ReadFile(abRead, 4), 4u);
  EXPECT_EQ(abRead[3], 6);

  // Assignment: the target's own file is deleted, the source's not taken.
  CJPEG oOther;
  ASSERT_TRUE(oOther.TempFileOpen());
  const std::string kOtherHost = plat::ToHostPath(oOther.m_oTempFile.szFileName);
  oOther = oJpeg;
  EXPECT_NE(lstat(kOtherHost.c_str(), &st), 0);
  EXPECT_EQ(oOther.TempFileStatus(), -1);
  ASSERT_TRUE(oOther.TempFileOpen());
  // After the assignment the target can open a file of its own, and its name must differ from the
  // source's, which is still open.
  EXPECT_NE(plat::ToHostPath(oOther.m_oTempFile.szFileName), kHost);
  // A closed record still copies as it is.
  CJPEG oClosed;
  oClosed = CJPEG();
  EXPECT_EQ(oClosed.TempFileStatus(), -1);
}

TEST(CJPEGTest, EncoderStillWorksAfterACopyOfItEnds) {
  CWmUtil oUtil(1, 0);
  const Bytes kImage = TestImage(256, 64, 3);
  LONG lResult = 0;
  const Bytes kFirst = Encode(oUtil, kImage, 256, 64, 3, &lResult);
  ASSERT_GT(lResult, 0);
  { CWmUtil oCopy(oUtil); }
  CWmUtil oAssigned;
  oAssigned = oUtil;
  lResult = 0;
  // The comparison is byte for byte: neither the end of the copy nor the assignment may change
  // what the source encodes. The assigned object must give the same stream, so the settings have
  // to come across with the assignment.
  EXPECT_EQ(Encode(oUtil, kImage, 256, 64, 3, &lResult), kFirst);
  EXPECT_GT(lResult, 0);
  lResult = 0;
  EXPECT_EQ(Encode(oAssigned, kImage, 256, 64, 3, &lResult), kFirst);
  EXPECT_GT(lResult, 0);
}
