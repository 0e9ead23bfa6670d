#include "GdiFontMatchMemo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// 2: each match carries its face's measures, and the libraries are kept by
// their files' state; a memo of 1 does not hold, and is written anew.
constexpr const char kszHeader[] = "ordan font matches 2";

// A file's or folder's state as far as a change to it shows: a file written
// in place, replaced, added to a folder or taken away.
// Written digit by digit: a memo's load states every path it names.
// "dev:ino:mode:size:mtime:ctime", dev and ino in hex, the mode in octal,
// each time in seconds and nine digits of nanoseconds.
std::string StatText(const std::string& krsPath) {
  struct stat st {};
  if (stat(krsPath.c_str(), &st) != 0) return "-";
  char sz[160];
  char* p = sz + sizeof sz;
  const auto kfnDigits = [&p](unsigned long long ull, unsigned uBase, int cMinimum) {
    for (int c = 0; c < cMinimum || ull != 0; ++c) {
      *--p = "0123456789abcdef"[ull % uBase];
      ull /= uBase;
    }
  };
  const auto kfnSigned = [&](long long ll) {
    kfnDigits(ll < 0 ? 0ull - static_cast<unsigned long long>(ll) : static_cast<unsigned long long>(ll), 10, 1);
    if (ll < 0) *--p = '-';
  };
  const auto kfnTime = [&](const timespec& krt) {
    kfnDigits(static_cast<unsigned long long>(krt.tv_nsec), 10, 9);
    *--p = '.';
    kfnSigned(krt.tv_sec);
  };
  kfnTime(st.st_ctim);
  *--p = ':';
  kfnTime(st.st_mtim);
  *--p = ':';
  kfnSigned(st.st_size);
  *--p = ':';
  kfnDigits(static_cast<unsigned>(st.st_mode), 8, 1);
  *--p = ':';
  kfnDigits(static_cast<unsigned long long>(st.st_ino), 16, 1);
  *--p = ':';
  kfnDigits(static_cast<unsigned long long>(st.st_dev), 16, 1);
  return std::string(p, sz + sizeof sz);
}

// The whole of a file, read at one call; false when it cannot be.
bool ReadWholeFile(const std::string& krsFile, std::string& rstr) {
  const int kfd = open(krsFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (kfd < 0) return false;
  struct stat st {};
  bool fRead = fstat(kfd, &st) == 0 && S_ISREG(st.st_mode);
  if (fRead) {
    rstr.resize(static_cast<size_t>(st.st_size) + 1);
    size_t cb = 0;
    // One byte more than its size asked: a file grown meanwhile is read to its end.
    for (ssize_t kcb = 0; fRead; cb += static_cast<size_t>(kcb)) {
      if (cb == rstr.size()) rstr.resize(rstr.size() * 2);
      kcb = read(kfd, rstr.data() + cb, rstr.size() - cb);
      if (kcb <= 0) {
        fRead = kcb == 0;
        break;
      }
    }
    rstr.resize(cb);
  }
  close(kfd);
  return fRead;
}

bool Keepable(const std::string& krs) { return krs.find_first_of("\t\n\r") == std::string::npos; }

// Measures that read back as written: numbers, an em above nothing.
bool Keepable(const GdiFontMatchMemo::Face& krFace) {
  for (const double kd : {krFace.dUnitsPerEm, krFace.dAscent, krFace.dDescent, krFace.dLineGap, krFace.dAveWidth,
                          krFace.dMaxAdvance})
    if (!std::isfinite(kd)) return false;
  for (const long kl : krFace.alAdvances)
    if (kl < GdiFontMatchMemo::kcNoAdvance) return false;
  return krFace.dUnitsPerEm > 0 && Keepable(krFace.strFamily);
}

// A number and the blank after it, read in place: a memo holds hundreds.
bool ReadInt(const std::string& krs, size_t& rpos, long& rl) {
  const char* const kpsz = krs.c_str() + rpos;
  if (!(*kpsz == '-' || (*kpsz >= '0' && *kpsz <= '9'))) return false;
  char* pEnd = nullptr;
  rl = std::strtol(kpsz, &pEnd, 10);
  if (*pEnd != ' ') return false;
  rpos = static_cast<size_t>(pEnd - krs.c_str()) + 1;
  return true;
}

bool ReadNumber(const std::string& krs, size_t& rpos, double& rd) {
  const char* const kpsz = krs.c_str() + rpos;
  if (!(*kpsz == '-' || (*kpsz >= '0' && *kpsz <= '9'))) return false;
  char* pEnd = nullptr;
  rd = std::strtod(kpsz, &pEnd);
  if (*pEnd != ' ' || !std::isfinite(rd)) return false;
  rpos = static_cast<size_t>(pEnd - krs.c_str()) + 1;
  return true;
}

// "<units per em> <ascent> <descent> <line gap> <average> <widest> <advances...> "
bool ReadFace(const std::string& krs, size_t& rpos, GdiFontMatchMemo::Face& rFace) {
  for (double* pd : {&rFace.dUnitsPerEm, &rFace.dAscent, &rFace.dDescent, &rFace.dLineGap, &rFace.dAveWidth,
                     &rFace.dMaxAdvance})
    if (!ReadNumber(krs, rpos, *pd)) return false;
  if (rFace.dUnitsPerEm <= 0) return false;
  for (long& rl : rFace.alAdvances)
    if (!ReadInt(krs, rpos, rl) || rl < GdiFontMatchMemo::kcNoAdvance) return false;
  return true;
}

std::string FaceText(const GdiFontMatchMemo::Face& krFace) {
  std::string str;
  char sz[32];
  for (const double kd : {krFace.dUnitsPerEm, krFace.dAscent, krFace.dDescent, krFace.dLineGap, krFace.dAveWidth,
                          krFace.dMaxAdvance}) {
    std::snprintf(sz, sizeof sz, "%.17g ", kd);
    str += sz;
  }
  for (const long kl : krFace.alAdvances) str += std::to_string(kl) + " ";
  return str;
}

}  // namespace

bool GdiFontMatchMemo::Load(const std::string& krsFile, const std::vector<std::string>& krvTexts) {
  m_mapAnswers.clear();
  std::string strMemo, strLine;
  if (!ReadWholeFile(krsFile, strMemo)) return false;
  size_t iFrom = 0;
  // Its lines one by one, the last one's end of line not needed.
  const auto kfnNextLine = [&] {
    if (iFrom >= strMemo.size()) return false;
    const size_t kEnd = std::min(strMemo.find('\n', iFrom), strMemo.size());
    strLine.assign(strMemo, iFrom, kEnd - iFrom);
    iFrom = kEnd + 1;
    return true;
  };
  if (!kfnNextLine() || strLine != kszHeader) return false;
  std::map<Key, Answer> mapAnswers;
  size_t iText = 0;
  bool fEnded = false;
  while (kfnNextLine()) {
    if (fEnded) return false;
    if (strLine == "end") {
      fEnded = true;
    } else if (strLine.rfind("text ", 0) == 0) {
      if (iText >= krvTexts.size() || strLine.compare(5, std::string::npos, krvTexts[iText]) != 0) return false;
      ++iText;
    } else if (strLine.rfind("path ", 0) == 0) {
      const size_t kSpace = strLine.find(' ', 5);
      if (kSpace == std::string::npos || strLine.compare(5, kSpace - 5, StatText(strLine.substr(kSpace + 1))) != 0)
        return false;
    } else if (strLine.rfind("match ", 0) == 0) {
      size_t pos = 6;
      long lWeight = 0, lItalic = 0, lIndex = 0;
      Face face;
      if (!ReadInt(strLine, pos, lWeight) || !ReadInt(strLine, pos, lItalic) || !ReadInt(strLine, pos, lIndex) ||
          !ReadFace(strLine, pos, face))
        return false;
      const size_t kTab = strLine.find('\t', pos);
      const size_t kTabFamily = kTab == std::string::npos ? kTab : strLine.find('\t', kTab + 1);
      if (kTabFamily == std::string::npos || kTabFamily == kTab + 1 || lItalic < 0 || lItalic > 1 || lIndex < 0)
        return false;
      face.strFamily = strLine.substr(kTabFamily + 1);
      mapAnswers[{strLine.substr(pos, kTab - pos), static_cast<int>(lWeight), lItalic != 0}] =
          Answer{strLine.substr(kTab + 1, kTabFamily - kTab - 1), static_cast<int>(lIndex), std::move(face)};
    } else {
      return false;
    }
  }
  // The last line: a memo cut short holds no answer.
  if (!fEnded || iText != krvTexts.size()) return false;
  m_mapAnswers = std::move(mapAnswers);
  return true;
}

bool GdiFontMatchMemo::Find(const Key& krKey, Answer& rAnswer) const {
  const auto kIt = m_mapAnswers.find(krKey);
  if (kIt == m_mapAnswers.end()) return false;
  rAnswer = kIt->second;
  return true;
}

bool GdiFontMatchMemo::Keep(const std::string& krsFile, const std::vector<std::string>& krvTexts,
                            const std::vector<std::string>& krvPaths, const Key& krKey, const Answer& krAnswer) {
  if (!Keepable(std::get<0>(krKey)) || !Keepable(krAnswer.strFile) || !Keepable(krAnswer.face) ||
      krAnswer.strFile.empty() || krAnswer.iIndex < 0)
    return false;
  for (const std::string& krs : krvTexts)
    if (!Keepable(krs)) return false;
  for (const std::string& krs : krvPaths)
    if (!Keepable(krs)) return false;
  m_mapAnswers[krKey] = krAnswer;
  std::set<std::string> setPaths(krvPaths.begin(), krvPaths.end());
  for (const auto& krEntry : m_mapAnswers) setPaths.insert(krEntry.second.strFile);
  std::string str = std::string(kszHeader) + "\n";
  for (const std::string& krs : krvTexts) str += "text " + krs + "\n";
  for (const std::string& krs : setPaths) str += "path " + StatText(krs) + " " + krs + "\n";
  for (const auto& krEntry : m_mapAnswers)
    str += "match " + std::to_string(std::get<1>(krEntry.first)) + " " + (std::get<2>(krEntry.first) ? "1 " : "0 ") +
           std::to_string(krEntry.second.iIndex) + " " + FaceText(krEntry.second.face) + std::get<0>(krEntry.first) +
           "\t" + krEntry.second.strFile + "\t" + krEntry.second.face.strFamily + "\n";
  str += "end\n";
  // Written aside and renamed over the memo: a reader meets the old memo or the new one, never half of one.
  const std::string kstrTemp = krsFile + "." + std::to_string(getpid()) + ".new";
  FILE* pFile = std::fopen(kstrTemp.c_str(), "wb");
  if (pFile == nullptr) return false;
  const bool kfWritten = std::fwrite(str.data(), 1, str.size(), pFile) == str.size();
  if (std::fclose(pFile) != 0 || !kfWritten || std::rename(kstrTemp.c_str(), krsFile.c_str()) != 0) {
    std::remove(kstrTemp.c_str());
    return false;
  }
  return true;
}
