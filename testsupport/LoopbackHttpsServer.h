#pragma once
// The loopback HTTP server of the tests over TLS (OpenSSL), with a
// certificate the test makes with the openssl program for a host name; the
// transport is told to trust it through DevlinkPeers' seam and to reach the
// name on the server's port. Programs that include this link OpenSSL::SSL.
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "LoopbackHttpServer.h"
#include "TestRsaKey.h"

namespace ordantest {

// A self-signed certificate and its key for the host (a name, or an IPv4
// address), written into the folder as cert.pem and key.pem; false when
// openssl failed. A host's certificate is made once per program (each openssl
// start is about a tenth of a second of a core): the key is the program's
// one key anyway, and no test tells two certificates of a host apart.
inline bool MakeTestCertificate(const std::string& krstrFolder, const std::string& krstrHost) {
  static std::mutex s_oLock;
  static std::map<std::string, std::string> s_mapMade;
  if (!WriteTestRsaKey(krstrFolder + "/key.pem")) return false;
  const std::string kstrFile = krstrFolder + "/cert.pem";
  const std::lock_guard<std::mutex> koLock(s_oLock);
  const auto kit = s_mapMade.find(krstrHost);
  if (kit != s_mapMade.end()) {
    std::ofstream out(kstrFile, std::ios::binary | std::ios::trunc);
    out << kit->second;
    out.close();
    return out.good();
  }
  const bool kfAddress = !krstrHost.empty() && krstrHost.find_first_not_of("0123456789.") == std::string::npos;
  const std::string strCommand = "openssl req -x509 -key '" + krstrFolder + "/key.pem' -days 2 -out '" + kstrFile +
                                 "' -subj '/CN=" + krstrHost +
                                 "' -addext 'subjectAltName=" + (kfAddress ? "IP:" : "DNS:") + krstrHost + "' >/dev/null 2>&1";
  if (std::system(strCommand.c_str()) != 0) return false;
  std::ifstream in(kstrFile, std::ios::binary);
  s_mapMade[krstrHost].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

class LoopbackHttpsServer : public LoopbackHttpServer {
 public:
  LoopbackHttpsServer(const std::string& krstrCertificatePem, const std::string& krstrKeyPem)
      : LoopbackHttpServer(false) {
    // OpenSSL writes with plain send: a client that went away must not end
    // the test program.
    signal(SIGPIPE, SIG_IGN);
    m_pContext = SSL_CTX_new(TLS_server_method());
    m_fReady = m_pContext != nullptr &&
               SSL_CTX_use_certificate_chain_file(m_pContext, krstrCertificatePem.c_str()) == 1 &&
               SSL_CTX_use_PrivateKey_file(m_pContext, krstrKeyPem.c_str(), SSL_FILETYPE_PEM) == 1;
    Start();
  }
  ~LoopbackHttpsServer() override {
    StopServing();
    if (m_pContext != nullptr) SSL_CTX_free(m_pContext);
  }
  bool IsReady() const { return m_fReady; }

 protected:
  bool BeginConnection(int fd) override {
    if (!m_fReady) return false;
    timeval tv{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    m_pSsl = SSL_new(m_pContext);
    SSL_set_fd(m_pSsl, fd);
    if (SSL_accept(m_pSsl) == 1) return true;
    ERR_clear_error();  // a client that refused our certificate
    return false;
  }
  void EndConnection(int) override {
    if (m_pSsl == nullptr) return;
    SSL_shutdown(m_pSsl);
    SSL_free(m_pSsl);
    m_pSsl = nullptr;
  }
  bool WaitReadable(int fd, int iMs) override {
    return (m_pSsl != nullptr && SSL_pending(m_pSsl) > 0) || LoopbackHttpServer::WaitReadable(fd, iMs);
  }
  ssize_t Read(int, char* pch, size_t cb) override { return SSL_read(m_pSsl, pch, static_cast<int>(cb)); }
  ssize_t Write(int, const char* pch, size_t cb) override { return SSL_write(m_pSsl, pch, static_cast<int>(cb)); }

 private:
  SSL_CTX* m_pContext = nullptr;
  SSL* m_pSsl = nullptr;
  bool m_fReady = false;
};

}  // namespace ordantest
