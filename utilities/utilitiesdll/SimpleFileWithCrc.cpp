#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "SimpleFileWithCrc.h"

#include "ByteBuffer.h"
#include "Crc32.h"
#include "ExceptionClasses.h"
#include "OrdanDebugMsg.h"

namespace {

const DWORD kdwHeaderSize = 8;

DWORD ReadDword(const BYTE* kpb) {
  return static_cast<DWORD>(kpb[0]) | static_cast<DWORD>(kpb[1]) << 8 | static_cast<DWORD>(kpb[2]) << 16 |
         static_cast<DWORD>(kpb[3]) << 24;
}

void AppendDword(ByteBuffer& rbuf, DWORD dw) {
  for (int i = 0; i < 4; ++i) rbuf.push_back(static_cast<BYTE>(dw >> (8 * i)));
}

}  // namespace

// The byte-order mark mode would cut the checksum: the payload comes back
// as stored.
SimpleFileWithCrc::SimpleFileWithCrc(const CXString& krcsFilePathAndName, _CharacterEncodingMode)
    : SimpleFile(krcsFilePathAndName, CEM_AS_STORED) {}

SimpleFileWithCrc::~SimpleFileWithCrc() = default;

void SimpleFileWithCrc::ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit) {
  // The limit bounds the payload; raised by the header, it stops at the
  // largest 32-bit size instead of wrapping to a small one.
  DWORD dwFileLimit = 0;
  if (dwSizeLimit != 0)
    dwFileLimit = dwSizeLimit > 0xFFFFFFFFu - kdwHeaderSize ? 0xFFFFFFFFu : dwSizeLimit + kdwHeaderSize;
  SimpleFile::ReadTheFile(rbufContent, dwFileLimit);
  DWORD dwCalculated = 0;
  DWORD dwRead = 0;
  if (rbufContent.size() >= kdwHeaderSize) {
    dwCalculated =
        Crc32::GetCrc(rbufContent.data() + kdwHeaderSize, static_cast<DWORD>(rbufContent.size() - kdwHeaderSize));
    dwRead = ReadDword(rbufContent.data());
    if (dwCalculated == dwRead) {
      rbufContent.erase(rbufContent.begin(), rbufContent.begin() + kdwHeaderSize);
      return;
    }
  }
  X_THROW(ExceptionReadFile, u"CRC validation failed for %s. Calculated: %u, Read: %u.",
          GetFullFileName().GetLpcwstr(), dwCalculated, dwRead);
}

void SimpleFileWithCrc::ReadFromTheFile(DWORD, DWORD, DWORD, ByteBuffer&) {
  X_THROW(ExceptionReadFile,
          u"Coding error: Random access via ReadFromTheFile() is not supported by SimpleFileWithCrc.");
}

void SimpleFileWithCrc::WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction) {
  WriteFramed(krbufContent, 0, eAction);
}

void SimpleFileWithCrc::WriteToTheFile(DWORD, DWORD, DWORD, const BYTE*, FileAttributeActionEnum) {
  X_THROW(ExceptionWriteFile,
          u"Coding error: Random access via WriteToTheFile() is not supported by SimpleFileWithCrc.");
}

void SimpleFileWithCrc::WriteFramed(const ByteBuffer& krbufPayload, DWORD dwFlags, FileAttributeActionEnum eAction) {
  ByteBuffer oFramed;
  oFramed.reserve(krbufPayload.size() + kdwHeaderSize);
  AppendDword(oFramed, Crc32::GetCrc(krbufPayload.data(), static_cast<DWORD>(krbufPayload.size())));
  AppendDword(oFramed, dwFlags);
  oFramed.insert(oFramed.end(), krbufPayload.begin(), krbufPayload.end());
  SimpleFile::WriteTheFile(oFramed, eAction);
}

#undef ORDAN_FILE_CATEGORIES
