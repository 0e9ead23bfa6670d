// Reads untrusted text as ISO 8601. Whatever the reader accepts, the text
// the writer makes of the value (in UTC and in the original zone) must read
// back to the same instant; a refused text must leave the value untouched.
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "CXString.h"
#include "OrdanException.h"
#include "UtcTime.h"

namespace {

void Check(bool fOk) {
  if (!fOk) std::abort();
}

bool ReadBack(const CXString& krcsText, LONG64 t64Expected) {
  UtcTime oBack(CXString(u"2000-01-01T00:00Z"));
  return oBack.SetWithIso8601String(krcsText, true) && oBack.GetAsTime64() == t64Expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_fZone = [] {
    setenv("TZ", "CET-1", 1);
    tzset();
    return true;
  }();
  (void)s_fZone;
  if (size > 256) return 0;
  // The bytes as UTF-16 units (pairs), so every character can be tried.
  CXString csText;
  for (size_t i = 0; i + 1 < size; i += 2) csText += static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
  try {
    UtcTime oValue(CXString(u"2000-01-01T00:00Z"));
    const LONG64 t64Before = oValue.GetAsTime64();
    if (!oValue.SetWithIso8601String(csText, true)) {
      Check(oValue.GetAsTime64() == t64Before);
      return 0;
    }
    const LONG64 t64 = oValue.GetAsTime64();
    Check(ReadBack(oValue.GetAsIso8601StringInUTC(), t64));
    bool fKnown = false, fDaylight = false;
    int iOffset = 0;
    Check(ReadBack(oValue.GetAsIso8601StringInOriginalTimeZone(fKnown, iOffset, fDaylight), t64));
  } catch (const OrdanException&) {
    // A reported failed check may be configured to throw.
  }
  return 0;
}
