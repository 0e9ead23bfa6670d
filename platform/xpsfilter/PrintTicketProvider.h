#pragma once
// The platform's Print Schema provider library as a filter uses it: open a
// provider for a printer, merge a delta ticket into a base ticket, close.
//
// A merge lets each Feature and ParameterInit of the delta's root replace the
// base's of the same name (a qualified name compared by name-space URI and
// local name, so the two tickets may use other prefixes) or join the base at
// its end; everything else of the base stays. Tickets are parsed without
// network, DTDs or entities, up to 16 MiB each.
#include "ComBase.h"
#include "PlatxpsExport.h"
#include "XpsPipelineInterfaces.h"

class IStream;

typedef struct HPTPROVIDER__* HPTPROVIDER;

// The provider library's results.
#define S_PT_NO_CONFLICT static_cast<HRESULT>(0x00040001)
#define E_PRINTTICKET_FORMAT static_cast<HRESULT>(0x80040003)
#define E_DELTA_PRINTTICKET_FORMAT static_cast<HRESULT>(0x80040005)

// Version 1 only (else E_INVALIDARG); a null or empty printer name gives
// E_INVALIDARG, a null out-pointer E_POINTER.
PLATXPS_API HRESULT PTOpenProvider(LPCWSTR pszPrinterName, DWORD dwVersion, HPTPROVIDER* phProvider);
// E_HANDLE for a handle this library did not hand out (or closed already).
PLATXPS_API HRESULT PTCloseProvider(HPTPROVIDER hProvider);
// Reads both tickets from their starts and writes the merged ticket to the
// result stream: S_PT_NO_CONFLICT. A ticket that is not a print ticket gives
// E_PRINTTICKET_FORMAT (base) or E_DELTA_PRINTTICKET_FORMAT (delta) with a
// message (the caller's to free; null on success); nothing is written then.
PLATXPS_API HRESULT PTMergeAndValidatePrintTicket(HPTPROVIDER hProvider, IStream* pBaseTicket, IStream* pDeltaTicket,
                                                  EPrintTicketScope eScope, IStream* pResultTicket,
                                                  BSTR* pbstrErrorMessage);
