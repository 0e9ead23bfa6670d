// The event processor's outside texts (addresses, a program and its
// arguments, the printer's name and the device's address) into the shell
// requests and the monitor's command line. The input is cut at its first
// four NUL units into the texts. A web address opens only as http(s), with
// a bare IPv6 host bracketed and nothing else changed; a program starts only
// by full path; the monitor's line splits back into exactly its arguments.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CIPAddress.h"
#include "PlatformProcessLaunch.h"
#include "UIEventProcessor.h"
#include "UiShell.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pb, size_t cb) {
  std::vector<std::u16string> v(5);
  size_t iField = 0;
  for (size_t i = 0; i + 1 < cb; i += 2) {
    const char16_t c = static_cast<char16_t>(pb[i] | (pb[i + 1] << 8));
    if (c == 0 && iField + 1 < v.size()) {
      ++iField;
      continue;
    }
    if (c != 0) v[iField] += c;
  }
  const std::u16string& krsUrl = v[0];
  UIEventProcessor oEvents(nullptr, nullptr, nullptr, nullptr);
  plat::TakeShellExecutions();
  const bool fOpened = oEvents.launchBrowser(CXString(krsUrl.c_str(), static_cast<int>(krsUrl.size())), nullptr);
  const std::vector<plat::ShellExecution> vOpened = plat::TakeShellExecutions();
  const std::u16string strLower = Lower(krsUrl);
  const bool fWeb = strLower.rfind(u"http://", 0) == 0 || strLower.rfind(u"https://", 0) == 0;
  Check(fOpened == fWeb && vOpened.size() == (fWeb ? 1u : 0u));
  if (fWeb) Check(vOpened[0].strFile == CIPAddress::WrapIPv6URLIfNeeded(krsUrl) && vOpened[0].strVerb == u"open");

  const bool fStarted = oEvents.launchApp(nullptr, CXString(v[1].c_str(), static_cast<int>(v[1].size())),
                                          CXString(v[2].c_str(), static_cast<int>(v[2].size())));
  const std::vector<plat::ShellExecution> vStarted = plat::TakeShellExecutions();
  Check(vStarted.size() == (fStarted ? 1u : 0u));
  if (fStarted) Check((v[1].size() >= 3 && v[1][1] == u':' && v[1][2] == u'\\') || v[1].rfind(u"\\\\", 0) == 0);

  // The monitor's program is a full path without quotes; the texts of the
  // printer and the device come back whole.
  const CXString csLine = UIEventProcessor::buildTrackwellCommandLine(
      CXString(u"C:\\Program Files\\Ordan\\mondesk.exe"), CXString(v[3].c_str(), static_cast<int>(v[3].size())),
      CXString(v[4].c_str(), static_cast<int>(v[4].size())));
  std::u16string strProgram;
  std::vector<std::u16string> vArguments;
  Check(plat::SplitCommandLine(csLine.GetLpcwstr(), strProgram, vArguments));
  Check(strProgram == u"C:\\Program Files\\Ordan\\mondesk.exe");
  Check(vArguments == (std::vector<std::u16string>{v[3], u"/s ", u"", v[4]}));
  return 0;
}
