/*
 * Judges internet access from the host's interface list alone, unless a test has fixed the answer.
 */
#include "NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace {
std::atomic<int> g_iInternetAnswerForTesting{-1};
}  // namespace

bool NetworkInterfaces::CanUserAccessInternet() {
  const int iFixed = g_iInternetAnswerForTesting.load();
  if (iFixed >= 0) return iFixed != 0;
  ifaddrs* pList = nullptr;
  if (getifaddrs(&pList) != 0) return false;
  bool fFound = false;
  for (const ifaddrs* p = pList; p != nullptr && !fFound; p = p->ifa_next) {
    // getifaddrs may list an interface without an address, so the null test must precede the
    // family check.
    if (p->ifa_addr == nullptr || (p->ifa_flags & IFF_UP) == 0 || (p->ifa_flags & IFF_LOOPBACK) != 0) continue;
    fFound = p->ifa_addr->sa_family == AF_INET || p->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(pList);
  return fFound;
}

// Folds any input to three states: -5 becomes -1, 7 becomes 1.
void NetworkInterfaces::SetInternetAccessForTesting(int iAnswer) { g_iInternetAnswerForTesting = iAnswer < 0 ? -1 : (iAnswer != 0 ? 1 : 0); }
