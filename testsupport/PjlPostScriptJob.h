#pragma once
// A PJL-framed PostScript job as the printer receives it, judged by outside
// eyes: the PJL lines are read as text, and the PostScript between the
// language switch and the closing universal exit language sequence is
// rendered by Ghostscript (gs -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m) into
// one PNG file per page, whose sizes the test reads from the PNG headers.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PeerProgram.h"

namespace pjlpostscriptjob {

inline constexpr const char* kGhostscript = "/usr/bin/gs";
inline constexpr const char* kUel = "\033%-12345X";
inline constexpr const char* kEnterPostScript = "@PJL ENTER LANGUAGE = POSTSCRIPT\n";

struct Job {
  std::vector<std::string> vPjlLines;  // every PJL line before and after the PostScript, without line ends
  std::string strPostScript;           // empty when the job has no language switch
  bool fFramed = false;                // starts with the exit sequence and ends with one
};

// Lines of a PJL section: each "@PJL" line up to its line feed.
inline void AddPjlLines(const std::string& krstrSection, std::vector<std::string>& rvLines) {
  size_t pos = 0;
  while (pos < krstrSection.size()) {
    size_t end = krstrSection.find('\n', pos);
    if (end == std::string::npos) end = krstrSection.size();
    std::string strLine = krstrSection.substr(pos, end - pos);
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (!strLine.empty()) rvLines.push_back(strLine);
    pos = end + 1;
  }
}

inline Job SplitJob(const std::string& krstrJob) {
  Job oJob;
  const std::string kstrUel(kUel);
  oJob.fFramed = krstrJob.rfind(kstrUel, 0) == 0 && krstrJob.size() >= 2 * kstrUel.size() &&
                 krstrJob.compare(krstrJob.size() - kstrUel.size(), kstrUel.size(), kstrUel) == 0;
  size_t pos = krstrJob.rfind(kstrUel, 0) == 0 ? kstrUel.size() : 0;
  const size_t switchAt = krstrJob.find(kEnterPostScript, pos);
  if (switchAt == std::string::npos) {
    AddPjlLines(krstrJob.substr(pos), oJob.vPjlLines);
    return oJob;
  }
  AddPjlLines(krstrJob.substr(pos, switchAt + std::string(kEnterPostScript).size() - pos), oJob.vPjlLines);
  const size_t psAt = switchAt + std::string(kEnterPostScript).size();
  size_t psEnd = krstrJob.find(kstrUel, psAt);
  if (psEnd == std::string::npos) psEnd = krstrJob.size();
  oJob.strPostScript = krstrJob.substr(psAt, psEnd - psAt);
  std::string strTail = psEnd < krstrJob.size() ? krstrJob.substr(psEnd) : std::string();
  size_t uel;
  while ((uel = strTail.find(kstrUel)) != std::string::npos) strTail.erase(uel, kstrUel.size());
  AddPjlLines(strTail, oJob.vPjlLines);
  return oJob;
}

struct PngSize {
  unsigned uWidth = 0, uHeight = 0;
};

inline PngSize ReadPngSize(const std::filesystem::path& krPath) {
  std::ifstream oIn(krPath, std::ios::binary);
  unsigned char ab[24] = {};
  oIn.read(reinterpret_cast<char*>(ab), sizeof ab);
  PngSize o;
  if (oIn.gcount() == 24) {
    o.uWidth = (unsigned(ab[16]) << 24) | (unsigned(ab[17]) << 16) | (unsigned(ab[18]) << 8) | ab[19];
    o.uHeight = (unsigned(ab[20]) << 24) | (unsigned(ab[21]) << 16) | (unsigned(ab[22]) << 8) | ab[23];
  }
  return o;
}

// Renders the PostScript at the resolution into krDir/page-NNN.png; the page
// files in order, empty when Ghostscript fails.
inline std::vector<std::filesystem::path> Render(const std::string& krstrPostScript, const std::filesystem::path& krDir,
                                                 int iDpi = 72) {
  std::filesystem::create_directories(krDir);
  const std::filesystem::path kInput = krDir / "job.ps";
  {
    std::ofstream oOut(kInput, std::ios::binary);
    oOut << krstrPostScript;
  }
  std::string strOut;
  const int kiStatus = ordantest::RunProgram(
      kGhostscript,
      {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r" + std::to_string(iDpi),
       "-sOutputFile=" + (krDir / "page-%03d.png").string(), kInput.string()},
      &strOut);
  std::vector<std::filesystem::path> vPages;
  if (kiStatus != 0) return vPages;
  for (int i = 1;; ++i) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "page-%03d.png", i);
    if (!std::filesystem::exists(krDir / sz)) break;
    vPages.push_back(krDir / sz);
  }
  return vPages;
}

// The first page's pixels (RGB, rows from the top) as Ghostscript renders
// the PostScript at the resolution (ppmraw); empty when it fails.
inline std::vector<unsigned char> RenderPixels(const std::string& krstrPostScript, const std::filesystem::path& krDir,
                                               int iDpi = 72) {
  std::filesystem::create_directories(krDir);
  const std::filesystem::path kInput = krDir / "job.ps";
  {
    std::ofstream oOut(kInput, std::ios::binary);
    oOut << krstrPostScript;
  }
  std::string strOut;
  const int kiStatus = ordantest::RunProgram(
      kGhostscript,
      {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=ppmraw", "-dFirstPage=1", "-dLastPage=1",
       "-r" + std::to_string(iDpi), "-sOutputFile=" + (krDir / "page.ppm").string(), kInput.string()},
      &strOut);
  if (kiStatus != 0) return {};
  std::ifstream oIn(krDir / "page.ppm", std::ios::binary);
  // "P6", width, height, maximum, each possibly after comment lines.
  long alHeader[4] = {};
  for (long& rlField : alHeader) {
    std::string strToken;
    while (oIn >> strToken && strToken[0] == '#') std::getline(oIn, strToken);
    rlField = strToken == "P6" ? 6 : std::atol(strToken.c_str());
  }
  oIn.get();
  if (alHeader[1] <= 0 || alHeader[2] <= 0) return {};
  std::vector<unsigned char> v(static_cast<size_t>(alHeader[1]) * static_cast<size_t>(alHeader[2]) * 3);
  oIn.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size()));
  return oIn ? v : std::vector<unsigned char>{};
}

// The text Ghostscript's txtwrite device reads back from the PostScript's
// pages (UTF-8, a line of text a line, the blanks between words as laid
// out); false when Ghostscript fails.
inline bool ReadBackText(const std::string& krstrPostScript, const std::filesystem::path& krDir, std::string& rstrText) {
  std::filesystem::create_directories(krDir);
  const std::filesystem::path kInput = krDir / "job.ps", kOutput = krDir / "job.txt";
  {
    std::ofstream oOut(kInput, std::ios::binary);
    oOut << krstrPostScript;
  }
  std::string strOut;
  if (ordantest::RunProgram(kGhostscript,
                            {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=txtwrite",
                             "-sOutputFile=" + kOutput.string(), kInput.string()},
                            &strOut) != 0)
    return false;
  std::ifstream oIn(kOutput, std::ios::binary);
  rstrText.assign(std::istreambuf_iterator<char>(oIn), {});
  return true;
}

}  // namespace pjlpostscriptjob
