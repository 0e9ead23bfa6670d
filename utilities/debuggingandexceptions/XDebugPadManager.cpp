#include "XDebugPadManager.h"

#include "CXString.h"
#include "DebugMessageManager.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PlatformDebugPad.h"

namespace {
// The registered message that announces a line to the viewer; the mailbox
// carries one kind of message only, so registering always succeeds.
constexpr UINT kuTraceMessage = 0xC0DE;
// How long the fallback delivery waits for the viewer to take a line.
constexpr int kiSendTimeoutMs = 2000;
}  // namespace

XDebugPadManager::XDebugPadManager() : m_lInitialized(0), m_lConnected(0), m_iViewer(-1), m_uMessage(0) {}

// The socket to the viewer is the one thing held; nothing is owed to the viewer.
XDebugPadManager::~XDebugPadManager() { plat::DebugPadClose(m_iViewer); }

int XDebugPadManager::AppendDebugMsg(const CXString& krcsLine) {
  const int cchLine = krcsLine.GetLength();
  if (cchLine <= kMaxPieceLength) return AppendLine(krcsLine);
  int iResult = 0;
  for (int iOffset = 0; iOffset < cchLine; iOffset += kMaxPieceLength)
    iResult = AppendLine(krcsLine.Mid(iOffset, kMaxPieceLength));
  return iResult;
}

int XDebugPadManager::AppendLine(const CXString& krcsPiece) {
  if (__atomic_load_n(&m_lInitialized, __ATOMIC_ACQUIRE) == 0) {
    const OwnedCriticalResource oLock(DebugMessageManager::m_scDebugMessageFacilityResource);
    if (__atomic_load_n(&m_lInitialized, __ATOMIC_ACQUIRE) == 0) {
      m_iViewer = plat::DebugPadFindViewer();
      LONG lConnected = 0;
      if (m_iViewer >= 0) {
        m_uMessage = kuTraceMessage;
        lConnected = m_uMessage != 0 ? 1 : 0;
      }
      __atomic_store_n(&m_lConnected, lConnected, __ATOMIC_RELAXED);
      __atomic_store_n(&m_lInitialized, 1, __ATOMIC_RELEASE);
    }
  }
  if (__atomic_load_n(&m_lConnected, __ATOMIC_RELAXED) == 0) return 0;

  const int cchPiece = krcsPiece.GetLength() < kMaxPieceLength ? krcsPiece.GetLength() : kMaxPieceLength;
  if (!plat::DebugPadPost(m_iViewer, krcsPiece.GetLpcwstr(), size_t(cchPiece)) &&
      !plat::DebugPadSend(m_iViewer, krcsPiece.GetLpcwstr(), size_t(cchPiece), kiSendTimeoutMs)) {
    __atomic_store_n(&m_lConnected, 0, __ATOMIC_RELAXED);
    const int iViewerNow = plat::DebugPadFindViewer();
    const bool fViewerStillThere = iViewerNow >= 0;
    plat::DebugPadClose(iViewerNow);
    if (fViewerStillThere) {
      ORDAN_CHECK_FAIL_(
          Assert, "!FindWindowW(L\"MfxTraceWindow\", 0)", true,
          u"Debug message failed unexpectedly.  Unable to post or send message to XDebugPad.exe.");
    }
  }
  return __atomic_load_n(&m_lConnected, __ATOMIC_RELAXED);
}
