// The host taken from a WSD device's XAddrs text: any UTF-16 input. The host
// is a part of the text between its "//" (or two backslashes) and the next
// separator, never containing a separator itself.
#include <cstdint>
#include <string>

#include "CWSDFunctionDiscovery.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string str;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (c != 0) str.push_back(c);
  }
  const CXString csUrl(str.c_str(), static_cast<int>(str.size()));
  const CXString csHost = CWSDFunctionDiscovery::GetHostFromUrl(csUrl);
  const std::u16string strHost(csHost.GetLpcwstr(), csHost.GetLength());
  CHECK(strHost.size() <= str.size());
  CHECK(strHost.find(u'/') == std::u16string::npos);
  if (!strHost.empty()) CHECK(str.find(strHost) != std::u16string::npos);
  if (str.find(u"//") == std::u16string::npos && str.find(u"\\\\") == std::u16string::npos) CHECK(strHost.empty());
  return 0;
}
