// The page ranges a user types into the exception-pages and insert dialogs,
// read by UIPagesParser over any text. Input: minimum and maximum (4 bytes
// each), a byte whose low bit allows open ranges, then the text as UTF-16LE.
// A parse that succeeds gives at least one range, each inside the bounds with
// from at most to; one that fails throws one of the four page-range
// exceptions and leaves the caller's vector as it was.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "ExceptionClasses.h"
#include "FuzzSupport.h"
#include "UIPagesParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Input oInput{data, size};
  const auto kLong = [&oInput]() { return oInput.Word() | oInput.Word() << 16; };
  const uint32_t kuiMinimum = kLong();
  const uint32_t kuiMaximum = kLong();
  const bool kfOpen = (oInput.Byte() & 1) != 0;
  const CXString kcsText = fuzzsupport::Utf16Text(oInput.p, oInput.n);
  const PageRange koSentinel(7, 9);
  std::vector<PageRange> v{koSentinel};
  UIPagesParser oParser(kcsText, kuiMinimum, kuiMaximum, kfOpen);
  bool fFailed = true;
  try {
    oParser.parsePages(v);
    fFailed = false;
  } catch (const ExceptionPagesFormat&) {
  } catch (const ExceptionPageNumberTooLarge&) {
  } catch (const ExceptionPageNumberTooSmall&) {
  } catch (const ExceptionFromGreaterThanToRange&) {
  }
  if (fFailed) {
    CHECK(v.size() == 1 && v[0] == koSentinel);
    return 0;
  }
  CHECK(!v.empty());
  for (const PageRange& kro : v) {
    CHECK(kro.GetFrom() <= kro.GetTo());
    CHECK(kro.GetFrom() >= kuiMinimum);
    CHECK(kro.GetTo() <= kuiMaximum);
  }
  return 0;
}
