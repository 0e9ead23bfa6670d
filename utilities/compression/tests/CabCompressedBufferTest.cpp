// Compression and restoration through the cabinet library, judged by
// cabextract where it can judge, and the reading of older zlib data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "CabBufferAsFile.h"
#include "CabCompressedBuffer.h"
#include "CabCompressionContext.h"
#include "CabFileObjectManager.h"
#include "CompressionTestSupport.h"
#include "ExceptionClasses.h"
#include "PeerProgram.h"

using namespace compresstest;

namespace {

const char kCabextract[] = "/usr/bin/cabextract";

ByteBuffer Compress(const ByteBuffer& data, LONG level = -1) {
  ByteBuffer cabinet;
  CabCompressedBuffer::CompressBuffer(data.getLpbyte(), data.getDword(), cabinet, level);
  return cabinet;
}

ByteBuffer Uncompress(const ByteBuffer& cabinet) {
  ByteBuffer data;
  CabCompressedBuffer::UncompressBuffer(cabinet, data);
  return data;
}

template <class E>
CXString CabMessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.GetExceptionMesage();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "other exception: " << e.what();
    return CXString();
  }
  ADD_FAILURE() << "no exception";
  return CXString();
}

ByteBuffer ZlibStoredForm(const ByteBuffer& data) {
  ByteBuffer stored = ZlibCompress(data);
  AppendCurrentFooter(stored, 1, 6, static_cast<uint32_t>(data.size()));
  return stored;
}

}  // namespace

class CabCompressedBufferTest : public CompressionTest {};

TEST_F(CabCompressedBufferTest, RoundTripsAtBlockBoundariesAndBeyond) {
  const size_t sizes[] = {0, 1, 32767, 32768, 32769, 4u << 20};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    const ByteBuffer data = MixedData(size, static_cast<uint32_t>(size));
    const ByteBuffer cabinet = Compress(data);
    ASSERT_GE(cabinet.size(), 4u);
    EXPECT_EQ(std::memcmp(cabinet.data(), "MSCF", 4), 0);
    EXPECT_EQ(Uncompress(cabinet), data);

    auto stored = CabCompressedBuffer::CreateWithUncompressedData(data, -1);
    ByteBuffer original;
    stored->GetOriginalData(original);
    EXPECT_EQ(original, data);
    ByteBuffer cabinetOnly;
    stored->GetCompressedData(cabinetOnly);
    EXPECT_EQ(cabinetOnly, size == 0 ? ByteBuffer() : cabinet);  // nothing stored for nothing
  }
  EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
  EXPECT_EQ(CabFileObjectManager::GetInstanceCount(), 0);
}

TEST_F(CabCompressedBufferTest, IncompressibleDataRoundTrips) {
  const ByteBuffer data = RandomData(100000);
  EXPECT_EQ(Uncompress(Compress(data)), data);
}

TEST_F(CabCompressedBufferTest, LevelDoesNotChangeTheCabinet) {
  const ByteBuffer data = MixedData(70000);
  EXPECT_EQ(Compress(data, 1), Compress(data, 9));
  EXPECT_EQ(Compress(data, -1), Compress(data, 9));
}

// An output that held more than the result is cut to the result.
TEST_F(CabCompressedBufferTest, OutputsHoldExactlyWhatWasWritten) {
  const ByteBuffer data = MixedData(5000);
  const ByteBuffer cabinet = Compress(data);
  ByteBuffer out(cabinet.size() * 3, 0xEE);
  CabCompressedBuffer::CompressBuffer(data.getLpbyte(), data.getDword(), out, -1);
  EXPECT_EQ(out, cabinet);
  ByteBuffer restored(data.size() * 4, 0xEE);
  CabCompressedBuffer::UncompressBuffer(cabinet, restored);
  EXPECT_EQ(restored, data);

  auto stored = CabCompressedBuffer::CreateWithUncompressedData(data, -1);
  ByteBuffer original(1 << 16, 0xEE);
  stored->GetOriginalData(original);
  EXPECT_EQ(original, data);
}

TEST_F(CabCompressedBufferTest, EveryCabinetPassesCabextract) {
  if (!ProgramExists(kCabextract)) ORDAN_PEER_MISSING("cabextract");
  const std::string folder = MakeFolder("cabs");
  const size_t sizes[] = {0, 1, 32767, 32768, 32769, 4u << 20};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    const ByteBuffer data = size == 32769 ? RandomData(size) : MixedData(size, 3);
    const std::string path = folder + "/data" + std::to_string(size) + ".cab";
    WriteFileBytes(path, Compress(data));
    std::string out;
    EXPECT_EQ(RunProgram(kCabextract, {"-t", path}, &out), 0) << out;
    EXPECT_EQ(RunProgram(kCabextract, {"-p", path}, &out), 0);
    EXPECT_EQ(out.size(), data.size());
    EXPECT_TRUE(out.size() == data.size() &&
                (data.empty() || std::memcmp(out.data(), data.data(), data.size()) == 0));
  }
}

TEST_F(CabCompressedBufferTest, CabinetShorterThanItsDataIsAnErrorNeverPadding) {
  const ByteBuffer data = MixedData(100000);
  auto stored = CabCompressedBuffer::CreateWithUncompressedData(data, -1);
  ByteBuffer state = stored->GetCompressedBufferState();
  // Cut the cabinet in the middle, keep the footer.
  ByteBuffer cut(state.begin(), state.begin() + static_cast<std::ptrdiff_t>((state.size() - 13) / 2));
  cut.insert(cut.end(), state.end() - 13, state.end());
  auto damaged = CabCompressedBuffer::CreateWithBufferState(cut);
  ByteBuffer original;
  EXPECT_THROW(damaged->GetOriginalData(original), ExceptionCompression);
  const ByteBuffer cutBefore = cut;
  EXPECT_FALSE(CabCompressedBuffer::TryToUncompressStateData(cut));
  EXPECT_EQ(cut, cutBefore);

  ByteBuffer cabinet;
  stored->GetCompressedData(cabinet);
  cabinet.resize(cabinet.size() - 1);
  EXPECT_THROW(Uncompress(cabinet), ExceptionCompression);
}

// The footer's size bounds the output: a cabinet holding more fails, one
// holding less gives what it holds.
TEST_F(CabCompressedBufferTest, FooterSizeBoundsTheOutput) {
  const ByteBuffer data = MixedData(50000);
  ByteBuffer cabinet = Compress(data);
  ByteBuffer claimsLess = cabinet;
  AppendCurrentFooter(claimsLess, 2, -1, 40000);
  auto lying = CabCompressedBuffer::CreateWithBufferState(claimsLess);
  ByteBuffer original;
  EXPECT_THROW(lying->GetOriginalData(original), ExceptionCompression);
  EXPECT_LE(original.size(), 40000u);

  ByteBuffer claimsMore = cabinet;
  AppendCurrentFooter(claimsMore, 2, -1, 60000);
  auto honest = CabCompressedBuffer::CreateWithBufferState(claimsMore);
  honest->GetOriginalData(original);
  EXPECT_EQ(original, data);
}

// The last cabinet made and the last one opened are kept with their data: a
// repeat gives the same bytes, a change of one byte is converted afresh, and
// a kept cabinet still fails where its footer's size cannot hold its data.
TEST_F(CabCompressedBufferTest, KeptConversionsFollowTheirData) {
  const ByteBuffer first = MixedData(50000, 7);
  ByteBuffer second = first;
  second[25000] = static_cast<BYTE>(second[25000] ^ 0x5A);
  const ByteBuffer firstCabinet = Compress(first);
  EXPECT_EQ(Compress(first), firstCabinet);
  const ByteBuffer secondCabinet = Compress(second);
  EXPECT_NE(secondCabinet, firstCabinet);
  EXPECT_EQ(Compress(first), firstCabinet);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Uncompress(firstCabinet), first);
    EXPECT_EQ(Uncompress(firstCabinet), first);
    EXPECT_EQ(Uncompress(secondCabinet), second);
  }
  // The one just kept, read through a footer that claims less.
  ByteBuffer claimsLess = secondCabinet;
  AppendCurrentFooter(claimsLess, 2, -1, 40000);
  ByteBuffer original;
  EXPECT_THROW(CabCompressedBuffer::CreateWithBufferState(claimsLess)->GetOriginalData(original), ExceptionCompression);
  EXPECT_EQ(Uncompress(secondCabinet), second);
  EXPECT_EQ(Compress(second), secondCabinet);
  EXPECT_EQ(Compress(first), firstCabinet);
  EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
}

// A stored form just made reads back without a decompression; the same
// cabinet behind other footer bytes, a footer that claims less, and the form
// once another was made are decompressed afresh.
TEST_F(CabCompressedBufferTest, AStoredFormJustMadeReadsBackItsData) {
  const auto decompressions = [] { return CountRecordedLinesContaining(u"fdintCOPY_FILE"); };
  const ByteBuffer data = MixedData(3000, 11);
  auto made = CabCompressedBuffer::CreateWithUncompressedData(data, -1);
  const ByteBuffer state = made->GetCompressedBufferState();
  const size_t before = decompressions();
  ByteBuffer original;
  made->GetOriginalData(original);
  EXPECT_EQ(original, data);
  CabCompressedBuffer::CreateWithBufferState(state)->GetOriginalData(original);
  EXPECT_EQ(original, data);
  EXPECT_EQ(decompressions(), before);

  ByteBuffer otherLevel = state;
  otherLevel[otherLevel.size() - 9] = static_cast<BYTE>(otherLevel[otherLevel.size() - 9] ^ 1);
  original.clear();
  CabCompressedBuffer::CreateWithBufferState(otherLevel)->GetOriginalData(original);
  EXPECT_EQ(original, data);
  EXPECT_EQ(decompressions(), before + 1);

  made = CabCompressedBuffer::CreateWithUncompressedData(data, -1);
  ByteBuffer claimsLess(state.begin(), state.end() - CompressedBuffer::GetSizeOfFooterInfo());
  AppendCurrentFooter(claimsLess, 2, -1, 2000);
  EXPECT_THROW(CabCompressedBuffer::CreateWithBufferState(claimsLess)->GetOriginalData(original), ExceptionCompression);

  auto other = CabCompressedBuffer::CreateWithUncompressedData(MixedData(4000, 12), -1);
  const size_t beforeRead = decompressions();
  original.clear();
  CabCompressedBuffer::CreateWithBufferState(state)->GetOriginalData(original);
  EXPECT_EQ(original, data);
  EXPECT_EQ(decompressions(), beforeRead + 1);
  EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
}

TEST_F(CabCompressedBufferTest, NotACabinetFailsInValidation) {
  const CXString message = CabMessageOf<ExceptionCompression>([] { Uncompress(MixedData(500)); });
  EXPECT_TRUE(Contains(message, u"Cabinet Library returned FALSE from FDIIsCabinet()! Error 2: FDIERROR_NOT_A_CABINET"))
      << Str(message).size();
  EXPECT_THROW(Uncompress(ByteBuffer()), ExceptionCompression);
  EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);
}

TEST_F(CabCompressedBufferTest, ZlibDataUpTo32767BytesIsConvertedAndBeyondRefused) {
  const ByteBuffer data = MixedData(32767, 11);
  const ByteBuffer stored = ZlibStoredForm(data);
  auto buffer = CabCompressedBuffer::CreateWithBufferState(stored);
  EXPECT_EQ(buffer->GetCompressionFormat(), CompressedBuffer::CFE_MS_CABINET);
  ByteBuffer original;
  buffer->GetOriginalData(original);
  EXPECT_EQ(original, data);
  const ByteBuffer state = buffer->GetCompressedBufferState();
  EXPECT_EQ(state[state.size() - 13], 2);  // rewritten as a cabinet
  EXPECT_EQ(std::memcmp(state.data(), "MSCF", 4), 0);

  // The older footers carry zlib data too.
  ByteBuffer v37 = ZlibCompress(data);
  AppendV37Footer(v37, 32767);
  ByteBuffer v40 = ZlibCompress(data);
  AppendV40Footer(v40, 9, 32767);
  for (ByteBuffer older : {v37, v40}) {
    ASSERT_TRUE(CabCompressedBuffer::TryToUncompressStateData(older));
    EXPECT_EQ(older, data);
  }

  const ByteBuffer big = MixedData(32768, 12);
  const ByteBuffer bigStored = ZlibStoredForm(big);
  const CXString message =
      CabMessageOf<ExceptionIncompatibleCompressionFormat>([&] { CabCompressedBuffer::CreateWithBufferState(bigStored); });
  EXPECT_TRUE(Contains(message,
                       u"Compression data is in Zlib format and the original data size is 32768 bytes. Original "
                       u"data > 32K (32767) bytes cannot be uncompressed by this class."));
  ByteBuffer bigCopy = bigStored;
  EXPECT_FALSE(CabCompressedBuffer::TryToUncompressStateData(bigCopy));
  EXPECT_EQ(bigCopy, bigStored);
}

TEST_F(CabCompressedBufferTest, DamagedZlibDataIsRefusedAsUnconvertible) {
  const ByteBuffer data = MixedData(1000);
  ByteBuffer zlib = ZlibCompress(data);
  struct Case {
    const char* name;
    ByteBuffer compressed;
    uint32_t originalSize;
  };
  ByteBuffer garbage = RandomData(300);
  const Case cases[] = {
      {"one byte", ByteBuffer(1, 0x78), 1},
      {"garbage", garbage, 1000},
      {"size too large", zlib, 1001},
      {"size too small", zlib, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer stored = c.compressed;
    AppendCurrentFooter(stored, 1, -1, c.originalSize);
    const CXString message = CabMessageOf<ExceptionIncompatibleCompressionFormat>(
        [&] { CabCompressedBuffer::CreateWithBufferState(stored); });
    EXPECT_TRUE(Contains(message, u"Compression data is in Zlib format, which could not be converted by this class!"));
    // The catch is reported under the source's name below the root.
    EXPECT_EQ(CountRecordedLinesContaining(u"Location of catch: utilities/compression/CabCompressedBuffer (line "), 1u);
    GetDebugMessageManager().ClearRecordedLines();
    ByteBuffer copy = stored;
    EXPECT_FALSE(CabCompressedBuffer::TryToUncompressStateData(copy));
    EXPECT_EQ(copy, stored);
  }
}

TEST_F(CabCompressedBufferTest, UnknownFormatAndMissingFooter) {
  ByteBuffer stored = Compress(MixedData(100));
  AppendCurrentFooter(stored, 3, -1, 100);
  EXPECT_TRUE(Contains(CabMessageOf<ExceptionIncompatibleCompressionFormat>(
                           [&] { CabCompressedBuffer::CreateWithBufferState(stored); }),
                       u"Compression data is in an unrecognized format (3)!"));
  ByteBuffer noFooter = Compress(MixedData(100));
  const ByteBuffer before = noFooter;
  EXPECT_FALSE(CabCompressedBuffer::TryToUncompressStateData(noFooter));
  EXPECT_EQ(noFooter, before);
  EXPECT_THROW(CabCompressedBuffer::CreateWithBufferState(noFooter), ExceptionMissingOrBadCompressedBufferFooter);

  const ByteBuffer data = MixedData(3000);
  ByteBuffer good = CabCompressedBuffer::CreateWithUncompressedData(data, 4)->GetCompressedBufferState();
  EXPECT_TRUE(CabCompressedBuffer::TryToUncompressStateData(good));
  EXPECT_EQ(good, data);
}

TEST_F(CabCompressedBufferTest, CreateWithCompressedDataStoresTheContent) {
  const ByteBuffer data = MixedData(9000);
  auto buffer = CabCompressedBuffer::CreateWithCompressedData(Compress(data));
  EXPECT_EQ(buffer->GetOriginalDataSize(), 9000u);
  EXPECT_EQ(buffer->GetCompressionLevel(), -1);
  ByteBuffer original;
  buffer->GetOriginalData(original);
  EXPECT_EQ(original, data);
}

TEST_F(CabCompressedBufferTest, ThreadsCompressingAtOnceAllGetTheirOwnData) {
  constexpr int kThreads = 4;
  std::vector<ByteBuffer> results(kThreads);
  std::vector<ByteBuffer> inputs;
  for (int i = 0; i < kThreads; ++i) inputs.push_back(MixedData(60000 + i * 1000, 100 + i));
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round) results[i] = Uncompress(Compress(inputs[i]));
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(results[i], inputs[i]);
}

// A cabinet naming its file after the cabinet itself must not write into
// the input: only the output ever receives data.
TEST_F(CabCompressedBufferTest, CabinetCannotWriteIntoAnythingButTheOutput) {
  ByteBuffer data = MixedData(2000);
  ByteBuffer cabinet;
  {
    CabBufferAsFile input("//Compressed-Data//", data.data(), static_cast<LONG>(data.size()),
                          static_cast<LONG>(data.size()));
    CabBufferAsFile output(CXString(u"out.cab"), cabinet);
    CabCompressionContext context(input, output);
    context.OpenCabinetContext();
    context.AddFile();
    context.FlushFolder();
    context.FlushCabinet();
    context.CloseCabinetContext(true);
  }
  const ByteBuffer before = cabinet;
  ByteBuffer out;
  EXPECT_THROW(CabCompressedBuffer::UncompressBuffer(cabinet, out), ExceptionCompression);
  EXPECT_EQ(cabinet, before);
  EXPECT_TRUE(out.empty());
}
