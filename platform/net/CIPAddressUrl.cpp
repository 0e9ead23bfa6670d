#include "CIPAddress.h"

std::u16string CIPAddress::WrapIPv6URLIfNeeded(const std::u16string& krstrUrl) {
  const size_t nScheme = krstrUrl.find(u"://");
  const size_t nHost = nScheme == std::u16string::npos ? 0 : nScheme + 3;
  size_t nEnd = krstrUrl.find_first_of(u"/?#", nHost);
  if (nEnd == std::u16string::npos) nEnd = krstrUrl.size();
  // A user name before the host stays where it is.
  size_t nStart = nHost;
  const size_t nAt = krstrUrl.rfind(u'@', nEnd == 0 ? 0 : nEnd - 1);
  if (nAt != std::u16string::npos && nAt >= nHost && nAt < nEnd) nStart = nAt + 1;
  const std::u16string strHost = krstrUrl.substr(nStart, nEnd - nStart);
  if (strHost.empty() || strHost.front() == u'[') return krstrUrl;
  if (CIPAddress(strHost.c_str()).GetIPVer() != IPV_6) return krstrUrl;
  return krstrUrl.substr(0, nStart) + u"[" + strHost + u"]" + krstrUrl.substr(nEnd);
}
