#pragma once
// Memory files behind the cabinet library's callbacks, and helpers that
// write and read whole cabinets through them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Fci.h"
#include "Fdi.h"

namespace cabtest {

using Bytes = std::vector<uint8_t>;

// Data with runs, text and noise, the same for the same seed.
Bytes MixedData(size_t size, uint32_t seed = 1);
Bytes RandomData(size_t size, uint32_t seed = 7);

struct MemoryFile {
  Bytes data;
  USHORT date = 0;
  USHORT time = 0;
  USHORT attribs = 0;
};

// A tiny file system for one thread: names to files, handles to positions.
// Also counts allocations so that tests see leaks.
class MemoryFiles {
 public:
  MemoryFiles();
  ~MemoryFiles();
  static MemoryFiles* Current();

  std::map<std::string, MemoryFile> files;
  std::vector<std::string> deleted;
  std::vector<std::string> opened;  // names in the order of the open calls
  int tempCounter = 0;
  long liveAllocations = 0;
  int openHandles = 0;
  int writeFailsAfterBytes = -1;  // a target write past this many bytes fails (-1: never)

  INT_PTR Open(const char* name, int flags);
  UINT Read(INT_PTR hf, void* p, UINT cb);
  UINT Write(INT_PTR hf, const void* p, UINT cb);
  int Close(INT_PTR hf);
  LONG Seek(INT_PTR hf, LONG distance, int origin);
  bool IsOpen(INT_PTR hf) const;

 private:
  struct Handle {
    std::string name;
    size_t position;
  };
  std::map<INT_PTR, Handle> m_handles;
  INT_PTR m_next = 100;
  MemoryFiles* m_previous;
};

// FCI and FDI callbacks over MemoryFiles::Current().
void* MemAlloc(ULONG cb);
void MemFree(void* p);
INT_PTR FciOpen(LPSTR name, int flags, int mode, int* err, void* pv);
UINT FciRead(INT_PTR hf, void* p, UINT cb, int* err, void* pv);
UINT FciWrite(INT_PTR hf, void* p, UINT cb, int* err, void* pv);
int FciClose(INT_PTR hf, int* err, void* pv);
LONG FciSeek(INT_PTR hf, LONG distance, int origin, int* err, void* pv);
int FciDelete(LPSTR name, int* err, void* pv);
BOOL FciGetTempFile(char* name, int size, void* pv);
int FciFilePlaced(PCCAB ccab, LPSTR name, LONG size, BOOL continuation, void* pv);
BOOL FciGetNextCabinet(PCCAB ccab, ULONG previousSize, void* pv);
LONG FciStatus(UINT type, ULONG cb1, ULONG cb2, void* pv);
INT_PTR FciGetOpenInfo(LPSTR name, USHORT* date, USHORT* time, USHORT* attribs, int* err, void* pv);
INT_PTR FdiOpen(char* name, int flags, int mode);
UINT FdiRead(INT_PTR hf, void* p, UINT cb);
UINT FdiWrite(INT_PTR hf, void* p, UINT cb);
int FdiClose(INT_PTR hf);
LONG FdiSeek(INT_PTR hf, LONG distance, int origin);

CCAB DefaultCcab(const char* cabName = "out.cab");

struct SourceFile {
  std::string name;
  Bytes data;
  TCOMP type = tcompTYPE_MSZIP;
  bool flushFolderAfter = false;
  USHORT date = 0x226C;
  USHORT time = 0x59BA;
  USHORT attribs = 0x20;
};

struct WriteResult {
  bool ok = false;
  ERF erf{};
  Bytes cabinet;
  std::string failedCall;
  long leakedAllocations = 0;
  int leakedHandles = 0;
  std::vector<std::string> leftFiles;  // besides the sources and the cabinet
};

// Writes the files into one cabinet through FCI over fresh memory files.
WriteResult WriteCabinet(const std::vector<SourceFile>& sources, const CCAB& ccab = DefaultCcab());

struct ExtractedFile {
  std::string name;
  Bytes data;
  USHORT date = 0;
  USHORT time = 0;
  USHORT attribs = 0;
  USHORT iFolder = 0;
  bool execute = false;
  bool closed = false;  // fdintCLOSE_FILE_INFO came
};

struct Notification {
  FDINOTIFICATIONTYPE type;
  std::string psz1, psz2, psz3;
  LONG cb;
  USHORT setID, iCabinet;
  FDIERROR fdie;
};

struct ReadOptions {
  // Answer to fdintNEXT_CABINET: -1 aborts; otherwise the name to open next
  // (empty: the one proposed).
  bool nextCabinetAborts = true;
  std::vector<std::string> nextCabinetNames;
  bool skipAll = false;
  INT_PTR closeAnswer = TRUE;
};

struct ReadResult {
  bool ok = false;
  ERF erf{};
  std::vector<ExtractedFile> files;
  std::vector<Notification> notifications;
  long leakedAllocations = 0;
  int leakedHandles = 0;
};

// Reads the cabinet `name` among the memory files through FDICopy.
ReadResult ReadCabinet(const std::string& name, const ReadOptions& options = ReadOptions());
// The same for the given bytes, stored as "in.cab".
ReadResult ReadCabinetBytes(const Bytes& cabinet, const ReadOptions& options = ReadOptions());

// Runs a program with an argument vector (no shell); its exit status, with
// standard output in *out.
int RunProgram(const std::string& path, const std::vector<std::string>& args, std::string* out);

// A fresh folder under the test's temporary folder.
std::string MakeTempFolder();
void WriteFileBytes(const std::string& path, const Bytes& data);
Bytes ReadFileBytes(const std::string& path);

}  // namespace cabtest
