#include "ComObjects.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Entry {
  CLSID clsid;
  ComClassCreator pfnCreate;
};

std::mutex g_classesLock;
std::vector<Entry>& Classes() {
  static auto* s = new std::vector<Entry>();  // outlives every static user
  return *s;
}

}  // namespace

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  ComClassCreator pfnCreate = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_classesLock);
    for (const Entry& e : Classes())
      if (IsEqualGUID(e.clsid, rclsid)) pfnCreate = e.pfnCreate;
  }
  return pfnCreate != nullptr ? pfnCreate(riid, ppv) : REGDB_E_CLASSNOTREG;
}

void plat::RegisterComClass(REFCLSID rclsid, ComClassCreator pfnCreate) {
  std::lock_guard<std::mutex> lock(g_classesLock);
  auto& v = Classes();
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (IsEqualGUID(it->clsid, rclsid)) {
      v.erase(it);
      break;
    }
  }
  if (pfnCreate != nullptr) v.push_back(Entry{rclsid, pfnCreate});
}
