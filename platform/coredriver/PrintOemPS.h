#pragma once
// The core PostScript driver's plug-in protocol: the interfaces a rendering
// plug-in implements (IPrintOemPS, IPrintOemPS2), the helper the core driver
// publishes to it (IPrintOemDriverPS), the DDI hook table and the structures
// the hooks receive (DEVOBJ, SURFOBJ, DEVINFO), the PostScript injection
// points and the injection escape's header. Slots are in the order the core
// driver calls them through.
#include "ComBase.h"
#include "Devmode.h"
#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"
#include "PrintOemUI.h"

// The DDI function indexes the rendering plug-in may hook.
#define INDEX_DrvStrokePath 14L
#define INDEX_DrvFillPath 15L
#define INDEX_DrvStrokeAndFillPath 16L
#define INDEX_DrvBitBlt 18L
#define INDEX_DrvCopyBits 19L
#define INDEX_DrvStretchBlt 20L
#define INDEX_DrvTextOut 23L
#define INDEX_DrvEscape 24L
#define INDEX_DrvSendPage 32L
#define INDEX_DrvStartPage 33L
#define INDEX_DrvEndDoc 34L
#define INDEX_DrvStartDoc 35L
#define INDEX_DrvGradientFill 68L
#define INDEX_DrvStretchBltROP 69L
#define INDEX_DrvPlgBlt 70L
#define INDEX_DrvAlphaBlend 71L
#define INDEX_DrvTransparentBlt 74L
#define INDEX_DrvQueryDeviceSupport 76L

#define PRINTER_OEMINTF_VERSION 0x00010000u
// DEVINFO graphics capabilities: no EMF spooling of the job.
#define GCAPS_DONTJOURNAL 0x00002000u
#define ED_ABORTDOC 1u

// Escapes the PostScript driver knows.
#define QUERYESCSUPPORT 8
#define PASSTHROUGH 19
#define GETTECHNOLOGY 20
#define EPSPRINTING 33
#define POSTSCRIPT_DATA 37
#define POSTSCRIPT_IGNORE 38
#define OPENCHANNEL 4110
#define DOWNLOADHEADER 4111
#define CLOSECHANNEL 4112
#define POSTSCRIPT_PASSTHROUGH 4115
#define ENCAPSULATED_POSTSCRIPT 4116
#define POSTSCRIPT_IDENTIFY 4117
#define POSTSCRIPT_INJECTION 4118
#define GET_PS_FEATURESETTING 4121
#define SPCLPASSTHROUGH2 4568

// The PostScript injection points, in the order of a job (enumerators, so
// that a class may name its own subset).
enum : DWORD {
  PSINJECT_BEGINSTREAM = 1,
  PSINJECT_PSADOBE = 2,
  PSINJECT_PAGESATEND = 3,
  PSINJECT_PAGES = 4,
  PSINJECT_DOCNEEDEDRES = 5,
  PSINJECT_DOCSUPPLIEDRES = 6,
  PSINJECT_PAGEORDER = 7,
  PSINJECT_ORIENTATION = 8,
  PSINJECT_BOUNDINGBOX = 9,
  PSINJECT_DOCUMENTPROCESSCOLORS = 10,
  PSINJECT_COMMENTS = 11,
  PSINJECT_BEGINDEFAULTS = 12,
  PSINJECT_ENDDEFAULTS = 13,
  PSINJECT_BEGINPROLOG = 14,
  PSINJECT_ENDPROLOG = 15,
  PSINJECT_BEGINSETUP = 16,
  PSINJECT_ENDSETUP = 17,
  PSINJECT_TRAILER = 18,
  PSINJECT_EOF = 19,
  PSINJECT_ENDSTREAM = 20,
  PSINJECT_DOCUMENTPROCESSCOLORSATEND = 21,
  PSINJECT_PAGENUMBER = 100,
  PSINJECT_BEGINPAGESETUP = 101,
  PSINJECT_ENDPAGESETUP = 102,
  PSINJECT_PAGETRAILER = 103,
  PSINJECT_PLATECOLOR = 104,
  PSINJECT_SHOWPAGE = 105,
  PSINJECT_PAGEBBOX = 106,
  PSINJECT_ENDPAGECOMMENTS = 107,
  PSINJECT_VMSAVE = 200,
  PSINJECT_VMRESTORE = 201,
};

// PDEV adjustment kinds (GetPDEVAdjustment).
#define PDEV_ADJUST_PAPER_MARGIN_TYPE 1
#define PDEV_HOSTFONT_ENABLED_TYPE 2
#define PDEV_USE_TRUE_COLOR_TYPE 3

typedef void* DHPDEV;
typedef void (*PFN)();

typedef struct _DRVFN {
  ULONG iFunc;
  PFN pfn;
} DRVFN, *PDRVFN;

typedef struct _DRVENABLEDATA {
  ULONG iDriverVersion;
  ULONG c;
  DRVFN* pdrvfn;
} DRVENABLEDATA, *PDRVENABLEDATA;

class IPrintOemDriverPS;

// The core driver's per-device-context object handed to every plug-in call.
typedef struct _DEVOBJ {
  DWORD dwSize;
  void* pdevOEM;  // the plug-in's PDEV
  HANDLE hEngine;
  HANDLE hPrinter;
  HANDLE hOEM;
  DEVMODEW* pPublicDM;  // with its private part
  void* pOEMDM;
  void* pDrvProcs;
} DEVOBJ, *PDEVOBJ;

// What the DDI hooks receive; dhpdev is the job's DEVOBJ.
typedef struct _SURFOBJ {
  DHPDEV dhsurf;
  HANDLE hsurf;
  DHPDEV dhpdev;
  HANDLE hdev;
  LONG sizlBitmapCx;
  LONG sizlBitmapCy;
  ULONG cjBits;
  void* pvBits;
  void* pvScan0;
  LONG lDelta;
  ULONG iUniq;
  ULONG iBitmapFormat;
  USHORT iType;
  USHORT fjBitmap;
} SURFOBJ;

typedef struct _GDIINFO {
  ULONG ulVersion;
  ULONG ulTechnology;
  ULONG ulHorzSize;
  ULONG ulVertSize;
  ULONG ulHorzRes;
  ULONG ulVertRes;
  ULONG cBitsPixel;
  ULONG cPlanes;
  ULONG ulLogPixelsX;
  ULONG ulLogPixelsY;
} GDIINFO;

typedef struct _DEVINFO {
  ULONG flGraphicsCaps;
  ULONG cFonts;
  ULONG iDitherFormat;
  ULONG cxDither;
  ULONG cyDither;
  ULONG flGraphicsCaps2;
} DEVINFO;

// The injection escape's input: this header, then cbBuf bytes of data.
typedef struct _PSINJECTDATA {
  DWORD DataBytes;
  WORD InjectionPoint;
  WORD PageNumber;
} PSINJECTDATA;

// Opaque to the plug-in: it only passes them on to the core driver.
struct _CLIPOBJ;
struct _XLATEOBJ;
struct _BRUSHOBJ;
struct _PATHOBJ;
struct _STROBJ;
struct _FONTOBJ;
struct _COLORADJUSTMENT;
struct _BLENDOBJ;
struct _XFORMOBJ;
struct _LINEATTRS;
struct _TRIVERTEX;
struct _POINTFIX;
struct _POINTL;
struct _RECTL;
typedef _RECTL RECTL;
typedef _POINTL POINTL;
typedef ULONG MIX;
typedef ULONG ROP4;

// The DDI signatures the hooks and the core driver's functions share.
typedef BOOL (*PFN_DrvCopyBits)(SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, POINTL*);
typedef BOOL (*PFN_DrvBitBlt)(SURFOBJ*, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, POINTL*, POINTL*,
                              _BRUSHOBJ*, POINTL*, ROP4);
typedef BOOL (*PFN_DrvStretchBlt)(SURFOBJ*, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*,
                                  RECTL*, RECTL*, POINTL*, ULONG);
typedef BOOL (*PFN_DrvTextOut)(SURFOBJ*, _STROBJ*, _FONTOBJ*, _CLIPOBJ*, RECTL*, RECTL*, _BRUSHOBJ*, _BRUSHOBJ*,
                               POINTL*, MIX);
typedef BOOL (*PFN_DrvStrokePath)(SURFOBJ*, _PATHOBJ*, _CLIPOBJ*, _XFORMOBJ*, _BRUSHOBJ*, POINTL*, _LINEATTRS*, MIX);
typedef BOOL (*PFN_DrvFillPath)(SURFOBJ*, _PATHOBJ*, _CLIPOBJ*, _BRUSHOBJ*, POINTL*, MIX, FLONG);
typedef BOOL (*PFN_DrvStrokeAndFillPath)(SURFOBJ*, _PATHOBJ*, _CLIPOBJ*, _XFORMOBJ*, _BRUSHOBJ*, _LINEATTRS*,
                                         _BRUSHOBJ*, POINTL*, MIX, FLONG);
typedef BOOL (*PFN_DrvStartPage)(SURFOBJ*);
typedef BOOL (*PFN_DrvSendPage)(SURFOBJ*);
typedef ULONG (*PFN_DrvEscape)(SURFOBJ*, ULONG, ULONG, void*, ULONG, void*);
typedef BOOL (*PFN_DrvStartDoc)(SURFOBJ*, LPWSTR, DWORD);
typedef BOOL (*PFN_DrvEndDoc)(SURFOBJ*, FLONG);
typedef BOOL (*PFN_DrvStretchBltROP)(SURFOBJ*, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*,
                                     RECTL*, RECTL*, POINTL*, ULONG, _BRUSHOBJ*, ROP4);
typedef BOOL (*PFN_DrvPlgBlt)(SURFOBJ*, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*,
                              _POINTFIX*, RECTL*, POINTL*, ULONG);
typedef BOOL (*PFN_DrvTransparentBlt)(SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, RECTL*, ULONG, ULONG);
typedef BOOL (*PFN_DrvAlphaBlend)(SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, RECTL*, _BLENDOBJ*);
typedef BOOL (*PFN_DrvGradientFill)(SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _TRIVERTEX*, ULONG, void*, ULONG, RECTL*,
                                    POINTL*, ULONG);
typedef BOOL (*PFN_DrvQueryDeviceSupport)(SURFOBJ*, _XLATEOBJ*, _XFORMOBJ*, ULONG, ULONG, void*, ULONG, void*);

// The core PostScript driver's helper for rendering plug-ins.
class IPrintOemDriverPS : public IUnknown {
 public:
  virtual HRESULT DrvGetDriverSetting(void* pdriverobj, PCSTR Feature, void* pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                      PDWORD pdwOptionsReturned) = 0;
  // Appends the bytes to the job stream; the count written comes back.
  virtual HRESULT DrvWriteSpoolBuf(PDEVOBJ pdevobj, void* pBuffer, DWORD cbSize, DWORD* pdwBytesWritten) = 0;
};

class IPrintOemPS : public IUnknown {
 public:
  virtual HRESULT GetInfo(DWORD dwMode, void* pBuffer, DWORD cbSize, DWORD* pcbNeeded) = 0;
  virtual HRESULT DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;
  virtual HRESULT EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) = 0;
  virtual HRESULT DisableDriver() = 0;
  virtual HRESULT EnablePDEV(PDEVOBJ pdevobj, LPWSTR pPrinterName, ULONG cPatterns, HANDLE* phsurfPatterns,
                             ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo,
                             DRVENABLEDATA* pded, void** pDevOem) = 0;
  virtual HRESULT DisablePDEV(PDEVOBJ pdevobj) = 0;
  virtual HRESULT ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) = 0;
  virtual HRESULT PublishDriverInterface(IUnknown* pIUnknown) = 0;
  virtual HRESULT Command(PDEVOBJ pdevobj, DWORD dwIndex, void* pData, DWORD cbSize, DWORD* pdwResult) = 0;
};

class IPrintOemPS2 : public IPrintOemPS {
 public:
  virtual HRESULT WritePrinter(PDEVOBJ pdevobj, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten) = 0;
  virtual HRESULT GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwAdjustType, void* pBuf, DWORD cbBuffer,
                                    BOOL* pbAdjustmentDone) = 0;
};

PLATCOREDRV_API extern const CLSID CLSID_OEMRENDER;
PLATCOREDRV_API extern const IID IID_IPrintOemPS;
PLATCOREDRV_API extern const IID IID_IPrintOemPS2;
PLATCOREDRV_API extern const IID IID_IPrintOemDriverPS;
