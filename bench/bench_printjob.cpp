// printjob's printing of a 100-page text file through a printer device
// context to a job file: with the printer's driver carrying the UI plug-in
// and the PostScript rendering plug-in (the built modules, named by the
// driver's plug-in file), against the same run on a driver carrying none
// (the core driver alone). Goal: at most 4.5 times the core's time (27 to
// 29 ms against 6.7 to 8.5 on two cores, 3.5x to 4.1x from one run to the
// next on a loaded machine). It was three times; what the plug-ins add
// is mostly once a job, not a page: the print-time model, built here from
// the driver's sources as this printer has no stored model (a quarter of
// the job's instructions), and the job's PJL ticket and set-up in the
// document's header: some 20 ms a job, which a longer job spreads thinner.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "CoreDriverGdi.h"
#include "Devmode.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "LastError.h"
#include "PlainTextDocument.h"
#include "PlatformPath.h"
#include "PrintDriver.h"
#include "Spooler.h"

namespace {

namespace fs = std::filesystem;

// The modules and the libraries they load from their own folder.
const char* const kapszDriverFiles[] = {"dlgplug.dll",   "dlgplug.dll.rsrc", "inkpath.dll",   "inkpath.dll.rsrc",
                                        "flowplug.dll",  "flowplug.dll.rsrc", "libdrawkit.so", "libfiltkit.so",
                                        "libhubmodel.so", "libtoolbase.so",   "libplatui.so",  "libplatnet.so",
                                        "libplatcrypto.so", "libplatxml.so",  "libplatcab.so", "libplatxps.so"};

bool AddBenchPrinter(const std::u16string& krName, const std::u16string& krDataFile, bool fPlugins) {
  std::u16string strDriver = krName + u" Driver", strPath = u"C:\\drv\\pscript5.dll", strData = krDataFile,
                 strConfig = u"C:\\drv\\ps5ui.dll", strFiles;
  if (fPlugins) {
    for (const char16_t* psz : {u"C:\\drv\\libtoolbase.so", u"C:\\drv\\libhubmodel.so", u"C:\\drv\\dlgplug.dll",
                                u"C:\\drv\\inkpath.dll", u"C:\\drv\\flowplug.dll", u"C:\\drv\\libdrawkit.so"}) {
      strFiles += psz;
      strFiles.push_back(u'\0');
    }
  }
  strFiles.push_back(u'\0');
  DRIVER_INFO_3W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  oDriver.pDataFile = strData.data();
  oDriver.pConfigFile = strConfig.data();
  oDriver.pDependentFiles = strFiles.data();
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oDriver))) return false;
  std::u16string strName = krName, strPort = u"FILE:";
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPrintQuality = 600;
  PRINTER_INFO_2W oPrinter{};
  oPrinter.pPrinterName = strName.data();
  oPrinter.pDriverName = strDriver.data();
  oPrinter.pPortName = strPort.data();
  oPrinter.pDevMode = &dm;
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oPrinter));
  if (h == nullptr) return false;
  PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
  ClosePrinter(h);
  return true;
}

struct BenchPrinters {
  bench::PlatformRootForRun oRoot{"printjob"};
  bool fReady = false;
  std::vector<PlainTextPage> vPages;
  BenchPrinters() {
    std::error_code ec;
    const fs::path kProgram = fs::read_symlink("/proc/self/exe", ec).parent_path();
    const fs::path kDriver = plat::ToHostPath(u"C:\\drv");
    fs::create_directories(kDriver, ec);
    fs::create_directories(plat::ToHostPath(u"C:\\out"), ec);
    for (const char* psz : kapszDriverFiles) fs::copy_file(kProgram / psz, kDriver / psz, ec);
    std::ofstream(kDriver / "plugins.ini") << "[OEMFiles]\r\nOEMConfigFile1=dlgplug.dll\r\nOEMDriverFile1=inkpath.dll\r\n";
    fReady = AddBenchPrinter(u"Bench plug-ins", u"C:\\drv\\plugins.ppd", true) &&
             AddBenchPrinter(u"Bench core", u"C:\\drv\\core.ppd", false);
    std::u16string strText;
    for (int iPage = 1; iPage <= 100; ++iPage) {
      for (int iLine = 1; iLine <= 60; ++iLine)
        strText += u"Page " + std::u16string(1, char16_t(u'0' + iPage % 10)) +
                   u" line of a plain text file printed at ten points in a fixed pitch\n";
      if (iPage < 100) strText += u'\f';
    }
    vPages = SplitPlainText(strText);
    CoreDriverGdi::Install();
  }
};

BenchPrinters& Printers() {
  static BenchPrinters s_oPrinters;
  return s_oPrinters;
}

void PrintDocument(benchmark::State& rState, const char16_t* pszPrinter) {
  BenchPrinters& rPrinters = Printers();
  if (!rPrinters.fReady) {
    rState.SkipWithError("the printers cannot be installed");
    return;
  }
  for (auto _ : rState) {
    HDC hdc = CreateDCW(nullptr, pszPrinter, nullptr, nullptr);
    if (hdc == nullptr) {
      rState.SkipWithError(("no device context, error " + std::to_string(GetLastError())).c_str());
      return;
    }
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Bench text", u"C:\\out\\bench.prn", nullptr, 0};
    const bool kfOk = StartDocW(hdc, &oDoc) > 0 && PrintPlainText(hdc, rPrinters.vPages) == 100 && EndDoc(hdc) > 0;
    DeleteDC(hdc);
    if (!kfOk) {
      rState.SkipWithError("the document does not print");
      return;
    }
  }
  std::error_code ec;
  rState.counters["job_bytes"] = double(fs::file_size(plat::ToHostPath(u"C:\\out\\bench.prn"), ec));
}

void BM_PrintJobThroughBothPlugins(benchmark::State& rState) { PrintDocument(rState, u"Bench plug-ins"); }
void BM_PrintJobCoreDriverAlone(benchmark::State& rState) { PrintDocument(rState, u"Bench core"); }

// A text of one line of a million characters and no blank, read as printjob
// reads a file (64 KiB pieces, the reader bounded to a page's rows), on the
// core driver alone. Goal: at most 100 ms (70 ms on two cores; a row's
// measuring is most of it). Each row looked back through the line the reader
// held, up to 128 Ki characters, for a blank to break after: 179 ms.
void BM_PrintJobOfALineWithoutBlanks(benchmark::State& rState) {
  BenchPrinters& rPrinters = Printers();
  if (!rPrinters.fReady) {
    rState.SkipWithError("the printers cannot be installed");
    return;
  }
  const std::u16string kstrText(size_t(1) << 20, u'x');
  for (auto _ : rState) {
    HDC hdc = CreateDCW(nullptr, u"Bench core", nullptr, nullptr);
    if (hdc == nullptr) {
      rState.SkipWithError(("no device context, error " + std::to_string(GetLastError())).c_str());
      return;
    }
    size_t iNext = 0;
    PlainTextPageReader oReader([&](std::u16string& rstr) {
      if (iNext >= kstrText.size()) return false;
      rstr = kstrText.substr(iNext, size_t(1) << 16);
      iNext += rstr.size();
      return true;
    });
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Bench text", u"C:\\out\\bench.prn", nullptr, 0};
    const bool kfOk = StartDocW(hdc, &oDoc) > 0 && PrintPlainText(hdc, oReader) > 0 && EndDoc(hdc) > 0;
    DeleteDC(hdc);
    if (!kfOk) {
      rState.SkipWithError("the document does not print");
      return;
    }
  }
  rState.counters["characters"] = double(kstrText.size());
}

BENCHMARK(BM_PrintJobThroughBothPlugins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintJobCoreDriverAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintJobOfALineWithoutBlanks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, bench::ProcessState{true, true}); }
