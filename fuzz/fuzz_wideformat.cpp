// Random formats with random typed arguments through the wide printf engine
// and the message formatter. Beyond "no crash", the bounded and unbounded
// forms must agree: the same text, cut where the buffer ends, and the same
// verdict on refused conversions.
//
// Input: byte 0 = argument count (low 4 bits) and format encoding (bit 7:
// UTF-16LE, else one unit per byte); then 9 bytes per argument (kind byte,
// 8 value bytes); then one byte for the bounded buffer size; the rest is the
// format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MessageText.h"
#include "WideFormat.h"

namespace {

const char16_t* const kWideStrings[] = {u"", u"abc", u"\u00e9t\u00e9 \U0001F600", nullptr,
                                        u"a much longer wide string that needs more than one chunk of the "
                                        u"formatter's local buffer to be copied out, more than 256 units......"
                                        u"................................................................."
                                        u"................................................................."
                                        u"................................................................."};
const char* const kNarrowStrings[] = {"", "narrow", "caf\xe9 \x80\x81\x9f", nullptr, "\x93\xfa\x96\x7b"};

plat::FormatArg MakeArg(uint8_t kind, uint64_t value) {
  switch (kind % 12) {
    case 0: return plat::FormatArg(static_cast<int>(value));
    case 1: return plat::FormatArg(static_cast<unsigned>(value));
    case 2: return plat::FormatArg(static_cast<long long>(value));
    case 3: return plat::FormatArg(static_cast<unsigned long long>(value));
    case 4: return plat::FormatArg(static_cast<char>(value));
    case 5: return plat::FormatArg(static_cast<char16_t>(value));
    case 6: return plat::FormatArg(static_cast<short>(value));
    case 7: {
      double d = 0;
      std::memcpy(&d, &value, sizeof(d));
      return plat::FormatArg(d);
    }
    case 8: return plat::FormatArg(kWideStrings[value % 5]);
    case 9: return plat::FormatArg(kNarrowStrings[value % 5]);
    case 10: return plat::FormatArg(reinterpret_cast<const void*>(static_cast<uintptr_t>(value)));
    default: return plat::FormatArg();
  }
}

// Huge widths are legal up to a million units; keep the unbounded form's
// output (and the fuzzer's memory) small by skipping it for them.
bool MayBeHuge(const std::u16string& format, const std::vector<plat::FormatArg>& args) {
  size_t run = 0;
  for (char16_t c : format) {
    run = c >= u'0' && c <= u'9' ? run + 1 : 0;
    if (run >= 4) return true;
  }
  if (format.find(u'*') == std::u16string::npos) return false;
  for (const plat::FormatArg& a : args) {
    const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(a.u));
    if ((a.kind == plat::FormatArg::Kind::Signed || a.kind == plat::FormatArg::Kind::Unsigned) &&
        (v > 4096 || v < -4096))
      return true;
  }
  return false;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool utf16 = (data[0] & 0x80) != 0;
  const size_t argCount = data[0] & 0x0F;
  size_t pos = 1;
  std::vector<plat::FormatArg> args;
  for (size_t i = 0; i < argCount && pos + 9 <= size; ++i, pos += 9) {
    uint64_t value = 0;
    std::memcpy(&value, data + pos + 1, sizeof(value));
    args.push_back(MakeArg(data[pos], value));
  }
  if (pos >= size) return 0;
  const size_t cch = data[pos++];
  std::u16string format;
  if (utf16) {
    for (; pos + 1 < size; pos += 2) format.push_back(static_cast<char16_t>(data[pos] | (data[pos + 1] << 8)));
  } else {
    for (; pos < size; ++pos) format.push_back(data[pos]);
  }
  const plat::FormatArgList list{args.data(), args.size()};

  std::vector<char16_t> bounded(cch + 1, u'#');
  plat::FormatProblem boundedProblem;
  size_t written = 0;
  const HRESULT hr = plat::FormatWideBounded(cch != 0 ? bounded.data() : nullptr, cch, format.c_str(), list,
                                             &written, &boundedProblem);
  if (cch == 0) {
    Check(hr == STRSAFE_E_INVALID_PARAMETER);
  } else {
    Check(written < cch && bounded[written] == 0 && bounded[cch] == u'#');
  }

  std::vector<char16_t> legacy(cch + 1, u'#');
  const int legacyResult = plat::_vsnwprintf(legacy.data(), cch, format.c_str(), list);
  Check(legacy[cch] == u'#');

  if (!MayBeHuge(format, args)) {
    std::u16string full;
    plat::FormatProblem problem;
    const bool ok = plat::FormatWide(full, format.c_str(), list, &problem);
    if (cch != 0) {
      // The bounded text is the unbounded one, cut.
      const size_t expected = full.size() < cch - 1 ? full.size() : cch - 1;
      Check(written == expected);
      Check(std::memcmp(bounded.data(), full.data(), expected * sizeof(char16_t)) == 0);
      if (!ok)
        Check(hr == STRSAFE_E_INVALID_PARAMETER && boundedProblem.kind == problem.kind &&
              boundedProblem.argIndex == problem.argIndex && boundedProblem.position == problem.position);
      else
        Check(hr == (full.size() < cch ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER));
    }
    if (ok && full.size() <= cch) {
      Check(legacyResult == static_cast<int>(full.size()));
      Check(std::memcmp(legacy.data(), full.data(), full.size() * sizeof(char16_t)) == 0);
    } else {
      Check(legacyResult == -1);
    }

    // The same text as a message with inserts.
    LPWSTR message = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING |
                        ((data[0] & 0x40) != 0 ? FORMAT_MESSAGE_IGNORE_INSERTS : 0) | ((data[0] & 0x30) << 2);
    const DWORD chars =
        FormatMessageW(flags, format.c_str(), 0, 0, reinterpret_cast<LPWSTR>(&message), 0, &list);
    if (message != nullptr) {
      Check(message[chars] == 0);
      LocalFree(message);
    }
  }
  return 0;
}
