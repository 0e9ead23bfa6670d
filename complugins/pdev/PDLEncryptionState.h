#pragma once
// The state of a job's PDL encryption, kept by the job's PDEV from the first
// request on. How the members are used belongs to the rendering side; they
// start as listed. The key is the one the device and the passcode
// utilities hold as well.
#include <memory>

#include "ByteBuffer.h"
#include "CXString.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"

class HorspoolMatch;

class PDLEncryptionState {
 public:
  // The encryption key shared by every component that encrypts job data: the
  // machine's setting "PDLEncryptionKey" under HKLM "SOFTWARE\Ordan" when it
  // holds 29 printable characters, else the default below.
  static CXString GetEncryptionKey();
  static const char kszDefaultEncryptionKey[];
  static constexpr int kcchEncryptionKey = 29;

  PDLEncryptionState();
  ~PDLEncryptionState();
  PDLEncryptionState(const PDLEncryptionState&) = delete;
  PDLEncryptionState& operator=(const PDLEncryptionState&) = delete;

  DWORD m_dwOptions;
  bool m_fEnabled;                              // 0 at first
  bool m_fEmitSalt;                             // the salt goes with the encrypted data; 1 at first
  OdqSharedPtr<ByteBuffer> m_spCipherState;     // none at first
  std::unique_ptr<HorspoolMatch> m_apoMatchers[3];  // none at first
  OdqSharedPtr<ByteBuffer> m_spPendingOutput;   // an empty buffer
  CXString m_csPassphrase;                      // empty
  CXString m_csKey;                             // GetEncryptionKey()
  DWORD m_dwBlockCount;                         // 0
  DWORD m_dwFirstPass;                          // 1
  DWORD m_dwPassCount;                          // 1
  ByteBuffer m_bufCarry;                        // empty
};
