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

// A member's entry: its name, size, offset in the folder's data and folder
// (0xFFFE: runs on into the next cabinet, 0xFFFD: begun in the previous one).
struct MptEntry {
  std::string name;
  uint32_t cb;
  uint32_t offset;
  uint16_t iFolder;
};
using Blocks = std::vector<std::pair<uint16_t, std::string>>;  // uncompressed size, stored bytes

// A cabinet of one uncompressed folder, written field by field: header (with
// the names of its neighbours in a set after it), folder, files, data blocks.
std::string CabinetBytes(uint16_t flags, uint16_t iCabinet, const std::vector<std::string>& vLinks,
                         const Blocks& blocks, const std::vector<MptEntry>& entries) {
  std::string links;
  for (const std::string& link : vLinks) links += link + '\0';
  std::string files;
  for (const MptEntry& entry : entries) {
    Put32(files, entry.cb);
    Put32(files, entry.offset);
    Put16(files, entry.iFolder);
    Put16(files, 0x5A21);  // 2025-01-01
    Put16(files, 0x6000);  // 12:00:00
    Put16(files, 0x20);    // archive
    files += entry.name;
    files.push_back('\0');
  }
  std::string data;
  for (const auto& block : blocks) {
    Put32(data, 0);  // no checksum
    Put16(data, static_cast<uint16_t>(block.second.size()));
    Put16(data, block.first);
    data += block.second;
  }
  const uint32_t coffFiles = 36 + static_cast<uint32_t>(links.size()) + 8;
  const uint32_t coffData = coffFiles + static_cast<uint32_t>(files.size());
  std::string cab = "MSCF";
  Put32(cab, 0);
  Put32(cab, coffData + static_cast<uint32_t>(data.size()));
  Put32(cab, 0);
  Put32(cab, coffFiles);
  Put32(cab, 0);
  cab.push_back(3);
  cab.push_back(1);
  Put16(cab, 1);  // folders
  Put16(cab, static_cast<uint16_t>(entries.size()));
  Put16(cab, flags);
  Put16(cab, 0x1234);
  Put16(cab, iCabinet);
  cab += links;
  Put32(cab, coffData);
  Put16(cab, static_cast<uint16_t>(blocks.size()));
  Put16(cab, 0);  // stored
  return cab + files + data;
}

// A single cabinet holding the members in order, in blocks of at most 32 KiB.
std::string StoredCabinet(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string data;
  std::vector<MptEntry> entries;
  for (const auto& member : members) {
    entries.push_back({member.first, static_cast<uint32_t>(member.second.size()), static_cast<uint32_t>(data.size()), 0});
    data += member.second;
  }
  Blocks blocks;
  for (size_t at = 0; at < data.size(); at += 32768) {
    const std::string chunk = data.substr(at, 32768);
    blocks.emplace_back(static_cast<uint16_t>(chunk.size()), chunk);
  }
  return CabinetBytes(0, 0, {}, blocks, entries);
}

// A set of two cabinets: "a.txt" lies in the first, "big.txt" begins there
// and ends in the second, which the first names `next`; the second says it
// is cabinet `iSecond` of the set. The folder's second block is split
// between them (its first part has the uncompressed size 0); the first,
// with all of "a.txt", lies whole in the first cabinet.
struct CabinetSet {
  std::string strFirst, strSecond, strA, strBig;
};
CabinetSet TwoCabinetSet(const std::string& strNext, uint16_t iSecond) {
  CabinetSet set;
  set.strA = "alpha";
  for (int i = 0; i < 3000; ++i) set.strBig.push_back(static_cast<char>('a' + i % 23));
  const std::string stream = set.strA + set.strBig;
  const uint32_t cbA = static_cast<uint32_t>(set.strA.size()), cbBig = static_cast<uint32_t>(set.strBig.size());
  set.strFirst = CabinetBytes(0x0002, 0, {strNext, "disk2"}, {{2000, stream.substr(0, 2000)}, {0, stream.substr(2000, 500)}},
                              {{"a.txt", cbA, 0, 0}, {"big.txt", cbBig, cbA, 0xFFFE}});
  set.strSecond = CabinetBytes(0x0001, iSecond, {"first.cab", "disk1"},
                               {{static_cast<uint16_t>(stream.size() - 2000), stream.substr(2500)}},
                               {{"big.txt", cbBig, cbA, 0xFFFD}});
  return set;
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

// A file that runs on into the next cabinet is read on from the cabinet its
// predecessor names, in the same folder only. A name with a path part, a
// link, a missing cabinet and one that is not the next of the set end the
// extraction at once (no second ask, no loop) and leave no partial file.
TEST_F(CabFileMptTest, ASetGoesOnOnlyInTheNextCabinetOfItsOwnFolder) {
  const struct {
    const char* pszNext;          // as the first cabinet names it
    const char* pszSecondAt;      // where the second cabinet lies, below the test folder
    uint16_t iSecond;             // its number in the set
    const char* pszLinkTo;        // the next name is a link to this, in the cabinets' folder
    int iReturn;
    int iErrorCode;
  } kCases[] = {
      {"second.cab", "cabs/second.cab", 1, nullptr, 1, 0},
      {"second.cab", "elsewhere.cab", 1, nullptr, 0, ERROR_FILE_NOT_FOUND},
      {"../second.cab", "second.cab", 1, nullptr, 0, ERROR_INVALID_DATA},
      {"..\\second.cab", "second.cab", 1, nullptr, 0, ERROR_INVALID_DATA},
      {"sub/second.cab", "cabs/sub/second.cab", 1, nullptr, 0, ERROR_INVALID_DATA},
      {"sub\\second.cab", "cabs/sub/second.cab", 1, nullptr, 0, ERROR_INVALID_DATA},
      {"C:second.cab", "cabs/second.cab", 1, nullptr, 0, ERROR_INVALID_DATA},
      {"..", "cabs/second.cab", 1, nullptr, 0, ERROR_INVALID_DATA},
      {"first.cab", "cabs/second.cab", 1, nullptr, 0, ERROR_INVALID_DATA},  // names itself
      {"second.cab", "cabs/second.cab", 5, nullptr, 0, ERROR_INVALID_DATA},  // not the next one
      {"link.cab", "second.cab", 1, "../second.cab", 0, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "next '" << k.pszNext << "' at " << k.pszSecondAt << ", number " << k.iSecond);
    fs::remove_all(m_folder + "/cabs");
    fs::remove_all(m_folder + "/out");
    fs::create_directories(m_folder + "/cabs/sub");
    fs::create_directories(m_folder + "/out");
    const CabinetSet set = TwoCabinetSet(k.pszNext, k.iSecond);
    Write("cabs/first.cab", set.strFirst);
    Write(k.pszSecondAt, set.strSecond);
    if (k.pszLinkTo != nullptr) fs::create_symlink(k.pszLinkTo, m_folder + "/cabs/" + k.pszNext);
    CCabFileMpt oCabinet(Path("cabs/first.cab"));
    int iErrorCode = -1;
    EXPECT_EQ(k.iReturn, oCabinet.ExtractCabFile(Path("out"), iErrorCode, CAB_OVERWRITE_ALWAYS));
    EXPECT_EQ(k.iErrorCode, iErrorCode);
    EXPECT_EQ(set.strA, Read("out/a.txt"));
    if (k.iReturn == 1) {
      EXPECT_EQ((std::vector<std::string>{"a.txt", "big.txt"}), Extracted());
      EXPECT_EQ(set.strBig, Read("out/big.txt"));
    } else {
      EXPECT_EQ((std::vector<std::string>{"a.txt"}), Extracted());
    }
    fs::remove(m_folder + "/" + k.pszSecondAt);
  }
}

// A cabinet whose folder is too long for the library to join with its name is
// refused, never opened under a shortened path.
TEST_F(CabFileMptTest, ACabinetPathPastTheLibrarysBoundIsRefused) {
  const std::string strDeep = "cabs/" + std::string(240, 'd');
  fs::create_directories(m_folder + "/" + strDeep);
  Write(strDeep + "/one.cab", StoredCabinet({{"a.txt", "alpha"}}));
  CCabFileMpt oCabinet(Path(strDeep + "/one.cab"));
  int iErrorCode = -1;
  EXPECT_EQ(0, oCabinet.ExtractCabFile(Path("out"), iErrorCode, CAB_OVERWRITE_ALWAYS));
  EXPECT_EQ(ERROR_FILENAME_EXCED_RANGE, iErrorCode);
  EXPECT_TRUE(Extracted().empty());
}

// Into a product-data folder a member must lie below "V5.0" in a family
// folder of 3 or 4 characters; the first that does not ends the extraction.
TEST_F(CabFileMptTest, ProductDataTakesOnlyMembersInFamilyFolders) {
  Write("pd.cab", StoredCabinet({{"V5.0\\ABC\\x.map", "x"}, {"V5.0\\AB\\y.map", "y"}, {"z.map", "z"}}));
  const struct {
    const char* pszDestination;
    int iReturn;
    int iErrorCode;
    std::vector<std::string> extracted;  // below the destination
  } kCases[] = {
      {"out/Product Data/M", 0, CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED, {"V5.0/ABC/x.map"}},
      {"out/Data/M", 1, 0, {"V5.0/AB/y.map", "V5.0/ABC/x.map", "z.map"}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszDestination);
    fs::remove_all(m_folder + "/out");
    CCabFileMpt oCabinet(Path("pd.cab"));
    int iErrorCode = -1;
    EXPECT_EQ(k.iReturn, oCabinet.ExtractCabFile(Path(k.pszDestination), iErrorCode, CAB_OVERWRITE_ALWAYS));
    EXPECT_EQ(k.iErrorCode, iErrorCode);
    std::vector<std::string> vFiles;
    const std::string strRoot = m_folder + "/" + k.pszDestination;
    for (const auto& entry : fs::recursive_directory_iterator(strRoot))
      if (entry.is_regular_file()) vFiles.push_back(fs::relative(entry.path(), strRoot).string());
    std::sort(vFiles.begin(), vFiles.end());
    EXPECT_EQ(k.extracted, vFiles);
  }
}
