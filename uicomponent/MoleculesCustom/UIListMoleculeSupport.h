#pragma once
// The operations the list molecules share (the LAN fax recipient lists,
// the shared saved settings, the special pages and the tray mapping): one
// body each, called from the classes' own overrides. Each class keeps its
// list view and whether its mailbox column is shown.
#include "PanelkitExport.h"
#include "UiTypes.h"

class SetOfSettingIds;
class UIControl;

class PANELKIT_API UIListMoleculeSupport {
 public:
  // Stores the new position (dialog units) and moves the list view, when
  // there is one, by the difference.
  static void setPosition(POINT& rptLocation, UIControl* pListView, POINT ptNew);
  // The scratch recipient's fields and the list's counts, which the
  // recipient dialogs and the page's buttons change.
  static void addEditedSettings(SetOfSettingIds& roSet, bool fMailboxColumn);

  UIListMoleculeSupport() = delete;
};
