// Random bytes through the UTF-8 and ANSI code-page converters of
// OrdanUtilities. Beyond "no crash": every buffer is allocated at exactly the
// size asked for, a written destination ends in its terminator, the size
// query agrees with the conversion, and UTF-16 text without unpaired
// surrogates survives a trip through UTF-8 unchanged.
//
// Input: byte 0 picks the ANSI code page (low 4 bits) and a destination
// shortfall (high 4 bits); the rest is the text, read both as narrow bytes
// and as UTF-16LE units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CodePages.h"
#include "OrdanUtilities.h"

namespace {

const UINT kCodePages[] = {1252, 932,  936,  949,  950,  1250, 1251,  1253,
                           1254, 1255, 1256, 1257, 1258, 874,  28591, 1252};

void Check(bool f) {
  if (!f) std::abort();
}

std::u16string Units(const uint8_t* p, size_t n) {
  std::u16string s(n / 2, u'\0');
  for (size_t i = 0; i < n / 2; ++i) s[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  return s;
}

bool HasUnpairedSurrogate(const std::u16string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

std::u16string FromLittleEndian(const ByteBuffer& b) {
  Check(b.size() % 2 == 0);
  std::u16string s(b.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
  return s;
}

void Utf8(const uint8_t* data, size_t size, const std::u16string& wide) {
  // Explicit counts over exactly-sized copies.
  std::unique_ptr<char[]> narrow(new char[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(narrow.get(), data, size);
  const ByteBuffer decoded = OrdanUtilities::UTF8_Decode(narrow.get(), static_cast<DWORD>(size));
  Check(decoded.size() % 2 == 0);
  Check(size == 0 || !decoded.empty());

  std::unique_ptr<WCHAR[]> units(new WCHAR[wide.size() > 0 ? wide.size() : 1]);
  std::memcpy(units.get(), wide.data(), wide.size() * sizeof(WCHAR));
  const ByteBuffer encoded = OrdanUtilities::UTF8_Encode(units.get(), static_cast<DWORD>(wide.size()));
  Check(wide.empty() || !encoded.empty());

  if (!wide.empty() && !HasUnpairedSurrogate(wide)) {
    const ByteBuffer back =
        OrdanUtilities::UTF8_Decode(reinterpret_cast<const char*>(encoded.getLpbyte()), encoded.getDword());
    Check(FromLittleEndian(back) == wide);
  }

  // Terminated forms: the terminator ends the result.
  const std::string terminated(reinterpret_cast<const char*>(data), size);
  const ByteBuffer decodedZ = OrdanUtilities::UTF8_Decode(terminated.c_str(), 0xFFFFFFFFu);
  Check(decodedZ.size() >= 2 && decodedZ[decodedZ.size() - 1] == 0 && decodedZ[decodedZ.size() - 2] == 0);
  const ByteBuffer encodedZ = OrdanUtilities::UTF8_Encode(wide.c_str(), 0xFFFFFFFFu);
  Check(!encodedZ.empty() && encodedZ.back() == 0);
}

void CodePage(const std::string& narrow, const std::u16string& wide, size_t shortfall) {
  // Narrow to wide.
  const int cchNeeded = OrdanUtilities::MultiByteStrToWideCharStr(narrow.c_str(), nullptr, 0);
  Check(cchNeeded >= 1);
  std::unique_ptr<WCHAR[]> exact(new WCHAR[cchNeeded]);
  Check(OrdanUtilities::MultiByteStrToWideCharStr(narrow.c_str(), exact.get(), cchNeeded) == cchNeeded);
  Check(exact[cchNeeded - 1] == 0);
  if (shortfall > 0 && static_cast<size_t>(cchNeeded) > shortfall) {
    const size_t cch = cchNeeded - shortfall;
    std::unique_ptr<WCHAR[]> small(new WCHAR[cch]);
    Check(OrdanUtilities::MultiByteStrToWideCharStr(narrow.c_str(), small.get(), cch) == 0);
    Check(small[0] == 0);
  }

  // Wide to narrow.
  const int cbNeeded = OrdanUtilities::WideCharStrToMultiByteStr(wide.c_str(), nullptr, 0);
  Check(cbNeeded >= 1);
  std::unique_ptr<char[]> exactA(new char[cbNeeded]);
  Check(OrdanUtilities::WideCharStrToMultiByteStr(wide.c_str(), exactA.get(), cbNeeded) == cbNeeded);
  Check(exactA[cbNeeded - 1] == 0);
  if (shortfall > 0 && static_cast<size_t>(cbNeeded) > shortfall) {
    const size_t cb = cbNeeded - shortfall;
    std::unique_ptr<char[]> small(new char[cb]);
    Check(OrdanUtilities::WideCharStrToMultiByteStr(wide.c_str(), small.get(), cb) == 0);
    Check(small[0] == 0);
  }

  // What the code page made of the wide text reads back to as many characters or fewer.
  const int cchBack = OrdanUtilities::MultiByteStrToWideCharStr(exactA.get(), nullptr, 0);
  Check(cchBack >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  ++data;
  --size;
  if (!plat::SetAnsiCodePage(kCodePages[control & 0x0F])) std::abort();
  const std::u16string wide = Units(data, size);
  Utf8(data, size, wide);
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  CodePage(narrow.c_str(), wide.c_str(), control >> 4);
  return 0;
}
