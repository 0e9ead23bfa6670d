#pragma once
// Two small download objects of the device interface that never write into
// the model: BasicDeviceDetection identifies the device behind the port
// (whether it answers, its model name and system object identifier), run
// synchronously inside Initialize; DevCapInterface loads the product's
// device-capabilities document ("Dvcf") and its path, and never contacts
// the device.
#include "ByteBuffer.h"
#include "CSNMPTransaction.h"
#include "CXString.h"
#include "PlatformHandles.h"
#include "ThreadedBidi.h"

class HUBMODEL_API BasicDeviceDetection : public ThreadedBidi {
 public:
  explicit BasicDeviceDetection(CXString sCommunityName);
  ~BasicDeviceDetection() override;

  // The most the detection waits for the device's answer (INFINITE: until
  // the network's time-out); past it the asking stops and the device counts
  // as not detected.
  void SetAnswerWait(DWORD dwMilliseconds) { m_dwAnswerWait = dwMilliseconds; }
  // With a bounded wait, a device that did not answer is not asked again
  // for this many seconds (by any process of any account): the caller finds it silent at
  // once. The context-based restrictions' cache lifetime: a job would ask
  // the device for nothing sooner.
  static constexpr int kiSilenceRemembered = 120;

  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override { return false; }
  bool UpdateDataModelWithCachedBidiInfo() override { return false; }
  bool ProvideCacheDataBytes(ByteBuffer&) override { return false; }
  bool UnpackCachedDataBytes(ByteBuffer&) override { return false; }

  CXString m_sModelName;
  CXString m_sSysObjectId;
  std::atomic<bool> m_bDeviceDetected;
  CXString m_sCommunityName;

 private:
  static DWORD RunBasicDeviceDetection_Thread(LPVOID pv);
  DWORD m_dwAnswerWait = INFINITE;
  // The asking under way, as its thread notes it.
  DeviceAsking m_oAsking;
};

class HUBMODEL_API DevCapInterface : public ThreadedBidi {
 public:
  DevCapInterface();
  ~DevCapInterface() override;

  // Loads the document and its path, then refuses: no thread, no cache.
  bool ProceedWithBidi() override;
  HANDLE RunDownloadThread() override { return nullptr; }
  bool UpdateDataModelWithBidiInfo() override { return false; }
  bool UpdateDataModelWithCachedBidiInfo() override { return false; }
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer&) override { return false; }

  ByteBuffer m_oCapabilitiesDocument;
  CXString m_sCapabilitiesDocumentPath;
};
