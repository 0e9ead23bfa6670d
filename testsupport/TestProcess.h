#pragma once
// What a test asks of its own process: the folder of the running program
// (where the build puts the modules), whether a file is still mapped (a
// module the dynamic linker kept after its last FreeLibrary stays mapped,
// with its destructors unrun), and the running test again in a fresh
// process of the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ordantest {

// The running program's file, read once as it starts: after a test makes a
// mount namespace of its own (a disk of its own) inside a chroot,
// /proc/self/exe names the program by its path outside the chroot, where
// nothing of the build can be reached. Empty when it cannot be read.
inline const std::filesystem::path& ThisProgram() {
  static const std::filesystem::path s_program = [] {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
  }();
  return s_program;
}
// Read before main, before any test runs.
inline const bool kfThisProgramRead = !ThisProgram().empty();

// Empty when the program's path cannot be read.
inline std::string TestProgramFolder() {
  return ThisProgram().empty() ? std::string() : ThisProgram().parent_path().string();
}

// Whether a mapping of the process ends in that path or file name.
inline bool IsFileMapped(const std::string& krstrPathEnd) {
  std::ifstream oMaps("/proc/self/maps");
  std::string strLine;
  while (std::getline(oMaps, strLine))
    if (strLine.size() >= krstrPathEnd.size() &&
        strLine.compare(strLine.size() - krstrPathEnd.size(), krstrPathEnd.size(), krstrPathEnd) == 0)
      return true;
  return false;
}

// The running test alone in a fresh process of this program, with the
// variable named set in its environment (the test's body, seeing it, knows
// itself the fresh process's): the child's wait status, or -1 when it did
// not start.
inline int RunThisTestAnew(const char* pszVariable) {
  std::string strFilter = std::string("--gtest_filter=") +
                          ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string strProgram = "/proc/self/exe";
  std::vector<char*> vArgs = {strProgram.data(), strFilter.data(), nullptr};
  std::vector<std::string> vEnvironment = {std::string(pszVariable) + "=1"};
  // Not the parent's shard: the one test the filter leaves is the first
  // shard's, and any other shard's child would run none and end with 0.
  for (char** ppsz = environ; *ppsz != nullptr; ++ppsz)
    if (std::strncmp(*ppsz, "GTEST_TOTAL_SHARDS=", 19) != 0 && std::strncmp(*ppsz, "GTEST_SHARD_INDEX=", 18) != 0 &&
        std::strncmp(*ppsz, "GTEST_SHARD_STATUS_FILE=", 24) != 0)
      vEnvironment.emplace_back(*ppsz);
  std::vector<char*> vEnv;
  for (std::string& rstr : vEnvironment) vEnv.push_back(rstr.data());
  vEnv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, strProgram.c_str(), nullptr, nullptr, vArgs.data(), vEnv.data()) != 0) return -1;
  int iStatus = 0;
  return waitpid(pid, &iStatus, 0) == pid ? iStatus : -1;
}

}  // namespace ordantest
