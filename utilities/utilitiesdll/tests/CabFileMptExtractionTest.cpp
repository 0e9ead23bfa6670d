#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../registry/tests/RegistryKeyTestSupport.h"
#include "CXString.h"
#include "CabFileMpt.h"
#include "PeerProgram.h"
#include "PlatformFiles.h"

namespace {

namespace fs = std::filesystem;

class CabFileMptExtractionTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    regkeytest::RegistryKeyTest::SetUp();
    if (!fs::exists("/usr/bin/gcab")) {
      ORDAN_PEER_MISSING("gcab");
    }
    CreateDirectoryW(u"C:\\cab", nullptr);
    CreateDirectoryW(u"C:\\cab\\src", nullptr);
    CreateDirectoryW(u"C:\\cab\\src\\sub", nullptr);
    m_src = plat::ResolveHostPath(u"C:\\cab\\src");
    WriteHost(m_src + "/a.txt", "alpha");
    WriteHost(m_src + "/sub/b.txt", "beta");
    WriteHost(m_src + "/xb.txt", "not b");
  }
  static void WriteHost(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string ReadHost(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // A cabinet of the named files (paths below the source folder) by gcab.
  std::string MakeCabinet(const std::string& name, const std::vector<std::string>& files) {
    const std::string cab = plat::ResolveHostPath(u"C:\\cab") + "/" + name;
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(m_src.c_str()) != 0) _exit(126);
      std::vector<const char*> argv = {"gcab", "-c", "-z", cab.c_str()};
      for (const auto& f : files) argv.push_back(f.c_str());
      argv.push_back(nullptr);
      execv("/usr/bin/gcab", const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return cab;
  }
  static CXString Win(const std::string& name) {
    return CXString((u"C:\\cab\\" + std::u16string(name.begin(), name.end())).c_str());
  }
  std::string Out(const std::string& rel) const { return plat::ResolveHostPath(u"C:\\cab\\out") + "/" + rel; }

  std::string m_src;
};

TEST_F(CabFileMptExtractionTest, MakersSignatureUnpacksAndLeavesNothingBehind) {
  const std::string cab = MakeCabinet("o.cab", {"a.txt", "sub/b.txt"});
  std::string bytes = ReadHost(cab);
  ASSERT_EQ("MSCF", bytes.substr(0, 4));
  bytes.replace(0, 4, "ODCF");
  WriteHost(cab, bytes);
  const auto before = std::distance(fs::directory_iterator(plat::ResolveHostPath(u"C:\\cab")), fs::directory_iterator());
  {
    CCabFileMpt oCab(Win("o.cab"));
    int iCode = -1;
    EXPECT_EQ(1, oCab.ExtractCabFile(u"C:\\cab\\out", iCode, CAB_OVERWRITE_ALWAYS));
    EXPECT_EQ(0, iCode);
  }
  EXPECT_EQ("alpha", ReadHost(Out("a.txt")));
  EXPECT_EQ("beta", ReadHost(Out("sub/b.txt")));
  EXPECT_EQ(bytes, ReadHost(cab));
  // Only the output folder is new: no copy of the cabinet was left.
  EXPECT_EQ(before + 1,
            std::distance(fs::directory_iterator(plat::ResolveHostPath(u"C:\\cab")), fs::directory_iterator()));
}

TEST_F(CabFileMptExtractionTest, OverwriteRulesAndStamps) {
  const std::string cab = MakeCabinet("r.cab", {"a.txt"});
  // The entry's DOS stamp, from its CFFILE record.
  const std::string bytes = ReadHost(cab);
  const auto U16 = [&](size_t off) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[off])) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[off + 1])) << 8;
  };
  const size_t offFile = U16(16) | U16(18) << 16;
  const unsigned date = U16(offFile + 10), time = U16(offFile + 12);
  struct tm tmStamp {};
  tmStamp.tm_year = static_cast<int>(1980 + (date >> 9) - 1900);
  tmStamp.tm_mon = static_cast<int>(((date >> 5) & 0x0F) - 1);
  tmStamp.tm_mday = static_cast<int>(date & 0x1F);
  tmStamp.tm_hour = static_cast<int>(time >> 11);
  tmStamp.tm_min = static_cast<int>((time >> 5) & 0x3F);
  tmStamp.tm_sec = static_cast<int>((time & 0x1F) * 2);
  const time_t tStamp = timegm(&tmStamp);

  const struct {
    _CAB_OverwriteFlags eRule;
    long lShift;  // of the existing file's time against the entry's
    int iCode;
    const char* content;
  } cases[] = {
      {CAB_OVERWRITE_NEVER, 0, 0, "old"},
      {CAB_OVERWRITE_NEVER, 3600, 0, "old"},
      {CAB_OVERWRITE_IF_DIFFERENT, 0, CCabFileMpt::E_DRVUPD_FILE_UNCHANGED, "old"},
      {CAB_OVERWRITE_IF_DIFFERENT, 3600, 0, "alpha"},  // only the hour differs
      {CAB_OVERWRITE_IF_DIFFERENT, 86400, 0, "alpha"},
      {CAB_OVERWRITE_ALWAYS, 0, 0, "alpha"},
  };
  CreateDirectoryW(u"C:\\cab\\out", nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.eRule) + " " + std::to_string(c.lShift));
    WriteHost(Out("a.txt"), "old");
    const struct timeval atv[2] = {{tStamp + c.lShift, 0}, {tStamp + c.lShift, 0}};
    ASSERT_EQ(0, utimes(Out("a.txt").c_str(), atv));
    int iCode = -1;
    EXPECT_EQ(1, CCabFileMpt(Win("r.cab")).ExtractCabFile(u"C:\\cab\\out", iCode, c.eRule));
    EXPECT_EQ(c.iCode, iCode);
    EXPECT_EQ(c.content, ReadHost(Out("a.txt")));
  }
}

TEST_F(CabFileMptExtractionTest, OneFileByWholeNameOnly) {
  MakeCabinet("f.cab", {"a.txt", "xb.txt", "sub/b.txt"});
  const struct {
    const char16_t* wanted;
    int iResult;
    int iCode;
    const char* extracted;  // empty: nothing
  } cases[] = {
      {u"B.TXT", 1, 0, "sub/b.txt"},
      {u"sub\\b.txt", 1, 0, "sub/b.txt"},
      {u"xb.txt", 1, 0, "xb.txt"},
      {u"b", 0, CCabFileMpt::E_DRVUPD_DRIVER_FILE_MISSING, ""},
      {u"missing.txt", 0, CCabFileMpt::E_DRVUPD_DRIVER_FILE_MISSING, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extracted));
    fs::remove_all(Out(""));
    int iCode = -1;
    EXPECT_EQ(c.iResult, CCabFileMpt(Win("f.cab")).ExtractCabFile(u"C:\\cab\\out", c.wanted, iCode, CAB_OVERWRITE_ALWAYS));
    EXPECT_EQ(c.iCode, iCode);
    size_t cFiles = 0;
    if (fs::exists(Out(""))) {
      for (const auto& e : fs::recursive_directory_iterator(Out(""))) cFiles += e.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(*c.extracted ? 1u : 0u, cFiles);
    if (*c.extracted) {
      EXPECT_TRUE(fs::exists(Out(c.extracted)));
    }
  }
}

// Each member's folder is checked once, its own place every time: what
// stands in the way stops the extraction; a name there in other case is
// written over, not doubled.
TEST_F(CabFileMptExtractionTest, WhatStandsInAMembersPlace) {
  WriteHost(m_src + "/sub/c.txt", "gamma");
  MakeCabinet("w.cab", {"a.txt", "sub/b.txt", "sub/c.txt"});
  const std::string cab = plat::ResolveHostPath(u"C:\\cab");
  const auto Names = [](const std::string& folder) {
    std::vector<std::string> v;
    for (const auto& entry : fs::directory_iterator(folder)) v.push_back(entry.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  };
  const struct Case {
    const char* pszCase;
    std::function<void(const std::string&)> prepare;  // given the output folder
    int iResult;
    std::function<void(const std::string&)> check;
  } kaCases[] = {
      {"nothing in the way", [](const std::string&) {}, 1,
       [&](const std::string& out) {
         EXPECT_EQ("beta", ReadHost(out + "/sub/b.txt"));
         EXPECT_EQ("gamma", ReadHost(out + "/sub/c.txt"));
       }},
      {"a link as the folder", [&](const std::string& out) { fs::create_directory_symlink(cab + "/elsewhere", out + "/sub"); },
       0, [&](const std::string&) { EXPECT_TRUE(fs::is_empty(cab + "/elsewhere")); }},
      {"a file as the folder", [](const std::string& out) { WriteHost(out + "/sub", "x"); }, 0,
       [](const std::string& out) { EXPECT_EQ("x", ReadHost(out + "/sub")); }},
      {"a link as a later member of a checked folder",
       [&](const std::string& out) {
         fs::create_directories(out + "/sub");
         fs::create_symlink(cab + "/victim.txt", out + "/sub/c.txt");
       },
       0,
       [&](const std::string& out) {
         EXPECT_EQ("beta", ReadHost(out + "/sub/b.txt"));
         EXPECT_EQ("victim", ReadHost(cab + "/victim.txt"));
         EXPECT_TRUE(fs::is_symlink(out + "/sub/c.txt"));
       }},
      {"a folder as a member", [](const std::string& out) { fs::create_directories(out + "/sub/c.txt"); }, 0,
       [](const std::string& out) { EXPECT_TRUE(fs::is_directory(out + "/sub/c.txt")); }},
      {"the names in other case",
       [](const std::string& out) {
         fs::create_directories(out + "/SUB");
         WriteHost(out + "/SUB/C.TXT", "old");
       },
       1,
       [&](const std::string& out) {
         EXPECT_EQ((std::vector<std::string>{"SUB", "a.txt"}), Names(out));
         EXPECT_EQ((std::vector<std::string>{"C.TXT", "b.txt"}), Names(out + "/SUB"));
         EXPECT_EQ("gamma", ReadHost(out + "/SUB/C.TXT"));
       }},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    fs::remove_all(cab + "/out");
    fs::remove_all(cab + "/elsewhere");
    fs::create_directories(cab + "/out");
    fs::create_directories(cab + "/elsewhere");
    WriteHost(cab + "/victim.txt", "victim");
    c.prepare(cab + "/out");
    int iCode = -1;
    EXPECT_EQ(c.iResult, CCabFileMpt(Win("w.cab")).ExtractCabFile(u"C:\\cab\\out", iCode, CAB_OVERWRITE_ALWAYS));
    EXPECT_EQ(c.iResult == 1 ? 0 : CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED, iCode);
    EXPECT_EQ("alpha", ReadHost(cab + "/out/a.txt"));
    c.check(cab + "/out");
  }
}

TEST_F(CabFileMptExtractionTest, NamesThatLeaveTheDestinationOrOutgrowThePlatform) {
  CreateDirectoryW(u"C:\\cab\\src\\AA", nullptr);
  WriteHost(m_src + "/AA/e.txt", "escape");
  const std::string cab = MakeCabinet("e.cab", {"AA/e.txt"});
  std::string bytes = ReadHost(cab);
  const size_t pos = bytes.find("AA\\e.txt");
  ASSERT_NE(std::string::npos, pos);
  bytes.replace(pos, 2, "..");
  WriteHost(cab, bytes);
  int iCode = -1;
  EXPECT_EQ(0, CCabFileMpt(Win("e.cab")).ExtractCabFile(u"C:\\cab\\out", iCode, CAB_OVERWRITE_ALWAYS));
  EXPECT_EQ(CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED, iCode);
  EXPECT_FALSE(fs::exists(plat::ResolveHostPath(u"C:\\cab") + "/e.txt"));

  // A destination that leaves no room for the name under MAX_PATH is
  // refused, not cut to another folder.
  MakeCabinet("l.cab", {"a.txt"});
  std::u16string longDest = u"C:\\cab\\";
  while (longDest.size() < 255) longDest += u"d";
  iCode = -1;
  EXPECT_EQ(0, CCabFileMpt(Win("l.cab")).ExtractCabFile(longDest.c_str(), iCode, CAB_OVERWRITE_ALWAYS));
  EXPECT_EQ(CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED, iCode);
}

}  // namespace
