// The 32-bit hexadecimal converters of Number over any text (UTF-16LE
// input). First byte even: the rest is the text. First byte odd: the next
// four bytes are a value and the byte after them chooses how it is written
// (prefix, case, sign, leading zeros, blanks around it); the converters must
// give the value back. Always: the 32-bit forms are the low 32 bits of the
// 64-bit conversion, a text reported as malformed converts to 0, and a hex
// text read as a Number gives the same 32-bit value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "Number.h"

namespace {

size_t RecordedLines() { return GetDebugMessageManager().GetRecordedLines().size(); }

LONG64 CheckConverters(const CXString& csText) {
  GetDebugMessageManager().ClearRecordedLines();
  const LONG64 ll = Number::ConvertHexStringToDecimalInt64(csText);
  const bool fReported = RecordedLines() > 0;
  if (fReported) CHECK(ll == 0);
  const LONG l = Number::ConvertHexStringToDecimalLong(csText);
  const int i = Number::ConvertHexStringToDecimalInt(csText);
  CHECK(l == static_cast<LONG>(static_cast<uint32_t>(static_cast<uint64_t>(ll))));
  CHECK(i == l);
  return ll;
}

std::u16string Text(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GetDebugMessageManager().StartRecordingForTesting();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  if ((data[0] & 1) == 0) {
    std::u16string text;
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
    const CXString csText(text.data(), static_cast<int>(text.size()));
    const LONG64 ll = CheckConverters(csText);
    // A text in the hex form (without a decimal point) reads as a Number to
    // the same 32 bits.
    // The text's searches, as a C string's, end at its first NUL.
    const std::u16string shown = text.substr(0, text.find(u'\0'));
    const bool fHex = shown.find(u"0x") != std::u16string::npos || shown.find(u"0X") != std::u16string::npos;
    if (fHex && shown.find_first_of(u".,") == std::u16string::npos) {
      const Number oNumber(csText, false);
      CHECK(oNumber.GetDoubleValue() ==
            static_cast<double>(static_cast<LONG>(static_cast<uint32_t>(static_cast<uint64_t>(ll)))));
    }
    return 0;
  }
  if (size < 6) return 0;
  const uint32_t value =
      uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 24;
  const uint8_t how = data[5];
  char digits[16];
  std::snprintf(digits, sizeof(digits), (how & 1) ? "%X" : "%x", value);
  std::string text = std::string(how >> 5, '0') + digits;
  static const char* const kPrefixes[] = {"", "0x", "0X", "#"};
  text = kPrefixes[(how >> 1) % 4] + text;
  const bool fNegative = how & 8;
  if (fNegative) text = "-" + text;
  if (how & 16) text = " \t" + text + "  ";
  const std::u16string wide = Text(text);
  GetDebugMessageManager().ClearRecordedLines();
  const LONG64 ll = CheckConverters(CXString(wide.data(), static_cast<int>(wide.size())));
  CHECK(RecordedLines() == 0);
  const uint64_t expected = fNegative ? 0 - uint64_t(value) : uint64_t(value);
  CHECK(static_cast<uint64_t>(ll) == expected);
  CHECK(Number::ConvertHexStringToDecimalLong(CXString(wide.data(), static_cast<int>(wide.size()))) ==
        static_cast<LONG>(static_cast<uint32_t>(expected)));
  return 0;
}
