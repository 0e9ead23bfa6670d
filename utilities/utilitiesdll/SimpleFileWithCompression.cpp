#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "SimpleFileWithCompression.h"

#include <memory>

#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "ExceptionClasses.h"
#include "OrdanDebugMsg.h"

SimpleFileWithCompression::SimpleFileWithCompression(const CXString& krcsFilePathAndName,
                                                     _CharacterEncodingMode eCharacterEncodingMode)
    : SimpleFileWithCrc(krcsFilePathAndName, eCharacterEncodingMode) {}

SimpleFileWithCompression::~SimpleFileWithCompression() = default;

void SimpleFileWithCompression::ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit) {
  ByteBuffer oState;
  SimpleFileWithCrc::ReadTheFile(oState, dwSizeLimit);
  X_DEBUG_MSG(DebugMessageCategories(), u"There are %ld bytes of raw data.", static_cast<LONG>(oState.size()));
  const std::unique_ptr<CabCompressedBuffer> pCompressed = CabCompressedBuffer::CreateWithBufferState(oState);
  const DWORD dwOriginalSize = pCompressed->GetOriginalDataSize();
  pCompressed->GetOriginalData(rbufContent);
  if (rbufContent.size() != dwOriginalSize) {
    X_THROW(ExceptionReadFile,
            u"Size of decompressed data (%ld) doesn't match the expected original size (%ld) for %s.",
            static_cast<LONG>(rbufContent.size()), static_cast<LONG>(dwOriginalSize), GetFullFileName().GetLpcwstr());
  }
}

void SimpleFileWithCompression::ReadFromTheFile(DWORD, DWORD, DWORD, ByteBuffer&) {
  X_THROW(ExceptionReadFile,
          u"Coding error: Random access via ReadFromTheFile() is not supported by SimpleFileWithCompression.");
}

void SimpleFileWithCompression::WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction) {
  const std::unique_ptr<CabCompressedBuffer> pCompressed =
      CabCompressedBuffer::CreateWithUncompressedData(krbufContent, -1);
  const ByteBuffer oState = pCompressed->GetCompressedBufferState();
  X_DEBUG_MSG(DebugMessageCategories(), u"Compressed data created (%ld bytes, down from %ld) for %s.",
              static_cast<LONG>(oState.size()), static_cast<LONG>(krbufContent.size()),
              GetFullFileName().GetLpcwstr());
  WriteFramed(oState, kdwIsCompressedFlag, eAction);
}

void SimpleFileWithCompression::WriteToTheFile(DWORD, DWORD, DWORD, const BYTE*, FileAttributeActionEnum) {
  X_THROW(ExceptionWriteFile,
          u"Coding error: Random access via  WriteToTheFile() is not supported by SimpleFileWithCompression.");
}

#undef ORDAN_FILE_CATEGORIES
