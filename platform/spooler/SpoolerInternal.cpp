#include "SpoolerInternal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "Identity.h"
#include "LastError.h"
#include "Registry.h"
#include "Spooler.h"

namespace platspool {

namespace {

struct OpenHandle {
  std::u16string name;
  DWORD access;
  // Printer-data keys opened for reading, by key name, and the printer they
  // belong to: a connection's own, or the queue it serves once that exists.
  std::map<std::u16string, HKEY> dataKeys;
  std::u16string dataPrinter;
  // The printer's own key, kept for the information levels: opening a key
  // costs an access check, a read on an open one sees every change.
  HKEY printerKey = nullptr;
  // Kept keys found stale, closed with the handle.
  std::vector<HKEY> retired;
  DWORD cbDevmodeAnswered = 0;
};

std::mutex g_lock;
std::map<uintptr_t, OpenHandle> g_printers;
uintptr_t g_next = 0x5000;

}  // namespace

std::u16string Text(LPCWSTR p) { return p != nullptr ? std::u16string(p) : std::u16string(); }

std::u16string KeyOf(const std::u16string& name) {
  std::u16string key = name;
  for (char16_t& c : key)
    if (c == u'\\') c = u',';
  return std::u16string(kPrintersKey) + u"\\" + key;
}

bool NameOf(HANDLE h, std::u16string* name, DWORD* access) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_printers.find(reinterpret_cast<uintptr_t>(h));
  if (it == g_printers.end()) return false;
  if (name != nullptr) *name = it->second.name;
  if (access != nullptr) *access = it->second.access;
  return true;
}

HANDLE NewHandle(const std::u16string& name, DWORD access) {
  std::lock_guard<std::mutex> lock(g_lock);
  const uintptr_t value = g_next;
  g_next += 4;
  g_printers[value] = OpenHandle{name, access, {}, name, nullptr, {}};
  return reinterpret_cast<HANDLE>(value);
}

namespace {

DWORD AccessVerdict(DWORD granted, DWORD required) {
  return (granted & required) == required ? DWORD(ERROR_SUCCESS) : DWORD(ERROR_ACCESS_DENIED);
}

}  // namespace

DWORD CheckAccess(HANDLE h, DWORD required, std::u16string* name) {
  DWORD granted = 0;
  if (!NameOf(h, name, &granted)) return ERROR_INVALID_HANDLE;
  return AccessVerdict(granted, required);
}

DWORD GrantedAccess(DWORD desired, bool fServer, bool fAdministrator, DWORD* error) {
  struct Mapping {
    DWORD read, write, execute, all;
  };
  static constexpr Mapping kPrinter{PRINTER_READ, PRINTER_WRITE, PRINTER_EXECUTE, PRINTER_ALL_ACCESS};
  static constexpr Mapping kServer{SERVER_READ, SERVER_WRITE, SERVER_EXECUTE, SERVER_ALL_ACCESS};
  const Mapping& mapping = fServer ? kServer : kPrinter;
  const DWORD held = fAdministrator ? mapping.all : (fServer ? DWORD(SERVER_READ) : DWORD(PRINTER_READ));
  DWORD granted =
      desired & ~DWORD(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED);
  if (desired & GENERIC_READ) granted |= mapping.read;
  if (desired & GENERIC_WRITE) granted |= mapping.write;
  if (desired & GENERIC_EXECUTE) granted |= mapping.execute;
  if (desired & GENERIC_ALL) granted |= mapping.all;
  if (desired & MAXIMUM_ALLOWED) granted |= held;
  // An administrator is refused nothing (what it asks beyond the mapping stays as asked).
  *error = !fAdministrator && (granted & ~held) != 0 ? DWORD(ERROR_ACCESS_DENIED) : DWORD(ERROR_SUCCESS);
  return granted;
}

DWORD CheckServerAccess(DWORD required) {
  const bool fAdministrator = plat::Identity::Current().IsAdministrator();
  return AccessVerdict(fAdministrator ? DWORD(SERVER_ALL_ACCESS) : DWORD(SERVER_ACCESS_ENUMERATE), required);
}

void NoteDevmodeSizeAnswered(HANDLE h, DWORD cb) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_printers.find(reinterpret_cast<uintptr_t>(h));
  if (it != g_printers.end()) it->second.cbDevmodeAnswered = cb;
}

DWORD DevmodeSizeAnswered(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_printers.find(reinterpret_cast<uintptr_t>(h));
  return it != g_printers.end() ? it->second.cbDevmodeAnswered : 0;
}

bool CloseHandleOf(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_printers.find(reinterpret_cast<uintptr_t>(h));
  if (it == g_printers.end()) return false;
  for (auto& entry : it->second.dataKeys) RegCloseKey(entry.second);
  if (it->second.printerKey != nullptr) RegCloseKey(it->second.printerKey);
  for (HKEY key : it->second.retired) RegCloseKey(key);
  g_printers.erase(it);
  return true;
}

namespace {

// The kept key of a handle (a printer-data key by name, or with no name the
// printer's own key), opened when there is none or when the kept one is
// `stale`; null with the open's error when the key cannot be opened. A stale
// key is retired, not closed, until the handle closes: another thread may
// still be reading through it.
HKEY KeptKey(HANDLE h, const std::u16string& printer, const std::u16string* keyName, HKEY stale, DWORD* error) {
  auto slotOf = [keyName, &printer](OpenHandle& handle) -> HKEY* {
    if (keyName == nullptr) return &handle.printerKey;
    // The data now belong to another printer (a connection's queue came or
    // went): the keys kept for the old one are retired.
    if (handle.dataPrinter != printer) {
      for (auto& entry : handle.dataKeys) handle.retired.push_back(entry.second);
      handle.dataKeys.clear();
      handle.dataPrinter = printer;
    }
    auto kept = handle.dataKeys.find(*keyName);
    return kept != handle.dataKeys.end() ? &kept->second : nullptr;
  };
  {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_printers.find(reinterpret_cast<uintptr_t>(h));
    if (it == g_printers.end()) {
      *error = ERROR_INVALID_HANDLE;
      return nullptr;
    }
    HKEY* slot = slotOf(it->second);
    if (slot != nullptr && *slot != nullptr) {
      // Renewed by another thread since this one found it stale: use that.
      if (*slot != stale) return *slot;
      it->second.retired.push_back(*slot);
      if (keyName == nullptr)
        *slot = nullptr;
      else
        it->second.dataKeys.erase(*keyName);
    }
  }
  HKEY key = nullptr;
  {
    // The keys are the spooler's, whoever reads through the handle.
    AsSpooler self;
    *error = OpenDataKey(printer, keyName != nullptr ? *keyName : std::u16string(), false, &key);
  }
  if (*error != ERROR_SUCCESS) return nullptr;
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_printers.find(reinterpret_cast<uintptr_t>(h));
  if (it == g_printers.end()) {
    // Closed meanwhile.
    RegCloseKey(key);
    *error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  HKEY* slot = slotOf(it->second);
  if (slot != nullptr && *slot != nullptr) {
    // Kept by another thread meanwhile: that one serves both.
    RegCloseKey(key);
    return *slot;
  }
  if (keyName == nullptr)
    it->second.printerKey = key;
  else
    it->second.dataKeys.emplace(*keyName, key);
  return key;
}

}  // namespace

DWORD QueryDataValue(HANDLE h, const std::u16string& printer, const std::u16string& keyName, LPCWSTR valueName,
                     LPDWORD type, LPBYTE data, LPDWORD size) {
  const DWORD room = *size;
  HKEY stale = nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD error = ERROR_SUCCESS;
    const HKEY key = KeptKey(h, printer, &keyName, stale, &error);
    if (key == nullptr) return error;
    *size = room;
    const DWORD status = DWORD(RegQueryValueExW(key, valueName, nullptr, type, data, size));
    // A key deleted (and perhaps made again elsewhere) leaves the kept one
    // stale; a value that is missing is just missing.
    if (status != ERROR_KEY_DELETED) return status;
    stale = key;
  }
  return ERROR_FILE_NOT_FOUND;
}

AsSpooler::AsSpooler() : m_scope(new plat::Identity::ThreadScope(plat::Identity::LocalSystem())) {}
AsSpooler::~AsSpooler() { delete static_cast<plat::Identity::ThreadScope*>(m_scope); }

bool PrinterNameAtLevel(HANDLE hPrinter, bool fLevelAnswered, std::u16string& rName) {
  if (!NameOf(hPrinter, &rName)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (!fLevelAnswered) {
    SetLastError(ERROR_INVALID_LEVEL);
    return false;
  }
  return true;
}

bool OpenPrinterKeyAtLevel(HANDLE hPrinter, bool fLevelAnswered, std::u16string& rName, HKEY& rKey,
                           DWORD* attributes) {
  if (!PrinterNameAtLevel(hPrinter, fLevelAnswered, rName)) return false;
  HKEY stale = nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD error = ERROR_SUCCESS;
    rKey = KeptKey(hPrinter, rName, nullptr, stale, &error);
    if (rKey == nullptr) break;
    // A kept key whose printer was deleted (and perhaps made again) answers
    // that it is gone; the first read tells.
    LONG status = ERROR_SUCCESS;
    const DWORD value = QueryDword(rKey, u"Attributes", PRINTER_ATTRIBUTE_LOCAL, &status);
    if (status != ERROR_KEY_DELETED) {
      if (attributes != nullptr) *attributes = value;
      return true;
    }
    stale = rKey;
  }
  rKey = nullptr;
  SetLastError(ERROR_INVALID_PRINTER_NAME);
  return false;
}

DWORD PrinterStatus(const std::u16string& name) {
  // Asked at every open of a printer: the answer of the key's open is kept
  // while the reads of the open hold (the keys of the walk, the rights the
  // keys' descriptors give), by printer and by who asks as an access check
  // sees it. A store that cannot be read is no answer, and is asked again.
  static RegistryStateCache<std::pair<std::u16string, std::u16string>, DWORD, 256> s_kept;
  const std::pair<std::u16string, std::u16string> which(name, plat::Identity::Current().AccessText());
  DWORD answer = ERROR_SUCCESS;
  if (s_kept.Recall(which, [&](DWORD kept) { answer = kept; })) return answer;
  plat::RegistryReadRecording recording;
  HKEY key = nullptr;
  const LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, KEY_READ, &key);
  if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) {
    answer = ERROR_INVALID_PRINTER_NAME;
  } else if (status != ERROR_SUCCESS) {
    return DWORD(status);
  } else {
    RegCloseKey(key);
  }
  plat::RegistryReadStamp stamp;
  if (recording.Seal(stamp)) s_kept.Keep(which, std::move(stamp), answer);
  return answer;
}

bool PrinterExists(const std::u16string& name) { return PrinterStatus(name) == ERROR_SUCCESS; }

bool IsSpoolerRecordKey(const std::u16string& keyName) {
  static constexpr char16_t kJobs[] = u"jobs";
  const size_t cch = std::char_traits<char16_t>::length(kJobs);
  if (keyName.size() < cch || (keyName.size() > cch && keyName[cch] != u'\\')) return false;
  for (size_t i = 0; i < cch; ++i) {
    const char16_t c = keyName[i] >= u'A' && keyName[i] <= u'Z' ? char16_t(keyName[i] + 32) : keyName[i];
    if (c != kJobs[i]) return false;
  }
  return true;
}

DWORD OpenDataKey(const std::u16string& printer, const std::u16string& keyName, bool create, HKEY* key) {
  std::u16string path = KeyOf(printer);
  if (!keyName.empty()) path += u"\\" + keyName;
  if (create)
    return DWORD(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                 key, nullptr));
  return DWORD(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key));
}

void SetText(HKEY key, LPCWSTR valueName, const std::u16string& text) {
  RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 DWORD((text.size() + 1) * sizeof(char16_t)));
}

void SetDword(HKEY key, LPCWSTR valueName, DWORD value) {
  const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
  RegSetValueExW(key, valueName, 0, REG_DWORD, bytes, sizeof(bytes));
}

bool ReadRaw(HKEY key, LPCWSTR valueName, std::vector<BYTE>* data, DWORD* type) {
  // Most values are short: one query answers them; a longer one is sized by it.
  BYTE small[512];
  DWORD size = sizeof(small);
  LONG status = RegQueryValueExW(key, valueName, nullptr, type, small, &size);
  if (status == ERROR_SUCCESS) {
    data->assign(small, small + size);
    return true;
  }
  if (status != ERROR_MORE_DATA) return false;
  for (;;) {
    data->assign(size, 0);
    status = RegQueryValueExW(key, valueName, nullptr, type, data->data(), &size);
    if (status == ERROR_SUCCESS) {
      data->resize(size);
      return true;
    }
    // Grown meanwhile: ask again with the size it has now.
    if (status != ERROR_MORE_DATA) return false;
  }
}

std::vector<std::u16string> ConnectionOwners(HKEY key) {
  std::vector<std::u16string> owners;
  const std::u16string text = ReadText(key, u"Connection Owner").value_or(u"");
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(u';', start), text.size());
    if (end > start) owners.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return owners;
}

void SetConnectionOwners(HKEY key, const std::vector<std::u16string>& owners) {
  std::u16string text;
  for (const std::u16string& owner : owners) text += (text.empty() ? u"" : u";") + owner;
  SetText(key, u"Connection Owner", text);
}

std::optional<std::u16string> ReadText(HKEY key, LPCWSTR valueName, bool keepNuls) {
  std::vector<BYTE> data;
  if (!ReadRaw(key, valueName, &data)) return std::nullopt;
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
  if (keepNuls) return text;
  const size_t end = text.find(u'\0');
  if (end != std::u16string::npos) text.resize(end);
  return text;
}

DWORD QueryDword(HKEY key, LPCWSTR valueName, DWORD fallback, LONG* status) {
  BYTE bytes[4] = {};
  DWORD size = sizeof(bytes);
  *status = RegQueryValueExW(key, valueName, nullptr, nullptr, bytes, &size);
  if (*status == ERROR_MORE_DATA) {
    // A longer value: its first four bytes.
    std::vector<BYTE> data;
    if (!ReadRaw(key, valueName, &data) || data.size() < 4) return fallback;
    std::memcpy(bytes, data.data(), 4);
  } else if (*status != ERROR_SUCCESS || size < 4) {
    return fallback;
  }
  return DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
}

DWORD ReadDword(HKEY key, LPCWSTR valueName, DWORD fallback) {
  LONG status = ERROR_SUCCESS;
  return QueryDword(key, valueName, fallback, &status);
}

namespace {
size_t AlignUp(size_t n) { return (n + 7) & ~size_t(7); }
}  // namespace

void Packer::Add(LPWSTR* field, const std::optional<std::u16string>& text) {
  Item item{reinterpret_cast<void**>(field), {}, text.has_value(), false};
  if (text) {
    item.bytes.resize((text->size() + 1) * sizeof(char16_t));
    std::memcpy(item.bytes.data(), text->c_str(), item.bytes.size());
  }
  m_items.push_back(std::move(item));
}

void Packer::AddBlock(void** field, const std::vector<BYTE>& block) {
  m_items.push_back(Item{field, block, !block.empty(), true});
}

DWORD Packer::Size() const {
  size_t size = AlignUp(m_size);
  for (const Item& item : m_items)
    if (item.block && item.present) size += AlignUp(item.bytes.size());
  for (const Item& item : m_items)
    if (!item.block && item.present) size += item.bytes.size();
  return DWORD(size);
}

Packer::Image Packer::Lay(const void* local, size_t structSize) const {
  Image image;
  image.bytes.assign(Size(), 0);
  std::memcpy(image.bytes.data(), local, structSize);
  size_t next = AlignUp(structSize);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Item& item : m_items) {
      if (item.block != (pass == 0)) continue;
      const size_t offset = size_t(reinterpret_cast<const BYTE*>(item.field) - static_cast<const BYTE*>(local));
      image.pointers.emplace_back(offset, item.present ? next : Image::kNull);
      if (!item.present) continue;
      std::memcpy(image.bytes.data() + next, item.bytes.data(), item.bytes.size());
      next += item.block ? AlignUp(item.bytes.size()) : item.bytes.size();
    }
  }
  return image;
}

BOOL Packer::Place(const Image& krImage, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbNeeded) {
  const DWORD needed = DWORD(krImage.bytes.size());
  if (pcbNeeded != nullptr) *pcbNeeded = needed;
  if (pBuffer == nullptr || cbBuf < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(pBuffer, krImage.bytes.data(), needed);
  for (const auto& [field, target] : krImage.pointers) {
    void* pvTarget = target == Image::kNull ? nullptr : pBuffer + target;
    std::memcpy(pBuffer + field, &pvTarget, sizeof(pvTarget));
  }
  return TRUE;
}

BOOL Packer::Emit(const void* local, size_t structSize, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbNeeded) {
  return Place(Lay(local, structSize), pBuffer, cbBuf, pcbNeeded);
}

void ArrayPacker::AddEntry(const void* local,
                           const std::vector<std::pair<LPWSTR*, std::optional<std::u16string>>>& texts) {
  Entry entry;
  entry.bytes.assign(static_cast<const BYTE*>(local), static_cast<const BYTE*>(local) + m_size);
  for (const auto& text : texts)
    entry.texts.emplace_back(size_t(reinterpret_cast<const BYTE*>(text.first) - static_cast<const BYTE*>(local)),
                             text.second);
  m_entries.push_back(std::move(entry));
}

DWORD ArrayPacker::Size() const {
  size_t size = m_size * m_entries.size();
  for (const Entry& entry : m_entries)
    for (const auto& text : entry.texts)
      if (text.second) size += (text.second->size() + 1) * sizeof(char16_t);
  return DWORD(size);
}

BOOL ArrayPacker::Emit(LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  const DWORD needed = Size();
  if (pcbNeeded != nullptr) *pcbNeeded = needed;
  if (pcReturned != nullptr) *pcReturned = 0;
  if (needed > 0 && (pBuffer == nullptr || cbBuf < needed)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (needed == 0) {
    return TRUE;
  }
  std::memset(pBuffer, 0, needed);
  BYTE* next = pBuffer + m_size * m_entries.size();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    BYTE* entry = pBuffer + i * m_size;
    std::memcpy(entry, m_entries[i].bytes.data(), m_size);
    for (const auto& text : m_entries[i].texts) {
      void* target = text.second ? next : nullptr;
      std::memcpy(entry + text.first, &target, sizeof(target));
      if (!text.second) continue;
      const size_t cb = (text.second->size() + 1) * sizeof(char16_t);
      std::memcpy(next, text.second->c_str(), cb);
      next += cb;
    }
  }
  if (pcReturned != nullptr) *pcReturned = DWORD(m_entries.size());
  return TRUE;
}

std::vector<std::u16string> SubkeysOf(const std::u16string& keyPath, LONG* status) {
  std::vector<std::u16string> names;
  HKEY key = nullptr;
  LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key);
  if (result == ERROR_SUCCESS) {
    for (DWORD i = 0;; ++i) {
      WCHAR name[256];
      DWORD cch = 256;
      result = RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
      if (result != ERROR_SUCCESS) break;
      names.emplace_back(name, cch);
    }
    RegCloseKey(key);
  }
  // A key that is not there has no sub-keys; any other failure is the store's.
  if (result == ERROR_NO_MORE_ITEMS || result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND)
    result = ERROR_SUCCESS;
  if (status != nullptr) *status = result;
  return names;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace platspool
