#pragma once
// The exported look-up, maintenance and drawing of a user's watermarks. The
// other deliverables bind these by their decorated names: the signatures are
// part of the contract. Wide texts are the platform's UTF-16 (WCHAR).
#include "CXString.h"
#include "DrawkitExport.h"
#include "GdiTypes.h"
#include "PlatformTypes.h"

class ByteBuffer;
struct _devicemodeW;
typedef _devicemodeW DEVMODEW;

enum XWMTYPE_ENUM { XWMTYPE_INVALID = 0, XWMTYPE_BITMAP = 1, XWMTYPE_TEXT = 2 };

// 0 for a null path or an id below 1; else deletes the section and returns 1.
DRAWKIT_API int xWmDelete(LPWSTR pszIniPath, int iId);
DRAWKIT_API XWMTYPE_ENUM xWmGetType(LPWSTR pszIniPath, int iId);
// The name of watermark id and the next existing id after it (-2: none); 1
// when it ran, 0 for a null output or a name buffer under 256 characters.
DRAWKIT_API int xWmFindWatermark(LPWSTR pszIniPath, int iId, LPWSTR pszNameBuf, DWORD dwNameBufChars,
                                 int* piNextId);
// 23456 for a null path or a missing or 0 "MacroID".
DRAWKIT_API int xWmGetMacroId(LPCWSTR pszIniPath);
// Numbers outside 1..32767 are written as 23456.
DRAWKIT_API void xWmSetMacroId(LPCWSTR pszIniPath, int iMacroId);
// -1 for an id below 1, 0 for a missing key.
DRAWKIT_API int xWmGetIntFromIni(CXString csKey, int iId, CXString csIniPath);
// Empty for an id below 1, the missing-value marker for a missing key.
DRAWKIT_API CXString xWmGetStrFromIni(CXString csKey, int iId, CXString csIniPath);
// Makes the file with the three default text watermarks, whole at once; a
// file already there (another's first use meanwhile) is kept as it is. 3, or
// 0 (nothing written) for an empty path, when the thread's text library
// gives no texts or when the disk refused some of them; std::bad_alloc when
// memory ran out on the way (nothing written either).
DRAWKIT_API int Add3PreExistingWm(const CXString& krcsIniPath);

// One page of a print job: watermark id drawn on the printer context as
// page-description code into hOutFile, which the call closes on every path,
// drawn or not (a null or invalid handle is left alone). 0 for bad
// arguments, a definition newer than version 4, or a failed drawing. A
// bitmap booklet of raw data turns the caller's DEVMODE orientation.
DRAWKIT_API int xWmDraw(void* hPrinter, HDC hdc, int iId, DWORD dwFlags, FILETIME ftTime, DEVMODEW* pDevmode,
                        int iScalePercent, LPWSTR pszIniPath, void* hOutFile, int iPdlFlags, SIZE halftoneSize,
                        ByteBuffer& rHalftoneMatrix, ByteBuffer& rToneTable, int iScreenCompatible);
// The same on a screen context, drawn with GDI (hOutFile closed the same way).
DRAWKIT_API int UIxWmDraw(void* hPrinter, HDC hdc, int iId, DWORD dwFlags, FILETIME ftTime, DEVMODEW* pDevmode,
                          int iScalePercent, LPWSTR pszIniPath, void* hOutFile);
// Watermark id scaled into previewRect of a screen context as on paper of
// paperSize (1/10 mm), clipped to printableArea (1/10 mm on that paper;
// the whole rectangle when null). The context's state comes back.
DRAWKIT_API int xWmDrawPreview(HDC hdc, void* hPrinter, RECT previewRect, SIZE paperSize, RECT* pPrintableArea,
                               int iId, DWORD dwFlags, LPWSTR pszIniPath);
