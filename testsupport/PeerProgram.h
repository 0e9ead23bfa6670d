#pragma once
// Tests that let a real outside program judge our output skip when the
// program is missing on a developer's machine; under CI (CI=true) the set-up
// installs every peer, so a missing one fails the test instead of hiding it.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ordantest {

// The program's path and its arguments as execv takes them.
inline std::vector<char*> ArgumentVector(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Starts the program with the file actions (ending in a change to
// workingDir when it is not empty), as fork and exec did but without copying
// the test's address space: under the sanitizers a fork of a test program
// cost a tenth of a second. The program's pid, or -1 with the status a child
// that failed to start would have ended with: 126 when it could not enter
// workingDir, else 127.
inline pid_t SpawnProgram(const std::string& path, const std::vector<std::string>& args,
                          posix_spawn_file_actions_t* pActions, const std::string& workingDir, int* piFailure) {
  std::vector<char*> argv = ArgumentVector(path, args);
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(pActions, workingDir.c_str());
  pid_t pid = -1;
  const int kiSpawned = posix_spawn(&pid, path.c_str(), pActions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(pActions);
  if (kiSpawned == 0) return pid;
  *piFailure = !workingDir.empty() && access(workingDir.c_str(), X_OK) != 0 ? 126 : 127;
  return -1;
}

// Runs a program (absolute path, argument vector, no shell) in `workingDir`
// when it is not empty; its exit status, standard output in *out.
inline int RunProgram(const std::string& path, const std::vector<std::string>& args, std::string* out,
                      const std::string& workingDir = std::string()) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  posix_spawn_file_actions_t oActions;
  posix_spawn_file_actions_init(&oActions);
  posix_spawn_file_actions_adddup2(&oActions, pipefd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&oActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&oActions, pipefd[0]);
  posix_spawn_file_actions_addclose(&oActions, pipefd[1]);
  int iFailure = 0;
  const pid_t pid = SpawnProgram(path, args, &oActions, workingDir, &iFailure);
  close(pipefd[1]);
  if (pid < 0) {
    close(pipefd[0]);
    if (out != nullptr) out->clear();
    return iFailure;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(pipefd[0], buffer, sizeof(buffer));
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out != nullptr) *out = std::move(text);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a program run with its standard output and error kept apart gave.
struct ProgramOutcome {
  int iStatus = -1;  // -1 when it did not end by itself
  std::string strOut, strErr;
};

// Runs a program (absolute path, argument vector, no shell) in `workingDir`,
// its output and errors through two files in `scratchDir`. A program that
// could not start ends with 126 when those files could not be made or
// workingDir entered, else 127.
inline ProgramOutcome RunProgramApart(const std::string& path, const std::vector<std::string>& args,
                                      const std::string& scratchDir, const std::string& workingDir) {
  const std::string outFile = scratchDir + "/run.out", errFile = scratchDir + "/run.err";
  posix_spawn_file_actions_t oActions;
  posix_spawn_file_actions_init(&oActions);
  posix_spawn_file_actions_addopen(&oActions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&oActions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int iFailure = 0;
  const pid_t pid = SpawnProgram(path, args, &oActions, workingDir, &iFailure);
  ProgramOutcome o;
  int status = 0;
  if (pid < 0)
    o.iStatus = access(scratchDir.c_str(), W_OK | X_OK) != 0 ? 126 : iFailure;
  else if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    o.iStatus = WEXITSTATUS(status);
  auto ReadAll = [](const std::string& file) {
    std::string text;
    const int fd = open(file.c_str(), O_RDONLY);
    char buffer[65536];
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    if (fd >= 0) close(fd);
    return text;
  };
  o.strOut = ReadAll(outFile);
  o.strErr = ReadAll(errFile);
  return o;
}

inline bool ProgramExists(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

inline bool RunningUnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

}  // namespace ordantest

// Use as a statement in a test body (or SetUp) when the peer is missing.
#define ORDAN_PEER_MISSING(what)                                                 \
  do {                                                                           \
    if (::ordantest::RunningUnderCi()) {                                         \
      GTEST_FAIL() << what << " is missing; the set-up must install it";         \
    } else {                                                                     \
      GTEST_SKIP() << what << " is not installed";                               \
    }                                                                            \
  } while (0)
