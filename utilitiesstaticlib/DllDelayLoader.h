#pragma once
// The module's delay-load hook state. Libraries are bound when the module is
// loaded on this platform, so nothing is ever delay-loaded; the loader keeps
// the states a delay load is judged by: not safe (static construction), safe
// (the entry point finished process attach), destroyed (static destruction).
#include "PlatformTypes.h"

class DllDelayLoader {
 public:
  DllDelayLoader();
  virtual ~DllDelayLoader();
  DllDelayLoader(const DllDelayLoader&) = delete;
  DllDelayLoader& operator=(const DllDelayLoader&) = delete;

  // The module's loader.
  static DllDelayLoader& GetModuleDelayLoader();

  // Called by the entry point once process attach is complete.
  void SafeToDelayLoadNow();
  // Whether a delay load would be served now: after process attach and
  // before destruction.
  bool IsSafeToDelayLoad() const;
  bool HasDestructorBeenCalled() const { return m_fDestructorCalled; }

 private:
  volatile bool m_fSafeToLoad;
  volatile bool m_fDestructorCalled;
};
