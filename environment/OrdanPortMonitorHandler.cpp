#include "OrdanPortMonitorHandler.h"

#include "OwnedCriticalResource.h"
#include "Spooler.h"

OrdanPortMonitorHandler::OrdanPortMonitorHandler() = default;

OrdanPortMonitorHandler::~OrdanPortMonitorHandler() { Set(nullptr); }

void OrdanPortMonitorHandler::Set(HANDLE hNew) {
  std::shared_ptr<void> spOld;
  {
    OwnedCriticalResource oLock(m_oLock);
    if (m_spXCV.get() == hNew) return;
    spOld = std::move(m_spXCV);
    // Only an open channel is closed, once, by its last owner.
    if (IsValidHandle(hNew))
      m_spXCV = std::shared_ptr<void>(hNew, [](void* h) { ClosePrinter(h); });
    else
      m_spXCV = std::shared_ptr<void>(hNew, [](void*) {});
  }
  // spOld goes here, outside the lock: the handle closes unless an exchange
  // still holds it.
}

HANDLE OrdanPortMonitorHandler::Get() const {
  OwnedCriticalResource oLock(m_oLock);
  return m_spXCV.get();
}

std::shared_ptr<void> OrdanPortMonitorHandler::Acquire() const {
  OwnedCriticalResource oLock(m_oLock);
  return m_spXCV;
}

bool OrdanPortMonitorHandler::IsValidHandle(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
