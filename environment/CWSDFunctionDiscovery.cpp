// Asks Function Discovery for one PnP instance and reads its address from the property store. A
// caller makes the object, calls Initialize and then GetIPFromUUID, which builds a constrained
// query, takes the first match, scans its properties and falls back to GetHostFromUrl when there
// is no IP text. The object doubles as the query's notification sink, so it carries a COM
// reference count that starts at 1 for its creator.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "CWSDFunctionDiscovery.h"

#include "ComInit.h"
#include "OrdanDebugMsg.h"

namespace {

// Only the space character counts as blank; a tab would make the text non-blank.
bool HasNonBlank(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs.GetLpcwstr()[i] != u' ') return true;
  return false;
}

void Failed(const char16_t* pszWhat) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"WSDFunctionDiscovery::GetIPFromUUID: %s failed", pszWhat);
}

// A wide string, or the first of a vector of them.
bool TextOf(const PROPVARIANT& krValue, CXString& rcs) {
  if (krValue.vt == VT_LPWSTR && krValue.pwszVal != nullptr) {
    rcs = CXString(krValue.pwszVal);
    return true;
  }
  if (krValue.vt == (VT_VECTOR | VT_LPWSTR) && krValue.calpwstr.cElems > 0 && krValue.calpwstr.pElems[0] != nullptr) {
    rcs = CXString(krValue.calpwstr.pElems[0]);
    return true;
  }
  return false;
}

bool SameKey(const PROPERTYKEY& a, const PROPERTYKEY& b) { return IsEqualGUID(a.fmtid, b.fmtid) && a.pid == b.pid; }

}  // namespace

CWSDFunctionDiscovery::CWSDFunctionDiscovery() : m_cRef(1), m_pFunctionDiscovery(nullptr), m_fComInitialized(false) {
  // S_FALSE, given when the thread already has COM in this mode, also counts as success and needs
  // its own CoUninitialize; a failure, such as a different threading model, must not be balanced.
  m_fComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

CWSDFunctionDiscovery::~CWSDFunctionDiscovery() {
  // The interface goes before CoUninitialize, which may unload the library that implements it.
  if (m_pFunctionDiscovery != nullptr) m_pFunctionDiscovery->Release();
  if (m_fComInitialized) CoUninitialize();
}

HRESULT CWSDFunctionDiscovery::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IFunctionDiscoveryNotification)) return E_NOINTERFACE;
  AddRef();
  *ppv = static_cast<IFunctionDiscoveryNotification*>(this);
  return S_OK;
}

ULONG CWSDFunctionDiscovery::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG CWSDFunctionDiscovery::Release() {
  // The count is kept in a local because no member may be touched after the delete.
  const LONG c = --m_cRef;
  if (c == 0) delete this;
  return static_cast<ULONG>(c);
}

HRESULT CWSDFunctionDiscovery::Initialize() {
  const HRESULT hr = CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery,
                                      reinterpret_cast<void**>(&m_pFunctionDiscovery));
  if (FAILED(hr)) {
    m_pFunctionDiscovery = nullptr;
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"WSDFunctionDiscovery::Initialize: CoCreateInstance failed for IFunctionDiscovery (m_pFunctionDiscovery)");
  }
  return hr;
}

bool CWSDFunctionDiscovery::GetIPFromUUID(CXString csDeviceId, CXString& rcsAddress) {
  // Without a successful Initialize the look-up fails and leaves rcsAddress as it was.
  if (m_pFunctionDiscovery == nullptr) return false;
  IFunctionInstanceCollectionQuery* pQuery = nullptr;
  IFunctionInstanceCollection* pCollection = nullptr;
  IFunctionInstance* pInstance = nullptr;
  IPropertyStore* pStore = nullptr;
  PROPVARIANT oIp{}, oXAddrs{};
  bool fSuccess = false;
  CXString csXAddrs;
  // Run once on every path from here on; null pointers are skipped, and clearing a variant that is
  // still empty does nothing.
  auto release = [&] {
    PropVariantClear(&oIp);
    PropVariantClear(&oXAddrs);
    if (pQuery != nullptr) pQuery->Release();
    if (pCollection != nullptr) pCollection->Release();
    if (pInstance != nullptr) pInstance->Release();
    if (pStore != nullptr) pStore->Release();
  };
  if (FAILED(m_pFunctionDiscovery->CreateInstanceCollectionQuery(u"Provider\\Microsoft.Base.PnP", nullptr, TRUE, this,
                                                                 nullptr, &pQuery))) {
    Failed(u"m_pFunctionDiscovery->CreateInstanceCollectionQuery");
    release();
    return false;
  }
  // Borrows the text of csDeviceId, so it is never passed to PropVariantClear, which would free
  // memory that the variant does not own.
  PROPVARIANT oIdentity{};
  oIdentity.vt = VT_LPWSTR;
  oIdentity.pwszVal = const_cast<LPWSTR>(csDeviceId.GetLpcwstr());
  if (FAILED(pQuery->AddPropertyConstraint(PKEY_PNPX_GlobalIdentity, &oIdentity, QC_EQUALS))) {
    Failed(u"pQuery->AddPropertyConstraint");
    release();
    return false;
  }
  // Stricter than FAILED: any code but S_OK ends the look-up, since the collection is used right
  // away.
  if (pQuery->Execute(&pCollection) != S_OK) {
    Failed(u"pQuery->Execute");
    release();
    return false;
  }
  if (FAILED(pCollection->Item(0, &pInstance))) {
    Failed(u"pCollection->Item");
    release();
    return false;
  }
  if (FAILED(pInstance->OpenPropertyStore(STGM_READ, &pStore))) {
    Failed(u"pInstance->OpenPropertyStore");
    release();
    return false;
  }
  DWORD cProperties = 0;
  if (pStore->GetCount(&cProperties) != S_OK) {
    Failed(u"pStore->GetCount");
    release();
    return false;
  }
  for (DWORD i = 0; i < cProperties; ++i) {
    PROPERTYKEY oKey{};
    // A failure here or in GetValue ends the scan but not the look-up: values already read are
    // still used.
    if (pStore->GetAt(i, &oKey) != S_OK) {
      Failed(u"pStore->GetAt");
      break;
    }
    PROPVARIANT* pTarget = SameKey(oKey, PKEY_PNPX_IpAddress) ? &oIp : SameKey(oKey, PKEY_PNPX_XAddrs) ? &oXAddrs : nullptr;
    if (pTarget == nullptr) continue;
    // Frees an earlier value should the same key turn up twice.
    PropVariantClear(pTarget);
    if (pStore->GetValue(oKey, pTarget) != S_OK) {
      Failed(u"pStore->GetValue");
      break;
    }
  }
  CXString csIp;
  if (TextOf(oIp, csIp)) {
    rcsAddress = csIp;
    fSuccess = true;
  } else if (TextOf(oXAddrs, csXAddrs)) {
    fSuccess = true;
  }
  release();
  if (HasNonBlank(rcsAddress)) return fSuccess;
  // csXAddrs is filled only when the IP property gave no text.
  if (!HasNonBlank(csXAddrs)) return false;
  const CXString csHost = GetHostFromUrl(csXAddrs);
  if (!HasNonBlank(csHost)) return false;
  rcsAddress = csHost;
  return fSuccess;
}

// For "//host:80/x" iStart becomes 2 and iEnd 9, which cuts out "host:80" and then "host". Without
// a slash or backslash after the host the result is empty.
CXString CWSDFunctionDiscovery::GetHostFromUrl(const CXString& krcsUrl) {
  int iStart = krcsUrl.Find(u"//");
  if (iStart < 0) iStart = krcsUrl.Find(u"\\\\");
  if (iStart < 0) return CXString();
  iStart += 2;
  int iEnd = krcsUrl.Find(u"/", iStart);
  if (iEnd < 0) iEnd = krcsUrl.Find(u"\\", iStart);
  if (iEnd < 0) return CXString();
  CXString csHost = krcsUrl.Mid(iStart, iEnd - iStart);
  // Brackets are handled before the colon, as an IPv6 literal contains colons itself: "[ab::1]:80"
  // gives "ab::1", where a cut at the first colon would leave "[ab".
  const int iOpen = csHost.Find(u"["), iClose = csHost.Find(u"]");
  if (iOpen >= 0 && iClose >= 0) return iClose > iOpen ? csHost.Mid(iOpen + 1, iClose - iOpen - 1) : CXString();
  const int iColon = csHost.Find(u":");
  return iColon >= 0 ? csHost.Left(iColon) : csHost;
}

#undef ORDAN_FILE_CATEGORIES
