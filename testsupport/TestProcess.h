#pragma once
// What a test asks of its own process: the folder of the running program
// (where the build puts the modules) and whether a file is still mapped (a
// module the dynamic linker kept after its last FreeLibrary stays mapped,
// with its destructors unrun).
#include <filesystem>
#include <fstream>
#include <string>

namespace ordantest {

// Empty when the program's path cannot be read.
inline std::string TestProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : program.parent_path().string();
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
