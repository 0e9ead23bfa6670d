#pragma once
// The core UI driver's plug-in protocol: the interfaces a UI plug-in
// implements (IPrintOemUI, IPrintOemUI2) and the helper interfaces the core
// driver publishes to it, the parameter blocks of the DEVMODE and common-UI
// calls, and the class and interface identifiers. Slots are in the order the
// core driver calls them through.
#include "ComBase.h"
#include "CommonPropertySheetUi.h"
#include "Devmode.h"
#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"

struct HDC__;
typedef HDC__* HDC;
struct _PROPSHEETUI_INFO;
typedef _PROPSHEETUI_INFO* PPROPSHEETUI_INFO;
struct _DEVQUERYPRINT_INFO;
typedef _DEVQUERYPRINT_INFO* PDEVQUERYPRINT_INFO;
struct _OEMUIOBJ;
typedef _OEMUIOBJ* POEMUIOBJ;
typedef ULONG FLONG;
typedef const char* PCSTR;

// GetInfo modes.
#define OEMGI_GETSIGNATURE 1
#define OEMGI_GETINTERFACEVERSION 2
#define OEMGI_GETVERSION 3
#define OEMGI_GETPUBLISHERINFO 4
#define OEMGI_GETREQUESTEDHELPERINTERFACES 5
// The helper interfaces a plug-in may ask for (GETREQUESTEDHELPERINTERFACES).
#define OEMPUBLISH_DEFAULT 0
#define OEMPUBLISH_IPRINTCOREHELPER 1

// DevMode modes.
#define OEMDM_SIZE 1
#define OEMDM_DEFAULT 2
#define OEMDM_CONVERT 3
#define OEMDM_MERGE 4

// CommonUIProp modes.
#define OEMCUIP_DOCPROP 1
#define OEMCUIP_DEVPROP 2

// OPTITEM flags and the public DEVMODE items the core driver shows.
#define OPTIF_COLLAPSE 0x00000001u
#define OPTIF_HIDE 0x00000002u
#define OPTIF_CALLBACK 0x00000004u
#define OPTIF_CHANGED 0x00000008u
#define DMPUB_NONE 0
#define DMPUB_ORIENTATION 1
#define DMPUB_SCALE 2
#define DMPUB_COPIES_COLLATE 3
#define DMPUB_DEFSOURCE 4
#define DMPUB_PRINTQUALITY 5
#define DMPUB_COLOR 6
#define DMPUB_DUPLEX 7
#define DMPUB_TTOPTION 8
#define DMPUB_FORMNAME 9

// OPTITEM: the common property-sheet UI's item (CommonPropertySheetUi.h).

// An item's extension: the module whose resources its texts come from.
typedef struct _OIEXT {
  WORD cbSize;
  WORD Flags;
  HINSTANCE hInstCaller;
  LPWSTR pHelpFile;
  ULONG_PTR dwReserved[4];
} OIEXT, *POIEXT;

// The DevMode call's block: the public DEVMODEs and the plug-in's private
// parts in and out; cbBufSize is the plug-in's private size (OEMDM_SIZE
// writes it).
typedef struct _OEMDMPARAM {
  DWORD cbSize;
  void* pdriverobj;
  HANDLE hPrinter;
  HANDLE hModule;
  DEVMODEW* pPublicDMIn;
  DEVMODEW* pPublicDMOut;
  void* pOEMDMIn;
  void* pOEMDMOut;
  DWORD cbBufSize;
} OEMDMPARAM, *POEMDMPARAM;

typedef LONG (*OEMCUIPCALLBACK)(void* pCPSUICBParam, struct _OEMCUIPPARAM* pOEMUIParam);

// The CommonUIProp call's block: the core driver's items, and the
// plug-in's own (null in the first call, which asks how many it adds).
typedef struct _OEMCUIPPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  LPWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  DEVMODEW* pPublicDM;
  void* pOEMDM;
  DWORD dwFlags;
  POPTITEM pDrvOptItems;
  DWORD cDrvOptItems;
  POPTITEM pOEMOptItems;
  DWORD cOEMOptItems;
  void* pOEMUserData;
  OEMCUIPCALLBACK OEMCUIPCallback;
} OEMCUIPPARAM, *POEMCUIPPARAM;

// The core driver's settings helper for UI plug-ins.
class IPrintOemDriverUI : public IUnknown {
 public:
  virtual HRESULT DrvGetDriverSetting(void* pci, PCSTR Feature, void* pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                      PDWORD pdwOptionsReturned) = 0;
  virtual HRESULT DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) = 0;
  virtual HRESULT DrvUpdateUISetting(void* pci, void* pOptItem, DWORD dwPreviousSelection, DWORD dwMode) = 0;
};

class IPrintOemUI : public IUnknown {
 public:
  virtual HRESULT GetInfo(DWORD dwMode, void* pBuffer, DWORD cbSize, DWORD* pcbNeeded) = 0;
  virtual HRESULT DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;
  virtual HRESULT PublishDriverInterface(IUnknown* pIUnknown) = 0;
  virtual HRESULT CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) = 0;
  virtual HRESULT DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  virtual HRESULT DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  virtual HRESULT DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, DEVMODEW* pPublicDM,
                                  void* pOEMDM) = 0;
  virtual HRESULT DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, LPWSTR pDeviceName, WORD wCapability,
                                     void* pOutput, DEVMODEW* pPublicDM, void* pOEMDM, DWORD dwOld,
                                     DWORD* pdwResult) = 0;
  virtual HRESULT UpgradePrinter(DWORD dwLevel, BYTE* pDriverUpgradeInfo) = 0;
  virtual HRESULT PrinterEvent(LPWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) = 0;
  virtual HRESULT DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, BYTE* pDriverInfo, LPARAM lParam) = 0;
  virtual HRESULT QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, DEVMODEW* pPublicDM, void* pOEMDM,
                                    ULONG ulQueryMode, void* pvProfileData, ULONG* pcbProfileData,
                                    FLONG* pflProfileData) = 0;
  virtual HRESULT FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) = 0;
  virtual HRESULT UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, LPWSTR pwstrCartridges) = 0;
};

class IPrintOemUI2 : public IPrintOemUI {
 public:
  virtual HRESULT QueryJobAttributes(HANDLE hPrinter, DEVMODEW* pDevmode, DWORD dwLevel, BYTE* lpAttributeInfo) = 0;
  virtual HRESULT HideStandardUI(DWORD dwMode) = 0;
  virtual HRESULT DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut,
                                void* pvOut, INT* piResult) = 0;
};

// What the XPS document converter asks a UI plug-in before it converts a
// job's pages: a changed imageable area (thousandths of a millimetre), image
// compression or resolution. The sizes and the private part given beside
// the DEVMODE are the DEVMODE's own.
class IPrintOemUIMXDC : public IUnknown {
 public:
  virtual HRESULT AdjustImageableArea(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode, ULONG cbOEMDM,
                                      const void* pOEMDM, struct _RECTL* prclImageableArea) = 0;
  virtual HRESULT AdjustImageCompression(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode, ULONG cbOEMDM,
                                         const void* pOEMDM, INT* pCompressionMode) = 0;
  virtual HRESULT AdjustDPI(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode, ULONG cbOEMDM,
                            const void* pOEMDM, LONG* pDPI) = 0;
};

PLATCOREDRV_API extern const IID IID_IPrintOemUI;
PLATCOREDRV_API extern const IID IID_IPrintOemUI2;
PLATCOREDRV_API extern const IID IID_IPrintOemDriverUI;
// The classes the core drivers ask a plug-in's factory for: the UI plug-in,
// the print ticket provider and the XPS imageable-area adjustment.
PLATCOREDRV_API extern const CLSID CLSID_OEMUI;
PLATCOREDRV_API extern const CLSID CLSID_OEMPTPROVIDER;
PLATCOREDRV_API extern const CLSID CLSID_OEMUIMXDC;
PLATCOREDRV_API extern const IID IID_IPrintOemUIMXDC;
