#include "DllDelayLoader.h"

#include "OwnedCriticalResource.h"
#include "StaticLibCriticalResource.h"
#include "StaticLibStaticOrder.h"

namespace {

// The hook's lock first, then the loader, both in one ordered step.
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DELAY_LOADER) StaticLibCriticalResource goDelayLoaderLock;
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DELAY_LOADER) DllDelayLoader gTheDllDelayLoader;

}  // namespace

DllDelayLoader::DllDelayLoader() : m_fSafeToLoad(false), m_fDestructorCalled(false) {}

DllDelayLoader::~DllDelayLoader() {
  OwnedCriticalResource oLock(goDelayLoaderLock);
  m_fDestructorCalled = true;
}

DllDelayLoader& DllDelayLoader::GetModuleDelayLoader() { return gTheDllDelayLoader; }

void DllDelayLoader::SafeToDelayLoadNow() {
  OwnedCriticalResource oLock(goDelayLoaderLock);
  m_fSafeToLoad = true;
}

bool DllDelayLoader::IsSafeToDelayLoad() const {
  OwnedCriticalResource oLock(goDelayLoaderLock);
  return m_fSafeToLoad && !m_fDestructorCalled;
}
