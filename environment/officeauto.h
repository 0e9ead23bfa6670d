#pragma once
// The page set-up of the document that a running word processor or
// presentation program has open, read through late binding. No instance is
// ever started; any failure answers false, and outputs read before it keep
// their new values.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class IDispatch;
struct tagVARIANT;

// Paper size (Word's own number), width and height in points, portrait.
TOOLBASE_API bool GetWordPageSizeAndOrientation(int* piPaperSize, double* pdWidth, double* pdHeight, bool* pfPortrait);
// Portrait when the slides are vertical.
TOOLBASE_API bool GetPowerPointOrientation(bool* pfPortrait);
// One late-bound call with cArgs VARIANT arguments, given last first.
TOOLBASE_API HRESULT AutoWrap(int iDispatchFlags, tagVARIANT* pvResult, IDispatch* pDispatch, LPCWSTR pszName,
                              int cArgs, ...);
