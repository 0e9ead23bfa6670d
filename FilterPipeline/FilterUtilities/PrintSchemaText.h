#pragma once
// Texts the Print Schema builders put together for every node they make (a
// prefix and a name, a number) without a heap string: names are short, and a
// document of many options makes thousands of them. Internal to filtkit.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "Bstr.h"

namespace PrintSchemaText {

// A BSTR's characters (null is the empty text), without a copy.
inline std::u16string_view ViewOf(BSTR bstr) {
  return bstr != nullptr ? std::u16string_view(bstr, SysStringLen(bstr)) : std::u16string_view();
}

inline std::u16string_view ViewOf(LPCWSTR psz) {
  return psz != nullptr ? std::u16string_view(psz) : std::u16string_view();
}

// Two texts one after the other, null-terminated; a long one goes to the heap.
class Joined {
 public:
  Joined(std::u16string_view first, std::u16string_view second) {
    const size_t kcch = first.size() + second.size();
    if (kcch < kcchInline) {
      first.copy(m_szInline, first.size());
      second.copy(m_szInline + first.size(), second.size());
      m_szInline[kcch] = 0;
      m_psz = m_szInline;
    } else {
      m_strLong.reserve(kcch);
      m_strLong.append(first).append(second);
      m_psz = m_strLong.c_str();
    }
    m_cch = kcch;
  }
  Joined(const Joined&) = delete;
  Joined& operator=(const Joined&) = delete;

  LPCWSTR c_str() const { return m_psz; }
  std::u16string_view view() const { return std::u16string_view(m_psz, m_cch); }

 private:
  static constexpr size_t kcchInline = 96;
  char16_t m_szInline[kcchInline];
  std::u16string m_strLong;
  LPCWSTR m_psz = nullptr;
  size_t m_cch = 0;
};

// A number in decimal, as "%i" (or "%u") writes it.
class Integer {
 public:
  explicit Integer(int iValue) { Write(std::to_chars(m_szNarrow, m_szNarrow + sizeof(m_szNarrow), iValue).ptr); }
  explicit Integer(unsigned uValue) {
    Write(std::to_chars(m_szNarrow, m_szNarrow + sizeof(m_szNarrow), uValue).ptr);
  }
  LPCWSTR c_str() const { return m_sz; }
  std::u16string_view view() const { return std::u16string_view(m_sz, m_cch); }

 private:
  void Write(const char* pszEnd) {
    m_cch = static_cast<size_t>(pszEnd - m_szNarrow);
    for (size_t i = 0; i < m_cch; ++i) m_sz[i] = static_cast<char16_t>(m_szNarrow[i]);
    m_sz[m_cch] = 0;
  }
  char m_szNarrow[16];
  char16_t m_sz[16];
  size_t m_cch = 0;
};

}  // namespace PrintSchemaText
