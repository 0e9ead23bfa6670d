#pragma once
// The device status of printers without the data service, over SNMP: the
// controller family of the product decides which objects are asked. This
// part holds the construction, the family and the alert list: the maker's
// status table in the device's language for kvnd-tarvos, the Printer-MIB
// alert table and then the Host-Resources device state for every other
// family. Toner, trays, location, saved-job disk and LDAP data follow in
// members of their own.
#include <vector>

#include "CXString.h"
#include "devicestatus.h"

class CSNMPTransaction;

class HUBMODEL_API DeviceStatusSNMP : public DeviceStatus {
 public:
  DeviceStatusSNMP(HANDLE hPrinter, CXString sSysObjectId, CXString sCommunityName, unsigned long long ullFlags);
  ~DeviceStatusSNMP() override;

  // Fills m_voAlerts (swapped in only when the list differs or a change is
  // pending); false when the alert operation failed, the old list stays.
  bool UpdateStatusString();
  // The Tarvos status rows; a device that answers nothing gives one info
  // record with the URI "blank". Always true.
  bool GetTarvosStatusStrings(std::vector<_AlertInfo>& rvAlerts);
  // The alert table, and without a warning or worse the Host-Resources
  // state; false only for an identifier that cannot be parsed.
  bool GetPellorProductionStatus(std::vector<_AlertInfo>& rvAlerts);

  // The directory server the device's LAN fax uses, its attribute names
  // and the fax memory setting; false for Tarvos and Quillon devices and
  // without an address. The record is written under m_oCriticalResource,
  // which the cache writer holds too.
  bool GetLDAPServerData() override;

  // One status update: family, alerts, toner and trays (flag 2), then the
  // saved-job disk; false when stopped or a step failed.
  bool Update() override;
  // The toner levels by the product's toner order.
  bool UpdateTonerLevels();
  // The tray walk of the family, swapped in when it differs.
  bool UpdateTrayStatus();

  // The family the product data give, kvnd-fennick as kvnd-pellor; any
  // other value is reported and leaves the family as it was.
  void DeriveControllerFamily();
  // The products whose status is never asked.
  bool IsSilentProduct();

 protected:
  bool GetTonerLevels();
  bool Get36TarvosTonerLevels();
  bool GetTarvosTonerLevels();
  bool GetTarvosTrayStatus(std::vector<_TrayState>& rvTrays);
  bool GetPellor4TrayStatus(std::vector<_TrayState>& rvTrays);
  bool GetTarvosDeviceLocation();
  // Stores a level when it differs, marking the change.
  void StoreLevel(int& riMember, int iLevel);
  // m_eSavedJobDiskAvailability from the job storage's disk level.
  void UpdateSavedJobAbilities();
  // Device texts into model values; unspecified when no rule applies. The
  // tray rules look for texts inside the lower-cased name; media types and
  // colours compare whole texts, ignoring case.
  DataModelIds::tagValueEnum ConvertSNMPTrayIdToTrayId(CXString sTrayName);
  DataModelIds::tagValueEnum ConvertSNMPTypeToTrayType(CXString sMediaType);
  DataModelIds::tagValueEnum ConvertSNMPColorToTrayColor(CXString sMediaColor);

  // A transaction with the community name, when there is one.
  void PrepareTransaction(CSNMPTransaction& roTransaction) const;

  CXString m_sSysObjectId;
  CXString m_sCommunityName;
  CXString m_sResourceLanguage;
  CXString m_sInfoStatusText;
};
