#include "BasicDeviceDetection.h"

#include "CSNMPTransaction.h"
#include "ConfiguredProductCodes.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "PlatformHandles.h"
#include "PrintingDevice.h"

BasicDeviceDetection::BasicDeviceDetection(CXString sCommunityName)
    : ThreadedBidi(DataModelIds::EVENT_ANY, NO_DATA_MODEL_REQUIRED, CXString(u"XBasicDeviceDetection"), 1, -1),
      m_bDeviceDetected(false),
      m_sCommunityName(sCommunityName) {}

BasicDeviceDetection::~BasicDeviceDetection() { ShutDownThreads(); }

HANDLE BasicDeviceDetection::RunDownloadThread() {
  if (m_dwAnswerWait == INFINITE) return StartThread(&BasicDeviceDetection::RunBasicDeviceDetection_Thread);
  // A caller that waits only a little (a job on a learned printer) does not
  // ask a device found silent again before the device's answers would be
  // asked for anew (the restrictions' lifetime): a device that is off costs
  // the jobs after the first nothing.
  if (WasUnansweredWithin(kiSilenceRemembered)) return nullptr;
  // The wait is the device's: the library's start is not counted in it.
  CSNMPTransaction::StartLibrary();
  const HANDLE khThread = StartThread(&BasicDeviceDetection::RunBasicDeviceDetection_Thread);
  if (khThread == nullptr) return khThread;
  const DWORD kdwWaited = WaitForSingleObject(khThread, m_dwAnswerWait);
  if (kdwWaited == WAIT_TIMEOUT) {
    // A device that did not answer in time: its requests end at the stop
    // (within a poll), so neither this caller nor the destructor waits out
    // the network's time-out; the event is cleared for later downloads.
    SignalStopEvent();
    WaitForSingleObject(khThread, INFINITE);
    if (m_hStopEvent != nullptr) ResetEvent(m_hStopEvent);
  }
  // Only a wait that ran out finds the device silent: an asking refused at
  // once tells nothing of a device that does not answer.
  RecordAsking(kdwWaited, m_bDeviceDetected);
  return khThread;
}

DWORD BasicDeviceDetection::RunBasicDeviceDetection_Thread(LPVOID pv) {
  BasicDeviceDetection* pBasicDeviceDetection = static_cast<BasicDeviceDetection*>(pv);
  X_ASSERT(pBasicDeviceDetection, u"Invalid BasicDeviceDetection object passed to RunBasicDeviceDetection_Thread");
  if (pBasicDeviceDetection == nullptr) return 0;
  BasicDeviceDetection& ro = *pBasicDeviceDetection;
  ro.m_oThreadTokenManager.SetThreadToken();
  CXString csId = ro.GetProductUniqueId();
  bool fMayUseQlnk = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_DRIVER, csId);
  csId.MakeUpper();
  fMayUseQlnk = fMayUseQlnk || ConfiguredProductCodes::IsListed(ConfiguredProductCodes::MOBILE_DRIVER, csId) ||
                ro.m_oProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() == 0;
  PrintingDevice oDevice;
  oDevice.SetStopEvent(ro.m_hStopEvent);
  if (oDevice.GetIdentification(ro.m_sPort.GetLpcwstr(), true, false, fMayUseQlnk,
                                ro.m_sCommunityName.GetLpcwstr())) {
    ro.m_sModelName = CXString(oDevice.GetModelName().c_str());
    ro.m_sSysObjectId = CXString(oDevice.GetSysObjectId().c_str());
    ro.m_bBidiSuccessStatus = true;
    ro.m_bDeviceDetected = true;
  } else {
    ro.m_bDeviceDetected = false;
  }
  return 0;
}

DevCapInterface::DevCapInterface()
    : ThreadedBidi(DataModelIds::EVENT_ANY, NO_DATA_MODEL_REQUIRED, CXString(u"XDevCapInterface"), 1, 600) {}

DevCapInterface::~DevCapInterface() { ShutDownThreads(); }

bool DevCapInterface::ProceedWithBidi() {
  m_sCapabilitiesDocumentPath.Empty();
  m_oCapabilitiesDocument.clear();
  m_oProductData.GetPath(ProductData::PD_DVCF, m_sCapabilitiesDocumentPath);
  m_oProductData.LoadFile(ProductData::PD_DVCF, m_oCapabilitiesDocument);
  return false;
}

bool DevCapInterface::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  rbufBytes = m_oCapabilitiesDocument;
  return true;
}
