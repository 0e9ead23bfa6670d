// The monitor's command line as its starters and users write it: whatever
// the line, the fields lie within it and the names derive from them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MonitorCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string strLine;
  for (size_t i = 0; i + 1 < size; i += 2) strLine += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  const MonitorCommandLine o = MonitorCommandLine::Parse(strLine);
  if (o.fBlank) return 0;
  for (const std::u16string* p : {&o.strPrinterName, &o.strSecond, &o.strThird, &o.strPort, &o.strApplicationWindow})
    if (p->size() > strLine.size()) std::abort();
  if (o.fSwitchMode != (o.iTabKind != 0)) std::abort();
  if (!o.fSwitchMode && o.strDocumentName.empty() && !o.strJobKey.empty()) std::abort();
  const std::u16string kstrClass = o.ClassName(u"Ordan Trackwell");
  if (kstrClass.compare(0, 15, u"Ordan Trackwell") != 0) std::abort();
  (void)o.Identity();
  return 0;
}
