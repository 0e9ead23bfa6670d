#pragma once
// Picture drawing of the user interface: bitmaps drawn with RGB 0, 128, 0
// as the transparent colour, through a monochrome mask (source XOR, mask
// AND, source XOR), at their size or stretched. Loading pictures from
// resources and files is not here yet.
#include "PanelkitExport.h"
#include "UiTypes.h"

class PANELKIT_API UIImageUtility {
 public:
  // The colour that shows the background through a bitmap.
  static constexpr COLORREF kcrTransparent = 0x008000;

  UIImageUtility() = default;
  virtual ~UIImageUtility() = default;

  // The bitmap at (x, y), cx by cy pixels of it.
  void TransBlt(HBITMAP hbm, HDC hdc, int x, int y, int cx, int cy);
  // The whole source size of the bitmap stretched to the destination size.
  // Nothing is drawn when the mask or a memory context cannot be made; the
  // destination keeps a white background and black text colour.
  void TransStretchBlt(HBITMAP hbm, HDC hdc, int x, int y, int cxSource, int cySource, int cxDest, int cyDest);
};
