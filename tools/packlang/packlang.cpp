// Build-time tool: turns the per-language string tables into text libraries
// and the language packages.
//
//   packlang <tables> <language-data> <packages> [<major.minor.build.revision>]
//
// <tables> holds one folder per language code with its "strings.tsv". Each
// table is checked with the platform's reader (a bad table fails the build),
// then written as "<language-data>/V5.0/<code>/<name>.dll" for every library
// name, and packed into "<packages>/<name>.cab" under "V5.0\<code>\<name>.dll"
// with the platform's cabinet writer. Each library gets a version block
// whose translation is its language (the driver reports its language from
// it), packed beside it. A language's library is whole: a text its table
// does not yet translate is the English table's ("en-us"), appended to it,
// since the loader gives a text missing from a library as empty.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Fci.h"
#include "PlatformNls.h"
#include "PlatformVersionInfo.h"
#include "ResourceTable.h"
#include "ProgramArgs.h"

namespace fs = std::filesystem;

namespace {

// Merges, checks and packs string tables, language by language and then library by library. The
// main function reads each table, fills its gaps from the English one, and writes the same bytes
// under each of these names with a version block beside them. It collects the written files in one
// Entry list per name, and WriteCabinet turns each list into a cabinet. The small functions below
// are the callbacks through which the cabinet writer (FCI) allocates memory and reaches files;
// they report errors through its err pointer. The cabinets are begun only after every language has
// passed.
const char* const kLibraryNames[] = {"textpack", "ftextpack", "dtextpack", "stextpack"};

// Translates the C runtime's _O_ flags, which FCI passes, into the host's own, as their values
// need not agree. Flags not tested here are dropped.
int OpenFlags(int oflag) {
  int flags = O_CLOEXEC;
  if ((oflag & _O_RDWR) != 0) {
    flags |= O_RDWR;
  } else if ((oflag & _O_WRONLY) != 0) {
    flags |= O_WRONLY;
  } else {
    // Read-only has the value 0 and so no bit to test for; it is what remains when neither of the
    // others is set.
    flags |= O_RDONLY;
  }
  if ((oflag & _O_CREAT) != 0) flags |= O_CREAT;
  if ((oflag & _O_TRUNC) != 0) flags |= O_TRUNC;
  if ((oflag & _O_EXCL) != 0) flags |= O_EXCL;
  return flags;
}

void* Alloc(ULONG cb) { return std::malloc(cb); }
void Free(void* p) { std::free(p); }
// The permission argument of FCI is ignored and new files get 0644. On failure the result is -1
// and *err holds errno.
INT_PTR Open(LPSTR name, int oflag, int, int* err, void*) {
  const int fd = ::open(name, OpenFlags(oflag), 0644);
  if (fd < 0) *err = errno;
  return fd;
}
// A failure's -1 becomes the largest UINT, which is the value FCI takes as a read error. The same
// holds for Write.
UINT Read(INT_PTR hf, void* p, UINT cb, int* err, void*) {
  const ssize_t n = ::read(static_cast<int>(hf), p, cb);
  if (n < 0) *err = errno;
  return static_cast<UINT>(n);
}
UINT Write(INT_PTR hf, void* p, UINT cb, int* err, void*) {
  const ssize_t n = ::write(static_cast<int>(hf), p, cb);
  if (n < 0) *err = errno;
  return static_cast<UINT>(n);
}
int Close(INT_PTR hf, int* err, void*) {
  const int r = ::close(static_cast<int>(hf));
  if (r != 0) *err = errno;
  return r;
}
// The origin is passed on unchanged, as SEEK_SET, SEEK_CUR and SEEK_END are 0, 1 and 2 on both
// sides.
LONG Seek(INT_PTR hf, LONG dist, int seektype, int* err, void*) {
  const off_t r = ::lseek(static_cast<int>(hf), dist, seektype);
  if (r < 0) *err = errno;
  return static_cast<LONG>(r);
}
int Delete(LPSTR name, int* err, void*) {
  const int r = ::unlink(name);
  if (r != 0) *err = errno;
  return r;
}
// Raised for each name and never reset, so names stay distinct over all the cabinets of a run; the
// process id keeps parallel runs apart.
int g_tempCounter = 0;
// Set by WriteCabinet for GetTemp, which gets no other word of the folder.
std::string g_tempFolder;
BOOL GetTemp(char* name, int cb, void*) {
  const std::string path = g_tempFolder + "/packlang-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++g_tempCounter) + ".tmp";
  // cb counts the terminator as well: with cb 256 a path of 255 characters fits and one of 256
  // does not.
  if (static_cast<int>(path.size()) >= cb) return FALSE;
  std::memcpy(name, path.c_str(), path.size() + 1);
  return TRUE;
}
int Placed(PCCAB, LPSTR, LONG, BOOL, void*) { return 0; }
// FALSE refuses a further cabinet, so a package that would need to be split fails instead.
BOOL NextCabinet(PCCAB, ULONG, void*) { return FALSE; }
// Zero lets FCI go on; -1 would abort it.
LONG Status(UINT, ULONG, ULONG, void*) { return 0; }
// Opens a source file for FCI and gives its stamps and attributes; FCI reads and closes the
// descriptor through Read and Close.
INT_PTR GetOpenInfo(LPSTR name, USHORT* date, USHORT* time, USHORT* attribs, int* err, void*) {
  // Fixed stamps keep the packages the same from build to build.
  *date = static_cast<USHORT>(((2024 - 1980) << 9) | (1 << 5) | 1);
  *time = 0;
  *attribs = _A_ARCH;
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) *err = errno;
  return fd;
}

// False only when the file cannot be opened; an empty file gives an empty vector and true.
bool ReadAll(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

struct Entry {
  std::string source;  // host path
  std::string stored;  // name in the cabinet
};

bool WriteCabinet(const fs::path& cabinet, const std::vector<Entry>& entries) {
  ERF erf{};
  CCAB ccab{};
  // The size limits for the cabinet and its folders are set so high that everything is meant to
  // land in one cabinet.
  ccab.cb = 0x7FFFFFFF;
  ccab.cbFolderThresh = 0x7FFFFFFF;
  ccab.setID = 0x4F52;
  // FCI joins path and name as they are, so the path must end in a separator.
  const std::string folder = cabinet.parent_path().string() + "/";
  const std::string name = cabinet.filename().string();
  // The >= keeps room for the terminator that each memcpy below copies too.
  if (folder.size() >= sizeof(ccab.szCabPath) || name.size() >= sizeof(ccab.szCab)) return false;
  std::memcpy(ccab.szCabPath, folder.c_str(), folder.size() + 1);
  std::memcpy(ccab.szCab, name.c_str(), name.size() + 1);
  // Must be set before FCICreate, which may already ask GetTemp for names.
  g_tempFolder = cabinet.parent_path().string();
  HFCI hfci =
      FCICreate(&erf, Placed, Alloc, Free, Open, Read, Write, Close, Seek, Delete, GetTemp, &ccab, nullptr);
  if (hfci == nullptr) return false;
  bool ok = true;
  for (const Entry& e : entries) {
    // FCI takes non-const char pointers, so it gets copies and the entries stay untouched.
    std::string source = e.source;
    std::string stored = e.stored;
    if (!FCIAddFile(hfci, source.data(), stored.data(), FALSE, NextCabinet, Status, GetOpenInfo,
                    tcompTYPE_MSZIP)) {
      // Leaves the loop rather than the function, so that FCIDestroy still runs.
      ok = false;
      break;
    }
  }
  // The flush completes the cabinet on disk; it is skipped after a failed add.
  if (ok) ok = FCIFlushCabinet(hfci, FALSE, NextCabinet, Status) != FALSE;
  // Needed on success and failure alike to release the context. The error record is a local of
  // this function, so it can still be read afterwards.
  FCIDestroy(hfci);
  if (!ok) std::fprintf(stderr, "packlang: cabinet %s failed (error %d)\n", cabinet.c_str(), erf.erfOper);
  return ok;
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"packlang", "turns the per-language string tables into text libraries and language packages (a build step)",
                                       "TABLES LANGUAGE-DATA PACKAGES [MAJOR.MINOR.BUILD.REVISION]", nullptr,
                                       "build/bin/packlang utilities/textresources/data build/lang build/packages"};

// The string id of a table's text row ("S<TAB>id<TAB>text"), or empty.
std::string RowId(const std::string& krstrLine) {
  // For "S<TAB>100<TAB>OK" the search from position 2 finds the tab at 5 and the id is "100". A
  // row with no second tab, or with nothing between the tabs, gives an empty id and so counts as
  // no text row.
  if (krstrLine.size() < 3 || krstrLine[0] != 'S' || krstrLine[1] != '\t') return {};
  const size_t kiTab = krstrLine.find('\t', 2);
  return kiTab == std::string::npos ? std::string() : krstrLine.substr(2, kiTab - 2);
}

// The table's bytes with the English rows of the ids it lacks appended.
std::vector<uint8_t> WithEnglishFor(const std::vector<uint8_t>& krvTable, const std::vector<uint8_t>& krvEnglish) {
  std::vector<std::string> vIds;
  const std::string kstrTable(krvTable.begin(), krvTable.end());
  for (size_t i = 0; i < kstrTable.size();) {
    // Without a final newline find gives npos, and the minimum turns that into the end of the
    // text. The step to kiEnd + 1 then passes the end and stops the loop.
    const size_t kiEnd = std::min(kstrTable.find('\n', i), kstrTable.size());
    if (std::string strId = RowId(kstrTable.substr(i, kiEnd - i)); !strId.empty()) vIds.push_back(std::move(strId));
    i = kiEnd + 1;
  }
  // binary_search below needs sorted ids. They are compared as text, so "07" and "7" are different
  // ids.
  std::sort(vIds.begin(), vIds.end());
  std::vector<uint8_t> v = krvTable;
  // Without this newline the first appended row would run on from the table's last one.
  if (!v.empty() && v.back() != '\n') v.push_back('\n');
  const std::string kstrEnglish(krvEnglish.begin(), krvEnglish.end());
  bool fNoted = false;
  for (size_t i = 0; i < kstrEnglish.size();) {
    const size_t kiEnd = std::min(kstrEnglish.find('\n', i), kstrEnglish.size());
    const std::string kstrLine = kstrEnglish.substr(i, kiEnd - i);
    i = kiEnd + 1;
    const std::string kstrId = RowId(kstrLine);
    // Rows without an id, such as comments, are not copied from the English table, nor are ids
    // that the language already has.
    if (kstrId.empty() || std::binary_search(vIds.begin(), vIds.end(), kstrId)) continue;
    // The note is written once, before the first missing text, so a complete table gets none.
    if (!fNoted) {
      const std::string kstrNote = "# Not yet translated: the English texts.\n";
      v.insert(v.end(), kstrNote.begin(), kstrNote.end());
      fNoted = true;
    }
    v.insert(v.end(), kstrLine.begin(), kstrLine.end());
    v.push_back('\n');
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("packlang");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 4 && argc != 5) return progargs::WrongUsage(kUsage, "three folders and an optional version");
  // Stays 0 in the version block when no version is given.
  ULONG64 ullVersion = 0;
  if (argc == 5 && !plat::ParseFileVersionText(argv[4], ullVersion)) {
    std::fprintf(stderr, "packlang: %s is not a version of four parts from 0 to 65535\n", argv[4]);
    return 2;
  }
  const fs::path tables = argv[1];
  const fs::path languageData = fs::path(argv[2]) / "V5.0";
  const fs::path packages = argv[3];
  std::vector<std::string> codes;
  for (const auto& d : fs::directory_iterator(tables)) {
    if (d.is_directory() && fs::exists(d.path() / "strings.tsv"))
      codes.push_back(d.path().filename().string());
  }
  // A directory is listed in no fixed order; sorting keeps the order of files in the cabinets the
  // same from build to build.
  std::sort(codes.begin(), codes.end());
  if (codes.empty()) {
    std::fprintf(stderr, "packlang: no tables in %s\n", tables.c_str());
    return 1;
  }
  // With an error code the call does not throw. A folder that could not be made shows up when a
  // file in it cannot be written.
  std::error_code ec;
  fs::create_directories(packages, ec);
  // Indexed like kLibraryNames.
  std::vector<std::vector<Entry>> perLibrary(std::size(kLibraryNames));
  std::vector<uint8_t> english;
  // An English table is optional: without one the vector stays empty and no language is filled up.
  // One that exists but cannot be read ends the run.
  if (fs::exists(tables / "en-us" / "strings.tsv") && !ReadAll(tables / "en-us" / "strings.tsv", english)) {
    std::fprintf(stderr, "%s: cannot be read\n", (tables / "en-us" / "strings.tsv").c_str());
    return 1;
  }
  for (const std::string& code : codes) {
    std::vector<uint8_t> bytes;
    const fs::path source = tables / code / "strings.tsv";
    std::string error;
    plat::ResourceTable table;
    // The table is parsed alone first, so that an error message speaks of the language's own rows.
    // An unreadable file never reaches Parse, and its empty error text picks the other message.
    if (!ReadAll(source, bytes) || !table.Parse(bytes.data(), bytes.size(), &error)) {
      std::fprintf(stderr, "%s: %s\n", source.c_str(), error.empty() ? "cannot be read" : error.c_str());
      return 1;
    }
    if (code != "en-us" && !english.empty()) {
      bytes = WithEnglishFor(bytes, english);
      // The merged bytes are what gets written, so they are checked again as a whole.
      if (plat::ResourceTable whole; !whole.Parse(bytes.data(), bytes.size(), &error)) {
        std::fprintf(stderr, "%s with the English texts: %s\n", source.c_str(), error.c_str());
        return 1;
      }
    }
    // Widens character by character, which is right for plain ASCII codes such as "en-us".
    const std::u16string name16(code.begin(), code.end());
    const LCID lcid = LocaleNameToLCID(reinterpret_cast<LPCWSTR>(name16.c_str()), 0);
    if (lcid == 0) {
      std::fprintf(stderr, "packlang: %s names no locale\n", code.c_str());
      return 1;
    }
    // The low 16 bits of a locale id are its language id, 0x0409 for "en-us"; the bits above hold
    // the sort order. 1200 is the code page number of UTF-16.
    const std::vector<uint8_t> vVersionBlock = plat::BuildVersionInfoBlock(
        ullVersion, static_cast<WORD>(lcid & 0xFFFF), 1200, {{u"FileDescription", u"Ordan driver texts"}});
    const fs::path folder = languageData / code;
    fs::create_directories(folder, ec);
    for (size_t i = 0; i < std::size(kLibraryNames); ++i) {
      const fs::path library = folder / (std::string(kLibraryNames[i]) + ".dll");
      if (!WriteAll(library, bytes)) {
        std::fprintf(stderr, "packlang: cannot write %s\n", library.c_str());
        return 1;
      }
      if (!plat::WriteVersionResourceForHostFile(library.string(), vVersionBlock)) {
        std::fprintf(stderr, "packlang: cannot write the version of %s\n", library.c_str());
        return 1;
      }
      // The first path is where the host finds the file, the second its name inside the cabinet,
      // with backslashes. The version file follows its library directly.
      perLibrary[i].push_back({library.string(), "V5.0\\" + code + "\\" + kLibraryNames[i] + ".dll"});
      perLibrary[i].push_back(
          {library.string() + ".rsrc", "V5.0\\" + code + "\\" + kLibraryNames[i] + ".dll.rsrc"});
    }
  }
  // A bad table has ended the run before this point, so it leaves earlier cabinets as they were,
  // though some loose libraries may already be new.
  for (size_t i = 0; i < std::size(kLibraryNames); ++i) {
    if (!WriteCabinet(packages / (std::string(kLibraryNames[i]) + ".cab"), perLibrary[i])) return 1;
  }
  return 0;
}
