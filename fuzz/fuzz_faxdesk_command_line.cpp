// Command lines of any text through faxdesk's option reading: a value is a
// trimmed piece of the line without double quotes.
#include <cstdint>
#include <cstdlib>

#include "CXString.h"
#include "PhoneBookDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string str;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c != 0) str.push_back(c);
  }
  const CXString kcsLine(str.c_str(), static_cast<int>(str.size()));
  for (const char16_t* psz : {u"-f", u"-t", u"-^", u"-n", u"-h", u"-p"}) {
    const CXString kcs = GetCommandLineOption(psz, kcsLine);
    if (kcs.Find(u'"') >= 0 || (!kcs.IsEmpty() && kcsLine.Find(kcs.GetLpcwstr()) < 0)) std::abort();
    if (!kcs.IsEmpty() && (kcs[0] == u' ' || kcs[kcs.GetLength() - 1] == u' ')) std::abort();
  }
  return 0;
}
