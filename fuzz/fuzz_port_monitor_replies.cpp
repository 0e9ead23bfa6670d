// The client's reply readers against replies of any shape from a monitor.
// The first four bytes are the status, the next four the count the monitor
// reports, the rest the bytes it produces (copied only when they fit, as a
// monitor would). GetStringValue, GetBytesValue and the fixed-size reads must
// never read or write outside their buffers, and a success must hand out at
// most what was produced.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanPortMonitor.h"
#include "SpoolerMonitors.h"

namespace {

std::vector<BYTE> g_reply;
DWORD g_status = 0;
DWORD g_count = 0;
int g_calls = 0;

#define CHECK(cond)                                                      \
  do {                                                                   \
    if (!(cond)) {                                                       \
      __builtin_printf("check failed: %s (line %d)\n", #cond, __LINE__); \
      std::abort();                                                      \
    }                                                                    \
  } while (0)

DWORD Le32(const uint8_t* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::SetXcvMonitorHandler(u"Fuzz", [](const std::u16string&, const BYTE*, DWORD, BYTE* pOut, DWORD cbOut,
                                         DWORD* pcbNeeded, const plat::Identity&) {
    ++g_calls;
    if (g_reply.size() <= cbOut && !g_reply.empty()) std::memcpy(pOut, g_reply.data(), g_reply.size());
    *pcbNeeded = g_count;
    return g_status;
  });
  std::u16string name = u",XcvMonitor Fuzz";
  HANDLE hXcv = nullptr;
  if (!OpenPrinterW(name.data(), &hXcv, nullptr)) std::abort();
  OrdanPortMonitor::m_gohXCV.Set(hXcv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  g_status = Le32(data) % 300;  // the statuses the readers tell apart lie below 300
  g_count = Le32(data + 4) % 4096;
  g_reply.assign(data + 8, data + size);
  OrdanPortMonitor oMonitor(false);
  const HKEY hKey = reinterpret_cast<HKEY>(uintptr_t(0x40));
  g_calls = 0;
  CXString csValue;
  if (oMonitor.GetStringValue(hKey, CXString(u"S"), csValue))
    CHECK(static_cast<size_t>(csValue.GetLength()) * 2 <= 4096);
  CHECK(g_calls <= 2);
  ByteBuffer buf;
  if (oMonitor.GetBytesValue(hKey, CXString(u"B"), buf)) CHECK(buf.size() <= 4096);
  LONGLONG ll = 0;
  oMonitor.GetLong64Value(hKey, CXString(u"Q"), ll);
  bool f = false;
  oMonitor.GetBooleanValue(hKey, CXString(u"F"), f);
  return 0;
}
