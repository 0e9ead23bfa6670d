#include "PlatformPrinterClient.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "Identity.h"
#include "LastError.h"

namespace {

struct SavedClient {
  plat::Identity identity;
};

std::mutex& TokenLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::unordered_map<HANDLE, std::unique_ptr<SavedClient>>& Tokens() {
  static auto* tokens = new std::unordered_map<HANDLE, std::unique_ptr<SavedClient>>;
  return *tokens;
}

}  // namespace

HANDLE RevertToPrinterSelf() {
  if (!plat::Identity::IsThreadActingAsOther()) return nullptr;
  auto saved = std::make_unique<SavedClient>(SavedClient{plat::Identity::Current()});
  HANDLE hToken = saved.get();
  {
    std::lock_guard<std::mutex> guard(TokenLock());
    Tokens()[hToken] = std::move(saved);
  }
  plat::Identity::RevertThread();
  return hToken;
}

BOOL ImpersonatePrinterClient(HANDLE hToken) {
  std::unique_ptr<SavedClient> saved;
  {
    std::lock_guard<std::mutex> guard(TokenLock());
    auto it = Tokens().find(hToken);
    if (it != Tokens().end()) {
      saved = std::move(it->second);
      Tokens().erase(it);
    }
  }
  if (!saved) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  plat::Identity::SetThread(saved->identity);
  return TRUE;
}
