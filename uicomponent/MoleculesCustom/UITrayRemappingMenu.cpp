/*
 * Reorders a menu's entries in place by looking for a marker value among them. The first marker
 * found picks the ranking, and a list with neither marker is left as it came.
 */
#include "UITrayRemappingMenu.h"

#include <algorithm>

namespace DM = DataModelIds;

namespace {

CXString TrUpper(const CXString& krcs) {
  CXString cs = krcs;
  cs.MakeUpper();
  return cs;
}
}  // namespace

void UITrayRemappingMenu::customizeOptions(UIOptionEntryList& rlEntries, bool fAddCapabilityValues) {
  sortOptionList(rlEntries, fAddCapabilityValues);
}

void UITrayRemappingMenu::sortOptionList(UIOptionEntryList& rlEntries, bool fSort) {
  if (!fSort) return;
  for (const UIOptionEntry* kp : rlEntries) {
    if (kp == nullptr) continue;
    if (kp->valueEnum == DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER) {
      // The rank first (named printers, unnamed ones, the other printer),
      // then the name; list::sort keeps equal entries in their order.
      const auto fnRank = [](const UIOptionEntry* k) {
        return k->valueEnum == DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER ? 2
               : k->text.IsEmpty()                                             ? 1
                                                                               : 0;
      };
      rlEntries.sort([&fnRank](const UIOptionEntry* a, const UIOptionEntry* b) {
        const int ka = fnRank(a), kb = fnRank(b);
        if (ka != kb) return ka < kb;
        // Names are compared within rank 0 alone, so unnamed entries count as equal and keep their
        // order. For example "tray b", other printer, "", "Tray A" becomes "Tray A", "tray b", "",
        // other printer.
        return ka == 0 && TrUpper(a->text).Compare(TrUpper(b->text).GetLpcwstr()) < 0;
      });
      // The sort has relinked the list this loop is walking, so the scan must end here.
      return;
    }
    if (kp->valueEnum == DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY) {
      const auto fnRank = [](const UIOptionEntry* k) {
        return k->valueEnum == DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY ? 2
               : k->valueEnum == DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL      ? 1
                                                                                   : 0;
      };
      // Ordinary trays all rank 0 and compare equal, which is what preserves their incoming order.
      rlEntries.sort([&fnRank](const UIOptionEntry* a, const UIOptionEntry* b) { return fnRank(a) < fnRank(b); });
      return;
    }
  }
}
