#include "GdiPlus.h"

#include <atomic>
#include <mutex>
#include <set>

namespace {

std::atomic<int> g_iStartupStatus{Gdiplus::Ok};
std::mutex g_tokenLock;
std::set<ULONG_PTR> g_liveTokens;
ULONG_PTR g_nextToken = 1;

}  // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (token == nullptr || input == nullptr) return InvalidParameter;
  *token = 0;
  if (input->SuppressBackgroundThread && output == nullptr) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  const Status status = static_cast<Status>(g_iStartupStatus.load());
  if (status != Ok) return status;
  if (output != nullptr) *output = GdiplusStartupOutput{};
  std::lock_guard<std::mutex> lock(g_tokenLock);
  *token = g_nextToken++;
  g_liveTokens.insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  std::lock_guard<std::mutex> lock(g_tokenLock);
  g_liveTokens.erase(token);
}

}  // namespace Gdiplus

namespace plat {

void SetGdiplusStartupStatusForTesting(Gdiplus::Status status) { g_iStartupStatus = status; }

unsigned GdiplusLiveTokenCount() {
  std::lock_guard<std::mutex> lock(g_tokenLock);
  return static_cast<unsigned>(g_liveTokens.size());
}

}  // namespace plat
