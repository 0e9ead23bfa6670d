#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "OrdanUtilities.h"
#include "ScratchFolder.h"
#include "TestText.h"

extern char** environ;

namespace {

using ordantest::Str;

class Base64Reports {
 public:
  Base64Reports() {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  std::u16string Text() const {
    std::u16string text;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines()) text += Str(line.csLine);
    return text;
  }
  bool Has(const std::u16string& condition) const {
    return Text().find(u"Failed Condition:\t" + condition + u"\r\n") != std::u16string::npos;
  }
  bool None() const { return Text().find(u"Failed Condition:") == std::u16string::npos; }
};

std::vector<BYTE> Bytes(size_t n, unsigned seed) {
  std::vector<BYTE> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>((i * 131 + seed * 7 + (i >> 3)) & 0xFF);
  return v;
}

// Encodes with room of exactly the required length.
std::u16string Encode(const std::vector<BYTE>& vb, DWORD dwFlags) {
  const int nRoom = OrdanUtilities::Base64EncodeGetRequiredLength(static_cast<int>(vb.size()), dwFlags);
  std::u16string text(static_cast<size_t>(nRoom), u'\0');
  int nWritten = nRoom;
  static const BYTE kbNone = 0;
  EXPECT_EQ(OrdanUtilities::Base64Encode(vb.empty() ? &kbNone : vb.data(), static_cast<int>(vb.size()),
                                         text.data(), &nWritten, dwFlags),
            1);
  EXPECT_LE(nWritten, nRoom);
  text.resize(static_cast<size_t>(nWritten));
  return text;
}

// Decodes from a buffer holding exactly the characters (no terminator), so
// that a read beyond them is caught by the sanitizer build.
std::vector<BYTE> Decode(const std::u16string& text, int* pnResult = nullptr) {
  std::vector<char16_t> vChars(text.begin(), text.end());
  int nRoom = OrdanUtilities::Base64DecodeGetRequiredLength(static_cast<int>(vChars.size()));
  std::vector<BYTE> vb(static_cast<size_t>(nRoom) + 1);
  const int nResult = OrdanUtilities::Base64Decode(vChars.empty() ? u"" : vChars.data(),
                                                   static_cast<int>(vChars.size()), vb.data(), &nRoom);
  if (pnResult != nullptr) *pnResult = nResult;
  vb.resize(static_cast<size_t>(nRoom));
  return vb;
}

// Runs /usr/bin/base64 -d on a file and answers its output; the exit status
// in `riStatus`. No shell: the argument vector goes to the program as is.
std::string SystemBase64Decode(const std::string& sInput, int& riStatus) {
  std::string strPathTemplate = ordantest::TempTemplate("ordan-base64-XXXXXX");
  char* szPath = strPathTemplate.data();
  const int fd = mkstemp(szPath);
  if (fd < 0) return "<mkstemp failed>";
  EXPECT_EQ(write(fd, sInput.data(), sInput.size()), static_cast<ssize_t>(sInput.size()));
  close(fd);
  int aPipe[2];
  if (pipe(aPipe) != 0) return "<pipe failed>";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, aPipe[1], 1);
  posix_spawn_file_actions_addclose(&actions, aPipe[0]);
  char szProgram[] = "/usr/bin/base64";
  char szDecode[] = "-d";
  char* argv[] = {szProgram, szDecode, szPath, nullptr};
  pid_t pid = -1;
  const int iSpawn = posix_spawn(&pid, szProgram, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(aPipe[1]);
  std::string sOutput;
  char buffer[4096];
  ssize_t n;
  while ((n = read(aPipe[0], buffer, sizeof(buffer))) > 0) sOutput.append(buffer, static_cast<size_t>(n));
  close(aPipe[0]);
  riStatus = -1;
  if (iSpawn == 0) {
    int iWait = 0;
    waitpid(pid, &iWait, 0);
    riStatus = WIFEXITED(iWait) ? WEXITSTATUS(iWait) : -1;
  }
  unlink(szPath);
  return sOutput;
}

}  // namespace

TEST(Base64Test, ShortInputsPadOrNot) {
  struct Case {
    std::vector<BYTE> vbInput;
    DWORD dwFlags;
    std::u16string sExpected;
  };
  const Case cases[] = {
      {{0x01}, 0, u"AQ=="},
      {{0x01, 0x02}, 0, u"AQI="},
      {{0x01, 0x02, 0x03}, 0, u"AQID"},
      {{0x01}, OrdanUtilities::BASE64_FLAG_NOPAD, u"AQ"},
      {{0x01, 0x02}, OrdanUtilities::BASE64_FLAG_NOPAD, u"AQI"},
      {{0xFF, 0xEE, 0xDD}, 0, u"/+7d"},
      {{0xFB, 0xFF}, OrdanUtilities::BASE64_FLAG_NOCRLF, u"+/8="},
  };
  for (const auto& c : cases) EXPECT_EQ(Encode(c.vbInput, c.dwFlags), c.sExpected);
}

TEST(Base64Test, LinesOf76CharactersJoinedByCrLf) {
  // 57 bytes fill one line exactly: its break stays.
  const std::u16string s57 = Encode(Bytes(57, 1), 0);
  ASSERT_EQ(s57.size(), 78u);
  EXPECT_EQ(s57.substr(76), u"\r\n");
  EXPECT_EQ(s57.find(u'\r'), 76u);
  const std::u16string s58 = Encode(Bytes(58, 1), 0);
  ASSERT_EQ(s58.size(), 82u);
  EXPECT_EQ(s58.substr(76, 2), u"\r\n");
  EXPECT_EQ(s58.substr(0, 76), s57.substr(0, 76));
  const std::u16string s57Flat = Encode(Bytes(57, 1), OrdanUtilities::BASE64_FLAG_NOCRLF);
  EXPECT_EQ(s57Flat, s57.substr(0, 76));
  EXPECT_EQ(Encode(Bytes(58, 1), OrdanUtilities::BASE64_FLAG_NOCRLF).find(u'\r'), std::u16string::npos);
}

TEST(Base64Test, RequiredLengthIsAnUpperBoundAndLimited) {
  EXPECT_EQ(OrdanUtilities::Base64EncodeGetRequiredLength(1, 0), 6);
  EXPECT_EQ(OrdanUtilities::Base64EncodeGetRequiredLength(0, 0), 2);
  EXPECT_EQ(OrdanUtilities::Base64EncodeGetRequiredLength(0, OrdanUtilities::BASE64_FLAG_NOCRLF), 0);
  EXPECT_EQ(OrdanUtilities::Base64EncodeGetRequiredLength(57, 0), 80);
  EXPECT_NO_THROW(OrdanUtilities::Base64EncodeGetRequiredLength(536870911, 0));
  EXPECT_THROW(OrdanUtilities::Base64EncodeGetRequiredLength(536870912, 0), ExceptionInvalidArgument);
  EXPECT_THROW(OrdanUtilities::Base64EncodeGetRequiredLength(-1, 0), ExceptionInvalidArgument);
  for (int n = 0; n < 400; ++n)
    for (DWORD dwFlags = 0; dwFlags < 4; ++dwFlags)
      EXPECT_LE(static_cast<int>(Encode(Bytes(static_cast<size_t>(n), 3), dwFlags).size()),
                OrdanUtilities::Base64EncodeGetRequiredLength(n, dwFlags));
}

TEST(Base64Test, EncoderRefusesTooLittleRoomAndNullArguments) {
  const BYTE b = 0;
  WCHAR sz[8];
  for (int nRoom : {0, 1}) {
    Base64Reports reports;
    int n = nRoom;
    EXPECT_EQ(OrdanUtilities::Base64Encode(&b, 0, sz, &n, 0), 0);
    EXPECT_TRUE(reports.Has(u"*pnDestLen >= Base64EncodeGetRequiredLength(nCbSrcLen, dwFlags)"));
  }
  int n = 2;
  EXPECT_EQ(OrdanUtilities::Base64Encode(&b, 0, sz, &n, 0), 1);
  EXPECT_EQ(n, 0);
  Base64Reports reports;
  n = 8;
  EXPECT_EQ(OrdanUtilities::Base64Encode(nullptr, 1, sz, &n, 0), 0);
  EXPECT_EQ(OrdanUtilities::Base64Encode(&b, 1, nullptr, &n, 0), 0);
  EXPECT_EQ(OrdanUtilities::Base64Encode(&b, 1, sz, nullptr, 0), 0);
  EXPECT_TRUE(reports.None());
  EXPECT_EQ(OrdanUtilities::Base64Encode(&b, -3, sz, &n, 0), 0);
}

TEST(Base64Test, DecoderSkipsBreaksAndPadding) {
  struct Case {
    std::u16string sText;
    std::vector<BYTE> vbExpected;
  };
  const Case cases[] = {
      {u"/w==", {0xFF}},
      {u"/w", {0xFF}},
      {u"/\r\nw=\r\n=", {0xFF}},
      {u"A", {}},
      {u"AQID", {1, 2, 3}},
      {u"AQI", {1, 2}},
      {u"A Q I D", {1, 2, 3}},
      {u"", {}},
      {u"====", {}},
      {u"\r\n", {}},
      {std::u16string(u"AQ\0ID", 5), {1, 2, 3}},  // 0 inside a group is skipped
      {std::u16string(u"AQID\0AQID", 9), {1, 2, 3}},  // 0 where a group starts ends the text
  };
  for (const auto& c : cases) {
    int nResult = -1;
    EXPECT_EQ(Decode(c.sText, &nResult), c.vbExpected);
    EXPECT_EQ(nResult, 1);
  }
}

TEST(Base64Test, DecoderMeasuresAndRefusesTooLittleRoom) {
  const std::u16string sText = u"AQIDBAUG";  // 1..6
  {
    Base64Reports reports;
    int n = 0;
    EXPECT_EQ(OrdanUtilities::Base64Decode(sText.data(), 8, nullptr, &n), 0);
    EXPECT_EQ(n, 6);
    EXPECT_TRUE(reports.None());
  }
  {
    Base64Reports reports;
    BYTE ab[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int n = 4;
    EXPECT_EQ(OrdanUtilities::Base64Decode(sText.data(), 8, ab, &n), 0);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(ab[0], 1);
    EXPECT_EQ(ab[2], 3);
    EXPECT_EQ(ab[3], 0);  // the second group did not fit
    EXPECT_EQ(ab[4], 0);
    EXPECT_TRUE(reports.Has(u"!bOverflow"));
  }
  {
    BYTE ab[4] = {9, 9, 9, 9};
    int n = -5;
    EXPECT_EQ(OrdanUtilities::Base64Decode(sText.data(), 8, ab, &n), 0);
    EXPECT_EQ(ab[0], 9);
  }
}

TEST(Base64Test, DecoderRefusesBadArguments) {
  {
    Base64Reports reports;
    int n = 4;
    EXPECT_EQ(OrdanUtilities::Base64Decode(nullptr, 4, nullptr, &n), 0);
    EXPECT_TRUE(reports.Has(u"szSrc"));
  }
  {
    Base64Reports reports;
    EXPECT_EQ(OrdanUtilities::Base64Decode(nullptr, 4, nullptr, nullptr), 0);
    EXPECT_TRUE(reports.Has(u"szSrc"));
    EXPECT_TRUE(reports.Has(u"pnDestLen"));
  }
  {
    Base64Reports reports;
    EXPECT_EQ(OrdanUtilities::Base64Decode(u"AQID", 4, nullptr, nullptr), 0);
    EXPECT_TRUE(reports.Has(u"pnDestLen"));
  }
  BYTE ab[4];
  int n = 4;
  EXPECT_EQ(OrdanUtilities::Base64Decode(u"AQID", -1, ab, &n), 0);
}

TEST(Base64Test, SystemBase64DecodesWhatWeEncode) {
  for (size_t n : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 113u, 114u, 115u, 171u, 1000u, 4096u}) {
    const std::vector<BYTE> vb = Bytes(n, static_cast<unsigned>(n));
    const std::u16string sText = Encode(vb, 0);
    // Every line but the last holds 76 characters and ends in CR LF; the
    // system tool takes bare line feeds.
    std::string sAscii;
    size_t iLineStart = 0;
    for (size_t i = 0; i < sText.size(); ++i) {
      const char16_t c = sText[i];
      ASSERT_LT(c, 0x80);
      if (c == u'\r') {
        ASSERT_LT(i + 1, sText.size());
        ASSERT_EQ(sText[i + 1], u'\n');
        EXPECT_EQ(i - iLineStart, 76u);
        sAscii += '\n';
        ++i;
        iLineStart = i + 1;
        continue;
      }
      ASSERT_NE(c, u'\n');
      sAscii += static_cast<char>(c);
    }
    EXPECT_LE(sText.size() - iLineStart, 76u);
    int iStatus = -1;
    const std::string sDecoded = SystemBase64Decode(sAscii, iStatus);
    EXPECT_EQ(iStatus, 0) << n << " bytes";
    EXPECT_EQ(std::vector<BYTE>(sDecoded.begin(), sDecoded.end()), vb) << n << " bytes";
    EXPECT_EQ(Decode(sText), vb);
  }
}

TEST(Base64Test, StringMembers) {
  EXPECT_EQ(Str(CXString(u"A").Base64EncodeUnicodeString()), u"QQA=");
  EXPECT_EQ(Str(CXString(u"QQA=").Base64DecodeAsUnicodeString()), u"A");
  EXPECT_EQ(Str(CXString().Base64EncodeUnicodeString()), u"");
  EXPECT_EQ(Str(CXString().Base64DecodeAsUnicodeString()), u"");
  // An encoded terminator is dropped.
  EXPECT_EQ(Str(CXString(u"QQAAAA==").Base64DecodeAsUnicodeString()), u"A");
  const CXString cs30(u'x', 30);
  const std::u16string s30 = Str(cs30.Base64EncodeUnicodeString());
  ASSERT_EQ(s30.size(), 82u);
  EXPECT_EQ(s30.substr(76, 2), u"\r\n");
  EXPECT_EQ(Str(CXString(s30.c_str()).Base64DecodeAsUnicodeString()), Str(cs30));
  const CXString csWide(u"\u00e9\u4e2d\U0001F600");
  EXPECT_EQ(Str(csWide.Base64EncodeUnicodeString().Base64DecodeAsUnicodeString()), Str(csWide));
}

TEST(Base64Test, StringDecodeOfOddOrEmptyResults) {
  {
    Base64Reports reports;
    const CXString cs = CXString(u"QQ==").Base64DecodeAsUnicodeString();
    EXPECT_TRUE(reports.Has(u"nDestActualLenChars == nDestActualLenBytes/2"));
    ASSERT_EQ(cs.GetLength(), 1);
    EXPECT_EQ(cs[0] & 0xFF, 0x41);
  }
  // Texts that decode to no byte at all leave an empty string.
  for (const char16_t* psz : {u"====", u"\r\n", u"A", u"*"}) {
    Base64Reports reports;
    EXPECT_EQ(Str(CXString(psz).Base64DecodeAsUnicodeString()), u"");
    EXPECT_TRUE(reports.None());
  }
}

TEST(Base64Test, BinaryMembers) {
  ByteBuffer oEmpty;
  EXPECT_EQ(Str(CXString::Base64EncodeBinaryData(oEmpty)), u"");
  EXPECT_EQ(Str(CXString::Base64EncodeBinaryData(oEmpty, OrdanUtilities::BASE64_FLAG_NOPAD)), u"");
  EXPECT_TRUE(CXString(u"").Base64DecodeAsBinaryData().empty());
  const ByteBuffer o123 = CXString(u"AQID").Base64DecodeAsBinaryData();
  EXPECT_EQ(std::vector<BYTE>(o123.begin(), o123.end()), (std::vector<BYTE>{1, 2, 3}));
  ByteBuffer oData;
  for (int i = 0; i < 100; ++i) oData.appendByte(static_cast<BYTE>(i * 7));
  const CXString csText = CXString::Base64EncodeBinaryData(oData);
  EXPECT_EQ(csText.Find(u"\r\n"), 76);
  const ByteBuffer oBack = csText.Base64DecodeAsBinaryData();
  EXPECT_EQ(std::vector<BYTE>(oBack.begin(), oBack.end()), std::vector<BYTE>(oData.begin(), oData.end()));
  const CXString csFlat = CXString::Base64EncodeBinaryData(oData, OrdanUtilities::BASE64_FLAG_NOCRLF);
  EXPECT_EQ(csFlat.Find(u'\r'), -1);
  EXPECT_EQ(csFlat.GetLength(), 136);
}
