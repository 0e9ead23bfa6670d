#include "PlatformActivationContext.h"

#include <mutex>
#include <set>
#include <string>

#include "LastError.h"
#include "PlatformInternal.h"
#include "ResourceTable.h"

namespace {

struct ActivationContext {
  std::u16string source;
};

std::mutex g_lock;
std::set<const void*>& LiveContexts() {
  static std::set<const void*>* s = new std::set<const void*>();  // outlives every static user
  return *s;
}

}  // namespace

HANDLE CreateActCtxW(PCACTCTXW pActCtx) {
  if (pActCtx == nullptr || pActCtx->cbSize != sizeof(ACTCTXW) ||
      (pActCtx->dwFlags & ~ACTCTX_FLAG_RESOURCE_NAME_VALID) != 0 || pActCtx->lpSource == nullptr ||
      pActCtx->lpSource[0] == 0 ||
      ((pActCtx->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID) != 0 && pActCtx->lpResourceName == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const LPCWSTR pszName = (pActCtx->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID) != 0
                              ? pActCtx->lpResourceName
                              : MAKEINTRESOURCEW(CREATEPROCESS_MANIFEST_RESOURCE_ID);
  plat::ResourceTable oTable;
  DWORD dwError = 0;
  if (!plat::internal::ReadFileResources(pActCtx->lpSource, oTable, dwError)) {
    SetLastError(dwError);
    return INVALID_HANDLE_VALUE;
  }
  if (oTable.FindResource(u"#24", plat::internal::ResourceNameOf(pszName)) == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  ActivationContext* poContext = new ActivationContext{pActCtx->lpSource};
  std::lock_guard<std::mutex> guard(g_lock);
  LiveContexts().insert(poContext);
  SetLastError(ERROR_SUCCESS);
  return static_cast<HANDLE>(poContext);
}

void ReleaseActCtx(HANDLE hActCtx) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (LiveContexts().erase(hActCtx) != 0) delete static_cast<ActivationContext*>(hActCtx);
}
