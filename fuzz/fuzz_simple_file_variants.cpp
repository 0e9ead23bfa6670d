// Whole-file reads of the checksummed, compressed and encrypted files over
// any bytes on disk. The first byte chooses the reader (checksummed,
// compressed, or encrypted of kind 0 to 3) and the size limit; with its top
// bit set the rest is a payload that gets a valid checksum first, so that
// the decompressor and the decrypters are reached. Beyond "no crash": only
// the ExceptionFile family, the encrypter's failure (protected kind) or the
// compressed buffer's (compressed reader) leaves a read; a
// checksummed read hands back exactly the payload; a bad checksum is always
// refused.
#include <cstdint>
#include <fstream>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "Crc32.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "FuzzSupport.h"
#include "PlatformPath.h"
#include "SimpleFileWithCompression.h"
#include "SimpleFileWithCrc.h"
#include "SimpleFileWithEncryption.h"

namespace {

std::string g_host;
CXString g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("simplefiles", false);
  g_host = fuzzsupport::RootTempFolder() + "/file.bin";
  const std::u16string w = plat::ToWindowsPath(g_host);
  g_path = CXString(w.data(), static_cast<int>(w.size()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  GetDebugMessageManager().ClearRecordedLines();
  const uint8_t bChoice = data[0];
  std::string stored(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool fFramed = (bChoice & 0x80) != 0;
  if (fFramed) {
    const DWORD dwCrc = Crc32::GetCrc(reinterpret_cast<const BYTE*>(stored.data()), static_cast<DWORD>(stored.size()));
    std::string header(8, '\0');
    for (int i = 0; i < 4; ++i) header[i] = static_cast<char>(dwCrc >> (8 * i));
    stored = header + stored;
  }
  std::ofstream(g_host, std::ios::binary | std::ios::trunc) << stored;
  const DWORD dwLimit = (bChoice & 0x40) != 0 ? static_cast<DWORD>(size) : 0;

  ByteBuffer oOut;
  const int iReader = (bChoice & 0x3F) % 6;
  bool fRead = false;
  try {
    if (iReader == 0) {
      SimpleFileWithCrc(g_path, SimpleFile::CEM_AS_STORED).ReadTheFile(oOut, dwLimit);
    } else if (iReader == 1) {
      SimpleFileWithCompression(g_path, SimpleFile::CEM_AS_STORED).ReadTheFile(oOut, dwLimit);
    } else {
      SimpleFileWithEncryption(g_path, static_cast<SimpleFileWithEncryption::_SimpleFileWithEncryptionEnum>(iReader - 2))
          .ReadTheFile(oOut, dwLimit);
    }
    fRead = true;
  } catch (const ExceptionFile&) {
  } catch (const ExceptionDataEncrypterFailure&) {
    CHECK(iReader == 3);
  } catch (const OrdanException&) {
    CHECK(iReader == 1);  // the compressed-buffer family
  }
  if (fRead && iReader == 0) CHECK(std::string(oOut.begin(), oOut.end()) == stored.substr(8));
  if (fRead) {
    // Whatever read carried a valid checksum over its payload.
    CHECK(stored.size() >= 8);
    const DWORD dwCrc = Crc32::GetCrc(reinterpret_cast<const BYTE*>(stored.data()) + 8,
                                      static_cast<DWORD>(stored.size() - 8));
    CHECK((static_cast<uint8_t>(stored[0]) | static_cast<uint8_t>(stored[1]) << 8 |
           static_cast<uint8_t>(stored[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(stored[3])) << 24) ==
          dwCrc);
  }
  return 0;
}
