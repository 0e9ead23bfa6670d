#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "LastError.h"
#include "PlatformCrypto.h"
#include "PeerProgram.h"
#include "ScratchFolder.h"

namespace {

std::vector<BYTE> FromHex(const std::string& hex) {
  std::vector<BYTE> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const BYTE* pb, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(kHex[pb[i] >> 4]);
    s.push_back(kHex[pb[i] & 0xF]);
  }
  return s;
}

class CryptoApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CryptAcquireContextW(&m_hProv, nullptr, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, CRYPT_VERIFYCONTEXT));
  }
  void TearDown() override { EXPECT_TRUE(CryptReleaseContext(m_hProv, 0)); }

  std::string Digest(ALG_ID alg, const std::string& text) {
    HCRYPTHASH hHash = 0;
    EXPECT_TRUE(CryptCreateHash(m_hProv, alg, 0, 0, &hHash));
    EXPECT_TRUE(CryptHashData(hHash, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()), 0));
    DWORD cb = 0;
    EXPECT_TRUE(CryptGetHashParam(hHash, HP_HASHVAL, nullptr, &cb, 0));
    std::vector<BYTE> value(cb);
    EXPECT_TRUE(CryptGetHashParam(hHash, HP_HASHVAL, value.data(), &cb, 0));
    EXPECT_TRUE(CryptDestroyHash(hHash));
    return ToHex(value.data(), cb);
  }

  HCRYPTKEY ImportAes256(const std::vector<BYTE>& key, const std::vector<BYTE>& iv) {
    std::vector<BYTE> blob = {PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, 0, 0x10, 0x66, 0, 0, 32, 0, 0, 0};
    blob.insert(blob.end(), key.begin(), key.end());
    HCRYPTKEY hKey = 0;
    EXPECT_TRUE(CryptImportKey(m_hProv, blob.data(), static_cast<DWORD>(blob.size()), 0, 0, &hKey));
    EXPECT_TRUE(CryptSetKeyParam(hKey, KP_IV, iv.data(), 0));
    return hKey;
  }

  HCRYPTPROV m_hProv = 0;
};

TEST_F(CryptoApiTest, DigestsMatchPublishedValues) {
  EXPECT_EQ(Digest(CALG_SHA_256, "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Digest(CALG_SHA1, "abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Digest(CALG_MD5, ""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(CryptoApiTest, HashParametersFollowTheSizeProtocol) {
  HCRYPTHASH hHash = 0;
  ASSERT_TRUE(CryptCreateHash(m_hProv, CALG_SHA_256, 0, 0, &hHash));
  BYTE small[8];
  DWORD cb = sizeof(small);
  EXPECT_FALSE(CryptGetHashParam(hHash, HP_HASHVAL, small, &cb, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(cb, 32u);
  BYTE value[32];
  cb = sizeof(value);
  EXPECT_TRUE(CryptGetHashParam(hHash, HP_HASHVAL, value, &cb, 0));
  // A finished hash takes no more data.
  EXPECT_FALSE(CryptHashData(hHash, value, 1, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_HASH_STATE));
  EXPECT_TRUE(CryptDestroyHash(hHash));
  // Stale and made-up handles are refused.
  EXPECT_FALSE(CryptHashData(hHash, value, 1, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_HASH));
  EXPECT_FALSE(CryptCreateHash(m_hProv, 0x1234, 0, 0, &hHash));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_ALGID));
}

TEST_F(CryptoApiTest, ProviderChoicesAreChecked) {
  HCRYPTPROV h = 0;
  struct Case {
    LPCWSTR provider;
    DWORD type;
    DWORD flags;
    DWORD error;
  } cases[] = {
      {u"Some Other Provider", PROV_RSA_AES, CRYPT_VERIFYCONTEXT, static_cast<DWORD>(NTE_KEYSET_NOT_DEF)},
      {nullptr, 1, CRYPT_VERIFYCONTEXT, static_cast<DWORD>(NTE_PROV_TYPE_NOT_DEF)},
      {nullptr, PROV_RSA_AES, 0, static_cast<DWORD>(NTE_BAD_KEYSET)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CryptAcquireContextW(&h, nullptr, c.provider, c.type, c.flags));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(h, 0u);
  }
  BYTE a[16] = {}, b[16] = {};
  EXPECT_TRUE(CryptGenRandom(m_hProv, sizeof(a), a));
  EXPECT_TRUE(CryptGenRandom(m_hProv, sizeof(b), b));
  EXPECT_NE(ToHex(a, 16), ToHex(b, 16));
  EXPECT_FALSE(CryptGenRandom(12345, sizeof(a), a));
}

// NIST SP 800-38A F.2.5 (CBC-AES256.Encrypt), followed by one block of padding.
TEST_F(CryptoApiTest, AesCbcMatchesTheNistVectorAndRoundTrips) {
  const auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const auto plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52ef"
      "f69f2445df4f9b17ad2b417be66c3710");
  const std::string expected =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461"
      "b2eb05e2c39be9fcda6c19078c6a9d1b";
  HCRYPTKEY hKey = ImportAes256(key, iv);
  std::vector<BYTE> data = plain;
  DWORD cb = static_cast<DWORD>(data.size());
  ASSERT_TRUE(CryptEncrypt(hKey, 0, TRUE, 0, nullptr, &cb, 0));
  EXPECT_EQ(cb, 80u);
  data.resize(cb);
  cb = 64;
  ASSERT_TRUE(CryptEncrypt(hKey, 0, TRUE, 0, data.data(), &cb, static_cast<DWORD>(data.size())));
  EXPECT_EQ(ToHex(data.data(), 64), expected);

  // The same in a stream of two calls.
  std::vector<BYTE> stream = plain;
  stream.resize(80);
  DWORD first = 32, second = 32;
  ASSERT_TRUE(CryptEncrypt(hKey, 0, FALSE, 0, stream.data(), &first, 32));
  ASSERT_TRUE(CryptEncrypt(hKey, 0, TRUE, 0, stream.data() + 32, &second, 48));
  EXPECT_EQ(first + second, 80u);
  EXPECT_EQ(stream, data);

  cb = 80;
  ASSERT_TRUE(CryptDecrypt(hKey, 0, TRUE, 0, data.data(), &cb));
  EXPECT_EQ(cb, 64u);
  data.resize(cb);
  EXPECT_EQ(data, plain);

  // Not a whole block while not final; a buffer too small.
  BYTE odd[20] = {};
  cb = 20;
  EXPECT_FALSE(CryptEncrypt(hKey, 0, FALSE, 0, odd, &cb, 20));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_DATA));
  cb = 20;
  EXPECT_FALSE(CryptEncrypt(hKey, 0, TRUE, 0, odd, &cb, 20));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(cb, 32u);
  EXPECT_TRUE(CryptDestroyKey(hKey));
  EXPECT_FALSE(CryptDestroyKey(hKey));
}

TEST_F(CryptoApiTest, WrongKeyFailsThePaddingCheckAndLeavesNoPlaintext) {
  HCRYPTKEY hKey = ImportAes256(std::vector<BYTE>(32, 1), std::vector<BYTE>(16, 0));
  std::vector<BYTE> data(48, 0x41);
  DWORD cb = 40;
  ASSERT_TRUE(CryptEncrypt(hKey, 0, TRUE, 0, data.data(), &cb, 48));
  HCRYPTKEY hOther = ImportAes256(std::vector<BYTE>(32, 2), std::vector<BYTE>(16, 0));
  // Flip the last byte too, so the padding check fails whatever the key gives.
  data[47] ^= 0x5A;
  cb = 48;
  EXPECT_FALSE(CryptDecrypt(hOther, 0, TRUE, 0, data.data(), &cb));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_DATA));
  EXPECT_EQ(data, std::vector<BYTE>(48, 0));
  CryptDestroyKey(hKey);
  CryptDestroyKey(hOther);
}

TEST_F(CryptoApiTest, ImportRefusesMalformedBlobs) {
  std::vector<BYTE> good = {PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, 0, 0x10, 0x66, 0, 0, 32, 0, 0, 0};
  good.resize(44, 7);
  struct Case {
    size_t length;
    size_t patchAt;
    BYTE patch;
    DWORD error;
  } cases[] = {
      {11, 0, PLAINTEXTKEYBLOB, static_cast<DWORD>(NTE_BAD_DATA)},
      {43, 0, PLAINTEXTKEYBLOB, static_cast<DWORD>(NTE_BAD_DATA)},
      {44, 0, 7, static_cast<DWORD>(NTE_BAD_TYPE)},
      {44, 4, 0x11, static_cast<DWORD>(NTE_BAD_ALGID)},
      {44, 8, 16, static_cast<DWORD>(NTE_BAD_DATA)},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> blob = good;
    blob[c.patchAt] = c.patch;
    HCRYPTKEY hKey = 0;
    EXPECT_FALSE(CryptImportKey(m_hProv, blob.data(), static_cast<DWORD>(c.length), 0, 0, &hKey));
    EXPECT_EQ(GetLastError(), c.error) << c.length << "/" << c.patchAt;
  }
}

// The real OpenSSL command judges the ciphertext.
TEST_F(CryptoApiTest, CiphertextDecryptsWithTheOpensslCommand) {
  if (std::system("openssl version >/dev/null 2>&1") != 0) ORDAN_PEER_MISSING("the openssl command");
  const auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const auto iv = FromHex("f0e0d0c0b0a090807060504030201000");
  const std::string text = "The quick brown fox jumps over the lazy dog, 49 b.";
  HCRYPTKEY hKey = ImportAes256(key, iv);
  std::vector<BYTE> data(text.begin(), text.end());
  data.resize(64);
  DWORD cb = static_cast<DWORD>(text.size());
  ASSERT_TRUE(CryptEncrypt(hKey, 0, TRUE, 0, data.data(), &cb, 64));
  CryptDestroyKey(hKey);
  const ordantest::ScratchFolder oScratch("platcrypto");
  ASSERT_TRUE(oScratch.Made());
  const std::string path = oScratch / "cbc.bin";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), cb);
  const std::string command = "openssl enc -d -aes-256-cbc -K " + ToHex(key.data(), 32) + " -iv " + ToHex(iv.data(), 16) +
                              " -in " + path + " -out " + path + ".out";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(path + ".out", std::ios::binary);
  const std::string decrypted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(decrypted, text);
}

}  // namespace
