#include "DeviceInterface.h"

#include <initializer_list>
#include <set>

#include "ConfiguredProductCodes.h"
#include "DCPUpdateHandler.h"
#include "DeviceStatusQlnk.h"
#include "DeviceStatusSnmp.h"
#include "ICapabilitiesIntegrator.h"
#include "OwnedCriticalResource.h"
#include "PlatformTime.h"
#include "PrintDriver.h"
#include "PrintingDevice.h"
#include "ProductData.h"
#include "SourceDataIntegratorInterfaces.h"

namespace {
constexpr unsigned short kusInstallationCompleteState = 32;
const char16_t kszFamilyMModel[] = u"kvnd-hyl-family_m";
}  // namespace

DeviceInterface::DeviceInterface(CXString& rcsPrinterName, CXString& rcsPort, HANDLE hPrinter, _BidiFlag eBidiFlag,
                                 ULONGLONG ullDeviceStatusFlags, ProductData* pProductData, ByteBuffer*,
                                 CXString sReadCommunityName, CXString sWriteCommunityName, bool,
                                 Requester eRequester, DWORD dwDetectionWait)
    : m_sReadCommunityName(sReadCommunityName),
      m_eBidiFlag(eBidiFlag),
      m_ullDeviceStatusFlags(ullDeviceStatusFlags),
      m_hPrinter(hPrinter),
      m_ullDriverPdlFlags(0),
      m_iRefreshInterval(kiDefaultRefreshInterval),
      m_iDeviceModelCheckState(2),
      m_pFeatureServices(nullptr),
      m_poDataModelObserverInterfaces(nullptr),
      m_pSourceDataIntegratorInterfaces(nullptr),
      m_poCapabilitiesIntegrator(nullptr),
      m_oAutoConfig(sReadCommunityName),
      m_oJobStatus(sReadCommunityName, sWriteCommunityName),
      m_oBasicDeviceDetection(sReadCommunityName),
      m_pProductData(pProductData),
      m_dwCreationTickCount(GetTickCount()),
      m_bContextBasedRestrictionsInitialized(false),
      m_fForJobStatusMonitor(eRequester == FOR_JOB_STATUS_MONITOR) {
  // Before the downloads start below.
  m_oContextBasedRestrictions.AskForEveryApplication(m_fForJobStatusMonitor);
  m_oBasicDeviceDetection.SetAnswerWait(dwDetectionWait);
  m_sPrinterName = rcsPrinterName;
  if (!rcsPort.IsBlank()) m_sPort = ThreadedBidi::NormalizePort(rcsPort);
  m_ullDriverPdlFlags = PrintDriver().GetDriverCapability(m_hPrinter, kullDriverPdlMask);
  const bool fInstallationInProgress =
      PrintDriver().GetInstallationStateFromHandle(m_hPrinter) < kusInstallationCompleteState;
  if (m_eBidiFlag != BIDI_DISABLED && !m_sPort.IsEmpty()) IdentifyDevice(fInstallationInProgress);
  if (m_iDeviceModelCheckState != 0) {
    // No device of the driver: the packs are still checked, and the two
    // objects that need no device start once without a port (the universal
    // driver's family_m model keeps it for its auto-configuration).
    if (m_pProductData != nullptr) {
      DCPUpdateHandler oDcp(CXString(), *m_pProductData, nullptr);
      if (oDcp.CheckForAndInstallDCPUpdates(false, nullptr)) m_fPacksInstalled = true;
    }
    m_oDevCapInterface.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(), m_pProductData, false);
    const bool fFamilyM = m_pProductData != nullptr && m_pProductData->IsValidated() &&
                          m_pProductData->GetModelName().Compare(kszFamilyMModel) == 0;
    m_oAutoConfig.Initialize(ThreadedBidi::UPDATE_ONCE, fFamilyM ? m_sPort : CXString(), m_pProductData, false);
  }
}

DeviceInterface::~DeviceInterface() = default;

void DeviceInterface::IdentifyDevice(bool fInstallationInProgress) {
  m_oBasicDeviceDetection.Initialize(ThreadedBidi::UPDATE_CACHE_IN_BACKGROUND, m_sPort, m_pProductData, false);
  if (!m_oBasicDeviceDetection.m_bDeviceDetected) return;
  m_sDetectedModelName = m_oBasicDeviceDetection.m_sModelName;
  const CXString csSysObjectId = m_oBasicDeviceDetection.m_sSysObjectId;
  ProductData oDetected;
  m_iDeviceModelCheckState =
      oDetected.Initialize(m_hPrinter, csSysObjectId, ProductData::MT_SYS_OBJECT_ID_ONLY, CXString()) ? 0 : 1;
  if (m_iDeviceModelCheckState == 0) {
    std::set<CXString, CXStringCodeUnitLess> setModels;
    oDetected.EnumerateInstalledDriverModels(setModels, m_ullDriverPdlFlags);
    if (setModels.count(oDetected.GetModelName()) == 0) m_iDeviceModelCheckState = 1;
  }
  if (m_iDeviceModelCheckState == 1) {
    // The universal driver may learn the device from newer packs.
    ProductData oConfigured;
    oConfigured.Initialize(m_hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
    if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_DRIVER,
                                         oConfigured.GetPrinterProductUniqueId()) &&
        PrintingDevice::IsOrdanDevice(csSysObjectId.GetLpcwstr())) {
      DCPUpdateHandler oDcp(csSysObjectId, oDetected, nullptr);
      if (oDcp.CheckForAndInstallDCPUpdates(false, nullptr)) {
        m_fPacksInstalled = true;
        m_iDeviceModelCheckState =
            oDetected.Initialize(m_hPrinter, csSysObjectId, ProductData::MT_SYS_OBJECT_ID_ONLY, CXString()) ? 0 : 1;
        oDetected.Initialize(m_hPrinter, csSysObjectId, ProductData::MT_SYS_OBJECT_ID, CXString());
      }
    }
  }
  if (m_iDeviceModelCheckState != 0 || m_pProductData == nullptr) return;
  {
    DCPUpdateHandler oDcp(csSysObjectId, *m_pProductData, nullptr);
    if (oDcp.CheckForAndInstallDCPUpdates(false, nullptr)) m_fPacksInstalled = true;
  }
  if (!ConfiguredProductCodes::IsListed(ConfiguredProductCodes::NO_DEVICE_STATUS,
                                        m_pProductData->GetPrinterProductUniqueId())) {
    if (m_pProductData->GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank())
      m_pDeviceStatus =
          std::make_unique<DeviceStatusSNMP>(m_hPrinter, csSysObjectId, m_sReadCommunityName, m_ullDeviceStatusFlags);
    else
      m_pDeviceStatus = std::make_unique<DeviceStatusQlnk>(nullptr, m_ullDeviceStatusFlags, fInstallationInProgress);
    m_pDeviceStatus->SetRefreshRate(m_iRefreshInterval);
  }
  m_pProductData->Initialize(m_hPrinter, csSysObjectId, ProductData::MT_SYS_OBJECT_ID, CXString());
  StartDownloads(fInstallationInProgress);
}

void DeviceInterface::StartDownloads(bool fInstallationInProgress) {
  const bool fEnabled = m_eBidiFlag == BIDI_ENABLED;
  using TB = ThreadedBidi;
  m_oDevCapInterface.Initialize(TB::UPDATE_CACHE_IN_BACKGROUND, m_sPort, m_pProductData, false);
  m_oAutoConfigQlnk.Initialize(fEnabled ? TB::UPDATE_CACHE_IN_BACKGROUND : TB::UPDATE_ONCE, m_sPort, m_pProductData,
                               fEnabled && fInstallationInProgress);
  m_oDeviceCapabilitiesQlnk.Initialize(fEnabled ? TB::UPDATE_CACHE_IN_BACKGROUND : TB::UPDATE_ONCE, m_sPort,
                                       m_pProductData, fEnabled && fInstallationInProgress);
  m_oAutoConfig.Initialize(fEnabled ? TB::UPDATE_CACHE_IN_BACKGROUND : TB::UPDATE_ONCE, m_sPort, m_pProductData, false);
  m_oContextBasedRestrictions.Initialize(fEnabled ? TB::UPDATE_ONCE_IN_BACKGROUND : TB::UPDATE_NEVER, m_sPort,
                                         m_pProductData, false);
  m_oK52CustomType.Initialize(fEnabled ? TB::UPDATE_ONCE_IN_BACKGROUND : TB::UPDATE_ONCE, m_sPort, m_pProductData,
                              false);
  m_oK52ColorPin.Initialize(fEnabled ? TB::UPDATE_REPEATEDLY : TB::UPDATE_ONCE, m_sPort, m_pProductData, false);
  if (!fEnabled) return;
  if (m_pDeviceStatus) m_pDeviceStatus->Initialize(TB::UPDATE_REPEATEDLY, m_sPort, m_pProductData, false);
  if ((m_ullDeviceStatusFlags & 1) != 0) m_oJobStatus.Initialize(TB::UPDATE_REPEATEDLY, m_sPort, m_pProductData, false);
}

const CXString& DeviceInterface::GetName() {
  { OwnedCriticalResource oLock(m_oCriticalResource); }
  return m_sPrinterName;
}

const CXString& DeviceInterface::GetPort() {
  { OwnedCriticalResource oLock(m_oCriticalResource); }
  return m_sPort;
}

const CXString& DeviceInterface::GetModelName() {
  { OwnedCriticalResource oLock(m_oCriticalResource); }
  return m_sDetectedModelName;
}

bool DeviceInterface::IsValid() {
  OwnedCriticalResource oLock(m_oCriticalResource);
  return m_iDeviceModelCheckState == 0;
}

bool DeviceInterface::RanOutOfMemory() {
  OwnedCriticalResource oLock(m_oCriticalResource);
  for (const ThreadedBidi* kpo : std::initializer_list<const ThreadedBidi*>{
           &m_oBasicDeviceDetection, &m_oAutoConfig, &m_oAutoConfigQlnk, &m_oDeviceCapabilitiesQlnk, &m_oK52CustomType,
           &m_oK52ColorPin, &m_oTarvosVCDs, &m_oJobStatus, &m_oDevCapInterface, &m_oContextBasedRestrictions,
           m_pDeviceStatus.get()})
    if (kpo != nullptr && kpo->RanOutOfMemory()) return true;
  return false;
}

int DeviceInterface::SetRefreshInterval(int iStatusIntervalMs, int iJobStatusIntervalMs) {
  OwnedCriticalResource oLock(m_oCriticalResource);
  const int iPrevious = m_iRefreshInterval;
  m_iRefreshInterval = iStatusIntervalMs;
  if (m_pDeviceStatus) m_pDeviceStatus->SetRefreshRate(iStatusIntervalMs);
  m_oJobStatus.SetRefreshRate(iJobStatusIntervalMs);
  return iPrevious;
}

bool DeviceInterface::DoesPrinterTrackJobs() {
  if (m_iDeviceModelCheckState != 0) return false;
  return m_oJobStatus.DoesPrinterTrackJobs();
}

int DeviceInterface::DeleteActivePrintJob(int iJob) {
  if (m_iDeviceModelCheckState != 0) return -1;
  const int iResult = m_oJobStatus.TerminateJob(iJob);
  m_oJobStatus.UpdateImmediately();
  return iResult;
}

bool DeviceInterface::FindCompletedTarvosJob(JobStatus::_CompletedJob& roJob) {
  if (m_iDeviceModelCheckState != 0) return false;
  return m_oJobStatus.FindTarvosCompletedJob(roJob);
}

void DeviceInterface::UpdateDataModelWithAutoConfigInfo() {
  m_oAutoConfig.UpdateDataModel(m_poDataModelObserverInterfaces, m_pFeatureServices, m_poCapabilitiesIntegrator);
}

void DeviceInterface::ForcedRefreshDeviceStatus() {
  if (!m_pDeviceStatus) return;
  m_pDeviceStatus->UpdateImmediately();
  if (m_pDeviceStatus->LastUpdateSucceeded()) m_oJobStatus.UpdateImmediately();
}
