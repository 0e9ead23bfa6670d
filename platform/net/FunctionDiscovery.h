#pragma once
// Function Discovery: collection queries over the function instances of a
// category, narrowed by property constraints, each instance with a
// read-only property store. Simulated: no device is discovered on the
// network here; the instances of the PnP provider category
// ("Provider\Microsoft.Base.PnP") are the ones a test gives through
// plat::SetFunctionDiscoveryInstancesForTesting.
#include <string>
#include <vector>

#include "ComObjects.h"
#include "PlatnetExport.h"
#include "ShellItem.h"

#define VT_EMPTY 0
#define VT_LPWSTR 31
#define VT_UI4 19
#define VT_VECTOR 0x1000

typedef struct tagCALPWSTR {
  ULONG cElems;
  LPWSTR* pElems;
} CALPWSTR;

typedef struct tagPROPVARIANT {
  VARTYPE vt;
  union {
    LPWSTR pwszVal;
    ULONG ulVal;
    CALPWSTR calpwstr;
  };
} PROPVARIANT;

// Frees what the variant holds (texts in CoTaskMemAlloc memory) and empties it.
PLATNET_API HRESULT PropVariantClear(PROPVARIANT* pvar);

#define STGM_READ 0x00000000u
typedef enum { QC_EQUALS = 0 } PropertyConstraint;

PLATNET_API extern const CLSID CLSID_FunctionDiscovery;
PLATNET_API extern const IID IID_IFunctionDiscovery;
PLATNET_API extern const IID IID_IFunctionDiscoveryNotification;
// PnP-X keys: format {656A3BB3-ECC0-43FD-8477-4AE0404A96CD}.
PLATNET_API extern const PROPERTYKEY PKEY_PNPX_GlobalIdentity;  // 4096
PLATNET_API extern const PROPERTYKEY PKEY_PNPX_XAddrs;          // 4099
PLATNET_API extern const PROPERTYKEY PKEY_PNPX_IpAddress;       // 12297

class PLATNET_API IPropertyStore : public IUnknown {
 public:
  virtual HRESULT GetCount(DWORD* pcProps) = 0;
  virtual HRESULT GetAt(DWORD iProp, PROPERTYKEY* pkey) = 0;
  // A copy the caller clears with PropVariantClear; VT_EMPTY for a key the
  // store does not hold.
  virtual HRESULT GetValue(REFPROPERTYKEY key, PROPVARIANT* pv) = 0;
};

class PLATNET_API IFunctionInstance : public IUnknown {
 public:
  virtual HRESULT OpenPropertyStore(DWORD dwStgAccess, IPropertyStore** ppIPropertyStore) = 0;
};

class PLATNET_API IFunctionInstanceCollection : public IUnknown {
 public:
  virtual HRESULT GetCount(DWORD* pdwCount) = 0;
  // E_INVALIDARG beyond the count.
  virtual HRESULT Item(DWORD dwIndex, IFunctionInstance** ppIFunctionInstance) = 0;
};

class PLATNET_API IFunctionInstanceCollectionQuery : public IUnknown {
 public:
  // Only equality of a text value is supported.
  virtual HRESULT AddPropertyConstraint(REFPROPERTYKEY key, const PROPVARIANT* pv, PropertyConstraint enumPropertyConstraint) = 0;
  // S_OK with the matching instances (perhaps none).
  virtual HRESULT Execute(IFunctionInstanceCollection** ppIFunctionInstanceCollection) = 0;
};

class PLATNET_API IFunctionDiscoveryNotification : public IUnknown {
 public:
  virtual HRESULT OnUpdate(int enumQueryUpdateAction, ULONGLONG fdqcQueryContext, IFunctionInstance* pIFunctionInstance) = 0;
  virtual HRESULT OnError(ULONGLONG fdqcQueryContext, HRESULT hr, LPCWSTR pszProvider) = 0;
  virtual HRESULT OnEvent(DWORD dwEventID, ULONGLONG fdqcQueryContext, LPCWSTR pszProvider) = 0;
};

class PLATNET_API IFunctionDiscovery : public IUnknown {
 public:
  // E_INVALIDARG for a category other than the PnP provider's.
  virtual HRESULT CreateInstanceCollectionQuery(LPCWSTR pszCategory, LPCWSTR pszSubCategory, BOOL fIncludeAllSubCategories,
                                                IFunctionDiscoveryNotification* pIFunctionDiscoveryNotification,
                                                ULONGLONG* pfdqcQueryContext,
                                                IFunctionInstanceCollectionQuery** ppIFunctionInstanceCollectionQuery) = 0;
};

namespace plat {

// One discovered function instance: its properties in store order, each
// with a text value, several texts (a vector) or none (stored as VT_UI4 0).
struct DiscoveredProperty {
  PROPERTYKEY key;
  std::vector<std::u16string> vTexts;
  bool fVector = false;
};
typedef std::vector<DiscoveredProperty> DiscoveredInstance;

PLATNET_API void SetFunctionDiscoveryInstancesForTesting(const std::vector<DiscoveredInstance>& kvInstances);
// While set, the store's reads fail from that property index on.
PLATNET_API void SetFunctionDiscoveryStoreFailureForTesting(DWORD dwFailFromIndex);

}  // namespace plat
