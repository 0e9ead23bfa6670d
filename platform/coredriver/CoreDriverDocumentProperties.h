#pragma once
// The core UI driver's DocumentPropertiesW, as the spooler hands it the
// calls for a printer whose driver it serves: a driver whose configuration
// file is a core UI driver ("unidrvui.dll", "ps5ui.dll") and whose plug-in
// file names a UI plug-in (its "[OEMFiles]", as the print path reads it, see
// CoreDriverOemFiles.h). The plug-in is loaded by that full path for each
// call and drives the private part:
// - mode 0: the DEVMODE's size (public part, core part, the plug-in's
//   OEMDM_SIZE);
// - without DM_OUT_BUFFER otherwise: IDOK, nothing written;
// - DM_OUT_BUFFER: the driver's defaults (the plug-in's OEMDM_DEFAULT) with
//   the printer's current default (the user's, else the global one) merged
//   over them (OEMDM_MERGE), and with DM_IN_BUFFER the input merged last;
//   IDOK;
// - DM_IN_PROMPT: that DEVMODE is the document sheets' (the plug-in's
//   DocumentPropertySheets adds its pages to the common property-sheet UI,
//   which shows them as "Printing Preferences"); after the sheets the
//   plug-in hears the result (CPSUI_OK 1 or CPSUI_CANCEL 0) and the
//   destruction, and with DM_OUT_BUFFER the DEVMODE as the sheets left it is
//   written: IDOK when OK or Apply took changes, IDCANCEL (2) otherwise.
//   Sheets that cannot be shown (no interactive desktop, no page) give -1.
// A plug-in that does not load (ERROR_MOD_NOT_FOUND) or answer
// (ERROR_INVALID_FUNCTION): -1.
// Loading the library registers it with the spooler stand-in, for
// DocumentPropertiesW and PrinterPropertiesW.
#include <string>
#include <vector>

#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"

struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

// *pfServed says whether the printer's driver is one the core driver serves.
PLATCOREDRV_API LONG CoreDriverDocumentProperties(HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pDevModeOutput,
                                                  DEVMODEW* pDevModeInput, DWORD fMode, BOOL* pfServed);

// The UI plug-in the core driver loads for the printer (the one its plug-in
// file names, by absolute path); empty when the driver is not one the core
// driver serves or names none.
PLATCOREDRV_API std::u16string CoreDriverUiPluginPath(HANDLE hPrinter);

// The DEVMODE the merge above (DM_IN_BUFFER | DM_OUT_BUFFER) makes of
// `kpDm`, in rvMerged, and whether it took the plug-in's part of kpDm as it
// stands (not when the part is damaged or another driver's). A printer the
// core driver does not serve, or a merge that fails, counts as taken with
// rvMerged empty: nothing can be said of it.
PLATCOREDRV_API bool CoreDriverMergeTakesPluginPart(HANDLE hPrinter, LPWSTR pDeviceName, const DEVMODEW* kpDm,
                                                    std::vector<BYTE>& rvMerged);

// The printer sheets: the plug-in's DevicePropertySheets adds its pages,
// shown as "<printer> Properties" over the printer's current default DEVMODE;
// TRUE once they closed (FALSE with the reasons above when they could not be
// shown).
PLATCOREDRV_API BOOL CoreDriverPrinterProperties(HWND hWnd, HANDLE hPrinter, BOOL* pfServed);

// The spooler's printer events and upgrades for a printer whose driver the
// core driver serves: the plug-in is loaded by its full path, made, given
// the driver's UI helper, and hears PrinterEvent or UpgradePrinter; TRUE
// when it answered success. *pfServed as above.
PLATCOREDRV_API BOOL CoreDriverPrinterEvent(LPCWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam,
                                            BOOL* pfServed);
PLATCOREDRV_API BOOL CoreDriverUpgradePrinter(DWORD dwLevel, LPBYTE pDriverUpgradeInfo, BOOL* pfServed);

// The spooler's DeviceCapabilitiesW for a printer whose driver the core
// driver serves: the plug-in is loaded by its full path, made, given the
// driver's UI helper, and answers the index over the caller's DEVMODE (the
// printer's current default without one) and iOld, the core driver's own
// value; its answer when it succeeds, else iOld. A known room (cbOutput)
// is never written past. *pfServed as above.
PLATCOREDRV_API int CoreDriverDeviceCapabilities(LPCWSTR pDevice, WORD wCapability, LPWSTR pOutput, DWORD cbOutput,
                                                 const DEVMODEW* pDevMode, int iOld, BOOL* pfServed);

// The kind of core driver that serves the printer's driver; false when none does.
enum class CoreDriverKind;
PLATCOREDRV_API bool CoreDriverKindOfPrinter(HANDLE hPrinter, CoreDriverKind& reKind);

// Tests see the core helper a plug-in's sheets get (with the driver's
// features, and the DEVMODE a call without one stands for: the sheet's),
// just before the sheets run; null stops it.
class CoreDriverHelper;
PLATCOREDRV_API void CoreDriverSetSheetsHelperObserverForTesting(void (*pfnObserver)(CoreDriverHelper& roHelper,
                                                                                     bool fDocument));

// The core part the core driver gives a DEVMODE it makes.
constexpr WORD kcbCoreDriverCorePart = 572;
