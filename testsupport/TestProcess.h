#pragma once
// What a test asks of its own process: the folder of the running program
// (where the build puts the modules) and whether a file is still mapped (a
// module the dynamic linker kept after its last FreeLibrary stays mapped,
// with its destructors unrun).
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace ordantest
