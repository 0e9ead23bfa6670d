// printjob's command line as the program reads it: the input's arguments
// (split at zero bytes) through the standard arguments' look (--help,
// --version, to a terminal that goes nowhere) and the parse of the request.
// A line that asks for help or the version is answered so, and no other is;
// a refused line gives a reason of one terminal line, no control character
// in it (whatever the arguments hold) and bounded whatever their length; an
// accepted one names a printer (or asks for the list) and a text file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PrintJobCommandLine.h"
#include "ProgramArgs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The usage and the version go where no one reads them.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::vector<std::string> vArgs(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      vArgs.emplace_back();
    else
      vArgs.back().push_back(static_cast<char>(data[i]));
  }
  std::vector<char*> vArgv{const_cast<char*>("printjob")};
  for (std::string& str : vArgs) vArgv.push_back(str.data());
  bool fAsks = false;
  for (size_t i = 1; i < vArgv.size() && std::strcmp(vArgv[i], "--") != 0; ++i)
    fAsks = fAsks || !std::strcmp(vArgv[i], "--help") || !std::strcmp(vArgv[i], "/?") ||
            !std::strcmp(vArgv[i], "-h") || !std::strcmp(vArgv[i], "-?") || !std::strcmp(vArgv[i], "--version");
  const int kiExit = progargs::HandleStandardArguments(PrintJobUsage(), static_cast<int>(vArgv.size()), vArgv.data());
  CHECK((kiExit == 0) == fAsks);
  CHECK(kiExit == 0 || kiExit == -1);
  if (fAsks) return 0;
  PrintJobRequest oRequest;
  std::string strWhy;
  if (!ParsePrintJobCommandLine(vArgs, oRequest, strWhy)) {
    CHECK(!strWhy.empty() && strWhy.size() <= 600);
    for (const char kc : strWhy) CHECK(static_cast<unsigned char>(kc) >= 0x20 && kc != 0x7F);
    return 0;
  }
  CHECK(oRequest.fList || !oRequest.strHelpSettingsPrinter.empty() ||
        (!oRequest.strPrinter.empty() && !oRequest.strTextFile.empty()));
  for (const PrintJobSetting& kr : oRequest.vSettings) CHECK(!kr.strName.empty());
  return 0;
}
