// The compressor of the cabinet library: our own cabinet writer on zlib.
//
// MSZIP: one raw deflate stream per folder, cut into data blocks of at most
// 32 KiB of input. Each block ends with a sync flush (byte-aligned, all input
// out) followed by an empty final fixed-Huffman block (bytes 03 00), so every
// block is a complete deflate sequence as readers expect, while the
// compressor's window, and so the dictionary, runs on across the blocks.
#include "Fci.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "CabinetInternal.h"

using namespace plat::cab;
using plat::CabinetFault;

namespace {

// Gathers source files into folders, parks the results in two temporary files and assembles a
// cabinet from them on request. FCICreate builds the context that the later calls share.
// FCIAddFile fills the block buffer, EmitBlock moves full blocks to the data file, and the file's
// entry goes to the other one. FlushFolderInternal turns the open folder into a table entry;
// FlushCabinetInternal runs it first, then writes header, folder table, file entries and data in
// that order. A failure recorded by Fail sticks to the context, after which FCIDestroy is the call
// that still does its work.
constexpr uint32_t kFciMagic = 0x46434943;
// Room for a whole data block at its largest, so EmitBlock can write header, reserve and payload
// in one go. Cabinet writing borrows the same buffer for copying, which works because the last
// block has gone to the temporary file by then.
constexpr unsigned kOutSize = kDataHeaderSize + kMaxDataReserve + kCompressedBlockMax;
constexpr int kTempOpenFlags = _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY;
constexpr int kTempOpenMode = _S_IREAD | _S_IWRITE;

// The name and the handle are tracked apart because a named file may need deleting even when
// opening it failed. The file is not truncated between cabinets: size marks where the current
// content ends, and older bytes beyond it are ignored.
struct TempFile {
  char name[MAX_PATH];
  INT_PTR hf;
  bool named;
  uint64_t size;  // bytes written since the last cabinet; the position is here
};

struct FolderEntry {
  // Relative to the temporary file, since the place in the cabinet is unknown until the header,
  // folder table and file entries have their final sizes.
  uint64_t dataOffset;  // in the data temporary file
  uint32_t blocks;
  TCOMP type;
};

// Callbacks that the caller hands over anew with each add or flush call. They travel as a
// parameter and are not kept in the context.
struct PerCall {
  PFNFCISTATUS status;
  PFNFCIGETNEXTCABINET nextCabinet;
};

// Lives in memory from the caller's allocator. The zlib stream's opaque pointer refers back to it,
// so a context must not be moved or copied once a compressed folder has been opened.
struct FciContext {
  uint32_t magic;
  PERF perf;
  PFNFCIFILEPLACED pfnFilePlaced;
  PFNFCIALLOC pfnAlloc;
  PFNFCIFREE pfnFree;
  PFNFCIOPEN pfnOpen;
  PFNFCIREAD pfnRead;
  PFNFCIWRITE pfnWrite;
  PFNFCICLOSE pfnClose;
  PFNFCISEEK pfnSeek;
  PFNFCIDELETE pfnDelete;
  PFNFCIGETTEMPFILE pfnGetTemp;
  void* pv;
  CCAB ccab;

  // Set when a flush asks for a following cabinet; the names then go into that cabinet's header as
  // the link back.
  bool hasPrev;
  char prevCab[CB_MAX_CABINET_NAME];
  char prevDisk[CB_MAX_DISK_NAME];

  TempFile data;
  TempFile files;
  FolderEntry* folders;
  unsigned folderCount;
  unsigned folderCapacity;
  unsigned fileCount;

  // State of the folder being filled. Its index is folderCount, because it joins the table only
  // when closed. folderBytes includes input still waiting in the block buffer, while
  // folderCompressed counts written blocks with their headers and reserves.
  bool folderOpen;
  TCOMP folderType;
  uint64_t folderStart;
  uint32_t folderBlocks;
  uint64_t folderBytes;
  uint64_t folderCompressed;

  // Input of the unfinished block. It carries over from one file to the next in the same folder,
  // so small files share a block.
  uint8_t* block;
  unsigned blockFill;
  uint8_t* out;
  z_stream z;
  bool zReady;

  bool broken;
  int brokenOper;
  int brokenType;
};

// --- error record ----------------------------------------------------------

void Report(FciContext* c, int oper, int type) {
  c->perf->erfOper = oper;
  c->perf->erfType = type;
  c->perf->fError = TRUE;
}

// A failure that leaves the context's state torn: every later call fails too.
bool Fail(FciContext* c, int oper, int type = 0) {
  Report(c, oper, type);
  // The codes are kept apart from the caller's record, which can change between calls, so
  // StillBroken can report the same pair again.
  c->broken = true;
  c->brokenOper = oper;
  c->brokenType = type;
  return false;
}

// A failure that changed nothing: the context stays usable.
bool Refuse(FciContext* c, int oper, int type = 0) {
  Report(c, oper, type);
  return false;
}

// Returns null for a null handle or one without the magic. FCICreate sets the magic as its last
// step and FCIDestroy clears it.
FciContext* Check(HFCI hfci) {
  FciContext* c = static_cast<FciContext*>(hfci);
  if (c == nullptr || c->magic != kFciMagic) return nullptr;
  return c;
}

// --- callbacks, through the fault seam -------------------------------------

void* Alloc(FciContext* c, uint64_t size) {
  // The callback takes a 32-bit size, so a larger request is refused here; the cast would
  // otherwise cut it down to a smaller block than asked for.
  if (size > 0xFFFFFFFFULL) return nullptr;
  if (FaultFires(CabinetFault::Alloc)) return nullptr;
  return c->pfnAlloc(static_cast<ULONG>(size));
}

void Free(FciContext* c, void* p) {
  if (p != nullptr) c->pfnFree(p);
}

INT_PTR Open(FciContext* c, char* name, int flags, int mode, int* err) {
  *err = 0;
  if (FaultFires(CabinetFault::Open)) {
    *err = EIO;
    return -1;
  }
  return c->pfnOpen(name, flags, mode, err, c->pv);
}

UINT Read(FciContext* c, INT_PTR hf, void* p, UINT cb, int* err) {
  *err = 0;
  if (FaultFires(CabinetFault::Read)) {
    *err = EIO;
    return static_cast<UINT>(-1);
  }
  return c->pfnRead(hf, p, cb, err, c->pv);
}

// A short write counts as a failure: the callback must report exactly cb bytes, and nothing is
// retried.
bool WriteAll(FciContext* c, INT_PTR hf, const void* p, UINT cb, int* err) {
  *err = 0;
  if (FaultFires(CabinetFault::Write)) {
    *err = EIO;
    return false;
  }
  return c->pfnWrite(hf, const_cast<void*>(p), cb, err, c->pv) == cb;
}

bool CloseFile(FciContext* c, INT_PTR hf, int* err) {
  *err = 0;
  // The close callback runs before the fault check, so an injected failure still releases the
  // handle.
  int result = c->pfnClose(hf, err, c->pv);
  if (FaultFires(CabinetFault::Close)) {
    if (*err == 0) *err = EIO;
    return false;
  }
  return result != -1;
}

// Succeeds only when the callback returns the requested position, so an error value and a wrong
// position are treated alike.
bool SeekTo(FciContext* c, INT_PTR hf, LONG position, int* err) {
  *err = 0;
  if (FaultFires(CabinetFault::Seek)) {
    *err = EIO;
    return false;
  }
  return c->pfnSeek(hf, position, SEEK_SET, err, c->pv) == position;
}

bool DeleteFile(FciContext* c, char* name, int* err) {
  *err = 0;
  if (FaultFires(CabinetFault::Delete)) {
    *err = EIO;
    return false;
  }
  return c->pfnDelete(name, err, c->pv) != -1;
}

// A missing status callback means "go on"; a result of -1 asks to abort, which the callers turn
// into FCIERR_USER_ABORT.
bool Status(FciContext* c, const PerCall& call, UINT type, uint64_t cb1, uint64_t cb2) {
  if (call.status == nullptr) return true;
  LONG result = call.status(type, static_cast<ULONG>(cb1), static_cast<ULONG>(cb2), c->pv);
  return result != -1;
}

// --- temporary files -------------------------------------------------------

bool MakeTemp(FciContext* c, TempFile& t) {
  std::memset(t.name, 0, sizeof(t.name));
  t.hf = -1;
  t.size = 0;
  if (FaultFires(CabinetFault::GetTempFile) || !c->pfnGetTemp(t.name, MAX_PATH, c->pv)) {
    return Fail(c, FCIERR_TEMP_FILE);
  }
  t.name[MAX_PATH - 1] = '\0';
  // Set before the open, so that DropTemp deletes the name even if the open fails after the
  // callback has created the file.
  t.named = true;
  int err = 0;
  t.hf = Open(c, t.name, kTempOpenFlags, kTempOpenMode, &err);
  if (t.hf == -1) return Fail(c, FCIERR_TEMP_FILE, err);
  return true;
}

// Closes and deletes; reports into the record but never stops half-way.
bool DropTemp(FciContext* c, TempFile& t) {
  bool ok = true;
  int err = 0;
  if (t.hf != -1) {
    if (!CloseFile(c, t.hf, &err)) {
      ok = false;
      Report(c, FCIERR_TEMP_FILE, err);
    }
    // Clearing the handle here and the name below makes a second call do nothing, and lets
    // FCICreate drop files that were never made.
    t.hf = -1;
  }
  if (t.named) {
    if (!DeleteFile(c, t.name, &err)) {
      ok = false;
      Report(c, FCIERR_TEMP_FILE, err);
    }
    t.named = false;
  }
  return ok;
}

bool AppendTemp(FciContext* c, TempFile& t, const void* p, UINT cb) {
  int err = 0;
  if (!WriteAll(c, t.hf, p, cb, &err)) return Fail(c, FCIERR_TEMP_FILE, err);
  t.size += cb;
  return true;
}

// --- zlib through the caller's memory callbacks ---------------------------

voidpf ZAlloc(voidpf opaque, uInt items, uInt size) {
  // Multiplied in 64 bits so that Alloc sees the true size: 65536 items of 65536 bytes give
  // 4294967296 and are refused, where a 32-bit product would wrap to 0.
  return Alloc(static_cast<FciContext*>(opaque), static_cast<uint64_t>(items) * size);
}

void ZFree(voidpf opaque, voidpf address) { Free(static_cast<FciContext*>(opaque), address); }

// --- folders and blocks ----------------------------------------------------

bool OpenFolder(FciContext* c, TCOMP type) {
  if (type == tcompTYPE_MSZIP) {
    int rc;
    // The deflate state is allocated for the first MSZIP folder and reused later. The reset drops
    // the window, so no folder refers back to data of the one before it.
    if (!c->zReady) {
      std::memset(&c->z, 0, sizeof(c->z));
      c->z.zalloc = ZAlloc;
      c->z.zfree = ZFree;
      c->z.opaque = c;
      // Negative window bits select raw deflate without a zlib header or trailer; 15 gives the 32
      // KiB window.
      rc = deflateInit2(&c->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
      if (rc == Z_OK) c->zReady = true;
    } else {
      rc = deflateReset(&c->z);
    }
    if (rc != Z_OK) return Fail(c, rc == Z_MEM_ERROR ? FCIERR_ALLOC_FAIL : FCIERR_MCI_FAIL);
  }
  c->folderOpen = true;
  c->folderType = type;
  c->folderStart = c->data.size;
  c->folderBlocks = 0;
  c->folderBytes = 0;
  c->folderCompressed = 0;
  c->blockFill = 0;
  return true;
}

// Turns the buffered input into one data block and appends it to the data file. The status
// callback comes after the counters are updated, and an abort there breaks the context.
bool EmitBlock(FciContext* c, const PerCall& call) {
  unsigned n = c->blockFill;
  unsigned reserve = c->ccab.cbReserveCFData;
  uint8_t* header = c->out;
  uint8_t* payload = c->out + kDataHeaderSize + reserve;
  unsigned cb = 0;
  // The folder entry stores the block count in 16 bits, so 65535 blocks is the most a folder can
  // have.
  if (c->folderBlocks >= 0xFFFF) return Fail(c, FCIERR_CAB_FORMAT_LIMIT);
  if (c->folderType == tcompTYPE_NONE) {
    std::memcpy(payload, c->block, n);
    cb = n;
  } else {
    payload[0] = 'C';
    payload[1] = 'K';
    // Four bytes are held back: two for the "CK" signature and two for the closing block. If
    // deflate produces 1000 bytes, cb ends up as 2 + 1000 + 2 = 1004.
    unsigned room = kCompressedBlockMax - 4;
    c->z.next_in = c->block;
    c->z.avail_in = n;
    c->z.next_out = payload + 2;
    c->z.avail_out = room;
    int rc = deflate(&c->z, Z_SYNC_FLUSH);
    // A full output buffer may mean that zlib still holds pending bytes. The flush would then be
    // incomplete and the block could not be closed, so it counts as a failure.
    if (rc != Z_OK || c->z.avail_in != 0 || c->z.avail_out == 0) return Fail(c, FCIERR_MCI_FAIL);
    cb = 2 + (room - c->z.avail_out);
    // Written by hand and not through zlib: finishing the stream with Z_FINISH would end it, and
    // the next block could not go on with the same window.
    payload[cb++] = 0x03;  // final empty fixed-Huffman block
    payload[cb++] = 0x00;
  }
  if (c->ccab.fFailOnIncompressible && cb > n) return Fail(c, FCIERR_MCI_FAIL);
  PutLe16(header + 4, static_cast<uint16_t>(cb));
  PutLe16(header + 6, static_cast<uint16_t>(n));
  std::memset(header + kDataHeaderSize, 0, reserve);
  // Computed last, because it covers the two size fields, the reserve and the payload, all of
  // which must have their final values.
  PutLe32(header, DataBlockChecksum(header + 4, header + kDataHeaderSize, reserve, payload, cb));
  unsigned total = kDataHeaderSize + reserve + cb;
  if (!AppendTemp(c, c->data, c->out, total)) return false;
  ++c->folderBlocks;
  c->folderCompressed += total;
  c->blockFill = 0;
  if (!Status(c, call, statusFile, cb, n)) return Fail(c, FCIERR_USER_ABORT);
  return true;
}

// Closes the open folder, if there is one, by writing its partial block and adding its table
// entry. With no open folder it succeeds without doing anything, so callers need not check first.
bool FlushFolderInternal(FciContext* c, const PerCall& call) {
  if (!c->folderOpen) return true;
  if (c->blockFill > 0 && !EmitBlock(c, call)) return false;
  if (c->folderCount >= 0xFFFF) return Fail(c, FCIERR_CAB_FORMAT_LIMIT);
  if (c->folderCount == c->folderCapacity) {
    // The table grows 8, 16, 32 and so on. There is no reallocation callback, so entries are
    // copied to a new array and the old one is freed only after that.
    unsigned capacity = c->folderCapacity == 0 ? 8 : c->folderCapacity * 2;
    FolderEntry* grown = static_cast<FolderEntry*>(Alloc(c, static_cast<uint64_t>(capacity) * sizeof(FolderEntry)));
    if (grown == nullptr) return Fail(c, FCIERR_ALLOC_FAIL);
    if (c->folderCount > 0) std::memcpy(grown, c->folders, c->folderCount * sizeof(FolderEntry));
    Free(c, c->folders);
    c->folders = grown;
    c->folderCapacity = capacity;
  }
  c->folders[c->folderCount++] = FolderEntry{c->folderStart, c->folderBlocks, c->folderType};
  c->folderOpen = false;
  c->folderBlocks = 0;
  c->folderBytes = 0;
  c->folderCompressed = 0;
  return true;
}

// Copies `size` bytes of a temporary file into the cabinet.
bool CopyTemp(FciContext* c, TempFile& t, INT_PTR cabinet, const PerCall& call, bool reportFolders,
              uint64_t* copied, uint64_t total) {
  int err = 0;
  // The write position stands at the end of the content, so reading has to start with a seek back
  // to 0.
  if (!SeekTo(c, t.hf, 0, &err)) return Fail(c, FCIERR_TEMP_FILE, err);
  uint64_t left = t.size;
  while (left > 0) {
    UINT chunk = left < kOutSize ? static_cast<UINT>(left) : kOutSize;
    UINT got = Read(c, t.hf, c->out, chunk, &err);
    // A read of 0 bytes is an error here, as t.size says that more must follow; accepting it would
    // loop forever.
    if (got == static_cast<UINT>(-1) || got == 0 || got > chunk) return Fail(c, FCIERR_TEMP_FILE, err);
    if (!WriteAll(c, cabinet, c->out, got, &err)) return Fail(c, FCIERR_CAB_FILE, err);
    left -= got;
    if (reportFolders) {
      *copied += got;
      if (!Status(c, call, statusFolder, *copied, total)) return Fail(c, FCIERR_USER_ABORT);
    }
  }
  return true;
}

// Sizes every part first, because the header holds the total size and absolute offsets, then
// writes the parts in order. The counters are reset only after the cabinet has been closed
// successfully.
bool FlushCabinetInternal(FciContext* c, BOOL getNext, const PerCall& call) {
  if (!FlushFolderInternal(c, call)) return false;
  CCAB& ccab = c->ccab;
  bool reserve = ccab.cbReserveCFHeader != 0 || ccab.cbReserveCFFolder != 0 || ccab.cbReserveCFData != 0;
  uint64_t folderTable = static_cast<uint64_t>(c->folderCount) * (kFolderSize + ccab.cbReserveCFFolder);
  uint64_t body = folderTable + c->files.size + c->data.size;
  // Any non-zero reserve brings in the four bytes of reserve sizes, followed by the header reserve
  // itself.
  uint64_t headerBase = kHeaderSize + (reserve ? 4 + ccab.cbReserveCFHeader : 0);
  size_t prevCabLength = c->hasPrev ? BoundedLength(c->prevCab, sizeof(c->prevCab)) : 0;
  size_t prevDiskLength = c->hasPrev ? BoundedLength(c->prevDisk, sizeof(c->prevDisk)) : 0;
  // Each name is stored with its terminating zero: "A.CAB" and "Disk1" add 5 + 1 + 5 + 1 = 12
  // bytes.
  if (c->hasPrev) headerBase += prevCabLength + 1 + prevDiskLength + 1;

  CCAB next;
  size_t nextCabLength = 0;
  size_t nextDiskLength = 0;
  if (getNext) {
    // The callback edits a copy with the number already advanced. The current record stays intact,
    // as it still names the cabinet about to be written. The size passed leaves out the next
    // cabinet's names, which are not known yet.
    next = ccab;
    ++next.iCab;
    if (call.nextCabinet == nullptr ||
        !call.nextCabinet(&next, static_cast<ULONG>(headerBase + body), c->pv)) {
      return Fail(c, FCIERR_USER_ABORT);
    }
    nextCabLength = BoundedLength(next.szCab, sizeof(next.szCab));
    nextDiskLength = BoundedLength(next.szDisk, sizeof(next.szDisk));
  }
  uint64_t headerSize = headerBase + (getNext ? nextCabLength + 1 + nextDiskLength + 1 : 0);
  uint64_t total = headerSize + body;
  // Checked before the cabinet file is opened, so an oversized cabinet leaves no partial file
  // behind.
  if (total > ccab.cb || total > 0x7FFFFFFFULL) return Fail(c, FCIERR_CAB_FORMAT_LIMIT);
  if (!Status(c, call, statusCabinet, total, total)) return Fail(c, FCIERR_USER_ABORT);

  char path[CB_MAX_CAB_PATH + CB_MAX_CABINET_NAME];
  size_t pathLength = BoundedLength(ccab.szCabPath, sizeof(ccab.szCabPath));
  size_t nameLength = BoundedLength(ccab.szCab, sizeof(ccab.szCab));
  std::memcpy(path, ccab.szCabPath, pathLength);
  std::memcpy(path + pathLength, ccab.szCab, nameLength);
  path[pathLength + nameLength] = '\0';

  int err = 0;
  INT_PTR cabinet = Open(c, path, _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE, &err);
  if (cabinet == -1) return Fail(c, FCIERR_CAB_FILE, err);

  // Everything up to the file entries is built in the output buffer when it
  // fits there, else written piece by piece.
  bool ok = true;
  // Once a write fails, ok stays false and later calls do nothing, so the steps below need no
  // check of their own and the first error stays in the record.
  auto put = [&](const void* p, size_t n) {
    if (ok && n > 0 && !WriteAll(c, cabinet, p, static_cast<UINT>(n), &err)) ok = Fail(c, FCIERR_CAB_FILE, err);
  };
  uint8_t header[kHeaderSize + 4];
  std::memset(header, 0, sizeof(header));
  std::memcpy(header, "MSCF", 4);
  PutLe32(header + 8, static_cast<uint32_t>(total));
  // Offset of the first file entry, directly after the folder table.
  PutLe32(header + 16, static_cast<uint32_t>(headerSize + folderTable));
  header[24] = kVersionMinor;
  header[25] = kVersionMajor;
  PutLe16(header + 26, static_cast<uint16_t>(c->folderCount));
  PutLe16(header + 28, static_cast<uint16_t>(c->fileCount));
  uint16_t flags = (c->hasPrev ? kFlagPrevCabinet : 0) | (getNext ? kFlagNextCabinet : 0) |
                   (reserve ? kFlagReservePresent : 0);
  PutLe16(header + 30, flags);
  PutLe16(header + 32, ccab.setID);
  // The record counts cabinets from 1, the header from 0.
  PutLe16(header + 34, static_cast<uint16_t>(ccab.iCab > 0 ? ccab.iCab - 1 : 0));
  size_t headerBytes = kHeaderSize;
  if (reserve) {
    PutLe16(header + 36, static_cast<uint16_t>(ccab.cbReserveCFHeader));
    header[38] = static_cast<uint8_t>(ccab.cbReserveCFFolder);
    header[39] = static_cast<uint8_t>(ccab.cbReserveCFData);
    headerBytes += 4;
  }
  put(header, headerBytes);
  if (reserve && ccab.cbReserveCFHeader > 0) {
    std::memset(c->out, 0, kOutSize);
    for (unsigned left = ccab.cbReserveCFHeader; left > 0;) {
      unsigned n = left < kOutSize ? left : kOutSize;
      put(c->out, n);
      left -= n;
    }
  }
  if (c->hasPrev) {
    put(c->prevCab, prevCabLength);
    put("", 1);
    put(c->prevDisk, prevDiskLength);
    put("", 1);
  }
  if (getNext) {
    put(next.szCab, nextCabLength);
    put("", 1);
    put(next.szDisk, nextDiskLength);
    put("", 1);
  }
  // Turns temporary-file offsets into cabinet offsets. With a dataBase of 200, a folder that
  // starts at 5000 in the data file is recorded at 5200.
  uint64_t dataBase = headerSize + folderTable + c->files.size;
  for (unsigned i = 0; ok && i < c->folderCount; ++i) {
    uint8_t entry[kFolderSize + kMaxFolderReserve];
    std::memset(entry, 0, sizeof(entry));
    PutLe32(entry, static_cast<uint32_t>(dataBase + c->folders[i].dataOffset));
    PutLe16(entry + 4, static_cast<uint16_t>(c->folders[i].blocks));
    PutLe16(entry + 6, c->folders[i].type);
    put(entry, kFolderSize + ccab.cbReserveCFFolder);
  }
  uint64_t copied = 0;
  // Entries must precede the data, as dataBase assumes. Only the data copy reports progress, so
  // copied counts folder data alone.
  if (ok) ok = CopyTemp(c, c->files, cabinet, call, false, &copied, 0);
  if (ok) ok = CopyTemp(c, c->data, cabinet, call, true, &copied, c->data.size);
  if (!ok) {
    CloseFile(c, cabinet, &err);
    return false;
  }
  if (!CloseFile(c, cabinet, &err)) return Fail(c, FCIERR_CAB_FILE, err);

  // The temporary files serve the next cabinet from their start.
  if (!SeekTo(c, c->files.hf, 0, &err) || !SeekTo(c, c->data.hf, 0, &err)) return Fail(c, FCIERR_TEMP_FILE, err);
  c->files.size = 0;
  c->data.size = 0;
  c->folderCount = 0;
  c->fileCount = 0;
  if (getNext) {
    // Taken from the record of the cabinet just written, so it has to happen before next replaces
    // that record.
    std::memcpy(c->prevCab, ccab.szCab, nameLength);
    c->prevCab[nameLength] = '\0';
    size_t diskLength = BoundedLength(ccab.szDisk, sizeof(ccab.szDisk));
    std::memcpy(c->prevDisk, ccab.szDisk, diskLength);
    c->prevDisk[diskLength] = '\0';
    c->hasPrev = true;
    c->ccab = next;
  } else {
    c->hasPrev = false;
  }
  return true;
}

// Lets a test make an entry point fail. The failure goes through Refuse, so it does not break the
// context; a code supplied with the fault replaces the natural one.
bool EntryFault(FciContext* c, CabinetFault kind, int naturalCode) {
  int code = 0;
  if (!FaultFires(kind, &code)) return false;
  Refuse(c, code != 0 ? code : naturalCode);
  return true;
}

bool StillBroken(FciContext* c) {
  if (!c->broken) return false;
  Report(c, c->brokenOper, c->brokenType);
  return true;
}

}  // namespace

extern "C" {

HFCI FCICreate(PERF perf, PFNFCIFILEPLACED pfnfcifp, PFNFCIALLOC pfna, PFNFCIFREE pfnf, PFNFCIOPEN pfnopen,
               PFNFCIREAD pfnread, PFNFCIWRITE pfnwrite, PFNFCICLOSE pfnclose, PFNFCISEEK pfnseek,
               PFNFCIDELETE pfndelete, PFNFCIGETTEMPFILE pfnfcigtf, PCCAB pccab, void* pv) {
  if (perf == nullptr) return nullptr;
  if (pfnfcifp == nullptr || pfna == nullptr || pfnf == nullptr || pfnopen == nullptr || pfnread == nullptr ||
      pfnwrite == nullptr || pfnclose == nullptr || pfnseek == nullptr || pfndelete == nullptr ||
      pfnfcigtf == nullptr || pccab == nullptr) {
    perf->erfOper = FCIERR_ALLOC_FAIL;
    perf->erfType = EINVAL;
    perf->fError = TRUE;
    return nullptr;
  }
  int code = 0;
  if (FaultFires(CabinetFault::Create, &code)) {
    perf->erfOper = code != 0 ? code : FCIERR_ALLOC_FAIL;
    perf->erfType = 0;
    perf->fError = TRUE;
    return nullptr;
  }
  if (pccab->cbReserveCFHeader > kMaxHeaderReserve || pccab->cbReserveCFFolder > kMaxFolderReserve ||
      pccab->cbReserveCFData > kMaxDataReserve) {
    perf->erfOper = FCIERR_CAB_FORMAT_LIMIT;
    perf->erfType = 0;
    perf->fError = TRUE;
    return nullptr;
  }
  // Calls the allocator directly, since Alloc needs a context that does not exist yet.
  void* memory = FaultFires(CabinetFault::Alloc) ? nullptr : pfna(sizeof(FciContext));
  if (memory == nullptr) {
    perf->erfOper = FCIERR_ALLOC_FAIL;
    perf->erfType = 0;
    perf->fError = TRUE;
    return nullptr;
  }
  // The empty parentheses zero every field, so null pointers, zero counts and false flags need no
  // assignment. The handles are set to -1 further down because 0 could be a real handle.
  FciContext* c = new (memory) FciContext();
  c->perf = perf;
  c->pfnFilePlaced = pfnfcifp;
  c->pfnAlloc = pfna;
  c->pfnFree = pfnf;
  c->pfnOpen = pfnopen;
  c->pfnRead = pfnread;
  c->pfnWrite = pfnwrite;
  c->pfnClose = pfnclose;
  c->pfnSeek = pfnseek;
  c->pfnDelete = pfndelete;
  c->pfnGetTemp = pfnfcigtf;
  c->pv = pv;
  c->ccab = *pccab;
  c->data.hf = -1;
  c->files.hf = -1;
  c->block = static_cast<uint8_t*>(Alloc(c, kBlockMax));
  c->out = static_cast<uint8_t*>(Alloc(c, kOutSize));
  bool ok = c->block != nullptr && c->out != nullptr;
  if (!ok) Fail(c, FCIERR_ALLOC_FAIL);
  if (ok) ok = MakeTemp(c, c->data) && MakeTemp(c, c->files);
  if (!ok) {
    // Dropping the temporary files can overwrite the record with an error of its own, so the
    // original cause is saved and put back afterwards.
    int oper = perf->erfOper;
    int type = perf->erfType;
    DropTemp(c, c->data);
    DropTemp(c, c->files);
    Report(c, oper, type);
    Free(c, c->block);
    Free(c, c->out);
    c->~FciContext();
    pfnf(memory);
    return nullptr;
  }
  c->magic = kFciMagic;
  return c;
}

BOOL FCIAddFile(HFCI hfci, LPSTR pszSourceFile, LPSTR pszFileName, BOOL fExecute, PFNFCIGETNEXTCABINET pfnfcignc,
                PFNFCISTATUS pfnfcis, PFNFCIGETOPENINFO pfnfcigoi, TCOMP typeCompress) {
  FciContext* c = Check(hfci);
  if (c == nullptr) return FALSE;
  if (EntryFault(c, CabinetFault::AddFile, FCIERR_USER_ABORT) || StillBroken(c)) return FALSE;
  PerCall call{pfnfcis, pfnfcignc};
  if (pszSourceFile == nullptr || pfnfcigoi == nullptr) return Refuse(c, FCIERR_OPEN_SRC, EINVAL);
  size_t nameLength = pszFileName == nullptr ? 0 : std::strlen(pszFileName);
  if (nameLength == 0 || nameLength >= CB_MAX_FILENAME) return Refuse(c, FCIERR_CAB_FORMAT_LIMIT, EINVAL);
  if (typeCompress != tcompTYPE_NONE && typeCompress != tcompTYPE_MSZIP) return Refuse(c, FCIERR_BAD_COMPR_TYPE);
  if (c->fileCount >= 0xFFFF) return Refuse(c, FCIERR_CAB_FORMAT_LIMIT);

  // A folder entry has a single compression type, so a file of another type has to start a new
  // folder.
  if (c->folderOpen && c->folderType != typeCompress && !FlushFolderInternal(c, call)) return FALSE;

  USHORT date = 0;
  USHORT time = 0;
  USHORT attribs = 0;
  int err = 0;
  INT_PTR source = -1;
  if (FaultFires(CabinetFault::OpenInfo)) {
    err = EIO;
  } else {
    source = pfnfcigoi(pszSourceFile, &date, &time, &attribs, &err, c->pv);
  }
  if (source == -1) return Refuse(c, FCIERR_OPEN_SRC, err);

  bool ok = c->folderOpen || OpenFolder(c, typeCompress);
  // The file's offset in the folder's uncompressed data. After a first file of 1000 bytes, the
  // second starts at 1000, although both may sit in the same block.
  uint64_t start = c->folderBytes;
  uint64_t fileSize = 0;
  while (ok) {
    // Never 0, because a full block is emitted at once and that empties the buffer. A zero-length
    // read would look like the end of the source.
    UINT room = kBlockMax - c->blockFill;
    UINT got = Read(c, source, c->block + c->blockFill, room, &err);
    if (got == static_cast<UINT>(-1) || got > room) {
      ok = Fail(c, FCIERR_READ_SRC, err);
      break;
    }
    if (got == 0) break;
    c->blockFill += got;
    fileSize += got;
    c->folderBytes += got;
    if (c->folderBytes > kMaxFolderBytes) {
      ok = Fail(c, FCIERR_CAB_FORMAT_LIMIT);
      break;
    }
    if (c->blockFill == kBlockMax) ok = EmitBlock(c, call);
  }
  int closeErr = 0;
  // The source is closed on failure too. Its error has a separate variable and is reported only
  // when reading and compressing went well.
  bool closed = CloseFile(c, source, &closeErr);
  if (!ok) return FALSE;
  if (!closed) return Fail(c, FCIERR_READ_SRC, closeErr);

  uint8_t entry[kFileSize];
  PutLe32(entry, static_cast<uint32_t>(fileSize));
  PutLe32(entry + 4, static_cast<uint32_t>(start));
  // The open folder is not in the table yet, so the current count is the index it will get.
  PutLe16(entry + 8, static_cast<uint16_t>(c->folderCount));
  PutLe16(entry + 10, date);
  PutLe16(entry + 12, time);
  PutLe16(entry + 14, static_cast<uint16_t>(attribs | (fExecute ? _A_EXEC : 0)));
  // The name follows its entry with the terminating zero included, so the entries file can be
  // copied into the cabinet unchanged.
  if (!AppendTemp(c, c->files, entry, kFileSize) ||
      !AppendTemp(c, c->files, pszFileName, static_cast<UINT>(nameLength + 1))) {
    return FALSE;
  }
  ++c->fileCount;
  if (c->pfnFilePlaced(&c->ccab, pszFileName, static_cast<LONG>(fileSize), FALSE, c->pv) == -1) {
    return Fail(c, FCIERR_USER_ABORT);
  }
  // Only written blocks count, so input still in the buffer does not trigger the close. With a
  // threshold of 0 the folder is closed after each file.
  if (c->folderCompressed >= c->ccab.cbFolderThresh && !FlushFolderInternal(c, call)) return FALSE;
  return TRUE;
}

BOOL FCIFlushFolder(HFCI hfci, PFNFCIGETNEXTCABINET pfnfcignc, PFNFCISTATUS pfnfcis) {
  FciContext* c = Check(hfci);
  if (c == nullptr) return FALSE;
  if (EntryFault(c, CabinetFault::FlushFolder, FCIERR_USER_ABORT) || StillBroken(c)) return FALSE;
  return FlushFolderInternal(c, PerCall{pfnfcis, pfnfcignc}) ? TRUE : FALSE;
}

BOOL FCIFlushCabinet(HFCI hfci, BOOL fGetNextCab, PFNFCIGETNEXTCABINET pfnfcignc, PFNFCISTATUS pfnfcis) {
  FciContext* c = Check(hfci);
  if (c == nullptr) return FALSE;
  if (EntryFault(c, CabinetFault::FlushCabinet, FCIERR_USER_ABORT) || StillBroken(c)) return FALSE;
  return FlushCabinetInternal(c, fGetNextCab, PerCall{pfnfcis, pfnfcignc}) ? TRUE : FALSE;
}

BOOL FCIDestroy(HFCI hfci) {
  FciContext* c = Check(hfci);
  if (c == nullptr) return FALSE;
  // An injected failure changes the result only; the cleanup below still runs, and a broken
  // context is accepted as well.
  bool ok = !EntryFault(c, CabinetFault::Destroy, FCIERR_TEMP_FILE);
  if (!DropTemp(c, c->data)) ok = false;
  if (!DropTemp(c, c->files)) ok = false;
  // Must come before the context is freed, because zlib returns its memory through ZFree, which
  // reads the free callback from the context.
  if (c->zReady) deflateEnd(&c->z);
  Free(c, c->folders);
  Free(c, c->block);
  Free(c, c->out);
  // Copied out first, as the context can no longer be read after its destructor has run.
  PFNFCIFREE pfnFree = c->pfnFree;
  c->magic = 0;
  c->~FciContext();
  pfnFree(c);
  return ok ? TRUE : FALSE;
}

}  // extern "C"
