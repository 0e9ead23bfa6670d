#pragma once
// Per-thread COM initialisation as the XML calls need it: a thread joins one
// apartment (single-threaded or multithreaded) and counts its initialisations.
//   first call                    -> S_OK, count 1
//   again, same apartment model   -> S_FALSE, count + 1 (still needs an uninitialise)
//   again, other apartment model  -> RPC_E_CHANGED_MODE, nothing changes
// CoUninitialize lowers the count; at 0 the thread leaves its apartment.
#include "LastError.h"
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

// pvReserved must be null (E_INVALIDARG otherwise).
PLATXML_API HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
PLATXML_API HRESULT CoInitialize(LPVOID pvReserved);
PLATXML_API void CoUninitialize();

namespace platxml {

// The calling thread's apartment: the count of initialisations still to be
// undone (0: none) and whether it is multithreaded.
PLATXML_API ULONG ComInitCount();
PLATXML_API bool ComIsMultithreaded();

// Test hook: the calling thread's next CoInitializeEx returns `hr` and
// changes nothing (E_OUTOFMEMORY or any failure the platform can give).
PLATXML_API void ComFailNextInitialize(HRESULT hr);

}  // namespace platxml
