#include "PDLEncryptionState.h"

#include "HorspoolMatch.h"

const char PDLEncryptionState::kszEncryptionKey[] = "70-d^&Ppiy-Z-sO_2keT6?kwI5z9g";
static_assert(sizeof(PDLEncryptionState::kszEncryptionKey) == PDLEncryptionState::kcchEncryptionKey + 1);

PDLEncryptionState::PDLEncryptionState()
    : m_dwOptions(0),
      m_fEnabled(false),
      m_fEmitSalt(true),
      m_spPendingOutput(new ByteBuffer()),
      m_csKey(kszEncryptionKey),
      m_dwBlockCount(0),
      m_dwFirstPass(1),
      m_dwPassCount(1) {}

PDLEncryptionState::~PDLEncryptionState() = default;
