#include "RegFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "CodePages.h"
#include "Identity.h"
#include "MessageText.h"
#include "PlatformRoot.h"
#include "Registry.h"
#include "RegistryHive.h"
#include "RegistryName.h"

namespace platreg {

namespace {

constexpr char16_t kHeader[] = u"Windows Registry Editor Version 5.00";

bool DecodeUtf8(const unsigned char* p, size_t n, std::u16string* out) {
  out->clear();
  if (n == 0) return true;
  if (n > size_t(INT_MAX)) return false;
  const char* bytes = reinterpret_cast<const char*>(p);
  int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, int(n), nullptr, 0);
  if (needed <= 0) return false;
  out->resize(size_t(needed));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, int(n), out->data(), needed) == needed;
}

// Appends the UTF-8 form; false on an unpaired surrogate, which UTF-8 cannot carry.
bool EncodeUtf8(const std::u16string& text, std::string* out) {
  if (text.empty()) return true;
  if (text.size() > size_t(INT_MAX) / 3) return false;
  int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0, nullptr,
                                   nullptr);
  if (needed <= 0) return false;
  size_t at = out->size();
  out->resize(at + size_t(needed));
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()), out->data() + at, needed,
                          nullptr, nullptr) != needed) {
    out->resize(at);
    return false;
  }
  return true;
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  if (!EncodeUtf8(text, &out)) {
    out.clear();
    for (char16_t c : text) out.push_back(c < 0x80 ? char(c) : '?');
  }
  return out;
}

// A registry status as the platform words it ("... (2)" told a user
// nothing), in English as the messages around it are; the number stays for a
// report.
std::string StatusWords(LONG status) {
  char16_t text[256] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(status),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text,
                                DWORD(sizeof text / sizeof text[0]), nullptr);
  while (length > 0 && (text[length - 1] == u'\r' || text[length - 1] == u'\n' || text[length - 1] == u'.')) --length;
  const std::string code = "error " + std::to_string(status);
  return length == 0 ? code : Narrow(std::u16string(text, length)) + " (" + code + ")";
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

void TrimRight(std::u16string* s) {
  while (!s->empty() && (IsBlank(s->back()) || s->back() == u'\r')) s->pop_back();
}

bool StartsWithNoCase(const std::u16string& s, size_t at, const char16_t* prefix) {
  for (size_t i = 0; prefix[i] != 0; ++i)
    if (at + i >= s.size() || RegistryName::Upper(s[at + i]) != RegistryName::Upper(prefix[i])) return false;
  return true;
}

// A quoted text starting at s[*at] == '"'; \\ and \" are the only escapes.
bool ParseQuoted(const std::u16string& s, size_t* at, std::u16string* out) {
  out->clear();
  size_t i = *at + 1;
  while (i < s.size()) {
    char16_t c = s[i];
    if (c == u'"') {
      *at = i + 1;
      return true;
    }
    if (c == u'\\') {
      if (i + 1 >= s.size() || (s[i + 1] != u'\\' && s[i + 1] != u'"')) return false;
      out->push_back(s[i + 1]);
      i += 2;
      continue;
    }
    out->push_back(c);
    ++i;
  }
  return false;
}

bool ParseHexBytes(const std::u16string& s, size_t at, std::vector<BYTE>* out) {
  out->clear();
  size_t i = at;
  auto skipBlanks = [&] {
    while (i < s.size() && IsBlank(s[i])) ++i;
  };
  skipBlanks();
  if (i >= s.size()) return true;
  for (;;) {
    skipBlanks();
    int hi = i < s.size() ? HexDigit(s[i]) : -1;
    if (hi < 0) return false;
    ++i;
    int lo = i < s.size() ? HexDigit(s[i]) : -1;
    int byte = hi;
    if (lo >= 0) {
      byte = hi * 16 + lo;
      ++i;
    }
    out->push_back(BYTE(byte));
    skipBlanks();
    if (i >= s.size()) return true;
    if (s[i] != u',') return false;
    ++i;
    skipBlanks();
    if (i >= s.size()) return true;  // a trailing comma
  }
}

void AppendUtf16Le(const std::u16string& text, std::vector<BYTE>* out) {
  for (char16_t c : text) {
    out->push_back(BYTE(c & 0xFF));
    out->push_back(BYTE(c >> 8));
  }
}

// The data after '=' of a value line.
bool ParseData(const std::u16string& s, size_t at, RegFile::Value* value, std::string* why) {
  if (at < s.size() && s[at] == u'-') {
    size_t end = at + 1;
    while (end < s.size() && IsBlank(s[end])) ++end;
    if (end != s.size()) {
      *why = "unexpected text after '-'";
      return false;
    }
    value->erase = true;
    return true;
  }
  if (at < s.size() && s[at] == u'"') {
    std::u16string text;
    if (!ParseQuoted(s, &at, &text)) {
      *why = "bad quoted text";
      return false;
    }
    while (at < s.size() && IsBlank(s[at])) ++at;
    if (at != s.size()) {
      *why = "unexpected text after the closing quote";
      return false;
    }
    value->type = REG_SZ;
    AppendUtf16Le(text, &value->data);
    value->data.push_back(0);
    value->data.push_back(0);
    return true;
  }
  if (StartsWithNoCase(s, at, u"dword:")) {
    size_t i = at + 6;
    uint32_t number = 0;
    size_t digits = 0;
    for (; i < s.size() && HexDigit(s[i]) >= 0; ++i, ++digits) number = number * 16 + uint32_t(HexDigit(s[i]));
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (digits == 0 || digits > 8 || i != s.size()) {
      *why = "dword: needs one to eight hex digits";
      return false;
    }
    value->type = REG_DWORD;
    for (int k = 0; k < 4; ++k) value->data.push_back(BYTE(number >> (8 * k)));
    return true;
  }
  if (StartsWithNoCase(s, at, u"hex")) {
    size_t i = at + 3;
    DWORD type = REG_BINARY;
    if (i < s.size() && s[i] == u'(') {
      ++i;
      uint64_t number = 0;
      size_t digits = 0;
      for (; i < s.size() && HexDigit(s[i]) >= 0; ++i, ++digits) number = number * 16 + uint64_t(HexDigit(s[i]));
      if (digits == 0 || digits > 8 || i >= s.size() || s[i] != u')') {
        *why = "hex(type): needs one to eight hex digits";
        return false;
      }
      type = DWORD(number);
      ++i;
    }
    if (i >= s.size() || s[i] != u':') {
      *why = "missing ':' after hex";
      return false;
    }
    if (!ParseHexBytes(s, i + 1, &value->data)) {
      *why = "bad hex bytes";
      return false;
    }
    value->type = type;
    return true;
  }
  *why = "unknown value data";
  return false;
}

std::string LineError(size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

struct RootName {
  const char16_t* longName;
  const char16_t* shortName;
  HKEY key;
};

const RootName kRoots[] = {
    {u"HKEY_LOCAL_MACHINE", u"HKLM", HKEY_LOCAL_MACHINE}, {u"HKEY_CURRENT_USER", u"HKCU", HKEY_CURRENT_USER},
    {u"HKEY_USERS", u"HKU", HKEY_USERS},                  {u"HKEY_CLASSES_ROOT", u"HKCR", HKEY_CLASSES_ROOT},
    {u"HKEY_CURRENT_CONFIG", u"HKCC", HKEY_CURRENT_CONFIG},
};

bool LegalInText(const std::u16string& text) {
  for (char16_t c : text)
    if (c == u'\r' || c == u'\n') return false;
  std::string probe;
  return EncodeUtf8(text, &probe);
}

// A key or value name that import may write and export may write out: one
// the text carries whole (no line break, no unpaired surrogate) and that the
// registry calls take whole (no NUL, which would cut it short to another name).
bool ImportableName(const std::u16string& name) {
  return name.find(u'\0') == std::u16string::npos && LegalInText(name);
}

std::string Quote(const std::u16string& text) {
  std::u16string escaped;
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') escaped.push_back(u'\\');
    escaped.push_back(c);
  }
  std::string out = "\"";
  EncodeUtf8(escaped, &out);
  out += "\"";
  return out;
}

// REG_SZ data that reads back the same from "text": one terminating NUL and
// no other, no line breaks, well-formed UTF-16.
bool IsPlainString(const std::vector<BYTE>& data, std::u16string* text) {
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  text->clear();
  for (size_t i = 0; i + 1 < data.size(); i += 2) text->push_back(char16_t(data[i] | (data[i + 1] << 8)));
  if (text->back() != 0) return false;
  text->pop_back();
  for (char16_t c : *text)
    if (c == 0) return false;
  return LegalInText(*text);
}

LONG ExportKey(HKEY key, const std::u16string& path, std::string* text, std::string* error) {
  if (!ImportableName(path)) {
    *error = "key name cannot be written as text: " + Narrow(path);
    return ERROR_INVALID_PARAMETER;
  }
  std::string out = "[";
  EncodeUtf8(path, &out);
  out += "]\r\n";
  DWORD maxName = 0, maxData = 0, maxSubKey = 0;
  LONG status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxSubKey, nullptr, nullptr, &maxName,
                                 &maxData, nullptr, nullptr);
  if (status != ERROR_SUCCESS) {
    *error = "cannot read " + Narrow(path);
    return status;
  }
  // The value list is read in one pass; a value that grew meanwhile is read again.
  std::vector<char16_t> name(maxName + 1);
  std::vector<BYTE> data(maxData);
  for (DWORD index = 0;;) {
    DWORD cchName = DWORD(name.size());
    DWORD cbData = DWORD(data.size());
    DWORD type = 0;
    status = RegEnumValueW(key, index, name.data(), &cchName, nullptr, &type, data.empty() ? nullptr : data.data(),
                           &cbData);
    if (status == ERROR_NO_MORE_ITEMS) break;
    // A value made since the key's sizes were read may find no buffer at
    // all: the call then answers only the size it needs.
    if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && cbData > data.size())) {
      name.resize(name.size() * 2 + RegistryName::kMaxValueName + 1);
      data.resize(std::max<size_t>(data.size() * 2, cbData));
      continue;
    }
    if (status != ERROR_SUCCESS) {
      *error = "cannot read the values of " + Narrow(path);
      return status;
    }
    RegFile::Value value;
    value.name.assign(name.data(), cchName);
    value.type = type;
    value.data.assign(data.begin(), data.begin() + cbData);
    std::string line;
    if (!RegFile::FormatValue(value, &line)) {
      *error = "value name cannot be written as text in " + Narrow(path);
      return ERROR_INVALID_PARAMETER;
    }
    out += line + "\r\n";
    ++index;
  }
  out += "\r\n";
  *text += out;
  // Keys come and go while the tree is walked (a job's key goes when its job
  // ends): a sub-key that went is left out whole. A key that went moves its
  // later siblings down the list, so the list is read again until a reading
  // finds none not yet written; a name already written is not written twice.
  std::vector<char16_t> subName(RegistryName::kMaxKeyName + 1);
  std::set<std::string> written;
  for (int pass = 0; pass < 4; ++pass) {
    bool changed = false;
    std::string gone;
    int goneTimes = 0;
    for (DWORD index = 0;;) {
      DWORD cch = DWORD(subName.size());
      status = RegEnumKeyExW(key, index, subName.data(), &cch, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) {
        *error = "cannot list the sub-keys of " + Narrow(path);
        return status;
      }
      std::u16string child(subName.data(), cch);
      std::string fold;
      RegistryName::FoldInto(child.data(), child.size(), &fold);
      if (written.count(fold) != 0) {
        ++index;
        continue;
      }
      // Still listed where it could not be read three times: it did not go, it cannot be read.
      if (fold != gone) goneTimes = 0;
      HKEY sub = nullptr;
      status = RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, &sub);
      std::string below;
      if (status == ERROR_SUCCESS) {
        status = ExportKey(sub, path + u"\\" + child, &below, error);
        RegCloseKey(sub);
      } else {
        *error = "cannot open " + Narrow(path + u"\\" + child);
      }
      changed = true;
      if ((status == ERROR_FILE_NOT_FOUND || status == ERROR_KEY_DELETED) && ++goneTimes < 3) {
        gone = fold;
        continue;
      }
      if (status != ERROR_SUCCESS) return status;
      written.insert(fold);
      *text += below;
      ++index;
    }
    if (!changed) break;
  }
  return ERROR_SUCCESS;
}

}  // namespace

bool RegFile::FromUtf8(const std::string& text, std::u16string* out) {
  return DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
}

bool RegFile::SplitRoot(const std::u16string& path, HKEY* root, std::u16string* rest) {
  size_t slash = path.find(u'\\');
  std::u16string first = path.substr(0, slash);
  for (const RootName& r : kRoots) {
    if (RegistryName::EqualNoCase(first, r.longName) || RegistryName::EqualNoCase(first, r.shortName)) {
      *root = r.key;
      *rest = slash == std::u16string::npos ? std::u16string() : path.substr(slash + 1);
      return true;
    }
  }
  return false;
}

bool RegFile::Parse(const void* text, size_t size, std::vector<Section>* sections, std::string* error) {
  sections->clear();
  error->clear();
  const unsigned char* bytes = static_cast<const unsigned char*>(text);
  std::u16string all;
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    if (size % 2 != 0) {
      *error = "UTF-16 text of odd length";
      return false;
    }
    for (size_t i = 2; i < size; i += 2) all.push_back(char16_t(bytes[i] | (bytes[i + 1] << 8)));
  } else {
    size_t skip = (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    if (!DecodeUtf8(bytes + skip, size - skip, &all)) {
      *error = "the text is neither UTF-8 nor UTF-16 with a byte-order mark";
      return false;
    }
  }
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = all.find(u'\n', start);
    lines.push_back(all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  bool headerSeen = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    size_t lineNumber = n + 1;
    std::u16string line = lines[n];
    TrimRight(&line);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == u';') continue;
    line.erase(0, first);
    if (!headerSeen) {
      if (line != kHeader) {
        *error = LineError(lineNumber, "the file must start with \"Windows Registry Editor Version 5.00\"");
        return false;
      }
      headerSeen = true;
      continue;
    }
    if (line[0] == u'[') {
      if (line.back() != u']' || line.size() < 3) {
        *error = LineError(lineNumber, "a key line must end with ']'");
        return false;
      }
      Section section;
      section.line = lineNumber;
      section.path = line.substr(1, line.size() - 2);
      if (!section.path.empty() && section.path[0] == u'-') {
        section.erase = true;
        section.path.erase(0, 1);
      }
      HKEY root;
      std::u16string rest;
      if (!SplitRoot(section.path, &root, &rest)) {
        *error = LineError(lineNumber, "unknown root key in " + Narrow(section.path));
        return false;
      }
      std::vector<RegistryName> parts;
      if (!ImportableName(rest) || RegistryName::SplitPath(rest.c_str(), &parts) != ERROR_SUCCESS) {
        *error = LineError(lineNumber, "bad key path " + Narrow(section.path));
        return false;
      }
      if (section.erase && parts.empty()) {
        *error = LineError(lineNumber, "a root key cannot be deleted");
        return false;
      }
      sections->push_back(std::move(section));
      continue;
    }
    if (line[0] != u'"' && line[0] != u'@') {
      *error = LineError(lineNumber, "expected a key in brackets or a value");
      return false;
    }
    if (sections->empty()) {
      *error = LineError(lineNumber, "a value before the first key");
      return false;
    }
    Value value;
    size_t at = 0;
    if (line[0] == u'@') {
      at = 1;
    } else if (!ParseQuoted(line, &at, &value.name)) {
      *error = LineError(lineNumber, "bad quoted value name");
      return false;
    } else if (value.name.empty() || value.name.size() > RegistryName::kMaxValueName) {
      *error = LineError(lineNumber, value.name.empty() ? "an empty value name (the default value is @)"
                                                        : "value name too long");
      return false;
    } else if (!ImportableName(value.name)) {
      *error = LineError(lineNumber, "a value name may hold no NUL, line break or unpaired surrogate");
      return false;
    }
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size() || line[at] != u'=') {
      *error = LineError(lineNumber, "missing '='");
      return false;
    }
    ++at;
    while (at < line.size() && IsBlank(line[at])) ++at;
    // Hex data may go on over lines that end with a backslash.
    if (StartsWithNoCase(line, at, u"hex")) {
      while (!line.empty() && line.back() == u'\\' && n + 1 < lines.size()) {
        line.pop_back();
        std::u16string next = lines[++n];
        TrimRight(&next);
        size_t lead = 0;
        while (lead < next.size() && IsBlank(next[lead])) ++lead;
        line += next.substr(lead);
      }
    }
    std::string why;
    if (!ParseData(line, at, &value, &why)) {
      *error = LineError(lineNumber, why);
      return false;
    }
    sections->back().values.push_back(std::move(value));
  }
  if (!headerSeen) {
    *error = "the file must start with \"Windows Registry Editor Version 5.00\"";
    return false;
  }
  return true;
}

namespace {

// Writes the sections in order, as the calling thread's identity; stops at
// the first failure.
LONG WriteSections(const std::vector<RegFile::Section>& sections, std::string* error) {
  for (const RegFile::Section& section : sections) {
    HKEY root;
    std::u16string rest;
    if (!RegFile::SplitRoot(section.path, &root, &rest)) {
      *error = LineError(section.line, "unknown root key");
      return ERROR_INVALID_PARAMETER;
    }
    if (section.erase) {
      LONG status = rest.empty() ? LONG(ERROR_ACCESS_DENIED) : RegDeleteTreeW(root, rest.c_str());
      if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        *error = LineError(section.line, "cannot delete " + Narrow(section.path) + ": " + StatusWords(status));
        return status;
      }
      continue;
    }
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(root, rest.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
      *error = LineError(section.line, "cannot create " + Narrow(section.path) + ": " + StatusWords(status));
      return status;
    }
    for (const RegFile::Value& value : section.values) {
      const char16_t* name = value.name.empty() ? nullptr : value.name.c_str();
      if (value.erase) {
        status = RegDeleteValueW(key, name);
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
      } else {
        status = RegSetValueExW(key, name, 0, value.type, value.data.empty() ? nullptr : value.data.data(),
                                DWORD(value.data.size()));
      }
      if (status != ERROR_SUCCESS) {
        *error = LineError(section.line, "cannot write \"" + Narrow(value.name) + "\" in " + Narrow(section.path) +
                                             ": " + StatusWords(status));
        RegCloseKey(key);
        return status;
      }
    }
    RegCloseKey(key);
  }
  return ERROR_SUCCESS;
}

// The key below the root, opened to judge or read; its status.
LONG OpenBelow(HKEY root, const std::u16string& rest, REGSAM access, HKEY* key) {
  *key = nullptr;
  return RegOpenKeyExW(root, rest.c_str(), 0, access, key);
}

// Whether the caller may make the whole section, judged before anything is
// written: an existing key is opened to set its values (or, for a tree that
// goes, to delete it); a missing one takes the right to add keys to the
// nearest key above it that is there.
LONG JudgeSection(const RegFile::Section& section, std::string* error) {
  HKEY root;
  std::u16string rest;
  if (!RegFile::SplitRoot(section.path, &root, &rest)) {
    *error = LineError(section.line, "unknown root key");
    return ERROR_INVALID_PARAMETER;
  }
  if (section.erase && rest.empty()) {
    *error = LineError(section.line, "cannot delete " + Narrow(section.path) + ": " + StatusWords(ERROR_ACCESS_DENIED));
    return ERROR_ACCESS_DENIED;
  }
  const REGSAM wanted = section.erase ? REGSAM(DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE)
                                      : REGSAM(KEY_QUERY_VALUE | KEY_SET_VALUE);
  std::u16string at = rest;
  REGSAM access = wanted;
  for (;;) {
    HKEY key = nullptr;
    const LONG status = OpenBelow(root, at, access, &key);
    if (key != nullptr) RegCloseKey(key);
    if (status == ERROR_SUCCESS) return ERROR_SUCCESS;
    if (status != ERROR_FILE_NOT_FOUND) {
      *error = LineError(section.line, std::string(section.erase ? "cannot delete " : "cannot create ") +
                                           Narrow(section.path) + ": " + StatusWords(status));
      return status;
    }
    // A tree that is not there goes without a word.
    if (section.erase || at.empty()) return ERROR_SUCCESS;
    const size_t cut = at.find_last_of(u'\\');
    at = cut == std::u16string::npos ? std::u16string() : at.substr(0, cut);
    access = KEY_CREATE_SUB_KEY;
  }
}

// The root as the undo names it: the current user's hive by its account,
// for the undo may be made by another process (its own identity).
std::u16string UndoPath(HKEY root, const std::u16string& rest) {
  std::u16string head;
  if (root == HKEY_CURRENT_USER)
    head = u"HKEY_USERS\\" + plat::Identity::Current().HiveName();
  else if (root == HKEY_LOCAL_MACHINE)
    head = u"HKEY_LOCAL_MACHINE";
  else if (root == HKEY_USERS)
    head = u"HKEY_USERS";
  else if (root == HKEY_CLASSES_ROOT)
    head = u"HKEY_CLASSES_ROOT";
  else
    head = u"HKEY_CURRENT_CONFIG";
  return rest.empty() ? head : head + u"\\" + rest;
}

// What puts back, section by section, what the import is about to change:
// the values it writes as they are now (or their absence), the first key of
// a path it makes, and a tree it removes as it is. Before anything is written.
LONG UndoOf(const std::vector<RegFile::Section>& sections, std::vector<RegFile::Section>* undo, std::string* error) {
  std::vector<std::vector<RegFile::Section>> parts;
  for (const RegFile::Section& section : sections) {
    HKEY root;
    std::u16string rest;
    if (!RegFile::SplitRoot(section.path, &root, &rest)) return ERROR_INVALID_PARAMETER;
    std::vector<RegFile::Section> part;
    HKEY key = nullptr;
    LONG status = OpenBelow(root, rest, KEY_READ, &key);
    if (status == ERROR_SUCCESS && section.erase) {
      RegCloseKey(key);
      std::string text, why;
      status = RegFile::Export(UndoPath(root, rest), &text, &why);
      if (status != ERROR_SUCCESS || !RegFile::Parse(text.data(), text.size(), &part, &why)) {
        *error = LineError(section.line, "cannot read " + Narrow(section.path) + " before deleting it: " + why);
        return status != ERROR_SUCCESS ? status : LONG(ERROR_INVALID_DATA);
      }
    } else if (status == ERROR_SUCCESS) {
      RegFile::Section was;
      was.path = UndoPath(root, rest);
      for (const RegFile::Value& value : section.values) {
        RegFile::Value held;
        held.name = value.name;
        DWORD type = 0, cb = 0;
        const char16_t* name = value.name.empty() ? nullptr : value.name.c_str();
        LONG got = RegQueryValueExW(key, name, nullptr, &type, nullptr, &cb);
        if (got == ERROR_SUCCESS) {
          held.data.resize(cb);
          got = RegQueryValueExW(key, name, nullptr, &type, cb != 0 ? held.data.data() : nullptr, &cb);
          held.data.resize(cb);
          held.type = type;
        }
        if (got == ERROR_FILE_NOT_FOUND) held.erase = true;
        else if (got != ERROR_SUCCESS) {
          RegCloseKey(key);
          *error = LineError(section.line, "cannot read \"" + Narrow(value.name) + "\" in " + Narrow(section.path) +
                                               ": " + StatusWords(got));
          return got;
        }
        was.values.push_back(std::move(held));
      }
      RegCloseKey(key);
      part.push_back(std::move(was));
    } else if (status == ERROR_FILE_NOT_FOUND && !section.erase) {
      // The first key of the way that is not there goes, with what the import made below it.
      std::u16string made = rest;
      for (std::u16string above = rest;;) {
        const size_t cut = above.find_last_of(u'\\');
        if (cut == std::u16string::npos) break;
        above = above.substr(0, cut);
        HKEY held = nullptr;
        if (OpenBelow(root, above, KEY_QUERY_VALUE, &held) == ERROR_SUCCESS) {
          RegCloseKey(held);
          break;
        }
        made = above;
      }
      RegFile::Section gone;
      gone.path = UndoPath(root, made);
      gone.erase = true;
      part.push_back(std::move(gone));
    } else if (status != ERROR_FILE_NOT_FOUND) {
      *error = LineError(section.line, "cannot read " + Narrow(section.path) + ": " + StatusWords(status));
      return status;
    }
    parts.push_back(std::move(part));
  }
  // Put back last first.
  undo->clear();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) undo->insert(undo->end(), it->begin(), it->end());
  return ERROR_SUCCESS;
}

// The sections as registry-file text (what Parse reads back).
bool TextOf(const std::vector<RegFile::Section>& sections, std::string* text) {
  *text = "Windows Registry Editor Version 5.00\r\n";
  for (const RegFile::Section& section : sections) {
    std::string path;
    if (!EncodeUtf8(section.path, &path)) return false;
    *text += "\r\n[" + std::string(section.erase ? "-" : "") + path + "]\r\n";
    for (const RegFile::Value& value : section.values) {
      std::string line;
      if (!RegFile::FormatValue(value, &line)) return false;
      *text += line + "\r\n";
    }
  }
  return true;
}

// The folder of the imports under way: each one's undo, held locked by its
// importer while it writes. The root's own state.
std::string ImportsFolder() { return plat::PlatformRoot::Get() + "/registry/imports"; }

// The undo of an import that ended part-way (its importer killed) is made:
// an import is whole or not there. One still held is another import's, under way.
void PutBackEndedImports() {
  const std::string folder = ImportsFolder();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> held;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".undo") == 0) held.push_back(folder + "/" + name);
  }
  closedir(dir);
  std::sort(held.begin(), held.end());
  for (const std::string& file : held) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      continue;
    }
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    std::vector<RegFile::Section> undo;
    std::string why;
    const bool read = RegFile::Parse(text.data(), text.size(), &undo, &why);
    bool putBack = false;
    if (read) {
      // What the import changed is put back whoever asks next: as the system.
      const plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
      putBack = WriteSections(undo, &why) == ERROR_SUCCESS;
    }
    // One that cannot be read was cut short while it was written, before its
    // import wrote anything; one that could not all be put back (a full
    // disk) stays for the next reader to finish.
    if (putBack || (!read && !text.empty())) unlink(file.c_str());
    close(fd);
  }
}

// The undo written whole and held locked (its descriptor, -1 when it could
// not be): made without a name, locked and written, then named, so that no
// other process meets a part of one or one not yet held.
int HoldUndo(const std::string& text, std::string* file) {
  const std::string folder = ImportsFolder();
  mkdir((plat::PlatformRoot::Get() + "/registry").c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  bool written = flock(fd, LOCK_EX) == 0;
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (n > 0) done += size_t(n);
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; written && attempt < 16; ++attempt) {
    unsigned char random[8] = {};
    if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) break;
    char name[32];
    std::snprintf(name, sizeof name, "%02x%02x%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2], random[3],
                  random[4], random[5], random[6], random[7]);
    *file = folder + "/" + std::to_string(getpid()) + "-" + name + ".undo";
    if (fsync(fd) != 0) break;
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file->c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  close(fd);
  errno = error != 0 ? error : EIO;
  return -1;
}

}  // namespace

void PutBackEndedImportsAtOpen(uint64_t generation) {
  // Once per root in a process; the put-back's own calls (it writes through
  // the registry calls) and other threads' wait for it, so that no call of
  // the process reads a part of an import that ended.
  static std::atomic<uint64_t> s_settled{~0ull};
  static std::mutex s_settling;
  thread_local bool t_settling = false;
  if (t_settling || s_settled.load(std::memory_order_acquire) == generation) return;
  std::lock_guard<std::mutex> lock(s_settling);
  if (s_settled.load(std::memory_order_relaxed) == generation) return;
  struct Settling {
    Settling() { t_settling = true; }
    ~Settling() { t_settling = false; }
  } settling;
  PutBackEndedImports();
  s_settled.store(generation, std::memory_order_release);
}

LONG RegFile::Apply(const std::vector<Section>& sections, std::string* error) {
  error->clear();
  // Names that would reach the registry as other names are refused before
  // anything is written.
  for (const Section& section : sections) {
    bool fits = ImportableName(section.path);
    for (const Value& value : section.values) fits = fits && ImportableName(value.name);
    if (!fits) {
      *error = LineError(section.line, "a key or value name that cannot be imported in " + Narrow(section.path));
      return ERROR_INVALID_PARAMETER;
    }
  }
  PutBackEndedImports();
  // The whole file is judged before anything is written: a line the caller
  // may not write refuses the import.
  for (const Section& section : sections)
    if (const LONG status = JudgeSection(section, error); status != ERROR_SUCCESS) {
      *error += "; nothing of the file was written";
      return status;
    }
  // What it changes is kept to be put back, by itself when a line fails
  // after all, or by the next import or export when it is killed part-way.
  std::vector<Section> undo;
  std::string text, file;
  if (const LONG status = UndoOf(sections, &undo, error); status != ERROR_SUCCESS) return status;
  if (!TextOf(undo, &text)) {
    *error = "a key or value name that cannot be imported";
    return ERROR_INVALID_PARAMETER;
  }
  const int held = HoldUndo(text, &file);
  if (held < 0) {
    const int kiError = errno;
    *error = "the import cannot keep what it changes in " + ImportsFolder() + ": " + std::strerror(kiError) +
             "; nothing of the file was written";
    return kiError == ENOSPC ? LONG(ERROR_DISK_FULL) : LONG(ERROR_ACCESS_DENIED);
  }
  const LONG status = WriteSections(sections, error);
  if (status != ERROR_SUCCESS) {
    std::string why;
    const plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    if (WriteSections(undo, &why) == ERROR_SUCCESS)
      *error += "; nothing of the file was written";
    else
      *error += "; what the lines before it wrote could not all be put back: " + why;
  }
  unlink(file.c_str());
  close(held);
  return status;
}

bool RegFile::FormatValue(const Value& value, std::string* line) {
  line->clear();
  if (value.name.empty()) {
    *line = "@";
  } else {
    if (!ImportableName(value.name)) return false;
    *line = Quote(value.name);
  }
  *line += "=";
  if (value.erase) {
    *line += "-";
    return true;
  }
  std::u16string text;
  if (value.type == REG_SZ && IsPlainString(value.data, &text)) {
    *line += Quote(text);
    return true;
  }
  char buffer[32];
  if (value.type == REG_DWORD && value.data.size() == 4) {
    uint32_t number = uint32_t(value.data[0]) | uint32_t(value.data[1]) << 8 | uint32_t(value.data[2]) << 16 |
                      uint32_t(value.data[3]) << 24;
    std::snprintf(buffer, sizeof(buffer), "dword:%08x", number);
    *line += buffer;
    return true;
  }
  if (value.type == REG_BINARY) {
    *line += "hex:";
  } else {
    std::snprintf(buffer, sizeof(buffer), "hex(%x):", unsigned(value.type));
    *line += buffer;
  }
  // Lines of about 80 characters, continued with a backslash, as the editor writes them.
  size_t column = line->size();
  for (size_t i = 0; i < value.data.size(); ++i) {
    std::snprintf(buffer, sizeof(buffer), "%02x", unsigned(value.data[i]));
    *line += buffer;
    column += 2;
    if (i + 1 < value.data.size()) {
      *line += ",";
      ++column;
      if (column > 76) {
        *line += "\\\r\n  ";
        column = 2;
      }
    }
  }
  return true;
}

LONG RegFile::Export(const std::u16string& path, std::string* text, std::string* error) {
  text->clear();
  error->clear();
  HKEY root;
  std::u16string rest;
  if (!SplitRoot(path, &root, &rest)) {
    *error = "unknown root key in " + Narrow(path);
    return ERROR_INVALID_PARAMETER;
  }
  // The root is written in full, the rest as the caller gave it.
  std::u16string shown;
  for (const RootName& r : kRoots)
    if (r.key == root) shown = r.longName;
  if (!rest.empty()) shown += u"\\" + rest;
  while (!shown.empty() && shown.back() == u'\\') shown.pop_back();
  PutBackEndedImports();
  HKEY key = nullptr;
  LONG status = RegOpenKeyExW(root, rest.c_str(), 0, KEY_READ, &key);
  if (status != ERROR_SUCCESS) {
    *error = "cannot open " + Narrow(path) + ": " + StatusWords(status);
    return status;
  }
  *text = "Windows Registry Editor Version 5.00\r\n\r\n";
  status = ExportKey(key, shown, text, error);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) text->clear();
  else error->clear();  // what went during the walk is no fault
  return status;
}

}  // namespace platreg
