// The platform's dialog template reader and the page template adjustment of
// the property-sheet pages, over any bytes. The bytes are read as a
// template (text or binary, the resource reader's choice, then binary
// alone); a template read is written in the extended form and must read
// back to the same; the page adjustment of the bytes either changes nothing
// or leaves a template that reads with the id as its title.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "DialogInternals.h"
#include "UITabManager.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Same(const uidialogs::DialogTemplate& krA, const uidialogs::DialogTemplate& krB) {
  if (krA.strCaption != krB.strCaption || krA.vControls.size() != krB.vControls.size()) return false;
  for (size_t i = 0; i < krA.vControls.size(); ++i)
    if (krA.vControls[i].strText != krB.vControls[i].strText || krA.vControls[i].id != krB.vControls[i].id)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pb, size_t cb) {
  // An exact copy: a read past the end is the sanitizer's to see.
  const std::vector<uint8_t> v(pb, pb + cb);
  uidialogs::DialogTemplate t;
  if (uidialogs::ParseDialogTemplate(v.data(), v.size(), t)) {
    const std::vector<uint8_t> vWritten = uidialogs::WriteDialogTemplateEx(t);
    uidialogs::DialogTemplate tBack;
    Check(uidialogs::ParseBinaryDialogTemplate(vWritten.data(), vWritten.size(), tBack));
    Check(Same(t, tBack));
  }
  uidialogs::ParseBinaryDialogTemplate(v.data(), v.size(), t);
  std::vector<uint8_t> vPage(v);
  const int iId = cb > 0 ? pb[0] * 3 : 324;
  if (UITabManager::adjustPageTemplate(vPage, iId, 374, 238, cb > 1 && (pb[1] & 1) != 0)) {
    Check(vPage.size() == v.size());
    uidialogs::DialogTemplate tPage;
    // The reader takes words 1, 0xFFFF for the extended form; the page
    // adjustment looks at the second word alone, as the page code does.
    const bool fExtended = vPage.size() > 4 && vPage[0] == 1 && vPage[1] == 0 && vPage[2] == 0xFF && vPage[3] == 0xFF;
    if (fExtended && uidialogs::ParseBinaryDialogTemplate(vPage.data(), vPage.size(), tPage))
      Check(tPage.strCaption.size() == 7);
  } else {
    Check(vPage == v);
  }
  return 0;
}
