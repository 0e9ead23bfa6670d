#include "OrdanPortMonitorHandler.h"

#include "OwnedCriticalResource.h"
#include "Spooler.h"

OrdanPortMonitorHandler::OrdanPortMonitorHandler() : m_hXCV(nullptr) {}

OrdanPortMonitorHandler::~OrdanPortMonitorHandler() { Set(nullptr); }

void OrdanPortMonitorHandler::Set(HANDLE hNew) {
  OwnedCriticalResource oLock(m_oLock);
  // The handle is forgotten before anything else can see it closed, so no
  // path closes it twice.
  const HANDLE hOld = m_hXCV;
  m_hXCV = hNew;
  if (hOld != hNew && IsValidHandle(hOld)) ClosePrinter(hOld);
}

HANDLE OrdanPortMonitorHandler::Get() const {
  OwnedCriticalResource oLock(m_oLock);
  return m_hXCV;
}

bool OrdanPortMonitorHandler::IsValidHandle(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
