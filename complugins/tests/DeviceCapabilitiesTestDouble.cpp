// Stand-ins, for the test program only, of the MSDeviceCapabilities members
// that are written elsewhere; see DeviceCapabilitiesTestDouble.h. Each
// records its call and answers what the test set.
#include "DeviceCapabilitiesTestDouble.h"

#include "ByteBuffer.h"
#include "DataCache.h"
#include "DeviceCapabilityRecords.h"
#include "Dimension.h"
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
void ResetDouble() {
  DoubleState() = LaterPartsDouble();
}

}  // namespace devcapstest

using devcapstest::Double;

void MSDeviceCapabilities::Initialize(HANDLE hPrinter, DWORD dwCallerMode, bool fReadOnly) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) {
    X_THROW(ExceptionInvalidPrinterHandle, u"MSDeviceCapabilities::Initialize(): Printer handle is invalid!");
  }
  m_dwCallerMode = dwCallerMode;
  m_fReadOnly = fReadOnly;
  if (hPrinter != m_hPrinter) {
    m_csPrinterName.Empty();
    m_csPortName.Empty();
    m_hPrinter = hPrinter;
    m_dwInitializationState = 0;
    FinalizeInitialization(false);
  }
}

void MSDeviceCapabilities::InitializeWithSeeding(HANDLE hPrinter, DWORD dwWorkflowType) {
  Initialize(hPrinter, 2, false);
  if (dwWorkflowType != 0) m_dwSeededWorkflowType = dwWorkflowType;
}

bool MSDeviceCapabilities::FinalizeInitialization(bool fCompleteAnyway) {
  ++Double().nFinalizeCalls;
  m_wDataCacheRegistryArea = 20;
  if (!m_apoDataCache) {
    m_csPrinterName = Double().csPrinterName;
    m_csPortName = Double().csPortName;
    m_apoDataCache = std::make_unique<DataCache>(HKeyRegistry::Hkey_Current_User,
                                                 CXString(u"DevcapsTest\\") + m_csPortName, m_dwCrcSeed, true);
  }
  if ((m_dwInitializationState & 0x20) == 0) {
    m_fSpoolerContext = DriverLoadedContext().IsSpoolerContext();
    m_dwInitializationState |= 0x20;
  }
  if (Double().fComplete) m_dwInitializationState |= 0x5EF;
  return Double().fComplete || fCompleteAnyway;
}

DWORD MSDeviceCapabilities::ReturnValueAppropriateToBaseDriver(WORD) { return 0x4DC01; }

bool MSDeviceCapabilities::IsFeatureSupported(DataModelIds::tagFeatureEnum eFeature) {
  return Double().setSupportedFeatures.count(eFeature) != 0;
}

DWORD MSDeviceCapabilities::ComputeFormsDatabaseCrc() {
  ++Double().nFormsCrcCalls;
  return Double().dwFormsCrc;
}

DWORD MSDeviceCapabilities::ComputeCustomPaperSizesCrc() { return Double().dwCustomPaperCrc; }

void MSDeviceCapabilities::ProcessNotification(const INotification&, unsigned int) {}

void MSDeviceCapabilities::AddModelPageSizesToFormsDatabase() {
  ++Double().nAddFormsCalls;
  m_dwInitializationState |= 0x200;
}

void MSDeviceCapabilities::PopulateDataModelWithFormsDatabase(ICapabilitiesIntegrator&) { ++Double().nPopulateCalls; }

bool MSDeviceCapabilities::ApplyPaperCacheToModel(ICapabilitiesIntegrator&) {
  ++Double().nApplyPaperCacheCalls;
  return Double().fApplyPaperCacheResult;
}

bool MSDeviceCapabilities::IsValueInFeatureCapabilities(DataModelIds::tagFeatureEnum eFeature,
                                                        DataModelIds::tagValueEnum eValue) {
  return Double().setValuesInCapabilities.count({eFeature, eValue}) != 0;
}

LONG MSDeviceCapabilities::GetIntegerFeatureValue(DataModelIds::tagFeatureEnum eFeature) {
  const auto it = Double().mapIntegerValues.find(eFeature);
  return it != Double().mapIntegerValues.end() ? it->second : 0;
}

CXString MSDeviceCapabilities::FormatPaperSizeText(const Dimension& kroWidth, const Dimension& kroLength,
                                                   DataModelIds::tagValueEnum) {
  return CXString::FormatString(u"%d x %d", int(kroWidth.GetDoubleValue(Dimension::UNITS_MMS)),
                                int(kroLength.GetDoubleValue(Dimension::UNITS_MMS)));
}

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

void MSDeviceCapabilitiesTestAccess::MakeNamesUnique(MSDeviceCapabilities& roCaps,
                                                     std::vector<_tag_InputBinRec>& rvBins) {
  roCaps.MakeInputBinNamesUnique(rvBins);
}

void MSDeviceCapabilitiesTestAccess::SetFeatureServices(MSDeviceCapabilities& roCaps, FeatureServices* poServices) {
  roCaps.m_poFeatureServices = poServices;
}

void MSDeviceCapabilitiesTestAccess::SetProductData(MSDeviceCapabilities& roCaps, const ProductData& kroProduct) {
  roCaps.m_oProductData = kroProduct;
}
