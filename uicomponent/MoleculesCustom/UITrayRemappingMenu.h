#pragma once
// The pop-up menu of the tray-mapping pickers. The printers' list is shown
// by name (case ignored), entries without a name after them and "another
// printer" last; the document trays' list keeps the printer's order, then
// select-all, the manual entry last. Other lists keep their order.
#include "UIPopupMenu.h"

class PANELKIT_API UITrayRemappingMenu final : public UIPopupMenu {
 public:
  using UIPopupMenu::UIPopupMenu;
  // The entries of a section that adds the capability's values are sorted.
  void customizeOptions(UIOptionEntryList& rlEntries, bool fAddCapabilityValues) override;
  static void sortOptionList(UIOptionEntryList& rlEntries, bool fSort);
};
