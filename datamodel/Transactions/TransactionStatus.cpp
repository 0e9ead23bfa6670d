/*
 * Formats one group's status as a line of text for dumps; a fresh status reads CLOSED, 0 calls and
 * KEEP.
 */
#include "TransactionStatus.h"

CXString TransactionStatus::GetDumpDisplayString() const {
  return CXString::FormatString(
      u"TransactionStatus(0x%lx): Transaction is %s with %ld BeginTransaction calls still in play. Expecting to %s "
      u"changes",
      static_cast<DWORD>(reinterpret_cast<uintptr_t>(this)), IsOpen() ? u"OPEN" : u"CLOSED",
      static_cast<LONG>(m_uiBeginTransactionCalls), m_fKeepChanges ? u"KEEP" : u"UNDO");
}
