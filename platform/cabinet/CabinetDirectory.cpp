// Reading a cabinet's directory through positioned reads, with a small
// buffer so that the file table is not read byte by byte.
#include "CabinetDirectory.h"

#include <cstring>

#include "CabinetInternal.h"
#include "Fdi.h"

namespace plat {
namespace cab {
namespace {

// Parses a cabinet's directory in order: header, optional reserve sizes and set links, folder
// entries, then file entries with their names from the file-table offset. When another cabinet
// follows, it ends by walking the block headers of the last folder. Reads pass through a 4096-byte
// window over the caller's readAt, refilled when the wanted position lies outside it. The arrays
// come from the caller's alloc, so they must be freed through a matching CabinetIo.
class BufferedInput {
 public:
  explicit BufferedInput(const CabinetIo& io) : m_io(io) {}

  void SeekTo(uint64_t position) { m_position = position; }
  uint64_t Position() const { return m_position; }
  bool Failed() const { return m_failed; }

  // Reads exactly `size` bytes; false on failure or at the end of the data.
  bool ReadExact(void* buffer, uint32_t size) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (size > 0) {
      // Each pass copies what the window still holds. With full windows from 0, 16 bytes wanted at
      // 4090 take 6, and the refill at 4096 gives the other 10.
      if (!Fill()) return false;
      uint64_t offset = m_position - m_start;
      uint32_t n = static_cast<uint32_t>(m_length - offset);
      if (n > size) n = size;
      std::memcpy(out, m_buffer + offset, n);
      out += n;
      size -= n;
      m_position += n;
    }
    return true;
  }

  // Reads a NUL-terminated text of at most capacity - 1 bytes.
  bool ReadText(char* out, size_t capacity, size_t* length) {
    for (size_t n = 0; n < capacity; ++n) {
      uint8_t c;
      if (!ReadExact(&c, 1)) return false;
      out[n] = static_cast<char>(c);
      if (c == 0) {
        *length = n;
        return true;
      }
    }
    // No NUL among the first capacity bytes: the text is refused, not cut short, and out is left
    // unterminated.
    return false;
  }

 private:
  // Makes the buffer hold the byte at the position; false at the end or on failure.
  bool Fill() {
    // A window of length 0 holds no position, so the first use, and a use after a failed read, go
    // to readAt. A seek that stays inside the window costs no read.
    if (m_position >= m_start && m_position < m_start + m_length) return true;
    int64_t got = m_io.readAt(m_io.context, m_position, m_buffer, sizeof(m_buffer));
    if (got < 0) m_failed = true;
    // Plain end of data leaves m_failed unset, which lets the caller tell a short file from a
    // failed read. A count above the buffer size is taken as a failure, since m_length must not
    // exceed the buffer.
    if (got <= 0 || got > static_cast<int64_t>(sizeof(m_buffer))) {
      m_length = 0;
      if (got > 0) m_failed = true;
      return false;
    }
    m_start = m_position;
    m_length = static_cast<uint32_t>(got);
    return true;
  }

  const CabinetIo& m_io;
  uint8_t m_buffer[4096];
  uint64_t m_start = 0;
  uint32_t m_length = 0;
  uint64_t m_position = 0;
  bool m_failed = false;
};

}  // namespace

int CheckHeaderBytes(const uint8_t* header, size_t size) {
  // The size test comes first because the comparison and the version bytes at 24 and 25 need a
  // full header.
  if (size < kHeaderSize || std::memcmp(header, "MSCF", 4) != 0) return FDIERROR_NOT_A_CABINET;
  if (header[25] != kVersionMajor || header[24] != kVersionMinor) return FDIERROR_UNKNOWN_CABINET_VERSION;
  return FDIERROR_NONE;
}

// Accepts a partly filled directory, and clearing the pointers makes a second call do nothing. The
// structure itself stays the caller's.
void FreeCabinetDirectory(const CabinetIo& io, CabinetDirectory* dir) {
  if (dir->folders != nullptr) io.free(io.context, dir->folders);
  if (dir->files != nullptr) io.free(io.context, dir->files);
  if (dir->names != nullptr) io.free(io.context, dir->names);
  dir->folders = nullptr;
  dir->files = nullptr;
  dir->names = nullptr;
}

int ReadCabinetDirectory(const CabinetIo& io, CabinetDirectory* dir) {
  // Null pointers from here on let FreeCabinetDirectory run after any later failure, and
  // lastFolderBytes starts its sum at 0.
  std::memset(dir, 0, sizeof(*dir));
  BufferedInput in(io);
  uint8_t header[kHeaderSize];
  // Input shorter than a header is no cabinet, while a read that fails is reported as corrupt.
  if (!in.ReadExact(header, kHeaderSize)) return in.Failed() ? FDIERROR_CORRUPT_CABINET : FDIERROR_NOT_A_CABINET;
  int rc = CheckHeaderBytes(header, kHeaderSize);
  if (rc != FDIERROR_NONE) return rc;
  dir->cbCabinet = GetLe32(header + 8);
  uint32_t coffFiles = GetLe32(header + 16);
  dir->cFolders = GetLe16(header + 26);
  dir->cFiles = GetLe16(header + 28);
  dir->flags = GetLe16(header + 30);
  dir->setID = GetLe16(header + 32);
  dir->iCabinet = GetLe16(header + 34);
  if (dir->flags & kFlagReservePresent) {
    uint8_t sizes[4];
    if (!in.ReadExact(sizes, 4)) return FDIERROR_CORRUPT_CABINET;
    dir->headerReserve = GetLe16(sizes);
    dir->folderReserve = sizes[2];
    dir->dataReserve = sizes[3];
    if (dir->headerReserve > kMaxHeaderReserve) return FDIERROR_CORRUPT_CABINET;
    // The reserve's content is skipped, not kept. The set links or folder entries start right
    // behind it.
    in.SeekTo(in.Position() + dir->headerReserve);
  }
  size_t length = 0;
  if (dir->flags & kFlagPrevCabinet) {
    if (!in.ReadText(dir->prevCab, sizeof(dir->prevCab), &length) ||
        !in.ReadText(dir->prevDisk, sizeof(dir->prevDisk), &length)) {
      return FDIERROR_CORRUPT_CABINET;
    }
  }
  if (dir->flags & kFlagNextCabinet) {
    if (!in.ReadText(dir->nextCab, sizeof(dir->nextCab), &length) ||
        !in.ReadText(dir->nextDisk, sizeof(dir->nextDisk), &length)) {
      return FDIERROR_CORRUPT_CABINET;
    }
  }

  if (dir->cFolders > 0) {
    dir->folders = static_cast<DirectoryFolder*>(io.alloc(io.context, dir->cFolders * sizeof(DirectoryFolder)));
    if (dir->folders == nullptr) return FDIERROR_ALLOC_FAIL;
  }
  for (unsigned i = 0; i < dir->cFolders; ++i) {
    uint8_t entry[kFolderSize];
    if (!in.ReadExact(entry, kFolderSize)) {
      FreeCabinetDirectory(io, dir);
      return FDIERROR_CORRUPT_CABINET;
    }
    dir->folders[i] = DirectoryFolder{GetLe32(entry), GetLe16(entry + 4), GetLe16(entry + 6)};
    // Each folder entry is followed by its own reserve, so entries lie 8 + folderReserve bytes
    // apart.
    in.SeekTo(in.Position() + dir->folderReserve);
  }

  if (dir->cFiles > 0) {
    dir->files = static_cast<DirectoryFile*>(io.alloc(io.context, dir->cFiles * sizeof(DirectoryFile)));
    if (dir->files == nullptr) {
      FreeCabinetDirectory(io, dir);
      return FDIERROR_ALLOC_FAIL;
    }
  }
  // Names are gathered in one block that grows as needed; their offsets are
  // turned into pointers at the end.
  size_t namesCapacity = 0;
  size_t namesUsed = 0;
  // The file table is found by the header's offset, not by reading on after the folders.
  in.SeekTo(coffFiles);
  for (unsigned i = 0; i < dir->cFiles; ++i) {
    uint8_t entry[kFileSize];
    char name[CB_MAX_FILENAME];
    if (!in.ReadExact(entry, kFileSize) || !in.ReadText(name, sizeof(name), &length)) {
      FreeCabinetDirectory(io, dir);
      return FDIERROR_CORRUPT_CABINET;
    }
    uint16_t folder = GetLe16(entry + 8);
    if (folder == kFolderContinuedToNext || folder == kFolderContinuedPrevAndNext) dir->lastFolderContinues = true;
    bool fromPrev = folder == kFolderContinuedFromPrev || folder == kFolderContinuedPrevAndNext;
    bool toNext = folder == kFolderContinuedToNext || folder == kFolderContinuedPrevAndNext;
    // A continuation value needs the matching set link in the header flags, and a plain index must
    // be below cFolders: with 2 folders, 0 and 1 pass and 2 is corrupt. Any file in a cabinet
    // without folders is corrupt too.
    if ((fromPrev && !(dir->flags & kFlagPrevCabinet)) || (toNext && !(dir->flags & kFlagNextCabinet)) ||
        (!fromPrev && !toNext && folder >= dir->cFolders) || dir->cFolders == 0) {
      FreeCabinetDirectory(io, dir);
      return FDIERROR_CORRUPT_CABINET;
    }
    // The block starts at 4096 bytes and doubles: with 4090 used, a 10-character name needs 4101,
    // so it grows to 8192.
    if (namesUsed + length + 1 > namesCapacity) {
      size_t capacity = namesCapacity == 0 ? 4096 : namesCapacity * 2;
      while (capacity < namesUsed + length + 1) capacity *= 2;
      char* grown = static_cast<char*>(io.alloc(io.context, capacity));
      if (grown == nullptr) {
        FreeCabinetDirectory(io, dir);
        return FDIERROR_ALLOC_FAIL;
      }
      // The old names must be copied before their block is freed.
      if (namesUsed > 0) std::memcpy(grown, dir->names, namesUsed);
      if (dir->names != nullptr) io.free(io.context, dir->names);
      dir->names = grown;
      namesCapacity = capacity;
    }
    std::memcpy(dir->names + namesUsed, name, length + 1);
    DirectoryFile& file = dir->files[i];
    file.size = GetLe32(entry);
    file.offset = GetLe32(entry + 4);
    file.folder = folder;
    file.date = GetLe16(entry + 10);
    file.time = GetLe16(entry + 12);
    file.attribs = GetLe16(entry + 14);
    // Kept as an offset because a later growth moves the block and would leave a pointer dangling.
    file.nameOffset = static_cast<uint32_t>(namesUsed);
    file.name = nullptr;
    namesUsed += length + 1;
  }
  for (unsigned i = 0; i < dir->cFiles; ++i) dir->files[i].name = dir->names + dir->files[i].nameOffset;

  // Only block headers are read here, to add up the uncompressed sizes at byte 6.
  if ((dir->flags & kFlagNextCabinet) && dir->cFolders > 0) {
    const DirectoryFolder& last = dir->folders[dir->cFolders - 1];
    uint64_t position = last.dataOffset;
    for (unsigned i = 0; i < last.blocks; ++i) {
      uint8_t block[kDataHeaderSize];
      in.SeekTo(position);
      if (!in.ReadExact(block, kDataHeaderSize)) {
        FreeCabinetDirectory(io, dir);
        return FDIERROR_CORRUPT_CABINET;
      }
      dir->lastFolderBytes += GetLe16(block + 6);
      // The next header lies past this header, the per-block reserve and the stored data: from
      // 100, with a reserve of 4 and 50 data bytes, it is at 162.
      position += kDataHeaderSize + dir->dataReserve + GetLe16(block + 4);
    }
  }
  return FDIERROR_NONE;
}

}  // namespace cab
}  // namespace plat
