#pragma once
// A program run under strace for its network calls: what env is given
// before the program's own path to trace every connect and send of it and
// its threads into a file, and, in a sanitizer build, to turn the leak
// checker off for it (the checker does not run under a tracer; the same
// programs are checked for leaks untraced elsewhere).
#include <cstdlib>
#include <string>
#include <vector>

#include "SanitizedBuild.h"

namespace ordantest {

inline constexpr char kszStrace[] = "/usr/bin/strace";

// Environment assignments for env, ahead of the traced command.
inline std::vector<std::string> TracedProgramEnvironment() {
  if (!kfSanitizedBuild) return {};
  const char* kpszAsan = std::getenv("ASAN_OPTIONS");
  return {"ASAN_OPTIONS=" + std::string(kpszAsan != nullptr ? kpszAsan : "") + ":detect_leaks=0"};
}

// strace and its options, up to the traced program's path.
inline std::vector<std::string> NetworkTraceCommand(const std::string& krstrTraceFile) {
  return {kszStrace, "-f", "-qq", "-e", "trace=connect,sendto,sendmsg,sendmmsg", "-o", krstrTraceFile};
}

}  // namespace ordantest
