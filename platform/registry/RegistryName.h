#pragma once
// Key and value names: compared without regard to case, stored with their case.
#include <string>
#include <vector>

#include "PlatformTypes.h"

namespace platreg {

class RegistryName {
 public:
  // Longest key name component and value name, in UTF-16 units.
  static constexpr size_t kMaxKeyName = 255;
  static constexpr size_t kMaxValueName = 16383;

  RegistryName() = default;
  explicit RegistryName(std::u16string text);

  const std::u16string& Text() const { return m_text; }
  // The name upper-cased unit by unit, as big-endian bytes, so that byte order
  // and the order of the units agree.
  const std::string& Fold() const { return m_fold; }
  // The name as stored: little-endian UTF-16 bytes.
  std::string Stored() const;

  static std::u16string FromStored(const void* bytes, size_t size);
  static char16_t Upper(char16_t c);
  static bool EqualNoCase(const std::u16string& a, const std::u16string& b);

  // Splits a key path at backslashes. A null or empty path gives no parts; one
  // trailing backslash is allowed. ERROR_BAD_PATHNAME for a leading backslash or
  // an empty part, ERROR_INVALID_PARAMETER for a part longer than kMaxKeyName.
  static LONG SplitPath(const char16_t* path, std::vector<RegistryName>* parts);
  // The same path checked as SplitPath checks it, without its trailing
  // backslash (`text`) and folded as one name (`fold`): equal folds are the
  // same parts whatever their case.
  static LONG FoldPath(const char16_t* path, std::u16string* text, std::string* fold);
  // The fold of `size` units of `text` into `fold` (its old contents go), as
  // Fold() holds it: a look-up needs no name object of its own.
  static void FoldInto(const char16_t* text, size_t size, std::string* fold);

 private:
  std::u16string m_text;
  std::string m_fold;
};

}  // namespace platreg
