// Every use of every callback failing in turn: each failure gives its error
// code, nothing leaks, and the library never reports success for it.
#include <gtest/gtest.h>

#include <set>

#include "CabinetFaults.h"
#include "CabinetTestSupport.h"

using namespace cabtest;
using plat::CabinetFault;

namespace {

// Fault settings and use counts are global to the process, so the fixture clears them after each
// test; a fault left armed would otherwise fail whatever cabinet code ran next. The sweeps below
// run a job once without faults to count the uses of a callback, then repeat the job once per use
// with only that use failing.
class CabinetFaultTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::ClearCabinetFaults(); }
};

// The contents must be the same on each call, because the decompressor sweep compares extracted
// files with a fresh Sources(). The sizes cover several blocks and a part of one: 70000 bytes make
// two full 32 KiB blocks and 4464 bytes more, 40000 make one and 7232. The set also has to bring
// about at least one FCIFlushFolder call, since a test arms the first use of it.
std::vector<SourceFile> Sources() {
  return {{"one.bin", MixedData(70000, 1), tcompTYPE_MSZIP, true},
          {"two.bin", MixedData(40000, 2), tcompTYPE_NONE},
          {"three.bin", MixedData(100, 3)}};
}

// The enum value is the index, so the table has to keep the order of CabinetFault and grow with
// it.
const char* Name(CabinetFault kind) {
  static const char* const kNames[] = {"Alloc",       "Open",         "Read",    "Write",     "Close",
                                       "Seek",        "Delete",       "GetTempFile", "OpenInfo", "Create",
                                       "AddFile",     "FlushFolder",  "FlushCabinet", "Destroy", "IsCabinet",
                                       "Copy"};
  return kNames[static_cast<int>(kind)];
}

TEST_F(CabinetFaultTest, EveryCompressorCallbackFailureIsReported) {
  struct Row {
    CabinetFault kind;
    std::set<int> codes;
  };
  // One callback serves several kinds of file, so the code depends on which use fails: a read may
  // hit a source or a temporary file, a write a temporary file or the cabinet. Each row therefore
  // allows a set of codes.
  const Row rows[] = {
      {CabinetFault::Alloc, {FCIERR_ALLOC_FAIL}},
      {CabinetFault::Open, {FCIERR_TEMP_FILE, FCIERR_CAB_FILE}},
      {CabinetFault::Read, {FCIERR_READ_SRC, FCIERR_TEMP_FILE}},
      {CabinetFault::Write, {FCIERR_TEMP_FILE, FCIERR_CAB_FILE}},
      {CabinetFault::Close, {FCIERR_READ_SRC, FCIERR_CAB_FILE, FCIERR_TEMP_FILE}},
      {CabinetFault::Seek, {FCIERR_TEMP_FILE}},
      {CabinetFault::Delete, {FCIERR_TEMP_FILE}},
      {CabinetFault::GetTempFile, {FCIERR_TEMP_FILE}},
      {CabinetFault::OpenInfo, {FCIERR_OPEN_SRC}},
  };
  for (const Row& row : rows) {
    // Clearing must also restart the use counts. A count carried over from an earlier row would
    // make the loop arm uses that the job does not reach, and those runs would succeed.
    plat::ClearCabinetFaults();
    WriteResult clean = WriteCabinet(Sources());
    ASSERT_TRUE(clean.ok);
    unsigned uses = plat::CabinetFaultUses(row.kind);
    // With no uses the loop below would not run at all and the row would pass without testing
    // anything.
    EXPECT_GT(uses, 0u) << Name(row.kind);
    // Uses are numbered from 1. If the clean run wrote five times, five runs follow, each with a
    // different write failing.
    for (unsigned n = 1; n <= uses; ++n) {
      SCOPED_TRACE(std::string(Name(row.kind)) + " #" + std::to_string(n));
      plat::ClearCabinetFaults();
      plat::ArmCabinetFault(row.kind, n);
      WriteResult w = WriteCabinet(Sources());
      EXPECT_FALSE(w.ok);
      EXPECT_TRUE(w.erf.fError);
      EXPECT_EQ(1u, row.codes.count(w.erf.erfOper)) << w.erf.erfOper << " in " << w.failedCall;
      EXPECT_EQ(0, w.leakedAllocations);
      EXPECT_EQ(0, w.leakedHandles);
      // When a delete is made to fail, its file may stay behind, so only the other kinds must
      // leave no files.
      if (row.kind != CabinetFault::Delete) {
        EXPECT_TRUE(w.leftFiles.empty()) << w.leftFiles.size();
      }
    }
  }
}

TEST_F(CabinetFaultTest, CompressorEntryPointsFailWithTheArmedCode) {
  struct Row {
    CabinetFault kind;
    const char* call;
  };
  const Row rows[] = {{CabinetFault::Create, "FCICreate"},
                      {CabinetFault::AddFile, "FCIAddFile"},
                      {CabinetFault::FlushFolder, "FCIFlushFolder"},
                      {CabinetFault::FlushCabinet, "FCIFlushCabinet"},
                      {CabinetFault::Destroy, "FCIDestroy"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    plat::ClearCabinetFaults();
    // An explicit code replaces the one the entry point would give by itself. The same value for
    // each row shows that the armed code is what arrives in the ERF.
    plat::ArmCabinetFault(row.kind, 1, FCIERR_MCI_FAIL);
    WriteResult w = WriteCabinet(Sources());
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(row.call, w.failedCall);
    EXPECT_EQ(FCIERR_MCI_FAIL, w.erf.erfOper);
    // This holds for the Destroy row too: an FCIDestroy that reports failure must still have freed
    // everything.
    EXPECT_EQ(0, w.leakedAllocations);
    EXPECT_EQ(0, w.leakedHandles);
  }
  // Unarmed code: the natural one.
  plat::ClearCabinetFaults();
  plat::ArmCabinetFault(CabinetFault::Create, 1);
  WriteResult w = WriteCabinet(Sources());
  EXPECT_EQ(FCIERR_ALLOC_FAIL, w.erf.erfOper);
}

TEST_F(CabinetFaultTest, EveryDecompressorCallbackFailureIsReported) {
  // Written before a fault is armed, so all the runs below read the same intact cabinet.
  WriteResult w = WriteCabinet(Sources());
  ASSERT_TRUE(w.ok);
  struct Row {
    CabinetFault kind;
    std::set<int> codes;
    bool mayPass;  // a failure that libmspack can do without
  };
  // An empty set of codes means that the copy must succeed despite the failure. A row with codes
  // and mayPass accepts either success or a failure with one of its codes.
  const Row rows[] = {
      {CabinetFault::Alloc, {FDIERROR_ALLOC_FAIL}, false},
      {CabinetFault::Open, {FDIERROR_CABINET_NOT_FOUND}, false},
      {CabinetFault::Read, {FDIERROR_CORRUPT_CABINET}, false},
      {CabinetFault::Write, {FDIERROR_TARGET_FILE}, false},
      {CabinetFault::Seek, {FDIERROR_CORRUPT_CABINET}, true},  // libmspack's look at the file length
      {CabinetFault::Close, {}, true},                         // closing the cabinet after reading it
  };
  for (const Row& row : rows) {
    plat::ClearCabinetFaults();
    ASSERT_TRUE(ReadCabinetBytes(w.cabinet).ok);
    unsigned uses = plat::CabinetFaultUses(row.kind);
    EXPECT_GT(uses, 0u) << Name(row.kind);
    for (unsigned n = 1; n <= uses; ++n) {
      SCOPED_TRACE(std::string(Name(row.kind)) + " #" + std::to_string(n));
      plat::ClearCabinetFaults();
      plat::ArmCabinetFault(row.kind, n);
      ReadResult r = ReadCabinetBytes(w.cabinet);
      if (row.codes.empty()) {
        EXPECT_TRUE(r.ok);
      } else if (!(row.mayPass && r.ok)) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.erf.fError);
        EXPECT_EQ(1u, row.codes.count(r.erf.erfOper)) << r.erf.erfOper;
      }
      EXPECT_EQ(0, r.leakedAllocations);
      EXPECT_EQ(0, r.leakedHandles);
      // A file reported complete is complete.
      for (size_t i = 0; i < r.files.size(); ++i) {
        // The index pairs a result with its source, as files are extracted in cabinet order and
        // none is skipped here. A run that fails late may already have completed earlier files, so
        // the data is checked in failed runs as well.
        if (r.files[i].closed) {
          EXPECT_TRUE(r.files[i].data == Sources()[i].data);
        }
      }
    }
  }
}

TEST_F(CabinetFaultTest, DecompressorEntryPointsFailWithTheArmedCode) {
  WriteResult w = WriteCabinet(Sources());
  ASSERT_TRUE(w.ok);
  // These two are reached through the usual read helper; FDIIsCabinet and FDIDestroy are called
  // directly below so that their return values can be seen.
  for (CabinetFault kind : {CabinetFault::Create, CabinetFault::Copy}) {
    SCOPED_TRACE(Name(kind));
    plat::ClearCabinetFaults();
    plat::ArmCabinetFault(kind, 1, FDIERROR_MDI_FAIL);
    ReadResult r = ReadCabinetBytes(w.cabinet);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(FDIERROR_MDI_FAIL, r.erf.erfOper);
  }
  // The callbacks take no context argument and work on the MemoryFiles that exists at the time, so
  // it has to outlive the handles and contexts of the loop.
  MemoryFiles fs;
  fs.files["x"].data = w.cabinet;
  for (CabinetFault kind : {CabinetFault::IsCabinet, CabinetFault::Destroy}) {
    SCOPED_TRACE(Name(kind));
    plat::ClearCabinetFaults();
    ERF erf{};
    HFDI hfdi = FDICreate(MemAlloc, MemFree, FdiOpen, FdiRead, FdiWrite, FdiClose, FdiSeek, cpu80386, &erf);
    ASSERT_NE(nullptr, hfdi);
    char name[] = "x";
    INT_PTR hf = FdiOpen(name, _O_RDONLY, 0);
    // Armed without a code, so a failing FDIIsCabinet gives its natural FDIERROR_NOT_A_CABINET.
    plat::ArmCabinetFault(kind, 1);
    BOOL isCabinet = FDIIsCabinet(hfdi, hf, nullptr);
    FdiClose(hf);
    BOOL destroyed = FDIDestroy(hfdi);
    if (kind == CabinetFault::IsCabinet) {
      EXPECT_FALSE(isCabinet);
      EXPECT_TRUE(destroyed);
      EXPECT_EQ(FDIERROR_NOT_A_CABINET, erf.erfOper);
    } else {
      EXPECT_TRUE(isCabinet);
      EXPECT_FALSE(destroyed);
      EXPECT_TRUE(erf.fError);
    }
    // Checked for Destroy as well: the armed FDIDestroy returns FALSE, yet the memory of the
    // context is already released.
    EXPECT_EQ(0, fs.liveAllocations);
  }
}

// No fault is armed here; the compressor itself turns down the input or the settings. Each case
// breaks one limit, with the other settings left at their defaults.
TEST_F(CabinetFaultTest, CompressorRefusals) {
  Bytes data = MixedData(1000, 1);
  struct Case {
    const char* what;
    std::vector<SourceFile> sources;
    CCAB ccab;
    int code;
  };
  CCAB small = DefaultCcab();
  // Random data does not shrink, so 1000 bytes of it cannot fit a cabinet limited to 500 bytes.
  small.cb = 500;
  CCAB incompressible = DefaultCcab();
  incompressible.fFailOnIncompressible = TRUE;
  CCAB bigReserve = DefaultCcab();
  // The cabinet header stores the reserve size of data blocks in one byte, so 255 is the largest
  // value and 256 the first that does not fit.
  bigReserve.cbReserveCFData = 256;
  const Case cases[] = {
      {"LZX", {{"a", data, tcompTYPE_LZX}}, DefaultCcab(), FCIERR_BAD_COMPR_TYPE},
      {"name of 256 bytes", {{std::string(256, 'n'), data}}, DefaultCcab(), FCIERR_CAB_FORMAT_LIMIT},
      {"empty name", {{"", data}}, DefaultCcab(), FCIERR_CAB_FORMAT_LIMIT},
      {"cabinet limit", {{"a", RandomData(1000)}}, small, FCIERR_CAB_FORMAT_LIMIT},
      {"incompressible", {{"a", RandomData(1000)}}, incompressible, FCIERR_MCI_FAIL},
      {"data reserve", {{"a", data}}, bigReserve, FCIERR_CAB_FORMAT_LIMIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteResult w = WriteCabinet(c.sources, c.ccab);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(c.code, w.erf.erfOper);
    EXPECT_EQ(0, w.leakedAllocations);
    EXPECT_EQ(0, w.leakedHandles);
  }
  // A name of 255 bytes fits.
  EXPECT_TRUE(WriteCabinet({{std::string(255, 'n'), data}}).ok);
}

}  // namespace
