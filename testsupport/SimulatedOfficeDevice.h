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

class SimulatedOfficeDevice {
 public:
  static std::filesystem::path DataFolder() {
    return std::filesystem::path(ordantest::SourceDir()) / "tools/samplemodel/data/OfficeDevice";
  }
  // The product package (its "V5.0" tree) of the office printer.
  static std::filesystem::path ProductPackage() {
    return std::filesystem::path(ordantest::SourceDir()) / "tools/samplemodel/data/OfficeProduct";
  }

  // False when snmpd is missing or a document cannot be read.
  bool Start(const std::filesystem::path& krFolder = DataFolder()) {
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
  std::string PeersEntry() const { return std::string(kszOfficeDeviceAddress) + "=" + std::to_string(Port()); }
  ordantest::LoopbackHttpServer& Web() { return m_oWeb; }

 private:
  static std::string Read(const std::filesystem::path& krPath) {
    std::ifstream in(krPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  ordantest::LoopbackHttpServer m_oWeb;
  ordantest::SnmpdPeer m_oAgent;
};

}  // namespace sampleproduct
