/*
 * Tests the SimpleFile variants that change or wrap the payload before storing it: a checksum
 * header, compression and encryption. Files are written and read back through a variant, and the
 * stored bytes are also read raw or through the plain checksum class, which shows how the layers
 * nest: an eight-byte header, then the transformed payload. Damage is made by altering the raw
 * bytes and storing them again. Many failures are compared by message text, so the wording is part
 * of what these tests hold fixed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../registry/tests/RegistryKeyTestSupport.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataEncrypter.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "SimpleFile.h"
#include "SimpleFileWithCompression.h"
#include "SimpleFileWithCrc.h"
#include "SimpleFileWithEncryption.h"

namespace {

using regkeytest::Str;

class SimpleFileVariantsTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    regkeytest::RegistryKeyTest::SetUp();
    CreateDirectoryW(u"C:\\data", nullptr);
  }
  static CXString Path(const std::u16string& name) { return CXString((u"C:\\data\\" + name).c_str()); }
  static ByteBuffer Bytes(const std::string& s) {
    return ByteBuffer(reinterpret_cast<const BYTE*>(s.data()), static_cast<DWORD>(s.size()));
  }
  // Stored and Store go around the variants: they read and write the file as it lies on disk,
  // header included, so a test can inspect or damage it.
  static ByteBuffer Stored(const std::u16string& name) {
    ByteBuffer b;
    SimpleFile(Path(name), SimpleFile::CEM_AS_STORED).ReadTheFile(b, 0);
    return b;
  }
  static void Store(const std::u16string& name, const ByteBuffer& b) {
    SimpleFile(Path(name), SimpleFile::CEM_AS_STORED).WriteTheFile(b, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  }
  // Returns the message of the E that f raises. If nothing is raised, the text at the end matches
  // no expected message and the comparison fails; an exception of another type passes through and
  // fails the test.
  template <class E, class F>
  static std::u16string MessageOf(F f) {
    try {
      f();
    } catch (const E& e) {
      return Str(e.GetExceptionMesage());
    }
    return u"<nothing raised>";
  }
};

TEST_F(SimpleFileVariantsTest, ChecksummedFileLayoutAndValidation) {
  SimpleFileWithCrc oFile(Path(u"crc"), SimpleFile::CEM_AS_STORED);
  oFile.WriteTheFile(Bytes("123456789"), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  // The first four bytes are the CRC-32 of the payload, low byte first: 0xCBF43926 for 123456789.
  // Four more header bytes follow, zero here, and then the payload as it was given, 8 + 9 = 17
  // bytes in all.
  const std::vector<BYTE> expected = {0x26, 0x39, 0xF4, 0xCB, 0, 0, 0, 0, '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  const ByteBuffer oStored = Stored(u"crc");
  EXPECT_EQ(expected, std::vector<BYTE>(oStored.begin(), oStored.end()));
  ByteBuffer oRead;
  oFile.ReadTheFile(oRead, 0);
  EXPECT_EQ(Bytes("123456789"), oRead);

  // The limit bounds the payload; the largest limit does not wrap.
  for (const DWORD dwLimit : {9u, 0xFFFFFFF8u, 0xFFFFFFFFu}) {
    // If the eight header bytes were added to the limit in 32 bits, 0xFFFFFFF8 would wrap to 0 and
    // 0xFFFFFFFF to 7, and the latter would refuse this file.
    SCOPED_TRACE(dwLimit);
    oFile.ReadTheFile(oRead, dwLimit);
    EXPECT_EQ(Bytes("123456789"), oRead);
  }
  EXPECT_THROW(oFile.ReadTheFile(oRead, 8), ExceptionReadFile);

  // A changed flags byte reads; a changed payload byte does not.
  ByteBuffer oChanged = Stored(u"crc");
  // Byte 5 lies in the second half of the header, which the checksum does not cover.
  oChanged[5] = 0x7F;
  Store(u"crc", oChanged);
  oFile.ReadTheFile(oRead, 0);
  EXPECT_EQ(Bytes("123456789"), oRead);
  // Less the eight header bytes, index 12 is payload byte 4, so the character 5 becomes a 4. The
  // stored checksum is still the old one, which is why the message reads 3421780262, the decimal
  // form of 0xCBF43926.
  oChanged[12] ^= 1;
  Store(u"crc", oChanged);
  const std::u16string m = MessageOf<ExceptionReadFile>([&] { oFile.ReadTheFile(oRead, 0); });
  EXPECT_EQ(0u, m.find(u"CRC validation failed for C:\\data\\crc. Calculated: "));
  EXPECT_NE(std::u16string::npos, m.find(u", Read: 3421780262."));

  // An empty payload is the header alone and reads back empty; anything
  // shorter than the header is refused with both numbers 0.
  oFile.WriteTheFile(ByteBuffer(), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  // The CRC-32 of no bytes is 0, so the whole header is zero.
  EXPECT_EQ(ByteBuffer(8, 0), Stored(u"crc"));
  oFile.ReadTheFile(oRead, 0);
  EXPECT_TRUE(oRead.empty());
  Store(u"crc", ByteBuffer(7, 0));
  EXPECT_EQ(u"CRC validation failed for C:\\data\\crc. Calculated: 0, Read: 0.",
            MessageOf<ExceptionReadFile>([&] { oFile.ReadTheFile(oRead, 0); }));
}

TEST_F(SimpleFileVariantsTest, CompressedFilesRoundTripBehindTheChecksum) {
  SimpleFileWithCompression oFile(Path(u"z"), SimpleFile::CEM_AS_STORED);
  for (const size_t n : {size_t{0}, size_t{1}, size_t{32768}, size_t{100000}}) {
    SCOPED_TRACE(n);
    ByteBuffer oData;
    // The pattern repeats every 13 bytes, so it compresses well and is the same on each run.
    for (size_t i = 0; i < n; ++i) oData.push_back(static_cast<BYTE>((i * 7) % 13));
    oFile.WriteTheFile(oData, SimpleFile::FAA_LEAVE_ATTRIBUTES);
    const ByteBuffer oStored = Stored(u"z");
    // Even without input there is some compressed state behind the header.
    ASSERT_GT(oStored.size(), 8u);
    // Byte 4, the first after the checksum, is 1 in a compressed file, where the plain checksummed
    // file has 0.
    EXPECT_EQ(1, oStored[4]);
    ByteBuffer oRead(3, 1);
    oFile.ReadTheFile(oRead, 0);
    EXPECT_EQ(oData, oRead);
    // Read as a checksummed file it is the compressed state, footer and all.
    SimpleFileWithCrc(Path(u"z"), SimpleFile::CEM_AS_STORED).ReadTheFile(oRead, 0);
    // The checksum is taken over the compressed bytes, so the plain checksum class accepts the
    // file and returns everything after the header.
    EXPECT_EQ(ByteBuffer(oStored.begin() + 8, oStored.end()), oRead);
  }
  // A plain checksummed file is no compressed state.
  SimpleFileWithCrc(Path(u"z"), SimpleFile::CEM_AS_STORED)
      .WriteTheFile(Bytes("not compressed"), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  ByteBuffer oRead;
  // The checksum of this file is valid, so the failure has to come from the decompression; the
  // exception type is left open.
  EXPECT_ANY_THROW(oFile.ReadTheFile(oRead, 0));
}

TEST_F(SimpleFileVariantsTest, RandomAccessIsRefusedAndTouchesNothing) {
  Store(u"r", Bytes("0123456789"));
  SimpleFileWithCrc oCrc(Path(u"r"), SimpleFile::CEM_AS_STORED);
  SimpleFileWithCompression oCompressed(Path(u"r"), SimpleFile::CEM_AS_STORED);
  SimpleFileWithEncryption oNone(Path(u"r"), SimpleFileWithEncryption::SFE_NONE);
  SimpleFileWithEncryption oProtected(Path(u"r"), SimpleFileWithEncryption::SFE_WINCRYPT);
  SimpleFileWithEncryption oOpenSsl(Path(u"r"), SimpleFileWithEncryption::SFE_OPENSSL);
  const std::u16string kCrcRead = u"Coding error: Random access via ReadFromTheFile() is not supported by SimpleFileWithCrc.";
  const std::u16string kCrcWrite = u"Coding error: Random access via WriteToTheFile() is not supported by SimpleFileWithCrc.";
  const std::u16string kCipherRead =
      u"Coding error: Random access via ReadFromTheFile() is not supported by SimpleFileWithEncryption using OpenSSL "
      u"or WinCrypt encryption.";
  const std::u16string kCipherWrite =
      u"Coding error: Random access via  WriteToTheFile() is not supported by SimpleFileWithEncryption using "
      u"OpenSSL or WinCrypt encryption.";
  // The calls go through a SimpleFile pointer, so the refusals have to be virtual overrides;
  // otherwise a caller holding the base type would reach the raw file. SFE_NONE is expected to
  // answer with the texts of the checksum class.
  const struct {
    SimpleFile* pFile;
    std::u16string read, write;
  } cases[] = {
      {&oCrc, kCrcRead, kCrcWrite},
      {&oCompressed,
       u"Coding error: Random access via ReadFromTheFile() is not supported by SimpleFileWithCompression.",
       u"Coding error: Random access via  WriteToTheFile() is not supported by SimpleFileWithCompression."},
      {&oNone, kCrcRead, kCrcWrite},
      {&oProtected, kCipherRead, kCipherWrite},
      {&oOpenSsl, kCipherRead, kCipherWrite},
  };
  const BYTE abRun[] = {'x'};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.read.begin(), c.read.end()));
    ByteBuffer oRead;
    EXPECT_EQ(c.read, MessageOf<ExceptionReadFile>([&] { c.pFile->ReadFromTheFile(5, 0, 1, oRead); }));
    EXPECT_EQ(c.write, MessageOf<ExceptionWriteFile>(
                           [&] { c.pFile->WriteToTheFile(7, 0, 1, abRun, SimpleFile::FAA_LEAVE_ATTRIBUTES); }));
  }
  // Five files with two refused calls each have left the content as it was.
  EXPECT_EQ(Bytes("0123456789"), Stored(u"r"));
}

TEST_F(SimpleFileVariantsTest, EncryptedFilesByKind) {
  const ByteBuffer oSecret = Bytes("the secret bytes");
  ByteBuffer oRead;

  // Obfuscated bytes under a valid checksum: kind 0 sees them obfuscated.
  SimpleFileWithEncryption(Path(u"o"), SimpleFileWithEncryption::SFE_OBFUSCATE)
      .WriteTheFile(oSecret, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  SimpleFileWithEncryption(Path(u"o"), SimpleFileWithEncryption::SFE_NONE).ReadTheFile(oRead, 0);
  EXPECT_EQ(DataEncrypter::ObfuscateData(oSecret), oRead);
  SimpleFileWithEncryption(Path(u"o"), SimpleFileWithEncryption::SFE_OBFUSCATE).ReadTheFile(oRead, 0);
  EXPECT_EQ(oSecret, oRead);

  // Protected for this user: the stored form holds no clear text, and
  // another user, or a plain file read as protected, fails in the
  // encrypter.
  SimpleFileWithEncryption oProtected(Path(u"p"), SimpleFileWithEncryption::SFE_WINCRYPT);
  oProtected.WriteTheFile(oSecret, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  const ByteBuffer oStored = Stored(u"p");
  EXPECT_EQ(oStored.end(), std::search(oStored.begin(), oStored.end(), oSecret.begin(), oSecret.end()));
  oProtected.ReadTheFile(oRead, 0);
  EXPECT_EQ(oSecret, oRead);
  {
    // Until the closing brace the thread acts as another account. The file and its checksum are
    // unchanged, so the failure is the encrypter's and not the header check's.
    plat::Identity::ThreadScope other(plat::Identity::Account(u"another-user", false));
    EXPECT_THROW(oProtected.ReadTheFile(oRead, 0), ExceptionDataEncrypterFailure);
  }
  SimpleFileWithCrc(Path(u"plain"), SimpleFile::CEM_AS_STORED).WriteTheFile(oSecret, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_THROW(SimpleFileWithEncryption(Path(u"plain"), SimpleFileWithEncryption::SFE_WINCRYPT).ReadTheFile(oRead, 0),
               ExceptionDataEncrypterFailure);

  // An empty buffer protected is stored, but reads back as nothing.
  oProtected.WriteTheFile(ByteBuffer(), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  // An empty result counts as a failed decryption, so the read raises and does not return an empty
  // buffer.
  EXPECT_EQ(u"Unable to decrypt C:\\data\\p.", MessageOf<ExceptionReadFile>([&] { oProtected.ReadTheFile(oRead, 0); }));

  // A damaged checksum is reported before any decryption, in every kind.
  ByteBuffer oDamaged = oStored;
  // oStored was read before the empty write replaced the file, so this is the full protected
  // content with one bit of its last byte changed.
  oDamaged.back() ^= 1;
  Store(u"p", oDamaged);
  for (const auto eKind : {SimpleFileWithEncryption::SFE_NONE, SimpleFileWithEncryption::SFE_WINCRYPT,
                           SimpleFileWithEncryption::SFE_OBFUSCATE}) {
    SCOPED_TRACE(eKind);
    // Getting ExceptionReadFile and not ExceptionDataEncrypterFailure is what shows the order of
    // the two steps.
    EXPECT_EQ(0u, MessageOf<ExceptionReadFile>([&] {
                    SimpleFileWithEncryption(Path(u"p"), eKind).ReadTheFile(oRead, 0);
                  }).find(u"CRC validation failed for C:\\data\\p."));
  }

  // Empty payloads, and kinds with no cipher behind them, store nothing.
  const struct {
    SimpleFileWithEncryption::_SimpleFileWithEncryptionEnum eKind;
    ByteBuffer oData;
  } refused[] = {
      {SimpleFileWithEncryption::SFE_NONE, ByteBuffer()},
      {SimpleFileWithEncryption::SFE_OBFUSCATE, ByteBuffer()},
      {SimpleFileWithEncryption::SFE_OPENSSL, oSecret},
      {static_cast<SimpleFileWithEncryption::_SimpleFileWithEncryptionEnum>(7), oSecret},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.eKind);
    EXPECT_EQ(u"Unable to encrypt C:\\data\\never.",
              MessageOf<ExceptionWriteFile>([&] {
                SimpleFileWithEncryption(Path(u"never"), c.eKind).WriteTheFile(c.oData, SimpleFile::FAA_LEAVE_ATTRIBUTES);
              }));
    // The payload has to be transformed before the file is created, or a refused write would leave
    // an empty file behind.
    EXPECT_FALSE(SimpleFile::DoesFileExist(Path(u"never")));
  }
}

}  // namespace
