#pragma once
// Places the molecules of a container. This portion stacks each column's
// visible molecules top to bottom from the container's layout offsets (or
// the origin given), one column after the other, widths of 0 or -1 taking
// the column's width; further layout rules come with their issue.
#include "GdiTypes.h"
#include "PanelkitExport.h"

class UIMoleculeContainer;

class PANELKIT_API UILayoutManager {
 public:
  enum LayoutModeEnum { LAYOUT_DIALOG_MODE = 0, LAYOUT_PAGE_MODE = 1 };
  static void layoutMolecules(UIMoleculeContainer& roContainer, LayoutModeEnum eMode, const POINT* kpOrigin);
};
