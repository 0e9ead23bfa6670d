// The PostScript plug-in's JPEG filter: the core driver's output kept in the
// buffer file, bracketed images replaced by DCT images when that is smaller,
// everything else passed on byte for byte; Ghostscript judges the result.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "FreshPlatformRoot.h"
#include "PSJpeg.h"
#include "PeerProgram.h"
#include "PersistentAttributes.h"
#include "PrintCoreHelper.h"
#include "PrintTicketProvider.h"
#include "PsSpoolDoubles.h"
#include "TestPrinter.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"
#include "XOemPdevPs.h"
#include "PjlPostScriptJob.h"
#include "PlatformPath.h"
#include "RenPs.h"

namespace {

using psspooldoubles::JpegFilterCoreDriver;
using psspooldoubles::JpegFilterRenPs;

// The defaults describe an image the filter accepts; tests alter one or two fields to get a case
// it must refuse or a second image with another shape.
struct JpegImage {
  int iWidth = 48, iHeight = 40, iBits = 24, iForm = 1;
  int iX = 0, iY = 0, iDx = 0, iDy = 0;
};

std::string JpegHexPixels(const JpegImage& k, int iSeed) {
  static const char kszHex[] = "0123456789abcdef";
  std::string str;
  // One component per whole byte: 24 bits give three, 8 bits one, and 16 bits two.
  const int kiComponents = k.iBits / 8;
  for (int y = 0; y < k.iHeight; ++y) {
    for (int x = 0; x < k.iWidth; ++x)
      for (int c = 0; c < kiComponents; ++c) {
        // Smooth gradients, which JPEG packs well, so that the replaced image comes out smaller.
        // With seed 1, x = 2, y = 3, c = 1 the value is 40 + 8 + 12 = 60, written as "3c".
        const int kiValue = (iSeed * 40 + x * (3 + c) + y * (5 - c)) % 256;
        str += kszHex[kiValue >> 4];
        str += kszHex[kiValue & 15];
      }
    str += "\r\n";
  }
  return str;
}

// One image call as the core driver's image procset takes it.
std::string JpegImageCall(const JpegImage& k, int iSeed) {
  char sz[160];
  // Fourteen operands come before the operator, with the data form as the eleventh. The default
  // image reads ": 48 40 24 0 0 0 0 0 0 0 1 0 0 0 doNimage".
  std::snprintf(sz, sizeof sz, ": %d %d %d 0 %d %d %d %d 0 0 %d 0 0 0 doNimage\r\n", k.iWidth, k.iHeight, k.iBits,
                k.iX, k.iY, k.iDx, k.iDy, k.iForm);
  return std::string("gsave\r\n") + sz + JpegHexPixels(k, iSeed) + " Z\r\ngrestore\r\n";
}

// The core driver's prolog: its image procset, without the DCT procedures.
std::string JpegCoreProlog() {
  // Starts from the filter's own procset and takes out the JPEG part, so that the test can tell
  // whether the filter puts it back.
  const ByteBuffer koProcSet = PSJpeg::JpegProcSetText();
  std::string strAll(reinterpret_cast<const char*>(koProcSet.data()), koProcSet.size());
  std::string strProlog = "%!PS-Adobe-3.0\r\n%%BeginProlog\r\n";
  size_t pos = 0;
  bool fInJpeg = false;
  while (pos < strAll.size()) {
    // Relies on the text ending in CR LF; the two added characters take the line end along with
    // the line.
    const size_t kEnd = strAll.find("\r\n", pos) + 2;
    const std::string kstrLine = strAll.substr(pos, kEnd - pos);
    // The flag is raised before the line is copied and dropped after, so the /beginjpeg and
    // /endjpeg lines themselves are left out too.
    if (kstrLine.find("/beginjpeg") != std::string::npos) fInJpeg = true;
    if (!fInJpeg && kstrLine.find("jpeg") == std::string::npos) strProlog += kstrLine;
    if (kstrLine.find("/endjpeg") != std::string::npos) fInJpeg = false;
    pos = kEnd;
  }
  return strProlog + "%%EndProlog\r\n<< /PageSize [300 200] >> setpagedevice\r\n";
}

size_t JpegCount(const std::string& krstr, const std::string& krstrWhat) {
  size_t n = 0;
  // Moves on by one character after a hit, so overlapping matches are counted as well.
  for (size_t pos = krstr.find(krstrWhat); pos != std::string::npos; pos = krstr.find(krstrWhat, pos + 1)) ++n;
  return n;
}

class PsJpegFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The plug-in is reference counted: TearDown gives up this reference with Release and must not
    // delete the object.
    m_poPlugin = new JpegFilterRenPs();
    // The links run both ways: the driver double writes through the plug-in, and the plug-in hands
    // that output to the filter.
    m_oDriver.m_poPlugin = m_poPlugin;
    ASSERT_EQ(S_OK, m_poPlugin->PublishDriverInterface(&m_oDriver));
    m_poPlugin->m_poJpeg = &m_oJpeg;
    m_oSurface.iBitmapFormat = 6;  // 24 bits per pixel
  }
  void TearDown() override {
    // Some tests have already ended the document, so a second EndDocument must do no harm. It
    // comes before Release because the filter was given the plug-in.
    m_oJpeg.EndDocument();
    m_poPlugin->Release();
  }
  void StartDocument(bool fEnabled, bool fBinary = false) {
    m_oJpeg.SetUp(m_poPlugin, fEnabled, fBinary, 11031);
    m_oJpeg.PrepareForDocument();
  }
  // One image drawn through the hooks: bracketed by the filter around the
  // core driver's output.
  void DrawImage(const std::string& krstrCall, ULONG ulFormat = 6) {
    // The surface format decides whether the filter brackets the call at all; formats 1 and 10 are
    // left alone.
    m_oSurface.iBitmapFormat = ulFormat;
    m_oJpeg.ProcessGraphicsCall(&m_oDevobj, &m_oSurface, true);
    m_oDriver.Write(&m_oDevobj, krstrCall);
    m_oJpeg.ProcessGraphicsCall(&m_oDevobj, &m_oSurface, false);
  }
  void EndDocument() {
    // True marks the last call: anything still held back, such as an image without its end marker,
    // is sent now.
    m_oJpeg.ProcessAndSendBufferedPageData(&m_oDevobj, true);
    m_oJpeg.EndDocument();
  }

  PSJpeg m_oJpeg;
  JpegFilterRenPs* m_poPlugin = nullptr;
  JpegFilterCoreDriver m_oDriver;
  DEVOBJ m_oDevobj{};
  SURFOBJ m_oSurface{};
};

std::vector<unsigned char> JpegRenderPpm(const std::string& krstrPostScript, const std::filesystem::path& krDir) {
  std::filesystem::create_directories(krDir);
  {
    // The inner block closes the stream, so the job is completely on disk before Ghostscript opens
    // it.
    std::ofstream oOut(krDir / "job.ps", std::ios::binary);
    oOut << krstrPostScript;
  }
  std::string strOut;
  // At 72 dots per inch one point is one pixel, so the prolog's page of 300 by 200 points yields
  // 300 by 200 pixels.
  const int kiStatus = ordantest::RunProgram(
      pjlpostscriptjob::kGhostscript,
      {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=ppmraw", "-r72",
       "-sOutputFile=" + (krDir / "page.ppm").string(), (krDir / "job.ps").string()},
      &strOut);
  // Failure is told by an empty vector, which the caller checks before comparing sizes.
  if (kiStatus != 0) return {};
  std::ifstream oIn(krDir / "page.ppm", std::ios::binary);
  // "P6", width, height, maximum, each possibly after comment lines.
  int aiHeader[4] = {};
  // Four fields in turn: the "P6" tag, stored as 6, then width, height and maximum. A token
  // starting with a hash sign discards the rest of its line.
  for (int& riField : aiHeader) {
    std::string strToken;
    while (oIn >> strToken && strToken[0] == '#') std::getline(oIn, strToken);
    riField = strToken == "P6" ? 6 : std::atoi(strToken.c_str());
  }
  // One whitespace byte separates the header from the samples; left unread, it would shift every
  // sample by one byte.
  oIn.get();
  const int iWidth = aiHeader[1], iHeight = aiHeader[2];
  std::vector<unsigned char> v(static_cast<size_t>(iWidth) * iHeight * 3);
  oIn.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size()));
  // A short read sets the stream's fail state, so a truncated picture also counts as a failure.
  return oIn ? v : std::vector<unsigned char>{};
}

TEST_F(PsJpegFilterTest, TwoImagesOnAPageAreBothReencodedAfterTheProcsetAndRenderAlike) {
  JpegImage oFirst;
  oFirst.iX = 20, oFirst.iY = 20, oFirst.iDx = 120, oFirst.iDy = 100;
  JpegImage oSecond = oFirst;
  // A gray image beside the first: they span 20 to 140 and 160 to 280 across, so they do not
  // overlap and each can be judged in the rendering.
  oSecond.iX = 160, oSecond.iBits = 8, oSecond.iWidth = 64;
  const std::string kstrFirst = JpegImageCall(oFirst, 1);
  const std::string kstrSecond = JpegImageCall(oSecond, 2);
  const std::string kstrBetween = "% between the images\r\n";

  StartDocument(true);
  m_oDriver.Write(&m_oDevobj, JpegCoreProlog() + "%%Page: 1 1\r\n");
  DrawImage(kstrFirst);
  m_oDriver.Write(&m_oDevobj, kstrBetween);
  DrawImage(kstrSecond);
  m_oDriver.Write(&m_oDevobj, "showpage\r\n");
  // Nothing may go out while the page is being drawn, since the decision to replace an image needs
  // its complete data.
  EXPECT_TRUE(m_poPlugin->m_strSent.empty()) << "everything waits in the buffer file";
  m_oJpeg.ProcessAndSendBufferedPageData(&m_oDevobj, false);
  EndDocument();

  const std::string& krstrOut = m_poPlugin->m_strSent;
  const std::string kstrUnfiltered =
      JpegCoreProlog() + "%%Page: 1 1\r\n" + kstrFirst + kstrBetween + kstrSecond + "showpage\r\n";
  EXPECT_EQ(std::string::npos, krstrOut.find(PSJpeg::kszStartMarker));
  EXPECT_EQ(std::string::npos, krstrOut.find(PSJpeg::kszEndMarker));
  EXPECT_EQ(0u, JpegCount(krstrOut, "doNimage\r\n"));
  EXPECT_EQ(2u, JpegCount(krstrOut, "\r\nbeginjpeg ")) << krstrOut.substr(0, 400);
  // The first "/beginjpeg" is the definition. PostScript must have read it before the first call,
  // so it has to stand earlier in the stream.
  const size_t kProcSet = krstrOut.find("/beginjpeg");
  ASSERT_NE(std::string::npos, kProcSet);
  EXPECT_LT(kProcSet, krstrOut.find("\r\nbeginjpeg "));
  // The rewritten call keeps size, bits and destination, and drops the data form and the filler
  // zeros of the original call.
  EXPECT_NE(std::string::npos, krstrOut.find(": 48 40 24 20 20 120 100 0\r\nbeginjpeg "));
  EXPECT_NE(std::string::npos, krstrOut.find("\n" + kstrBetween));
  // Holds even with the added JPEG procedures: the two images carry 48 x 40 x 6 = 11520 and 64 x
  // 40 x 2 = 5120 hexadecimal digits.
  EXPECT_LT(krstrOut.size(), kstrUnfiltered.size());
  EXPECT_TRUE(m_oJpeg.IsImageDictionaryFound());

  // The byte checks above have run by now; without Ghostscript just the comparison of the
  // renderings is skipped.
  if (!std::filesystem::exists(pjlpostscriptjob::kGhostscript)) GTEST_SKIP() << "no Ghostscript";
  // The process id keeps test runs that go on at the same time out of each other's files.
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("psjpeg-" + std::to_string(getpid()));
  const std::vector<unsigned char> kvPlain = JpegRenderPpm(kstrUnfiltered, kDir / "plain");
  const std::vector<unsigned char> kvJpeg = JpegRenderPpm(krstrOut, kDir / "jpeg");
  if (std::getenv("PSJPEG_KEEP") == nullptr) std::filesystem::remove_all(kDir);
  ASSERT_FALSE(kvPlain.empty());
  ASSERT_EQ(kvPlain.size(), kvJpeg.size());
  double dDifference = 0;
  size_t nInk = 0;
  for (size_t i = 0; i < kvPlain.size(); ++i) {
    dDifference += std::abs(int(kvPlain[i]) - int(kvJpeg[i]));
    if (kvPlain[i] != 255) ++nInk;
  }
  // Guards against comparing two blank pages. The images cover 2 x 120 x 100 = 24000 of 60000
  // pixels, or 40 percent, well above the quarter asked for.
  EXPECT_GT(nInk, kvPlain.size() / 4) << "the images cover the page";
  const double kdMean = dDifference / static_cast<double>(kvPlain.size());
  // JPEG is lossy, so the samples may differ; the mean may be at most 4 steps out of 255.
  EXPECT_LE(kdMean, 4.0);
  RecordProperty("MeanDifference", std::to_string(kdMean));
}

TEST_F(PsJpegFilterTest, AOneBitImageIsNeitherBracketedNorChanged) {
  JpegImage oImage;
  const std::string kstrCall = JpegImageCall(oImage, 3);
  StartDocument(true);
  m_oDriver.Write(&m_oDevobj, "%%Page: 1 1\r\n");
  for (ULONG ulFormat : {1u, 10u}) DrawImage(kstrCall, ulFormat);
  m_oJpeg.ProcessAndSendBufferedPageData(&m_oDevobj, false);
  EndDocument();
  // There is no added line feed here, unlike after a bracketed image, which shows that no markers
  // were written around these calls.
  EXPECT_EQ("%%Page: 1 1\r\n" + kstrCall + kstrCall, m_poPlugin->m_strSent);
}

TEST_F(PsJpegFilterTest, ImagesTheFilterCannotTakeAreSentUnchanged) {
  struct Case {
    const char* pszWhat;
    int iBits, iForm, iWidth, iHeight;
    bool fTruncate;
  };
  const Case kaCases[] = {
      {"16 bits per pixel", 16, 1, 48, 40, false},
      {"data form above 3", 24, 4, 48, 40, false},
      {"pixel count beyond the section (64-bit product)", 24, 1, 2000000000, 2000000000, false},
      {"pixel count beyond the section", 24, 1, 480, 400, false},
      {"hexadecimal data cut short", 24, 1, 48, 40, true},
  };
  for (const Case& k : kaCases) {
    // Each case gets its own filter and buffer file, so a refused image cannot influence the next
    // one.
    PSJpeg oJpeg;
    m_poPlugin->m_poJpeg = &oJpeg;
    m_poPlugin->m_strSent.clear();
    oJpeg.SetUp(m_poPlugin, true, false, 11031);
    oJpeg.PrepareForDocument();
    JpegImage oImage;
    oImage.iBits = k.iBits, oImage.iForm = k.iForm;
    std::string strCall = JpegImageCall(oImage, 4);
    // Changes the declared size and leaves the 48 by 40 pixels of data as they are. 480 x 400 =
    // 192000 pixels exceed the 1920 present; 2000000000 squared is 4 x 10^18, which needs a 64-bit
    // product to be seen as too large.
    if (k.iWidth != 48) {
      const std::string kstrFrom = ": 48 40 ", kstrTo = ": " + std::to_string(k.iWidth) + " " + std::to_string(k.iHeight) + " ";
      strCall.replace(strCall.find(kstrFrom), kstrFrom.size(), kstrTo);
    }
    // Keeps the operator, its line end and 190 characters of pixel data, then removes 2000, so the
    // digits run out before the declared size is reached.
    if (k.fTruncate) strCall.erase(strCall.find("doNimage\r\n") + 200, 2000);
    m_oSurface.iBitmapFormat = 6;
    oJpeg.ProcessGraphicsCall(&m_oDevobj, &m_oSurface, true);
    m_oDriver.Write(&m_oDevobj, strCall);
    oJpeg.ProcessGraphicsCall(&m_oDevobj, &m_oSurface, false);
    oJpeg.ProcessAndSendBufferedPageData(&m_oDevobj, true);
    oJpeg.EndDocument();
    // The end marker's line feed stays, as after every bracketed image.
    EXPECT_EQ(strCall + "\n", m_poPlugin->m_strSent) << k.pszWhat;
  }
  // The filter of the last case no longer exists after the loop, so the plug-in must point to the
  // fixture's filter again.
  m_poPlugin->m_poJpeg = &m_oJpeg;
}

TEST_F(PsJpegFilterTest, ADisabledFilterMakesNoBufferFileAndLeavesTheStream) {
  StartDocument(false);
  EXPECT_FALSE(m_oJpeg.HasBufferFile());
  const std::string kstrCall = JpegImageCall(JpegImage{}, 5);
  DrawImage(kstrCall);
  // The output equals the input to the byte: a disabled filter adds no markers and therefore no
  // line feed either.
  EXPECT_EQ(kstrCall, m_poPlugin->m_strSent);
}

TEST_F(PsJpegFilterTest, TheBufferFileIsMadeNewAndPrivateUnderAnUnpredictableName) {
  StartDocument(true);
  ASSERT_TRUE(m_oJpeg.HasBufferFile());
  const CXString kcsName = m_oJpeg.GetBufferFileName();
  struct stat oStat {};
  const std::string kstrHost = plat::ToHostPath(kcsName.GetLpcwstr());
  ASSERT_EQ(0, ::stat(kstrHost.c_str(), &oStat)) << kstrHost;
  // The mask removes the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(0600u, oStat.st_mode & 0777u);
  EXPECT_NE(std::string::npos, std::filesystem::path(kstrHost).filename().string().find("odq{"));
  // The second filter opens its file while the first still exists, so the two names must differ,
  // and differ by more than case.
  PSJpeg oOther;
  oOther.SetUp(m_poPlugin, true, false, 11031);
  oOther.PrepareForDocument();
  EXPECT_FALSE(oOther.GetBufferFileName().CompareNoCase(kcsName.GetLpcwstr()) == 0);
  oOther.EndDocument();
  m_oJpeg.EndDocument();
  EXPECT_NE(0, ::stat(kstrHost.c_str(), &oStat)) << "deleted at the document end";
}

TEST_F(PsJpegFilterTest, AnUnmatchedStartMarkerWaitsForThePageEndAndIsThenFlushedUnchanged) {
  StartDocument(true);
  m_oJpeg.ProcessGraphicsCall(&m_oDevobj, &m_oSurface, true);
  m_oDriver.Write(&m_oDevobj, "rest of page\r\n");
  // At a page end the filter holds back an image that is still open, as its end marker may yet
  // come.
  m_oJpeg.ProcessAndSendBufferedPageData(&m_oDevobj, false);
  EXPECT_TRUE(m_poPlugin->m_strSent.empty());
  m_oJpeg.ProcessAndSendBufferedPageData(&m_oDevobj, true);
  // With no end marker the start marker goes out too: the filter removes a marker when it has a
  // complete pair.
  EXPECT_EQ(std::string(PSJpeg::kszStartMarker) + "rest of page\r\n", m_poPlugin->m_strSent);
}

TEST_F(PsJpegFilterTest, WithTheBinaryProtocolTheImageGoesOutAsRawJpegAfterBinaryOperands) {
  const int kiWidth = 40, kiHeight = 30;
  // A binary PostScript integer is the byte 0x85 followed by four bytes, lowest first: 40 becomes
  // 85 28 00 00 00.
  auto addInteger = [](std::string& rstr, int32_t iValue) {
    rstr += '\x85';
    for (int i = 0; i < 4; ++i) rstr += static_cast<char>((static_cast<uint32_t>(iValue) >> (8 * i)) & 0xFF);
  };
  // The length is given because the second byte is zero and would otherwise end the string. The
  // two bytes hold the operand count, 14, lowest byte first.
  std::string strOperands("\x0e\x00", 2);
  for (int32_t i : {kiWidth, kiHeight, 24, 7, 10, 20, 30, 40, 0, 0, 0, 0, 0, 0}) addInteger(strOperands, i);
  // Two bytes of count and 14 x 5 bytes of integers make 72; two zero bytes fill the block up to
  // 74.
  strOperands.append(74 - strOperands.size(), '\0');
  std::string strPixels;
  for (int y = 0; y < kiHeight; ++y)
    for (int x = 0; x < kiWidth; ++x) strPixels += {char(x * 6), char(y * 8), char((x + y) * 3)};
  const std::string kstrCall = "gsave\r\n" + strOperands + "    doNimage\r\n" + strPixels + " Z\r\ngrestore\r\n";

  StartDocument(true, true);
  DrawImage(kstrCall);
  EndDocument();

  const ByteBuffer koProcSet = PSJpeg::JpegProcSetText();
  std::string strExpected(reinterpret_cast<const char*>(koProcSet.data()), koProcSet.size());
  // Nine bytes: "gsave" with its line end is seven, followed by the two bytes that open the
  // operands.
  strExpected.append("gsave\r\n\x92\x4e", 9);
  // Eight integers remain of the fourteen: the fourth operand, 7, and the closing zeros are gone,
  // and a 1 ends the row where the text form has 0.
  for (int32_t i : {kiWidth, kiHeight, 24, 10, 20, 30, 40, 1}) addInteger(strExpected, i);
  // FF D8 opens a JPEG stream, so the image data begins directly after the operator and its space,
  // with no hexadecimal coding.
  strExpected += "beginjpeg \xff\xd8";
  const std::string& krstrOut = m_poPlugin->m_strSent;
  ASSERT_GT(krstrOut.size(), strExpected.size());
  EXPECT_EQ(strExpected, krstrOut.substr(0, strExpected.size())) << "the procset first, then the operands";
  // FF D9 closes the JPEG stream. The text after the image is passed on unchanged, and the last
  // line feed belongs to the end marker.
  const std::string kstrTail = "\xff\xd9 endjpeg\r\ngrestore\r\n \n";
  ASSERT_GE(krstrOut.size(), kstrTail.size());
  EXPECT_EQ(kstrTail, krstrOut.substr(krstrOut.size() - kstrTail.size()));
  // The procset is added once, so its size is allowed for; what remains must be smaller than the
  // original call.
  EXPECT_LT(krstrOut.size(), kstrCall.size() + koProcSet.size());
}

// The core driver's helper answering the output protocol.
class JpegFilterCoreHelper : public IPrintCoreHelper {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = IsEqualGUID(riid, IID_IPrintCoreHelper) ? this : nullptr;
    return *ppv != nullptr ? S_OK : E_NOINTERFACE;
  }
  // The helper lives on the test's stack, so the counts are fixed numbers and Release destroys
  // nothing.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetOption(const DEVMODEW*, DWORD, PCSTR pszFeature, PCSTR* ppszOption) override {
    // A null protocol plays a driver that cannot answer; the filter must then take the protocol as
    // not binary.
    if (std::strcmp(pszFeature, "%OutputProtocol") != 0 || m_pszProtocol == nullptr) return E_FAIL;
    *ppszOption = m_pszProtocol;
    return S_OK;
  }
  HRESULT SetOptions(DEVMODEW*, DWORD, BOOL, const PRINT_FEATURE_OPTION*, DWORD, DWORD*, DWORD*) override {
    return E_NOTIMPL;
  }
  const char* m_pszProtocol = nullptr;
};

TEST(PsJpegEnableTest, TheJobsImageCompressionPassThroughAndApplicationDecide) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("ps-jpeg", u"ps-user", true));
  const HANDLE khPrinter = ordantest::AddTestPrinter(u"Jpeg Printer");
  ASSERT_NE(nullptr, khPrinter);
  // Values 11031 to 11033 turn the filter on, 11029 or no value leaves it off. An Acrobat job is
  // filtered just when pass-through is disabled. The protocol name is compared without regard to
  // case.
  struct Case {
    const char* pszWhat;
    LONG lCompression;  // 0: no value
    bool fPassThroughDisabled, fAcrobat;
    const char* pszProtocol;
    bool fEnabled, fBinary;
  };
  const Case kaCases[] = {
      {"good compression", 11031, false, false, "Binary", true, true},
      {"best, text protocol", 11033, false, false, "ASCII", true, false},
      {"protocol compared without case", 11032, false, false, "bINARY", true, true},
      {"disabled", 11029, true, false, "ASCII", false, false},
      {"no value", 0, true, false, nullptr, false, false},
      {"Acrobat with pass-through", 11031, false, true, nullptr, false, false},
      {"Acrobat without pass-through", 11031, true, true, nullptr, true, false},
  };
  for (const Case& k : kaCases) {
    AttributeBytesIndexedList oSettings;
    // With 0 the feature is left out of the list entirely, which is a different case from a stored
    // value that means disabled.
    if (k.lCompression != 0)
      oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_IMAGE_COMPRESSION),
                                  AttributeBytesOptionValue(AttributeBytesValueId(k.lCompression)));
    xdevmodebytes::Devmode oDm =
        xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
    XDevmode oXDevmode(oDm.get());
    oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
    JpegFilterCoreHelper oHelper;
    oHelper.m_pszProtocol = k.pszProtocol;
    XOemPdevPs oPdev;
    oPdev.m_fPassThroughDisabled = k.fPassThroughDisabled;
    // The device data keeps a plain pointer to the helper; both live for one turn of the loop.
    oPdev.m_pCoreHelper = &oHelper;
    JpegFilterRenPs* poPlugin = new JpegFilterRenPs();
    PSJpeg oJpeg;
    oJpeg.ProcessEnablePDEV(khPrinter, oXDevmode, poPlugin, &oPdev, k.fAcrobat);
    EXPECT_EQ(k.fEnabled, oJpeg.IsEnabled()) << k.pszWhat;
    EXPECT_EQ(k.fBinary, oJpeg.IsBinaryProtocol()) << k.pszWhat;
    // The buffer file is the visible effect of being enabled, so the flag and the file are checked
    // against the same expectation.
    oJpeg.PrepareForDocument();
    EXPECT_EQ(k.fEnabled, oJpeg.HasBufferFile()) << k.pszWhat;
    oJpeg.EndDocument();
    poPlugin->Release();
  }
  ClosePrinter(khPrinter);
  oRoot.Leave();
}

TEST(PsJpegOperandsTest, BinaryOperandsBecomeTheTextTokens) {
  // The first two bytes have no token byte: 34 12 is 0x1234, or 4660. Then 0x85 30 00 00 00 gives
  // 48, 0x8D 18 gives 24 from one byte, and four FF bytes give -1, so the value is signed. The
  // brackets become tokens of their own and 0x7F yields none.
  const BYTE kab[] = {0x34, 0x12, '[', 0x85, 0x30, 0x00, 0x00, 0x00, 0x8D, 0x18, ']', 0x7F,
                      0x85, 0xFF, 0xFF, 0xFF, 0xFF, 0x85, 0x01, 0x02};
  std::vector<CXString> v;
  PSJpeg::ParseBinaryImageOperands(kab, sizeof kab, v);
  const char16_t* kapszExpected[] = {u"4660", u"[", u"48", u"24", u"]", u"-1"};
  // The last 0x85 has two of its four bytes, so it adds no token and nothing is read past the end:
  // six tokens in all.
  ASSERT_EQ(std::size(kapszExpected), v.size());
  for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(0, v[i].Compare(kapszExpected[i])) << i;
}

}  // namespace
