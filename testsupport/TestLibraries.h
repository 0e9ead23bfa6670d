#pragma once
// The libraries the tests preload into the programs they run (the loopback
// guard, the injected disks, ...): in the build's folder of test libraries
// beside the program folder, where no program's library path looks
// (testsupport/CMakeLists.txt, ordan_test_library).
#include <filesystem>
#include <string>

#include "TestProcess.h"

namespace ordantest {

inline std::filesystem::path TestLibraryFolder() { return ThisProgram().parent_path().parent_path() / "testlib"; }

// The library's file, e.g. TestLibrary("libordan_loopback_only.so").
inline std::filesystem::path TestLibrary(const std::string& krName) { return TestLibraryFolder() / krName; }

}  // namespace ordantest
