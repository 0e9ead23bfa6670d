/*
 * Answers questions about devices from a table in memory that tests fill, with no network behind
 * it. An XSkelby object keeps its address in lower case, and its questions look that address up
 * under one lock shared by the process, then record the outcome as the object's status. The table
 * and the two request counters are common to all objects, so a test clears them between cases.
 */
#include "XSkelby.h"

#include <map>
#include <mutex>

namespace {

// Host names and addresses without regard to ASCII letter case.
std::u16string FoldedAddress(const char16_t* psz) {
  std::u16string str(psz != nullptr ? psz : u"");
  for (char16_t& c : str) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return str;
}

std::mutex g_oDevicesLock;
// Keys are folded by FoldedAddress; a lookup with an unfolded address would miss.
std::map<std::u16string, plat::SimulatedDeviceService> g_mapDevices;
size_t g_cQuestions = 0;
size_t g_cBookRequests = 0;

// The registered device's answer; false when nobody answers at the address.
bool AskDevice(const std::u16string& krAddress, plat::SimulatedDeviceService& roAnswer) {
  std::lock_guard<std::mutex> oGuard(g_oDevicesLock);
  // Counted before the lookup, so questions that nobody answers count too.
  ++g_cQuestions;
  const auto it = g_mapDevices.find(krAddress);
  if (it == g_mapDevices.end() || !it->second.fReady) return false;
  // Copied while the lock is held, so the caller can read the answer after another thread changes
  // the table.
  roAnswer = it->second;
  return true;
}

}  // namespace

XSkelby::XSkelby(const char16_t* pszAddress, bool fFlag) : m_strAddress(FoldedAddress(pszAddress)), m_fFlag(fFlag) {}

XSkelby::~XSkelby() = default;

bool XSkelby::IsReady() {
  plat::SimulatedDeviceService oAnswer{};
  const bool fAnswered = AskDevice(m_strAddress, oAnswer);
  SetStatus(fAnswered ? STATUS_SUCCESS : STATUS_NO_ANSWER);
  return fAnswered;
}

bool XSkelby::IsPasswordRequired() {
  plat::SimulatedDeviceService oAnswer{};
  const bool fAnswered = AskDevice(m_strAddress, oAnswer);
  SetStatus(fAnswered ? STATUS_SUCCESS : STATUS_NO_ANSWER);
  return fAnswered && oAnswer.fPasswordRequired;
}

// A wrong passcode gives false with STATUS_SUCCESS, because the status tells only whether the
// device answered. A null passcode is compared as an empty one, and the comparison is made even if
// the device requires none.
bool XSkelby::IsPasswordValid(const char16_t* pszPasscode) {
  plat::SimulatedDeviceService oAnswer{};
  const bool fAnswered = AskDevice(m_strAddress, oAnswer);
  SetStatus(fAnswered ? STATUS_SUCCESS : STATUS_NO_ANSWER);
  return fAnswered && oAnswer.strValidPasscode == (pszPasscode != nullptr ? pszPasscode : u"");
}

void XSkelby::SetPassword(const char16_t* pszPasscode) { m_strPasscode = pszPasscode != nullptr ? pszPasscode : u""; }

XSkelby::E_STATUS XSkelby::GetDeviceFaxAddressBook(std::vector<plat::DeviceFaxAddress>& rvEntries) {
  rvEntries.clear();
  E_STATUS eStatus = STATUS_SUCCESS;
  {
    // Looks the device up directly and not through AskDevice, because the busy count must be
    // changed in the table itself and not in a copy. It therefore adds to the address book counter
    // and not to the questions.
    std::lock_guard<std::mutex> oGuard(g_oDevicesLock);
    ++g_cBookRequests;
    const auto it = g_mapDevices.find(m_strAddress);
    if (it == g_mapDevices.end() || !it->second.fReady) {
      eStatus = STATUS_NO_ANSWER;
    } else if (it->second.iBusyAnswers != 0) {
      // With iBusyAnswers at 2, two requests are answered busy and the third goes on to the
      // passcode check. A negative count is not lowered, so it stays busy. Busy is tested before
      // the passcode, so a wrong one is not noticed until the device is free.
      if (it->second.iBusyAnswers > 0) --it->second.iBusyAnswers;
      eStatus = STATUS_BUSY;
    } else if (it->second.fPasswordRequired && m_strPasscode != it->second.strValidPasscode) {
      eStatus = STATUS_ACCESS_DENIED;
    } else {
      rvEntries = it->second.vFaxAddressBook;
    }
  }
  SetStatus(eStatus);
  return eStatus;
}

namespace plat {

// The service is copied in, replacing an earlier one at the same address and with it the busy
// count left there.
void SetSimulatedDeviceServiceForTesting(const char16_t* pszAddress, const SimulatedDeviceService* pService) {
  std::lock_guard<std::mutex> oGuard(g_oDevicesLock);
  if (pService == nullptr)
    g_mapDevices.erase(FoldedAddress(pszAddress));
  else
    g_mapDevices[FoldedAddress(pszAddress)] = *pService;
}

void ClearSimulatedDeviceServicesForTesting() {
  std::lock_guard<std::mutex> oGuard(g_oDevicesLock);
  g_mapDevices.clear();
  g_cQuestions = 0;
  g_cBookRequests = 0;
}

size_t GetDeviceServiceQuestionsForTesting() {
  std::lock_guard<std::mutex> oGuard(g_oDevicesLock);
  return g_cQuestions;
}

}  // namespace plat

namespace plat {

size_t GetDeviceAddressBookRequestsForTesting() {
  std::lock_guard<std::mutex> oGuard(g_oDevicesLock);
  return g_cBookRequests;
}

}  // namespace plat
