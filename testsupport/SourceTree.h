#pragma once
// The source tree of the running test program, for the data files the tests
// read: $ORDAN_SOURCE_DIR (CTest sets it), else the folder the build wrote
// beside the program ("ordan-source-dir"), so that a program run by hand
// finds them too.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestProcess.h"

namespace ordantest {

inline std::string SourceDir() {
  const char* pszSource = std::getenv("ORDAN_SOURCE_DIR");
  if (pszSource != nullptr && *pszSource != '\0') return pszSource;
  std::ifstream in(ThisProgram().parent_path() / "ordan-source-dir");
  std::string strSource;
  std::getline(in, strSource);
  return strSource.empty() ? std::string(".") : strSource;
}

}  // namespace ordantest
