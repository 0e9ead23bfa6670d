/*
 * Encrypts text and byte buffers, decrypts them again, mostly through a second object, and checks
 * sizes, headers and failures. The expected output is eight bytes "Salted__", eight bytes of salt,
 * then padded 16-byte blocks, so a decrypting object needs just the password and the data. Where
 * the openssl program is installed, it acts as an independent reader and writer of that format.
 * Failure checks search the lines recorded by the process-wide debug message manager, so they
 * clear it before the call under test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "MarrowEncryption.h"
#include "PeerProgram.h"

namespace {

// The length goes along explicitly, so zero bytes inside cipher text do not cut it short.
ByteBuffer EncryptionBytes(const std::string& s) {
  return ByteBuffer(reinterpret_cast<const BYTE*>(s.data()), static_cast<DWORD>(s.size()));
}
std::string EncryptionText(const ByteBuffer& b) { return std::string(b.begin(), b.end()); }
// Widens char by char, so it suits ASCII alone: where char is signed, 0xE9 would become 0xFFE9.
// The text also ends at its first zero character.
CXString Wide(const std::string& ascii) { return CXString(std::u16string(ascii.begin(), ascii.end()).c_str()); }
bool HaveOpenssl() { return std::filesystem::exists("/usr/bin/openssl"); }

bool Recorded(const std::u16string& text) {
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    if (std::u16string(line.csLine.GetLpcwstr(), static_cast<size_t>(line.csLine.GetLength())).find(text) !=
        std::u16string::npos)
      return true;
  return false;
}

// Runs openssl enc over the input; false when it fails.
bool OpenSsl(bool fDecrypt, const std::string& password, const std::string& in, std::string& out) {
  // The process id keeps test programs running at the same time apart. Calls within one process
  // reuse the name, which is why the directory is removed before returning.
  const std::string dir = std::filesystem::temp_directory_path() / ("marrow-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string inPath = dir + "/in", outPath = dir + "/out";
  // The unnamed stream closes at the end of this statement, so the data is on file before openssl
  // opens it.
  std::ofstream(inPath, std::ios::binary) << in;
  // Without -pbkdf2, openssl derives key and IV from password and salt by its older digest scheme,
  // so -md must be the same for both directions.
  const int kiStatus =
      ordantest::RunProgram("/usr/bin/openssl", {"enc", fDecrypt ? "-d" : "-e", "-aes-256-cbc", "-md", "sha256", "-pass",
                                                 "pass:" + password, "-in", inPath, "-out", outPath},
                            nullptr);
  // Runs even after a failure: a missing output file leaves out empty, so callers must go by the
  // return value.
  std::ifstream f(outPath, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  std::filesystem::remove_all(dir);
  return kiStatus == 0;
}

TEST(MarrowEncryptionTest, OutputSizesAndFreshSalts) {
  MarrowEncryption oCipher;
  // Padding is added even to empty text: 16 bytes of header plus one full padding block make 32.
  // Sixteen characters fill a block and gain another, giving 16 + 32 = 48.
  const ByteBuffer oEmpty = oCipher.EncryptString(u"password", u"");
  ASSERT_EQ(32u, oEmpty.size());
  EXPECT_EQ("Salted__", EncryptionText(ByteBuffer(oEmpty.begin(), oEmpty.begin() + 8)));
  EXPECT_EQ(48u, oCipher.EncryptString(u"password", u"0123456789abcdef").size());

  const ByteBuffer oFirst = oCipher.EncryptString(u"password", u"same text");
  const ByteBuffer oSecond = oCipher.EncryptString(u"password", u"same text");
  EXPECT_NE(ByteBuffer(oFirst.begin() + 8, oFirst.begin() + 16), ByteBuffer(oSecond.begin() + 8, oSecond.begin() + 16));
  EXPECT_NE(oFirst, oSecond);
  // An object that made neither output can read both, because the salt comes from the header and
  // not from the encrypting object.
  MarrowEncryption oOther;
  EXPECT_EQ("same text", EncryptionText(oOther.DecryptString(u"password", oFirst)));
  EXPECT_EQ("same text", EncryptionText(oOther.DecryptString(u"password", oSecond)));

  // A fixed salt gives the same output every time, whatever a header says.
  const BYTE abSalt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  MarrowEncryption oFixed(abSalt, 8, 1);
  const ByteBuffer oFixedOut = oFixed.EncryptString(u"pw", u"text \u00e9");
  EXPECT_EQ(oFixedOut, oFixed.EncryptString(u"pw", u"text \u00e9"));
  EXPECT_EQ(ByteBuffer(abSalt, 8), ByteBuffer(oFixedOut.begin() + 8, oFixedOut.begin() + 16));
  // Text is encrypted as windows-1252, so U+00E9 comes back as the single byte 0xE9.
  EXPECT_EQ("text \xE9", EncryptionText(oFixed.DecryptString(u"pw", oFixedOut)));
  // Either result is right: a wrong key usually breaks the padding and gives nothing, but by
  // chance it can pass and give garbage.
  EXPECT_TRUE(oFixed.DecryptString(u"pw", oFirst).empty() ||
              EncryptionText(oFixed.DecryptString(u"pw", oFirst)) != "same text");
}

TEST(MarrowEncryptionTest, WrongPasswordsAndUnholdablePasswordsGiveNothing) {
  MarrowEncryption oCipher;
  const ByteBuffer oData = oCipher.EncryptString(u"right", u"secret text");
  // A wrong key almost never leaves valid padding; a few tries make the
  // test sure.
  int cEmpty = 0;
  // The wrong passwords differ in case, in a trailing space or in a letter. The salt is fresh in
  // each run, so the outcome varies; a random last byte of 1 passes as padding once in 256 times,
  // hence three empty results out of four are enough.
  for (const char16_t* kpszWrong : {u"wrong", u"Right", u"right ", u"rignt"}) {
    GetDebugMessageManager().ClearRecordedLines();
    const ByteBuffer oOut = MarrowEncryption().DecryptString(kpszWrong, oData);
    EXPECT_NE("secret text", EncryptionText(oOut));
    if (oOut.empty()) {
      ++cEmpty;
      EXPECT_TRUE(Recorded(u"The new decrypt is not working..."));
    }
  }
  EXPECT_GE(cEmpty, 3);

  // Characters windows-1252 lacks would all become "?".
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_TRUE(oCipher.EncryptString(u"\u4e2d\u6587", u"x").empty());
  EXPECT_TRUE(Recorded(u"cannot represent"));
  ByteBuffer oOut;
  EXPECT_FALSE(oCipher.EncryptByteBuffer(EncryptionBytes("x"), oOut, u"\u4e2d", true));
  EXPECT_TRUE(oOut.empty());
  // A null pointer and an empty password fail.
  EXPECT_FALSE(oCipher.EncryptByteBuffer(nullptr, 1, oOut, u"pw", true));
  EXPECT_FALSE(oCipher.EncryptByteBuffer(EncryptionBytes("x"), oOut, u"", true));
  EXPECT_TRUE(oOut.empty());
}

TEST(MarrowEncryptionTest, StreamsHandBackWholeBlocksAndJoinToTheFormat) {
  // The pieces 5, 7, 3 stay below one block until the end; 0, 16, 0 starts and finishes with empty
  // calls; 15, 1, 33, 0 completes a block across two calls.
  const struct {
    std::vector<size_t> pieces;
  } cases[] = {{{5, 7, 3}}, {{0, 16, 0}}, {{15, 1, 33, 0}}, {{65536, 65536, 100}}, {{0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieces.size());
    MarrowEncryption oCipher;
    std::string plain, joined;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      std::string piece(c.pieces[i], '\0');
      // The letters run on from the previous piece, so lost or swapped data between calls shows up
      // in the comparison.
      for (size_t j = 0; j < piece.size(); ++j) piece[j] = static_cast<char>('a' + (plain.size() + j) % 26);
      plain += piece;
      ByteBuffer oOut;
      const bool fFinal = i + 1 == c.pieces.size();
      ASSERT_TRUE(oCipher.EncryptByteBuffer(EncryptionBytes(piece), oOut, u"stream pw", fFinal));
      // The header leaves with the first call, even when that piece is empty.
      if (i == 0) {
        ASSERT_GE(oOut.size(), 16u);
      }
      // Nothing of a partial block leaves before the final call.
      const size_t cbHeader = i == 0 ? 16 : 0;
      if (!fFinal) {
        EXPECT_EQ(0u, (oOut.size() - cbHeader) % 16);
      }
      joined += EncryptionText(oOut);
    }
    // For 15, 1, 33, 0 the text has 49 bytes: 49 / 16 + 1 = 4 blocks, and with the header 80
    // bytes.
    EXPECT_EQ(16 + (plain.size() / 16 + 1) * 16, joined.size());
    EXPECT_EQ(plain, EncryptionText(MarrowEncryption().DecryptString(u"stream pw", EncryptionBytes(joined))));
    std::string out;
    if (HaveOpenssl()) {
      ASSERT_TRUE(OpenSsl(true, "stream pw", joined, out));
      EXPECT_EQ(plain, out);
    }
  }
}

TEST(MarrowEncryptionTest, OpensslReadsOursAndWeReadOpenssls) {
  if (!HaveOpenssl()) {
    ORDAN_PEER_MISSING("openssl");
  }
  // Covers no data, part of a block, exactly one block and many blocks.
  for (const std::string& text : {std::string(), std::string("x"), std::string(16, 'q'), std::string(1000, 'z')}) {
    SCOPED_TRACE(text.size());
    MarrowEncryption oCipher;
    // The password is also turned into windows-1252: U+00E4 must become the one byte 0xE4 that
    // openssl is given below, or the keys differ.
    const ByteBuffer oOurs = oCipher.EncryptString(u"p\u00e4ss word", Wide(text));
    std::string out;
    ASSERT_TRUE(OpenSsl(true, "p\xE4ss word", EncryptionText(oOurs), out));
    EXPECT_EQ(text, out);
    std::string theirs;
    ASSERT_TRUE(OpenSsl(false, "other", text, theirs));
    EXPECT_EQ(text, EncryptionText(MarrowEncryption().DecryptString(u"other", EncryptionBytes(theirs))));
  }
}

TEST(MarrowEncryptionTest, SelfTestAndErrorCode) {
  MarrowEncryption oCipher;
  EXPECT_TRUE(oCipher.SelfTest());
  EXPECT_TRUE(oCipher.SelfTest());
  EXPECT_TRUE(oCipher.AES_Initialize(reinterpret_cast<const BYTE*>("pw"), 2, false, false));
  EXPECT_TRUE(oCipher.AES_Initialize(nullptr, 0, false, false));  // already initialised
  // Cleanup ends the initialised state, so the null password accepted just above is now refused.
  oCipher.Cleanup();
  EXPECT_FALSE(oCipher.AES_Initialize(nullptr, 0, false, false));
  EXPECT_EQ(0u, oCipher.GetError(true));
}

}  // namespace
