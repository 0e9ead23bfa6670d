// printjob: an application that prints a plain-text file to a printer
// through a printer device context, as any application would: the driver's
// core stand-in drives its plug-ins, the spooler job goes to the printer's
// port. Settings asked for go through the driver's settings interface on
// the job's DEVMODE first. It prints the job id and the file the port wrote.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CoreDriverGdi.h"
#include "CoreDriverUi.h"
#include "Devmode.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "LastError.h"
#include "PlainTextDocument.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformThreadCreation.h"
#include "PortMonitorBroker.h"
#include "PrintJobCommandLine.h"
#include "PrintJobSettings.h"
#include "Spooler.h"

namespace {

int Fail(const std::string& krstrWhy) {
  std::fprintf(stderr, "printjob: %s\n", krstrWhy.c_str());
  return 1;
}

bool ReadFile(const std::string& krPath, std::string& rstr) {
  std::ifstream in(krPath, std::ios::binary);
  if (!in) return false;
  rstr.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// A DEVMODE file holds one DEVMODE: its public part and exactly the private
// bytes it announces.
bool ReadDevmode(const std::string& krPath, std::vector<BYTE>& rv, std::string& rstrWhy) {
  std::string str;
  if (!ReadFile(krPath, str)) {
    rstrWhy = "the DEVMODE file cannot be read";
    return false;
  }
  DEVMODEW oHead{};
  if (str.size() < sizeof(DEVMODEW)) {
    rstrWhy = "the DEVMODE file is too short";
    return false;
  }
  std::copy(str.begin(), str.begin() + sizeof(DEVMODEW), reinterpret_cast<char*>(&oHead));
  if (oHead.dmSize < sizeof(DEVMODEW) || size_t(oHead.dmSize) + oHead.dmDriverExtra != str.size()) {
    rstrWhy = "the DEVMODE file's sizes do not match its length";
    return false;
  }
  rv.assign(str.begin(), str.end());
  return true;
}

}  // namespace

int Run(int argc, char** argv) {
  plat::SetProcessKind(plat::ProcessKind::Application);
  // The maker's port monitor answers every process of the platform: the
  // driver's data cache is read and written through it.
  plat::PortMonitorBroker::Install();
  PrintJobRequest oRequest;
  std::string strWhy;
  if (!ParsePrintJobCommandLine(std::vector<std::string>(argv + 1, argv + argc), oRequest, strWhy)) {
    std::fprintf(stderr, "printjob: %s\n%s\n", strWhy.c_str(), PrintJobUsage());
    return 2;
  }
  std::string strBytes;
  std::u16string strText;
  if (!ReadFile(oRequest.strTextFile, strBytes)) return Fail("the text file cannot be read");
  if (!PrintJobUtf16(strBytes, strText)) return Fail("the text file is not UTF-8");
  // The UI plug-in the settings interface is taken from stays loaded
  // until the job is printed.
  CoreDriverUi oSettingsPlugin;
  std::vector<BYTE> vDevmode;
  if (!oRequest.strDevmodeFile.empty() && !ReadDevmode(oRequest.strDevmodeFile, vDevmode, strWhy)) return Fail(strWhy);
  // The job's settings on the DEVMODE through the driver's settings
  // interface; a refused one ends the run before any job.
  if (!oRequest.vSettings.empty() && FAILED(ApplyPrintJobSettings(oRequest.strPrinter, oRequest.vSettings, vDevmode,
                                                                   strWhy, oSettingsPlugin)))
    return Fail(strWhy);

  // Only a printer of the spooler: GDI would give any other name a context
  // that prints nowhere.
  {
    std::u16string strPrinter = oRequest.strPrinter;
    HANDLE hPrinter = nullptr;
    if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) return Fail("the printer is not known");
    ClosePrinter(hPrinter);
  }
  if (!oRequest.strSavedDevmodeFile.empty()) {
    std::ofstream out(oRequest.strSavedDevmodeFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(vDevmode.data()), std::streamsize(vDevmode.size()));
    if (!out.good()) return Fail("the DEVMODE cannot be saved");
  }
  CoreDriverGdi::Install();
  const HDC khdc = CreateDCW(nullptr, oRequest.strPrinter.c_str(), nullptr, vDevmode.empty() ? nullptr : vDevmode.data());
  if (khdc == nullptr) return Fail("the printer's device context cannot be made (error " +
                                   std::to_string(GetLastError()) + ")");
  const std::u16string kstrOutput =
      oRequest.strOutputFile.empty() ? std::u16string() : plat::ToWindowsPath(oRequest.strOutputFile);
  DOCINFOW oDoc{sizeof(DOCINFOW), oRequest.strDocument.c_str(), kstrOutput.empty() ? nullptr : kstrOutput.c_str(),
                nullptr, 0};
  const int kiJob = StartDocW(khdc, &oDoc);
  if (kiJob <= 0) {
    DeleteDC(khdc);
    return Fail("the document cannot start");
  }
  if (PrintPlainText(khdc, SplitPlainText(strText)) < 0) {
    AbortDoc(khdc);
    DeleteDC(khdc);
    return Fail("a page cannot be printed");
  }
  const bool kfEnded = EndDoc(khdc) > 0;
  DeleteDC(khdc);
  CoreDriverGdi::Uninstall();
  if (!kfEnded) return Fail("the document cannot end");
  std::printf("job %d\n", kiJob);
  // The port's file, when the port wrote one.
  std::u16string strPrinter = oRequest.strPrinter, strPortOutput;
  HANDLE hPrinter = nullptr;
  if (OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) {
    if (plat::GetJobPortOutput(hPrinter, DWORD(kiJob), &strPortOutput))
      std::printf("output %s\n", plat::ToHostPath(strPortOutput.c_str()).c_str());
    else
      std::printf("output none\n");
    ClosePrinter(hPrinter);
  }
  return 0;
}

// The process ends as an application's does on the platform, through
// ExitProcess: the plug-ins' threads still running (the UI plug-in keeps
// its module a while after the document) do not unload their modules under
// the exit's destructors.
int main(int argc, char** argv) { ExitProcess(static_cast<UINT>(Run(argc, argv))); }
