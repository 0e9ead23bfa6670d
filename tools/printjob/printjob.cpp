// printjob: an application that prints a plain-text file to a printer
// through a printer device context, as any application would: the driver's
// core stand-in drives its plug-ins, the spooler job goes to the printer's
// port. Settings asked for go through the driver's settings interface on
// the job's DEVMODE first. It prints the job id and the file the port wrote.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "CodePages.h"
#include "CoreDriverDocumentProperties.h"
#include "CoreDriverGdi.h"
#include "CoreDriverUi.h"
#include "Devmode.h"
#include "DevlinkPeers.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPrinting.h"
#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "PlainTextDocument.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformThreadCreation.h"
#include "PlatformVersion.h"
#include "PortMonitorBroker.h"
#include "Registry.h"
#include "PrintJobCommandLine.h"
#include "PrintJobSettings.h"
#include "RootGeneration.h"
#include "Spooler.h"
#include "SpoolerPorts.h"
#include "WideString.h"

namespace {

int Fail(const std::string& krstrWhy) { return progargs::Failure("printjob", krstrWhy); }

// The boxes the driver shows while the job is made and printed. printjob
// has no desktop: a job that fails is said in one line, the driver's first
// box (the driver's why: memory that ran out, a job it refused) instead of
// each box and printjob's own words; a job that prints shows them after it.
int FailKept(plat::KeptMessageBoxes& roBoxes, const std::string& krstrWhy) {
  const std::string kstrBox = roBoxes.Why();
  return Fail(kstrBox.empty() ? krstrWhy : kstrBox);
}

// A file opened for reading, checked first: it exists and is no folder;
// else false with why, the path named.
bool OpenFile(const std::string& krPath, std::ifstream& rin, std::string& rstrWhy) {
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
  // A pipe or a device may never end (or block the open itself), and a
  // text is read twice: only a file saved whole is taken.
  if (!std::filesystem::is_regular_file(kStatus)) {
    rstrWhy = krPath + ": is a pipe or a device, not a file; printjob reads files saved whole";
    return false;
  }
  rin.open(krPath, std::ios::binary);
  if (!rin) {
    rstrWhy = krPath + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

// Once a job, what the printer's font could not print: how many and the
// first of them, as itself and by its code.
std::string UnprintableText(const PlainTextUnprintable& kro) {
  const char32_t kch = kro.chFirst;
  std::u16string strUnits;
  if (kch >= 0x10000)
    strUnits = {char16_t(0xD800 + ((kch - 0x10000) >> 10)), char16_t(0xDC00 + ((kch - 0x10000) & 0x3FF))};
  else
    strUnits = {char16_t(kch)};
  std::string strChar(8, '\0');
  const int kcb = WideCharToMultiByte(CP_UTF8, 0, strUnits.data(), int(strUnits.size()), strChar.data(),
                                      int(strChar.size()), nullptr, nullptr);
  strChar.resize(kcb > 0 ? size_t(kcb) : 0);
  char szCode[16];
  std::snprintf(szCode, sizeof szCode, "U+%04X", unsigned(kch));
  const bool kfOne = kro.cCharacters == 1;
  return "printjob: " + std::to_string(kro.cCharacters) + (kfOne ? " character" : " characters") +
         " of the text " + (kfOne ? "is" : "are") + " not in the printer's font and printed as a replacement mark " +
         "(the first: " + strChar + " " + szCode + ")\n";
}

// A bound under a MiB in bytes: in MiB it would read "0 MiB".
std::string TooLarge(const std::string& krPath, size_t cbMost, const char* pszWhatHolds = "printjob takes") {
  const std::string kstrMost =
      cbMost >= (size_t(1) << 20) ? std::to_string(cbMost >> 20) + " MiB" : std::to_string(cbMost) + " bytes";
  return krPath + ": larger than " + kstrMost + ", more than " + pszWhatHolds;
}

// A whole regular file of at most cbMost bytes (pszWhatHolds names the
// bound); else false with why, the path named.
bool ReadFile(const std::string& krPath, size_t cbMost, const char* pszWhatHolds, std::string& rstr,
              std::string& rstrWhy) {
  std::ifstream in;
  if (!OpenFile(krPath, in, rstrWhy)) return false;
  rstr.clear();
  char ach[65536];
  while (in.read(ach, sizeof ach) || in.gcount() > 0) {
    rstr.append(ach, size_t(in.gcount()));
    if (rstr.size() > cbMost) {
      rstrWhy = TooLarge(krPath, cbMost, pszWhatHolds);
      return false;
    }
  }
  if (in.bad()) {
    rstrWhy = krPath + ": cannot be read";
    return false;
  }
  return true;
}

// The text file's pieces, a block of it at a time decoded from UTF-8 (a
// character the block's end cuts waits for the next block). Text that is
// not UTF-8, a read that fails or more than cbMost bytes end the pieces
// with why. Each block is read into the same buffer, and decoded over the
// last piece's units: a job's text touches a few pages of memory, not new
// ones, cleared, for each block.
class TextPieces {
 public:
  static constexpr size_t kcbBlock = kcbPrintJobTextBlock;
  TextPieces(std::ifstream& rin, std::string strPath, size_t cbMost)
      : m_rin(rin), m_strPath(std::move(strPath)), m_cbMost(cbMost) {}
  bool operator()(std::u16string& rstr) {
    if (!m_strWhy.empty()) return false;
    // The carried bytes of a cut character (at most three) go right before
    // the block.
    char* const kpchBlock = m_aBuffer.data() + kcbMostCarried;
    m_rin.read(kpchBlock, std::streamsize(kcbBlock));
    const size_t kcb = size_t(m_rin.gcount());
    m_cbRead += kcb;
    if (m_rin.bad()) return Failed(m_strPath + ": cannot be read");
    if (m_cbRead > m_cbMost) return Failed(TooLarge(m_strPath, m_cbMost));
    if (kcb == 0) return m_cbCarried == 0 ? false : Failed(m_strPath + ": not a UTF-8 text");
    const char* kpch = kpchBlock - m_cbCarried;
    size_t cb = m_cbCarried + kcb;
    size_t iCut = cb;
    for (size_t cBack = 1; cBack <= 3 && cBack <= cb; ++cBack) {
      const unsigned char kuch = static_cast<unsigned char>(kpch[cb - cBack]);
      if ((kuch & 0xC0) == 0x80) continue;
      const size_t kcbChar = kuch >= 0xF0 ? 4 : kuch >= 0xE0 ? 3 : kuch >= 0xC0 ? 2 : 1;
      if (kcbChar > cBack) iCut = cb - cBack;
      break;
    }
    // A cut is at most three bytes back (a fourth continuation byte is not
    // UTF-8 and fails as the block is decoded).
    m_cbCarried = cb - iCut;
    cb = iCut;
    // A byte order mark (an editor's UTF-8 signature) is not text: printed,
    // it would be a replacement mark before the first letter.
    if (m_cbRead == kcb && cb >= 3 && std::memcmp(kpch, "\xEF\xBB\xBF", 3) == 0) {
      kpch += 3;
      cb -= 3;
    }
    const bool kfDecoded = PrintJobUtf16(kpch, cb, rstr);
    std::memmove(m_aBuffer.data() + kcbMostCarried - m_cbCarried, kpch + cb, m_cbCarried);
    if (!kfDecoded) return Failed(m_strPath + ": not a UTF-8 text");
    return true;
  }
  const std::string& Why() const { return m_strWhy; }

 private:
  bool Failed(std::string strWhy) {
    m_strWhy = std::move(strWhy);
    return false;
  }
  std::ifstream& m_rin;
  std::string m_strPath;
  size_t m_cbMost;
  size_t m_cbRead = 0;
  static constexpr size_t kcbMostCarried = 3;
  std::vector<char> m_aBuffer = std::vector<char>(kcbMostCarried + kcbBlock);
  size_t m_cbCarried = 0;
  std::string m_strWhy;
};

// A DEVMODE file holds one DEVMODE: its public part and exactly the private
// bytes it announces (both sizes are 16-bit).
bool ReadDevmode(const std::string& krPath, std::vector<BYTE>& rv, std::string& rstrWhy) {
  std::string str;
  if (!ReadFile(krPath, 2 * 65535, "a DEVMODE holds", str, rstrWhy)) return false;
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

// A DEVMODE whose private part the driver does not take still prints, as
// the driver makes it: the user hears what the job keeps of the file. False
// when the driver does not take the file's private part.
bool SayWhatTheDriverTakesOfTheDevmode(HANDLE hPrinter, std::u16string strPrinter, const std::string& krPath,
                                       const std::vector<BYTE>& krvDevmode) {
  std::vector<BYTE> vMerged;
  const auto* kpFile = reinterpret_cast<const DEVMODEW*>(krvDevmode.data());
  if (CoreDriverMergeTakesPluginPart(hPrinter, strPrinter.data(), kpFile, vMerged) ||
      vMerged.size() < sizeof(DEVMODEW))
    return true;
  const auto* kpMerged = reinterpret_cast<const DEVMODEW*>(vMerged.data());
  const bool kfPublicKept = kpMerged->dmPaperSize == kpFile->dmPaperSize &&
                            kpMerged->dmOrientation == kpFile->dmOrientation &&
                            kpMerged->dmCopies == kpFile->dmCopies && kpMerged->dmDuplex == kpFile->dmDuplex;
  std::fprintf(stderr, "printjob: %s: the DEVMODE's private part is damaged or not this driver's: %s\n",
               krPath.c_str(),
               kfPublicKept ? "the job keeps its paper, orientation, copies and sides, and takes the printer's "
                              "defaults for the rest"
                            : "the job prints with the printer's defaults, none of the file's settings");
  return false;
}

// A host name as the platform's calls compare names: ignoring case.
std::u16string Folded(const std::string& krstrName) {
  std::u16string str = plat::Utf16Of(krstrName);
  for (char16_t& c : str) c = plat::FoldCase(c);
  return str;
}

// Both paths name one file, the one existing or to be made. Names that
// differ only in case are one while either is still to be made: once the
// first is written, the platform's calls reach it by the second.
bool SameFile(const std::string& krA, const std::string& krB) {
  // Two that exist are one by their identity alone: the spellings matter
  // only for one still to be made.
  struct stat oA {}, oB {};
  const bool kfA = ::stat(krA.c_str(), &oA) == 0, kfB = ::stat(krB.c_str(), &oB) == 0;
  if (kfA && kfB) return oA.st_dev == oB.st_dev && oA.st_ino == oB.st_ino;
  std::error_code ecA, ecB;
  const std::filesystem::path kA = std::filesystem::weakly_canonical(krA, ecA),
                              kB = std::filesystem::weakly_canonical(krB, ecB);
  if (ecA || ecB) return false;
  if (kA == kB) return true;
  return (!std::filesystem::exists(kA, ecA) || !std::filesystem::exists(kB, ecB)) &&
         Folded(kA.string()) == Folded(kB.string());
}

// Whether what the printer's device allows this user is known (the device
// keeps it per user; one that never answered for the user leaves the job's
// settings unchecked against it). Asked of the driver's device library that
// the settings session loaded: a session that did not load it asked none.
bool UsersRestrictionsKnown(const std::u16string& krstrPrinter) {
  using KnownFunction = BOOL (*)(HANDLE);
  const HMODULE khDevice = GetModuleHandleW(u"hubmodel.dll");
  const auto kpfnKnown = khDevice == nullptr ? nullptr
                                             : reinterpret_cast<KnownFunction>(reinterpret_cast<void (*)()>(
                                                   GetProcAddress(khDevice, "OrdanUserRestrictionsKnown")));
  if (kpfnKnown == nullptr) return true;
  std::u16string strPrinter = krstrPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) return true;
  const bool kfKnown = kpfnKnown(hPrinter) != FALSE;
  const DWORD kdwWhy = GetLastError();
  ClosePrinter(hPrinter);
  // A job that could not ask for want of memory says memory, as any other.
  if (!kfKnown && kdwWhy == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
  return kfKnown;
}

// The file a printer's port writes, when its port is a file's path.
std::u16string PortName(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 2, nullptr, 0, &cbNeeded);
  std::vector<BYTE> v(cbNeeded);
  if (cbNeeded == 0 || !GetPrinterW(hPrinter, 2, v.data(), cbNeeded, &cbNeeded)) return {};
  const LPCWSTR kpszPort = reinterpret_cast<const PRINTER_INFO_2W*>(v.data())->pPortName;
  return kpszPort == nullptr ? std::u16string() : std::u16string(kpszPort);
}

// A job paused in the queue (by another, while it was spooled) waits there
// for its resume, whatever file it goes into.
bool JobHeld(HANDLE hPrinter, DWORD dwJob) {
  DWORD cbNeeded = 0;
  GetJobW(hPrinter, dwJob, 1, nullptr, 0, &cbNeeded);
  std::vector<BYTE> v(cbNeeded);
  return cbNeeded >= sizeof(JOB_INFO_1W) && GetJobW(hPrinter, dwJob, 1, v.data(), cbNeeded, &cbNeeded) &&
         (reinterpret_cast<const JOB_INFO_1W*>(v.data())->Status & JOB_STATUS_PAUSED) != 0;
}

std::string PortFile(HANDLE hPrinter) {
  const std::u16string kstrPort = PortName(hPrinter);
  if (kstrPort.find(u'\\') == std::u16string::npos) return {};
  return plat::ResolveHostPath(kstrPort.c_str());
}

// A file the run writes is none it reads, nor another it writes: a job
// printed into its own text would lose the text before it is printed. Only
// the DEVMODE read may be saved back, changed, into its own file.
// A file written is named as the user wrote it, with the file it reaches.
struct WrittenNames {
  std::string strOutput;
  std::string strSavedDevmode;
};
bool WritesNoFileItReads(const PrintJobRequest& krRequest, const std::string& krstrPortFile,
                         const WrittenNames& kroAsGiven, std::string& rstrWhy) {
  struct Named {
    const std::string* kpstrPath;
    const char* pszWhat;
  };
  const std::string& krstrJobFile = krRequest.strOutputFile.empty() ? krstrPortFile : krRequest.strOutputFile;
  const char* kpszJobFile = krRequest.strOutputFile.empty() ? "the printer's port file" : "the --output file";
  const Named kaWritten[] = {{&krstrJobFile, kpszJobFile}, {&krRequest.strSavedDevmodeFile, "the --save-devmode file"}};
  const Named kaUsed[] = {{&krRequest.strTextFile, "the text file to print"},
                          {&krRequest.strDevmodeFile, "the --devmode file"},
                          {&krRequest.strSavedDevmodeFile, "the --save-devmode file"}};
  for (const Named& krWritten : kaWritten)
    for (const Named& krUsed : kaUsed) {
      if (krWritten.kpstrPath == krUsed.kpstrPath || krWritten.kpstrPath->empty() || krUsed.kpstrPath->empty()) continue;
      if (krWritten.kpstrPath == &krRequest.strSavedDevmodeFile && krUsed.kpstrPath == &krRequest.strDevmodeFile)
        continue;
      if (SameFile(*krWritten.kpstrPath, *krUsed.kpstrPath)) {
        const std::string& krstrAsGiven = krWritten.kpstrPath == &krRequest.strOutputFile ? kroAsGiven.strOutput
                                          : krWritten.kpstrPath == &krRequest.strSavedDevmodeFile
                                              ? kroAsGiven.strSavedDevmode
                                              : *krWritten.kpstrPath;
        rstrWhy = krstrAsGiven + ": " + krWritten.pszWhat + " is " + krUsed.pszWhat +
                  (krstrAsGiven != *krWritten.kpstrPath ? " (" + *krWritten.kpstrPath + ")" : std::string()) +
                  ", which the run would overwrite";
        return false;
      }
    }
  return true;
}

// The user's store (the registry hive of the user's settings) read once
// at the start: a damaged one is said, once, and the job goes on with the
// defaults; the file stays as it is, for the user to look at. Said once
// the job printed: a root whose disk is full or read-only fails the job
// too, and that failure is the one line the run says.
std::string UserStoreWarning() {
  HKEY hKey = nullptr;
  LONG lStatus = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &hKey);
  if (lStatus == ERROR_SUCCESS) {
    DWORD cSubkeys = 0, cValues = 0;
    lStatus = RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, &cSubkeys, nullptr, nullptr, &cValues, nullptr,
                               nullptr, nullptr, nullptr);
    RegCloseKey(hKey);
  }
  const std::string kstrStore = lStatus == ERROR_FILE_NOT_FOUND ? std::string() : StoreFailure(DWORD(lStatus), HKEY_CURRENT_USER);
  if (kstrStore.empty()) return {};
  return "printjob: " + kstrStore + ": the user's saved settings were not read; the job prints with the defaults\n";
}

// A name as the terminal shows it (a printer's "Büro" is no "B?ro").
std::string Narrow(const std::u16string& krstr) { return plat::Utf8Of(krstr); }

// --list: the printers with their driver and port, as lpstat -p shows a
// CUPS user theirs.
int ListPrinters() {
  DWORD cbNeeded = 0, cReturned = 0;
  const BOOL kfNone = EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &cbNeeded, &cReturned);
  std::vector<BYTE> v(cbNeeded);
  if (!kfNone && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    const DWORD kdwError = GetLastError();
    const std::string kstrStore = StoreFailure(kdwError);
    return Fail("the printers cannot be listed: " + (kstrStore.empty() ? SystemText(kdwError) : kstrStore));
  }
  if (cbNeeded != 0 && !EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, v.data(), cbNeeded, &cbNeeded, &cReturned))
    return Fail("the printers cannot be listed: " + SystemText(GetLastError()));
  if (cbNeeded == 0) cReturned = 0;
  const auto* kpInfo = reinterpret_cast<const PRINTER_INFO_2W*>(v.data());
  for (DWORD i = 0; i < cReturned; ++i)
    std::printf("%s\tdriver: %s\tport: %s\n", Narrow(kpInfo[i].pPrinterName ? kpInfo[i].pPrinterName : u"").c_str(),
                Narrow(kpInfo[i].pDriverName ? kpInfo[i].pDriverName : u"").c_str(),
                Narrow(kpInfo[i].pPortName ? kpInfo[i].pPortName : u"").c_str());
  // The root by its folder, as ORDAN_PLATFORM_ROOT names it; one not named
  // is the account's own, which a user who forgot the variable meets.
  const char* kpszRoot = std::getenv("ORDAN_PLATFORM_ROOT");
  if (cReturned == 0)
    std::printf("no printers under the platform root %s%s\n", plat::PlatformRoot::Get().c_str(),
                kpszRoot != nullptr && *kpszRoot != '\0'
                    ? ""
                    : " (ORDAN_PLATFORM_ROOT is not set; after scripts/run.sh it is build/samplemodel/root)");
  return 0;
}

}  // namespace

int Run(int argc, char** argv) {
  if (const int kiExit = progargs::HandleStandardArguments(PrintJobUsage(), argc, argv); kiExit >= 0) return kiExit;
  // A root named that does not exist is a mistyped one: the platform would
  // make it an empty machine of its own, with no printer on it.
  if (const char* kpszRoot = std::getenv("ORDAN_PLATFORM_ROOT"); kpszRoot != nullptr && *kpszRoot != '\0') {
    std::error_code ec;
    if (!std::filesystem::is_directory(kpszRoot, ec))
      return Fail(std::string("the platform root ") + kpszRoot + " (ORDAN_PLATFORM_ROOT) is no folder");
  }
  plat::SetProcessKind(plat::ProcessKind::Application);
  // The maker's port monitor answers every process of the platform: the
  // driver's data cache is read and written through it.
  plat::PortMonitorBroker::Install();
  PrintJobRequest oRequest;
  std::string strWhy;
  if (!ParsePrintJobCommandLine(std::vector<std::string>(argv + 1, argv + argc), oRequest, strWhy))
    return progargs::WrongUsage(PrintJobUsage(), strWhy);
  // The root's printers as one learning left them, for the whole job (a
  // wrong call is told at once): a program learning them anew meanwhile
  // waits for the job, and one at work holds the job back until they are
  // whole.
  progargs::RootGeneration oGeneration;
  if (!progargs::HoldRootForReading(oGeneration, plat::PlatformRoot::Get(), "printjob")) return 1;
  if (oRequest.fList) return ListPrinters();
  // The job file is written by the spooler, whose folder is not the
  // user's: a relative name is the user's working folder's. It and the
  // DEVMODE saved are the files the platform's calls reach by those names,
  // so that a name in another case is never a second file beside the first.
  const WrittenNames koAsGiven{oRequest.strOutputFile, oRequest.strSavedDevmodeFile};
  // A written file's name for what is said of it: the user's own, unless it
  // reaches another file than it spells.
  WrittenNames oSaid = koAsGiven;
  for (auto [pstrFile, pstrSaid, pszOption] :
       {std::tuple(&oRequest.strOutputFile, &oSaid.strOutput, "--output"),
        std::tuple(&oRequest.strSavedDevmodeFile, &oSaid.strSavedDevmode, "--save-devmode")}) {
    if (pstrFile->empty()) continue;
    std::error_code ec;
    const std::filesystem::path kSpelt = std::filesystem::absolute(*pstrFile, ec);
    const std::string kstrFile = plat::ReachedHostFile(*pstrFile, ec);
    if (ec) return Fail(*pstrFile + ": the " + pszOption + " file cannot be named (" + ec.message() + ")");
    if (kstrFile != kSpelt.string()) *pstrSaid = kstrFile;
    *pstrFile = kstrFile;
  }
  const std::string kstrUserStoreWarning = UserStoreWarning();
  // The UI plug-in the settings interface is taken from stays loaded
  // until the job is printed.
  CoreDriverUi oSettingsPlugin;
  if (!oRequest.strHelpSettingsPrinter.empty()) {
    std::string strLines;
    if (FAILED(DescribePrintJobSettings(oRequest.strHelpSettingsPrinter, oRequest.fAllSettings, strLines, strWhy,
                                        oSettingsPlugin)))
      return Fail(strWhy);
    std::fputs(kstrUserStoreWarning.c_str(), stderr);
    std::fputs(strLines.c_str(), stdout);
    return 0;
  }
  // Every file is checked before the printer is asked anything: a run that
  // cannot end well ends before it starts.
  // The text is read through once to be checked, and again page by page
  // as it is printed: the spool file, not this process, holds the job.
  constexpr size_t kcbMostText = size_t(256) << 20;
  std::ifstream inText;
  if (!OpenFile(oRequest.strTextFile, inText, strWhy)) return Fail(strWhy);
  {
    TextPieces oCheck(inText, oRequest.strTextFile, kcbMostText);
    // An empty text (or one of a byte order mark only) would come out as a
    // blank sheet.
    bool fAnyText = false;
    for (std::u16string str; oCheck(str);) fAnyText = fAnyText || !str.empty();
    if (!oCheck.Why().empty()) return Fail(oCheck.Why());
    if (!fAnyText) return Fail(oRequest.strTextFile + ": is empty, there is nothing to print");
    inText.clear();
    inText.seekg(0);
  }
  std::vector<BYTE> vDevmode;
  if (!oRequest.strDevmodeFile.empty() && !ReadDevmode(oRequest.strDevmodeFile, vDevmode, strWhy)) return Fail(strWhy);
  for (auto [pstrSaid, pstrAsGiven] : {std::pair(&oSaid.strOutput, &koAsGiven.strOutput),
                                       std::pair(&oSaid.strSavedDevmode, &koAsGiven.strSavedDevmode)})
    if (!pstrSaid->empty() && !progargs::CanWriteFile(*pstrSaid, strWhy))
      return Fail(*pstrAsGiven != *pstrSaid ? *pstrAsGiven + ": names " + strWhy : strWhy);
  // The file the job goes to, when it goes to one.
  std::string strJobFile = oRequest.strOutputFile;
  // The DEVMODE's private part is the job's: what it asks is the file's.
  bool fDevmodeTaken = false;
  // Only a printer of the spooler: GDI would give any other name a context
  // that prints nowhere.
  {
    std::u16string strPrinter = oRequest.strPrinter;
    HANDLE hPrinter = nullptr;
    if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) {
      return Fail(PrinterNotOpened(oRequest.strPrinter, GetLastError()));
    }
    const std::string kstrPortFile = PortFile(hPrinter);
    fDevmodeTaken =
        !vDevmode.empty() && SayWhatTheDriverTakesOfTheDevmode(hPrinter, strPrinter, oRequest.strDevmodeFile, vDevmode);
    ClosePrinter(hPrinter);
    if (!WritesNoFileItReads(oRequest, kstrPortFile, koAsGiven, strWhy)) return Fail(strWhy);
    // A port file that cannot take the job would fail only as the job ends.
    if (oRequest.strOutputFile.empty() && !kstrPortFile.empty() && !progargs::CanWriteFile(kstrPortFile, strWhy))
      return Fail("the printer's port file " + strWhy + " (--output FILE prints the job elsewhere)");
    if (strJobFile.empty()) strJobFile = kstrPortFile;
  }
  // The driver asks the port monitor early in the job and the pages measure
  // text: the broker starts and the font matching is set up while the
  // settings and the device context are made.
  // A job follows a job: the broker this one starts serves the next ones
  // too, while they come.
  plat::PortMonitorBroker::LetBrokersOutliveTheProcess();
  plat::PortMonitorBroker::StartAhead();
  plat::StartFontMatchingAhead();
  // The job's settings on the DEVMODE through the driver's settings
  // interface; a refused one ends the run before any job. A DEVMODE to
  // save is the printer's own when none was given or changed.
  std::string strSettingNotes;
  // A DEVMODE's choice the printer's set-up leaves out is said as one asked
  // with -o is, or refused the same way.
  if (fDevmodeTaken &&
      FAILED(SayWhatTheSetUpLeavesOutOfTheDevmode(oRequest.strPrinter, vDevmode, oRequest.strDevmodeFile,
                                                  oRequest.vSettings, strWhy, strSettingNotes, oSettingsPlugin)))
    return Fail(strWhy);
  if ((!oRequest.vSettings.empty() || (vDevmode.empty() && !oRequest.strSavedDevmodeFile.empty())) &&
      FAILED(ApplyPrintJobSettings(oRequest.strPrinter, oRequest.vSettings, vDevmode, strWhy, strSettingNotes,
                                   oSettingsPlugin)))
    return Fail(strWhy);
  const bool kfRestrictionsUnknown = !oRequest.vSettings.empty() && !UsersRestrictionsKnown(oRequest.strPrinter);
  if (!oRequest.strSavedDevmodeFile.empty()) {
    // A DEVMODE saved before stays whole when this one cannot be written.
    if (!progargs::WriteWholeFile(oRequest.strSavedDevmodeFile,
                                  std::string(reinterpret_cast<const char*>(vDevmode.data()), vDevmode.size()), strWhy))
      return Fail(strWhy + ": the DEVMODE is not saved");
  }
  plat::KeptMessageBoxes oBoxes;
  CoreDriverGdi::Install();
  const HDC khdc = CreateDCW(nullptr, oRequest.strPrinter.c_str(), nullptr, vDevmode.empty() ? nullptr : vDevmode.data());
  if (khdc == nullptr)
    return FailKept(oBoxes, "the printer's device context cannot be made: " + DriverFailureText(GetLastError()));
  const std::u16string kstrOutput =
      oRequest.strOutputFile.empty() ? std::u16string() : plat::ToWindowsPath(oRequest.strOutputFile);
  DOCINFOW oDoc{sizeof(DOCINFOW), oRequest.strDocument.c_str(), kstrOutput.empty() ? nullptr : kstrOutput.c_str(),
                nullptr, 0};
  const int kiJob = StartDocW(khdc, &oDoc);
  if (kiJob <= 0) {
    const DWORD kdwError = GetLastError();
    DeleteDC(khdc);
    std::string strWhy = StoreFailure(kdwError);
    if (strWhy.empty()) strWhy = SpoolFolderFailure(kdwError);
    return FailKept(oBoxes, "the document cannot start: " + (strWhy.empty() ? SystemText(kdwError) : strWhy));
  }
  TextPieces oPieces(inText, oRequest.strTextFile, kcbMostText);
  PlainTextPageReader oReader(std::ref(oPieces));
  PlainTextUnprintable oUnprintable;
  // A page that runs out of memory (a long text's pieces are read as it
  // prints) ends the job undelivered, said as memory.
  bool fOutOfMemory = false;
  int iPrinted = -1;
  try {
    iPrinted = PrintPlainText(khdc, oReader, &oUnprintable);
  } catch (const std::bad_alloc&) {
    fOutOfMemory = true;
  }
  if (iPrinted < 0 || !oPieces.Why().empty()) {
    AbortDoc(khdc);
    DeleteDC(khdc);
    if (fOutOfMemory) return FailKept(oBoxes, "a page cannot be printed: there is not enough memory");
    return FailKept(oBoxes, oPieces.Why().empty() ? "a page cannot be printed" : oPieces.Why());
  }
  const bool kfEnded = EndDoc(khdc) > 0;
  const DWORD kdwEndError = kfEnded ? 0 : GetLastError();
  DeleteDC(khdc);
  CoreDriverGdi::Uninstall();
  if (!kfEnded) {
    // The job said failed leaves no job and no spool file behind it: the
    // queue and the spool folder stay as they were before the run.
    // A job whose data the spooler let go is one its spool file could not
    // hold (its entry may stay when the disk is too full to remove it): the
    // root's disk, not the job's file, is the one said.
    std::vector<BYTE> vSpooled;
    const bool kfSpooled = plat::ReadJobData(DWORD(kiJob), &vSpooled) != FALSE;
    vSpooled = {};
    HANDLE hPrinter = nullptr;
    std::u16string strPrinter = oRequest.strPrinter;
    if (OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) {
      SetJobW(hPrinter, DWORD(kiJob), 0, nullptr, JOB_CONTROL_DELETE);
      ClosePrinter(hPrinter);
    }
    const bool kfOutOfMemory = kdwEndError == ERROR_NOT_ENOUGH_MEMORY || kdwEndError == ERROR_OUTOFMEMORY;
    if (!kfSpooled && !kfOutOfMemory)
      return FailKept(oBoxes, "the document cannot be spooled (the spool folder of the platform root " +
                         plat::PlatformRoot::Get() + "): " + SystemText(kdwEndError));
    return FailKept(oBoxes, "the document cannot end" +
                       (strJobFile.empty() ? std::string() : " (its job goes into " + strJobFile + ")") + ": " +
                       SystemText(kdwEndError));
  }
  oBoxes.Show();
  std::fputs(kstrUserStoreWarning.c_str(), stderr);
  std::fputs(strSettingNotes.c_str(), stderr);
  if (oUnprintable.cCharacters > 0) std::fputs(UnprintableText(oUnprintable).c_str(), stderr);
  if (kfRestrictionsUnknown)
    std::fputs("printjob: the device did not answer; what it allows this user is not known and the job is printed as "
               "asked\n",
               stderr);
  std::printf("job %d\n", kiJob);
  // The port's file, when the port wrote one.
  std::u16string strPrinter = oRequest.strPrinter, strPortOutput;
  HANDLE hPrinter = nullptr;
  if (OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) {
    if (plat::GetJobPortOutput(hPrinter, DWORD(kiJob), &strPortOutput))
      std::printf("output %s\n", plat::ToHostPath(strPortOutput.c_str()).c_str());
    else if (!JobHeld(hPrinter, DWORD(kiJob)))
      std::printf("output none (the port %s writes no file; --output FILE prints the job into one)\n",
                  Narrow(PortName(hPrinter)).c_str());
    else if (!strJobFile.empty())
      std::printf("output none (the job is held; it goes into %s when it is resumed)\n", strJobFile.c_str());
    else
      std::printf("output none (the job is held, and the port %s writes no file)\n", Narrow(PortName(hPrinter)).c_str());
    ClosePrinter(hPrinter);
  }
  return 0;
}

// Ctrl-C while the libraries still load says so as well.
PROGARGS_INTERRUPTED_FROM_THE_START("printjob");

// The process ends as an application's does on the platform, through
// ExitProcess: the plug-ins' threads still running (the UI plug-in keeps
// its module a while after the document) do not unload their modules under
// the exit's destructors.
int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("printjob");
  // Ctrl-C or SIGTERM ends the job with a word, and its part beside the file goes.
  progargs::EndOnInterruption("printjob");
  plat::SetPartFileNotice(progargs::AddInterruptionPart, progargs::RemoveInterruptionPart);
  // A test's device on loopback (the driver's device interfaces of the
  // printer ask it from this process).
  DevlinkPeers::LoadMappingsFromEnvironment();
  // The port monitor's broker that could not start is said for a job that
  // printed; a job that failed says why in its own one line.
  plat::HoldBrokerWords();
  const int kiExit = Run(argc, argv);
  plat::EndBrokerWordsHold(kiExit == 0);
  ExitProcess(static_cast<UINT>(kiExit));
}
