#include "XmlText.h"

#include <cstdint>
#include <cstring>

namespace platxml {

void AppendUtf8AsUtf16(std::u16string& out, const char* s, size_t n) {
  // Every byte gives at most one unit: room for all first, cut to size after.
  const size_t base = out.size();
  out.resize(base + n);
  char16_t* const first = out.data() + base;
  char16_t* o = first;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const unsigned char* end = p + n;
  while (p < end) {
    unsigned c = *p;
    if (c < 0x80) {
      // Runs of ASCII, eight bytes at a time while no byte has its top bit.
      while (end - p >= 8) {
        uint64_t eight;
        std::memcpy(&eight, p, 8);
        if (eight & 0x8080808080808080ULL) break;
        for (int i = 0; i < 8; ++i) o[i] = static_cast<char16_t>(p[i]);
        p += 8;
        o += 8;
      }
      while (p < end && *p < 0x80) *o++ = static_cast<char16_t>(*p++);
      continue;
    }
    unsigned need = 0;
    unsigned cp = 0;
    unsigned min = 0;
    if ((c & 0xE0) == 0xC0) {
      need = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      need = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      need = 3, cp = c & 0x07, min = 0x10000;
    } else {
      *o++ = u'\xFFFD';
      ++p;
      continue;
    }
    if (static_cast<size_t>(end - p) <= need) {
      *o++ = u'\xFFFD';
      break;
    }
    bool ok = true;
    for (unsigned i = 1; i <= need; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      *o++ = u'\xFFFD';
      ++p;
      continue;
    }
    p += need + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
  }
  out.resize(base + static_cast<size_t>(o - first));
}

std::u16string Utf8ToUtf16(const char* s, size_t n) {
  std::u16string out;
  AppendUtf8AsUtf16(out, s, n);
  return out;
}

std::u16string Utf8ToUtf16(const unsigned char* s) {
  if (!s) return std::u16string();
  const char* c = reinterpret_cast<const char*>(s);
  return Utf8ToUtf16(c, std::strlen(c));
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view s) {
  // Short ASCII text (names, numbers, keywords: most of what builders hand
  // in) is narrowed in one pass and appended once.
  constexpr size_t kcchShort = 64;
  if (s.size() <= kcchShort) {
    char narrow[kcchShort];
    size_t i = 0;
    while (i < s.size() && s[i] < 0x80) {
      narrow[i] = static_cast<char>(s[i]);
      ++i;
    }
    if (i == s.size()) {
      out.append(narrow, i);
      return;
    }
  }
  // Every unit gives at most three bytes (a pair gives four for two units);
  // a short text gets its exact room, so that it can stay inside the string,
  // unless the string has room for the most already.
  const size_t base = out.size();
  size_t room = 3 * s.size();
  if (s.size() <= 16 && out.capacity() < base + room) {
    room = 0;
    for (char16_t c : s) room += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
  }
  out.resize(base + room);
  char* const first = out.data() + base;
  char* o = first;
  const size_t n = s.size();
  const char16_t* units = s.data();
  for (size_t i = 0; i < n; ++i) {
    // Runs of ASCII, four units at a time.
    while (n - i >= 4) {
      uint64_t four;
      std::memcpy(&four, units + i, 8);
      if (four & 0xFF80FF80FF80FF80ULL) break;
      for (int k = 0; k < 4; ++k) o[k] = static_cast<char>(units[i + k]);
      i += 4;
      o += 4;
    }
    if (i == n) break;
    unsigned cp = s[i];
    if (cp < 0x80) {
      *o++ = static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.resize(base + static_cast<size_t>(o - first));
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  AppendUtf16AsUtf8(out, s);
  return out;
}

}  // namespace platxml
