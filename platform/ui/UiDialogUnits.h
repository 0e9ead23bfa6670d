#pragma once
// The base units of one dialog's font. Every dialog starts with those of the
// system's dialog font (6 x 13 pixels); a dialog whose font is set larger or
// smaller maps its units with its own (MapDialogRect: x * cx / 4, y * cy / 8).
#include "UiTypes.h"

namespace plat {
// False for a window that is no dialog or for units that are not positive.
PLATUI_API bool SetDialogBaseUnits(HWND hDlg, int iBaseUnitX, int iBaseUnitY);
}  // namespace plat
