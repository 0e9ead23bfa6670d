/*
 * Ties one begin call on the manager to its one matching end. The kind is fixed at construction
 * and picks the same pair in both switches, so a new kind needs a case in each. Close does the
 * ending; the destructor calls it only as a fallback, with a discard.
 */
#include "TransactionRef.h"

#include "OrdanAssert.h"
#include "TransactionManager.h"

TransactionRef::TransactionRef(TransactionManager& roManager, bool fGroup)
    : TransactionRef(roManager, fGroup ? Kind::Group : Kind::Plain) {}

TransactionRef::TransactionRef(TransactionManager& roManager, Kind eKind)
    : m_roManager(roManager), m_fIsClosed(false), m_eKind(eKind) {
  switch (m_eKind) {
    case Kind::Plain:
      m_roManager.BeginTransaction();
      break;
    case Kind::Group:
      m_roManager.BeginGroupTransaction();
      break;
    case Kind::Apart:
      m_roManager.BeginApartTransaction();
      break;
  }
}

TransactionRef::~TransactionRef() {
  X_ASSERT(m_fIsClosed,
           u"A TransactionRef was not explicitly closed prior to destruction with a call to Close(bool "
           u"fKeepChanges).\n\nAssume that an unhandled exception occurred that bypassed the call to Close().\nUnless "
           u"you have reason to believe this is a programming error where an explicit call to Close() is missing,\ndo "
           u"not throw an exception from this assertion window. Instead, allow execution to continue in order to "
           u"receive a message dialog identifying the actual exception that occurred.");
  // Left open, the transaction would stay open for good: end it, discarding.
  if (!m_fIsClosed) {
    // A destructor is noexcept by default, so an exception leaving it would terminate the process.
    try {
      Close(false);
    } catch (...) {
    }
  }
}

void TransactionRef::Close(bool fKeepChanges) {
  X_VERIFY(!m_fIsClosed,
           u"A call has been made to close a TransactionRef after it has already been closed. A TransactionRef can "
           u"only be closed once.");
  if (m_fIsClosed) return;
  // Set before the end call: should that throw, the destructor finds the scope closed and does not
  // end it a second time.
  m_fIsClosed = true;
  switch (m_eKind) {
    case Kind::Plain:
      m_roManager.EndTransaction(fKeepChanges);
      break;
    case Kind::Group:
      m_roManager.EndGroupTransaction(fKeepChanges);
      break;
    case Kind::Apart:
      m_roManager.EndApartTransaction(fKeepChanges);
      break;
  }
}
