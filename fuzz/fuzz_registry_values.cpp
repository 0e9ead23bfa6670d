// The registry's value readers against stored data of every type and length,
// asked with buffers of every size. A model of what was written judges each
// answer. Inputs whose first byte is odd are read as registry files instead:
// what parses must format and parse back to the same values.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "RegFile.h"
#include "Registry.h"

namespace {

using fuzzsupport::Input;

// Opened once in LLVMFuzzerInitialize and kept for the whole run. Values empties the key through
// this handle before each sequence, so no stored value carries over from one input to the next.
HKEY g_key = nullptr;

// Names from a small alphabet, so that the same name comes back in other case.
const char16_t kLetters[] = {u'a', u'A', u'b', u'B', 0xE4 /* ä */, 0xC4 /* Ä */, u'-', 0xD834};

// Zero to four picks; the high surrogate 0xD834 brings its low half along, so a name has at most
// eight units and no lone surrogate. Length zero gives the empty name, which stands for the key's
// default value.
std::u16string MakeName(Input& in) {
  size_t length = in.Byte() % 5;
  std::u16string name;
  for (size_t i = 0; i < length; ++i) {
    char16_t c = kLetters[in.Byte() % 8];
    name.push_back(c);
    if (c == 0xD834) name.push_back(0xDD1E);  // a whole pair: U+1D11E
  }
  return name;
}

std::u16string Fold(const std::u16string& name) {
  std::u16string out = name;
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c -= 32;
    if (c == 0xE4) c = 0xC4;
  }
  return out;
}

// The name keeps the spelling of the first write, which Enumerate compares exactly; lookups go
// through Fold.
struct ModelValue {
  std::u16string name;
  DWORD type;
  std::vector<BYTE> data;
};

// Values in the order they were first written, as the registry lists them.
std::vector<ModelValue> g_model;

// The pointer goes into g_model, so it is good only until the next push_back or erase.
ModelValue* Find(const std::u16string& name) {
  for (ModelValue& v : g_model)
    if (Fold(v.name) == Fold(name)) return &v;
  return nullptr;
}

// A null name and an empty one both address the default value; the flag lets the input try either
// form.
const char16_t* NamePointer(const std::u16string& name, bool nullForEmpty) {
  return name.empty() && nullForEmpty ? nullptr : name.c_str();
}

void Set(Input& in) {
  std::u16string name = MakeName(in);
  uint8_t t = in.Byte();
  // Bytes below 200 give types 0 to 11; the rest build a full 32-bit type, since the registry must
  // keep unknown types unchanged.
  DWORD type = t < 200 ? DWORD(t % 12) : DWORD(in.Word()) << 16 | in.Word();
  size_t size = in.Byte();
  // Sizes up to 200 stand as they are; above that one byte reaches further: 201 gives 40 and 255
  // gives 2200.
  if (size > 200) size = (size - 200) * 40;
  std::vector<BYTE> data(size);
  for (BYTE& b : data) b = in.Byte();
  LONG status = RegSetValueExW(g_key, NamePointer(name, t & 1), 0, type, data.empty() ? nullptr : data.data(),
                               DWORD(data.size()));
  CHECK(status == ERROR_SUCCESS);
  // Whatever was stored can be written as registry text and read back.
  platreg::RegFile::Value value;
  value.name = name;
  value.type = type;
  value.data = data;
  std::string line, error;
  // A value that FormatValue declines skips the round trip but still enters the model below.
  if (platreg::RegFile::FormatValue(value, &line)) {
    std::string text = "Windows Registry Editor Version 5.00\n[HKCU\\x]\n" + line + "\n";
    std::vector<platreg::RegFile::Section> parsed;
    CHECK(platreg::RegFile::Parse(text.data(), text.size(), &parsed, &error));
    CHECK(parsed.size() == 1 && parsed[0].values.size() == 1);
    CHECK(parsed[0].values[0].name == name && parsed[0].values[0].type == type && parsed[0].values[0].data == data);
  }
  // Overwriting keeps the entry's place and old spelling: writing "a" and then "A" leaves one
  // value, still listed as "a".
  if (ModelValue* v = Find(name)) {
    v->type = type;
    v->data = data;
  } else {
    g_model.push_back({name, type, data});
  }
}

void Query(Input& in) {
  std::u16string name = MakeName(in);
  const ModelValue* expected = Find(name);
  uint8_t how = in.Byte();
  size_t capacity = in.Byte();
  // Aims at the boundary: bit 4 asks with the exact size, otherwise with one byte less, so 10
  // stored bytes get a capacity of 9. For empty data the subtraction wraps to the largest size_t,
  // which the next line turns into 0.
  if (expected != nullptr && (how & 2)) capacity = expected->data.size() + (how & 4 ? 0 : size_t(-1));
  if (capacity > 100000) capacity = 0;
  // Sixteen bytes beyond the stated capacity stay 0xCD unless the call writes too far.
  std::vector<BYTE> buffer(capacity + 16, 0xCD);
  DWORD size = DWORD(capacity);
  DWORD type = 0xEEEE;
  bool withData = how & 1;
  LONG status = RegQueryValueExW(g_key, NamePointer(name, how & 8), nullptr, &type,
                                 withData ? buffer.data() : nullptr, &size);
  if (expected == nullptr) {
    CHECK(status == ERROR_FILE_NOT_FOUND);
    // A missing value must leave the caller's type and size as they were.
    CHECK(type == 0xEEEE && size == capacity);
    return;
  }
  CHECK(type == expected->type);
  CHECK(size == expected->data.size());
  // Too small a buffer still reports type and needed size, but not one byte of partial data.
  // Without a buffer the same call is a plain size query and succeeds.
  if (withData && capacity < expected->data.size()) {
    CHECK(status == ERROR_MORE_DATA);
    for (BYTE b : buffer) CHECK(b == 0xCD);
    return;
  }
  CHECK(status == ERROR_SUCCESS);
  if (withData) {
    CHECK(expected->data.empty() || std::memcmp(buffer.data(), expected->data.data(), expected->data.size()) == 0);
    for (size_t i = expected->data.size(); i < buffer.size(); ++i) CHECK(buffer[i] == 0xCD);
  }
}

void QueryMultiple(Input& in) {
  size_t count = in.Byte() % 6;
  std::vector<std::u16string> names(count);
  std::vector<VALENTW> entries(count);
  bool anyMissing = false;
  uint64_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    names[i] = MakeName(in);
    const ModelValue* v = Find(names[i]);
    if (v == nullptr) {
      anyMissing = true;
    } else {
      // Each value starts on an 8-byte boundary, with no padding after the last: sizes 3 and 5
      // need 8 + 5 = 13 bytes. A name asked for twice counts twice.
      total = (total + 7) & ~uint64_t(7);
      total += v->data.size();
    }
  }
  // Marker values show whether a failing call touched an entry.
  for (size_t i = 0; i < count; ++i) entries[i] = {names[i].empty() ? nullptr : names[i].data(), 0x11, 0x22, 0x33};
  uint8_t how = in.Byte();
  size_t capacity = (how & 1) ? size_t(total) : size_t(in.Word() % 2048);
  // Words of 64 bits align the buffer to 8, and the three extra ones leave at least 17 guard bytes
  // past the capacity.
  std::vector<uint64_t> storage(capacity / 8 + 3, 0xCDCDCDCDCDCDCDCDull);
  BYTE* buffer = reinterpret_cast<BYTE*>(storage.data());
  DWORD size = DWORD(capacity);
  LONG status = RegQueryMultipleValuesW(g_key, entries.data(), DWORD(count), reinterpret_cast<LPWSTR>(buffer), &size);
  if (anyMissing || status != ERROR_SUCCESS) {
    // Nothing filled unless it all succeeded.
    for (const VALENTW& e : entries) CHECK(e.ve_valuelen == 0x11 && e.ve_valueptr == 0x22 && e.ve_type == 0x33);
    if (anyMissing) {
      CHECK(status == ERROR_FILE_NOT_FOUND);
      CHECK(size == capacity);
    } else {
      CHECK(status == ERROR_MORE_DATA && capacity < total && size == total);
    }
    return;
  }
  CHECK(size == total);
  for (size_t i = 0; i < count; ++i) {
    const ModelValue* v = Find(names[i]);
    CHECK(entries[i].ve_type == v->type);
    CHECK(entries[i].ve_valuelen == v->data.size());
    const BYTE* data = reinterpret_cast<const BYTE*>(entries[i].ve_valueptr);
    CHECK(data >= buffer && data + v->data.size() <= buffer + total);
    CHECK(v->data.empty() || std::memcmp(data, v->data.data(), v->data.size()) == 0);
  }
  // Checks from the end of the packed values through the guard; the gaps between values are not
  // examined.
  for (size_t i = total; i < storage.size() * 8; ++i) CHECK(buffer[i] == 0xCD);
}

void Enumerate(Input& in) {
  DWORD index = in.Byte() % 10;
  size_t nameCapacity = in.Byte() % 16;
  size_t dataCapacity = in.Byte();
  std::vector<char16_t> name(nameCapacity + 4, 0xCDCD);
  std::vector<BYTE> data(dataCapacity + 4, 0xCD);
  DWORD cchName = DWORD(nameCapacity), cbData = DWORD(dataCapacity), type = 0;
  LONG status = RegEnumValueW(g_key, index, name.data(), &cchName, nullptr, &type, data.data(), &cbData);
  if (index >= g_model.size()) {
    CHECK(status == ERROR_NO_MORE_ITEMS);
    return;
  }
  // Valid as an index because the model keeps the registry's listing order.
  const ModelValue& v = g_model[index];
  // The terminator needs room too: a four-unit name fits from capacity 5. This case comes before
  // the data check because a name that does not fit ends the call, whatever the data's size.
  if (v.name.size() >= nameCapacity) {
    CHECK(status == ERROR_MORE_DATA);
    for (char16_t c : name) CHECK(c == 0xCDCD);
    return;
  }
  CHECK(cchName == v.name.size() && std::u16string(name.data(), cchName) == v.name && name[cchName] == 0);
  CHECK(type == v.type && cbData == v.data.size());
  // With room for the name but not the data, name, type and needed size are delivered and the data
  // buffer stays untouched.
  if (v.data.size() > dataCapacity) {
    CHECK(status == ERROR_MORE_DATA);
    for (BYTE b : data) CHECK(b == 0xCD);
    return;
  }
  CHECK(status == ERROR_SUCCESS);
  CHECK(v.data.empty() || std::memcmp(data.data(), v.data.data(), v.data.size()) == 0);
}

// At most one entry can match, since Set appends only when Find has nothing. Erasing moves later
// entries down one index, as Enumerate then expects of the registry.
void Delete(Input& in) {
  std::u16string name = MakeName(in);
  LONG status = RegDeleteValueW(g_key, NamePointer(name, in.Byte() & 1));
  for (size_t i = 0; i < g_model.size(); ++i) {
    if (Fold(g_model[i].name) == Fold(name)) {
      CHECK(status == ERROR_SUCCESS);
      g_model.erase(g_model.begin() + long(i));
      return;
    }
  }
  CHECK(status == ERROR_FILE_NOT_FOUND);
}

// Maxima are recomputed from the model, so they must shrink after a delete or a shorter overwrite.
// Names count UTF-16 units without terminator, and an empty key gives three zeros.
void CheckInfo() {
  DWORD values = 0, maxName = 0, maxData = 0;
  CHECK(RegQueryInfoKeyW(g_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, &maxName, &maxData,
                         nullptr, nullptr) == ERROR_SUCCESS);
  size_t wantName = 0, wantData = 0;
  for (const ModelValue& v : g_model) {
    wantName = std::max(wantName, v.name.size());
    wantData = std::max(wantData, v.data.size());
  }
  CHECK(values == g_model.size() && maxName == wantName && maxData == wantData);
}

// Key and model are emptied together, as every later check assumes they agree. At most 64
// operations run, and the closing CheckInfo judges the end state even if the input never chose
// one.
void Values(Input in) {
  CHECK(RegDeleteTreeW(g_key, nullptr) == ERROR_SUCCESS);
  g_model.clear();
  int operations = 0;
  while (!in.Empty() && operations++ < 64) {
    switch (in.Byte() % 6) {
      case 0: Set(in); break;
      case 1: Query(in); break;
      case 2: QueryMultiple(in); break;
      case 3: Enumerate(in); break;
      case 4: Delete(in); break;
      default: CheckInfo(); break;
    }
  }
  CheckInfo();
}

// Works on text alone, without touching the registry. Each value goes into a section of its own,
// so exactly one must come back; an erased value is compared by name and erase mark only, as its
// type and data carry no meaning.
void RegText(const uint8_t* data, size_t size) {
  std::vector<platreg::RegFile::Section> sections;
  std::string error;
  if (!platreg::RegFile::Parse(data, size, &sections, &error)) return;
  for (const auto& section : sections) {
    for (const auto& value : section.values) {
      std::string line;
      if (!platreg::RegFile::FormatValue(value, &line)) continue;
      std::string text = "Windows Registry Editor Version 5.00\n[HKLM\\x]\n" + line + "\n";
      std::vector<platreg::RegFile::Section> again;
      CHECK(platreg::RegFile::Parse(text.data(), text.size(), &again, &error));
      CHECK(again.size() == 1 && again[0].values.size() == 1);
      const auto& back = again[0].values[0];
      CHECK(back.name == value.name && back.erase == value.erase);
      if (!value.erase) CHECK(back.type == value.type && back.data == value.data);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("registry", true);
  DWORD how = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &g_key, &how) !=
      ERROR_SUCCESS)
    std::abort();
  return 0;
}

// The empty input returns first because data[0] picks the mode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1)
    RegText(data + 1, size - 1);
  else
    Values(Input{data + 1, size - 1});
  return 0;
}
