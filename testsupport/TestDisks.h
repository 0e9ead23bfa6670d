#pragma once
// A disk of a test's own under a folder: a small one (so many bytes in all),
// a read-only one, or a file or folder that does not change (immutable). Where the
// process may mount (root with CAP_SYS_ADMIN) it is a real file system (a
// tmpfs, a read-only bind mount) in a mount namespace of the calling
// thread's own, which the programs it starts inherit; a real immutable one
// where the account and the file system allow the flag. Elsewhere (a CI
// system's container) it is an injected disk (InjectedDisks.cpp): the C
// library's calls below the folder fail as that file system's would, in this
// process (its program built with ordan_inject_disks) and in the programs it
// starts (the module preloaded). ORDAN_TEST_DISKS=injected takes the
// injected form everywhere.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestLibraries.h"
#include "TestProcess.h"

namespace ordantest {

class TestDisk {
 public:
  enum class Kind { kSmall, kReadOnly, kImmutable };

  // A disk of cbSize bytes over the folder (made when missing), empty as a
  // new file system is: what the folder held is out of sight until it goes.
  static TestDisk Small(const std::string& krFolder, uint64_t cbSize) {
    return TestDisk(Kind::kSmall, krFolder, cbSize);
  }
  // The folder, its files as they are, on a read-only disk.
  static TestDisk ReadOnly(const std::string& krFolder) { return TestDisk(Kind::kReadOnly, krFolder, 0); }
  // The file or folder (which exists) marked immutable.
  static TestDisk Immutable(const std::string& krFile) { return TestDisk(Kind::kImmutable, krFile, 0); }

  TestDisk(TestDisk&& rOther) noexcept
      : m_strPath(std::move(rOther.m_strPath)),
        m_strHidden(std::move(rOther.m_strHidden)),
        m_strEntry(std::move(rOther.m_strEntry)),
        m_strPreload(std::move(rOther.m_strPreload)),
        m_strWhy(std::move(rOther.m_strWhy)),
        m_fMounted(rOther.m_fMounted),
        m_fFlagged(rOther.m_fFlagged) {
    rOther.m_fMounted = rOther.m_fFlagged = false;
    rOther.m_strEntry.clear();
  }
  TestDisk(const TestDisk&) = delete;
  TestDisk& operator=(const TestDisk&) = delete;
  TestDisk& operator=(TestDisk&&) = delete;
  ~TestDisk() { Remove(); }

  // False with Why() the reason when the disk could not be made.
  bool Made() const { return m_fMounted || m_fFlagged || !m_strEntry.empty(); }
  bool Injected() const { return !m_strEntry.empty(); }
  const std::string& Why() const { return m_strWhy; }

  // Takes every byte left on a small disk but cbLeft (rounded down to whole
  // pages): a filler file of the given name.
  void Fill(uint64_t cbLeft = 0, const std::string& krName = "filler") const {
    if (cbLeft > 0) {
      struct statvfs oDisk {};
      if (statvfs(m_strPath.c_str(), &oDisk) != 0) return;
      const uint64_t kcbFree = uint64_t(oDisk.f_bavail) * oDisk.f_frsize;
      const uint64_t kcbFiller = kcbFree > cbLeft ? (kcbFree - cbLeft + 4095) / 4096 * 4096 : 0;
      std::ofstream(m_strPath + "/" + krName, std::ios::binary) << std::string(kcbFiller, 'f');
      return;
    }
    {
      std::ofstream out(m_strPath + "/" + krName, std::ios::binary);
      const std::string kBlock(4096, 'f');
      while (out.write(kBlock.data(), kBlock.size())) {
      }
    }
    std::ofstream more(m_strPath + "/" + krName + "2", std::ios::binary);
    for (int i = 0; i < 4096 && more.put('f'); ++i) {
    }
  }

  // The disk goes (as an unmount): the folder shows what it held before.
  void Remove() {
    if (m_fMounted) umount2(m_strPath.c_str(), MNT_DETACH);
    m_fMounted = false;
    if (m_fFlagged) SetImmutable(m_strPath, false);
    m_fFlagged = false;
    if (m_strEntry.empty()) return;
    RemoveEntry();
    m_strEntry.clear();
    if (!m_strHidden.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(m_strPath, ec);
      std::filesystem::rename(m_strHidden, m_strPath, ec);
      m_strHidden.clear();
    }
  }

 private:
  static constexpr char kszDisks[] = "ORDAN_TEST_INJECTED_DISKS";

  TestDisk(Kind eKind, const std::string& krPath, uint64_t cbSize) : m_strPath(krPath) {
    std::error_code ec;
    if (eKind != Kind::kImmutable) std::filesystem::create_directories(krPath, ec);
    const char* kpszForm = std::getenv("ORDAN_TEST_DISKS");
    const bool kfInjected = kpszForm != nullptr && std::strcmp(kpszForm, "injected") == 0;
    if (!kfInjected && (eKind == Kind::kImmutable ? SetImmutable(krPath, true) : Mount(eKind, krPath, cbSize))) {
      (eKind == Kind::kImmutable ? m_fFlagged : m_fMounted) = true;
      return;
    }
    Inject(eKind, cbSize);
  }

  static bool Mount(Kind eKind, const std::string& krFolder, uint64_t cbSize) {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return false;
    if (eKind == Kind::kReadOnly)
      return mount(krFolder.c_str(), krFolder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
             mount(nullptr, krFolder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    const std::string kstrSize = "size=" + std::to_string(cbSize);
    return mount("tmpfs", krFolder.c_str(), "tmpfs", 0, kstrSize.c_str()) == 0;
  }

  static bool SetImmutable(const std::string& krFile, bool fOn) {
    const int fd = ::open(krFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    int iFlags = 0;
    bool fDone = ioctl(fd, FS_IOC_GETFLAGS, &iFlags) == 0;
    iFlags = fOn ? (iFlags | FS_IMMUTABLE_FL) : (iFlags & ~FS_IMMUTABLE_FL);
    fDone = fDone && ioctl(fd, FS_IOC_SETFLAGS, &iFlags) == 0;
    ::close(fd);
    return fDone;
  }

  // The module, preloaded into what the test program starts.
  static std::string Module() { return TestLibrary("libordan_injected_disks.so").string(); }

  void Inject(Kind eKind, uint64_t cbSize) {
    if (dlsym(RTLD_DEFAULT, "ordan_injected_disks") == nullptr) {
      m_strWhy = "this test program has no injected disks (ordan_inject_disks)";
      return;
    }
    const std::string kstrModule = Module();
    if (access(kstrModule.c_str(), R_OK) != 0) {
      m_strWhy = kstrModule + " is missing";
      return;
    }
    if (eKind == Kind::kSmall) {
      // A new file system shows none of the folder's files.
      std::error_code ec;
      m_strHidden = m_strPath + ".hidden-" + std::to_string(getpid());
      std::filesystem::rename(m_strPath, m_strHidden, ec);
      if (!ec) std::filesystem::create_directories(m_strPath, ec);
      if (ec) {
        m_strWhy = m_strPath + ": " + ec.message();
        std::error_code ecBack;
        std::filesystem::rename(m_strHidden, m_strPath, ecBack);
        m_strHidden.clear();
        return;
      }
    }
    m_strEntry = (eKind == Kind::kSmall      ? std::to_string(cbSize)
                  : eKind == Kind::kReadOnly ? std::string("ro")
                                             : std::string("immutable")) +
                 "@" + m_strPath;
    const char* kpsz = std::getenv(kszDisks);
    const std::string kstrDisks = kpsz != nullptr && *kpsz != '\0' ? std::string(kpsz) + ";" + m_strEntry : m_strEntry;
    setenv(kszDisks, kstrDisks.c_str(), 1);
    const char* kpszPreload = std::getenv("LD_PRELOAD");
    m_strPreload = kpszPreload != nullptr ? kpszPreload : "";
    if (m_strPreload.find(kstrModule) == std::string::npos)
      setenv("LD_PRELOAD", (m_strPreload.empty() ? kstrModule : kstrModule + ":" + m_strPreload).c_str(), 1);
  }

  void RemoveEntry() const {
    const char* kpsz = std::getenv(kszDisks);
    std::string str = kpsz != nullptr ? kpsz : "";
    const size_t ki = (";" + str + ";").find(";" + m_strEntry + ";");
    if (ki != std::string::npos) str.erase(ki == 0 ? 0 : ki - 1, m_strEntry.size() + 1);
    if (str.empty()) {
      unsetenv(kszDisks);
      if (m_strPreload.empty()) unsetenv("LD_PRELOAD");
      else setenv("LD_PRELOAD", m_strPreload.c_str(), 1);
    } else {
      setenv(kszDisks, str.c_str(), 1);
    }
  }

  std::string m_strPath;
  std::string m_strHidden;
  std::string m_strEntry;
  std::string m_strPreload;
  std::string m_strWhy;
  bool m_fMounted = false;
  bool m_fFlagged = false;
};

}  // namespace ordantest
