#pragma once
// Dialog units and pixels of one dialog window: initDialogConversions
// measures the window's dialog-unit base (the mapping of a 100000 x 100000
// unit rectangle); before it, or for a window that is no dialog, one unit is
// one pixel.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "UiTypes.h"

class TOOLBASE_API DialogConversion {
 public:
  DialogConversion() = default;
  void initDialogConversions(HWND hwnd);
  RECT dialogUnitsToPixels(const RECT& krcUnits) const;
  SIZE dialogUnitsToPixels(const SIZE& krsizeUnits) const;
  RECT pixelsToDialogUnits(const RECT& krcPixels) const;
  SIZE pixelsToDialogUnits(const SIZE& krsizePixels) const;

 private:
  double m_dX = 1.0;  // pixels per dialog unit
  double m_dY = 1.0;
};
