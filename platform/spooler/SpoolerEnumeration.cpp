#include "SpoolerEnumeration.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "LastError.h"
#include "Registry.h"
#include "SpoolerInternal.h"

using namespace platspool;

namespace {

struct Fault {
  std::atomic<DWORD> error{0};
  std::atomic<DWORD> times{0};
  // Consumes one failure; its error, or 0.
  DWORD Take() {
    DWORD dwTimes = times.load();
    while (dwTimes > 0 && !times.compare_exchange_weak(dwTimes, dwTimes - 1)) {
    }
    return dwTimes > 0 ? error.load() : 0;
  }
};
Fault g_printersFault;
Fault g_driversFault;

// One record: its structure with null pointers, and what each pointer field
// (by offset) is to point to.
struct Record {
  std::vector<BYTE> local;
  std::vector<std::pair<size_t, std::vector<BYTE>>> parts;
};

std::vector<BYTE> TextBytes(const std::u16string& text) {
  std::vector<BYTE> bytes((text.size() + 1) * sizeof(char16_t), 0);
  std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
  return bytes;
}

void AddText(Record& record, size_t offset, const std::optional<std::u16string>& text) {
  if (text) record.parts.emplace_back(offset, TextBytes(*text));
}

size_t Align8(size_t n) { return (n + 7) & ~size_t(7); }

BOOL Emit(const std::vector<Record>& records, size_t structSize, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbNeeded,
          LPDWORD pcReturned) {
  size_t needed = Align8(records.size() * structSize);
  for (const Record& record : records)
    for (const auto& part : record.parts) needed = Align8(needed + part.second.size());
  if (pcbNeeded != nullptr) *pcbNeeded = DWORD(needed);
  if (pcReturned != nullptr) *pcReturned = 0;
  if (needed > 0 && (pBuffer == nullptr || cbBuf < needed)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  size_t tail = Align8(records.size() * structSize);
  for (size_t i = 0; i < records.size(); ++i) {
    BYTE* record = pBuffer + i * structSize;
    std::memcpy(record, records[i].local.data(), structSize);
    for (const auto& part : records[i].parts) {
      std::memcpy(pBuffer + tail, part.second.data(), part.second.size());
      void* address = pBuffer + tail;
      std::memcpy(record + part.first, &address, sizeof(address));
      tail = Align8(tail + part.second.size());
    }
  }
  if (pcReturned != nullptr) *pcReturned = DWORD(records.size());
  return TRUE;
}

std::vector<std::u16string> SubkeysOf(const char16_t* path) {
  std::vector<std::u16string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[512];
    DWORD cch = 512;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, cch);
  }
  RegCloseKey(key);
  return names;
}

// The level-2 or level-4 record of one printer, read the way GetPrinterW
// answers it.
bool PrinterRecord(const std::u16string& name, DWORD level, Record& record) {
  HANDLE h = nullptr;
  std::u16string printer = name;
  if (!OpenPrinterW(printer.data(), &h, nullptr)) return false;
  DWORD needed = 0;
  GetPrinterW(h, level, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  const bool ok = needed != 0 && GetPrinterW(h, level, buffer.data(), needed, &needed);
  ClosePrinter(h);
  if (!ok) return false;
  const size_t size = level == 2 ? sizeof(PRINTER_INFO_2W) : sizeof(PRINTER_INFO_4W);
  record.local.assign(buffer.begin(), buffer.begin() + std::ptrdiff_t(size));
  std::vector<size_t> fields;
  if (level == 2) {
    fields = {offsetof(PRINTER_INFO_2W, pServerName), offsetof(PRINTER_INFO_2W, pPrinterName),
              offsetof(PRINTER_INFO_2W, pShareName),  offsetof(PRINTER_INFO_2W, pPortName),
              offsetof(PRINTER_INFO_2W, pDriverName), offsetof(PRINTER_INFO_2W, pComment),
              offsetof(PRINTER_INFO_2W, pLocation),   offsetof(PRINTER_INFO_2W, pSepFile),
              offsetof(PRINTER_INFO_2W, pPrintProcessor), offsetof(PRINTER_INFO_2W, pDatatype),
              offsetof(PRINTER_INFO_2W, pParameters)};
  } else {
    fields = {offsetof(PRINTER_INFO_4W, pPrinterName), offsetof(PRINTER_INFO_4W, pServerName)};
  }
  for (size_t offset : fields) {
    LPCWSTR text = nullptr;
    std::memcpy(&text, record.local.data() + offset, sizeof(text));
    std::memset(record.local.data() + offset, 0, sizeof(text));
    if (text != nullptr) AddText(record, offset, std::u16string(text));
  }
  if (level == 2) {
    const size_t offset = offsetof(PRINTER_INFO_2W, pDevMode);
    const DEVMODEW* devmode = nullptr;
    std::memcpy(&devmode, record.local.data() + offset, sizeof(devmode));
    std::memset(record.local.data() + offset, 0, sizeof(devmode));
    if (devmode != nullptr) {
      const BYTE* bytes = reinterpret_cast<const BYTE*>(devmode);
      record.parts.emplace_back(offset, std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra));
    }
  }
  return true;
}

}  // namespace

BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned) {
  CountCall("EnumPrintersW");
  if (const DWORD error = g_printersFault.Take()) {
    SetLastError(error);
    return FALSE;
  }
  if (Level != 2 && Level != 4) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  if (Name != nullptr && Name[0] != 0) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  std::vector<Record> records;
  {
    AsSpooler self;
    for (const std::u16string& keyName : SubkeysOf(kPrintersKey)) {
      HKEY key = nullptr;
      const std::u16string path = std::u16string(kPrintersKey) + u"\\" + keyName;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
      const std::optional<std::u16string> name = ReadText(key, u"Name");
      const bool connection = ReadText(key, u"Server").has_value();
      RegCloseKey(key);
      if (!name) continue;
      if (!(connection ? (Flags & PRINTER_ENUM_CONNECTIONS) : (Flags & PRINTER_ENUM_LOCAL))) continue;
      Record record;
      if (PrinterRecord(*name, Level, record)) records.push_back(std::move(record));
    }
  }
  return Emit(records, Level == 2 ? sizeof(PRINTER_INFO_2W) : sizeof(PRINTER_INFO_4W), pPrinterEnum, cbBuf,
              pcbNeeded, pcReturned);
}

BOOL EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                         LPDWORD pcbNeeded, LPDWORD pcReturned) {
  CountCall("EnumPrinterDriversW");
  if (const DWORD error = g_driversFault.Take()) {
    SetLastError(error);
    return FALSE;
  }
  if (Level != 3 && Level != 6) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const std::u16string environment = Text(pEnvironment);
  if ((pName != nullptr && pName[0] != 0) ||
      !(environment.empty() || environment == kEnvironment || environment == u"all")) {
    SetLastError(ERROR_INVALID_ENVIRONMENT);
    return FALSE;
  }
  std::vector<Record> records;
  {
    AsSpooler self;
    for (const std::u16string& driver : SubkeysOf(kDriversKey)) {
      HKEY key = nullptr;
      const std::u16string path = std::u16string(kDriversKey) + u"\\" + driver;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
      Record record;
      DRIVER_INFO_6W info{};
      info.cVersion = ReadDword(key, u"Version", 3);
      record.local.assign(reinterpret_cast<const BYTE*>(&info), reinterpret_cast<const BYTE*>(&info) + sizeof(info));
      AddText(record, offsetof(DRIVER_INFO_6W, pName), driver);
      AddText(record, offsetof(DRIVER_INFO_6W, pEnvironment), std::u16string(kEnvironment));
      AddText(record, offsetof(DRIVER_INFO_6W, pDriverPath), ReadText(key, u"Driver"));
      AddText(record, offsetof(DRIVER_INFO_6W, pDataFile), ReadText(key, u"Data File"));
      AddText(record, offsetof(DRIVER_INFO_6W, pConfigFile), ReadText(key, u"Configuration File"));
      AddText(record, offsetof(DRIVER_INFO_6W, pHelpFile), ReadText(key, u"Help File"));
      std::vector<BYTE> dependent;
      if (ReadRaw(key, u"Dependent Files", &dependent) && dependent.size() >= 2)
        record.parts.emplace_back(offsetof(DRIVER_INFO_6W, pDependentFiles), dependent);
      AddText(record, offsetof(DRIVER_INFO_6W, pMonitorName), ReadText(key, u"Monitor"));
      AddText(record, offsetof(DRIVER_INFO_6W, pDefaultDataType), ReadText(key, u"Datatype"));
      if (Level == 6) {
        AddText(record, offsetof(DRIVER_INFO_6W, pszMfgName), ReadText(key, u"Manufacturer"));
        AddText(record, offsetof(DRIVER_INFO_6W, pszOEMUrl), ReadText(key, u"OEM URL"));
        AddText(record, offsetof(DRIVER_INFO_6W, pszHardwareID), ReadText(key, u"HardwareID"));
        AddText(record, offsetof(DRIVER_INFO_6W, pszProvider), ReadText(key, u"Provider"));
      }
      RegCloseKey(key);
      records.push_back(std::move(record));
    }
  }
  for (Record& record : records) record.local.resize(Level == 3 ? sizeof(DRIVER_INFO_3W) : sizeof(DRIVER_INFO_6W));
  return Emit(records, Level == 3 ? sizeof(DRIVER_INFO_3W) : sizeof(DRIVER_INFO_6W), pDriverInfo, cbBuf, pcbNeeded,
              pcReturned);
}

void SpoolerSeamFailEnumPrinters(DWORD dwError, DWORD dwTimes) {
  g_printersFault.error = dwError;
  g_printersFault.times = dwTimes;
}

void SpoolerSeamFailEnumPrinterDrivers(DWORD dwError, DWORD dwTimes) {
  g_driversFault.error = dwError;
  g_driversFault.times = dwTimes;
}
