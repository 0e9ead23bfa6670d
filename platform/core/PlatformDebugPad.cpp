#include "PlatformDebugPad.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "CodePages.h"
#include "Identity.h"
#include "PlatformRoot.h"
#include "PlatformUnixSocket.h"

namespace plat {

namespace {

constexpr const char* kSocketName = "MfxTraceWindow";
constexpr size_t kMaxUnits = 255;

std::u16string FromUtf8(const char* text, size_t count) {
  std::u16string out;
  size_t i = 0;
  while (i < count) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    uint32_t c = 0xFFFD;
    size_t n = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4;
    }
    if (n > 1) {
      if (i + n > count) {
        n = count - i;
      } else {
        c = b & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k) {
          const unsigned char t = static_cast<unsigned char>(text[i + k]);
          if ((t & 0xC0) != 0x80) {
            c = 0xFFFD;
            n = k;
            break;
          }
          c = (c << 6) | (t & 0x3F);
        }
      }
    }
    i += n;
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c > 0x10FFFF ? 0xFFFD : c);
    }
  }
  return out;
}

std::string RuntimeFolderName() {
  const std::u16string sid = Identity::Process().Sid();
  std::string name = sid.empty() ? std::string("unknown") : plat::Utf8Of(sid);
  return "run/" + name;
}

}  // namespace

std::string DebugPadSocketPath() {
  const std::string folder = PlatformRoot::Get() + "/" + RuntimeFolderName();
  return folder + "/" + kSocketName;
}

int DebugPadFindViewer() {
  const std::string path = DebugPadSocketPath();
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return -1;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (ConnectUnixSocket(fd, path) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool DebugPadPost(int viewer, const char16_t* text, size_t count) {
  if (viewer < 0) return false;
  if (count > kMaxUnits) count = kMaxUnits;
  const std::string bytes = plat::Utf8Of(std::u16string_view(text, count));
  return send(viewer, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) == ssize_t(bytes.size());
}

bool DebugPadSend(int viewer, const char16_t* text, size_t count, int timeoutMs) {
  if (viewer < 0) return false;
  if (count > kMaxUnits) count = kMaxUnits;
  const std::string bytes = plat::Utf8Of(std::u16string_view(text, count));
  for (;;) {
    const ssize_t sent = send(viewer, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent == ssize_t(bytes.size())) return true;
    if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
    if (errno == EINTR) continue;
    pollfd p{viewer, POLLOUT, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready <= 0) return false;
    timeoutMs = 0;  // one wait only
  }
}

void DebugPadClose(int viewer) {
  if (viewer >= 0) close(viewer);
}

DebugPadListener::DebugPadListener() : m_socket(-1) {}

DebugPadListener::~DebugPadListener() { Close(); }

bool DebugPadListener::Open() {
  Close();
  const std::string folder = PlatformRoot::Folder(RuntimeFolderName());
  if (folder.empty()) return false;
  m_path = folder + "/" + kSocketName;
  unlink(m_path.c_str());
  m_socket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_socket < 0) return false;
  if (BindUnixSocket(m_socket, m_path) != 0) {
    close(m_socket);
    m_socket = -1;
    return false;
  }
  return true;
}

void DebugPadListener::SetReceiveBufferSize(int bytes) {
  if (m_socket >= 0) setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
}

bool DebugPadListener::Receive(std::u16string& line, int timeoutMs) {
  if (m_socket < 0) return false;
  pollfd p{m_socket, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4 * kMaxUnits + 4];
  const ssize_t got = recv(m_socket, buffer, sizeof(buffer), MSG_DONTWAIT);
  if (got < 0) return false;
  line = FromUtf8(buffer, size_t(got));
  return true;
}

void DebugPadListener::Close() {
  if (m_socket >= 0) {
    close(m_socket);
    m_socket = -1;
    unlink(m_path.c_str());
  }
}

}  // namespace plat
