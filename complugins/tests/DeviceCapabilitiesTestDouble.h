#pragma once
// Test access to the protected members and the fields of
// MSDeviceCapabilities, for the test program, the fuzz targets and the
// benchmarks (DeviceCapabilitiesTestDouble.cpp).
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "MSDeviceCapabilities.h"
#include "PlatformTypes.h"

class ByteBuffer;
class FeatureServices;
class ICapabilitiesIntegrator;
class ProductData;
class MSDeviceCapabilities;

namespace devcapstest {

// A fresh start of what the tests steer outside the instances: the spooler
// stand-in generates no forms.
void ResetDouble();

}  // namespace devcapstest

// Reaches the protected change detection and the fields for tests.
class MSDeviceCapabilitiesTestAccess {
 public:
  static void Store(MSDeviceCapabilities& roCaps, DWORD dwGroup, const ByteBuffer& krbufRecord);
  static void SetIntegrator(MSDeviceCapabilities& roCaps, void* pIntegrator);
  static DWORD InitializationState(const MSDeviceCapabilities& kroCaps);
  static void SetSeededWorkflowType(MSDeviceCapabilities& roCaps, DWORD dwType);
  static void SetChangedGroups(MSDeviceCapabilities& roCaps, DWORD dwGroups);
  static const ByteBuffer* Record(MSDeviceCapabilities& roCaps, DWORD dwGroup);
  static DWORD CurrentCrc(MSDeviceCapabilities& roCaps, DWORD dwGroup);
  static DWORD SavedCrc(MSDeviceCapabilities& roCaps, DWORD dwGroup);
  static DWORD CrcSeed(const MSDeviceCapabilities& kroCaps);
  static void MakeNamesUnique(MSDeviceCapabilities& roCaps, std::vector<_tag_InputBinRec>& rvBins);
  static void SetFeatureServices(MSDeviceCapabilities& roCaps, FeatureServices* poServices);
  static void SetProductData(MSDeviceCapabilities& roCaps, const ProductData& kroProduct);
  // The forms database operations of integration.
  static void AddModelPageSizesToFormsDatabase(MSDeviceCapabilities& roCaps);
  static void PopulateDataModelWithFormsDatabase(MSDeviceCapabilities& roCaps, ICapabilitiesIntegrator& roCapabilities);
  static bool ApplyPaperCacheToModel(MSDeviceCapabilities& roCaps, ICapabilitiesIntegrator& roCapabilities);
  static bool IsReloadFormsDatabase(const MSDeviceCapabilities& kroCaps);
};
