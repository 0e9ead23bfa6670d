#pragma once
// The PDL-encryption state of one PDEV: whether the job's page description
// goes to the device encrypted, the password of the stream encryption and
// the pieces the write path keeps between two writes. The job-ticket side
// switches it on, gives it a per-job passphrase (a GUID text) and puts that
// passphrase, encrypted with the default password, into the ticket.
//
// The default password is a value of the machine's driver configuration,
// written at installation ("PDLEncryptionKey" under HKLM "SOFTWARE\Ordan",
// 29 printable characters); the devices decrypt with the same value. There
// is no built-in fallback: without a usable configured value the password
// starts empty, EncryptPassphrase answers empty bytes and the state stays
// off. Used by the one thread that renders its PDEV.
#include <memory>

#include "ByteBuffer.h"
#include "CXString.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"

class HorspoolMatch;
class MarrowEncryption;

class PDLEncryption {
 public:
  static constexpr int kcchDefaultPassword = 29;

  // The configured default password; empty when none is configured or the
  // value is not 29 printable characters.
  static CXString GetDefaultPassword();
  // The installation's write of the default password; false (nothing
  // written) for a value that is not 29 printable characters or a registry
  // that refuses it.
  static bool StoreDefaultPassword(const CXString& krcsPassword);

  // The two passcode-scrambler keys the devices share, configuration of the
  // machine beside the default password ("PasscodeScrambleKey", 20
  // printable characters; "PasscodeWideScrambleKey", 10); none built in.
  // The installation's write: false, nothing written, for a key of another
  // length or with a character outside "!" to "~".
  static bool StoreScramblerKeys(const CXString& krcsKey, const CXString& krcsWideKey);
  // Empty when none is configured or it is not usable.
  static CXString GetScramblerKey();
  static CXString GetWideScramblerKey();

  // The initial state (PDLEncryption_InitializeState).
  PDLEncryption();
  ~PDLEncryption();
  PDLEncryption(const PDLEncryption&) = delete;
  PDLEncryption& operator=(const PDLEncryption&) = delete;

  void SetEnabled(bool fEnabled) { m_fEnabled = fEnabled; }
  // The password of the stream encryption (the per-job passphrase).
  void SetPassword(const CXString& krcsPassword) { m_csPassword = krcsPassword; }
  void SetPassphrase(const CXString& krcsPassphrase) { SetPassword(krcsPassphrase); }
  // Copied into the encryption object's full-headers flag at every fetch.
  void SetEmitSalt(bool fEmitSalt) { m_fEmitSalt = fEmitSalt; }

  // The encryption object, made on first use with (random salt, emit salt,
  // the encryption option); its full-headers flag follows the state's.
  OdqSharedPtr<MarrowEncryption> GetEncryption();

  // A new GUID as braced text: its UTF-16LE units without terminator (76
  // bytes). False, and the bytes emptied, when no GUID can be made.
  static bool CreatePassphrase(ByteBuffer& rbufPassphrase);
  // The text encrypted with the default password in the salted format
  // ("Salted__", salt, AES-256-CBC); on success the state is enabled. Empty
  // bytes, the state unchanged, without a configured default password or
  // when the encryption fails.
  ByteBuffer EncryptPassphrase(const CXString& krcsText);
  // Sets the object's emit-salt flag and gives the 8-byte salt of its last
  // encryption; false (empty bytes) before any.
  bool GetSalt(bool fEmitSalt, ByteBuffer& rbufSalt);

  // ---- the write path, built into the PostScript plug-in only ----
  // The PJL header's longest run without the language line that is held.
  static constexpr DWORD kcbMaxHeader = 64 * 1024;
  // Writes one buffer of the job (WriteFile on the handle with fToFile,
  // WritePrinter otherwise) under the printer's and user's named mutex: the
  // PJL header readable through the "@PJL ENTER LANGUAGE" line, then the
  // page description encrypted up to the universal exit sequence, the rest
  // unchanged. On S_OK the whole count is reported written, also for bytes
  // still held. E_FAIL for a mutex not had within 10 s, an encryption or
  // system write failure, no password, or a header over kcbMaxHeader
  // (which fails the rest of the job, nothing sent in clear).
  HRESULT HandleWritePrinter(HANDLE hTarget, const void* kpvBuffer, DWORD cbBuffer, DWORD* pcbWritten, bool fToFile);
  // The next job on the PDEV starts in its header again, nothing held.
  void ResetForNextJob();
  // A PDEV reset for a new DEVMODE in the middle of a job: the stream goes
  // on where the old state left it (switches, position, password, the
  // cipher and the bytes still held), so nothing is lost or sent in clear.
  void TakeOverFrom(PDLEncryption& roOld);

  LONG m_lSearchOffset;                             // 0
  bool m_fEnabled;                                  // false
  bool m_fInHeader;                                 // true: the PJL header is still passing
  OdqSharedPtr<MarrowEncryption> m_spEncryption;    // none until GetEncryption
  std::unique_ptr<HorspoolMatch> m_apoLanguageMatch;  // "@PJL ENTER LANGUAGE"; none at first
  std::unique_ptr<HorspoolMatch> m_apoLineEndMatch;   // line feed; none at first
  std::unique_ptr<HorspoolMatch> m_apoExitMatch;      // ESC "%-12345X"; none at first
  OdqSharedPtr<ByteBuffer> m_spHeldBytes;           // none at first
  CXString m_csPrinterName;                         // empty
  CXString m_csPassword;                            // GetDefaultPassword()
  bool m_fSideJob;                                  // false
  DWORD m_dwEncryptionOption;                       // 1
  bool m_fEmitSalt;                                 // true: full headers
  bool m_fAfterExit;                                // false: the exit sequence has passed
  bool m_fFailed;                                   // false: the job's stream was refused
  HANDLE m_hWriterMutex;                            // null until the first write
  bool m_fWriterMutexWaited = false;                // another job's hold was waited for once
};
