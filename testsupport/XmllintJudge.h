#pragma once
// xmllint as the outside judge of XML a test wrote: `xmllint --noout --nonet`
// on a file, run as a process with an argument vector (never a shell).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace ordantest {

// The exit status (0 for a well-formed document), or -1 without xmllint.
inline int RunXmllint(const std::string& krPath) {
  const char* kpszTool = "/usr/bin/xmllint";
  if (access(kpszTool, X_OK) != 0) return -1;
  std::string a0 = "xmllint", a1 = "--noout", a2 = "--nonet", a3 = krPath;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, kpszTool, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace ordantest
