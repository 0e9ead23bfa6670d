#pragma once
// The base of a printer's two device-status sources (SNMP and the data
// service): a data source of the model and a download object at once. It
// holds the latest alerts, toner levels, input trays, saved-job disk state,
// location and LDAP directory data (and, for data-service products, the raw
// answer), caches them as "XDeviceStatus" and writes them into the model's
// current settings on the model's thread. The subclass's Update fills the
// records on the download thread, swapping new lists in under
// m_oCriticalResource.
//
// The cache is a row of elements, each a 16-bit byte count and its bytes:
// the type (1 data service, 2 SNMP), then the answer (type 1) or the
// records (type 2). An answer over 65,535 bytes does not fit its count and
// is not cached. A record that ends early is no cache: the records stay.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "ThreadedBidi.h"

class SourceDataIntegratorInterfaces;

class HUBMODEL_API DeviceStatus : public DataSource, public ThreadedBidi {
 public:
  struct _AlertInfo {
    DataModelIds::tagValueEnum eSeverity = DataModelIds::VAL_UNSPECIFIED;
    CXString sDetailedText;
    CXString sUri;
  };
  struct HUBMODEL_API _TrayState {
    _TrayState();
    CXString sMediaTypeName;
    DataModelIds::tagValueEnum eTrayID;
    // The media path: carried through the cache only.
    DataModelIds::tagValueEnum eReserved;
    DataModelIds::tagValueEnum eTrayStatus;
    DataModelIds::tagValueEnum eMediaSize;
    CXString sOriginalDeviceTrayType;
    DataModelIds::tagValueEnum eMediaType;
    DataModelIds::tagValueEnum eMediaColor;
    int iMediaWidth;
    int iMediaLength;
    // 1 ten-thousandths of an inch, 0 thousandths of a millimetre, else unusable.
    int iDimensionUnit;
    int iLevel;
    int iMediaWeight;
  };
  struct _LDAPServerData {
    int iZEVOzeMem = 0;
    int iPrimaryPort = 0;
    int iBackupPort = 0;
    int iServerFlag = 0;
    int iServerType = 0;
    CXString sAttribLoginName;
    CXString sAttribName;
    CXString sAttribEmail;
    CXString sAttribPhone;
    CXString sAttribAddress;
    CXString sAttribOffice;
    CXString sAttribCity;
    CXString sAttribState;
    CXString sAttribZip;
    CXString sAttribCountry;
    CXString sAttribFax;
    CXString sPrimaryHostName;
    CXString sBackupHostName;
    CXString sPrimaryIP;
    CXString sBackupIP;
    CXString sDirRoot;
  };
  enum _CacheType : int { Qlnk = 1, SNMP = 2 };

  explicit DeviceStatus(unsigned long long ullFlags);
  ~DeviceStatus() override;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  // The model's registration reaches the download object's.
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  using ThreadedBidi::Dump;
  void Dump() const override {}

  // Fetches the status from the device into the records (download thread).
  virtual bool Update() = 0;
  // Makes sure m_oLDAPServerData holds the device's LDAP data.
  virtual bool GetLDAPServerData() = 0;

  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override;
  bool UpdateDataModelWithCachedBidiInfo() override;
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) override;

  // The first tray record of that tray, valid until the trays are next updated.
  _TrayState* GetTrayById(DataModelIds::tagValueEnum eTray);
  void DumpTrays() {}
  void DumpTrays(const std::vector<_TrayState>&) {}
  // Both ports 389, server type 5, memory 0, every text empty; the flag
  // and the validity stay.
  void InitializeLDAPData();

  // The records, read by owners that run the object without a model.
  const std::vector<_AlertInfo>& GetAlerts() const { return m_voAlerts; }
  const std::vector<_TrayState>& GetTrays() const { return m_voTrays; }
  const _LDAPServerData& GetLDAPData() const { return m_oLDAPServerData; }
  bool IsLDAPServerDataValid() const { return m_fLDAPServerDataValid; }
  bool LastUpdateSucceeded() const { return m_fLastUpdateSucceeded; }
  const ByteBuffer& GetQlnkAnswer() const { return m_oQlnkAnswer; }
  const CXString& GetDeviceLocation() const { return m_sDeviceLocation; }
  DataModelIds::tagValueEnum GetSavedJobDiskAvailability() const { return m_eSavedJobDiskAvailability; }
  int GetBlackTonerLevel() const { return m_iBlackTonerLevel; }
  int GetCyanTonerLevel() const { return m_iCyanTonerLevel; }
  int GetMagentaTonerLevel() const { return m_iMagentaTonerLevel; }
  int GetYellowTonerLevel() const { return m_iYellowTonerLevel; }

 protected:
  static DWORD RunUpdate(LPVOID pvDeviceStatus);
  bool IsQlnkProduct();

  std::vector<_AlertInfo> m_voAlerts;
  DataModelIds::tagValueEnum m_eReservedStatus;
  DataModelIds::tagValueEnum m_eSavedJobDiskAvailability;
  int m_iTarvosStatusState;
  int m_iBlackTonerLevel;
  int m_iYellowTonerLevel;
  int m_iCyanTonerLevel;
  int m_iMagentaTonerLevel;
  std::vector<_TrayState> m_voTrays;
  _LDAPServerData m_oLDAPServerData;
  bool m_fLDAPServerDataValid;
  DataModelIds::tagValueEnum m_eControllerFamily;
  CXString m_sDeviceLocation;
  bool m_fStatusChanged;
  std::atomic<bool> m_fLastUpdateSucceeded;
  unsigned long long m_ullFlags;
  std::atomic<SourceDataIntegratorInterfaces*> m_pSourceDataIntegratorInterfaces;
  ByteBuffer m_oQlnkAnswer;
  int m_iAlertLanguageRow;

 private:
  bool UpdateDataModel_Internal();
  void WriteSnmpRecords();
  void WriteTrays();
};
