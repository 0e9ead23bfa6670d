#include "ModuleEntry.h"

#include "PlatformProcess.h"

ModuleEntry::ModuleEntry(EntryPoint pfnEntryPoint)
    : m_pfnEntryPoint(pfnEntryPoint),
      m_hModule(plat::GetModuleOfAddress(reinterpret_cast<const void*>(pfnEntryPoint))),
      m_keyThreadDetach(),
      m_fThreadDetachKeyCreated(pthread_key_create(&m_keyThreadDetach, &ModuleEntry::OnThreadExit) == 0) {
  m_pfnEntryPoint(m_hModule, DLL_PROCESS_ATTACH, nullptr);
}

ModuleEntry::~ModuleEntry() {
  m_pfnEntryPoint(m_hModule, DLL_PROCESS_DETACH, nullptr);
  // Once the module goes, no thread's end may call into it; what threads
  // still alive hold goes with the module's own clean-up.
  if (m_fThreadDetachKeyCreated) {
    pthread_key_delete(m_keyThreadDetach);
    m_fThreadDetachKeyCreated = false;
  }
}

void ModuleEntry::RequestThreadDetachNotification() {
  if (m_fThreadDetachKeyCreated) pthread_setspecific(m_keyThreadDetach, this);
}

void ModuleEntry::OnThreadExit(void* pvEntry) {
  const ModuleEntry* kpoEntry = static_cast<const ModuleEntry*>(pvEntry);
  kpoEntry->m_pfnEntryPoint(kpoEntry->m_hModule, DLL_THREAD_DETACH, nullptr);
}
