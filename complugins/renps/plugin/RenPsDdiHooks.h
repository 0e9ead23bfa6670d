#pragma once
// The 18 DDI hooks the PostScript rendering plug-in hands the core driver:
// each does the plug-in's own work on the job's PDEV (page counting, marks,
// job names, end-of-job bytes, private escapes) and then calls the core
// driver's own function saved in the PDEV with unchanged arguments,
// returning its result. The plug-in's own failures never stop that call.
#include "PrintOemPS.h"

// The table EnableDriver hands out, in its fixed order.
DRVFN* RenPsHookTable();
ULONG RenPsHookCount();

// The private escapes the plug-in answers itself.
constexpr ULONG kulRenPsEscapeOutputKind = 0xF4357630u;
constexpr ULONG kulRenPsEscapeKind = 0xF4357631u;
constexpr ULONG kulRenPsEscapeEmfDisabled = 0xF4357632u;
constexpr ULONG kulRenPsEscapeRotate180 = 0xF4357633u;
constexpr ULONG kulRenPsEscapeHandlerChainFirst = 0xF43574A0u;

class CXString;
class XOemPdevPs;
// The walk-up workflow's first page (RenPsRedirection.cpp): a port that is an
// existing file, or "NUL", keeps the job; otherwise the job is redirected
// (items 5 and 6) into a new owner-only file of an unguessable name.
void RenPsRedirectWalkupJob(XOemPdevPs& roPdev);
// The page's job identification annotation (PsAnnotationProcess.cpp), when
// the job asks for it on this page; the write's result into the out value
// (left alone when nothing is written). True.
bool ProcessAnnotation(PDEVOBJ pdevobj, HRESULT* phrWrite, XOemPdevPs* pPdev);
// True for a port name that opens as an existing file; nothing is created.
bool RenPsIsPortAFile(const CXString& krcsPort);
// A new, empty, owner-only spool file; empty when none could be made.
CXString RenPsCreateWalkupSpoolFile();
