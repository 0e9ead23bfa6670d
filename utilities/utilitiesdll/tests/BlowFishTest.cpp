#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BlowFish.h"
#include "ByteBuffer.h"
#include "DebugMessageManager.h"
#include "PeerProgram.h"

namespace {

ByteBuffer Hex(const std::string& s) {
  ByteBuffer b;
  for (size_t i = 0; i < s.size(); i += 2) b.push_back(static_cast<BYTE>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return b;
}

std::string ToHex(const ByteBuffer& b) {
  std::string s;
  char sz[3];
  for (BYTE c : b) {
    std::snprintf(sz, sizeof(sz), "%02X", c);
    s += sz;
  }
  return s;
}

// Blowfish in ECB by python3-cryptography, in one run for all the (key,
// data) pairs of hex arguments: a line of ciphertext each; empty when it
// cannot run.
std::vector<std::string> Peer(const std::vector<std::string>& krvKeysAndData) {
  const std::string script =
      "import sys,warnings\nwarnings.filterwarnings('ignore')\n"
      "from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes\n"
      "a=sys.argv[1:]\nfor k,d in zip(a[0::2],a[1::2]):\n"
      " c=Cipher(algorithms.Blowfish(bytes.fromhex(k)),modes.ECB()).encryptor()\n"
      " print((c.update(bytes.fromhex(d))+c.finalize()).hex().upper())\n";
  std::vector<std::string> vArguments = {"-c", script};
  vArguments.insert(vArguments.end(), krvKeysAndData.begin(), krvKeysAndData.end());
  std::string out;
  if (ordantest::RunProgram("/usr/bin/python3", vArguments, &out) != 0) return {};
  std::vector<std::string> vLines;
  for (size_t at = 0, end; at < out.size(); at = end + 1) {
    end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string strLine = out.substr(at, end - at);
    while (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    vLines.push_back(strLine);
  }
  return vLines;
}

TEST(BlowFishTest, PublishedVectorsAndRoundTrips) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } vectors[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.key);
    BlowFish oCipher;
    oCipher.SetPassword(Hex(v.key));
    EXPECT_TRUE(oCipher.HasPassword());
    ByteBuffer oData = Hex(v.plain);
    ASSERT_TRUE(oCipher.EncryptData(oData));
    EXPECT_EQ(v.cipher, ToHex(oData));
    ASSERT_TRUE(oCipher.DecryptData(oData));
    EXPECT_EQ(v.plain, ToHex(oData));
  }
  // Equal blocks give equal ciphertext (no chaining).
  BlowFish oCipher;
  oCipher.SetPassword(Hex("0011223344"));
  ByteBuffer oTwo = Hex("41424344454647484142434445464748");
  ASSERT_TRUE(oCipher.EncryptData(oTwo));
  EXPECT_EQ(ByteBuffer(oTwo.begin(), oTwo.begin() + 8), ByteBuffer(oTwo.begin() + 8, oTwo.end()));
}

TEST(BlowFishTest, AgreesWithAnIndependentImplementation) {
  const size_t kacbKeys[] = {4u, 5u, 16u, 33u, 56u};
  std::vector<std::pair<ByteBuffer, ByteBuffer>> vCases;
  std::vector<std::string> vArguments;
  for (const size_t cbKey : kacbKeys) {
    ByteBuffer oKey, oData;
    for (size_t i = 0; i < cbKey; ++i) oKey.push_back(static_cast<BYTE>(i * 73 + cbKey));
    for (size_t i = 0; i < 8 * cbKey; ++i) oData.push_back(static_cast<BYTE>(i * 11 + 3));
    vArguments.push_back(ToHex(oKey));
    vArguments.push_back(ToHex(oData));
    vCases.emplace_back(oKey, oData);
  }
  const std::vector<std::string> kvExpected =
      std::filesystem::exists("/usr/bin/python3") ? Peer(vArguments) : std::vector<std::string>();
  if (kvExpected.size() != vCases.size()) ORDAN_PEER_MISSING("python3-cryptography");
  for (size_t iCase = 0; iCase < vCases.size(); ++iCase) {
    SCOPED_TRACE(kacbKeys[iCase]);
    const ByteBuffer& oKey = vCases[iCase].first;
    ByteBuffer oData = vCases[iCase].second;
    const std::string& expected = kvExpected[iCase];
    BlowFish oCipher;
    oCipher.SetPassword(oKey);
    ASSERT_TRUE(oCipher.EncryptData(oData));
    EXPECT_EQ(expected, ToHex(oData));
  }
}

TEST(BlowFishTest, KeysAndLengthsAtTheirEdges) {
  // Uneven lengths are refused and change nothing; empty succeeds.
  BlowFish oCipher;
  oCipher.SetPassword(Hex("0102030405060708"));
  for (const size_t cb : {7u, 9u, 1u}) {
    SCOPED_TRACE(cb);
    ByteBuffer oData(cb, 0x5A);
    GetDebugMessageManager().ClearRecordedLines();
    EXPECT_FALSE(oCipher.EncryptData(oData));
    EXPECT_FALSE(oCipher.DecryptData(oData));
    EXPECT_EQ(ByteBuffer(cb, 0x5A), oData);
    bool fReported = false;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines())
      fReported |= std::u16string(line.csLine.GetLpcwstr())
                       .find(u"BlowFish::EncryptData requires the input to be a multiple of 8 bytes (64 bits) to "
                             u"work.") != std::u16string::npos;
    EXPECT_TRUE(fReported);
  }
  ByteBuffer oEmpty;
  EXPECT_TRUE(oCipher.EncryptData(oEmpty));

  // An empty key leaves the unkeyed tables; a one-byte key is that byte
  // four times over; bytes past the 72nd change nothing.
  const auto Encrypted = [](const ByteBuffer& krKey, bool fSet) {
    BlowFish o;
    if (fSet) o.SetPassword(krKey);
    ByteBuffer b = Hex("0123456789ABCDEF");
    o.EncryptData(b);
    return b;
  };
  BlowFish oEmptyKey;
  oEmptyKey.SetPassword(ByteBuffer());
  EXPECT_FALSE(oEmptyKey.HasPassword());
  EXPECT_EQ(Encrypted(ByteBuffer(), false), Encrypted(ByteBuffer(), true));
  EXPECT_EQ(Encrypted(Hex("7A"), true), Encrypted(Hex("7A7A7A7A"), true));
  ByteBuffer o72(72, 0), o73(73, 0);
  for (size_t i = 0; i < 73; ++i) o73[i] = static_cast<BYTE>(i + 1);
  std::copy(o73.begin(), o73.begin() + 72, o72.begin());
  EXPECT_EQ(Encrypted(o72, true), Encrypted(o73, true));
}

}  // namespace
