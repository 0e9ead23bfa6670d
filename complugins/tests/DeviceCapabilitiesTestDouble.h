#pragma once
// The members of MSDeviceCapabilities that its data-source and cache code
// calls but that are written elsewhere (binding to a printer, the update
// steps, the forms database, notifications) are replaced in the test program
// by the double in DeviceCapabilitiesTestDouble.cpp, steered from here. Its
// binding keeps the caches in the current user's hive under the port name.
#include <functional>
#include <set>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"

class ByteBuffer;
class MSDeviceCapabilities;

namespace devcapstest {

struct LaterPartsDouble {
  bool fApplyPaperCacheResult = true;
  // Calls seen.
  std::vector<DWORD> vdwStepsRun;  // group bit of each update step run, in order
  int nAddFormsCalls = 0;
  int nPopulateCalls = 0;
  int nApplyPaperCacheCalls = 0;
  // Lets a test give an update step its record (called with the group bit).
  std::function<void(MSDeviceCapabilities&, DWORD)> fnStep;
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
};
