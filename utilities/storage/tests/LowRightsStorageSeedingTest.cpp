#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "CXString.h"
#include "Identity.h"
#include "LowRightsStorage.h"
#include "LowRightsStorageTestSupport.h"
#include "PlatformPath.h"
#include "Printer.h"
#include "Registry.h"
#include "ResourceAccessControl.h"
#include "Spooler.h"
#include "User.h"
#include "XMutex.h"

namespace {

using LowRightsSeedingTest = lrstest::StorageTest;
using regkeytest::Str;

const std::u16string kSeedingArea = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\";

std::string HostPath(const CXString& krcsWindowsPath) { return plat::ToHostPath(krcsWindowsPath.GetLpcwstr()); }

void WriteHostFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(LowRightsSeedingTest, TheDriverFlagIsAnyNonEmptyMark) {
  struct Case {
    const char* what;
    const char16_t* pszMark;  // null: no value
    bool fLowRights;
  };
  const Case cases[] = {{"no value", nullptr, false}, {"empty", u"", false}, {"one", u"1", true}, {"text", u"x", true}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string name = u"Queue " + std::u16string(1, char16_t(u'A' + i++));
    HANDLE h = AddPrinter(name, u"yes");
    if (c.pszMark != nullptr) {
      Printer oPrinter;
      oPrinter.SetPrinterHandle(h, false);
      ASSERT_TRUE(oPrinter.SetPrinterDataString(u"XLRSVersion", CXString(c.pszMark)));
    }
    CXString csName(name.c_str());
    EXPECT_EQ(LowRightsStorage::IsLowRightsDriver(csName, true), c.fLowRights);
    LowRightsStorage::SetLowRightsDriverFlag(h);
    EXPECT_TRUE(LowRightsStorage::IsLowRightsDriver(csName, true));
  }
  CXString csMissing(u"No Such Queue");
  EXPECT_FALSE(LowRightsStorage::IsLowRightsDriver(csMissing, true));
}

// Through the port monitor the spooler's copy below ".DEFAULT" is copied
// into the calling user's area.
TEST_F(LowRightsSeedingTest, SeedingThroughThePortMonitorAsksForTheSpoolersCopy) {
  SetKind(plat::ProcessKind::Application);
  UsePortMonitor();
  HANDLE hDone = AddPrinter(u"Office", u"phase1done");
  HANDLE hEarly = AddPrinter(u"Early", u"phase1started");
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, (kSeedingArea + u".DEFAULT\\Office\\PrinterPorts").c_str(), u"Caps", REG_BINARY,
                       {1, 2, 3});
  const int iBefore = regkeytest::CountOutputLinesContaining(u"++++#### Unable to copy DeviceCapabilities caches");
  struct Case {
    const char* what;
    HANDLE h;
  };
  for (const Case& c : {Case{"null", nullptr}, Case{"invalid", INVALID_HANDLE_VALUE}, Case{"before phase 1", hEarly}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(c.h));
  }
  EXPECT_EQ(iBefore, regkeytest::CountOutputLinesContaining(u"++++#### Unable to copy DeviceCapabilities caches"));

  // Every user may read the default user's seed; it lands in the caller's own area.
  EXPECT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(hDone));
  EXPECT_EQ(iBefore, regkeytest::CountOutputLinesContaining(u"++++#### Unable to copy DeviceCapabilities caches"));
  std::vector<BYTE> seeded;
  EXPECT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE,
                                  (kSeedingArea + plat::Identity::Current().Sid() + u"\\Office\\PrinterPorts").c_str(),
                                  u"Caps", nullptr, &seeded));
  EXPECT_EQ(seeded, (std::vector<BYTE>{1, 2, 3}));

  // Inside the spooler the machine's account owns the source: nothing is asked.
  SetKind(plat::ProcessKind::Spooler);
  const plat::Identity oProcess = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::LocalSystem());
  EXPECT_FALSE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(hDone));
  plat::Identity::SetProcess(oProcess);
  EXPECT_EQ(iBefore, regkeytest::CountOutputLinesContaining(u"++++#### Unable to copy DeviceCapabilities caches"));

  // A spooler under an account of its own copies directly, into its own area.
  EXPECT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(hDone));
  std::vector<BYTE> raw;
  EXPECT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE,
                                  (kSeedingArea + oProcess.Sid() + u"\\Office\\PrinterPorts").c_str(), u"Caps", nullptr,
                                  &raw));
  EXPECT_EQ(raw, (std::vector<BYTE>{1, 2, 3}));
}

// A user's copy that holds the seed already is not made again: the answer
// is true without the seeding lock (held here by another job of the user),
// which every capabilities object of every job would otherwise queue on. A
// seed that changed is copied again.
TEST_F(LowRightsSeedingTest, ACopyThatHoldsTheSeedIsNotMadeAgain) {
  SetKind(plat::ProcessKind::Application);
  UsePortMonitor();
  HANDLE h = AddPrinter(u"Office", u"phase1done");
  const std::u16string kSeed = kSeedingArea + u".DEFAULT\\Office\\PrinterPorts";
  const std::u16string kCopy = kSeedingArea + plat::Identity::Current().Sid() + u"\\Office\\PrinterPorts";
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, kSeed.c_str(), u"Caps", REG_BINARY, {1, 2, 3});
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, (kSeed + u"\\Port").c_str(), u"More", REG_BINARY, {7});
  ASSERT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));

  CXString csLock;
  csLock.Format(u"%s_%s_%s", ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false), u"Office",
                u"LowRightsStorage_CopyLowRightsStoragePrinterDataFromSystemUser");
  std::promise<void> held, release;
  std::thread holder([&] {
    XMutex oLock(csLock, true);
    EXPECT_TRUE(oLock.WaitWithRetry(100, 1));
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  EXPECT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));
  release.set_value();
  holder.join();
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, (kSeed + u"\\Port").c_str(), u"More", REG_BINARY, {8});
  EXPECT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));
  std::vector<BYTE> copied;
  EXPECT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, (kCopy + u"\\Port").c_str(), u"More", nullptr, &copied));
  EXPECT_EQ(copied, (std::vector<BYTE>{8}));
}

// A printer whose seed the spooler never wrote has nothing to copy: the
// port monitor is not asked (every capabilities object of a new user's job
// asks for the seed, and each had failed there), until the seed appears.
TEST_F(LowRightsSeedingTest, AMissingSeedIsNotAskedOfThePortMonitorUntilItAppears) {
  SetKind(plat::ProcessKind::Application);
  UsePortMonitor();
  HANDLE h = AddPrinter(u"Unseeded", u"phase1done");
  const int iBefore = regkeytest::CountOutputLinesContaining(u"++++#### Unable to copy DeviceCapabilities caches");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));
  EXPECT_EQ(iBefore, regkeytest::CountOutputLinesContaining(u"++++#### Unable to copy DeviceCapabilities caches"));
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, (kSeedingArea + u".DEFAULT\\Unseeded\\PrinterPorts").c_str(), u"Caps",
                       REG_BINARY, {4, 5});
  EXPECT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));
  std::vector<BYTE> seeded;
  EXPECT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE,
                                  (kSeedingArea + plat::Identity::Current().Sid() + u"\\Unseeded\\PrinterPorts").c_str(),
                                  u"Caps", nullptr, &seeded));
  EXPECT_EQ(seeded, (std::vector<BYTE>{4, 5}));
}

// Without a working port monitor the spooler's "PrinterPorts" folder is
// copied once.
TEST_F(LowRightsSeedingTest, WithoutThePortMonitorSeedingCopiesTheSpoolersFolderOnce) {
  SetKind(plat::ProcessKind::Application);
  HANDLE h = AddPrinter(u"Office", u"phase1done");
  const std::string source =
      HostPath(User::GetSpoolersLowIntegrityFolderPath(true) + CXString(u"Office\\PrinterPorts"));
  WriteHostFile(source + "/IP_10.0.0.1.cache", "first");

  const plat::Identity oUser = plat::Identity::Account(u"seeding-user", false);
  plat::Identity::ThreadScope asUser(oUser);
  const std::string destination =
      HostPath(User::GetCurrentUsersLowIntegrityFolderPath(true, true) + CXString(u"Office\\PrinterPorts"));
  EXPECT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));
  EXPECT_EQ(ReadHostFile(destination + "/IP_10.0.0.1.cache"), "first");

  WriteHostFile(source + "/IP_10.0.0.1.cache", "second");
  EXPECT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));
  EXPECT_EQ(ReadHostFile(destination + "/IP_10.0.0.1.cache"), "first");

  // The spooler's own account would copy the folder onto itself.
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    EXPECT_FALSE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));
  }
}

TEST_F(LowRightsSeedingTest, CleanUpRemovesThePrintersKeysFromTheOldAreasOnly) {
  SetKind(plat::ProcessKind::Application);
  HANDLE hDone = AddPrinter(u"Office", u"phase1done");
  HANDLE hEarly = AddPrinter(u"Early", u"phase1started");
  const std::u16string strOwn = Str(User::GetCurrentUsersLowIntegrityRegKeyName());
  const std::u16string strSpoolers = Str(User::GetSpoolersLowIntegrityRegKeyName());
  ASSERT_EQ(strOwn.back(), u'\\');
  const std::u16string keys[] = {strOwn + u"Office\\Sub", strSpoolers + u"Office", strOwn + u"Other",
                                 strOwn + u"Early", kSeedingArea + u"Office"};
  for (const std::u16string& key : keys) regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, key.c_str(), u"V", REG_DWORD, {1, 0, 0, 0});

  // Without a working port monitor, or before the first phase: nothing is removed.
  EXPECT_FALSE(LowRightsStorage::CleanUpLowAreaFromHKLM(hDone));
  UsePortMonitor();
  EXPECT_FALSE(LowRightsStorage::CleanUpLowAreaFromHKLM(hEarly));
  EXPECT_FALSE(LowRightsStorage::CleanUpLowAreaFromHKLM(INVALID_HANDLE_VALUE));
  for (const std::u16string& key : keys) EXPECT_TRUE(regkeytest::KeyExists(HKEY_LOCAL_MACHINE, key.c_str()));

  EXPECT_TRUE(LowRightsStorage::CleanUpLowAreaFromHKLM(hDone));
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_LOCAL_MACHINE, (strOwn + u"Office").c_str()));
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_LOCAL_MACHINE, (strSpoolers + u"Office").c_str()));
  for (const std::u16string& key : {keys[2], keys[3], keys[4]})
    EXPECT_TRUE(regkeytest::KeyExists(HKEY_LOCAL_MACHINE, key.c_str()));
  // Nothing left to remove is no failure.
  EXPECT_TRUE(LowRightsStorage::CleanUpLowAreaFromHKLM(hDone));
}

}  // namespace
