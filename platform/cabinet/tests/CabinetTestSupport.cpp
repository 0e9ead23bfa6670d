/*
 * Runs the cabinet library's FCI and FDI calls against files held in memory and gathers their
 * outcome, leak counts and notifications into plain result structs. The callbacks that touch files
 * find them through a thread-local pointer set by the newest MemoryFiles, so one must be alive on
 * the calling thread from the create call to the destroy call. WriteCabinet makes its own
 * MemoryFiles, ReadCabinet works on the caller's, and ReadCabinetBytes wraps given bytes in a new
 * one. The helpers at the end work on real files and processes, so that outside programs can
 * examine the same cabinets.
 */
#include "CabinetTestSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "ScratchFolder.h"

namespace cabtest {
namespace {

thread_local MemoryFiles* t_current = nullptr;

// Sits directly in front of each block that MemAlloc hands out. MemFree steps back by one header
// to find it, so both must agree on this layout.
struct AllocHeader {
  size_t size;
  size_t magic;
};
constexpr size_t kAllocMagic = 0x0A110CA7E;

}  // namespace

// Takes raw mt19937 output instead of a standard distribution, because the generator's sequence is
// fixed by the standard while distributions may differ between libraries. The inner loops test the
// size as well, so the result has exactly `size` bytes even when a run or word is cut short.
Bytes MixedData(size_t size, uint32_t seed) {
  Bytes out;
  out.reserve(size);
  std::mt19937 rng(seed);
  static const char* const kWords[] = {"printer ", "driver ", "settings ", "tray ", "duplex ", "A4 ", "letter ",
                                       "colour ", "\r\n", "<feature name=\"x\"/>", "0123456789"};
  while (out.size() < size) {
    switch (rng() % 4) {
      case 0: {  // a run
        size_t n = 1 + rng() % 300;
        uint8_t b = static_cast<uint8_t>(rng());
        for (size_t i = 0; i < n && out.size() < size; ++i) out.push_back(b);
        break;
      }
      // Two of the four draws land here, so about half of the chunks are words.
      case 1:
      case 2: {  // words
        for (int w = 0; w < 20 && out.size() < size; ++w) {
          const char* word = kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))];
          for (const char* p = word; *p != '\0' && out.size() < size; ++p) out.push_back(static_cast<uint8_t>(*p));
        }
        break;
      }
      default: {  // noise
        size_t n = 1 + rng() % 200;
        for (size_t i = 0; i < n && out.size() < size; ++i) out.push_back(static_cast<uint8_t>(rng()));
        break;
      }
    }
  }
  return out;
}

Bytes RandomData(size_t size, uint32_t seed) {
  Bytes out(size);
  std::mt19937 rng(seed);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

// Instances nest like a stack: each remembers the one it hides and the destructor puts that one
// back. They must therefore be destroyed in reverse order of creation, on the thread that made
// them.
MemoryFiles::MemoryFiles() : m_previous(t_current) { t_current = this; }
MemoryFiles::~MemoryFiles() { t_current = m_previous; }
MemoryFiles* MemoryFiles::Current() { return t_current; }

INT_PTR MemoryFiles::Open(const char* name, int flags) {
  // Recorded before the lookup, so failed opens are listed too.
  opened.push_back(name);
  auto it = files.find(name);
  if (it == files.end()) {
    if (!(flags & _O_CREAT)) return -1;
    it = files.emplace(name, MemoryFile()).first;
  } else if (flags & _O_TRUNC) {
    it->second.data.clear();
  }
  // Handle numbers only go up and are not reused, so a closed handle stays invalid and a late use
  // of it is noticed.
  INT_PTR hf = m_next++;
  m_handles[hf] = Handle{name, 0};
  ++openHandles;
  return hf;
}

bool MemoryFiles::IsOpen(INT_PTR hf) const { return m_handles.count(hf) != 0; }

UINT MemoryFiles::Read(INT_PTR hf, void* p, UINT cb) {
  auto h = m_handles.find(hf);
  if (h == m_handles.end()) return static_cast<UINT>(-1);
  Bytes& data = files[h->second.name].data;
  // A position at or past the end reads as end of file, which also keeps the subtraction below
  // from wrapping. With 10 bytes, position 8 and cb 5, the read returns 2.
  if (h->second.position >= data.size()) return 0;
  size_t n = std::min<size_t>(cb, data.size() - h->second.position);
  std::memcpy(p, data.data() + h->second.position, n);
  h->second.position += n;
  return static_cast<UINT>(n);
}

UINT MemoryFiles::Write(INT_PTR hf, const void* p, UINT cb) {
  auto h = m_handles.find(hf);
  if (h == m_handles.end()) return static_cast<UINT>(-1);
  Bytes& data = files[h->second.name].data;
  size_t end = h->second.position + cb;
  // The limit applies to where the write ends, not to the total written. With a limit of 100, 20
  // bytes at position 90 fail, yet 20 bytes at position 0 still pass. The check comes before the
  // resize, so a failed write changes neither data nor position.
  if (writeFailsAfterBytes >= 0 && end > static_cast<size_t>(writeFailsAfterBytes)) return static_cast<UINT>(-1);
  // After a seek past the end, the gap is filled with zeros.
  if (end > data.size()) data.resize(end);
  if (cb > 0) std::memcpy(data.data() + h->second.position, p, cb);
  h->second.position = end;
  return cb;
}

int MemoryFiles::Close(INT_PTR hf) {
  if (m_handles.erase(hf) == 0) return -1;
  --openHandles;
  return 0;
}

LONG MemoryFiles::Seek(INT_PTR hf, LONG distance, int origin) {
  auto h = m_handles.find(hf);
  if (h == m_handles.end()) return -1;
  // Computed in 64 bits so that base plus distance cannot overflow before the range check. Any
  // origin other than SEEK_SET and SEEK_CUR counts from the end.
  int64_t base = origin == SEEK_SET ? 0
                 : origin == SEEK_CUR ? static_cast<int64_t>(h->second.position)
                                      : static_cast<int64_t>(files[h->second.name].data.size());
  int64_t position = base + distance;
  // The new position has to fit the LONG that is returned. Going past the end of the data is
  // allowed.
  if (position < 0 || position > INT32_MAX) return -1;
  h->second.position = static_cast<size_t>(position);
  return static_cast<LONG>(position);
}

void* MemAlloc(ULONG cb) {
  AllocHeader* h = static_cast<AllocHeader*>(std::malloc(sizeof(AllocHeader) + cb));
  if (h == nullptr) return nullptr;
  h->size = cb;
  h->magic = kAllocMagic;
  // The count goes to the MemoryFiles current at this moment. A block freed under another instance
  // would unbalance both counts, so a context should be created and destroyed under the same one.
  if (t_current != nullptr) ++t_current->liveAllocations;
  return h + 1;
}

void MemFree(void* p) {
  if (p == nullptr) return;
  AllocHeader* h = static_cast<AllocHeader*>(p) - 1;
  // Stops the test at once when the pointer did not come from MemAlloc or its header was
  // overwritten.
  if (h->magic != kAllocMagic) std::abort();
  // Cleared before the release so that the mark does not linger in freed memory.
  h->magic = 0;
  if (t_current != nullptr) --t_current->liveAllocations;
  std::free(h);
}

INT_PTR FciOpen(LPSTR name, int flags, int, int* err, void*) {
  INT_PTR hf = t_current->Open(name, flags);
  if (hf == -1) *err = ENOENT;
  return hf;
}
UINT FciRead(INT_PTR hf, void* p, UINT cb, int* err, void*) {
  UINT r = t_current->Read(hf, p, cb);
  if (r == static_cast<UINT>(-1)) *err = EBADF;
  return r;
}
UINT FciWrite(INT_PTR hf, void* p, UINT cb, int* err, void*) {
  UINT r = t_current->Write(hf, p, cb);
  if (r == static_cast<UINT>(-1)) *err = ENOSPC;
  return r;
}
int FciClose(INT_PTR hf, int* err, void*) {
  int r = t_current->Close(hf);
  if (r == -1) *err = EBADF;
  return r;
}
LONG FciSeek(INT_PTR hf, LONG distance, int origin, int* err, void*) {
  LONG r = t_current->Seek(hf, distance, origin);
  if (r == -1) *err = EINVAL;
  return r;
}
int FciDelete(LPSTR name, int* err, void*) {
  // Logged even if the name does not exist and the call then fails.
  t_current->deleted.push_back(name);
  if (t_current->files.erase(name) == 0) {
    *err = ENOENT;
    return -1;
  }
  return 0;
}
BOOL FciGetTempFile(char* name, int size, void*) {
  int n = std::snprintf(name, static_cast<size_t>(size), "temp%d", t_current->tempCounter++);
  // snprintf returns the length it wanted, without the terminator, so n >= size means the name was
  // cut. "temp0" has n = 5 and needs a size of at least 6.
  return n > 0 && n < size;
}
int FciFilePlaced(PCCAB, LPSTR, LONG, BOOL, void*) { return 0; }
BOOL FciGetNextCabinet(PCCAB ccab, ULONG, void*) {
  // Builds the name from the cabinet number in the struct, so number 2 becomes "out2.cab". A set
  // whose first cabinet is "out1.cab" thus gets consistent names.
  std::snprintf(ccab->szCab, sizeof(ccab->szCab), "out%d.cab", ccab->iCab);
  return TRUE;
}
// Returns the reported size unchanged for statusCabinet and 0 for the rest; -1 would abort the
// operation.
LONG FciStatus(UINT type, ULONG, ULONG cb2, void*) { return type == statusCabinet ? static_cast<LONG>(cb2) : 0; }
INT_PTR FciGetOpenInfo(LPSTR name, USHORT* date, USHORT* time, USHORT* attribs, int* err, void*) {
  auto it = t_current->files.find(name);
  if (it == t_current->files.end()) {
    *err = ENOENT;
    return -1;
  }
  *date = it->second.date;
  *time = it->second.time;
  *attribs = it->second.attribs;
  return t_current->Open(name, _O_RDONLY | _O_BINARY);
}
INT_PTR FdiOpen(char* name, int flags, int) { return t_current->Open(name, flags); }
UINT FdiRead(INT_PTR hf, void* p, UINT cb) { return t_current->Read(hf, p, cb); }
UINT FdiWrite(INT_PTR hf, void* p, UINT cb) { return t_current->Write(hf, p, cb); }
int FdiClose(INT_PTR hf) { return t_current->Close(hf); }
LONG FdiSeek(INT_PTR hf, LONG distance, int origin) { return t_current->Seek(hf, distance, origin); }

CCAB DefaultCcab(const char* cabName) {
  CCAB ccab;
  // Zeroing first leaves the reserve sizes at 0 and the disk and path strings empty unless a test
  // sets them.
  std::memset(&ccab, 0, sizeof(ccab));
  // The largest positive 32-bit value for both limits, so test data does not trigger a split into
  // more cabinets or folders.
  ccab.cb = 0x7FFFFFFF;
  ccab.cbFolderThresh = 0x7FFFFFFF;
  ccab.iCab = 1;
  ccab.setID = 12345;
  std::snprintf(ccab.szCab, sizeof(ccab.szCab), "%s", cabName);
  return ccab;
}

WriteResult WriteCabinet(const std::vector<SourceFile>& sources, const CCAB& ccabIn) {
  WriteResult result;
  MemoryFiles fs;
  CCAB ccab = ccabIn;
  for (size_t i = 0; i < sources.size(); ++i) {
    MemoryFile f;
    f.data = sources[i].data;
    f.date = sources[i].date;
    f.time = sources[i].time;
    f.attribs = sources[i].attribs;
    // Sources get neutral names on the memory side; the name stored in the cabinet is passed
    // separately to FCIAddFile.
    fs.files["src" + std::to_string(i)] = f;
  }
  HFCI hfci = FCICreate(&result.erf, FciFilePlaced, MemAlloc, MemFree, FciOpen, FciRead, FciWrite, FciClose,
                        FciSeek, FciDelete, FciGetTempFile, &ccab, nullptr);
  if (hfci == nullptr) {
    result.failedCall = "FCICreate";
    return result;
  }
  bool ok = true;
  for (size_t i = 0; ok && i < sources.size(); ++i) {
    std::string src = "src" + std::to_string(i);
    ok = FCIAddFile(hfci, src.data(), const_cast<char*>(sources[i].name.c_str()), FALSE, FciGetNextCabinet,
                    FciStatus, FciGetOpenInfo, sources[i].type) != FALSE;
    if (!ok) result.failedCall = "FCIAddFile";
    if (ok && sources[i].flushFolderAfter) {
      ok = FCIFlushFolder(hfci, FciGetNextCabinet, FciStatus) != FALSE;
      if (!ok) result.failedCall = "FCIFlushFolder";
    }
  }
  if (ok) {
    ok = FCIFlushCabinet(hfci, FALSE, FciGetNextCabinet, FciStatus) != FALSE;
    if (!ok) result.failedCall = "FCIFlushCabinet";
  }
  // FCIDestroy stands first in the condition so that it runs after a failure too. Testing `ok`
  // second keeps failedCall at the first call that failed.
  if (!FCIDestroy(hfci) && ok) {
    ok = false;
    result.failedCall = "FCIDestroy";
  }
  result.ok = ok;
  if (ok) result.cabinet = fs.files[ccab.szCab].data;
  // Counted after FCIDestroy, when the context should have given everything back.
  result.leakedAllocations = fs.liveAllocations;
  result.leakedHandles = fs.openHandles;
  for (const auto& f : fs.files) {
    // rfind with position 0 is a prefix test. What remains, such as a forgotten "temp0", is
    // neither source nor cabinet.
    if (f.first.rfind("src", 0) != 0 && f.first != ccab.szCab) result.leftFiles.push_back(f.first);
  }
  return result;
}

namespace {

struct ReadState {
  const ReadOptions* options;
  ReadResult* result;
  // An index is kept because references into the vector would dangle when it grows.
  std::map<INT_PTR, size_t> targets;  // handle to index in result->files
  size_t nextNameIndex = 0;
};

INT_PTR Notify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION n) {
  ReadState* state = static_cast<ReadState*>(n->pv);
  Notification note{type,
                    n->psz1 != nullptr ? n->psz1 : "",
                    n->psz2 != nullptr ? n->psz2 : "",
                    n->psz3 != nullptr ? n->psz3 : "",
                    n->cb,
                    n->setID,
                    n->iCabinet,
                    n->fdie};
  state->result->notifications.push_back(note);
  switch (type) {
    case fdintCOPY_FILE: {
      // 0 tells FDI to skip this file. The notification has already been recorded above.
      if (state->options->skipAll) return 0;
      ExtractedFile f;
      f.name = n->psz1;
      f.date = n->date;
      f.time = n->time;
      f.attribs = n->attribs;
      f.iFolder = n->iFolder;
      std::string target = "out/" + std::to_string(state->result->files.size());
      INT_PTR hf = t_current->Open(target.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY);
      state->targets[hf] = state->result->files.size();
      state->result->files.push_back(f);
      return hf;
    }
    case fdintCLOSE_FILE_INFO: {
      auto it = state->targets.find(n->hf);
      if (it == state->targets.end()) return FALSE;
      ExtractedFile& f = state->result->files[it->second];
      // The data is collected here since FDI has finished writing the file by now. The index in
      // the handle map leads back to the same "out/N" name used at opening.
      f.data = t_current->files["out/" + std::to_string(it->second)].data;
      f.closed = true;
      // For this notification cb carries the run-after-extraction flag, not a size.
      f.execute = n->cb != 0;
      f.attribs = n->attribs;
      t_current->Close(n->hf);
      return state->options->closeAnswer;
    }
    case fdintNEXT_CABINET: {
      if (state->options->nextCabinetAborts) return -1;
      if (state->nextNameIndex < state->options->nextCabinetNames.size()) {
        // Names are used up in order. Once they run out, psz1 keeps the name the library proposed.
        std::snprintf(n->psz1, CB_MAX_CABINET_NAME, "%s",
                      state->options->nextCabinetNames[state->nextNameIndex++].c_str());
      }
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

ReadResult ReadCabinet(const std::string& name, const ReadOptions& options) {
  ReadResult result;
  // Remembered so that only what this call leaves behind counts as a leak, not what the caller
  // already holds.
  long allocationsBefore = t_current->liveAllocations;
  int handlesBefore = t_current->openHandles;
  HFDI hfdi = FDICreate(MemAlloc, MemFree, FdiOpen, FdiRead, FdiWrite, FdiClose, FdiSeek, cpu80386, &result.erf);
  if (hfdi == nullptr) return result;
  ReadState state{&options, &result, {}, 0};
  std::string cabName = name;
  std::string path;
  result.ok = FDICopy(hfdi, cabName.data(), path.data(), 0, Notify, nullptr, &state) != FALSE;
  FDIDestroy(hfdi);
  result.leakedAllocations = t_current->liveAllocations - allocationsBefore;
  result.leakedHandles = t_current->openHandles - handlesBefore;
  return result;
}

ReadResult ReadCabinetBytes(const Bytes& cabinet, const ReadOptions& options) {
  // Current for this call only; the results own copies of the data, so they outlive it.
  MemoryFiles fs;
  fs.files["in.cab"].data = cabinet;
  ReadResult result = ReadCabinet("in.cab", options);
  return result;
}

int RunProgram(const std::string& path, const std::vector<std::string>& args, std::string* out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers inherited from the parent. 127 is the status
    // seen when execv fails.
    _exit(127);
  }
  // Without this the parent would hold a write end itself, and the read loop would never see end
  // of file.
  close(pipeFds[1]);
  std::string collected;
  char buffer[65536];
  for (;;) {
    // The pipe is drained before waitpid, because a child with much output would block on a full
    // pipe and never exit.
    ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
    if (n > 0) {
      collected.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (out != nullptr) *out = collected;
  // A child ended by a signal has no exit status and gives -1, as does a failed pipe or fork.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string MakeTempFolder() {
  return ordantest::MakeTempFolder("platcab");
}

void WriteFileBytes(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // istreambuf_iterator takes the bytes raw, without skipping whitespace. A file that cannot be
  // opened yields an empty result, just like an empty file.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace cabtest
