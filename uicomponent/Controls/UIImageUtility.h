#pragma once
// Picture drawing of the user interface: bitmaps drawn with RGB 0, 128, 0
// as the transparent colour, through a monochrome mask (source XOR, mask
// AND, source XOR), at their size or stretched; pictures loaded from a
// module's resources or from files into global memory, decoded through GDI+
// into an icon picture (alpha kept) or else the platform's picture loader,
// and drawn at their size or stretched.
#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class GDIPlusWrapper;
class IPicture;

// The resource type of a picture: 0, 100, 101 and 102 "BINARY", 104
// "JPEGS", every other value "GIFS".
enum ImageType { IMAGE_TYPE_0 = 0, IMAGE_TYPE_100 = 100, IMAGE_TYPE_101 = 101, IMAGE_TYPE_102 = 102,
                 IMAGE_TYPE_GIF = 103, IMAGE_TYPE_JPEG = 104 };

class PANELKIT_API UIImageUtility {
 public:
  // The colour that shows the background through a bitmap.
  static constexpr COLORREF kcrTransparent = 0x008000;

  UIImageUtility();
  virtual ~UIImageUtility();
  // Copying moves the session and the icon to the target; the source keeps
  // neither.
  UIImageUtility(UIImageUtility& rOther);
  UIImageUtility& operator=(UIImageUtility& rOther);

  // A movable global block with the resource's bytes; null when missing.
  HGLOBAL XLoadPictureFromResInt(HINSTANCE hInstance, ImageType eType, LPCWSTR pszName);
  // A movable global block with the whole file; null on any failure.
  HGLOBAL XLoadPictureFromFile(CXString csPath);
  // The picture of the block (null for none); with fDeleteOnRelease the
  // picture's stream frees the block. A GDI+ picture draws the utility's
  // icon: it stays valid until the next GDI+ picture or the utility's end.
  IPicture* XLoadPicture(HGLOBAL hGlobal, bool fDeleteOnRelease);
  // False for no context or picture (null or -1); -1 sizes are "natural".
  bool XDrawPicture(HDC hdc, int x, int y, IPicture* pPicture, bool fOffscreen);
  bool XDrawPicture(HDC hdc, int x, int y, int cx, int cy, IPicture* pPicture, bool fOffscreen);

  // The bitmap at (x, y), cx by cy pixels of it.
  void TransBlt(HBITMAP hbm, HDC hdc, int x, int y, int cx, int cy);
  // The whole source size of the bitmap stretched to the destination size.
  // Nothing is drawn when the mask or a memory context cannot be made; the
  // destination keeps a white background and black text colour.
  void TransStretchBlt(HBITMAP hbm, HDC hdc, int x, int y, int cxSource, int cySource, int cxDest, int cyDest);

 private:
  HGLOBAL XLoadPictureFromRes(HINSTANCE hInstance, LPCWSTR pszType, LPCWSTR pszName);
  bool XStretchDrawPicture(HDC hdc, int x, int y, int cx, int cy, IPicture* pPicture, bool fOffscreen);

  HICON m_hIcon = nullptr;
  GDIPlusWrapper* m_pGdiPlusWrapper = nullptr;  // owned
  GDIPlusWrapper* m_gdiPlusWrapperPtr = nullptr;
  bool m_fWin7OrLater = false;
};
