#include "FuzzSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "CXString.h"
#include "Identity.h"
#include "PlatformRoot.h"

namespace fuzzsupport {

namespace {

std::vector<std::string>& Folders() {
  static auto* folders = new std::vector<std::string>;
  return *folders;
}

void RemoveFolders() {
  for (const std::string& folder : Folders()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

}  // namespace

void CheckFailed(const char* pszCondition, const char* pszFile, int iLine) {
  std::fprintf(stderr, "check failed: %s (%s:%d)\n", pszCondition, pszFile, iLine);
  std::abort();
}

std::string MakePrivateFolder(const char* pszName) {
  // Where the run's TMPDIR says: a target that crashes leaves its folder
  // there, with the rest of the run's, not in the machine's own.
  const char* kpszTemp = std::getenv("TMPDIR");
  std::string pattern = std::string(kpszTemp != nullptr && *kpszTemp != '\0' ? kpszTemp : "/tmp") + "/fuzz-" + pszName +
                        "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(RemoveFolders); });
  Folders().push_back(pattern);
  return pattern;
}

std::string MakePlatformRoot(const char* pszName, bool fAdministrator) {
  const std::string root = MakePrivateFolder(pszName);
  plat::PlatformRoot::Set(root);
  plat::Identity::SetProcess(plat::Identity::Account(u"fuzz", fAdministrator));
  return root;
}

std::string RootTempFolder() {
  const std::string folder = plat::PlatformRoot::Folder("temp");
  if (folder.empty()) std::abort();
  return folder;
}

std::u16string Utf16LE(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return text;
}

CXString Utf16Text(const uint8_t* data, size_t size) {
  const std::u16string text = Utf16LE(data, size);
  return CXString(text.data(), static_cast<int>(text.size()));
}

std::u16string RunsText(const uint8_t* data, size_t size, size_t cchMost) {
  static constexpr char16_t kachUnits[] = {0x20AC, 0x4E2D, 0xD83D, 0xDE00, 0xFEFF, 0x0100, 0xFFFF, 0x3000};
  const auto kfnUnit = [](uint8_t b) { return b < 0xF8 ? char16_t(b) : kachUnits[b - 0xF8]; };
  std::u16string str;
  for (size_t i = 0; i < size && str.size() < cchMost; ++i) {
    if (data[i] != 0xFF) {
      str.push_back(kfnUnit(data[i]));
    } else if (i + 2 < size) {
      str.append(std::min((size_t(data[i + 1]) + 1) * 1024, cchMost - str.size()), kfnUnit(data[i + 2]));
      i += 2;
    }
  }
  return str;
}

uint32_t ModelCrc32(const uint8_t* p, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

int ServeOnLoopback(void (*pfnServe)(int fdPeer)) {
  const int kfd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  CHECK(kfd >= 0);
  sockaddr_in oAddress{};
  oAddress.sin_family = AF_INET;
  oAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  CHECK(bind(kfd, reinterpret_cast<sockaddr*>(&oAddress), sizeof oAddress) == 0);
  socklen_t cb = sizeof oAddress;
  CHECK(getsockname(kfd, reinterpret_cast<sockaddr*>(&oAddress), &cb) == 0);
  CHECK(listen(kfd, 16) == 0);
  std::thread([kfd, pfnServe] {
    for (;;) {
      const int kfdPeer = accept4(kfd, nullptr, nullptr, SOCK_CLOEXEC);
      if (kfdPeer >= 0) std::thread(pfnServe, kfdPeer).detach();
    }
  }).detach();
  return ntohs(oAddress.sin_port);
}

}  // namespace fuzzsupport
