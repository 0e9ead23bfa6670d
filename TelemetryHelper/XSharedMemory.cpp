/*
 * Passes one text at a time between processes through a named memory mapping guarded by two named
 * auto-reset events. Initialize runs the constructor, which opens both events and then the
 * mapping; a failure there ends in Release and a null pointer. Write consumes the read event,
 * copies its text in and sets the write event; Read consumes the write event, copies the text out
 * and sets the read event. A new read event starts unset, so no writer gets in before SetReadEvent
 * or a finished Read. Handles and view are static, so destroying one object closes them for the
 * whole process.
 */
#include "XSharedMemory.h"

#include <atomic>
#include <stdexcept>

#include "CXString.h"
#include "Identity.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformFileMapping.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "RelayDebug.h"
#include "ThreadOwned.h"

HANDLE XSharedMemory::g_hSharedMemory = nullptr;
void* XSharedMemory::g_pBuffer = nullptr;
HANDLE XSharedMemory::g_hWriteEvent = nullptr;
HANDLE XSharedMemory::g_hReadEvent = nullptr;

namespace {

const char16_t kszSharedMemoryName[] = u"Odq.Org.Telem.XSMem.Impl";
const char16_t kszWriteEventName[] = u"Odq.Org.Telem.XSMem.WriteEvent";
const char16_t kszReadEventName[] = u"Odq.Org.Telem.XSMem.ReadEvent";
// In milliseconds; atomic, so one thread may change it while another is about to wait. A wait
// already begun keeps its old length.
std::atomic<DWORD> g_dwSharedMemoryWait{30000};

// Takes the calling thread's last error at the moment of the call, so it must run before another
// API call replaces that code.
CXString LastErrorDisplay() { return OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), false); }

}  // namespace

SECURITY_ATTRIBUTES* XSharedMemory::OwnAccountOnly() {
  // One descriptor per thread, so the returned pointer stays good after the call but is
  // overwritten by the next call on the same thread.
  thread_local plat::ThreadOwned<plat::ObjectSecurity> t_oSecurity;
  thread_local SECURITY_ATTRIBUTES t_oAttributes;
  plat::ObjectSecurity& rSecurity = *t_oSecurity;
  // Starts from an empty descriptor, so nothing set through an earlier call's pointer survives.
  rSecurity = plat::ObjectSecurity();
  rSecurity.dacl = {{0, 0, GENERIC_ALL, plat::Identity::Current().Sid()}};
  t_oAttributes = SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), &rSecurity, FALSE};
  return &t_oAttributes;
}

// An owner that cannot be determined counts as foreign: the answer is then false and the callers
// refuse the object.
bool XSharedMemory::MadeByOwnAccount(const char16_t* pszName) {
  std::u16string strOwner;
  return plat::NamedObjectOwner(pszName, &strOwner) && strOwner == plat::Identity::Current().Sid();
}

void XSharedMemory::SetWaitForTesting(DWORD dwMilliseconds) { g_dwSharedMemoryWait = dwMilliseconds; }
DWORD XSharedMemory::WaitMilliseconds() { return g_dwSharedMemoryWait; }

// The null checks let this clean up a half-finished setup, and the resets make a second call do
// nothing.
void XSharedMemory::Release() {
  if (g_pBuffer != nullptr) UnmapViewOfFile(g_pBuffer);
  if (g_hSharedMemory != nullptr) CloseHandle(g_hSharedMemory);
  if (g_hWriteEvent != nullptr) CloseHandle(g_hWriteEvent);
  if (g_hReadEvent != nullptr) CloseHandle(g_hReadEvent);
  g_pBuffer = nullptr;
  g_hSharedMemory = g_hWriteEvent = g_hReadEvent = nullptr;
}

std::unique_ptr<XSharedMemory> XSharedMemory::Initialize(bool fSlave) {
  try {
    return std::make_unique<XSharedMemory>(fSlave);
  } catch (const std::exception& e) {
    // A constructor that throws gets no destructor call, so the handles opened before the failure
    // are closed here.
    Release();
    RELAY_DEBUG_MSG(u"XSharedMemory::Initialize", u"++++OrdanException at XSharedMemory::Initialize : %s %s",
                    CXString(e.what()), LastErrorDisplay());
  }
  return nullptr;
}

XSharedMemory::XSharedMemory(bool fSlave) {
  // Events come before the mapping: a slave that finds no master stops at the first event and
  // never creates a mapping.
  if (!EventInitialize(fSlave) || !SharedMemInitialize()) {
    RELAY_DEBUG_MSG(u"XSharedMemory::XSharedMemory", u"++++OrdanException at XSharedMemory::XSharedMemory : %s",
                    LastErrorDisplay());
    throw std::runtime_error("Init failed!!! XSharedMemory object can't be created ");
  }
}

XSharedMemory::~XSharedMemory() { Release(); }

bool XSharedMemory::EventInitialize(bool fSlave) {
  // One of the relay's events, made or opened for the account alone: a
  // slave opens only what its master made, and an event another account
  // made first is refused. pszLabel names the event in the debug output.
  const auto OpenOwnEvent = [fSlave](HANDLE& rhEvent, LPCWSTR pszName, const char16_t* pszLabel) {
    rhEvent = CreateEventW(OwnAccountOnly(), FALSE, FALSE, pszName);
    // Kept at once, because the debug output and the owner check below may change the last error.
    const DWORD kdwError = GetLastError();
    if (rhEvent == nullptr) {
      RELAY_DEBUG_MSG(u"XSharedMemory::EventInitialize",
                      u"++++OrdanException at XSharedMemory::EventInitialize %s NULL: %s", CXString(pszLabel),
                      LastErrorDisplay());
      return false;
    }
    // CreateEventW has just made a new event here, which means no master was holding one. The
    // handle stays in rhEvent until Release closes it.
    if (fSlave && kdwError != ERROR_ALREADY_EXISTS) {
      RELAY_DEBUG_MSG(u"XSharedMemory::EventInitialize",
                      u"++++OrdanException at XSharedMemory::EventInitialize %s Slave event NOT exists: %s",
                      CXString(pszLabel), OrdanUtilities::FormatLastErrorDisplayString(kdwError, false));
      return false;
    }
    if (kdwError == ERROR_ALREADY_EXISTS && !MadeByOwnAccount(pszName)) {
      RELAY_DEBUG_MSG(u"XSharedMemory::EventInitialize",
                      u"++++OrdanException at XSharedMemory::EventInitialize %s made by another account",
                      CXString(pszLabel));
      // Creation itself succeeded, so the refusal sets its own code for the constructor's message
      // to show.
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    return true;
  };
  return OpenOwnEvent(g_hWriteEvent, kszWriteEventName, u"g_hWriteEvent") &&
         OpenOwnEvent(g_hReadEvent, kszReadEventName, u"g_hReadEvent");
}

bool XSharedMemory::SharedMemInitialize() {
  // INVALID_HANDLE_VALUE asks for page-file memory instead of a file on disk; the system hands it
  // out zeroed.
  g_hSharedMemory = CreateFileMappingW(INVALID_HANDLE_VALUE, OwnAccountOnly(),
                                       PAGE_READWRITE, 0, kcbMapping, kszSharedMemoryName);
  if (g_hSharedMemory == nullptr || g_hSharedMemory == INVALID_HANDLE_VALUE) {
    // Release tests for null only, so an invalid handle must not stay in the field.
    g_hSharedMemory = nullptr;
    RELAY_DEBUG_MSG(u"XSharedMemory::SharedMemInitialize",
                    u"++++OrdanException at XSharedMemory::SharedMemInitialize g_hSharedMemory NULL: %s",
                    LastErrorDisplay());
    return false;
  }
  // CreateFileMappingW also succeeds on an existing object and tells so only through the last
  // error, so no call may come between the two.
  if (GetLastError() == ERROR_ALREADY_EXISTS && !MadeByOwnAccount(kszSharedMemoryName)) {
    RELAY_DEBUG_MSG(
        u"XSharedMemory::SharedMemInitialize",
        u"++++OrdanException at XSharedMemory::SharedMemInitialize g_hSharedMemory made by another account");
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  g_pBuffer = MapViewOfFile(g_hSharedMemory, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (g_pBuffer == nullptr) {
    RELAY_DEBUG_MSG(u"XSharedMemory::SharedMemInitialize",
                    u"++++OrdanException at XSharedMemory::SharedMemInitialize g_pBuffer NULL: %s", LastErrorDisplay());
    return false;
  }
  return true;
}

// Opens a second handle by name only to see that the event exists and may be opened; it does not
// wait, so the slot's state is unchanged.
bool XSharedMemory::IsReadEventHandleValid() {
  const HANDLE h = OpenEventW(SYNCHRONIZE, FALSE, kszReadEventName);
  if (h == nullptr) {
    RELAY_DEBUG_MSG(u"XSharedMemory::IsReadEventHandleValid",
                    u"++++OrdanException at XSharedMemory::IsReadEventHandleValid  rEvnt NULL: %s", LastErrorDisplay());
    return false;
  }
  CloseHandle(h);
  return true;
}

// An auto-reset event does not count: setting it twice still lets just one writer through.
bool XSharedMemory::SetReadEvent() { return g_hReadEvent != nullptr && SetEvent(g_hReadEvent) != FALSE; }

bool XSharedMemory::TakeSlotBack() {
  // A wait of 0 ms never blocks, and when it succeeds it resets the event, which is what takes the
  // slot.
  return g_hReadEvent != nullptr && WaitForSingleObject(g_hReadEvent, 0) == WAIT_OBJECT_0;
}

bool XSharedMemory::Write(std::u16string strText) {
  if (!IsReadEventHandleValid()) {
    RELAY_DEBUG_MSG(u"XSharedMemory::Write",
                    u"++++OrdanException at XSharedMemory::Write  IsReadEventHandleValid() is not Valid");
    return false;
  }
  // The slot holds 32,767 units and the terminator; a longer text is not cut.
  if (strText.size() >= kcchMaxText || g_pBuffer == nullptr) return false;
  // Success resets the event and so shuts out other writers until the reader sets it again. On a
  // time-out the buffer has not been touched.
  if (WaitForSingleObject(g_hReadEvent, WaitMilliseconds()) != WAIT_OBJECT_0) {
    RELAY_DEBUG_MSG(u"XSharedMemory::Write", u"XSharedMemory::Write() didn't receive write event in 30 sec wait...");
    return false;
  }
  auto* p = static_cast<char16_t*>(g_pBuffer);
  std::copy(strText.begin(), strText.end(), p);
  p[strText.size()] = 0;
  // Signalled last, since the reader may start copying as soon as this is set.
  SetEvent(g_hWriteEvent);
  RELAY_DEBUG_MSG(u"XSharedMemory::Write", u"XSharedMemory::Write() Writing Complete...");
  return true;
}

bool XSharedMemory::Read(std::u16string& rstrText) {
  // On a time-out rstrText keeps its old content.
  if (g_pBuffer == nullptr || WaitForSingleObject(g_hWriteEvent, WaitMilliseconds()) != WAIT_OBJECT_0) {
    RELAY_DEBUG_MSG(u"XSharedMemory::Read", u"XSharedMemory::Read Doesn't receive any event in 30 sec, hence exiting");
    return false;
  }
  // Whatever another process left there: never past the slot, terminator
  // or not.
  const auto* p = static_cast<const char16_t*>(g_pBuffer);
  size_t n = 0;
  while (n < kcchMaxText && p[n] != 0) ++n;
  rstrText.assign(p, n);
  // The copy above must be complete first: from here on the next writer may overwrite the buffer.
  SetEvent(g_hReadEvent);
  RELAY_DEBUG_MSG(u"XSharedMemory::Read", u"XSharedMemory::Read() Reading Complete...");
  return true;
}
