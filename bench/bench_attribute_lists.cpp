// Import of an indexed list of 2000 records from its state (the load of a
// settings list: signature checks, one parse per record, index insertion),
// with its export and a raw-list walk beside it for scale.
#include <benchmark/benchmark.h>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "Dimension.h"

namespace {

// The list is built and exported once, and the resulting bytes serve all three benchmarks. Import
// parses them into a new indexed list each round, export writes an already imported list into a
// new buffer, and the walk steps through the records without building an index. All three report
// records per second against this count.
constexpr int kRecords = 2000;

// A settings list of the usual mix: mostly options, then integers, Booleans,
// lengths and short strings, added out of order.
ByteBuffer MakeIndexedListState() {
  AttributeBytesIndexedList oList;
  for (int i = 0; i < kRecords; ++i) {
    // 7919 shares no factor with 2000, so the ids are a permutation of 1..2000 and no record
    // replaces another. The first three are 1, 1920 and 1839.
    const AttributeBytesFeatureId oId((i * 7919) % kRecords + 1);
    switch (i % 5) {
      case 0:
      case 1:
        oList.SetAttributeBytes(oId, AttributeBytesOptionValue(AttributeBytesValueId(6000 + i)));
        break;
      case 2:
        oList.SetAttributeBytes(oId, AttributeBytesIntegerValue(i));
        break;
      case 3:
        oList.SetAttributeBytes(oId, AttributeBytesBooleanValue((i & 1) != 0));
        break;
      default:
        // Of the remaining fifth, i ending in 4 gives a length and i ending in 9 a string, 200 of
        // each. The full list has 800 options, 400 integers and 400 Booleans beside them.
        if (i % 10 == 4)
          oList.SetAttributeBytes(oId,
                                  AttributeBytesDimensionValue(Dimension(210.0 + i, Dimension::UNITS_MMS)));
        else
          oList.SetAttributeBytes(oId, AttributeBytesStringValue(CXString(u"Tray 2 - Letter")));
    }
  }
  ByteBuffer bufState;
  oList.GetAttributeBytesIndexedListState(bufState);
  return bufState;
}

const ByteBuffer& State() {
  static const ByteBuffer bufState = MakeIndexedListState();
  return bufState;
}

void BM_ImportIndexedList2000(benchmark::State& state) {
  const ByteBuffer& kbufState = State();
  for (auto _ : state) {
    AttributeBytesIndexedList oList(kbufState);
    benchmark::DoNotOptimize(oList.GetNumberOfAttributeBytes());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kbufState.size()));
}
BENCHMARK(BM_ImportIndexedList2000);

void BM_ExportIndexedList2000(benchmark::State& state) {
  // The import happens once, outside the timed loop.
  const AttributeBytesIndexedList oList(State());
  for (auto _ : state) {
    ByteBuffer bufState;
    oList.GetAttributeBytesIndexedListState(bufState);
    benchmark::DoNotOptimize(bufState.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ExportIndexedList2000);

void BM_WalkRawList2000(benchmark::State& state) {
  // The raw list is read from the indexed state without its first four bytes, so this offset has
  // to follow any change to the indexed layout.
  const AttributeBytesRawList oRaw(ByteBuffer(State().begin() + 4, State().end()));
  for (auto _ : state) {
    int iCount = 0;
    // The loop header has no step because fetching a record also moves the iterator on. Without
    // that call the loop would not end.
    for (AttributeBytesRawListIterator it = oRaw.GetRawListIterator(); oRaw.IsValidRawListIterator(it);) {
      benchmark::DoNotOptimize(oRaw.GetNextAttributeBytesFromRawListIterator(it).get());
      ++iCount;
    }
    benchmark::DoNotOptimize(iCount);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WalkRawList2000);

}  // namespace

BENCHMARK_MAIN();
