// Any content of the relay's shared buffer, written by any process: the
// master's Read copies at most the slot, terminator or not.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "PlatformHandles.h"
#include "XSharedMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<XSharedMemory> s_upo = [] {
    fuzzsupport::MakePlatformRoot("fuzz_relay_shared_buffer", false);
    XSharedMemory::SetWaitForTesting(0);
    return XSharedMemory::Initialize(false);
  }();
  if (!s_upo) std::abort();
  auto* p = static_cast<uint8_t*>(XSharedMemory::g_pBuffer);
  std::memset(p, 0x41, XSharedMemory::kcbMapping);
  std::memcpy(p, data, std::min<size_t>(size, XSharedMemory::kcbMapping));
  SetEvent(XSharedMemory::g_hWriteEvent);
  std::u16string str;
  if (!s_upo->Read(str) || str.size() > XSharedMemory::kcchMaxText) std::abort();
  for (char16_t c : str)
    if (c == 0) std::abort();
  return 0;
}
