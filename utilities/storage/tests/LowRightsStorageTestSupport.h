#pragma once
// A fresh platform root per test (the registry fixture's), printers of the
// spooler stand-in with an installation state, and a fresh start of the
// storage's process-wide statuses.
#include <string>
#include <vector>

#include "../../registry/tests/RegistryKeyTestSupport.h"
#include "PlatformProcess.h"
#include "PlatformTypes.h"

namespace lrstest {

class StorageTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds a printer whose "xInstallCompleted" printer data holds the state
  // text; returns an open handle (closed by TearDown).
  HANDLE AddPrinter(const std::u16string& name, const std::u16string& installState);
  // The process kind for the test (the default is an application).
  static void SetKind(plat::ProcessKind eKind);
  // As a new process would start: no status decided, phase unknown.
  static void ResetStatuses();
  // The maker's port monitor answers from now on (the broker beside the
  // spooler stand-in), as for a new process; TearDown takes it away.
  void UsePortMonitor();
  // Every file below the platform root holds none of these bytes.
  bool RootContains(const std::vector<BYTE>& bytes) const;

 private:
  std::vector<HANDLE> m_handles;
  bool m_fPortMonitor = false;
  plat::ProcessKind m_previousKind = plat::ProcessKind::Application;
};

}  // namespace lrstest
