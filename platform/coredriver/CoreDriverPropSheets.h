#pragma once
// The common property sheet interface the core UI driver hands a UI
// plug-in's sheet calls (only the fields plug-ins use), and the simulator's
// sheet group: a PROPSHEETUI_INFO whose pfnComPropSheet records every call
// made through it. Pages added (function 1) and the start page (7) go to the
// group's common property-sheet UI, which shows them; other calls answer 1.
#include <memory>
#include <vector>

#include "CommonPropertySheetUi.h"

#include "Devmode.h"
#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"

#define PROPSHEETUI_INFO_VERSION 0x0100
#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2
#define PROPSHEETUI_REASON_SET_RESULT 3
#define CPSFUNC_ADD_HPROPSHEETPAGE 0
#define CPSFUNC_DELETE_HCOMPROPSHEET 6
// OEMUIPSPARAM flags: the user may not change document or printer settings.
#define DPS_NOPERMISSION 0x20
#define DPS_NOPERMISSION_DEVICE 0x01

typedef LONG_PTR (*PFNCOMPROPSHEET)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

typedef struct _PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  ULONG_PTR UserData;
  ULONG_PTR Result;
} PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;

typedef struct _OEMUIPSPARAM {
  DWORD cbSize;
  void* poemuiobj;
  HANDLE hPrinter;
  LPWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  DEVMODEW* pPublicDM;
  void* pOEMDM;
  DWORD dwFlags;
  void* pOEMUserData;
} OEMUIPSPARAM, *POEMUIPSPARAM;

typedef struct _SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
} SETRESULT_INFO, *PSETRESULT_INFO;

// One sheet group of the simulated core driver. While it lives, calls
// through its info's pfnComPropSheet are recorded here (one group at a
// time per process).
class PLATCOREDRV_API CoreDriverPropSheetGroup {
 public:
  struct Call {
    HANDLE hComPropSheet;
    UINT uFunction;
    LPARAM lParam1;
    LPARAM lParam2;
  };
  // The group handle given, the reason and the plug-in block for hPrinter.
  CoreDriverPropSheetGroup(ULONG_PTR uGroupHandle, WORD wReason, HANDLE hPrinter, DEVMODEW* pPublicDM,
                           DWORD dwFlags);
  ~CoreDriverPropSheetGroup();
  CoreDriverPropSheetGroup(const CoreDriverPropSheetGroup&) = delete;
  CoreDriverPropSheetGroup& operator=(const CoreDriverPropSheetGroup&) = delete;

  PROPSHEETUI_INFO& Info() { return m_oInfo; }
  OEMUIPSPARAM& Param() { return m_oParam; }
  const std::vector<Call>& Calls() const { return m_vecCalls; }
  // The pages the plug-in added, shown as one sheet by Sheet().Show.
  plat::CommonPropertySheetUi& Sheet() { return *m_apoSheet; }

 private:
  static LONG_PTR ComPropSheet(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1, LPARAM lParam2);

  PROPSHEETUI_INFO m_oInfo{};
  OEMUIPSPARAM m_oParam{};
  std::vector<Call> m_vecCalls;
  std::unique_ptr<plat::CommonPropertySheetUi> m_apoSheet = std::make_unique<plat::CommonPropertySheetUi>();
};
