#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Identity.h"
#include "PeerProgram.h"
#include "LastError.h"
#include "OwnerHold.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "PlatformUnixSocket.h"
#include "PortMonitorBroker.h"
#include "PortMonitorBrokerClient.h"
#include "PortMonitorBrokerFrame.h"
#include "PortMonitorBrokerServer.h"
#include "Registry.h"
#include "PlatformSecurity.h"
#include "SanitizedBuild.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "ScratchFolder.h"
#include "sqlite3.h"
#include "TestDisks.h"
#include "TestLibraries.h"
#include "TestProcess.h"
#include "WaitForWork.h"

extern "C" char** environ;

namespace {

constexpr DWORD kAbsent = 0xFFFFFFFFu;

// A request record as the client lays it out.
struct Record {
  WORD hive = 0;
  uint64_t handle = 0;
  WORD function = 0;
  DWORD access = 0x20019;
  std::u16string subKey, valueName, sid;
  std::vector<BYTE> data;

  std::vector<BYTE> Build() const {
    std::vector<BYTE> r(48, 0);
    const auto put = [&r](size_t at, uint64_t v, size_t n) {
      for (size_t i = 0; i < n; ++i) r[at + i] = BYTE(v >> (8 * i));
    };
    put(0, 0xD15EA5EDu, 4);
    put(4, hive, 2);
    put(8, handle, 8);
    put(16, function, 2);
    put(20, access, 4);
    size_t slot = 24;
    for (const std::u16string* s : {&subKey, &valueName, &sid}) {
      put(slot, s->empty() ? kAbsent : r.size(), 4);
      slot += 4;
      if (s->empty()) continue;
      for (char16_t c : *s) r.push_back(BYTE(c)), r.push_back(BYTE(c >> 8));
      r.push_back(0), r.push_back(0);
    }
    put(36, data.size(), 4);
    put(40, data.empty() ? kAbsent : r.size(), 4);
    r.insert(r.end(), data.begin(), data.end());
    r.push_back(0), r.push_back(0);
    return r;
  }
};

class PortMonitorBrokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("broker-test-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_base = dir;
    m_root = m_strBelow.empty() ? m_base : m_base + "/" + m_strBelow;
    plat::PlatformRoot::Set(m_root);
  }
  void TearDown() override {
    plat::PortMonitorBroker::ForgetCaller(m_oUser);
    plat::PortMonitorBroker::ForgetCaller(m_oOther);
    // A broker a test started may still be ending, and write its log or key
    // into the folder after it went: it ends first, and the folder goes
    // whole.
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::vector<pid_t> kvWorking = ProcessesNaming(m_base);
      for (const pid_t kPid : kvWorking) kill(kPid, attempt < 60 ? SIGTERM : SIGKILL);
      while (waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      std::error_code ec;
      std::filesystem::remove_all(m_base, ec);
      if (kvWorking.empty() && !std::filesystem::exists(m_base, ec)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // The other processes whose command line names krstrFolder (a broker's
  // "--root", a shell that starts one).
  static std::vector<pid_t> ProcessesNaming(const std::string& krstrFolder) {
    std::vector<pid_t> v;
    std::error_code ec;
    for (const auto& krEntry : std::filesystem::directory_iterator("/proc", ec)) {
      const std::string kstrName = krEntry.path().filename().string();
      if (kstrName.find_first_not_of("0123456789") != std::string::npos) continue;
      const pid_t kPid = pid_t(std::stol(kstrName));
      if (kPid == getpid()) continue;
      // Read with the system's calls: a process that ends meanwhile is a
      // read that fails, not an exception.
      const int kfd = open((krEntry.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
      if (kfd < 0) continue;
      std::string strCommand;
      char acBuffer[4096];
      for (ssize_t cb; (cb = read(kfd, acBuffer, sizeof acBuffer)) > 0;) strCommand.append(acBuffer, size_t(cb));
      close(kfd);
      if (strCommand.find(krstrFolder) != std::string::npos) v.push_back(kPid);
    }
    return v;
  }
  DWORD Send(const std::vector<BYTE>& record, const plat::Identity& caller, std::vector<BYTE>* reply = nullptr,
             const std::u16string& command = u"xregistry") {
    BYTE out[64] = {};
    DWORD needed = 0;
    const DWORD status = plat::PortMonitorBroker::Answer(command, record.empty() ? nullptr : record.data(),
                                                         DWORD(record.size()), out, sizeof(out), &needed, caller);
    if (reply != nullptr) reply->assign(out, out + std::min<DWORD>(needed, sizeof(out)));
    return status;
  }
  static bool Exists(HKEY root, const std::u16string& path) {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // Creates the sub-key of hive 8 for `who`, answering its handle.
  static Record CreateFor(const plat::Identity& who, const std::u16string& subKey) {
    Record create;
    create.hive = 8;
    create.function = 1;
    create.access = 0x20006;
    create.subKey = subKey;
    create.sid = who.Sid();
    return create;
  }
  // Sets the 32-bit value "N" to 7 on a held key.
  static Record SetLong(uint64_t handle) {
    Record set;
    set.handle = handle;
    set.function = 15;
    set.access = 0x20006;
    set.valueName = u"N";
    set.data = {7, 0, 0, 0};
    return set;
  }
  static uint64_t Handle(const std::vector<BYTE>& reply) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8 && i < reply.size(); ++i) v |= uint64_t(reply[i]) << (8 * i);
    return v;
  }

  // The root's folder below the temporary one (a deep root), or none.
  std::string m_strBelow;
  std::string m_base, m_root;
  const plat::Identity m_oUser = plat::Identity::Account(u"user", false);
  const plat::Identity m_oOther = plat::Identity::Account(u"other", false);
  const plat::Identity m_oAdmin = plat::Identity::Account(u"admin", true);
};

TEST_F(PortMonitorBrokerTest, AUserWritesAndReadsItsOwnKeysThroughHandles) {
  const Record create = CreateFor(m_oUser, u"K");
  std::vector<BYTE> reply;
  ASSERT_EQ(Send(create.Build(), m_oUser, &reply), 0u);
  ASSERT_EQ(reply.size(), 8u);
  const uint64_t handle = Handle(reply);
  EXPECT_TRUE(Exists(HKEY_USERS, m_oUser.Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\K"));

  Record set = SetLong(handle);
  EXPECT_EQ(Send(set.Build(), m_oUser), 0u);
  Record get = set;
  get.function = 5;
  get.data.clear();
  ASSERT_EQ(Send(get.Build(), m_oUser, &reply), 0u);
  EXPECT_EQ(reply, (std::vector<BYTE>{7, 0, 0, 0}));

  // Another caller cannot use the handle, and nothing changes.
  set.data = {9, 0, 0, 0};
  EXPECT_EQ(Send(set.Build(), m_oOther), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_EQ(Send(get.Build(), m_oUser, &reply), 0u);
  EXPECT_EQ(reply, (std::vector<BYTE>{7, 0, 0, 0}));

  Record close;
  close.handle = handle;
  close.function = 3;
  EXPECT_EQ(Send(close.Build(), m_oUser), 0u);
  EXPECT_EQ(Send(get.Build(), m_oUser), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // Administrators write the machine-wide product keys.
  Record machine;
  machine.hive = 4;
  machine.function = 15;
  machine.subKey = u"Settings";
  machine.valueName = u"N";
  machine.data = {1, 0, 0, 0};
  EXPECT_EQ(Send(machine.Build(), m_oAdmin), 0u);
  EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\Settings"));
}

TEST_F(PortMonitorBrokerTest, RefusalsChangeNothing) {
  Record base;
  base.hive = 8;
  base.function = 15;
  base.access = 0x20006;
  base.subKey = u"K";
  base.valueName = u"N";
  base.sid = m_oUser.Sid();
  base.data = {1, 0, 0, 0};
  const std::u16string userKey = m_oUser.Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\K";

  struct Case {
    const char* what;
    std::vector<BYTE> record;
    plat::Identity caller;
    DWORD status;
    std::u16string command = u"xregistry";
  };
  std::vector<Case> cases;
  const auto with = [&](auto change) {
    Record r = base;
    change(r);
    return r.Build();
  };
  std::vector<BYTE> bad = base.Build();
  bad[0] ^= 1;
  cases.push_back({"signature", bad, m_oUser, ERROR_INVALID_PARAMETER});
  bad = base.Build();
  bad[24] = 0xF0, bad[25] = 0xFF;  // subkey offset past the end
  cases.push_back({"offset outside", bad, m_oUser, ERROR_INVALID_PARAMETER});
  bad = base.Build();
  bad[28] = 48;  // value name over the subkey
  cases.push_back({"overlap", bad, m_oUser, ERROR_INVALID_PARAMETER});
  // The SID, last body, loses its terminator: only the closing word follows.
  bad = with([](Record& r) { r.data.clear(); });
  bad.resize(bad.size() - 2);
  cases.push_back({"no terminator", bad, m_oUser, ERROR_INVALID_PARAMETER});
  bad = base.Build();
  bad[36] = 0xFF;  // data length past the end
  cases.push_back({"data outside", bad, m_oUser, ERROR_INVALID_PARAMETER});
  cases.push_back({"component of 256", with([](Record& r) { r.subKey = std::u16string(256, u'k'); }), m_oUser,
                   ERROR_INVALID_PARAMETER});
  cases.push_back({"value name of 16384", with([](Record& r) { r.valueName = std::u16string(16384, u'n'); }),
                   m_oUser, ERROR_INVALID_PARAMETER});
  cases.push_back({"data over 1 MiB", with([](Record& r) {
                     r.function = 18;
                     r.data.assign(1024 * 1024 + 1, 0);
                   }),
                   m_oUser, ERROR_INVALID_PARAMETER});
  cases.push_back({"another user's SID", base.Build(), m_oOther, ERROR_ACCESS_DENIED});
  cases.push_back({"the system's key name", with([](Record& r) { r.sid = u"S-1-5-XX"; }), m_oUser,
                   ERROR_ACCESS_DENIED});
  cases.push_back({"hive 1 of another", with([&](Record& r) {
                     r.hive = 1;
                     r.sid.clear();
                     r.subKey = m_oOther.Sid() + u"\\K";
                   }),
                   m_oUser, ERROR_ACCESS_DENIED});
  cases.push_back({"hive 4 by a user", with([](Record& r) {
                     r.hive = 4;
                     r.sid.clear();
                   }),
                   m_oUser, ERROR_ACCESS_DENIED});
  cases.push_back({"hive 12", with([](Record& r) { r.hive = 12; }), m_oUser, ERROR_INVALID_PARAMETER});
  cases.push_back({"hive 9 without SID", with([](Record& r) {
                     r.hive = 9;
                     r.sid.clear();
                   }),
                   m_oUser, ERROR_INVALID_PARAMETER});
  cases.push_back({"XRemoveLRS by a user", {}, m_oUser, ERROR_ACCESS_DENIED, u"XRemoveLRS"});
  // Nested records and blocks are checked as records of their own.
  Record otherSource;
  otherSource.hive = 8;
  otherSource.sid = m_oOther.Sid();
  otherSource.access = 0x20019;
  cases.push_back({"copy from another's keys", with([&](Record& r) {
                     r.function = 23;
                     r.valueName.clear();
                     r.data = otherSource.Build();
                   }),
                   m_oUser, ERROR_ACCESS_DENIED});
  cases.push_back({"copy from a damaged record", with([&](Record& r) {
                     r.function = 23;
                     r.valueName.clear();
                     r.data = otherSource.Build();
                     r.data[0] ^= 1;
                   }),
                   m_oUser, ERROR_INVALID_PARAMETER});
  // The default user's seed is readable as a copy's source in the
  // low-rights area only, and never a target.
  Record seedElsewhere;
  seedElsewhere.hive = 8;
  seedElsewhere.sid = u".DEFAULT";
  seedElsewhere.access = 0x20019;
  cases.push_back({"copy from the default user outside the low-rights area", with([&](Record& r) {
                     r.function = 23;
                     r.valueName.clear();
                     r.data = seedElsewhere.Build();
                   }),
                   m_oUser, ERROR_ACCESS_DENIED});
  cases.push_back({"the default user's seed as a target", with([](Record& r) { r.sid = u".DEFAULT"; }), m_oUser,
                   ERROR_ACCESS_DENIED});
  std::vector<BYTE> block = {0xDE, 0xB0, 0xAD, 0xDE, 1, 0, 0, 0, 2, 0, 0, 0, 64, 0, 0, 0, 24, 0, 0, 0, 88, 0, 0, 0};
  block.resize(24 + 64, 0);  // the names lie outside the block
  cases.push_back({"multiple values, names outside", with([&](Record& r) {
                     r.function = 27;
                     r.data = block;
                   }),
                   m_oUser, ERROR_INVALID_PARAMETER});
  cases.push_back({"increment modulo 0", with([](Record& r) {
                     r.function = 29;
                     r.data = {0, 0, 0, 0};
                   }),
                   m_oUser, ERROR_INVALID_PARAMETER});
  cases.push_back({"rename to an unterminated name", with([](Record& r) {
                     r.function = 20;
                     r.data = {'x', 0, 'y', 0};
                   }),
                   m_oUser, ERROR_INVALID_PARAMETER});
  std::vector<BYTE> otherName;
  for (char16_t c : m_oOther.Sid()) otherName.push_back(BYTE(c)), otherName.push_back(BYTE(c >> 8));
  otherName.push_back(0), otherName.push_back(0);
  cases.push_back({"XRemoveSID of another", otherName, m_oUser, ERROR_ACCESS_DENIED, u"XRemoveSID"});
  cases.push_back({"upgrade by a user", {}, m_oUser, ERROR_ACCESS_DENIED, u"upgrade"});

  // Data that the removals would take.
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY key = nullptr;
    const std::u16string lrs = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" + m_oOther.Sid();
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, lrs.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Send(c.record, c.caller, nullptr, c.command), c.status);
    EXPECT_FALSE(Exists(HKEY_USERS, userKey));
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\K"));
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE,
                       u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" + m_oOther.Sid()));
  }
  // The same request from its owner goes through.
  EXPECT_EQ(Send(base.Build(), m_oUser), 0u);
  EXPECT_TRUE(Exists(HKEY_USERS, userKey));
}

namespace {

// The keys at and below `path` of the machine hive.
size_t KeysBelow(const std::u16string& path) {
  plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  size_t count = 1;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD cch = 256;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    count += KeysBelow(path + u"\\" + std::u16string(name, cch));
  }
  RegCloseKey(key);
  return count;
}

}  // namespace

// A copy of a key into its own subtree met its copy among what it copied and
// went on until its depth ran out, leaving thousands of keys: it is refused
// with nothing made. The fuzzer's pair (a value set, then V5.0 copied into
// V5.0\zz) as it found it, the same below 100 keys, and a plain user's copy
// of its own low-rights data into itself.
TEST_F(PortMonitorBrokerTest, ACopyIntoItsOwnSubtreeIsRefusedAndLeavesNothing) {
  const auto hex = [](const char* text) {
    std::vector<BYTE> bytes;
    for (const char* p = text; p[0] != 0 && p[1] != 0; p += 2) bytes.push_back(BYTE(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
  };
  // First byte: the command (xregistry) and the caller (an administrator);
  // second: the reply's capacity; the rest the record.
  const std::vector<BYTE> kSetUp = hex(
      "10ffeda55ed10500000000000000000000000f000000060002003000000036000000ffffffff040000003a00000000000000"
      "6b003000000076000000010000000000");
  const std::vector<BYTE> kSelfCopy = hex(
      "10ffeda55ed1050000000000000000000000170000000600020030000000ffffffffffffffff320000003600000000000000"
      "7a007a000000eda55ed10500000000000000000000000000000006000200ffffffffffffffffffffffff00000000ffffffff"
      "0000000000000000");
  const auto answer = [&](const std::vector<BYTE>& input) {
    BYTE out[256] = {};
    DWORD needed = 0;
    return plat::PortMonitorBroker::Answer(u"xregistry", input.data() + 2, DWORD(input.size() - 2), out, input[1],
                                           &needed, m_oAdmin);
  };
  const std::u16string kV5 = u"Software\\Ordan\\PrinterDriver\\V5.0";
  // The name of the i-th of a hundred keys: \kax, \kbx, ..., \kaxx, ...
  const auto keyName = [](int i) {
    return u"\\k" + std::u16string(1, char16_t(u'a' + i % 26)) + std::u16string(size_t(i / 26 + 1), u'x');
  };
  ASSERT_EQ(answer(kSetUp), 0u);
  const size_t kBefore = KeysBelow(kV5);
  EXPECT_EQ(answer(kSelfCopy), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(KeysBelow(kV5), kBefore);
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, kV5 + u"\\zz"));
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    for (int i = 0; i < 100; ++i) {
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kV5 + keyName(i)).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                &key, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(key);
    }
  }
  const size_t kHundred = KeysBelow(kV5);
  EXPECT_EQ(answer(kSelfCopy), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(KeysBelow(kV5), kHundred);
  // Into a key beside its source the copy is made.
  Record copy;
  copy.hive = 4;
  copy.function = 23;
  copy.subKey = u"Copied";
  Record source;
  source.hive = 5;
  copy.data = source.Build();
  EXPECT_EQ(Send(copy.Build(), m_oAdmin), 0u);
  EXPECT_EQ(KeysBelow(u"Software\\Ordan\\PrinterDriver\\Copied"), kHundred);
  // A plain user's own low-rights data, copied into itself: the same.
  const std::u16string kOwn = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" + m_oUser.Sid();
  for (int i = 0; i < 100; ++i) {
    Record create;
    create.hive = 1;
    create.function = 1;
    create.access = 0x20006;
    create.subKey = m_oUser.Sid() + keyName(i);
    ASSERT_EQ(Send(create.Build(), m_oUser), 0u);
  }
  const size_t kOwnBefore = KeysBelow(kOwn);
  Record own;
  own.hive = 1;
  own.function = 23;
  own.subKey = m_oUser.Sid() + u"\\zz";
  Record ownSource;
  ownSource.hive = 1;
  ownSource.subKey = m_oUser.Sid();
  own.data = ownSource.Build();
  EXPECT_EQ(Send(own.Build(), m_oUser), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(KeysBelow(kOwn), kOwnBefore);
}

// A copy takes at most 2,048 keys, read before anything is written; one that
// fails part-way puts back what it changed.
TEST_F(PortMonitorBrokerTest, ACopyIsBoundedAndAFailedOneIsUndone) {
  const std::u16string kBase = u"Software\\Ordan\\PrinterDriver";
  const auto make = [](const std::u16string& path) {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  };
  const auto copyRecord = [](const std::u16string& from, const std::u16string& to) {
    Record copy;
    copy.hive = 4;
    copy.function = 23;
    copy.subKey = to;
    Record source;
    source.hive = 4;
    source.subKey = from;
    copy.data = source.Build();
    return copy.Build();
  };
  // The source: a value, a key "a" and a key "b" with a value.
  const DWORD kOne = 1, kTwo = 2;
  HKEY source = make(kBase + u"\\Source");
  ASSERT_EQ(RegSetValueExW(source, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kOne), 4), ERROR_SUCCESS);
  RegCloseKey(source);
  RegCloseKey(make(kBase + u"\\Source\\a"));
  HKEY b = make(kBase + u"\\Source\\b");
  ASSERT_EQ(RegSetValueExW(b, u"w", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kOne), 4), ERROR_SUCCESS);
  RegCloseKey(b);
  // The target holds "v" already, and a "b" the spooler may not write.
  HKEY target = make(kBase + u"\\Target");
  ASSERT_EQ(RegSetValueExW(target, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kTwo), 4), ERROR_SUCCESS);
  RegCloseKey(target);
  RegCloseKey(make(kBase + u"\\Target\\b"));
  std::u16string bName;
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY closed = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kBase + u"\\Target\\b").c_str(), 0, KEY_READ, &closed),
              ERROR_SUCCESS);
    ASSERT_TRUE(plat::KeySecurityObjectName(closed, bName));
    RegCloseKey(closed);
  }
  plat::ObjectSecurity readOnly;
  readOnly.dacl = {{0, 0, 0x20019, u"S-1-5-18"}, {0, 0, 0x20019, u"S-1-5-32-544"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(bName, readOnly));
  EXPECT_NE(Send(copyRecord(u"Source", u"Target"), m_oAdmin), 0u);
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, kBase + u"\\Target\\a"));
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY kept = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kBase + u"\\Target").c_str(), 0, KEY_READ, &kept), ERROR_SUCCESS);
    DWORD value = 0, cb = 4;
    EXPECT_EQ(RegQueryValueExW(kept, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &cb), ERROR_SUCCESS);
    RegCloseKey(kept);
    EXPECT_EQ(value, kTwo);
  }
  // A source of more keys than a copy takes is refused before anything is made.
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY many = make(kBase + u"\\Many");
    for (int i = 0; i < 2048; ++i) {
      HKEY key = nullptr;
      const std::string name = std::to_string(i);
      ASSERT_EQ(RegCreateKeyExW(many, std::u16string(name.begin(), name.end()).c_str(), 0, nullptr, 0, KEY_WRITE,
                                nullptr, &key, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(key);
    }
    RegCloseKey(many);
  }
  EXPECT_EQ(Send(copyRecord(u"Many", u"ManyCopied"), m_oAdmin), 1816u);
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, kBase + u"\\ManyCopied"));
}

// A copy onto a key that holds the source as it would be copied writes
// nothing (no key's last write moves): each job of a user asks for its
// first-use copy again, and a burst of them would queue on the writes. What
// differs is still written.
TEST_F(PortMonitorBrokerTest, ACopyOntoWhatItWouldWriteWritesNothing) {
  const std::u16string kBase = u"Software\\Ordan\\PrinterDriver";
  plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
  const auto setValue = [](const std::u16string& path, DWORD dwValue) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4), ERROR_SUCCESS);
    RegCloseKey(key);
  };
  const auto written = [](const std::u16string& path) {
    HKEY key = nullptr;
    FILETIME ft{};
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, &ft),
              ERROR_SUCCESS);
    RegCloseKey(key);
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  };
  const auto value = [](const std::u16string& path) {
    HKEY key = nullptr;
    DWORD dw = 0, cb = 4;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&dw), &cb), ERROR_SUCCESS);
    RegCloseKey(key);
    return dw;
  };
  setValue(kBase + u"\\Seed", 1);
  setValue(kBase + u"\\Seed\\Ports\\One", 2);
  Record copy;
  copy.hive = 4;
  copy.function = 23;
  copy.subKey = u"Copy";
  Record source;
  source.hive = 4;
  source.subKey = u"Seed";
  copy.data = source.Build();
  ASSERT_EQ(Send(copy.Build(), m_oAdmin), 0u);
  const std::u16string kKeys[] = {kBase + u"\\Copy", kBase + u"\\Copy\\Ports", kBase + u"\\Copy\\Ports\\One"};
  std::vector<uint64_t> vWritten;
  for (const std::u16string& krKey : kKeys) vWritten.push_back(written(krKey));
  ASSERT_EQ(Send(copy.Build(), m_oAdmin), 0u);
  for (size_t i = 0; i < std::size(kKeys); ++i) EXPECT_EQ(vWritten[i], written(kKeys[i])) << i;
  setValue(kBase + u"\\Seed\\Ports\\One", 3);
  ASSERT_EQ(Send(copy.Build(), m_oAdmin), 0u);
  EXPECT_EQ(value(kKeys[2]), 3u);
  EXPECT_NE(vWritten[2], written(kKeys[2]));
  EXPECT_EQ(vWritten[0], written(kKeys[0]));
}

// The "upgrade" record: magic, the offsets of source and destination, the paths.
std::vector<BYTE> UpgradeRecord(const std::u16string& source, const std::u16string& destination) {
  std::vector<BYTE> r;
  const auto put = [&r](uint32_t v) {
    for (int i = 0; i < 4; ++i) r.push_back(BYTE(v >> (8 * i)));
  };
  put(0x8D06F00Du), put(12), put(uint32_t(12 + 2 * (source.size() + 1)));
  for (const std::u16string* s : {&source, &destination}) {
    for (char16_t c : *s) r.push_back(BYTE(c)), r.push_back(BYTE(c >> 8));
    r.push_back(0), r.push_back(0);
  }
  return r;
}

TEST_F(PortMonitorBrokerTest, UpgradesReplaceOnlyTheBrokersLibraryWithTheInstalledOne) {
  WCHAR folder[MAX_PATH] = {};
  DWORD cbNeeded = 0;
  ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof(folder) - 2,
                                         &cbNeeded));
  const std::u16string installed = std::u16string(folder) + u"\\3\\portkeep.dll";
  const std::u16string own = u"C:\\Windows\\System32\\portkeep.dll";
  const std::u16string other = u"C:\\Windows\\System32\\other.dll";
  const std::string hostInstalled = plat::ToHostPath(installed.c_str());
  std::filesystem::create_directories(std::filesystem::path(hostInstalled).parent_path());
  std::filesystem::create_directories(plat::ToHostPath(u"C:\\Windows\\System32"));
  // First the installed library is a link to a file elsewhere.
  const std::string hostReal = plat::ToHostPath(u"C:\\Windows\\real.dll");
  std::ofstream(hostReal) << "new";
  std::filesystem::create_symlink(hostReal, hostInstalled);
  std::ofstream(plat::ToHostPath(own.c_str())) << "old";
  std::ofstream(plat::ToHostPath(other.c_str())) << "other";
  const auto read = [](const std::u16string& path) {
    std::ifstream in(plat::ToHostPath(path.c_str()));
    std::string text;
    std::getline(in, text);
    return text;
  };

  std::vector<BYTE> badMagic = UpgradeRecord(installed, own);
  badMagic[0] ^= 1;
  std::vector<BYTE> outside = UpgradeRecord(installed, own);
  outside[8] = 0xF0;
  struct Case {
    const char* what;
    std::vector<BYTE> record;
    plat::Identity caller;
    DWORD status;
  };
  const Case cases[] = {
      {"a user", UpgradeRecord(installed, own), m_oUser, ERROR_ACCESS_DENIED},
      {"bad magic", badMagic, m_oAdmin, ERROR_INVALID_PARAMETER},
      {"offset outside", outside, m_oAdmin, ERROR_INVALID_PARAMETER},
      {"another destination", UpgradeRecord(installed, other), m_oAdmin, ERROR_ACCESS_DENIED},
      {"another source", UpgradeRecord(other, own), m_oAdmin, ERROR_ACCESS_DENIED},
      {"the installed library is a link", UpgradeRecord(installed, own), m_oAdmin, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Send(c.record, c.caller, nullptr, u"upgrade"), c.status);
    EXPECT_EQ(read(own), "old");
    EXPECT_EQ(read(other), "other");
  }
  std::filesystem::remove(hostInstalled);
  std::filesystem::copy_file(hostReal, hostInstalled);
  // A source that a plain user may change (or replace) would run as the
  // system account once copied: refused.
  const std::u16string kInstalledName = plat::PlatformSecurity::FileObjectName(installed.c_str());
  const std::u16string kFolderName = plat::PlatformSecurity::FileObjectName((std::u16string(folder) + u"\\3").c_str());
  plat::ObjectSecurity everyoneWrites;
  everyoneWrites.dacl = {{0, 0, 0x1F01FF, u"S-1-5-18"}, {0, 0, 0x120116, u"S-1-1-0"}};
  plat::ObjectSecurity usersAddFiles;
  usersAddFiles.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-18"}, {0, 0, 0x1200AB, u"S-1-5-32-545"}};
  for (const auto& [name, security] : {std::make_pair(kInstalledName, everyoneWrites),
                                       std::make_pair(kFolderName, usersAddFiles)}) {
    ASSERT_TRUE(plat::PlatformSecurity::Write(name, security));
    EXPECT_EQ(Send(UpgradeRecord(installed, own), plat::Identity::LocalSystem(), nullptr, u"upgrade"),
              DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read(own), "old");
    plat::PlatformSecurity::ObjectDeleted(name);
  }
  // The driver's folder is, by its name, an administrator's; a link laid
  // there leads to a folder any user fills. What is judged is where the
  // library lies.
  const std::filesystem::path hostFolder = std::filesystem::path(hostInstalled).parent_path();
  const std::filesystem::path elsewhere = plat::ToHostPath(u"C:\\Temp\\elsewhere");
  std::filesystem::create_directories(elsewhere);
  std::ofstream(elsewhere / "portkeep.dll") << "a user's";
  std::filesystem::rename(hostFolder, hostFolder.string() + ".real");
  std::filesystem::create_directory_symlink(elsewhere, hostFolder);
  EXPECT_EQ(Send(UpgradeRecord(installed, own), plat::Identity::LocalSystem(), nullptr, u"upgrade"),
            DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(read(own), "old");
  std::filesystem::remove(hostFolder);
  std::filesystem::rename(hostFolder.string() + ".real", hostFolder);
  EXPECT_EQ(Send(UpgradeRecord(installed, own), plat::Identity::LocalSystem(), nullptr, u"upgrade"), 0u);
  EXPECT_EQ(read(own), "new");
}

// The broker as its own process, reached through the spooler's channel.
class PortMonitorBrokerProcessTest : public PortMonitorBrokerTest {
 protected:
  void SetUp() override {
    PortMonitorBrokerTest::SetUp();
    plat::PortMonitorBroker::Install();
    std::u16string name = std::u16string(u",XcvMonitor ") + plat::PortMonitorBroker::MonitorName();
    ASSERT_TRUE(OpenPrinterW(name.data(), &m_hXcv, nullptr));
  }
  void TearDown() override {
    ClosePrinter(m_hXcv);
    // Removing the handler ends the broker this process started.
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    PortMonitorBrokerTest::TearDown();
  }
  DWORD Xcv(const std::vector<BYTE>& record, const plat::Identity& caller, std::vector<BYTE>* reply = nullptr) {
    plat::Identity::ThreadScope scope(caller);
    BYTE out[64] = {};
    DWORD needed = 0, status = 0;
    std::vector<BYTE> input = record;
    EXPECT_TRUE(XcvDataW(m_hXcv, u"xregistry", input.data(), DWORD(input.size()), out, sizeof(out), &needed, &status));
    if (reply != nullptr) reply->assign(out, out + std::min<DWORD>(needed, sizeof(out)));
    return status;
  }
  // The broker's answer to "isready", asked as the user.
  DWORD IsReady() {
    plat::Identity::ThreadScope asUser(m_oUser);
    DWORD needed = 0, status = 7;
    EXPECT_TRUE(XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status));
    return status;
  }
  // The process of the root's broker, from its end of a connection of our
  // own (0 while none listens).
  static pid_t BrokerProcess() {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    ucred peer{};
    socklen_t cb = sizeof(peer);
    if (plat::ConnectUnixSocket(fd, plat::PortMonitorBrokerServer::SocketPath()) != 0 ||
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &cb) != 0)
      peer.pid = 0;
    close(fd);
    return peer.pid;
  }
  HANDLE m_hXcv = nullptr;
};

// A broker still ending holds the root's lock for a while: the next one
// waits for it instead of leaving its starter with nobody to answer.
TEST_F(PortMonitorBrokerProcessTest, ABrokerThatFindsTheRootLockedWaitsForItAndServes) {
  const std::string kLock = plat::PortMonitorBrokerServer::SocketPath() + ".lock";
  const int lock = open(kLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  std::thread ending([lock] {
    usleep(300000);
    close(lock);
  });
  plat::Identity::ThreadScope asUser(m_oUser);
  DWORD needed = 0, status = 7;
  EXPECT_TRUE(XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status));
  EXPECT_EQ(status, 0u);
  ending.join();
}

// The machine's hive that the broker opens as it starts may be held by
// another process for a while: the broker greets and answers meanwhile
// whatever needs no hive, and the hive's requests once it is free.
TEST_F(PortMonitorBrokerProcessTest, ABrokerWhoseHiveIsHeldAsItStartsServesMeanwhile) {
  // A hive not yet set up, whose writer holds it: the broker's set-up waits.
  std::filesystem::create_directories(m_root + "/registry");
  sqlite3* pDb = nullptr;
  ASSERT_EQ(sqlite3_open((m_root + "/registry/machine.db").c_str(), &pDb), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(pDb, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(IsReady(), 0u);
  EXPECT_EQ(IsReady(), 0u);
  sqlite3_exec(pDb, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(pDb);
  Record create;
  create.hive = 2;
  create.function = 1;
  create.access = 0x20006;
  create.subKey = u"Held";
  create.sid = m_oUser.Sid();
  EXPECT_EQ(Xcv(create.Build(), m_oUser), 0u);
  EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" + m_oUser.Sid() + u"\\Held"));
}

// A broker that ends under its connection is followed by the next one: the
// exchange after its end is answered, not refused.
TEST_F(PortMonitorBrokerProcessTest, TheBrokerThatEndedIsFollowedByTheNext) {
  ASSERT_EQ(IsReady(), 0u);
  const pid_t kBroker = BrokerProcess();
  ASSERT_GT(kBroker, 0);
  ASSERT_EQ(kill(kBroker, SIGKILL), 0);
  EXPECT_EQ(IsReady(), 0u);
  EXPECT_EQ(IsReady(), 0u);
}

// A root deeper than a socket address holds: the broker starts there, its
// socket and key keep their owner and modes, and a caller's key is written
// and read through it.
class PortMonitorBrokerDeepRootTest : public PortMonitorBrokerProcessTest {
 protected:
  void SetUp() override {
    m_strBelow = std::string(60, 'd') + "/" + std::string(60, 'e');
    PortMonitorBrokerProcessTest::SetUp();
  }
};

TEST_F(PortMonitorBrokerDeepRootTest, TheBrokerServesBelowARootTooDeepForASocketAddress) {
  const std::string socketPath = plat::PortMonitorBrokerServer::SocketPath();
  ASSERT_GT(socketPath.size(), 108u);
  std::vector<BYTE> reply;
  ASSERT_EQ(Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser, &reply), 0u);
  EXPECT_EQ(Xcv(SetLong(Handle(reply)).Build(), m_oUser), 0u);
  EXPECT_TRUE(Exists(HKEY_USERS, m_oUser.Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\K"));
  EXPECT_GT(BrokerProcess(), 0);
  struct stat st {};
  ASSERT_EQ(lstat(socketPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, geteuid());
  plat::Identity::ThreadScope asUser(m_oUser);
  EXPECT_TRUE(plat::PortMonitorBrokerServer::ReadKey().empty());
}

// This process's standard error, where a broker that cannot start says
// why, taken into a file while this lives (or until Said).
class SaidIntoFile {
 public:
  explicit SaidIntoFile(std::string strFile) : m_strFile(std::move(strFile)) {
    fflush(stderr);
    m_fdSaved = dup(STDERR_FILENO);
    const int kfd = open(m_strFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (kfd >= 0) {
      dup2(kfd, STDERR_FILENO);
      close(kfd);
    }
  }
  ~SaidIntoFile() { Restore(); }
  SaidIntoFile(const SaidIntoFile&) = delete;
  SaidIntoFile& operator=(const SaidIntoFile&) = delete;
  // What was said so far; with fEnd standard error is this process's own again.
  std::string Said(bool fEnd = true) {
    if (fEnd) Restore();
    std::ifstream oIn(m_strFile);
    return std::string((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
  }

 private:
  void Restore() {
    if (m_fdSaved < 0) return;
    fflush(stderr);
    dup2(m_fdSaved, STDERR_FILENO);
    close(std::exchange(m_fdSaved, -1));
  }
  std::string m_strFile;
  int m_fdSaved = -1;
};

// The brokers this process started that are still running.
std::vector<pid_t> StartedBrokers() {
  std::vector<pid_t> v;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream in(entry.path() / "stat");
    std::string strPid, strName, strState;
    long lParent = 0;
    if (!(in >> strPid >> strName >> strState >> lParent)) continue;
    if (lParent == getpid() && strName == "(portkeepd)" && strState != "Z") v.push_back(pid_t(std::stol(strPid)));
  }
  return v;
}

// The statuses of two "isready" requests to the broker's monitor as the
// account, kAbsent for one the channel did not carry.
std::vector<DWORD> AskIsReadyTwice(const plat::Identity& krAccount) {
  std::u16string strName = std::u16string(u",XcvMonitor ") + plat::PortMonitorBroker::MonitorName();
  HANDLE hXcv = nullptr;
  std::vector<DWORD> vStatus;
  if (OpenPrinterW(strName.data(), &hXcv, nullptr)) {
    plat::Identity::ThreadScope asAccount(krAccount);
    for (int i = 0; i < 2; ++i) {
      DWORD dwNeeded = 0, dwStatus = 7;
      if (!XcvDataW(hXcv, u"isready", nullptr, 0, nullptr, 0, &dwNeeded, &dwStatus)) dwStatus = kAbsent;
      vStatus.push_back(dwStatus);
    }
    ClosePrinter(hXcv);
  }
  return vStatus;
}

// A broker started ahead is the one the next exchange waits for, even when
// it asks before that broker listens: no second one is started.
TEST_F(PortMonitorBrokerProcessTest, ABrokerStartedAheadServesTheNextExchange) {
  ASSERT_EQ(BrokerProcess(), 0);
  plat::PortMonitorBroker::StartAhead();
  const std::vector<pid_t> kvAhead = StartedBrokers();
  ASSERT_EQ(kvAhead.size(), 1u);
  plat::Identity::ThreadScope asUser(m_oUser);
  DWORD needed = 0, status = 7;
  EXPECT_TRUE(XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(BrokerProcess(), kvAhead[0]);
  // One that listens is asked: nothing more starts.
  plat::PortMonitorBroker::StartAhead();
  EXPECT_EQ(StartedBrokers(), kvAhead);
}

// The connection follows the root: an exchange after the root changed goes
// to the new root's broker, and the one after it on the old root again to
// that root's, never over the connection of the other.
TEST_F(PortMonitorBrokerProcessTest, AnExchangeAfterTheRootChangedGoesToThatRootsBroker) {
  ASSERT_EQ(IsReady(), 0u);
  ASSERT_EQ(IsReady(), 0u);
  const pid_t kFirst = BrokerProcess();
  ASSERT_GT(kFirst, 0);
  const std::string kOther = m_base + "/other-root";
  std::filesystem::create_directories(kOther);
  plat::PlatformRoot::Set(kOther);
  EXPECT_EQ(BrokerProcess(), 0);
  EXPECT_EQ(IsReady(), 0u);
  const pid_t kSecond = BrokerProcess();
  EXPECT_GT(kSecond, 0);
  EXPECT_NE(kSecond, kFirst);
  plat::PlatformRoot::Set(m_root);
  EXPECT_EQ(IsReady(), 0u);
  EXPECT_GT(BrokerProcess(), 0);
  plat::PlatformRoot::Set(kOther);
  EXPECT_EQ(BrokerProcess(), 0) << "the other root's broker, started by this object, ended with its root";
  plat::PlatformRoot::Set(m_root);
}

// The broker serves every account: it takes nothing of its starter's but its
// root. Its environment is its own few variables (none of the starter's,
// which carried a library to preload), its standard streams go nowhere
// once it serves (its standard error into its own log), and it holds no other descriptor of its starter's.
TEST_F(PortMonitorBrokerProcessTest, ABrokerTakesNoneOfItsStartersEnvironmentOrDescriptors) {
  const char* kpszPreload = std::getenv("LD_PRELOAD");
  const std::string kstrPreload = kpszPreload != nullptr ? kpszPreload : "";
  setenv("ORDAN_TEST_STARTERS_OWN", "hers", 1);
  setenv("LD_PRELOAD", "/nonexistent/libhers.so", 1);
  const int kfdInherited = open("/dev/zero", O_RDONLY);  // no O_CLOEXEC: a child would keep it
  ASSERT_GE(kfdInherited, 0);
  plat::Identity::ThreadScope asUser(m_oUser);
  DWORD needed = 0, status = 7;
  EXPECT_TRUE(XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status));
  close(kfdInherited);
  unsetenv("ORDAN_TEST_STARTERS_OWN");
  if (kstrPreload.empty()) unsetenv("LD_PRELOAD");
  else setenv("LD_PRELOAD", kstrPreload.c_str(), 1);
  EXPECT_EQ(status, 0u);
  const pid_t kBroker = BrokerProcess();
  ASSERT_GT(kBroker, 0);
  const std::string kstrProc = "/proc/" + std::to_string(kBroker);
  std::ifstream oEnvironment(kstrProc + "/environ", std::ios::binary);
  std::vector<std::string> vEntries;
  for (std::string str; std::getline(oEnvironment, str, '\0');) vEntries.push_back(str);
  // The broker keeps its memory from other processes of the account; only
  // an account that may trace any process reads it.
  if (vEntries.empty()) GTEST_SKIP() << "this account may not read the broker's environment";
  std::sort(vEntries.begin(), vEntries.end());
  std::vector<std::string> vExpected = {"LANG=C.UTF-8", "ORDAN_PLATFORM_ROOT=" + plat::PlatformRoot::Get(),
                                        "PATH=/usr/bin:/bin"};
  if (plat::PortMonitorBrokerServer::kfSanitized)
    for (const char* kpszName : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"})
      if (const char* kpszValue = std::getenv(kpszName); kpszValue != nullptr)
        vExpected.push_back(std::string(kpszName) + "=" + kpszValue);
  std::sort(vExpected.begin(), vExpected.end());
  EXPECT_EQ(vEntries, vExpected);
  for (int fd = 0; fd < 3; ++fd) {
    SCOPED_TRACE(fd);
    std::error_code ec;
    const std::string kstrTarget = std::filesystem::read_symlink(kstrProc + "/fd/" + std::to_string(fd), ec).string();
    // A sanitizer's build keeps its standard error for the sanitizer's report.
    if (fd == 2 && plat::PortMonitorBrokerServer::kfSanitized) continue;
    EXPECT_EQ(kstrTarget, "/dev/null");
  }
  std::error_code ec;
  for (const auto& krEntry : std::filesystem::directory_iterator(kstrProc + "/fd", ec))
    EXPECT_NE(std::filesystem::read_symlink(krEntry.path(), ec).string(), "/dev/zero") << krEntry.path();
}

// A key handle belongs to the identity that opened it on its connection:
// another identity, or the same one from another process, is refused; the
// handles of a process close when its connection goes.
TEST_F(PortMonitorBrokerProcessTest, HandlesBelongToTheirCallerAndCloseWhenItGoes) {
  std::vector<BYTE> reply;
  ASSERT_EQ(Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser, &reply), 0u);
  const uint64_t handle = Handle(reply);
  EXPECT_EQ(Xcv(SetLong(handle).Build(), m_oUser), 0u);
  EXPECT_EQ(Xcv(SetLong(handle).Build(), m_oOther), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another process of the same user: the parent's handle is not its own.
    close(pipeFds[0]);
    int code = Xcv(SetLong(handle).Build(), m_oUser) == ERROR_ACCESS_DENIED ? 0 : 1;
    std::vector<BYTE> own;
    if (Xcv(CreateFor(m_oUser, u"Child").Build(), m_oUser, &own) != 0 || own.size() != 8) code |= 2;
    if (write(pipeFds[1], own.data(), own.size()) != 8) code |= 4;
    _exit(code);
  }
  close(pipeFds[1]);
  BYTE childHandle[8] = {};
  EXPECT_EQ(read(pipeFds[0], childHandle, 8), 8);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Once the child's connection is gone its handle is unknown (87), no
  // longer someone else's (5); the broker notices the end on its own thread.
  const uint64_t gone = Handle(std::vector<BYTE>(childHandle, childHandle + 8));
  DWORD answer = ERROR_ACCESS_DENIED;
  ordantest::WaitForWork([&] { return (answer = Xcv(SetLong(gone).Build(), m_oUser)) != ERROR_ACCESS_DENIED; });
  EXPECT_EQ(answer, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Xcv(SetLong(handle).Build(), m_oUser), 0u);
}

// The broker writes with the spooler's account: a key that only the local
// system account may change is written for an administrator through the
// broker, never directly; the record's SID never makes another caller.
TEST_F(PortMonitorBrokerProcessTest, TheBrokerActsAsTheSpoolerForTheCallerTheChannelNames) {
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::u16string name;
    ASSERT_TRUE(plat::KeySecurityObjectName(key, name));
    RegCloseKey(key);
    plat::ObjectSecurity systemOnly;
    systemOnly.dacl = {{0, 0x3, 0xF003F, u"S-1-5-18"}};
    ASSERT_TRUE(plat::PlatformSecurity::Write(name, systemOnly));
  }
  Record set;
  set.hive = 4;
  set.function = 15;
  set.access = 0x20006;
  set.subKey = u"Sys";
  set.valueName = u"N";
  set.data = {1, 0, 0, 0};
  EXPECT_EQ(Xcv(set.Build(), m_oUser), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\Sys"));
  EXPECT_EQ(Xcv(set.Build(), m_oAdmin), 0u);
  EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\Sys"));
  {
    plat::Identity::ThreadScope asAdmin(m_oAdmin);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\Sys", 0, KEY_WRITE, &key),
              ERROR_ACCESS_DENIED);
  }
  // A record that names the administrator does not make the user one.
  Record other = CreateFor(m_oAdmin, u"Taken");
  EXPECT_EQ(Xcv(other.Build(), m_oUser), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(Exists(HKEY_USERS, m_oAdmin.Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\Taken"));
  // Every request reaches the same broker: isready answers 0.
  plat::Identity::ThreadScope asUser(m_oUser);
  DWORD needed = 0, status = 7;
  EXPECT_TRUE(XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status));
  EXPECT_EQ(status, 0u);
}

// A job that starts right after another reaches the broker of the first
// one's spooler, which ends with that spooler: what it asked before, and
// what it asks after the spooler has gone, is answered all the same (a lost
// answer read as a stored value that is not there). Both jobs are processes
// of their own, as two print jobs are.
TEST_F(PortMonitorBrokerProcessTest, ABrokerWhoseSpoolerWentAnswersThoseConnectedToTheEnd) {
  const auto isReady = [this]() {
    plat::Identity::ThreadScope asUser(m_oUser);
    DWORD needed = 0, status = 7;
    return XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status) && status == 0;
  };
  const auto fork2 = [](const std::function<int(int, int)>& body, pid_t& rPid, int& rToChild, int& rFromChild) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) return false;
    rPid = fork();
    if (rPid < 0) return false;
    if (rPid == 0) {
      close(down[1]);
      close(up[0]);
      _exit(body(down[0], up[1]));
    }
    close(down[0]);
    close(up[1]);
    rToChild = down[1];
    rFromChild = up[0];
    return true;
  };
  // Tells the parent it has asked once, then waits for the word.
  const auto askAndWait = [&](int fromParent, int toParent) {
    const char kcOk = isReady() ? 'y' : 'n';
    char c = 0;
    return (write(toParent, &kcOk, 1) == 1 && read(fromParent, &c, 1) == 1 && kcOk == 'y') ? 0 : 1;
  };
  pid_t first = 0, second = 0;
  int toFirst = -1, fromFirst = -1, toSecond = -1, fromSecond = -1;
  // The first job: its spooler starts the broker, then ends without stopping it.
  ASSERT_TRUE(fork2(askAndWait, first, toFirst, fromFirst));
  char c = 0;
  ASSERT_EQ(read(fromFirst, &c, 1), 1);
  ASSERT_EQ(c, 'y');
  // The second job reaches that broker, and asks again once the first has gone.
  ASSERT_TRUE(fork2(
      [&](int fromParent, int toParent) { return askAndWait(fromParent, toParent) | (isReady() ? 0 : 2); }, second,
      toSecond, fromSecond));
  ASSERT_EQ(read(fromSecond, &c, 1), 1);
  EXPECT_EQ(c, 'y');
  // The broker both asked, which ends once it has seen the first job gone.
  const pid_t kBroker = BrokerProcess();
  ASSERT_NE(kBroker, 0);
  ASSERT_EQ(write(toFirst, "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(ordantest::WaitForWork([kBroker] { return progargs::ProcessEnded(kBroker); }))
      << "the broker did not end after its spooler";
  ASSERT_EQ(write(toSecond, "x", 1), 1);
  ASSERT_EQ(waitpid(second, &status, 0), second);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {toFirst, fromFirst, toSecond, fromSecond}) close(fd);
}

// A broker its starter lets outlive it serves the root's next jobs once
// that one has ended, and ends by itself: once nobody has come for the time
// it was given, as its key goes (its root being removed: it writes nothing
// into it), or, stopped with nobody left to end it, by the next job that
// finds it silent, which the next broker then serves.
TEST_F(PortMonitorBrokerProcessTest, ABrokerLetOutliveItsJobServesTheNextAndEndsByItself) {
  if (plat::PortMonitorBrokerServer::kfSanitized)
    GTEST_SKIP() << "a sanitizer's build keeps its brokers' reports: they end with their starters";
  const auto isReady = [this]() {
    plat::Identity::ThreadScope asUser(m_oUser);
    DWORD needed = 0, status = 7;
    return XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status) && status == 0;
  };
  // A job of its own process starts the broker, is served, and ends as a
  // program does (its handler's client ending with it).
  const auto lingeringBroker = [&]() -> pid_t {
    const pid_t kJob = fork();
    if (kJob < 0) return 0;
    if (kJob == 0) {
      plat::PortMonitorBrokerClient::LetBrokersOutliveTheProcess(1);
      const bool kfServed = isReady();
      plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
      _exit(kfServed ? 0 : 1);
    }
    int status = 0;
    if (waitpid(kJob, &status, 0) != kJob || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return BrokerProcess();
  };
  const auto restart = [this]() {
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    plat::PortMonitorBroker::Install();
  };
  const pid_t kFirst = lingeringBroker();
  ASSERT_GT(kFirst, 0) << "no broker serves after the job that started it";
  {
    const std::vector<std::string> kvArgs = progargs::ProcessArguments(kFirst);
    const auto kiLinger = std::find(kvArgs.begin(), kvArgs.end(), "--linger");
    EXPECT_TRUE(kiLinger != kvArgs.end() && kiLinger + 1 != kvArgs.end() && kiLinger[1] == "1");
  }
  EXPECT_TRUE(isReady());
  EXPECT_EQ(BrokerProcess(), kFirst) << "the next job started a broker of its own";
  // This process's connection goes: idle, the broker ends in about a second.
  restart();
  EXPECT_TRUE(ordantest::WaitForWork([kFirst] { return progargs::ProcessEnded(kFirst); }))
      << "an idle broker lingered on";
  EXPECT_FALSE(std::filesystem::exists(plat::PortMonitorBrokerServer::SocketPath()));

  const pid_t kSecond = lingeringBroker();
  ASSERT_GT(kSecond, 0);
  ASSERT_EQ(unlink(plat::PortMonitorBrokerServer::KeyPath().c_str()), 0);
  EXPECT_TRUE(ordantest::WaitForWork([kSecond] { return progargs::ProcessEnded(kSecond); }))
      << "a broker whose key went lingered on";
  EXPECT_FALSE(std::filesystem::exists(plat::PortMonitorBrokerServer::KeyPath())) << "the broker wrote its key again";

  const pid_t kThird = lingeringBroker();
  ASSERT_GT(kThird, 0);
  ASSERT_EQ(kill(kThird, SIGSTOP), 0);
  plat::PortMonitorBrokerClient::LimitWaitsForTesting(1);
  EXPECT_TRUE(isReady()) << "a stopped broker left alone refused the next job";
  plat::PortMonitorBrokerClient::LimitWaitsForTesting(0);
  EXPECT_TRUE(progargs::ProcessEnded(kThird));
  const pid_t kNext = BrokerProcess();
  EXPECT_NE(kNext, 0);
  EXPECT_NE(kNext, kThird);
}

// A job whose broker is stopped (SIGSTOP) or hung ends: every wait on the
// broker has a bound. Its own broker stopped under a request is ended and
// the request answered by the next; its own broker stopped as the job ends
// is ended all the same; its own broker hung on a store another process
// holds, which does not end when asked, is killed, and so is the next:
// the request is answered 1722. Another job's broker stopped is answered
// 1722 once a wait has run out, and asked no more. Each job is a process of
// its own, which a wait without end would keep: one that has not ended
// within a minute fails its case (a job waited for ever on the broker's
// answer, and at its end on the broker's).
TEST_F(PortMonitorBrokerProcessTest, AJobWhoseBrokerIsStoppedEnds) {
  // Each wait a second, for this test only.
  struct ShortWaits {
    ShortWaits() { plat::PortMonitorBrokerClient::LimitWaitsForTesting(1); }
    ~ShortWaits() { plat::PortMonitorBrokerClient::LimitWaitsForTesting(0); }
  } const kShortWaits;
  const auto isReady = [this] {
    plat::Identity::ThreadScope asUser(m_oUser);
    DWORD needed = 0, status = 7;
    return XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status) ? status : DWORD(0xFFFFFFFF);
  };
  const auto gone = [](pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; };
  // SIGSTOP, and its effect: every thread of the process is stopped (one
  // still running would answer a request that came meanwhile).
  const auto stop = [](pid_t pid) {
    if (kill(pid, SIGSTOP) != 0) return false;
    const std::string kstrTasks = "/proc/" + std::to_string(pid) + "/task";
    return ordantest::WaitForWork([&] {
      bool fAll = true;
      std::error_code ec;
      for (const auto& krTask : std::filesystem::directory_iterator(kstrTasks, ec)) {
        std::ifstream in(krTask.path() / "stat");
        const std::string kstrStat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t kState = kstrStat.rfind(") ");
        fAll = fAll && kState != std::string::npos && kstrStat.compare(kState + 2, 1, "T") == 0;
      }
      return fAll && !ec;
    });
  };
  enum class Stopped { kOwnUnderARequest, kOwnAtTheEnd, kOwnHungOnTheStore, kAnothersBeforeAsking, kAnothersAfterGreeting };
  const struct Case {
    const char* pszName;
    Stopped eStopped;
  } kaCases[] = {
      {"its own broker, stopped under a request", Stopped::kOwnUnderARequest},
      {"its own broker, stopped as the job ends", Stopped::kOwnAtTheEnd},
      {"its own broker, hung on a store another process holds", Stopped::kOwnHungOnTheStore},
      {"another job's broker, stopped before the job asks", Stopped::kAnothersBeforeAsking},
      {"another job's broker, stopped after the job's greeting", Stopped::kAnothersAfterGreeting},
  };
  for (const Case& kc : kaCases) {
    SCOPED_TRACE(kc.pszName);
    const bool kfOwn = kc.eStopped == Stopped::kOwnUnderARequest || kc.eStopped == Stopped::kOwnAtTheEnd;
    const bool kfHung = kc.eStopped == Stopped::kOwnHungOnTheStore;
    // Another job's broker: this process's, started by its own request.
    pid_t anothers = 0;
    if (!kfOwn && !kfHung) {
      ASSERT_EQ(isReady(), 0u);
      anothers = BrokerProcess();
      ASSERT_GT(anothers, 0);
      if (kc.eStopped == Stopped::kAnothersBeforeAsking) ASSERT_TRUE(stop(anothers));
    }
    int up[2], down[2];
    ASSERT_EQ(pipe(up), 0);
    ASSERT_EQ(pipe(down), 0);
    const pid_t job = fork();
    ASSERT_GE(job, 0);
    if (job == 0) {
      close(up[0]);
      close(down[1]);
      // Exit 0 when every answer is the case's; the job's own broker is told
      // to the test, which ends one left behind.
      int code = 0;
      if (kfHung) {
        // The user's hive exists; then another process holds it.
        char c = 0;
        if (Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser) != 0 || write(up[1], "g", 1) != 1 ||
            read(down[0], &c, 1) != 1)
          _exit(13);
        if (Xcv(CreateFor(m_oUser, u"Held").Build(), m_oUser) != 1722u) code |= 1;
        if (!StartedBrokers().empty()) code |= 2;
        plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
        _exit(code);
      }
      if (kfOwn) {
        if (isReady() != 0) _exit(10);
        const pid_t own = BrokerProcess();
        if (own <= 0 || write(up[1], &own, sizeof own) != ssize_t(sizeof own) || !stop(own)) _exit(11);
        if (kc.eStopped == Stopped::kOwnUnderARequest) {
          if (isReady() != 0) code |= 1;
          if (!gone(own)) code |= 2;
          if (BrokerProcess() == own) code |= 4;
        }
        // The job's end, as its process's exit ends its client.
        plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
        if (!gone(own)) code |= 8;
        _exit(code);
      }
      if (kc.eStopped == Stopped::kAnothersAfterGreeting) {
        char c = 0;
        if (isReady() != 0 || write(up[1], "g", 1) != 1 || read(down[0], &c, 1) != 1) _exit(12);
      }
      if (isReady() != 1722u) code |= 1;
      if (isReady() != 1722u) code |= 2;  // asked no more, answered all the same
      plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
      _exit(code);
    }
    close(up[1]);
    close(down[0]);
    pid_t own = 0;
    if (kfOwn) EXPECT_EQ(read(up[0], &own, sizeof own), ssize_t(sizeof own));
    if (kc.eStopped == Stopped::kAnothersAfterGreeting) {
      char c = 0;
      EXPECT_EQ(read(up[0], &c, 1), 1);
      EXPECT_TRUE(stop(anothers));
      EXPECT_EQ(write(down[1], "x", 1), 1);
    }
    // The user hives held by a write of this process's own.
    std::vector<sqlite3*> vHeld;
    if (kfHung) {
      char c = 0;
      EXPECT_EQ(read(up[0], &c, 1), 1);
      std::error_code ec;
      for (const auto& krEntry : std::filesystem::directory_iterator(m_root + "/registry/users", ec)) {
        if (krEntry.path().extension() != ".db") continue;
        sqlite3* pDb = nullptr;
        if (sqlite3_open(krEntry.path().c_str(), &pDb) == SQLITE_OK &&
            sqlite3_exec(pDb, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK)
          vHeld.push_back(pDb);
        else
          sqlite3_close(pDb);
      }
      EXPECT_FALSE(vHeld.empty());
      EXPECT_EQ(write(down[1], "x", 1), 1);
    }
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 6000 && (ended = waitpid(job, &status, WNOHANG)) == 0; ++i) usleep(10000);
    if (ended == 0) {
      kill(job, SIGKILL);
      waitpid(job, &status, 0);
    }
    EXPECT_EQ(ended, job) << "the job did not end";
    EXPECT_TRUE(ended == job && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    if (own > 0 && !gone(own)) {
      ADD_FAILURE() << "the job left its stopped broker behind";
      kill(own, SIGKILL);
    }
    if (anothers > 0) EXPECT_EQ(kill(anothers, SIGCONT), 0);
    for (sqlite3* pDb : vHeld) {
      sqlite3_exec(pDb, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(pDb);
    }
    close(up[0]);
    close(down[1]);
  }
  // The other job's broker, running again, still serves its own.
  EXPECT_EQ(isReady(), 0u);
}

// A process that writes to the broker's socket itself, naming whom it likes,
// proves nobody: the frame is answered 5, nothing is deleted, and the broker
// notes the claim. Only the spooler's account reads the key that proves a
// caller, and a proof is good for the caller it was made for alone.
TEST_F(PortMonitorBrokerProcessTest, AFrameThatClaimsACallerItCannotProveIsRefused) {
  const std::u16string kLowRights = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\";
  for (const plat::Identity* who : {&m_oUser, &m_oOther}) {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kLowRights + who->Sid()).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  {
    // The spooler's channel starts the broker.
    plat::Identity::ThreadScope asUser(m_oUser);
    DWORD needed = 0, status = 7;
    ASSERT_TRUE(XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status));
    ASSERT_EQ(status, 0u);
  }
  {
    plat::Identity::ThreadScope asUser(m_oUser);
    EXPECT_TRUE(plat::PortMonitorBrokerServer::ReadKey().empty());
  }
  std::vector<BYTE> key;
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    key = plat::PortMonitorBrokerServer::ReadKey();
  }
  ASSERT_EQ(key.size(), plat::PortMonitorBrokerFrame::kcbKey);
  using Frame = plat::PortMonitorBrokerFrame;
  const auto connectTo = [](int& rfd) {
    rfd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(rfd, 0);
    ASSERT_EQ(plat::ConnectUnixSocket(rfd, plat::PortMonitorBrokerServer::SocketPath()), 0);
  };
  int fd = -1, other = -1;
  connectTo(fd);
  connectTo(other);
  Frame::Session session, otherSession;
  ASSERT_TRUE(Frame::Greet(fd, key, session));
  ASSERT_TRUE(Frame::Greet(other, key, otherSession));
  const auto exchange = [&session, fd](const Frame::Request& request) {
    std::vector<BYTE> body;
    Frame::Reply reply;
    ++session.next;
    if (!Frame::Send(fd, Frame::EncodeRequest(request)) || !Frame::Receive(fd, false, body) ||
        !Frame::DecodeReply(body.data(), body.size(), reply))
      return DWORD(0xFFFFFFFFu);
    return reply.status;
  };
  Frame::Request attack;
  attack.caller = plat::Identity::LocalSystem();
  attack.command = u"XRemoveLRS";
  attack.input = {1, 2, 3};
  attack.cbOutput = 4;
  const std::vector<BYTE> kGuessed(Frame::kcbKey, 0);
  // Each proof is made for the frame's turn on the connection; what differs
  // is said.
  const auto changed = [&](const std::function<void(Frame::Request&)>& change) {
    Frame::Request proved = attack;
    change(proved);
    return Frame::RequestProof(key, session, proved);
  };
  const struct {
    const char* what;
    std::function<std::vector<BYTE>()> proof;
  } kaClaims[] = {
      {"no proof", [] { return std::vector<BYTE>(); }},
      {"a proof under a guessed key", [&] { return Frame::RequestProof(kGuessed, session, attack); }},
      {"the proof of another caller", [&] { return changed([&](Frame::Request& r) { r.caller = m_oUser; }); }},
      {"the proof of another command", [&] { return changed([](Frame::Request& r) { r.command = u"isready"; }); }},
      {"the proof of other input", [&] { return changed([](Frame::Request& r) { r.input = {1, 2, 4}; }); }},
      {"the proof of another output size", [&] { return changed([](Frame::Request& r) { r.cbOutput = 8; }); }},
      {"a proof made for another connection",
       [&] {
         Frame::Session taken = otherSession;
         taken.next = session.next;
         return Frame::RequestProof(key, taken, attack);
       }},
      {"the proof of this connection's earlier request",
       [&] {
         Frame::Session earlier = session;
         --earlier.next;
         return Frame::RequestProof(key, earlier, attack);
       }},
  };
  for (const auto& claim : kaClaims) {
    SCOPED_TRACE(claim.what);
    attack.proof = claim.proof();
    EXPECT_EQ(exchange(attack), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, kLowRights + m_oUser.Sid()));
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, kLowRights + m_oOther.Sid()));
  }
  std::ifstream log(plat::PortMonitorBrokerServer::LogPath());
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("claims S-1-5-18"), std::string::npos) << logged;
  EXPECT_NE(logged.find("XRemoveLRS"), std::string::npos) << logged;
  // The same frame with its own proof is what the spooler sends.
  attack.proof = Frame::RequestProof(key, session, attack);
  EXPECT_EQ(exchange(attack), 0u);
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, kLowRights + m_oUser.Sid()));
  close(fd);
  close(other);
}

// The broker's own state is the local system account's: a plain user reads
// neither its key nor a key file still being made, and a key deleted and
// another laid in its place is written again, so new channels still reach
// the broker. A connection held when the socket path became another's is
// answered no more: what it carried could be replayed.
TEST_F(PortMonitorBrokerProcessTest, TheBrokersKeyAndSocketStayTheBrokers) {
  using Frame = plat::PortMonitorBrokerFrame;
  {
    plat::Identity::ThreadScope asUser(m_oUser);
    DWORD needed = 0, status = 7;
    ASSERT_TRUE(XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status));
    ASSERT_EQ(status, 0u);
  }
  std::vector<BYTE> key;
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    key = plat::PortMonitorBrokerServer::ReadKey();
  }
  ASSERT_EQ(key.size(), Frame::kcbKey);
  const std::string keyPath = plat::PortMonitorBrokerServer::KeyPath();
  std::ofstream(keyPath + ".new") << std::string(Frame::kcbKey, 'k');
  for (const std::string& path : {keyPath, keyPath + ".new", plat::PortMonitorBrokerServer::LogPath()}) {
    SCOPED_TRACE(path);
    plat::Identity::ThreadScope asUser(m_oUser);
    HANDLE h = CreateFileW(plat::ToWindowsPath(path).c_str(), GENERIC_READ, 7, nullptr, OPEN_ALWAYS, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  // A key laid in the broker's place (past the file calls) is put right.
  ASSERT_EQ(unlink(keyPath.c_str()), 0);
  std::ofstream(keyPath) << std::string(Frame::kcbKey, 'p');
  std::vector<BYTE> now;
  ordantest::WaitForWork([&] {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    return (now = plat::PortMonitorBrokerServer::ReadKey()) == key;
  });
  EXPECT_EQ(now, key);
  {
    plat::Identity::ThreadScope asUser(m_oUser);
    DWORD needed = 0, status = 7;
    ASSERT_TRUE(XcvDataW(m_hXcv, u"isready", nullptr, 0, nullptr, 0, &needed, &status));
    EXPECT_EQ(status, 0u);
  }
  // A connection held while the socket is taken.
  const std::string socketPath = plat::PortMonitorBrokerServer::SocketPath();
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  Frame::Session session;
  ASSERT_TRUE(Frame::Greet(fd, key, session));
  Frame::Request request;
  request.caller = m_oUser;
  request.command = u"isready";
  request.proof = Frame::RequestProof(key, session, request);
  ++session.next;
  std::vector<BYTE> body;
  ASSERT_TRUE(Frame::Send(fd, Frame::EncodeRequest(request)));
  ASSERT_TRUE(Frame::Receive(fd, false, body));
  ASSERT_EQ(unlink(socketPath.c_str()), 0);
  const int taker = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(bind(taker, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  request.proof = Frame::RequestProof(key, session, request);
  Frame::Send(fd, Frame::EncodeRequest(request));
  EXPECT_FALSE(Frame::Receive(fd, false, body));
  close(fd);
  close(taker);
  unlink(socketPath.c_str());
}

// The broker's memory holds its key: another process of the account, even
// one of the same user and the same rights, does not open it.
TEST_F(PortMonitorBrokerProcessTest, TheBrokersMemoryIsClosedToOtherProcessesOfTheAccount) {
  int fdOpened = -1;
  pid_t broker = 0;
  // A thread of its own gives up the right to trace any process (root's,
  // which every other account lacks), for itself and the broker it starts.
  std::thread oPlain([&] {
    if (geteuid() == 0) {
      __user_cap_header_struct oHeader{_LINUX_CAPABILITY_VERSION_3, 0};
      __user_cap_data_struct aoData[2] = {};
      const unsigned kuBit = 1u << (CAP_SYS_PTRACE % 32);
      if (prctl(PR_CAPBSET_DROP, CAP_SYS_PTRACE, 0, 0, 0) != 0 || syscall(SYS_capget, &oHeader, aoData) != 0) return;
      aoData[CAP_SYS_PTRACE / 32].effective &= ~kuBit;
      aoData[CAP_SYS_PTRACE / 32].permitted &= ~kuBit;
      aoData[CAP_SYS_PTRACE / 32].inheritable &= ~kuBit;
      if (syscall(SYS_capset, &oHeader, aoData) != 0) return;
    }
    if (Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser) != 0) return;
    broker = BrokerProcess();
    fdOpened = open(("/proc/" + std::to_string(broker) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  });
  oPlain.join();
  ASSERT_GT(broker, 0);
  EXPECT_LT(fdOpened, 0);
  if (fdOpened >= 0) close(fdOpened);
}

// A connection that proves nothing holds the broker little and not for
// long: of many greeted at once only the newest few stay, each ends once its
// limit passes without a proved request, and the spooler's channel is
// answered all the while.
TEST_F(PortMonitorBrokerProcessTest, ConnectionsThatProveNothingAreBoundedAndEnded) {
  using Frame = plat::PortMonitorBrokerFrame;
  ASSERT_EQ(Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser), 0u);
  std::vector<BYTE> key;
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    key = plat::PortMonitorBrokerServer::ReadKey();
  }
  ASSERT_EQ(key.size(), Frame::kcbKey);
  const auto kOpen = [](int fd) {
    pollfd oWaiting{fd, POLLIN | POLLRDHUP, 0};
    return poll(&oWaiting, 1, 0) == 0;
  };
  constexpr int kcConnections = 40;
  std::vector<int> vfd;
  for (int i = 0; i < kcConnections; ++i) {
    const int kfd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(kfd, 0);
    vfd.push_back(kfd);
    ASSERT_EQ(plat::ConnectUnixSocket(kfd, plat::PortMonitorBrokerServer::SocketPath()), 0);
    Frame::Session oSession;
    ASSERT_TRUE(Frame::Greet(kfd, key, oSession)) << i;
    // The head of a request as long as any may be, and none of its body.
    std::vector<BYTE> vHead = Frame::EncodeRequest(Frame::Request());
    vHead.resize(8);
    for (int k = 0; k < 4; ++k) vHead[4 + k] = BYTE(Frame::kMaxBody >> (8 * k));
    ASSERT_TRUE(Frame::Send(kfd, vHead));
  }
  const int kcOpen = int(std::count_if(vfd.begin(), vfd.end(), kOpen));
  EXPECT_LE(kcOpen, 16);
  EXPECT_TRUE(kOpen(vfd.back())) << "the newest was ended";
  EXPECT_EQ(Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser), 0u);
  // The newest, unproved, ends once its limit passes.
  pollfd oWaiting{vfd.back(), POLLIN | POLLRDHUP, 0};
  EXPECT_EQ(poll(&oWaiting, 1, 20000), 1);
  EXPECT_FALSE(kOpen(vfd.back()));
  for (const int kfd : vfd) close(kfd);
  EXPECT_EQ(Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser), 0u);
}

// A process's own connection to the root's broker, as its channel makes
// one: greeted under the broker's key, each request proved for its caller.
class RawChannel {
 public:
  explicit RawChannel(const std::vector<BYTE>& krKey) : m_key(krKey) {
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_fOpen = m_fd >= 0 && plat::ConnectUnixSocket(m_fd, plat::PortMonitorBrokerServer::SocketPath()) == 0 &&
              plat::PortMonitorBrokerFrame::Greet(m_fd, m_key, m_session);
  }
  ~RawChannel() {
    if (m_fd >= 0) close(m_fd);
  }
  RawChannel(const RawChannel&) = delete;
  RawChannel& operator=(const RawChannel&) = delete;
  // The status of one request, or kAbsent when the broker took no
  // connection or gave no answer; the output in *pvOutput.
  DWORD Ask(const plat::Identity& krWho, const std::u16string& krCommand, const std::vector<BYTE>& krInput = {},
            std::vector<BYTE>* pvOutput = nullptr) {
    using Frame = plat::PortMonitorBrokerFrame;
    if (!m_fOpen) return kAbsent;
    Frame::Request oRequest;
    oRequest.caller = krWho;
    oRequest.command = krCommand;
    oRequest.input = krInput;
    oRequest.cbOutput = pvOutput != nullptr ? 64 : 0;
    oRequest.proof = Frame::RequestProof(m_key, m_session, oRequest);
    ++m_session.next;
    std::vector<BYTE> vBody;
    Frame::Reply oReply;
    if (!Frame::Send(m_fd, Frame::EncodeRequest(oRequest)) || !Frame::Receive(m_fd, false, vBody) ||
        !Frame::DecodeReply(vBody.data(), vBody.size(), oReply))
      return kAbsent;
    if (pvOutput != nullptr) *pvOutput = oReply.output;
    return oReply.status;
  }
  // Whether the broker ends the connection within 10 s.
  bool Ended() const {
    pollfd oWaiting{m_fd, POLLIN | POLLRDHUP, 0};
    return poll(&oWaiting, 1, 10000) == 1;
  }

 private:
  std::vector<BYTE> m_key;
  plat::PortMonitorBrokerFrame::Session m_session;
  int m_fd = -1;
  bool m_fOpen = false;
};

std::vector<BYTE> BrokersKey() {
  plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
  return plat::PortMonitorBrokerServer::ReadKey();
}

// One account's processes take at most their share of the broker's
// connections: past it, the account's next one is answered that the broker
// is too busy, and a process of any other account (an administrator, another
// user, the spooler's own) is served at once, where every other account's
// call found no room and failed after ten seconds.
TEST_F(PortMonitorBrokerProcessTest, OneAccountsConnectionsLeaveRoomForEveryOtherAccount) {
  ASSERT_EQ(Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser), 0u);
  const std::vector<BYTE> kKey = BrokersKey();
  ASSERT_EQ(kKey.size(), plat::PortMonitorBrokerFrame::kcbKey);
  std::vector<std::unique_ptr<RawChannel>> vChannels;
  DWORD dwStatus = 0;
  size_t cServed = 0;
  for (; cServed < 256; ++cServed) {
    vChannels.push_back(std::make_unique<RawChannel>(kKey));
    if ((dwStatus = vChannels.back()->Ask(m_oUser, u"isready")) != 0) break;
  }
  EXPECT_EQ(dwStatus, DWORD(RPC_S_SERVER_TOO_BUSY)) << "after " << cServed << " of the user's connections";
  EXPECT_GE(cServed, 64u);
  EXPECT_TRUE(vChannels.back()->Ended()) << "the one refused stays";
  const std::pair<const char*, plat::Identity> kaOthers[] = {
      {"an administrator", m_oAdmin}, {"another user", m_oOther}, {"the spooler", plat::Identity::LocalSystem()}};
  for (const auto& [kpszWho, koWho] : kaOthers) {
    SCOPED_TRACE(kpszWho);
    EXPECT_EQ(RawChannel(kKey).Ask(koWho, u"isready"), 0u);
  }
  // The user's own channel, held from before, is served all the while.
  EXPECT_EQ(Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser), 0u);
}

// The process that started the broker ends it before it ends itself, and
// waits: the broker ends a connection that waits for nothing at once, and
// answers one that holds its keys until it closes them; then it has exited.
// It was killed at once, and a job's key held by another process was lost
// under it.
TEST_F(PortMonitorBrokerProcessTest, ABrokerAskedToEndServesTheKeysHeldAndThenExits) {
  ASSERT_EQ(Xcv(CreateFor(m_oUser, u"K").Build(), m_oUser), 0u);
  ASSERT_EQ(StartedBrokers().size(), 1u);
  const std::vector<BYTE> kKey = BrokersKey();
  RawChannel oIdle(kKey), oHolding(kKey);
  ASSERT_EQ(oIdle.Ask(m_oOther, u"isready"), 0u);
  std::vector<BYTE> vReply;
  ASSERT_EQ(oHolding.Ask(m_oOther, u"xregistry", CreateFor(m_oOther, u"Held").Build(), &vReply), 0u);
  const uint64_t kHandle = Handle(vReply);
  // Removing the handler ends the client, as the process's exit does.
  std::thread oEnding([] { plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr); });
  EXPECT_TRUE(oIdle.Ended());
  EXPECT_EQ(oHolding.Ask(m_oOther, u"xregistry", SetLong(kHandle).Build()), 0u);
  Record close;
  close.handle = kHandle;
  close.function = 3;
  EXPECT_EQ(oHolding.Ask(m_oOther, u"xregistry", close.Build()), 0u);
  EXPECT_TRUE(oHolding.Ended());
  oEnding.join();
  EXPECT_TRUE(StartedBrokers().empty());
  EXPECT_TRUE(Exists(HKEY_USERS, m_oOther.Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\Held"));
}

// A broker whose folder's disk has little or no room left either serves or
// says in one line that it cannot start, and why; its channel then answers
// that the disk is full at once, starting no other broker, where it started
// one every millisecond for ten seconds, twice, and answered nothing more
// than that the broker was out of reach. One started ahead of any request
// says nothing (its starter may need none): the first request says why.
TEST_F(PortMonitorBrokerTest, ABrokerOnAFullDiskSaysSoOnceAndItsChannelAnswersAtOnce) {
  const std::string kstrSaid = m_base + "/said.txt";
  std::vector<std::pair<bool, size_t>> vCases;
  for (const bool kfAhead : {false, true})
    for (const size_t kcbLeft : {size_t(0), size_t(8) << 10, size_t(64) << 10, size_t(256) << 10})
      vCases.emplace_back(kfAhead, kcbLeft);
  for (const auto& [kfAhead, kcbLeft] : vCases) {
    SCOPED_TRACE(std::to_string(kcbLeft >> 10) + " KB left" + (kfAhead ? ", started ahead" : ""));
    // A root of its own each: what one root's broker met is not another's.
    const std::string kstrRoot =
        m_base + "/left-" + std::to_string(kcbLeft >> 10) + (kfAhead ? "-ahead" : "");
    plat::PlatformRoot::Set(kstrRoot);
    const std::string kstrFolder = kstrRoot + "/spooler";
    const ordantest::TestDisk koDisk = ordantest::TestDisk::Small(kstrFolder, 1 << 20);
    ASSERT_TRUE(koDisk.Made()) << koDisk.Why();
    koDisk.Fill(kcbLeft);
    // An injected disk reaches the broker, which starts with an environment
    // of its own, only through the variables the test hands on.
    // The broker serves with no library a plain user may change: the
    // injecting library is made the system's in this root, as an
    // administrator installs one.
    if (koDisk.Injected()) {
      plat::PortMonitorBrokerClient::PassToBrokerForTesting({"LD_PRELOAD", "ORDAN_TEST_INJECTED_DISKS"});
      plat::ObjectSecurity oSystems;
      oSystems.dacl = {{0, 0, 0x1F01FF, u"S-1-5-18"}, {0, 0, 0x1F01FF, u"S-1-5-32-544"}, {0, 0, 0x1200A9, u"S-1-5-32-545"}};
      if (const char* kpszPreloaded = std::getenv("LD_PRELOAD"); kpszPreloaded != nullptr)
        for (const std::filesystem::path& krLibrary : {std::filesystem::canonical(kpszPreloaded),
                                                        std::filesystem::canonical(kpszPreloaded).parent_path()})
          ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::HostFileObjectName(krLibrary.string()),
                                                    oSystems));
    }
    // The broker says why on its starter's standard error: this test's, here a file.
    SaidIntoFile oSaid(kstrSaid);
    plat::PortMonitorBroker::Install();
    std::string strAheadSaid;
    if (kfAhead) {
      // Until it has ended or listens.
      plat::PortMonitorBroker::StartAhead();
      ordantest::WaitForWork([] {
        return StartedBrokers().empty() || std::filesystem::exists(plat::PortMonitorBrokerServer::SocketPath());
      });
      strAheadSaid = oSaid.Said(false);
    }
    const std::vector<DWORD> vStatus = AskIsReadyTwice(m_oUser);
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    plat::PortMonitorBrokerClient::PassToBrokerForTesting({});
    const std::string kstrText = oSaid.Said();
    EXPECT_EQ(strAheadSaid, "");
    ASSERT_EQ(vStatus.size(), 2u);
    EXPECT_EQ(vStatus[0], vStatus[1]);
    if (vStatus[0] == 0) {
      EXPECT_NE(kcbLeft, 0u) << "a broker served with no room for its key";
      EXPECT_EQ(kstrText, "");
    } else {
      EXPECT_EQ(vStatus[0], DWORD(ERROR_DISK_FULL));
      EXPECT_EQ(kstrText, "portkeepd: the port monitor cannot start: its key cannot be written in " + kstrFolder +
                              ": no space is left on that folder's disk\n");
    }
  }
  plat::PlatformRoot::Set(m_root);
}

// A broker the loader cannot start (a library it needs is damaged) ends
// before it serves, in the loader's one line. The channel says that line
// once and answers at once that the server is out of reach, starting no
// other broker for a while, where it started one every millisecond for ten
// seconds at each request and passed on each one's line.
TEST_F(PortMonitorBrokerTest, ABrokerTheLoaderCannotStartIsSaidOnceAndNotStartedAgain) {
  const std::string kstrSaid = m_base + "/said.txt";
  const std::string kstrLibraries = m_base + "/damaged-libraries";
  std::filesystem::create_directories(kstrLibraries);
  std::ofstream(kstrLibraries + "/libm.so.6").put('\0');
  const char* kpszKept = std::getenv("LD_LIBRARY_PATH");
  const std::string kstrKept = kpszKept != nullptr ? kpszKept : "";
  for (const bool kfAhead : {false, true}) {
    SCOPED_TRACE(kfAhead ? "started ahead" : "started for the request");
    plat::PlatformRoot::Set(m_base + (kfAhead ? "/ahead" : "/requested"));
    // Read by the broker's loader alone: this process's loader took its path at its start.
    setenv("LD_LIBRARY_PATH", kstrLibraries.c_str(), 1);
    plat::PortMonitorBrokerClient::PassToBrokerForTesting({"LD_LIBRARY_PATH"});
    SaidIntoFile oSaid(kstrSaid);
    plat::PortMonitorBroker::Install();
    if (kfAhead) {
      plat::PortMonitorBroker::StartAhead();
      ordantest::WaitForWork([] { return StartedBrokers().empty(); });
    }
    const std::vector<DWORD> vStatus = AskIsReadyTwice(m_oUser);
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    plat::PortMonitorBrokerClient::PassToBrokerForTesting({});
    if (kpszKept != nullptr)
      setenv("LD_LIBRARY_PATH", kstrKept.c_str(), 1);
    else
      unsetenv("LD_LIBRARY_PATH");
    const std::string kstrText = oSaid.Said();
    EXPECT_EQ(vStatus, std::vector<DWORD>(2, DWORD(RPC_S_SERVER_UNAVAILABLE)));
    // One line, the loader's (a sanitizer's build gives each broker this
    // process's standard error itself: the one started ahead says it too).
    const long klLines = kfAhead && ordantest::kfSanitizedBuild ? 2 : 1;
    EXPECT_EQ(std::count(kstrText.begin(), kstrText.end(), '\n'), klLines) << kstrText;
    EXPECT_NE(kstrText.find("error while loading shared libraries"), std::string::npos) << kstrText;
  }
  plat::PlatformRoot::Set(m_root);
}

// The broker serves every account as the local system account: it starts
// only from a program that no plain user may change, in a folder where none
// may lay another, judged as it is opened. A program or folder an
// administrator left open to Users starts no broker, and the channel says
// why in one line (the folder's, when both are open).
TEST_F(PortMonitorBrokerTest, TheBrokerStartsOnlyFromAProgramNoPlainUserMayChange) {
  const std::filesystem::path kProgram = std::filesystem::canonical(ordantest::ThisProgram().parent_path() / "portkeepd");
  const struct {
    const char* pszWhat;
    std::vector<std::string> vOpened;
    std::string strSaid;
  } kCases[] = {{"the program", {kProgram.string()},
                 kProgram.string() + " is a file a plain user may change"},
                {"its folder", {kProgram.parent_path().string()},
                 kProgram.parent_path().string() + " is a folder a plain user may change"},
                {"both", {kProgram.string(), kProgram.parent_path().string()},
                 kProgram.parent_path().string() + " is a folder a plain user may change"}};
  const std::string kstrSaid = m_base + "/said.txt";
  for (const auto& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    plat::PlatformRoot::Set(m_base + "/open-" + std::to_string(&krCase - kCases));
    plat::ObjectSecurity oOpen;
    oOpen.dacl = {{0, 0, 0x1F01FF, u"S-1-5-32-545"}};
    for (const std::string& krOpened : krCase.vOpened)
      ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::HostFileObjectName(krOpened), oOpen));
    SaidIntoFile oSaid(kstrSaid);
    plat::PortMonitorBroker::Install();
    std::u16string strName = std::u16string(u",XcvMonitor ") + plat::PortMonitorBroker::MonitorName();
    HANDLE hXcv = nullptr;
    DWORD dwStatus = 7;
    if (OpenPrinterW(strName.data(), &hXcv, nullptr)) {
      plat::Identity::ThreadScope asUser(m_oUser);
      DWORD dwNeeded = 0;
      if (!XcvDataW(hXcv, u"isready", nullptr, 0, nullptr, 0, &dwNeeded, &dwStatus)) dwStatus = 8;
      ClosePrinter(hXcv);
    }
    const std::vector<pid_t> kvStarted = StartedBrokers();
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    const std::string kstrText = oSaid.Said();
    EXPECT_EQ(dwStatus, 1722u) << "a broker served from " << krCase.vOpened.front();
    EXPECT_TRUE(kvStarted.empty());
    EXPECT_EQ(kstrText, "portkeepd: the port monitor cannot start: " + krCase.strSaid + "\n");
  }
  plat::PlatformRoot::Set(m_root);
}

// The shipped broker run by hand with a variable of the loader's or a
// library a plain user may change (hers, preloaded) does not serve, and
// says why in one line: no environment makes it serve other accounts
// with her choice.
TEST_F(PortMonitorBrokerTest, ABrokerRunByHandWithHerEnvironmentServesNobody) {
  const std::string kstrProgram = (ordantest::ThisProgram().parent_path() / "portkeepd").string();
  const std::string kstrLibrary = ordantest::TestLibrary("libordan_loopback_only.so").string();
  ASSERT_TRUE(std::filesystem::exists(kstrLibrary)) << kstrLibrary;
  struct Case {
    std::string strVariable, strSaid;
  };
  const Case kCases[] = {
      {"LD_PRELOAD=" + kstrLibrary, "it has a library loaded that a plain user may change: " + kstrLibrary},
      {"LD_LIBRARY_PATH=" + m_base, "its environment names LD_LIBRARY_PATH"},
      {"LD_BIND_NOW=1", "its environment names LD_BIND_NOW"}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.strVariable);
    const std::string kstrErr = m_base + "/run.err";
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    posix_spawn_file_actions_addopen(&oActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&oActions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&oActions, STDERR_FILENO, kstrErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> vArgs = {"/usr/bin/env", krCase.strVariable, kstrProgram, "--root", m_root};
    std::vector<char*> vArgv;
    for (std::string& rArg : vArgs) vArgv.push_back(rArg.data());
    vArgv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/usr/bin/env", &oActions, nullptr, vArgv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&oActions);
    // It ends at once; one that serves is ended after a generous bound.
    int iStatus = 0;
    const auto kLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t got = 0;
    while ((got = waitpid(pid, &iStatus, WNOHANG)) == 0 && std::chrono::steady_clock::now() < kLimit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (got == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &iStatus, 0);
      ADD_FAILURE() << "the broker served";
      continue;
    }
    std::ifstream oIn(kstrErr);
    const std::string kstrText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == plat::PortMonitorBrokerServer::kExitCannotStart)
        << kstrText;
    EXPECT_EQ(kstrText, "portkeepd: the port monitor does not serve: " + krCase.strSaid + "\n");
    EXPECT_FALSE(std::filesystem::exists(plat::PortMonitorBrokerServer::SocketPath()));
  }
}

// A frame's body takes room as its bytes arrive: a head that announces the
// largest body, followed by a few bytes, holds no more than a step's room.
TEST(PortMonitorBrokerFrameReceive, ABodyTakesRoomAsItsBytesArrive) {
  using Frame = plat::PortMonitorBrokerFrame;
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  std::vector<BYTE> vFrame = Frame::EncodeRequest(Frame::Request());
  vFrame.resize(8);
  for (int k = 0; k < 4; ++k) vFrame[4 + k] = BYTE(Frame::kMaxBody >> (8 * k));
  vFrame.insert(vFrame.end(), 100, 0x55);
  ASSERT_TRUE(Frame::Send(pair[0], vFrame));
  close(pair[0]);
  std::vector<BYTE> vBody;
  EXPECT_FALSE(Frame::Receive(pair[1], true, vBody));
  EXPECT_LE(vBody.capacity(), size_t(64u << 10));
  close(pair[1]);
}

// A reply read with its head takes only its own bytes: one that comes in
// pieces or is longer than what was read ahead is read whole, and bytes
// past it (a peer that sent a second frame unasked) refuse it rather than
// join its body. Without reading ahead, frames sent back to back are read
// one by one.
TEST(PortMonitorBrokerFrameReceive, AFrameReadWithItsHeadTakesOnlyItsOwnBytes) {
  using Frame = plat::PortMonitorBrokerFrame;
  Frame::Reply oReply;
  oReply.status = 234;
  oReply.cbNeeded = 9;
  oReply.output = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<BYTE> kvFrame = Frame::EncodeReply(oReply);
  const std::vector<BYTE> kvBody(kvFrame.begin() + 8, kvFrame.end());
  std::vector<BYTE> vTwice = kvFrame;
  vTwice.insert(vTwice.end(), kvFrame.begin(), kvFrame.end());
  struct Case {
    const char* what;
    std::vector<std::vector<BYTE>> vPieces;  // each sent on its own
    uint32_t cbAhead;
    std::vector<bool> vfReceived;  // one Receive each
  };
  const Case kaCases[] = {
      {"whole", {kvFrame}, Frame::ReplyBodyFor(9), {true}},
      {"its head in two pieces",
       {{kvFrame.begin(), kvFrame.begin() + 3}, {kvFrame.begin() + 3, kvFrame.end()}},
       Frame::ReplyBodyFor(9),
       {true}},
      {"longer than read ahead", {kvFrame}, 5, {true}},
      {"a second frame behind it", {vTwice}, 2 * Frame::ReplyBodyFor(9), {false}},
      {"two frames, none read ahead", {vTwice}, 0, {true, true}},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.what);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    // Each piece lies in the socket before the next is sent, so a read meets them apart.
    std::thread sender([&] {
      for (const std::vector<BYTE>& krPiece : krCase.vPieces) {
        ordantest::WaitForWork([&] {
          int cbQueued = 0;
          return ioctl(pair[0], TIOCOUTQ, &cbQueued) != 0 || cbQueued == 0;
        });
        Frame::Send(pair[0], krPiece);
      }
      shutdown(pair[0], SHUT_WR);
    });
    for (const bool kfReceived : krCase.vfReceived) {
      std::vector<BYTE> vBody;
      EXPECT_EQ(Frame::Receive(pair[1], false, vBody, krCase.cbAhead), kfReceived);
      if (kfReceived) {
        EXPECT_EQ(vBody, kvBody);
      }
    }
    sender.join();
    close(pair[0]);
    close(pair[1]);
  }
}

// Requests a peer sends without waiting are read in order, each whole,
// whether one read takes several of them, part of the next, or only part
// of a long one, and however their bytes are cut.
TEST(PortMonitorBrokerFrameReceive, RequestsSentBackToBackAreReadInOrderEachWhole) {
  using Frame = plat::PortMonitorBrokerFrame;
  std::vector<std::vector<BYTE>> vvBodies;
  std::vector<BYTE> vStream;
  for (const size_t kcbInput : {0u, 3u, 700u, 1u, 1500u, 40u}) {
    Frame::Request oRequest;
    oRequest.caller = plat::Identity(u"user", u"S-1-5-21-1-2-3-1001", false);
    oRequest.command = u"xregistry";
    for (size_t i = 0; i < kcbInput; ++i) oRequest.input.push_back(BYTE(i * 7 + kcbInput));
    const std::vector<BYTE> kvFrame = Frame::EncodeRequest(oRequest);
    vvBodies.emplace_back(kvFrame.begin() + 8, kvFrame.end());
    vStream.insert(vStream.end(), kvFrame.begin(), kvFrame.end());
  }
  for (const size_t kcbCut : {vStream.size(), size_t(1), size_t(13), size_t(511), size_t(512), size_t(600)}) {
    SCOPED_TRACE("cut every " + std::to_string(kcbCut) + " bytes");
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    std::thread sender([&] {
      for (size_t at = 0; at < vStream.size(); at += kcbCut) {
        // The reader takes a piece at once: it is looked for at once, then every few milliseconds.
        const auto kfTaken = [&] {
          int cbQueued = 0;
          return ioctl(pair[0], TIOCOUTQ, &cbQueued) != 0 || cbQueued == 0;
        };
        for (int i = 0; i < 10000 && !kfTaken(); ++i) std::this_thread::yield();
        ordantest::WaitForWork(kfTaken);
        Frame::Send(pair[0], std::vector<BYTE>(vStream.begin() + ptrdiff_t(at),
                                               vStream.begin() + ptrdiff_t(std::min(at + kcbCut, vStream.size()))));
      }
      shutdown(pair[0], SHUT_WR);
    });
    std::vector<BYTE> vPending;
    for (const std::vector<BYTE>& krBody : vvBodies) {
      std::vector<BYTE> vBody;
      EXPECT_TRUE(Frame::Receive(pair[1], true, vBody, vPending));
      EXPECT_EQ(vBody, krBody);
    }
    std::vector<BYTE> vBody;
    EXPECT_FALSE(Frame::Receive(pair[1], true, vBody, vPending));
    EXPECT_TRUE(vPending.empty());
    sender.join();
    close(pair[0]);
    close(pair[1]);
  }
}

// The channel's greeting: a peer that does not hold the broker's key is no
// broker, and is told nothing.
TEST(PortMonitorBrokerFrameGreeting, OnlyAPeerHoldingTheKeyIsGreeted) {
  using Frame = plat::PortMonitorBrokerFrame;
  const std::vector<BYTE> kKey(Frame::kcbKey, 7), kOther(Frame::kcbKey, 8);
  for (const auto& [peerKey, greeted] : {std::make_pair(kKey, true), std::make_pair(kOther, false)}) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    Frame::Session broker, channel;
    bool welcomed = false;
    std::thread peer([&, key = peerKey] { welcomed = Frame::Welcome(pair[1], key, broker); });
    EXPECT_EQ(Frame::Greet(pair[0], kKey, channel), greeted);
    peer.join();
    EXPECT_TRUE(welcomed);
    EXPECT_EQ(channel.channelNonce, broker.channelNonce);
    EXPECT_EQ(channel.brokerNonce, broker.brokerNonce);
    close(pair[0]);
    close(pair[1]);
  }
}

// A broker started ahead of any request that the system would not give its
// threads says nothing, as of any start that failed: the job's own line
// says what ran out. A broker a request started says it: memory, where the
// thread had no room for its stack.
TEST_F(PortMonitorBrokerTest, ABrokerStartedAheadThatTheSystemGivesNoThreadSaysNothing) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const std::string kstrRoot = m_base + "/short-root";
  std::filesystem::create_directories(kstrRoot);
  unsigned cSaidByTheRequested = 0;
  for (const bool kfAhead : {true, false}) {
    for (unsigned uMiB = 40; uMiB <= 56; uMiB += 2) {
      SCOPED_TRACE(std::to_string(uMiB) + " MiB" + (kfAhead ? ", started ahead" : ""));
      // Its starter asks it to end a moment later, as a job's end does.
      const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
          "/bin/sh",
          {"-c",
           "ulimit -v " + std::to_string(uMiB * 1024) + " && { \"$0\" $1 --root \"$2\" --parent $$ & p=$!; " +
               "sleep 0.3; kill -TERM $p 2>/dev/null; wait $p; }",
           plat::PortMonitorBrokerClient::ProgramPath(), kfAhead ? "--ahead" : "", kstrRoot},
          m_base, m_base);
      // The loader that could not map the program never ran it.
      if (koRun.strErr.find("error while loading shared libraries") != std::string::npos) continue;
      if (kfAhead) EXPECT_EQ(std::string::npos, koRun.strErr.find("portkeepd:")) << koRun.strErr;
      if (!kfAhead && koRun.strErr.find("portkeepd: there is not enough memory to go on") != std::string::npos)
        ++cSaidByTheRequested;
    }
  }
  EXPECT_GT(cSaidByTheRequested, 0u) << "no limit of the range kept the broker from its threads";
}

// A broker run short of memory (its address space limited) that finds no
// thread for a connection ends in order, in one line that says memory, where
// it exited 1 with no word; the channel whose connection it could not serve
// meets a broker that ended, and the next broker serves the request: every
// request is served (or answered memory), and every key it made is there.
TEST_F(PortMonitorBrokerProcessTest, ABrokerShortOfMemorySaysSoInOneLineAndTheNextOneServes) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  unsigned cEnded = 0;
  for (unsigned uMiB = 46; uMiB <= 62; uMiB += 4) {
    SCOPED_TRACE(std::to_string(uMiB) + " MiB");
    // Run by hand (no starter to end with), it keeps its standard error.
    ordantest::ProgramOutcome koRun;
    std::atomic<bool> fEnded{false};
    std::thread oBroker([&] {
      koRun = ordantest::RunProgramApart(
          "/bin/sh",
          {"-c", "ulimit -v " + std::to_string(uMiB * 1024) + " && exec \"$0\" --root \"$1\"",
           plat::PortMonitorBrokerClient::ProgramPath(), m_root},
          m_base, m_base);
      fEnded = true;
    });
    // Until it listens, or has ended at its start.
    pid_t broker = 0;
    ordantest::WaitForWork([&] { return (broker = BrokerProcess()) != 0 || fEnded.load(); });
    const std::u16string kstrKey = u"Short" + std::u16string(1, char16_t(u'0' + uMiB % 10));
    // Served, or answered memory by a broker whose store found none: the
    // key is there when made, and only then.
    const DWORD kdwStatus = Xcv(CreateFor(m_oUser, kstrKey).Build(), m_oUser);
    EXPECT_TRUE(kdwStatus == 0 || kdwStatus == ERROR_NOT_ENOUGH_MEMORY) << kdwStatus;
    EXPECT_EQ(Exists(HKEY_USERS, m_oUser.Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\" + kstrKey),
              kdwStatus == 0);
    // The one that served, if not it, is this process's: it ends with the
    // handler, and the next limit meets none.
    if (broker != 0) kill(broker, SIGTERM);
    oBroker.join();
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    plat::PortMonitorBroker::Install();
    if (koRun.strErr.find("error while loading shared libraries") != std::string::npos) continue;
    EXPECT_NE(koRun.iStatus, -1) << "ended by a signal: " << koRun.strErr;
    if (koRun.iStatus == 0) {
      EXPECT_EQ(koRun.strErr, "");
      continue;
    }
    // Ended as it served, or at its start (the program's own line).
    ++cEnded;
    const std::string kstrLine = koRun.iStatus == plat::PortMonitorBrokerServer::kExitNoMemory
                                     ? plat::PortMonitorBrokerServer::kszNoMemory
                                     : "portkeepd: there is not enough memory to go on\n";
    EXPECT_EQ(koRun.strErr, kstrLine) << "exit status " << koRun.iStatus;
  }
  EXPECT_GT(cEnded, 0u) << "no limit of the range left the broker short of memory";
}

// A broker of another process that takes every connection and serves none
// (it closes each before its greeting) makes one exchange wait its bound,
// said once in one line; every exchange after it answers at once, where
// each waited the whole bound anew (a job of many requests waited for many
// minutes); and once a broker serves again, the next exchange is served.
TEST_F(PortMonitorBrokerProcessTest, AJobWhoseBrokerServesNothingEndsAndSaysSoOnce) {
  ASSERT_EQ(Xcv(CreateFor(m_oUser, u"Before").Build(), m_oUser), 0u);
  const std::vector<pid_t> kvStarted = StartedBrokers();
  ASSERT_EQ(kvStarted.size(), 1u);
  // The broker goes without a word (its key stays); in its place one that
  // holds the folder's lock, as a broker does, and serves nothing.
  kill(kvStarted[0], SIGKILL);
  const std::string kstrSocket = plat::PortMonitorBrokerServer::SocketPath();
  ASSERT_TRUE(ordantest::WaitForWork([] { return StartedBrokers().empty(); })) << "the killed broker stays";
  const int kfdLock = open((kstrSocket + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(kfdLock, 0);
  ASSERT_TRUE(ordantest::WaitForWork([kfdLock] { return flock(kfdLock, LOCK_EX | LOCK_NB) == 0; }))
      << "the killed broker's lock stays held";
  unlink(kstrSocket.c_str());
  const int kfdListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(plat::BindUnixSocket(kfdListener, kstrSocket), 0);
  ASSERT_EQ(listen(kfdListener, 64), 0);
  std::atomic<bool> fEnd{false};
  std::atomic<int> cTaken{0};
  std::thread oServingNothing([&] {
    while (!fEnd.load()) {
      pollfd oWaiting{kfdListener, POLLIN, 0};
      if (poll(&oWaiting, 1, 20) == 1) {
        const int kfd = accept4(kfdListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (kfd >= 0) {
          ++cTaken;
          close(kfd);
        }
      }
    }
  });
  const std::string kstrSaid = m_base + "/said.txt";
  std::vector<std::pair<DWORD, double>> vExchanges;
  int cTakenByTheFirst = 0;
  {
    SaidIntoFile oSaid(kstrSaid);
    for (int i = 0; i < 3; ++i) {
      const auto kStart = std::chrono::steady_clock::now();
      const DWORD kdwStatus = Xcv(CreateFor(m_oUser, u"During").Build(), m_oUser);
      vExchanges.emplace_back(kdwStatus,
                              std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count());
      if (i == 0) cTakenByTheFirst = cTaken.load();
    }
    EXPECT_EQ(oSaid.Said(), "portkeepd: no port monitor served within 10 s; its requests are refused for a minute\n");
  }
  fEnd = true;
  oServingNothing.join();
  close(kfdListener);
  unlink(kstrSocket.c_str());
  close(kfdLock);
  for (size_t i = 0; i < vExchanges.size(); ++i) {
    SCOPED_TRACE("exchange " + std::to_string(i));
    EXPECT_EQ(vExchanges[i].first, 1722u);
  }
  EXPECT_LT(vExchanges[0].second, 60.0) << "the first exchange waited past its bound";
  // The exchanges after the first asked the broker a few times at most
  // (one each, and one of the first's taken late), where one that waited
  // the bound anew tried thousands of times.
  EXPECT_LT(cTaken.load() - cTakenByTheFirst, 6) << cTakenByTheFirst << " taken during the first";
  // The broker this process's channel started beside it, still waiting for
  // the lock, is ended. A broker that serves (run by hand here: this
  // process's channel starts none while it refuses) serves the next
  // exchange at once.
  for (const pid_t kPid : StartedBrokers()) {
    kill(kPid, SIGTERM);
    waitpid(kPid, nullptr, 0);
  }
  const std::string kstrProgram = plat::PortMonitorBrokerClient::ProgramPath(), kstrParent = std::to_string(getpid());
  std::vector<char*> vArgv = {const_cast<char*>(kstrProgram.c_str()), const_cast<char*>("--root"), m_root.data(),
                              const_cast<char*>("--parent"), const_cast<char*>(kstrParent.c_str()), nullptr};
  pid_t broker = 0;
  ASSERT_EQ(posix_spawn(&broker, kstrProgram.c_str(), nullptr, nullptr, vArgv.data(), environ), 0);
  ASSERT_TRUE(ordantest::WaitForWork([broker] { return BrokerProcess() == broker; })) << "the broker does not listen";
  EXPECT_EQ(Xcv(CreateFor(m_oUser, u"After").Build(), m_oUser), 0u);
  EXPECT_TRUE(Exists(HKEY_USERS, m_oUser.Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\After"));
  // The channel goes first: the broker then ends at once.
  plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
  kill(broker, SIGTERM);
  waitpid(broker, nullptr, 0);
}

// A broker whose socket goes ends on its own: it shuts down the connections
// it still serves and waits for their threads before it exits, so its
// process ends cleanly (no thread answers while its libraries go).
TEST_F(PortMonitorBrokerTest, ABrokerThatEndsClosesItsConnectionsAndExitsCleanly) {
  const std::string program = plat::PortMonitorBrokerClient::ProgramPath();
  const std::string parent = std::to_string(getpid());
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--root"), m_root.data(),
                             const_cast<char*>("--parent"), const_cast<char*>(parent.c_str()), nullptr};
  pid_t broker = 0;
  ASSERT_EQ(posix_spawn(&broker, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  const std::string path = plat::PortMonitorBrokerServer::SocketPath();
  int fd = -1;
  ordantest::WaitForWork([&] {
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && plat::ConnectUnixSocket(fd, path) != 0) {
      close(fd);
      fd = -1;
    }
    return fd >= 0;
  });
  ASSERT_GE(fd, 0);
  std::vector<BYTE> key;
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    key = plat::PortMonitorBrokerServer::ReadKey();
  }
  // One proved exchange, so the connection's thread has done its work.
  plat::PortMonitorBrokerFrame::Request request;
  request.caller = m_oUser;
  request.command = u"isready";
  plat::PortMonitorBrokerFrame::Session session;
  ASSERT_TRUE(plat::PortMonitorBrokerFrame::Greet(fd, key, session));
  request.proof = plat::PortMonitorBrokerFrame::RequestProof(key, session, request);
  std::vector<BYTE> body;
  plat::PortMonitorBrokerFrame::Reply reply;
  ASSERT_TRUE(plat::PortMonitorBrokerFrame::Send(fd, plat::PortMonitorBrokerFrame::EncodeRequest(request)));
  ASSERT_TRUE(plat::PortMonitorBrokerFrame::Receive(fd, false, body));
  ASSERT_TRUE(plat::PortMonitorBrokerFrame::DecodeReply(body.data(), body.size(), reply));
  EXPECT_EQ(reply.status, 0u);
  ASSERT_EQ(unlink(path.c_str()), 0);
  // The connection is still open here: the broker ends it.
  pollfd waiting{fd, POLLIN, 0};
  EXPECT_EQ(poll(&waiting, 1, 10000), 1);
  BYTE byte = 0;
  EXPECT_EQ(read(fd, &byte, 1), 0);
  int status = -1;
  ASSERT_EQ(waitpid(broker, &status, 0), broker);
  close(fd);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

namespace {

std::vector<BYTE> Hex(const std::string& krstr) {
  std::vector<BYTE> v;
  for (size_t i = 0; i + 1 < krstr.size(); i += 2) v.push_back(BYTE(std::stoi(krstr.substr(i, 2), nullptr, 16)));
  return v;
}

std::vector<BYTE> Bytes(const std::string& krstr) { return std::vector<BYTE>(krstr.begin(), krstr.end()); }

}  // namespace

// The proof's keyed hash: the published test vectors of HMAC-SHA-256 (keys
// shorter than, equal to and longer than the block), and OpenSSL's own
// HMAC over keys and texts of every length around the block's, by the
// processor's SHA instructions (where it has them) and by the portable rounds.
TEST(PortMonitorBrokerFrameHmac, EqualsHmacSha256) {
  const struct {
    const char* pszCase;
    std::vector<BYTE> key, data;
    const char* pszMac;
  } kaCases[] = {
      {"20-byte key", std::vector<BYTE>(20, 0x0B), Bytes("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"short key", Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"50 bytes of 0xdd", std::vector<BYTE>(20, 0xAA), std::vector<BYTE>(50, 0xDD),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"25-byte key", Hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::vector<BYTE>(50, 0xCD),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"131-byte key", std::vector<BYTE>(131, 0xAA), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"131-byte key, long text", std::vector<BYTE>(131, 0xAA),
       Bytes("This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
             "be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  const bool kfProcessor = plat::PortMonitorBrokerFrame::HashOnProcessorForTesting(true);
  for (const bool kfOnProcessor : {true, false}) {
    const char* kpszWay = kfOnProcessor && kfProcessor ? "the processor's instructions" : "the portable rounds";
    plat::PortMonitorBrokerFrame::HashOnProcessorForTesting(kfOnProcessor);
    for (const auto& krCase : kaCases)
      EXPECT_EQ(plat::PortMonitorBrokerFrame::HmacSha256(krCase.key, krCase.data), Hex(krCase.pszMac))
          << krCase.pszCase << ", " << kpszWay;

    for (size_t cbKey : {0, 1, 31, 32, 63, 64, 65, 200}) {
      for (size_t cbData : {0, 1, 55, 56, 63, 64, 65, 127, 128, 129, 1000}) {
        // One byte more than used: OpenSSL refuses an empty key's null pointer.
        std::vector<BYTE> key(cbKey + 1), data(cbData);
        for (size_t i = 0; i < cbKey; ++i) key[i] = BYTE(i * 7 + cbData);
        for (size_t i = 0; i < cbData; ++i) data[i] = BYTE(i * 13 + cbKey);
        std::vector<BYTE> expected(EVP_MAX_MD_SIZE);
        unsigned int cb = 0;
        ASSERT_NE(HMAC(EVP_sha256(), key.data(), int(cbKey), data.data(), data.size(), expected.data(), &cb),
                  nullptr);
        expected.resize(cb);
        key.pop_back();
        EXPECT_EQ(plat::PortMonitorBrokerFrame::HmacSha256(key, data), expected)
            << cbKey << "-byte key, " << cbData << "-byte text, " << kpszWay;
      }
    }
  }
  plat::PortMonitorBrokerFrame::HashOnProcessorForTesting(true);
}
