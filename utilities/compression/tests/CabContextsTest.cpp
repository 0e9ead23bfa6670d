// The compression and decompression contexts on file objects of every kind,
// with outside tools as judges and the library's fault seam for failures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <new>

#include "CabBufferAsFile.h"
#include "CabCompressedBuffer.h"
#include "CabCompressionContext.h"
#include "CabDecompressionContext.h"
#include "CabFile.h"
#include "CabFileObjectManager.h"
#include "CabinetFaults.h"
#include "CompressionTestSupport.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "PlatformPath.h"
#include "PeerProgram.h"

using namespace compresstest;

namespace {

const char kContextsCabextract[] = "/usr/bin/cabextract";
const char kGcab[] = "/usr/bin/gcab";

std::string WindowsNarrow(const std::string& hostPath) {
  const std::u16string w = plat::ToWindowsPath(hostPath);
  std::string out;
  for (char16_t c : w) out.push_back(static_cast<char>(c));
  return out;
}

void RunCompression(CabAbstractFile& input, CabAbstractFile& output) {
  CabCompressionContext context(input, output);
  context.OpenCabinetContext();
  context.AddFile();
  context.FlushFolder();
  context.FlushCabinet();
  context.CloseCabinetContext(true);
}

void RunDecompression(CabAbstractFile& input, CabAbstractFile& output) {
  CabDecompressionContext context(input, output);
  context.OpenCabinetContext();
  context.ValidateCabinet();
  context.DecompressCabinetFile();
  context.CloseCabinetContext(true);
}

struct FaultGuard {
  ~FaultGuard() { plat::ClearCabinetFaults(); }
};

}  // namespace

class CabContextsTest : public CompressionTest {};

TEST_F(CabContextsTest, GcabCabinetIsRestoredByTheDecompressionContext) {
  if (!ProgramExists(kGcab)) ORDAN_PEER_MISSING("gcab");
  const std::string folder = MakeFolder("gcab");
  const ByteBuffer data = MixedData(200000, 5);
  WriteFileBytes(folder + "/data.bin", data);
  std::string out;
  ASSERT_EQ(RunProgram(kGcab, {"-c", "-n", "-z", folder + "/made.cab", folder + "/data.bin"}, &out), 0);
  ByteBuffer cabinet = ReadFileBytes(folder + "/made.cab");

  CabBufferAsFile input("made.cab", cabinet.data(), static_cast<LONG>(cabinet.size()),
                        static_cast<LONG>(cabinet.size()));
  ByteBuffer restored;
  CabBufferAsFile output(CXString(u"data.bin"), restored);
  RunDecompression(input, output);
  EXPECT_EQ(restored, data);

  // The general decompressor wants its own name: a foreign cabinet's file
  // selects no output and nothing is written anywhere.
  ByteBuffer other;
  EXPECT_THROW(CabCompressedBuffer::UncompressBuffer(cabinet, other), ExceptionCompression);
  EXPECT_TRUE(other.empty());
}

TEST_F(CabContextsTest, DiskCabinetWrittenThroughARegisteredFilePassesCabextract) {
  if (!ProgramExists(kContextsCabextract)) ORDAN_PEER_MISSING("cabextract");
  const std::string folder = MakeFolder("disk");
  ByteBuffer data = MixedData(100000, 9);
  CabBufferAsFile input("payload.txt", data.data(), static_cast<LONG>(data.size()), static_cast<LONG>(data.size()));
  CabFile output(WindowsNarrow(folder + "/out.cab").c_str(), nullptr);
  RunCompression(input, output);
  std::string out;
  EXPECT_EQ(RunProgram(kContextsCabextract, {"-t", folder + "/out.cab"}, &out), 0) << out;
  EXPECT_EQ(RunProgram(kContextsCabextract, {"-p", folder + "/out.cab"}, &out), 0);
  ASSERT_EQ(out.size(), data.size());
  EXPECT_EQ(std::memcmp(out.data(), data.data(), data.size()), 0);

  // And back from the disk cabinet.
  CabFile cabinet(WindowsNarrow(folder + "/out.cab").c_str(), nullptr);
  ByteBuffer restored;
  CabBufferAsFile target(CXString(u"payload.txt"), restored);
  RunDecompression(cabinet, target);
  EXPECT_EQ(restored, data);
  EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
}

// Names stored in a cabinet never reach the file system.
TEST_F(CabContextsTest, CabinetNamesNeverOpenFiles) {
  const std::string folder = MakeFolder("names");
  const std::string evil = WindowsNarrow(folder + "/evil.txt");
  const char* names[] = {"..\\..\\evil.txt", "/tmp/evil.txt", evil.c_str()};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    ByteBuffer data = MixedData(300);
    ByteBuffer cabinet;
    {
      CabBufferAsFile input(name, data.data(), 300, 300);
      CabBufferAsFile output(CXString(u"c.cab"), cabinet);
      RunCompression(input, output);
    }
    ByteBuffer restored;
    CabBufferAsFile in("c.cab", cabinet.data(), static_cast<LONG>(cabinet.size()), static_cast<LONG>(cabinet.size()));
    CabBufferAsFile out(CXString(u"wanted"), restored);
    EXPECT_THROW(RunDecompression(in, out), ExceptionCompression);
    EXPECT_TRUE(restored.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "/evil.txt"));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(CabContextsTest, EveryLibraryFailureBecomesAnExceptionAndLeavesNothingBehind) {
  FaultGuard guard;
  const ByteBuffer data = MixedData(80000);
  struct Case {
    plat::CabinetFault kind;
    const char16_t* message;
  };
  const Case compressCases[] = {
      {plat::CabinetFault::AddFile, u"Cabinet Library returned FALSE from FCIAddFile()!"},
      {plat::CabinetFault::FlushFolder, u"Cabinet Library returned FALSE from FCIFlushFolder()!"},
      {plat::CabinetFault::FlushCabinet, u"Cabinet Library returned FALSE from FCIFlushCabinet()!"},
      {plat::CabinetFault::Destroy, u"Cabinet Library returned FALSE from FCIDestroy()!"},
      {plat::CabinetFault::OpenInfo, u"FCIERR_OPEN_SRC (Failure opening file to be stored in cabinet)"},
      {plat::CabinetFault::Read, u"FCIERR_READ_SRC"},
      {plat::CabinetFault::GetTempFile, u"FCIERR_TEMP_FILE (Could not create a temporary file)"},
  };
  for (const Case& c : compressCases) {
    SCOPED_TRACE(Str(CXString(c.message)).size());
    plat::ClearCabinetFaults();
    plat::ArmCabinetFault(c.kind, 1);
    ByteBuffer cabinet;
    try {
      CabCompressedBuffer::CompressBuffer(data.getLpbyte(), data.getDword(), cabinet, -1);
      ADD_FAILURE() << "no exception";
    } catch (const ExceptionCompression& e) {
      EXPECT_TRUE(Contains(e.GetExceptionMesage(), c.message)) << std::string(e.what());
    }
    EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
    EXPECT_EQ(CabFileObjectManager::GetInstanceCount(), 0);
  }

  // The library's memory running out (its context not made, or an
  // allocation of its own refused) is said as every allocation says it.
  for (const plat::CabinetFault kFault : {plat::CabinetFault::Create, plat::CabinetFault::Alloc}) {
    plat::ClearCabinetFaults();
    plat::ArmCabinetFault(kFault, 1);
    ByteBuffer cabinet;
    EXPECT_THROW(CabCompressedBuffer::CompressBuffer(data.getLpbyte(), data.getDword(), cabinet, -1), std::bad_alloc);
    EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
    EXPECT_EQ(CabFileObjectManager::GetInstanceCount(), 0);
  }

  plat::ClearCabinetFaults();
  ByteBuffer cabinet;
  CabCompressedBuffer::CompressBuffer(data.getLpbyte(), data.getDword(), cabinet, -1);
  const Case uncompressCases[] = {
      {plat::CabinetFault::IsCabinet, u"Cabinet Library returned FALSE from FDIIsCabinet()!"},
      {plat::CabinetFault::Copy, u"Cabinet Library returned FALSE from FDICopy()!"},
      {plat::CabinetFault::Destroy, u"Cabinet Library returned FALSE from FDIDestroy()!"},
      {plat::CabinetFault::Write, u"Cabinet Library returned FALSE from FDICopy()!"},
  };
  for (const Case& c : uncompressCases) {
    SCOPED_TRACE(Str(CXString(c.message)).size());
    plat::ClearCabinetFaults();
    plat::ArmCabinetFault(c.kind, 1);
    ByteBuffer out;
    try {
      CabCompressedBuffer::UncompressBuffer(cabinet, out);
      ADD_FAILURE() << "no exception";
    } catch (const ExceptionCompression& e) {
      EXPECT_TRUE(Contains(e.GetExceptionMesage(), c.message)) << std::string(e.what());
    }
    EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
  }
  plat::ClearCabinetFaults();
  plat::ArmCabinetFault(plat::CabinetFault::Create, 1);
  {
    ByteBuffer out;
    EXPECT_THROW(CabCompressedBuffer::UncompressBuffer(cabinet, out), std::bad_alloc);
    EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
  }
  plat::ClearCabinetFaults();
  ByteBuffer out;
  CabCompressedBuffer::UncompressBuffer(cabinet, out);
  EXPECT_EQ(out, data);
}

TEST_F(CabContextsTest, ErrorTextsAndDumpOfANewContext) {
  ByteBuffer a;
  ByteBuffer b;
  CabBufferAsFile input(CXString(u"in"), a);
  CabBufferAsFile output(CXString(u"out"), b);
  {
    CabCompressionContext context(input, output);
    EXPECT_EQ(Str(context.GetErrorCodeText(8)), u"FCIERR_MCI_FAIL (Failure compressing data)");
    EXPECT_EQ(Str(context.GetErrorCodeText(42)), u"Unknown FCIERR_XXX value");
    EXPECT_EQ(Str(context.GetErrorDescription()), u"None");
    GetDebugMessageManager().ClearRecordedLines();
    context.Dump();
    EXPECT_TRUE(AnyRecordedLineContains(u"HFCI context handle is 0x0000000000000000"));
    EXPECT_TRUE(AnyRecordedLineContains(u"Current errors: None"));
    // An unknown status is noted and ignored.
    EXPECT_EQ(CabCompressionContext::sfnFciStatusCallback(7, 1, 2, &context), 0);
    EXPECT_TRUE(Contains(context.GetErrorLocation(), u"Unrecognized type status 7! Ignoring it."));
    EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 2u);
  }
  EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
  {
    CabDecompressionContext context(input, output);
    EXPECT_EQ(Str(context.GetErrorCodeText(11)), u"FDIERROR_USER_ABORT (FDI aborted)");
    EXPECT_EQ(Str(context.GetErrorCodeText(12)), u"Unknown FDIERROR_XXX value");
    EXPECT_EQ(CabDecompressionContext::sfnFdiCloseCallback(-1), -1);
  }
}

TEST_F(CabContextsTest, OverlongNamesFailBeforeTheLibraryIsCalled) {
  ByteBuffer a = MixedData(10);
  ByteBuffer b;
  const std::u16string longName(256, u'x');
  CabBufferAsFile input(CXString(u"in"), a);
  CabBufferAsFile output(CXString(longName.c_str()), b);
  CabCompressionContext context(input, output);
  try {
    context.OpenCabinetContext();
    ADD_FAILURE() << "no exception";
  } catch (const ExceptionFileOperationCompression& e) {
    EXPECT_TRUE(Contains(e.GetExceptionMesage(), u"Failed to copy the file name from the object ("));
    EXPECT_TRUE(Contains(e.GetExceptionMesage(), u" while initializing CCAB structure in "
                                                 u"CabCompressionContext::OpenCabinetContext()! The buffer is "
                                                 u"probably too small (256 bytes)"));
  }
  EXPECT_EQ(context.GetContextHandle(), nullptr);
}
