#pragma once
// Pictures of the platform's picture interface: an icon wrapped as a picture
// (OleCreatePictureIndirect) or picture bytes decoded from a stream
// (OleLoadPicture, any format GDI+ decodes), and a stream over a global
// memory block. A picture renders stretched into a rectangle, blended by its
// alpha; sizes are in HIMETRIC (0.01 mm) at 96 pixels per inch.
#include "ComBase.h"
#include "GdiDib.h"
#include "UiIcons.h"

#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_ICON 3
#define PICTURE_SCALABLE 0x1u
#define PICTURE_TRANSPARENT 0x2u

typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;
typedef UINT OLE_HANDLE;

class ISequentialStream;

PLATUI_API extern const IID IID_IPicture;

class IPicture : public IUnknown {
 public:
  virtual HRESULT get_Handle(OLE_HANDLE* pHandle) = 0;
  virtual HRESULT get_Type(SHORT* pType) = 0;
  virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* pWidth) = 0;
  virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* pHeight) = 0;
  // The source rectangle in HIMETRIC; a negative height (from the bottom
  // edge) is the usual upright form.
  virtual HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                         OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT* pRcWBounds) = 0;
  virtual HRESULT get_Attributes(DWORD* pDwAttr) = 0;
};

typedef struct tagPICTDESC {
  UINT cbSizeofstruct;
  UINT picType;
  union {
    struct {
      HBITMAP hbitmap;
      HPALETTE hpal;
    } bmp;
    struct {
      HICON hicon;
    } icon;
  };
} PICTDESC, *LPPICTDESC;

// An icon picture; fOwn hands the icon to the picture (destroyed with it).
PLATUI_API HRESULT OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn, LPVOID* lplpvObj);
// Reads lSize bytes of the stream (0: to its end) and decodes them.
PLATUI_API HRESULT OleLoadPicture(ISequentialStream* lpstream, LONG lSize, BOOL fRunmode, REFIID riid,
                                  LPVOID* lplpvObj);
// A stream reading the block's bytes; fDeleteOnRelease frees the block with
// the stream.
PLATUI_API HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, ISequentialStream** ppstm);

namespace plat {
// Pictures alive, for leak checks.
PLATUI_API size_t LivePictureCountForTesting();
}  // namespace plat
