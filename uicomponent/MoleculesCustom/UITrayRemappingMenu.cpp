#include "UITrayRemappingMenu.h"

#include <algorithm>

namespace {
enum : int {
  kTrOtherPrinter = DataModelIds::VAL_KVND_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER,
  kTrManualEntry = DataModelIds::VAL_KVND_PRIV_UI_TRAY_MAPPING_MANUAL_TRAY_ENTRY,
  kTrSelectAll = DataModelIds::VAL_KVND_PRIV_UI_TRAY_MAPPING_SELECT_ALL,
};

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
    if (kp->valueEnum == kTrOtherPrinter) {
      // The rank first (named printers, unnamed ones, the other printer),
      // then the name; list::sort keeps equal entries in their order.
      const auto fnRank = [](const UIOptionEntry* k) {
        return k->valueEnum == kTrOtherPrinter ? 2 : k->text.IsEmpty() ? 1 : 0;
      };
      rlEntries.sort([&fnRank](const UIOptionEntry* a, const UIOptionEntry* b) {
        const int ka = fnRank(a), kb = fnRank(b);
        if (ka != kb) return ka < kb;
        return ka == 0 && TrUpper(a->text).Compare(TrUpper(b->text).GetLpcwstr()) < 0;
      });
      return;
    }
    if (kp->valueEnum == kTrManualEntry) {
      const auto fnRank = [](const UIOptionEntry* k) {
        return k->valueEnum == kTrManualEntry ? 2 : k->valueEnum == kTrSelectAll ? 1 : 0;
      };
      rlEntries.sort([&fnRank](const UIOptionEntry* a, const UIOptionEntry* b) { return fnRank(a) < fnRank(b); });
      return;
    }
  }
}
