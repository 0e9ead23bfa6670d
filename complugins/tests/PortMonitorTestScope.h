#pragma once
// The port monitor for tests of printers configured outside the spooler, whose
// low-rights storage is written through the monitor's broker.
#include "FreshProcessStatuses.h"
#include "Identity.h"
#include "OrdanPortMonitor.h"
#include "PortMonitorBroker.h"
#include "SpoolerMonitors.h"

namespace portmonitortest {

// The monitor's state as a fresh process has it.
inline void ResetPortMonitor() {
  OrdanPortMonitor::CleanUp();
  OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
  OrdanPortMonitor::goVirtualizedRegistry.Reset();
  ordantest::ForgetLowRightsStatuses();
}

// The broker installed over a fresh monitor.
inline void InstallPortMonitor() {
  ResetPortMonitor();
  plat::PortMonitorBroker::Install();
}

// The broker's caller and handler gone, the monitor fresh again.
inline void RemovePortMonitor() {
  plat::PortMonitorBroker::ForgetCaller(plat::Identity::Current());
  plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
  ResetPortMonitor();
}

}  // namespace portmonitortest
