#pragma once
// A reader of PJL as a printer's PJL parser sees it: every line of a PJL
// section is an "@PJL" command with balanced double quotes and no control
// byte; a framed job begins and ends with the universal exit language
// sequence. It answers what is wrong, empty when nothing is.
#include <string>

namespace pjllinereader {

inline constexpr const char* kUel = "\033%-12345X";

// The lines of a PJL section (exit sequences removed); "\r\n" and "\n" end
// a line.
inline std::string CheckPjlLines(const std::string& krstrSection) {
  std::string strText = krstrSection;
  const std::string kstrUel(kUel);
  for (size_t pos; (pos = strText.find(kstrUel)) != std::string::npos;) strText.erase(pos, kstrUel.size());
  size_t pos = 0;
  while (pos < strText.size()) {
    size_t end = strText.find('\n', pos);
    if (end == std::string::npos) return "a PJL line without its line feed: " + strText.substr(pos);
    std::string strLine = strText.substr(pos, end - pos);
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    pos = end + 1;
    if (strLine.empty()) continue;
    if (strLine.rfind("@PJL", 0) != 0) return "not a PJL line: " + strLine;
    size_t uQuotes = 0;
    for (unsigned char c : strLine) {
      if (c == '"') ++uQuotes;
      if (c < 0x20 && c != '\t') return "a control byte in a PJL line: " + strLine;
    }
    if (uQuotes % 2 != 0) return "unbalanced quotes: " + strLine;
  }
  return std::string();
}

// A framed PJL job: the exit sequence first and last, the header up to the
// language switch and the trailer after the last exit sequence before the
// end read as PJL. Without a language switch the whole job is PJL.
inline std::string CheckFramedJob(const std::string& krstrJob, const std::string& krstrSwitch) {
  const std::string kstrUel(kUel);
  if (krstrJob.rfind(kstrUel, 0) != 0) return "the job does not start with the exit sequence";
  if (krstrJob.size() < 2 * kstrUel.size() ||
      krstrJob.compare(krstrJob.size() - kstrUel.size(), kstrUel.size(), kstrUel) != 0)
    return "the job does not end with the exit sequence";
  const size_t switchAt = krstrJob.find(krstrSwitch);
  if (switchAt == std::string::npos) return CheckPjlLines(krstrJob);
  const size_t headerEnd = krstrJob.find('\n', switchAt);
  if (headerEnd == std::string::npos) return "the language switch has no line feed";
  std::string strWhy = CheckPjlLines(krstrJob.substr(0, headerEnd + 1));
  if (!strWhy.empty()) return "header: " + strWhy;
  // The trailer: from the exit sequence that follows the PostScript.
  const size_t trailerAt = krstrJob.rfind(kstrUel, krstrJob.size() - kstrUel.size() - 1);
  if (trailerAt == std::string::npos || trailerAt <= headerEnd) return "no trailer after the PostScript";
  strWhy = CheckPjlLines(krstrJob.substr(trailerAt));
  return strWhy.empty() ? std::string() : "trailer: " + strWhy;
}

}  // namespace pjllinereader
