#include <string>
#include <vector>

#include "PhoneBookDlg.h"
#include "PlatformProcessLaunch.h"

CXString GetCommandLineOption(const CXString& krcsOption, const CXString& krcsCommandLine) {
  // The line holds the arguments only, as the program's entry gets them: the
  // platform's splitter reads them behind a program name of its own.
  std::u16string strProgram;
  std::vector<std::u16string> vWords;
  const std::u16string kstrLine = u"faxdesk.exe " + std::u16string(krcsCommandLine.GetLpcwstr());
  if (!plat::SplitCommandLine(kstrLine.c_str(), strProgram, vWords)) return CXString();
  // An option is a word of its own; the word after an option is its value,
  // never an option, whatever it holds.
  for (size_t i = 0; i < vWords.size(); ++i) {
    const std::u16string& krstr = vWords[i];
    if (krstr == krcsOption.GetLpcwstr()) {
      if (i + 1 >= vWords.size()) return CXString();
      CXString cs(vWords[i + 1].c_str());
      cs.TrimLeft();
      cs.TrimRight();
      return cs;
    }
    if (krstr.size() == 2 && krstr[0] == u'-') ++i;
  }
  return CXString();
}
