#include "ExecutionContextMessage.h"

#include <mutex>

namespace {

// Guards the texts once made. Held only to look and to store, never while a
// message is made: making one may take other locks.
std::mutex gmtxMadeTexts;

}  // namespace

ExecutionContextMessage::ExecutionContextMessage() : m_fMade(false) {}

ExecutionContextMessage::~ExecutionContextMessage() = default;

CXString ExecutionContextMessage::GetText() const {
  {
    const std::lock_guard<std::mutex> oLock(gmtxMadeTexts);
    if (m_fMade) return m_csText;
  }
  const CXString csText = Make();
  const std::lock_guard<std::mutex> oLock(gmtxMadeTexts);
  // Two threads may both make it; the first text stays.
  if (!m_fMade) {
    m_csText = csText;
    m_fMade = true;
  }
  return m_csText;
}
