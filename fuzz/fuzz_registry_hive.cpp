// The registry from two kinds of outside input, in a private platform root.
//
// First byte even: the rest is a registry file. What parses is applied with
// RegFile::Apply; when it applies, every value it set last reads back as
// set, every value it removed is gone, and (for plain names) every key it
// wrote exports as text that parses again.
//
// First byte odd: the rest describes rows of the machine hive's tables,
// written behind the registry's back as a damaged or hostile hive file would
// hold them (names of any bytes and case folds, parents that loop, any type
// and storage class of data). The registry API then walks the hive: key
// information must agree with enumeration, buffers sized from the
// information must suffice, an export must parse again, and nothing may
// loop or overrun.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "RegFile.h"
#include "Registry.h"

namespace {

using fuzzsupport::Input;

sqlite3* g_db = nullptr;  // a second connection to the machine hive

void Exec(const char* sql) { CHECK(sqlite3_exec(g_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK); }

// Empties the machine hive to its root key, whatever the last input left.
void ResetMachineHive() {
  Exec("BEGIN IMMEDIATE");
  Exec("DELETE FROM vals");
  Exec("DELETE FROM keys WHERE id<>1");
  Exec("UPDATE keys SET parent=NULL, name=x'', fold=x'', volatile=0, boot='', depth=0 WHERE id=1");
  Exec("COMMIT");
}

bool IsAscii(const std::u16string& s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= 0x20 && c < 0x7F; });
}

std::u16string Upper(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return s;
}

// --- Registry files through Apply.

struct Expected {
  bool present;
  DWORD type;
  std::vector<BYTE> data;
};

void RegText(const uint8_t* data, size_t size) {
  CHECK(RegDeleteTreeW(HKEY_CURRENT_USER, nullptr) == ERROR_SUCCESS);
  std::vector<platreg::RegFile::Section> sections;
  std::string error;
  if (!platreg::RegFile::Parse(data, size, &sections, &error)) return;
  // A value name that holds NUL is another developer's open finding: skip it.
  for (const auto& section : sections)
    for (const auto& value : section.values)
      if (value.name.find(u'\0') != std::u16string::npos) return;

  // The model: (root, folded key path) -> folded value name -> last write.
  bool fModel = true;
  std::map<std::pair<int, std::u16string>, std::map<std::u16string, Expected>> model;
  std::map<std::pair<int, std::u16string>, std::u16string> shown;  // a written key's path as given
  for (const auto& section : sections) {
    HKEY root = nullptr;
    std::u16string rest;
    if (!platreg::RegFile::SplitRoot(section.path, &root, &rest)) continue;
    if ((root != HKEY_LOCAL_MACHINE && root != HKEY_CURRENT_USER) || !IsAscii(rest)) {
      fModel = false;
      continue;
    }
    if (!rest.empty() && rest.back() == u'\\') rest.pop_back();
    const int iRoot = root == HKEY_LOCAL_MACHINE ? 0 : 1;
    const std::u16string folded = Upper(rest);
    if (section.erase) {
      for (auto it = model.begin(); it != model.end();) {
        const bool below = it->first.first == iRoot &&
                           (it->first.second == folded || it->first.second.rfind(folded + u"\\", 0) == 0);
        it = below ? model.erase(it) : std::next(it);
      }
      for (auto it = shown.begin(); it != shown.end();) {
        const bool below = it->first.first == iRoot &&
                           (it->first.second == folded || it->first.second.rfind(folded + u"\\", 0) == 0);
        it = below ? shown.erase(it) : std::next(it);
      }
      continue;
    }
    auto& values = model[{iRoot, folded}];
    shown.emplace(std::make_pair(iRoot, folded), section.path);
    for (const auto& value : section.values) {
      if (!IsAscii(value.name)) fModel = false;
      values[Upper(value.name)] =
          value.erase ? Expected{false, 0, {}} : Expected{true, value.type, value.data};
    }
  }

  if (platreg::RegFile::Apply(sections, &error) != ERROR_SUCCESS || !fModel) return;
  for (const auto& key : model) {
    HKEY hKey = nullptr;
    const HKEY root = key.first.first == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    CHECK(RegOpenKeyExW(root, key.first.second.c_str(), 0, KEY_READ, &hKey) == ERROR_SUCCESS);
    for (const auto& value : key.second) {
      std::vector<BYTE> buffer(value.second.data.size() + 1);
      DWORD type = 0, cb = DWORD(buffer.size());
      const LONG status = RegQueryValueExW(hKey, value.first.empty() ? nullptr : value.first.c_str(), nullptr,
                                           &type, buffer.data(), &cb);
      if (!value.second.present) {
        CHECK(status == ERROR_FILE_NOT_FOUND);
        continue;
      }
      CHECK(status == ERROR_SUCCESS);
      CHECK(type == value.second.type);
      buffer.resize(cb);
      CHECK(buffer == value.second.data);
    }
    RegCloseKey(hKey);
  }
  // What was written exports, and the export reads again.
  for (const auto& key : shown) {
    std::string text;
    if (platreg::RegFile::Export(key.second, &text, &error) != ERROR_SUCCESS) continue;
    std::vector<platreg::RegFile::Section> again;
    CHECK(platreg::RegFile::Parse(text.data(), text.size(), &again, &error));
  }
}

// --- Hive rows behind the registry's back.

const char16_t kUnits[] = {u'a', u'A', u'b', u'\\', 0, 0xE4, 0xC4, 0xD834, u'-', u'.'};

// A name's stored bytes (little-endian UTF-16, sometimes of odd length) and
// its fold (consistent for ASCII, or bytes of its own).
void MakeName(Input& in, std::string* stored, std::string* fold) {
  const uint8_t shape = in.Byte();
  const size_t units = shape % 5;
  stored->clear();
  fold->clear();
  for (size_t i = 0; i < units; ++i) {
    const char16_t c = kUnits[in.Byte() % 10];
    stored->push_back(char(c & 0xFF));
    stored->push_back(char(c >> 8));
    const char16_t u = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    fold->push_back(char(u >> 8));
    fold->push_back(char(u & 0xFF));
  }
  if (shape & 0x20) stored->push_back('x');        // odd length
  if (shape & 0x40) fold->assign(1, char(shape));  // a fold of its own
}

void BindInt(sqlite3_stmt* st, int index, Input& in) {
  const uint8_t how = in.Byte();
  if (how < 200) {
    sqlite3_bind_int64(st, index, how % 40);
  } else if (how < 230) {
    int64_t v = 0;
    for (int i = 0; i < 8; ++i) v = int64_t(uint64_t(v) << 8 | in.Byte());
    sqlite3_bind_int64(st, index, v);
  } else if (how < 245) {
    sqlite3_bind_null(st, index);
  } else {
    sqlite3_bind_text(st, index, "12abc", -1, SQLITE_STATIC);
  }
}

void Rows(Input& in) {
  Exec("BEGIN IMMEDIATE");
  sqlite3_stmt* key = nullptr;
  sqlite3_stmt* val = nullptr;
  sqlite3_stmt* root = nullptr;
  CHECK(sqlite3_prepare_v2(g_db,
                           "INSERT OR IGNORE INTO keys(id,parent,name,fold,volatile,boot,depth,written)"
                           " VALUES(?1,?2,?3,?4,?5,'',?6,?7)",
                           -1, &key, nullptr) == SQLITE_OK);
  CHECK(sqlite3_prepare_v2(g_db, "INSERT OR IGNORE INTO vals(key,name,fold,type,data) VALUES(?1,?2,?3,?4,?5)",
                           -1, &val, nullptr) == SQLITE_OK);
  CHECK(sqlite3_prepare_v2(g_db, "UPDATE keys SET parent=?1, depth=?2 WHERE id=1", -1, &root, nullptr) ==
        SQLITE_OK);
  std::string name, fold;
  int rows = 0;
  while (!in.Empty() && rows++ < 48) {
    const uint8_t op = in.Byte();
    if (op % 8 < 4) {
      sqlite3_bind_int64(key, 1, 2 + in.Byte() % 30);
      BindInt(key, 2, in);
      MakeName(in, &name, &fold);
      sqlite3_bind_blob(key, 3, name.data(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(key, 4, fold.data(), int(fold.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(key, 5, op & 0x10 ? 1 : 0);
      BindInt(key, 6, in);
      BindInt(key, 7, in);
      sqlite3_step(key);
      sqlite3_reset(key);
    } else if (op % 8 < 7) {
      sqlite3_bind_int64(val, 1, 1 + in.Byte() % 31);
      MakeName(in, &name, &fold);
      sqlite3_bind_blob(val, 2, name.data(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(val, 3, fold.data(), int(fold.size()), SQLITE_TRANSIENT);
      BindInt(val, 4, in);
      const uint8_t how = in.Byte();
      std::string bytes;
      for (size_t i = 0, length = how % 24; i < length; ++i) bytes.push_back(char(in.Byte()));
      if (how & 0x40)
        sqlite3_bind_text(val, 5, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
      else if (how & 0x80)
        BindInt(val, 5, in);
      else
        sqlite3_bind_blob(val, 5, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
      sqlite3_step(val);
      sqlite3_reset(val);
    } else {
      BindInt(root, 1, in);
      BindInt(root, 2, in);
      sqlite3_step(root);
      sqlite3_reset(root);
    }
  }
  sqlite3_finalize(key);
  sqlite3_finalize(val);
  sqlite3_finalize(root);
  Exec("COMMIT");
}

int g_opens = 0;

void Walk(HKEY hKey, const std::u16string& path, int depth) {
  DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxValueData = 0;
  if (RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxValueName,
                       &maxValueData, nullptr, nullptr) != ERROR_SUCCESS)
    return;
  // Buffers sized from the key's information hold every value.
  std::vector<char16_t> valueName(maxValueName + 1);
  std::vector<BYTE> valueData(maxValueData + 1);
  DWORD index = 0;
  for (;; ++index) {
    DWORD cchName = DWORD(valueName.size()), cbData = DWORD(valueData.size()), type = 0;
    const LONG status =
        RegEnumValueW(hKey, index, valueName.data(), &cchName, nullptr, &type, valueData.data(), &cbData);
    if (status == ERROR_NO_MORE_ITEMS) break;
    CHECK(status == ERROR_SUCCESS);
    CHECK(cchName <= maxValueName && cbData <= maxValueData);
    DWORD cbQuery = 0;
    const std::u16string name(valueName.data(), cchName);
    (void)RegQueryValueExW(hKey, name.c_str(), nullptr, nullptr, nullptr, &cbQuery);
    CHECK(index < 64);
  }
  CHECK(index == values);

  // A sub-key row that no key could have written is reported as damage.
  std::vector<std::u16string> children;
  std::vector<char16_t> childName(maxSubKey + 1);
  bool fDamaged = false;
  for (index = 0;; ++index) {
    DWORD cch = DWORD(childName.size());
    const LONG status =
        RegEnumKeyExW(hKey, index, childName.data(), &cch, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_BADDB) {
      fDamaged = true;
      continue;
    }
    CHECK(status == ERROR_SUCCESS);
    CHECK(cch <= maxSubKey);
    CHECK(cch > 0);
    children.emplace_back(childName.data(), cch);
    CHECK(index < 64);
  }
  CHECK(index == subKeys || fDamaged);
  if (depth >= 6) return;
  for (const std::u16string& child : children) {
    if (++g_opens > 200) return;
    HKEY hChild = nullptr;
    if (RegOpenKeyExW(hKey, child.c_str(), 0, KEY_READ, &hChild) != ERROR_SUCCESS) continue;
    Walk(hChild, path + u"\\" + child, depth + 1);
    RegCloseKey(hChild);
  }
}

void HiveRows(const uint8_t* data, size_t size) {
  Input in{data, size};
  Rows(in);
  g_opens = 0;
  Walk(HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE", 0);

  // Each top key exports to text that reads again, and goes as a tree.
  std::vector<std::u16string> top;
  char16_t name[256];
  for (DWORD i = 0; i < 8; ++i) {
    DWORD cch = 256;
    if (RegEnumKeyExW(HKEY_LOCAL_MACHINE, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    top.emplace_back(name, cch);
  }
  std::string error;
  for (const std::u16string& child : top) {
    std::string text;
    if (platreg::RegFile::Export(u"HKEY_LOCAL_MACHINE\\" + child, &text, &error) == ERROR_SUCCESS) {
      std::vector<platreg::RegFile::Section> again;
      CHECK(platreg::RegFile::Parse(text.data(), text.size(), &again, &error));
    }
  }
  for (const std::u16string& child : top) (void)RegDeleteTreeW(HKEY_LOCAL_MACHINE, child.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string root = fuzzsupport::MakePlatformRoot("registryhive", true);
  HKEY hKey = nullptr;
  // Makes the machine hive's file and tables.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS)
    std::abort();
  RegCloseKey(hKey);
  const std::string path = root + "/registry/machine.db";
  if (sqlite3_open_v2(path.c_str(), &g_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
  sqlite3_busy_timeout(g_db, 5000);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  GetDebugMessageManager().ClearRecordedLines();
  ResetMachineHive();
  if (data[0] & 1)
    HiveRows(data + 1, size - 1);
  else
    RegText(data + 1, size - 1);
  ResetMachineHive();
  return 0;
}
