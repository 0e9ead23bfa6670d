// The command-line branch of the calling application's path: whatever the
// text, a path found ends in ".exe", is lower case, holds no double quote
// and is where the cleaned text begins; a text without one comes back whole
// (cleaned).
#include <cstdint>
#include <cstdlib>

#include "Application.h"
#include "CXString.h"
#include "OrdanException.h"

namespace {

void Check(bool fOk) {
  if (!fOk) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  CXString csText;
  for (size_t i = 0; i + 1 < size; i += 2) csText += static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
  try {
    CXString csPath;
    const bool fFound = Application::ExtractExecutablePath(csText, csPath);
    Check(csPath.Find(u'"') < 0);
    CXString csLower = csPath;
    csLower.MakeLower();
    Check(csLower.Compare(csPath.GetLpcwstr()) == 0);
    if (fFound) {
      Check(csPath.GetLength() >= 4 && csPath.Right(4).Compare(u".exe") == 0);
      Check(csPath.Find(u".exe") == csPath.GetLength() - 4);
      CXString csWhole;
      Application::ExtractExecutablePath(csText + CXString(u" x.exe"), csWhole);
      Check(csWhole.Compare(csPath.GetLpcwstr()) == 0);
    }
  } catch (const OrdanException&) {
  }
  return 0;
}
