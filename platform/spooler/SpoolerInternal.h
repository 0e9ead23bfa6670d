#pragma once
// What the spooler stand-in's sources share: the open handles with the
// access each was granted, the printers' keys in the machine hive, typed
// reads and writes of their values, and the layout of returned structures
// (the structure first, then the blocks and texts it points to).
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformSecurity.h"
#include "PlatformTypes.h"
#include "Registry.h"

namespace plat {
class Identity;
}

struct _DRIVER_INFO_6W;

namespace platspool {

constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
constexpr char16_t kDriverDataKey[] = u"PrinterDriverData";
constexpr char16_t kDriversKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3";
constexpr char16_t kEnvironment[] = u"Windows x64";

std::u16string Text(LPCWSTR p);
// The key of a printer below the printers key.
std::u16string KeyOf(const std::u16string& name);
// The printer an open handle names, and the access it was granted.
bool NameOf(HANDLE h, std::u16string* name, DWORD* access = nullptr);
HANDLE NewHandle(const std::u16string& name, DWORD access);
// The access check of every call that changes a printer: ERROR_SUCCESS when
// the handle was granted every right of `required` when it was opened (its
// printer's name into `name`), ERROR_INVALID_HANDLE for a handle that is not
// open, ERROR_ACCESS_DENIED otherwise. Without a handle the check is on the
// server, whose rights follow the calling identity: administrators (the
// spooler's own account among them) hold SERVER_ALL_ACCESS, others only
// SERVER_ACCESS_ENUMERATE. Asked before the call acts as the spooler.
DWORD CheckAccess(HANDLE h, DWORD required, std::u16string* name = nullptr);
DWORD CheckServerAccess(DWORD required);
// The access an open grants: `desired` with its generic rights mapped to
// what they mean for a printer (or, with `fServer`, for the server) and
// MAXIMUM_ALLOWED to all the caller holds; ERROR_ACCESS_DENIED into `error`
// when it asks for more than the caller holds. Administrators (the spooler's
// account among them) hold every right, others PRINTER_ACCESS_USE (on the
// server SERVER_ACCESS_ENUMERATE) and READ_CONTROL.
DWORD GrantedAccess(DWORD desired, bool fServer, bool fAdministrator, DWORD* error);
// The spool file and document state of a job the handle starts; false (with
// the platform's error) when the file cannot be made new.
// The file is readable by `owner`, administrators and the spooler only.
bool BeginJobData(HANDLE hPrinter, const std::u16string& printer, DWORD jobId, const plat::Identity& owner);
void ForgetJobData(HANDLE hPrinter);
// What a job's spool file and its key in the queue carry (the document, the
// owner, a PIN in the data): readable by `owner`, administrators and the
// spooler only, in generic rights that each object maps to its own.
plat::ObjectSecurity JobSecurity(const plat::Identity& owner);
// A deleted job's spool file goes with it, and with the file its descriptor.
void DeleteJobData(DWORD jobId);
// A job and its data go: the data first, so that on a full disk the space it
// frees lets the store remove the job's entry. The entry's removal status.
LONG RemoveJob(const std::u16string& printer, DWORD jobId);
// A completed job that is not paused goes to its port (EndDocPrinter and
// JOB_CONTROL_RESUME); false with the last error when the port's file cannot
// be written. A job delivered into a file leaves the queue (its spool file,
// key and descriptor go) unless its printer keeps printed jobs. Runs as the
// spooler, in the process of `krDeliverer`: one that is not the job's owner
// writes no device but the null device, and no pipe (ERROR_ACCESS_DENIED),
// which could hold it for as long as no reader comes.
bool DeliverJob(const std::u16string& printer, DWORD jobId, const plat::Identity& krDeliverer);
// When a process started (clock ticks after the system's boot), which
// tells it from a later one given the same id; 0 when it is gone.
uint64_t ProcessStartOf(DWORD pid);
// The job id a key below a printer's "Jobs" names; false for any other name.
bool JobIdOfKey(const std::u16string& keyName, DWORD& rJobId);
// Removes the printer's jobs whose writer is gone before they were
// complete (killed, or ended with the job undelivered): their spool files,
// parts left beside their files, keys and descriptors; and a job key whose
// maker was killed before it wrote the key's values. Once per process and
// printer, as the spooler does when it starts. Runs as the spooler.
void RemoveAbandonedJobs(const std::u16string& printer);
// Whether `caller` may write the file the job would go to (the document's
// output file, else a port that is a path); false with ERROR_ACCESS_DENIED
// (or the path's error) when not.
bool MayWriteJobOutput(const std::u16string& printer, const std::u16string& krOutputFile,
                       const plat::Identity& krCaller);
// The key of the job with this id on whichever printer has it, opened for
// the caller under GetJobW's rule (the job's owner, an administrator or the
// system); false with ERROR_INVALID_PARAMETER (no such job) or
// ERROR_ACCESS_DENIED. Runs as the spooler.
bool OpenJobKeyById(DWORD jobId, const plat::Identity& caller, REGSAM access, HKEY& rKey);
// Closes the handle and the data keys it kept open.
bool CloseHandleOf(HANDLE h);
// The DEVMODE size DocumentPropertiesW last answered on the handle (0: none
// yet), which the caller's buffer for the DEVMODE has.
void NoteDevmodeSizeAnswered(HANDLE h, DWORD cb);
DWORD DevmodeSizeAnswered(HANDLE h);
// Queries a value of a printer-data key through a key the handle keeps open
// (opened by the spooler on first use, opened again once when it went stale).
DWORD QueryDataValue(HANDLE h, const std::u16string& printer, const std::u16string& keyName, LPCWSTR valueName,
                     LPDWORD type, LPBYTE data, LPDWORD size);

// Held while a job is made, from its id to its key's values, by every
// process of the machine (one lock in this process, a named mutex across
// them; one a killed process held is taken over): a job key without values
// seen while holding it is one whose maker died before its values. A
// process stopped while it holds it (a user's Ctrl-Z) may never go on: it is
// passed by (Held() false), and makers then claim a job's key only where
// none is (a passed maker that goes on takes the next id).
class JobsBeingMade {
 public:
  JobsBeingMade();
  ~JobsBeingMade();
  JobsBeingMade(const JobsBeingMade&) = delete;
  JobsBeingMade& operator=(const JobsBeingMade&) = delete;
  bool Held() const { return m_fHeld; }

 private:
  void* m_hProcesses;
  bool m_fHeld;
};

// The spooler acts as the local system account, whoever called it.
class AsSpooler {
 public:
  AsSpooler();
  ~AsSpooler();
  AsSpooler(const AsSpooler&) = delete;
  AsSpooler& operator=(const AsSpooler&) = delete;

 private:
  void* m_scope;
};

// The printer name of an open handle asked at a level the call answers;
// false with the platform's error set.
bool PrinterNameAtLevel(HANDLE hPrinter, bool fLevelAnswered, std::u16string& rName);
// The printer key of an open handle, for reading at a level the call
// answers; false with the platform's error set. The handle keeps the key
// (reopened when its printer was deleted and made again): never closed by
// the caller. The printer's "Attributes" come with it when asked.
bool OpenPrinterKeyAtLevel(HANDLE hPrinter, bool fLevelAnswered, std::u16string& rName, HKEY& rKey,
                           DWORD* attributes = nullptr);
bool PrinterExists(const std::u16string& name);
// ERROR_SUCCESS when the printer's key is there, ERROR_INVALID_PRINTER_NAME
// when it is not, else the registry's error (a damaged, read-only or full
// store), which is no answer about the printer.
DWORD PrinterStatus(const std::u16string& name);
// The local queue a connection's key names when the connection is to this
// machine's spooler (its global default DEVMODE is that queue's); empty for
// any other key. Run as the spooler.
std::u16string ServedLocalQueue(HKEY connection);
// The printer whose printer data a handle to `printer` reads and writes:
// for a connection to this machine's queue that queue, as its server
// answers such calls; the printer itself otherwise. Reads as the spooler.
std::u16string DataPrinterOf(const std::u16string& printer);
// A printer-data key of a printer (the printer's own key for an empty name).
DWORD OpenDataKey(const std::u16string& printer, const std::u16string& keyName, bool create, HKEY* key);
// Whether the printer-data key `keyName` names the spooler's own records
// below a printer (its jobs, "Jobs" and below), which are no printer data:
// the data calls do not reach them.
bool IsSpoolerRecordKey(const std::u16string& keyName);

void SetText(HKEY key, LPCWSTR valueName, const std::u16string& text);
void SetDword(HKEY key, LPCWSTR valueName, DWORD value);
// A value's raw bytes; false when it is missing.
bool ReadRaw(HKEY key, LPCWSTR valueName, std::vector<BYTE>* data, DWORD* type = nullptr);
// A REG_SZ value (or a multi-string's raw text, NULs kept); absent gives nothing.
std::optional<std::u16string> ReadText(HKEY key, LPCWSTR valueName, bool keepNuls = false);
DWORD ReadDword(HKEY key, LPCWSTR valueName, DWORD fallback);
// The same with the query's status (ERROR_KEY_DELETED for a key gone meanwhile).
DWORD QueryDword(HKEY key, LPCWSTR valueName, DWORD fallback, LONG* status);

// The users a connection was made by (each its own connection): their SIDs,
// kept as one text separated by ';' in "Connection Owner".
std::vector<std::u16string> ConnectionOwners(HKEY key);
void SetConnectionOwners(HKEY key, const std::vector<std::u16string>& owners);

// The spooler's reads of a value are its own, whoever asks: its answers are
// kept by printer (plat::RegistryStateCache).
using plat::RegistryStateCache;

// Lays a structure out the spooler's way: the structure at the start of the
// caller's buffer, then its blocks (8-byte aligned), then its texts. Absent
// texts and blocks stay null pointers.
class Packer {
 public:
  // The answer laid out once, as if the caller's buffer began at address 0:
  // its bytes and, for each pointer field, where it points (kNull: nowhere).
  // Placed into any buffer, its pointers are moved there.
  struct Image {
    static constexpr size_t kNull = ~size_t(0);
    std::vector<BYTE> bytes;
    std::vector<std::pair<size_t, size_t>> pointers;  // field offset, target offset
  };

  explicit Packer(size_t structSize) : m_size(structSize) {}
  void Add(LPWSTR* field, const std::optional<std::u16string>& text);
  void AddBlock(void** field, const std::vector<BYTE>& block);
  DWORD Size() const;
  // The layout of the local copy of the structure whose fields were given to Add.
  Image Lay(const void* local, size_t structSize) const;
  // The image into pBuffer: its size in *pcbNeeded, ERROR_INSUFFICIENT_BUFFER
  // when it does not fit.
  static BOOL Place(const Image& krImage, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbNeeded);
  // Fills pBuffer from the local copy of the structure whose fields were
  // given to Add; they are re-pointed into pBuffer.
  BOOL Emit(const void* local, size_t structSize, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbNeeded);

 private:
  struct Item {
    void** field;
    std::vector<BYTE> bytes;
    bool present;
    bool block;
  };
  size_t m_size;
  std::vector<Item> m_items;
};

// Lays out an array of structures the spooler's way: the entries one after
// another, then the texts they point to.
class ArrayPacker {
 public:
  explicit ArrayPacker(size_t structSize) : m_size(structSize) {}
  // An entry from a local copy of the structure, with the texts of its
  // pointer fields (addresses within that local copy); absent texts stay null.
  void AddEntry(const void* local, const std::vector<std::pair<LPWSTR*, std::optional<std::u16string>>>& texts);
  DWORD Size() const;
  DWORD Count() const { return DWORD(m_entries.size()); }
  // ERROR_INSUFFICIENT_BUFFER with the size and no entries when it does not fit.
  BOOL Emit(LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);

 private:
  struct Entry {
    std::vector<BYTE> bytes;
    std::vector<std::pair<size_t, std::optional<std::u16string>>> texts;
  };
  size_t m_size;
  std::vector<Entry> m_entries;
};

// Hands a printer event to the core UI driver when it serves the printer's
// driver (a local printer's only in the spooler's process); the caller's
// last error stays.
void DeliverPrinterEvent(const std::u16string& printer, INT event, DWORD flags);
// Tells the core UI driver of the upgrade of every local printer of the
// driver (only in the spooler's process).
void DeliverUpgrades(const std::u16string& driver, const std::u16string& oldDirectory);

// The names of the sub-keys of a machine key, in the registry's order; a
// missing key has none. The registry's error, when the store failed, into
// *status (ERROR_SUCCESS otherwise).
std::vector<std::u16string> SubkeysOf(const std::u16string& keyPath, LONG* status = nullptr);

// The fields of an installed driver at a level (1, 2, 3 or 6): the numbers
// into info, the texts as (field of info, text) for a packer; false when no
// driver has the name.
using DriverTexts = std::vector<std::pair<LPWSTR*, std::optional<std::u16string>>>;
bool ReadDriverEntry(const std::u16string& name, DWORD level, ::_DRIVER_INFO_6W& info, DriverTexts& texts);
size_t DriverInfoSize(DWORD level);

// Counts a call of an exported function for the fault seam.
void CountCall(const char* function);

// Sets the last error and gives FALSE, as a failing call of the platform does.
BOOL Fail(DWORD error);

}  // namespace platspool

// The fault seam's questions (SpoolerFaultSeam.h); each consumes one fault.
namespace platspool::seam {
bool RefuseGetPrinterLevel(DWORD level, DWORD* error);
bool FailGetPrinterRead(DWORD level, DWORD* error);
bool FailSetPrinter(DWORD* error);
// The write at the level is to answer ERROR_IO_PENDING after its work.
bool PendSetPrinter(DWORD level);
bool FailGetPrinterDriverRead(DWORD level, DWORD* error);
bool FailEnumPrinters(DWORD* error);
bool FailEnumPrinterDrivers(DWORD* error);
// Answers GetPrinterDriverW from bytes given to the seam; false when none are.
bool AnswerDriverInfo(DWORD level, LPBYTE buffer, DWORD cbBuf, LPDWORD needed, BOOL* result);
// Whether the seam holds bytes for GetPrinterDriverW at the level.
bool AnswersDriverInfo(DWORD level);
// The bytes to append to the value before this read; 0 for none.
DWORD GrowthBeforeRead(const std::u16string& valueName);
// Drops a bins change that waits for its call.
void ForgetPendingBins();
// Drops the drivers' DocumentPropertiesW answers.
void ForgetDocumentPropertiesAnswers();
// Calls the hook set for the moment before a job's part is renamed, if any.
void BeforeJobRename(LPCWSTR part);
// Calls the hook set for the moments after a job's last steps, if any.
void AfterJobStep(const char* step);
}  // namespace platspool::seam
