#include "PortMonitorBroker.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "LastError.h"
#include "Registry.h"
#include "SpoolerMonitors.h"

namespace plat {

namespace {

constexpr DWORD kSignature = 0xD15EA5EDu;
constexpr DWORD kHeader = 48;
constexpr DWORD kAbsent = 0xFFFFFFFFu;
constexpr size_t kMaxKeyComponent = 255;
constexpr size_t kMaxValueName = 16383;
constexpr DWORD kMaxData = 1024 * 1024;
constexpr char16_t kLowRights[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage";

struct Request {
  WORD hive = 0;
  uint64_t handle = 0;
  WORD function = 0;
  DWORD access = 0;
  std::u16string subKey, valueName, sid;
  bool hasSid = false;
  std::vector<BYTE> data;
};

DWORD Dword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD Word(const BYTE* p) { return WORD(p[0] | p[1] << 8); }

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool ComponentsFit(const std::u16string& path) {
  size_t start = 0;
  while (true) {
    const size_t end = path.find(u'\\', start);
    const size_t length = (end == std::u16string::npos ? path.size() : end) - start;
    if (length > kMaxKeyComponent) return false;
    if (end == std::u16string::npos) return true;
    start = end + 1;
  }
}

// Reads the string body at an offset: inside the bodies, terminated there.
bool ReadString(const BYTE* p, DWORD cb, DWORD offset, size_t maxLength, std::u16string& text,
                std::vector<std::pair<uint64_t, uint64_t>>& ranges) {
  text.clear();
  if (offset == kAbsent) return true;
  const DWORD bodiesEnd = cb - 2;  // the closing zero word is nobody's body
  if (offset < kHeader || offset >= bodiesEnd) return false;
  for (uint64_t at = offset; at + 2 <= bodiesEnd; at += 2) {
    const WORD w = Word(p + at);
    if (w == 0) {
      if (text.empty() || text.size() > maxLength) return false;
      ranges.emplace_back(offset, at + 2);
      return true;
    }
    text.push_back(char16_t(w));
    if (text.size() > maxLength) return false;
  }
  return false;
}

DWORD Parse(const BYTE* p, DWORD cb, Request& r) {
  if (p == nullptr || cb < kHeader + 2 || Dword(p) != kSignature) return ERROR_INVALID_PARAMETER;
  if (Word(p + cb - 2) != 0) return ERROR_INVALID_PARAMETER;
  r.hive = Word(p + 4);
  r.handle = uint64_t(Dword(p + 8)) | uint64_t(Dword(p + 12)) << 32;
  r.function = Word(p + 16);
  r.access = Dword(p + 20);
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  if (!ReadString(p, cb, Dword(p + 24), kMaxKeyComponent * 64, r.subKey, ranges) || !ComponentsFit(r.subKey) ||
      !ReadString(p, cb, Dword(p + 28), kMaxValueName, r.valueName, ranges) ||
      !ReadString(p, cb, Dword(p + 32), kMaxKeyComponent, r.sid, ranges))
    return ERROR_INVALID_PARAMETER;
  r.hasSid = Dword(p + 32) != kAbsent;
  const DWORD dataLength = Dword(p + 36);
  const DWORD dataOffset = Dword(p + 40);
  if (dataOffset == kAbsent) {
    if (dataLength != 0) return ERROR_INVALID_PARAMETER;
  } else {
    if (dataLength == 0 || dataLength > kMaxData || dataOffset < kHeader ||
        uint64_t(dataOffset) + dataLength > uint64_t(cb) - 2)
      return ERROR_INVALID_PARAMETER;
    r.data.assign(p + dataOffset, p + dataOffset + dataLength);
    ranges.emplace_back(dataOffset, uint64_t(dataOffset) + dataLength);
  }
  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i].first < ranges[i - 1].second) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

// ---- Callers and their keys ----------------------------------------------

struct HeldKey {
  HKEY key;
  bool writable;
};

std::mutex g_lock;
std::map<std::u16string, std::map<uint64_t, HeldKey>>* g_keys = new std::map<std::u16string, std::map<uint64_t, HeldKey>>;

uint64_t NewId() {
  static std::random_device* device = new std::random_device;
  uint64_t id = 0;
  while (id == 0 || id == ~uint64_t(0)) id = (uint64_t((*device)()) << 32) | (*device)();
  return id;
}

bool IsSpoolerAccount(const Identity& caller) { return caller.IsLocalSystem(); }
bool IsPrivileged(const Identity& caller) { return caller.IsLocalSystem() || caller.IsAdministrator(); }

bool IsCallersKeyName(const Identity& caller, const std::u16string& name) {
  if (IsSpoolerAccount(caller)) return name == u".DEFAULT" || name == u"S-1-5-XX" || EqualNoCase(name, caller.Sid());
  return EqualNoCase(name, caller.Sid());
}

bool IsWrite(WORD function) {
  return function == 1 || (function >= 14 && function <= 23) || (function >= 28 && function <= 30);
}

struct Place {
  HKEY root = nullptr;
  std::u16string path;
  bool writable = false;
};

// The hive's root and base path for this caller, or the refusal.
DWORD Resolve(const Request& r, const Identity& caller, Place& place) {
  if (r.hasSid && !IsCallersKeyName(caller, r.sid)) return ERROR_ACCESS_DENIED;
  const bool needsSid = r.hive == 2 || (r.hive >= 6 && r.hive <= 9);
  if (needsSid && !r.hasSid) return ERROR_INVALID_PARAMETER;
  static const char16_t* const kBases[] = {nullptr,
                                           kLowRights,
                                           kLowRights,
                                           u"Software\\Ordan",
                                           u"Software\\Ordan\\PrinterDriver",
                                           u"Software\\Ordan\\PrinterDriver\\V5.0",
                                           u"Software\\Ordan",
                                           u"Software\\Ordan\\PrinterDriver",
                                           u"Software\\Ordan\\PrinterDriver\\V5.0",
                                           u""};
  if (r.hive < 1 || r.hive > 9) return ERROR_INVALID_PARAMETER;
  place.writable = true;
  if (r.hive <= 5) {
    place.root = HKEY_LOCAL_MACHINE;
    place.path = kBases[r.hive];
    if (r.hive == 2) place.path += u"\\" + r.sid;
    if (r.hive == 1 && !IsSpoolerAccount(caller)) {
      // Only the caller's own part of the machine-wide low-rights data.
      const std::u16string& own = caller.Sid();
      const std::u16string head = r.subKey.substr(0, own.size());
      if (!EqualNoCase(head, own) || (r.subKey.size() > own.size() && r.subKey[own.size()] != u'\\'))
        return ERROR_ACCESS_DENIED;
    }
    if (r.hive >= 3) place.writable = IsPrivileged(caller);
  } else {
    place.root = HKEY_USERS;
    place.path = r.sid;
    if (kBases[r.hive][0] != 0) place.path += std::u16string(u"\\") + kBases[r.hive];
  }
  if (IsWrite(r.function) && !place.writable) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

DWORD Reply(const std::vector<BYTE>& bytes, BYTE* out, DWORD cbOut, DWORD* needed) {
  *needed = DWORD(bytes.size());
  if (bytes.size() > cbOut) return ERROR_MORE_DATA;
  std::copy(bytes.begin(), bytes.end(), out);
  return ERROR_SUCCESS;
}

std::vector<BYTE> Le(uint64_t v, size_t n) {
  std::vector<BYTE> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = BYTE(v >> (8 * i));
  return b;
}

// Closes a key when it goes out of scope, unless it is a held one.
struct KeyScope {
  HKEY key = nullptr;
  bool owned = false;
  ~KeyScope() {
    if (owned && key != nullptr) RegCloseKey(key);
  }
};

DWORD Perform(const Request& r, const Identity& caller, BYTE* out, DWORD cbOut, DWORD* needed) {
  // The key the request starts from: a held handle or the hive's base.
  KeyScope base;
  bool writable = false;
  const std::u16string owner = caller.Sid();
  if (r.hive == 0) {
    if (r.hasSid && !IsCallersKeyName(caller, r.sid)) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> guard(g_lock);
    auto& mine = (*g_keys)[owner];
    auto it = mine.find(r.handle);
    if (it == mine.end()) {
      for (const auto& other : *g_keys)
        if (other.first != owner && other.second.count(r.handle) != 0) return ERROR_ACCESS_DENIED;
      return ERROR_INVALID_PARAMETER;
    }
    base.key = it->second.key;
    writable = it->second.writable;
    if (r.function == 3) {
      RegCloseKey(it->second.key);
      mine.erase(it);
      return ERROR_SUCCESS;
    }
    if (IsWrite(r.function) && !writable) return ERROR_ACCESS_DENIED;
  } else {
    Place place;
    if (const DWORD refusal = Resolve(r, caller, place)) return refusal;
    writable = place.writable;
    // A user's own hive is opened as that user (it is loaded for its owner);
    // the machine's keys with the spooler's rights.
    std::optional<Identity::ThreadScope> asCaller;
    if (place.root == HKEY_USERS && !IsSpoolerAccount(caller)) asCaller.emplace(caller);
    const LSTATUS status =
        IsWrite(r.function) || r.function == 2
            ? RegCreateKeyExW(place.root, place.path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                              &base.key, nullptr)
            : RegOpenKeyExW(place.root, place.path.c_str(), 0, KEY_READ, &base.key);
    if (status != ERROR_SUCCESS) return DWORD(status);
    base.owned = true;
  }

  const bool onSubKey = !r.subKey.empty() && r.function != 1 && r.function != 2 && r.function != 21;
  KeyScope target;
  target.key = base.key;
  if (onSubKey) {
    const LSTATUS status = IsWrite(r.function)
                               ? RegCreateKeyExW(base.key, r.subKey.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                                 nullptr, &target.key, nullptr)
                               : RegOpenKeyExW(base.key, r.subKey.c_str(), 0, KEY_READ, &target.key);
    if (status != ERROR_SUCCESS) return DWORD(status);
    target.owned = true;
  }
  const LPCWSTR value = r.valueName.empty() ? nullptr : r.valueName.c_str();
  const auto readValue = [&](std::vector<BYTE>& bytes) -> DWORD {
    DWORD cb = 0;
    LSTATUS status = RegQueryValueExW(target.key, value, nullptr, nullptr, nullptr, &cb);
    if (status != ERROR_SUCCESS) return DWORD(status);
    bytes.resize(cb);
    status = RegQueryValueExW(target.key, value, nullptr, nullptr, bytes.data(), &cb);
    bytes.resize(cb);
    return DWORD(status);
  };
  const auto readFixed = [&](size_t n) -> DWORD {
    std::vector<BYTE> bytes;
    if (const DWORD status = readValue(bytes)) return status;
    if (bytes.size() != n) return ERROR_INVALID_DATA;
    return Reply(bytes, out, cbOut, needed);
  };
  const auto write = [&](DWORD type, size_t n) -> DWORD {
    if (n != 0 && r.data.size() != n) return ERROR_INVALID_PARAMETER;
    return DWORD(RegSetValueExW(target.key, value, 0, type, r.data.data(), DWORD(r.data.size())));
  };
  switch (r.function) {
    case 1:
    case 2: {
      HKEY opened = nullptr;
      const REGSAM sam = writable ? KEY_READ | KEY_WRITE : KEY_READ;
      const LSTATUS status =
          r.function == 1 ? RegCreateKeyExW(base.key, r.subKey.c_str(), 0, nullptr, 0, sam, nullptr, &opened, nullptr)
                          : RegOpenKeyExW(base.key, r.subKey.c_str(), 0, sam, &opened);
      if (status != ERROR_SUCCESS) return DWORD(status);
      std::lock_guard<std::mutex> guard(g_lock);
      const uint64_t id = NewId();
      (*g_keys)[owner][id] = HeldKey{opened, writable};
      return Reply(Le(id, 8), out, cbOut, needed);
    }
    case 4:
      return readFixed(1);
    case 5:
      return readFixed(4);
    case 6:
      return readFixed(8);
    case 7:
    case 8: {
      std::vector<BYTE> bytes;
      if (const DWORD status = readValue(bytes)) return status;
      return Reply(bytes, out, cbOut, needed);
    }
    case 11:
    case 13: {
      DWORD subKeys = 0, values = 0;
      const LSTATUS status = RegQueryInfoKeyW(target.key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                              &values, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply(Le(r.function == 11 ? subKeys : values, 4), out, cbOut, needed);
    }
    case 14:
      return write(REG_BINARY, 1);
    case 15:
      return write(REG_DWORD, 4);
    case 16:
      return write(REG_QWORD, 8);
    case 17:
      if (r.data.size() % 2 != 0 || r.data.size() < 2 || r.data[r.data.size() - 1] != 0 ||
          r.data[r.data.size() - 2] != 0)
        return ERROR_INVALID_PARAMETER;
      return write(REG_SZ, 0);
    case 18:
      return write(REG_BINARY, 0);
    case 19: {
      const LSTATUS status = RegDeleteValueW(target.key, value);
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply({1}, out, cbOut, needed);
    }
    case 21: {
      if (r.subKey.empty()) return ERROR_INVALID_PARAMETER;
      const LSTATUS status = RegDeleteKeyW(base.key, r.subKey.c_str());
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply({1}, out, cbOut, needed);
    }
    case 24: {
      const LSTATUS status = RegQueryValueExW(target.key, value, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply({1}, out, cbOut, needed);
    }
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

}  // namespace

const char16_t* PortMonitorBroker::MonitorName() { return u"Ordan Virtualization Port"; }

DWORD PortMonitorBroker::Answer(const std::u16string& command, const BYTE* pInput, DWORD cbInput, BYTE* pOutput,
                                DWORD cbOutput, DWORD* pcbNeeded, const Identity& caller) {
  *pcbNeeded = 0;
  // The broker works with the spooler's rights; the caller's were checked.
  Identity::ThreadScope asSpooler(Identity::LocalSystem());
  if (command == u"isready") return ERROR_SUCCESS;
  if (command == u"xregistry") {
    Request request;
    if (const DWORD status = Parse(pInput, cbInput, request)) return status;
    return Perform(request, caller, pOutput, cbOutput, pcbNeeded);
  }
  if (command == u"XRemoveLRS") {
    if (!IsPrivileged(caller)) return ERROR_ACCESS_DENIED;
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, kLowRights);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return DWORD(status);
    return Reply({1}, pOutput, cbOutput, pcbNeeded);
  }
  if (command == u"XRemoveSID") {
    if (pInput == nullptr || cbInput < 4 || cbInput % 2 != 0 || cbInput > 2 * (kMaxKeyComponent + 1) ||
        Word(pInput + cbInput - 2) != 0)
      return ERROR_INVALID_PARAMETER;
    std::u16string name;
    for (DWORD i = 0; i + 2 < cbInput; i += 2) name.push_back(char16_t(Word(pInput + i)));
    if (name.find(u'\0') != std::u16string::npos || name.find(u'\\') != std::u16string::npos)
      return ERROR_INVALID_PARAMETER;
    if (!IsCallersKeyName(caller, name) && !IsPrivileged(caller)) return ERROR_ACCESS_DENIED;
    const std::u16string path = std::u16string(kLowRights) + u"\\" + name;
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    if (status == ERROR_SUCCESS) RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return DWORD(status);
    return Reply({1}, pOutput, cbOutput, pcbNeeded);
  }
  if (command == u"upgrade") {
    if (!IsPrivileged(caller)) return ERROR_ACCESS_DENIED;
    return ERROR_NOT_SUPPORTED;
  }
  return ERROR_INVALID_FUNCTION;
}

void PortMonitorBroker::Install() { SetXcvMonitorHandler(MonitorName(), &PortMonitorBroker::Answer); }

void PortMonitorBroker::ForgetCaller(const Identity& caller) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = g_keys->find(caller.Sid());
  if (it == g_keys->end()) return;
  for (auto& held : it->second) RegCloseKey(held.second.key);
  g_keys->erase(it);
}

}  // namespace plat
