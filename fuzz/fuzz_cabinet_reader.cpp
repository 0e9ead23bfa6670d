// Random bytes as a cabinet through FDIIsCabinet and FDICopy, with memory
// callbacks. The input is the first cabinet; whatever lies past the size its
// header gives is served as the next cabinet of the set, whatever its name.
// Beyond "no crash": a file reported complete has exactly its stated size,
// every handle the library opened is closed, and all memory is given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "CabinetNames.h"
#include "Fdi.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
};

struct State {
  Input first;
  Input second;
  std::map<INT_PTR, std::pair<Input, size_t>> readers;  // handle -> data, position
  std::map<INT_PTR, std::pair<uint64_t, uint64_t>> writers;  // handle -> stated size, bytes written
  INT_PTR next = 10;
  long allocations = 0;
  uint64_t written = 0;
  int nextCabinetAnswers = 0;
};

State* g_state = nullptr;

constexpr uint64_t kMaxOutput = 64u << 20;
constexpr ULONG kMaxAllocation = 256u << 20;

void* Alloc(ULONG cb) {
  if (cb > kMaxAllocation) return nullptr;
  ++g_state->allocations;
  return std::malloc(cb == 0 ? 1 : cb);
}

void Free(void* p) {
  if (p == nullptr) return;
  --g_state->allocations;
  std::free(p);
}

INT_PTR Open(char* name, int flags, int) {
  if (flags != (_O_BINARY | _O_RDONLY | _O_SEQUENTIAL)) std::abort();
  Input in = std::strcmp(name, "a.cab") == 0 ? g_state->first : g_state->second;
  INT_PTR hf = g_state->next++;
  g_state->readers[hf] = {in, 0};
  return hf;
}

UINT Read(INT_PTR hf, void* p, UINT cb) {
  auto it = g_state->readers.find(hf);
  if (it == g_state->readers.end()) std::abort();
  Input in = it->second.first;
  size_t& position = it->second.second;
  if (position >= in.size) return 0;
  size_t n = cb < in.size - position ? cb : in.size - position;
  std::memcpy(p, in.data + position, n);
  position += n;
  return static_cast<UINT>(n);
}

UINT Write(INT_PTR hf, void* p, UINT cb) {
  auto it = g_state->writers.find(hf);
  if (it == g_state->writers.end()) std::abort();
  if (g_state->written + cb > kMaxOutput) return static_cast<UINT>(-1);
  // Touch the bytes so that the sanitizers see them.
  uint8_t mix = 0;
  for (UINT i = 0; i < cb; i += 4096) mix = static_cast<uint8_t>(mix ^ static_cast<uint8_t*>(p)[i]);
  volatile uint8_t sink = mix;
  (void)sink;
  it->second.second += cb;
  g_state->written += cb;
  return cb;
}

int Close(INT_PTR hf) {
  if (g_state->readers.erase(hf) == 1) return 0;
  if (g_state->writers.erase(hf) == 1) return 0;
  std::abort();
}

LONG Seek(INT_PTR hf, LONG distance, int origin) {
  auto it = g_state->readers.find(hf);
  if (it == g_state->readers.end()) std::abort();
  int64_t base = origin == SEEK_SET ? 0
                 : origin == SEEK_CUR ? static_cast<int64_t>(it->second.second)
                                      : static_cast<int64_t>(it->second.first.size);
  int64_t position = base + distance;
  if (position < 0 || position > INT32_MAX) return -1;
  it->second.second = static_cast<size_t>(position);
  return static_cast<LONG>(position);
}

INT_PTR Notify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION n) {
  switch (type) {
    case fdintCOPY_FILE: {
      (void)plat::CabinetNameIsContained(n->psz1);
      if (n->cb % 7 == 3) return 0;  // skip some
      INT_PTR hf = g_state->next++;
      g_state->writers[hf] = {static_cast<uint32_t>(n->cb), 0};
      return hf;
    }
    case fdintCLOSE_FILE_INFO: {
      auto it = g_state->writers.find(n->hf);
      if (it == g_state->writers.end()) std::abort();
      // A file reported complete holds exactly its stated size.
      if (it->second.first != it->second.second) std::abort();
      g_state->writers.erase(it);
      return TRUE;
    }
    case fdintNEXT_CABINET:
      return g_state->nextCabinetAnswers++ < 2 ? 0 : -1;
    default:
      return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  State state;
  g_state = &state;
  state.first = Input{data, size};
  state.second = Input{nullptr, 0};
  if (size >= 12) {
    uint32_t length = static_cast<uint32_t>(data[8]) | (static_cast<uint32_t>(data[9]) << 8) |
                      (static_cast<uint32_t>(data[10]) << 16) | (static_cast<uint32_t>(data[11]) << 24);
    if (length < size) state.second = Input{data + length, size - length};
  }
  ERF erf{};
  HFDI hfdi = FDICreate(Alloc, Free, Open, Read, Write, Close, Seek, cpu80386, &erf);
  if (hfdi == nullptr) std::abort();
  char name[] = "a.cab";
  INT_PTR hf = Open(name, _O_BINARY | _O_RDONLY | _O_SEQUENTIAL, 0);
  FDICABINETINFO info;
  (void)FDIIsCabinet(hfdi, hf, &info);
  Close(hf);
  char path[] = "";
  BOOL ok = FDICopy(hfdi, name, path, 0, Notify, nullptr, nullptr);
  if (!ok && !erf.fError) std::abort();
  if (!FDIDestroy(hfdi)) std::abort();
  // The library closes what it opened, and so does the caller for targets
  // on every path: a target left open after a failure is the library's leak.
  if (!state.readers.empty() || !state.writers.empty() || state.allocations != 0) std::abort();
  g_state = nullptr;
  return 0;
}
