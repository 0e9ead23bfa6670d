// Messages and checks of the observer references carry the category "utils".
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils

#include "ObserverRef.h"

#include <exception>

#include "../../datamodel/observermanager/INotification.h"
#include "DebugMessageCategories.h"
#include "DebugMessageManager.h"
#include "IObserver.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"

namespace {

// Takes the place of the observer's own description when the reference has been marked dead by the
// time the exception is handled.
const char16_t kszNoObserverInfo[] =
    u"No info available. Observer was deleted somewhere within its ProcessNotification call.";

// Raises the debug indent level for a scope.
struct IndentScope {
  // The decrement sits in the destructor, so the level drops back even when the dump inside the
  // scope throws.
  IndentScope() { GetDebugMessageManager().IncrementIndentLevel(); }
  ~IndentScope() { GetDebugMessageManager().DecrementIndentLevel(); }
};

}  // namespace

// A new reference starts live and without ownership, which only TakeOwnership adds. The id starts
// at 0, and while it stays so, two references of equal priority compare equal, because the
// comparison looks at nothing else.
ObserverRef::ObserverRef(IObserver* poObserver, unsigned int uiPriority)
    : m_poObserver(poObserver),
      m_fOwnsObserver(false),
      m_uiObserverId(0),
      m_fObserverExists(true),
      m_uiPriority(uiPriority) {}

ObserverRef::~ObserverRef() {
  // ObserverBeingDestroyed clears the exists flag, so an observer that went away first is not
  // deleted a second time by a reference that owned it.
  if (m_fObserverExists && m_fOwnsObserver) {
    if (m_poObserver != nullptr) {
      X_DEBUG_MSG(DebugMessageCategories(), u"ObserverRef owns its observer, so it is deleting it. (%s)",
                  static_cast<LPCWSTR>(GetDumpDisplayString(false)));
      try {
        delete m_poObserver;
      } catch (...) {
        X_ASSERT(0,
                 u"Cannot delete the referenced observer. Possibile reasons: Uncaught exception within "
                 u"Observer's destructor or corrupted memory.");
      }
      m_poObserver = nullptr;
    } else {
      X_DEBUG_MSG(DebugMessageCategories(),
                  u"ObserverRef owns its observer, but it appears that it's already been deleted, so don't "
                  u"need to do anything. (%s)",
                  static_cast<LPCWSTR>(GetDumpDisplayString(false)));
    }
  } else {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"ObserverRef does NOT own its observer, so it is not deleting it. (%s)",
                static_cast<LPCWSTR>(GetDumpDisplayString(false)));
  }
}

void ObserverRef::ProcessNotification(const INotification& kroNotification, unsigned int) {
  Dump(true);
  if (!m_fObserverExists) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"Not calling <IObserver-derived>::ProcessNotification() because the observer no longer "
                u"exists.\r\n\r\nObserverRef contents: \r\n\r\n%s",
                static_cast<LPCWSTR>(GetDumpDisplayString(true)));
    return;
  }
  try {
    X_DEBUG_MSG(DebugMessageCategories::observer, u"Incoming notification for: %s",
                static_cast<LPCWSTR>(GetDumpDisplayString(false)));
    {
      // The scope closes before the observer is called, so only the notification's dump is
      // indented and not what the observer writes itself.
      IndentScope oIndent;
      kroNotification.Dump(false, DebugMessageCategories::observer.GetMask());
    }
    m_poObserver->ProcessNotification(kroNotification, m_uiPriority);
  } catch (const std::exception&) {
    // Standard exceptions pass through without an assertion; only other thrown types reach the
    // handler below, which describes the observer before passing them on.
    throw;
  } catch (...) {
    // The observer may have deleted itself before throwing; only a live one
    // is asked for its description.
    CXString csObserverInfo;
    try {
      // The flag is read after the call has failed: if the observer was destroyed meanwhile,
      // m_poObserver is already null and must not be used.
      csObserverInfo =
          m_fObserverExists ? m_poObserver->GetDumpDisplayString(true) : CXString(kszNoObserverInfo);
    } catch (const std::exception&) {
      // Inside this nested handler, a bare throw passes on the exception from building the
      // description, which replaces the observer's original one.
      throw;
    } catch (...) {
      X_ASSERT(false,
               u"Call to %s::ProcessNotification() failed. Owned observer doesn't exist and this ObserverRef "
               u"still thinks it does! \r\n\r\nObserverRef contents: \r\n\r\n%s",
               static_cast<LPCWSTR>(m_csObserverClassName), static_cast<LPCWSTR>(GetDumpDisplayString(true)));
      throw;
    }
    X_ASSERT(false,
             u"Exception originated from somewhere within %s::ProcessNotification(). \r\n\r\nObserver info: "
             u"\r\n%s",
             static_cast<LPCWSTR>(m_csObserverClassName), static_cast<LPCWSTR>(csObserverInfo));
    // Back in the outer handler, this rethrows the observer's original exception unchanged, so the
    // caller still sees the failure.
    throw;
  }
}

CXString ObserverRef::GetDumpDisplayString(bool) { return CXString(); }

void ObserverRef::Dump(bool) const {}

#undef ORDAN_FILE_CATEGORIES
