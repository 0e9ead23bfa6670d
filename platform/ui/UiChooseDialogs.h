#pragma once
// The common font and colour dialogs (ChooseFontW, ChooseColorW). Each is a
// modal dialog of the headless window system that the test robot sees under
// its template id and answers by typing into its boxes and pressing OK or
// Cancel: the font dialog (FORMATDLGORD31) has the face box 1136, the size
// box 1138 (points, one decimal at most) and the bold 1040 and italic 1041
// boxes; the colour dialog (CHOOSECOLORORD) has the red 706, green 707 and
// blue 708 boxes (0-255). Hooks and custom templates are not offered.
#include "GdiTypes.h"
#include "PropertySheets.h"

#define FORMATDLGORD31 1543
#define CHOOSECOLORORD 10

#define CF_SCREENFONTS 0x00000001u
#define CF_PRINTERFONTS 0x00000002u
#define CF_INITTOLOGFONTSTRUCT 0x00000040u
#define CF_EFFECTS 0x00000100u
#define CF_LIMITSIZE 0x00002000u
#define CF_FORCEFONTEXIST 0x00010000u
#define CF_TTONLY 0x00040000u

#define CC_RGBINIT 0x00000001u
#define CC_FULLOPEN 0x00000002u
#define CC_PREVENTFULLOPEN 0x00000004u
#define CC_ANYCOLOR 0x00000100u

#define IDC_FONTDLG_FACE 1136
#define IDC_FONTDLG_SIZE 1138
#define IDC_FONTDLG_BOLD 1040
#define IDC_FONTDLG_ITALIC 1041
#define IDC_COLORDLG_RED 706
#define IDC_COLORDLG_GREEN 707
#define IDC_COLORDLG_BLUE 708

#define CFERR_NOFONTS 0x2001
#define CFERR_MAXLESSTHANMIN 0x2002

typedef UINT_PTR (*LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagCHOOSEFONTW {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LPLOGFONTW lpLogFont;
  INT iPointSize;  // tenths of a point
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  HINSTANCE hInstance;
  LPWSTR lpszStyle;
  WORD nFontType;
  WORD wReserved;
  INT nSizeMin;
  INT nSizeMax;
} CHOOSEFONTW, *LPCHOOSEFONTW;
static_assert(sizeof(CHOOSEFONTW) == 104, "CHOOSEFONTW layout");

typedef struct tagCHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // sixteen
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
} CHOOSECOLORW, *LPCHOOSECOLORW;
static_assert(sizeof(CHOOSECOLORW) == 72, "CHOOSECOLORW layout");

// FALSE after Cancel, the close box or a fault (CommDlgExtendedError tells
// only for the file dialogs; a bad request here is refused without a window).
PLATUI_API BOOL ChooseFontW(LPCHOOSEFONTW lpcf);
PLATUI_API BOOL ChooseColorW(LPCHOOSECOLORW lpcc);
