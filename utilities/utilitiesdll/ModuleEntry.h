#pragma once
// The platform loader's part for one module: a static of the module built
// after its ordered statics calls the module's entry point for process
// attach, and for process detach when it is destroyed; a thread that asked
// gets the thread-detach call when it ends, until the module goes.
#include <pthread.h>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

#ifndef DLL_PROCESS_ATTACH
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#endif

class TOOLBASE_API ModuleEntry {
 public:
  using EntryPoint = BOOL (*)(HMODULE hModule, DWORD dwReason, LPVOID pvReserved);

  // The module is the one that holds the entry point.
  explicit ModuleEntry(EntryPoint pfnEntryPoint);
  ~ModuleEntry();
  ModuleEntry(const ModuleEntry&) = delete;
  ModuleEntry& operator=(const ModuleEntry&) = delete;

  // Asks for the calling thread's thread-detach call when it ends.
  void RequestThreadDetachNotification();

 private:
  static void OnThreadExit(void* pvEntry);

  EntryPoint m_pfnEntryPoint;
  HMODULE m_hModule;
  pthread_key_t m_keyThreadDetach;
  bool m_fThreadDetachKeyCreated;
};
