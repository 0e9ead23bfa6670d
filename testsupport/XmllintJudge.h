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

// A judgement inside a test that goes on without it: xmllint must accept the
// file; without xmllint the test fails under CI (whose set-up installs it)
// and elsewhere the file goes unjudged.
inline void ExpectXmllintAcceptsWherePresent(const std::string& krPath, const std::string& krContext = std::string()) {
  const int kiStatus = RunXmllint(krPath);
  if (kiStatus < 0) {
    if (RunningUnderCi()) ADD_FAILURE() << "xmllint is missing; the set-up must install it";
    return;
  }
  EXPECT_EQ(kiStatus, 0) << krPath << "\n" << krContext;
}

}  // namespace ordantest
