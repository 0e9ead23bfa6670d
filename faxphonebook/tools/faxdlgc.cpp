// Turns the program's dialog file into binary dialog resources, one file per
// template: "RESOURCE<TAB>id[<TAB>twin]" starts a template in the window
// system's text form, whose controls may name any window class (the text
// form itself knows four); a twin is the same template laid out right to
// left. Usage: faxdlgc <dialogs.dlg> <output folder>.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "DialogInternals.h"
#include "ProgramArgs.h"

namespace {

bool IsTextFormClass(const std::string& krs) {
  return krs == "STATIC" || krs == "EDIT" || krs == "BUTTON" || krs == "COMBOBOX";
}

bool Write(const std::string& krsFolder, const std::string& krsId, const std::string& krsText, bool fTwin) {
  // Controls of other classes are read as statics, then given their class.
  std::vector<std::u16string> vClasses;
  std::istringstream in(krsText);
  std::string strLine, strForm;
  while (std::getline(in, strLine)) {
    if (strLine.rfind("CONTROL\t", 0) == 0) {
      std::vector<std::string> v;
      size_t s = 0;
      for (size_t i = 0; i <= strLine.size(); ++i)
        if (i == strLine.size() || strLine[i] == '\t') {
          v.push_back(strLine.substr(s, i - s));
          s = i + 1;
        }
      if (v.size() != 9) return false;
      vClasses.emplace_back(v[2].begin(), v[2].end());
      if (!IsTextFormClass(v[2])) v[2] = "STATIC";
      strLine.clear();
      for (size_t i = 0; i < v.size(); ++i) strLine += (i ? "\t" : "") + v[i];
    }
    strForm += strLine + "\n";
  }
  uidialogs::DialogTemplate t;
  if (!uidialogs::ParseDialogTemplate(reinterpret_cast<const uint8_t*>(strForm.data()), strForm.size(), t)) return false;
  for (size_t i = 0; i < t.vControls.size() && i < vClasses.size(); ++i) t.vControls[i].strClass = vClasses[i];
  if (fTwin) t.dwExStyle |= WS_EX_LAYOUTRTL;
  const std::vector<uint8_t> kv = uidialogs::WriteDialogTemplateEx(t);
  std::ofstream out(krsFolder + "/Dialog" + krsId + ".res", std::ios::binary);
  out.write(reinterpret_cast<const char*>(kv.data()), static_cast<std::streamsize>(kv.size()));
  return static_cast<bool>(out);
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"faxdlgc", "turns the fax phone book's dialog file into binary dialog resources (a build step)",
                                       "DIALOGS.dlg OUTPUT FOLDER", nullptr,
                                       "build/bin/faxdlgc faxphonebook/resources/Faxdesk.dlg build/faxdlg"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("faxdlgc");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 3) return progargs::WrongUsage(kUsage, "a dialog file and an output folder");
  std::ifstream in(argv[1]);
  std::string strLine, strId, strTwin, strText;
  bool fOk = true;
  auto Flush = [&] {
    if (strId.empty()) return;
    fOk = fOk && Write(argv[2], strId, strText, false);
    if (!strTwin.empty()) fOk = fOk && Write(argv[2], strTwin, strText, true);
    if (!fOk) std::cerr << "faxdlgc: template " << strId << " is not usable\n";
  };
  while (std::getline(in, strLine)) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (strLine.rfind("RESOURCE\t", 0) == 0) {
      Flush();
      strText.clear();
      const std::string kRest = strLine.substr(9);
      const size_t kTab = kRest.find('\t');
      strId = kRest.substr(0, kTab);
      strTwin = kTab == std::string::npos ? std::string() : kRest.substr(kTab + 1);
    } else if (!strId.empty() && (strLine.empty() || strLine[0] != '#')) {
      strText += strLine + "\n";
    }
  }
  Flush();
  return fOk ? 0 : 1;
}
