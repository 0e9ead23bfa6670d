#pragma once
// One printer's link to the device: identifies the device behind the port,
// checks that it is one of the driver's models, brings the packs up to date,
// creates the device-status object and starts every download object with
// the policy its bidi mode asks for. Destroying it returns only after every
// download thread has ended (each download object stops its threads in its
// own destructor, in the reverse order of the members below). The model
// integration, registration and current-settings rules are this object's
// other operations (pointers only so far).
#include <memory>

#include "AutoConfig.h"
#include "AutoConfigQlnk.h"
#include "BasicDeviceDetection.h"
#include "CXString.h"
#include "ContextBasedRestrictions.h"
#include "CriticalResource.h"
#include "DataSource.h"
#include "DeviceCapabilitiesQlnk.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "K52ColorPin.h"
#include "K52CustomType.h"
#include "TarvosVCDs.h"

class DeviceStatus;
class ICapabilitiesIntegrator;
class ProductData;
class SourceDataIntegratorInterfaces;

class HUBMODEL_API DeviceInterface : public IObserver, public DataSource {
 public:
  enum _BidiFlag : int { BIDI_DISABLED = 0, BIDI_ENABLED = 1, BIDI_ENABLED_ONCE = 2 };
  static constexpr ULONGLONG kullDriverPdlMask = 0x807C0;
  static constexpr int kiDefaultRefreshInterval = 3000;

  // The product data stays the caller's and must outlive the object; the
  // byte buffer and the last flag have no effect.
  DeviceInterface(CXString& rcsPrinterName, CXString& rcsPort, HANDLE hPrinter, _BidiFlag eBidiFlag,
                  ULONGLONG ullDeviceStatusFlags, ProductData* pProductData, ByteBuffer* pbufUnused,
                  CXString sReadCommunityName, CXString sWriteCommunityName, bool fUnused);
  ~DeviceInterface() override;
  DeviceInterface(const DeviceInterface&) = delete;
  DeviceInterface& operator=(const DeviceInterface&) = delete;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  using IObserver::Dump;
  void Dump() const override {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }

  const CXString& GetName();
  const CXString& GetPort();
  const CXString& GetModelName();
  bool IsValid();
  // Stores the status interval (also as the status object's refresh rate);
  // the previous status interval.
  int SetRefreshInterval(int iStatusIntervalMs, int iJobStatusIntervalMs);
  void UpdateDataModelWithAutoConfigInfo();
  void ForcedRefreshDeviceStatus();
  DeviceStatus* GetDeviceStatus() const { return m_pDeviceStatus.get(); }
  int GetDeviceModelCheckState() const { return m_iDeviceModelCheckState; }

  CXString m_sPort;
  CXString m_sReadCommunityName;
  _BidiFlag m_eBidiFlag;
  ULONGLONG m_ullDeviceStatusFlags;
  HANDLE m_hPrinter;
  ULONGLONG m_ullDriverPdlFlags;
  CXString m_sPrinterName;
  CXString m_sDetectedModelName;
  int m_iRefreshInterval;
  int m_iDeviceModelCheckState;
  FeatureServices* m_pFeatureServices;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces;
  ICapabilitiesIntegrator* m_poCapabilitiesIntegrator;
  std::unique_ptr<DeviceStatus> m_pDeviceStatus;
  AutoConfig m_oAutoConfig;
  AutoConfigQlnk m_oAutoConfigQlnk;
  DeviceCapabilitiesQlnk m_oDeviceCapabilitiesQlnk;
  K52CustomType m_oK52CustomType;
  K52ColorPin m_oK52ColorPin;
  TarvosVCDs m_oTarvosVCDs;
  DevCapInterface m_oDevCapInterface;
  BasicDeviceDetection m_oBasicDeviceDetection;
  ProductData* m_pProductData;
  DWORD m_dwCreationTickCount;
  CriticalResource m_oCriticalResource;
  bool m_bContextBasedRestrictionsInitialized;
  ContextBasedRestrictions m_oContextBasedRestrictions;

 private:
  void IdentifyDevice(bool fInstallationInProgress);
  void StartDownloads(bool fInstallationInProgress);
};
