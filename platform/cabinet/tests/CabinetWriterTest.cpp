// The compressor judged by outside readers: cabextract tests and extracts
// every cabinet we write, and our own reader gets the input back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "CabinetInternal.h"
#include "CabinetTestSupport.h"
#include "PeerProgram.h"

using namespace cabtest;

namespace {

const char kCabextract[] = "/usr/bin/cabextract";

// Gives each test its own folder on disk, since cabextract can't see the memory files. Tests write
// a cabinet in memory, Store it, and compare what cabextract extracts with the input.
class CabextractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kCabextract, X_OK) != 0) ORDAN_PEER_MISSING("cabextract");
    m_folder = MakeTempFolder();
    ASSERT_FALSE(m_folder.empty());
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp stopped early, so the folder may not exist yet.
    if (!m_folder.empty()) {
      std::string out;
      RunProgram("/bin/rm", {"-rf", m_folder}, &out);
    }
  }

  // Cabinets of a set must be stored under the names their headers link to, because cabextract
  // looks for the neighbours by those names.
  std::string Store(const Bytes& cabinet, const std::string& name = "test.cab") {
    std::string path = m_folder + "/" + name;
    WriteFileBytes(path, cabinet);
    return path;
  }

  // cabextract -t must pass.
  void ExpectTestPasses(const std::string& path) {
    std::string out;
    // Both the exit status and the closing message must agree; the output is shown if either is
    // off.
    EXPECT_EQ(0, RunProgram(kCabextract, {"-t", path}, &out)) << out;
    EXPECT_NE(std::string::npos, out.find("All done, no errors")) << out;
  }

  // -p sends file contents to standard output and -q keeps messages out of them. Without a filter
  // all files arrive joined together, so cabinets with several files need one.
  Bytes ExtractToPipe(const std::string& path, const std::string& filter = std::string()) {
    std::string out;
    std::vector<std::string> args = {"-q", "-p"};
    if (!filter.empty()) {
      args.push_back("-F");
      args.push_back(filter);
    }
    args.push_back(path);
    EXPECT_EQ(0, RunProgram(kCabextract, args, &out));
    return Bytes(out.begin(), out.end());
  }

  std::string m_folder;
};

TEST_F(CabextractTest, SingleFilesOfEveryBlockBoundaryRoundTrip) {
  // A data block holds at most 32768 uncompressed bytes. 32767 and 32768 fit in one block, 32769
  // spills a single byte into a second, 65536 fills two, and 4 MiB fills 128.
  const size_t sizes[] = {0, 1, 32767, 32768, 32769, 65536, 4u << 20};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    Bytes input = MixedData(size, static_cast<uint32_t>(size));
    WriteResult w = WriteCabinet({{"data.bin", input}});
    ASSERT_TRUE(w.ok) << w.failedCall << " " << w.erf.erfOper;
    EXPECT_EQ(0, w.leakedAllocations);
    EXPECT_EQ(0, w.leakedHandles);
    EXPECT_TRUE(w.leftFiles.empty());
    std::string path = Store(w.cabinet);
    ExpectTestPasses(path);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(ExtractToPipe(path) == input);

    ReadResult r = ReadCabinetBytes(w.cabinet);
    ASSERT_TRUE(r.ok) << r.erf.erfOper;
    ASSERT_EQ(1u, r.files.size());
    EXPECT_TRUE(r.files[0].data == input);
  }
}

TEST_F(CabextractTest, IncompressibleDataStaysWithinTheBlockLimit) {
  // Five full blocks and one of 17 bytes. Noise does not shrink, so the compressor must keep its
  // overhead within what a block may hold.
  Bytes input = RandomData(5 * 32768 + 17);
  WriteResult w = WriteCabinet({{"noise.bin", input}});
  ASSERT_TRUE(w.ok);
  std::string path = Store(w.cabinet);
  ExpectTestPasses(path);
  EXPECT_TRUE(ExtractToPipe(path) == input);
}

TEST_F(CabextractTest, SeveralFilesFoldersAndKindsInOneCabinet) {
  std::vector<SourceFile> sources = {
      {"first.txt", MixedData(1000, 1)},
      {"empty.dat", Bytes()},
      {"sub\\second.bin", MixedData(70000, 2), tcompTYPE_MSZIP, true},  // closes folder 0
      {"stored.bin", MixedData(40000, 3), tcompTYPE_NONE},              // folder 1, stored
      {"third.bin", MixedData(33000, 4)},                               // folder 2: type changed
      {"last.bin", RandomData(100, 5)},
  };
  sources[0].attribs = _A_RDONLY | _A_ARCH;
  CCAB ccab = DefaultCcab();
  // Three different sizes, so that a mix-up between the header, folder and data reserves would
  // show.
  ccab.cbReserveCFHeader = 10;
  ccab.cbReserveCFFolder = 3;
  ccab.cbReserveCFData = 5;
  WriteResult w = WriteCabinet(sources, ccab);
  ASSERT_TRUE(w.ok) << w.failedCall << " " << w.erf.erfOper;
  std::string path = Store(w.cabinet);
  ExpectTestPasses(path);
  for (const auto& s : sources) {
    SCOPED_TRACE(s.name);
    std::string filter = s.name;
    for (char& c : filter) {
      // cabextract lists and matches names with forward slashes, while the cabinet stores the
      // backslash.
      if (c == '\\') c = '/';
    }
    EXPECT_TRUE(ExtractToPipe(path, filter) == s.data);
  }
  std::string listing;
  ASSERT_EQ(0, RunProgram(kCabextract, {"-l", path}, &listing));
  // The default date 0x226C splits into 17, 3 and 12: 1980 + 17, March, the 12th. The time 0x59BA
  // splits into 11, 13 and 26, and seconds count in twos, giving 11:13:52.
  EXPECT_NE(std::string::npos, listing.find("12.03.1997 11:13:52 | first.txt")) << listing;
  EXPECT_NE(std::string::npos, listing.find("sub/second.bin")) << listing;

  // The directory as written: three folders, six files, the reserve sizes.
  const Bytes& cab = w.cabinet;
  EXPECT_EQ(0, std::memcmp(cab.data(), "MSCF", 4));
  EXPECT_EQ(cab.size(), plat::cab::GetLe32(&cab[8]));
  // Format version 1.3, with the minor number stored first.
  EXPECT_EQ(3, cab[24]);
  EXPECT_EQ(1, cab[25]);
  EXPECT_EQ(3, plat::cab::GetLe16(&cab[26]));
  EXPECT_EQ(6, plat::cab::GetLe16(&cab[28]));
  // Only the reserve flag is set, with no link to a previous or next cabinet. That flag is what
  // puts the reserve sizes at offsets 36 to 39.
  EXPECT_EQ(0x0004, plat::cab::GetLe16(&cab[30]));
  EXPECT_EQ(12345, plat::cab::GetLe16(&cab[32]));
  EXPECT_EQ(10, plat::cab::GetLe16(&cab[36]));
  EXPECT_EQ(3, cab[38]);
  EXPECT_EQ(5, cab[39]);

  ReadResult r = ReadCabinetBytes(w.cabinet);
  ASSERT_TRUE(r.ok) << r.erf.erfOper;
  ASSERT_EQ(sources.size(), r.files.size());
  // The flush follows the third file, so the first three share folder 0. The last two share a
  // compression type and so a folder.
  const USHORT folders[] = {0, 0, 0, 1, 2, 2};
  for (size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(sources[i].name, r.files[i].name);
    EXPECT_TRUE(sources[i].data == r.files[i].data) << i;
    EXPECT_EQ(0x226C, r.files[i].date);
    EXPECT_EQ(0x59BA, r.files[i].time);
    EXPECT_EQ(sources[i].attribs, r.files[i].attribs);
    EXPECT_EQ(folders[i], r.files[i].iFolder);
  }
}

TEST_F(CabextractTest, DataBlockChecksumsAreRealOnes) {
  // A stored folder decompresses whatever its bytes are: only the checksum
  // can tell that one of them changed.
  Bytes input = MixedData(3 * 32768, 9);
  WriteResult w = WriteCabinet({{"stored.bin", input, tcompTYPE_NONE}});
  ASSERT_TRUE(w.ok);
  ExpectTestPasses(Store(w.cabinet, "good.cab"));
  Bytes damaged = w.cabinet;
  // The stored data ends the cabinet and its last block has 32768 bytes, so 100 bytes from the end
  // is file content, not a header.
  damaged[damaged.size() - 100] ^= 0x01;
  std::string out;
  EXPECT_NE(0, RunProgram(kCabextract, {"-t", Store(damaged, "bad.cab")}, &out)) << out;
  ReadResult r = ReadCabinetBytes(damaged);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(FDIERROR_CORRUPT_CABINET, r.erf.erfOper);
}

TEST_F(CabextractTest, TheDictionaryRunsAcrossBlocks) {
  // Noise twice: most of the second copy lies in the next block, so only a
  // window reaching back into the previous block can compress it.
  Bytes noise = RandomData(30000, 11);
  Bytes input = noise;
  input.insert(input.end(), noise.begin(), noise.end());
  WriteResult w = WriteCabinet({{"twice.bin", input}});
  ASSERT_TRUE(w.ok);
  // The second copy starts at 30000 and the block ends at 32768, so 27232 of its bytes fall in the
  // next block. Matches lie 30000 bytes back, within the 32768-byte window. Without them the
  // cabinet would approach 60000 bytes; the 2000 extra cover headers and coding.
  EXPECT_LT(w.cabinet.size(), 30000u + 2000u);
  std::string path = Store(w.cabinet);
  ExpectTestPasses(path);
  EXPECT_TRUE(ExtractToPipe(path) == input);
}

TEST_F(CabextractTest, LinkedCabinetsOfASet) {
  MemoryFiles fs;
  fs.files["a"].data = MixedData(5000, 1);
  fs.files["b"].data = MixedData(6000, 2);
  ERF erf{};
  // The name has to fit the "out%d.cab" pattern of FciGetNextCabinet, as the second cabinet is
  // named by it.
  CCAB ccab = DefaultCcab("out1.cab");
  HFCI hfci = FCICreate(&erf, FciFilePlaced, MemAlloc, MemFree, FciOpen, FciRead, FciWrite, FciClose, FciSeek,
                        FciDelete, FciGetTempFile, &ccab, nullptr);
  ASSERT_NE(nullptr, hfci);
  char a[] = "a";
  char b[] = "b";
  ASSERT_TRUE(FCIAddFile(hfci, a, a, FALSE, FciGetNextCabinet, FciStatus, FciGetOpenInfo, tcompTYPE_MSZIP));
  // TRUE announces that another cabinet follows, which makes the library ask for its name and link
  // the two.
  ASSERT_TRUE(FCIFlushCabinet(hfci, TRUE, FciGetNextCabinet, FciStatus));
  // The TRUE here marks b to be run after extraction, which the last checks look for.
  ASSERT_TRUE(FCIAddFile(hfci, b, b, TRUE, FciGetNextCabinet, FciStatus, FciGetOpenInfo, tcompTYPE_MSZIP));
  ASSERT_TRUE(FCIFlushCabinet(hfci, FALSE, FciGetNextCabinet, FciStatus));
  ASSERT_TRUE(FCIDestroy(hfci));
  EXPECT_EQ(0, fs.openHandles);
  EXPECT_EQ(0, fs.liveAllocations);

  const Bytes& first = fs.files["out1.cab"].data;
  const Bytes& second = fs.files["out2.cab"].data;
  // Flag 2 means a next cabinet and flag 1 a previous one; offset 34 holds the position in the
  // set, counted from 0.
  EXPECT_EQ(2, plat::cab::GetLe16(&first[30]));
  EXPECT_EQ(0, plat::cab::GetLe16(&first[34]));
  EXPECT_EQ(1, plat::cab::GetLe16(&second[30]));
  EXPECT_EQ(1, plat::cab::GetLe16(&second[34]));
  std::string p1 = Store(first, "out1.cab");
  std::string p2 = Store(second, "out2.cab");
  ExpectTestPasses(p1);
  ExpectTestPasses(p2);
  // cabextract joins the set by the links; each file is found once.
  EXPECT_TRUE(ExtractToPipe(p2, "b") == fs.files["b"].data);
  EXPECT_TRUE(ExtractToPipe(p1, "a") == fs.files["a"].data);

  // Reads from the `fs` above, which is still current. The second cabinet is the last and holds
  // all of b, so no further cabinet is needed.
  ReadResult r = ReadCabinet("out2.cab");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(1u, r.files.size());
  EXPECT_TRUE(r.files[0].execute);
  // The run flag is reported on its own and must not remain among the file attributes.
  EXPECT_EQ(0, r.files[0].attribs & _A_EXEC);
}

}  // namespace
