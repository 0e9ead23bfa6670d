// drawkit's decoders and its byte-pattern search on any bytes. The first
// byte chooses: 0 ASCII85, 1 hexadecimal, 2 run-length (with and without a
// limit), 3 delta row, 4 delta row of PCL XL images, 5 and 6 the search and
// its wildcard form (the second byte splits pattern from data, the third
// is the start). The rest is the input, copied to the heap at its exact
// size so that a read past it is caught. Checks: decoders never leave their
// buffers, a failed decoder leaves its output empty, a run-length decoding
// encodes and decodes back to itself, and the search answers a true match
// (or none) in agreement with a plain search.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ByteBuffer.h"
#include "CWmUtil.h"
#include "DebugMessageManager.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

int PlainFind(const std::vector<BYTE>& d, const std::vector<BYTE>& p, int start, bool backward, bool wild) {
  const int n = static_cast<int>(d.size()), m = static_cast<int>(p.size());
  if (start < 0 || start > n || m <= 0 || n < m) return -1;
  auto at = [&](int begin) {
    for (int k = 0; k < m; ++k)
      if (d[static_cast<size_t>(begin + k)] != p[static_cast<size_t>(k)] && !(wild && p[static_cast<size_t>(k)] == 0))
        return false;
    return true;
  };
  if (!backward) {
    for (int b = start; b + m <= n; ++b)
      if (at(b)) return b;
    return -1;
  }
  for (int e = start < n ? start : n - 1; e - m + 1 >= 0; --e)
    if (at(e - m + 1)) return e - m + 1;
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GetDebugMessageManager().ClearRecordedLines();
  if (size < 1 || size > 65536) return 0;
  const BYTE bMode = data[0] % 7;
  std::vector<BYTE> vIn(data + 1, data + size);
  CWmUtil oUtil;
  ByteBuffer oOut;
  switch (bMode) {
    case 0: {
      const bool kfOk = oUtil.ASCII85Decode(vIn.empty() ? nullptr : vIn.data(), static_cast<int>(vIn.size()), oOut);
      Check(kfOk == !oOut.empty());
      Check(oOut.size() <= vIn.size() * 4 + 4);
      break;
    }
    case 1: {
      const UINT kuMax = vIn.empty() ? 0 : vIn[0];
      const UINT kuUsed = CWmUtil::ReadHexString(vIn.empty() ? nullptr : vIn.data(), static_cast<UINT>(vIn.size()),
                                                 kuMax, oOut);
      Check(kuUsed <= vIn.size());
      Check(oOut.size() <= kuMax);
      Check(kuUsed != 0 || oOut.empty());
      break;
    }
    case 2: {
      ULONG ulUsed = 0;
      const bool kfOk = CWmUtil::RunLengthDecode(vIn.empty() ? nullptr : vIn.data(), static_cast<UINT>(vIn.size()),
                                                 oOut, &ulUsed);
      Check(kfOk == !oOut.empty());
      Check(ulUsed <= vIn.size());
      if (kfOk && oOut.size() <= 1 << 20) {
        std::vector<BYTE> vRuns(oOut.size() * 2 + 16);
        const int n = oUtil.PostscriptRLE(vRuns.data(), oOut.data(), static_cast<int>(oOut.size()),
                                          static_cast<ULONG>(vRuns.size()));
        Check(n > 0);
        ByteBuffer oBack;
        Check(CWmUtil::RunLengthDecode(vRuns.data(), static_cast<UINT>(n), oBack, nullptr));
        Check(oBack == oOut);
      }
      ByteBuffer oLimited;
      const UINT kuMax = vIn.empty() ? 0 : vIn[0];
      CWmUtil::RunLengthDecode(vIn.empty() ? nullptr : vIn.data(), static_cast<UINT>(vIn.size()), kuMax, oLimited,
                               &ulUsed);
      Check(ulUsed <= vIn.size());
      break;
    }
    case 3: {
      if (vIn.empty()) break;
      const int kiRowLen = 1 + vIn[0] % 64;
      std::vector<BYTE> vRow(static_cast<size_t>(kiRowLen), 0);
      std::vector<BYTE> vCommands(vIn.begin() + 1, vIn.end());
      CWmUtil::DecodeDeltaRow(vCommands.empty() ? nullptr : vCommands.data(), static_cast<int>(vCommands.size()),
                              vRow.data(), kiRowLen);
      break;
    }
    case 4: {
      if (vIn.size() < 2) break;
      const int kiRowLen = 1 + vIn[0] % 64;
      const int kiRows = 1 + vIn[1] % 8;
      std::vector<BYTE> vRows(static_cast<size_t>(kiRowLen * kiRows), 0);
      std::vector<BYTE> vRest(vIn.begin() + 2, vIn.end());
      oUtil.InitializeDecodeDeltaRowXL();
      oUtil.DecodeDeltaRowXL(vRest.empty() ? nullptr : vRest.data(), static_cast<int>(vRest.size()), vRows.data(),
                             static_cast<int>(vRows.size()), kiRowLen);
      // A second image with another row length continues safely.
      std::vector<BYTE> vOther(static_cast<size_t>(kiRowLen + 3), 0);
      oUtil.DecodeDeltaRowXL(vRest.empty() ? nullptr : vRest.data(), static_cast<int>(vRest.size()), vOther.data(),
                             static_cast<int>(vOther.size()), kiRowLen + 3);
      break;
    }
    default: {
      if (vIn.size() < 2) break;
      const size_t kcbPattern = vIn[0] % (vIn.size() - 1 + 1);
      const int kiStart = static_cast<int>(vIn[1]) - 8;
      const bool kfBackward = (vIn[0] & 0x80) != 0;
      const bool kfWild = bMode == 6;
      std::vector<BYTE> vRest(vIn.begin() + 2, vIn.end());
      const size_t kcb = kcbPattern < vRest.size() ? kcbPattern : vRest.size();
      std::vector<BYTE> vPattern(vRest.begin(), vRest.begin() + static_cast<std::ptrdiff_t>(kcb));
      std::vector<BYTE> vData(vRest.begin() + static_cast<std::ptrdiff_t>(kcb), vRest.end());
      const int kiFound =
          kfWild ? CWmUtil::FindSubBufferWithWildCard(vData.empty() ? nullptr : vData.data(),
                                                      static_cast<int>(vData.size()),
                                                      vPattern.empty() ? nullptr : vPattern.data(),
                                                      static_cast<int>(vPattern.size()), kiStart, kfBackward)
                 : CWmUtil::FindSubBuffer(vData.empty() ? nullptr : vData.data(), static_cast<int>(vData.size()),
                                          vPattern.empty() ? nullptr : vPattern.data(),
                                          static_cast<int>(vPattern.size()), kiStart, kfBackward);
      Check(kiFound == PlainFind(vData, vPattern, kiStart, kfBackward, kfWild));
      break;
    }
  }
  return 0;
}
