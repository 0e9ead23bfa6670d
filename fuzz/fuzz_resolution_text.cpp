// Resolutions read from three texts, as job-ticket documents and device
// replies give them: cross-feed, feed and units, one per line. Whatever the
// text, the value is specified, holds units 3 or 4, and reads back equal
// from its own text form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CXString.h"
#include "FuzzSupport.h"
#include "ResolutionValue.h"

namespace {

CXString Widen(const uint8_t* p, size_t n) {
  std::u16string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char16_t>(p[i] == 0 ? u'?' : p[i]));
  return CXString(s.c_str(), static_cast<int>(s.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1024) return 0;
  CXString acsTexts[3];
  size_t start = 0;
  for (int i = 0; i < 3 && start <= size; ++i) {
    size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    acsTexts[i] = Widen(data + start, end - start);
    start = end + 1;
  }
  const ResolutionValue o(acsTexts[0], acsTexts[1], acsTexts[2]);
  CHECK(o.IsSpecified());
  CHECK(o.GetUnits() == ResolutionValue::UNITS_DPI || o.GetUnits() == ResolutionValue::UNITS_DPCM);
  o.GetDumpDisplayString(true);
  const ResolutionValue oBack(CXString::FormatString(u"%ld", static_cast<LONG>(o.GetCrossFeedValue())),
                              CXString::FormatString(u"%ld", static_cast<LONG>(o.GetFeedValue())),
                              CXString::FormatString(u"%ld", static_cast<LONG>(o.GetUnits())));
  CHECK(oBack.IsEqual(o));
  CHECK(!o.LessThan(oBack) && !oBack.LessThan(o));
  CHECK(o.GetAsQtsyString().GetLength() > 0);
  return 0;
}
