#pragma once
// The computer's name, from the host name. The NetBIOS form is the host
// name's first label in capitals, cut to 15 characters; the DNS host name is
// the first label, the DNS domain what follows its first dot, and the fully
// qualified form the whole host name. The physical forms equal these.
#include "PlatformTypes.h"

typedef enum _COMPUTER_NAME_FORMAT {
  ComputerNameNetBIOS = 0,
  ComputerNameDnsHostname = 1,
  ComputerNameDnsDomain = 2,
  ComputerNameDnsFullyQualified = 3,
  ComputerNamePhysicalNetBIOS = 4,
  ComputerNamePhysicalDnsHostname = 5,
  ComputerNamePhysicalDnsDomain = 6,
  ComputerNamePhysicalDnsFullyQualified = 7,
  ComputerNameMax = 8
} COMPUTER_NAME_FORMAT;

// *nSize: the buffer's size in characters, terminator included; on success
// the characters copied, without the terminator. A buffer too small (or
// null) fails with ERROR_MORE_DATA and *nSize the size needed, terminator
// included; an unknown format or a null nSize with ERROR_INVALID_PARAMETER.
PLATCORE_API BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT NameType, LPWSTR lpBuffer, LPDWORD nSize);
// The NetBIOS form.
PLATCORE_API BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize);
