#include "PlatformComputerName.h"

#include <unistd.h>

#include <string>

#include "LastError.h"
#include "PlatformInternal.h"

namespace {

std::u16string HostName() {
  char szHost[256] = {};
  if (gethostname(szHost, sizeof(szHost) - 1) != 0) szHost[0] = 0;
  return plat::internal::Utf16(szHost);
}

std::u16string NameOfFormat(COMPUTER_NAME_FORMAT eFormat) {
  const std::u16string host = HostName();
  const size_t nDot = host.find(u'.');
  const std::u16string label = host.substr(0, nDot);
  switch (static_cast<int>(eFormat) % 4) {
    case ComputerNameNetBIOS: {
      std::u16string name = label.substr(0, 15);
      for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
      return name;
    }
    case ComputerNameDnsHostname:
      return label;
    case ComputerNameDnsDomain:
      return nDot == std::u16string::npos ? std::u16string() : host.substr(nDot + 1);
    default:
      return host;
  }
}

}  // namespace

BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT NameType, LPWSTR lpBuffer, LPDWORD nSize) {
  if (nSize == nullptr || static_cast<int>(NameType) < 0 || NameType >= ComputerNameMax) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string name = NameOfFormat(NameType);
  const DWORD cchNeeded = static_cast<DWORD>(name.size()) + 1;
  if (lpBuffer == nullptr || *nSize < cchNeeded) {
    *nSize = cchNeeded;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  name.copy(lpBuffer, name.size());
  lpBuffer[name.size()] = 0;
  *nSize = static_cast<DWORD>(name.size());
  return TRUE;
}

BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize) {
  return GetComputerNameExW(ComputerNameNetBIOS, lpBuffer, nSize);
}
