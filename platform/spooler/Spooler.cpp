#include "Spooler.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Identity.h"
#include "Registry.h"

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
  SetText(key, u"Port", Text(info->pPortName));
  SetText(key, u"Printer Driver", Text(info->pDriverName));
  RegCloseKey(key);
  return NewHandle(name);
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
  AsSpooler self;
  if (name.empty() || !PrinterExists(name)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  *phPrinter = NewHandle(name);
  return TRUE;
}

BOOL ClosePrinter(HANDLE hPrinter) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_printers.erase(reinterpret_cast<uintptr_t>(hPrinter)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  std::u16string name;
  if (!NameOf(hPrinter, &name)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (Level != 4) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const DWORD cbNeeded = DWORD(sizeof(PRINTER_INFO_4W) + (name.size() + 1) * sizeof(char16_t));
  if (pcbNeeded != nullptr) *pcbNeeded = cbNeeded;
  if (pPrinter == nullptr || cbBuf < cbNeeded) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* info = reinterpret_cast<PRINTER_INFO_4W*>(pPrinter);
  auto* text = reinterpret_cast<char16_t*>(pPrinter + sizeof(PRINTER_INFO_4W));
  std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  info->pPrinterName = text;
  info->pServerName = nullptr;
  info->Attributes = 0;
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
