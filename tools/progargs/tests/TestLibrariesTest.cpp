// The libraries the tests preload lie where no program looks for its own,
// and the loopback guard, preloaded into a plain user's program, writes
// into nothing but a record the test made.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PeerProgram.h"
#include "TestLibraries.h"
#include "TestProcess.h"

namespace fs = std::filesystem;

namespace testlibrariestest {

std::string ReadFile(const fs::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folders a file's RUNPATH or RPATH names, as readelf shows them, with
// $ORIGIN put for the file's folder.
std::vector<fs::path> SearchPathOf(const fs::path& krFile, const fs::path& krScratch, std::string& rstrWhy) {
  const ordantest::ProgramOutcome koRun =
      ordantest::RunProgramApart("/usr/bin/readelf", {"-d", krFile.string()}, krScratch.string(), krScratch.string());
  if (koRun.iStatus != 0) {
    rstrWhy = koRun.strErr;
    return {};
  }
  std::vector<fs::path> vFolders;
  std::istringstream in(koRun.strOut);
  for (std::string strLine; std::getline(in, strLine);) {
    if (strLine.find("(RUNPATH)") == std::string::npos && strLine.find("(RPATH)") == std::string::npos) continue;
    const size_t kiOpen = strLine.find('['), kiClose = strLine.rfind(']');
    if (kiOpen == std::string::npos || kiClose == std::string::npos || kiClose < kiOpen) continue;
    std::istringstream oList(strLine.substr(kiOpen + 1, kiClose - kiOpen - 1));
    for (std::string strFolder; std::getline(oList, strFolder, ':');) {
      if (strFolder.rfind("$ORIGIN", 0) == 0) strFolder = krFile.parent_path().string() + strFolder.substr(7);
      vFolders.push_back(fs::weakly_canonical(strFolder));
    }
  }
  return vFolders;
}

class TestLibrariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strTemplate = (fs::temp_directory_path() / "testlibs-XXXXXX").string();
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    m_Folder = strTemplate;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_Folder, ec);
  }
  fs::path m_Folder;
};

}  // namespace testlibrariestest

using testlibrariestest::ReadFile;
using testlibrariestest::TestLibrariesTest;

// Every program of the build, and every library beside them, finds its
// libraries in the folders its RUNPATH names: none of them holds a library
// of the tests, which a plain user could otherwise preload into her
// programs by its plain name, or a program find in place of its own.
TEST_F(TestLibrariesTest, NoProgramsLibraryPathHoldsALibraryOfTheTests) {
  const fs::path kTestLibraries = fs::weakly_canonical(ordantest::TestLibraryFolder());
  std::set<std::string> oNames;
  std::error_code ec;
  for (const auto& krEntry : fs::directory_iterator(kTestLibraries, ec))
    if (krEntry.path().extension() == ".so") oNames.insert(krEntry.path().filename().string());
  ASSERT_TRUE(oNames.count("libordan_loopback_only.so")) << kTestLibraries << " holds no loopback guard";
  ASSERT_TRUE(oNames.count("libordan_injected_disks.so")) << kTestLibraries << " holds no injected disks";
  ASSERT_TRUE(oNames.count("libprogargs_signal_while_loading.so")) << kTestLibraries;
  const fs::path kPrograms = fs::weakly_canonical(ordantest::ThisProgram().parent_path());
  std::set<fs::path> oFolders = {kPrograms};
  size_t cFiles = 0;
  for (const auto& krEntry : fs::directory_iterator(kPrograms, ec)) {
    const fs::path& krFile = krEntry.path();
    // The programs and the libraries: ELF files all.
    char achMagic[4] = {};
    if (!krEntry.is_regular_file() || !std::ifstream(krFile, std::ios::binary).read(achMagic, 4) ||
        std::string(achMagic, 4) != "\x7f" "ELF")
      continue;
    std::string strWhy;
    for (const fs::path& krFolder : testlibrariestest::SearchPathOf(krFile, m_Folder, strWhy)) oFolders.insert(krFolder);
    ASSERT_EQ(strWhy, "") << krFile;
    ++cFiles;
  }
  EXPECT_GT(cFiles, 20u);
  for (const fs::path& krFolder : oFolders) {
    SCOPED_TRACE(krFolder.string());
    EXPECT_NE(krFolder, kTestLibraries);
    for (const std::string& krName : oNames) EXPECT_FALSE(fs::exists(krFolder / krName)) << krName;
  }
}

// The loopback guard preloaded into the plain user's own program, its record
// variable set to each path she might choose: it writes only into a record
// the test made, named as one, below the temporary folder and outside the
// root; it makes no file, and follows no link, where it wrote into whatever
// its variable named (a file of the root's own state, made anew).
TEST_F(TestLibrariesTest, TheLoopbackGuardWritesOnlyIntoARecordTheTestMade) {
  const fs::path kRoot = m_Folder / "tmp" / "root", kTemp = m_Folder / "tmp", kMade = kTemp / "made";
  for (const fs::path& krFolder : {kRoot / "spooler", kMade, m_Folder / "elsewhere"}) fs::create_directories(krFolder);
  const fs::path kHive = kRoot / "spooler" / "hive.record";
  std::ofstream(kHive) << "the root's";
  std::ofstream(kMade / "guard.record").flush();
  std::ofstream(kMade / "notes.txt").flush();
  std::ofstream(m_Folder / "elsewhere" / "outside.record").flush();
  fs::create_symlink(kHive, kMade / "link.record");
  struct Case {
    const char* pszWhat;
    fs::path record;
    bool fWritten;
  };
  const Case kaCases[] = {
      {"a record the test made", kMade / "guard.record", true},
      {"a new file in the root's state", kRoot / "spooler" / "new.record", false},
      {"a file of the root's state", kHive, false},
      {"a link to a file of the root's state", kMade / "link.record", false},
      {"a record not yet made", kMade / "new.record", false},
      {"a file not named as a record", kMade / "notes.txt", false},
      {"a record outside the temporary folder", m_Folder / "elsewhere" / "outside.record", false},
      {"a relative path", fs::path("made/guard.record"), false},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszWhat);
    const std::string kstrBefore = ReadFile(krCase.record.is_absolute() ? krCase.record : kTemp / krCase.record);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        "/usr/bin/env",
        {"ORDAN_ACCOUNT=mallory", "ORDAN_ADMINISTRATOR=0", "ORDAN_PLATFORM_ROOT=" + kRoot.string(),
         "TMPDIR=" + kTemp.string(), "LD_PRELOAD=" + ordantest::TestLibrary("libordan_loopback_only.so").string(),
         "ORDAN_TEST_OFF_LOOPBACK_RECORD=" + krCase.record.string(),
         (ordantest::ThisProgram().parent_path() / "printjob").string(), "--version"},
        m_Folder.string(), kTemp.string());
    EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const fs::path kFile = krCase.record.is_absolute() ? krCase.record : kTemp / krCase.record;
    const std::string kstrAfter = ReadFile(kFile);
    if (krCase.fWritten) {
      EXPECT_EQ(kstrAfter.rfind(kstrBefore + "loaded ", 0), 0u) << kstrAfter;
      EXPECT_NE(kstrAfter.find(" printjob\n"), std::string::npos) << kstrAfter;
    } else {
      EXPECT_EQ(kstrAfter, kstrBefore);
    }
  }
  EXPECT_FALSE(fs::exists(kRoot / "spooler" / "new.record"));
  EXPECT_FALSE(fs::exists(kMade / "new.record"));
  EXPECT_EQ(ReadFile(kHive), "the root's");
}
