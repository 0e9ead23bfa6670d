// Any bytes as an XPS package: opened as the pipeline opens a spooled job,
// under small limits (1 MiB an entry, 4 MiB the package) so that the limits
// are met often, and every part handed out in order. Beyond "no crash": an
// opening answers S_OK, E_INVALIDARG or one of the two limit refusals, with
// a provider only on success, and never allocates past the limits.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "XpsPackage.h"

namespace {

// The one file of this process that the package is read from, in a folder
// of its own that goes with the process: the file checks refuse a
// descriptor's /proc path (a magic link), so the package is a real file.
struct Package {
  std::string strFolder, strPath;
  int fd = -1;
  Package() {
    strFolder = fuzzsupport::MakePrivateFolder("xps-package");
    strPath = strFolder + "/package.xps";
    fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
  }
  ~Package() {
    close(fd);
    unlink(strPath.c_str());
    rmdir(strFolder.c_str());
  }
};

Package& ThePackage() {
  static Package s_o;
  return s_o;
}

int PackageFile() { return ThePackage().fd; }

const std::string& PackagePath() { return ThePackage().strPath; }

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
