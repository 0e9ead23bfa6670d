// Command lines of any text through faxdesk's option reading: a value is a
// trimmed word of the line as the platform splits it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CXString.h"
#include "PhoneBookDlg.h"
#include "PlatformProcessLaunch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string str;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c != 0) str.push_back(c);
  }
  const CXString kcsLine(str.c_str(), static_cast<int>(str.size()));
  std::u16string strProgram;
  std::vector<std::u16string> vWords;
  plat::SplitCommandLine((u"faxdesk.exe " + std::u16string(kcsLine.GetLpcwstr())).c_str(), strProgram, vWords);
  for (const char16_t* psz : {u"-f", u"-t", u"-^", u"-n", u"-h", u"-p"}) {
    const CXString kcs = GetCommandLineOption(psz, kcsLine);
    if (kcs.IsEmpty()) continue;
    if (kcs[0] == u' ' || kcs[kcs.GetLength() - 1] == u' ') std::abort();
    const std::u16string kstr(kcs.GetLpcwstr());
    if (std::none_of(vWords.begin(), vWords.end(),
                     [&kstr](const std::u16string& krstr) { return krstr.find(kstr) != std::u16string::npos; }))
      std::abort();
  }
  return 0;
}
