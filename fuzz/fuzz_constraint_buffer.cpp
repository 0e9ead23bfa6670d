// Constraint XML held in memory from untrusted bytes, read by the DOM reader
// into a recording integrator over the model's dictionaries. Nothing may
// escape the import. Invariants as for the file reader: definitions with a
// trigger and a target naming dictionary features, within what the input
// can hold, and at most 1,000 run-time values per import.
#include <cstdint>
#include <string>

#include "ByteBuffer.h"
#include "ConstraintFuzzRig.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("constraint-buffer", true);
  constraintfuzz::Rig oRig;
  oRig.Services().ImportXmlConstraints(ByteBuffer(data, static_cast<DWORD>(size)));
  oRig.Check(size);
  return 0;
}
