#pragma once
// The device-service status of devlink: whether the device at an address
// (or host name) answers its device service, and whether it requires a
// passcode for LAN fax. Simulated: no network traffic is made here; the
// devices are the ones a test registers by address with
// plat::SetSimulatedDeviceServiceForTesting. An address nobody registered
// does not answer (is not ready). Addresses compare without regard to ASCII
// letter case, as host names do.
#include <cstddef>
#include <string>

#include "PlatnetExport.h"

class PLATNET_API XSkelby {
 public:
  // The outcome of the last question.
  enum E_STATUS : int { STATUS_SUCCESS = 0, STATUS_NO_ANSWER = 1 };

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
  E_STATUS GetStatus() const { return m_eStatus; }

 private:
  void SetStatus(E_STATUS eStatus) { m_eStatus = eStatus; }

  std::u16string m_strAddress;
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
};

// Registers (or, with null, removes) the device at the address.
PLATNET_API void SetSimulatedDeviceServiceForTesting(const char16_t* pszAddress,
                                                     const SimulatedDeviceService* pService);
PLATNET_API void ClearSimulatedDeviceServicesForTesting();
// The questions asked of any device (IsReady and IsPasswordRequired) since
// the last clear.
PLATNET_API size_t GetDeviceServiceQuestionsForTesting();

}  // namespace plat
