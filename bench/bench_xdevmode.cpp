// A fresh XDevmode reading item 1 (a 2 KB settings state) of a DEVMODE,
// against the loop a user would write: locate the private part, check its
// CRC with zlib and copy the items into a std::map. XDevmode is measured as
// the plug-ins use it (the thread's caches on) and without the caches.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesRawList.h"
#include "BenchMain.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "PersistentAttributes.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"

namespace {

// Random bytes do not compress: the state stays about 2 KB.
std::vector<uint8_t> SettingsState() {
  // The fixed seed makes the state the same in every run.
  std::mt19937 gen(59);
  ByteBuffer blob;
  for (int i = 0; i < 1950; ++i) blob.push_back(static_cast<BYTE>(gen()));
  AttributeBytesIndexedList list;
  // The random bytes pass through several layers: a blob value under one feature id, the raw form
  // of that list, a name space holding the raw list, and then the serialised state of the whole.
  list.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), AttributeBytesDataBlobValue(blob));
  AttributeBytesRawList raw;
  raw.ImportFromIndexedList(list);
  AttributeBytesNameSpaces spaces;
  spaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), raw);
  const ByteBuffer state = PersistentAttributes(spaces).GetPersistentAttributesState();
  return std::vector<uint8_t>(state.begin(), state.end());
}

xdevmodebytes::Devmode& SampleDevmode() {
  // Built on the first call and kept for the life of the program, so the benchmarks share one
  // DEVMODE and its construction stays outside their timed loops.
  static xdevmodebytes::Devmode dm = [] {
    const ByteBuffer app = ByteBuffer(CXString(u"winword.exe")).appendNullChar();
    const ByteBuffer user = ByteBuffer(CXString(u"someone")).appendNullChar();
    return xdevmodebytes::MakeDevmode(
        xdevmodebytes::Core::PostScript, 200,
        xdevmodebytes::Part({{1, SettingsState()},
                             {2, std::vector<uint8_t>(app.begin(), app.end())},
                             {4, std::vector<uint8_t>(user.begin(), user.end())},
                             {23, {1, 2, 3, 4}}}));
  }();
  return dm;
}

void BM_XDevmodeItem1(benchmark::State& state) {
  DEVMODEW* pDevmode = SampleDevmode().get();
  for (auto _ : state) {
    // A new object in each round, so that finding and checking the private part is measured and
    // not just a repeated FindItem.
    XDevmode x(pDevmode);
    benchmark::DoNotOptimize(x.FindItem(DEVMODE_KEY_DATAMODEL_DATA)->size());
  }
  state.counters["state bytes"] = double(XDevmode(pDevmode).FindItem(DEVMODE_KEY_DATAMODEL_DATA)->size());
}

void BM_XDevmodeItem1WithoutThreadCaches(benchmark::State& state) {
  DEVMODEW* pDevmode = SampleDevmode().get();
  for (auto _ : state) {
    XDevmode x;
    x.Initialize(pDevmode);
    benchmark::DoNotOptimize(x.FindItem(DEVMODE_KEY_DATAMODEL_DATA)->size());
  }
}

// Puts the low byte first and reads byte by byte, so p needs no alignment: 44 17 in hex gives
// 0x1744 = 5956.
uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The top byte is widened to unsigned before the shift, because as an int a byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t Dword(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

void BM_ZlibCrcAndStdMapItem1(benchmark::State& state) {
  const uint8_t* pDevmode = SampleDevmode().bytes.data();
  for (auto _ : state) {
    // Offset 68 of a DEVMODEW is dmSize, and the private data starts that many bytes from the
    // beginning.
    const uint8_t* pPrivate = pDevmode + Word(pDevmode + 68);
    // The word at 114 of the private data is the distance from its start to the part.
    const uint8_t* pPart = pPrivate + Word(pPrivate + 114);
    std::map<uint16_t, std::vector<uint8_t>> items;
    // The part must state its full length of 5956 and carry the mark. The CRC stored at 56 covers
    // the 5896 bytes from 60 on, which is exactly the rest, as 60 + 5896 = 5956.
    if (Dword(pPart) == 5956 && std::memcmp(pPart + 4, "1MDO", 4) == 0 &&
        Dword(pPart + 56) == crc32(crc32(0, nullptr, 0), pPart + 60, 5896)) {
      const uint16_t count = Word(pPart + 60);
      // The item count takes the two bytes at 60, so the first item starts at 62.
      size_t at = 62;
      // at + 4 must fit in the part before the id and length are read.
      for (uint16_t i = 0; i < count && at + 4 <= 5956; ++i) {
        const uint16_t id = Word(pPart + at), length = Word(pPart + at + 2);
        // An item whose data would run past the end stops the walk, so nothing beyond the part is
        // copied.
        if (at + 4 + length > 5956) break;
        // emplace keeps the first item if an id appears twice.
        items.emplace(id, std::vector<uint8_t>(pPart + at + 4, pPart + at + 4 + length));
        // Steps over the four-byte item header and the data: four bytes of data move at by 8, an
        // empty item by 4.
        at += 4 + length;
      }
    }
    // Relies on the sample passing the checks above and holding item 1.
    benchmark::DoNotOptimize(items.find(1)->second.size());
  }
}

BENCHMARK(BM_XDevmodeItem1);
BENCHMARK(BM_XDevmodeItem1WithoutThreadCaches);
BENCHMARK(BM_ZlibCrcAndStdMapItem1);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, {.fFixedHeap = true, .fSecondThread = true});
}
