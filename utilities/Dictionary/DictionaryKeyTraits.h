#pragma once
// How the dictionary indexes hash, compare and write their keys. Text keys
// hash their UTF-16 units (h = h * 31 + c, 64-bit, wrapping) and compare
// exactly; enumeration and 32-bit keys hash their four bytes, least
// significant first, with 64-bit FNV-1a and compare as integers. The hashes
// are not declared noexcept: a map then keeps each node's hash beside it
// (in the node's slot, which has the room) instead of computing it again for
// every node it passes while it files or finds a key.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "CXString.h"

template <class TKey, class Enable = void>
struct DictionaryKeyTraits {
  static_assert(sizeof(TKey) == 4, "integer keys of the dictionaries are 32-bit");
  struct Hash {
    size_t operator()(const TKey& kroKey) const {
      uint32_t uValue = static_cast<uint32_t>(kroKey);
      uint64_t ullHash = 14695981039346656037ULL;
      for (int i = 0; i < 4; ++i) {
        ullHash ^= (uValue >> (8 * i)) & 0xFFu;
        ullHash *= 1099511628211ULL;
      }
      return static_cast<size_t>(ullHash);
    }
  };
  struct Equal {
    bool operator()(const TKey& a, const TKey& b) const noexcept { return a == b; }
  };
  static CXString ToString(const TKey& kroKey) {
    return CXString::FormatString(u"%ld", static_cast<LONG>(kroKey));
  }
};

template <>
struct DictionaryKeyTraits<CXString> {
  struct Hash {
    size_t operator()(const CXString& kroKey) const {
      uint64_t ullHash = 0;
      for (LPCWSTR p = kroKey.GetLpcwstr(); *p != 0; ++p) ullHash = ullHash * 31 + static_cast<uint16_t>(*p);
      return static_cast<size_t>(ullHash);
    }
  };
  struct Equal {
    bool operator()(const CXString& a, const CXString& b) const noexcept {
      return a.GetLength() == b.GetLength() && a.Compare(b.GetLpcwstr()) == 0;
    }
  };
  static CXString ToString(const CXString& kroKey) { return kroKey; }
};
