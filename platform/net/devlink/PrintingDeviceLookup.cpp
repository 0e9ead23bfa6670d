#include <netdb.h>
#include <sys/socket.h>

#include <string>

#include "CSNMPTransaction.h"
#include "PrintingDevice.h"
#include "SimpleOID.h"

namespace {

const char16_t kszSerialNumberOid[] = u"1.3.6.1.2.1.43.5.1.1.17.1";

}  // namespace

void PrintingDevice::GetDeviceSerialNumber(const std::u16string& krstrAddress, std::u16string& rstrSerialNumber) {
  rstrSerialNumber.clear();
  if (krstrAddress.empty()) return;
  CSNMPTransaction oSnmp;
  CSimpleOIDList oList;
  oList.AddOID(kszSerialNumberOid, SimpleOID::ANSWER_TEXT);
  if (oSnmp.ExecuteMultOID(krstrAddress.c_str(), &oList)) rstrSerialNumber = oList[0].szValue;
}

bool PrintingDevice::ConvertIPAddressToDNS(const std::u16string& krstrAddress, std::u16string& rstrDnsName) {
  rstrDnsName.clear();
  std::string strAddress;
  for (char16_t c : krstrAddress) {
    if (c == u'[' || c == u']') continue;
    if (c > 0x7F) return false;
    strAddress.push_back(static_cast<char>(c));
  }
  if (strAddress.empty()) return false;
  addrinfo oHints{};
  oHints.ai_flags = AI_NUMERICHOST;
  oHints.ai_family = AF_UNSPEC;
  addrinfo* pInfo = nullptr;
  if (getaddrinfo(strAddress.c_str(), nullptr, &oHints, &pInfo) != 0 || pInfo == nullptr) return false;
  char achName[NI_MAXHOST] = {};
  const int kiResult = getnameinfo(pInfo->ai_addr, pInfo->ai_addrlen, achName, sizeof achName, nullptr, 0, NI_NAMEREQD);
  freeaddrinfo(pInfo);
  if (kiResult != 0) return false;
  for (const char* p = achName; *p != 0; ++p) rstrDnsName.push_back(static_cast<unsigned char>(*p));
  return true;
}
