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

// Asked to end (SIGTERM), then killed after 2 s, and waited for until they
// are gone (a killed one on a loaded machine takes its time to go); a hang
// past the bound is left to the caller's check.
inline void EndProgramsOfRoot(const std::filesystem::path& krRoot) {
  const auto kKill = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  const auto kUntil = kKill + std::chrono::seconds(60);
  for (;;) {
    const std::vector<std::string> kvRunning = ProgramsOfRoot(krRoot);
    const auto kNow = std::chrono::steady_clock::now();
    if (kvRunning.empty() || kNow >= kUntil) break;
    for (const std::string& krstr : kvRunning) kill(pid_t(std::stoi(krstr)), kNow < kKill ? SIGTERM : SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace ordantest
