#pragma once
// The members of MSDeviceCapabilities that its data-source and cache code
// calls but that are written elsewhere (the forms database and the paper
// cache's way into the model) are replaced in the test program by the double
// in DeviceCapabilitiesTestDouble.cpp, steered from here.
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "MSDeviceCapabilities.h"
#include "PlatformTypes.h"

class ByteBuffer;
class FeatureServices;
class ProductData;
class MSDeviceCapabilities;

namespace devcapstest {

struct LaterPartsDouble {
  bool fApplyPaperCacheResult = true;
  // Calls seen.
  int nAddFormsCalls = 0;
  int nPopulateCalls = 0;
  int nApplyPaperCacheCalls = 0;
};

// The double's state; Reset gives a fresh one.
LaterPartsDouble& Double();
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
};
