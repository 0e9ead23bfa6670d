// SetPrinterW and EnumPrinterKeyW of the spooler stand-in.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Identity.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerInternal.h"

using namespace platspool;

namespace {

// The bytes of a caller's DEVMODE: its public part and the driver's part
// behind it. A size field out of range makes it unusable.
bool DevmodeBytes(const DEVMODEW* pDevMode, std::vector<BYTE>* bytes) {
  bytes->clear();
  // No DEVMODE is a valid answer with no bytes; the callers decide by level whether that is
  // allowed.
  if (pDevMode == nullptr) return true;
  const WORD size = pDevMode->dmSize;
  // The lower bound makes sure that dmDriverExtra, which lies before dmFormName, belongs to the
  // caller's structure; the upper one refuses a public part larger than the one known here.
  if (size < offsetof(DEVMODEW, dmFormName) || size > sizeof(DEVMODEW)) return false;
  // The driver's part begins where dmSize ends, so one copy takes both: 220 public bytes and 100
  // extra make 320. The caller's memory must hold them all.
  bytes->resize(size_t(size) + pDevMode->dmDriverExtra);
  std::memcpy(bytes->data(), pDevMode, bytes->size());
  return true;
}

// The directory object of a printer: a GUID drawn from its name, so that a
// republish finds the same object.
std::u16string ObjectGuidFor(const std::u16string& name) {
  unsigned long long hash = 1469598103934665603ull;
  // Unsigned arithmetic wraps at 64 bits, so a name gives the same hash each time.
  for (char16_t c : name) hash = (hash ^ c) * 1099511628211ull;
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string digits;
  // The 64 bits give 16 digits. The next 16 reuse them with the lowest bit flipped, so an "A" at
  // place 0 returns as a "B" at place 16.
  for (int i = 0; i < 32; ++i) digits.push_back(char16_t(kHex[((hash >> ((i * 4) % 64)) & 0xF) ^ unsigned(i / 16)]));
  return u"{" + digits.substr(0, 8) + u"-" + digits.substr(8, 4) + u"-" + digits.substr(12, 4) + u"-" +
         digits.substr(16, 4) + u"-" + digits.substr(20, 12) + u"}";
}

// A null text leaves the stored value as it is, while an empty one is written.
void SetOptionalText(HKEY key, LPCWSTR valueName, LPCWSTR text) {
  if (text != nullptr) SetText(key, valueName, text);
}

}  // namespace

// Checks the handle, level, arguments, access and DEVMODE before it opens a key, so a request
// refused for one of these stores nothing. The levels then write their own values below the
// printer's key.
BOOL SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  CountCall("SetPrinterW");
  // Taken before the AsSpooler scope begins, because the level 9 value is named after the caller.
  const std::u16string user = plat::Identity::Current().Sid();
  std::u16string name;
  if (!NameOf(hPrinter, &name)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (Level != 2 && Level != 5 && Level != 7 && Level != 8 && Level != 9) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  if (pPrinter == nullptr || Command != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Level 9 is the caller's own DEVMODE: any handle may set it.
  if (const DWORD error = CheckAccess(hPrinter, Level == 9 ? 0 : PRINTER_ACCESS_ADMINISTER)) return Fail(error);
  DWORD error = 0;
  // A test can force a failure here, after the access check and before anything is stored.
  if (seam::FailSetPrinter(&error)) {
    SetLastError(error);
    return FALSE;
  }
  std::vector<BYTE> devmode;
  // Level 2 may come without a DEVMODE, and the stored default then stays.
  if (Level == 2 && !DevmodeBytes(reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter)->pDevMode, &devmode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Level 8 is the printer's global default DEVMODE: it needs one.
  if (Level == 8 && (!DevmodeBytes(reinterpret_cast<const PRINTER_INFO_8W*>(pPrinter)->pDevMode, &devmode) ||
                     devmode.empty())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (Level == 9 && !DevmodeBytes(reinterpret_cast<const PRINTER_INFO_9W*>(pPrinter)->pDevMode, &devmode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  AsSpooler self;
  HKEY key = nullptr;
  const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, KEY_READ | KEY_WRITE, &key);
  if (status != ERROR_SUCCESS) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  // A connection to this machine's queue sets the queue's global default,
  // as the server would; it answers that one too.
  HKEY defaultKey = key;
  // Only a request that brings a default DEVMODE looks for the queue behind a connection. If that
  // queue does not open, the default goes to the printer's own key.
  if ((Level == 2 && !devmode.empty()) || Level == 8) {
    const std::u16string served = ServedLocalQueue(key);
    HKEY queue = nullptr;
    if (!served.empty() &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(served).c_str(), 0, KEY_READ | KEY_WRITE, &queue) == ERROR_SUCCESS)
      defaultKey = queue;
  }
  // Whether a printer is local or a connection is not the caller's to change. With 0x10 stored and
  // 0x48 asked for, the 0x40 is dropped and the 0x10 kept, which gives 0x18.
  const DWORD kept = DWORD(PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_LOCAL);
  const DWORD attributes = ReadDword(key, u"Attributes", PRINTER_ATTRIBUTE_LOCAL);
  switch (Level) {
    case 2: {
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter);
      SetOptionalText(key, u"Share Name", info->pShareName);
      SetOptionalText(key, u"Port", info->pPortName);
      SetOptionalText(key, u"Printer Driver", info->pDriverName);
      SetOptionalText(key, u"Description", info->pComment);
      SetOptionalText(key, u"Location", info->pLocation);
      SetOptionalText(key, u"Print Processor", info->pPrintProcessor);
      SetOptionalText(key, u"Datatype", info->pDatatype);
      SetOptionalText(key, u"Separator File", info->pSepFile);
      SetOptionalText(key, u"Parameters", info->pParameters);
      SetDword(key, u"Attributes", (info->Attributes & ~kept) | (attributes & kept));
      if (!devmode.empty())
        RegSetValueExW(defaultKey, u"Default DevMode", 0, REG_BINARY, devmode.data(), DWORD(devmode.size()));
      break;
    }
    case 5: {
      const auto* info = reinterpret_cast<const PRINTER_INFO_5W*>(pPrinter);
      SetOptionalText(key, u"Port", info->pPortName);
      SetDword(key, u"Attributes", (info->Attributes & ~kept) | (attributes & kept));
      break;
    }
    case 7: {
      // Publishing gives the printer an object in the directory; the
      // object's GUID stays when it is unpublished, for a republish.
      const auto* info7 = reinterpret_cast<const PRINTER_INFO_7W*>(pPrinter);
      const DWORD action = info7->dwAction;
      // The last request as it came, for those who check what was asked.
      SetDword(key, u"DsLastAction", action);
      // A null GUID removes the one from an earlier request, so that the record shows this request
      // alone.
      if (info7->pszObjectGUID != nullptr)
        SetText(key, u"DsLastObjectGUID", info7->pszObjectGUID);
      else
        RegDeleteValueW(key, u"DsLastObjectGUID");
      // Written only when there is none, which keeps the object's GUID through later requests.
      if (!ReadText(key, u"ObjectGUID")) SetText(key, u"ObjectGUID", ObjectGuidFor(name));
      // The state has two values: any action but unpublishing counts as published. The action as
      // asked is in DsLastAction.
      SetDword(key, u"DsAction", action == DSPRINT_UNPUBLISH ? DSPRINT_UNPUBLISH : DSPRINT_PUBLISH);
      break;
    }
    case 8:
      RegSetValueExW(defaultKey, u"Default DevMode", 0, REG_BINARY, devmode.data(), DWORD(devmode.size()));
      break;
    case 9:
      // A null DEVMODE at level 9 drops the caller's own settings.
      if (devmode.empty())
        RegDeleteValueW(key, (u"DevMode " + user).c_str());
      else
        RegSetValueExW(key, (u"DevMode " + user).c_str(), 0, REG_BINARY, devmode.data(), DWORD(devmode.size()));
      break;
  }
  // Both names may stand for one key, which must be closed only once.
  if (defaultKey != key) RegCloseKey(defaultKey);
  RegCloseKey(key);
  // The settings are already stored when a test makes the call report ERROR_IO_PENDING.
  if (seam::PendSetPrinter(Level)) {
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
  }
  return TRUE;
}

// Returns the error itself and not through the last error. The list is zero-terminated names with
// one more zero at the end: "A" and "BC" take 6 characters, 12 bytes, and a key with no subkeys
// takes 2 bytes.
DWORD EnumPrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName, LPWSTR pSubkey, DWORD cbSubkey, LPDWORD pcbSubkey) {
  CountCall("EnumPrinterKeyW");
  std::u16string name;
  if (!NameOf(hPrinter, &name)) return ERROR_INVALID_HANDLE;
  if (pcbSubkey == nullptr) return ERROR_INVALID_PARAMETER;
  // The spooler's own record keys are answered as if they were not there; the loop below leaves
  // them out of the top-level list to match.
  if (IsSpoolerRecordKey(Text(pKeyName))) return ERROR_FILE_NOT_FOUND;
  AsSpooler self;
  name = DataPrinterOf(name);
  HKEY key = nullptr;
  const DWORD status = OpenDataKey(name, Text(pKeyName), false, &key);
  if (status != ERROR_SUCCESS) return status;
  std::u16string list;
  for (DWORD i = 0;; ++i) {
    char16_t subkey[256];
    // Set anew each round, since RegEnumKeyExW replaces the room given with the length of the name
    // it found.
    DWORD cch = 256;
    if (RegEnumKeyExW(key, i, subkey, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (Text(pKeyName).empty() && IsSpoolerRecordKey(std::u16string(subkey, cch))) continue;
    list.append(subkey, cch).push_back(u'\0');
  }
  RegCloseKey(key);
  list.push_back(u'\0');
  const DWORD needed = DWORD(list.size() * sizeof(char16_t));
  *pcbSubkey = needed;
  if (pSubkey == nullptr || cbSubkey < needed) return ERROR_MORE_DATA;
  std::memcpy(pSubkey, list.data(), needed);
  return ERROR_SUCCESS;
}
