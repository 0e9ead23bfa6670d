// The decompressor of the cabinet library: libmspack's cabinet decompressor
// behind the FDI callbacks. Our own directory reader supplies what the
// notifications carry (raw dates, folder indices, set links); libmspack
// checks the directory and decompresses, reading and writing through an
// mspack_system that calls the caller's callbacks. MSZIP folders that lie
// in one cabinet are decoded here with zlib's raw inflate instead, which is
// several times faster than libmspack's decoder, under the same checks.
#include "Fdi.h"

#include <mspack.h>
#include <zlib.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>

#include "CabinetDirectory.h"
#include "CabinetInternal.h"

using namespace plat::cab;
using plat::CabinetFault;

namespace {

constexpr uint32_t kFdiMagic = 0x46444943;
constexpr int kCabinetOpenFlags = _O_BINARY | _O_RDONLY | _O_SEQUENTIAL;
// How often fdintNEXT_CABINET is asked again after a wrong or missing cabinet.
constexpr int kNextCabinetTries = 64;

struct FdiContext {
  uint32_t magic;
  PERF perf;
  PFNALLOC pfnAlloc;
  PFNFREE pfnFree;
  PFNOPEN pfnOpen;
  PFNREAD pfnRead;
  PFNWRITE pfnWrite;
  PFNCLOSE pfnClose;
  PFNSEEK pfnSeek;
  int cpuType;
};

void Report(FdiContext* c, int oper) {
  c->perf->erfOper = oper;
  c->perf->erfType = 0;
  c->perf->fError = TRUE;
}

FdiContext* CheckFdi(HFDI hfdi) {
  FdiContext* c = static_cast<FdiContext*>(hfdi);
  if (c == nullptr || c->magic != kFdiMagic) return nullptr;
  return c;
}

// --- callbacks, through the fault seam -------------------------------------

void* Alloc(FdiContext* c, uint64_t size) {
  if (size > 0xFFFFFFFFULL) return nullptr;
  if (FaultFires(CabinetFault::Alloc)) return nullptr;
  return c->pfnAlloc(static_cast<ULONG>(size));
}

void Free(FdiContext* c, void* p) {
  if (p != nullptr) c->pfnFree(p);
}

INT_PTR Open(FdiContext* c, char* name, int flags, int mode) {
  if (FaultFires(CabinetFault::Open)) return -1;
  return c->pfnOpen(name, flags, mode);
}

// The count read, or -1; a callback that claims more than was asked fails.
int64_t Read(FdiContext* c, INT_PTR hf, void* p, UINT cb) {
  if (FaultFires(CabinetFault::Read)) return -1;
  UINT got = c->pfnRead(hf, p, cb);
  if (got == static_cast<UINT>(-1) || got > cb) return -1;
  return got;
}

bool WriteAll(FdiContext* c, INT_PTR hf, const void* p, UINT cb) {
  if (FaultFires(CabinetFault::Write)) return false;
  return c->pfnWrite(hf, const_cast<void*>(p), cb) == cb;
}

bool CloseFile(FdiContext* c, INT_PTR hf) {
  int result = c->pfnClose(hf);
  if (FaultFires(CabinetFault::Close)) return false;
  return result != -1;
}

LONG Seek(FdiContext* c, INT_PTR hf, LONG distance, int origin) {
  if (FaultFires(CabinetFault::Seek)) return -1;
  return c->pfnSeek(hf, distance, origin);
}

// --- the mspack_system over the callbacks ----------------------------------

// What libmspack gets as a "file name": a cabinet to open by path, or a
// target that the caller already opened.
struct MsName {
  bool isTarget;
  char* path;
  INT_PTR hf;
};

struct MsSystem;

struct MsFile {
  MsSystem* system;
  INT_PTR hf;
  bool owned;
};

struct MsSystem {
  mspack_system sys;
  FdiContext* fdi;
  int lastError;  // the FDIERROR of the last callback failure, 0 if none
};

// libmspack hands its decompressors copies of the mspack_system, so the
// functions find the running copy's state here, set for the length of one
// FDICopy on its thread.
thread_local MsSystem* t_system = nullptr;

class RunningSystem {
 public:
  explicit RunningSystem(MsSystem* system) : m_previous(t_system) { t_system = system; }
  ~RunningSystem() { t_system = m_previous; }

 private:
  MsSystem* m_previous;
};

void Note(MsSystem* s, int error) {
  if (s->lastError == 0) s->lastError = error;
}

// Memory handed to libmspack remembers its context in front of the block,
// since libmspack frees without one.
constexpr size_t kMsPrefix = 16;

void* MsAlloc(mspack_system*, size_t bytes) {
  MsSystem* s = t_system;
  if (bytes > 0xFFFFFFFFULL - kMsPrefix) return nullptr;
  uint8_t* block = static_cast<uint8_t*>(Alloc(s->fdi, bytes + kMsPrefix));
  if (block == nullptr) {
    Note(s, FDIERROR_ALLOC_FAIL);
    return nullptr;
  }
  FdiContext* fdi = s->fdi;
  std::memcpy(block, &fdi, sizeof(fdi));
  return block + kMsPrefix;
}

void MsFree(void* memory) {
  if (memory == nullptr) return;
  uint8_t* block = static_cast<uint8_t*>(memory) - kMsPrefix;
  FdiContext* fdi;
  std::memcpy(&fdi, block, sizeof(fdi));
  fdi->pfnFree(block);
}

mspack_file* MsOpen(mspack_system* self, const char* filename, int mode) {
  MsSystem* s = t_system;
  const MsName* name = reinterpret_cast<const MsName*>(filename);
  if (name == nullptr) return nullptr;
  MsFile* file = static_cast<MsFile*>(MsAlloc(self, sizeof(MsFile)));
  if (file == nullptr) return nullptr;
  file->system = s;
  if (name->isTarget) {
    if (mode != MSPACK_SYS_OPEN_WRITE) {
      MsFree(file);
      return nullptr;
    }
    file->hf = name->hf;
    file->owned = false;
    return reinterpret_cast<mspack_file*>(file);
  }
  if (mode != MSPACK_SYS_OPEN_READ) {
    MsFree(file);
    return nullptr;
  }
  file->hf = Open(s->fdi, name->path, kCabinetOpenFlags, 0);
  if (file->hf == -1) {
    Note(s, FDIERROR_CABINET_NOT_FOUND);
    MsFree(file);
    return nullptr;
  }
  file->owned = true;
  return reinterpret_cast<mspack_file*>(file);
}

void MsClose(mspack_file* handle) {
  MsFile* file = reinterpret_cast<MsFile*>(handle);
  if (file == nullptr) return;
  if (file->owned) CloseFile(file->system->fdi, file->hf);
  MsFree(file);
}

int MsRead(mspack_file* handle, void* buffer, int bytes) {
  MsFile* file = reinterpret_cast<MsFile*>(handle);
  if (file == nullptr || bytes < 0 || !file->owned) return -1;
  int64_t got = Read(file->system->fdi, file->hf, buffer, static_cast<UINT>(bytes));
  if (got < 0) {
    Note(file->system, FDIERROR_CORRUPT_CABINET);
    return -1;
  }
  return static_cast<int>(got);
}

int MsWrite(mspack_file* handle, void* buffer, int bytes) {
  MsFile* file = reinterpret_cast<MsFile*>(handle);
  if (file == nullptr || bytes < 0 || file->owned) return -1;
  if (!WriteAll(file->system->fdi, file->hf, buffer, static_cast<UINT>(bytes))) {
    Note(file->system, FDIERROR_TARGET_FILE);
    return -1;
  }
  return bytes;
}

int MsSeek(mspack_file* handle, off_t offset, int mode) {
  MsFile* file = reinterpret_cast<MsFile*>(handle);
  if (file == nullptr || !file->owned || offset < INT32_MIN || offset > INT32_MAX) return -1;
  int origin = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
  if (Seek(file->system->fdi, file->hf, static_cast<LONG>(offset), origin) == -1) {
    Note(file->system, FDIERROR_CORRUPT_CABINET);
    return -1;
  }
  return 0;
}

off_t MsTell(mspack_file* handle) {
  MsFile* file = reinterpret_cast<MsFile*>(handle);
  if (file == nullptr || !file->owned) return -1;
  LONG position = Seek(file->system->fdi, file->hf, 0, SEEK_CUR);
  if (position == -1) Note(file->system, FDIERROR_CORRUPT_CABINET);
  return position;
}

void MsMessage(mspack_file*, const char*, ...) {}

void MsCopy(void* source, void* destination, size_t bytes) { std::memmove(destination, source, bytes); }

int FromMspack(int rc) {
  switch (rc) {
    case MSPACK_ERR_OK: return FDIERROR_NONE;
    case MSPACK_ERR_OPEN: return FDIERROR_CABINET_NOT_FOUND;
    case MSPACK_ERR_WRITE: return FDIERROR_TARGET_FILE;
    case MSPACK_ERR_NOMEMORY: return FDIERROR_ALLOC_FAIL;
    case MSPACK_ERR_SIGNATURE: return FDIERROR_NOT_A_CABINET;
    case MSPACK_ERR_DECRUNCH: return FDIERROR_MDI_FAIL;
    default: return FDIERROR_CORRUPT_CABINET;  // read, seek, data format, checksum
  }
}

// --- one FDICopy ------------------------------------------------------------

struct Cabinet {
  Cabinet* next;  // the following cabinet of the set, once appended
  MsName msName;
  char path[CB_MAX_CAB_PATH + CB_MAX_CABINET_NAME];
  char dir[CB_MAX_CAB_PATH];
  CabinetDirectory directory;
  mscabd_cabinet* ms;
  unsigned folderBase;  // set-wide index of its first folder
  // Uncompressed bytes of its last folder that the set holds up to and
  // including this cabinet.
  uint64_t splitFolderBytes;
};

struct MszipFolder;

struct Copy {
  FdiContext* c;
  PFNFDINOTIFY notify;
  void* pvUser;
  MsSystem system;
  mscab_decompressor* decompressor;
  Cabinet* first;
  mscabd_folder** setFolders;  // the set's folders in order
  unsigned setFolderCount;
  mscabd_file* cursor;  // where the next file lookup starts
  MszipFolder* mszip;  // our MSZIP decoder, once needed
  int error;
};

struct DirectoryInput {
  Copy* copy;
  INT_PTR hf;
};

int64_t DirectoryReadAt(void* context, uint64_t position, void* buffer, uint32_t size) {
  DirectoryInput* in = static_cast<DirectoryInput*>(context);
  if (position > 0x7FFFFFFFULL) return 0;
  if (Seek(in->copy->c, in->hf, static_cast<LONG>(position), SEEK_SET) != static_cast<LONG>(position)) return -1;
  return Read(in->copy->c, in->hf, buffer, size);
}

void* DirectoryAlloc(void* context, size_t size) { return Alloc(static_cast<DirectoryInput*>(context)->copy->c, size); }

void DirectoryFree(void* context, void* memory) { Free(static_cast<DirectoryInput*>(context)->copy->c, memory); }

bool Fail(Copy& copy, int error) {
  if (copy.error == 0) copy.error = error;
  return false;
}

void CloseCabinet(Copy& copy, Cabinet* cabinet) {
  if (cabinet == nullptr) return;
  DirectoryInput input{&copy, -1};
  CabinetIo io{&input, DirectoryReadAt, DirectoryAlloc, DirectoryFree};
  FreeCabinetDirectory(io, &cabinet->directory);
  Free(copy.c, cabinet);
}

bool RebuildFolders(Copy& copy) {
  Free(copy.c, copy.setFolders);
  copy.setFolders = nullptr;
  copy.setFolderCount = 0;
  copy.cursor = nullptr;
  unsigned count = 0;
  for (mscabd_folder* f = copy.first->ms->folders; f != nullptr; f = f->next) ++count;
  if (count == 0) return true;
  copy.setFolders = static_cast<mscabd_folder**>(Alloc(copy.c, static_cast<uint64_t>(count) * sizeof(void*)));
  if (copy.setFolders == nullptr) return Fail(copy, FDIERROR_ALLOC_FAIL);
  unsigned i = 0;
  for (mscabd_folder* f = copy.first->ms->folders; f != nullptr; f = f->next) copy.setFolders[i++] = f;
  copy.setFolderCount = count;
  return true;
}

// Opens and reads one cabinet: its directory by us, then by libmspack.
Cabinet* OpenCabinet(Copy& copy, const char* dir, const char* name, int* error) {
  Cabinet* cabinet = static_cast<Cabinet*>(Alloc(copy.c, sizeof(Cabinet)));
  if (cabinet == nullptr) {
    *error = FDIERROR_ALLOC_FAIL;
    return nullptr;
  }
  std::memset(cabinet, 0, sizeof(*cabinet));
  size_t dirLength = BoundedLength(dir, CB_MAX_CAB_PATH);
  size_t nameLength = BoundedLength(name, CB_MAX_CABINET_NAME);
  std::memcpy(cabinet->dir, dir, dirLength);
  std::memcpy(cabinet->path, dir, dirLength);
  std::memcpy(cabinet->path + dirLength, name, nameLength);
  cabinet->msName = MsName{false, cabinet->path, -1};

  INT_PTR hf = Open(copy.c, cabinet->path, kCabinetOpenFlags, 0);
  if (hf == -1) {
    Free(copy.c, cabinet);
    *error = FDIERROR_CABINET_NOT_FOUND;
    return nullptr;
  }
  DirectoryInput input{&copy, hf};
  CabinetIo io{&input, DirectoryReadAt, DirectoryAlloc, DirectoryFree};
  int rc = ReadCabinetDirectory(io, &cabinet->directory);
  CloseFile(copy.c, hf);
  if (rc != FDIERROR_NONE) {
    Free(copy.c, cabinet);
    *error = rc;
    return nullptr;
  }
  cabinet->splitFolderBytes = cabinet->directory.lastFolderBytes;
  if (cabinet->directory.cFiles == 0) return cabinet;  // nothing for libmspack to do

  copy.system.lastError = 0;
  cabinet->ms = copy.decompressor->open(copy.decompressor, reinterpret_cast<const char*>(&cabinet->msName));
  if (cabinet->ms == nullptr) {
    int ms = copy.decompressor->last_error(copy.decompressor);
    *error = copy.system.lastError != 0 ? copy.system.lastError : FromMspack(ms);
    CloseCabinet(copy, cabinet);
    return nullptr;
  }
  // Both readers must see the same directory.
  unsigned files = 0;
  unsigned folders = 0;
  for (mscabd_file* f = cabinet->ms->files; f != nullptr; f = f->next) ++files;
  for (mscabd_folder* f = cabinet->ms->folders; f != nullptr; f = f->next) ++folders;
  if (files != cabinet->directory.cFiles || folders != cabinet->directory.cFolders) {
    copy.decompressor->close(copy.decompressor, cabinet->ms);
    CloseCabinet(copy, cabinet);
    *error = FDIERROR_CORRUPT_CABINET;
    return nullptr;
  }
  return cabinet;
}

INT_PTR Notify(Copy& copy, FDINOTIFICATIONTYPE type, FDINOTIFICATION& n) {
  n.pv = copy.pvUser;
  return copy.notify(type, &n);
}

bool NotifyCabinetInfo(Copy& copy, Cabinet* cabinet) {
  FDINOTIFICATION n;
  std::memset(&n, 0, sizeof(n));
  n.psz1 = cabinet->directory.nextCab;
  n.psz2 = cabinet->directory.nextDisk;
  n.psz3 = cabinet->dir;
  n.setID = cabinet->directory.setID;
  n.iCabinet = cabinet->directory.iCabinet;
  if (Notify(copy, fdintCABINET_INFO, n) == -1) return Fail(copy, FDIERROR_USER_ABORT);
  return true;
}

// Asks for and appends the cabinet that follows `cabinet`.
bool LoadNext(Copy& copy, Cabinet* cabinet) {
  const CabinetDirectory& d = cabinet->directory;
  if (!(d.flags & kFlagNextCabinet)) return Fail(copy, FDIERROR_CORRUPT_CABINET);
  char name[CB_MAX_CABINET_NAME];
  char disk[CB_MAX_DISK_NAME];
  char dir[CB_MAX_CAB_PATH];
  std::memcpy(name, d.nextCab, sizeof(name));
  std::memcpy(disk, d.nextDisk, sizeof(disk));
  std::memcpy(dir, cabinet->dir, sizeof(dir));
  int why = FDIERROR_NONE;
  for (int attempt = 0; attempt < kNextCabinetTries; ++attempt) {
    FDINOTIFICATION n;
    std::memset(&n, 0, sizeof(n));
    n.psz1 = name;
    n.psz2 = disk;
    n.psz3 = dir;
    n.setID = d.setID;
    n.iCabinet = static_cast<USHORT>(d.iCabinet + 1);
    n.fdie = static_cast<FDIERROR>(why);
    if (Notify(copy, fdintNEXT_CABINET, n) == -1) return Fail(copy, FDIERROR_USER_ABORT);
    name[sizeof(name) - 1] = '\0';
    disk[sizeof(disk) - 1] = '\0';
    dir[sizeof(dir) - 1] = '\0';
    Cabinet* next = OpenCabinet(copy, dir, name, &why);
    if (next == nullptr) {
      if (why == FDIERROR_ALLOC_FAIL) return Fail(copy, why);
      continue;
    }
    const CabinetDirectory& nd = next->directory;
    if (nd.setID != d.setID || nd.iCabinet != d.iCabinet + 1 || !(nd.flags & kFlagPrevCabinet) ||
        next->ms == nullptr) {
      why = FDIERROR_WRONG_CABINET;
    } else if (nd.headerReserve != d.headerReserve || nd.folderReserve != d.folderReserve ||
               nd.dataReserve != d.dataReserve) {
      why = FDIERROR_RESERVE_MISMATCH;
    } else {
      copy.system.lastError = 0;
      if (copy.decompressor->append(copy.decompressor, cabinet->ms, next->ms) == MSPACK_ERR_OK) {
        // A folder that runs on is one folder of the set.
        next->folderBase = cabinet->folderBase + d.cFolders - (d.lastFolderContinues ? 1 : 0);
        if (d.lastFolderContinues && nd.cFolders == 1) next->splitFolderBytes += cabinet->splitFolderBytes;
        cabinet->next = next;
        if (!RebuildFolders(copy)) return false;
        if (copy.setFolderCount != next->folderBase + nd.cFolders) return Fail(copy, FDIERROR_CORRUPT_CABINET);
        return NotifyCabinetInfo(copy, next);
      }
      if (copy.system.lastError == FDIERROR_ALLOC_FAIL) {
        copy.decompressor->close(copy.decompressor, next->ms);
        CloseCabinet(copy, next);
        return Fail(copy, FDIERROR_ALLOC_FAIL);
      }
      why = FDIERROR_WRONG_CABINET;
    }
    if (next->ms != nullptr) copy.decompressor->close(copy.decompressor, next->ms);
    CloseCabinet(copy, next);
  }
  return Fail(copy, why != FDIERROR_NONE ? why : FDIERROR_WRONG_CABINET);
}

// --- MSZIP folders through zlib ---------------------------------------------
//
// The same checks as libmspack's cabinet reader makes, with its error codes:
// block sizes, stored checksums, the block count of the folder, a block
// split into a next cabinet. Like libmspack, the block after the one being
// decoded is read and checked first, so a damaged block fails the frame
// before it. Each data block holds one frame: "CK" and a raw deflate stream
// of at most 32 KiB of output, whose back references may reach into the
// 32 KiB window as the frames before left it (each frame is written from the
// start of the window, which starts zeroed), handed to zlib as its
// dictionary. A reference before the first byte of the folder is an error.

constexpr unsigned kFrameSize = kBlockMax;

struct MszipBlock {
  unsigned size;  // bytes of data
  uint8_t data[kCompressedBlockMax];
};

struct MszipFolder {
  Cabinet* cabinet;  // whose folder is being decoded; null before the first
  unsigned local;    // its index there
  bool live;         // the folder state is set up
  INT_PTR hf;        // the cabinet, open for its data blocks, or -1
  unsigned blocks;   // data blocks of the folder
  unsigned block;    // blocks read so far
  unsigned frames;   // frames decoded since the folder began
  bool ahead;        // the next block is read into blockBuffers[1 - current]
  unsigned current;
  uint64_t offset;   // uncompressed bytes of the folder delivered or skipped
  unsigned frameUsed;
  unsigned frameEnd;  // window[frameUsed, frameEnd) is decoded, not yet delivered
  bool zReady;
  z_stream z;
  uint8_t window[kFrameSize];
  MszipBlock blockBuffers[2];
};

voidpf FdiZAlloc(voidpf opaque, uInt items, uInt size) {
  return Alloc(static_cast<FdiContext*>(opaque), static_cast<uint64_t>(items) * size);
}

void FdiZFree(voidpf opaque, voidpf address) { Free(static_cast<FdiContext*>(opaque), address); }

void FreeMszip(Copy& copy) {
  MszipFolder* m = copy.mszip;
  if (m == nullptr) return;
  if (m->hf != -1) CloseFile(copy.c, m->hf);
  if (m->zReady) inflateEnd(&m->z);
  Free(copy.c, m);
  copy.mszip = nullptr;
}

// Whether the folder is ours to decode: MSZIP, and neither running on from
// the cabinet before nor into the next (libmspack joins those folders).
bool OwnMszipFolder(const Cabinet* cabinet, unsigned local) {
  const CabinetDirectory& d = cabinet->directory;
  if ((d.folders[local].type & tcompMASK_TYPE) != tcompTYPE_MSZIP) return false;
  if (local + 1u == d.cFolders && d.lastFolderContinues) return false;
  if (local == 0) {
    for (unsigned i = 0; i < d.cFiles; ++i) {
      if (d.files[i].folder == kFolderContinuedFromPrev || d.files[i].folder == kFolderContinuedPrevAndNext) {
        return false;
      }
    }
  }
  return true;
}

// Reads exactly `size` bytes in one call, as libmspack asks for them.
bool ReadBlockPart(Copy& copy, INT_PTR hf, void* buffer, unsigned size) {
  return size == 0 || Read(copy.c, hf, buffer, size) == static_cast<int64_t>(size);
}

// Reads and checks the next data block of the folder.
int ReadBlock(Copy& copy, MszipFolder* m, MszipBlock* out) {
  ++m->block;
  uint8_t header[kDataHeaderSize];
  if (!ReadBlockPart(copy, m->hf, header, kDataHeaderSize)) return FDIERROR_CORRUPT_CABINET;
  unsigned reserve = m->cabinet->directory.dataReserve;
  if (reserve != 0 && Seek(copy.c, m->hf, static_cast<LONG>(reserve), SEEK_CUR) == -1) {
    return FDIERROR_CORRUPT_CABINET;
  }
  unsigned cb = GetLe16(header + 4);
  unsigned cbUncomp = GetLe16(header + 6);
  if (cb > kCompressedBlockMax || cbUncomp > kBlockMax) return FDIERROR_CORRUPT_CABINET;
  if (!ReadBlockPart(copy, m->hf, out->data, cb)) return FDIERROR_CORRUPT_CABINET;
  uint32_t stored = GetLe32(header);
  if (stored != 0 && Checksum(header + 4, 4, Checksum(out->data, cb, 0)) != stored) return FDIERROR_CORRUPT_CABINET;
  // A block split into the next cabinet, in a folder that does not run on.
  if (cbUncomp == 0) return FDIERROR_CORRUPT_CABINET;
  out->size = cb;
  return FDIERROR_NONE;
}

// Decodes the next frame into the window.
int DecodeFrame(Copy& copy, MszipFolder* m) {
  if (!m->ahead) {
    if (m->block >= m->blocks) return FDIERROR_CORRUPT_CABINET;  // the folder has no more blocks
    int rc = ReadBlock(copy, m, &m->blockBuffers[m->current]);
    if (rc != FDIERROR_NONE) return rc;
  } else {
    m->current = 1 - m->current;
    m->ahead = false;
  }
  const MszipBlock& block = m->blockBuffers[m->current];
  if (m->block < m->blocks) {
    int rc = ReadBlock(copy, m, &m->blockBuffers[1 - m->current]);
    if (rc != FDIERROR_NONE) return rc;
    m->ahead = true;
  }
  unsigned start = 0;
  while (start + 1 < block.size && !(block.data[start] == 'C' && block.data[start + 1] == 'K')) ++start;
  if (start + 1 >= block.size) return FDIERROR_CORRUPT_CABINET;
  start += 2;

  // After a full frame zlib's own window is the window; otherwise it gets
  // the window as its dictionary (none before the first frame).
  int rc;
  if (m->frames > 0 && m->frameEnd == kFrameSize) {
    rc = inflateResetKeep(&m->z);
  } else {
    rc = inflateReset(&m->z);
    if (rc == Z_OK && m->frames > 0) rc = inflateSetDictionary(&m->z, m->window, kFrameSize);
  }
  if (rc != Z_OK) return rc == Z_MEM_ERROR ? FDIERROR_ALLOC_FAIL : FDIERROR_MDI_FAIL;
  m->frameUsed = 0;
  m->frameEnd = 0;
  m->z.next_in = const_cast<Bytef*>(block.data + start);
  m->z.avail_in = block.size - start;
  m->z.next_out = m->window;
  m->z.avail_out = kFrameSize;
  // Not Z_FINISH: zlib then keeps its window up to date for the next frame.
  rc = inflate(&m->z, Z_NO_FLUSH);
  bool lastBlock = !m->ahead;
  auto inputEnded = [m](int result) {
    return (result == Z_OK || result == Z_BUF_ERROR) && m->z.avail_in == 0 && m->z.avail_out != 0;
  };
  if (inputEnded(rc) && lastBlock) {
    // libmspack's reader follows the last block of a folder with two zero
    // bytes (room for its look-ahead); a stream may end in them.
    static const Bytef kPadding[2] = {0, 0};
    m->z.next_in = const_cast<Bytef*>(kPadding);
    m->z.avail_in = sizeof(kPadding);
    rc = inflate(&m->z, Z_NO_FLUSH);
  }
  if (rc != Z_STREAM_END) {
    if (rc == Z_MEM_ERROR) return FDIERROR_ALLOC_FAIL;
    // The stream runs past its block: in the last block, past the folder.
    return inputEnded(rc) && lastBlock ? FDIERROR_CORRUPT_CABINET : FDIERROR_MDI_FAIL;
  }
  ++m->frames;
  m->frameEnd = kFrameSize - m->z.avail_out;
  return FDIERROR_NONE;
}

// Delivers the next `size` bytes of the folder to `target`, or skips them
// when the target is -1.
int Deliver(Copy& copy, MszipFolder* m, uint64_t size, INT_PTR target) {
  while (size > 0) {
    if (m->frameUsed == m->frameEnd) {
      int rc = DecodeFrame(copy, m);
      if (rc != FDIERROR_NONE) return rc;
      continue;
    }
    unsigned n = m->frameEnd - m->frameUsed;
    if (n > size) n = static_cast<unsigned>(size);
    if (target != -1 && !WriteAll(copy.c, target, m->window + m->frameUsed, n)) return FDIERROR_TARGET_FILE;
    m->frameUsed += n;
    m->offset += n;
    size -= n;
  }
  return FDIERROR_NONE;
}

// Starts decoding the folder from its first data block.
int StartFolder(Copy& copy, MszipFolder* m, Cabinet* cabinet, unsigned local, unsigned blocks) {
  m->live = false;
  if (m->hf != -1 && m->cabinet != cabinet) {
    CloseFile(copy.c, m->hf);
    m->hf = -1;
  }
  m->cabinet = cabinet;
  m->local = local;
  if (m->hf == -1) {
    m->hf = Open(copy.c, cabinet->path, kCabinetOpenFlags, 0);
    if (m->hf == -1) return FDIERROR_CABINET_NOT_FOUND;
  }
  uint32_t dataOffset = cabinet->directory.folders[local].dataOffset;
  if (dataOffset > 0x7FFFFFFFu || Seek(copy.c, m->hf, static_cast<LONG>(dataOffset), SEEK_SET) == -1) {
    return FDIERROR_CORRUPT_CABINET;
  }
  if (!m->zReady) {
    std::memset(&m->z, 0, sizeof(m->z));
    m->z.zalloc = FdiZAlloc;
    m->z.zfree = FdiZFree;
    m->z.opaque = copy.c;
    int rc = inflateInit2(&m->z, -MAX_WBITS);
    if (rc != Z_OK) return rc == Z_MEM_ERROR ? FDIERROR_ALLOC_FAIL : FDIERROR_MDI_FAIL;
    m->zReady = true;
  }
  m->blocks = blocks;
  m->block = 0;
  m->frames = 0;
  m->ahead = false;
  m->current = 0;
  std::memset(m->window, 0, sizeof(m->window));
  m->offset = 0;
  m->frameUsed = 0;
  m->frameEnd = 0;
  m->live = true;
  return FDIERROR_NONE;
}

// Extracts one file of a folder that OwnMszipFolder accepts. Files of a
// folder come in order, so the folder decodes on from where the file
// before ended; a file behind that point starts the folder again.
int ExtractMszip(Copy& copy, Cabinet* cabinet, unsigned local, const mscabd_file* file, INT_PTR target) {
  uint64_t offset = file->offset;
  uint64_t size = file->length;
  if (offset > kMaxFolderBytes || offset + size > kMaxFolderBytes) return FDIERROR_CORRUPT_CABINET;
  unsigned blocks = static_cast<unsigned>(file->folder->num_blocks);
  if (offset + size > static_cast<uint64_t>(blocks) * kBlockMax) return FDIERROR_MDI_FAIL;
  if (copy.mszip == nullptr) {
    MszipFolder* m = static_cast<MszipFolder*>(Alloc(copy.c, sizeof(MszipFolder)));
    if (m == nullptr) return FDIERROR_ALLOC_FAIL;
    std::memset(m, 0, offsetof(MszipFolder, window));
    m->hf = -1;
    copy.mszip = m;
  }
  MszipFolder* m = copy.mszip;
  if (!m->live || m->cabinet != cabinet || m->local != local || m->offset > offset) {
    int rc = StartFolder(copy, m, cabinet, local, blocks);
    if (rc != FDIERROR_NONE) return rc;
  }
  if (size == 0) return FDIERROR_NONE;
  int rc = Deliver(copy, m, offset - m->offset, -1);
  if (rc == FDIERROR_NONE) rc = Deliver(copy, m, size, target);
  if (rc != FDIERROR_NONE) m->live = false;
  return rc;
}

mscabd_file* FindMsFile(Copy& copy, const DirectoryFile& file, unsigned setFolder) {
  if (setFolder >= copy.setFolderCount) return nullptr;
  mscabd_folder* folder = copy.setFolders[setFolder];
  mscabd_file* head = copy.first->ms->files;
  mscabd_file* start = copy.cursor != nullptr ? copy.cursor : head;
  for (int pass = 0; pass < 2; ++pass) {
    mscabd_file* end = pass == 0 ? nullptr : start;
    for (mscabd_file* f = pass == 0 ? start : head; f != end; f = f->next) {
      if (f->folder == folder && f->offset == file.offset && f->length == file.size &&
          std::strcmp(f->filename, file.name) == 0) {
        copy.cursor = f->next;
        return f;
      }
    }
  }
  return nullptr;
}

// A folder's compression as the format defines it: libmspack takes a
// Quantum or LZX window outside the format's range for memory it has not,
// which the caller would read as its memory running out.
bool KnownCompression(uint16_t type) {
  const unsigned kuWindow = (type >> 8) & 0x1F;
  switch (type & tcompMASK_TYPE) {
    case tcompTYPE_NONE:
    case tcompTYPE_MSZIP: return true;
    case tcompTYPE_QUANTUM: return kuWindow >= 10 && kuWindow <= 21;
    case tcompTYPE_LZX: return kuWindow >= 15 && kuWindow <= 21;
    default: return false;
  }
}

// Extracts one file into the target the caller opened; the caller's handle
// is closed here when anything fails, since no close notification follows.
bool ExtractFile(Copy& copy, Cabinet* cabinet, const DirectoryFile& file, INT_PTR hf) {
  const CabinetDirectory& d = cabinet->directory;
  bool toNext = file.folder == kFolderContinuedToNext || file.folder == kFolderContinuedPrevAndNext;
  unsigned local = toNext ? d.cFolders - 1u : file.folder;
  unsigned setFolder = cabinet->folderBase + local;
  uint64_t end = static_cast<uint64_t>(file.offset) + file.size;
  bool ok = true;
  // A file whose data lie (partly) in later cabinets needs them all, up to
  // the one that holds its end: the last folder of a cabinet runs on.
  Cabinet* tail = cabinet;
  while (tail->next != nullptr) tail = tail->next;
  while (ok && (tail->directory.flags & kFlagNextCabinet) && tail->directory.lastFolderContinues &&
         setFolder == tail->folderBase + tail->directory.cFolders - 1u && end > tail->splitFolderBytes) {
    ok = LoadNext(copy, tail);
    if (ok) tail = tail->next;
  }
  if (ok && !KnownCompression(d.folders[local].type)) ok = Fail(copy, FDIERROR_BAD_COMPR_TYPE);
  mscabd_file* ms = nullptr;
  if (ok) {
    ms = FindMsFile(copy, file, cabinet->folderBase + local);
    if (ms == nullptr) ok = Fail(copy, FDIERROR_CORRUPT_CABINET);
  }
  if (ok && OwnMszipFolder(cabinet, local)) {
    int rc = ExtractMszip(copy, cabinet, local, ms, hf);
    if (rc != FDIERROR_NONE) ok = Fail(copy, rc);
  } else if (ok) {
    MsName target{true, nullptr, hf};
    copy.system.lastError = 0;
    int rc = copy.decompressor->extract(copy.decompressor, ms, reinterpret_cast<const char*>(&target));
    if (rc != MSPACK_ERR_OK) ok = Fail(copy, copy.system.lastError != 0 ? copy.system.lastError : FromMspack(rc));
  }
  if (!ok) CloseFile(copy.c, hf);
  return ok;
}

bool ProcessCabinet(Copy& copy, Cabinet* cabinet, bool enteredBySplit) {
  CabinetDirectory& d = cabinet->directory;
  for (unsigned i = 0; i < d.cFiles; ++i) {
    DirectoryFile& file = d.files[i];
    FDINOTIFICATION n;
    std::memset(&n, 0, sizeof(n));
    if (file.folder == kFolderContinuedFromPrev || file.folder == kFolderContinuedPrevAndNext) {
      if (enteredBySplit) continue;  // extracted with the cabinet before
      n.psz1 = file.name;
      n.psz2 = d.prevCab;
      n.psz3 = d.prevDisk;
      if (Notify(copy, fdintPARTIAL_FILE, n) == -1) return Fail(copy, FDIERROR_USER_ABORT);
      continue;
    }
    n.psz1 = file.name;
    n.cb = static_cast<LONG>(file.size);
    n.date = file.date;
    n.time = file.time;
    n.attribs = file.attribs;
    n.iFolder = file.folder;
    n.setID = d.setID;
    n.iCabinet = d.iCabinet;
    INT_PTR hf = Notify(copy, fdintCOPY_FILE, n);
    if (hf == -1) return Fail(copy, FDIERROR_USER_ABORT);
    if (hf == 0) continue;
    if (!ExtractFile(copy, cabinet, file, hf)) return false;
    std::memset(&n, 0, sizeof(n));
    n.psz1 = file.name;
    n.hf = hf;
    n.date = file.date;
    n.time = file.time;
    n.attribs = static_cast<USHORT>(file.attribs & ~_A_EXEC);
    n.cb = (file.attribs & _A_EXEC) ? 1 : 0;
    n.iFolder = file.folder;
    n.setID = d.setID;
    n.iCabinet = d.iCabinet;
    INT_PTR result = Notify(copy, fdintCLOSE_FILE_INFO, n);
    if (result == 0 || result == -1) return Fail(copy, FDIERROR_USER_ABORT);
  }
  return true;
}

bool RunCopy(Copy& copy, const char* name, const char* dir) {
  int error = 0;
  copy.first = OpenCabinet(copy, dir, name, &error);
  if (copy.first == nullptr) return Fail(copy, error);
  if (copy.first->ms != nullptr && !RebuildFolders(copy)) return false;
  if (!NotifyCabinetInfo(copy, copy.first)) return false;
  bool enteredBySplit = false;
  for (Cabinet* cabinet = copy.first; cabinet != nullptr; cabinet = cabinet->next) {
    if (!ProcessCabinet(copy, cabinet, enteredBySplit)) return false;
    enteredBySplit = true;
  }
  return true;
}

}  // namespace

extern "C" {

HFDI FDICreate(PFNALLOC pfnalloc, PFNFREE pfnfree, PFNOPEN pfnopen, PFNREAD pfnread, PFNWRITE pfnwrite,
               PFNCLOSE pfnclose, PFNSEEK pfnseek, int cpuType, PERF perf) {
  if (perf == nullptr) return nullptr;
  auto fail = [perf](int oper) -> HFDI {
    perf->erfOper = oper;
    perf->erfType = 0;
    perf->fError = TRUE;
    return nullptr;
  };
  if (pfnalloc == nullptr || pfnfree == nullptr || pfnopen == nullptr || pfnread == nullptr ||
      pfnwrite == nullptr || pfnclose == nullptr || pfnseek == nullptr) {
    return fail(FDIERROR_ALLOC_FAIL);
  }
  int code = 0;
  if (FaultFires(CabinetFault::Create, &code)) return fail(code != 0 ? code : FDIERROR_ALLOC_FAIL);
  void* memory = FaultFires(CabinetFault::Alloc) ? nullptr : pfnalloc(sizeof(FdiContext));
  if (memory == nullptr) return fail(FDIERROR_ALLOC_FAIL);
  FdiContext* c = new (memory) FdiContext();
  c->perf = perf;
  c->pfnAlloc = pfnalloc;
  c->pfnFree = pfnfree;
  c->pfnOpen = pfnopen;
  c->pfnRead = pfnread;
  c->pfnWrite = pfnwrite;
  c->pfnClose = pfnclose;
  c->pfnSeek = pfnseek;
  c->cpuType = cpuType;
  c->magic = kFdiMagic;
  return c;
}

BOOL FDIIsCabinet(HFDI hfdi, INT_PTR hf, PFDICABINETINFO pfdici) {
  FdiContext* c = CheckFdi(hfdi);
  if (c == nullptr) return FALSE;
  int code = 0;
  if (FaultFires(CabinetFault::IsCabinet, &code)) {
    Report(c, code != 0 ? code : FDIERROR_NOT_A_CABINET);
    return FALSE;
  }
  uint8_t header[kHeaderSize];
  size_t have = 0;
  while (have < kHeaderSize) {
    int64_t got = Read(c, hf, header + have, static_cast<UINT>(kHeaderSize - have));
    if (got <= 0) break;
    have += static_cast<size_t>(got);
  }
  int rc = CheckHeaderBytes(header, have);
  if (rc != FDIERROR_NONE) {
    Report(c, rc);
    return FALSE;
  }
  if (pfdici != nullptr) {
    uint16_t flags = GetLe16(header + 30);
    pfdici->cbCabinet = static_cast<LONG>(GetLe32(header + 8));
    pfdici->cFolders = GetLe16(header + 26);
    pfdici->cFiles = GetLe16(header + 28);
    pfdici->setID = GetLe16(header + 32);
    pfdici->iCabinet = GetLe16(header + 34);
    pfdici->fReserve = (flags & kFlagReservePresent) ? TRUE : FALSE;
    pfdici->hasprev = (flags & kFlagPrevCabinet) ? TRUE : FALSE;
    pfdici->hasnext = (flags & kFlagNextCabinet) ? TRUE : FALSE;
  }
  return TRUE;
}

BOOL FDICopy(HFDI hfdi, char* pszCabinet, char* pszCabPath, int flags, PFNFDINOTIFY pfnfdin, PFNFDIDECRYPT pfnfdid,
             void* pvUser) {
  FdiContext* c = CheckFdi(hfdi);
  if (c == nullptr) return FALSE;
  int code = 0;
  if (FaultFires(CabinetFault::Copy, &code)) {
    Report(c, code != 0 ? code : FDIERROR_USER_ABORT);
    return FALSE;
  }
  if (pszCabinet == nullptr || pfnfdin == nullptr) {
    Report(c, FDIERROR_CABINET_NOT_FOUND);
    return FALSE;
  }
  Copy copy;
  std::memset(&copy, 0, sizeof(copy));
  copy.c = c;
  copy.notify = pfnfdin;
  copy.pvUser = pvUser;
  copy.system.fdi = c;
  mspack_system& sys = copy.system.sys;
  sys.open = MsOpen;
  sys.close = MsClose;
  sys.read = MsRead;
  sys.write = MsWrite;
  sys.seek = MsSeek;
  sys.tell = MsTell;
  sys.message = MsMessage;
  sys.alloc = MsAlloc;
  sys.free = MsFree;
  sys.copy = MsCopy;
  sys.null_ptr = nullptr;
  RunningSystem running(&copy.system);
  copy.decompressor = mspack_create_cab_decompressor(&sys);
  bool ok;
  if (copy.decompressor == nullptr) {
    ok = Fail(copy, FDIERROR_ALLOC_FAIL);
  } else {
    copy.decompressor->set_param(copy.decompressor, MSCABD_PARAM_FIXMSZIP, 0);
    copy.decompressor->set_param(copy.decompressor, MSCABD_PARAM_SALVAGE, 0);
    ok = RunCopy(copy, pszCabinet, pszCabPath != nullptr ? pszCabPath : "");
  }
  // One close frees a whole set; the directories go one by one.
  if (copy.first != nullptr && copy.first->ms != nullptr) copy.decompressor->close(copy.decompressor, copy.first->ms);
  for (Cabinet* cabinet = copy.first; cabinet != nullptr;) {
    Cabinet* next = cabinet->next;
    CloseCabinet(copy, cabinet);
    cabinet = next;
  }
  FreeMszip(copy);
  Free(c, copy.setFolders);
  if (copy.decompressor != nullptr) mspack_destroy_cab_decompressor(copy.decompressor);
  (void)flags;
  (void)pfnfdid;
  if (!ok) {
    Report(c, copy.error != 0 ? copy.error : FDIERROR_CORRUPT_CABINET);
    return FALSE;
  }
  return TRUE;
}

BOOL FDIDestroy(HFDI hfdi) {
  FdiContext* c = CheckFdi(hfdi);
  if (c == nullptr) return FALSE;
  int code = 0;
  bool ok = true;
  if (FaultFires(CabinetFault::Destroy, &code)) {
    Report(c, code != 0 ? code : FDIERROR_USER_ABORT);
    ok = false;
  }
  PFNFREE pfnFree = c->pfnFree;
  c->magic = 0;
  c->~FdiContext();
  pfnFree(c);
  return ok ? TRUE : FALSE;
}

}  // extern "C"
