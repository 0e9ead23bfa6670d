#pragma once
// The relay's one-slot mailbox between processes: a named page-file mapping
// of 64 KiB holds one UTF-16 command line and its terminator; the read
// event says the slot is free for a writer, the write event that it is
// full. All state is process-wide: an object only stands for this
// process's handles and view.
#include <memory>
#include <string>

#include "PlatformHandles.h"
#include "PlatformTypes.h"

class XSharedMemory {
 public:
  // Null when the objects cannot be set up (a slave also when the master's
  // events do not exist).
  static std::unique_ptr<XSharedMemory> Initialize(bool fSlave);
  // Throws std::runtime_error when the events or the mapping fail.
  explicit XSharedMemory(bool fSlave);
  ~XSharedMemory();
  XSharedMemory(const XSharedMemory&) = delete;
  XSharedMemory& operator=(const XSharedMemory&) = delete;

  static bool EventInitialize(bool fSlave);
  static bool SharedMemInitialize();
  static bool IsReadEventHandleValid();
  // Waits for the free slot and delivers the text; refuses texts of 32,767
  // units or more.
  bool Write(std::u16string strText);
  // Waits for a delivered text; copies at most 32,767 units, up to the
  // first terminator.
  bool Read(std::u16string& rstrText);
  // The master tells the writers that the slot is free.
  static bool SetReadEvent();
  // The master takes the free slot back before it ends, so no writer can
  // deliver to a master that no longer reads; false while a writer holds it.
  static bool TakeSlotBack();

  // The descriptor every object of the relay is made with: its account's
  // alone, so that a relay of another account (an administrator's, the local
  // system's) neither hands its events to this account's master, which would
  // send them under this account's name, nor serves this account's.
  static SECURITY_ATTRIBUTES* OwnAccountOnly();
  // An object of the name that existed already is the relay's own only when
  // its account made it: one another account made first (a plain user's,
  // open to all) would read what this account's relays write, or feed them.
  static bool MadeByOwnAccount(const char16_t* pszName);

  static constexpr DWORD kcbMapping = 0x10000;
  static constexpr size_t kcchMaxText = 32767;
  // The waits of Write and Read (30 s; tests run a faster clock).
  static void SetWaitForTesting(DWORD dwMilliseconds);
  static DWORD WaitMilliseconds();

  static HANDLE g_hSharedMemory;
  static void* g_pBuffer;
  static HANDLE g_hWriteEvent;
  static HANDLE g_hReadEvent;

 private:
  static void Release();
};
