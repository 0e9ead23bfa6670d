// faxdesk: the fax phone book program. Ends with 0 when its window closes;
// with 1 when it cannot start (the reason on standard error), 2 for a
// command line it does not take.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "CPhonebook.h"
#include "CodePages.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "ProgramArgs.h"
#include "PlatformRoot.h"
#include "RootGeneration.h"
#include "Spooler.h"

namespace {

// The platform's path of the book. One named in Windows form is the
// platform's own, as it comes. One named as a path of this machine
// ("/home/ann/Fax.pb", "Fax.pb") is the file the platform's calls reach from
// it: its links followed as the shell follows them ("link/../Fax.pb" lies
// beside the link's target, not beside the link), and a name that differs
// only in case taken where the exact one is missing, as the window's own
// open would take it. Empty with rec set when the name cannot be followed.
std::u16string BookPath(const std::string& krstrBook, std::string& rstrHost, std::error_code& rec) {
  const bool kfWindowsForm = (krstrBook.size() >= 2 && krstrBook[1] == ':') || krstrBook.rfind("\\\\", 0) == 0;
  if (kfWindowsForm) {
    const std::u16string kstrPath = plat::Utf16Of(krstrBook);
    rstrHost = plat::ResolveHostPath(kstrPath.c_str());
    return kstrPath;
  }
  rstrHost = plat::ReachedHostFile(krstrBook, rec);
  return rec ? std::u16string() : plat::ToWindowsPath(rstrHost);
}

// Why the window could not open the book, as a user reads it after the
// book's name; empty when it opens. The book is only read: one that is
// damaged stays as it is, never replaced by an empty book.
std::string WhyTheBookCannotOpen(const std::string& krstrBook) {
  // Without the spaces around it, as the window takes the name.
  const size_t kiFirst = krstrBook.find_first_not_of(' ');
  // Its bytes would become other characters on the way to the platform's
  // name: a file that is there would be said missing.
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, krstrBook.data(), int(krstrBook.size()), nullptr, 0) == 0)
    return "is not named in UTF-8: the program names its files in Unicode and cannot open it";
  const std::string kstrTrimmed =
      kiFirst == std::string::npos ? std::string() : krstrBook.substr(kiFirst, krstrBook.find_last_not_of(' ') - kiFirst + 1);
  std::string strHost;
  std::error_code oError;
  const std::u16string kstrPath = BookPath(kstrTrimmed, strHost, oError);
  std::filesystem::file_status koStatus;
  if (!oError) koStatus = std::filesystem::status(strHost, oError);
  if (oError == std::errc::filename_too_long) return "cannot be named: a name in it is longer than a file's name may be";
  if (oError == std::errc::too_many_symbolic_link_levels) return "cannot be named: its links lead round in a loop";
  if (oError == std::errc::not_a_directory) return "does not exist: a folder on its way is a file";
  if (oError && oError != std::errc::no_such_file_or_directory)
    return "cannot be read (" + oError.message() + ")";
  if (strHost.empty() || !std::filesystem::exists(koStatus)) {
    // A link that leads nowhere is there to the user's eye.
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(kstrTrimmed, ec)))
      return "is a link to " + strHost + ", which does not exist";
    // The window drops the spaces round a name: a name with them is none it opens.
    if (kstrTrimmed != krstrBook && std::filesystem::exists(krstrBook, ec))
      return "does not exist: the spaces around a book's name are not part of it";
    return "does not exist";
  }
  if (std::filesystem::is_directory(koStatus)) return "is a folder, not a phone book file";
  // A device or a pipe would be read without end, or wait.
  if (!std::filesystem::is_regular_file(koStatus)) return "is no file (a device or a pipe), not a phone book file";
  if (std::FILE* pFile = std::fopen(strHost.c_str(), "rb")) {
    std::fclose(pFile);
  } else {
    return std::string("cannot be read (") + std::strerror(errno) + ")";
  }
  // Opened read-only with the window's own set-up of the phone book library.
  CPhonebook oBook(nullptr);
  if (!oBook.Database().IsReady()) return "cannot be opened: the phone book library (dialbook) is not beside the program";
  if (!oBook.Database().OpenPhonebook(CXString(kstrPath.c_str()), true))
    return "is damaged or is no phone book: its content cannot be read as one (the file is left as it is)";
  oBook.Database().ClosePhonebook();
  return {};
}

const progargs::ProgramUsage kUsage{
    "faxdesk.exe", "the fax phone book: opens, edits and exports a book of fax recipients in a window",
    "[-f \"BOOK\" [-n \"PRINTER\"] [-h \"HELP\"] [-t \"1\"] [-^ \"1\"]] [-p \"PERSONAL BOOK\"]",
    "  -f \"BOOK\"      the phone book file to open (a Windows path, or a path of this machine)\n"
    "  -n \"PRINTER\"   the printer whose language the window speaks (printjob --list names them)\n"
    "  -h \"HELP\"      the help file\n"
    "  -t \"1\"         the book is fixed: no other book can be opened\n"
    "  -^ \"1\"         the book is shared\n"
    "  -p \"BOOK\"      the personal phone book, which the shared book's entries are copied into",
    "faxdesk.exe -f \"C:\\\\Users\\\\alice\\\\Fax.pb\" -n \"Ordan Office C5540 MFP\"",
    "The window needs a desktop; without one, faxdeskdemo shows the program's windows as pictures."};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("faxdesk.exe");
  // "-h" names the help file here; "--help" and "/?" ask for this usage.
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv, false); kiExit >= 0) return kiExit;
  std::string strPrinter, strBook, strPersonalBook;
  for (int i = 1; i < argc; ++i) {
    const std::string kstr = argv[i];
    if (kstr == "-f" || kstr == "-n" || kstr == "-h" || kstr == "-t" || kstr == "-^" || kstr == "-p") {
      if (++i >= argc) return progargs::WrongUsage(kUsage, "option " + kstr + " takes a value");
      if (kstr == "-n") strPrinter = argv[i];
      if (kstr == "-f") strBook = argv[i];
      if (kstr == "-p") strPersonalBook = argv[i];
    } else {
      return progargs::WrongUsage(kUsage, "unknown argument " + kstr);
    }
  }
  // The printer's data as one whole learning left them.
  progargs::RootGeneration oGeneration;
  if (!progargs::HoldRootForReading(oGeneration, plat::PlatformRoot::Get(), "faxdesk.exe")) return 1;
  if (!strPrinter.empty()) {
    HANDLE hPrinter = nullptr;
    std::u16string strName = plat::Utf16Of(strPrinter);
    if (!OpenPrinterW(strName.data(), &hPrinter, nullptr))
      return progargs::Failure("faxdesk.exe",
                               "the printer " + progargs::Quoted(strPrinter, '"') + " is not known (printjob --list names the printers)");
    ClosePrinter(hPrinter);
  }
  // The window opens the book first (and the personal one to copy into); a
  // book it cannot open is said here, where no window shows its warning.
  const std::pair<const char*, const std::string*> kaBooks[] = {{"the phone book ", &strBook},
                                                                 {"the personal phone book ", &strPersonalBook}};
  for (const auto& [kpszWhich, kpstrBook] : kaBooks)
    if (kpstrBook->find_first_not_of(' ') != std::string::npos)
      if (const std::string kstrWhy = WhyTheBookCannotOpen(*kpstrBook); !kstrWhy.empty())
        return progargs::Failure("faxdesk.exe", kpszWhich + progargs::Quoted(*kpstrBook, '"') + " " + kstrWhy);
  // A process of its own has no desktop here: its window would wait for a
  // user who can never see it.
  return progargs::Failure("faxdesk.exe",
                           "the phone book is a window program and the window system here is headless, with no "
                           "desktop to show it on; build/bin/faxdeskdemo shows its windows as pictures");
}
