// The PDL-encryption writer of the PostScript plug-in's write path: the PJL
// header leaves readable through its language line, the page description
// encrypted up to the universal exit sequence, the trailer unchanged.
#include <algorithm>
#include <cstring>
#include <exception>

#include "HorspoolMatch.h"
#include "MarrowEncryption.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PDLEncryption.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "Spooler.h"

namespace {

constexpr char kszLanguageMarker[] = "@PJL ENTER LANGUAGE";
constexpr int kcchLanguageMarker = sizeof(kszLanguageMarker) - 1;
constexpr char kszExitSequence[] = "\x1B%-12345X";
constexpr int kcchExitSequence = sizeof(kszExitSequence) - 1;
constexpr DWORD kdwMutexStepMs = 100;
constexpr DWORD kdwMutexSteps = 100;

bool WriteRaw(HANDLE hTarget, const BYTE* kpb, DWORD cb, bool fToFile) {
  if (cb == 0) return true;
  DWORD dwWritten = 0;
  const BOOL kfOk = fToFile ? WriteFile(hTarget, kpb, cb, &dwWritten, nullptr)
                            : ::WritePrinter(hTarget, const_cast<BYTE*>(kpb), cb, &dwWritten);
  return kfOk && dwWritten == cb;
}

// The length of the longest tail of the bytes that begins an exit
// sequence: held back, so that a sequence split over two writes stays clear.
DWORD ExitSequencePrefixAtEnd(const BYTE* kpb, DWORD kcb) {
  for (DWORD cch = std::min<DWORD>(kcb, kcchExitSequence - 1); cch > 0; --cch)
    if (std::memcmp(kpb + kcb - cch, kszExitSequence, cch) == 0) return cch;
  return 0;
}

// The writers' mutex of the printer and user, kernel-named as XMutex names
// it (a backslash becomes "_").
HANDLE OpenWriterMutex(const CXString& krcsPrinterName) {
  const CXString kcsName =
      OrdanUtilities::GetUniqueMutexName(krcsPrinterName, CXString(u"PDLEncryption_HandleWritePrinter"));
  CXString csKernelName;
  for (int i = 0; i < kcsName.GetLength(); ++i) csKernelName += kcsName[i] == u'\\' ? u'_' : kcsName[i];
  return CreateMutexW(nullptr, FALSE, csKernelName.GetLpcwstr());
}

// Owns the mutex for one write: tries of 100 ms, at most 10 seconds. A
// job's other jobs of the printer and user hold it for their own writes,
// which share nothing with this job's: another process's hold is waited
// for once per job (rfWaited), and not at all while its process is stopped
// (a user's Ctrl-Z), which may never run again; the write then goes on
// without it (Passed). A hold of this process's is waited for as before.
class WriterMutexHold {
 public:
  WriterMutexHold(HANDLE hMutex, bool& rfWaited) : m_hMutex(hMutex) {
    if (m_hMutex == nullptr) return;
    // Waited once: a try, and one more should the holder have let go between.
    const DWORD kdwSteps = rfWaited ? 1 : kdwMutexSteps;
    for (DWORD dwTry = 0; dwTry <= kdwSteps && !m_fOwned; ++dwTry) {
      const DWORD kdwWait = WaitForSingleObject(m_hMutex, rfWaited ? 0 : kdwMutexStepMs);
      if (kdwWait == WAIT_OBJECT_0 || kdwWait == WAIT_ABANDONED) {
        m_fOwned = true;
      } else if (kdwWait != WAIT_TIMEOUT) {
        break;
      } else if (const DWORD kdwOwner = plat::NamedMutexOwnerProcess(m_hMutex); kdwOwner != 0) {
        m_dwOtherOwner = kdwOwner;
        if (plat::ProcessStopped(kdwOwner)) break;
      }
    }
    if (m_fOwned || m_dwOtherOwner == 0) return;
    if (!rfWaited)
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"PDLEncryption_HandleWritePrinter: the job of process %lu holds the writers' mutex; this job "
                  u"writes on without it.",
                  static_cast<unsigned long>(m_dwOtherOwner));
    rfWaited = true;
  }
  ~WriterMutexHold() {
    if (m_fOwned) ReleaseMutex(m_hMutex);
  }
  WriterMutexHold(const WriterMutexHold&) = delete;
  WriterMutexHold& operator=(const WriterMutexHold&) = delete;
  bool Owned() const { return m_fOwned; }
  // Not owned, for another process holds it (stopped, or past the wait).
  bool Passed() const { return !m_fOwned && m_dwOtherOwner != 0; }

 private:
  HANDLE m_hMutex;
  bool m_fOwned = false;
  DWORD m_dwOtherOwner = 0;
};

}  // namespace

void PDLEncryption::ResetForNextJob() {
  m_lSearchOffset = 0;
  m_fInHeader = true;
  m_fAfterExit = false;
  m_fFailed = false;
  m_fWriterMutexWaited = false;
  if (m_spHeldBytes) m_spHeldBytes->clear();
  // A job ended inside its encrypted part leaves no cipher state behind.
  if (m_spEncryption) m_spEncryption->Cleanup();
}

void PDLEncryption::TakeOverFrom(PDLEncryption& roOld) {
  if (&roOld == this) return;
  m_fEnabled = roOld.m_fEnabled;
  m_dwEncryptionOption = roOld.m_dwEncryptionOption;
  m_fInHeader = roOld.m_fInHeader;
  m_lSearchOffset = roOld.m_lSearchOffset;
  m_fSideJob = roOld.m_fSideJob;
  m_csPrinterName = roOld.m_csPrinterName;
  m_spEncryption = roOld.m_spEncryption;
  m_csPassword = roOld.m_csPassword;
  m_fEmitSalt = roOld.m_fEmitSalt;
  m_fAfterExit = roOld.m_fAfterExit;
  m_fFailed = roOld.m_fFailed;
  m_fWriterMutexWaited = roOld.m_fWriterMutexWaited;
  m_spHeldBytes = roOld.m_spHeldBytes;
}

HRESULT PDLEncryption::HandleWritePrinter(HANDLE hTarget, const void* kpvBuffer, DWORD cbBuffer,
                                          DWORD* pcbWritten, bool fToFile) {
  if (kpvBuffer == nullptr) cbBuffer = 0;
  if (cbBuffer == 0) {
    if (pcbWritten != nullptr) *pcbWritten = 0;
    return S_OK;
  }
  if (pcbWritten != nullptr) *pcbWritten = 0;
  const auto* kpb = static_cast<const BYTE*>(kpvBuffer);
  try {
    // Side jobs, jobs without encryption and the trailer after the exit
    // sequence pass unchanged: they touch none of the state the writers'
    // mutex keeps, and take it for none of their thousands of writes.
    if (!m_fEnabled || m_fSideJob || m_fAfterExit) {
      if (!WriteRaw(hTarget, kpb, cbBuffer, fToFile)) return E_FAIL;
      if (pcbWritten != nullptr) *pcbWritten = cbBuffer;
      return S_OK;
    }
    if (m_csPrinterName.IsEmpty() && !fToFile) {
      Printer oPrinter;
      oPrinter.GetPrinterName(hTarget, m_csPrinterName);
    }
    // Opened once for the state; waited on and released for every write.
    if (m_hWriterMutex == nullptr) m_hWriterMutex = OpenWriterMutex(m_csPrinterName);
    const WriterMutexHold koMutex(m_hWriterMutex, m_fWriterMutexWaited);
    if (!koMutex.Owned() && !koMutex.Passed()) {
      X_UNREACHABLE(u"PDLEncryption_HandleWritePrinter failed to release it's mutex after 10 seconds!");
      return E_FAIL;
    }

    if (m_fFailed) return E_FAIL;
    if (m_csPassword.IsBlank()) {
      X_VERIFY(false,
               u"PDLEncryption::HandleWritePrinter: no password for an encrypted stream; the job fails.");
      return E_FAIL;
    }
    if (!m_apoLanguageMatch)
      m_apoLanguageMatch = std::make_unique<HorspoolMatch>(kszLanguageMarker, kcchLanguageMarker);
    if (!m_apoLineEndMatch) m_apoLineEndMatch = std::make_unique<HorspoolMatch>("\n", 1);
    if (!m_apoExitMatch) m_apoExitMatch = std::make_unique<HorspoolMatch>(kszExitSequence, kcchExitSequence);
    if (!m_spHeldBytes) m_spHeldBytes = OdqSharedPtr<ByteBuffer>(new ByteBuffer());
    ByteBuffer& rbufHeld = *m_spHeldBytes;
    // Past the header with nothing held, the buffer is worked on where it
    // lies; only what must wait (the start of a possible exit sequence) is
    // copied into the held bytes.
    const bool kfDirect = !m_fInHeader && rbufHeld.empty();
    if (!kfDirect) rbufHeld.appendLpbyte(kpb, cbBuffer);

    if (m_fInHeader) {
      const int kiMarker = m_apoLanguageMatch->Search(rbufHeld, m_lSearchOffset);
      const int kiLineEnd = kiMarker < 0 ? -1 : m_apoLineEndMatch->Search(rbufHeld, kiMarker);
      if (kiLineEnd < 0) {
        if (rbufHeld.size() > kcbMaxHeader) {
          // Never held for ever, never sent in clear: the job fails.
          X_VERIFY(
              false,
              u"PDLEncryption::HandleWritePrinter: no PJL language line in the job's header; the job fails.");
          rbufHeld.clear();
          m_fFailed = true;
          return E_FAIL;
        }
        if (kiMarker < 0)
          m_lSearchOffset = std::max<LONG>(0, static_cast<LONG>(rbufHeld.size()) - kcchLanguageMarker);
        if (pcbWritten != nullptr) *pcbWritten = cbBuffer;
        return S_OK;
      }
      const DWORD kcbHeader = static_cast<DWORD>(kiLineEnd) + 1;
      if (!WriteRaw(hTarget, rbufHeld.data(), kcbHeader, fToFile)) return E_FAIL;
      rbufHeld.erase(rbufHeld.begin(), rbufHeld.begin() + kcbHeader);
      m_fInHeader = false;
      m_lSearchOffset = 0;
    }

    const BYTE* const kpbWork = kfDirect ? kpb : rbufHeld.data();
    const DWORD kcbWork = kfDirect ? cbBuffer : static_cast<DWORD>(rbufHeld.size());
    const int kiExit = m_apoExitMatch->Search(kpbWork, kcbWork, 0);
    const bool kfFinal = kiExit >= 0;
    const DWORD kcbEncrypt =
        kfFinal ? static_cast<DWORD>(kiExit) : kcbWork - ExitSequencePrefixAtEnd(kpbWork, kcbWork);
    if (kcbEncrypt > 0 || kfFinal) {
      static const BYTE kbNothing = 0;
      ByteBuffer bufOut;
      if (!GetEncryption()->EncryptByteBuffer(kcbEncrypt == 0 ? &kbNothing : kpbWork, kcbEncrypt, bufOut,
                                              m_csPassword, kfFinal))
        return E_FAIL;
      if (!WriteRaw(hTarget, bufOut.data(), static_cast<DWORD>(bufOut.size()), fToFile)) return E_FAIL;
    }
    if (kfFinal) {
      // The exit sequence and the trailer leave as they are; nothing stays held.
      const bool kfOk = WriteRaw(hTarget, kpbWork + kcbEncrypt, kcbWork - kcbEncrypt, fToFile);
      rbufHeld.clear();
      m_fAfterExit = true;
      if (!kfOk) return E_FAIL;
    } else if (kfDirect) {
      rbufHeld.assign(kpbWork + kcbEncrypt, kpbWork + kcbWork);
    } else {
      rbufHeld.erase(rbufHeld.begin(), rbufHeld.begin() + kcbEncrypt);
    }
    if (pcbWritten != nullptr) *pcbWritten = cbBuffer;
    return S_OK;
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"PDLEncryption::HandleWritePrinter: exception; the write fails");
    (void)e;
  }
  return E_FAIL;
}
