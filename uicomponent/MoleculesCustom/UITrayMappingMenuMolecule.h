#pragma once
// A picker of the tray-mapping dialog (document printer, document tray or
// device tray): a menu molecule whose pop-up sorts the run-time names, is
// rebuilt on activation (the names arrive with the handler's answers) and
// takes each notification inside one transaction.
#include "UIMenuMolecule.h"

class PANELKIT_API UITrayMappingMenuMolecule final : public UIMenuMolecule {
 public:
  explicit UITrayMappingMenuMolecule(const _UIMoleculeInitStruct& krInit) : UIMenuMolecule(krInit) {}

  void activate() override;
  void createPopupMenu(const UIControlData* kpMenuDefinition, HWND hwndParent, HFONT hFont, HFONT hBoldFont) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
};
