#include "ResourceTable.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <iterator>
#include <mutex>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

constexpr std::string_view kSignature = "ORDAN-RESOURCES\t1";

// One code point of strict UTF-8 at `i` (no overlong forms, no surrogates,
// nothing above U+10FFFF), `i` moved past it; false for a fault.
bool NextCodePoint(std::string_view in, size_t& i, uint32_t& cp) {
  const uint8_t b0 = static_cast<uint8_t>(in[i]);
  size_t n = 0;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    cp = b0 & 0x1F;
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    cp = b0 & 0x0F;
    n = 3;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    cp = b0 & 0x07;
    n = 4;
  } else {
    return false;
  }
  if (in.size() - i < n) return false;
  for (size_t k = 1; k < n; ++k) {
    const uint8_t b = static_cast<uint8_t>(in[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return false;
  }
  i += n;
  return true;
}

// Strict UTF-8 into UTF-16, written into room for as many units as there
// are bytes (no sequence gives more).
bool DecodeUtf8(std::string_view in, std::u16string& out) {
  out.resize(in.size());
  size_t cOut = 0;
  size_t i = 0;
  while (i < in.size()) {
    uint32_t cp = 0;
    if (!NextCodePoint(in, i, cp)) return false;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out[cOut++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      out[cOut++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out[cOut++] = static_cast<char16_t>(cp);
    }
  }
  out.resize(cOut);
  return true;
}

bool ParseId(std::string_view s, uint32_t& id) {
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  id = static_cast<uint32_t>(v);
  return true;
}

enum class TextFault { kNone, kUtf8, kText };

// The end of the run of printable ASCII but the backslash from p (each of
// which stands for itself in a text).
const char* SkipPlainText(const char* p, const char* const pEnd) {
#if defined(__SSE2__)
  // Sixteen at a time, the first other one found in its block by its bit.
  const __m128i kBias = _mm_set1_epi8(char(0x60));  // less 0x20, then signed
  const __m128i kPlainEnd = _mm_set1_epi8(char(0x5F - 0x80));
  const __m128i kBackslash = _mm_set1_epi8('\\');
  for (; pEnd - p >= 16; p += 16) {
    const __m128i kBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i kPlain = _mm_cmplt_epi8(_mm_add_epi8(kBytes, kBias), kPlainEnd);
    const unsigned kuOther =
        unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(kPlain, _mm_setzero_si128()),
                                                _mm_cmpeq_epi8(kBytes, kBackslash))));
    if (kuOther != 0) return p + __builtin_ctz(kuOther);
  }
#else
  // Eight at a time while none may be other (a word that may hold one is
  // looked at a byte at a time).
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const auto HasZero = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  for (uint64_t v = 0; pEnd - p >= 8; p += 8) {
    std::memcpy(&v, p, sizeof v);
    if ((v & kHighs) != 0 || ((v - kOnes * 0x20) & ~v & kHighs) != 0 || HasZero(v ^ (kOnes * 0x7F)) ||
        HasZero(v ^ (kOnes * '\\')))
      break;
  }
#endif
  while (p != pEnd && static_cast<uint8_t>(*p - 0x20) < 0x5F && *p != '\\') ++p;
  return p;
}

// A string row's text: strict UTF-8 in which "\\\\", "\\t", "\\n" and "\\r"
// stand for their characters, each UTF-16 unit of the text handed to `put`.
// A fault of the encoding anywhere in it comes before a fault of the text.
template <class Put>
TextFault ReadText(std::string_view in, Put&& put) {
  bool fBadText = false;
  bool fEscape = false;  // the unit before was a backslash that opens an escape
  size_t cUnits = 0;
  size_t i = 0;
  while (i < in.size()) {
    // Most of a text is printable ASCII, which stands for itself.
    if (!fEscape) {
      const char* const pStart = in.data() + i;
      const char* const pEnd = in.data() + in.size();
      const char* const p = SkipPlainText(pStart, pEnd);
      if (!fBadText) {
        for (const char* q = pStart; q != p; ++q) put(static_cast<char16_t>(*q));
      }
      cUnits += static_cast<size_t>(p - pStart);
      i += static_cast<size_t>(p - pStart);
      if (p == pEnd) break;
    }
    uint32_t cp = 0;
    if (!NextCodePoint(in, i, cp)) return TextFault::kUtf8;
    if (fEscape) {
      fEscape = false;
      switch (cp) {
        case '\\':
          break;
        case 't':
          cp = '\t';
          break;
        case 'n':
          cp = '\n';
          break;
        case 'r':
          cp = '\r';
          break;
        default:
          fBadText = true;
      }
    } else if (cp < 0x20 || cp == 0x7F) {
      fBadText = true;
    } else if (cp == '\\') {
      fEscape = true;
      continue;
    }
    if (fBadText) continue;  // only a fault of the encoding may still come
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(static_cast<char16_t>(0xD800 + (cp >> 10)));
      put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      cUnits += 2;
    } else {
      put(static_cast<char16_t>(cp));
      ++cUnits;
    }
  }
  if (fEscape || cUnits > ResourceTable::kMaxTextUnits) fBadText = true;
  return fBadText ? TextFault::kText : TextFault::kNone;
}

// A string row of an id and a plain text (printable ASCII, no backslash) up
// to its LF or the file's end, read in one pass: the rows of a text library
// mostly are such. False for any other row, which the reading of a row's
// fields takes (and judges) as it is.
struct PlainStringRow {
  uint32_t id;
  size_t iText;
  size_t cbText;
  size_t iNext;  // the next row's start
};
bool ReadPlainStringRow(std::string_view text, size_t pos, PlainStringRow& rRow) {
  const char* const pBegin = text.data();
  const char* const pEnd = pBegin + text.size();
  const char* p = pBegin + pos;
  if (pEnd - p < 4 || p[0] != 'S' || p[1] != '\t') return false;
  p += 2;
  // As ParseId reads them: one to ten digits, at most UINT32_MAX.
  const char* const pId = p;
  uint64_t v = 0;
  const char* const pIdEnd = pEnd - p > 10 ? p + 10 : pEnd;
  for (; p != pIdEnd && static_cast<uint8_t>(*p - '0') < 10; ++p) v = v * 10 + uint64_t(*p - '0');
  if (p == pId || p == pEnd || *p != '\t' || v > UINT32_MAX) return false;
  const char* const pText = ++p;
  p = SkipPlainText(pText, pEnd);
  if ((p != pEnd && *p != '\n') || size_t(p - pText) > ResourceTable::kMaxTextUnits) return false;
  rRow = PlainStringRow{uint32_t(v), size_t(pText - pBegin), size_t(p - pText),
                        p == pEnd ? text.size() : size_t(p - pBegin) + 1};
  return true;
}

// The digit of value 0 to 63.
char Base64Char(char v) {
  if (v < 26) return char('A' + v);
  if (v < 52) return char('a' + v - 26);
  if (v < 62) return char('0' + v - 52);
  return v == 62 ? '+' : '/';
}

// A row's fields; a row of more than four gives five, the last holding the rest.
struct Fields {
  std::string_view aField[5];
  size_t cFields = 0;
  size_t size() const { return cFields; }
  std::string_view operator[](size_t i) const { return aField[i]; }
};

Fields SplitTabs(std::string_view line) {
  Fields fields;
  size_t start = 0;
  while (true) {
    const size_t tab = fields.cFields + 1 < std::size(fields.aField) ? line.find('\t', start) : std::string_view::npos;
    if (tab == std::string_view::npos) {
      fields.aField[fields.cFields++] = line.substr(start);
      return fields;
    }
    fields.aField[fields.cFields++] = line.substr(start, tab - start);
    start = tab + 1;
  }
}

}  // namespace

bool DecodeBase64(std::string_view s, std::vector<uint8_t>& out) {
  out.clear();
  if (s.size() % 4 != 0) return false;
  if (s.empty()) return true;
  // A library's documents run to tens of kilobytes: the bytes are written in
  // place, a group at a time, and the padding only looked for in the last.
  static const std::array<int8_t, 256> kaValues = [] {
    std::array<int8_t, 256> a{};
    a.fill(-1);
    for (char c = 0; c < 64; ++c) a[static_cast<uint8_t>(Base64Char(c))] = c;
    return a;
  }();
  const size_t kcGroups = s.size() / 4;
  size_t cPad = 0;
  if (s[s.size() - 1] == '=') cPad = s[s.size() - 2] == '=' ? 2 : 1;
  out.resize(kcGroups * 3 - cPad);
  uint8_t* pOut = out.data();
  const auto kValue = [&s](size_t i) { return kaValues[static_cast<uint8_t>(s[i])]; };
  // A padding sign anywhere but at the end is no digit either.
  for (size_t i = 0; i + 1 < kcGroups; ++i) {
    const int8_t a = kValue(i * 4), b = kValue(i * 4 + 1), c = kValue(i * 4 + 2), d = kValue(i * 4 + 3);
    if ((a | b | c | d) < 0) {
      out.clear();
      return false;
    }
    const uint32_t triple = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
    *pOut++ = static_cast<uint8_t>(triple >> 16);
    *pOut++ = static_cast<uint8_t>(triple >> 8);
    *pOut++ = static_cast<uint8_t>(triple);
  }
  const size_t kiLast = (kcGroups - 1) * 4;
  uint32_t triple = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int8_t kv = k < 4 - cPad ? kValue(kiLast + k) : 0;
    if (kv < 0) {
      out.clear();
      return false;
    }
    triple = (triple << 6) | static_cast<uint32_t>(kv);
  }
  *pOut++ = static_cast<uint8_t>(triple >> 16);
  if (cPad < 2) *pOut++ = static_cast<uint8_t>(triple >> 8);
  if (cPad < 1) *pOut = static_cast<uint8_t>(triple);
  return true;
}

std::u16string ResourceTable::NormalizeName(const std::u16string& name) {
  if (name.empty()) return std::u16string();
  if (name[0] == u'#') {
    if (name.size() < 2 || name.size() > 6) return std::u16string();
    uint32_t v = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < u'0' || name[i] > u'9') return std::u16string();
      v = v * 10 + static_cast<uint32_t>(name[i] - u'0');
    }
    if (v > 0xFFFF) return std::u16string();
    std::u16string out = u"#";
    const std::string digits = std::to_string(v);
    out.append(digits.begin(), digits.end());
    return out;
  }
  std::u16string out;
  for (char16_t c : name) {
    if (c <= 0x20 || c == 0x7F) return std::u16string();
    out.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c);
  }
  return out;
}

namespace {

// A slot of the id's, in a table of cSlots (a power of two).
size_t SlotOf(uint32_t id, size_t cSlots) {
  return size_t((uint64_t(id) * 0x9E3779B97F4A7C15ull) >> 32) & (cSlots - 1);
}

}  // namespace

void ResourceTable::IdIndex::Clear() {
  m_slots.clear();
  m_cIds = 0;
}

void ResourceTable::IdIndex::Reserve(size_t cIds) {
  size_t cSlots = 16;
  while (cSlots < cIds * 2) cSlots *= 2;
  if (cSlots > m_slots.size()) Grow(cSlots);
}

void ResourceTable::IdIndex::Grow(size_t cSlots) {
  std::vector<uint64_t> old(cSlots, 0);
  old.swap(m_slots);
  for (const uint64_t kSlot : old) {
    if (kSlot == 0) continue;
    size_t i = SlotOf(uint32_t(kSlot), cSlots);
    while (m_slots[i] != 0) i = (i + 1) & (cSlots - 1);
    m_slots[i] = kSlot;
  }
}

bool ResourceTable::IdIndex::Insert(uint32_t id, uint32_t row) {
  // At most half full: a look-up ends at an empty slot soon.
  if ((m_cIds + 1) * 2 > m_slots.size()) Grow(m_slots.empty() ? 16 : m_slots.size() * 2);
  size_t i = SlotOf(id, m_slots.size());
  for (; m_slots[i] != 0; i = (i + 1) & (m_slots.size() - 1))
    if (uint32_t(m_slots[i]) == id) return false;
  m_slots[i] = (uint64_t(row) + 1) << 32 | id;
  ++m_cIds;
  return true;
}

bool ResourceTable::IdIndex::Find(uint32_t id, uint32_t& rRow) const {
  if (m_slots.empty()) return false;
  for (size_t i = SlotOf(id, m_slots.size()); m_slots[i] != 0; i = (i + 1) & (m_slots.size() - 1)) {
    if (uint32_t(m_slots[i]) == id) {
      rRow = uint32_t((m_slots[i] >> 32) - 1);
      return true;
    }
  }
  return false;
}

bool ResourceTable::Parse(const uint8_t* data, size_t size, std::string* error) {
  const bool kfNoData = data == nullptr && size != 0;
  const std::string_view kData =
      kfNoData ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  if (!ParseRows(kData, kfNoData, error)) return false;
  m_text.assign(kData);
  return true;
}

bool ResourceTable::Parse(std::string&& rText, std::string* error) {
  if (!ParseRows(rText, false, error)) return false;
  m_text = std::move(rText);
  return true;
}

bool ResourceTable::ParseRows(std::string_view data, bool fNoData, std::string* error) {
  m_text.clear();
  m_rows.clear();
  m_index.Clear();
  m_decoded.clear();
  m_resources.clear();
  std::vector<Row> rows;
  std::map<std::pair<std::u16string, std::u16string>, std::vector<uint8_t>> resources;
  IdIndex index;
  auto fail = [&](size_t line, const char* reason) {
    if (error) *error = "line " + std::to_string(line) + ": " + reason;
    return false;
  };
  if (fNoData) return fail(0, "no data");
  if (data.size() > kMaxFileBytes) return fail(0, "file too large");
  // Rows are placed in the data as given, a byte-order mark and all.
  std::string_view text = data;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const size_t kcbSkipped = text.data() - data.data();
  // A string row takes some twenty bytes or more (a file of large resources
  // has few rows: the guess is bounded).
  const size_t kcRowsGuessed = std::min<size_t>(text.size() / 24, size_t(1) << 16);
  rows.reserve(kcRowsGuessed);
  index.Reserve(kcRowsGuessed);

  size_t lineNo = 0;
  size_t pos = 0;
  bool sawSignature = false;
  while (pos < text.size()) {
    PlainStringRow plain;
    if (sawSignature && ReadPlainStringRow(text, pos, plain)) {
      ++lineNo;
      if (!index.Insert(plain.id, static_cast<uint32_t>(rows.size()))) return fail(lineNo, "duplicate string id");
      rows.push_back(Row{plain.id, static_cast<uint32_t>(kcbSkipped + plain.iText), static_cast<uint32_t>(plain.cbText)});
      pos = plain.iNext;
      continue;
    }
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!sawSignature) {
      if (line != kSignature) return fail(lineNo, "missing signature");
      sawSignature = true;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const Fields fields = SplitTabs(line);
    if (fields[0] == "S") {
      if (fields.size() != 3) return fail(lineNo, "a string row has three fields");
      uint32_t id = 0;
      if (!ParseId(fields[1], id)) return fail(lineNo, "bad string id");
      switch (ReadText(fields[2], [](char16_t) {})) {
        case TextFault::kUtf8:
          return fail(lineNo, "bad UTF-8");
        case TextFault::kText:
          return fail(lineNo, "bad text");
        case TextFault::kNone:
          break;
      }
      if (!index.Insert(id, static_cast<uint32_t>(rows.size()))) return fail(lineNo, "duplicate string id");
      rows.push_back(Row{id, static_cast<uint32_t>(fields[2].data() - data.data()),
                         static_cast<uint32_t>(fields[2].size())});
    } else if (fields[0] == "R") {
      if (fields.size() != 4) return fail(lineNo, "a resource row has four fields");
      std::u16string type, name;
      if (!DecodeUtf8(fields[1], type) || !DecodeUtf8(fields[2], name)) return fail(lineNo, "bad UTF-8");
      type = NormalizeName(type);
      name = NormalizeName(name);
      if (type.empty() || name.empty()) return fail(lineNo, "bad resource type or name");
      std::vector<uint8_t> bytes;
      if (!DecodeBase64(fields[3], bytes)) return fail(lineNo, "bad base64");
      if (!resources.emplace(std::make_pair(type, name), std::move(bytes)).second) {
        return fail(lineNo, "duplicate resource");
      }
    } else {
      return fail(lineNo, "unknown row kind");
    }
  }
  if (!sawSignature) return fail(0, "missing signature");
  m_rows.swap(rows);
  m_index = std::move(index);
  m_decoded.resize(m_rows.size());
  m_resources.swap(resources);
  return true;
}

const std::u16string* ResourceTable::FindString(uint32_t id) const {
  uint32_t iRow = 0;
  if (!m_index.Find(id, iRow)) return nullptr;
  const Row& row = m_rows[iRow];
  // One lock for every table: a text is decoded once, by one thread.
  static std::mutex s_decodeLock;
  std::lock_guard<std::mutex> guard(s_decodeLock);
  std::unique_ptr<std::u16string>& decoded = m_decoded[iRow];
  if (decoded == nullptr) {
    auto text = std::make_unique<std::u16string>();
    const std::string_view raw = std::string_view(m_text).substr(row.offset, row.size);
    text->reserve(raw.size());
    // Parse checked the text: it reads.
    ReadText(raw, [&text](char16_t c) { text->push_back(c); });
    decoded = std::move(text);
  }
  return decoded.get();
}

std::map<uint32_t, std::u16string> ResourceTable::Strings() const {
  std::map<uint32_t, std::u16string> strings;
  for (const Row& row : m_rows) strings.emplace(row.id, *FindString(row.id));
  return strings;
}

const std::vector<uint8_t>* ResourceTable::FindResource(const std::u16string& type,
                                                        const std::u16string& name) const {
  auto it = m_resources.find(std::make_pair(NormalizeName(type), NormalizeName(name)));
  return it == m_resources.end() ? nullptr : &it->second;
}

}  // namespace plat
