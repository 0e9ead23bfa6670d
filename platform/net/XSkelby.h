#pragma once
// The device-service status of devlink: whether the device at an address
// (or host name) answers its device service, and whether it requires a
// passcode for LAN fax. Simulated: no network traffic is made here; the
// devices are the ones a test registers by address with
// plat::SetSimulatedDeviceServiceForTesting. An address nobody registered
// does not answer (is not ready). Addresses compare without regard to ASCII
// letter case, as host names do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PlatnetExport.h"

namespace plat {
// One entry of a device's fax address book.
struct DeviceFaxAddress {
  std::u16string strName;
  std::u16string strFaxNumber;
  std::u16string strOrganization = std::u16string();
  std::u16string strVoiceNumber = std::u16string();
  std::u16string strEmail = std::u16string();
  uint32_t dwMailbox = 0;
};
}  // namespace plat

class PLATNET_API XSkelby {
 public:
  // The outcome of the last question. Busy: ask again later.
  enum E_STATUS : int {
    STATUS_SUCCESS = 0,
    STATUS_NO_ANSWER = 1,
    STATUS_BUSY = 0x8300,
    STATUS_ACCESS_DENIED = 0x8301
  };

  // The flag is devlink's; it is kept and changes nothing here.
  XSkelby(const char16_t* pszAddress, bool fFlag);
  ~XSkelby();
  XSkelby(const XSkelby&) = delete;
  XSkelby& operator=(const XSkelby&) = delete;

  // The device service answered.
  bool IsReady();
  // The device answered that LAN fax needs a passcode; false when it did not answer.
  bool IsPasswordRequired();
  // The device accepts the LAN fax passcode; false when it did not answer.
  bool IsPasswordValid(const char16_t* pszPasscode);
  // The passcode handed to the device with the following requests; kept
  // only in memory.
  void SetPassword(const char16_t* pszPasscode);
  // The device's fax address book in its order; empty unless the answer is
  // STATUS_SUCCESS. A device that needs a passcode refuses a wrong one.
  E_STATUS GetDeviceFaxAddressBook(std::vector<plat::DeviceFaxAddress>& rvEntries);
  E_STATUS GetStatus() const { return m_eStatus; }

 private:
  void SetStatus(E_STATUS eStatus) { m_eStatus = eStatus; }

  std::u16string m_strAddress;
  std::u16string m_strPasscode;
  [[maybe_unused]] bool m_fFlag;
  E_STATUS m_eStatus = STATUS_SUCCESS;
};

namespace plat {

// How a simulated device's service answers.
struct SimulatedDeviceService {
  bool fReady;
  bool fPasswordRequired;
  // The passcode it accepts (compared exactly).
  std::u16string strValidPasscode = std::u16string();
  // Its fax address book, and how many address book requests it answers
  // busy before it answers them (-1: always busy).
  std::vector<DeviceFaxAddress> vFaxAddressBook = std::vector<DeviceFaxAddress>();
  int iBusyAnswers = 0;
};

// Registers (or, with null, removes) the device at the address.
PLATNET_API void SetSimulatedDeviceServiceForTesting(const char16_t* pszAddress,
                                                     const SimulatedDeviceService* pService);
PLATNET_API void ClearSimulatedDeviceServicesForTesting();
// The questions asked of any device (IsReady and IsPasswordRequired) since
// the last clear.
PLATNET_API size_t GetDeviceServiceQuestionsForTesting();
// The address book requests made since the last clear.
PLATNET_API size_t GetDeviceAddressBookRequestsForTesting();

}  // namespace plat
