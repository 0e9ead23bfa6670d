#pragma once
// The office product's own rule of secure-print passcodes, as its device
// capabilities declare it (tools/samplemodel/data/OfficeProduct/V5.0/C55/
// dvcf.xml: "job-password-length", a range, and
// "job-password-characters-supported"): the rule every printer of the run
// learns, for the tests that need a printer's rule without its model.
#include <fstream>
#include <iterator>
#include <string>

#include "SourceTree.h"

namespace ordantest {

struct PasscodeRule {
  int iMinimum = -1;  // -1: the file declares none
  int iMaximum = -1;
  std::u16string strCharacters;
};

inline PasscodeRule ProductPasscodeRule() {
  std::ifstream in(SourceDir() + "/tools/samplemodel/data/OfficeProduct/V5.0/C55/dvcf.xml");
  const std::string kstr((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PasscodeRule o;
  const size_t kLength = kstr.find("<job-password-length ");
  const auto number = [&kstr, kLength](const std::string& krstrTag) {
    const std::string kstrOpen = "<" + krstrTag + " syntax=\"integer\">";
    const size_t kAt = kLength == std::string::npos ? std::string::npos : kstr.find(kstrOpen, kLength);
    return kAt == std::string::npos ? -1 : std::stoi(kstr.substr(kAt + kstrOpen.size()));
  };
  o.iMinimum = number("lower-bound");
  o.iMaximum = number("upper-bound");
  const std::string kstrOpen = "<job-password-characters-supported syntax=\"text\" xml:space=\"preserve\">";
  const size_t kAt = kstr.find(kstrOpen);
  if (kAt != std::string::npos)
    for (size_t i = kAt + kstrOpen.size(); i < kstr.size() && kstr[i] != '<'; ++i) o.strCharacters.push_back(char16_t(kstr[i]));
  return o;
}

}  // namespace ordantest
