// Ties one COM initialisation to the lifetime of an object. The constructor sorts the result of
// CoInitializeEx into counted, refused because of the thread's other apartment, or failed with an
// exception. Only the counted outcome sets m_fUninitializeNeeded, which the destructor reads to
// decide whether to call CoUninitialize.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "MicrosoftComLibrary.h"

#include "ComInit.h"
#include "ExceptionClasses.h"
#include "JtkfParseException.h"
#include "LastError.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"

MicrosoftComLibrary::MicrosoftComLibrary() : m_fUninitializeNeeded(false) {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE raises the thread's count just as S_OK does. Two nested objects on a fresh thread get
  // S_OK and then S_FALSE, and each must uninitialize once.
  if (hr == S_OK || hr == S_FALSE) {
    X_DEBUG_MSG(DebugMessageCategories(), u"CoInitializeEx succeeded with %s.",
                hr == S_OK ? u"S_OK (initialized successfully)"
                           : u"S_FALSE (COM already initialized, but uninitialization call still required)");
    m_fUninitializeNeeded = true;
  } else if (hr == RPC_E_CHANGED_MODE) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"CoInitializeEx failed with RPC_E_CHANGED_MODE. There's no need to uninitialize. Can probably "
                u"still use COM.");
  } else if (hr == E_OUTOFMEMORY) {
    // Read first, because the formatting and throwing that follow may call functions that change
    // the last error.
    const DWORD dwLastError = GetLastError();
    X_THROW(ExceptionOutOfMemory, u"CoInitializeEx failed with E_OUTOFMEMORY. COM is probably unavailable. %s",
            OrdanUtilities::FormatLastErrorDisplayString(dwLastError, true).GetLpcwstr());
  } else {
    const DWORD dwLastError = GetLastError();
    X_THROW_JTKF(JtkfParseException::COM_INITIALIZATION_FAILURE,
                 u"CoInitializeEx failed (hr=%ld/0x%lx)! COM is probably unavailable. %s", static_cast<LONG>(hr),
                 static_cast<DWORD>(hr), OrdanUtilities::FormatLastErrorDisplayString(dwLastError, true).GetLpcwstr());
  }
}

MicrosoftComLibrary::~MicrosoftComLibrary() {
  if (m_fUninitializeNeeded) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"MicrosoftCoMLibrary::~MicrosoftCoMLibrary(): COM library was initialized previously. Need to "
                u"uninitialize now.");
    CoUninitialize();
  }
}

#undef ORDAN_FILE_CATEGORIES
