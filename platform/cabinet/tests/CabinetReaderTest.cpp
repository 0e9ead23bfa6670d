// The decompressor: cabinets from another writer, the header check, the
// notifications, sets of cabinets, and bad data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "CabinetInternal.h"
#include "CabinetNames.h"
#include "CabinetTestSupport.h"
#include "PeerProgram.h"
#include "ScratchFolder.h"

using namespace cabtest;
using plat::cab::GetLe16;
using plat::cab::GetLe32;
using plat::cab::PutLe16;
using plat::cab::PutLe32;

namespace {

// The full path serves both the check for the program and the call, so the two cannot mean
// different programs.
const char kGcab[] = "/usr/bin/gcab";

TEST(CabinetReader, ReadsWhatGcabWrites) {
  if (access(kGcab, X_OK) != 0) ORDAN_PEER_MISSING("gcab");
  const ordantest::ScratchFolder oScratchFolder("platcab");
  const std::string& folder = oScratchFolder.Path();
  ASSERT_FALSE(folder.empty());
  // The three inputs take different paths: 100000 bytes fill three 32 KiB blocks and part of a
  // fourth, 5 bytes are far below one block, and random data gives MSZIP nothing to shrink.
  Bytes one = MixedData(100000, 21);
  Bytes two = MixedData(5, 22);
  Bytes three = RandomData(40000, 23);
  WriteFileBytes(folder + "/one.txt", one);
  WriteFileBytes(folder + "/two.bin", two);
  WriteFileBytes(folder + "/three.bin", three);
  for (bool zip : {true, false}) {
    SCOPED_TRACE(zip);
    std::string cab = folder + (zip ? "/zip.cab" : "/plain.cab");
    // With -n the names are stored without their folder, which is why the results below are
    // "one.txt" and not a path.
    std::vector<std::string> args = {"-c", "-n"};
    if (zip) args.push_back("-z");
    args.insert(args.end(), {cab, folder + "/one.txt", folder + "/two.bin", folder + "/three.bin"});
    std::string out;
    ASSERT_EQ(0, RunProgram(kGcab, args, &out));
    Bytes bytes = ReadFileBytes(cab);
    ASSERT_GT(bytes.size(), 36u);
    // Without a reserve or links to other cabinets the first folder entry follows the 36-byte
    // header, and its compression type lies 6 bytes in. This proves that the writer used the
    // method the round is meant to read.
    EXPECT_EQ(zip ? tcompTYPE_MSZIP : tcompTYPE_NONE, GetLe16(&bytes[36 + 6]));

    ReadResult r = ReadCabinetBytes(bytes);
    ASSERT_TRUE(r.ok) << r.erf.erfOper;
    ASSERT_EQ(3u, r.files.size());
    EXPECT_EQ("one.txt", r.files[0].name);
    EXPECT_TRUE(r.files[0].data == one);
    EXPECT_EQ("two.bin", r.files[1].name);
    EXPECT_TRUE(r.files[1].data == two);
    EXPECT_TRUE(r.files[2].data == three);
    EXPECT_EQ(0, r.leakedAllocations);
    EXPECT_EQ(0, r.leakedHandles);
  }
}

// Calls FDIIsCabinet on the bytes.
BOOL IsCabinet(const Bytes& bytes, FDICABINETINFO* info, ERF* erf) {
  MemoryFiles fs;
  fs.files["x"].data = bytes;
  HFDI hfdi = FDICreate(MemAlloc, MemFree, FdiOpen, FdiRead, FdiWrite, FdiClose, FdiSeek, cpu80386, erf);
  if (hfdi == nullptr) return FALSE;
  char name[] = "x";
  INT_PTR hf = FdiOpen(name, _O_RDONLY, 0);
  BOOL result = FDIIsCabinet(hfdi, hf, info);
  FdiClose(hf);
  EXPECT_TRUE(FDIDestroy(hfdi));
  EXPECT_EQ(0, fs.liveAllocations);
  return result;
}

TEST(CabinetReader, IsCabinetReadsTheHeader) {
  std::vector<SourceFile> sources = {{"a", MixedData(10, 1)}, {"b", MixedData(10, 2), tcompTYPE_MSZIP, true},
                                     {"c", MixedData(10, 3)}};
  CCAB ccab = DefaultCcab();
  // A data reserve is enough to make the header announce reserved areas, which fReserve is checked
  // for below.
  ccab.cbReserveCFData = 4;
  WriteResult w = WriteCabinet(sources, ccab);
  ASSERT_TRUE(w.ok);
  FDICABINETINFO info;
  // The fill makes a field that was not written visible: hasprev, for example, would read as true
  // and iCabinet as 0xABAB instead of 0.
  std::memset(&info, 0xAB, sizeof(info));
  ERF erf{};
  ASSERT_TRUE(IsCabinet(w.cabinet, &info, &erf));
  EXPECT_EQ(static_cast<LONG>(w.cabinet.size()), info.cbCabinet);
  EXPECT_EQ(2, info.cFolders);
  EXPECT_EQ(3, info.cFiles);
  EXPECT_EQ(12345, info.setID);
  EXPECT_EQ(0, info.iCabinet);
  EXPECT_TRUE(info.fReserve);
  EXPECT_FALSE(info.hasprev);
  EXPECT_FALSE(info.hasnext);
  EXPECT_FALSE(erf.fError);

  struct Case {
    const char* what;
    Bytes bytes;
    int error;
  };
  // Byte 24 holds the minor version and byte 25 the major one, so 1.3 is stored as 3, 1. Changing
  // one of them at a time shows that both are checked.
  Bytes version12 = w.cabinet;
  version12[24] = 2;
  Bytes version2 = w.cabinet;
  version2[25] = 2;
  Bytes noSignature = w.cabinet;
  noSignature[0] = 'N';
  // The 35 bytes are one short of the fixed header, so an intact signature is not enough. The 40
  // bytes of text are long enough and fail on the signature alone.
  const Case cases[] = {
      {"empty", Bytes(), FDIERROR_NOT_A_CABINET},
      {"short header", Bytes(w.cabinet.begin(), w.cabinet.begin() + 35), FDIERROR_NOT_A_CABINET},
      {"signature", noSignature, FDIERROR_NOT_A_CABINET},
      {"text", Bytes(40, 'x'), FDIERROR_NOT_A_CABINET},
      {"version 1.2", version12, FDIERROR_UNKNOWN_CABINET_VERSION},
      {"version 2.3", version2, FDIERROR_UNKNOWN_CABINET_VERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ERF e{};
    // The null info pointer is allowed, and the error still has to reach the ERF.
    EXPECT_FALSE(IsCabinet(c.bytes, nullptr, &e));
    EXPECT_TRUE(e.fError);
    EXPECT_EQ(c.error, e.erfOper);
  }
}

TEST(CabinetReader, NotificationsCarryTheDirectory) {
  std::vector<SourceFile> sources = {{"plain.txt", MixedData(100, 1)},
                                     {"..\\up\\..\\evil.txt", MixedData(200, 2)},
                                     {"\\abs\\name", MixedData(300, 3)},
                                     {"run.exe", MixedData(400, 4)}};
  // Date and time get different values so that an exchange of the two would show.
  sources[1].date = 0x1234;
  sources[1].time = 0x4321;
  sources[1].attribs = _A_HIDDEN | _A_SYSTEM;
  // _A_EXEC comes back as the request to run the file, not as an attribute: below, execute is set
  // and only _A_ARCH remains in attribs.
  sources[3].attribs = _A_EXEC | _A_ARCH;
  WriteResult w = WriteCabinet(sources);
  ASSERT_TRUE(w.ok);
  ReadResult r = ReadCabinetBytes(w.cabinet);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(4u, r.files.size());
  // Names reach the caller exactly as stored; the library opens none of them.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sources[i].name, r.files[i].name);
    EXPECT_TRUE(r.files[i].closed);
  }
  EXPECT_EQ(0x1234, r.files[1].date);
  EXPECT_EQ(0x4321, r.files[1].time);
  EXPECT_EQ(_A_HIDDEN | _A_SYSTEM, r.files[1].attribs);
  EXPECT_FALSE(r.files[1].execute);
  EXPECT_TRUE(r.files[3].execute);
  EXPECT_EQ(_A_ARCH, r.files[3].attribs);

  ASSERT_FALSE(r.notifications.empty());
  const Notification& info = r.notifications[0];
  EXPECT_EQ(fdintCABINET_INFO, info.type);
  // No cabinet follows this one, so the name of the next is an empty string.
  EXPECT_EQ("", info.psz1);
  EXPECT_EQ(12345, info.setID);
  EXPECT_EQ(0, info.iCabinet);
  // The order is the cabinet's information, then a copy and a close for each file in turn. Index 1
  // is thus the copy of "plain.txt", 2 its close, and 3 the copy of the second file with its 200
  // bytes.
  EXPECT_EQ(fdintCOPY_FILE, r.notifications[1].type);
  EXPECT_EQ(200, r.notifications[3].cb);
  EXPECT_EQ(fdintCLOSE_FILE_INFO, r.notifications[2].type);
  // One notification for the cabinet and two for each of the four files, 9 in all.
  EXPECT_EQ(1 + 4 * 2u, r.notifications.size());

  // The names the caller should not join to a folder as they are.
  EXPECT_TRUE(plat::CabinetNameIsContained("plain.txt"));
  // Both separators are accepted between components, and in "a..b" the dots are only part of a
  // longer component.
  EXPECT_TRUE(plat::CabinetNameIsContained("sub\\dir/file.x"));
  EXPECT_TRUE(plat::CabinetNameIsContained("a..b"));
  // Refused are empty names, leading or trailing separators, a drive letter, empty components as
  // in "a\\b", components of only dots and spaces, and control characters. One such component is
  // enough, wherever it stands in the name.
  for (const char* bad : {"", "..\\up\\..\\evil.txt", "\\abs\\name", "/etc/passwd", "C:\\x", "a\\..\\b", "a\\\\b",
                          "a\\.\\b", "...", "dir\\. .", "a\\", "tab\there"}) {
    EXPECT_FALSE(plat::CabinetNameIsContained(bad)) << bad;
  }
  EXPECT_FALSE(plat::CabinetNameIsContained(nullptr));
}

TEST(CabinetReader, SkippedFilesAndAnswersOfTheCaller) {
  WriteResult w = WriteCabinet({{"a", MixedData(70000, 1)}, {"b", MixedData(10, 2)}});
  ASSERT_TRUE(w.ok);
  ReadOptions skip;
  // Skipping is a normal answer, so the copy still succeeds, though no target was opened.
  skip.skipAll = true;
  ReadResult r = ReadCabinetBytes(w.cabinet, skip);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.files.empty());

  ReadOptions refuseClose;
  // The refusal comes at the close of "a", whose data has been written by then. The copy stops
  // there, so "b" is not asked for and one file is recorded.
  refuseClose.closeAnswer = FALSE;
  r = ReadCabinetBytes(w.cabinet, refuseClose);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(FDIERROR_USER_ABORT, r.erf.erfOper);
  EXPECT_EQ(1u, r.files.size());

  // Left empty on purpose: ReadCabinet looks up the name in the MemoryFiles in scope, and there it
  // finds nothing.
  MemoryFiles fs;
  r = ReadCabinet("missing.cab");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(FDIERROR_CABINET_NOT_FOUND, r.erf.erfOper);
  EXPECT_EQ(0, r.leakedAllocations);
}

TEST(CabinetReader, TargetWriteFailureIsReportedAndTheTargetClosed) {
  WriteResult w = WriteCabinet({{"a", MixedData(100000, 1)}});
  ASSERT_TRUE(w.ok);
  MemoryFiles fs;
  fs.files["in.cab"].data = w.cabinet;
  // The limit lies halfway through the 100000 bytes, so the target is already open and partly
  // written when the failure comes.
  fs.writeFailsAfterBytes = 50000;
  ReadResult r = ReadCabinet("in.cab");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(FDIERROR_TARGET_FILE, r.erf.erfOper);
  ASSERT_EQ(1u, r.files.size());
  // closed is set by the close notification, which must not come for an incomplete file. The
  // library has to close the handle itself instead, as the check for leaked handles confirms.
  EXPECT_FALSE(r.files[0].closed);
  EXPECT_EQ(0, r.leakedHandles);
  EXPECT_EQ(0, r.leakedAllocations);
}

// Offset of the first CFDATA of a cabinet without reserve.
size_t FirstDataBlock(const Bytes& cab) { return GetLe32(&cab[36]); }

TEST(CabinetReader, DamagedCabinetsGiveTheirError) {
  Bytes input = MixedData(100000, 5);
  WriteResult w = WriteCabinet({{"data.bin", input}, {"tail.bin", MixedData(10, 6)}});
  ASSERT_TRUE(w.ok);
  const Bytes& good = w.cabinet;
  size_t data = FirstDataBlock(good);

  // Each change is made to a fresh copy of the good cabinet, so the cases do not affect one
  // another.
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    int error;
  };
  // The offsets assume one folder: its compression type is at 42, and the file table begins at 44
  // with the size of "data.bin", whose folder index is 8 bytes further on. In the type, the low
  // four bits are the method and bits 8 to 12 the window as a power of two: 0x1612 is Quantum with
  // 22, above its limit of 21, and 0x0E03 is LZX with 14, below its least, 15. Folder index 0xFFFE
  // means continued in the next cabinet, which this header does not name.
  const Case cases[] = {
      {"header only", Bytes(good.begin(), good.begin() + 36), FDIERROR_CORRUPT_CABINET},
      {"cut in the file table", Bytes(good.begin(), good.begin() + 50), FDIERROR_CORRUPT_CABINET},
      {"cut in the first block", Bytes(good.begin(), good.begin() + data + 100), FDIERROR_CORRUPT_CABINET},
      {"cut in the last block", Bytes(good.begin(), good.end() - 1), FDIERROR_CORRUPT_CABINET},
      {"no signature", with([](Bytes& b) { b[1] = 'X'; }), FDIERROR_NOT_A_CABINET},
      {"version", with([](Bytes& b) { b[25] = 9; }), FDIERROR_UNKNOWN_CABINET_VERSION},
      {"unknown compression", with([](Bytes& b) { PutLe16(&b[42], 0x0007); }), FDIERROR_BAD_COMPR_TYPE},
      // A window the format has not: no memory is taken for it, nor said to be short.
      {"Quantum, no window", with([](Bytes& b) { PutLe16(&b[42], 0x0032); }), FDIERROR_BAD_COMPR_TYPE},
      {"Quantum, window too large", with([](Bytes& b) { PutLe16(&b[42], 0x1612); }), FDIERROR_BAD_COMPR_TYPE},
      {"LZX, window too small", with([](Bytes& b) { PutLe16(&b[42], 0x0E03); }), FDIERROR_BAD_COMPR_TYPE},
      {"LZX, window too large", with([](Bytes& b) { PutLe16(&b[42], 0x1603); }), FDIERROR_BAD_COMPR_TYPE},
      {"folder index", with([](Bytes& b) { PutLe16(&b[44 + 8], 3); }), FDIERROR_CORRUPT_CABINET},
      {"continued without next", with([](Bytes& b) { PutLe16(&b[44 + 8], 0xFFFE); }), FDIERROR_CORRUPT_CABINET},
      {"checksum", with([&](Bytes& b) { b[data + 20] ^= 0x40; }), FDIERROR_CORRUPT_CABINET},
      {"deflate data, no checksum",
       with([&](Bytes& b) {
         // A checksum of zero means that there is none. Without this the changed bytes would
         // already be refused as a corrupt block and would not reach the decoder.
         PutLe32(&b[data], 0);
         // The deflate stream starts 10 bytes into the block, after the 8-byte header and the "CK"
         // mark. The low bits of 0xFF announce a last block of type 3, which deflate reserves, so
         // decoding fails at once.
         for (int i = 0; i < 8; ++i) b[data + 10 + i] = 0xFF;
       }),
       FDIERROR_MDI_FAIL},
      {"file beyond its folder", with([](Bytes& b) { PutLe32(&b[44], 0x7FFFFFF0); }), FDIERROR_CORRUPT_CABINET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult r = ReadCabinetBytes(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erf.fError);
    EXPECT_EQ(c.error, r.erf.erfOper);
    // Nothing short or padded is ever handed over as complete.
    for (const auto& f : r.files) {
      // Only "data.bin" is compared with its input; "tail.bin" may be closed without a look at its
      // data.
      if (f.closed) {
        EXPECT_TRUE(f.name != "data.bin" || f.data == input);
      }
    }
    EXPECT_EQ(0, r.leakedAllocations);
    EXPECT_EQ(0, r.leakedHandles);
  }
}

// A set of two stored cabinets: "a" lies in the first, "b" begins there and
// ends in the second, whose first folder carries only that continuation;
// "c" lies in a folder of its own in the second.
struct TwoCabinetSet {
  Bytes first, second, a, b, c;
};

using Blocks = std::vector<std::pair<uint16_t, Bytes>>;  // uncompressed size, data

// Builds a stored cabinet in the order header, links, folder table, file table, data. Links are
// the name and disk of the neighbouring cabinet and must agree with flags: 1 for a previous one, 2
// for a next one. Each file is given as name, size, offset in its folder and folder index. Sizes
// and indexes are written as given and not checked, so the caller can describe folders that
// continue across cabinets.
Bytes CabinetBytes(uint16_t flags, uint16_t iCabinet, const std::vector<std::string>& links,
                   const std::vector<Blocks>& folders,
                   const std::vector<std::tuple<std::string, uint32_t, uint32_t, uint16_t>>& files) {
  Bytes header(36);
  std::memcpy(header.data(), "MSCF", 4);
  header[24] = 3;
  header[25] = 1;
  PutLe16(&header[26], static_cast<uint16_t>(folders.size()));
  PutLe16(&header[28], static_cast<uint16_t>(files.size()));
  PutLe16(&header[30], flags);
  // Both cabinets of a set carry this same set ID; only iCabinet tells them apart.
  PutLe16(&header[32], 777);
  PutLe16(&header[34], iCabinet);
  for (const auto& l : links) {
    header.insert(header.end(), l.begin(), l.end());
    header.push_back(0);
  }
  Bytes fileTable;
  for (const auto& f : files) {
    uint8_t entry[16] = {};
    PutLe32(entry, std::get<1>(f));
    PutLe32(entry + 4, std::get<2>(f));
    PutLe16(entry + 8, std::get<3>(f));
    fileTable.insert(fileTable.end(), entry, entry + 16);
    fileTable.insert(fileTable.end(), std::get<0>(f).begin(), std::get<0>(f).end());
    fileTable.push_back(0);
  }
  // Computed after the links were added, as they lengthen the header. For the first cabinet
  // "second.cab" and "disk2" with their zeros take 17 bytes, so the header is 53 long and, after
  // one folder entry, the file table begins at 61.
  PutLe32(&header[16], static_cast<uint32_t>(header.size() + 8 * folders.size()));
  Bytes data;
  Bytes folderTable;
  size_t dataStart = header.size() + 8 * folders.size() + fileTable.size();
  for (const Blocks& blocks : folders) {
    uint8_t entry[8] = {};
    // data holds the blocks of the folders before this one, so its size is the distance from
    // dataStart. In the second cabinet dataStart is 104 and the first folder takes 8 + 1500 bytes,
    // which puts the second folder at 1612.
    PutLe32(entry, static_cast<uint32_t>(dataStart + data.size()));
    PutLe16(entry + 4, static_cast<uint16_t>(blocks.size()));
    PutLe16(entry + 6, tcompTYPE_NONE);
    folderTable.insert(folderTable.end(), entry, entry + 8);
    for (const auto& block : blocks) {
      uint8_t h[8] = {};  // checksum 0: none
      PutLe16(h + 4, static_cast<uint16_t>(block.second.size()));
      // The uncompressed size is given apart from the data, because the two differ when a block is
      // split between cabinets.
      PutLe16(h + 6, block.first);
      data.insert(data.end(), h, h + 8);
      data.insert(data.end(), block.second.begin(), block.second.end());
    }
  }
  Bytes out = header;
  out.insert(out.end(), folderTable.begin(), folderTable.end());
  out.insert(out.end(), fileTable.begin(), fileTable.end());
  out.insert(out.end(), data.begin(), data.end());
  // The total length is known only now, so it is filled in last.
  PutLe32(&out[8], static_cast<uint32_t>(out.size()));
  return out;
}

TwoCabinetSet MakeSet() {
  TwoCabinetSet s;
  s.a = MixedData(1000, 1);
  s.b = MixedData(3000, 2);
  s.c = MixedData(500, 3);
  Bytes stream = s.a;
  stream.insert(stream.end(), s.b.begin(), s.b.end());
  // The folder's one block is split: its first part ends the first cabinet
  // (uncompressed size 0 there), the rest begins the second.
  Bytes part1(stream.begin(), stream.begin() + 2500);
  // The stream is 1000 bytes of "a" and 3000 of "b". The cut at 2500 leaves the first 1500 bytes
  // of "b" in the first cabinet and the other 1500 in the second.
  Bytes part2(stream.begin() + 2500, stream.end());
  // Index 0xFFFE marks "b" as continuing into the next cabinet, while "a" lies wholly in folder 0.
  s.first = CabinetBytes(0x0002, 0, {"second.cab", "disk2"}, {{{0, part1}}},
                         {{"a", 1000, 0, 0}, {"b", 3000, 1000, 0xFFFE}});
  // The second part carries the uncompressed size of the whole joined block, 4000. Index 0xFFFD
  // marks "b" as continued from the previous cabinet, and its offset of 1000 still counts from the
  // start of the folder there. "c" is in folder 1, since the continuation takes folder 0.
  s.second = CabinetBytes(0x0001, 1, {"first.cab", "disk1"},
                          {{{static_cast<uint16_t>(stream.size()), part2}}, {{500, s.c}}},
                          {{"b", 3000, 1000, 0xFFFD}, {"c", 500, 0, 1}});
  return s;
}

TEST(CabinetReader, FilesContinueIntoTheNextCabinet) {
  TwoCabinetSet set = MakeSet();
  {
    MemoryFiles fs;
    fs.files["first.cab"].data = set.first;
    fs.files["second.cab"].data = set.second;
    ReadOptions options;
    options.nextCabinetAborts = false;
    ReadResult r = ReadCabinet("first.cab", options);
    ASSERT_TRUE(r.ok) << r.erf.erfOper;
    // Both cabinets list "b", but it is handed over once. "c" is extracted too, though only the
    // first cabinet was named in the call.
    ASSERT_EQ(3u, r.files.size());
    EXPECT_TRUE(r.files[0].data == set.a);
    EXPECT_TRUE(r.files[1].data == set.b);
    EXPECT_TRUE(r.files[2].data == set.c);
    EXPECT_EQ(0, r.leakedAllocations);
    EXPECT_EQ(0, r.leakedHandles);
    int next = 0;
    int infos = 0;
    for (const auto& n : r.notifications) {
      if (n.type == fdintNEXT_CABINET) {
        ++next;
        // The name and disk come from the links stored in the first cabinet.
        EXPECT_EQ("second.cab", n.psz1);
        EXPECT_EQ("disk2", n.psz2);
        EXPECT_EQ(FDIERROR_NONE, n.fdie);
      }
      if (n.type == fdintCABINET_INFO) ++infos;
    }
    EXPECT_EQ(1, next);
    EXPECT_EQ(2, infos);
  }
  {
    // The caller aborts at the next cabinet: the copy fails, the target is closed.
    MemoryFiles fs;
    fs.files["first.cab"].data = set.first;
    // The default options abort at fdintNEXT_CABINET, by which time the target of "b" is open.
    ReadResult r = ReadCabinet("first.cab");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(FDIERROR_USER_ABORT, r.erf.erfOper);
    EXPECT_EQ(0, r.leakedHandles);
    EXPECT_EQ(0, r.leakedAllocations);
  }
  {
    // A wrong or missing cabinet is asked for again, with the reason.
    MemoryFiles fs;
    fs.files["first.cab"].data = set.first;
    fs.files["second.cab"].data = set.second;
    // A copy of the first cabinet has the right set ID but number 0 where 1 is expected, so it can
    // be opened and read and is still the wrong one.
    fs.files["other.cab"].data = set.first;
    ReadOptions options;
    options.nextCabinetAborts = false;
    // One name is given for each request, in this order, so the third try is the one that
    // succeeds.
    options.nextCabinetNames = {"nowhere.cab", "other.cab", "second.cab"};
    ReadResult r = ReadCabinet("first.cab", options);
    ASSERT_TRUE(r.ok) << r.erf.erfOper;
    std::vector<FDIERROR> reasons;
    for (const auto& n : r.notifications) {
      if (n.type == fdintNEXT_CABINET) reasons.push_back(n.fdie);
    }
    // Each request carries the outcome of the try before it: none at first, then not found for
    // "nowhere.cab", then the wrong cabinet for "other.cab".
    ASSERT_EQ(3u, reasons.size());
    EXPECT_EQ(FDIERROR_NONE, reasons[0]);
    EXPECT_EQ(FDIERROR_CABINET_NOT_FOUND, reasons[1]);
    EXPECT_EQ(FDIERROR_WRONG_CABINET, reasons[2]);
  }
  {
    // The second cabinet alone: its first file began before it.
    MemoryFiles fs;
    fs.files["second.cab"].data = set.second;
    ReadResult r = ReadCabinet("second.cab");
    ASSERT_TRUE(r.ok) << r.erf.erfOper;
    // "b" cannot be extracted without its beginning, so it is only announced as a partial file,
    // with the cabinet and disk where it starts. This is no error, and "c" follows as usual.
    ASSERT_EQ(1u, r.files.size());
    EXPECT_EQ("c", r.files[0].name);
    EXPECT_TRUE(r.files[0].data == set.c);
    ASSERT_GE(r.notifications.size(), 2u);
    EXPECT_EQ(fdintPARTIAL_FILE, r.notifications[1].type);
    EXPECT_EQ("b", r.notifications[1].psz1);
    EXPECT_EQ("first.cab", r.notifications[1].psz2);
    EXPECT_EQ("disk1", r.notifications[1].psz3);
  }
}

TEST(CabinetReader, AnEmptyCabinetHasNoFiles) {
  WriteResult w = WriteCabinet({});
  ASSERT_TRUE(w.ok);
  // With no files there are no folders either, and the fixed header of 36 bytes is the whole
  // cabinet.
  EXPECT_EQ(36u, w.cabinet.size());
  ReadResult r = ReadCabinetBytes(w.cabinet);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.files.empty());
  ASSERT_EQ(1u, r.notifications.size());
  EXPECT_EQ(fdintCABINET_INFO, r.notifications[0].type);
}

}  // namespace
