// The sheets of the main job's three printers walked as a person walks
// them (build/bin/sheetwalk, on a copy of a main job's root): opened on an
// application's DEVMODE with two-sided, landscape and three copies, every
// list's every value of every page, tab and dialog, every box, every edit at
// its limits, every choice of the tree pages and the paper menu's entries,
// the controls a pick enables after it, each ended with OK (one with Cancel,
// one with Apply then Cancel); and the printer sheet's tree. Each case is
// judged three ways: what the controls show after the pick, what the sheet
// shows when opened again on the DEVMODE it handed back, and the job
// printjob prints from that DEVMODE (its ticket, PostScript, Ghostscript's
// page device and the DEVMODE's public fields), which must be the job
// printjob prints for one of its own choices (-o NAME=VALUE) on the DEVMODE
// the untouched sheet handed back, another for each value of a list, or the
// sheet must refuse the pick in words. The passcode prompt the sheet's OK
// opens, and the one an application's print of that DEVMODE opens, are
// answered, answered wrongly and cancelled. The cases come from the sheet
// itself (its controls, the dialogs its buttons and lists open, its menu,
// its tree's choices): a new control is walked without a new row. A failure
// that one of the known faults explains is counted under that fault's
// letter; any other fails the test. The table of pages, controls, values,
// cases, refusals and failures is printed at the end.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "MainJobFacts.h"
#include "MainJobFiles.h"
#include "OwnMainJobRun.h"
#include "PeerProgram.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"

namespace fs = std::filesystem;

namespace sheetwalktest {

using mainjobfacts::Difference;
using mainjobfacts::Disagreement;
using mainjobfacts::FactsOfFile;
using mainjobfacts::JobFacts;
using mainjobfacts::ListedJobSettings;
using mainjobfacts::ListedSetting;
using mainjobfacts::RenderJobs;
using mainjobfiles::Lines;
using mainjobfiles::ProgramFolder;
using mainjobfiles::ReadAll;
using Outcome = ordantest::ProgramOutcome;

constexpr const char* kaszPrinters[] = {"Ordan Office C5540 MFP", "Ordan Office C5540 MFP XPS",
                                        "Ordan Universal PostScript"};

std::vector<std::string> Fields(const std::string& krLine) {
  std::vector<std::string> v;
  size_t i = 0;
  for (size_t iTab; (iTab = krLine.find('\t', i)) != std::string::npos; i = iTab + 1)
    v.push_back(krLine.substr(i, iTab - i));
  v.push_back(krLine.substr(i));
  return v;
}

// What sheetwalk wrote of one case.
struct Walked {
  std::vector<std::vector<std::string>> vControls;  // each control line's fields after the case's name
  std::map<std::string, std::string> mapTree;       // "page/item" to its text
  std::vector<std::string> vBoxes, vDialogs, vRefused;
  bool fStayed = false;
  long lAnswer = -99;
  bool fDialogStayed = false;                             // a dialog's OK left it open
  std::vector<std::vector<std::string>> vDialogControls;  // of a dialog the case's end opened
  std::vector<std::vector<std::string>> vOpenedControls;  // of a dialog an action or a print's start opened
  // The probe's findings: each button pressed or entry picked (page, tab,
  // the action), the dialog's controls or the menu's entries it opened.
  struct Press {
    std::string strPage, strTab, strOpen;
    std::vector<std::vector<std::string>> vDialogControls;
    std::vector<std::pair<std::string, std::string>> vMenuEntries;  // command, path of texts
  };
  std::vector<Press> vPresses;
  std::vector<std::vector<std::string>> vChoices;  // page, item, sel, text
};

std::map<std::string, Walked> ReadWalk(const fs::path& krFile) {
  std::map<std::string, Walked> map;
  for (const std::string& krLine : Lines(ReadAll(krFile))) {
    const std::vector<std::string> kv = Fields(krLine);
    if (kv.size() < 2) continue;
    Walked& r = map[kv[1]];
    const std::vector<std::string> kvRest(kv.begin() + 2, kv.end());
    if (kv[0] == "control" && kvRest.size() >= 7) {
      if (kvRest[0] == "end-dialog")
        r.vDialogControls.push_back(kvRest);
      else if (kvRest[0] != "dialog")
        r.vControls.push_back(kvRest);
      else if (!r.vPresses.empty())
        r.vPresses.back().vDialogControls.push_back(kvRest);
      else
        r.vOpenedControls.push_back(kvRest);
    } else if (kv[0] == "tree" && kvRest.size() >= 3) {
      r.mapTree[kvRest[0] + "/" + kvRest[1]] = kvRest[2];
    } else if (kv[0] == "box") {
      r.vBoxes.push_back(kvRest.empty() ? std::string() : kvRest[0]);
    } else if (kv[0] == "dialog") {
      r.vDialogs.push_back(kvRest.empty() ? std::string() : kvRest[0]);
    } else if (kv[0] == "refused") {
      r.vRefused.push_back(kvRest.empty() ? std::string() : kvRest[0]);
    } else if (kv[0] == "stayed") {
      (kvRest.empty() ? r.fStayed : r.fDialogStayed) = true;
    } else if (kv[0] == "answer" && !kvRest.empty()) {
      r.lAnswer = std::atol(kvRest[0].c_str());
    } else if (kv[0] == "press" && kvRest.size() >= 3) {
      r.vPresses.push_back(Walked::Press{kvRest[0], kvRest[1], kvRest[2], {}, {}});
    } else if (kv[0] == "menu" && kvRest.size() >= 5 && !r.vPresses.empty()) {
      // A greyed entry is no person's pick.
      if (kvRest[3] == "1") r.vPresses.back().vMenuEntries.emplace_back(kvRest[2], kvRest[4]);
    } else if (kv[0] == "choice" && kvRest.size() >= 4) {
      r.vChoices.push_back(kvRest);
    }
  }
  return map;
}

// A case of the walk: what a person does, and what it must show.
struct WalkCase {
  std::string strName, strSheet, strPage, strWhat;  // strWhat: the control and value, in words
  std::vector<std::string> vActions;
  std::string strEnd = "ok";
  // The control that must show the value after the actions: its page, tab
  // and id, and the text it must show (a tree item: "tree" and its item).
  std::string strShownPage, strShownTab, strShownId, strShownText;
  bool fChecks = false;  // a check box's state, not a text
  // The values of one list, of one page's radio buttons or of one tree
  // item: each prints a job of its own.
  std::string strGroup;
  bool fMenuEntry = false;    // an entry of a button's menu
  bool fWrongAnswer = false;  // a dialog's answer its OK must refuse, in words
  bool fOpensPrompt = false;  // its OK opens a dialog, which the walk answers in cases of their own
  bool fProbesPrint = false;  // a print whose prompt (if it shows one) is cancelled to find it
  bool fRefusedPrint = false;  // a secure print of another printer's sheets, which this one's do not offer
  bool fShowable = true;      // false for a value the control may refuse or cut (an edit past its limits)
  // The DEVMODE it hands back and the job printed from it.
  JobFacts oFacts;
  Outcome oJob;
  std::vector<std::string> vFailures;  // the known fault of each failure, "" for none
  std::string strDevmode;              // a print's DEVMODE: the sheet's that handed it back
};

// The faults the walk has found and that are not fixed yet, each by what its
// fix waits on: a failure of that check whose case's words contain the text
// (on the printer named, or on each) is counted as waiting, not failed.
// Remove a row once its fix has landed: what still fails then shows.
struct KnownFault {
  const char* pszItem;
  const char* pszChecks;             // the checks, separated by blanks
  const char* pszWhat;               // a part of the case's words, or "" for each case
  const char* pszPrinter = nullptr;  // or each printer
};
// None is left.
const std::vector<KnownFault> kaKnownFaults = {};

const char* WaitsOn(const std::string& krstrPrinter, const std::string& krstrCheck,
                    const std::string& krstrWhat) {
  for (const KnownFault& kr : kaKnownFaults)
    if ((" " + std::string(kr.pszChecks) + " ").find(" " + krstrCheck + " ") != std::string::npos &&
        krstrWhat.find(kr.pszWhat) != std::string::npos &&
        (kr.pszPrinter == nullptr || krstrPrinter == kr.pszPrinter))
      return kr.pszItem;
  return nullptr;
}

// The picks that reach the DEVMODE and rightly leave the job as it was:
// the job's name is the document's while the tree's "Document Name as Job
// Name" is on.
// A document of mixed sizes prints each page on its own size: the walk's
// one-size document as before.
constexpr const char* kaszQuietPicks[] = {"Layout/780=", "Advanced/Document Name as Job Name: ",
                                          "Change Document Size > Mixed Sizes"};

// The public fields of a DEVMODE file that a job's settings reach, as facts
// (DEVMODEW's layout: dmFields at 72, the printer fields from 76).
void AddDevmodeFacts(const fs::path& krFile, JobFacts& ro) {
  const std::string kstr = ReadAll(krFile);
  if (kstr.size() < 220) {
    ro.mapFacts["devmode"] = "absent";
    return;
  }
  auto word = [&](size_t i) {
    return std::to_string(int16_t(uint8_t(kstr[i]) | (uint8_t(kstr[i + 1]) << 8)));
  };
  for (const auto& [kpszName, kiOffset] : std::vector<std::pair<const char*, size_t>>{{"dmOrientation", 76},
                                                                                      {"dmPaperSize", 78},
                                                                                      {"dmCopies", 86},
                                                                                      {"dmDefaultSource", 88},
                                                                                      {"dmColor", 92},
                                                                                      {"dmDuplex", 94},
                                                                                      {"dmCollate", 100},
                                                                                      {"dmMediaType", 196}})
    ro.mapFacts[std::string("devmode ") + kpszName] = word(kiOffset);
}

std::string Joined(const std::vector<std::string>& kv, size_t iFrom = 0) {
  std::string str;
  for (size_t i = iFrom; i < kv.size(); ++i) str += (i > iFrom ? "\t" : "") + kv[i];
  return str;
}

class SheetWalkTest : public ::testing::Test {
 protected:
  // A main job's run of the suite's own, learned from the simulated office
  // device: the shared run's root is printed on by other tests meanwhile,
  // and the sheets show what a printer's stored state says.
  static void SetUpTestSuite() {
    s_oRun.Make("sheetwalk", false);
    s_pFolder = s_oRun.Folder();
    s_iStatus = s_oRun.Status();
  }
  static void TearDownTestSuite() {
    s_oRun.End();
    s_pFolder = nullptr;
  }
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    ASSERT_NE(s_pFolder, nullptr);
    ASSERT_EQ(s_iStatus, 0) << "the main job's run failed: " << *s_pFolder;
  }

  // A copy of the main job's root, made as a user copies a folder.
  static fs::path CopiedRoot(const fs::path& krTo) { return mainjobfacts::CopyRoot(*s_pFolder / "root", krTo); }

  // A program of the build on the root, from a plain shell; as the walk's
  // account, a plain user, when it names one.
  static Outcome OnRoot(const fs::path& krRoot, const std::string& krstrProgram,
                        std::vector<std::string> vArgs, const fs::path& krScratch) {
    vArgs.insert(vArgs.begin(), {"-u", "LD_LIBRARY_PATH", "ORDAN_PLATFORM_ROOT=" + krRoot.string(),
                                 (ProgramFolder() / krstrProgram).string()});
    if (!s_strAccount.empty())
      vArgs.insert(vArgs.begin() + 2, {"ORDAN_ACCOUNT=" + s_strAccount, "ORDAN_ADMINISTRATOR=0"});
    return ordantest::RunProgramApart("/usr/bin/env", vArgs, krScratch.string(), krScratch.string());
  }
  // Every sheet of every printer walked on a fresh copy of the root, its
  // folder of the name given.
  void WalkEverySheet(const std::string& krstrFolder);

  static mainjobfiles::OwnMainJobRun s_oRun;
  static std::string s_strAccount;
  static const fs::path* s_pFolder;
  static int s_iStatus;
};

mainjobfiles::OwnMainJobRun SheetWalkTest::s_oRun;
const fs::path* SheetWalkTest::s_pFolder = nullptr;
int SheetWalkTest::s_iStatus = -1;
std::string SheetWalkTest::s_strAccount;

// The cases the sheet's own controls give, from the untouched sheet's
// controls and the probe's findings.
std::vector<WalkCase> CasesOfSheet(const std::string& krstrSheet, const Walked& kroUntouched,
                                   const Walked& kroProbe,
                                   const std::map<std::string, std::string>& krmapPageTitles) {
  std::vector<WalkCase> v;
  auto title = [&](const std::string& krPage) {
    const auto kit = krmapPageTitles.find(krstrSheet + "/" + krPage);
    return kit == krmapPageTitles.end() ? krPage : kit->second;
  };
  auto add = [&](const std::string& krPage, const std::string& krTab, const std::string& krWhat,
                 std::vector<std::string> vActions) {
    WalkCase o;
    o.strSheet = krstrSheet;
    o.strPage = title(krPage);
    o.strWhat = title(krPage) + "/" + krWhat;
    o.vActions = {"page " + krPage};
    if (krTab != "-1") o.vActions.push_back("tab " + krTab);
    o.vActions.insert(o.vActions.end(), vActions.begin(), vActions.end());
    o.strShownPage = krPage;
    o.strShownTab = krTab;
    v.push_back(std::move(o));
    return &v.back();
  };
  // Each control once, on the first tab that shows it.
  std::set<std::string> setSeen;
  for (const std::vector<std::string>& kr : kroUntouched.vControls) {
    // page, tab, id, kind, enabled, checked, text, items...
    const std::string &krPage = kr[0], &krTab = kr[1], &krId = kr[2], &krKind = kr[3];
    if (kr[4] != "1" || !setSeen.insert(krPage + "/" + krId).second) continue;
    if (krKind == "ComboBox") {
      for (size_t k = 7; k < kr.size(); ++k) {
        if (kr[k] == kr[6]) continue;
        WalkCase* p = add(krPage, krTab, krId + "=" + kr[k], {"pick " + krId + " " + std::to_string(k - 7)});
        p->strGroup = krstrSheet + "/" + krPage + "/" + krId;
        p->strShownId = krId;
        p->strShownText = kr[k];
      }
    } else if (krKind == "RadioButton" || krKind == "CheckBox") {
      if (krKind == "RadioButton" && kr[5] == "1") continue;
      WalkCase* p =
          add(krPage, krTab, krId + "=" + kr[6] + (krKind == "CheckBox" && kr[5] == "1" ? " off" : " on"),
              {"click " + krId});
      p->strShownId = krId;
      p->strShownText = kr[5] == "1" ? "0" : "1";
      p->fChecks = true;
      if (krKind == "RadioButton") p->strGroup = krstrSheet + "/" + krPage + "/radio buttons";
    } else if (krKind == "Edit") {
      // Numbers at and past a range's ends, a number with a letter, and
      // texts at and past a job name's room.
      for (const std::string& krValue :
           {std::string("0"), std::string("7"), std::string("999"), std::string("1000"), std::string("12x"),
            std::string(31, 'n'), std::string(32, 'n'), std::string(300, 'n')}) {
        WalkCase* p =
            add(krPage, krTab,
                krId + "=" + (krValue.size() > 8 ? std::to_string(krValue.size()) + " letters" : krValue),
                {"type " + krId + " " + krValue});
        p->strShownId = krId;
        p->strShownText = krValue;
        // A number's edit (it shows one) takes digits; a text's its room.
        const bool kfNumber = !kr[6].empty() && kr[6].find_first_not_of("0123456789") == std::string::npos;
        p->fShowable = kfNumber ? krValue == "7" || krValue == "999"
                                : krValue.size() <= size_t(std::atoi(kr[5].c_str())) && krValue.size() < 32;
      }
    }
  }
  // The dialogs the buttons and entries open, and the menu.
  for (const Walked::Press& kr : kroProbe.vPresses) {
    const std::string& krOpen = kr.strOpen;
    const bool kfClick = krOpen.rfind("click ", 0) == 0;
    // A button by its id, an entry by its list's id and its text.
    std::string strOpened = krOpen.substr(krOpen.find(' ') + 1), strListShown;
    if (!kfClick) {
      const std::string kstrId = strOpened.substr(0, strOpened.find(' '));
      const size_t kiEntry = size_t(std::atoi(strOpened.c_str() + kstrId.size() + 1));
      for (const std::vector<std::string>& krControl : kroUntouched.vControls)
        if (krControl[0] == kr.strPage && krControl[2] == kstrId && krControl.size() > 7 + kiEntry) {
          strOpened = kstrId + "=" + krControl[7 + kiEntry];
          strListShown = krControl[6];
        }
    }
    std::set<std::string> setDialogSeen;
    std::vector<std::string> vEdits;
    for (const std::vector<std::string>& krControl : kr.vDialogControls) {
      // An edit greyed until the one before it holds enough (a passcode's
      // confirmation) is typed in after that one.
      if (!setDialogSeen.insert(krControl[2]).second) continue;
      if (krControl[3] == "Edit") vEdits.push_back(krControl[2]);
      if (krControl[4] != "1") continue;
      if (krControl[3] != "ComboBox") continue;
      for (size_t k = 7; k < krControl.size(); ++k) {
        if (krControl[k] == krControl[6]) continue;
        add(kr.strPage, kr.strTab, strOpened + "/" + krControl[2] + "=" + krControl[k],
            {krOpen, "pick " + krControl[2] + " " + std::to_string(k - 7), "enddialog ok"})
            ->strGroup = krstrSheet + "/" + strOpened + "/" + krControl[2];
      }
    }
    if (!kr.vDialogControls.empty()) {
      // Cancel in the dialog changes nothing: the list shows what it showed.
      std::vector<std::string> vCancelled{krOpen};
      for (const std::vector<std::string>& krControl : kr.vDialogControls)
        if (krControl[3] == "ComboBox" && krControl[4] == "1" && krControl.size() > 8) {
          vCancelled.push_back("pick " + krControl[2] + " " + std::to_string(krControl.size() - 8));
          break;
        }
      for (const std::string& krEdit : vEdits) vCancelled.push_back("type " + krEdit + " 1234");
      vCancelled.push_back("enddialog cancel");
      WalkCase* p = add(kr.strPage, kr.strTab, strOpened + " cancelled", vCancelled);
      if (!kfClick) {
        p->strShownId = krOpen.substr(5, krOpen.find(' ', 5) - 5);
        p->strShownText = strListShown;
      }
    }
    // A prompt's edits answered, and answered wrongly: too short, with a
    // letter, the two not the same.
    if (!vEdits.empty()) {
      for (const auto& [krFirst, krOther, kfWrong] :
           std::vector<std::tuple<std::string, std::string, bool>>{{"1234", "1234", false},
                                                                   {"258", "258", true},
                                                                   {"25a0", "25a0", true},
                                                                   {"1234", "1235", true}}) {
        std::vector<std::string> vActions{krOpen};
        for (size_t i = 0; i < vEdits.size(); ++i)
          vActions.push_back("type " + vEdits[i] + " " + (i == 0 ? krFirst : krOther));
        vActions.push_back("enddialog ok");
        add(kr.strPage, kr.strTab,
            strOpened + " answered " + krFirst + (vEdits.size() > 1 ? "/" + krOther : std::string()),
            vActions)
            ->fWrongAnswer = kfWrong;
      }
    }
    // The dialog an entry opens (a size's) is ended with its OK; with none,
    // the action is left over.
    if (kfClick)
      for (const auto& [krCommand, krPath] : kr.vMenuEntries)
        add(kr.strPage, kr.strTab, strOpened + " menu " + krPath,
            {"menu " + strOpened + " " + krCommand, "enddialog ok"})
            ->fMenuEntry = true;
  }
  // Each tree item's each choice that shows another text: a spin at its ends.
  std::set<std::string> setTexts;
  for (const std::vector<std::string>& kr : kroProbe.vChoices) {
    const std::string kstrKey = kr[0] + "/" + kr[1];
    const auto kit = kroUntouched.mapTree.find(kstrKey);
    if (kit == kroUntouched.mapTree.end() || kit->second == kr[3] ||
        !setTexts.insert(kstrKey + "=" + kr[3]).second)
      continue;
    std::string strItem = kr[3];
    strItem.erase(0, strItem.find_first_not_of(' '));
    WalkCase* p = add(kr[0], "-1", strItem, {"tree " + kr[1] + " " + kr[2]});
    p->strGroup = krstrSheet + "/" + kstrKey;
    p->strShownId = "tree";
    p->strShownTab = kr[1];
    p->strShownText = kr[3];
  }
  return v;
}

// What the control of the case shows after its actions; "" when it is not there.
std::string ShownValue(const WalkCase& kro, const Walked& kroWalked) {
  if (kro.strShownId == "tree") {
    const auto kit = kroWalked.mapTree.find(kro.strShownPage + "/" + kro.strShownTab);
    return kit == kroWalked.mapTree.end() ? std::string() : kit->second;
  }
  for (const std::vector<std::string>& kr : kroWalked.vControls)
    if (kr[0] == kro.strShownPage && (kro.strShownTab == "-1" || kr[1] == kro.strShownTab) &&
        kr[2] == kro.strShownId)
      return kro.fChecks ? kr[5] : kr[6];
  return {};
}

// The controls as a comparison reads them: every page's, without the case.
std::multiset<std::string> ControlsShown(const Walked& kro) {
  std::multiset<std::string> set;
  for (const std::vector<std::string>& kr : kro.vControls) set.insert(Joined(kr));
  for (const auto& [krKey, krText] : kro.mapTree) set.insert("tree " + krKey + " " + krText);
  return set;
}

std::string FirstDifference(const std::multiset<std::string>& krA, const std::multiset<std::string>& krB) {
  for (const std::string& kr : krA)
    if (krB.count(kr) == 0) {
      std::string str = kr;
      for (char& c : str)
        if (c == '\t') c = ' ';
      return "'" + str.substr(0, 160) + "'";
    }
  return {};
}

// One printer's walk.
struct PrinterWalk {
  std::string strPrinter;
  fs::path dir;
  std::vector<WalkCase> vCases;
  std::map<std::string, Walked> mapFirst, mapWalked;
  JobFacts oUntouched, oApplication;
  // Each printjob choice's job on the untouched sheet's DEVMODE: what it changes.
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> vSignatures;
  std::map<std::string, std::string> mapSaid;  // a choice's printjob notes
};

std::string CasesLine(const std::string& krName, const std::string& krSheet, const std::string& krDevmode,
                      const std::string& krEnd, const std::vector<std::string>& krvActions) {
  std::string str = krName + "\t" + krSheet + "\t" + krDevmode + "\t" + krEnd;
  for (const std::string& kr : krvActions) str += "\t" + kr;
  return str + "\n";
}

void SheetWalkTest::WalkEverySheet(const std::string& krstrFolder) {
  const fs::path kDir = *s_pFolder / krstrFolder;
  std::error_code ec;
  fs::remove_all(kDir, ec);
  const fs::path kRoot = CopiedRoot(kDir / "root");
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  std::vector<PrinterWalk> vWalks;
  std::map<std::string, std::string> mapPageTitles;
  for (const char* kpszPrinter : kaszPrinters) {
    PrinterWalk o;
    o.strPrinter = kpszPrinter;
    o.dir = kDir / std::to_string(vWalks.size());
    fs::create_directories(o.dir);
    // The application's DEVMODE: two-sided, landscape, three copies.
    const Outcome koApp = OnRoot(kRoot, "printjob",
                                 {"--save-devmode", (o.dir / "application.devmode").string(), "--copies", "3",
                                  "--sides", "two-sided-long-edge", "-o", "kvnd-ms-orientation=ms-landscape",
                                  "--output", (o.dir / "application.prn").string(), o.strPrinter, kstrText},
                                 o.dir);
    ASSERT_EQ(koApp.iStatus, 0) << o.strPrinter << ": " << koApp.strErr;
    // printjob's own secure print's DEVMODE, where the printer takes one.
    OnRoot(kRoot, "printjob",
           {"--save-devmode", (o.dir / "secure.devmode").string(), "-o",
            "override-secure-print-pin-and-set-job-type.helper=1234", "--output",
            (o.dir / "secure.prn").string(), o.strPrinter, kstrText},
           o.dir);
    // The untouched sheet, the printer sheet's and the document sheet's probes.
    const std::string kstrApp = (o.dir / "application.devmode").string();
    std::ofstream(o.dir / "first.tsv") << CasesLine("untouched", "document", kstrApp, "ok", {})
                                       << CasesLine("printer-untouched", "printer", "-", "cancel", {})
                                       << CasesLine("printer", "printer", "-", "cancel", {"probe"})
                                       << CasesLine("probe", "document", kstrApp, "cancel", {"probe"});
    const Outcome koFirst = OnRoot(
        kRoot, "sheetwalk",
        {kRoot.string(), o.strPrinter, (o.dir / "first.tsv").string(), (o.dir / "first").string()}, o.dir);
    ASSERT_EQ(koFirst.iStatus, 0) << o.strPrinter << ": " << koFirst.strErr;
    o.mapFirst = ReadWalk(o.dir / "first" / "walk.tsv");
    for (const std::string& krLine : Lines(ReadAll(o.dir / "first" / "walk.tsv")))
      if (const std::vector<std::string> kv = Fields(krLine); kv[0] == "page" && kv.size() >= 4)
        mapPageTitles[(kv[1].rfind("printer", 0) == 0 ? "printer/" : "document/") + kv[2]] = kv[3];
    ASSERT_FALSE(o.mapFirst["untouched"].vControls.empty()) << o.strPrinter << ": the sheet shows no control";
    for (const char* kpszSheet : {"document", "printer"}) {
      const Walked& kroProbe = o.mapFirst[std::strcmp(kpszSheet, "document") == 0 ? "probe" : "printer"];
      const Walked& kroShown =
          o.mapFirst[std::strcmp(kpszSheet, "document") == 0 ? "untouched" : "printer-untouched"];
      for (WalkCase& r : CasesOfSheet(kpszSheet, kroShown, kroProbe, mapPageTitles))
        o.vCases.push_back(std::move(r));
    }
    // The first list's first other value ended with Cancel, and with Apply
    // then Cancel: Cancel hands back nothing, Apply what it applied.
    if (const auto kit = std::find_if(o.vCases.begin(), o.vCases.end(),
                                      [](const WalkCase& kr) { return !kr.strGroup.empty(); });
        kit != o.vCases.end())
      for (const char* kpszEnd : {"cancel", "apply-cancel"}) {
        WalkCase oEnded = *kit;
        oEnded.strEnd = kpszEnd;
        oEnded.strWhat += std::strcmp(kpszEnd, "cancel") == 0 ? " then Cancel" : " then Apply and Cancel";
        oEnded.strGroup.clear();
        o.vCases.push_back(std::move(oEnded));
      }
    // The paper menu opens: its entries are cases.
    WalkCase oMenu;
    oMenu.strSheet = "document";
    oMenu.strPage = "Paper/Output";
    oMenu.strWhat = "Paper/Output/1683 menu opens";
    o.vCases.push_back(oMenu);
    vWalks.push_back(std::move(o));
  }

  // The printer sheet's cases change the printer: they walk a root of their
  // own, so that a change the printer does not survive spoils none of the
  // document sheets' jobs, which are printed after every walk.
  const fs::path kPrinterRoot = CopiedRoot(kDir / "printer-root");
  // Every case, then the sheet opened again on what it handed back; the
  // printer sheet's each choice set back after.
  // The cases from iFirst on, each named by its place.
  auto walk = [&](PrinterWalk& r, size_t iFirst) {
    std::ofstream out(r.dir / "cases.tsv"), outPrinter(r.dir / "printer-cases.tsv");
    const std::string kstrApp = (r.dir / "application.devmode").string();
    for (size_t i = iFirst; i < r.vCases.size(); ++i)
      if (!r.vCases[i].vActions.empty()) r.vCases[i].strName = "case-" + std::to_string(i);
    for (size_t i = iFirst; i < r.vCases.size(); ++i) {
      const WalkCase& krCase = r.vCases[i];
      if (krCase.strSheet == "print")
        out << CasesLine(krCase.strName, "print", krCase.strDevmode, "ok", krCase.vActions);
      if (krCase.strSheet == "document" && !krCase.strName.empty())
        out << CasesLine(krCase.strName, "document", kstrApp, krCase.strEnd, krCase.vActions)
            << CasesLine(krCase.strName + "-again", "document",
                         (r.dir / "walk" / (krCase.strName + ".devmode")).string(), "cancel", {});
      if (krCase.strSheet != "printer") continue;
      // The item's first text comes back with its first choice that shows it.
      std::vector<std::string> vBack;
      for (const std::vector<std::string>& kr : r.mapFirst["printer"].vChoices)
        if (kr[0] == krCase.strShownPage && kr[1] == krCase.strShownTab &&
            kr[3] == r.mapFirst["printer-untouched"].mapTree[kr[0] + "/" + kr[1]] && vBack.empty())
          vBack = {"page " + kr[0], "tree " + kr[1] + " " + kr[2]};
      outPrinter << CasesLine(krCase.strName, "printer", "-", "ok", krCase.vActions)
                 << CasesLine(krCase.strName + "-again", "printer", "-", "cancel", {})
                 << CasesLine(krCase.strName + "-back", "printer", "-", "ok", vBack);
    }
    out.close();
    outPrinter.close();
    for (const auto& [krRoot, krCases, krOutput] :
         {std::tuple{kRoot, r.dir / "cases.tsv", r.dir / "walk"},
          std::tuple{kPrinterRoot, r.dir / "printer-cases.tsv", r.dir / "printer-walk"}}) {
      if (fs::file_size(krCases) == 0) continue;
      const Outcome ko = OnRoot(krRoot, "sheetwalk",
                                {krRoot.string(), r.strPrinter, krCases.string(), krOutput.string()}, r.dir);
      EXPECT_EQ(ko.iStatus, 0) << r.strPrinter << ": " << ko.strErr;
      for (auto& [krName, krWalked] : ReadWalk(krOutput / "walk.tsv")) r.mapWalked[krName] = std::move(krWalked);
    }
  };
  // A dialog a sheet's OK opens (a passcode's prompt) is answered, answered
  // wrongly (too short, with a letter, the two not the same) and cancelled.
  auto prompts = [&](PrinterWalk& r) {
    const size_t kcWalked = r.vCases.size();
    for (size_t i = 0; i < kcWalked; ++i) {
      const Walked& kro = r.mapWalked[r.vCases[i].strName];
      std::vector<std::string> vEdits;
      for (const std::vector<std::string>& kr : kro.vDialogControls)
        if (kr[3] == "Edit") vEdits.push_back(kr[2]);
      if (kro.vDialogControls.empty() || r.vCases[i].strSheet != "document") continue;
      r.vCases[i].fOpensPrompt = true;
      std::vector<std::tuple<std::string, std::string, bool>> vAnswers{
          {"1234", "1234", false}, {"258", "258", true}, {"25a0", "25a0", true}, {"1234", "1235", true}};
      if (vEdits.empty()) vAnswers.resize(1);
      for (const auto& [krFirst, krOther, kfWrong] : vAnswers) {
        WalkCase o = r.vCases[i];
        o.vActions.push_back("end ok");
        for (size_t k = 0; k < vEdits.size(); ++k)
          o.vActions.push_back("type " + vEdits[k] + " " + (k == 0 ? krFirst : krOther));
        // The confirmation an answer opens (a passcode replacing the one
        // kept) is taken with its OK too; with none, the action is left over.
        o.vActions.insert(o.vActions.end(), {"enddialog ok", "enddialog ok"});
        o.strWhat += " answered " + krFirst + "/" + krOther;
        o.fOpensPrompt = false;
        o.fWrongAnswer = kfWrong;
        r.vCases.push_back(std::move(o));
      }
      WalkCase o = r.vCases[i];
      o.vActions.insert(o.vActions.end(), {"end ok", "enddialog cancel"});
      o.strWhat += " prompt cancelled";
      r.vCases.push_back(std::move(o));
    }
    if (r.vCases.size() > kcWalked) walk(r, kcWalked);
  };
  const auto kStart = std::chrono::steady_clock::now();
  // A secure print the sheets handed back, printed as an application prints
  // it: the prompt its start shows (found by a first print that cancels
  // it) answered, answered wrongly and cancelled; a print that asks
  // nothing carries a passcode.
  // A printer whose sheets offer no secure print is given another
  // printer's: an application's print of it is refused at its start, in
  // words, and nothing is delivered.
  auto prints = [&](PrinterWalk& r) {
    const size_t kcWalked = r.vCases.size();
    auto probe = [&](const std::string& krstrWhat, const fs::path& krDevmode) {
      WalkCase o;
      o.strSheet = "print";
      o.strPage = "(print)";
      o.strWhat = krstrWhat + ", printed";
      o.strDevmode = krDevmode.string();
      o.vActions = {"enddialog cancel"};
      o.fProbesPrint = true;
      r.vCases.push_back(std::move(o));
    };
    // The first secure print a walk's sheets handed back, its DEVMODE.
    auto secure = [](const PrinterWalk& kr, size_t kcCases) -> const WalkCase* {
      for (size_t i = 0; i < kcCases; ++i) {
        const WalkCase& krCase = kr.vCases[i];
        const auto kit = kr.mapWalked.find(krCase.strName);
        if (krCase.strSheet == "document" && krCase.strWhat.find(" answered ") != std::string::npos &&
            !krCase.fWrongAnswer && kit != kr.mapWalked.end() && kit->second.lAnswer == 1 &&
            !kit->second.fStayed)
          return &krCase;
      }
      return nullptr;
    };
    if (const WalkCase* kp = secure(r, kcWalked)) {
      probe(kp->strWhat, r.dir / "walk" / (kp->strName + ".devmode"));
    } else {
      for (const PrinterWalk& krOther : vWalks)
        if (const WalkCase* kpOther = &krOther != &r ? secure(krOther, krOther.vCases.size()) : nullptr) {
          probe("Secure print of " + krOther.strPrinter + "'s sheets",
                krOther.dir / "walk" / (kpOther->strName + ".devmode"));
          r.vCases.back().fRefusedPrint = true;
          break;
        }
    }
    if (fs::exists(r.dir / "secure.devmode")) probe("printjob's secure print", r.dir / "secure.devmode");
    if (r.vCases.size() == kcWalked) return;
    walk(r, kcWalked);
    const size_t kcProbed = r.vCases.size();
    for (size_t i = kcWalked; i < kcProbed; ++i) {
      const Walked& kroProbe = r.mapWalked[r.vCases[i].strName];
      if (kroProbe.vOpenedControls.empty()) continue;
      std::vector<std::string> vEdits;
      for (const std::vector<std::string>& kr : kroProbe.vOpenedControls)
        if (kr[3] == "Edit") vEdits.push_back(kr[2]);
      for (const auto& [krFirst, krOther, kfWrong] :
           std::vector<std::tuple<std::string, std::string, bool>>{{"1234", "1234", false},
                                                                   {"258", "258", true},
                                                                   {"25a0", "25a0", true},
                                                                   {"1234", "1235", true}}) {
        WalkCase o = r.vCases[i];
        o.fProbesPrint = false;
        o.vActions.clear();
        for (size_t k = 0; k < vEdits.size(); ++k)
          o.vActions.push_back("type " + vEdits[k] + " " + (k == 0 ? krFirst : krOther));
        o.vActions.push_back("enddialog ok");
        o.strWhat += ", its prompt answered " + krFirst + "/" + krOther;
        o.fWrongAnswer = kfWrong;
        r.vCases.push_back(std::move(o));
      }
      WalkCase oCancelled = r.vCases[i];
      oCancelled.fProbesPrint = false;
      oCancelled.strWhat += ", its prompt cancelled";
      r.vCases.push_back(std::move(oCancelled));
    }
    if (r.vCases.size() > kcProbed) walk(r, kcProbed);
  };
  // The controls a pick enables (a staple's positions) are walked after it,
  // each once, after the first case that enables it.
  auto revealed = [&](PrinterWalk& r) {
    const size_t kcWalked = r.vCases.size();
    std::set<std::string> setEnabled, setWalked;
    for (const std::vector<std::string>& kr : r.mapFirst["untouched"].vControls)
      if (kr[4] == "1") setEnabled.insert(kr[0] + "/" + kr[2]);
    for (size_t i = 0; i < kcWalked; ++i) {
      const WalkCase& krCase = r.vCases[i];
      if (krCase.strSheet != "document" || krCase.strGroup.empty()) continue;
      Walked oNew = r.mapWalked[krCase.strName];
      std::erase_if(oNew.vControls, [&](const std::vector<std::string>& kr) {
        return kr[4] != "1" || setEnabled.count(kr[0] + "/" + kr[2]) != 0 ||
               setWalked.count(kr[0] + "/" + kr[2]) != 0;
      });
      for (const std::vector<std::string>& kr : oNew.vControls) setWalked.insert(kr[0] + "/" + kr[2]);
      oNew.mapTree.clear();
      for (WalkCase& rNew : CasesOfSheet("document", oNew, Walked{}, mapPageTitles)) {
        rNew.vActions.insert(rNew.vActions.begin(), krCase.vActions.begin(), krCase.vActions.end());
        rNew.strWhat = krCase.strWhat + ", then " + rNew.strWhat;
        rNew.strGroup.clear();
        r.vCases.push_back(std::move(rNew));
      }
    }
    if (r.vCases.size() > kcWalked) walk(r, kcWalked);
  };
  for (PrinterWalk& r : vWalks) {
    walk(r, 0);
    prompts(r);
    prints(r);
    revealed(r);
  }
  const double kdWalked = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();

  // The jobs: each case's DEVMODE, the untouched and the application's, and
  // each printjob choice on the untouched sheet's DEVMODE, printed by a few
  // workers, each batch rendered by one Ghostscript.
  struct Job {
    std::vector<std::string> vArgs;
    fs::path devmode;  // the DEVMODE whose public fields are facts
    JobFacts* pFacts;
    Outcome* pRun;
    const std::string* pstrPrinter;
  };
  std::vector<Job> vJobs;
  std::vector<std::unique_ptr<std::pair<JobFacts, Outcome>>> vHeld;
  for (PrinterWalk& r : vWalks) {
    const fs::path kUntouched = r.dir / "first" / "untouched.devmode";
    vHeld.push_back(std::make_unique<std::pair<JobFacts, Outcome>>());
    vJobs.push_back(Job{
        {"--devmode", kUntouched.string()}, kUntouched, &r.oUntouched, &vHeld.back()->second, &r.strPrinter});
    vHeld.push_back(std::make_unique<std::pair<JobFacts, Outcome>>());
    vJobs.push_back(Job{{"--devmode", (r.dir / "application.devmode").string()},
                        r.dir / "application.devmode",
                        &r.oApplication,
                        &vHeld.back()->second,
                        &r.strPrinter});
    for (WalkCase& rCase : r.vCases) {
      if (rCase.strSheet != "document" || rCase.strName.empty()) continue;
      const fs::path kDevmode = r.dir / "walk" / (rCase.strName + ".devmode");
      if (!fs::exists(kDevmode)) continue;
      vJobs.push_back(
          Job{{"--devmode", kDevmode.string()}, kDevmode, &rCase.oFacts, &rCase.oJob, &r.strPrinter});
    }
    const Outcome koHelp = OnRoot(kRoot, "printjob", {"--help-settings", r.strPrinter}, r.dir);
    ASSERT_EQ(koHelp.iStatus, 0) << koHelp.strErr;
    for (ListedSetting& rSetting : ListedJobSettings(koHelp.strOut)) {
      // A range (its value above the least, and its most) by the values
      // the walk gives it too: the least up to 20, 50 and 100.
      std::vector<std::string>& rv = rSetting.vValues;
      if (rv.size() == 2 && rv[0].find_first_not_of("0123456789") == std::string::npos &&
          rv[1].find_first_not_of("0123456789") == std::string::npos && !rv[0].empty() && !rv[1].empty()) {
        const long klLeast = std::atol(rv[0].c_str()) - 1, klMost = std::atol(rv[1].c_str());
        rv.clear();
        for (long l = klLeast; l <= klMost; l = l < 20       ? l + 1
                                                : l < 50     ? 50
                                                : l < 100    ? 100
                                                : l < klMost ? klMost
                                                             : l + 1)
          rv.push_back(std::to_string(l));
      }
      for (const std::string& krValue : rv)
        r.vSignatures.emplace_back(rSetting.strName + "=" + krValue, std::map<std::string, std::string>{});
    }
    // A text setting by the text the walk answers a prompt with: a secure
    // print's passcode, which the sheets' DEVMODE carries.
    for (const std::string& krLine : Lines(koHelp.strOut))
      if (const size_t kColon = krLine.find(": text"); kColon != std::string::npos && kColon < krLine.find(' '))
        r.vSignatures.emplace_back(krLine.substr(0, kColon) + "=1234", std::map<std::string, std::string>{});
  }
  std::vector<std::pair<PrinterWalk*, size_t>> vSignatureJobs;
  std::vector<std::unique_ptr<std::pair<JobFacts, Outcome>>> vSignatureHeld;
  for (PrinterWalk& r : vWalks)
    for (size_t i = 0; i < r.vSignatures.size(); ++i) {
      const fs::path kSaved = r.dir / ("choice-" + std::to_string(i) + ".devmode");
      vSignatureHeld.push_back(std::make_unique<std::pair<JobFacts, Outcome>>());
      vJobs.push_back(Job{{"--devmode", (r.dir / "first" / "untouched.devmode").string(), "--save-devmode",
                           kSaved.string(), "-o", r.vSignatures[i].first},
                          kSaved,
                          &vSignatureHeld.back()->first,
                          &vSignatureHeld.back()->second,
                          &r.strPrinter});
      vSignatureJobs.emplace_back(&r, i);
    }
  {
    std::atomic<size_t> aNext{0};
    std::vector<std::thread> vWorkers;
    for (unsigned iWorker = 0; iWorker < std::clamp(std::thread::hardware_concurrency(), 2u, 6u); ++iWorker)
      vWorkers.emplace_back([&, iWorker] {
        const fs::path kScratch = kDir / ("worker-" + std::to_string(iWorker));
        fs::create_directories(kScratch);
        constexpr size_t kcBatch = 24;
        for (size_t iFirst; (iFirst = aNext.fetch_add(kcBatch)) < vJobs.size();) {
          std::vector<std::pair<JobFacts*, fs::path>> vRender;
          for (size_t i = iFirst; i < std::min(iFirst + kcBatch, vJobs.size()); ++i) {
            Job& r = vJobs[i];
            const fs::path kJob = kScratch / "job.prn";
            std::error_code ecJob;
            fs::remove(kJob, ecJob);
            std::vector<std::string> vArgs = r.vArgs;
            vArgs.insert(vArgs.end(), {"--output", kJob.string(), *r.pstrPrinter, kstrText});
            *r.pRun = OnRoot(kRoot, "printjob", vArgs, kScratch);
            if (r.pRun->iStatus != 0) continue;
            std::string strPs;
            *r.pFacts = FactsOfFile(ReadAll(kJob), strPs);
            // A page turned over lies in its set-up, which no other fact shows.
            if (strPs.find("/OrdanPageTurned true") != std::string::npos)
              r.pFacts->mapFacts["ps page turned"] = "true";
            AddDevmodeFacts(r.devmode, *r.pFacts);
            const fs::path kPs = kScratch / ("job-" + std::to_string(vRender.size()) + ".ps");
            std::ofstream(kPs, std::ios::binary) << strPs;
            vRender.emplace_back(r.pFacts, kPs);
          }
          if (!vRender.empty()) RenderJobs(vRender, kScratch);
        }
      });
    for (std::thread& r : vWorkers) r.join();
  }
  for (size_t i = 0; i < vSignatureJobs.size(); ++i) {
    auto& [pWalk, iChoice] = vSignatureJobs[i];
    const std::pair<JobFacts, Outcome>& krJob = *vSignatureHeld[i];
    if (krJob.second.iStatus != 0) {
      pWalk->vSignatures[iChoice].second["refused"] = krJob.second.strErr;
      continue;
    }
    pWalk->vSignatures[iChoice].second = Difference(krJob.first, pWalk->oUntouched);
    pWalk->mapSaid[pWalk->vSignatures[iChoice].first] = krJob.second.strErr;
  }

  // The checks, case by case.
  struct Row {
    size_t cControls = 0, cValues = 0, cCases = 0, cRefused = 0, cFailed = 0;
    std::map<std::string, size_t> mapWaiting;
  };
  std::map<std::string, Row> mapRows;  // printer, sheet, page
  std::map<std::string, std::vector<std::string>> mapWaitingCases;
  size_t cFailed = 0;
  for (PrinterWalk& r : vWalks) {
    const std::string& krstrPrinter = r.strPrinter;
    // A failure is the case's: a case counts once in its row, as failed when
    // a known fault does not explain one of its failures, else as waiting on
    // each fault that explains one.
    auto fail = [&](WalkCase& rCase, const std::string& krCheck, const std::string& krWords, Row&) {
      const char* kpszItem = WaitsOn(krstrPrinter, krCheck, rCase.strWhat);
      rCase.vFailures.push_back(kpszItem != nullptr ? kpszItem : "");
      if (kpszItem != nullptr) {
        mapWaitingCases[kpszItem].push_back(krstrPrinter + ": " + rCase.strWhat + " (" + krCheck + ")");
        return;
      }
      ADD_FAILURE() << krstrPrinter << ": " << rCase.strSheet << " sheet, " << rCase.strWhat << ": "
                    << krCheck << ": " << krWords;
    };
    auto count = [&](const WalkCase& kro, Row& rRow) {
      if (kro.vFailures.empty()) return;
      if (std::find(kro.vFailures.begin(), kro.vFailures.end(), "") != kro.vFailures.end()) {
        ++rRow.cFailed;
        ++cFailed;
      } else {
        for (const std::string& kr : std::set<std::string>(kro.vFailures.begin(), kro.vFailures.end()))
          ++rRow.mapWaiting[kr];
      }
    };
    // The sheet opened on the application's DEVMODE and ended with OK hands it back.
    {
      WalkCase oUntouched;
      oUntouched.strSheet = "document";
      oUntouched.strWhat = "untouched";
      Row& rRow = mapRows[krstrPrinter + "\tdocument\t(untouched)"];
      ++rRow.cCases;
      const std::map<std::string, std::string> kmapLost = Difference(r.oUntouched, r.oApplication);
      if (!kmapLost.empty())
        fail(oUntouched, "untouched",
             "OK on the application's DEVMODE hands back another job: " + kmapLost.begin()->first + " is " +
                 kmapLost.begin()->second,
             rRow);
      count(oUntouched, rRow);
    }
    // A secure print of the sheets reaches an application's print.
    if (std::none_of(r.vCases.begin(), r.vCases.end(), [](const WalkCase& kr) {
          return kr.strSheet == "print" && kr.strWhat.rfind("printjob's", 0) != 0;
        })) {
      WalkCase oPrint;
      oPrint.strSheet = "print";
      oPrint.strWhat = "Secure print, printed";
      Row& rRow = mapRows[krstrPrinter + "\tprint\t(print)"];
      ++rRow.cCases;
      fail(oPrint, "print", "the sheets hand back no secure print to print", rRow);
      count(oPrint, rRow);
    }
    std::set<std::string> setControls;
    std::map<std::string, std::string>
        mapGroupJobs;  // a group and the printjob choice its job is, to the case
    for (WalkCase& rCase : r.vCases) {
      Row& rRow = mapRows[krstrPrinter + "\t" + rCase.strSheet + "\t" + rCase.strPage];
      ++rRow.cCases;
      if (!rCase.strGroup.empty() || !rCase.strShownText.empty()) ++rRow.cValues;
      if (rCase.strSheet != "print" &&
          setControls
              .insert(rCase.strSheet + rCase.strShownPage + "/" + rCase.strShownId + "/" +
                      (rCase.strShownId == "tree" ? rCase.strShownTab : ""))
              .second)
        ++rRow.cControls;
      if (rCase.vActions.empty()) {
        // The paper menu: its entries were found by the probe.
        const bool kfMenu =
            std::any_of(r.vCases.begin(), r.vCases.end(), [](const WalkCase& kr) { return kr.fMenuEntry; });
        if (!kfMenu) fail(rCase, "menu", "the paper menu's button opens no menu", rRow);
        continue;
      }
      const Walked& kro = r.mapWalked[rCase.strName];
      const Walked& kroAgain = r.mapWalked[rCase.strName + "-again"];
      // The driver's own error is no refusal: it says nothing of the pick.
      const auto kitError = std::find_if(kro.vBoxes.begin(), kro.vBoxes.end(), [](const std::string& kr) {
        return kr.find("An unexpected error occurred in the printer driver") != std::string::npos;
      });
      if (kitError != kro.vBoxes.end()) fail(rCase, "box", "the sheet shows '" + *kitError + "'", rRow);
      const bool kfSaid = !kro.vBoxes.empty() && kitError == kro.vBoxes.end();
      // DocumentPropertiesW answers IDOK (1) when the sheet took changes, IDCANCEL (2) when not.
      if (const long klExpected = rCase.strEnd == "cancel" ? 2 : 1;
          kro.lAnswer != klExpected && !kro.fStayed && !rCase.fRefusedPrint)
        fail(rCase, "answer",
             "the sheet answers " + std::to_string(kro.lAnswer) + ", not " + std::to_string(klExpected),
             rRow);
      if (kfSaid) ++rRow.cRefused;
      // A wrong answer may leave the dialog's confirmation greyed: its
      // typing is refused, and the dialog's OK must say why.
      std::vector<std::string> vRefused = kro.vRefused;
      if (rCase.fWrongAnswer)
        std::erase_if(vRefused, [](const std::string& kr) { return kr.rfind("type ", 0) == 0; });
      if (!vRefused.empty()) fail(rCase, "acted", "the sheet took no '" + vRefused.front() + "'", rRow);
      // A sheet whose prompt was cancelled stays open to be changed.
      const bool kfPromptCancelled =
          rCase.fOpensPrompt || rCase.strWhat.find(" prompt cancelled") != std::string::npos;
      if (kro.fStayed && !kfSaid && !kfPromptCancelled)
        fail(rCase, "ok", "OK leaves the sheet open and says nothing", rRow);
      if (rCase.fWrongAnswer && !(kro.fDialogStayed && kfSaid))
        fail(rCase, "prompt",
             kro.fDialogStayed ? "the dialog refuses its OK without a word" : "the dialog takes the answer",
             rRow);
      if (const std::string kstrShown = ShownValue(rCase, kro);
          !rCase.strShownText.empty() && rCase.fShowable && !kfSaid && kstrShown != rCase.strShownText)
        fail(rCase, "shown", "the control shows '" + kstrShown + "', not '" + rCase.strShownText + "'", rRow);
      if (rCase.strSheet == "print") {
        // Printed: the job carries a passcode; cancelled: nothing printed.
        const std::string kstrJob = ReadAll(r.dir / "walk" / (rCase.strName + ".prn"));
        const bool kfCancelled = rCase.strWhat.find("its prompt cancelled") != std::string::npos ||
                                 (rCase.fProbesPrint && !kro.vOpenedControls.empty());
        const bool kfPasscode = kstrJob.find("<job-password ") != std::string::npos;
        if (rCase.fRefusedPrint) {
          if (!kro.vOpenedControls.empty())
            fail(rCase, "print", "the print asks for a passcode the printer cannot carry", rRow);
          else if (kro.lAnswer == 1 || !kstrJob.empty())
            fail(rCase, "print",
                 "the printer prints a secure job its sheets do not offer (" +
                     (kro.lAnswer == 1 ? std::string("it printed") : "it ended " + std::to_string(kro.lAnswer)) +
                     ", " + std::to_string(kstrJob.size()) + " bytes delivered" +
                     (kfPasscode ? ", a passcode among them" : "") + ")",
                 rRow);
          else if (!kfSaid)
            fail(rCase, "print", "the print is refused without a word", rRow);
          continue;
        }
        if (kfCancelled && kro.lAnswer == 1 && !kstrJob.empty())
          fail(rCase, "print", "the prompt cancelled, the job still prints", rRow);
        if (!kfCancelled && !rCase.fWrongAnswer && (kro.lAnswer != 1 || !kfPasscode))
          fail(rCase, "print", kro.lAnswer != 1 ? "the job does not print" : "the job carries no passcode",
               rRow);
        continue;
      }
      // Opened again on what it handed back, the sheet shows what it showed.
      if (kro.lAnswer == 1 && !kro.fStayed) {
        if (const std::string kstr = FirstDifference(ControlsShown(kro), ControlsShown(kroAgain));
            !kstr.empty())
          fail(rCase, "kept", "opened again on the DEVMODE it handed back, the sheet no longer shows " + kstr,
               rRow);
      }
      if (rCase.strSheet != "document" || kro.lAnswer != 1 || kro.fStayed) continue;
      if (rCase.oJob.iStatus != 0) {
        // A job printjob cannot make of it is refused in one line of words:
        // a secure print for want of its passcode, which an application's
        // print asks for (the print cases judge it); anything else the
        // printer cannot do the sheet must not take without a word.
        const std::string& krErr = rCase.oJob.strErr;
        const bool kfInWords = krErr.rfind("printjob: ", 0) == 0 && krErr.find('\n') == krErr.size() - 1;
        if (!kfInWords)
          fail(rCase, "job", "printjob refuses the DEVMODE the sheet handed back: " + krErr, rRow);
        else if (krErr.find("passcode") == std::string::npos && !kfSaid)
          fail(rCase, "offered", "the sheet takes what printjob refuses: " + krErr, rRow);
        else
          ++rRow.cRefused;
        continue;
      }
      if (rCase.oFacts.fPostScriptError)
        fail(rCase, "job", "PostScript error: " + rCase.oFacts.strGs.substr(0, 300), rRow);
      if (const std::string kstr = Disagreement(rCase.oFacts); !kstr.empty())
        fail(rCase, "agree", kstr, rRow);
      const std::map<std::string, std::string> kmapChanged = Difference(rCase.oFacts, r.oUntouched);
      const bool kfCancelled = rCase.strWhat.find(" cancelled") != std::string::npos;
      const bool kfControlsMoved =
          !FirstDifference(ControlsShown(kro), ControlsShown(r.mapFirst["untouched"])).empty();
      if (kfCancelled) {
        if (!kmapChanged.empty())
          fail(rCase, "job", "a pick cancelled in its dialog changes the job: " + kmapChanged.begin()->first,
               rRow);
        continue;
      }
      if (kmapChanged.empty()) {
        // A setting the job does not show (a job name beside the document's
        // name as the job's) still reaches the DEVMODE.
        const bool kfDevmodeMoved = ReadAll(r.dir / "walk" / (rCase.strName + ".devmode")) !=
                                    ReadAll(r.dir / "first" / "untouched.devmode");
        const bool kfQuiet =
            std::any_of(std::begin(kaszQuietPicks), std::end(kaszQuietPicks),
                        [&](const char* kpsz) { return rCase.strWhat.find(kpsz) != std::string::npos; });
        if (kfControlsMoved && !kfDevmodeMoved && !kfSaid)
          fail(rCase, "lost",
               "the sheet shows the pick, but the DEVMODE and the job are the untouched sheet's", rRow);
        else if (kfControlsMoved && !kfSaid && !kfQuiet)
          fail(rCase, "silent",
               "the pick reaches the DEVMODE, but the job prints without it and nothing says so", rRow);
        continue;
      }
      // The job is the one of a printjob choice, and that choice is carried.
      // Of the choices that print it, one printjob carries: two choices the
      // printer cannot tell apart print one job, which the carried one names.
      auto carried = [&](const std::string& krChoice) {
        const std::string kstrName = krChoice.substr(0, krChoice.find('='));
        const std::vector<std::string> kvSaid = Lines(r.mapSaid[krChoice]);
        return std::none_of(kvSaid.begin(), kvSaid.end(), [&](const std::string& kr) {
          return kr.rfind("printjob: " + kstrName + ": ", 0) == 0 &&
                 (kr.find("prints without it") != std::string::npos ||
                  kr.find(" is left out") != std::string::npos || kr.find("no effect") != std::string::npos);
        });
      };
      auto kit = std::find_if(r.vSignatures.begin(), r.vSignatures.end(), [&](const auto& kr) {
        return kr.second == kmapChanged && carried(kr.first);
      });
      if (kit == r.vSignatures.end())
        kit = std::find_if(r.vSignatures.begin(), r.vSignatures.end(),
                           [&](const auto& kr) { return kr.second == kmapChanged; });
      if (kit == r.vSignatures.end()) {
        std::string strWords;
        for (const auto& [krKey, krValue] : kmapChanged)
          strWords += " " + krKey + "=" + krValue.substr(0, 60) + ";";
        fail(rCase, "job", "the job is no printjob choice's:" + strWords, rRow);
        continue;
      }
      // Another value of the same list prints the same job: one of the two
      // is not the job's.
      if (!rCase.strGroup.empty()) {
        const auto [kitSeen, kfFirst] =
            mapGroupJobs.emplace(rCase.strGroup + "\n" + kit->first, rCase.strWhat);
        if (!kfFirst)
          fail(rCase, "same", "prints the job of " + kitSeen->second + " (printjob's " + kit->first + ")",
               rRow);
      }
      const std::string& krstrSaid = r.mapSaid[kit->first];
      const bool kfNotCarried = !carried(kit->first);
      if (kfNotCarried && !kfSaid)
        fail(rCase, "offered",
             "the sheet offers what printjob says the job does not carry (" + kit->first + "): " + krstrSaid,
             rRow);
    }
    for (const WalkCase& krCase : r.vCases)
      count(krCase, mapRows[krstrPrinter + "\t" + krCase.strSheet + "\t" + krCase.strPage]);
  }
  const double kdTotal = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
  fs::remove_all(kDir, ec);

  // The walk's table, for the record.
  std::string strTable =
      "printer\tsheet\tpage\tcontrols walked\tvalues walked\tcases\trefused in words\tfailed\twaiting\n";
  for (const auto& [krKey, krRow] : mapRows) {
    std::string strWaiting;
    for (const auto& [krItem, kc] : krRow.mapWaiting)
      strWaiting += (strWaiting.empty() ? "" : " ") + krItem + ":" + std::to_string(kc);
    strTable += krKey + "\t" + std::to_string(krRow.cControls) + "\t" + std::to_string(krRow.cValues) + "\t" +
                std::to_string(krRow.cCases) + "\t" + std::to_string(krRow.cRefused) + "\t" +
                std::to_string(krRow.cFailed) + "\t" + (strWaiting.empty() ? "-" : strWaiting) + "\n";
  }
  for (const auto& [krItem, krvCases] : mapWaitingCases) {
    strTable += "waiting on " + krItem + ": " + std::to_string(krvCases.size()) + " failures\n";
    for (const std::string& kr : krvCases) strTable += "  " + kr + "\n";
  }
  std::printf("%s%zu failed; the sheets walked in %.1f s, all in %.1f s\n", strTable.c_str(), cFailed,
              kdWalked, kdTotal);
  EXPECT_EQ(cFailed, 0u);
}

TEST_F(SheetWalkTest, EveryControlOfEverySheetPrintsWhatItShowsOrIsRefusedInWords) { WalkEverySheet("sheetwalk"); }

// As lena, whom the device refuses colour, on a root that holds no answer of
// the device for her: her first sheet asks it, and the colour list offers
// her what she may print.
TEST_F(SheetWalkTest, EveryControlOfEverySheetOfTheAccountTheDeviceRestrictsPrintsWhatItShowsOrIsRefusedInWords) {
  s_strAccount = "lena";
  struct Reset {
    ~Reset() { s_strAccount.clear(); }
  } oReset;
  WalkEverySheet("sheetwalk-lena");
}

}  // namespace sheetwalktest
