#pragma once
// A private OpenLDAP server on loopback for directory tests: a schema of
// users and groups with sAMAccountName and objectSid, the memberof overlay
// (groups' "member" kept as "memberOf" on members, also on groups), entries
// loaded from LDIF with ldapadd. Start() answers false when slapd or
// ldap-utils are missing; the server ends with the object, and any still
// running when the test program exits ends then. The server holds none of the
// program's output streams, so a test program that dies without stopping it
// leaves no runner waiting on them. Start(true) also listens for LDAPS with
// a certificate for 127.0.0.1 and localhost that a test authority of the
// server's own signed (CertificateAuthority() names its PEM file). The
// directory answers searches of any size, and knows the person schemas
// (inetOrgPerson: mail, facsimileTelephoneNumber, telephoneNumber, uid).
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FreeLoopbackPort.h"
#include "ScratchFolder.h"
#include "WaitForWork.h"

namespace ordantest {

class SlapdServer {
 public:
  static constexpr const char* kSuffix = "dc=corp,dc=example";
  static constexpr const char* kAdmin = "cn=admin,dc=corp,dc=example";
  static constexpr const char* kPassword = "secret";

  ~SlapdServer() { Stop(); }

  static bool Installed() {
    static const bool s_f = std::system("test -x /usr/sbin/slapd && command -v ldapadd >/dev/null 2>&1") == 0;
    return s_f;
  }

  bool Start(bool fLdaps = false) {
    if (!Installed()) return false;
    std::string strDirTemplate = ordantest::TempTemplate("ordan-slapd-XXXXXX");
    char* achDir = strDirTemplate.data();
    if (mkdtemp(achDir) == nullptr) return false;
    m_dir = achDir;
    std::filesystem::create_directories(m_dir / "db");
    if (fLdaps && !MakeCertificates()) return false;
    std::ofstream(m_dir / "ad.schema")
        << "attributetype ( 1.3.6.1.4.1.99999.1.1 NAME 'sAMAccountName' EQUALITY caseIgnoreMatch "
           "SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
           "attributetype ( 1.3.6.1.4.1.99999.1.2 NAME 'objectSid' EQUALITY octetStringMatch "
           "SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 SINGLE-VALUE )\n"
           "objectclass ( 1.3.6.1.4.1.99999.2.1 NAME 'user' SUP top STRUCTURAL MUST cn "
           "MAY ( sAMAccountName $ objectSid ) )\n"
           "objectclass ( 1.3.6.1.4.1.99999.2.2 NAME 'group' SUP top STRUCTURAL MUST cn "
           "MAY ( sAMAccountName $ objectSid $ member ) )\n";
    std::ofstream oConf(m_dir / "slapd.conf");
    oConf << "include /etc/ldap/schema/core.schema\n"
          << "include /etc/ldap/schema/cosine.schema\ninclude /etc/ldap/schema/inetorgperson.schema\n"
          << "sizelimit unlimited\n";
    if (fLdaps)
      oConf << "TLSCACertificateFile " << (m_dir / "ca.pem").string() << "\nTLSCertificateFile "
            << (m_dir / "server.pem").string() << "\nTLSCertificateKeyFile " << (m_dir / "server.key").string()
            << "\n";
    oConf << "include " << (m_dir / "ad.schema").string() << "\n"
          << "modulepath /usr/lib/ldap\nmoduleload back_mdb\nmoduleload memberof\n"
          << "database mdb\nsuffix \"" << kSuffix << "\"\nrootdn \"" << kAdmin
          << "\"\nrootpw " << kPassword << "\ndirectory " << (m_dir / "db").string()
          // A throw-away directory: no write waits for the disk.
          << "\ndbnosync"
          << "\noverlay memberof\nmemberof-group-oc group\n"
          << "memberof-member-ad member\nmemberof-memberof-ad memberOf\n"
          << "memberof-refint TRUE\n";
    oConf.close();
    m_iPort = FreeLoopbackPort(SOCK_STREAM);
    m_strUri = "ldap://127.0.0.1:" + std::to_string(m_iPort);
    std::string strListen = m_strUri + "/";
    if (fLdaps) {
      do m_iLdapsPort = FreeLoopbackPort(SOCK_STREAM);
      while (m_iLdapsPort == m_iPort);
      m_strLdapsUri = "ldaps://127.0.0.1:" + std::to_string(m_iLdapsPort);
      strListen += " " + m_strLdapsUri + "/";
    }
    const std::string strConf = (m_dir / "slapd.conf").string();
    const char* argv[] = {"slapd", "-d", "0", "-f", strConf.c_str(), "-h", strListen.c_str(), nullptr};
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    posix_spawn_file_actions_addopen(&oActions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&oActions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&oActions, 2, "/dev/null", O_WRONLY, 0);
    const int iSpawned =
        posix_spawn(&m_pid, "/usr/sbin/slapd", &oActions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&oActions);
    if (iSpawned != 0) {
      m_pid = 0;
      return false;
    }
    Running().Add(m_pid);
    // The port is watched in the process (a search is two programs started)
    // until it takes connections; then a search says the directory answers.
    return WaitForWork([this] {
      return Listening(m_iPort) &&
             Run("ldapsearch -x -H " + m_strUri + " -b '' -s base namingContexts >/dev/null 2>&1");
    });
  }

  // Adds the entries of the LDIF text.
  bool Add(const std::string& krstrLdif) {
    const std::filesystem::path p = m_dir / "add.ldif";
    std::ofstream(p) << krstrLdif;
    for (size_t at = 0; (at = krstrLdif.find("dn: ", at)) != std::string::npos; at += 4)
      if (at == 0 || krstrLdif[at - 1] == '\n')
        m_vAdded.push_back(krstrLdif.substr(at + 4, krstrLdif.find('\n', at) - at - 4));
    return Run("ldapadd -x -H " + m_strUri + " -D " + kAdmin + " -w " + kPassword + " -f '" + p.string() +
               "' >/dev/null 2>&1");
  }

  // The entries Add was given so far. A suite's tests share one server
  // (slapd's start and its certificates are most of a short test): each
  // test removes what it added with RemoveAddedSince(the count before it).
  size_t AddedCount() const { return m_vAdded.size(); }
  bool RemoveAddedSince(size_t nCount) {
    if (m_vAdded.size() <= nCount) return true;
    const std::filesystem::path p = m_dir / "delete.dns";
    {
      std::ofstream oDns(p);
      // The latest first: an entry goes before the one above it.
      for (size_t i = m_vAdded.size(); i-- > nCount;) oDns << m_vAdded[i] << "\n";
    }
    m_vAdded.resize(nCount);
    return Run("ldapdelete -c -x -H " + m_strUri + " -D " + kAdmin + " -w " + kPassword + " -f '" + p.string() +
               "' >/dev/null 2>&1");
  }

  const std::string& Uri() const { return m_strUri; }
  int Port() const { return m_iPort; }
  // Empty, and 0, without LDAPS.
  const std::string& LdapsUri() const { return m_strLdapsUri; }
  int LdapsPort() const { return m_iLdapsPort; }
  std::string CertificateAuthority() const { return (m_dir / "ca.pem").string(); }

  // The server stops answering, as a hung one does: the system still takes
  // connections for it. Resume() lets it answer again; Stop() ends it
  // either way. Pause returns once every thread of the server has stopped
  // (a thread the stop has not reached yet would still answer).
  bool Pause() {
    if (m_pid <= 0 || kill(m_pid, SIGSTOP) != 0) return false;
    const std::filesystem::path kTasks = "/proc/" + std::to_string(m_pid) + "/task";
    for (int i = 0; i < 30000; ++i) {
      bool fAllStopped = true;
      std::error_code ec;
      for (const auto& kr : std::filesystem::directory_iterator(kTasks, ec)) {
        std::ifstream oStat(kr.path() / "stat");
        std::string strStat((std::istreambuf_iterator<char>(oStat)), std::istreambuf_iterator<char>());
        const size_t kiEnd = strStat.rfind(')');
        if (kiEnd == std::string::npos || kiEnd + 2 >= strStat.size() || strStat[kiEnd + 2] != 'T') fAllStopped = false;
      }
      if (!ec && fAllStopped) return true;
      usleep(1000);
    }
    return false;
  }
  bool Resume() { return m_pid > 0 && kill(m_pid, SIGCONT) == 0; }

  void Stop() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      kill(m_pid, SIGCONT);
      waitpid(m_pid, nullptr, 0);
      Running().Remove(m_pid);
      m_pid = 0;
    }
    if (!m_dir.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(m_dir, ec);
      m_dir.clear();
    }
    m_vAdded.clear();
  }

 private:
  // The servers of this process not yet stopped; ended at exit.
  class RunningServers {
   public:
    ~RunningServers() {
      for (const pid_t kPid : m_setPids) {
        kill(kPid, SIGTERM);
        kill(kPid, SIGCONT);
        waitpid(kPid, nullptr, 0);
      }
    }
    void Add(pid_t pid) {
      const std::lock_guard<std::mutex> oLock(m_oMutex);
      m_setPids.insert(pid);
    }
    void Remove(pid_t pid) {
      const std::lock_guard<std::mutex> oLock(m_oMutex);
      m_setPids.erase(pid);
    }

   private:
    std::mutex m_oMutex;
    std::set<pid_t> m_setPids;
  };
  static RunningServers& Running() {
    static RunningServers s_oRunning;
    return s_oRunning;
  }

  static bool Run(const std::string& krstrCommand) { return std::system(krstrCommand.c_str()) == 0; }
  // A test authority and the server's certificate it signs (EC keys: quick),
  // made once per program: every server is 127.0.0.1 and localhost, and no
  // test tells two servers' authorities apart. Empty texts when openssl failed.
  struct Certificates {
    std::string strAuthority, strCertificate, strKey;
  };
  static const Certificates& SharedCertificates() {
    static const Certificates s_o = [] {
      Certificates o;
      std::string strDirTemplate = ordantest::TempTemplate("ordan-slapd-ca-XXXXXX");
      char* achDir = strDirTemplate.data();
      if (mkdtemp(achDir) == nullptr) return o;
      const std::filesystem::path kDir(achDir);
      std::ofstream(kDir / "san.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
      const std::string strKey = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
      if (Run("cd '" + kDir.string() + "' && openssl req -x509" + strKey +
              " -days 2 -keyout ca.key -out ca.pem -subj '/CN=Ordan Test Authority' >/dev/null 2>&1 && "
              "openssl req" + strKey + " -keyout server.key -out server.csr -subj '/CN=localhost' "
              ">/dev/null 2>&1 && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
              "-days 2 -extfile san.ext -out server.pem >/dev/null 2>&1")) {
        const auto Read = [&kDir](const char* pszName) {
          std::ifstream in(kDir / pszName, std::ios::binary);
          return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        o = {Read("ca.pem"), Read("server.pem"), Read("server.key")};
      }
      std::error_code ec;
      std::filesystem::remove_all(kDir, ec);
      return o;
    }();
    return s_o;
  }
  bool MakeCertificates() const {
    const Certificates& kro = SharedCertificates();
    if (kro.strAuthority.empty() || kro.strCertificate.empty() || kro.strKey.empty()) return false;
    for (const auto& krp : {std::pair{"ca.pem", &kro.strAuthority}, std::pair{"server.pem", &kro.strCertificate},
                            std::pair{"server.key", &kro.strKey}}) {
      std::ofstream out(m_dir / krp.first, std::ios::binary | std::ios::trunc);
      out << *krp.second;
      out.close();
      if (!out.good()) return false;
    }
    return true;
  }
  static bool Listening(int iPort) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(iPort));
    const bool kf = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return kf;
  }

  std::filesystem::path m_dir;
  std::string m_strUri;
  std::string m_strLdapsUri;
  int m_iPort = 0;
  int m_iLdapsPort = 0;
  pid_t m_pid = 0;
  std::vector<std::string> m_vAdded;  // the DNs given to Add, in order
};

}  // namespace ordantest
