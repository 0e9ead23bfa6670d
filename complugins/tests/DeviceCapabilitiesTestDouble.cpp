// Test access to MSDeviceCapabilities; see DeviceCapabilitiesTestDouble.h.
#include "DeviceCapabilitiesTestDouble.h"

#include "ByteBuffer.h"
#include "DataCache.h"
#include "DeviceCapabilityRecords.h"
#include "Dimension.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "Forms.h"
#include "MSDeviceCapabilities.h"
#include "OrdanAssert.h"

namespace devcapstest {

void ResetDouble() { SpoolerSeamGenerateForms(0); }

}  // namespace devcapstest

// ---- test access ----

void MSDeviceCapabilitiesTestAccess::Store(MSDeviceCapabilities& roCaps, DWORD dwGroup, const ByteBuffer& krbufRecord) {
  // StoreComputedRecord takes ownership, so it is handed a copy and the caller keeps its own
  // buffer.
  roCaps.StoreComputedRecord(dwGroup, std::make_unique<ByteBuffer>(krbufRecord));
}

void MSDeviceCapabilitiesTestAccess::SetIntegrator(MSDeviceCapabilities& roCaps, void* pIntegrator) {
  // A cast from void* adjusts no address, so the caller must have converted to
  // SourceDataIntegratorInterfaces* before passing the pointer.
  roCaps.m_poSourceDataIntegratorInterfaces = static_cast<SourceDataIntegratorInterfaces*>(pIntegrator);
}

DWORD MSDeviceCapabilitiesTestAccess::InitializationState(const MSDeviceCapabilities& kroCaps) {
  return kroCaps.m_dwInitializationState;
}

void MSDeviceCapabilitiesTestAccess::SetSeededWorkflowType(MSDeviceCapabilities& roCaps, DWORD dwType) {
  roCaps.m_dwSeededWorkflowType = dwType;
}

void MSDeviceCapabilitiesTestAccess::SetChangedGroups(MSDeviceCapabilities& roCaps, DWORD dwGroups) {
  // Replaces the whole mask; groups marked earlier are lost unless dwGroups includes them.
  roCaps.m_dwChangedGroups = dwGroups;
}

const ByteBuffer* MSDeviceCapabilitiesTestAccess::Record(MSDeviceCapabilities& roCaps, DWORD dwGroup) {
  // The slot refers to the owning pointer, so this lends out whatever record is held now, or null
  // if there is none. Ownership stays with roCaps, and a caller should fetch the pointer again
  // after another update or store.
  return roCaps.GetRecordSlot(dwGroup).papobbRecord->get();
}

DWORD MSDeviceCapabilitiesTestAccess::CurrentCrc(MSDeviceCapabilities& roCaps, DWORD dwGroup) {
  // Reads the value through the slot at the time of the call; the returned number does not follow
  // later updates, so a test comparing before and after must ask twice.
  return *roCaps.GetRecordSlot(dwGroup).pdwCurrentCrc;
}

DWORD MSDeviceCapabilitiesTestAccess::SavedCrc(MSDeviceCapabilities& roCaps, DWORD dwGroup) {
  return *roCaps.GetRecordSlot(dwGroup).pdwSavedCrc;
}

DWORD MSDeviceCapabilitiesTestAccess::CrcSeed(const MSDeviceCapabilities& kroCaps) { return kroCaps.m_dwCrcSeed; }

void MSDeviceCapabilitiesTestAccess::MakeNamesUnique(MSDeviceCapabilities& roCaps,
                                                     std::vector<_tag_InputBinRec>& rvBins) {
  // Works in place: the caller's vector is passed on by reference and carries the result.
  roCaps.MakeInputBinNamesUnique(rvBins);
}

void MSDeviceCapabilitiesTestAccess::SetFeatureServices(MSDeviceCapabilities& roCaps, FeatureServices* poServices) {
  // Only the pointer is kept, so poServices must stay alive for as long as roCaps may use it.
  roCaps.m_poFeatureServices = poServices;
}

void MSDeviceCapabilitiesTestAccess::AddModelPageSizesToFormsDatabase(MSDeviceCapabilities& roCaps) {
  roCaps.AddModelPageSizesToFormsDatabase();
}

void MSDeviceCapabilitiesTestAccess::PopulateDataModelWithFormsDatabase(MSDeviceCapabilities& roCaps,
                                                                        ICapabilitiesIntegrator& roCapabilities) {
  roCaps.PopulateDataModelWithFormsDatabase(roCapabilities);
}

bool MSDeviceCapabilitiesTestAccess::ApplyPaperCacheToModel(MSDeviceCapabilities& roCaps,
                                                            ICapabilitiesIntegrator& roCapabilities) {
  return roCaps.ApplyPaperCacheToModel(roCapabilities);
}

bool MSDeviceCapabilitiesTestAccess::IsReloadFormsDatabase(const MSDeviceCapabilities& kroCaps) {
  return kroCaps.m_fReloadFormsDatabase;
}

void MSDeviceCapabilitiesTestAccess::SetProductData(MSDeviceCapabilities& roCaps, const ProductData& kroProduct) {
  roCaps.m_oProductData = kroProduct;
}
