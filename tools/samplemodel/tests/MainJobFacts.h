#pragma once
// What the main job's tests read of a printed job, fact by fact: its PJL
// framing and job ticket, its PostScript's marks, what Ghostscript's page
// device was asked, the pages, and the job settings printjob lists; shared
// by the choice pairs' table and the sheet walk.
#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MainJobFiles.h"
#include "PjlPostScriptJob.h"
#include "SourceTree.h"
#include "TestProcess.h"

namespace mainjobfacts {

namespace fs = std::filesystem;
using mainjobfiles::Lines;
using mainjobfiles::ReadAll;
using Outcome = ordantest::ProgramOutcome;

constexpr char kszUel[] = "\033%-12345X";

// A program run with its standard output and error kept apart.
inline Outcome Execute(const std::string& krProgram, const std::vector<std::string>& krvArgs, const fs::path& krScratch) {
  return ordantest::RunProgramApart(krProgram, krvArgs, krScratch.string(), krScratch.string());
}

// A PJL job as the test reads it: the exit sequence, the "@PJL" lines up to
// the language switch, the PostScript, the closing exit sequence with the
// end of job, and the closing exit sequence again.
struct PjlJob {
  bool fOpensWithUel = false;
  bool fHeaderOnlyPjl = true;  // every byte of the header lies in a "@PJL" line
  bool fSwitched = false;
  std::vector<std::string> vHeader;
  std::string strPostScript;
  std::vector<std::string> vTrailer;
  bool fClosesWithUel = false;
};

inline std::string WithoutBlanksAroundEquals(std::string str) {
  for (size_t pos; (pos = str.find(" =")) != std::string::npos;) str.erase(pos, 1);
  for (size_t pos; (pos = str.find("= ")) != std::string::npos;) str.erase(pos + 1, 1);
  return str;
}

inline PjlJob ParsePjl(const std::string& krstrJob) {
  PjlJob o;
  const std::string kstrUel(kszUel);
  o.fOpensWithUel = krstrJob.rfind(kstrUel, 0) == 0;
  size_t pos = o.fOpensWithUel ? kstrUel.size() : 0;
  while (pos < krstrJob.size()) {
    const size_t kEnd = krstrJob.find('\n', pos);
    if (kEnd == std::string::npos) {
      o.fHeaderOnlyPjl = false;
      return o;
    }
    std::string strLine = krstrJob.substr(pos, kEnd - pos);
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    pos = kEnd + 1;
    if (strLine.rfind("@PJL", 0) != 0) o.fHeaderOnlyPjl = false;
    o.vHeader.push_back(strLine);
    if (WithoutBlanksAroundEquals(strLine) == "@PJL ENTER LANGUAGE=POSTSCRIPT") {
      o.fSwitched = true;
      break;
    }
  }
  if (!o.fSwitched) return o;
  const size_t kClose = krstrJob.find(kstrUel, pos);
  o.strPostScript = krstrJob.substr(pos, kClose == std::string::npos ? std::string::npos : kClose - pos);
  if (kClose == std::string::npos) return o;
  std::string strTail = krstrJob.substr(kClose + kstrUel.size());
  o.fClosesWithUel = strTail.size() >= kstrUel.size() &&
                     strTail.compare(strTail.size() - kstrUel.size(), kstrUel.size(), kstrUel) == 0;
  if (o.fClosesWithUel) strTail.resize(strTail.size() - kstrUel.size());
  for (const std::string& krLine : Lines(strTail))
    if (!krLine.empty()) o.vTrailer.push_back(krLine);
  return o;
}

inline size_t CountStarting(const std::vector<std::string>& krv, const std::string& krStart) {
  return size_t(std::count_if(krv.begin(), krv.end(), [&](const std::string& kr) {
    return WithoutBlanksAroundEquals(kr).rfind(krStart, 0) == 0;
  }));
}

// The job ticket the "@PJL VTKQ " lines carry, joined.
inline std::string JobTicket(const PjlJob& kro) {
  std::string str;
  for (const std::string& krLine : kro.vHeader)
    if (krLine.rfind("@PJL VTKQ ", 0) == 0) str += krLine.substr(10) + "\n";
  return str;
}

// A setting with the values it lists and its default.
struct ListedSetting {
  std::string strName, strDefault;
  std::vector<std::string> vValues;
};

// The job-level settings of --help-settings and the job's helpers and
// aliases of --all-settings: every one but texts and the printer's own.
inline std::vector<ListedSetting> ListedJobSettings(const std::string& krstrHelp) {
  std::vector<ListedSetting> v;
  bool fOthers = false;
  for (const std::string& krLine : Lines(krstrHelp)) {
    if (krLine.rfind("The driver's other settings", 0) == 0) fOthers = true;
    const size_t kColon = krLine.find(": ");
    if (kColon == std::string::npos || krLine.find(' ') < kColon) continue;
    ListedSetting o;
    o.strName = krLine.substr(0, kColon);
    if (fOthers && (o.strName.rfind("installable-", 0) == 0 || o.strName == "printer-controller.alias" ||
                    (o.strName.find(".helper") == std::string::npos && o.strName.find(".alias") == std::string::npos)))
      continue;
    std::string strValues = krLine.substr(kColon + 2);
    const size_t kDefault = strValues.find(" (default ");
    if (const size_t kUnset = strValues.find(" (unset by default)"); kUnset != std::string::npos) {
      o.strDefault = "none";
      strValues.resize(kUnset);
    } else if (kDefault != std::string::npos) {
      // "(default 600 x 600 x 3)", "(default 0 (none))"
      o.strDefault = strValues.substr(kDefault + 10);
      const size_t kNamed = o.strDefault.find(" ("), kClose = o.strDefault.find(')');
      o.strDefault = o.strDefault.substr(0, std::min(kNamed, kClose));
      strValues.resize(kDefault);
    }
    if (strValues.rfind("text", 0) == 0) continue;
    const size_t kDash = strValues.find('-');
    if (kDash != std::string::npos && std::isdigit(static_cast<unsigned char>(strValues[0])) &&
        strValues.find(',') == std::string::npos) {
      // A range: a value above its least and its most.
      o.vValues = {std::to_string(std::atoi(strValues.c_str()) + 1), strValues.substr(kDash + 1)};
    } else {
      for (size_t i = 0; i <= strValues.size();) {
        size_t iEnd = strValues.find(", ", i);
        if (iEnd == std::string::npos) iEnd = strValues.size();
        std::string strValue = strValues.substr(i, iEnd - i);
        strValue = strValue.substr(0, strValue.find(" ("));  // a watermark's name after its number
        if (!strValue.empty()) o.vValues.push_back(strValue);
        i = iEnd + 2;
      }
    }
    if (!o.vValues.empty()) v.push_back(std::move(o));
  }
  return v;
}

// What a printed job says, fact by fact: each leaf of the ticket by its
// path (the finishings as one), the PostScript's feature and resource
// marks, the last value each page device key was set to as Ghostscript ran
// it, the pages.
struct JobFacts {
  std::map<std::string, std::string> mapFacts;
  std::vector<std::string> vMediaTypes;  // each /MediaType the PostScript set
  bool fTicket = false;
  bool fPostScriptError = false;
  std::string strGs;
  int cPages = 0;
};

// Ghostscript's page device set-up, said as it is made.
inline constexpr char kszTraceProlog[] =
    "userdict /ordantrace$spd /setpagedevice load put\n"
    "userdict /setpagedevice { dup { exch dup type /nametype eq {\n"
    " dup /NumCopies eq 1 index /Collate eq or 1 index /Duplex eq or 1 index /Tumble eq or\n"
    " 1 index /MediaType eq or 1 index /ProcessColorModel eq or 1 index /PageSize eq or\n"
    " { (%%SPD ) print =only ( ) print ==only (\\n) print } { pop pop } ifelse\n"
    " } { pop pop } ifelse } forall ordantrace$spd } bind put\n";

// A PostScript line's fact: a feature's comment or a page device request
// by the feature or the request's first key, the other marks by themselves.
inline std::pair<std::string, std::string> PostScriptFact(const std::string& krLine) {
  for (const char* kpsz : {"%%BeginFeature: ", "%%BeginNonPPDFeature: "})
    if (krLine.rfind(kpsz, 0) == 0) {
      const size_t kSpace = krLine.find(' ', std::strlen(kpsz));
      return {"ps " + krLine.substr(0, kSpace), kSpace == std::string::npos ? "" : krLine.substr(kSpace + 1)};
    }
  if (krLine.rfind("featurebegin{<< ", 0) == 0) {
    const size_t kSpace = krLine.find(' ', 16);
    return {"ps request " + krLine.substr(16, kSpace - 16), krLine};
  }
  return {"ps " + krLine, "present"};
}

// The facts a job's file carries: its ticket's and its PostScript's; the
// PostScript (with the device's procedures when it calls them) in rstrPs.
inline JobFacts FactsOfFile(const std::string& krstrJob, std::string& rstrPs) {
  JobFacts o;
  const PjlJob koJob = ParsePjl(krstrJob);
  const std::string kstrTicket = JobTicket(koJob);
  o.fTicket = !kstrTicket.empty();
  std::vector<std::string> vPath;
  std::string strFinishings;
  for (const std::string& krLine : Lines(kstrTicket)) {
    const size_t kOpen = krLine.find('<');
    if (kOpen == std::string::npos || krLine.compare(kOpen, 2, "<?") == 0 || krLine.compare(kOpen, 2, "<!") == 0)
      continue;
    if (krLine.compare(kOpen, 2, "</") == 0) {
      if (!vPath.empty()) vPath.pop_back();
      continue;
    }
    const std::string kstrTag = krLine.substr(kOpen + 1, krLine.find_first_of(" >", kOpen) - kOpen - 1);
    const size_t kClose = krLine.find("</" + kstrTag + ">");
    if (kClose == std::string::npos) {
      vPath.push_back(kstrTag);
      continue;
    }
    const size_t kStart = krLine.find('>', kOpen) + 1;
    const std::string kstrValue = krLine.substr(kStart, kClose - kStart);
    if (!vPath.empty() && vPath.back() == "finishings") {
      strFinishings += (strFinishings.empty() ? "" : " ") + kstrValue;
      continue;
    }
    std::string strKey = "ticket ";
    for (const std::string& kr : vPath) strKey += kr + "/";
    o.mapFacts[strKey + kstrTag] = kstrValue;
  }
  if (o.fTicket) o.mapFacts["ticket finishings"] = strFinishings;
  for (std::string strLine : Lines(koJob.strPostScript)) {
    strLine.erase(0, strLine.find_first_not_of(" \t"));
    while (!strLine.empty() && (strLine.back() == '\r' || strLine.back() == ' ')) strLine.pop_back();
    for (const char* kpsz : {"%%BeginFeature", "%%BeginNonPPDFeature", "%%BeginResource", "%%Ordan", "%%ODQ",
                             "featurebegin{<<"})
      if (strLine.rfind(kpsz, 0) == 0) o.mapFacts.insert(PostScriptFact(strLine));
  }
  rstrPs = koJob.strPostScript;
  if (rstrPs.find("/RRCustomProcs") != std::string::npos)
    rstrPs = ReadAll(ordantest::SourceDir() + "/tools/samplemodel/data/DeviceProcset.ps") + rstrPs;
  return o;
}

// Several jobs' PostScript rendered by one Ghostscript, each job in a save
// of its own, an error caught and said: the facts each job's rendering
// adds (its pages, its page device's last requests).
inline void RenderJobs(const std::vector<std::pair<JobFacts*, fs::path>>& krvJobs, const fs::path& krDir) {
  // Each page the device gives out is said.
  std::string strBatch =
      "%!PS\n"
      "<< /EndPage { exch pop 2 ne dup { (%%ORDANPAGE\\n) print flush } if } bind >> setpagedevice\n"
      "/ordan$job { userdict /ordan$save save put (%%ORDANJOB ) print =only (\\n) print flush\n"
      " { run } stopped { (%%ORDANERROR ) print $error /errorname get =only ( in ) print\n"
      "   $error /command get ==only (\\n) print flush } if\n"
      " clear cleardictstack userdict /ordan$save get restore } bind def\n";
  strBatch += kszTraceProlog;
  for (size_t i = 0; i < krvJobs.size(); ++i)
    strBatch += "(" + krvJobs[i].second.string() + ") " + std::to_string(i) + " ordan$job\n";
  const fs::path kBatch = krDir / "batch.ps";
  std::ofstream(kBatch, std::ios::binary) << strBatch;
  const Outcome koGs =
      Execute(pjlpostscriptjob::kGhostscript,
              {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-r10", "-sDEVICE=nullpage",
               "--permit-file-read=" + krDir.string() + "/", kBatch.string()},
              krDir);
  JobFacts* poJob = nullptr;
  for (const std::string& krLine : Lines(koGs.strOut)) {
    if (krLine.rfind("%%ORDANJOB ", 0) == 0) {
      const size_t ki = size_t(std::atoi(krLine.c_str() + 11));
      poJob = ki < krvJobs.size() ? krvJobs[ki].first : nullptr;
      continue;
    }
    if (poJob == nullptr) continue;
    poJob->strGs += krLine + "\n";
    if (krLine.rfind("%%ORDANERROR ", 0) == 0 || krLine.find("Error: /") != std::string::npos)
      poJob->fPostScriptError = true;
    if (krLine == "%%ORDANPAGE") ++poJob->cPages;
    if (krLine.rfind("%%SPD ", 0) != 0) continue;
    const size_t kSpace = krLine.find(' ', 6);
    const std::string kstrKey = krLine.substr(6, kSpace - 6), kstrValue = krLine.substr(kSpace + 1);
    poJob->mapFacts["device " + kstrKey] = kstrValue;
    if (kstrKey == "MediaType") poJob->vMediaTypes.push_back(kstrValue);
  }
  // A Ghostscript that ended early leaves the jobs after it unrendered.
  for (const auto& [kpoJob, krPath] : krvJobs) {
    if (kpoJob->strGs.empty()) {
      kpoJob->fPostScriptError = true;
      kpoJob->strGs = "not rendered: " + koGs.strErr.substr(0, 400);
    }
    kpoJob->mapFacts["pages"] = std::to_string(kpoJob->cPages);
  }
}

// The facts in which a job differs from another: each fact of the first
// that the second lacks or says otherwise, and each the first lacks.
inline std::map<std::string, std::string> Difference(const JobFacts& kroJob, const JobFacts& kroBase) {
  std::map<std::string, std::string> map;
  for (const auto& [krKey, krValue] : kroJob.mapFacts) {
    const auto kit = kroBase.mapFacts.find(krKey);
    if (kit == kroBase.mapFacts.end() || kit->second != krValue) map[krKey] = krValue;
  }
  for (const auto& [krKey, krValue] : kroBase.mapFacts)
    if (kroJob.mapFacts.count(krKey) == 0) map[krKey] = "absent";
  return map;
}

inline std::string FactOr(const JobFacts& kro, const std::string& krKey, const std::string& krOr) {
  const auto kit = kro.mapFacts.find(krKey);
  return kit == kro.mapFacts.end() ? krOr : kit->second;
}

// Where the ticket and the PostScript disagree on a job's media, colour,
// sides, copies or collation, in words; empty when they agree.
inline std::string Disagreement(const JobFacts& kro) {
  if (!kro.fTicket) return {};
  std::string str;
  auto add = [&](const std::string& krWhat) { str += (str.empty() ? "" : "; ") + krWhat; };
  const std::string kstrMedia = FactOr(kro, "ticket jtkf/job-template-attributes/media-col/media-type", "");
  for (const std::string& kr : kro.vMediaTypes)
    if (kr != (kstrMedia.empty() ? "null" : "(" + kstrMedia + ")"))
      add("media: ticket " + (kstrMedia.empty() ? "none" : kstrMedia) + ", PostScript " + kr);
  const std::string kstrColour = FactOr(kro, "ticket jtkf/job-template-attributes/color-effects-type", "");
  const std::string kstrModel = FactOr(kro, "device ProcessColorModel", "");
  if (!kstrModel.empty() && (kstrModel == "/DeviceGray") != (kstrColour == "monochrome-grayscale"))
    add("colour: ticket " + kstrColour + ", PostScript " + kstrModel);
  const std::string kstrSides = FactOr(kro, "ticket jtkf/job-template-attributes/sides", "");
  const std::string kstrDuplex = FactOr(kro, "device Duplex", "false"), kstrTumble = FactOr(kro, "device Tumble", "false");
  const std::string kstrPsSides = kstrDuplex != "true" ? "one-sided"
                                  : kstrTumble == "true" ? "two-sided-short-edge"
                                                         : "two-sided-long-edge";
  if (kstrSides != kstrPsSides) add("sides: ticket " + kstrSides + ", PostScript " + kstrPsSides);
  // The device makes the ticket's copies of what the PostScript gives it.
  const std::string kstrCopies = FactOr(kro, "ticket jtkf/job-template-attributes/copies", "1");
  if (FactOr(kro, "device NumCopies", "1") != "1")
    add("copies: ticket " + kstrCopies + ", PostScript " + FactOr(kro, "device NumCopies", "1") + " more of each");
  const std::string kstrCollate = FactOr(kro, "ticket jtkf/job-template-attributes/sheet-collate", "");
  const std::string kstrPsCollate = FactOr(kro, "device Collate", "");
  if (!kstrPsCollate.empty() && (kstrPsCollate == "true") != (kstrCollate == "collated"))
    add("collation: ticket " + kstrCollate + ", PostScript Collate " + kstrPsCollate);
  return str;
}

// Where a job does not carry a choice of media type, colour, sides, copies
// or collation as asked, in words: the ticket where the job has one, else
// the PostScript's page device. Empty when it does, or for another choice.
// One copy prints the same pages collated or not: a device that collates
// is asked to collate it (the layout step's choice), which is no fault.
inline std::string NotCarried(const JobFacts& kro, const std::string& krName, const std::string& krValue) {
  const std::string kstrTicket = "ticket jtkf/job-template-attributes/";
  std::string strHas;
  if (krName == "sheet-collate") {
    const std::string kstrCopies =
        kro.fTicket ? FactOr(kro, kstrTicket + "copies", "1") : FactOr(kro, "device NumCopies", "1");
    if (kstrCopies == "1") return {};
    strHas = kro.fTicket ? FactOr(kro, kstrTicket + "sheet-collate", "")
                         : FactOr(kro, "device Collate", "") == "false" ? "uncollated" : "collated";
  } else if (krName == "sides")
    strHas = kro.fTicket                                   ? FactOr(kro, kstrTicket + "sides", "")
             : FactOr(kro, "device Duplex", "") != "true"  ? "one-sided"
             : FactOr(kro, "device Tumble", "") == "true" ? "two-sided-short-edge"
                                                           : "two-sided-long-edge";
  else if (krName == "kvnd-ms-copies")
    strHas = kro.fTicket ? FactOr(kro, kstrTicket + "copies", "") : FactOr(kro, "device NumCopies", "1");
  else if (krName == "color-effects-type")
    strHas = kro.fTicket ? FactOr(kro, kstrTicket + "color-effects-type", "")
             : FactOr(kro, "device ProcessColorModel", "") == "/DeviceGray" ? "monochrome-grayscale"
                                                                            : "color";
  else if (krName == "media-col/media-type" && kro.fTicket) {
    // A ticket that asks for no media type asks for the printer's default.
    strHas = FactOr(kro, kstrTicket + "media-col/media-type", "");
    if (strHas.empty() || strHas == "absent") strHas = "system-default";
  }
  else
    return {};
  return strHas == krValue ? std::string() : krName + " is " + strHas + ", not " + krValue + " as asked";
}

// A copy of a root made as a user copies a folder: its folders, files and
// links; the sockets a running broker keeps in it are the broker's, not the
// root's. Whatever stood at the copy's place goes first.
inline fs::path CopyRoot(const fs::path& krFrom, const fs::path& krTo) {
  std::error_code ec;
  fs::remove_all(krTo, ec);
  fs::create_directories(krTo);
  for (const fs::directory_entry& krEntry : fs::recursive_directory_iterator(krFrom)) {
    const fs::path kTo = krTo / fs::relative(krEntry.path(), krFrom);
    if (krEntry.is_symlink())
      fs::copy_symlink(krEntry.path(), kTo);
    else if (krEntry.is_directory())
      fs::create_directories(kTo);
    else if (krEntry.is_regular_file())
      fs::copy_file(krEntry.path(), kTo);
  }
  return krTo;
}

}  // namespace mainjobfacts
