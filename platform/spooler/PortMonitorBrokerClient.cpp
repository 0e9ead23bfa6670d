#include "PortMonitorBrokerClient.h"

#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "LastError.h"
#include "PlatformRoot.h"
#include "PortMonitorBrokerFrame.h"
#include "PortMonitorBrokerServer.h"

extern char** environ;

namespace plat {

namespace {

constexpr DWORD kServerUnavailable = 1722;

void Pause(long ms) {
  timespec delay{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&delay, nullptr);
}

}  // namespace

PortMonitorBrokerClient::PortMonitorBrokerClient() = default;

PortMonitorBrokerClient::~PortMonitorBrokerClient() {
  std::lock_guard<std::mutex> guard(m_lock);
  Disconnect();
  StopStarted();
}

std::string PortMonitorBrokerClient::ProgramPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PortMonitorBrokerServer::SocketPath), &info) == 0 || info.dli_fname == nullptr)
    return std::string();
  std::string library = info.dli_fname;
  const size_t cut = library.find_last_of('/');
  return (cut == std::string::npos ? std::string(".") : library.substr(0, cut)) + "/portkeepd";
}

void PortMonitorBrokerClient::Disconnect() {
  // After a fork the descriptor is the parent's connection too: closing this
  // copy leaves the parent's open.
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_fdPid = 0;
  m_socket.clear();
  m_key.clear();
}

void PortMonitorBrokerClient::StopStarted() {
  if (m_started <= 0) return;
  kill(m_started, SIGTERM);
  waitpid(m_started, nullptr, 0);
  m_started = 0;
}

bool PortMonitorBrokerClient::Connected(const std::string& socketPath) {
  if (m_fd >= 0 && m_fdPid == getpid() && m_socket == socketPath) return true;
  Disconnect();
  return false;
}

bool PortMonitorBrokerClient::Connect(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return false;
  }
  // The broker's key, read as the spooler: the channel proves each caller with it.
  std::vector<BYTE> key;
  {
    Identity::ThreadScope asSpooler(Identity::LocalSystem());
    key = PortMonitorBrokerServer::ReadKey();
  }
  if (key.empty()) {
    close(fd);
    return false;
  }
  m_fd = fd;
  m_fdPid = getpid();
  m_socket = socketPath;
  m_key = std::move(key);
  return true;
}

bool PortMonitorBrokerClient::Start() {
  // A broker of an earlier root is of no more use.
  if (m_started > 0 && waitpid(m_started, nullptr, WNOHANG) != 0) m_started = 0;
  StopStarted();
  const std::string program = ProgramPath();
  const std::string root = PlatformRoot::Get();
  const std::string parent = std::to_string(getpid());
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--root"),
                             const_cast<char*>(root.c_str()), const_cast<char*>("--parent"),
                             const_cast<char*>(parent.c_str()), nullptr};
  pid_t pid = 0;
  if (program.empty() || posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  m_started = pid;
  return true;
}

DWORD PortMonitorBrokerClient::Exchange(const std::u16string& command, const BYTE* pInput, DWORD cbInput,
                                        BYTE* pOutput, DWORD cbOutput, DWORD* pcbNeeded, const Identity& caller) {
  *pcbNeeded = 0;
  if (cbOutput > PortMonitorBrokerFrame::kMaxOutput || cbInput > PortMonitorBrokerFrame::kMaxBody / 2)
    return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(m_lock);
  const std::string socketPath = PortMonitorBrokerServer::SocketPath();
  if (socketPath.empty()) return kServerUnavailable;
  if (!Connected(socketPath) && !Connect(socketPath)) {
    // Nobody answers for this root: start the broker and wait for it (5 s at most).
    if (!Start()) return kServerUnavailable;
    bool fConnected = false;
    for (int attempt = 0; attempt < 500 && !fConnected; ++attempt) {
      fConnected = Connect(socketPath);
      if (!fConnected) Pause(10);
    }
    if (!fConnected) return kServerUnavailable;
  }
  PortMonitorBrokerFrame::Request request;
  request.caller = caller;
  request.proof = PortMonitorBrokerFrame::CallerProof(m_key, caller);
  request.command = command;
  if (pInput != nullptr) request.input.assign(pInput, pInput + cbInput);
  request.cbOutput = cbOutput;
  std::vector<BYTE> body;
  PortMonitorBrokerFrame::Reply reply;
  if (!PortMonitorBrokerFrame::Send(m_fd, PortMonitorBrokerFrame::EncodeRequest(request)) ||
      !PortMonitorBrokerFrame::Receive(m_fd, false, body) ||
      !PortMonitorBrokerFrame::DecodeReply(body.data(), body.size(), reply) || reply.output.size() > cbOutput) {
    Disconnect();
    return kServerUnavailable;
  }
  if (!reply.output.empty()) std::memcpy(pOutput, reply.output.data(), reply.output.size());
  *pcbNeeded = reply.cbNeeded;
  return reply.status;
}

}  // namespace plat
