#include <gtest/gtest.h>

#include "CXString.h"
#include "DataEncrypter.h"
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

}  // namespace
