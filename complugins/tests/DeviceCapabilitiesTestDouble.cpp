// Stand-ins, for the test program only, of the MSDeviceCapabilities members
// that are written elsewhere; see DeviceCapabilitiesTestDouble.h. Each
// records its call and answers what the test set.
#include "DeviceCapabilitiesTestDouble.h"

#include "ByteBuffer.h"
#include "DataCache.h"
#include "DeviceCapabilityRecords.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "MSDeviceCapabilities.h"
#include "OrdanAssert.h"

namespace devcapstest {

namespace {
LaterPartsDouble& DoubleState() {
  static LaterPartsDouble oState;
  return oState;
}
}  // namespace

LaterPartsDouble& Double() { return DoubleState(); }
void ResetDouble() { DoubleState() = LaterPartsDouble(); }

}  // namespace devcapstest

using devcapstest::Double;

void MSDeviceCapabilities::AddModelPageSizesToFormsDatabase() {
  ++Double().nAddFormsCalls;
  m_dwInitializationState |= 0x200;
}

void MSDeviceCapabilities::PopulateDataModelWithFormsDatabase(ICapabilitiesIntegrator&) { ++Double().nPopulateCalls; }

bool MSDeviceCapabilities::ApplyPaperCacheToModel(ICapabilitiesIntegrator&) {
  ++Double().nApplyPaperCacheCalls;
  return Double().fApplyPaperCacheResult;
}

#define DEVCAPS_DOUBLE_STEP(step, group)                 \
  void MSDeviceCapabilities::step() {                    \
    Double().vdwStepsRun.push_back(group);               \
    if (Double().fnStep) Double().fnStep(*this, group);  \
  }

DEVCAPS_DOUBLE_STEP(UpdatePaperSizes, DevCapsRecords::GROUP_PAPERS)
DEVCAPS_DOUBLE_STEP(UpdateInputBins, DevCapsRecords::GROUP_INPUT_BINS)
DEVCAPS_DOUBLE_STEP(UpdateMediaTypes, DevCapsRecords::GROUP_MEDIA_TYPES)
DEVCAPS_DOUBLE_STEP(UpdateMediaColors, DevCapsRecords::GROUP_MEDIA_COLORS)
DEVCAPS_DOUBLE_STEP(UpdatePrintQualityLevels, DevCapsRecords::GROUP_PRINT_QUALITY_LEVELS)
DEVCAPS_DOUBLE_STEP(UpdateStaplingOptions, DevCapsRecords::GROUP_STAPLING_OPTIONS)
DEVCAPS_DOUBLE_STEP(UpdateHolePunchOptions, DevCapsRecords::GROUP_HOLE_PUNCH_OPTIONS)
DEVCAPS_DOUBLE_STEP(UpdateBindFoldOptions, DevCapsRecords::GROUP_BIND_FOLD_OPTIONS)
DEVCAPS_DOUBLE_STEP(UpdateMediasReady, DevCapsRecords::GROUP_MEDIA_READY)
DEVCAPS_DOUBLE_STEP(UpdateDependentFiles, DevCapsRecords::GROUP_DEPENDENT_FILES)
DEVCAPS_DOUBLE_STEP(UpdateScalarCapabilities, DevCapsRecords::GROUP_SCALAR_CAPS)
DEVCAPS_DOUBLE_STEP(UpdateResolutionCapabilities, DevCapsRecords::GROUP_RESOLUTIONS)
DEVCAPS_DOUBLE_STEP(UpdateStaple, DevCapsRecords::GROUP_STAPLE)
#undef DEVCAPS_DOUBLE_STEP

// ---- test access ----

void MSDeviceCapabilitiesTestAccess::Store(MSDeviceCapabilities& roCaps, DWORD dwGroup, const ByteBuffer& krbufRecord) {
  roCaps.StoreComputedRecord(dwGroup, std::make_unique<ByteBuffer>(krbufRecord));
}

void MSDeviceCapabilitiesTestAccess::SetIntegrator(MSDeviceCapabilities& roCaps, void* pIntegrator) {
  roCaps.m_poSourceDataIntegratorInterfaces = static_cast<SourceDataIntegratorInterfaces*>(pIntegrator);
}

DWORD MSDeviceCapabilitiesTestAccess::InitializationState(const MSDeviceCapabilities& kroCaps) {
  return kroCaps.m_dwInitializationState;
}

void MSDeviceCapabilitiesTestAccess::SetSeededWorkflowType(MSDeviceCapabilities& roCaps, DWORD dwType) {
  roCaps.m_dwSeededWorkflowType = dwType;
}

void MSDeviceCapabilitiesTestAccess::SetChangedGroups(MSDeviceCapabilities& roCaps, DWORD dwGroups) {
  roCaps.m_dwChangedGroups = dwGroups;
}

const ByteBuffer* MSDeviceCapabilitiesTestAccess::Record(MSDeviceCapabilities& roCaps, DWORD dwGroup) {
  return roCaps.GetRecordSlot(dwGroup).papobbRecord->get();
}

DWORD MSDeviceCapabilitiesTestAccess::CurrentCrc(MSDeviceCapabilities& roCaps, DWORD dwGroup) {
  return *roCaps.GetRecordSlot(dwGroup).pdwCurrentCrc;
}

DWORD MSDeviceCapabilitiesTestAccess::SavedCrc(MSDeviceCapabilities& roCaps, DWORD dwGroup) {
  return *roCaps.GetRecordSlot(dwGroup).pdwSavedCrc;
}

DWORD MSDeviceCapabilitiesTestAccess::CrcSeed(const MSDeviceCapabilities& kroCaps) { return kroCaps.m_dwCrcSeed; }
