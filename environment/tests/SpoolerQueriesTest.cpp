#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Identity.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "SpoolerQueries.h"
#include "TestPrinter.h"

namespace {

namespace fs = std::filesystem;

class SpoolerQueriesTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_c = fs::path(plat::PlatformRoot::Get()) / "drive_c";
    fs::create_directories(m_c / "out");
  }
  fs::path m_c;
};

TEST_F(SpoolerQueriesTest, AFileIsOneThatIsNoPortAndOpens) {
  HANDLE h = ordantest::AddTestPrinter(u"File Printer", u"A:,B:,C:\\out\\Port.prn");
  ASSERT_NE(nullptr, h);
  plat::SetFileInUseByAnotherProcessForTesting(u"C:\\out\\held.prn", true);
  std::filesystem::create_directories(m_c / "out");
  { std::ofstream(m_c / "out" / "held.prn") << "x"; }
  struct Case {
    const char* name;
    const char16_t* output;
    bool result;
    const char* leftFile;  // a file that must exist afterwards, or null
  } cases[] = {
      {"empty", u"", false, nullptr},
      {"a port of the list", u"B:", false, nullptr},
      {"the whole list in another case", u"a:,b:,c:\\OUT\\port.prn", false, nullptr},
      {"a new file", u"C:\\out\\job.prn", true, nullptr},
      {"a folder that does not exist", u"C:\\missing\\job.prn", false, nullptr},
      {"a file held without sharing", u"C:\\out\\held.prn", false, "held.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, Spooler().IsPrintToFile(h, CXString(c.output)));
    if (c.leftFile != nullptr) {
      EXPECT_TRUE(fs::exists(m_c / "out" / c.leftFile));
    }
  }
  // The answer makes no file: a job that never ends leaves none behind.
  EXPECT_FALSE(fs::exists(m_c / "out" / "job.prn"));
  EXPECT_FALSE(Spooler().IsPrintToFile(h, CXString(u"C:\\out")));
  plat::SetFileInUseByAnotherProcessForTesting(u"C:\\out\\held.prn", false);
  ClosePrinter(h);

  // A port equal to the output name in another case touches no file.
  HANDLE hOne = ordantest::AddTestPrinter(u"Port Printer", u"C:\\out\\Port.prn");
  ASSERT_NE(nullptr, hOne);
  EXPECT_FALSE(Spooler().IsPrintToFile(hOne, CXString(u"c:\\OUT\\port.PRN")));
  EXPECT_FALSE(fs::exists(m_c / "out" / "Port.prn"));
  EXPECT_FALSE(fs::exists(m_c / "out" / "port.PRN"));
  ClosePrinter(hOne);
}

// A new file in a folder whose descriptor lets a plain user only read is no
// file that user's job can write; an existing one there that the user may
// write is.
TEST_F(SpoolerQueriesTest, ANewFileInAFolderTheCallerMayNotAddToIsNoFile) {
  HANDLE h = ordantest::AddTestPrinter(u"Locked Printer", u"LPT1:");
  ASSERT_NE(nullptr, h);
  fs::create_directories(m_c / "locked");
  { std::ofstream(m_c / "locked" / "open.prn") << "x"; }
  plat::ObjectSecurity oFolder;
  oFolder.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x3, 0x1200A9, u"S-1-5-32-545"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\locked"), oFolder));
  plat::ObjectSecurity oFile;
  oFile.dacl = {{0, 0, 0x1F01FF, u"S-1-5-32-545"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\locked\\open.prn"), oFile));
  {
    plat::Identity::ThreadScope asUser(plat::Identity::Account(u"print-user", false));
    EXPECT_FALSE(Spooler().IsPrintToFile(h, CXString(u"C:\\locked\\new.prn")));
    EXPECT_TRUE(Spooler().IsPrintToFile(h, CXString(u"C:\\locked\\open.prn")));
  }
  EXPECT_TRUE(Spooler().IsPrintToFile(h, CXString(u"C:\\locked\\new.prn")));
  EXPECT_FALSE(fs::exists(m_c / "locked" / "new.prn"));
  ClosePrinter(h);
}

TEST_F(SpoolerQueriesTest, CapabilitiesAreNotImplemented) {
  EXPECT_EQ(u"Spooler::GetCapabilities(): Not Implemented!",
            recordedreports::MessageOf([] { Spooler().GetCapabilities(); }));
}

}  // namespace
