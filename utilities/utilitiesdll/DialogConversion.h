#pragma once
// Dialog units and pixels of one dialog window. Units become pixels through
// the dialog's own mapping; pixels become units through the scales that
// initDialogConversions measures (the mapping of a 100000 x 100000 unit
// rectangle). The first dialog stays in force while it is a window. Before
// any dialog is known, one unit is one pixel.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "UiTypes.h"

class TOOLBASE_API DialogConversion {
 public:
  DialogConversion() = default;
  virtual ~DialogConversion() = default;
  DialogConversion(const DialogConversion&) = default;
  DialogConversion& operator=(const DialogConversion&) = default;
  void initDialogConversions(HWND hwnd);
  RECT dialogUnitsToPixels(const RECT& krcUnits) const;
  SIZE dialogUnitsToPixels(const SIZE& krsizeUnits) const;
  RECT pixelsToDialogUnits(const RECT& krcPixels) const;
  SIZE pixelsToDialogUnits(const SIZE& krsizePixels) const;
  double getPixelsPerUnitX() const { return m_dPixelsPerUnitX; }
  double getPixelsPerUnitY() const { return m_dPixelsPerUnitY; }

 private:
  HWND m_hDialog = nullptr;
  double m_dPixelsPerUnitX = 0.0;
  double m_dPixelsPerUnitY = 0.0;
};
