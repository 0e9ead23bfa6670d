#pragma once
// devlink's device record and the identification of the device behind an
// address: its system object identifier and its model name (hrDeviceDescr.1)
// over SNMP; when allowed and SNMP names no model, the data service's
// "printer-make-and-model". The record is seventeen texts, two bytes, the
// discovery type (0 USB, 7 the cloud pseudo-printer, any other value a
// network printer) and the monochrome flag; two records are the same device
// when their IP address and device name are.
#include <string>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

struct DeviceAsking;

class PLATNET_API PrintingDevice {
 public:
  enum DiscoveryTypes : int { DISCOVERY_USB = 0, DISCOVERY_NETWORK = 1, DISCOVERY_CLOUD = 7 };

  PrintingDevice();
  ~PrintingDevice();
  PrintingDevice(const PrintingDevice&) = default;
  PrintingDevice& operator=(const PrintingDevice&) = default;
  bool operator==(const PrintingDevice& kroOther) const {
    return m_strIPAddress == kroOther.m_strIPAddress && m_strDeviceName == kroOther.m_strDeviceName;
  }

  bool IsUsb() const { return m_iDiscoveryType == DISCOVERY_USB; }
  bool IsCloud() const { return m_iDiscoveryType == DISCOVERY_CLOUD; }
  bool IsNetwork() const { return !IsUsb() && !IsCloud(); }

  // The record's own device (its IP address): true when it answered. The
  // model name, system object and subnet mask it gives fill the fields
  // that are still empty (the mask always, when reported).
  bool GetIdentification(bool fUnused1, bool fUnused2, bool fMayUseQlnk, LPCWSTR pszCommunityName);
  // The maker's device by the record's system object.
  bool IsOrdanDevice() const { return IsOrdanDevice(m_strSysObjectId.c_str()); }
  // The Printer MIB's process colourants of the first marker: more than
  // one is colour. False when the device does not say.
  bool SupportsColorPrinting(LPCWSTR pszCommunityName) const;
  // A media path of the Printer MIB that binds duplex (long or short edge).
  bool CanDuplex(LPCWSTR pszCommunityName) const;

  // True when the device answered; the object then holds what it said.
  // A stop event set (SetStopEvent) ends the asking at once, as unanswered.
  bool GetIdentification(LPCWSTR pszAddress, bool fUnused1, bool fUnused2, bool fMayUseQlnk,
                         LPCWSTR pszCommunityName);
  const std::u16string& GetModelName() const { return m_strModelName; }
  const std::u16string& GetSubnetMask() const { return m_strSubnetMask; }
  const std::u16string& GetSysObjectId() const { return m_strSysObjectId; }
  // Why the last identification did not take an answer (an answer of the
  // wrong type: a system object that is no OBJECT IDENTIFIER, say); empty
  // when there was nothing to report.
  const std::string& GetReport() const { return m_strReport; }

  // The Printer MIB's serial number (prtGeneralSerialNumber.1); empty when
  // the device does not say.
  void GetDeviceSerialNumber(const std::u16string& krstrAddress, std::u16string& rstrSerialNumber);
  // The address's name by reverse look-up; false (and empty) without one.
  bool ConvertIPAddressToDNS(const std::u16string& krstrAddress, std::u16string& rstrDnsName);

  // The event that stops an identification under way; null for none.
  void SetStopEvent(HANDLE hStopEvent) { m_hStopEvent = hStopEvent; }
  // Where an identification notes its requests and what came back; null
  // for nowhere.
  void WatchAsking(DeviceAsking* pAsking) { m_pAsking = pAsking; }

  // True for identifiers below the maker's enterprise arc.
  static bool IsOrdanDevice(LPCWSTR pszSysObjectId);

 public:
  // The record's fields in record order.
  std::u16string m_strField1;
  std::u16string m_strIPAddress;
  std::u16string m_strDNSName;
  std::u16string m_strField4;
  std::u16string m_strField5;
  std::u16string m_strDeviceName;
  std::u16string m_strDisplayName;
  std::u16string m_strModelName;
  std::u16string m_strLocation;
  std::u16string m_strField10;
  std::u16string m_strCloudAddress;
  std::u16string m_strCloudAccountEmail;
  std::u16string m_strCloudExpiration;
  std::u16string m_strSysObjectId;
  std::u16string m_strUsbMatchKey;
  std::u16string m_strUsbIdentityKey;
  std::u16string m_strField17;
  BYTE m_byField18 = 0;
  BYTE m_byField19 = 0;
  int m_iDiscoveryType = DISCOVERY_NETWORK;
  int m_iMonochrome = 0;

 private:
  // The device's own subnet mask for the address (ipAdEntNetMask); empty
  // when it does not report one.
  std::u16string m_strSubnetMask;
  std::string m_strReport;
  HANDLE m_hStopEvent = nullptr;
  DeviceAsking* m_pAsking = nullptr;
};
