#pragma once
// What every plug-in module's class factory answers the same way: its own
// reference count, the IUnknown/IClassFactory interfaces and server locks
// counted in the module's own counter. Each module derives its factory and
// makes its own objects in CreateInstance.
#include <atomic>
#include <exception>

#include "ClassFactory.h"
#include "PlatformTypes.h"

class PluginClassFactory : public IClassFactory {
 public:
  // One reference; the module's server-lock count lives as long as the module.
  explicit PluginClassFactory(std::atomic<LONG>& rlServerLocks);
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  // A Release of a factory already at 0 is reported, then counted down.
  ULONG Release() override;
  HRESULT LockServer(BOOL fLock) override;

 protected:
  virtual ~PluginClassFactory() = default;
  // What a CreateInstance that threw answers: memory that ran out (or a
  // thread the system would not start for want of it) is E_OUTOFMEMORY,
  // for the caller to say as memory; anything else is shown (pfnShow) and
  // answered E_FAIL. Called in a catch (...).
  static HRESULT CreationFailure(void (*pfnShow)(const std::exception*, int), int iLine);

 private:
  std::atomic<LONG> m_cRef;
  std::atomic<LONG>& m_rlServerLocks;
};
