// The rendering end of the watermark: which macros the escape takes, and
// what goes into the stream at the setup, the pages and the end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PrintOemPS.h"
#include "PsSpoolDoubles.h"
#include "RecordedReports.h"
#include "WatermarkVerticalFeature.h"
#include "XOemPdev.h"

namespace watermarkrenderingtest {

// Takes the place of the spooler and joins the writes into one string, so a test compares the
// order of the parts and not how they were split. The string grows until a test clears it.
class Collector : public psspooldoubles::PsHelperDouble {
 public:
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdw) override {
    m_str.append(static_cast<const char*>(pBuffer), cbSize);
    // Reports all bytes as written; the count pointer may be null.
    if (pdw != nullptr) *pdw = cbSize;
    return S_OK;
  }
  std::string m_str;
};

// Parts at the offsets given; the header's fields as the test sets them.
std::vector<BYTE> Macro(DWORD dwFlags, const std::string& krPerPage, const std::string& krClosing,
                        const std::string& krDefinition) {
  // A 32-byte header, then the parts one after another. For "P", "C" and "D" the offsets 32, 33
  // and 34 go to bytes 8, 16 and 24 and the length 1 to bytes 12, 20 and 28. Byte 0 takes the
  // total of 35 and byte 4 the flags.
  std::vector<BYTE> v(32);
  // Asks for v.data() on each call, because inserting a part can move the vector's memory.
  const auto put = [&](size_t at, DWORD dw) { std::memcpy(v.data() + at, &dw, 4); };
  DWORD dwAt = 32;
  for (const auto& [kdw, kstr] : {std::pair<DWORD, std::string>{8, krPerPage}, {16, krClosing}, {24, krDefinition}}) {
    // An empty part has offset 0 as well as length 0.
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
  // A good macro comes first, so there is a stored record that the refused ones could spoil. One
  // output byte with a buffer is allowed, and it is set to 0.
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
    // Flags and parts differ from the good macro's, so a refused macro that was stored all the
    // same would show in the record.
    std::vector<BYTE> v = Macro(0x30, "PP", "CC", "DD");
    // With this 38-byte macro the definition starts at 36. A length of 0xFFFFFFFF in field 28
    // gives an end of 35 in 32-bit arithmetic, which would pass a simple comparison with the size.
    if (c.atField != 0) std::memcpy(v.data() + c.atField, &c.dwValue, 4);
    BYTE abOut[2] = {9, 9};
    // Cutting one byte leaves 37, while the definition ends at 38. A cut larger than the macro
    // stands for an input of 20 bytes, less than the header.
    EXPECT_EQ(static_cast<ULONG>(E_FAIL), Escape(v, static_cast<ULONG>(c.cbCut > v.size() ? 20 : v.size() - c.cbCut), c.cjOut,
                                                 c.fOut ? abOut : nullptr));
    EXPECT_EQ(kbbStored, m_oFeature.GetPerPageRecord());
  }
  std::vector<BYTE> vEmpty;
  EXPECT_EQ(static_cast<ULONG>(E_FAIL), m_oFeature.EscapeHandler(&m_oSurface, &m_oDevobj, &m_oPdev, 0xF4357504u, 0,
                                                                 nullptr, 0, nullptr));
  // The good macro must first be taken without an output byte; only then is the neighbouring
  // escape code tried. If the macro fails, the 0 in the last branch makes the comparison fail.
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
      {"under the page", 0x10, "C;", "D;false P;true P;C;"},
      {"over the page", 0, "C;", "D;false P;true P;C;"},
      {"first page only", 0x30, "C;", "D;false P;C;"},
      {"parity inverted", 0x10 | 0x2000000 | 0x2000 | 0x80, "C;", "D;true P;false P;C;"},
      {"no closing part", 0x10, "", "D;false P;true P;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    m_oSpool.m_str.clear();
    std::vector<BYTE> v = Macro(c.dwFlags, "P;", c.strClosing, "D;");
    // The macro arrives before the setup ends, so its definition waits for OnEndSetup.
    ASSERT_EQ(1u, Escape(v, static_cast<ULONG>(v.size()), 0, nullptr));
    m_oFeature.OnEndSetup(&m_oDevobj);
    for (LONG lPage = 1; lPage <= 2; ++lPage) {
      // The page count drives the word before the page part: false for page 1 and true for page 2,
      // or the reverse when inverted.
      m_oPdev.m_lJobPageCount = lPage;
      m_oFeature.OnEndPageSetup(&m_oDevobj, &m_oPdev);
      // Both page calls are made whatever the flags, and the expected text holds the page part no
      // more than once a page.
      m_oFeature.DoWatermark(&m_oDevobj, &m_oPdev, false);
    }
    m_oFeature.OnEndDocument(&m_oDevobj);
    EXPECT_EQ(m_oSpool.m_str, c.strExpected);
    // The end of the document resets this mark. The feature is shared by the cases, so the next
    // one would otherwise go without its definition.
    EXPECT_FALSE(m_oFeature.IsDefinitionSent());
  }
}

TEST_F(WatermarkRenderingTest, ALateWatermarkIsDefinedAndDrawnAtOnce) {
  // Setup and the first page's setup pass without a macro and write nothing.
  m_oFeature.OnEndSetup(&m_oDevobj);
  m_oPdev.m_lJobPageCount = 1;
  m_oFeature.OnEndPageSetup(&m_oDevobj, &m_oPdev);
  EXPECT_EQ(m_oSpool.m_str, "");
  std::vector<BYTE> v = Macro(0x10, "P;", "C;", "D;");
  ASSERT_EQ(1u, Escape(v, static_cast<ULONG>(v.size()), 0, nullptr));
  // The escape itself writes the definition and the part for the page already under way, as the
  // calls that would have done so are over.
  EXPECT_EQ(m_oSpool.m_str, "D;false P;");
  m_oPdev.m_lJobPageCount = 2;
  m_oFeature.OnEndPageSetup(&m_oDevobj, &m_oPdev);
  // The second page adds its word and part but no second definition.
  EXPECT_EQ(m_oSpool.m_str, "D;false P;true P;");
}

}  // namespace watermarkrenderingtest
