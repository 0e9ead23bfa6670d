// officerelearn COUNT: the office printer of the platform root
// (ORDAN_PLATFORM_ROOT) learned anew COUNT times, as a printer's
// initialisation learns it, in the spooler's own account: the printer's
// initialisation event runs in the driver (its installation state moves
// through its phases, its product data are unpacked and its default DEVMODE
// built again) and the model is learned from the device and stored. The
// device must answer (ORDAN_DEVLINK_LOOPBACK_PEERS). The tests and the
// benchmark run it beside jobs of the printer, which must each print from one
// whole learning. Exit 0 when every learning stored its model; a failed one
// is said in one line and ends the run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "CoreDriverDocumentProperties.h"
#include "Identity.h"
#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "OfficePrinter.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PrintDriver.h"
#include "ProgramArgs.h"
#include "RootGeneration.h"
#include "Spooler.h"

namespace {

const progargs::ProgramUsage kUsage{
    "officerelearn",
    "learns the office printer of the platform root anew from its device, again and again, as a printer's "
    "initialisation learns it",
    "COUNT",
    "  COUNT  how many times (1 to 100000)",
    "ORDAN_PLATFORM_ROOT=build/samplemodel/root build/bin/officerelearn 10"};

constexpr int kiPrinterEventInitialize = 3;

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("officerelearn");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (argc != 2) return progargs::WrongUsage(kUsage, "one count");
  char* pszEnd = nullptr;
  const long klCount = std::strtol(argv[1], &pszEnd, 10);
  if (pszEnd == argv[1] || *pszEnd != '\0' || klCount < 1 || klCount > 100000)
    return progargs::WrongUsage(kUsage, "the count is a number from 1 to 100000");
  // The printer is the machine's: what it learns is every account's, and
  // undoes what an administrator set up on it.
  if (!plat::Identity::Process().IsAdministrator()) {
    std::fprintf(stderr,
                 "officerelearn: learning a printer of the machine is an administrator's, and this account is none "
                 "(a plain user learns into a root of her own with samplemodel --office)\n");
    return 1;
  }
  if (const char* kpszWhy = officeprinter::OfficeDeviceMissing()) {
    std::fprintf(stderr, "officerelearn: %s\n", kpszWhy);
    return 1;
  }
  // As the spooler in its own account: every account's jobs take the
  // learned model from there.
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  plat::Identity::SetProcess(plat::Identity::LocalSystem());
  std::u16string strName = officeprinter::kszPrinter;
  HANDLE hPrinter = nullptr;
  // With all access, as the printer's initialisation opens it: the learned
  // device settings are the printer's data, which a handle to use it
  // cannot write.
  PRINTER_DEFAULTSW oAllAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(strName.data(), &hPrinter, &oAllAccess)) {
    std::fprintf(stderr, "officerelearn: the root has no office printer\n");
    return 1;
  }
  for (long l = 0; l < klCount; ++l) {
    std::string strWhy;
    // Each learning is one generation of the printer's data: the jobs that
    // read the last one end first, and the next ones read this one whole.
    progargs::RootGeneration oGeneration;
    // Not learned again the moment it was learned, as a printer never is:
    // the jobs that waited for the last learning take their turn first.
    if (l > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    static long s_lLearning = 0;
    s_lLearning = l + 1;
    if (!oGeneration.HoldForWriting(plat::PlatformRoot::Get(), strWhy, progargs::RootGeneration::kiWriterWaitSeconds,
                                    [](const std::string& krstrLine) {
                                      std::fprintf(stderr, "officerelearn: learning %ld: %s\n", s_lLearning,
                                                   krstrLine.c_str());
                                    })) {
      std::fprintf(stderr, "officerelearn: learning %ld: %s\n", l + 1, strWhy.c_str());
      ClosePrinter(hPrinter);
      return 1;
    }
    // The last whole learning is kept beside the root while this one
    // writes: a learning that fails or dies on the way leaves it the root's.
    progargs::RootKept oKept;
    officeprinter::LearnedOptions oLearned;
    BOOL fServed = FALSE;
    // The driver's boxes of the learning are kept: a learning that fails is
    // said in one line, the driver's why when it gave one. One during which
    // the driver said a failure (memory its initialisation ran out of) is not
    // whole, whatever it stored after.
    plat::KeptMessageBoxes oBoxes;
    if (!oKept.Keep(plat::PlatformRoot::Get(), strWhy)) {
      // Said as it is: nothing was learned.
    } else if (!CoreDriverPrinterEvent(strName.c_str(), kiPrinterEventInitialize, 0, 0, &fServed) || !fServed) {
      const DWORD kdwError = GetLastError();
      strWhy = kdwError == ERROR_NOT_ENOUGH_MEMORY || kdwError == ERROR_OUTOFMEMORY
                   ? "there is not enough memory to initialise the printer"
                   : "the printer's initialisation failed";
    } else if (PrintDriver().GetInstallationStateFromHandle(hPrinter) != INSTALLSTATE_COMPLETED) {
      // The event answers served whatever became of its phases: one that
      // stopped on the way left the printer's installation unfinished.
      strWhy = "the printer's initialisation stopped before its installation was complete";
    } else if (officeprinter::LearnOfficePrinter(hPrinter, std::filesystem::path(), oLearned, strWhy) &&
               !oBoxes.AnyFailureSaid()) {
      oKept.Whole();
      oBoxes.Show();
      continue;
    }
    const std::string kstrBox = oBoxes.Why();
    if (!kstrBox.empty()) strWhy = kstrBox;
    ClosePrinter(hPrinter);
    return progargs::Failure("officerelearn", "learning " + std::to_string(l + 1) + ": " + strWhy);
  }
  ClosePrinter(hPrinter);
  return 0;
}
