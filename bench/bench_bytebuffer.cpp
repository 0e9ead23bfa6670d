// Serialising records of five fields into a ByteBuffer, against the same bytes
// appended by hand to a plain std::vector<uint8_t>, at 256 records and at
// 20,000 (100,000 appended fields), under fixed heap settings; and walking
// them back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "BenchMain.h"

namespace {

constexpr int kRecords = 256;

const CXString& Name() {
  static const CXString name(u"Tray 2 - Letter");
  return name;
}

// A typical settings record: id, flags, size, a time and a name.
void WriteRecordFactories(ByteBuffer& out, int i) {
  out.append(ByteBuffer::createFromLongValue(i))
      .append(ByteBuffer::createFromWordValue(static_cast<WORD>(i)))
      .append(ByteBuffer::createFromBoolValue((i & 1) != 0))
      .append(ByteBuffer::createFromLong64Value(0x0123456789ABCDEFLL + i))
      .append(ByteBuffer::createCountedStringFormatFromString(Name()));
}

// The same record through the buffer's own appends, without a buffer per field.
template <class T>
void AppendLE(ByteBuffer& out, T v) {
  const uint64_t u = static_cast<uint64_t>(v);
  BYTE bytes[sizeof(T)];
  for (size_t b = 0; b < sizeof(T); ++b) bytes[b] = static_cast<BYTE>(u >> (8 * b));
  out.appendLpbyte(bytes, sizeof(T));
}

void WriteRecordAppends(ByteBuffer& out, int i) {
  AppendLE<uint32_t>(out, static_cast<uint32_t>(i));
  AppendLE<uint16_t>(out, static_cast<uint16_t>(i));
  out.appendByte((i & 1) != 0 ? 1 : 0);
  AppendLE<uint64_t>(out, static_cast<uint64_t>(0x0123456789ABCDEFLL + i));
  AppendLE<uint16_t>(out, static_cast<uint16_t>(Name().GetLength()));
  out.append(Name());
}

template <class T>
void PutLE(std::vector<uint8_t>& out, T v) {
  const uint64_t u = static_cast<uint64_t>(v);
  for (size_t b = 0; b < sizeof(T); ++b) out.push_back(static_cast<uint8_t>(u >> (8 * b)));
}

void WriteRecordVector(std::vector<uint8_t>& out, int i) {
  PutLE<uint32_t>(out, static_cast<uint32_t>(i));
  PutLE<uint16_t>(out, static_cast<uint16_t>(i));
  out.push_back((i & 1) != 0 ? 1 : 0);
  PutLE<uint64_t>(out, static_cast<uint64_t>(0x0123456789ABCDEFLL + i));
  const LPCWSTR text = Name().GetLpcwstr();
  const int length = Name().GetLength();
  PutLE<uint16_t>(out, static_cast<uint16_t>(length));
  for (int c = 0; c < length; ++c) PutLE<uint16_t>(out, static_cast<uint16_t>(text[c]));
}

// A fresh output per iteration, filled with the case's number of records.
template <class Output>
void WriteRecords(benchmark::State& state, void (*pfnWriteRecord)(Output&, int)) {
  const int iRecords = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Output out;
    for (int i = 0; i < iRecords; ++i) pfnWriteRecord(out, i);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * iRecords);
}

void BM_ByteBufferFieldWrites(benchmark::State& state) { WriteRecords(state, WriteRecordFactories); }
BENCHMARK(BM_ByteBufferFieldWrites)->Arg(kRecords)->Arg(20000);

void BM_ByteBufferAppends(benchmark::State& state) { WriteRecords(state, WriteRecordAppends); }
BENCHMARK(BM_ByteBufferAppends)->Arg(kRecords)->Arg(20000);

void BM_VectorAppendByHand(benchmark::State& state) { WriteRecords(state, WriteRecordVector); }
BENCHMARK(BM_VectorAppendByHand)->Arg(kRecords)->Arg(20000);

void BM_ByteBufferWalkRecords(benchmark::State& state) {
  ByteBuffer in;
  for (int i = 0; i < kRecords; ++i) WriteRecordFactories(in, i);
  for (auto _ : state) {
    const BYTE* p = in.data();
    DWORD n = in.getDword();
    int64_t sum = 0;
    while (n != 0) {
      sum += ByteBuffer::WalkBufferToGetLong(p, n);
      sum += ByteBuffer::WalkBufferToGetWord(p, n);
      sum += ByteBuffer::WalkBufferToGetBool(p, n);
      sum += ByteBuffer::WalkBufferToGetLong64(p, n);
      sum += ByteBuffer::WalkBufferToGetCountedString(p, n).GetLength();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ByteBufferWalkRecords);

void BM_HexBinaryRoundTrip(benchmark::State& state) {
  ByteBuffer in;
  for (int i = 0; i < state.range(0); ++i) in.push_back(static_cast<BYTE>(i * 37));
  ByteBuffer back;
  for (auto _ : state) {
    const CXString text = in.getAsHexBinaryString();
    ByteBuffer::ConvertHexBinaryStringToByteBuffer(text, back, false);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HexBinaryRoundTrip)->Arg(64)->Arg(4096);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {.fFixedHeap = true}); }
