#pragma once
// The main job's office printer as a device on loopback: snmpd answers its
// MIB objects (tools/samplemodel/data/OfficeDevice/device.mib) and, on the
// TCP port of the same number, the tests' HTTP server answers its data
// service with the folder's documents ("get-X.xml" at "/get-X", any other
// file at "/<name>"; "X@a=1+b=2.xml" answers X's path for the requests
// whose query holds a=1 and b=2, as the device keeps its restrictions per
// user). The device's address is mapped to that port through
// ORDAN_DEVLINK_LOOPBACK_PEERS; it never reaches the network. Used by the
// program that run.sh starts (officedevice), by the tests and the benchmark.
// The same machinery serves the office devices of the other finisher kinds,
// each from a fixture of its own.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LoopbackHttpServer.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"

namespace sampleproduct {

// The device's address as the printer's device settings name it.
constexpr char kszOfficeDeviceAddress[] = "192.0.2.50";
constexpr char16_t kszOfficeModel[] = u"Ordan Office C5540 MFP";
// The product id names the driver's data file and the product's folders.
constexpr char16_t kszOfficeProductId[] = u"C55";

// A device's fixture: its data folder and its product package (a "V5.0"
// tree) under tools/samplemodel/data, the address its printer's port names,
// the model it reports and the product id of that model.
struct SimulatedDeviceFixture {
  const char* pszDeviceFolder;
  const char* pszProductFolder;
  const char* pszAddress;
  const char16_t* pszModel;
  const char16_t* pszProductId;

  std::filesystem::path DataFolder() const {
    return std::filesystem::path(ordantest::SourceDir()) / "tools/samplemodel/data" / pszDeviceFolder;
  }
  std::filesystem::path ProductPackage() const {
    return std::filesystem::path(ordantest::SourceDir()) / "tools/samplemodel/data" / pszProductFolder;
  }
};

// The main job's printer, whose finisher staples, punches and folds in one job.
constexpr SimulatedDeviceFixture kOfficeDevice{"OfficeDevice", "OfficeProduct", kszOfficeDeviceAddress, kszOfficeModel,
                                               kszOfficeProductId};
// A smaller office printer with one simple finisher.
constexpr SimulatedDeviceFixture kSimpleFinisherDevice{"SimpleFinisherDevice", "FinisherProducts", "192.0.2.51",
                                                       u"Ordan Office C3530", u"C35"};
// An office printer whose advanced finisher folds and punches, and takes slip sheets.
constexpr SimulatedDeviceFixture kAdvancedFinisherDevice{"AdvancedFinisherDevice", "FinisherProducts", "192.0.2.52",
                                                         u"Ordan Office C4540", u"C45"};

class SimulatedOfficeDevice {
 public:
  explicit SimulatedOfficeDevice(const SimulatedDeviceFixture& kroFixture = kOfficeDevice) : m_oFixture(kroFixture) {}
  // The main job's office printer's data folder and product package.
  static std::filesystem::path DataFolder() { return kOfficeDevice.DataFolder(); }
  static std::filesystem::path ProductPackage() { return kOfficeDevice.ProductPackage(); }

  // The fixture's device, or the documents of another folder; false when
  // snmpd is missing or a document cannot be read.
  bool Start() { return Start(m_oFixture.DataFolder()); }
  bool Start(const std::filesystem::path& krFolder) {
    std::error_code ec;
    for (const auto& krEntry : std::filesystem::directory_iterator(krFolder, ec)) {
      const std::string kstrName = krEntry.path().filename().string();
      if (krEntry.path().extension() != ".xml") continue;
      std::string strStem = krEntry.path().stem().string();
      const size_t kiAt = strStem.find('@');
      std::string strParameters = kiAt == std::string::npos ? std::string() : strStem.substr(kiAt + 1);
      std::replace(strParameters.begin(), strParameters.end(), '+', '&');
      strStem = strStem.substr(0, kiAt);
      const std::string kstrPath = kstrName.rfind("get-", 0) == 0 ? "/" + strStem : "/" + strStem + ".xml";
      ordantest::LoopbackHttpServer::Answer oAnswer;
      oAnswer.strBody = Read(krEntry.path());
      if (strParameters.empty())
        m_oWeb.SetAnswer(kstrPath, oAnswer);
      else
        m_oWeb.SetAnswerForParameters(kstrPath, strParameters, oAnswer);
    }
    const std::string kstrMib = Read(krFolder / "device.mib");
    return !ec && !kstrMib.empty() && m_oAgent.Start(kstrMib, m_oWeb.Port());
  }
  void Stop() { m_oAgent.Stop(); }
  int Port() const { return m_oWeb.Port(); }
  // The value of ORDAN_DEVLINK_LOOPBACK_PEERS that names the device.
  std::string PeersEntry() const { return std::string(m_oFixture.pszAddress) + "=" + std::to_string(Port()); }
  // Start, the device then named to the build's programs, this process's
  // own among them, through the loopback peers variable.
  bool StartForPrograms() {
    if (!Start()) return false;
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", PeersEntry().c_str(), 1);
    return true;
  }
  ordantest::LoopbackHttpServer& Web() { return m_oWeb; }

 private:
  static std::string Read(const std::filesystem::path& krPath) {
    std::ifstream in(krPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  SimulatedDeviceFixture m_oFixture;
  ordantest::LoopbackHttpServer m_oWeb;
  ordantest::SnmpdPeer m_oAgent;
};

}  // namespace sampleproduct
