// The spooler stand-in's enumerations of the machine's printers, drivers,
// print processors and ports.
#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Identity.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "SpoolerInternal.h"

using namespace platspool;

namespace {

constexpr char16_t kDefaultPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Default Printers";
constexpr char16_t kPrintProcessorsKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Print Processors";

bool IsLocalName(LPCWSTR pName) { return pName == nullptr || pName[0] == 0; }

}  // namespace

namespace {

std::mutex g_addLock;
std::u16string g_printerToAdd;

// The level-1/2/4 entry of one printer key.
void AddPrinterEntry(ArrayPacker& packer, DWORD level, const std::u16string& keyName) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kPrintersKey) + u"\\" + keyName).c_str(), 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return;
  const std::optional<std::u16string> name = ReadText(key, u"Name");
  const std::optional<std::u16string> server = ReadText(key, u"Server");
  const DWORD attributes = ReadDword(key, u"Attributes", PRINTER_ATTRIBUTE_LOCAL);
  if (level == 4) {
    PRINTER_INFO_4W info{};
    info.Attributes = attributes;
    packer.AddEntry(&info, {{&info.pPrinterName, name}, {&info.pServerName, server}});
  } else if (level == 1) {
    struct Info1 {
      DWORD Flags;
      LPWSTR pDescription;
      LPWSTR pName;
      LPWSTR pComment;
    } info{};
    info.Flags = 0x00800000;  // PRINTER_ENUM_ICON8
    packer.AddEntry(&info, {{&info.pDescription, name}, {&info.pName, name}, {&info.pComment, ReadText(key, u"Description")}});
  } else {
    PRINTER_INFO_2W info{};
    info.Attributes = attributes;
    info.Priority = ReadDword(key, u"Priority", 0);
    info.DefaultPriority = ReadDword(key, u"Default Priority", 0);
    const std::optional<std::u16string> processor = ReadText(key, u"Print Processor");
    const std::optional<std::u16string> datatype = ReadText(key, u"Datatype");
    packer.AddEntry(&info, {{&info.pServerName, server},
                            {&info.pPrinterName, name},
                            {&info.pShareName, ReadText(key, u"Share Name").value_or(u"")},
                            {&info.pPortName, ReadText(key, u"Port").value_or(u"")},
                            {&info.pDriverName, ReadText(key, u"Printer Driver").value_or(u"")},
                            {&info.pComment, ReadText(key, u"Description")},
                            {&info.pLocation, ReadText(key, u"Location")},
                            {&info.pSepFile, ReadText(key, u"Separator File")},
                            {&info.pPrintProcessor, processor ? *processor : std::u16string(u"winprint")},
                            {&info.pDatatype, datatype ? *datatype : std::u16string(u"RAW")},
                            {&info.pParameters, ReadText(key, u"Parameters")}});
  }
  RegCloseKey(key);
}

}  // namespace

BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned) {
  CountCall("EnumPrintersW");
  if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *pcbNeeded = 0;
  *pcReturned = 0;
  DWORD dwSeamError = 0;
  if (seam::FailEnumPrinters(&dwSeamError)) return Fail(dwSeamError);
  if (Level != 1 && Level != 2 && Level != 4) return Fail(ERROR_INVALID_LEVEL);
  const std::u16string user = plat::Identity::Current().Sid();
  const std::u16string name = Text(Name);
  const bool fServer = (Flags & PRINTER_ENUM_NAME) != 0 && !name.empty();
  if (fServer && (name.size() < 3 || name.rfind(u"\\\\", 0) != 0 || name.find(u'\\', 2) != std::u16string::npos))
    return Fail(ERROR_INVALID_NAME);
  const bool fLocal = (Flags & PRINTER_ENUM_LOCAL) != 0 || fServer ||
                      ((Flags & PRINTER_ENUM_NAME) != 0 && name.empty());
  const bool fConnections = (Flags & PRINTER_ENUM_CONNECTIONS) != 0 && !fServer;
  BOOL fResult = FALSE;
  {
    AsSpooler self;
    ArrayPacker packer(Level == 4 ? sizeof(PRINTER_INFO_4W) : Level == 2 ? sizeof(PRINTER_INFO_2W) : 32);
    LONG status = ERROR_SUCCESS;
    const std::vector<std::u16string> keyNames = SubkeysOf(kPrintersKey, &status);
    // A store that cannot be read has no answer: not an empty list.
    if (status != ERROR_SUCCESS) return Fail(DWORD(status));
    for (const std::u16string& keyName : keyNames) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kPrintersKey) + u"\\" + keyName).c_str(), 0, KEY_READ,
                        &key) != ERROR_SUCCESS)
        continue;
      const bool fPrinter = ReadText(key, u"Name").has_value();
      const bool fConnection = ReadText(key, u"Server").has_value();
      const std::vector<std::u16string> owners = ConnectionOwners(key);
      const bool fMine = std::find(owners.begin(), owners.end(), user) != owners.end();
      const bool fShared = (ReadDword(key, u"Attributes", 0) & PRINTER_ATTRIBUTE_SHARED) != 0;
      RegCloseKey(key);
      const bool fListed = fConnection ? fConnections && fMine : fLocal && (!fServer || fShared);
      if (fPrinter && fListed) AddPrinterEntry(packer, Level, keyName);
    }
    fResult = packer.Emit(pPrinterEnum, cbBuf, pcbNeeded, pcReturned);
  }
  if (pPrinterEnum == nullptr) {
    std::u16string toAdd;
    {
      std::lock_guard<std::mutex> guard(g_addLock);
      toAdd.swap(g_printerToAdd);
    }
    if (!toAdd.empty()) {
      const DWORD error = GetLastError();
      PRINTER_INFO_2W info{};
      std::u16string port = u"LPT1:";
      info.pPrinterName = toAdd.data();
      info.pPortName = port.data();
      // Someone else adds it: an administrator, whoever asked for the list.
      AsSpooler other;
      if (HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) ClosePrinter(h);
      SetLastError(error);
    }
  }
  return fResult;
}

void SpoolerSeamAddPrinterAfterSizeQuery(LPCWSTR pszPrinterName) {
  std::lock_guard<std::mutex> guard(g_addLock);
  g_printerToAdd = Text(pszPrinterName);
}

BOOL SetDefaultPrinterW(LPCWSTR pszPrinter) {
  CountCall("SetDefaultPrinterW");
  const std::u16string user = plat::Identity::Current().Sid();
  const std::u16string name = Text(pszPrinter);
  AsSpooler self;
  if (name.empty() || !PrinterExists(name)) return Fail(ERROR_INVALID_PRINTER_NAME);
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDefaultPrintersKey, 0, nullptr, 0,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return Fail(ERROR_ACCESS_DENIED);
  SetText(key, user.c_str(), name);
  RegCloseKey(key);
  return TRUE;
}

BOOL GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer) {
  if (pcchBuffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const std::u16string user = plat::Identity::Current().Sid();
  AsSpooler self;
  HKEY key = nullptr;
  std::optional<std::u16string> name;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDefaultPrintersKey, 0, KEY_READ,
                    &key) == ERROR_SUCCESS) {
    name = ReadText(key, user.c_str());
    RegCloseKey(key);
  }
  if (!name || name->empty()) return Fail(ERROR_FILE_NOT_FOUND);
  const DWORD cchNeeded = DWORD(name->size() + 1);
  if (pszBuffer == nullptr || *pcchBuffer < cchNeeded) {
    *pcchBuffer = cchNeeded;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::copy(name->c_str(), name->c_str() + cchNeeded, pszBuffer);
  *pcchBuffer = cchNeeded;
  return TRUE;
}

BOOL AddPrintProcessorW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pPathName, LPWSTR pPrintProcessorName) {
  CountCall("AddPrintProcessorW");
  if (!IsLocalName(pName)) return Fail(ERROR_INVALID_NAME);
  if (pEnvironment != nullptr && pEnvironment[0] != 0 && Text(pEnvironment) != kEnvironment)
    return Fail(ERROR_INVALID_ENVIRONMENT);
  if (pPrintProcessorName == nullptr || pPrintProcessorName[0] == 0 || pPathName == nullptr)
    return Fail(ERROR_INVALID_PARAMETER);
  // The spooler loads a print processor as the local system account: only
  // an administrator of the server names one.
  if (const DWORD error = CheckServerAccess(SERVER_ACCESS_ADMINISTER)) return Fail(error);
  AsSpooler self;
  HKEY key = nullptr;
  const std::u16string path = std::u16string(kPrintProcessorsKey) + u"\\" + pPrintProcessorName;
  const LSTATUS status =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return Fail(DWORD(status));
  SetText(key, u"Driver", pPathName);
  RegCloseKey(key);
  return TRUE;
}

BOOL EnumPrintProcessorsW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned) {
  CountCall("EnumPrintProcessorsW");
  if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *pcbNeeded = 0;
  *pcReturned = 0;
  if (Level != 1) return Fail(ERROR_INVALID_LEVEL);
  if (!IsLocalName(pName)) return Fail(ERROR_INVALID_NAME);
  if (pEnvironment != nullptr && pEnvironment[0] != 0 && Text(pEnvironment) != kEnvironment)
    return Fail(ERROR_INVALID_ENVIRONMENT);
  AsSpooler self;
  ArrayPacker packer(sizeof(PRINTPROCESSOR_INFO_1W));
  for (const std::u16string& name : SubkeysOf(kPrintProcessorsKey)) {
    PRINTPROCESSOR_INFO_1W info{};
    packer.AddEntry(&info, {{&info.pName, name}});
  }
  return packer.Emit(pPrintProcessorInfo, cbBuf, pcbNeeded, pcReturned);
}

BOOL EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                         LPDWORD pcbNeeded, LPDWORD pcReturned) {
  CountCall("EnumPrinterDriversW");
  if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *pcbNeeded = 0;
  *pcReturned = 0;
  DWORD dwSeamError = 0;
  if (seam::FailEnumPrinterDrivers(&dwSeamError)) return Fail(dwSeamError);
  if (Level != 1 && Level != 2 && Level != 3 && Level != 6) return Fail(ERROR_INVALID_LEVEL);
  if (!IsLocalName(pName)) return Fail(ERROR_INVALID_NAME);
  const std::u16string environment = Text(pEnvironment);
  const bool fThisMachine = environment.empty() || environment == kEnvironment || environment == u"all";
  const bool fKnown = fThisMachine || environment == u"Windows NT x86" || environment == u"Windows 4.0" ||
                      environment == u"Windows IA64" || environment == u"Windows ARM64";
  if (!fKnown) return Fail(ERROR_INVALID_ENVIRONMENT);
  AsSpooler self;
  ArrayPacker packer(DriverInfoSize(Level));
  if (fThisMachine) {
    for (const std::u16string& name : SubkeysOf(kDriversKey)) {
      DRIVER_INFO_6W info{};
      DriverTexts texts;
      if (ReadDriverEntry(name, Level, info, texts)) packer.AddEntry(&info, texts);
    }
  }
  return packer.Emit(pDriverInfo, cbBuf, pcbNeeded, pcReturned);
}
