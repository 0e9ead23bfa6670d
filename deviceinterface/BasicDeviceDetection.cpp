#include "BasicDeviceDetection.h"

#include "CSNMPTransaction.h"
#include "ConfiguredProductCodes.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "PlatformHandles.h"
#include "PlatformTime.h"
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
  m_oAsking.Clear();
  const HANDLE khThread = StartThread(&BasicDeviceDetection::RunBasicDeviceDetection_Thread);
  if (khThread == nullptr) return khThread;
  DWORD dwWaited = WaitForSingleObject(khThread, m_dwAnswerWait);
  // Nor is the asking's own way to its request: one sent late (its thread
  // held up by its process's want of memory or the machine's load) is given
  // the rest of the bound from its sending.
  if (const ULONGLONG kullSent = m_oAsking.ullFirstSent.load(); dwWaited == WAIT_TIMEOUT && kullSent != 0) {
    const ULONGLONG kullSince = GetTickCount64() - kullSent;
    if (kullSince < m_dwAnswerWait) dwWaited = WaitForSingleObject(khThread, DWORD(m_dwAnswerWait - kullSince));
  }
  if (dwWaited == WAIT_TIMEOUT) {
    // A device that did not answer in time: its requests end at the stop
    // (within a poll), so neither this caller nor the destructor waits out
    // the network's time-out; the event is cleared for later downloads.
    SignalStopEvent();
    WaitForSingleObject(khThread, INFINITE);
    if (m_hStopEvent != nullptr) ResetEvent(m_hStopEvent);
  }
  // Only a device asked and heard from in nothing for the whole wait was
  // silent; an asking refused at once, one that never sent its request in
  // time, and one that failed on its own side (memory, descriptors) tell
  // nothing of the device, and are kept from every other account's jobs.
  const bool kfSilent = dwWaited == WAIT_TIMEOUT && m_oAsking.ullFirstSent.load() != 0 && !m_oAsking.fHeard.load() &&
                        !RanOutOfMemory();
  RecordAsking(kfSilent ? WAIT_TIMEOUT : WAIT_OBJECT_0, m_bDeviceDetected);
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
  oDevice.WatchAsking(&ro.m_oAsking);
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
