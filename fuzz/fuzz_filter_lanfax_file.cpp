// Any bytes as the printer's LAN fax data file, as the filter print ticket
// imports it (the file the plug-ins write; here the user's data).
// Beyond "no crash": nothing is thrown; a file taken has a recipient text
// that is empty or ends with ";", names no longer than their 32-unit field
// and no more of them than whole records fit in the input; the note is no
// longer than the bytes the input could hold for it; a refused file leaves
// both outputs as they were.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "CXString.h"
#include "FilterTicketFuzzRig.h"
#include "FuzzSupport.h"
#include "PlatformPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsupport::FilterTicketFuzzRig* s_pRig = new fuzzsupport::FilterTicketFuzzRig("filterlanfax");
  XpsFilterPrintTicketWatermarkImpl oTicket;
  s_pRig->Rebind(oTicket);
  const CXString csPath = oTicket.GetZevozeDataINIPath();
  CHECK(!csPath.IsEmpty());
  {
    std::ofstream out(plat::ToHostPath(csPath.GetLpcwstr()), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CXString csRecipients(u"<untouched>"), csNote(u"<untouched>");
  const bool kfTaken = oTicket.ImportDataFile(&csRecipients, &csNote);
  if (!kfTaken) {
    CHECK(csRecipients.Compare(u"<untouched>") == 0 && csNote.Compare(u"<untouched>") == 0);
    return 0;
  }
  if (csRecipients.Compare(u"<untouched>") != 0) {
    CHECK(csRecipients.IsEmpty() || csRecipients[csRecipients.GetLength() - 1] == u';');
    // Each record is 1010 hexadecimal digits at least and gives at most its
    // name of 32 units and "; ".
    CHECK(csRecipients.GetLength() <= static_cast<int>(size / 1010) * (32 + 2));
  }
  if (csNote.Compare(u"<untouched>") != 0) CHECK(static_cast<size_t>(csNote.GetLength()) <= size / 4 + 1);
  return 0;
}
