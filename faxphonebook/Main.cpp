// faxdesk: the fax phone book program. Ends with 0 when its window closes;
// with 1 when it cannot start (the reason on standard error), 2 for a
// command line it does not take.
#include <cstdio>
#include <string>

#include "CodePages.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "ProgramArgs.h"
#include "Spooler.h"

namespace {

const progargs::ProgramUsage kUsage{
    "faxdesk.exe", "the fax phone book: opens, edits and exports a book of fax recipients in a window",
    "[-f \"BOOK\" [-n \"PRINTER\"] [-h \"HELP\"] [-t \"1\"] [-^ \"1\"]] [-p \"PERSONAL BOOK\"]",
    "  -f \"BOOK\"      the phone book file to open\n"
    "  -n \"PRINTER\"   the printer whose language the window speaks (printjob --list names them)\n"
    "  -h \"HELP\"      the help file\n"
    "  -t \"1\"         the book is fixed: no other book can be opened\n"
    "  -^ \"1\"         the book is shared\n"
    "  -p \"BOOK\"      the personal phone book\n"
    "The window needs a desktop; without one, faxdeskdemo shows the program's windows as pictures.",
    "faxdesk.exe -f \"C:\\\\Users\\\\alice\\\\Fax.pb\" -n \"Ordan Office C5540 MFP\""};

}  // namespace

int main(int argc, char** argv) {
  // "-h" names the help file here; "--help" and "/?" ask for this usage.
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv, false); kiExit >= 0) return kiExit;
  std::string strPrinter;
  for (int i = 1; i < argc; ++i) {
    const std::string kstr = argv[i];
    if (kstr == "-f" || kstr == "-n" || kstr == "-h" || kstr == "-t" || kstr == "-^" || kstr == "-p") {
      if (++i >= argc) return progargs::WrongUsage(kUsage, "option " + kstr + " takes a value");
      if (kstr == "-n") strPrinter = argv[i];
    } else {
      return progargs::WrongUsage(kUsage, "unknown argument " + kstr);
    }
  }
  if (!strPrinter.empty()) {
    HANDLE hPrinter = nullptr;
    std::u16string strName(strPrinter.size() + 1, u'\0');
    strName.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, strPrinter.data(), int(strPrinter.size()), strName.data(),
                                              int(strName.size()))));
    if (!OpenPrinterW(strName.data(), &hPrinter, nullptr))
      return progargs::Failure("faxdesk.exe",
                               "the printer " + progargs::Quoted(strPrinter, '"') + " is not known (printjob --list names the printers)");
    ClosePrinter(hPrinter);
  }
  // A process of its own has no desktop here: its window would wait for a
  // user who can never see it.
  return progargs::Failure("faxdesk.exe",
                           "the phone book is a window program and the window system here is headless, with no "
                           "desktop to show it on; build/bin/faxdeskdemo shows its windows as pictures");
}
