#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "PlatformPath.h"
#include "PrintDriver.h"
#include "PrintUI.h"
#include "SpoolerSeamTest.h"

using spooltest::Lines;
using spooltest::Multi;

namespace {

class PrintDriverStoreTest : public spooltest::SpoolerSeamTest {
 protected:
  void SetUp() override {
    spooltest::SpoolerSeamTest::SetUp();
    plat::ResetPrintUIForTesting(0);
    const std::string host = plat::ToHostPath(u"C:\\Drv\\model.inf");
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    std::ofstream(host) << "[Version]";
  }
  void TearDown() override {
    OperatingSystem::m_eOS = OperatingSystem::OS_UNKNOWN;
    plat::ResetPrintUIForTesting(0);
    spooltest::SpoolerSeamTest::TearDown();
  }
};

}  // namespace

TEST_F(PrintDriverStoreTest, EnumerationListsEveryEnvironmentsDrivers) {
  ByteBuffer buf(4, 0xAB);
  EXPECT_FALSE(PrintDriver::EnumeratePrinterDrivers(3, buf, nullptr, nullptr));
  EXPECT_EQ(buf.size(), 4u);
  DWORD dwCount = 7;
  EXPECT_TRUE(PrintDriver::EnumeratePrinterDrivers(3, buf, &dwCount, nullptr));
  EXPECT_EQ(dwCount, 0u);
  EXPECT_TRUE(buf.empty());
  EXPECT_FALSE(PrintDriver::IsPreResetDriverInstalled());

  InstallDriver(u"A", Multi({u"C:\\D\\a.dll"}));
  InstallDriver(u"B", Multi({u"C:\\D\\b.dll", u"C:\\D\\b2.dll"}));
  const struct {
    DWORD level;
    const char16_t* environment;
    DWORD count;
  } cases[] = {
      {3, nullptr, 2}, {6, u"all", 2}, {3, u"Windows x64", 2}, {6, u"Windows NT x86", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    std::u16string environment = c.environment ? c.environment : u"";
    ASSERT_TRUE(PrintDriver::EnumeratePrinterDrivers(c.level, buf, &dwCount,
                                                     c.environment ? environment.data() : nullptr));
    ASSERT_EQ(dwCount, c.count);
    if (c.count == 0) continue;
    const auto* pInfo = reinterpret_cast<const DRIVER_INFO_3W*>(buf.getLpbyte());
    const size_t cbEntry = c.level == 6 ? sizeof(DRIVER_INFO_6W) : sizeof(DRIVER_INFO_3W);
    const auto* pSecond = reinterpret_cast<const DRIVER_INFO_3W*>(buf.getLpbyte() + cbEntry);
    EXPECT_EQ(std::u16string(pInfo->pName), u"A");
    EXPECT_EQ(std::u16string(pSecond->pName), u"B");
    EXPECT_EQ(std::u16string(pSecond->pEnvironment), u"Windows x64");
    EXPECT_EQ(std::u16string(pSecond->pDependentFiles, 22), std::u16string(u"C:\\D\\b.dll\0C:\\D\\b2.dll\0", 22));
  }
  std::u16string unknown = u"Windows 9000";
  EXPECT_FALSE(PrintDriver::EnumeratePrinterDrivers(3, buf, &dwCount, unknown.data()));
  EXPECT_TRUE(buf.empty());
  EXPECT_EQ(dwCount, 0u);
}

TEST_F(PrintDriverStoreTest, PreviousGenerationIsFoundByItsCoreInExactCase) {
  InstallDriver(u"Upper", Multi({u"C:\\x\\OLDCORE.DLL"}));
  EXPECT_FALSE(PrintDriver::IsPreResetDriverInstalled());
  InstallDriver(u"Old", Multi({u"C:\\x\\a.dll", u"C:\\x\\oldcore.dll"}));
  EXPECT_TRUE(PrintDriver::IsPreResetDriverInstalled());
}

TEST_F(PrintDriverStoreTest, InstallationCommandLineFollowsTheSystemsKind) {
  const struct {
    OperatingSystem::OperatingSystemType eOS;
    const char16_t* commandLine;
  } cases[] = {
      {OperatingSystem::OS_WIN10_64, u"/ia /m \"Model X\" /h \"x64\" /f \"C:\\Drv\\model.inf\""},
      {OperatingSystem::OS_WIN7_32,
       u"/ia /K /m \"Model X\" /h \"Windows NT x86\" /v \"3\" /f \"C:\\Drv\\model.inf\""},
      {OperatingSystem::OS_WIN2000,
       u"/ia /m \"Model X\" /h \"Intel\" /v \"Windows 2000\" /f \"C:\\Drv\\model.inf\""},
      {OperatingSystem::OS_NEWER, nullptr},
      {OperatingSystem::OS_UNKNOWN, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.eOS));
    plat::ResetPrintUIForTesting(0);
    OperatingSystem::m_eOS = c.eOS == OperatingSystem::OS_UNKNOWN ? OperatingSystem::OS_OTHER : c.eOS;
    EXPECT_EQ(PrintDriver::AddPrintDriver(CXString(u"model.inf"), CXString(u"Model X"), CXString(u"C:\\Drv")),
              c.commandLine != nullptr);
    const std::vector<std::u16string> lines = plat::PrintUICommandLinesForTesting();
    if (c.commandLine == nullptr) {
      EXPECT_TRUE(lines.empty());
    } else {
      EXPECT_EQ(lines, std::vector<std::u16string>{c.commandLine});
    }
  }
  EXPECT_EQ(Lines(u"Unhandled Operating System, don't know how to install the driver!"), 2u);
  // The platform's failure is the result.
  OperatingSystem::m_eOS = OperatingSystem::OS_WIN10_64;
  plat::ResetPrintUIForTesting(1603);
  EXPECT_FALSE(PrintDriver::AddPrintDriver(CXString(u"model.inf"), CXString(u"Model X"), CXString(u"C:\\Drv")));
  EXPECT_EQ(Lines(u"Driver installation for Model X was not successful"), 1u);
}

TEST_F(PrintDriverStoreTest, ArgumentsThatCannotBeQuotedAreRefusedWithoutACall) {
  OperatingSystem::m_eOS = OperatingSystem::OS_WIN10_64;
  const struct {
    const char16_t* file;
    const char16_t* driver;
    const char16_t* folder;
  } cases[] = {
      {u"model.inf", u"Model \" /h \"evil", u"C:\\Drv"},
      {u"model.inf", u"Model\nX", u"C:\\Drv"},
      {u"model.inf", u"Model X", u"C:\\Drv\\"},
      {u"model.inf\\", u"Model X", u"C:\\Drv"},
      {u"missing.inf", u"Model X", u"C:\\Drv"},
      {u"model.inf", u"Model X", u"Drv"},
      {u"Drv", u"Model X", u"C:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    EXPECT_FALSE(PrintDriver::AddPrintDriver(CXString(c.file), CXString(c.driver), CXString(c.folder)));
  }
  EXPECT_TRUE(plat::PrintUICommandLinesForTesting().empty());
}

TEST_F(PrintDriverStoreTest, DriverStoreBackupAndRestoreAreNotImplemented) {
  PrintDriver oDriver;
  EXPECT_THROW(oDriver.BackupDriverStore(u"x"), ExceptionPrintDriverFailure);
  EXPECT_THROW(oDriver.BackupDriverStore(HANDLE(nullptr)), ExceptionPrintDriverFailure);
  EXPECT_THROW(oDriver.RestoreDriverStore(u"x"), ExceptionPrintDriverFailure);
  EXPECT_THROW(oDriver.RestoreDriverStore(HANDLE(nullptr)), ExceptionPrintDriverFailure);
}
