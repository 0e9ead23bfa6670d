#pragma once
// A main job's run of a suite's own: samplemodel into a temporary folder,
// learned from the simulated office device, for a suite whose tests change
// a root or what a printer's stored state says (the shared run's root is
// printed on by other tests meanwhile). Made in SetUpTestSuite, ended in
// TearDownTestSuite; the device answers the suite's jobs too when kept.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "MainJobFiles.h"
#include "PeerProgram.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"

namespace mainjobfiles {

class OwnMainJobRun {
 public:
  // The run into a folder named after pszName; nothing without snmpd.
  void Make(const char* pszName, bool fKeepDevice) {
    if (!ordantest::SnmpdPeer::Installed()) return;
    std::string strTemplate = (std::filesystem::temp_directory_path() / (std::string(pszName) + "-XXXXXX")).string();
    if (mkdtemp(strTemplate.data()) == nullptr) return;
    m_apFolder = std::make_unique<std::filesystem::path>(strTemplate);
    m_apDevice = std::make_unique<sampleproduct::SimulatedOfficeDevice>();
    if (!m_apDevice->Start()) return;
    const ordantest::ProgramOutcome ko =
        ordantest::RunProgramApart("/usr/bin/env",
                                   {"ORDAN_DEVLINK_LOOPBACK_PEERS=" + m_apDevice->PeersEntry(),
                                    (ProgramFolder() / "samplemodel").string(), m_apFolder->string()},
                                   m_apFolder->string(), m_apFolder->string());
    m_iStatus = ko.iStatus;
    if (!fKeepDevice) m_apDevice.reset();
  }
  void End() {
    m_apDevice.reset();
    std::error_code ec;
    if (m_apFolder) std::filesystem::remove_all(*m_apFolder, ec);
    m_apFolder.reset();
  }
  // Null when no run was made.
  const std::filesystem::path* Folder() const { return m_apFolder.get(); }
  int Status() const { return m_iStatus; }
  // The device kept for the suite's jobs; null when not kept.
  sampleproduct::SimulatedOfficeDevice* Device() const { return m_apDevice.get(); }

 private:
  std::unique_ptr<std::filesystem::path> m_apFolder;
  std::unique_ptr<sampleproduct::SimulatedOfficeDevice> m_apDevice;
  int m_iStatus = -1;
};

}  // namespace mainjobfiles
