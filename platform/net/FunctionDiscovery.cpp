/*
 * Answers Function Discovery queries from an in-memory list guarded by one mutex.
 * CLSID_FunctionDiscovery creates a Discovery, which hands out a Query; its constraints pick
 * instances, and the results are reached through Collection, Instance and Store in turn. Each of
 * those holds its own copy of the data, so replacing the list changes later queries but not
 * results already handed out. The failure index differs: stores read it afresh, so a change
 * reaches stores already open.
 */
#include "FunctionDiscovery.h"

#include "ComObject.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "CoTaskText.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "WideString.h"

const CLSID CLSID_FunctionDiscovery = {0xC72BE2EC, 0x8E90, 0x452C, {0xB2, 0x9A, 0xAB, 0x8F, 0xF1, 0xC0, 0x71, 0xFC}};
const IID IID_IFunctionDiscovery = {0x4DF99B70, 0xE148, 0x4432, {0xB0, 0x04, 0x4C, 0x9E, 0xEB, 0x53, 0x5A, 0x5E}};
const IID IID_IFunctionDiscoveryNotification = {0x5F6C1BA8, 0x5330, 0x422E, {0xA3, 0x68, 0x57, 0x2B, 0x24, 0x4D, 0x3F, 0x87}};
namespace {
constexpr GUID kPnpx = {0x656A3BB3, 0xECC0, 0x43FD, {0x84, 0x77, 0x4A, 0xE0, 0x40, 0x4A, 0x96, 0xCD}};
}
const PROPERTYKEY PKEY_PNPX_GlobalIdentity = {kPnpx, 4096};
const PROPERTYKEY PKEY_PNPX_XAddrs = {kPnpx, 4099};
const PROPERTYKEY PKEY_PNPX_IpAddress = {kPnpx, 12297};

namespace {

constexpr char16_t kszPnpCategory[] = u"Provider\\Microsoft.Base.PnP";

// Guards both the instance list and the failure index below. It is not recursive, so FailFrom must
// not be called with it held.
std::mutex g_lock;
std::vector<plat::DiscoveredInstance> g_vInstances;
// First property index at which store reads fail; the default lies above any real index, so
// nothing fails.
DWORD g_dwFailFrom = 0xFFFFFFFFu;

bool SameKey(const PROPERTYKEY& a, const PROPERTYKEY& b) { return IsEqualGUID(a.fmtid, b.fmtid) && a.pid == b.pid; }

const IID kNoIid = {};

class Store : public ComObject<IPropertyStore> {
 public:
  explicit Store(plat::DiscoveredInstance instance) : ComObject(kNoIid), m_instance(std::move(instance)) {}
  HRESULT GetCount(DWORD* pc) override {
    if (pc == nullptr) return E_POINTER;
    *pc = static_cast<DWORD>(m_instance.size());
    return S_OK;
  }
  HRESULT GetAt(DWORD i, PROPERTYKEY* pkey) override {
    if (pkey == nullptr) return E_POINTER;
    // The range check comes first: with three properties and failure from index 2, GetAt gives
    // S_OK for 0 and 1, E_FAIL for 2 and E_INVALIDARG for 3.
    if (i >= m_instance.size()) return E_INVALIDARG;
    if (i >= FailFrom()) return E_FAIL;
    *pkey = m_instance[i].key;
    return S_OK;
  }
  HRESULT GetValue(REFPROPERTYKEY key, PROPVARIANT* pv) override {
    if (pv == nullptr) return E_POINTER;
    // Zeroing makes the variant VT_EMPTY, which is what the caller gets for an unknown key (with
    // S_OK) or a simulated failure, so PropVariantClear then finds nothing to free.
    std::memset(pv, 0, sizeof *pv);
    for (size_t i = 0; i < m_instance.size(); ++i) {
      // With duplicate keys the first one in store order wins.
      if (!SameKey(m_instance[i].key, key)) continue;
      if (i >= FailFrom()) return E_FAIL;
      const plat::DiscoveredProperty& p = m_instance[i];
      if (p.fVector) {
        pv->vt = VT_VECTOR | VT_LPWSTR;
        pv->calpwstr.cElems = static_cast<ULONG>(p.vTexts.size());
        // The spare slot keeps the allocation above zero bytes when the vector has no texts;
        // cElems does not count it.
        pv->calpwstr.pElems = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR) * (p.vTexts.size() + 1)));
        for (size_t j = 0; j < p.vTexts.size(); ++j)
          pv->calpwstr.pElems[j] = platnet::CoTaskDuplicate(p.vTexts[j]);
      } else if (!p.vTexts.empty()) {
        pv->vt = VT_LPWSTR;
        pv->pwszVal = platnet::CoTaskDuplicate(p.vTexts[0]);
      } else {
        // The value itself is already 0 from the memset.
        pv->vt = VT_UI4;
      }
      return S_OK;
    }
    return S_OK;
  }

 private:
  static DWORD FailFrom() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_dwFailFrom;
  }
  plat::DiscoveredInstance m_instance;
};

class Instance : public ComObject<IFunctionInstance> {
 public:
  explicit Instance(plat::DiscoveredInstance instance) : ComObject(kNoIid), m_instance(std::move(instance)) {}
  HRESULT OpenPropertyStore(DWORD, IPropertyStore** pp) override {
    if (pp == nullptr) return E_POINTER;
    *pp = new Store(m_instance);
    return S_OK;
  }

 private:
  plat::DiscoveredInstance m_instance;
};

class Collection : public ComObject<IFunctionInstanceCollection> {
 public:
  explicit Collection(std::vector<plat::DiscoveredInstance> v) : ComObject(kNoIid), m_v(std::move(v)) {}
  HRESULT GetCount(DWORD* pc) override {
    if (pc == nullptr) return E_POINTER;
    *pc = static_cast<DWORD>(m_v.size());
    return S_OK;
  }
  // Each call builds a new Instance, so asking twice for one index gives two separate objects.
  HRESULT Item(DWORD i, IFunctionInstance** pp) override {
    if (pp == nullptr) return E_POINTER;
    *pp = nullptr;
    if (i >= m_v.size()) return E_INVALIDARG;
    *pp = new Instance(m_v[i]);
    return S_OK;
  }

 private:
  std::vector<plat::DiscoveredInstance> m_v;
};

class Query : public ComObject<IFunctionInstanceCollectionQuery> {
 public:
  Query() : ComObject(kNoIid) {}
  HRESULT AddPropertyConstraint(REFPROPERTYKEY key, const PROPVARIANT* pv, PropertyConstraint e) override {
    if (pv == nullptr || pv->vt != VT_LPWSTR || pv->pwszVal == nullptr || e != QC_EQUALS) return E_INVALIDARG;
    // The text is copied, so the caller may clear its variant right after this call.
    m_vConstraints.emplace_back(key, pv->pwszVal);
    return S_OK;
  }
  // Constraints stay in place afterwards, so a second Execute applies them again to the list as it
  // then stands.
  HRESULT Execute(IFunctionInstanceCollection** pp) override {
    if (pp == nullptr) return E_POINTER;
    std::vector<plat::DiscoveredInstance> vMatches;
    {
      std::lock_guard<std::mutex> lock(g_lock);
      for (const plat::DiscoveredInstance& inst : g_vInstances) {
        // Every constraint must be met, each by at least one single-text property of the instance,
        // ignoring case. Without constraints every instance matches; a vector or valueless
        // property never satisfies one.
        bool fAll = true;
        for (const auto& [key, text] : m_vConstraints) {
          bool fOne = false;
          for (const plat::DiscoveredProperty& p : inst)
            if (SameKey(p.key, key) && !p.fVector && !p.vTexts.empty() && lstrcmpiW(p.vTexts[0].c_str(), text.c_str()) == 0)
              fOne = true;
          fAll = fAll && fOne;
        }
        if (fAll) vMatches.push_back(inst);
      }
    }
    *pp = new Collection(std::move(vMatches));
    return S_OK;
  }

 private:
  std::vector<std::pair<PROPERTYKEY, std::u16string>> m_vConstraints;
};

class Discovery : public ComObject<IFunctionDiscovery> {
 public:
  Discovery() : ComObject(IID_IFunctionDiscovery) {}
  HRESULT CreateInstanceCollectionQuery(LPCWSTR pszCategory, LPCWSTR, BOOL, IFunctionDiscoveryNotification*, ULONGLONG*,
                                        IFunctionInstanceCollectionQuery** pp) override {
    if (pp == nullptr) return E_POINTER;
    *pp = nullptr;
    if (pszCategory == nullptr || lstrcmpiW(pszCategory, kszPnpCategory) != 0) return E_INVALIDARG;
    *pp = new Query;
    return S_OK;
  }
};

HRESULT CreateDiscovery(REFIID riid, void** ppv) {
  Discovery* p = new Discovery;
  const HRESULT hr = p->QueryInterface(riid, ppv);
  // Drops the creating reference, leaving the caller's from QueryInterface as the only one; if the
  // interface was refused, this destroys the object.
  p->Release();
  return hr;
}

// The platform's Function Discovery class is there once the library is.
struct Registration {
  Registration() { plat::RegisterComClass(CLSID_FunctionDiscovery, CreateDiscovery); }
} g_registration;

}  // namespace

HRESULT PropVariantClear(PROPVARIANT* pvar) {
  if (pvar == nullptr) return S_OK;
  if (pvar->vt == VT_LPWSTR) CoTaskMemFree(pvar->pwszVal);
  // The texts go before the array that points to them. Other types, such as VT_UI4, own no memory
  // here.
  if (pvar->vt == (VT_VECTOR | VT_LPWSTR)) {
    for (ULONG i = 0; i < pvar->calpwstr.cElems; ++i) CoTaskMemFree(pvar->calpwstr.pElems[i]);
    CoTaskMemFree(pvar->calpwstr.pElems);
  }
  // Leaves VT_EMPTY behind, so clearing the same variant twice does not free twice.
  std::memset(pvar, 0, sizeof *pvar);
  return S_OK;
}

void plat::SetFunctionDiscoveryInstancesForTesting(const std::vector<DiscoveredInstance>& kvInstances) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_vInstances = kvInstances;
}

void plat::SetFunctionDiscoveryStoreFailureForTesting(DWORD dwFailFromIndex) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_dwFailFrom = dwFailFromIndex;
}
