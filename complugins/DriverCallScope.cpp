#include "DriverCallScope.h"

#include "PrintDriver.h"

namespace {
// Set only while a scope stands on the thread's stack: nothing outlives the call.
thread_local DriverCallScope* t_pOpenScope = nullptr;
}  // namespace

DriverCallScope::DriverCallScope() : m_fOpen(t_pOpenScope == nullptr) {
  if (m_fOpen) t_pOpenScope = this;
}

DriverCallScope::~DriverCallScope() {
  if (m_fOpen) t_pOpenScope = nullptr;
}

CXString* DriverCallScope::NameOfCall(HANDLE hPrinter) {
  DriverCallScope* poScope = t_pOpenScope;
  if (poScope == nullptr) return nullptr;
  for (auto& rEntry : poScope->m_vNames)
    if (rEntry.first == hPrinter) return &rEntry.second;
  return &poScope->m_vNames.emplace_back(hPrinter, CXString()).second;
}

ULONGLONG CallDriverCapability(PrintDriver& roDriver, HANDLE hPrinter, ULONGLONG ullRequest, CXString& rcsOwnName) {
  CXString* pcsName = DriverCallScope::NameOfCall(hPrinter);
  if (pcsName == nullptr) return roDriver.GetDriverCapability(hPrinter, ullRequest, rcsOwnName);
  // A name the caller has just read serves the call; an empty one (none
  // read yet, or a failed read) is read by the ask.
  if (pcsName->IsEmpty()) *pcsName = rcsOwnName;
  const ULONGLONG kullAnswer = roDriver.GetDriverCapability(hPrinter, ullRequest, *pcsName);
  rcsOwnName = *pcsName;
  return kullAnswer;
}

ULONGLONG CallDriverCapability(PrintDriver& roDriver, HANDLE hPrinter, ULONGLONG ullRequest) {
  CXString csName;
  return CallDriverCapability(roDriver, hPrinter, ullRequest, csName);
}

ULONGLONG CallDriverCapability(HANDLE hPrinter, ULONGLONG ullRequest) {
  PrintDriver oDriver;
  return CallDriverCapability(oDriver, hPrinter, ullRequest);
}
