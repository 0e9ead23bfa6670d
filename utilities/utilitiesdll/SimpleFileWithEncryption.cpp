#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "SimpleFileWithEncryption.h"

#include "ByteBuffer.h"
#include "DataEncrypter.h"
#include "ExceptionClasses.h"
#include "OrdanDebugMsg.h"

namespace {

// Kinds that promise a cipher; random access could only undo part of one.
bool IsEncryptionScheme(SimpleFileWithEncryption::_SimpleFileWithEncryptionEnum eKind) {
  return eKind == SimpleFileWithEncryption::SFE_WINCRYPT || eKind == SimpleFileWithEncryption::SFE_OPENSSL;
}

}  // namespace

SimpleFileWithEncryption::SimpleFileWithEncryption(const CXString& krcsFilePathAndName,
                                                   _SimpleFileWithEncryptionEnum eEncryptionKind)
    : SimpleFileWithCrc(krcsFilePathAndName, CEM_AS_STORED), m_eEncryptionKind(eEncryptionKind) {}

SimpleFileWithEncryption::~SimpleFileWithEncryption() = default;

void SimpleFileWithEncryption::ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit) {
  rbufContent.clear();
  ByteBuffer oPayload;
  SimpleFileWithCrc::ReadTheFile(oPayload, dwSizeLimit);
  if (!oPayload.empty()) {
    switch (m_eEncryptionKind) {
      case SFE_NONE:
        rbufContent = oPayload;
        break;
      case SFE_WINCRYPT: {
        const DataEncrypter oEncrypter;
        rbufContent = DataEncrypter::DecryptBytes(oPayload);
        break;
      }
      case SFE_OBFUSCATE:
        rbufContent = DataEncrypter::ObfuscateData(oPayload);
        break;
      default:
        // No cipher stands behind the other kinds: nothing is read as if
        // it had been protected.
        break;
    }
  }
  if (rbufContent.empty())
    X_THROW(ExceptionReadFile, u"Unable to decrypt %s.", GetFullFileName().GetLpcwstr());
}

void SimpleFileWithEncryption::ReadFromTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount,
                                               ByteBuffer& rbufContent) {
  if (IsEncryptionScheme(m_eEncryptionKind)) {
    X_THROW(ExceptionReadFile,
            u"Coding error: Random access via ReadFromTheFile() is not supported by SimpleFileWithEncryption using "
            u"OpenSSL or WinCrypt encryption.");
  }
  SimpleFileWithCrc::ReadFromTheFile(dwShareMode, dwPosition, dwCount, rbufContent);
}

void SimpleFileWithEncryption::WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction) {
  ByteBuffer oPayload;
  switch (m_eEncryptionKind) {
    case SFE_NONE:
      oPayload = krbufContent;
      break;
    case SFE_WINCRYPT: {
      const DataEncrypter oEncrypter;
      oPayload = DataEncrypter::EncryptBytes(krbufContent);
      break;
    }
    case SFE_OBFUSCATE:
      oPayload = DataEncrypter::ObfuscateData(krbufContent);
      break;
    default:
      // A kind that promises a cipher it does not have stores nothing
      // rather than the caller's bytes in the clear.
      break;
  }
  if (oPayload.empty()) X_THROW(ExceptionWriteFile, u"Unable to encrypt %s.", GetFullFileName().GetLpcwstr());
  SimpleFileWithCrc::WriteTheFile(oPayload, eAction);
}

void SimpleFileWithEncryption::WriteToTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, const BYTE* kpbData,
                                              FileAttributeActionEnum eAction) {
  if (IsEncryptionScheme(m_eEncryptionKind)) {
    X_THROW(ExceptionWriteFile,
            u"Coding error: Random access via  WriteToTheFile() is not supported by SimpleFileWithEncryption using "
            u"OpenSSL or WinCrypt encryption.");
  }
  SimpleFileWithCrc::WriteToTheFile(dwShareMode, dwPosition, dwCount, kpbData, eAction);
}

#undef ORDAN_FILE_CATEGORIES
