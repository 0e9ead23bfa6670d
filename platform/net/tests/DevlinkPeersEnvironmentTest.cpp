// A program a test starts reaches the test's loopback device through the
// mappings the test hands it in its environment.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DevlinkPeers.h"
#include "Identity.h"
#include "LastError.h"
#include "LoopbackHttpServer.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"
#include "XHttp.h"

namespace {

// Checks how mappings from device addresses to loopback ports pass from one process to another,
// through an environment variable or a record in the platform root, and when unmapped addresses
// are kept silent. The mappings and the silent switch are static state of DevlinkPeers, which the
// fixture resets after each test. A typical test sets mappings, clears them and looks them up
// again, so that an answer can come only from the variable or the record. Port 0 is the answer for
// an address without a mapping. Where a transfer is made, a loopback HTTP server plays the device.
std::string Utf8(const char16_t* psz) { return std::string(psz, psz + std::char_traits<char16_t>::length(psz)); }

class DevlinkPeersEnvironmentTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so neither variables nor mappings reach the next test in the
  // process. The platform root is not part of it: a test that changes the root puts it back
  // itself.
  void TearDown() override {
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    unsetenv("ORDAN_DEVLINK_UNMAPPED_SILENT");
    DevlinkPeers::ClearMappings();
    DevlinkPeers::SetUnmappedAddressesSilentForTesting(false);
  }
};

TEST_F(DevlinkPeersEnvironmentTest, WellFormedEntriesMapAndTheRestAreSkipped) {
  struct Case {
    const char* pszValue;
    int cAdded;
    std::vector<std::pair<std::u16string, int>> vPorts;
  };
  // The third value has one entry for each way to be skipped: ports 0, 65536 and 123456 are
  // outside 1 to 65535, "12x" has a letter behind its digits, "=80" has no address, "d=" no port
  // and "f" no equals sign. In the last value the empty entries between semicolons are passed over
  // and g still maps.
  const Case kCases[] = {
      {"192.0.2.7=8081", 1, {{u"192.0.2.7", 8081}}},
      {"192.0.2.7=8081;printer.example=9100;[fe80::1]=631", 3,
       {{u"192.0.2.7", 8081}, {u"printer.example", 9100}, {u"[fe80::1]", 631}}},
      {"a=0;b=65536;c=12x;=80;d=;e=123456;f", 0, {{u"a", 0}, {u"b", 0}, {u"c", 0}, {u"d", 0}}},
      {";;g=1;", 1, {{u"g", 1}}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszValue);
    DevlinkPeers::ClearMappings();
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", k.pszValue, 1);
    EXPECT_EQ(DevlinkPeers::LoadMappingsFromEnvironment(), k.cAdded);
    for (const auto& kr : k.vPorts) EXPECT_EQ(DevlinkPeers::LoopbackPortOf(kr.first), kr.second);
  }
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  DevlinkPeers::ClearMappings();
  EXPECT_EQ(DevlinkPeers::LoadMappingsFromEnvironment(), 0);
}

TEST_F(DevlinkPeersEnvironmentTest, TheEntryOfTheMappingsMapsTheSameAddressesAgain) {
  ordantest::LoopbackHttpServer oDevice;
  oDevice.SetBody("/status", "ready");
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.70", oDevice.Port());
  // Nothing is sent to this one. It makes the entry carry two mappings, so the separator between
  // them is tested and the count below is 2.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.71", 9);
  const std::string kstrEntry = DevlinkPeers::EnvironmentEntryForTesting();
  DevlinkPeers::ClearMappings();
  // Every mapping in the value has an equals sign of its own, so the split must be at the first
  // one, which ends the variable's name.
  const size_t kEq = kstrEntry.find('=');
  ASSERT_NE(kEq, std::string::npos);
  EXPECT_EQ(kstrEntry.substr(0, kEq), "ORDAN_DEVLINK_LOOPBACK_PEERS");
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", kstrEntry.substr(kEq + 1).c_str(), 1);
  EXPECT_EQ(DevlinkPeers::LoadMappingsFromEnvironment(), 2);
  XHttp oHttp(nullptr, 5000, nullptr);
  std::vector<BYTE> vBody;
  ASSERT_EQ(oHttp.DownloadHttpContent(u"192.0.2.70", u"status", vBody, false, nullptr, nullptr), HTTP_REQ_SUCCESS);
  EXPECT_EQ(std::string(vBody.begin(), vBody.end()), "ready");
}

// While a test keeps unmapped devices silent, only mapped and loopback
// addresses are asked; the others fail as a host that cannot be reached.
TEST_F(DevlinkPeersEnvironmentTest, UnmappedAddressesStaySilentOnlyWhileTheTestAsks) {
  ordantest::LoopbackHttpServer oDevice;
  oDevice.SetBody("/status", "ready");
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.70", oDevice.Port());
  // Of the addresses without a mapping, only the documentation address and the host name fall
  // silent. Loopback in its three spellings and the empty address do not, whatever the switch
  // says.
  const struct {
    const char16_t* pszAddress;
    bool fSilent;
  } kCases[] = {{u"192.0.2.70", false}, {u"192.0.2.77", true}, {u"printer.example", true},
                {u"127.0.0.1", false},  {u"localhost", false},  {u"[::1]", false}, {u"", false}};
  DevlinkPeers::SetUnmappedAddressesSilentForTesting(true);
  for (const auto& k : kCases) EXPECT_EQ(DevlinkPeers::IsSilentForTesting(k.pszAddress), k.fSilent) << Utf8(k.pszAddress);
  XHttp oHttp(nullptr, 5000, nullptr);
  std::vector<BYTE> vBody;
  EXPECT_EQ(oHttp.DownloadHttpContent(u"192.0.2.70", u"status", vBody, false, nullptr, nullptr), HTTP_REQ_SUCCESS);
  EXPECT_EQ(oHttp.DownloadHttpContent(u"192.0.2.77", u"status", vBody, false, nullptr, nullptr), HTTP_REQ_FAILED);
  // The silent address takes the ordinary failure path, with the status and text of a connection
  // that could not be made, so a caller needs no case of its own for it.
  EXPECT_EQ(oHttp.LastError(), "the transfer failed: Couldn't connect to server");
  DevlinkPeers::SetUnmappedAddressesSilentForTesting(false);
  for (const auto& k : kCases) EXPECT_FALSE(DevlinkPeers::IsSilentForTesting(k.pszAddress)) << Utf8(k.pszAddress);
}

// A program a test starts keeps unmapped devices silent when its
// environment asks it to ("1" only), with or without mappings.
TEST_F(DevlinkPeersEnvironmentTest, TheEnvironmentKeepsUnmappedAddressesSilentWhenItSaysSo) {
  // The last case has a mapping but no switch: mappings alone silence nothing.
  const struct {
    const char* pszSilent;  // null: not set
    const char* pszPeers;   // null: not set
    bool fSilent;
  } kCases[] = {{"1", nullptr, true}, {"1", "192.0.2.70=8080", true}, {"0", nullptr, false},
                {"", nullptr, false}, {"yes", nullptr, false},        {nullptr, "192.0.2.70=8080", false}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(std::string(k.pszSilent ? k.pszSilent : "(unset)") + ", " +
                 (k.pszPeers ? k.pszPeers : "(unset)"));
    // Loading can turn the switch on, and the cases with "1" come first. Without this reset the
    // "0" case could find it still on.
    DevlinkPeers::SetUnmappedAddressesSilentForTesting(false);
    DevlinkPeers::ClearMappings();
    if (k.pszSilent)
      setenv("ORDAN_DEVLINK_UNMAPPED_SILENT", k.pszSilent, 1);
    else
      unsetenv("ORDAN_DEVLINK_UNMAPPED_SILENT");
    if (k.pszPeers)
      setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", k.pszPeers, 1);
    else
      unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    DevlinkPeers::LoadMappingsFromEnvironment();
    EXPECT_EQ(DevlinkPeers::IsSilentForTesting(u"192.0.2.77"), k.fSilent);
    EXPECT_FALSE(DevlinkPeers::IsSilentForTesting(u"127.0.0.1"));
    if (k.pszPeers) {
      EXPECT_FALSE(DevlinkPeers::IsSilentForTesting(u"192.0.2.70"));
    }
  }
}

// The mappings a process was given, recorded in its platform root, are a
// later process's of the root when its environment names none: a device
// the root's printers were learned from stays on loopback. A mapping of
// the process's own, or the variable set (even empty), stands over them;
// a record that is none of ours maps nothing.
TEST_F(DevlinkPeersEnvironmentTest, TheRootsRecordedMappingsHoldWhereTheEnvironmentNamesNone) {
  const std::string kstrOldRoot = plat::PlatformRoot::Get();
  std::string strRootTemplate = ordantest::TempTemplate("ordan-peers-root-XXXXXX");
  // mkdtemp writes the final name into the string's own buffer, so this pointer is good only while
  // the string lives unchanged.
  char* achRoot = strRootTemplate.data();
  ASSERT_NE(mkdtemp(achRoot), nullptr);
  plat::PlatformRoot::Set(achRoot);
  ordantest::LoopbackHttpServer oDevice;
  oDevice.SetBody("/status", "ready");
  EXPECT_FALSE(DevlinkPeers::RecordMappingsInRoot()) << "nothing to record";
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.70", oDevice.Port());
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.71", 9);
  ASSERT_TRUE(DevlinkPeers::RecordMappingsInRoot());
  DevlinkPeers::ClearMappings();
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  // Own mappings are cleared and the variable is unset, so both ports can come only from the
  // record.
  EXPECT_EQ(DevlinkPeers::LoopbackPortOf(u"192.0.2.70"), oDevice.Port());
  EXPECT_EQ(DevlinkPeers::LoopbackPortOf(u"192.0.2.71"), 9);
  EXPECT_EQ(DevlinkPeers::LoopbackPortOf(u"192.0.2.72"), 0);
  EXPECT_EQ(DevlinkPeers::SnmpPeerName(u"192.0.2.71"), "udp:127.0.0.1:9");
  XHttp oHttp(nullptr, 5000, nullptr);
  std::vector<BYTE> vBody;
  ASSERT_EQ(oHttp.DownloadHttpContent(u"192.0.2.70", u"status", vBody, false, nullptr, nullptr), HTTP_REQ_SUCCESS);
  EXPECT_EQ(std::string(vBody.begin(), vBody.end()), "ready");
  // The process's own mapping first.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.71", 10);
  // Port 10 stands over the recorded 9 for this address; the mapping is cleared again so that the
  // variable is tested alone.
  EXPECT_EQ(DevlinkPeers::LoopbackPortOf(u"192.0.2.71"), 10);
  DevlinkPeers::ClearMappings();
  for (const char* kpszPeers : {"", "192.0.2.72=11"}) {
    SCOPED_TRACE(kpszPeers);
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", kpszPeers, 1);
    EXPECT_EQ(DevlinkPeers::LoopbackPortOf(u"192.0.2.70"), 0);
  }
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  // Another root has a record of its own, or none.
  const std::filesystem::path kRecord = std::filesystem::path(achRoot) / "devlink" / "loopback-peers";
  ASSERT_TRUE(std::filesystem::is_regular_file(kRecord));
  // One record maps to port 12; a port above 65535 and bytes that form no entry map nothing. Each
  // case has a fresh root, so the look-up must follow the root now set and not keep the answer of
  // the one before.
  const struct {
    const char* pszRecord;  // null: no file
    int iPort;
  } kRecords[] = {{nullptr, 0}, {"192.0.2.70=12\n", 12}, {"192.0.2.70=99999\n", 0}, {"\x01\x02 garbage", 0}};
  for (const auto& k : kRecords) {
    std::string strOtherTemplate = ordantest::TempTemplate("ordan-peers-root-XXXXXX");
    char* achOther = strOtherTemplate.data();
    ASSERT_NE(mkdtemp(achOther), nullptr);
    if (k.pszRecord != nullptr) {
      std::filesystem::create_directories(std::filesystem::path(achOther) / "devlink");
      // The stream is a temporary, closed at the end of this statement, so the record is complete
      // before the look-up reads it.
      std::ofstream(std::filesystem::path(achOther) / "devlink" / "loopback-peers") << k.pszRecord;
    }
    plat::PlatformRoot::Set(achOther);
    EXPECT_EQ(DevlinkPeers::LoopbackPortOf(u"192.0.2.70"), k.iPort) << (k.pszRecord ? k.pszRecord : "(no record)");
    std::error_code ec;
    std::filesystem::remove_all(achOther, ec);
  }
  // The root is put back before its folder goes, so the platform never points at a removed tree.
  plat::PlatformRoot::Set(kstrOldRoot);
  std::error_code ec;
  std::filesystem::remove_all(achRoot, ec);
}

// The root's record of its devices is the system's: every account's
// processes send a device's requests where it says, so a plain user's file
// calls neither write, replace, make nor delete it, by any disposition. A
// later process of another account still reaches the recorded device.
TEST_F(DevlinkPeersEnvironmentTest, APlainUserChangesNotTheRootsRecordOfItsDevices) {
  const ordantest::ScratchFolder koRoot("ordan-peers-root");
  ASSERT_TRUE(koRoot.Made());
  const std::string& krstrRoot = koRoot.Path();
  const std::string kstrOldRoot = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(krstrRoot);
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  ordantest::LoopbackHttpServer oDevice;
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.70", oDevice.Port());
  ASSERT_TRUE(DevlinkPeers::RecordMappingsInRoot());
  DevlinkPeers::ClearMappings();
  const std::filesystem::path kRecord = std::filesystem::path(krstrRoot) / "devlink" / "loopback-peers";
  const std::u16string kName = plat::ToWindowsPath(kRecord.string());
  // A well-formed mapping whose port differs from the device's: 9, or 10 should the server itself
  // have got 9. Had the write gone through, the look-up at the end would give another port.
  const std::string kstrHers = "192.0.2.70=" + std::to_string(oDevice.Port() == 9 ? 10 : 9) + "\n";
  const plat::Identity kMallory = plat::Identity::Account(u"mallory", false);
  for (const DWORD kdwDisposition : {DWORD(OPEN_EXISTING), DWORD(CREATE_ALWAYS), DWORD(TRUNCATE_EXISTING)}) {
    SCOPED_TRACE(kdwDisposition);
    // The identity holds for this thread to the end of the pass. The record was made before it,
    // under the test's own identity.
    plat::Identity::ThreadScope asMallory(kMallory);
    // Cleared so that the code checked below comes from this call and not from an earlier one.
    SetLastError(0);
    HANDLE h = CreateFileW(kName.c_str(), GENERIC_WRITE, 0, nullptr, kdwDisposition, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Entered only when the open was granted against expectation; it then carries the change
    // through, so the closing look-up fails as well.
    if (h != INVALID_HANDLE_VALUE) {
      DWORD cbWritten = 0;
      WriteFile(h, kstrHers.data(), DWORD(kstrHers.size()), &cbWritten, nullptr);
      SetEndOfFile(h);
      CloseHandle(h);
    }
  }
  {
    plat::Identity::ThreadScope asMallory(kMallory);
    const std::u16string kHers = plat::ToWindowsPath(krstrRoot + "/devlink/hers");
    HANDLE h = CreateFileW(kHers.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    EXPECT_FALSE(MoveFileExW(kHers.c_str(), kName.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(DeleteFileW(kName.c_str()));
  }
  // A later process of the root: the record read anew.
  plat::PlatformRoot::Set(kstrOldRoot);
  // A look-up under the other root comes between, so that the next one has to turn to the tested
  // root's record again.
  EXPECT_EQ(DevlinkPeers::LoopbackPortOf(u"192.0.2.71"), 0);
  plat::PlatformRoot::Set(krstrRoot);
  EXPECT_EQ(DevlinkPeers::LoopbackPortOf(u"192.0.2.70"), oDevice.Port());
  plat::PlatformRoot::Set(kstrOldRoot);
}

}  // namespace
