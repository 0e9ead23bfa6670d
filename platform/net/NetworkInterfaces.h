#pragma once
// devlink's answer to "can this user reach the internet": true when the host
// has a network interface that is up and not a loopback. Nothing is sent.
// Tests set the answer through the seam.
#include "PlatnetExport.h"

class PLATNET_API NetworkInterfaces {
 public:
  static bool CanUserAccessInternet();
  // 1 or 0 fixes the answer; -1 returns to the host's interfaces.
  static void SetInternetAccessForTesting(int iAnswer);
};
