/*
 * Puts on disk what the text resource tests load and reads back what the loader reported. Table
 * makes the content of a string table, and TempFolder stores it under a folder that lives as long
 * as its object. WriteCabinet hands the cabinet library (FCI) a set of small callbacks that turn
 * its memory and file requests into C and POSIX calls. CheckReports searches the message record
 * shared through the debug message manager.
 */
#include "TextResourceTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "DebugMessageManager.h"
#include "Fci.h"
#include "OrdanUtilities.h"
#include "PlatformPath.h"

namespace texttest {

// Row (42, "Forty-two") becomes the line S, tab, 42, tab, Forty-two. Texts are written unescaped,
// so a tab or line end inside one becomes part of the table's structure; extra follows the rows
// unchanged.
std::string Table(const std::vector<std::pair<uint32_t, std::string>>& rows, const std::string& extra) {
  std::string out = "ORDAN-RESOURCES\t1\n";
  for (const auto& r : rows) out += "S\t" + std::to_string(r.first) + "\t" + r.second + "\n";
  return out + extra;
}

TempFolder::TempFolder() {
  std::string templ = (std::filesystem::temp_directory_path() / "texts-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
  // writable storage. If it fails, m_folder stays empty.
  if (mkdtemp(templ.data()) != nullptr) m_folder = templ;
}

TempFolder::~TempFolder() {
  // The error code overload does not throw on a failed removal; an exception leaving a destructor
  // would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(m_folder, ec);
}

std::string TempFolder::Host(const std::string& relative) const {
  return relative.empty() ? m_folder : m_folder + "/" + relative;
}

CXString TempFolder::Path(const std::string& relative) const {
  std::u16string w = plat::ToWindowsPath(Host(relative));
  return CXString(w.data(), static_cast<int>(w.size()));
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path p = Host(relative);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

bool TempFolder::Exists(const std::string& relative) const {
  std::error_code ec;
  // symlink_status does not follow a link, so a link counts as existing even when its target is
  // gone.
  return std::filesystem::exists(std::filesystem::symlink_status(Host(relative), ec));
}

namespace {

// Translates the C runtime's open flags bit by bit, because their values need not match those of
// the host. With neither write bit set the file is opened for reading.
int Flags(int oflag) {
  int f = O_CLOEXEC;
  f |= (oflag & _O_RDWR) ? O_RDWR : (oflag & _O_WRONLY) ? O_WRONLY : O_RDONLY;
  if (oflag & _O_CREAT) f |= O_CREAT;
  if (oflag & _O_TRUNC) f |= O_TRUNC;
  return f;
}
void* A(ULONG cb) { return std::malloc(cb); }
void F(void* p) { std::free(p); }
INT_PTR O(LPSTR n, int o, int, int* e, void*) {
  int fd = ::open(n, Flags(o), 0644);
  if (fd < 0) *e = errno;
  return fd;
}
// A failed read returns -1, which arrives as 0xFFFFFFFF and so cannot be taken for a byte count.
// The write callback does the same.
UINT R(INT_PTR h, void* p, UINT cb, int*, void*) {
  return static_cast<UINT>(::read(static_cast<int>(h), p, cb));
}
UINT W(INT_PTR h, void* p, UINT cb, int*, void*) {
  return static_cast<UINT>(::write(static_cast<int>(h), p, cb));
}
int C(INT_PTR h, int*, void*) { return ::close(static_cast<int>(h)); }
LONG S(INT_PTR h, LONG d, int t, int*, void*) {
  return static_cast<LONG>(::lseek(static_cast<int>(h), d, t));
}
int D(LPSTR n, int*, void*) { return ::unlink(n); }
int g_temp = 0;
// Process id and counter keep names apart between test processes and within one. A name of exactly
// cb characters is refused too, since the terminator needs a place.
BOOL T(char* n, int cb, void*) {
  std::string p = std::filesystem::temp_directory_path().string() + "/texts-fci-" +
                  std::to_string(::getpid()) + "-" + std::to_string(++g_temp);
  if (static_cast<int>(p.size()) >= cb) return FALSE;
  std::memcpy(n, p.c_str(), p.size() + 1);
  return TRUE;
}
int P(PCCAB, LPSTR, LONG, BOOL, void*) { return 0; }
BOOL N(PCCAB, ULONG, void*) { return FALSE; }
LONG St(UINT, ULONG, ULONG, void*) { return 0; }
// Besides the date and attributes this must return an open handle for the file. The fixed date and
// time keep the cabinet independent of when its sources were written.
INT_PTR G(LPSTR n, USHORT* d, USHORT* t, USHORT* a, int* e, void*) {
  *d = static_cast<USHORT>((44 << 9) | (1 << 5) | 1);
  *t = 0;
  *a = 0;
  int fd = ::open(n, O_RDONLY | O_CLOEXEC);
  if (fd < 0) *e = errno;
  return fd;
}

}  // namespace

bool WriteCabinet(const std::string& hostPath,
                  const std::vector<std::pair<std::string, std::string>>& files) {
  const std::filesystem::path cab = hostPath;
  std::filesystem::path sources = cab.parent_path() / (cab.filename().string() + ".src");
  std::filesystem::create_directories(sources);
  ERF erf{};
  CCAB ccab{};
  // With both limits at the maximum the content stays in one cabinet and one folder, which suits
  // N, the callback that refuses a next cabinet.
  ccab.cb = 0x7FFFFFFF;
  ccab.cbFolderThresh = 0x7FFFFFFF;
  // The library joins path and name as they are, so the path must end with a separator.
  const std::string folder = cab.parent_path().string() + "/";
  const std::string name = cab.filename().string();
  std::memcpy(ccab.szCabPath, folder.c_str(), folder.size() + 1);
  std::memcpy(ccab.szCab, name.c_str(), name.size() + 1);
  HFCI h = FCICreate(&erf, P, A, F, O, R, W, C, S, D, T, &ccab, nullptr);
  if (h == nullptr) return false;
  bool ok = true;
  int i = 0;
  for (const auto& file : files) {
    // Sources are named 0, 1, 2 and so on, so a stored name with folders in it needs no matching
    // folder on disk.
    std::string src = (sources / std::to_string(i++)).string();
    std::ofstream(src, std::ios::binary) << file.second;
    std::string stored = file.first;
    ok = ok && FCIAddFile(h, src.data(), stored.data(), FALSE, N, St, G, tcompTYPE_MSZIP);
  }
  // The flush writes the cabinet out. After an earlier failure it is skipped, but the context is
  // still destroyed and the sources removed.
  ok = ok && FCIFlushCabinet(h, FALSE, N, St);
  FCIDestroy(h);
  std::error_code ec;
  std::filesystem::remove_all(sources, ec);
  return ok;
}

CheckReports::CheckReports() { GetDebugMessageManager().ClearRecordedLines(); }

std::u16string CheckReports::Text() const {
  std::u16string text;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines()) text += Str(line.csLine);
  return text;
}

bool CheckReports::Has(const std::u16string& condition) const {
  // Including the line end makes the match whole: a condition that is just the beginning of the
  // reported one is not found.
  return Text().find(u"Failed Condition:\t" + condition + u"\r\n") != std::u16string::npos;
}

bool CheckReports::Contains(const std::u16string& text) const {
  return Text().find(text) != std::u16string::npos;
}

int CheckReports::Count() const {
  const std::u16string text = Text();
  int n = 0;
  for (size_t pos = text.find(u"Failed Condition:"); pos != std::u16string::npos;
       pos = text.find(u"Failed Condition:", pos + 1)) {
    ++n;
  }
  return n;
}

std::string BuiltBinFolder() { return plat::ToHostPath(OrdanUtilities::getModulePath().GetLpcwstr()); }

}  // namespace texttest
