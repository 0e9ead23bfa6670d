#pragma once
// The core driver's own part of the platform's conversions between a DEVMODE
// and a print ticket: the public DEVMODE's standard features in the Print
// Schema keywords (paper, orientation, copies, collation, two-sided), which
// the core driver converts itself before its plug-in's provider adds and
// replaces what the plug-in keeps (DEVMODE to ticket), and reads back before
// the plug-in's provider runs (ticket to DEVMODE).
//
// Writing replaces a feature or parameter of the same name in the ticket's
// root and declares the name spaces it uses that the root lacks. Reading
// takes only the keywords' options it knows; every other field stays. A
// DEVMODE field whose dmFields bit is not set is not written to the ticket.
#include "Devmode.h"
#include "IXMLDOMDocument.h"
#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"

// E_INVALIDARG for a null DEVMODE, a DEVMODE shorter than its public part or
// a ticket without a root element.
PLATCOREDRV_API HRESULT CoreDriverDevModeToPrintTicket(const DEVMODEW* pDevmode, IXMLDOMDocument2* pTicket);
PLATCOREDRV_API HRESULT CoreDriverPrintTicketToDevMode(IXMLDOMDocument2* pTicket, DEVMODEW* pDevmode);
