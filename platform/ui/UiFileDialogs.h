#pragma once
// The common open and save file dialogs (GetOpenFileNameW, GetSaveFileNameW)
// with the explorer-style hook. The dialog is a modal dialog of the headless
// window system, seen by the test robot under template id NEWFILEOPENORD:
// the folder box 1137, the file-name label 1089 and box 1152, the recent-name
// box 1148, the type label 1090 and the type list 1136 (one entry per filter
// pair), OK and Cancel. A hook (OFN_ENABLEHOOK with OFN_EXPLORER) runs as the
// procedure of a child dialog: WM_INITDIALOG with the request, WM_NOTIFY with
// CDN_INITDONE once the dialog is up and CDN_TYPECHANGE when the type changes
// (nFilterIndex already set), and it reaches the main dialog's controls
// through GetParent. A chosen path that does not fit nMaxFile fails with
// FNERR_BUFFERTOOSMALL (the size needed in the buffer's first unit).
#include "PropertySheets.h"

#define NEWFILEOPENORD 1547

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_SHOWHELP 0x00000010u
#define OFN_ENABLEHOOK 0x00000020u
#define OFN_ENABLETEMPLATE 0x00000040u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_EXTENSIONDIFFERENT 0x00000400u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_EXPLORER 0x00080000u

#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)
#define CDN_FOLDERCHANGE (CDN_FIRST - 0x0002)
#define CDN_FILEOK (CDN_FIRST - 0x0005)
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006)

#define CDM_FIRST (WM_USER + 100)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)
#define CDM_GETFOLDERPATH (CDM_FIRST + 0x0002)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004)
#define CDM_HIDECONTROL (CDM_FIRST + 0x0005)
#define CDM_SETDEFEXT (CDM_FIRST + 0x0006)

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

#define IDC_FILEDLG_TYPELABEL 1090
#define IDC_FILEDLG_NAMELABEL 1089
#define IDC_FILEDLG_TYPES 1136
#define IDC_FILEDLG_FOLDER 1137
#define IDC_FILEDLG_RECENT 1148
#define IDC_FILEDLG_NAME 1152

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEW, *LPOPENFILENAMEW;
static_assert(sizeof(OPENFILENAMEW) == 152, "OPENFILENAMEW layout");

typedef struct _OFNOTIFYW {
  NMHDR hdr;
  LPOPENFILENAMEW lpOFN;
  LPWSTR pszFile;
} OFNOTIFYW, *LPOFNOTIFYW;
static_assert(sizeof(OFNOTIFYW) == 40, "OFNOTIFYW layout");

// FALSE after Cancel, the close box or a fault (CommDlgExtendedError tells).
PLATUI_API BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
PLATUI_API BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn);
// The error of the calling thread's last file dialog; 0 after a plain cancel.
PLATUI_API DWORD CommDlgExtendedError();
