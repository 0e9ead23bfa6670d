#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CodePages.h"
#include "DebugMessageManager.h"
#include "OrdanUtilities.h"

namespace {

using OrdanUtilities::MultiByteStrToWideCharStr;
using OrdanUtilities::UTF8_Decode;
using OrdanUtilities::UTF8_Encode;
using OrdanUtilities::WideCharStrToMultiByteStr;

constexpr DWORD kTerminated = 0xFFFFFFFFu;

std::vector<BYTE> V(const ByteBuffer& b) { return std::vector<BYTE>(b.begin(), b.end()); }

// Lines written since the last clear that hold `text`; -1 when debug
// messages are off and nothing can be seen.
int EncodingCountReported(const std::u16string& text) {
  DebugMessageManager& mgr = GetDebugMessageManager();
  if (!mgr.IsInitialized() || !mgr.IsEnabled() || !mgr.AreMessagesEnabledByConfiguration()) return -1;
  int n = 0;
  for (const auto& line : mgr.GetRecordedLines())
    if (std::u16string(line.csLine.GetLpcwstr()).find(text) != std::u16string::npos) ++n;
  return n;
}

class TextEncodingTest : public ::testing::Test {
 protected:
  void SetUp() override { GetDebugMessageManager().ClearRecordedLines(); }
  void TearDown() override { plat::SetAnsiCodePage(1252); }
};

TEST_F(TextEncodingTest, Utf8EncodeWithAndWithoutTerminator) {
  const struct {
    const char16_t* text;
    DWORD count;
    std::vector<BYTE> bytes;
  } kCases[] = {
      {u"A", kTerminated, {0x41, 0x00}},
      {u"", kTerminated, {0x00}},
      {u"a\u00E9\u20AC", kTerminated, {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x00}},
      {u"a\u00E9\u20AC", 2, {0x61, 0xC3, 0xA9}},
      {u"\U0001F600", kTerminated, {0xF0, 0x9F, 0x98, 0x80, 0x00}},
      {u"\uFEFFx", kTerminated, {0xEF, 0xBB, 0xBF, 0x78, 0x00}},  // a BOM is just a character
      {u"x", 0, {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.bytes, V(UTF8_Encode(c.text, c.count))) << c.count;
  EXPECT_TRUE(UTF8_Encode(nullptr, kTerminated).empty());
}

TEST_F(TextEncodingTest, Utf8EncodeReplacesUnpairedSurrogates) {
  const WCHAR awc[] = {u'a', 0xD800, u'b', 0};
  const ByteBuffer buf = UTF8_Encode(awc, kTerminated);
  ASSERT_FALSE(buf.empty());
  EXPECT_EQ(0x61, buf.front());
  EXPECT_EQ(0x00, buf.back());
  EXPECT_EQ(0, EncodingCountReported(u"failed")) << "a replaced character is not a failure";
}

TEST_F(TextEncodingTest, Utf8DecodeShortPathAndConversion) {
  const struct {
    const char* text;
    DWORD count;
    std::vector<BYTE> units;
  } kCases[] = {
      {"A", kTerminated, {0x41, 0, 0, 0}},
      {"", kTerminated, {0, 0}},
      {"ab", kTerminated, {0x61, 0, 0x62, 0, 0, 0}},
      {"\xC3\xA9", kTerminated, {0xE9, 0, 0, 0}},
      {"\x80", kTerminated, {0xFD, 0xFF, 0, 0}},                // lone continuation byte
      {"a\xE2\x82", kTerminated, {0x61, 0, 0xFD, 0xFF, 0, 0}},  // truncated sequence
      {"\xF0\x9F\x98\x80", 4, {0x3D, 0xD8, 0x00, 0xDE}},
      {"A\0B", 3, {0x41, 0, 0, 0, 0x42, 0}},  // explicit count: nothing lost behind the zero
      {"A\0", 2, {0x41, 0, 0, 0}},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.units, V(UTF8_Decode(c.text, c.count))) << c.text;
  EXPECT_TRUE(UTF8_Decode(nullptr, kTerminated).empty());
  EXPECT_TRUE(UTF8_Decode("abc", 0).empty());
  EXPECT_EQ(0, EncodingCountReported(u"failed"));
}

TEST_F(TextEncodingTest, Utf8DecodeNeverReadsPastTheCount) {
  // One byte, exactly allocated: the second byte must not be looked at.
  std::unique_ptr<char[]> p(new char[1]);
  p[0] = 'A';
  EXPECT_EQ((std::vector<BYTE>{0x41, 0}), V(UTF8_Decode(p.get(), 1)));
}

TEST_F(TextEncodingTest, PlatformFailuresGiveAnEmptyBufferAndAMessage) {
  // Counts below -1 are refused by the platform.
  EXPECT_TRUE(UTF8_Encode(u"abc", 0xFFFFFFF0u).empty());
  EXPECT_TRUE(UTF8_Decode("abc", 0xFFFFFFF0u).empty());
  const int iEncode = EncodingCountReported(u"Unicode to UTF8 failed because GetLastError() = 87/0x57");
  const int iDecode = EncodingCountReported(u"UTF8 to Unicode conversion failed because GetLastError() = 87/0x57");
  if (iEncode >= 0) {
    EXPECT_EQ(1, iEncode);
    EXPECT_EQ(1, iDecode);
  }
}

TEST_F(TextEncodingTest, CodePageConversionsFillAndTerminate) {
  ASSERT_TRUE(plat::SetAnsiCodePage(1252));
  // Size query.
  EXPECT_EQ(4, WideCharStrToMultiByteStr(u"a\u00E9\u20AC", nullptr, 0));
  EXPECT_EQ(3, MultiByteStrToWideCharStr("a\xE9", nullptr, 0));
  // Exactly the size needed.
  char ach[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(4, WideCharStrToMultiByteStr(u"a\u00E9\u20AC", ach, sizeof(ach)));
  EXPECT_EQ(0, std::memcmp(ach, "a\xE9\x80", 4));
  WCHAR awc[3] = {u'x', u'x', u'x'};
  EXPECT_EQ(3, MultiByteStrToWideCharStr("a\xE9", awc, 3));
  EXPECT_EQ(std::u16string(u"a\u00E9"), std::u16string(awc));
  // Too small, or a zero size with a destination: 0.
  char achSmall[2] = {'x', 'x'};
  EXPECT_EQ(0, WideCharStrToMultiByteStr(u"abc", achSmall, 0));
  EXPECT_EQ('x', achSmall[0]);
  EXPECT_EQ(0, WideCharStrToMultiByteStr(u"abc", achSmall, sizeof(achSmall)));
  EXPECT_EQ(0, achSmall[0]);  // empty, never a partial text without its terminator
  EXPECT_EQ(0, MultiByteStrToWideCharStr("abc", awc, 0));
  EXPECT_EQ(u'a', awc[0]);
  EXPECT_EQ(0, MultiByteStrToWideCharStr("abc", awc, 2));
  EXPECT_EQ(0, awc[0]);
  // Unrepresentable characters become the default character, not a failure.
  char achQ[3];
  EXPECT_EQ(3, WideCharStrToMultiByteStr(u"\u4E00z", achQ, sizeof(achQ)));
  EXPECT_EQ(std::string("?z"), std::string(achQ));
  EXPECT_EQ(0, EncodingCountReported(u"Failure!"));
}

TEST_F(TextEncodingTest, CodePageFollowsTheAnsiSetting) {
  ASSERT_TRUE(plat::SetAnsiCodePage(932));
  char ach[8];
  EXPECT_EQ(3, WideCharStrToMultiByteStr(u"\u3042", ach, sizeof(ach)));
  EXPECT_EQ(std::string("\x82\xA0"), std::string(ach));
  WCHAR awc[4];
  EXPECT_EQ(2, MultiByteStrToWideCharStr("\x82\xA0", awc, 4));
  EXPECT_EQ(std::u16string(u"\u3042"), std::u16string(awc));
}

TEST_F(TextEncodingTest, NarrowFormatStringsAreWidenedInTheAnsiCodePage) {
  ASSERT_TRUE(plat::SetAnsiCodePage(1252));
  EXPECT_EQ(std::u16string(u"\u00E9=5"), std::u16string(OrdanUtilities::formatString("\xE9=%d", 5)));
}

}  // namespace
