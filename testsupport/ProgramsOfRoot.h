#pragma once
// The running programs whose file lies under a platform root (a job's
// status monitor, the broker), and their end: a test's root goes with them.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace ordantest {

// "pid path" of each.
inline std::vector<std::string> ProgramsOfRoot(const std::filesystem::path& krRoot) {
  const std::string kstrPrefix = krRoot.string() + "/";
  std::vector<std::string> vRunning;
  std::error_code ec;
  for (const std::filesystem::directory_entry& krEntry : std::filesystem::directory_iterator("/proc", ec)) {
    std::error_code ecLink;
    const std::string kstrExe = std::filesystem::read_symlink(krEntry.path() / "exe", ecLink).string();
    if (!ecLink && kstrExe.rfind(kstrPrefix, 0) == 0)
      vRunning.push_back(krEntry.path().filename().string() + " " + kstrExe);
  }
  return vRunning;
}

// Asked to end (SIGTERM), then killed after 2 s; waited for up to 3 s.
inline void EndProgramsOfRoot(const std::filesystem::path& krRoot) {
  for (int i = 0; i < 60; ++i) {
    const std::vector<std::string> kvRunning = ProgramsOfRoot(krRoot);
    if (kvRunning.empty()) break;
    for (const std::string& krstr : kvRunning) kill(pid_t(std::stoi(krstr)), i < 40 ? SIGTERM : SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace ordantest
