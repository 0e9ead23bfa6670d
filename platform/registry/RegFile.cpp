#include "RegFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>

#include "CodePages.h"
#include "MessageText.h"
#include "Registry.h"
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
  for (const Section& section : sections) {
    HKEY root;
    std::u16string rest;
    if (!SplitRoot(section.path, &root, &rest)) {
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
    for (const Value& value : section.values) {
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
