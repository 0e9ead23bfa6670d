// The client's reply readers against replies of any shape from a monitor.
// The first four bytes are the status, the next four the count the monitor
// reports, the rest the bytes it produces (copied only when they fit, as a
// monitor would). GetStringValue, GetBytesValue and the fixed-size reads must
// never read or write outside their buffers, and a success must hand out at
// most what was produced; name lists and multiple-value replies likewise.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FuzzSupport.h"
#include "OrdanPortMonitor.h"
#include "Registry.h"
#include "SpoolerMonitors.h"

namespace {

std::vector<BYTE> g_reply;
DWORD g_status = 0;
DWORD g_count = 0;
int g_calls = 0;

DWORD Le32(const uint8_t* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::SetXcvMonitorHandler(u"Fuzz", [](const std::u16string&, const BYTE* pIn, DWORD cbIn, BYTE* pOut,
                                         DWORD cbOut, DWORD* pcbNeeded, const plat::Identity&) {
    ++g_calls;
    if (g_reply.size() <= cbOut && !g_reply.empty()) std::memcpy(pOut, g_reply.data(), g_reply.size());
    *pcbNeeded = g_count;
    // "More data" answers only while the reply does not fit, as a monitor
    // would; for a request with a data block (a multiple-value query) the
    // count asked for is what the caller must add to that block.
    if (g_status == 234 && !g_reply.empty()) {
      if (g_reply.size() <= cbOut) return DWORD(0);
      const DWORD cbBlock = cbIn >= 40 ? Le32(pIn + 36) : 0;
      if (cbBlock != 0 && g_reply.size() > cbBlock) *pcbNeeded = DWORD(g_reply.size() - cbBlock);
    }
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
  std::vector<CXString> vNames;
  oMonitor.EnumKeyNames(hKey, vNames);
  for (const CXString& cs : vNames) CHECK(cs.GetLength() > 0 && static_cast<size_t>(cs.GetLength()) * 2 <= 4096);
  // A multiple-value reply may describe anything: the entries must point
  // into the caller's buffer or stay as they were.
  std::u16string strA = u"A", strB = u"B";
  std::vector<value_entW> vEntries(2);
  vEntries[0].ve_valuename = strA.data();
  vEntries[1].ve_valuename = strB.data();
  ByteBuffer bufValues;
  if (oMonitor.QueryMultipleValues(hKey, vEntries, bufValues) == 0) {
    for (const value_entW& e : vEntries) {
      if (e.ve_valueptr == 0) continue;
      const BYTE* pb = reinterpret_cast<const BYTE*>(e.ve_valueptr);
      CHECK(pb >= bufValues.data() && pb + e.ve_valuelen <= bufValues.data() + bufValues.size());
    }
  } else {
    CHECK(bufValues.empty() && vEntries[0].ve_valueptr == 0 && vEntries[1].ve_valueptr == 0);
  }
  return 0;
}
