#pragma once
// For a test whose work is an administrator's (adding printers, drivers,
// forms, machine-wide settings): the process keeps its own account (name and
// SID, so what it owns stays its own) but counts as an administrator while
// the object lives, whoever runs the tests; then the previous identity comes
// back. Programs the test starts are told the same by kAdministratorEnvironment.
#include "Identity.h"

namespace ordantest {

inline constexpr char kAdministratorEnvironment[] = "ORDAN_ADMINISTRATOR=1";

class ProcessAdministrator {
 public:
  ProcessAdministrator() : m_previous(plat::Identity::Process()) {
    plat::Identity::SetProcess(plat::Identity(m_previous.UserName(), m_previous.Sid(), true));
  }
  ~ProcessAdministrator() { plat::Identity::SetProcess(m_previous); }
  ProcessAdministrator(const ProcessAdministrator&) = delete;
  ProcessAdministrator& operator=(const ProcessAdministrator&) = delete;

 private:
  plat::Identity m_previous;
};

}  // namespace ordantest
