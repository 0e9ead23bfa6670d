#pragma once
// devlink's identification of the device behind an address: its system
// object identifier and its model name (hrDeviceDescr.1) over SNMP; when
// allowed and SNMP names no model, the data service's
// "printer-make-and-model".
#include <string>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

class PLATNET_API PrintingDevice {
 public:
  PrintingDevice();
  ~PrintingDevice();

  // True when the device answered; the object then holds what it said.
  bool GetIdentification(LPCWSTR pszAddress, bool fUnused1, bool fUnused2, bool fMayUseQlnk,
                         LPCWSTR pszCommunityName);
  const std::u16string& GetModelName() const { return m_strModelName; }
  const std::u16string& GetSysObjectId() const { return m_strSysObjectId; }

  // The Printer MIB's serial number (prtGeneralSerialNumber.1); empty when
  // the device does not say.
  void GetDeviceSerialNumber(const std::u16string& krstrAddress, std::u16string& rstrSerialNumber);
  // The address's name by reverse look-up; false (and empty) without one.
  bool ConvertIPAddressToDNS(const std::u16string& krstrAddress, std::u16string& rstrDnsName);

  // True for identifiers below the maker's enterprise arc.
  static bool IsOrdanDevice(LPCWSTR pszSysObjectId);

 private:
  std::u16string m_strModelName;
  std::u16string m_strSysObjectId;
};
