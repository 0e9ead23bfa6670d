#include "PlatformSecurity.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "PlatformFiles.h"
#include "PlatformInternal.h"
#include "PlatformRoot.h"

namespace plat {
namespace {

std::u16string Lower(std::u16string s) {
  for (auto& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return s;
}

// One file per object: the name hashed (FNV-1a, 64-bit) so any path fits.
std::string StoreFile(const std::u16string& objectName) {
  uint64_t hash = 1469598103934665603ULL;
  for (char16_t c : Lower(objectName)) {
    hash = (hash ^ (c & 0xFF)) * 1099511628211ULL;
    hash = (hash ^ (c >> 8)) * 1099511628211ULL;
  }
  const std::string folder = PlatformRoot::Folder("security");
  if (folder.empty()) return std::string();
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.sd", static_cast<unsigned long long>(hash));
  return folder + "/" + name;
}

ObjectSecurity DefaultSecurity() {
  ObjectSecurity security;
  security.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x3, 0x1F01FF, u"S-1-5-18"},
                   {0, 0x3, 0x1200A9, u"S-1-5-32-545"}};
  return security;
}

bool AppliesTo(const std::u16string& entrySid, const std::u16string& sid) {
  if (entrySid == sid || entrySid == u"S-1-1-0") return true;
  // Every account of the machine is one of its Users.
  return entrySid == u"S-1-5-32-545" && sid.rfind(u"S-1-5-21-", 0) == 0;
}

}  // namespace

std::u16string PlatformSecurity::FileObjectName(const char16_t* windowsPath) {
  std::string host = ResolveHostPath(windowsPath);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return u"file:" + internal::Utf16(host);
}

std::u16string PlatformSecurity::KeyObjectName(const std::u16string& hive, const std::u16string& keyPath) {
  std::u16string path = keyPath;
  while (!path.empty() && path.back() == u'\\') path.pop_back();
  return u"key:" + hive + u"\\" + path;
}

bool PlatformSecurity::Read(const std::u16string& objectName, ObjectSecurity& rSecurity) {
  rSecurity = DefaultSecurity();
  const std::string file = StoreFile(objectName);
  std::ifstream in(file);
  if (!in) return true;
  std::string line;
  if (!std::getline(in, line) || line != internal::Utf8(Lower(objectName))) return true;  // a hash collision
  ObjectSecurity stored;
  stored.dacl.clear();
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    unsigned type = 0, flags = 0, mask = 0;
    std::string sid;
    if (tag == "N") {
      stored.hasDacl = false;
    } else if (tag == "A" && (fields >> type >> flags >> mask >> sid)) {
      stored.dacl.push_back({static_cast<BYTE>(type), static_cast<BYTE>(flags), mask, internal::Utf16(sid)});
    } else if (tag == "L" && (fields >> type >> flags >> mask)) {
      stored.hasLabel = true;
      stored.labelLevel = type;
      stored.labelFlags = static_cast<BYTE>(flags);
      stored.labelPolicy = mask;
    } else {
      return false;
    }
  }
  rSecurity = stored;
  return true;
}

bool PlatformSecurity::Write(const std::u16string& objectName, const ObjectSecurity& security) {
  const std::string file = StoreFile(objectName);
  if (file.empty()) return false;
  const std::string temporary = file + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << internal::Utf8(Lower(objectName)) << "\n";
    if (!security.hasDacl) out << "N\n";
    for (const auto& e : security.dacl)
      out << "A " << unsigned(e.type) << " " << unsigned(e.flags) << " " << e.mask << " " << internal::Utf8(e.sid)
          << "\n";
    if (security.hasLabel)
      out << "L " << security.labelLevel << " " << unsigned(security.labelFlags) << " " << security.labelPolicy
          << "\n";
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), file.c_str()) == 0;
}

DWORD PlatformSecurity::EffectiveRights(const ObjectSecurity& security, const std::u16string& sid) {
  if (!security.hasDacl) return 0x1F01FF;
  DWORD allowed = 0, denied = 0;
  for (const auto& e : security.dacl) {
    if ((e.flags & 0x8) || !AppliesTo(e.sid, sid)) continue;
    (e.type == 1 ? denied : allowed) |= MapGenericFileRights(e.mask);
  }
  return allowed & ~denied;
}

DWORD PlatformSecurity::MapGenericFileRights(DWORD mask) {
  DWORD mapped = mask & 0x0FFFFFFF;
  if (mask & 0x80000000) mapped |= 0x120089;
  if (mask & 0x40000000) mapped |= 0x120116;
  if (mask & 0x20000000) mapped |= 0x1200A0;
  if (mask & 0x10000000) mapped |= 0x1F01FF;
  return mapped;
}

void PlatformSecurity::MergeEntry(std::vector<AccessEntry>& rList, int mode, const AccessEntry& entry) {
  if (mode == 2) {
    rList.erase(std::remove_if(rList.begin(), rList.end(),
                               [&](const AccessEntry& e) { return !(e.flags & 0x10) && e.sid == entry.sid; }),
                rList.end());
  }
  AccessEntry added = entry;
  added.type = mode == 3 ? 1 : 0;
  // Explicit denials first, then explicit grants, then the inherited entries.
  auto position = std::find_if(rList.begin(), rList.end(), [&](const AccessEntry& e) {
    return (e.flags & 0x10) || (added.type == 1 && e.type == 0);
  });
  rList.insert(position, added);
}

}  // namespace plat
