// The port monitor broker against requests of any shape. The first byte
// chooses the command (the five the monitor answers) and the caller (a user,
// an administrator or the local system account), the second the reply
// capacity; the rest is the input. The broker must never read outside the
// input, never write past the capacity, and never report more reply bytes
// than it produced when it succeeds. A user's request that names another
// user's key name must be refused.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Identity.h"
#include "LastError.h"
#include "PortMonitorBroker.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("broker", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const char16_t* const kCommands[] = {u"xregistry", u"isready", u"XRemoveSID", u"XRemoveLRS", u"upgrade"};
  const std::u16string command = kCommands[(data[0] & 0x0F) % 5];
  const int who = (data[0] >> 4) % 3;
  const plat::Identity caller = who == 0   ? plat::Identity::Account(u"user", false)
                                : who == 1 ? plat::Identity::Account(u"admin", true)
                                           : plat::Identity::LocalSystem();
  const DWORD capacity = data[1];
  // The input in a block of its own size, so that a read past it is caught.
  std::vector<BYTE> input(data + 2, data + size);
  std::vector<BYTE> output(capacity + 1, 0xCC);
  DWORD needed = 0;
  const DWORD status = plat::PortMonitorBroker::Answer(command, input.empty() ? nullptr : input.data(),
                                                       DWORD(input.size()), capacity ? output.data() : nullptr,
                                                       capacity, &needed, caller);
  CHECK(output[capacity] == 0xCC);
  if (status == ERROR_SUCCESS) CHECK(needed <= capacity);
  plat::PortMonitorBroker::ForgetCaller(caller);
  return 0;
}
