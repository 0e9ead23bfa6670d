#include "Spooler.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Identity.h"
#include "PlatformTime.h"
#include "Registry.h"
#include "SpoolerMonitors.h"

namespace {

constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
constexpr char16_t kDriverDataKey[] = u"PrinterDriverData";

std::mutex g_lock;
std::unordered_map<uintptr_t, std::u16string> g_printers;  // handle -> printer name
uintptr_t g_next = 0x5000;

std::u16string Text(LPCWSTR p) { return p != nullptr ? std::u16string(p) : std::u16string(); }

// The key of a printer below the printers key.
std::u16string KeyOf(const std::u16string& name) {
  std::u16string key = name;
  for (char16_t& c : key)
    if (c == u'\\') c = u',';
  return std::u16string(kPrintersKey) + u"\\" + key;
}

bool NameOf(HANDLE h, std::u16string* name) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_printers.find(reinterpret_cast<uintptr_t>(h));
  if (it == g_printers.end()) return false;
  *name = it->second;
  return true;
}

HANDLE NewHandle(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(g_lock);
  const uintptr_t value = g_next;
  g_next += 4;
  g_printers[value] = name;
  return reinterpret_cast<HANDLE>(value);
}

// The spooler acts as itself, whoever called it.
struct AsSpooler {
  plat::Identity::ThreadScope scope{plat::Identity::LocalSystem()};
};

// The printer key of an open handle, for reading at a level the call
// answers; false with the platform's error set.
bool OpenPrinterKeyAtLevel(HANDLE hPrinter, bool fLevelAnswered, std::u16string& rName, HKEY& rKey) {
  if (!NameOf(hPrinter, &rName)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (!fLevelAnswered) {
    SetLastError(ERROR_INVALID_LEVEL);
    return false;
  }
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(rName).c_str(), 0, KEY_READ, &rKey) != ERROR_SUCCESS) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  return true;
}

DWORD OpenDataKey(const std::u16string& printer, const std::u16string& keyName, bool create, HKEY* key) {
  std::u16string path = KeyOf(printer);
  if (!keyName.empty()) path += u"\\" + keyName;
  if (create)
    return DWORD(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                 nullptr, key, nullptr));
  return DWORD(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key));
}

bool PrinterExists(const std::u16string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

void SetText(HKEY key, LPCWSTR valueName, const std::u16string& text) {
  RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 DWORD((text.size() + 1) * sizeof(char16_t)));
}

void SetDword(HKEY key, LPCWSTR valueName, DWORD value) {
  RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// A value's raw bytes; false when it is missing.
bool ReadRaw(HKEY key, LPCWSTR valueName, std::vector<BYTE>* data, DWORD* type = nullptr) {
  DWORD size = 0;
  if (RegQueryValueExW(key, valueName, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return false;
  data->assign(size, 0);
  if (size == 0) return true;
  return RegQueryValueExW(key, valueName, nullptr, type, data->data(), &size) == ERROR_SUCCESS;
}

// A REG_SZ value (or a multi-string's raw text, NULs kept); absent gives
// nothing.
std::optional<std::u16string> ReadText(HKEY key, LPCWSTR valueName, bool keepNuls = false) {
  std::vector<BYTE> data;
  if (!ReadRaw(key, valueName, &data)) return std::nullopt;
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
  if (keepNuls) return text;
  const size_t end = text.find(u'\0');
  if (end != std::u16string::npos) text.resize(end);
  return text;
}

DWORD ReadDword(HKEY key, LPCWSTR valueName, DWORD fallback) {
  std::vector<BYTE> data;
  if (!ReadRaw(key, valueName, &data) || data.size() < 4) return fallback;
  return DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
}

// Lays a structure out the spooler's way: the structure at the start of the
// caller's buffer, its texts behind it. Absent texts stay null pointers.
class Packer {
 public:
  explicit Packer(size_t structSize) : m_size(structSize) {}
  void Add(LPWSTR* field, const std::optional<std::u16string>& text) {
    m_items.push_back({field, text});
    if (text) m_size += (text->size() + 1) * sizeof(char16_t);
  }
  DWORD Size() const { return DWORD(m_size); }
  // Fills pBuffer, whose start already holds the structure with the fields
  // given to Add pointing into a local copy; they are re-pointed here.
  BOOL Emit(const void* local, size_t structSize, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbNeeded) {
    if (pcbNeeded != nullptr) *pcbNeeded = Size();
    if (pBuffer == nullptr || cbBuf < Size()) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    std::memcpy(pBuffer, local, structSize);
    BYTE* next = pBuffer + structSize;
    for (const Item& item : m_items) {
      const auto offset = reinterpret_cast<const BYTE*>(item.field) - static_cast<const BYTE*>(local);
      auto* field = reinterpret_cast<LPWSTR*>(pBuffer + offset);
      if (!item.text) {
        *field = nullptr;
        continue;
      }
      const size_t bytes = (item.text->size() + 1) * sizeof(char16_t);
      std::memcpy(next, item.text->c_str(), bytes);
      *field = reinterpret_cast<LPWSTR>(next);
      next += bytes;
    }
    return TRUE;
  }

 private:
  struct Item {
    LPWSTR* field;
    std::optional<std::u16string> text;
  };
  size_t m_size;
  std::vector<Item> m_items;
};

constexpr char16_t kDriversKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3";
constexpr char16_t kEnvironment[] = u"Windows x64";
constexpr char16_t kLocalDriverDirectory[] = u"C:\\Windows\\System32\\spool\\drivers\\x64";

// The server part of a connection name "\\server\printer"; empty when the
// name is not of that form.
std::u16string ServerOf(const std::u16string& name) {
  if (name.size() < 3 || name[0] != u'\\' || name[1] != u'\\') return std::u16string();
  const size_t slash = name.find(u'\\', 2);
  if (slash == std::u16string::npos || slash == 2 || slash + 1 >= name.size()) return std::u16string();
  return name.substr(0, slash);
}

}  // namespace

HANDLE AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter) {
  if (Level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter);
  if (info == nullptr || info->pPrinterName == nullptr || info->pPrinterName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::u16string name = info->pPrinterName;
  AsSpooler self;
  if (PrinterExists(name)) {
    SetLastError(ERROR_PRINTER_ALREADY_EXISTS);
    return nullptr;
  }
  HKEY key = nullptr;
  const LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return nullptr;
  }
  SetText(key, u"Name", name);
  SetText(key, u"Share Name", Text(info->pShareName));
  SetText(key, u"Port", Text(info->pPortName));
  SetText(key, u"Printer Driver", Text(info->pDriverName));
  SetDword(key, u"Attributes", (info->Attributes & ~DWORD(PRINTER_ATTRIBUTE_NETWORK)) | PRINTER_ATTRIBUTE_LOCAL);
  RegCloseKey(key);
  return NewHandle(name);
}

BOOL AddPrinterConnectionW(LPWSTR pName) {
  const std::u16string name = Text(pName);
  const std::u16string server = ServerOf(name);
  if (server.empty()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  AsSpooler self;
  HKEY key = nullptr;
  const LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return FALSE;
  }
  SetText(key, u"Name", name);
  SetText(key, u"Server", server);
  SetText(key, u"Share Name", name.substr(server.size() + 1));
  SetDword(key, u"Attributes", PRINTER_ATTRIBUTE_NETWORK);
  RegCloseKey(key);
  return TRUE;
}

BOOL DeletePrinterConnectionW(LPWSTR pName) {
  const std::u16string name = Text(pName);
  AsSpooler self;
  HKEY key = nullptr;
  if (ServerOf(name).empty() ||
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  const bool connection = ReadText(key, u"Server").has_value();
  RegCloseKey(key);
  if (!connection) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  const LONG status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str());
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return FALSE;
  }
  return TRUE;
}

BOOL DeletePrinter(HANDLE hPrinter) {
  std::u16string name;
  if (!NameOf(hPrinter, &name)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  AsSpooler self;
  const LONG status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str());
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return FALSE;
  }
  return TRUE;
}

BOOL OpenPrinterW(LPWSTR pPrinterName, PHANDLE phPrinter, LPVOID) {
  if (phPrinter == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phPrinter = nullptr;
  const std::u16string name = Text(pPrinterName);
  if (plat::IsXcvMonitorName(name)) return plat::OpenXcvChannel(name, phPrinter) ? TRUE : FALSE;
  AsSpooler self;
  if (name.empty() || !PrinterExists(name)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  *phPrinter = NewHandle(name);
  return TRUE;
}

BOOL ClosePrinter(HANDLE hPrinter) {
  if (plat::CloseXcvChannel(hPrinter)) return TRUE;
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_printers.erase(reinterpret_cast<uintptr_t>(hPrinter)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  AsSpooler self;
  std::u16string name;
  HKEY key = nullptr;
  if (!OpenPrinterKeyAtLevel(hPrinter, Level == 2 || Level == 4, name, key)) return FALSE;
  const std::optional<std::u16string> server = ReadText(key, u"Server");
  const std::optional<std::u16string> share = ReadText(key, u"Share Name");
  const std::optional<std::u16string> port = ReadText(key, u"Port");
  const std::optional<std::u16string> driver = ReadText(key, u"Printer Driver");
  const DWORD attributes = ReadDword(key, u"Attributes", PRINTER_ATTRIBUTE_LOCAL);
  RegCloseKey(key);
  if (Level == 4) {
    PRINTER_INFO_4W info{};
    info.Attributes = attributes;
    Packer packer(sizeof(info));
    packer.Add(&info.pPrinterName, name);
    packer.Add(&info.pServerName, server);
    return packer.Emit(&info, sizeof(info), pPrinter, cbBuf, pcbNeeded);
  }
  PRINTER_INFO_2W info{};
  info.Attributes = attributes;
  Packer packer(sizeof(info));
  packer.Add(&info.pServerName, server);
  packer.Add(&info.pPrinterName, name);
  packer.Add(&info.pShareName, share ? share : std::optional<std::u16string>(u""));
  packer.Add(&info.pPortName, port ? port : std::optional<std::u16string>(u""));
  packer.Add(&info.pDriverName, driver ? driver : std::optional<std::u16string>(u""));
  packer.Add(&info.pPrintProcessor, std::u16string(u"winprint"));
  packer.Add(&info.pDatatype, std::u16string(u"RAW"));
  return packer.Emit(&info, sizeof(info), pPrinter, cbBuf, pcbNeeded);
}

BOOL AddPrinterDriverW(LPWSTR, DWORD Level, LPBYTE pDriverInfo) {
  if (Level != 2 && Level != 3) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  // Level 3 begins with the fields of level 2.
  const auto* info2 = reinterpret_cast<const DRIVER_INFO_2W*>(pDriverInfo);
  if (info2 == nullptr || info2->pName == nullptr || info2->pName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  AsSpooler self;
  HKEY key = nullptr;
  const std::u16string path = std::u16string(kDriversKey) + u"\\" + info2->pName;
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
  const LONG status =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return FALSE;
  }
  SetDword(key, u"Version", info2->cVersion);
  SetText(key, u"Driver", Text(info2->pDriverPath));
  SetText(key, u"Data File", Text(info2->pDataFile));
  SetText(key, u"Configuration File", Text(info2->pConfigFile));
  if (Level == 3) {
    const auto* info3 = reinterpret_cast<const DRIVER_INFO_3W*>(pDriverInfo);
    SetText(key, u"Help File", Text(info3->pHelpFile));
    SetText(key, u"Monitor", Text(info3->pMonitorName));
    SetText(key, u"Datatype", Text(info3->pDefaultDataType));
    // The dependent files end with an empty name.
    std::u16string files;
    for (LPCWSTR p = info3->pDependentFiles; p != nullptr && *p != 0; p += std::char_traits<char16_t>::length(p) + 1)
      files.append(p).push_back(u'\0');
    files.push_back(u'\0');
    RegSetValueExW(key, u"Dependent Files", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(files.data()),
                   DWORD(files.size() * sizeof(char16_t)));
  }
  RegCloseKey(key);
  return TRUE;
}

BOOL GetPrinterDriverW(HANDLE hPrinter, LPWSTR, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                       LPDWORD pcbNeeded) {
  AsSpooler self;
  std::u16string name;
  HKEY key = nullptr;
  if (!OpenPrinterKeyAtLevel(hPrinter, Level >= 1 && Level <= 3, name, key)) return FALSE;
  const std::optional<std::u16string> driver = ReadText(key, u"Printer Driver");
  RegCloseKey(key);
  const std::u16string path = std::u16string(kDriversKey) + u"\\" + driver.value_or(u"");
  if (!driver || driver->empty() ||
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FALSE;
  }
  const DWORD version = ReadDword(key, u"Version", 3);
  const auto driverPath = ReadText(key, u"Driver");
  const auto dataFile = ReadText(key, u"Data File");
  const auto configFile = ReadText(key, u"Configuration File");
  const auto helpFile = ReadText(key, u"Help File");
  const auto monitor = ReadText(key, u"Monitor");
  const auto datatype = ReadText(key, u"Datatype");
  auto dependent = ReadText(key, u"Dependent Files", true);
  RegCloseKey(key);
  if (Level == 1) {
    DRIVER_INFO_1W info{};
    Packer packer(sizeof(info));
    packer.Add(&info.pName, driver);
    return packer.Emit(&info, sizeof(info), pDriverInfo, cbBuf, pcbNeeded);
  }
  DRIVER_INFO_3W info{};
  info.cVersion = version;
  const size_t size = Level == 2 ? sizeof(DRIVER_INFO_2W) : sizeof(DRIVER_INFO_3W);
  Packer packer(size);
  packer.Add(&info.pName, driver);
  packer.Add(&info.pEnvironment, std::u16string(kEnvironment));
  packer.Add(&info.pDriverPath, driverPath);
  packer.Add(&info.pDataFile, dataFile);
  packer.Add(&info.pConfigFile, configFile);
  if (Level == 3) {
    packer.Add(&info.pHelpFile, helpFile);
    // The packer adds one NUL; the stored list already ends with its own.
    if (dependent && !dependent->empty() && dependent->back() == u'\0') dependent->pop_back();
    if (dependent && dependent->empty()) dependent = std::nullopt;
    packer.Add(&info.pDependentFiles, dependent);
    packer.Add(&info.pMonitorName, monitor);
    packer.Add(&info.pDefaultDataType, datatype);
  }
  return packer.Emit(&info, size, pDriverInfo, cbBuf, pcbNeeded);
}

BOOL GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR, DWORD Level, LPBYTE pDriverDirectory, DWORD cbBuf,
                                LPDWORD pcbNeeded) {
  if (Level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const std::u16string server = Text(pName);
  std::u16string directory = kLocalDriverDirectory;
  if (!server.empty()) {
    if (server.size() < 3 || server[0] != u'\\' || server[1] != u'\\' ||
        server.find(u'\\', 2) != std::u16string::npos) {
      SetLastError(ERROR_INVALID_NAME);
      return FALSE;
    }
    directory = server + u"\\print$\\x64";
  }
  const DWORD needed = DWORD((directory.size() + 1) * sizeof(char16_t));
  if (pcbNeeded != nullptr) *pcbNeeded = needed;
  if (pDriverDirectory == nullptr || cbBuf < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(pDriverDirectory, directory.c_str(), needed);
  return TRUE;
}

DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData,
                        DWORD nSize, LPDWORD pcbNeeded) {
  std::u16string name;
  if (!NameOf(hPrinter, &name)) return ERROR_INVALID_HANDLE;
  if (pcbNeeded == nullptr) return ERROR_INVALID_PARAMETER;
  AsSpooler self;
  HKEY key = nullptr;
  DWORD status = OpenDataKey(name, Text(pKeyName), false, &key);
  if (status != ERROR_SUCCESS) return status;
  DWORD size = 0;
  status = DWORD(RegQueryValueExW(key, pValueName, nullptr, pType, nullptr, &size));
  if (status == ERROR_SUCCESS) {
    *pcbNeeded = size;
    if (size > nSize || (pData == nullptr && size != 0)) {
      status = ERROR_MORE_DATA;
    } else {
      DWORD got = nSize;
      status = DWORD(RegQueryValueExW(key, pValueName, nullptr, pType, pData, &got));
      if (status == ERROR_SUCCESS) *pcbNeeded = got;
    }
  }
  RegCloseKey(key);
  return status;
}

DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData,
                        DWORD cbData) {
  std::u16string name;
  if (!NameOf(hPrinter, &name)) return ERROR_INVALID_HANDLE;
  AsSpooler self;
  HKEY key = nullptr;
  DWORD status = OpenDataKey(name, Text(pKeyName), true, &key);
  if (status != ERROR_SUCCESS) return status;
  status = DWORD(RegSetValueExW(key, pValueName, 0, Type, pData, cbData));
  RegCloseKey(key);
  return status;
}

DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                      LPDWORD pcbNeeded) {
  return GetPrinterDataExW(hPrinter, kDriverDataKey, pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  return SetPrinterDataExW(hPrinter, kDriverDataKey, pValueName, Type, pData, cbData);
}

DWORD EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues, DWORD cbEnumValues,
                         LPDWORD pcbEnumValues, LPDWORD pnEnumValues) {
  std::u16string name;
  if (!NameOf(hPrinter, &name)) return ERROR_INVALID_HANDLE;
  if (pcbEnumValues == nullptr || pnEnumValues == nullptr) return ERROR_INVALID_PARAMETER;
  *pcbEnumValues = 0;
  *pnEnumValues = 0;
  AsSpooler self;
  HKEY key = nullptr;
  DWORD status = OpenDataKey(name, Text(pKeyName), false, &key);
  if (status != ERROR_SUCCESS) return status;
  struct Value {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::vector<Value> values;
  for (DWORD i = 0;; ++i) {
    char16_t valueName[16384];
    DWORD cch = 16384;
    DWORD type = 0;
    if (RegEnumValueW(key, i, valueName, &cch, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
    Value v{std::u16string(valueName, cch), type, {}};
    ReadRaw(key, v.name.c_str(), &v.data);
    values.push_back(std::move(v));
  }
  RegCloseKey(key);
  size_t total = values.size() * sizeof(PRINTER_ENUM_VALUESW);
  for (const Value& v : values) total += (v.name.size() + 1) * sizeof(char16_t) + v.data.size();
  *pcbEnumValues = DWORD(total);
  if (pEnumValues == nullptr || cbEnumValues < total) return values.empty() ? ERROR_SUCCESS : ERROR_MORE_DATA;
  auto* records = reinterpret_cast<PRINTER_ENUM_VALUESW*>(pEnumValues);
  BYTE* next = pEnumValues + values.size() * sizeof(PRINTER_ENUM_VALUESW);
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    const size_t nameBytes = (v.name.size() + 1) * sizeof(char16_t);
    std::memcpy(next, v.name.c_str(), nameBytes);
    records[i].pValueName = reinterpret_cast<LPWSTR>(next);
    records[i].cbValueName = DWORD(nameBytes);
    next += nameBytes;
    if (!v.data.empty()) std::memcpy(next, v.data.data(), v.data.size());
    records[i].pData = next;
    records[i].cbData = DWORD(v.data.size());
    records[i].dwType = v.type;
    next += v.data.size();
  }
  *pnEnumValues = DWORD(values.size());
  return ERROR_SUCCESS;
}

DWORD DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
  std::u16string name;
  if (!NameOf(hPrinter, &name)) return ERROR_INVALID_HANDLE;
  AsSpooler self;
  HKEY key = nullptr;
  std::u16string path = KeyOf(name);
  if (!Text(pKeyName).empty()) path += u"\\" + Text(pKeyName);
  DWORD status = DWORD(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_WRITE, &key));
  if (status != ERROR_SUCCESS) return status;
  status = DWORD(RegDeleteValueW(key, pValueName));
  RegCloseKey(key);
  return status;
}

DWORD DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName) {
  return DeletePrinterDataExW(hPrinter, kDriverDataKey, pValueName);
}

// --- Jobs: one key per job below the printer's "Jobs" key, named by the id.

namespace {

constexpr char16_t kPrintKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print";
std::atomic<DWORD> g_setJobFailure{0};

std::u16string JobKeyOf(const std::u16string& printer, DWORD jobId) {
  const std::string digits = std::to_string(jobId);
  return KeyOf(printer) + u"\\Jobs\\" + std::u16string(digits.begin(), digits.end());
}

// The job's key, opened for the caller when the job exists and the caller
// may see it; false with the platform's error set. Runs as the spooler.
bool OpenJobKey(HANDLE hPrinter, DWORD jobId, const plat::Identity& caller, REGSAM access, std::u16string& rPrinter,
                HKEY& rKey) {
  if (!NameOf(hPrinter, &rPrinter)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (jobId == 0 ||
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobKeyOf(rPrinter, jobId).c_str(), 0, access, &rKey) != ERROR_SUCCESS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::optional<std::u16string> ownerSid = ReadText(rKey, u"OwnerSid");
  if (!caller.IsLocalSystem() && !caller.IsAdministrator() && (!ownerSid || *ownerSid != caller.Sid())) {
    RegCloseKey(rKey);
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

}  // namespace

DWORD StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  const plat::Identity caller = plat::Identity::Current();
  std::u16string printer;
  if (!NameOf(hPrinter, &printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (Level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return 0;
  }
  const auto* info = reinterpret_cast<const DOC_INFO_1W*>(pDocInfo);
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  AsSpooler self;
  HKEY print = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPrintKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &print,
                      nullptr) != ERROR_SUCCESS) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return 0;
  }
  DWORD jobId = 0;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    jobId = ReadDword(print, u"NextJobId", 1);
    if (jobId == 0) jobId = 1;
    SetDword(print, u"NextJobId", jobId + 1);
  }
  RegCloseKey(print);
  HKEY key = nullptr;
  const LONG status = PrinterExists(printer)
                          ? RegCreateKeyExW(HKEY_LOCAL_MACHINE, JobKeyOf(printer, jobId).c_str(), 0, nullptr, 0,
                                            KEY_WRITE, nullptr, &key, nullptr)
                          : LONG(ERROR_INVALID_PRINTER_NAME);
  if (status != ERROR_SUCCESS) {
    SetLastError(DWORD(status));
    return 0;
  }
  SYSTEMTIME submitted{};
  GetSystemTime(&submitted);
  const WORD parts[] = {submitted.wYear, submitted.wMonth, submitted.wDayOfWeek, submitted.wDay,
                        submitted.wHour, submitted.wMinute, submitted.wSecond, submitted.wMilliseconds};
  BYTE stamp[sizeof(parts)];
  for (size_t i = 0; i < std::size(parts); ++i) {
    stamp[2 * i] = BYTE(parts[i] & 0xFF);
    stamp[2 * i + 1] = BYTE(parts[i] >> 8);
  }
  SetText(key, u"Document", Text(info->pDocName));
  SetText(key, u"Owner", caller.UserName());
  SetText(key, u"OwnerSid", caller.Sid());
  SetText(key, u"Datatype", info->pDatatype != nullptr ? Text(info->pDatatype) : std::u16string(u"RAW"));
  RegSetValueExW(key, u"Submitted", 0, REG_BINARY, stamp, sizeof(stamp));
  RegCloseKey(key);
  return jobId;
}

BOOL GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded) {
  const plat::Identity caller = plat::Identity::Current();
  AsSpooler self;
  std::u16string printer;
  HKEY key = nullptr;
  if (!OpenJobKey(hPrinter, JobId, caller, KEY_READ, printer, key)) return FALSE;
  if (Level != 2) {
    RegCloseKey(key);
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  JOB_INFO_2W info{};
  info.JobId = JobId;
  info.Priority = 1;
  std::vector<BYTE> stamp;
  if (ReadRaw(key, u"Submitted", &stamp) && stamp.size() == 16) {
    WORD* fields[] = {&info.Submitted.wYear, &info.Submitted.wMonth, &info.Submitted.wDayOfWeek,
                      &info.Submitted.wDay,  &info.Submitted.wHour,  &info.Submitted.wMinute,
                      &info.Submitted.wSecond, &info.Submitted.wMilliseconds};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = WORD(stamp[2 * i] | stamp[2 * i + 1] << 8);
  }
  const std::optional<std::u16string> owner = ReadText(key, u"Owner");
  Packer packer(sizeof(info));
  packer.Add(&info.pPrinterName, printer);
  packer.Add(&info.pUserName, owner);
  packer.Add(&info.pDocument, ReadText(key, u"Document"));
  packer.Add(&info.pNotifyName, owner);
  packer.Add(&info.pDatatype, ReadText(key, u"Datatype"));
  packer.Add(&info.pPrintProcessor, std::u16string(u"winprint"));
  packer.Add(&info.pParameters, ReadText(key, u"Parameters"));
  RegCloseKey(key);
  HKEY printerKey = nullptr;
  std::optional<std::u16string> driver;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(printer).c_str(), 0, KEY_READ, &printerKey) == ERROR_SUCCESS) {
    driver = ReadText(printerKey, u"Printer Driver");
    RegCloseKey(printerKey);
  }
  packer.Add(&info.pDriverName, driver);
  return packer.Emit(&info, sizeof(info), pJob, cbBuf, pcbNeeded);
}

BOOL SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command) {
  const plat::Identity caller = plat::Identity::Current();
  AsSpooler self;
  std::u16string printer;
  HKEY key = nullptr;
  if (!OpenJobKey(hPrinter, JobId, caller, KEY_READ | KEY_WRITE, printer, key)) return FALSE;
  DWORD error = ERROR_SUCCESS;
  if (Level != 2) {
    error = ERROR_INVALID_LEVEL;
  } else if (pJob == nullptr || Command != 0) {
    error = ERROR_INVALID_PARAMETER;
  } else if (const DWORD failure = g_setJobFailure.load(); failure != 0) {
    error = failure;
  } else {
    const auto* info = reinterpret_cast<const JOB_INFO_2W*>(pJob);
    const LONG status = info->pParameters != nullptr ? RegSetValueExW(key, u"Parameters", 0, REG_SZ,
                                                                      reinterpret_cast<const BYTE*>(info->pParameters),
                                                                      DWORD((Text(info->pParameters).size() + 1) *
                                                                            sizeof(char16_t)))
                                                     : RegDeleteValueW(key, u"Parameters");
    if (status != ERROR_SUCCESS && !(info->pParameters == nullptr && status == ERROR_FILE_NOT_FOUND))
      error = DWORD(status);
  }
  RegCloseKey(key);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

namespace plat {

void SetJobFailureForTesting(DWORD dwError) { g_setJobFailure.store(dwError); }

}  // namespace plat
