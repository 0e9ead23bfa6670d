#pragma once
// The tests' HTTPS server as a device at an address: a certificate made for
// the address, which devlink's transport trusts while the object lives.
// Programs that include this link OpenSSL::SSL.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "DevlinkPeers.h"
#include "LoopbackHttpsServer.h"
#include "ScratchFolder.h"

namespace ordantest {

class TrustedHttpsDevice : public LoopbackHttpsServer {
 public:
  explicit TrustedHttpsDevice(const std::string& krstrHost) : TrustedHttpsDevice(CertificateFolder(krstrHost), 0) {}
  ~TrustedHttpsDevice() override {
    DevlinkPeers::TrustCertificateFileForTesting(std::string());
    std::error_code ec;
    std::filesystem::remove_all(m_strFolder, ec);
  }

 private:
  TrustedHttpsDevice(const std::string& krstrFolder, int)
      : LoopbackHttpsServer(krstrFolder + "/cert.pem", krstrFolder + "/key.pem"), m_strFolder(krstrFolder) {
    DevlinkPeers::TrustCertificateFileForTesting(krstrFolder + "/cert.pem");
  }
  static std::string CertificateFolder(const std::string& krstrHost) {
    std::string strNameTemplate = ordantest::TempTemplate("ordan-device-tls-XXXXXX");
    char* ach = strNameTemplate.data();
    if (mkdtemp(ach) == nullptr) return std::string();
    MakeTestCertificate(ach, krstrHost);
    return ach;
  }
  std::string m_strFolder;
};

}  // namespace ordantest
