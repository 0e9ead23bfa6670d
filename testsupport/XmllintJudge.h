#pragma once
// xmllint as the outside judge of XML a test wrote: `xmllint --noout --nonet`
// on a file, run as a process with an argument vector (never a shell).
#include <string>

#include "PeerProgram.h"

namespace ordantest {

// The exit status (0 for a well-formed document), or -1 without xmllint.
inline int RunXmllint(const std::string& krPath) {
  const std::string kTool = "/usr/bin/xmllint";
  if (!ProgramExists(kTool)) return -1;
  const int iStatus = RunProgram(kTool, {"--noout", "--nonet", krPath}, nullptr);
  return iStatus < 0 ? 128 : iStatus;
}

}  // namespace ordantest
