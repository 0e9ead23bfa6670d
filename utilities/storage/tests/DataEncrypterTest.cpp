#include <gtest/gtest.h>

#include "CXString.h"
#include "DataEncrypter.h"
#include "DataObscurer.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "LowRightsStorageTestSupport.h"

namespace {

using DataEncrypterTest = lrstest::StorageTest;

TEST_F(DataEncrypterTest, StringsRoundTripForTheUserAlone) {
  DataEncrypter oEncrypter;
  for (LPCWSTR pszText : {u"", u"2468135790", u"Pass\u00e9 \u4e2d"}) {
    const ByteBuffer bufProtected = DataEncrypter::EncryptString(CXString(pszText));
    EXPECT_FALSE(bufProtected.empty());
    EXPECT_EQ(DataEncrypter::DecryptString(bufProtected).Compare(pszText), 0);
  }
  const ByteBuffer bufProtected = DataEncrypter::EncryptString(CXString(u"2468135790"));
  plat::Identity::ThreadScope other(plat::Identity::Account(u"another-user", false));
  try {
    DataEncrypter::DecryptBytes(bufProtected);
    ADD_FAILURE() << "another user opened the data";
  } catch (const ExceptionDataEncrypterFailure& e) {
    EXPECT_EQ(e.GetExceptionMesage().Find(u"Decryption failed: "), 0);
  }
  ByteBuffer bufDamaged = bufProtected;
  bufDamaged[bufDamaged.size() / 2] ^= 1;
  EXPECT_THROW(DataEncrypter::DecryptBytes(bufDamaged), ExceptionDataEncrypterFailure);
}

TEST_F(DataEncrypterTest, ObfuscationIsItsOwnInverseAndKeepsTheLength) {
  for (size_t n = 0; n <= 13; ++n) {
    ByteBuffer buf;
    for (size_t i = 0; i < n; ++i) buf.push_back(static_cast<BYTE>(i * 37 + 1));
    const ByteBuffer bufObfuscated = DataEncrypter::ObfuscateData(buf);
    EXPECT_EQ(bufObfuscated.size(), n);
    if (n > 0) {
      EXPECT_NE(bufObfuscated, buf);
    }
    EXPECT_EQ(DataEncrypter::DeObfuscateData(bufObfuscated), buf);
  }
  // Words after the first use the next key word: equal words come out different.
  const ByteBuffer bufSame(8, 0x55);
  const ByteBuffer bufObfuscated = DataEncrypter::ObfuscateData(bufSame);
  EXPECT_NE(ByteBuffer(bufObfuscated.begin(), bufObfuscated.begin() + 4),
            ByteBuffer(bufObfuscated.begin() + 4, bufObfuscated.end()));
}

int FailedCheckCount() {
  int iCount = 0;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    if (line.csLine.Find(u"Failure!") >= 0) ++iCount;
  return iCount;
}

TEST_F(DataEncrypterTest, Simple1IsAPositionKeyedXorOfAtMostThirtyCharacters) {
  GetDebugMessageManager().StartRecordingForTesting();
  struct Case {
    LPCWSTR pszText;
    size_t cbExpected;
    int iReports;
  };
  const Case kCases[] = {
      {u"", 0, 0},
      {u"1234", 4, 0},
      {u"abcdefghijklmnopqrstuvwxyz0123", 30, 0},
      {u"abcdefghijklmnopqrstuvwxyz01234", 0, 1},  // 31: reported, no key byte past the 30th
      {u"Caf\u00e9", 4, 0},
      {u"\u4e2dA", 2, 1},  // the high byte is lost: reported
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << CXString(c.pszText).GetLength());
    GetDebugMessageManager().ClearRecordedLines();
    const CXString csText(c.pszText);
    const ByteBuffer buf = DataEncrypter::EncryptStringWithOrdanSimple1(csText);
    EXPECT_EQ(buf.size(), c.cbExpected);
    EXPECT_EQ(FailedCheckCount(), c.iReports);
    if (buf.size() != c.cbExpected || c.iReports != 0) continue;
    // One character per encrypted byte gives back the low bytes.
    CXString csCarrier;
    for (BYTE b : buf) csCarrier += static_cast<WCHAR>(b);
    const ByteBuffer bufPlain = DataEncrypter::DecryptStringWithOrdanSimple1(csCarrier);
    ASSERT_EQ(bufPlain.size(), buf.size());
    for (size_t i = 0; i < bufPlain.size(); ++i) EXPECT_EQ(bufPlain[i], csText[static_cast<int>(i)] & 0xFF);
  }
  // The same character at two positions meets two key bytes.
  const ByteBuffer bufSame = DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"aa"));
  EXPECT_NE(bufSame[0], bufSame[1]);
}

TEST_F(DataEncrypterTest, StaticCallsWithoutAnInstanceUseTheSameEntropy) {
  const ByteBuffer bufProtected = DataEncrypter::EncryptString(CXString(u"1357"));
  DataEncrypter oEncrypter;
  EXPECT_EQ(DataEncrypter::DecryptString(bufProtected).Compare(u"1357"), 0);
}

TEST(DataObscurerTest, EveryFormIsItsOwnInverseAndLeavesNulAndQuoteAlone) {
  for (int iKey = 0; iKey < 16; ++iKey) {
    SCOPED_TRACE(iKey);
    for (int u = 0; u < 256; ++u) {
      const char ch = static_cast<char>(u);
      const char c = DataObscurer::ObscureUnobscureChar(ch, iKey);
      EXPECT_EQ(DataObscurer::ObscureUnobscureChar(c, iKey), ch);
      if (u != 0 && u != 0x22) {
        EXPECT_NE(c, 0);
        EXPECT_NE(c, '"');
      }
    }
    for (unsigned u = 0; u < 0x10000; u += 0x0101) {
      const WCHAR ch = static_cast<WCHAR>(u + (u >> 9));
      const WCHAR c = DataObscurer::ObscureUnobscureWchar(ch, iKey);
      EXPECT_EQ(DataObscurer::ObscureUnobscureWchar(c, iKey), ch);
      if (ch != 0 && ch != 0x22) {
        EXPECT_NE(c, 0);
        EXPECT_NE(c, 0x22);
      }
    }
  }
  EXPECT_EQ(DataObscurer::ObscureUnobscureChar('\0', 3), '\0');
  EXPECT_EQ(DataObscurer::ObscureUnobscureWchar(u'"', 3), u'"');
  const CXString csText(u"Scrambled \"text\" of more than sixteen characters \u4e2d");
  const CXString csScrambled = DataObscurer::ObscureUnobscureCXString(csText);
  EXPECT_EQ(csScrambled.GetLength(), csText.GetLength());
  EXPECT_NE(csScrambled.Compare(csText), 0);
  EXPECT_EQ(DataObscurer::ObscureUnobscureCXString(csScrambled).Compare(csText), 0);
}

}  // namespace
