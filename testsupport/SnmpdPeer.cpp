#include "SnmpdPeer.h"

#include <algorithm>
#include <iterator>

#include "FreeLoopbackPort.h"
#include "OwnerHold.h"
#include "WaitForWork.h"

namespace ordantest {

namespace {

// A peer killed with its program (SIGKILL: no Stop ran) leaves its folder
// behind: the next peer in the same temporary folder removes each whose
// agent has ended. A folder without a pid yet may be another's being made,
// and one whose agent runs is in use: both stay.
void RemoveEndedPeerFolders(const std::filesystem::path& krTemp) {
  std::error_code ec;
  for (const std::filesystem::directory_entry& kr : std::filesystem::directory_iterator(krTemp, ec)) {
    const std::string kstrName = kr.path().filename().string();
    std::error_code ecEntry;
    if (kstrName.size() != 18 || kstrName.rfind("ordan-snmpd-", 0) != 0 || kr.is_symlink(ecEntry) ||
        !kr.is_directory(ecEntry))
      continue;
    long lPid = 0;
    if (!(std::ifstream(kr.path() / "pid") >> lPid) || lPid <= 0) continue;
    // The agent by its own configuration's path: a pid taken again by
    // another process names no agent of the folder.
    const std::vector<std::string> kvArgs = progargs::ProcessArguments(lPid);
    const std::string kstrConf = (kr.path() / "snmpd.conf").string();
    if (std::any_of(kvArgs.begin(), kvArgs.end(),
                    [&kstrConf](const std::string& krArg) { return krArg.find(kstrConf) != std::string::npos; }))
      continue;
    std::filesystem::remove_all(kr.path(), ecEntry);
  }
}

}  // namespace

SnmpdPeer::~SnmpdPeer() { Stop(); }

bool SnmpdPeer::Start(const std::string& krstrMib, int iPort) {
  // A port found free can be taken by another program before snmpd binds
  // it (snmpd then ends, or the port's holder never answers): a port of
  // this peer's choice is chosen anew, up to three times.
  if (!Installed()) return false;
  for (int iTry = 0; iTry < (iPort != 0 ? 1 : 3); ++iTry) {
    if (StartOnce(krstrMib, iPort)) return true;
    Stop();
  }
  return false;
}

bool SnmpdPeer::StartOnce(const std::string& krstrMib, int iPort) {
  // Under TMPDIR when set: the main job keeps what it writes in the build folder.
  std::error_code ecTemp;
  const std::filesystem::path kTemp = std::filesystem::temp_directory_path(ecTemp);
  if (ecTemp) return false;
  RemoveEndedPeerFolders(kTemp);
  std::string strDir = (kTemp / "ordan-snmpd-XXXXXX").string();
  if (mkdtemp(strDir.data()) == nullptr) return false;
  m_dir = strDir;
  std::ofstream(m_dir / "mib.txt") << krstrMib;
  m_iPort = iPort != 0 ? iPort : FreeLoopbackPort(SOCK_DGRAM);
  const std::string strHelper = SourceDir() + "/testsupport/peers/snmp_mib_pass.py";
  std::ofstream(m_dir / "snmpd.conf") << "agentaddress udp:127.0.0.1:" << m_iPort << "\n"
                                      << "rocommunity public 127.0.0.1\nrwcommunity private 127.0.0.1\n"
                                      << "pass_persist .1.3.6.1 /usr/bin/python3 " << strHelper << " "
                                      << (m_dir / "mib.txt").string() << " " << (m_dir / "sets.txt").string()
                                      << "\n";
  const std::string strConf = (m_dir / "snmpd.conf").string(), strPid = (m_dir / "pid").string();
  const char* argv[] = {"snmpd", "-f", "-Ln", "-C", "-c", strConf.c_str(), "-I", "pass_persist,vacm_conf",
                        "-p", strPid.c_str(), nullptr};
  const std::string strPersistent = "SNMP_PERSISTENT_DIR=" + m_dir.string();
  const char* envp[] = {strPersistent.c_str(), "MIBS=", "PATH=/usr/bin:/bin", nullptr};
  // The agent ends with the test program even when the program is killed.
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fdNull = open("/dev/null", O_RDWR);
    dup2(fdNull, 0);
    dup2(fdNull, 1);
    dup2(fdNull, 2);
    execve("/usr/sbin/snmpd", const_cast<char**>(argv), const_cast<char**>(envp));
    _exit(127);
  }
  m_pid = pid;
  // Asked only once it holds its port: a probe before that sits out its
  // whole time-out unanswered.
  bool fEnded = false;
  WaitForWork([&] { return PortHeld(m_iPort) || (fEnded = waitpid(m_pid, nullptr, WNOHANG) == m_pid); });
  if (fEnded) {
    m_pid = 0;
    return false;
  }
  for (int i = 0; i < 100; ++i) {
    if (Answers(m_iPort)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool SnmpdPeer::Load(const std::string& krstrMib) {
  if (m_pid <= 0) return false;
  std::error_code ec;
  std::filesystem::remove(m_dir / "sets.txt", ec);
  // Whole or not at all: the helper reads the file again once it is replaced.
  {
    std::ofstream oMib(m_dir / "mib.new");
    oMib << krstrMib;
    if (!oMib.flush()) return false;
  }
  std::filesystem::rename(m_dir / "mib.new", m_dir / "mib.txt", ec);
  return !ec;
}

std::string SnmpdPeer::RecordedSets() const {
  std::ifstream in(m_dir / "sets.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void SnmpdPeer::Stop() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    // A signal to the program (officedevice's second one) must not cut the
    // wait short: snmpd writes its persistent file into the folder as it
    // ends, and makes the folder again when it was removed before.
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = 0;
  }
  if (!m_dir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
    m_dir.clear();
  }
}

bool SnmpdPeer::PortHeld(int iPort) {
  for (const char* pszTable : {"/proc/net/udp", "/proc/net/udp6"}) {
    std::ifstream in(pszTable);
    std::string strLine;
    std::getline(in, strLine);  // the heading
    while (std::getline(in, strLine)) {
      std::istringstream fields(strLine);
      std::string strSlot, strLocal;
      fields >> strSlot >> strLocal;
      const size_t kColon = strLocal.rfind(':');
      if (kColon != std::string::npos && std::strtol(strLocal.c_str() + kColon + 1, nullptr, 16) == iPort) return true;
    }
  }
  return false;
}

bool SnmpdPeer::Answers(int iPort) {
  static const unsigned char kabGet[] = {0x30, 0x26, 0x02, 0x01, 0x01, 0x04, 0x06, 'p',  'u',  'b',
                                         'l',  'i',  'c',  0xa0, 0x19, 0x02, 0x01, 0x01, 0x02, 0x01,
                                         0x00, 0x02, 0x01, 0x00, 0x30, 0x0e, 0x30, 0x0c, 0x06, 0x08,
                                         0x2b, 0x06, 0x01, 0x02, 0x01, 0x01, 0x02, 0x00, 0x05, 0x00};
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(iPort));
  unsigned char ab[1500];
  ssize_t cb = -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && send(fd, kabGet, sizeof kabGet, 0) > 0) {
    pollfd oPoll{fd, POLLIN, 0};
    if (poll(&oPoll, 1, 200) > 0) cb = recv(fd, ab, sizeof ab, 0);
  }
  close(fd);
  if (cb < 2 || ab[0] != 0x30) return false;
  // The response's PDU follows the version and the community.
  size_t i = 2 + ((ab[1] & 0x80) != 0 ? (ab[1] & 0x7f) : 0);
  i += 3;                                         // version
  if (i + 1 < static_cast<size_t>(cb)) i += 2 + ab[i + 1];  // community
  return i < static_cast<size_t>(cb) && ab[i] == 0xa2;
}

}  // namespace ordantest
