#pragma once
// What the main job's tests read of a run: the build's program folder, a
// file's bytes and a text's lines.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestProcess.h"

namespace mainjobfiles {

inline std::filesystem::path ProgramFolder() {
  return ordantest::ThisProgram().parent_path();
}

inline std::string ReadAll(const std::filesystem::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::vector<std::string> Lines(const std::string& krText) {
  std::vector<std::string> v;
  std::istringstream in(krText);
  for (std::string str; std::getline(in, str);) v.push_back(str);
  return v;
}

}  // namespace mainjobfiles
