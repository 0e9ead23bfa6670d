#pragma once
// The spooler's forms database: the built-in forms of the machine (Letter,
// Legal, Executive, A3, A4, A5, B4 (JIS), B5 (JIS), Envelope #10, Envelope
// DL, in that order) followed by the forms users added, in the order added.
// Every printer sees the same database. User forms live in the machine hive
// below "SYSTEM\CurrentControlSet\Control\Print\Forms". Sizes are in
// thousandths of a millimetre.
#include "PlatformTypes.h"
#include "PlatspoolExport.h"

#define FORM_USER 0x00000000u
#define FORM_BUILTIN 0x00000001u
#define FORM_PRINTER 0x00000002u
#define STRING_NONE 0x00000001u

#ifndef ERROR_INVALID_FORM_NAME
#define ERROR_INVALID_FORM_NAME 1902L
#define ERROR_INVALID_FORM_SIZE 1903L
#endif

typedef struct _SIZEL {
  LONG cx;
  LONG cy;
} SIZEL;

typedef struct _RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECTL;

typedef struct _FORM_INFO_1W {
  DWORD Flags;
  LPWSTR pName;
  SIZEL Size;
  RECTL ImageableArea;
} FORM_INFO_1W, *PFORM_INFO_1W, *LPFORM_INFO_1W;

// Level 2 adds the keyword (the name in the ANSI code page) and the display
// name (the name itself); no form here takes its name from a resource.
typedef struct _FORM_INFO_2W {
  DWORD Flags;
  LPCWSTR pName;
  SIZEL Size;
  RECTL ImageableArea;
  LPCSTR pKeyword;
  DWORD StringType;
  LPCWSTR pMuiDll;
  DWORD dwResourceId;
  LPCWSTR pDisplayName;
  WORD wLangId;
} FORM_INFO_2W, *PFORM_INFO_2W, *LPFORM_INFO_2W;

// Levels 1 and 2: the records, then their texts. ERROR_INSUFFICIENT_BUFFER
// with the size needed (and *pcReturned 0) when the buffer is too small.
PLATSPOOL_API BOOL EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded,
                              LPDWORD pcReturned);
// The forms are the server's: adding and changing them is for its
// administrators (others get ERROR_ACCESS_DENIED and nothing changes).
// Level 1. A name in use (without regard to case) fails with
// ERROR_FILE_EXISTS; an empty name with ERROR_INVALID_FORM_NAME; a size
// that is not positive, or an imageable area outside it, with
// ERROR_INVALID_FORM_SIZE.
PLATSPOOL_API BOOL AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm);
// Level 1: changes the size and imageable area of the named user form (a
// name in the record differing from pFormName renames it). Built-in forms
// cannot be changed (ERROR_ACCESS_DENIED); a missing one is
// ERROR_INVALID_FORM_NAME.
PLATSPOOL_API BOOL SetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm);

// Test seam: EnumFormsW answers dwCount more user forms after the others,
// "Generated Form 1" to "Generated Form <dwCount>", stored nowhere (for
// databases too large to fill form by form). Holds until SpoolerSeamReset
// or the next call.
PLATSPOOL_API void SpoolerSeamGenerateForms(DWORD dwCount);
