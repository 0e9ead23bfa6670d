#include "RegistryName.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "Registry.h"
#include "WideString.h"

namespace platreg {

namespace {

void FoldUnits(const char16_t* text, size_t size, std::string* fold) {
  fold->resize(size * 2);
  char* out = fold->data();
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Four ASCII units at a time, each a lane of 16 bits: a lane gets bit 7
    // from adding 0x1F when it is 'a' or above, and from adding 5 when it is
    // above 'z'; a small letter loses 0x20. Shifted up a byte, the lanes are
    // the units big-endian.
    constexpr uint64_t kHigh = 0xFF80FF80FF80FF80u, kBit7 = 0x0080008000800080u;
    for (; i + 4 <= size; i += 4) {
      uint64_t word;
      std::memcpy(&word, text + i, sizeof(word));
      if ((word & kHigh) != 0) break;
      const uint64_t small = (word + 0x001F001F001F001Fu) & ~(word + 0x0005000500050005u) & kBit7;
      word = (word - (small >> 2)) << 8;
      std::memcpy(out, &word, sizeof(word));
      out += sizeof(word);
    }
  }
  for (; i < size; ++i) {
    const char16_t c = text[i];
    // Most names are ASCII: no call for those.
    const char16_t u = c < 0x80 ? (c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c) : RegistryName::Upper(c);
    *out++ = char(u >> 8);
    *out++ = char(u & 0xFF);
  }
}

}  // namespace

RegistryName::RegistryName(std::u16string text) : m_text(std::move(text)) {
  FoldUnits(m_text.data(), m_text.size(), &m_fold);
}

std::string RegistryName::Stored() const {
  std::string out;
  out.reserve(m_text.size() * 2);
  for (char16_t c : m_text) {
    out.push_back(char(c & 0xFF));
    out.push_back(char(c >> 8));
  }
  return out;
}

std::u16string RegistryName::FromStored(const void* bytes, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  std::u16string out;
  out.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2) out.push_back(char16_t(p[i] | (p[i + 1] << 8)));
  return out;
}

// Unit by unit, as the platform compares names: surrogates stay as they are,
// and a letter whose capital lies outside the basic plane keeps its case.
void RegistryName::FoldInto(const char16_t* text, size_t size, std::string* fold) { FoldUnits(text, size, fold); }

char16_t RegistryName::Upper(char16_t c) { return plat::ToUpperUnicode(c); }

bool RegistryName::EqualNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

LONG RegistryName::SplitPath(const char16_t* path, std::vector<RegistryName>* parts) {
  parts->clear();
  if (path == nullptr || path[0] == 0) return ERROR_SUCCESS;
  if (path[0] == u'\\') return ERROR_BAD_PATHNAME;
  size_t count = 1;
  for (const char16_t* p = path; *p != 0; ++p) count += *p == u'\\';
  parts->reserve(count);
  const char16_t* start = path;
  for (const char16_t* p = path;; ++p) {
    if (*p == u'\\' || *p == 0) {
      if (p == start) {
        // Only a single trailing backslash is allowed.
        if (*p == 0 && p > path && p[-1] == u'\\' && (p - 1 == path || p[-2] != u'\\')) break;
        parts->clear();
        return ERROR_BAD_PATHNAME;
      }
      if (size_t(p - start) > kMaxKeyName) {
        parts->clear();
        return ERROR_INVALID_PARAMETER;
      }
      parts->emplace_back(std::u16string(start, size_t(p - start)));
      if (*p == 0) break;
      start = p + 1;
    }
  }
  return ERROR_SUCCESS;
}

LONG RegistryName::FoldPath(const char16_t* path, std::u16string* text, std::string* fold) {
  text->clear();
  fold->clear();
  if (path == nullptr || path[0] == 0) return ERROR_SUCCESS;
  if (path[0] == u'\\') return ERROR_BAD_PATHNAME;
  const char16_t* start = path;
  const char16_t* end = path;
  for (const char16_t* p = path;; ++p) {
    if (*p == u'\\' || *p == 0) {
      if (p == start) {
        if (*p == 0 && p > path && p[-1] == u'\\' && (p - 1 == path || p[-2] != u'\\')) {
          end = p - 1;
          break;
        }
        return ERROR_BAD_PATHNAME;
      }
      if (size_t(p - start) > kMaxKeyName) return ERROR_INVALID_PARAMETER;
      if (*p == 0) {
        end = p;
        break;
      }
      start = p + 1;
    }
  }
  text->assign(path, size_t(end - path));
  FoldUnits(text->data(), text->size(), fold);
  return ERROR_SUCCESS;
}

}  // namespace platreg
