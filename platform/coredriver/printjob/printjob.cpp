// printjob: an application that prints a plain-text file to a printer
// through a printer device context, as any application would: the driver's
// core stand-in drives its plug-ins, the spooler job goes to the printer's
// port. Settings asked for go through the driver's settings interface on
// the job's DEVMODE first. It prints the job id and the file the port wrote.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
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

int Fail(const std::string& krstrWhy) { return progargs::Failure("printjob", krstrWhy); }

// A whole regular file of at most cbMost bytes; else false with why, the
// path named.
bool ReadFile(const std::string& krPath, size_t cbMost, std::string& rstr, std::string& rstrWhy) {
  std::error_code ec;
  const auto kStatus = std::filesystem::status(krPath, ec);
  if (ec || !std::filesystem::exists(kStatus)) {
    rstrWhy = krPath + ": " + std::strerror(ENOENT);
    return false;
  }
  if (std::filesystem::is_directory(kStatus)) {
    rstrWhy = krPath + ": is a folder, not a file";
    return false;
  }
  std::ifstream in(krPath, std::ios::binary);
  if (!in) {
    rstrWhy = krPath + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  rstr.clear();
  char ach[65536];
  while (in.read(ach, sizeof ach) || in.gcount() > 0) {
    rstr.append(ach, size_t(in.gcount()));
    if (rstr.size() > cbMost) {
      rstrWhy = krPath + ": larger than " + std::to_string(cbMost >> 20) + " MiB, more than printjob takes";
      return false;
    }
  }
  if (in.bad()) {
    rstrWhy = krPath + ": cannot be read";
    return false;
  }
  return true;
}

// A DEVMODE file holds one DEVMODE: its public part and exactly the private
// bytes it announces (both sizes are 16-bit).
bool ReadDevmode(const std::string& krPath, std::vector<BYTE>& rv, std::string& rstrWhy) {
  std::string str;
  if (!ReadFile(krPath, 2 * 65535, str, rstrWhy)) return false;
  DEVMODEW oHead{};
  if (str.size() < sizeof(DEVMODEW)) {
    rstrWhy = krPath + ": too short for a DEVMODE";
    return false;
  }
  std::copy(str.begin(), str.begin() + sizeof(DEVMODEW), reinterpret_cast<char*>(&oHead));
  if (oHead.dmSize < sizeof(DEVMODEW) || size_t(oHead.dmSize) + oHead.dmDriverExtra != str.size()) {
    rstrWhy = krPath + ": the DEVMODE's sizes do not match the file's length";
    return false;
  }
  rv.assign(str.begin(), str.end());
  return true;
}

// A file the run will write, checked before anything is printed: its folder
// exists and it may be written there.
bool CanWriteFile(const std::string& krPath, std::string& rstrWhy) {
  std::error_code ec;
  const std::filesystem::path kPath(krPath);
  if (std::filesystem::is_directory(kPath, ec)) {
    rstrWhy = krPath + ": is a folder, not a file";
    return false;
  }
  const std::filesystem::path kFolder = kPath.has_parent_path() ? kPath.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(kFolder, ec)) {
    rstrWhy = krPath + ": its folder " + kFolder.string() + " does not exist";
    return false;
  }
  const bool kfExists = std::filesystem::exists(kPath, ec);
  if (access(kfExists ? krPath.c_str() : kFolder.c_str(), W_OK) != 0) {
    rstrWhy = krPath + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

std::string Narrow(const std::u16string& krstr) {
  std::string str;
  for (char16_t ch : krstr) str.push_back(ch < 0x80 ? char(ch) : '?');
  return str;
}

// --list: the printers with their driver and port, as lpstat -p shows a
// CUPS user theirs.
int ListPrinters() {
  DWORD cbNeeded = 0, cReturned = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &cbNeeded, &cReturned);
  std::vector<BYTE> v(cbNeeded);
  if (cbNeeded != 0 && !EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, v.data(), cbNeeded, &cbNeeded, &cReturned))
    return Fail("the printers cannot be listed: " + SystemText(GetLastError()));
  if (cbNeeded == 0) cReturned = 0;
  const auto* kpInfo = reinterpret_cast<const PRINTER_INFO_2W*>(v.data());
  for (DWORD i = 0; i < cReturned; ++i)
    std::printf("%s\tdriver: %s\tport: %s\n", Narrow(kpInfo[i].pPrinterName ? kpInfo[i].pPrinterName : u"").c_str(),
                Narrow(kpInfo[i].pDriverName ? kpInfo[i].pDriverName : u"").c_str(),
                Narrow(kpInfo[i].pPortName ? kpInfo[i].pPortName : u"").c_str());
  if (cReturned == 0) std::printf("no printers under the platform root %s\n", plat::ToHostPath(u"C:\\").c_str());
  return 0;
}

}  // namespace

int Run(int argc, char** argv) {
  if (const int kiExit = progargs::HandleStandardArguments(PrintJobUsage(), argc, argv); kiExit >= 0) return kiExit;
  plat::SetProcessKind(plat::ProcessKind::Application);
  // The maker's port monitor answers every process of the platform: the
  // driver's data cache is read and written through it.
  plat::PortMonitorBroker::Install();
  PrintJobRequest oRequest;
  std::string strWhy;
  if (!ParsePrintJobCommandLine(std::vector<std::string>(argv + 1, argv + argc), oRequest, strWhy))
    return progargs::WrongUsage(PrintJobUsage(), strWhy);
  if (oRequest.fList) return ListPrinters();
  // The UI plug-in the settings interface is taken from stays loaded
  // until the job is printed.
  CoreDriverUi oSettingsPlugin;
  if (!oRequest.strHelpSettingsPrinter.empty()) {
    std::string strLines;
    if (FAILED(DescribePrintJobSettings(oRequest.strHelpSettingsPrinter, strLines, strWhy, oSettingsPlugin)))
      return Fail(strWhy);
    std::fputs(strLines.c_str(), stdout);
    return 0;
  }
  // Every file is checked before the printer is asked anything: a run that
  // cannot end well ends before it starts.
  std::string strBytes;
  std::u16string strText;
  if (!ReadFile(oRequest.strTextFile, size_t(256) << 20, strBytes, strWhy)) return Fail(strWhy);
  if (!PrintJobUtf16(strBytes, strText)) return Fail(oRequest.strTextFile + ": not a UTF-8 text");
  std::vector<BYTE> vDevmode;
  if (!oRequest.strDevmodeFile.empty() && !ReadDevmode(oRequest.strDevmodeFile, vDevmode, strWhy)) return Fail(strWhy);
  for (const std::string* kpstrOut : {&oRequest.strOutputFile, &oRequest.strSavedDevmodeFile})
    if (!kpstrOut->empty() && !CanWriteFile(*kpstrOut, strWhy)) return Fail(strWhy);
  // Only a printer of the spooler: GDI would give any other name a context
  // that prints nowhere.
  {
    std::u16string strPrinter = oRequest.strPrinter;
    HANDLE hPrinter = nullptr;
    if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr))
      return Fail("printer '" + Narrow(oRequest.strPrinter) + "' is not known (printjob --list shows the printers)");
    ClosePrinter(hPrinter);
  }
  // The job's settings on the DEVMODE through the driver's settings
  // interface; a refused one ends the run before any job. A DEVMODE to
  // save is the printer's own when none was given or changed.
  if ((!oRequest.vSettings.empty() || (vDevmode.empty() && !oRequest.strSavedDevmodeFile.empty())) &&
      FAILED(ApplyPrintJobSettings(oRequest.strPrinter, oRequest.vSettings, vDevmode, strWhy, oSettingsPlugin)))
    return Fail(strWhy);
  if (!oRequest.strSavedDevmodeFile.empty()) {
    std::ofstream out(oRequest.strSavedDevmodeFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(vDevmode.data()), std::streamsize(vDevmode.size()));
    if (!out.good()) return Fail(oRequest.strSavedDevmodeFile + ": the DEVMODE cannot be saved");
  }
  CoreDriverGdi::Install();
  const HDC khdc = CreateDCW(nullptr, oRequest.strPrinter.c_str(), nullptr, vDevmode.empty() ? nullptr : vDevmode.data());
  if (khdc == nullptr) return Fail("the printer's device context cannot be made: " + SystemText(GetLastError()));
  const std::u16string kstrOutput =
      oRequest.strOutputFile.empty() ? std::u16string() : plat::ToWindowsPath(oRequest.strOutputFile);
  DOCINFOW oDoc{sizeof(DOCINFOW), oRequest.strDocument.c_str(), kstrOutput.empty() ? nullptr : kstrOutput.c_str(),
                nullptr, 0};
  const int kiJob = StartDocW(khdc, &oDoc);
  if (kiJob <= 0) {
    const DWORD kdwError = GetLastError();
    DeleteDC(khdc);
    return Fail("the document cannot start: " + SystemText(kdwError));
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
