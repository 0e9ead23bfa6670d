// The data of a spooler job: the handle that started the document writes its
// bytes into the job's spool file (the five-digit job id and ".SPL" in the
// spooler's PRINTERS folder, created new for the job, written as the
// spooler) and counts its
// pages; the end of the document records the page count and the size with
// the job and lets the handle start another.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include <errno.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "Identity.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformThreads.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "SpoolerInternal.h"

using namespace platspool;

namespace {

constexpr char16_t kSpoolFolder[] = u"C:\\Windows\\System32\\spool\\PRINTERS";

struct OpenDocument {
  std::u16string printer;
  DWORD jobId = 0;
  DWORD pages = 0;
  DWORD size = 0;
  bool inPage = false;
  // The spool file, opened for appending at the first write and kept for
  // the document: reopening it for each of a job's thousands of writes cost
  // more than the writes.
  HANDLE file = INVALID_HANDLE_VALUE;
  // Small writes gather here and reach the file together: before any read
  // of the job's data, at the document's end and when a write would not fit.
  std::vector<BYTE> held;
  // A gathered write the file refused: every later write and the document's
  // end fail with it.
  DWORD heldError = ERROR_SUCCESS;
  // Whether a page has ended: each page's end asks whether the job went,
  // and only the first page's start asks too; the writes never do.
  bool pageEnded = false;
  // A watch on the open spool file's links (-1: none), of the process that
  // made it: a job deleted unlinks the file, which queues an event here, so
  // the question is one read of the queue and the file's status is asked
  // only once an event came (and once after the watch was set).
  int watch = -1;
  pid_t watchPid = 0;
  bool watchAsked = false;
};

constexpr size_t kcbHeldWrites = 256 * 1024;

constexpr size_t kcbFilePage = 4096;

// Writes what is held; false when the file refuses it (the error is kept,
// nothing stays held). Unless fWhole, only up to the file's last page
// boundary: the rest stays held, so that the file is written in whole pages.
bool WriteHeld(OpenDocument& rDocument, bool fWhole = true) {
  if (rDocument.held.empty()) return rDocument.heldError == ERROR_SUCCESS;
  size_t cb = rDocument.held.size();
  // The document's size counts the held bytes: the file ends there once they are in it.
  if (!fWhole) cb -= std::min(cb, size_t(rDocument.size) % kcbFilePage);
  if (cb == 0) return rDocument.heldError == ERROR_SUCCESS;
  DWORD written = 0;
  const BOOL ok = rDocument.file != INVALID_HANDLE_VALUE &&
                  WriteFile(rDocument.file, rDocument.held.data(), DWORD(cb), &written, nullptr);
  if (!ok || written != cb) {
    rDocument.heldError = !ok && GetLastError() != ERROR_SUCCESS ? GetLastError() : DWORD(ERROR_DISK_FULL);
    rDocument.held.clear();
    return false;
  }
  rDocument.held.erase(rDocument.held.begin(), rDocument.held.begin() + std::ptrdiff_t(cb));
  return rDocument.heldError == ERROR_SUCCESS;
}

// Writes what is held and closes the file; false when the file refused
// data a write had accepted.
void CloseWatch(OpenDocument& rDocument) {
  // A forked child's copy is its parent's queue: left to the parent.
  if (rDocument.watch >= 0 && rDocument.watchPid == pid_t(GetCurrentProcessId())) close(rDocument.watch);
  rDocument.watch = -1;
  rDocument.watchAsked = false;
}

bool CloseSpoolFile(OpenDocument& rDocument) {
  const bool ok = WriteHeld(rDocument);
  if (rDocument.file != INVALID_HANDLE_VALUE) CloseHandle(rDocument.file);
  rDocument.file = INVALID_HANDLE_VALUE;
  CloseWatch(rDocument);
  return ok;
}

std::mutex g_documentsLock;
std::map<HANDLE, OpenDocument> g_documents;

std::u16string SpoolFileOf(DWORD jobId) {
  const std::string digits = std::to_string(jobId);
  std::u16string name(5 > digits.size() ? 5 - digits.size() : 0, u'0');
  name.append(digits.begin(), digits.end());
  return std::u16string(kSpoolFolder) + u"\\" + name + u".SPL";
}

// Watches the spool file just opened for the document for the loss of a
// link (an unlink or a rename over it says IN_ATTRIB). Without a watch (no
// instance left to the account, a file system without events) every
// question asks the file itself.
void WatchSpoolFile(OpenDocument& rDocument) {
  CloseWatch(rDocument);
  const int kfd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (kfd < 0) return;
  const std::string kHost = plat::ResolveHostPath(SpoolFileOf(rDocument.jobId).c_str());
  if (kHost.empty() || inotify_add_watch(kfd, kHost.c_str(), IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
    close(kfd);
    return;
  }
  rDocument.watch = kfd;
  rDocument.watchPid = pid_t(GetCurrentProcessId());
}

// Whether the watch says nothing happened to the file since it was last
// asked. Its events are drained; a watch the kernel dropped, or whose queue
// overflowed or failed, goes, and the file is asked from then on.
bool WatchSaysUnchanged(OpenDocument& rDocument) {
  // The process's id as kept for it (asked at each page): forgotten at fork.
  if (rDocument.watch < 0 || rDocument.watchPid != pid_t(GetCurrentProcessId())) return false;
  alignas(inotify_event) char buffer[4096];
  bool fQuiet = true, fDropped = false;
  for (;;) {
    const ssize_t kcb = read(rDocument.watch, buffer, sizeof buffer);
    if (kcb < 0 && errno == EINTR) continue;
    if (kcb < 0 && errno == EAGAIN) break;
    if (kcb <= 0) {
      fDropped = true;
      break;
    }
    fQuiet = false;
    for (ssize_t i = 0; i + ssize_t(sizeof(inotify_event)) <= kcb;) {
      const auto* kpEvent = reinterpret_cast<const inotify_event*>(buffer + i);
      if ((kpEvent->mask & (IN_IGNORED | IN_Q_OVERFLOW)) != 0) fDropped = true;
      i += ssize_t(sizeof(inotify_event) + kpEvent->len);
    }
  }
  if (fDropped) CloseWatch(rDocument);
  return fQuiet && !fDropped && rDocument.watchAsked;
}

// Whether the job went from the queue while its document was open: its
// spool file is gone (unlinked under the open handle, else missing). Asked
// at each page's end (and the first page's start), when held writes reach
// the file and at the document's end, never for a write that only joins
// the held ones; once the file is open, its watch answers while it saw
// nothing, so a page costs no look-up of the file.
bool JobWent(OpenDocument& rDocument) {
  if (WatchSaysUnchanged(rDocument)) return false;
  CountCall("the spool file's status");
  if (rDocument.file != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info{};
    const bool kfWent = GetFileInformationByHandle(rDocument.file, &info) && info.nNumberOfLinks == 0;
    // The watch was set after the file was opened: this first look covers
    // what went before it.
    rDocument.watchAsked = rDocument.watch >= 0;
    return kfWent;
  }
  AsSpooler self;
  return GetFileAttributesW(SpoolFileOf(rDocument.jobId).c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Opens the job's spool file as it is. One that went under the job (the
// job deleted, or its root made anew) is said as such, never as a full disk.
HANDLE OpenSpoolFile(DWORD jobId, DWORD dwAccess, DWORD dwShare) {
  const HANDLE hFile = CreateFileW(SpoolFileOf(jobId).c_str(), dwAccess, dwShare, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE &&
      (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND))
    SetLastError(ERROR_PRINT_CANCELLED);
  return hFile;
}

std::u16string JobKeyPath(const std::u16string& printer, DWORD jobId) {
  const std::string digits = std::to_string(jobId);
  return KeyOf(printer) + u"\\Jobs\\" + std::u16string(digits.begin(), digits.end());
}

// The files that jobs this process delivered went to, by job id with their
// printer and the root's generation (another root is another spooler): the
// application asks where its job went once it ended. The latest few only.
struct DeliveredJob {
  std::u16string printer, target;
  uint64_t rootGeneration = 0;
};
std::mutex g_deliveredLock;
std::map<DWORD, DeliveredJob> g_delivered;
constexpr size_t kMostDelivered = 256;

// The printers whose abandoned jobs a process removed, with its id (a
// forked process starts afresh) and the root's generation (another root is
// another spooler).
std::mutex g_sweptLock;
std::set<std::tuple<DWORD, uint64_t, std::u16string>> g_swept;

}  // namespace

namespace platspool {

plat::ObjectSecurity JobSecurity(const plat::Identity& owner) {
  plat::ObjectSecurity security;
  security.dacl = {{0, 0, GENERIC_ALL, u"S-1-5-32-544"}, {0, 0, GENERIC_ALL, u"S-1-5-18"},
                   {0, 0, GENERIC_READ, owner.Sid()}};
  return security;
}

// Called by StartDocPrinterW once the job exists: a fresh, empty spool file.
bool BeginJobData(HANDLE hPrinter, const std::u16string& printer, DWORD jobId, const plat::Identity& owner) {
  AsSpooler self;
  // A folder that stands is not made again (its make would only be refused),
  // nor are its parents: any other answer of its make makes them all, from
  // the top, and the folder again.
  const DWORD kdwFolder = GetFileAttributesW(kSpoolFolder);
  const bool kfFolderStands = kdwFolder != INVALID_FILE_ATTRIBUTES && (kdwFolder & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!kfFolderStands && !CreateDirectoryW(kSpoolFolder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    CreateDirectoryW(u"C:\\Windows", nullptr);
    CreateDirectoryW(u"C:\\Windows\\System32", nullptr);
    CreateDirectoryW(u"C:\\Windows\\System32\\spool", nullptr);
    CreateDirectoryW(kSpoolFolder, nullptr);
  }
  // What the job holds (its PIN and account code too) is read by its owner,
  // administrators and the spooler only: the file is made with that descriptor.
  const HANDLE hFile = plat::CreateFileWithDescriptor(SpoolFileOf(jobId).c_str(), GENERIC_WRITE, CREATE_NEW,
                                                      FILE_ATTRIBUTE_NORMAL, JobSecurity(owner));
  if (hFile == INVALID_HANDLE_VALUE) return false;
  CloseHandle(hFile);
  std::lock_guard<std::mutex> lock(g_documentsLock);
  OpenDocument& document = g_documents[hPrinter];
  CloseSpoolFile(document);
  document = OpenDocument{};
  document.printer = printer;
  document.jobId = jobId;
  return true;
}

uint64_t ProcessStartOf(DWORD pid) {
  // Read with the system's calls: a process that ends as it is read fails
  // the read (ESRCH), which a stream would throw.
  std::string text;
  const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[1024];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096;) text.append(buffer, size_t(n));
  close(fd);
  // The command's name is in parentheses and may itself hold spaces and ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 1));
  std::string token;
  for (int field = 3; fields >> token; ++field) {
    // A process that ended but is not yet waited for is gone as a writer.
    if (field == 3 && (token == "Z" || token == "X")) return 0;
    if (field == 22) return std::strtoull(token.c_str(), nullptr, 10);
  }
  return 0;
}

bool JobIdOfKey(const std::u16string& keyName, DWORD& rJobId) {
  rJobId = 0;
  if (keyName.empty() || keyName.size() > 9) return false;
  for (const char16_t c : keyName) {
    if (c < u'0' || c > u'9') return false;
    rJobId = rJobId * 10 + DWORD(c - u'0');
  }
  return rJobId != 0;
}

namespace {

bool KeepsPrintedJobs(const std::u16string& printer) {
  DWORD attributes = 0;
  HKEY printerKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(printer).c_str(), 0, KEY_READ, &printerKey) == ERROR_SUCCESS) {
    attributes = ReadDword(printerKey, u"Attributes", 0);
    RegCloseKey(printerKey);
  }
  return (attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) != 0;
}

// The job id of a spool file's name ("00042.SPL"); false for any other name.
bool JobIdOfSpoolFile(const std::u16string& fileName, DWORD& rJobId) {
  constexpr char16_t kExtension[] = u".SPL";
  const size_t cchExtension = std::size(kExtension) - 1;
  if (fileName.size() <= cchExtension) return false;
  const std::u16string extension = fileName.substr(fileName.size() - cchExtension);
  for (size_t i = 0; i < cchExtension; ++i)
    if (std::toupper(int(extension[i])) != int(kExtension[i])) return false;
  return JobIdOfKey(fileName.substr(0, fileName.size() - cchExtension), rJobId);
}

// Removes the spool files that no job's key names: a kill between a job's
// file and its key (or a printer's keys and its jobs' files) left them. A
// job's key is made before its file and goes after it, so a file listed
// before its key is looked for, and whose key no printer has, is no live
// job's. Each file's key is looked for by its name: a walk of a printer's
// jobs by index skips a job when another ends meanwhile, and its file would
// go under it.
void RemoveUnnamedSpoolFiles() {
  std::vector<DWORD> files;
  WIN32_FIND_DATAW found{};
  const HANDLE hFind = FindFirstFileW((std::u16string(kSpoolFolder) + u"\\*.SPL").c_str(), &found);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    DWORD jobId = 0;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && JobIdOfSpoolFile(found.cFileName, jobId))
      files.push_back(jobId);
  } while (FindNextFileW(hFind, &found));
  FindClose(hFind);
  if (files.empty()) return;
  LONG status = ERROR_SUCCESS;
  const std::vector<std::u16string> printers = SubkeysOf(kPrintersKey, &status);
  // A store that cannot be read names nothing for sure: every file stays.
  if (status != ERROR_SUCCESS) return;
  for (const DWORD jobId : files) {
    bool named = false;
    for (const std::u16string& printer : printers) {
      HKEY key = nullptr;
      const LSTATUS opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobKeyPath(printer, jobId).c_str(), 0, KEY_READ, &key);
      if (opened == ERROR_SUCCESS) RegCloseKey(key);
      // Only a key known to be missing: any other answer keeps the file.
      if (opened != ERROR_FILE_NOT_FOUND) {
        named = true;
        break;
      }
    }
    if (!named) DeleteJobData(jobId);
  }
}

// Whether the key holds a value; a key that cannot be asked is taken to.
bool HasValues(HKEY key) {
  DWORD cValues = 0;
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &cValues, nullptr, nullptr,
                          nullptr, nullptr) != ERROR_SUCCESS ||
         cValues != 0;
}

}  // namespace

void RemoveAbandonedJobs(const std::u16string& printer) {
  const DWORD self = GetCurrentProcessId();
  {
    std::lock_guard<std::mutex> lock(g_sweptLock);
    if (!g_swept.emplace(self, plat::PlatformRoot::Generation(), printer).second) return;
  }
  AsSpooler spooler;
  const bool fKeepsPrinted = KeepsPrintedJobs(printer);
  for (const std::u16string& job : SubkeysOf(KeyOf(printer) + u"\\Jobs")) {
    DWORD jobId = 0;
    HKEY key = nullptr;
    if (!JobIdOfKey(job, jobId) ||
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobKeyPath(printer, jobId).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      continue;
    if (!HasValues(key)) {
      // A key without values while no job is being made: its maker was
      // killed between making it and writing its values.
      RegCloseKey(key);
      const JobsBeingMade kNoneMade;
      // Passed by a stopped maker: the key may be its own, still being made.
      if (!kNoneMade.Held()) continue;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobKeyPath(printer, jobId).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        continue;
      const bool kfHalfMade = !HasValues(key);
      RegCloseKey(key);
      if (kfHalfMade) RemoveJob(printer, jobId);
      continue;
    }
    const bool fComplete = ReadDword(key, u"Completed", 0) != 0;
    const bool fPaused = ReadDword(key, u"Paused", 0) != 0;
    const bool fDelivered = ReadText(key, u"PortOutput").has_value();
    const DWORD writer = ReadDword(key, u"WriterPid", 0);
    std::vector<BYTE> started;
    const bool fStarted = ReadRaw(key, u"WriterStart", &started) && started.size() == 8;
    const std::u16string part = ReadText(key, u"PartFile").value_or(u"");
    RegCloseKey(key);
    // A complete job stays (held, kept once printed, or waiting on a port
    // that is no file), unless it was delivered into its file on a printer
    // that keeps no printed job: its writer was killed before it took the
    // job out of the queue. A job without its writer's record was written
    // before writers were recorded: nothing tells that it was abandoned.
    if ((fComplete && (fPaused || !fDelivered || fKeepsPrinted)) || writer == 0 || !fStarted) continue;
    uint64_t start = 0;
    for (size_t i = 0; i < started.size(); ++i) start |= uint64_t(started[i]) << (8 * i);
    if (ProcessStartOf(writer) == start && start != 0) continue;
    // Only a part of the writer's own naming, beside the job's file.
    const std::string mark = ".part-" + std::to_string(writer) + "-";
    if (part.find(std::u16string(mark.begin(), mark.end())) != std::u16string::npos) DeleteFileW(part.c_str());
    RemoveJob(printer, jobId);
  }
  RemoveUnnamedSpoolFiles();
}

void DeleteJobData(DWORD jobId) {
  AsSpooler self;
  const std::u16string file = SpoolFileOf(jobId);
  // Its descriptor first: a kill between the two leaves a file that the
  // spool folder's own entries guard, and a sweep removes, where the other
  // order would leave a descriptor of no file for good.
  plat::PlatformSecurity::ObjectDeleted(plat::PlatformSecurity::FileObjectName(file.c_str()));
  DeleteFileW(file.c_str());
}

LONG RemoveJob(const std::u16string& printer, DWORD jobId) {
  DeleteJobData(jobId);
  return RegDeleteTreeW(HKEY_LOCAL_MACHINE, JobKeyPath(printer, jobId).c_str());
}

// A closed handle's document ends with it.
void ForgetJobData(HANDLE hPrinter) {
  std::lock_guard<std::mutex> lock(g_documentsLock);
  auto it = g_documents.find(hPrinter);
  if (it == g_documents.end()) return;
  CloseSpoolFile(it->second);
  g_documents.erase(it);
}

}  // namespace platspool

BOOL StartPagePrinter(HANDLE hPrinter) {
  std::lock_guard<std::mutex> lock(g_documentsLock);
  auto it = g_documents.find(hPrinter);
  if (it == g_documents.end()) {
    SetLastError(NameOf(hPrinter, nullptr) ? ERROR_SPL_NO_STARTDOC : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The page before was asked at its end; the first page asks here.
  if (!it->second.pageEnded && JobWent(it->second)) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return FALSE;
  }
  ++it->second.pages;
  it->second.inPage = true;
  return TRUE;
}

BOOL EndPagePrinter(HANDLE hPrinter) {
  std::lock_guard<std::mutex> lock(g_documentsLock);
  auto it = g_documents.find(hPrinter);
  if (it == g_documents.end()) {
    SetLastError(NameOf(hPrinter, nullptr) ? ERROR_SPL_NO_STARTDOC : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (JobWent(it->second)) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return FALSE;
  }
  it->second.inPage = false;
  it->second.pageEnded = true;
  return TRUE;
}

BOOL WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  if (pcWritten != nullptr) *pcWritten = 0;
  if (pBuf == nullptr && cbBuf != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_documentsLock);
  auto it = g_documents.find(hPrinter);
  if (it == g_documents.end()) {
    SetLastError(NameOf(hPrinter, nullptr) ? ERROR_SPL_NO_STARTDOC : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  OpenDocument& document = it->second;
  if (cbBuf == 0) return TRUE;
  if (document.file == INVALID_HANDLE_VALUE) {
    AsSpooler self;
    // Appended to the file the document's start made; never one made here.
    document.file = OpenSpoolFile(document.jobId, FILE_APPEND_DATA, 0);
    if (document.file == INVALID_HANDLE_VALUE) return FALSE;
    WatchSpoolFile(document);
  }
  if (document.heldError != ERROR_SUCCESS) {
    SetLastError(document.heldError);
    return FALSE;
  }
  if (document.held.size() + cbBuf <= kcbHeldWrites) {
    if (document.held.capacity() < kcbHeldWrites) document.held.reserve(kcbHeldWrites);
    const BYTE* const kpb = static_cast<const BYTE*>(pBuf);
    document.held.insert(document.held.end(), kpb, kpb + cbBuf);
    document.size += cbBuf;
    if (pcWritten != nullptr) *pcWritten = cbBuf;
    return TRUE;
  }
  // What is held reaches the file: a job that went takes no more.
  if (JobWent(document)) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return FALSE;
  }
  if (!WriteHeld(document, false)) {
    SetLastError(document.heldError);
    return FALSE;
  }
  if (document.held.size() + cbBuf <= kcbHeldWrites) {
    const BYTE* const kpb = static_cast<const BYTE*>(pBuf);
    document.held.insert(document.held.end(), kpb, kpb + cbBuf);
    document.size += cbBuf;
    if (pcWritten != nullptr) *pcWritten = cbBuf;
    return TRUE;
  }
  if (!WriteHeld(document)) {
    SetLastError(document.heldError);
    return FALSE;
  }
  DWORD written = 0;
  const BOOL ok = WriteFile(document.file, pBuf, cbBuf, &written, nullptr);
  const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  document.size += written;
  if (pcWritten != nullptr) *pcWritten = written;
  if (!ok) SetLastError(error);
  return ok && written == cbBuf;
}

BOOL EndDocPrinter(HANDLE hPrinter) {
  OpenDocument document;
  bool fWritten = true;
  DWORD writeError = ERROR_SUCCESS;
  {
    std::lock_guard<std::mutex> lock(g_documentsLock);
    auto it = g_documents.find(hPrinter);
    if (it == g_documents.end()) {
      SetLastError(NameOf(hPrinter, nullptr) ? ERROR_SPL_NO_STARTDOC : ERROR_INVALID_HANDLE);
      return FALSE;
    }
    fWritten = CloseSpoolFile(it->second);
    writeError = it->second.heldError;
    document = it->second;
    g_documents.erase(it);
  }
  const plat::Identity caller = plat::Identity::Current();
  AsSpooler self;
  HKEY key = nullptr;
  bool fPaused = false;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobKeyPath(document.printer, document.jobId).c_str(), 0,
                    KEY_READ | KEY_WRITE, &key) == ERROR_SUCCESS) {
    RegSetValueExW(key, u"TotalPages", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&document.pages), sizeof(DWORD));
    RegSetValueExW(key, u"Size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&document.size), sizeof(DWORD));
    fPaused = ReadDword(key, u"Paused", 0) != 0;
    // A held job is complete once spooled, and waits to be resumed; any
    // other only once it is delivered whole.
    if (fPaused && fWritten) SetDword(key, u"Completed", 1);
    RegCloseKey(key);
  } else {
    // The job went (deleted) while it was written: nothing is printed.
    SetLastError(ERROR_PRINT_CANCELLED);
    return FALSE;
  }
  if (!fWritten) {
    // Bytes a write accepted never reached the file: the job can never
    // print whole, and goes.
    RemoveJob(document.printer, document.jobId);
    SetLastError(writeError);
    return FALSE;
  }
  return fPaused || DeliverJob(document.printer, document.jobId, caller);
}

BOOL AbortPrinter(HANDLE hPrinter) {
  OpenDocument document;
  {
    std::lock_guard<std::mutex> lock(g_documentsLock);
    auto it = g_documents.find(hPrinter);
    if (it == g_documents.end()) {
      SetLastError(NameOf(hPrinter, nullptr) ? ERROR_SPL_NO_STARTDOC : ERROR_INVALID_HANDLE);
      return FALSE;
    }
    it->second.held.clear();  // the job's data goes with it
    CloseSpoolFile(it->second);
    document = it->second;
    g_documents.erase(it);
  }
  RemoveJob(document.printer, document.jobId);
  return TRUE;
}

namespace {

// "C:\...", "\\server\share\..." or a rooted path: a port that is a file.
bool IsPathPort(const std::u16string& krPort) {
  if (krPort.size() >= 3 && krPort[1] == u':' && (krPort[2] == u'\\' || krPort[2] == u'/')) return true;
  return krPort.rfind(u"\\\\", 0) == 0;
}

// The file a job goes to: the document's output file (print to file)
// whatever the port, else a port that is a path; empty for neither.
std::u16string OutputTarget(const std::u16string& krOutputFile, const std::u16string& krPort) {
  if (!krOutputFile.empty()) return krOutputFile;
  return IsPathPort(krPort) ? krPort : std::u16string();
}

std::u16string PortOf(const std::u16string& printer) {
  AsSpooler self;
  HKEY printerKey = nullptr;
  std::u16string port;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(printer).c_str(), 0, KEY_READ, &printerKey) == ERROR_SUCCESS) {
    port = ReadText(printerKey, u"Port").value_or(u"");
    RegCloseKey(printerKey);
  }
  return port;
}

// The job's spool file block by block, once it is open (fnOpened first,
// which may end the read); a document of this process still being written
// gives what its writes accepted too. False when the file cannot be read
// or a step refuses.
bool ReadJobBlocks(DWORD jobId, const std::function<bool()>& kfnOpened,
                   const std::function<bool(const BYTE*, DWORD)>& kfnBlock) {
  {
    std::lock_guard<std::mutex> lock(g_documentsLock);
    for (auto& entry : g_documents)
      if (entry.second.jobId == jobId) WriteHeld(entry.second);
  }
  // The spooler opens its file; the steps run as the caller.
  HANDLE hFile = INVALID_HANDLE_VALUE;
  {
    AsSpooler self;
    hFile = OpenSpoolFile(jobId, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  }
  if (hFile == INVALID_HANDLE_VALUE) return false;
  bool ok = kfnOpened();
  BYTE buffer[65536];
  DWORD read = 0;
  while (ok && (ok = ReadFile(hFile, buffer, sizeof(buffer), &read, nullptr)) && read != 0) ok = kfnBlock(buffer, read);
  CloseHandle(hFile);
  return ok;
}

// What the job's file would be opened as when it is written straight: a
// device, a pipe or a link is written through, never replaced by a file.
bool IsStraightTarget(const std::u16string& krTarget) {
  struct stat st {};
  const std::string host = plat::ResolveHostPath(krTarget.c_str(), st);
  return !host.empty() && st.st_mode != 0 && !S_ISREG(st.st_mode);
}

// Whether the job's file, written straight, is a regular file or the null
// device: what another account's delivery writes without waiting on a
// reader (a pipe's or a terminal's would hold the delivering process).
bool NeverWaits(const std::u16string& krTarget) {
  struct stat st {};
  const std::string host = plat::ResolveHostPath(krTarget.c_str(), st);
  return !host.empty() && (S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3)));
}

// The descriptor of a job's file a delivery makes: its owner's, as the
// spool file is (the job's text, a PIN, an account code), whatever the
// folder passes on; its owner, administrators and the system only.
plat::ObjectSecurity PortFileSecurity(const plat::Identity& owner) {
  plat::ObjectSecurity security;
  security.dacl = {{0, 0, GENERIC_ALL, u"S-1-5-18"}, {0, 0, GENERIC_ALL, u"S-1-5-32-544"},
                   {0, 0, GENERIC_ALL, owner.Sid()}};
  return security;
}

// A part beside the target, made new: a name already there (another
// writer's part, or a link laid there) is never written through. The
// part's name goes into the job's key first, so that the job's clean-up
// finds a part its killed writer left. The part is its owner's before a
// byte of the job is in it: it is made with that descriptor. rfFolderRefused:
// the folder refused the part (the file may then be written in its place),
// not the descriptor's store (which fails the delivery).
HANDLE OpenNewPart(HKEY jobKey, const std::u16string& krTarget, std::u16string& rPart, bool& rfFolderRefused) {
  rfFolderRefused = false;
  const std::string pid = std::to_string(GetCurrentProcessId());
  const plat::ObjectSecurity kSecurity = PortFileSecurity(plat::Identity::Current());
  for (int i = 0; i < 100; ++i) {
    const std::string suffix = ".part-" + pid + "-" + std::to_string(i);
    rPart = krTarget + std::u16string(suffix.begin(), suffix.end());
    {
      AsSpooler self;
      SetText(jobKey, u"PartFile", rPart);
    }
    const HANDLE hFile =
        plat::CreateFileWithDescriptor(rPart.c_str(), GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, kSecurity);
    if (hFile != INVALID_HANDLE_VALUE) return hFile;
    const DWORD kdwError = GetLastError();
    if (kdwError == ERROR_FILE_EXISTS) continue;
    if (kdwError == ERROR_ACCESS_DENIED) {
      // Both refuse as access denied: told apart by a part made bare, which
      // only the folder refuses (asked on this failing road alone).
      const HANDLE hBare =
          CreateFileW(rPart.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      rfFolderRefused = hBare == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
      if (hBare != INVALID_HANDLE_VALUE) {
        CloseHandle(hBare);
        DeleteFileW(rPart.c_str());
      }
    }
    SetLastError(kdwError);
    return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

// Copies the spool file to the job's file a block at a time (a job of any
// length takes no more memory than a block). A file is written into a part
// beside it, flushed and renamed over it once whole: a job that fails or is
// killed on the way leaves the older file as it was. A device (or a file
// the owner may write in a folder it may not add to) is written straight.
bool CopySpoolFile(HKEY jobKey, DWORD jobId, const std::u16string& krTarget, bool fOwnersDelivery) {
  HANDLE hFile = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_SUCCESS;
  std::u16string part;
  std::string partHost;  // the part's host path, once it is made
  bool fStraight = IsStraightTarget(krTarget);
  const bool copied = ReadJobBlocks(
      jobId,
      [&] {
        if (!fStraight) {
          // The rename over the job's file takes the part's descriptor along.
          bool fFolderRefused = false;
          hFile = OpenNewPart(jobKey, krTarget, part, fFolderRefused);
          error = hFile == INVALID_HANDLE_VALUE ? GetLastError() : DWORD(ERROR_SUCCESS);
          // Its host path once: the part's name stands for it until it is renamed.
          if (hFile != INVALID_HANDLE_VALUE) {
            partHost = plat::ResolveHostPath(part.c_str());
            plat::NotePartFileMade(partHost);
          }
          if (hFile == INVALID_HANDLE_VALUE && !fFolderRefused) return false;
          // A file the owner may write in a folder it may not add to is written in its place.
          if (fFolderRefused && GetFileAttributesW(krTarget.c_str()) != INVALID_FILE_ATTRIBUTES) {
            fStraight = true;
            part.clear();
          }
        }
        // Only the owner's own delivery writes to a device or a pipe that
        // may wait for a reader: another account (an administrator
        // resuming a held job) would wait with it.
        if (fStraight && !fOwnersDelivery && !NeverWaits(krTarget)) {
          error = ERROR_ACCESS_DENIED;
          return false;
        }
        if (fStraight) {
          hFile = CreateFileW(krTarget.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
          error = hFile == INVALID_HANDLE_VALUE ? GetLastError() : DWORD(ERROR_SUCCESS);
        }
        return hFile != INVALID_HANDLE_VALUE;
      },
      [&](const BYTE* kpb, DWORD cb) {
        DWORD written = 0;
        if (WriteFile(hFile, kpb, cb, &written, nullptr) && written == cb) return true;
        error = GetLastError();
        return false;
      });
  if (!copied && hFile == INVALID_HANDLE_VALUE && error == ERROR_SUCCESS) error = GetLastError();
  bool ok = copied && hFile != INVALID_HANDLE_VALUE;
  if (hFile != INVALID_HANDLE_VALUE) {
    // A full disk may show only as the data reach it.
    if (ok && !fStraight && !FlushFileBuffers(hFile)) {
      error = GetLastError();
      ok = false;
    }
    CloseHandle(hFile);
  }
  if (ok && !fStraight) {
    // The file keeps who may read it: the part takes the older file's mode.
    struct stat older {};
    if (!plat::ResolveHostPath(krTarget.c_str(), older).empty() && S_ISREG(older.st_mode)) {
      std::error_code ec;
      std::filesystem::permissions(partHost, std::filesystem::perms(older.st_mode & 07777), ec);
    }
    seam::BeforeJobRename(part.c_str());
    if (!MoveFileExW(part.c_str(), krTarget.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      error = GetLastError();
      ok = false;
    }
  }
  if (!part.empty()) {
    if (!ok) DeleteFileW(part.c_str());
    if (!partHost.empty()) plat::NotePartFileGone(partHost);
    AsSpooler self;
    RegDeleteValueW(jobKey, u"PartFile");
  }
  if (!ok && fStraight && hFile != INVALID_HANDLE_VALUE) {
    // A file written in its place keeps no part of the job; a device that
    // refused the bytes (or any other that is no file) stays as it was.
    std::error_code ec;
    if (std::filesystem::is_regular_file(plat::ResolveHostPath(krTarget.c_str()), ec)) DeleteFileW(krTarget.c_str());
  }
  if (!ok) SetLastError(error != ERROR_SUCCESS ? error : DWORD(ERROR_DISK_FULL));
  return ok;
}

}  // namespace

namespace platspool {

bool MayWriteJobOutput(const std::u16string& printer, const std::u16string& krOutputFile,
                       const plat::Identity& krCaller) {
  const std::u16string target = OutputTarget(krOutputFile, PortOf(printer));
  if (target.empty()) return true;
  plat::Identity::ThreadScope asCaller(krCaller);
  const std::string host = plat::ResolveHostPath(target.c_str());
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (plat::PlatformSecurity::CheckFileOpen(host, GENERIC_WRITE, true)) return true;
  // Another's file of the job's name (the last job on the port, its
  // owner's alone) is replaced where the caller may add a file and remove
  // that one: its delivery renames a part of its own over it.
  struct stat st {};
  const std::string kExisting = plat::ResolveHostPath(target.c_str(), st);
  if (kExisting.empty() || !S_ISREG(st.st_mode) || !plat::PlatformSecurity::CheckFileCreate(host, false) ||
      !plat::PlatformSecurity::CheckFileDelete(host)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

bool DeliverJob(const std::u16string& printer, DWORD jobId, const plat::Identity& krDeliverer) {
  const std::u16string port = PortOf(printer);
  AsSpooler self;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobKeyPath(printer, jobId).c_str(), 0, KEY_READ | KEY_WRITE, &key) !=
      ERROR_SUCCESS)
    return true;
  const std::u16string target = OutputTarget(ReadText(key, u"OutputFile").value_or(u""), port);
  bool ok = true;
  if (!target.empty()) {
    // The file is written as the job's owner, as the platform's spooler
    // writes it: never with the spooler's own rights.
    const plat::Identity owner =
        plat::Identity(ReadText(key, u"Owner").value_or(u""), ReadText(key, u"OwnerSid").value_or(u""),
                       ReadDword(key, u"OwnerAdministrator", 0) != 0)
            .AtIntegrityLevel(ReadDword(key, u"OwnerIntegrity", 0x2000));
    {
      plat::Identity::ThreadScope asOwner(owner);
      ok = CopySpoolFile(key, jobId, target, krDeliverer.Sid() == owner.Sid());
    }
    const DWORD error = GetLastError();
    if (ok) {
      // Kept here too: on a full disk the job's entry may not take the value.
      std::lock_guard<std::mutex> lock(g_deliveredLock);
      g_delivered[jobId] = {printer, target, plat::PlatformRoot::Generation()};
      while (g_delivered.size() > kMostDelivered) g_delivered.erase(g_delivered.begin());
    }
    SetLastError(error);
  }
  if (!ok) {
    RegCloseKey(key);
    return false;
  }
  if (!target.empty()) seam::AfterJobStep("renamed");
  // A printed job leaves the queue, unless the printer keeps printed jobs:
  // its spool file (and the file's descriptor) first, then its key. A kill
  // on the way leaves a job not marked complete whose writer is gone, which
  // the next sweep removes whole.
  if (!target.empty() && !KeepsPrintedJobs(printer)) {
    RegCloseKey(key);
    DeleteJobData(jobId);
    seam::AfterJobStep("spool file removed");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, JobKeyPath(printer, jobId).c_str());
    return true;
  }
  if (!target.empty()) SetText(key, u"PortOutput", target);
  SetDword(key, u"Completed", 1);
  RegCloseKey(key);
  return true;
}

}  // namespace platspool

namespace plat {

BOOL ReadJobData(DWORD dwJobId, std::vector<BYTE>* pData) {
  if (pData == nullptr) return FALSE;
  pData->clear();
  // The job's bytes are its owner's: the check of GetJobW.
  {
    const plat::Identity caller = plat::Identity::Current();
    AsSpooler self;
    HKEY key = nullptr;
    if (!OpenJobKeyById(dwJobId, caller, KEY_READ, key)) return FALSE;
    RegCloseKey(key);
  }
  return ReadJobBlocks(
      dwJobId, [] { return true; },
      [pData](const BYTE* kpb, DWORD cb) {
        pData->insert(pData->end(), kpb, kpb + cb);
        return true;
      });
}

namespace {

// The file a job this process delivered went to: for a job gone from the
// queue since, or whose entry could not take it (its disk full).
bool DeliveredFile(const std::u16string& printer, DWORD jobId, std::u16string* pPath) {
  std::lock_guard<std::mutex> lock(g_deliveredLock);
  const auto it = g_delivered.find(jobId);
  if (it == g_delivered.end() || it->second.printer != printer ||
      it->second.rootGeneration != plat::PlatformRoot::Generation())
    return false;
  *pPath = it->second.target;
  return true;
}

}  // namespace

BOOL GetJobPortOutput(HANDLE hPrinter, DWORD dwJobId, std::u16string* pPath) {
  std::u16string printer;
  if (pPath == nullptr || !NameOf(hPrinter, &printer)) {
    SetLastError(pPath == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  AsSpooler self;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobKeyPath(printer, dwJobId).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    if (DeliveredFile(printer, dwJobId, pPath)) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::optional<std::u16string> output = ReadText(key, u"PortOutput");
  RegCloseKey(key);
  if (!output) return DeliveredFile(printer, dwJobId, pPath) ? TRUE : FALSE;
  *pPath = *output;
  return TRUE;
}

}  // namespace plat
