#pragma once
// A platform root taken as this process's, as an application on it takes
// it (the spooler's port monitor broker installed), until GiveBack: then the
// root variable is as it was, unset when it was not set, so that the
// programs of the tests after it run on the roots they name.
#include <cstdlib>
#include <string>

#include "PlatformRoot.h"
#include "PortMonitorBroker.h"
#include "SpoolerMonitors.h"

namespace ordantest {

class TakenPlatformRoot {
 public:
  TakenPlatformRoot() = default;
  ~TakenPlatformRoot() { GiveBack(); }
  TakenPlatformRoot(const TakenPlatformRoot&) = delete;
  TakenPlatformRoot& operator=(const TakenPlatformRoot&) = delete;

  void Take(const std::string& krRoot) {
    GiveBack();
    const char* kpszOld = std::getenv("ORDAN_PLATFORM_ROOT");
    m_strOld = kpszOld != nullptr ? kpszOld : "";
    m_fTaken = true;
    plat::PlatformRoot::Set(krRoot);
    plat::PortMonitorBroker::Install();
  }
  void GiveBack() {
    if (!m_fTaken) return;
    m_fTaken = false;
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    if (m_strOld.empty())
      unsetenv("ORDAN_PLATFORM_ROOT");
    else
      plat::PlatformRoot::Set(m_strOld);
  }
  bool Taken() const { return m_fTaken; }

 private:
  bool m_fTaken = false;
  std::string m_strOld;
};

}  // namespace ordantest
