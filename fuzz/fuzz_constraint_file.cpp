// Constraint files from untrusted bytes, read by the streaming reader over a
// file stream into a recording integrator over the model's dictionaries.
// Nothing may escape the import. Invariants: every definition handed over
// has a trigger and a target that name features of the dictionary; the
// definitions stay within what the input can hold; an import makes at most
// 1,000 run-time values.
#include <cstdint>
#include <fstream>
#include <string>

#include "ConstraintFuzzRig.h"
#include "FuzzSupport.h"
#include "PlatformPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    fuzzsupport::MakePlatformRoot("constraint-file", true);
    return fuzzsupport::RootTempFolder() + "/constraints.xml";
  }();
  static const CXString csPath(plat::ToWindowsPath(path).c_str());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  constraintfuzz::Rig oRig;
  oRig.Services().ImportXmlConstraints(csPath);
  oRig.Check(size);
  return 0;
}
