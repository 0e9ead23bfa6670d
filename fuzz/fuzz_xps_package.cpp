// Any bytes as an XPS package: opened as the pipeline opens a spooled job,
// under small limits (1 MiB an entry, 4 MiB the package) so that the limits
// are met often, and every part handed out in order. Beyond "no crash": an
// opening answers S_OK, E_INVALIDARG or one of the two limit refusals, with
// a provider only on success, and never allocates past the limits.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "XpsPackage.h"

namespace {

// The one file of this process that the package is read from: a file in
// memory, reached by its descriptor's path, so that nothing is left behind
// however the process ends.
int PackageFile() {
  static const int kfd = [] {
    const int fd = memfd_create("fuzz-xps-package", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    return fd;
  }();
  return kfd;
}

const std::string& PackagePath() {
  static const std::string kPath = "/proc/self/fd/" + std::to_string(PackageFile());
  return kPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetXpsPackageLimits({1u << 20, 4u << 20}), true);
  (void)kfReady;
  if (ftruncate(PackageFile(), 0) != 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = pwrite(PackageFile(), data + done, size - done, off_t(done));
    if (n <= 0) std::abort();
    done += size_t(n);
  }
  IXpsDocumentProvider* pProvider = reinterpret_cast<IXpsDocumentProvider*>(1);
  const HRESULT hr = OpenXpsPackageProvider(PackagePath(), &pProvider);
  if (hr != S_OK) {
    if ((hr != E_INVALIDARG && hr != E_XPS_PACKAGE_TOO_LARGE && hr != E_XPS_PACKAGE_SIZE_MISMATCH) ||
        pProvider != nullptr)
      std::abort();
    return 0;
  }
  if (pProvider == nullptr) std::abort();
  // Each part once, then the end: never more parts than entries.
  for (size_t cParts = 0;; ++cParts) {
    IUnknown* pPart = nullptr;
    if (pProvider->GetXpsPart(&pPart) != S_OK || cParts > size) std::abort();
    if (pPart == nullptr) break;
    pPart->Release();
  }
  pProvider->Release();
  return 0;
}
