#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CXString.h"
#include "CabFileMpt.h"
#include "LastError.h"
#include "PlatformPath.h"

namespace {

namespace fs = std::filesystem;

void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xFFFF));
  Put16(s, static_cast<uint16_t>(v >> 16));
}

// A cabinet of one uncompressed folder holding the members in order, written
// field by field: header, folder, files, then data blocks of at most 32 KiB.
std::string StoredCabinet(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string data;
  for (const auto& member : members) data += member.second;
  std::string files;
  uint32_t offset = 0;
  for (const auto& member : members) {
    Put32(files, static_cast<uint32_t>(member.second.size()));
    Put32(files, offset);
    Put16(files, 0);       // folder
    Put16(files, 0x5A21);  // 2025-01-01
    Put16(files, 0x6000);  // 12:00:00
    Put16(files, 0x20);    // archive
    files += member.first;
    files.push_back('\0');
    offset += static_cast<uint32_t>(member.second.size());
  }
  std::string blocks;
  uint16_t cBlocks = 0;
  for (size_t at = 0; at < data.size(); at += 32768, ++cBlocks) {
    const std::string chunk = data.substr(at, 32768);
    Put32(blocks, 0);  // no checksum
    Put16(blocks, static_cast<uint16_t>(chunk.size()));
    Put16(blocks, static_cast<uint16_t>(chunk.size()));
    blocks += chunk;
  }
  const uint32_t coffFiles = 36 + 8;
  const uint32_t coffData = coffFiles + static_cast<uint32_t>(files.size());
  std::string cab = "MSCF";
  Put32(cab, 0);
  Put32(cab, coffData + static_cast<uint32_t>(blocks.size()));
  Put32(cab, 0);
  Put32(cab, coffFiles);
  Put32(cab, 0);
  cab.push_back(3);
  cab.push_back(1);
  Put16(cab, 1);  // folders
  Put16(cab, static_cast<uint16_t>(members.size()));
  Put16(cab, 0);  // flags
  Put16(cab, 0x1234);
  Put16(cab, 0);
  Put32(cab, coffData);
  Put16(cab, cBlocks);
  Put16(cab, 0);  // stored
  return cab + files + blocks;
}

class CabFileMptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "cabfilempt-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(templ.data()));
    m_folder = templ;
    fs::create_directories(m_folder + "/out");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_folder, ec);
  }
  CXString Path(const std::string& name) const {
    const std::u16string w = plat::ToWindowsPath(m_folder + "/" + name);
    return CXString(w.data(), static_cast<int>(w.size()));
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(m_folder + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream f(m_folder + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The names in the destination, sorted.
  std::vector<std::string> Extracted() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder + "/out")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string m_folder;
};

}  // namespace

TEST_F(CabFileMptTest, CapsFromTheCallerStopTheExtractionBeforeTheyArePassed) {
  const std::string a(40000, 'a'), b(40000, 'b'), c(40000, 'c');
  Write("three.cab", StoredCabinet({{"a.txt", a}, {"b.txt", b}, {"c.txt", c}}));
  const struct {
    DWORD dwMaxMembers;
    ULONGLONG ullMaxBytes;
    int iReturn;
    int iErrorCode;
    std::vector<std::string> extracted;
  } kCases[] = {
      {CCabFileMpt::kdwDefaultMaxMembers, CCabFileMpt::kullDefaultMaxBytes, 1, 0, {"a.txt", "b.txt", "c.txt"}},
      {3, 120000, 1, 0, {"a.txt", "b.txt", "c.txt"}},
      {2, 1000000, 0, ERROR_FILE_TOO_LARGE, {"a.txt", "b.txt"}},
      {10, 119999, 0, ERROR_FILE_TOO_LARGE, {"a.txt", "b.txt"}},
      {10, 40000, 0, ERROR_FILE_TOO_LARGE, {"a.txt"}},
      {0, 1000000, 0, ERROR_FILE_TOO_LARGE, {}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.dwMaxMembers << " members, " << k.ullMaxBytes << " bytes");
    fs::remove_all(m_folder + "/out");
    CCabFileMpt oCabinet(Path("three.cab"));
    oCabinet.SetExtractionCaps(k.dwMaxMembers, k.ullMaxBytes);
    int iErrorCode = -1;
    EXPECT_EQ(k.iReturn, oCabinet.ExtractCabFile(Path("out"), iErrorCode, CAB_OVERWRITE_ALWAYS));
    EXPECT_EQ(k.iErrorCode, iErrorCode);
    EXPECT_EQ(k.extracted, Extracted());
    for (const std::string& name : k.extracted) EXPECT_EQ(std::string(40000, name[0]), Read("out/" + name));
  }
}

// A member that says it unpacks to more than the default byte cap is
// refused before anything is written (a small cabinet of repeated data
// unpacks to hundreds of megabytes).
TEST_F(CabFileMptTest, DefaultCapsRefuseAMemberLargerThanAnyProductFile) {
  std::string cab = StoredCabinet({{"big.bin", std::string(1000, 'z')}});
  const uint64_t cbDeclared = CCabFileMpt::kullDefaultMaxBytes + 1;
  for (int i = 0; i < 4; ++i) cab[44 + i] = static_cast<char>(cbDeclared >> (8 * i));  // the member's size
  Write("big.cab", cab);
  CCabFileMpt oCabinet(Path("big.cab"));
  int iErrorCode = 0;
  EXPECT_EQ(0, oCabinet.ExtractCabFile(Path("out"), iErrorCode, CAB_OVERWRITE_ALWAYS));
  EXPECT_EQ(ERROR_FILE_TOO_LARGE, iErrorCode);
  EXPECT_TRUE(Extracted().empty());
}

TEST_F(CabFileMptTest, AFailedMemberLeavesNoPartialFileAndReplacesNothing) {
  const std::string a(40000, 'a'), b(70000, 'b');
  const std::string cab = StoredCabinet({{"a.txt", a}, {"b.txt", b}});
  // Cut in the middle of b.txt's data: the member cannot be finished.
  Write("cut.cab", cab.substr(0, cab.size() - 20000));
  for (bool fExisting : {false, true}) {
    SCOPED_TRACE(fExisting ? "over an existing file" : "into an empty folder");
    fs::remove_all(m_folder + "/out");
    fs::create_directories(m_folder + "/out");
    if (fExisting) Write("out/b.txt", "stored before");
    CCabFileMpt oCabinet(Path("cut.cab"));
    int iErrorCode = 0;
    EXPECT_EQ(0, oCabinet.ExtractCabFile(Path("out"), iErrorCode, CAB_OVERWRITE_ALWAYS));
    EXPECT_NE(0, iErrorCode);
    EXPECT_EQ(a, Read("out/a.txt"));
    if (fExisting) {
      EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), Extracted());
      EXPECT_EQ("stored before", Read("out/b.txt"));
    } else {
      EXPECT_EQ((std::vector<std::string>{"a.txt"}), Extracted());
    }
  }
  // The whole cabinet replaces the file.
  Write("whole.cab", cab);
  CCabFileMpt oWhole(Path("whole.cab"));
  int iErrorCode = -1;
  EXPECT_EQ(1, oWhole.ExtractCabFile(Path("out"), iErrorCode, CAB_OVERWRITE_ALWAYS));
  EXPECT_EQ(b, Read("out/b.txt"));
  EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), Extracted());
}
