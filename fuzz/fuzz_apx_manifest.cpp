// The package-type reading of an application manifest over any text: the
// first byte splits the input into the executable name and the manifest.
// The answer is one of the three package types or empty, and a manifest that
// does not hold the executable's attribute always answers empty.
#include <cstdint>
#include <string>

#include "Application.h"
#include "CXString.h"
#include "FuzzSupport.h"

struct ApplicationManifestAccess {
  static CXString Parse(const CXString& krcsManifest, const CXString& krcsExecutable) {
    return Application().TryParseApxManifestXml(krcsManifest, krcsExecutable);
  }
};

namespace {

CXString Wide(const uint8_t* p, size_t n) {
  std::u16string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char16_t>(p[i] != 0 ? p[i] : u' '));
  return CXString(s.c_str(), static_cast<int>(s.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t cbName = std::min<size_t>(data[0] % 16, size - 1);
  const CXString csExecutable = Wide(data + 1, cbName);
  CXString csManifest = Wide(data + 1 + cbName, size - 1 - cbName);
  csManifest.MakeLower();
  const CXString csType = ApplicationManifestAccess::Parse(csManifest, csExecutable);
  CHECK(csType.IsEmpty() || csType.Compare(u"DesktopBridge") == 0 || csType.Compare(u"UWP") == 0);
  CXString csAttribute = CXString(u"executable=\"") + csExecutable + u"\"";
  csAttribute.MakeLower();
  if (csManifest.Find(csAttribute) < 0) CHECK(csType.IsEmpty());
  return 0;
}
