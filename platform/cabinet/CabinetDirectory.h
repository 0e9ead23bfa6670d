#pragma once
// The directory of one cabinet as stored: header, set links, folder and file
// entries, read through any positioned input. The decompressor takes the
// notification data from here (raw dates, folder indices, set links), while
// libmspack decompresses.
#include <cstddef>
#include <cstdint>

namespace plat {
namespace cab {

struct CabinetIo {
  void* context;
  // Reads up to `size` bytes at `position` of the cabinet; the count read (0
  // at the end), or -1 on failure.
  int64_t (*readAt)(void* context, uint64_t position, void* buffer, uint32_t size);
  void* (*alloc)(void* context, size_t size);  // null on failure
  void (*free)(void* context, void* memory);
};

struct DirectoryFolder {
  uint32_t dataOffset;
  uint16_t blocks;
  uint16_t type;
};

struct DirectoryFile {
  uint32_t size;
  uint32_t offset;  // in the uncompressed folder
  uint16_t folder;  // as stored, continuation values included
  uint16_t date;
  uint16_t time;
  uint16_t attribs;
  uint32_t nameOffset;  // into the names block
  char* name;           // set once the block is complete
};

struct CabinetDirectory {
  uint32_t cbCabinet;
  uint16_t cFolders;
  uint16_t cFiles;
  uint16_t flags;
  uint16_t setID;
  uint16_t iCabinet;
  uint16_t headerReserve;
  uint8_t folderReserve;
  uint8_t dataReserve;
  char prevCab[256];
  char prevDisk[256];
  char nextCab[256];
  char nextDisk[256];
  DirectoryFolder* folders;
  DirectoryFile* files;
  char* names;
  // For a cabinet followed by another: the uncompressed bytes that the data
  // blocks of its last folder hold here (a block split into the next
  // cabinet counts there), and whether a file runs on into the next.
  uint64_t lastFolderBytes;
  bool lastFolderContinues;
};

// Reads the 36-byte header checks only: 0, or FDIERROR_NOT_A_CABINET /
// FDIERROR_UNKNOWN_CABINET_VERSION.
int CheckHeaderBytes(const uint8_t* header, size_t size);

// Reads the whole directory into *dir (zeroed first). Returns 0 or an
// FDIERROR code; on failure nothing stays allocated.
int ReadCabinetDirectory(const CabinetIo& io, CabinetDirectory* dir);

void FreeCabinetDirectory(const CabinetIo& io, CabinetDirectory* dir);

}  // namespace cab
}  // namespace plat
